/*
 * Turns play lists into INI text and back. Reading goes in two steps: PL_parse_file_text takes the
 * bytes apart without needing the collection, then PL_find_recordings looks the IDs up in it.
 * PL_read_file adds the checks of title and version and tells the user what went wrong, while
 * PL_read_rows_quietly shows nothing. Writer and reader must agree on the row format and on keys
 * that run from R1 without a gap.
 */
#include "playlists/play_list_file.h"

#include "core/edition.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "platform/messages.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>

namespace velmora
{

namespace
{

// The row number of a key "R<n>" (either letter case, no leading zeros), or none.
std::optional<std::size_t> row_key_number(std::string_view key)
{
    // Refusing a leading zero also refuses R0, so numbers start at 1 and each number has one
    // spelling apart from the letter's case.
    if (key.size() < 2 || (key.front() != 'R' && key.front() != 'r') || key[1] == '0')
        return std::nullopt;
    std::size_t number = 0;
    const char* begin = key.data() + 1;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    // The digits must reach the end of the key: "R12" gives 12, while "R1x", "R-1" and a number
    // too large for size_t give none.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

// The values of R1, R2 ... in one pass over the text: a file may hold very many keys. The first
// of equal keys wins, as with every other read.
std::unordered_map<std::size_t, std::string_view> row_values(std::string_view text)
{
    // The values are views into the text, which must outlive the map.
    std::unordered_map<std::size_t, std::string_view> values;
    GLB_for_each_ini_value(text, PL_recordings_section,
                           [&](std::string_view key, std::string_view value)
                           {
                               if (const std::optional<std::size_t> n = row_key_number(key))
                                   values.try_emplace(*n, value);
                           });
    return values;
}

// One row's value; false when its species ID is not a number.
bool parse_row(std::string value, TPlayListFileRow& row)
{
    // Each cut takes the first item off the value, so the order of the reads is the order in the
    // file: "12,345,2" gives species 12, recording "345" and count 2. The value is passed as a
    // copy for this reason.
    bool error = false;
    row.species_id = GLB_string_to_int(GLB_cut_first_item(value), 0, error);
    if (error)
        return false;
    row.recording_id = GLB_cut_first_item(value);
    // A bad count is not damage: the flag is ignored, and a count below 1 is raised to 1.
    bool not_a_number = false;
    row.count = std::max(1, GLB_string_to_int(value, 1, not_a_number));
    return true;
}

void show_read_failure(int text)
{
    GLB_message(PL_text(text), mb::icon_stop);
}

} // namespace

std::string PL_text(int index)
{
    return TTextSection(PL_text_section).line(index + 1);
}

TPlayListFileText PL_parse_file_text(std::string_view text)
{
    TPlayListFileText file;
    auto general = [&](const char* key)
    { return GLB_ini_string_value(GLB_find_ini_value(text, PL_general_section, key), ""); };
    file.cdrom = general(PL_cdrom_key);
    file.version = general(PL_version_key);
    // Without title or version the rest is not read. The fields stay as found, so PL_read_file can
    // tell this case from damage further down.
    if (file.cdrom.empty() || file.version.empty())
    {
        file.damaged = true;
        return file;
    }
    file.options = BSO_read(text, PL_general_section);
    file.endless_loop = GLB_ini_bool_value(
        GLB_find_ini_value(text, PL_general_section, PL_endless_loop_key), false);

    // Collected once, so that each row below is a map lookup instead of a search through the whole
    // text.
    const auto values = row_values(text);
    for (std::size_t n = 1;; ++n)
    {
        const auto found = values.find(n);
        // The first missing number or empty value ends the list: with R1, R2 and R4 only two rows
        // are read.
        if (found == values.end() || found->second.empty())
            break;
        const std::string value = GLB_ini_string_value(found->second, "");
        // A row written as empty keeps its number but gives no row, and it is not damage.
        if (value == PL_empty_row_value)
            continue;
        TPlayListFileRow row;
        if (!parse_row(value, row))
        {
            // The rows read before the bad one stay in the result, so callers must check damaged
            // before using them.
            file.damaged = true;
            break;
        }
        file.rows.push_back(std::move(row));
    }
    return file;
}

TPlayListFound PL_find_recordings(const Tdata& data, const std::vector<TPlayListFileRow>& rows)
{
    TPlayListFound found;
    for (const TPlayListFileRow& row : rows)
    {
        const Tspecies* species = data.find_species(row.species_id);
        // A row fails when its species is unknown, its recording is unknown, or the recording has
        // no position under that species. All three leave the item null and the row out; the other
        // rows keep their order and counts.
        const Tcutpart* recording = species ? data.find_recording(row.recording_id) : nullptr;
        const TItemPosition position =
            recording ? data.item_position(*species, *recording) : TItemPosition{};
        if (!position.item)
        {
            found.recording_missing = true;
            continue;
        }
        found.rows.push_back({position.item, position.position, row.count});
    }
    return found;
}

std::string PL_row_value(const TPlayListInfo& info)
{
    // An incomplete row still gets a value, because leaving its key out would make a gap at which
    // the reader stops.
    if (!info.item || !info.item->species || !info.item->recording)
        return PL_empty_row_value;
    // The form parse_row takes apart: species 12, recording "345" and count 2 give "12,345,2".
    return std::to_string(info.item->species->unique_id) + "," +
           recording_id_text(*info.item->recording) + "," + std::to_string(info.count);
}

std::string PL_file_text(const TPlayListContents& contents)
{
    // Title and version must be written, since the reader takes a file without either as damaged.
    TIniText general("");
    general.set_value(PL_general_section, PL_cdrom_key, GLB_edition().english_title);
    general.set_value(PL_general_section, PL_version_key, GLB_edition().version);
    BSO_write(general, PL_general_section, contents.options);
    general.set_value(PL_general_section, PL_endless_loop_key,
                      contents.endless_loop ? "Yes" : "No");
    // The rows are new keys in key order, each after the last: written straight after the
    // section's header rather than looked up one by one in a list of any length.
    std::string text = general.text() + "\n[" + PL_recordings_section + "]\n";
    for (std::size_t i = 0; i < contents.rows.size(); ++i)
        text += "R" + std::to_string(i + 1) + "=" + PL_row_value(contents.rows[i]) + "\n";
    return text;
}

bool PL_write_file(const std::string& path, const TPlayListContents& contents)
{
    if (GLB_write_file_atomically(path, PL_file_text(contents)))
        return true;
    GLB_message(PL_file_creation_error, mb::icon_stop);
    return false;
}

bool PL_read_file(const Tdata& data, const std::string& path, TPlayListContents& contents)
{
    std::string bytes;
    // A file over the size limit is refused with the same message as one that cannot be opened.
    if (GLB_read_file_bytes(path, GLB_max_ini_file_size, bytes) != TFileReadResult::ok)
    {
        show_read_failure(24);
        return false;
    }
    const TPlayListFileText file = PL_parse_file_text(bytes);
    // Checked before the comparison of titles, as an empty title would otherwise be told as one
    // from another edition.
    if (file.cdrom.empty() || file.version.empty())
    {
        show_read_failure(24);
        return false;
    }
    // Another title refuses the file, while another version only warns and reading goes on.
    if (file.cdrom != GLB_edition().english_title)
    {
        show_read_failure(21);
        return false;
    }
    if (file.version != GLB_edition().version)
        GLB_message(PL_text(22) + " " + PL_text(23), mb::icon_exclamation);
    // A damaged file replaces nothing: the list open now, and the file it came from, stay whole.
    if (file.damaged)
    {
        show_read_failure(24);
        return false;
    }
    TPlayListFound found = PL_find_recordings(data, file.rows);
    if (found.recording_missing)
        GLB_message(PL_text(25), mb::icon_exclamation);
    // The contents are changed only from here on, after the last check that can refuse the file,
    // so false means they are as before.
    contents.options = file.options;
    contents.endless_loop = file.endless_loop;
    contents.rows = std::move(found.rows);
    return true;
}

std::optional<std::vector<TPlayListInfo>> PL_read_rows_quietly(const Tdata& data,
                                                               const std::string& path)
{
    // No value means the file was unreadable, damaged or of another title; an empty vector means a
    // valid list without a row that was found. Another version and missing recordings are passed
    // over in silence.
    std::string bytes;
    if (GLB_read_file_bytes(path, GLB_max_ini_file_size, bytes) != TFileReadResult::ok)
        return std::nullopt;
    const TPlayListFileText file = PL_parse_file_text(bytes);
    if (file.damaged || file.cdrom != GLB_edition().english_title)
        return std::nullopt;
    return PL_find_recordings(data, file.rows).rows;
}

} // namespace velmora
