// The demo collection's spoken names: every species' name, spoken by espeak-ng, in both voice
// folders ("voices/lang1" for the English editions, "voices/lang2" for the others), as the shows
// look them up.

#include "core/globals.h"
#include "data/collection.h"
#include "data/media_paths.h"
#include "platform/os.h"
#include "platform/text_encoding.h"
#include "writers/demo_collection.h"

#include <filesystem>
#include <stdexcept>

namespace velmora::demo
{

namespace
{

constexpr const char* speaker = "espeak-ng";

// The voice of a voices folder: English, or the edition's other language.
std::string voice_of(int language_number, const TEdition& edition)
{
    if (language_number == 1)
        return "en";
    if (edition.dutch)
        return "nl";
    if (edition.portuguese)
        return "pt";
    return "es";
}

void speak_into(const std::string& file, const std::string& voice, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const os::TStartResult result =
        os::start_program(speaker, {"-v", voice, "-s", "150", "-w", file, "--", text}, true);
    if (!result.started)
        throw std::runtime_error(std::string(speaker) +
                                 " is needed for the spoken names (scripts/setup-debian.sh "
                                 "installs it)");
    if (result.exit_code != 0 || !std::filesystem::exists(file))
        throw std::runtime_error("cannot write the spoken name " + file);
}

} // namespace

void write_demo_voices(const TDemoCollection& collection, const std::string& folder)
{
    for (const TDemoFamily& family : collection.families)
        for (const TDemoSpecies& demo_species : family.species)
        {
            // The species as the program names its media files.
            Tspecies species;
            species.folder_name = family.folder_name;
            species.unique_id = demo_species.unique_id;
            const std::string name =
                cp1252_to_utf8(demo_species.common_name.empty() ? demo_species.scientific_name
                                                                : demo_species.common_name);
            for (int language = 1; language <= 2; ++language)
            {
                const std::string voices =
                    GLB_voices_folder_prefix + std::to_string(language) + GLB_separator;
                speak_into(folder + species_media_file_name(species, voices, ".wav"),
                           voice_of(language, collection.edition), name);
            }
        }
}

} // namespace velmora::demo
