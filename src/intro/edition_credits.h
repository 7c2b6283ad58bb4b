#pragma once
// The credits of each edition of the series: the years of publication, the maker and the people
// and groups behind the recordings, photographs and texts. The introduction and the About
// window show them; the roles are lines of the text file section "QL_ABOUT".

#include "core/edition.h"

#include <string>
#include <vector>

namespace velmora
{

// Line 1: the word before the collection's title in the About window's caption; the others:
// the roles of the credit lines.
inline constexpr const char* ABOUT_texts_section = "QL_ABOUT";
namespace about_role
{
inline constexpr int recordings = 2;
inline constexpr int photographs = 3;
inline constexpr int species_texts = 4;
inline constexpr int distribution_maps = 5;
inline constexpr int sound_editing = 6;
inline constexpr int spoken_names = 7;
inline constexpr int programming = 8;
inline constexpr int design = 9;
inline constexpr int translation = 10;
inline constexpr int scientific_advice = 11;
inline constexpr int editing = 12;
inline constexpr int production = 13;
inline constexpr int publisher = 14;
inline constexpr int special_thanks = 15;
inline constexpr int web_site = 16;
inline constexpr int copyright = 17;
} // namespace about_role

// The maker of the series, whose web host the editions' pages lie on.
inline constexpr const char* CREDITS_maker = "Quenlow Sounds";
inline constexpr const char* CREDITS_maker_web_address = VELMORA_WEB_HOST "/";

struct TCreditLine
{
    int role = 0; // line of "QL_ABOUT"
    std::vector<std::string> names;
};

struct TEditionCredits
{
    int first_year = 0;
    int last_year = 0;
    // The people and groups, by role, in the order the About window lists them.
    std::vector<TCreditLine> lines;
    // The About window's text area: columns (times the average character width) and lines
    // (times the line height).
    int about_columns = 0;
    int about_lines = 0;
};

// The credits of the edition (the fallback edition 103 has those of its row).
const TEditionCredits& edition_credits(int edition_number);

// "2019" or "2019-2023".
std::string credit_years(const TEditionCredits& credits);

// "All Rights Reserved." in the edition's language.
std::string all_rights_reserved(const TEdition& edition);

// The note that the program is a corrected version, in English for English users and in Spanish
// for all others; empty for an edition whose version is no correction (a version ending in
// ".0").
std::string corrected_version_note(const TEdition& edition);

// The title as the introduction and its caption show it: the title, a blank and the version,
// unless the version is "1.0".
std::string title_with_version(const TEdition& edition);

} // namespace velmora
