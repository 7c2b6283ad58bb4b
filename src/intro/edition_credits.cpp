/*
 * Keeps one table of credits by edition number and turns an edition's data into the short texts
 * that the introduction and the About window show. The table is built at the first lookup and
 * stays unchanged, so callers share references into it. The order of the credit lines matters: the
 * introduction takes the first one as the recordists. The text functions work from the edition or
 * credits passed in and keep no state.
 */
#include "intro/edition_credits.h"

#include <algorithm>
#include <map>

namespace velmora
{

namespace
{

using namespace about_role;

// The programme team that every edition shares.
std::vector<TCreditLine> with_team(std::vector<TCreditLine> lines)
{
    // The team goes behind the lines passed in, so an edition's own first line stays first.
    lines.push_back({programming, {"Maren Quist", "Teodor Vallin"}});
    lines.push_back({design, {"Ines Calloway"}});
    lines.push_back({production, {"Oren Halvard"}});
    lines.push_back({publisher, {CREDITS_maker}});
    return lines;
}

// Builds the whole table: a lambda for each kind of edition fills the common lines, then single
// editions get an extra line at the end. The closing loop derives about_lines from the number of
// credit lines, so lines must be added before it. Edition 101 has 7 lines of its own, 4 of the
// team, the thanks and a translation: 13 lines, hence 20 text lines.
std::map<int, TEditionCredits> make_credits()
{
    std::map<int, TEditionCredits> table;
    const auto bird_edition = [](int first, int last, std::vector<std::string> recordists,
                                 std::vector<std::string> thanks)
    {
        TEditionCredits credits;
        credits.first_year = first;
        credits.last_year = last;
        // Recordings must stay the first entry, because the introduction prints the front line
        // right under its opening text.
        credits.lines = with_team({
            {recordings, std::move(recordists)},
            {photographs, {"Lina Quastberg", "Sunniva Ekholm"}},
            {species_texts, {"Edda Ardenholt"}},
            {distribution_maps, {"Sander Mirren"}},
            {sound_editing, {"Felix Strand"}},
            {spoken_names, {"Ruth Venner"}},
            {scientific_advice, {"the Ostmar Field Society"}},
        });
        // The thanks follow the team, so a line pushed later by the table code comes after them.
        credits.lines.push_back({special_thanks, std::move(thanks)});
        credits.about_columns = 72;
        return credits;
    };
    // A shorter set without maps, spoken names, advice or thanks: 4 lines and the team's 4, and
    // with a translation 9, which makes 16 text lines.
    const auto frog_edition = [](int first, int last)
    {
        TEditionCredits credits;
        credits.first_year = first;
        credits.last_year = last;
        credits.lines = with_team({
            {recordings, {"Jaro Tolvek", "Sander Mirren"}},
            {photographs, {"Sunniva Ekholm"}},
            {species_texts, {"Jaro Tolvek"}},
            {sound_editing, {"Felix Strand"}},
        });
        credits.about_columns = 64;
        return credits;
    };
    // Each call below copies this list into its own credits, so the editions do not share names in
    // memory.
    const std::vector<std::string> field_team = {"Jaro Tolvek", "Edda Ardenholt", "Maren Quist"};
    table[101] = bird_edition(
        2016, 2023,
        {"Jaro Tolvek", "Edda Ardenholt", "Maren Quist", "Teodor Vallin", "Ines Calloway"},
        {"the rangers of the Veradine Hills"});
    table[101].lines.push_back({translation, {"Pilar Ostra"}});
    table[102] = bird_edition(2017, 2017, field_team, {"the Ostmark hut wardens"});
    table[102].lines.push_back({translation, {"Pilar Ostra"}});
    // This row must exist: edition_credits() falls back on it for unknown numbers, and at() would
    // throw without it.
    table[103] = frog_edition(2018, 2018);
    table[103].lines.push_back({translation, {"Pilar Ostra"}});
    table[104] = bird_edition(2018, 2019, field_team, {"the museum of Ostmar"});
    // This edition credits an editor where many others credit a translator; 105, 106, 109 and 116
    // get no extra line.
    table[104].lines.push_back({editing, {"Oren Halvard"}});
    table[105] =
        bird_edition(2019, 2019, {"Teodor Vallin", "Felix Strand"}, {"the owners of Hollin Field"});
    table[106] = bird_edition(2014, 2022, field_team, {"the ferrymen of the Saffra Isles"});
    table[107] = bird_edition(2019, 2019, field_team, {"the Northmoor wardens"});
    table[107].lines.push_back({translation, {"Willem Baarde"}});
    table[108] = bird_edition(2020, 2020, field_team, {"the Dunholt farmers"});
    table[108].lines.push_back({translation, {"Willem Baarde"}});
    table[109] = bird_edition(2020, 2021, {"Oren Halvard", "Teodor Vallin"},
                              {"everyone who lent us a recording"});
    table[110] = frog_edition(2020, 2020);
    table[110].lines.push_back({translation, {"Willem Baarde"}});
    table[111] = bird_edition(2015, 2021, field_team, {"the fishermen of the Orvane Coast"});
    table[111].lines.push_back({translation, {"Pilar Ostra"}});
    table[112] = bird_edition(2021, 2021, field_team, {"the forest guards of Tamsel"});
    table[112].lines.push_back({translation, {"Pilar Ostra"}});
    table[113] = bird_edition(2021, 2022, field_team, {"the mountain guides of Quillon"});
    table[113].lines.push_back({translation, {"Pilar Ostra"}});
    table[114] = bird_edition(2022, 2022, field_team, {"the Brightwood field station"});
    table[114].lines.push_back({translation, {"Joana Serrim"}});
    table[115] = bird_edition(2022, 2024, field_team, {"the farmers of the Korrin Valleys"});
    table[115].lines.push_back({translation, {"Pilar Ostra"}});
    table[116] = bird_edition(2024, 2024, field_team, {"the Wendmere wardens"});
    // Each edition's text area holds its lines: the title, the note, a blank line, the credits,
    // a blank line, the web site and the copyright, and a line to spare.
    for (auto& [number, credits] : table)
        credits.about_lines = static_cast<int>(credits.lines.size()) + 7;
    return table;
}

} // namespace

const TEditionCredits& edition_credits(int edition_number)
{
    // Initialised once, at the first call; returned references stay valid until the program's
    // static objects are destroyed.
    static const std::map<int, TEditionCredits> table = make_credits();
    const auto found = table.find(edition_number);
    return found != table.end() ? found->second : table.at(103);
}

std::string credit_years(const TEditionCredits& credits)
{
    // The years 2016 and 2023 give "2016-2023"; equal years, such as 2018 and 2018, give "2018"
    // alone.
    std::string years = std::to_string(credits.first_year);
    if (credits.last_year > credits.first_year)
        years += "-" + std::to_string(credits.last_year);
    return years;
}

std::string all_rights_reserved(const TEdition& edition)
{
    // The first flag that is set decides; an edition with none of the three gets the English text.
    if (edition.spanish)
        return "Todos derechos reservados.";
    if (edition.dutch)
        return "Alle rechten voorbehouden.";
    if (edition.portuguese)
        return "Todos os direitos reservados.";
    return "All Rights Reserved.";
}

std::string corrected_version_note(const TEdition& edition)
{
    const std::string& version = edition.version;
    // The length test keeps size() - 2 from wrapping around for a shorter version, where compare()
    // would throw. "2.0" ends in ".0" and gets no note, while "1.2" and "2.10" do; so does a
    // version of fewer than two characters.
    if (version.size() >= 2 && version.compare(version.size() - 2, 2, ".0") == 0)
        return {};
    // The escape is a single Latin-1 byte for the accented o; it ends before the "n", which is no
    // hexadecimal digit.
    return edition.english ? "This is a corrected version of the program."
                           : "Esta es una versi\xF3n corregida del programa.";
}

std::string title_with_version(const TEdition& edition)
{
    // The comparison is with "1.0" exactly, so version "2.0" appears in the title although it
    // brings no correction note.
    return edition.version == "1.0" ? edition.title : edition.title + " " + edition.version;
}

} // namespace velmora
