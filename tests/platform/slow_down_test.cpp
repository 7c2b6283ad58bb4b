// Slowed-down playing and loops through the media device service (sound files, and audio CDs
// from images), heard through the disk sound driver: how long a slowed stretch sounds, its pitch on
// tape and with the pitch kept, whether a fast trill keeps its notes apart, how a loop joins at its
// seam, how a change of speed while looping is heard, and that positions stay the recording's own
// time, the place of the sound being heard.

#include "media_test_support.h"
#include "platform/cd_device.h"
#include "platform/cd_drive.h"
#include "platform/fft.h"
#include "platform/media_devices.h"
#include "writers/sound_writers.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmora
{
namespace
{
using test::wait_until;

constexpr int rate = AUDIO_sample_rate;

// A trill of 15 chirps a second, each 20 ms falling from 6 to 3 kHz, at half full scale.
constexpr double trill_rate = 15.0;
constexpr double chirp_seconds = 0.020;
constexpr double chirp_high = 6000.0;
constexpr double chirp_low = 3000.0;

writers::TSamples synthetic_trill(int length_ms)
{
    writers::TSamples s;
    const auto frames = static_cast<std::size_t>(length_ms) * rate / 1000;
    s.data.assign(frames * 2, 0);
    const double period = 1.0 / trill_rate;
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = std::fmod(static_cast<double>(i) / rate, period);
        if (t >= chirp_seconds)
        {
            phase = 0.0;
            continue;
        }
        const double f = chirp_high - (chirp_high - chirp_low) * t / chirp_seconds;
        phase += 2.0 * std::numbers::pi * f / rate;
        const double ramp = std::min({1.0, t / 0.002, (chirp_seconds - t) / 0.002});
        const auto v = static_cast<std::int16_t>(16384.0 * ramp * std::sin(phase));
        s.data[2 * i] = v;
        s.data[2 * i + 1] = v;
    }
    return s;
}

// The left channel of a capture as floats of full scale.
std::vector<float> left_of(const std::vector<std::int16_t>& capture)
{
    std::vector<float> left(capture.size() / 2);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<float>(capture[2 * i]) / 32768.0F;
    return left;
}

// First and one past the last frame louder than a hundredth of full scale; (0, 0) for silence.
std::pair<std::size_t, std::size_t> sounding(const std::vector<float>& left)
{
    std::size_t first = left.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) > 0.01F)
        {
            first = std::min(first, i);
            last = i + 1;
        }
    return first < last ? std::pair{first, last} : std::pair<std::size_t, std::size_t>{0, 0};
}

// The strongest frequency bin of size frames from at.
int peak_bin(const std::vector<float>& left, std::size_t at, int size,
             std::vector<float>* power = nullptr)
{
    auto fft = TRealFft::make(size);
    std::vector<float> frame(left.begin() + static_cast<std::ptrdiff_t>(at),
                             left.begin() +
                                 static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(size)));
    for (int i = 0; i < size; ++i)
        frame[static_cast<std::size_t>(i)] *=
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / size));
    std::vector<float> spectrum;
    fft->power_spectrum(frame, spectrum);
    if (power)
        *power = spectrum;
    return static_cast<int>(std::max_element(spectrum.begin() + 1, spectrum.end()) -
                            spectrum.begin());
}

std::string speed_name(const TPlaybackSpeed& speed)
{
    return "1/" + std::to_string(speed.divisor) +
           (speed.mode == TPlaybackMode::tape ? " on tape" : " with the pitch kept");
}

class SlowDown : public testing::Test
{
  protected:
    void SetUp() override { saved_images_ = CD_image_list(); }
    void TearDown() override { CD_set_image_list(saved_images_); }

    // An image of one track of the sound, opened as the last drive, in the TMSF format.
    std::unique_ptr<TMediaDevice> open_cd_of(const writers::TSamples& sound)
    {
        const std::string cue = dir_.file("disc.cue");
        EXPECT_TRUE(writers::write_cd_image(cue, dir_.file("disc.bin"), {{sound}}));
        CD_set_image_list({cue});
        int error = -1;
        auto cd = make_cd_device(static_cast<int>(CD_audio_drives().size()) - 1, error);
        EXPECT_EQ(error, mci::error::none);
        if (cd)
        {
            EXPECT_EQ(cd->set_time_format(mci::format_tmsf), mci::error::none);
        }
        return cd;
    }

    // Plays the file's from..to at the speed to its end and gives what was heard.
    std::vector<float> play_heard(const writers::TSamples& sound, TPlaybackSpeed speed,
                                  std::uint32_t from, std::uint32_t to)
    {
        const std::string path = dir_.file("sound.wav");
        EXPECT_TRUE(writers::write_pcm_wave(path, sound));
        test::DiskCapture capture(dir_.file("heard.raw"));
        test::OpenFile file(devices_, mci::devtype_wave_audio, path);
        EXPECT_EQ(devices_.set_speed(file.id, speed), mci::error::none);
        EXPECT_EQ(devices_.play(file.id, true, from, true, to), mci::error::none);
        EXPECT_TRUE(wait_until([&] { return !file.playing(); }, std::chrono::seconds(60)));
        EXPECT_EQ(file.position(), to);
        return left_of(capture.samples());
    }

    test::TempDir dir_;
    TMediaDevices devices_;

  private:
    std::vector<std::string> saved_images_;
};

std::uint32_t cd_status(TMediaDevice& cd, int item)
{
    std::uint32_t value = 0;
    EXPECT_EQ(cd.status(0, item, value), mci::error::none);
    return value;
}

// The sector of track 1 at a TMSF position.
std::uint32_t sector_in_track(std::uint32_t tmsf)
{
    return (mci_tmsf_minute(tmsf) * 60 + mci_tmsf_second(tmsf)) * CD_sectors_per_second +
           mci_tmsf_frame(tmsf);
}

TEST_F(SlowDown, AStretchLastsItsLengthTimesTheDivisorInBothModes)
{
    const auto tone = writers::synthesise_tone(1000.0, 3000);
    for (TPlaybackMode mode : {TPlaybackMode::tape, TPlaybackMode::keep_pitch})
        for (int divisor : {2, 4, 8})
        {
            const TPlaybackSpeed speed{divisor, mode};
            SCOPED_TRACE(speed_name(speed));
            const auto heard = play_heard(tone, speed, 500, 2500);
            const auto [first, last] = sounding(heard);
            EXPECT_NEAR(static_cast<double>(last - first) / rate, 2.0 * divisor, 0.010);
        }
}

TEST_F(SlowDown, ACdStretchLastsItsLengthTimesTheDivisorInBothModes)
{
    auto cd = open_cd_of(writers::synthesise_tone(1000.0, 3000));
    ASSERT_TRUE(cd);
    // Sectors 30 to 180 of track 1: two seconds.
    const std::uint32_t from = mci_make_tmsf(1, 0, 0, 30);
    const std::uint32_t to = mci_make_tmsf(1, 0, 2, 30);
    for (TPlaybackMode mode : {TPlaybackMode::tape, TPlaybackMode::keep_pitch})
        for (int divisor : {2, 4, 8})
        {
            const TPlaybackSpeed speed{divisor, mode};
            SCOPED_TRACE(speed_name(speed));
            test::DiskCapture capture(dir_.file("heard.raw"));
            ASSERT_EQ(cd->set_speed(speed), mci::error::none);
            ASSERT_EQ(cd->play(true, from, true, to), mci::error::none);
            EXPECT_TRUE(wait_until([&]
                                   { return cd_status(*cd, mci::status_mode) == mci::mode_stop; },
                                   std::chrono::seconds(60)));
            EXPECT_EQ(cd_status(*cd, mci::status_position), to);
            const auto [first, last] = sounding(left_of(capture.samples()));
            EXPECT_NEAR(static_cast<double>(last - first) / rate, 2.0 * divisor, 0.010);
        }
}

TEST_F(SlowDown, OnTapeThePitchDropsWithThePitchKeptItStays)
{
    constexpr int size = 8192;
    const auto tone = writers::synthesise_tone(3000.0, 2000);
    const struct
    {
        TPlaybackMode mode;
        double heard_hz;
    } cases[] = {{TPlaybackMode::tape, 750.0}, {TPlaybackMode::keep_pitch, 3000.0}};
    for (const auto& c : cases)
    {
        const TPlaybackSpeed speed{4, c.mode};
        SCOPED_TRACE(speed_name(speed));
        const auto heard = play_heard(tone, speed, 0, 2000);
        const auto [first, last] = sounding(heard);
        ASSERT_GT(last - first, static_cast<std::size_t>(size) * 2);
        const int bin = peak_bin(heard, (first + last) / 2 - size / 2, size);
        EXPECT_NEAR(bin, c.heard_hz * size / rate, 1.0);
    }
}

// Where the trill slowed by the divisor should be at frame i of what was heard (from its first
// frame): the frequency of its chirp, or 0 in a gap between chirps.
double stretched_sweep_at(std::size_t i, int divisor)
{
    const double t = std::fmod(static_cast<double>(i) / rate / divisor, 1.0 / trill_rate);
    if (t >= chirp_seconds)
        return 0.0;
    return chirp_high - (chirp_high - chirp_low) * t / chirp_seconds;
}

// How well what was heard follows the slowed trill: the share of the frames within notes whose
// strongest frequency lies on the stretched sweep, and the median level of those frames over the
// median level of the frames within gaps (dB). Frames of 512 (11.6 ms) every 256 from first; a
// frame is on the sweep when its strongest frequency is one the sweep passes within the frame,
// give or take one bin.
struct TrillScore
{
    double on_sweep = 0.0;
    double contrast_db = 0.0;
};

double median(std::vector<double> values)
{
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

TrillScore trill_score(const std::vector<float>& heard, std::size_t first, std::size_t last,
                       int divisor)
{
    constexpr int size = 512;
    constexpr double bin_hz = static_cast<double>(rate) / size;
    int note_frames = 0;
    int on_sweep = 0;
    std::vector<double> note_db;
    std::vector<double> gap_db;
    std::vector<float> power;
    for (std::size_t at = first; at + size <= last; at += size / 2)
    {
        const double start_hz = stretched_sweep_at(at - first, divisor);
        const double middle_hz = stretched_sweep_at(at - first + size / 2, divisor);
        const double end_hz = stretched_sweep_at(at - first + size - 1, divisor);
        const double heard_hz = peak_bin(heard, at, size, &power) * bin_hz;
        double energy = 1e-12;
        for (float p : power)
            energy += p;
        const double db = 10.0 * std::log10(energy);
        if (start_hz > 0.0 && end_hz > 0.0 && end_hz < start_hz)
        {
            ++note_frames;
            note_db.push_back(db);
            if (heard_hz >= end_hz - bin_hz && heard_hz <= start_hz + bin_hz)
                ++on_sweep;
        }
        else if (start_hz == 0.0 && middle_hz == 0.0 && end_hz == 0.0)
        {
            gap_db.push_back(db);
        }
    }
    if (note_db.empty() || gap_db.empty())
        return {};
    return {static_cast<double>(on_sweep) / note_frames, median(note_db) - median(gap_db)};
}

TEST_F(SlowDown, WithThePitchKeptATrillKeepsItsNotes)
{
    const auto trill = synthetic_trill(1000);
    for (int divisor : {2, 4, 8})
    {
        SCOPED_TRACE("1/" + std::to_string(divisor));
        const auto heard =
            play_heard(trill, TPlaybackSpeed{divisor, TPlaybackMode::keep_pitch}, 0, 1000);
        const auto [first, last] = sounding(heard);
        ASSERT_GT(last, first);
        // The notes are scored where they fit best within 10 ms of the first sound (a frame of
        // the score spans 11.6 ms).
        TrillScore score;
        const std::size_t slack = rate * 10 / 1000;
        for (std::size_t at = first > slack ? first - slack : 0; at <= first + slack; at += 64)
        {
            const TrillScore s = trill_score(heard, at, last, divisor);
            if (s.on_sweep > score.on_sweep)
                score = s;
        }
        EXPECT_GE(score.on_sweep, 0.90);
        EXPECT_GE(score.contrast_db, 25.0);
        RecordProperty("on_sweep_1_" + std::to_string(divisor), std::to_string(score.on_sweep));
        RecordProperty("contrast_db_1_" + std::to_string(divisor),
                       std::to_string(score.contrast_db));
    }
}

// A 440.5 Hz sine whose level climbs from 0.2 to 0.6 of full scale from 0.5 s to 1 s (0.3 else),
// so each return of a loop over that stretch shows as a fall of the level; the stretch holds a
// quarter period more than whole periods, so its end does not meet its start. Two seconds long,
// or cut where the level has climbed.
writers::TSamples rising_sine(int length_ms = 2000)
{
    writers::TSamples s = writers::synthesise_tone(440.0, length_ms);
    for (std::size_t i = 0; i < s.data.size() / 2; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double level = t >= 0.5 && t < 1.0 ? 0.2 + 0.8 * (t - 0.5) : 0.3;
        const auto v = static_cast<std::int16_t>(32767.0 * level *
                                                 std::sin(2.0 * std::numbers::pi * 440.5 * t));
        s.data[2 * i] = v;
        s.data[2 * i + 1] = v;
    }
    return s;
}

// Where the level falls from above 0.5 to below 0.35 within 15 ms: the seams of the loop.
std::vector<std::size_t> seams_of(const std::vector<float>& heard)
{
    constexpr std::size_t block = rate / 200; // 5 ms
    std::vector<float> peaks;
    for (std::size_t at = 0; at + block <= heard.size(); at += block)
    {
        float peak = 0.0F;
        for (std::size_t i = at; i < at + block; ++i)
            peak = std::max(peak, std::abs(heard[i]));
        peaks.push_back(peak);
    }
    std::vector<std::size_t> seams;
    for (std::size_t b = 3; b < peaks.size(); ++b)
        if (peaks[b] < 0.35F && peaks[b - 3] > 0.5F &&
            (seams.empty() || b * block > seams.back() + rate / 10))
            seams.push_back(b * block);
    return seams;
}

// Waits until the position, within the loop from..to, has returned to the loop's start the given
// times; at each return after_return(returns) may change the play.
bool wait_for_returns(const std::function<std::uint32_t()>& position, std::uint32_t from,
                      std::uint32_t to, int returns_wanted,
                      const std::function<void(int)>& after_return)
{
    int returns = 0;
    std::uint32_t last = position();
    return wait_until(
        [&]
        {
            const std::uint32_t now = position();
            EXPECT_GE(now, from);
            EXPECT_LE(now, to);
            if (now + (to - from) / 2 < last)
            {
                ++returns;
                if (after_return)
                    after_return(returns);
            }
            last = now;
            return returns == returns_wanted;
        },
        std::chrono::seconds(60));
}

// Plays the sound's loop 0.5..1 s from the start until it has returned to its start the given
// times, and gives what was heard; at each return after_return(returns, device) may change the
// play.
std::vector<float> loop_heard(TMediaDevices& devices, const writers::TSamples& sound,
                              const std::string& folder_file, const std::string& heard_file,
                              int returns_wanted,
                              const std::function<void(int, std::uint32_t)>& after_return)
{
    EXPECT_TRUE(writers::write_pcm_wave(folder_file, sound));
    test::DiskCapture capture(heard_file);
    test::OpenFile file(devices, mci::devtype_wave_audio, folder_file);
    EXPECT_EQ(devices.set_loop(file.id, 500, 1000), mci::error::none);
    EXPECT_EQ(devices.play(file.id, true, 0, true, file.length()), mci::error::none);
    EXPECT_TRUE(wait_for_returns([&] { return file.position(); }, 500, 1000, returns_wanted,
                                 [&](int returns)
                                 {
                                     if (after_return)
                                         after_return(returns, file.id);
                                 }));
    EXPECT_TRUE(file.playing());
    EXPECT_EQ(devices.stop(file.id), mci::error::none);
    return left_of(capture.samples());
}

// The largest step from a sample to the next within 33 ms of the seams.
float largest_step_at_seams(const std::vector<float>& heard, const std::vector<std::size_t>& seams)
{
    float largest_step = 0.0F;
    for (std::size_t seam : seams)
        for (std::size_t i = seam - rate / 30; i < seam + rate / 30 && i + 1 < heard.size(); ++i)
            largest_step = std::max(largest_step, std::abs(heard[i + 1] - heard[i]));
    return largest_step;
}

TEST_F(SlowDown, ALoopTurnsWithoutAClickAndEachRoundIsItsLength)
{
    // Within the file, and ending where the file ends (no frames after the loop's end to fade).
    for (int length_ms : {2000, 1000})
    {
        SCOPED_TRACE("a file of " + std::to_string(length_ms) + " ms");
        // Eleven returns to the loop's start make ten whole rounds between the first and last.
        const auto heard = loop_heard(devices_, rising_sine(length_ms), dir_.file("rising.wav"),
                                      dir_.file("heard.raw"), 11, {});
        const auto seams = seams_of(heard);
        ASSERT_GE(seams.size(), 11u);
        EXPECT_NEAR(static_cast<double>(seams[10] - seams[0]) / rate, 10 * 0.5, 0.020);
        EXPECT_LE(largest_step_at_seams(heard, seams), 0.05F);
    }
}

TEST_F(SlowDown, ALoopOnACdTurnsWithoutAClickAndEachRoundIsItsLength)
{
    // The track is 75 sectors; the loop, sectors 38 to 75, ends where the disc ends. Positions
    // are whole sectors of the track.
    constexpr std::uint32_t loop_from = 38;
    constexpr std::uint32_t loop_to = 75;
    auto cd = open_cd_of(rising_sine(1000));
    ASSERT_TRUE(cd);
    std::vector<float> heard;
    {
        test::DiskCapture capture(dir_.file("heard.raw"));
        ASSERT_EQ(cd->set_loop(mci_make_tmsf(1, 0, 0, loop_from), mci_make_tmsf(1, 0, 1, 0)),
                  mci::error::none);
        ASSERT_EQ(cd->play(true, mci_make_tmsf(1, 0, 0, 0), true, mci_make_tmsf(1, 0, 1, 0)),
                  mci::error::none);
        EXPECT_TRUE(
            wait_for_returns([&] { return sector_in_track(cd_status(*cd, mci::status_position)); },
                             loop_from, loop_to, 11, {}));
        EXPECT_EQ(cd_status(*cd, mci::status_mode), mci::mode_play);
        ASSERT_EQ(cd->stop(), mci::error::none);
        heard = left_of(capture.samples());
    }
    const auto seams = seams_of(heard);
    ASSERT_GE(seams.size(), 11u);
    const double round = static_cast<double>(loop_to - loop_from) / CD_sectors_per_second;
    EXPECT_NEAR(static_cast<double>(seams[10] - seams[0]) / rate, 10 * round, 0.020);
    EXPECT_LE(largest_step_at_seams(heard, seams), 0.05F);
}

TEST_F(SlowDown, AChangeOfSpeedWhileLoopingTakesEffectAndTheLoopGoesOn)
{
    // After the second return the loop plays at half speed on tape: its rounds take twice as
    // long.
    const auto heard =
        loop_heard(devices_, rising_sine(), dir_.file("rising.wav"), dir_.file("heard.raw"), 5,
                   [&](int returns, std::uint32_t device)
                   {
                       if (returns == 2)
                           devices_.set_speed(device, TPlaybackSpeed{2, TPlaybackMode::tape});
                   });
    const auto seams = seams_of(heard);
    ASSERT_GE(seams.size(), 5u);
    EXPECT_NEAR(static_cast<double>(seams[1] - seams[0]) / rate, 0.5, 0.020);
    EXPECT_NEAR(static_cast<double>(seams[4] - seams[3]) / rate, 1.0, 0.020);
}

TEST_F(SlowDown, ALoopThatCannotBePlayedIsRefused)
{
    const std::string path = dir_.file("rising.wav");
    ASSERT_TRUE(writers::write_pcm_wave(path, rising_sine()));
    test::OpenFile file(devices_, mci::devtype_wave_audio, path);
    const struct
    {
        const char* name;
        std::uint32_t from;
        std::uint32_t to;
    } cases[] = {{"empty", 700, 700},
                 {"reversed", 900, 600},
                 {"past the end", 1500, 2500},
                 {"too short to join", 700, 705}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(devices_.set_loop(file.id, c.from, c.to), mci::error::outofrange);
    }
    // None was taken: the stretch plays to its end.
    ASSERT_EQ(devices_.play(file.id, true, 1900, true, 2000), mci::error::none);
    EXPECT_TRUE(wait_until([&] { return !file.playing(); }));
    EXPECT_EQ(file.position(), 2000u);
    EXPECT_EQ(devices_.set_speed(file.id, TPlaybackSpeed{3, TPlaybackMode::tape}),
              mci::error::outofrange);
}

TEST_F(SlowDown, ThePositionIsTheRecordingsOwnTime)
{
    const std::string path = dir_.file("tone.wav");
    ASSERT_TRUE(writers::write_pcm_wave(path, writers::synthesise_tone(1000.0, 2000)));
    for (TPlaybackMode mode : {TPlaybackMode::tape, TPlaybackMode::keep_pitch})
    {
        const TPlaybackSpeed speed{4, mode};
        SCOPED_TRACE(speed_name(speed));
        std::vector<float> heard;
        std::uint32_t paused_at = 0;
        {
            test::DiskCapture capture(dir_.file("heard.raw"));
            test::OpenFile file(devices_, mci::devtype_wave_audio, path);
            ASSERT_EQ(devices_.set_speed(file.id, speed), mci::error::none);
            ASSERT_EQ(devices_.play(file.id, true, 0, true, 2000), mci::error::none);
            ASSERT_TRUE(
                wait_until([&] { return file.position() >= 600; }, std::chrono::seconds(30)));
            // While it plays the position runs at a quarter of the sound's pace.
            EXPECT_LT(file.position(), 1000u);
            ASSERT_EQ(devices_.stop(file.id), mci::error::none);
            paused_at = file.position();
            heard = left_of(capture.samples());
        }
        const auto [first, last] = sounding(heard);
        const double heard_ms = 1000.0 * static_cast<double>(last - first) / rate;
        EXPECT_NEAR(heard_ms / 4, paused_at, 20.0);
    }
}

TEST_F(SlowDown, ADeviceThatGoesAwayWhileLoopingIsAsAtNormalSpeed)
{
    const std::string path = dir_.file("rising.wav");
    ASSERT_TRUE(writers::write_pcm_wave(path, rising_sine()));
    const struct
    {
        const char* name;
        TPlaybackSpeed speed;
        bool loops;
    } cases[] = {{"normal speed", {1, TPlaybackMode::tape}, false},
                 {"a loop at normal speed", {1, TPlaybackMode::tape}, true},
                 {"a loop at 1/4 on tape", {4, TPlaybackMode::tape}, true},
                 {"a loop at 1/4 with the pitch kept", {4, TPlaybackMode::keep_pitch}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::OpenFile file(devices_, mci::devtype_wave_audio, path);
        ASSERT_EQ(devices_.set_speed(file.id, c.speed), mci::error::none);
        if (c.loops)
        {
            ASSERT_EQ(devices_.set_loop(file.id, 500, 1000), mci::error::none);
        }
        ASSERT_EQ(devices_.play(file.id, true, 400, true, 2000), mci::error::none);
        ASSERT_TRUE(wait_until([&] { return file.position() > 500; }));
        ASSERT_EQ(test::close_output_device_underneath(), 1);
        // What was played stops where the device went, and is stopped as any play is.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::uint32_t stopped_at = file.position();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(file.position(), stopped_at);
        EXPECT_EQ(devices_.stop(file.id), mci::error::none);
        EXPECT_FALSE(file.playing());
        // The next play opens a device anew and goes on from there.
        ASSERT_EQ(devices_.play(file.id, false, 0, true, 2000), mci::error::none);
        EXPECT_TRUE(wait_until([&] { return file.position() != stopped_at; }));
        EXPECT_EQ(devices_.stop(file.id), mci::error::none);
    }
}

// A tone rising steadily from 500 Hz by 2 kHz a second, at half full scale: where in it a
// stretch of sound lies is told by its pitch.
constexpr double glide_low = 500.0;
constexpr double glide_hz_per_s = 2000.0;

writers::TSamples glide(int length_ms)
{
    writers::TSamples s;
    const auto frames = static_cast<std::size_t>(length_ms) * rate / 1000;
    s.data.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double phase =
            2.0 * std::numbers::pi * (glide_low * t + glide_hz_per_s * t * t / 2.0);
        const auto v = static_cast<std::int16_t>(16384.0 * std::sin(phase));
        s.data[2 * i] = v;
        s.data[2 * i + 1] = v;
    }
    return s;
}

// The pitch of the heard sound around frame at (the strongest frequency of size frames centred
// there, placed between its bins by the parabola through the bin and its neighbours' levels).
double pitch_around(const std::vector<float>& heard, std::size_t at, int size = 4096)
{
    std::vector<float> power;
    const int bin = peak_bin(heard, at - size / 2, size, &power);
    const double below = std::log(power[static_cast<std::size_t>(bin - 1)] + 1e-20);
    const double peak = std::log(power[static_cast<std::size_t>(bin)] + 1e-20);
    const double above = std::log(power[static_cast<std::size_t>(bin + 1)] + 1e-20);
    const double shift = 0.5 * (below - above) / (below - 2.0 * peak + above);
    return (bin + shift) * rate / size;
}

// The place in the glide (ms) of the sound heard around frame at (its pitch over size frames).
double glide_ms_heard_at(const std::vector<float>& heard, std::size_t at, TPlaybackSpeed speed,
                         int size = 4096)
{
    const double pitch = pitch_around(heard, at, size);
    const double played = speed.mode == TPlaybackMode::tape ? pitch * speed.divisor : pitch;
    return 1000.0 * (played - glide_low) / glide_hz_per_s;
}

// While it lives, the output plays into a pipe that a thread of its own reads as the sound driver
// writes, counting the frames the driver has taken and the sizes of its writes (its periods). A
// file would not tell them: the driver's writes to it are buffered.
class PipeCapture
{
  public:
    explicit PipeCapture(const std::string& path) : capture_(path)
    {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        // Opened before the driver, which opens its end when the output opens.
        pipe_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(pipe_, 0);
        reader_ = std::thread([this] { read_all(); });
    }
    ~PipeCapture()
    {
        finish();
        close(pipe_);
    }
    PipeCapture(const PipeCapture&) = delete;
    PipeCapture& operator=(const PipeCapture&) = delete;

    std::size_t frames_taken() const { return frames_.load(); }
    // The fewest frames the driver wrote at once.
    std::size_t period() const { return period_.load(); }
    // Closes the output and gives the left channel of all that was heard.
    std::vector<float> heard()
    {
        finish();
        return left_of(samples_);
    }

  private:
    static constexpr std::size_t frame_bytes = 2 * sizeof(std::int16_t);

    // The driver closes its end when the output closes; the reader takes what is left.
    void finish()
    {
        TAudioOutput::instance().close();
        stop_ = true;
        if (reader_.joinable())
            reader_.join();
    }

    void read_all()
    {
        std::vector<char> chunk(1 << 16);
        std::string bytes;
        for (;;)
        {
            const ssize_t got = read(pipe_, chunk.data(), chunk.size());
            if (got > 0)
            {
                bytes.append(chunk.data(), static_cast<std::size_t>(got));
                take(bytes, static_cast<std::size_t>(got));
                continue;
            }
            if (stop_)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void take(std::string& bytes, std::size_t got)
    {
        const std::size_t whole = bytes.size() / frame_bytes * frame_bytes;
        const std::size_t at = samples_.size();
        samples_.resize(at + whole / sizeof(std::int16_t));
        std::memcpy(samples_.data() + at, bytes.data(), whole);
        bytes.erase(0, whole);
        frames_ += whole / frame_bytes;
        const std::size_t wrote = got / frame_bytes;
        if (wrote > 0 && (period_ == 0 || wrote < period_))
            period_ = wrote;
    }

    test::DiskCapture capture_;
    int pipe_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> frames_{0};
    std::atomic<std::size_t> period_{0};
    // Written by the reader only, read once it has ended.
    std::vector<std::int16_t> samples_;
};

TEST_F(SlowDown, ThePositionShownIsThePlaceOfTheSoundHeard)
{
    const std::string path = dir_.file("glide.wav");
    ASSERT_TRUE(writers::write_pcm_wave(path, glide(2000)));
    for (TPlaybackMode mode : {TPlaybackMode::tape, TPlaybackMode::keep_pitch})
    {
        const TPlaybackSpeed speed{4, mode};
        SCOPED_TRACE(speed_name(speed));
        // Moments while it plays: the position the device tells, and how many frames the sound
        // driver had taken (the same before and after the position was asked).
        struct Moment
        {
            std::uint32_t position_ms = 0;
            std::size_t frames_taken = 0;
        };
        std::vector<Moment> moments;
        std::vector<float> heard;
        std::size_t period = 0;
        {
            PipeCapture capture(dir_.file(mode == TPlaybackMode::tape ? "tape" : "pitch"));
            test::OpenFile file(devices_, mci::devtype_wave_audio, path);
            ASSERT_EQ(devices_.set_speed(file.id, speed), mci::error::none);
            ASSERT_EQ(devices_.play(file.id, true, 200, true, 1800), mci::error::none);
            while (file.playing())
            {
                const std::size_t before = capture.frames_taken();
                const std::uint32_t position = file.position();
                if (before == capture.frames_taken() && position > 300 && position < 1700)
                    moments.push_back({position, before});
                std::this_thread::sleep_for(std::chrono::milliseconds(7));
            }
            period = capture.period();
            heard = capture.heard();
        }
        // The sound of the last period the driver took is what is heard at that moment.
        RecordProperty("driver_period_frames", std::to_string(period));
        ASSERT_GT(period, 0u);
        ASSERT_LT(period, static_cast<std::size_t>(rate / 10));
        ASSERT_GE(moments.size(), 20u);
        for (const Moment& m : moments)
        {
            ASSERT_GE(m.frames_taken, period + 2048);
            ASSERT_LE(m.frames_taken + 2048, heard.size());
            const double heard_from = glide_ms_heard_at(heard, m.frames_taken - period, speed);
            const double heard_to = glide_ms_heard_at(heard, m.frames_taken, speed);
            EXPECT_GE(m.position_ms, heard_from - 20.0) << "at frame " << m.frames_taken;
            EXPECT_LE(m.position_ms, heard_to + 20.0) << "at frame " << m.frames_taken;
        }
    }
}

// The first frame from which a run of at least a millisecond of silence lies between first and
// last, or last when there is none.
std::size_t first_silence(const std::vector<float>& heard, std::size_t first, std::size_t last)
{
    constexpr std::size_t run_wanted = rate / 1000;
    std::size_t run = 0;
    for (std::size_t i = first; i < last; ++i)
    {
        run = std::abs(heard[i]) < 0.01F ? run + 1 : 0;
        if (run == run_wanted)
            return i + 1 - run;
    }
    return last;
}

// The frequency of the heard sound over count frames from at, from its zero crossings.
double crossing_hz(const std::vector<float>& heard, std::size_t at, std::size_t count)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = at; i + 1 < at + count; ++i)
        if ((heard[i] < 0.0F) != (heard[i + 1] < 0.0F))
        {
            const double x = static_cast<double>(i) + heard[i] / (heard[i] - heard[i + 1]);
            if (first < 0.0)
                first = x;
            last = x;
            ++crossings;
        }
    return crossings < 2 ? 0.0 : (crossings - 1) / 2.0 * rate / (last - first);
}

// The pitch heard of the glide's place (ms) at the speed.
double glide_hz_heard_of(double place_ms, TPlaybackSpeed speed)
{
    const double played = glide_low + glide_hz_per_s * place_ms / 1000.0;
    return speed.mode == TPlaybackMode::tape ? played / speed.divisor : played;
}

TEST_F(SlowDown, AChangeOfSpeedWhileLoopingIsHeardWithinATenthOfASecondWithoutAGap)
{
    // The loop 500..1000 ms of the glide sounds between 1.5 and 2.5 kHz at the recording's own
    // pitch; each change below halves or doubles the pitch heard, so the sound of one speed never
    // passes for a place within the loop at the other.
    const struct
    {
        TPlaybackSpeed before;
        TPlaybackSpeed after;
    } cases[] = {{{1, TPlaybackMode::tape}, {2, TPlaybackMode::tape}},
                 {{2, TPlaybackMode::tape}, {2, TPlaybackMode::keep_pitch}},
                 {{4, TPlaybackMode::keep_pitch}, {2, TPlaybackMode::tape}}};
    constexpr std::uint32_t loop_from = 500;
    constexpr std::uint32_t loop_to = 1000;
    // The sound's place is read from its pitch over 23 ms, every 6 ms.
    constexpr int size = 1024;
    constexpr std::size_t step = 256;
    constexpr double place_slack_ms = 30.0;
    const std::string path = dir_.file("glide.wav");
    ASSERT_TRUE(writers::write_pcm_wave(path, glide(2000)));
    int case_number = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE("from " + speed_name(c.before) + " to " + speed_name(c.after));
        std::size_t changed_at = 0; // frames the sound driver had taken when the speed changed
        std::vector<float> heard;
        {
            PipeCapture capture(dir_.file("change" + std::to_string(++case_number)));
            test::OpenFile file(devices_, mci::devtype_wave_audio, path);
            ASSERT_EQ(devices_.set_speed(file.id, c.before), mci::error::none);
            ASSERT_EQ(devices_.set_loop(file.id, loop_from, loop_to), mci::error::none);
            ASSERT_EQ(devices_.play(file.id, true, 0, true, file.length()), mci::error::none);
            // The speed changes at 700 ms after the second return to the loop's start; two more
            // returns make a whole round at the new speed.
            EXPECT_TRUE(wait_for_returns(
                [&] { return file.position(); }, loop_from, loop_to, 4,
                [&](int returns)
                {
                    if (returns != 2)
                        return;
                    EXPECT_TRUE(wait_until([&] { return file.position() >= 700; }));
                    changed_at = capture.frames_taken();
                    EXPECT_EQ(devices_.set_speed(file.id, c.after), mci::error::none);
                }));
            EXPECT_TRUE(file.playing());
            ASSERT_EQ(devices_.stop(file.id), mci::error::none);
            heard = capture.heard();
        }
        const auto [first, last] = sounding(heard);
        ASSERT_GT(changed_at, first + rate / 5);
        ASSERT_GT(last, changed_at + rate);
        // No silence from the first sound to the stop.
        EXPECT_EQ(first_silence(heard, first, last), last);
        const auto in_loop = [&](std::size_t window, TPlaybackSpeed speed)
        {
            const double place = glide_ms_heard_at(heard, window + size / 2, speed, size);
            return place >= loop_from - place_slack_ms && place <= loop_to + place_slack_ms;
        };
        // Before the change the loop sounds at the speed before.
        for (std::size_t at = changed_at - rate / 5; at + size <= changed_at; at += step)
        {
            EXPECT_TRUE(in_loop(at, c.before)) << "at frame " << at;
        }
        // From a tenth of a second of sound after the change on, the loop sounds at the new
        // speed, within its bounds, and its rounds last its length at that speed.
        std::vector<std::size_t> returns;
        double last_place = loop_from;
        for (std::size_t at = changed_at + rate / 10; at + size <= last; at += step)
        {
            EXPECT_TRUE(in_loop(at, c.after))
                << "at frame " << at << ", " << at - changed_at << " after the change";
            const double place = glide_ms_heard_at(heard, at + size / 2, c.after, size);
            if (place + (loop_to - loop_from) / 2.0 < last_place)
                returns.push_back(at);
            last_place = place;
        }
        ASSERT_GE(returns.size(), 2u);
        // Nothing of the recording is left out or heard twice: the place heard before the change
        // and the place heard after it, each running at its speed, meet where the pitch changes.
        const auto place_line = [&](std::size_t from, std::size_t to, TPlaybackSpeed speed)
        {
            std::vector<double> starts;
            for (std::size_t at = from; at + size <= to; at += step)
                starts.push_back(glide_ms_heard_at(heard, at + size / 2, speed, size) -
                                 (static_cast<double>(at + size / 2) - changed_at) * 1000.0 / rate /
                                     speed.divisor);
            return median(starts);
        };
        const double before_at_change =
            place_line(changed_at - rate * 3 / 20, changed_at - 2048, c.before);
        const double after_at_change =
            place_line(changed_at + rate / 10 + size, changed_at + rate / 4, c.after);
        const auto place = [&](double at, double at_change, TPlaybackSpeed speed)
        { return at_change + (at - changed_at) * 1000.0 / rate / speed.divisor; };
        std::size_t cut = changed_at - rate / 10;
        for (; cut < changed_at + rate / 10; cut += 32)
        {
            const double hz = crossing_hz(heard, cut - 128, 256);
            const double before_hz =
                glide_hz_heard_of(place(cut, before_at_change, c.before), c.before);
            const double after_hz =
                glide_hz_heard_of(place(cut, after_at_change, c.after), c.after);
            if (std::abs(hz - after_hz) < std::abs(hz - before_hz))
                break;
        }
        RecordProperty("change_heard_after_frames_" + std::to_string(case_number),
                       std::to_string(static_cast<std::ptrdiff_t>(cut - changed_at)));
        const double jump_ms =
            place(cut, after_at_change, c.after) - place(cut, before_at_change, c.before);
        RecordProperty("change_place_jump_ms_" + std::to_string(case_number),
                       std::to_string(jump_ms));
        EXPECT_LE(cut, changed_at + rate / 10);
        EXPECT_NEAR(jump_ms, 0.0, 4.0);
        for (std::size_t i = 1; i < returns.size(); ++i)
        {
            EXPECT_NEAR(static_cast<double>(returns[i] - returns[i - 1]) / rate,
                        (loop_to - loop_from) / 1000.0 * c.after.divisor, 0.020);
        }
    }
}

} // namespace
} // namespace velmora
