#pragma once
// Where each kind of media of the collection lies below the base directory. The *_relative_path
// functions build the path the tables describe (native separators); the find_* functions look
// it up through the media resolver and ask for the base directory while it is missing.

#include "data/records.h"

#include <optional>
#include <string>

namespace velmora
{

inline constexpr const char* GLB_recordings_folder = "tapes";
inline constexpr const char* GLB_distribution_maps_folder = "distmaps";
inline constexpr const char* GLB_voices_folder_prefix = "voices/lang";
inline constexpr const char* GLB_localities_folder = "localities";
inline constexpr const char* GLB_small_pictures_folder = "smalpict";
inline constexpr const char* GLB_big_pictures_folder = "big_pict";
inline constexpr const char* GLB_audio_cds_folder = "Audio CDs";

// "tapes/07/03b_MF.WAV" for tape 7, cut 3, cut letter b, kind 2.
std::string recording_relative_path(const Tcutpart& recording);
// "distmaps/<species code>/<unique id>-<n>.bmp" ("xxx" instead of "bmp" in edition 111).
std::string distribution_map_relative_path(const Tspecies& species, int n);
// "voices/lang<L>/<species code>/<unique id>.wav"; L is 2 in Spanish, Dutch and Portuguese
// editions, else 1. Empty without a species.
std::string spoken_name_relative_path(const Tspecies* species);
// "localities/" + the site description without its "#" anchor; empty when there is none.
std::string site_description_relative_path(const Tlocality& locality);

// The recording's own sound file as it lies on the disc, or where the tables put it when it is
// not there; nobody is asked.
std::string recording_own_file_path(const Tcutpart& recording);
// The recording's sound file; empty when the user cancelled the question for the base
// directory (or the table's path was refused).
std::string find_recording_file(const Tcutpart& recording);

struct TSiteDescription
{
    std::string file;      // the page as found on the disc
    std::string reference; // file + the anchor ("#..."), for the web browser window
};
// nullopt when the locality has no page or the user cancelled.
std::optional<TSiteDescription> find_site_description(const Tlocality& locality);

// The file of a track of an audio CD stored as files: in base directory + "Audio CDs/" + the
// CD's folder name when the CD is on the disc (asking for the base directory while that folder
// is missing), else in the CD's hard-disk folder. The first file, in name order, whose name
// holds the track number as two digits. Empty when there is none or the user cancelled.
std::string find_audio_cd_track_file(const TaudioCD& cd, int track);

} // namespace velmora
