#pragma once
// The edition: which collection of the series this disc holds, found from "PROGR_NM.TXT".

#include <array>
#include <optional>
#include <string>

namespace velmora
{

struct TEdition
{
    int number = 103;
    std::string title;
    std::string english_title;
    std::string version = "1.0";
    std::string folder_name; // English title + " 1.0"
    bool english = false;
    bool spanish = false;
    bool dutch = false;
    bool portuguese = false;
    bool order_choice = false;
    std::array<bool, 4> order_offered{}; // index 1..3
    bool subspecies_summary = false;
    bool region_flags = false;
    bool edition_104 = false;
    bool edition_105 = false;
    std::array<std::string, 2> home_countries; // empty when the edition has fewer
    std::string update_address;
};

inline constexpr const char* GLB_edition_file_name = "PROGR_NM.TXT";
inline constexpr const char* GLB_unknown_edition_title = "Error: Unknown Natural Sounds Program";

// Looks the code up in the edition table; false when no row lists it (edition stays the fallback).
bool edition_from_code(int code, TEdition& edition);
TEdition fallback_edition();

// Start-up step: finds and reads the edition file, shows its messages, sets the globals and the
// common message caption.
void identify_edition();
// The edition the edition file names, read without any message (for choices made before the
// text file is loaded); the fallback edition when the file is missing or names none.
TEdition GLB_edition_in_edition_file();
// The same, but nothing when the file is missing or names no edition of the table.
std::optional<TEdition> GLB_edition_named_in_edition_file();
// The folder in which the edition file was found (the collection's root: on a disc, its mount
// point), ending in a separator; empty when there was none.
const std::string& GLB_edition_file_folder();
const TEdition& GLB_edition();
// For tests and tools that need a given edition without an edition file.
void GLB_set_edition(const TEdition& edition);

// <I>, <B>, <U> and their closing tags to the markup characters 11, 12, 13.
std::string GLB_convert_tags(const std::string& text);
// Every character 10..17 removed.
std::string GLB_remove_markup(const std::string& text);
// " (USA)" and " (Canada)" removed.
std::string GLB_remove_country_suffixes(const std::string& name);
// Appends text to a report on a line of its own: a line break first unless the report is empty
// or already ends in one.
void GLB_append_to_message(std::string& message, const std::string& text);

// The documents folder (the home folder when there is none) + "/My Quenlow Files/" + sub_path.
std::string GLB_default_folder(const std::string& sub_path);
// Asks to create a missing folder. False on Cancel; on No, or when creating fails, folder
// becomes the documents folder (the home folder when there is none).
bool GLB_make_sure_folder_exists(std::string& folder, const std::string& description);

} // namespace velmora
