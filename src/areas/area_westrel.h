#pragma once
// The Westrel scheme (edition 101): 21 areas, three of them the home countries (13, 14, 15) and
// one (20, OT) for all other regions.

#include "areas/area.h"

#include <string>

namespace velmora
{

class TWestrelArea : public TArea
{
  public:
    static constexpr int home_country_1 = 13;
    static constexpr int home_country_2 = 14;
    static constexpr int home_country_3 = 15;
    static constexpr int other_regions = 20;

    TWestrelArea();

    void load_selection(const std::string& section) override;
    bool overlaps(const TArea& selected) const override;
    bool is_endemic() const override;
    std::string endemic_country_name() const override;
    bool country_is_selected(const std::string& country) const override;
    bool only_outside_home_countries() const override;
    std::string selection_text() const override;

    // The built-in display name of an area (Spanish form where the user language is Spanish);
    // empty for areas without one.
    static std::string display_name(int index);
    // The English form whatever the user language (the map rules compare locality countries
    // with it).
    static std::string english_display_name(int index);

  private:
    bool has_home_country() const;
};

} // namespace velmora
