#pragma once
// Play lists in the formats other players read: XSPF (XML, one track per row, with an extension
// of this program's own that keeps the exact row) and M3U8 (UTF-8 lines of paths). Only text
// here: the tracks are made from the rows, and matched to recordings, in play_list_exchange.

#include "playlists/play_list_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

inline constexpr const char* PLF_xspf_extension = "xspf";
inline constexpr const char* PLF_m3u8_extension = "m3u8";
inline constexpr const char* PLF_xspf_namespace = "http://xspf.org/ns/0/";
// The application of the program's extension element and the namespace of its row element.
inline constexpr const char* PLF_own_namespace = "urn:velmora:play-list:1";
// A file larger than this is no play list.
inline constexpr std::size_t PLF_max_file_size = 16 * 1024 * 1024;

// One row as the other players see it; texts are UTF-8 without markup, the location is a path.
struct TExportTrack
{
    TPlayListFileRow row;
    // The recording's stretch of its file or audio-CD track, in milliseconds.
    int start_ms = 0;
    int length_ms = 0;
    std::string location;   // empty: other players cannot play the row from a path
    std::string title;      // the species' name
    std::string creator;    // the recordist
    std::string album;      // the edition's title
    std::string annotation; // locality, date, other species
    std::string image;      // the species' picture file; empty when there is none
    int duration_ms = 0;    // as it plays: the recording's length times the times it plays
};

// "file://" and the path, percent-encoded.
std::string PLF_file_uri(const std::string& path);
// The path of a "file:" address, its percent-encoding undone; empty for any other address.
std::string PLF_file_uri_path(const std::string& uri);

std::string PLF_xspf_text(const std::vector<TExportTrack>& tracks);
// Rows without a location are left out.
std::string PLF_m3u8_text(const std::vector<TExportTrack>& tracks);

// --- Reading.

enum class TImportProblem
{
    none,
    unreadable,
    too_large,
    not_xml,             // not XML, or XML that is no XSPF play list
    truncated,           // the XML ends early
    entity_declarations, // a document type declaration: refused, nothing is expanded
};

// A track read back: the program's own row when its extension is there, and the location's path
// (empty when it had none or it is not a local file).
struct TImportedTrack
{
    std::optional<TPlayListFileRow> own_row;
    std::string location;
};

struct TImportedList
{
    TImportProblem problem = TImportProblem::none;
    std::vector<TImportedTrack> tracks;
};

// folder: the list file's folder (ending in a separator), for relative locations.
TImportedList PLF_parse_xspf(std::string_view bytes, const std::string& folder);
TImportedList PLF_parse_m3u8(std::string_view bytes, const std::string& folder);
// Reads the file (at most PLF_max_file_size bytes): M3U8 for ".m3u8" and ".m3u", else XSPF.
TImportedList PLF_read_file(const std::string& path);

} // namespace velmora
