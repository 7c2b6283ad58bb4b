#pragma once
// The country scheme (editions 111, 113, 114, 115): IN, the species occurs in the edition's
// country; OU, it occurs outside it. Species data mark them by letters anywhere in the text.

#include "areas/area.h"

#include <string>

namespace velmora
{

class TCountryArea : public TArea
{
  public:
    static constexpr int inside = 0;
    static constexpr int outside = 1;

    // The edition letter comes from the running edition; IN starts set.
    TCountryArea();
    explicit TCountryArea(int edition_number);

    void parse_codes(std::string_view text, const std::string& name, bool strict) override;
    void load_selection(const std::string& section) override;
    bool is_endemic() const override;
    bool needs_country_name() const override;

    char edition_letter() const { return edition_letter_; }
    // "V" for 111, "M" for 113, "B" for 114, "E" for 115; 0 for other editions.
    static char letter_of_edition(int edition_number);

  private:
    char edition_letter_;
};

} // namespace velmora
