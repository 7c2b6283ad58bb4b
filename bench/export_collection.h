#pragma once
// What the benchmarks of MP3 files share: a generated collection with its sound files (edition
// 112, 60 families), loaded, in a temporary folder that is also the user's home, and the texts a
// list gives for its recordings.

#include "core/base_directory.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/media_files.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/load_collection.h"
#include "data/media_paths.h"
#include "list/recording_texts.h"
#include "list/show_strings_data.h"
#include "writers/demo_collection.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora::bench
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The texts a list gives for a recording, with a list window's default settings.
class TDescriptions final : public TRecordingDescriptionService
{
  public:
    explicit TDescriptions(const SHST_TShowStringsData& settings) : settings_(settings) {}
    TRecordingTexts describe_recording(const Tcupaitem& node) const override
    {
        return velmora::describe_recording(node, settings_);
    }

  private:
    const SHST_TShowStringsData& settings_;
};

// A generated collection with its sound files, loaded, in a temporary folder that is also the
// user's home.
class TExportCollection
{
  public:
    TExportCollection()
        : folder_(fs::temp_directory_path() / ("velmora-export-bench-" + std::to_string(getpid())))
    {
        fs::create_directories(folder_ / "home" / "Documents");
        setenv("HOME", (folder_ / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        demo::TDemoOptions options;
        options.edition = 112;
        options.families = 60;
        options.sounds = true;
        const std::string disc = (folder_ / "disc").string() + "/";
        demo::generate_demo_collection(options, disc);
        texts_ = std::make_unique<Ttextfile_handler>(Ttextfile_handler::from_text(
            read_text(fs::path(VELMORA_SOURCE_DIR) / "resources" / "Velmora.txt")));
        GLB_set_textfile(texts_.get());
        TEdition edition;
        edition_from_code(112, edition);
        GLB_set_edition(edition);
        GLB_set_start_directories(disc, disc);
        GLB_set_settings_file(folder_.string() + "/bench.ini", false);
        GLB_set_base_directory(disc);
        load_collection_into(data_);
        settings_ = std::make_unique<SHST_TShowStringsData>(data_, SHST_window_section(1));
        descriptions_ = std::make_unique<TDescriptions>(*settings_);
        for (const auto& species : data_.all_species())
            for (Tcupaitem* item = species->first_item; item && item->is_own;
                 item = item->next_of_species)
                if (item->recording && item->recording->is_file &&
                    item->recording->sound_file_kind >= 2 && item->recording->sound_file_kind <= 6)
                    items_.push_back(item);
    }
    ~TExportCollection()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const std::vector<Tcupaitem*>& items() const { return items_; }
    const Tdata& data() const { return data_; }
    const SHST_TShowStringsData& settings() const { return *settings_; }
    const TRecordingDescriptionService& descriptions() const { return *descriptions_; }
    // A new empty folder for one side of one iteration.
    std::string fresh_folder(const std::string& name)
    {
        const fs::path path = folder_ / "out" / (name + std::to_string(++folders_));
        fs::create_directories(path);
        return path.string();
    }
    // The folders of the iteration that ended, so that many iterations fit on the disk.
    void remove_fresh_folders()
    {
        std::error_code ignored;
        fs::remove_all(folder_ / "out", ignored);
    }

  private:
    fs::path folder_;
    std::unique_ptr<Ttextfile_handler> texts_;
    Tdata data_{TMissingSectionTexts{"Missing section in ", "Section ", "not found"}};
    std::unique_ptr<SHST_TShowStringsData> settings_;
    std::unique_ptr<TDescriptions> descriptions_;
    std::vector<Tcupaitem*> items_;
    int folders_ = 0;
};

inline TExportCollection& collection()
{
    static TExportCollection made;
    return made;
}

} // namespace velmora::bench
