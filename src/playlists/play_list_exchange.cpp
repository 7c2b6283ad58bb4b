/*
 * Carries play list rows to and from XSPF and M3U8 files. On the way out, a row becomes a track
 * with UTF-8 texts, and the path's extension picks the format in which all tracks are written. On
 * the way in, PLF_read_file parses the file, the tracks are matched to recordings of the
 * collection, and the caller's rows are replaced only after the file was accepted. Messages come
 * from two text sections, so a number means different things to PL_text and PLF_text.
 */
#include "playlists/play_list_exchange.h"

#include "core/edition.h"
#include "core/ini_file.h"
#include "core/media_files.h"
#include "core/text_section.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "data/recording_files.h"
#include "list/recording_texts.h"
#include "list/small_pictures.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <filesystem>
#include <map>

namespace velmora
{

namespace
{

constexpr TTextSection format_texts{PLF_text_section};

// A collection text without its line breaks' carriage returns, as UTF-8.
std::string plain_utf8(const std::string& cp1252)
{
    // Line breaks inside the text stay as "\n", while spaces and line breaks at both ends go:
    // "\r\nA\r\nB \r\n" becomes "A\nB". A text of nothing else comes out empty.
    std::string text = cp1252_to_utf8(cp1252);
    std::erase(text, '\r');
    const std::size_t first = text.find_first_not_of(" \n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \n") + 1 - first);
}

std::string species_picture(const Tspecies& species)
{
    // Empty both when the species has no small picture and when its file is not found, so a track
    // never names a picture that was not found.
    const std::string relative = small_picture_relative_path(species);
    if (relative.empty())
        return {};
    const TLookup lookup = find_media_file(relative);
    return lookup.found() ? lookup.path : std::string();
}

bool is_m3u8_path(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".m3u8" || extension == ".m3u";
}

void show_problem(TImportProblem problem)
{
    // The number for unreadable belongs to PL_text, the others to PLF_text. A problem without an
    // entry makes at() throw, so a new kind needs its line here, and none must not be passed.
    static const std::map<TImportProblem, int> line_of{{TImportProblem::unreadable, 24},
                                                       {TImportProblem::too_large, 8},
                                                       {TImportProblem::not_xml, 6},
                                                       {TImportProblem::truncated, 7},
                                                       {TImportProblem::entity_declarations, 9}};
    const int line = line_of.at(problem);
    // A file that cannot be read is told as the play list window tells it.
    GLB_message(problem == TImportProblem::unreadable ? PL_text(line) : PLF_text(line),
                mb::icon_stop);
}

} // namespace

std::string PLF_text(int index)
{
    return format_texts.line(index);
}

TExportTrack PLX_export_track(const TPlayListInfo& row, const TRecordingDescriptionService& texts)
{
    TExportTrack track;
    // The row must have an item with species and recording; an empty row, which PL_row_value can
    // write, must not come here.
    const Tcutpart& recording = *row.item->recording;
    // The same three values that PL_row_value writes, so the row can be identified without its
    // location.
    track.row = {row.item->species->unique_id, recording_id_text(recording), row.count};
    // A sound file is played from its beginning; a stretch of a CD starts at its offset and keeps
    // its location unset.
    track.start_ms = recording.is_file ? 0 : recording.cd_offset_ms;
    track.length_ms = recording.length_ms;
    if (recording.is_file)
        track.location = recording_own_file_path(recording);
    const TRecordingTexts said = texts.describe_recording(*row.item);
    track.title = plain_utf8(said.species_name);
    track.creator = plain_utf8(said.recordist);
    track.album = plain_utf8(said.album);
    track.annotation = plain_utf8(said.comment);
    track.image = species_picture(*row.item->species);
    track.duration_ms = recording.length_ms;
    return track;
}

bool PLX_write_file(const std::string& path, const std::vector<TExportTrack>& tracks)
{
    // The whole text is made before the file is touched, and a failed write is told here, so
    // callers need no message of their own.
    const std::string text = is_m3u8_path(path) ? PLF_m3u8_text(tracks) : PLF_xspf_text(tracks);
    if (GLB_write_file_atomically(path, text))
        return true;
    GLB_message(PL_file_creation_error, mb::icon_stop);
    return false;
}

TImportedRows PLX_match_tracks(const Tdata& data, const std::vector<TImportedTrack>& tracks)
{
    TImportedRows imported;
    // Made at the first track without an own row and then reused for the rest; a list whose tracks
    // all have own rows never builds it.
    std::optional<TRecordingsByFile> by_file;
    for (const TImportedTrack& track : tracks)
    {
        if (track.own_row)
        {
            // Looked up one at a time so that the rows stay in the order of the tracks. The own
            // row decides alone: when its recording is missing, the location is not tried.
            TPlayListFound found = PL_find_recordings(data, {*track.own_row});
            imported.recording_missing |= found.recording_missing;
            imported.rows.insert(imported.rows.end(), found.rows.begin(), found.rows.end());
            continue;
        }
        if (!by_file)
            by_file.emplace(data);
        const TRecordingOfFile found = by_file->find(track.location);
        // A location carries no count, so such a row gets 1. Tracks naming the same file each give
        // a row.
        if (found.match == TRecordingFileMatch::found)
            imported.rows.push_back({found.position.item, found.position.position, 1});
        else if (found.match == TRecordingFileMatch::outside_collection)
            imported.outside_collection = true;
        else
            imported.recording_missing = true;
    }
    return imported;
}

bool PLX_import_file(const Tdata& data, const std::string& path, std::vector<TPlayListInfo>& rows)
{
    const TImportedList list = PLF_read_file(path);
    if (list.problem != TImportProblem::none)
    {
        show_problem(list.problem);
        return false;
    }
    // Both warnings can appear for one file. Left-out tracks do not fail the import, which returns
    // true even when no row was matched.
    TImportedRows imported = PLX_match_tracks(data, list.tracks);
    if (imported.outside_collection)
        GLB_message(PLF_text(10), mb::icon_exclamation);
    if (imported.recording_missing)
        GLB_message(PL_text(25), mb::icon_exclamation);
    rows = std::move(imported.rows);
    return true;
}

} // namespace velmora
