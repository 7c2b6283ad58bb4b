#pragma once
// The options of a show between its sounds: the pause after each sound, whether the species'
// names are spoken and when, the pause after a spoken name, and the speed its sounds play at. The
// play list window, the show settings and play-list files keep them under the same keys.

#include "platform/speed_stage.h"

#include <string>
#include <string_view>

namespace velmora
{

class TIniText;

inline constexpr const char* BSO_seconds_between_sounds_key = "Seconds between Sounds";
inline constexpr const char* BSO_tell_species_names_key = "Tell Species Names";
inline constexpr const char* BSO_tell_names_afterwards_key = "Tell names Afterwards";
inline constexpr const char* BSO_seconds_after_spoken_names_key = "Seconds after Spoken Names";
// The speed's divisor (1, 2, 4, 8) and whether it keeps the pitch (1) or drops it as on tape (0).
inline constexpr const char* BSO_speed_key = "Speed";
inline constexpr const char* BSO_keep_pitch_key = "Speed keeps Pitch";

struct TBetweenSoundsOptions
{
    int seconds_between_sounds = 1;
    bool tell_species_names = true;
    bool tell_names_afterwards = false;
    int seconds_after_spoken_names = 1;
    // Normal speed unless the user chose another in the window.
    TPlaybackSpeed speed;
    friend bool operator==(const TBetweenSoundsOptions&, const TBetweenSoundsOptions&) = default;
};

// From a section of the settings file; only editions with spoken names tell them.
TBetweenSoundsOptions BSO_read(const std::string& section);
// From a section of an INI text read once (a play-list file).
TBetweenSoundsOptions BSO_read(std::string_view ini_text, std::string_view section);

// All the keys, the flags as Yes/No; a play-list file gets the speed's keys only when it is not
// normal.
void BSO_write(const std::string& section, const TBetweenSoundsOptions& options);
void BSO_write(TIniText& text, std::string_view section, const TBetweenSoundsOptions& options);

} // namespace velmora
