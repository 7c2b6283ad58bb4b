/*
 * Makes the texts of a recording, and stores and restores which entries of a list are open,
 * current and at the top. The helpers join notes, place, time and other species into strings with
 * markup; recording_details returns these as they are, and describe_recording takes the same
 * strings and removes the markup. For the view state, current_view_state reads a list into a
 * TViewState, view_state_text and parse_view_state turn that into a comma-separated line and back,
 * and restore_view_state builds the list again from it. Restoring returns the height to scroll to
 * and leaves the scrolling to the caller.
 */
#include "list/recording_texts.h"

#include "core/edition.h"
#include "core/gui/marked_up_text.h"
#include "core/gui/recording_dates.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "data/collection.h"
#include "data/display_names.h"
#include "list/list_texts.h"
#include "list/other_species_links.h"
#include "list/show_strings.h"

#include <algorithm>
#include <map>
#include <set>

namespace velmora
{

namespace
{

// A description of another species at least this long keeps its final ".".
constexpr int short_description_length = 25;
const std::string line_end = "\r\n";

int list_order(const SHST_TShowStringsData& settings)
{
    const int order = settings.systematic_order;
    // The result is used as an array index, so a setting out of range falls back to the first
    // order.
    return order >= GLB_first_order && order <= GLB_last_order ? order : GLB_first_order;
}

// Appends a piece, a space before it unless the text is empty or ends in a line break.
void join(std::string& text, const std::string& piece)
{
    // An empty piece must not leave a space behind, so callers can pass optional texts untested.
    if (piece.empty())
        return;
    if (!text.empty() && text.back() != markup::line_break)
        text += ' ';
    text += piece;
}

std::string trimmed_left(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// A recording made outside the edition's home countries, or in edition 101 outside the areas the
// list shows. A recording without a country, or an edition without home countries, tells
// nothing.
bool recorded_outside(const Tlocality& locality, const SHST_TShowStringsData& settings)
{
    if (locality.country.empty())
        return false;
    const TEdition& edition = GLB_edition();
    if (edition.number == 101)
    {
        // In this edition settings.visible has to be set. Without a selected area no recording
        // counts as outside.
        const TArea* area = settings.visible->selected_area.get();
        return area && !area->country_is_selected(locality.country);
    }
    bool has_home_country = false;
    for (const std::string& home : edition.home_countries)
    {
        if (home.empty())
            continue;
        // This tells an edition whose home countries are all blank from one in which none matched;
        // only the second makes the recording an outside one.
        has_home_country = true;
        if (GLB_upper_case(home) == GLB_upper_case(locality.country))
            return false;
    }
    return has_home_country;
}

// The number of the group the node's recording belongs to among the species' shown recordings:
// groups of at least two recordings with the same group number, numbered in list order; 0 when
// the recording is in none (or in a group after the tenth).
int group_mark_count(const Tcupaitem& node, const SHST_TShowStringsData& settings)
{
    if (!node.species || !node.recording || node.recording->group_number == 0)
        return 0;
    const std::vector<Tcupaitem*> nodes = visible_recording_nodes(*node.species, *settings.visible);
    // Only shown recordings are counted, so a group with a single member left by the filter gets
    // no mark.
    std::map<int, int> members;
    for (const Tcupaitem* shown : nodes)
        if (shown->recording->group_number != 0)
            ++members[shown->recording->group_number];
    std::set<int> numbered;
    for (const Tcupaitem* shown : nodes)
    {
        const int group = shown->recording->group_number;
        if (group == 0 || members[group] < 2)
            continue;
        // The set grows by one at the first member of each group, so its size is the group's
        // number. For shown group numbers 7, 3, 7, 5, 3, group 7 gets 1 and group 3 gets 2; group
        // 5 has one member and is skipped.
        numbered.insert(group);
        if (group == node.recording->group_number)
        {
            const int number = static_cast<int>(numbered.size());
            return number <= SHST_marked_group_limit ? number : 0;
        }
    }
    // Reached when the node's own group has fewer than two shown members.
    return 0;
}

std::string facts_text(const Tcupaitem& node)
{
    std::string text;
    // The species and the recording have to be there; recording_details tests both before it calls
    // this.
    const Tspecies& species = *node.species;
    if (node.subspecies_data && !species.no_subspecies_info)
    {
        append_subspecies_statement(text, *node.subspecies_data, !species.subspecies_headings);
        // In this edition the subspecies statement stands on a line of its own; join adds no space
        // after the break.
        if (GLB_edition().number == 115 && !text.empty())
            text += markup::line_break;
    }
    const Tcutpart& recording = *node.recording;
    join(text, node.note);
    join(text, recording.text_1);
    join(text, recording.text_2);
    // The name is underlined and so becomes a link, with the full stop outside it.
    if (recording.recordist)
        join(text, shstr_capitalised(6) + " " + underlined(recording.recordist->name) + ".");
    return text;
}

std::string place_and_time_text(const Tcutpart& recording, bool with_coordinates)
{
    std::string text;
    const Tlocality* locality = recording.locality;
    if (locality && !locality->is_zero_location())
    {
        text = underlined(locality_text(*locality));
        if (with_coordinates && locality->has_position())
            text += " " + coordinates_text(*locality);
    }
    const std::string time = recording_time_text(recording.time_of_day);
    const std::string date = recording_date_text(recording.recording_date);
    // With a time T and a date D this adds " T, D."; with only one of them the comma is left out.
    if (!time.empty() || !date.empty())
        text += " " + time + (!time.empty() && !date.empty() ? ", " : "") + date + ".";
    // An empty place name still leaves its two underline characters. A text of exactly two
    // characters is that bare pair, so it counts as empty.
    return text.size() == 2 ? std::string() : text;
}

// The bracket after another species: whether it is heard in front or behind, its share, its
// quality letter and its description.
std::string other_species_facts(const Tcupaitem& other)
{
    const int edition = GLB_edition().number;
    std::vector<std::string> parts;
    // Text 5 is for an item that is the species' own recording, text 4 for the others.
    if (edition != 109)
        parts.push_back(shstr(4 + (other.is_own ? 1 : 0)));
    if (other.percentage != GLB_no_percentage)
        parts.push_back(std::to_string(other.percentage) + "%");
    // A space stands for no quality class.
    if (other.quality_class != ' ' && edition != 115)
        parts.push_back(std::string(1, other.quality_class));
    std::string description = other.short_note;
    // A short description such as "Faint song." loses its full stop, since the parts are joined
    // with ". " and the bracket closes the last one. Longer ones, read as sentences, keep theirs.
    if (static_cast<int>(description.size()) < short_description_length && !description.empty() &&
        description.back() == '.')
        description.pop_back();
    if (!description.empty())
        parts.push_back(description);
    // A text from the text file can be empty too; taking it out here avoids a stray ". " in the
    // bracket.
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    if (parts.empty())
        return {};
    std::string text = " (";
    // The parts "5%" and "B" give " (5%. B)", with the leading space that parts it from the name.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? ". " : "") + parts[i];
    return text + ")";
}

std::string other_species_names(const Tspecies& species, const TNameSettings& names)
{
    // The settings decide which kind of name comes first. A missing name is skipped together with
    // its ". ", so a species with one name shows just that.
    const TNamePlaces places = name_places(names, species.scientific_name, species.common_name);
    std::string text;
    for (TNameKind kind : {places.first, places.second})
    {
        std::string name = name_of_kind(kind, species.scientific_name, species.common_name);
        if (name.empty())
            continue;
        if (kind == TNameKind::scientific)
            name = italic(name);
        text += (text.empty() ? "" : ". ") + name;
    }
    return text;
}

// A name the list can go to is a link; the bracket after it holds no link of its own, so that
// the line's links are its names in order.
std::string other_species_text(const Tcupaitem& node, const SHST_TShowStringsData& settings)
{
    std::string entries;
    for (const TOtherSpeciesEntry& entry : SHST_other_species_entries(node, settings))
    {
        const std::string names = other_species_names(*entry.item->species, settings.names());
        std::string facts = other_species_facts(*entry.item);
        // Links are counted by their underline characters, so one inside a description would shift
        // the number of each link after it.
        facts.erase(std::remove(facts.begin(), facts.end(), markup::underline), facts.end());
        entries +=
            (entries.empty() ? " " : ", ") + (entry.linked ? underlined(names) : names) + facts;
    }
    if (!entries.empty())
        return shstr_capitalised(1) + entries + ".";
    // With no other species to name, this edition says so for recordings that are files; otherwise
    // the line stays empty.
    if (GLB_edition().number == 101 && node.recording->is_file)
        return shstr_capitalised(1) + " " + shstr(2) + ".";
    return {};
}

std::string family_main_name(const Tspecies& species, const SHST_TShowStringsData& settings)
{
    const Tfamily* family = species.family_in_order[static_cast<std::size_t>(list_order(settings))];
    // A species without a family in the chosen order takes the one of the first order.
    if (!family)
        family = species.family_in_order[GLB_first_order];
    if (!family)
        return {};
    const bool scientific_first = settings.main_name == 1;
    const std::string& main = scientific_first ? family->scientific_name : family->common_name;
    const std::string& other = scientific_first ? family->common_name : family->scientific_name;
    // If the preferred name is missing, the other one is better than none.
    return main.empty() ? other : main;
}

} // namespace

std::vector<Tcupaitem*> visible_recording_nodes(const Tspecies& species,
                                                const TVisibleSpeciesAndRecordings& filter)
{
    std::vector<Tcupaitem*> nodes;
    // The loop ends at the first item that is not the species' own, so it relies on own items
    // standing first in the chain. Each node returned has a recording, which group_mark_count uses
    // without testing.
    for (Tcupaitem* item = species.first_item; item && item->is_own; item = item->next_of_species)
        if (item->recording && class_passes(item->quality_class, quality_level::all) &&
            Tdata::recording_is_playable(*item->recording, filter.used_audio_cds))
            nodes.push_back(item);
    return nodes;
}

std::string recording_description(const Tcupaitem& node, const SHST_TShowStringsData& settings)
{
    std::string text = node.short_note;
    const Tlocality* locality = node.recording ? node.recording->locality : nullptr;
    // The first operand is made a std::string so that the markup characters are appended as text
    // and not added up as numbers.
    if (locality && recorded_outside(*locality, settings))
        text += std::string(1, markup::smaller) + "   " + markup::bold + shstr(19) + " " +
                locality->country + "." + markup::bold;
    const int marks = group_mark_count(node, settings);
    if (marks > 0)
    {
        // Two steps larger here and two smaller after the stars bring the text size back to what
        // it was. Group 3 gets "* * * ".
        text += std::string{markup::larger, markup::larger, markup::bold};
        for (int i = 0; i < marks; ++i)
            text += "* ";
        text += std::string{markup::bold, markup::smaller, markup::smaller};
    }
    return text;
}

TRecordingDetails recording_details(const Tcupaitem& node, const SHST_TShowStringsData& settings,
                                    bool with_coordinates)
{
    TRecordingDetails details;
    // Without a species or a recording all the texts stay empty; the helpers below rely on both.
    if (!node.species || !node.recording)
        return details;
    details.facts = facts_text(node);
    details.place_and_time = place_and_time_text(*node.recording, with_coordinates);
    details.other_species = other_species_text(node, settings);
    return details;
}

TRecordingTexts describe_recording(const Tcupaitem& node, const SHST_TShowStringsData& settings)
{
    TRecordingTexts texts;
    const TEdition& edition = GLB_edition();
    // Publisher and album do not depend on the node, so they are set even when the rest stays
    // empty.
    texts.publisher = SHST_publisher;
    texts.album = edition.title + " " + edition.version + " (" + SHST_album_years + ")";
    if (!node.species || !node.recording)
        return texts;
    const Tspecies& species = *node.species;
    // The display name can begin with spaces, which are taken off here.
    texts.species_name =
        trimmed_left(species_display_name(species, settings.names(), node.subspecies_data.get()));
    const TRecordingDetails details = recording_details(node, settings, true);
    // This is the bare note, without the country and the group stars that recording_description
    // adds.
    texts.description = GLB_remove_markup(node.short_note);
    texts.other_species = GLB_remove_markup(details.other_species);
    // The four parts are always divided by line ends, so an empty part leaves an empty line and
    // each part keeps its place.
    texts.comment = texts.description + line_end + GLB_remove_markup(details.facts) + line_end +
                    GLB_remove_markup(details.place_and_time) + line_end + texts.other_species;
    if (node.recording->recordist)
        texts.recordist = node.recording->recordist->name;
    texts.family_name = GLB_remove_markup(family_main_name(species, settings));
    texts.scientific_name = species.scientific_name;
    return texts;
}

// --- The view state.

TViewState parse_view_state(const std::string& text)
{
    TViewState state;
    // Without flags in the text all regions count as unfolded. Regions are numbered from 1, so
    // element 0 stands for none.
    state.region_unfolded.fill(true);
    state.region_unfolded[0] = false;
    std::string rest = text;
    std::string item = GLB_cut_first_item(rest);
    // The flags are optional and are known by their length alone. A shorter first item is already
    // the first number and is kept in item for the loop below.
    if (item.size() >= static_cast<std::size_t>(SHST_region_flag_count))
    {
        for (int k = 1; k <= SHST_region_flag_count; ++k)
            state.region_unfolded[static_cast<std::size_t>(k)] =
                item[static_cast<std::size_t>(k - 1)] == '1';
        item = GLB_cut_first_item(rest);
    }
    // This order has to match the one in which view_state_text writes the numbers.
    int* numbers[] = {&state.top_region, &state.top_family, &state.top_species,
                      &state.current_family, &state.current_species};
    bool complete = true;
    for (std::size_t i = 0; i < std::size(numbers); ++i)
    {
        if (i > 0)
            item = GLB_cut_first_item(rest);
        bool error = false;
        const int value = GLB_string_to_int(item, *numbers[i], error);
        if (error)
        {
            // At the first item that is no number the reading stops: the numbers so far are kept,
            // the rest stay at their defaults, and the families are not read, since their place in
            // the text is no longer certain.
            complete = false;
            break;
        }
        *numbers[i] = value;
    }
    // A stored region number may be out of range and is brought back between 1 and the number of
    // flags.
    state.top_region = GLB_clamp(state.top_region, 1, SHST_region_flag_count);
    while (complete && !rest.empty() &&
           static_cast<int>(state.unfolded_families.size()) < SHST_max_saved_unfolded_families)
    {
        item = GLB_cut_first_item(rest);
        bool error = false;
        const int family = GLB_string_to_int(item, 0, error);
        // An unreadable family is left out alone; the ones after it are still read.
        if (!error)
            state.unfolded_families.push_back(family);
    }
    return state;
}

std::string view_state_text(const TViewState& state, bool with_region_flags)
{
    std::string text;
    // For top region 1, top family 12, top species 2, current family 12, current species 0 and
    // open families 12 and 15, the text without flags is "1,12,2,12,0,12,15". With flags, a run of
    // 0 and 1 and a comma come before it.
    if (with_region_flags)
    {
        for (int k = 1; k <= SHST_region_flag_count; ++k)
            text += state.region_unfolded[static_cast<std::size_t>(k)] ? '1' : '0';
        text += ",";
    }
    text += std::to_string(state.top_region) + "," + std::to_string(state.top_family) + "," +
            std::to_string(state.top_species) + "," + std::to_string(state.current_family) + "," +
            std::to_string(state.current_species);
    for (int family : state.unfolded_families)
        text += "," + std::to_string(family);
    return text;
}

namespace
{

int number_of(const TShowStrings& list, int header, int none)
{
    return header >= 0 ? static_cast<int>(list.line(header).data) : none;
}

// The first family header at or after a line; -1 when none.
int family_header_from(const TShowStrings& list, int line)
{
    // A line above the first family of its region lies in no family, so the search goes on
    // downwards from there.
    const int enclosing = list.family_header_of(line);
    if (enclosing >= 0)
        return enclosing;
    for (int i = std::max(line, 0); i < list.line_count(); ++i)
        if (list.line(i).type == line_type::family_header)
            return i;
    return -1;
}

} // namespace

TViewState current_view_state(const TShowStrings& list)
{
    TViewState state;
    for (int i = 1; i < list.line_count(); ++i)
    {
        const Tshow_string_data& line = list.line(i);
        // The number is checked before it is used as an index into the flags.
        if (line.type == line_type::region_header && line.data >= 1 &&
            line.data <= static_cast<std::uint32_t>(SHST_region_flag_count))
            state.region_unfolded[line.data] = list.line(i - 1).unfolded();
    }
    const int current = list.current_line();
    if (current >= 0)
    {
        state.current_family = number_of(list, list.family_header_of(current), 1);
        // Species 0 means that the family itself is current.
        state.current_species = number_of(list, list.species_header_of(current), 0);
    }
    // Below, the last line's index limits the top line, which needs at least one line.
    if (list.line_count() == 0)
        return state;

    const TListViewport& view = list.viewport();
    // When the list is scrolled past its last line, that last line counts as the top.
    const int top = std::min(list.first_line_reaching(view.scroll_position), list.line_count() - 1);
    state.top_region =
        GLB_clamp(number_of(list, list.region_header_of(top), 1), 1, SHST_region_flag_count);
    const int family = family_header_from(list, top);
    state.top_family = number_of(list, family, 1);
    state.top_species = number_of(list, list.species_header_of(top), 0);
    if (family < 0)
        return state;
    const int view_bottom = view.scroll_position + view.client_height;
    // A fold line stands just above its header, so the loop starts one line before the top
    // family's. It ends at the lower edge of the view, so open families further down or above the
    // top are not stored.
    for (int i = family - 1;
         i < list.line_count() && list.line_y(i) < view_bottom &&
         static_cast<int>(state.unfolded_families.size()) < SHST_max_saved_unfolded_families;
         ++i)
    {
        const Tshow_string_data& line = list.line(i);
        // The fold line tells whether the family is open; its number comes from the header on the
        // next line.
        if (line.type == line_type::family_fold && line.unfolded() && i + 1 < list.line_count())
            state.unfolded_families.push_back(static_cast<int>(list.line(i + 1).data));
    }
    return state;
}

std::string write_view_state(const TShowStrings& list)
{
    // parse_view_state needs no such switch, as it finds out by itself whether flags are there.
    return view_state_text(current_view_state(list), GLB_edition().region_flags);
}

int restore_view_state(TShowStrings& list, const std::string& text)
{
    return restore_view_state(list, parse_view_state(text));
}

int restore_view_state(TShowStrings& list, const TViewState& state)
{
    list.build_top_level();
    // Regions are opened before families, so that the headers inside them can be found below.
    if (GLB_edition().region_flags)
        for (int region = 1; region <= SHST_region_flag_count; ++region)
        {
            if (!state.region_unfolded[static_cast<std::size_t>(region)])
                continue;
            // The search begins at the top for each region and stops after unfolding, because that
            // changes the lines and their indexes.
            for (int i = 0; i < list.line_count(); ++i)
                if (list.line(i).type == line_type::region_header &&
                    list.line(i).data == static_cast<std::uint32_t>(region))
                {
                    list.unfold_or_fold(i, TFoldMode::unfold_only);
                    break;
                }
        }
    std::vector<int> families = state.unfolded_families;
    // The state is constant, so a copy is sorted; removing duplicates lets each family be unfolded
    // once.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    for (int family : families)
    {
        // Each family is looked up after the one before has been unfolded, since its line may have
        // moved. A family that is no longer in the list is skipped.
        const TEntryPosition position = list.find_entry(family, 0);
        if (position.found())
            list.unfold_or_fold(position.family_header, TFoldMode::unfold_only);
    }

    // Looked up only now, because an index taken before the unfolding could point to another line.
    const TEntryPosition current = list.find_entry(state.current_family, state.current_species);
    if (state.current_species > 0 && current.species_header >= 0)
    {
        list.set_context(current.family_header, current.species_header);
        list.set_current_line(list.selectable_line(current.species_header));
    }
    else if (state.current_species <= 0 && current.found())
    {
        list.set_context(current.family_header, -1);
        list.set_current_line(list.selectable_line(current.family_header));
    }
    else
    {
        // This also covers a stored species that is not found although its family is: with family
        // 12 and species 3 stored and species 3 gone, the first entry becomes current, not family
        // 12.
        list.set_context(-1, -1);
        list.set_current_line(list.first_entry());
    }

    const TEntryPosition top = list.find_entry(state.top_family, state.top_species);
    // A top entry that is not found sends the view to the start of the list.
    return top.found() ? top.y : 0;
}

} // namespace velmora
