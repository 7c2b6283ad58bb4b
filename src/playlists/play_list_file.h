#pragma once
// Play-list files (extension "pl"): INI text with the collection and program version it was made
// for, the between-sounds options and the endless-loop flag in GENERAL, and one key R1, R2 ...
// per row in RECORDINGS: "<species ID>,<recording ID text>,<count>", or "x" for a row without a
// recording. Reading goes in two steps, so the text can be checked without a collection: the
// text becomes rows of IDs, then the collection finds their recordings.

#include "playlists/between_sounds_options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

class Tdata;
struct Tcupaitem;

// The window's texts (index 0 to 29): 21 another collection, 22 and 23 another version, 24 a
// damaged file, 25 recordings not found.
inline constexpr const char* PL_text_section = "PLAY_LISTS";
std::string PL_text(int index);

inline constexpr const char* PL_file_extension = "pl";
inline constexpr const char* PL_general_section = "GENERAL";
inline constexpr const char* PL_recordings_section = "RECORDINGS";
inline constexpr const char* PL_cdrom_key = "CDROM";
inline constexpr const char* PL_version_key = "Version";
inline constexpr const char* PL_endless_loop_key = "Endless Loop";
// The value of a row without a recording.
inline constexpr const char* PL_empty_row_value = "x";
// The message when the file cannot be written.
inline constexpr const char* PL_file_creation_error = "File creation went wrong!";

// One row of a play list: a recording (none for the empty row), its 1-based number among its
// species' own recordings and how many times in a row it plays.
struct TPlayListInfo
{
    Tcupaitem* item = nullptr;
    int recording_number = 0;
    int count = 1;
};

// A whole list as it is saved and read.
struct TPlayListContents
{
    TBetweenSoundsOptions options;
    bool endless_loop = false;
    std::vector<TPlayListInfo> rows;
};

// --- The text of a file, before the collection is asked.

struct TPlayListFileRow
{
    int species_id = 0;
    std::string recording_id;
    int count = 1;
};

struct TPlayListFileText
{
    std::string cdrom;   // empty when missing
    std::string version; // empty when missing
    TBetweenSoundsOptions options;
    bool endless_loop = false;
    // R1, R2 ... up to the first missing or empty key; "x" rows are left out.
    std::vector<TPlayListFileRow> rows;
    // No CDROM or Version, or a species ID that is not a number (the rows stop there).
    bool damaged = false;
};

TPlayListFileText PL_parse_file_text(std::string_view text);

// The rows whose recordings the collection holds, count 1 or more; the others are left out.
struct TPlayListFound
{
    std::vector<TPlayListInfo> rows;
    bool recording_missing = false;
};

TPlayListFound PL_find_recordings(const Tdata& data, const std::vector<TPlayListFileRow>& rows);

// The value of one row's key.
std::string PL_row_value(const TPlayListInfo& info);
// The whole file, for the edition the program runs.
std::string PL_file_text(const TPlayListContents& contents);

// --- Files, with the messages.

// Replaces the file with the list in one step; "File creation went wrong!" when it cannot.
bool PL_write_file(const std::string& path, const TPlayListContents& contents);

// Reads a file made for this collection. Another collection's file, a damaged one or one that
// cannot be read is refused with its message and the caller's list stays as it is; another
// version is warned about, recordings not found are left out with a warning.
bool PL_read_file(const Tdata& data, const std::string& path, TPlayListContents& contents);
// The rows of a file made for this collection whose recordings it holds, without a message;
// none when the file cannot be read, is damaged or was made for another collection.
std::optional<std::vector<TPlayListInfo>> PL_read_rows_quietly(const Tdata& data,
                                                               const std::string& path);

} // namespace velmora
