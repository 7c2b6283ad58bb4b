#pragma once
// The options of a show between its sounds: the pause after each sound, whether the species'
// names are spoken and when, and the pause after a spoken name. The play list window, the show
// settings and play-list files keep them under the same four keys.

#include <string>
#include <string_view>

namespace velmora
{

class TIniText;

inline constexpr const char* BSO_seconds_between_sounds_key = "Seconds between Sounds";
inline constexpr const char* BSO_tell_species_names_key = "Tell Species Names";
inline constexpr const char* BSO_tell_names_afterwards_key = "Tell names Afterwards";
inline constexpr const char* BSO_seconds_after_spoken_names_key = "Seconds after Spoken Names";

struct TBetweenSoundsOptions
{
    int seconds_between_sounds = 1;
    bool tell_species_names = true;
    bool tell_names_afterwards = false;
    int seconds_after_spoken_names = 1;
    friend bool operator==(const TBetweenSoundsOptions&, const TBetweenSoundsOptions&) = default;
};

// From a section of the settings file; only editions with spoken names tell them.
TBetweenSoundsOptions BSO_read(const std::string& section);
// From a section of an INI text read once (a play-list file).
TBetweenSoundsOptions BSO_read(std::string_view ini_text, std::string_view section);

// All four keys, the flags as Yes/No.
void BSO_write(const std::string& section, const TBetweenSoundsOptions& options);
void BSO_write(TIniText& text, std::string_view section, const TBetweenSoundsOptions& options);

} // namespace velmora
