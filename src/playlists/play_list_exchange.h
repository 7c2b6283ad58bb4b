#pragma once
// The play list's rows to and from the files other players read: the tracks of the rows, with
// their texts from a list, where their sound files lie and what a file read back names, matched
// to the collection's recordings. Every outcome a user must know of is shown.

#include "playlists/play_list_file.h"
#include "playlists/play_list_formats.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora
{

class Tdata;
class TRecordingDescriptionService;

inline constexpr const char* PLF_text_section = "PLAY_LIST_FORMATS";
// The texts (index 1 to 14): 1 to 3 the menu items, 4 and 5 the dialogs' titles, 6 to 9 files
// that are not read, 10 locations outside the collection, 11 rows without a file of their own,
// 12 rows not made as MP3 files, 13 and 14 the files' kinds in the dialogs.
std::string PLF_text(int index);

// The track of a row: its texts, its recording's file (none for a stretch of an audio CD) and
// the species' picture.
TExportTrack PLX_export_track(const TPlayListInfo& row, const TRecordingDescriptionService& texts);

// Writes the tracks as the path's extension says (M3U8 for ".m3u8" and ".m3u", else XSPF) in
// one step; "File creation went wrong!" when it cannot.
bool PLX_write_file(const std::string& path, const std::vector<TExportTrack>& tracks);

// The rows of what was read: a track's own row names its recording exactly; otherwise its
// location, when it lies below the base directory, is looked up in any letter case and matched
// to a recording's own file. Tracks neither way found are left out.
struct TImportedRows
{
    std::vector<TPlayListInfo> rows;
    bool recording_missing = false;  // a track names no recording of the collection
    bool outside_collection = false; // a location lies outside the base directory
};
TImportedRows PLX_match_tracks(const Tdata& data, const std::vector<TImportedTrack>& tracks);

// Reads the file: one that cannot be read as a play list is refused with its message and
// nothing is imported; left-out tracks are warned about.
bool PLX_import_file(const Tdata& data, const std::string& path, std::vector<TPlayListInfo>& rows);

} // namespace velmora
