#pragma once
// The main window on a small demo collection with real sound bars (see the sound-bar fixture),
// the user's documents folder in a temporary home, and what the tests read back from the WAVE
// and MP3 files the export reads and writes.

#include "export/mp3_files.h"
#include "sound/sound_streams.h"
#include "support/sound_bar_fixture.h"
#include "support/temporary_home.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace velmora::test
{

inline bool is_mp3_kind(int kind)
{
    return kind >= 2 && kind <= 6;
}

// The MP3 data of a WAVE file: everything after the data chunk's size.
inline std::string mp3_data_of_wave(const std::string& path)
{
    TWaveMemoryStream wave;
    std::size_t start = 0;
    std::size_t size = 0;
    EXPECT_TRUE(wave.LoadFromFile(path));
    EXPECT_TRUE(wave.GetMP3Data(start, size));
    return std::string(reinterpret_cast<const char*>(wave.Bytes().data()) + start, size);
}

// The bytes after the ID3 tag (its size from the header, synchsafe).
inline std::string audio_after_tag(const std::string& file)
{
    if (file.size() < 10 || file.compare(0, 3, "ID3") != 0)
        return {};
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size * 128 + static_cast<unsigned char>(file[static_cast<std::size_t>(i)]);
    return file.substr(10 + size);
}

class MP3ExportTest : public SoundBarWindowTest
{
  protected:
    MP3ExportTest() { unfold_families(); }

    // The own recordings of the listed species whose file is of the wanted kind.
    std::vector<const Tcupaitem*>
    own_items_where(const std::function<bool(const Tcutpart&)>& wanted)
    {
        std::vector<const Tcupaitem*> found;
        for (const auto& species : data().all_species())
            for (const Tcupaitem* item : own_items(*species))
                if (item->recording && wanted(*item->recording))
                    found.push_back(item);
        return found;
    }
    const Tcupaitem& first_own_item_where(const std::function<bool(const Tcutpart&)>& wanted)
    {
        const auto found = own_items_where(wanted);
        if (found.empty())
            throw std::runtime_error("the demo collection has no such recording");
        return *found.front();
    }
    static bool mp3_file(const Tcutpart& recording)
    {
        return recording.is_file && is_mp3_kind(recording.sound_file_kind);
    }
    std::string default_folder() const
    {
        return (home_.documents() / "My Quenlow Files" / "MP3" /
                (GLB_edition().english_title + " 1"))
            .string();
    }
    std::string expected_file(const Tcupaitem& item)
    {
        return default_folder() + "/" + MP3_file_name_part(MP3_recording_name(item, list())) +
               ".mp3";
    }
    TMP3FileMaker::TResult make_one(TMP3FileMaker& maker, const Tcupaitem& item, bool interactive,
                                    std::string& failure)
    {
        return maker.MakeOne(item, interactive, failure, list());
    }

    TemporaryHome home_;
};

} // namespace velmora::test
