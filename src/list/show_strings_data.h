#pragma once
// The display settings of one species list: which names it shows and in which place, which
// systematic order arranges it, which species and recordings it may show, and whether threat
// statuses are shown. Each list window keeps them in its settings section "WINDOW " + n.

#include "data/visibility.h"

#include <memory>
#include <string>

namespace velmora
{

class Tdata;

// Keys of a list's settings in its window section.
inline constexpr const char* SHST_other_language_key = "Other Language";
inline constexpr const char* SHST_scientific_key = "Scientific";
inline constexpr const char* SHST_main_key = "Main";
inline constexpr const char* SHST_systematic_order_key = "Systematic Order";
inline constexpr const char* SHST_show_threatened_key = "Show Threatened Bird Indications";
// The values of "Main"; the main name is the position in this list + 1.
inline constexpr const char* SHST_main_values[] = {"Scientific", "Other Language"};

// "WINDOW " + n: the settings section of list window n.
std::string SHST_window_section(int window_number);

class SHST_TShowStringsData
{
  public:
    // Defaults: order 2 (1 in the editions that have only their own order), threat statuses
    // shown, a new window's filter, the names flags as given, the other-language name first.
    // The name places of a row follow name_places (data/display_names.h).
    SHST_TShowStringsData(const Tdata& data, bool show_scientific, bool show_other_language);
    // The settings kept in a window's section.
    SHST_TShowStringsData(const Tdata& data, const std::string& section);
    ~SHST_TShowStringsData();
    SHST_TShowStringsData(const SHST_TShowStringsData&) = delete;
    SHST_TShowStringsData& operator=(const SHST_TShowStringsData&) = delete;

    // Every field; the filter through its own copy.
    void copy_from(const SHST_TShowStringsData& other);
    // A new instance equal to this one.
    std::unique_ptr<SHST_TShowStringsData> clone() const;
    // Writes the keys above and the filter's own keys to the section.
    void write(const std::string& section) const;

    TNameSettings names() const;
    void set_names(const TNameSettings& names);

    bool show_scientific = true;
    bool show_other_language = true;
    int main_name = 2;        // 1 scientific, 2 other language
    int systematic_order = 2; // 1..3
    bool show_threatened = true;
    // Which species and recordings the list shows; never null.
    std::unique_ptr<TVisibleSpeciesAndRecordings> visible;

  private:
    const Tdata& data_;
};

} // namespace velmora
