// Sound files through the media device service: each kind opens with the length it plays, plays,
// pauses, seeks and plays to its end; damaged files give their error codes; one device plays at
// a time; a PCM stretch reaches the output sample for sample.

#include "media_test_support.h"
#include "platform/media_devices.h"
#include "support/case_names.h"
#include "writers/sound_writers.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace velmora
{
namespace
{
using test::OpenFile;
using test::wait_until;

// Only the length varies between the tests here, so the expected positions can be worked out from
// it alone.
writers::TSamples fixture_samples(int length_ms)
{
    return writers::synthesise_call(writers::TCallKind::trill, length_ms, 7);
}

// One row of the parameter table. device_type is what the test asks for when it opens the file,
// which need not name the kind of sound.
struct SoundKind
{
    const char* name;
    const char* file;
    std::uint32_t device_type;
    bool (*write)(const std::string&, const writers::TSamples&);
};

void PrintTo(const SoundKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// Passes the arguments that a pointer of the type of SoundKind::write cannot carry.
bool write_mp3_in_wave(const std::string& path, const writers::TSamples& s)
{
    return writers::write_mp3_in_wave(path, s, 128, true);
}
bool write_mp3(const std::string& path, const writers::TSamples& s)
{
    return writers::write_mp3(path, s, 128, true, true);
}

// The MP3 in a WAVE file comes twice: once asked for as wave audio, and once as any device, where
// the service has to find the right way to open it.
const SoundKind sound_kinds[] = {
    {"PcmWave", "a.wav", mci::devtype_wave_audio, &writers::write_pcm_wave},
    {"Mp3InWave", "b.wav", mci::devtype_wave_audio, &write_mp3_in_wave},
    {"Mp3InWaveByContents", "c.wav", mci::devtype_any, &write_mp3_in_wave},
    {"Mp3", "d.mp3", mci::devtype_any, &write_mp3},
    {"Wma", "e.wma", mci::devtype_any, &writers::write_wma},
};

class EachSoundKind : public testing::TestWithParam<SoundKind>
{
  protected:
    void SetUp() override
    {
        path_ = dir_.file(GetParam().file);
        ASSERT_TRUE(GetParam().write(path_, fixture_samples(3000)));
    }
    test::TempDir dir_;
    std::string path_;
    // Declared last and so destroyed first, before the folder with the file goes. The OpenFile in
    // a test body is a local and ends earlier still.
    TMediaDevices devices_;
};

TEST_P(EachSoundKind, OpensWithTheLengthOfItsSound)
{
    OpenFile file(devices_, GetParam().device_type, path_);
    ASSERT_EQ(file.error, mci::error::none);
    EXPECT_GT(file.id, 0u);
    // Encoders add a little silence before and after; never more than a few blocks.
    EXPECT_NEAR(file.length(), 3000, 80);
    EXPECT_EQ(file.position(), 0u);
    EXPECT_FALSE(file.playing());
    EXPECT_EQ(file.status(mci::status_media_present), 1u);
}

TEST_P(EachSoundKind, PlaysPausesSeeksAndPlaysToItsEnd)
{
    OpenFile file(devices_, GetParam().device_type, path_);
    ASSERT_EQ(file.error, mci::error::none);
    const std::uint32_t length = file.length();

    // Each position has a flag before it that says whether it is given. Without a start, playing
    // goes on from the current position, as the calls below do.
    ASSERT_EQ(devices_.play(file.id, true, 0, true, length), mci::error::none);
    EXPECT_TRUE(file.playing());
    // Playing runs on beside the test, so the position is polled and not read once.
    ASSERT_TRUE(wait_until([&] { return file.position() >= 150; }));
    ASSERT_EQ(devices_.stop(file.id), mci::error::none);
    EXPECT_FALSE(file.playing());
    const std::uint32_t paused_at = file.position();
    EXPECT_GE(paused_at, 150u);
    // Stopping well before the end of the three seconds leaves sound for the resume below.
    EXPECT_LT(paused_at, 2000u);
    // Long enough that a device still running would show a later position.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(file.position(), paused_at);

    // Playing on from the pause.
    ASSERT_EQ(devices_.play(file.id, false, 0, false, 0), mci::error::none);
    EXPECT_TRUE(file.playing());
    // The device is already playing again, so the position may have moved on since the pause.
    EXPECT_GE(file.position(), paused_at);

    // Only the last 300 ms are played to the end, which keeps the test short. The seek itself must
    // leave the device stopped.
    ASSERT_EQ(devices_.seek(file.id, length - 300), mci::error::none);
    EXPECT_FALSE(file.playing());
    EXPECT_EQ(file.position(), length - 300);

    ASSERT_EQ(devices_.play(file.id, false, 0, true, length), mci::error::none);
    EXPECT_TRUE(file.playing());
    ASSERT_TRUE(wait_until([&] { return !file.playing(); }));
    // The end position must equal the stated length exactly, so a caller can compare the two to
    // see that the sound is over.
    EXPECT_EQ(file.position(), length);
}

INSTANTIATE_TEST_SUITE_P(MediaFileDevice, EachSoundKind, testing::ValuesIn(sound_kinds),
                         test::CaseName{});

std::string bytes_of(const std::string& path)
{
    return test::read_file(path);
}

// Overwrites four bytes in place, lowest byte first as RIFF stores its sizes: 0x9E000000 becomes
// 00 00 00 9E. The string must already reach to at + 4.
void put_u32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A xorshift generator with a fixed start gives the same bytes on every run, so a failure can be
// repeated. The start must not be zero, because zero would stay zero.
std::string garbage(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : bytes)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return bytes;
}

TEST(MediaFileDevice, DamagedOrWrongFilesGiveTheirErrors)
{
    test::TempDir dir;
    const writers::TSamples samples = fixture_samples(1500);
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("good.wav"), samples));
    ASSERT_TRUE(writers::write_mp3_in_wave(dir.file("good_mp3.wav"), samples));
    ASSERT_TRUE(writers::write_mp3(dir.file("good.mp3"), samples));
    ASSERT_TRUE(writers::write_wma(dir.file("good.wma"), samples));
    const std::string wave = bytes_of(dir.file("good.wav"));
    const std::string mp3_wave = bytes_of(dir.file("good_mp3.wav"));
    // The offsets used below rest on this: the format chunk starts at 12, so its size is at 16 and
    // its contents begin at 20.
    ASSERT_EQ(wave.substr(12, 4), "fmt ");
    std::string huge_fmt = wave;
    put_u32(huge_fmt, 16, 0xFFFFFFF0u);
    const std::size_t data = wave.find("data");
    ASSERT_NE(data, std::string::npos);
    std::string no_data = wave.substr(0, data);
    // The RIFF size leaves out the first 8 bytes of the file. Setting it to fit means the absent
    // data chunk is the only thing wrong.
    put_u32(no_data, 4, static_cast<std::uint32_t>(no_data.size() - 8));

    struct Case
    {
        const char* what;
        std::string path;
        std::uint32_t type;
        int error;
    };
    // Where the cuts fall: 30 bytes leave 10 of the format's contents, which begin at 20. For the
    // MP3 data, 8 bytes pass over the chunk's name and size, and 3 more leave one byte too few for
    // a frame header.
    const Case cases[] = {
        {"missing file", dir.file("missing.wav"), mci::devtype_wave_audio,
         mci::error::file_not_found},
        {"missing file, any device", dir.file("missing.mp3"), mci::devtype_any,
         mci::error::file_not_found},
        {"empty file", dir.write("empty.wav", ""), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"empty file, any device", dir.write("empty.mp3", ""), mci::devtype_any,
         mci::error::invalid_file},
        {"garbage", dir.write("garbage.wav", garbage(65536)), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"garbage, any device", dir.write("garbage.mp3", garbage(65536)), mci::devtype_any,
         mci::error::invalid_file},
        {"text", dir.write("text.wma", std::string(4000, 'a')), mci::devtype_any,
         mci::error::invalid_file},
        {"RIFF header alone", dir.write("riff.wav", wave.substr(0, 12)), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"cut inside the format", dir.write("cut.wav", wave.substr(0, 30)), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"no data chunk", dir.write("nodata.wav", no_data), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"no data chunk, any device", dir.write("nodata2.wav", no_data), mci::devtype_any,
         mci::error::invalid_file},
        {"huge format chunk", dir.write("hugefmt.wav", huge_fmt), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"MP3 data cut inside its first frame header",
         dir.write("cut_mp3.wav", mp3_wave.substr(0, mp3_wave.find("data") + 8 + 3)),
         mci::devtype_wave_audio, mci::error::invalid_file},
        {"MP3 file as WAVE", dir.file("good.mp3"), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"WMA file as WAVE", dir.file("good.wma"), mci::devtype_wave_audio,
         mci::error::invalid_file},
        {"folder", dir.path().string(), mci::devtype_any, mci::error::invalid_file},
    };
    // One service takes all the cases in turn, so a failed open must not disturb the next.
    TMediaDevices devices;
    for (const Case& c : cases)
    {
        // Starts at a value other than 0 to show that a failed open sets the id to 0.
        std::uint32_t id = 77;
        EXPECT_EQ(devices.open(c.type, c.path, false, id), c.error) << c.what;
        EXPECT_EQ(id, 0u) << c.what;
    }
}

// The highest resident memory of the process so far, which Linux gives in KiB. It never falls, so
// the difference of two readings shows only growth beyond the earlier peak.
long peak_memory_kib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(MediaFileDevice, AChunkClaimingGigabytesIsNotBelieved)
{
    test::TempDir dir;
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("good.wav"), fixture_samples(500)));
    std::string wave = bytes_of(dir.file("good.wav"));
    const std::size_t data = wave.find("data");
    ASSERT_NE(data, std::string::npos);
    // A text chunk inside a list, each claiming far more than the file holds.
    std::string list = "LIST....INFOISFT....text";
    // In the text above, the size of LIST is at 4 and that of ISFT at 16. They claim about 2.6 and
    // 1.9 thousand million bytes, while the whole list has 24.
    put_u32(list, 4, 0x9E000000u);
    put_u32(list, 16, 0x70000000u);
    // The list goes in front of the data chunk, so a reader going through the chunks in order
    // meets it before any sound.
    wave.insert(data, list);
    const std::string path = dir.write("huge_list.wav", wave);

    // Read after the fixture is written, so the memory used to make it is already part of the
    // peak.
    const long before = peak_memory_kib();
    TMediaDevices devices;
    for (const std::uint32_t type : {mci::devtype_wave_audio, mci::devtype_any})
    {
        std::uint32_t id = 0;
        EXPECT_EQ(devices.open(type, path, false, id), mci::error::invalid_file);
    }
    // The limit is 256 MiB, well above what a half-second file needs and far below either claimed
    // size.
    EXPECT_LT(peak_memory_kib() - before, 256 * 1024)
        << "memory was taken for what the chunk claims";
}

TEST(MediaFileDevice, ATruncatedFileOpensWithWhatIsLeftAndPlaysItToTheEnd)
{
    test::TempDir dir;
    const writers::TSamples samples = fixture_samples(2000);
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("full.wav"), samples));
    ASSERT_TRUE(writers::write_mp3_in_wave(dir.file("full_mp3.wav"), samples));
    // A PCM header that promises far more data than the file holds.
    std::string wave = bytes_of(dir.file("full.wav"));
    const std::size_t data = wave.find("data");
    // The chunk's size follows its four-letter name.
    put_u32(wave, data + 4, 0x7FFFFFF0u);
    // After the 8 bytes of the chunk header come 44100 frames of 4 bytes, two channels of 16 bits
    // each: 176400 bytes for one second.
    wave.resize(data + 8 + 44100 * 4); // one second of frames
    const std::string mp3_wave = bytes_of(dir.file("full_mp3.wav"));

    struct Case
    {
        const char* what;
        std::string path;
        int length_ms;
        int tolerance_ms;
    };
    // PCM length follows exactly from the bytes that are left, so no margin is given. Half of a
    // two-second MP3 file may be off by about two frames of 26.1 ms.
    const Case cases[] = {
        {"PCM data cut after a second", dir.write("cut.wav", wave), 1000, 0},
        {"MP3 data cut in the middle",
         dir.write("cut_mp3.wav", mp3_wave.substr(0, mp3_wave.size() / 2)), 1000, 60},
    };
    TMediaDevices devices;
    for (const Case& c : cases)
    {
        OpenFile file(devices, mci::devtype_wave_audio, c.path);
        ASSERT_EQ(file.error, mci::error::none) << c.what;
        const std::uint32_t length = file.length();
        EXPECT_NEAR(length, c.length_ms, c.tolerance_ms) << c.what;
        // Playing only the last 200 ms is enough to show that the end of the cut data is reached:
        // for the PCM file, from 800 to 1000.
        ASSERT_EQ(devices.play(file.id, true, length - 200, true, length), mci::error::none)
            << c.what;
        ASSERT_TRUE(wait_until([&] { return !file.playing(); })) << c.what;
        EXPECT_EQ(file.position(), length) << c.what;
    }
}

TEST(MediaFileDevice, OnlyOneDevicePlays)
{
    test::TempDir dir;
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("a.wav"), fixture_samples(3000)));
    TMediaDevices devices;
    OpenFile first(devices, mci::devtype_wave_audio, dir.file("a.wav"));
    // The same file can be open twice, and each opening gets its own id and position.
    OpenFile second(devices, mci::devtype_wave_audio, dir.file("a.wav"));
    ASSERT_EQ(first.error, mci::error::none);
    ASSERT_EQ(second.error, mci::error::none);
    EXPECT_NE(first.id, second.id);

    ASSERT_EQ(devices.play(first.id, true, 0, false, 0), mci::error::none);
    ASSERT_TRUE(wait_until([&] { return first.position() >= 100; }));
    // Starting the second device stops the first. It is not refused and does not wait for its
    // turn.
    ASSERT_EQ(devices.play(second.id, true, 1000, false, 0), mci::error::none);
    EXPECT_FALSE(first.playing());
    EXPECT_TRUE(second.playing());
    const std::uint32_t first_stopped_at = first.position();
    // The second started at 1000, so this lets 150 ms of it play, time in which a first device
    // still running would have moved.
    ASSERT_TRUE(wait_until([&] { return second.position() >= 1150; }));
    EXPECT_EQ(first.position(), first_stopped_at);
    EXPECT_FALSE(first.playing());
}

TEST(MediaFileDevice, AnswersCommandsItCannotDoWithTheirErrors)
{
    test::TempDir dir;
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("a.wav"), fixture_samples(1200)));
    TMediaDevices devices;
    OpenFile file(devices, mci::devtype_wave_audio, dir.file("a.wav"));
    ASSERT_EQ(file.error, mci::error::none);
    const std::uint32_t length = file.length();
    std::uint32_t value = 0;

    EXPECT_EQ(devices.set_time_format(file.id, mci::format_milliseconds), mci::error::none);
    EXPECT_EQ(devices.set_time_format(file.id, mci::format_msf), mci::error::bad_time_format);
    EXPECT_EQ(devices.set_time_format(file.id, mci::format_tmsf), mci::error::bad_time_format);
    EXPECT_EQ(devices.status(file.id, 0, mci::status_track_type, value),
              mci::error::unsupported_function);
    // The length itself is a valid position, as the earlier tests play up to it, and one
    // millisecond more is the first that is refused.
    EXPECT_EQ(devices.play(file.id, true, length + 1, false, 0), mci::error::outofrange);
    // Both positions lie inside the sound, but the end comes before the start.
    EXPECT_EQ(devices.play(file.id, true, 500, true, 400), mci::error::outofrange);
    EXPECT_EQ(devices.play(file.id, false, 0, true, length + 1), mci::error::outofrange);
    EXPECT_EQ(devices.seek(file.id, length + 1), mci::error::outofrange);
    EXPECT_EQ(devices.set_break_key(file.id, 27, 0), mci::error::unsupported_function);

    // An empty stretch is played at once.
    EXPECT_EQ(devices.play(file.id, true, 600, true, 600), mci::error::none);
    EXPECT_FALSE(file.playing());
    EXPECT_EQ(file.position(), 600u);

    // Checked once after both failed opens, so it shows that id is 0 at the end of them.
    std::uint32_t id = 5;
    EXPECT_EQ(devices.open(mci::devtype_wave_audio, "", false, id), mci::error::file_not_found);
    EXPECT_EQ(devices.open(999, dir.file("a.wav"), false, id), mci::error::invalid_device_name);
    EXPECT_EQ(id, 0u);
    // Only one file has been opened by this service, so an id 100 higher belongs to no device.
    EXPECT_EQ(devices.status(file.id + 100, 0, mci::status_length, value),
              mci::error::invalid_device_id);
    EXPECT_EQ(devices.play(0, false, 0, false, 0), mci::error::invalid_device_id);
    EXPECT_EQ(devices.close(file.id + 100), mci::error::invalid_device_id);
    EXPECT_EQ(devices.close(file.id), mci::error::none);
    // A closed id is not accepted again, so a second close is an error and not a silent success.
    EXPECT_EQ(devices.close(file.id), mci::error::invalid_device_id);
    // The id no longer names an open device, so the helper must not go on holding it.
    file.id = 0;
}

TEST(MediaFileDevice, APcmStretchReachesTheOutputSampleForSample)
{
    test::TempDir dir;
    const writers::TSamples samples = fixture_samples(2000);
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("a.wav"), samples));
    // Stands outside the block below, so the service and its device are gone before the captured
    // samples are read.
    test::DiskCapture capture(dir.file("out.raw"));
    {
        TMediaDevices devices;
        OpenFile file(devices, mci::devtype_wave_audio, dir.file("a.wav"));
        ASSERT_EQ(file.error, mci::error::none);
        ASSERT_EQ(devices.play(file.id, true, 500, true, 1300), mci::error::none);
        ASSERT_TRUE(wait_until([&] { return !file.playing(); }));
        EXPECT_EQ(file.position(), 1300u);
    }
    // There are 44.1 frames in a millisecond, so the multiplication by 441 comes before the
    // division by 10 to stay exact: 500 ms is frame 22050 and, with two values a frame, index
    // 44100. In the same way 1300 ms gives index 114660.
    const std::size_t from = 500 * 441 / 10 * 2;
    const std::size_t to = 1300 * 441 / 10 * 2;
    const std::vector<std::int16_t> stretch(samples.data.begin() +
                                                static_cast<std::ptrdiff_t>(from),
                                            samples.data.begin() + static_cast<std::ptrdiff_t>(to));
    const auto played = capture.samples();
    // The output may begin with silence of unknown length, so the stretch is searched for and not
    // expected at index 0.
    const auto at = test::find_run(played, stretch);
    ASSERT_GE(at, 0) << "the stretch was not played as it stands in the file";
    // Everything before and after the run has to be silent, which catches a start too early or an
    // end too late.
    EXPECT_TRUE(test::silent_outside(played, static_cast<std::size_t>(at),
                                     static_cast<std::size_t>(at) + stretch.size()))
        << "more than the stretch was played";
}

TEST(MediaDevicesTest, ErrorTextsAndTimeFormats)
{
    for (const int code :
         {mci::error::invalid_device_id, mci::error::unrecognized_keyword, mci::error::hardware,
          mci::error::invalid_device_name, mci::error::cannot_load_driver,
          mci::error::unsupported_function, mci::error::file_not_found,
          mci::error::device_not_ready, mci::error::outofrange, mci::error::must_use_shareable,
          mci::error::invalid_file, mci::error::bad_time_format, mci::error::no_element_allowed,
          mci::error::wave_outputs_unsuitable})
    {
        std::string text;
        EXPECT_TRUE(TMediaDevices::error_text(code, text)) << code;
        EXPECT_GT(text.size(), 10u) << code;
    }
    // Filled beforehand to show that an unknown code clears the text and does not leave the old
    // one standing.
    std::string text = "left over";
    EXPECT_FALSE(TMediaDevices::error_text(12345, text));
    EXPECT_TRUE(text.empty());

    // 74 is the highest frame number on a CD, which has 75 frames a second. All four parts differ
    // in place, so each must come back from its own byte.
    const std::uint32_t tmsf = mci_make_tmsf(3, 74, 59, 74);
    EXPECT_EQ(mci_tmsf_track(tmsf), 3);
    EXPECT_EQ(mci_tmsf_minute(tmsf), 74);
    EXPECT_EQ(mci_tmsf_second(tmsf), 59);
    EXPECT_EQ(mci_tmsf_frame(tmsf), 74);
    const std::uint32_t msf = mci_make_msf(12, 34, 56);
    // The minute is in the lowest byte, then the second, then the frame: 12, 34 and 56 give
    // 0x38220C.
    EXPECT_EQ(msf, 12u | (34u << 8) | (56u << 16));
    EXPECT_EQ(mci_msf_minute(msf), 12);
    EXPECT_EQ(mci_msf_second(msf), 34);
    EXPECT_EQ(mci_msf_frame(msf), 56);
}

} // namespace
} // namespace velmora
