/*
 * Reads and writes the options between sounds in two places: the settings, through the
 * GLB_read_ini and GLB_write_ini calls, and an INI text held in memory, as play-list files use.
 * The two readers take the same keys and the same defaults, and both end in for_this_edition, so
 * an option added to one must be added to the other and to both writers. The writers store the
 * options as given; the edition's limit is applied on reading.
 */
#include "playlists/between_sounds_options.h"

#include "core/edition.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "sound/gui/sound_bar_speed.h"

namespace velmora
{

namespace
{

// Both readers fall back on these values, so the defaults are set in one place, the member
// initializers of TBetweenSoundsOptions.
const TBetweenSoundsOptions defaults;

// Spoken names exist only in the editions that carry the voices.
TBetweenSoundsOptions for_this_edition(TBetweenSoundsOptions options)
{
    // Both flags are cleared whatever the section says, so a play list made in an edition with
    // voices does not ask for them here. The pause after spoken names is left as read.
    if (!GLB_edition().edition_104)
    {
        options.tell_species_names = false;
        options.tell_names_afterwards = false;
    }
    return options;
}

int keeps_pitch(const TPlaybackSpeed& speed)
{
    // The number stored under the pitch key: 1 for keep_pitch, 0 for every other mode.
    return speed.mode == TPlaybackMode::keep_pitch ? 1 : 0;
}

} // namespace

TBetweenSoundsOptions BSO_read(const std::string& section)
{
    TBetweenSoundsOptions options;
    options.seconds_between_sounds = GLB_read_ini_integer(section, BSO_seconds_between_sounds_key,
                                                          defaults.seconds_between_sounds);
    options.tell_species_names =
        GLB_read_ini_bool(section, BSO_tell_species_names_key, defaults.tell_species_names);
    options.tell_names_afterwards =
        GLB_read_ini_bool(section, BSO_tell_names_afterwards_key, defaults.tell_names_afterwards);
    options.seconds_after_spoken_names = GLB_read_ini_integer(
        section, BSO_seconds_after_spoken_names_key, defaults.seconds_after_spoken_names);
    // The speed is kept as two values, divisor and pitch flag, and SB_speed_of makes one speed of
    // both texts. Without the keys it gets "1" and "0".
    options.speed = SB_speed_of(GLB_read_ini_string(section, BSO_speed_key, "1"),
                                GLB_read_ini_string(section, BSO_keep_pitch_key, "0"));
    return for_this_edition(options);
}

TBetweenSoundsOptions BSO_read(std::string_view ini_text, std::string_view section)
{
    // Looks a key up in the one section of the text; a missing key gives no value, and each
    // conversion below then uses its default.
    auto value = [&](const char* key) { return GLB_find_ini_value(ini_text, section, key); };
    TBetweenSoundsOptions options;
    options.seconds_between_sounds = GLB_ini_integer_value(value(BSO_seconds_between_sounds_key),
                                                           defaults.seconds_between_sounds);
    options.tell_species_names =
        GLB_ini_bool_value(value(BSO_tell_species_names_key), defaults.tell_species_names);
    options.tell_names_afterwards =
        GLB_ini_bool_value(value(BSO_tell_names_afterwards_key), defaults.tell_names_afterwards);
    options.seconds_after_spoken_names = GLB_ini_integer_value(
        value(BSO_seconds_after_spoken_names_key), defaults.seconds_after_spoken_names);
    // Only an absent key takes the replacement text; a key that is there passes on its value, even
    // an empty one.
    const auto text_or = [](std::optional<std::string_view> text, const char* missing)
    { return std::string(text.value_or(missing)); };
    options.speed =
        SB_speed_of(text_or(value(BSO_speed_key), "1"), text_or(value(BSO_keep_pitch_key), "0"));
    return for_this_edition(options);
}

void BSO_write(const std::string& section, const TBetweenSoundsOptions& options)
{
    GLB_write_ini_integer(section, BSO_seconds_between_sounds_key, options.seconds_between_sounds);
    GLB_write_ini_bool(section, BSO_tell_species_names_key, options.tell_species_names);
    GLB_write_ini_bool(section, BSO_tell_names_afterwards_key, options.tell_names_afterwards);
    GLB_write_ini_integer(section, BSO_seconds_after_spoken_names_key,
                          options.seconds_after_spoken_names);
    // Unlike the play-list writer below, this one stores the speed at normal speed too, so a
    // slower speed saved earlier is overwritten.
    GLB_write_ini_integer(section, BSO_speed_key, options.speed.divisor);
    GLB_write_ini_integer(section, BSO_keep_pitch_key, keeps_pitch(options.speed));
}

void BSO_write(TIniText& text, std::string_view section, const TBetweenSoundsOptions& options)
{
    auto yes_no = [](bool flag) { return flag ? "Yes" : "No"; };
    text.set_value(section, BSO_seconds_between_sounds_key,
                   std::to_string(options.seconds_between_sounds));
    text.set_value(section, BSO_tell_species_names_key, yes_no(options.tell_species_names));
    text.set_value(section, BSO_tell_names_afterwards_key, yes_no(options.tell_names_afterwards));
    text.set_value(section, BSO_seconds_after_spoken_names_key,
                   std::to_string(options.seconds_after_spoken_names));
    // At normal speed a play-list file stays as it always was.
    if (options.speed == TPlaybackSpeed{})
        return;
    // For a divisor of 4 with the pitch kept, the two keys get "4" and "1", the form the reader
    // hands to SB_speed_of.
    text.set_value(section, BSO_speed_key, std::to_string(options.speed.divisor));
    text.set_value(section, BSO_keep_pitch_key, std::to_string(keeps_pitch(options.speed)));
}

} // namespace velmora
