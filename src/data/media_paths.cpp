/*
 * Builds relative media paths from record fields and the edition, then hands them to the media
 * lookups. Each find function runs its path or folder helper first and returns an empty result as
 * soon as a needed part is missing. Nothing is kept between calls, so a changed record or edition
 * takes effect at the next call.
 */
#include "data/media_paths.h"

#include "core/edition.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "core/utilities.h"
#include "data/collection.h"

namespace velmora
{

namespace
{

std::string folder_prefix(const std::string& folder)
{
    return folder + GLB_separator;
}

// The site description's page and its anchor ("#..." or empty).
std::pair<std::string, std::string> split_anchor(const std::string& reference)
{
    // Cuts at the first "#", which stays with the second part: "pond.htm#frogs" gives "pond.htm"
    // and "#frogs".
    const std::size_t hash = reference.find('#');
    if (hash == std::string::npos)
        return {reference, {}};
    return {reference.substr(0, hash), reference.substr(hash)};
}

int voices_language_number()
{
    const TEdition& edition = GLB_edition();
    return edition.spanish || edition.dutch || edition.portuguese ? 2 : 1;
}

// The caller appends a file name directly, so a non-empty result has to end in a separator.
std::string audio_cd_track_folder(const TaudioCD& cd)
{
    if (!cd.on_disc)
        return cd.hard_disk_directory.empty() ? std::string()
                                              : GLB_with_trailing_backslash(cd.hard_disk_directory);
    // An empty name would otherwise make "Audio CDs" itself the folder to search.
    if (cd.folder_name.empty())
        return {};
    return find_media_folder_asking(folder_prefix(GLB_audio_cds_folder) + cd.folder_name);
}

} // namespace

std::string recording_relative_path(const Tcutpart& recording)
{
    return folder_prefix(GLB_recordings_folder) + recording_file_name(recording);
}

std::string recording_own_file_path(const Tcutpart& recording)
{
    const std::string relative = recording_relative_path(recording);
    const TLookup lookup = find_media_file(relative);
    // The fallback path names no file that was found, so a non-empty result does not prove that
    // the file exists.
    return lookup.found() ? lookup.path : GLB_media_path(relative);
}

std::string distribution_map_relative_path(const Tspecies& species, int n)
{
    const char* extension = GLB_edition().number == 111 ? "xxx" : "bmp";
    return species_media_file_name(species, folder_prefix(GLB_distribution_maps_folder),
                                   "-" + std::to_string(n) + "." + extension);
}

std::string spoken_name_relative_path(const Tspecies* species)
{
    if (!species)
        return {};
    const std::string folder = GLB_voices_folder_prefix + std::to_string(voices_language_number());
    return species_media_file_name(*species, folder_prefix(folder), ".wav");
}

std::string site_description_relative_path(const Tlocality& locality)
{
    const std::string page = split_anchor(locality.site_description).first;
    // A reference that is only an anchor, such as "#frogs", also ends here.
    if (page.empty())
        return {};
    return folder_prefix(GLB_localities_folder) + page;
}

std::string find_recording_file(const Tcutpart& recording)
{
    // Stretches of an audio CD leave before the lookup, so the user is not asked for a folder on
    // their account.
    if (!recording.is_file)
        return {};
    return find_media_file_asking(recording_relative_path(recording));
}

std::optional<TSiteDescription> find_site_description(const Tlocality& locality)
{
    const std::string relative = site_description_relative_path(locality);
    if (relative.empty())
        return std::nullopt;
    const std::string file = find_media_file_asking(relative);
    if (file.empty())
        return std::nullopt;
    // The anchor is no part of the file name, so it joins the path only after the lookup.
    return TSiteDescription{file, file + split_anchor(locality.site_description).second};
}

std::string find_audio_cd_track_file(const TaudioCD& cd, int track)
{
    const std::string folder = audio_cd_track_folder(cd);
    if (folder.empty())
        return {};
    // Track 7 is searched as "07", since a bare "7" would also match "17".
    const std::string number = GLB_zero_padded_number(track, 2);
    for (const std::string& name : GLB_list_folder(folder, TListWhat::files, false, false))
        if (name.find(number) != std::string::npos)
            return folder + name;
    return {};
}

} // namespace velmora
