// The sound output: its ring, one stream at a time, the volume it applies, a device that went
// away, and a system without a sound output.

#include "media_test_support.h"
#include "platform/audio_output.h"
#include "platform/media_devices.h"
#include "platform/output_volume.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <thread>

namespace velmora
{
namespace
{
using test::wait_until;

// Consecutive values across both channels, so a lost, repeated or swapped sample shows up. With
// first = 1, frame 0 holds 1 and 2, and frame 3 holds 7 and 8.
std::vector<std::int16_t> counting_frames(std::size_t frames, std::int16_t first = 1)
{
    std::vector<std::int16_t> samples(frames * AUDIO_channels);
    std::iota(samples.begin(), samples.end(), first);
    return samples;
}

// A stream holding the frames, all of them handed over.
void fill(TAudioStream& stream, const std::vector<std::int16_t>& samples)
{
    stream.ring().reset();
    ASSERT_EQ(stream.ring().write(samples.data(), samples.size() / AUDIO_channels),
              samples.size() / AUDIO_channels);
    stream.ring().mark_finished();
}

TEST(AudioRingTest, KeepsOrderAcrossTheWrapAndTakesNoMoreThanItsCapacity)
{
    TAudioRing ring(5);
    const auto first = counting_frames(7, 1);
    EXPECT_EQ(ring.write(first.data(), 7), 5u);
    EXPECT_EQ(ring.free_frames(), 0u);
    std::vector<std::int16_t> out(20);
    ASSERT_EQ(ring.read(out.data(), 3), 3u);
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 6),
              std::vector<std::int16_t>(first.begin(), first.begin() + 6));
    const auto second = counting_frames(3, 100);
    EXPECT_EQ(ring.write(second.data(), 3), 3u); // wraps around the end
    ASSERT_EQ(ring.read(out.data(), 10), 5u);
    std::vector<std::int16_t> expected(first.begin() + 6, first.begin() + 10);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 10), expected);
    EXPECT_EQ(ring.queued_frames(), 0u);
}

TEST(AudioRingTest, FinishedUntilReset)
{
    TAudioRing ring(4);
    EXPECT_FALSE(ring.finished());
    ring.mark_finished();
    EXPECT_TRUE(ring.finished());
    const auto frames = counting_frames(2);
    ring.write(frames.data(), 2);
    ring.reset();
    EXPECT_FALSE(ring.finished());
    EXPECT_EQ(ring.queued_frames(), 0u);
    EXPECT_EQ(ring.free_frames(), 4u);
}

TEST(AudioOutputTest, PlaysAStreamOutAndCountsEveryFrame)
{
    TAudioStream stream(8192);
    fill(stream, counting_frames(4410));
    TAudioOutput& output = TAudioOutput::instance();
    ASSERT_EQ(output.start(stream), mci::error::none);
    EXPECT_GT(stream.frames_played(), 0u); // start returns once sound was handed over
    ASSERT_TRUE(wait_until([&] { return stream.played_out(); }));
    EXPECT_EQ(stream.frames_played(), 4410u);
    EXPECT_FALSE(output.is_playing(stream));
}

TEST(AudioOutputTest, AStartedStreamTakesTheOutputFromThePlayingOne)
{
    TAudioStream first(AUDIO_sample_rate * 2);
    TAudioStream second(AUDIO_sample_rate * 2);
    fill(first, counting_frames(AUDIO_sample_rate * 2));
    fill(second, counting_frames(AUDIO_sample_rate * 2));
    TAudioOutput& output = TAudioOutput::instance();
    ASSERT_EQ(output.start(first), mci::error::none);
    ASSERT_EQ(output.start(second), mci::error::none);
    EXPECT_FALSE(output.is_playing(first));
    EXPECT_TRUE(output.is_playing(second));
    const auto taken = first.frames_played();
    ASSERT_TRUE(wait_until([&] { return second.frames_played() > 3 * 1024; }));
    EXPECT_EQ(first.frames_played(), taken);
    output.stop(second);
    const auto played = second.frames_played();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(second.frames_played(), played);
    EXPECT_FALSE(output.is_playing(second));
}

// The sound server went away under an open output (a restarted server, an unplugged card): the
// device SDL gave is gone. The next play must open a device anew and play through it.
TEST(AudioOutputTest, TheNextPlayReopensAnOutputWhoseDeviceWentAway)
{
    TAudioOutput& output = TAudioOutput::instance();
    ASSERT_EQ(output.open(), mci::error::none);
    ASSERT_EQ(test::close_output_device_underneath(), 1) << "the output holds one device";

    TAudioStream stream(8192);
    fill(stream, counting_frames(4410));
    ASSERT_EQ(output.start(stream), mci::error::none);
    ASSERT_TRUE(wait_until([&] { return stream.played_out(); }));
    EXPECT_EQ(stream.frames_played(), 4410u);
    EXPECT_GT(output.latency_frames(), 0);
}

// A stream that goes while the device plays it (its player dropped without a stop) is no longer
// read: the sanitizer run catches a read of its freed ring, and the next stream plays.
TEST(AudioOutputTest, AStreamThatGoesWhilePlayingIsNoLongerRead)
{
    TAudioOutput& output = TAudioOutput::instance();
    {
        auto dropped = std::make_unique<TAudioStream>(AUDIO_sample_rate);
        fill(*dropped, counting_frames(AUDIO_sample_rate / 2));
        ASSERT_EQ(output.start(*dropped), mci::error::none);
        ASSERT_TRUE(output.is_playing(*dropped));
    }
    // Several periods of the device pass over the place the stream was.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TAudioStream next(8192);
    fill(next, counting_frames(4410));
    ASSERT_EQ(output.start(next), mci::error::none);
    ASSERT_TRUE(wait_until([&] { return next.played_out(); }));
    EXPECT_EQ(next.frames_played(), 4410u);
}

TEST(AudioOutputTest, AppliesTheVolumeOfEachChannel)
{
    test::TempDir dir;
    test::DiskCapture capture(dir.file("out.raw"));
    std::vector<std::int16_t> samples(2000 * AUDIO_channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((i % 2 ? -1 : 1) * (1000 + static_cast<int>(i)));
    ASSERT_EQ(GLB_set_output_volume(0x7FFF | (0xFFFFu << 16)), mci::error::none);
    TAudioStream stream(4096);
    fill(stream, samples);
    ASSERT_EQ(TAudioOutput::instance().start(stream), mci::error::none);
    ASSERT_TRUE(wait_until([&] { return stream.played_out(); }));
    GLB_set_output_volume(0xFFFFFFFF);

    std::vector<std::int16_t> expected = samples;
    for (std::size_t i = 0; i < expected.size(); i += 2)
        expected[i] = static_cast<std::int16_t>(expected[i] * 0x7FFF / 0xFFFF);
    const auto played = capture.samples();
    const auto at = test::find_run(played, expected);
    ASSERT_GE(at, 0) << "the scaled samples were not played";
    EXPECT_TRUE(test::silent_outside(played, static_cast<std::size_t>(at),
                                     static_cast<std::size_t>(at) + expected.size()));
}

TEST(OutputVolume, KeepsLeftAndRightAndTellsTheCaps)
{
    std::uint32_t volume = 0;
    ASSERT_EQ(GLB_set_output_volume(0x12345678), mci::error::none);
    ASSERT_EQ(GLB_get_output_volume(volume), mci::error::none);
    EXPECT_EQ(volume, 0x12345678u);
    GLB_set_output_volume(0xFFFFFFFF);

    TOutputDeviceCaps caps;
    caps.channels = 0;
    caps.supports_volume = false;
    EXPECT_EQ(GLB_output_device_caps(caps), mci::error::none);
    EXPECT_EQ(caps.channels, 2);
    EXPECT_TRUE(caps.supports_volume);
}

// Asking whether there is a sound output, as the program does at start, opens no device: an
// idle program holds none, starts no device thread and waits for none when it ends. The first
// stream opens the device.
TEST(AudioOutputTest, TellingTheSoundOutputOpensNoDeviceUntilAStreamStarts)
{
    TAudioOutput& output = TAudioOutput::instance();
    output.close();
    EXPECT_TRUE(GLB_has_sound_output());
    TOutputDeviceCaps caps;
    EXPECT_EQ(GLB_output_device_caps(caps), mci::error::none);
    EXPECT_TRUE(caps.supports_volume);
    EXPECT_EQ(output.latency_frames(), 0) << "a device was opened";

    TAudioStream stream(8192);
    fill(stream, counting_frames(4410));
    ASSERT_EQ(output.start(stream), mci::error::none);
    EXPECT_GT(output.latency_frames(), 0);
    ASSERT_TRUE(wait_until([&] { return stream.played_out(); }));
    output.close();
    EXPECT_EQ(output.latency_frames(), 0);
}

TEST(AudioOutputTest, ASystemWithoutSoundOutputSaysSo)
{
    TAudioOutput::instance().close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(GLB_has_sound_output());
    EXPECT_EQ(TAudioOutput::instance().open(), mci::error::cannot_load_driver);
    TOutputDeviceCaps caps;
    EXPECT_EQ(GLB_output_device_caps(caps), mci::error::cannot_load_driver);
    EXPECT_FALSE(caps.supports_volume);
    std::string text;
    EXPECT_TRUE(GLB_output_error_text(mci::error::cannot_load_driver, text));
    EXPECT_FALSE(text.empty());

    TAudioStream stream(16);
    EXPECT_EQ(TAudioOutput::instance().start(stream), mci::error::cannot_load_driver);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(GLB_has_sound_output());
}

// SDL's disk driver offers one device and writes a device it is told to open by name into a
// file of that name: a device name that is gone must not be opened, the default plays.
TEST(AudioOutputTest, AChosenDeviceThatIsGoneLeavesTheDefaultPlaying)
{
    test::TempDir dir;
    const std::string gone = dir.file("gone-device");
    {
        test::DiskCapture capture(dir.file("default.raw"));
        TAudioOutput& output = TAudioOutput::instance();
        const std::vector<std::string> devices = output.devices();
        ASSERT_EQ(devices.size(), 1u);
        output.choose_device(gone);
        EXPECT_EQ(output.chosen_device(), gone);
        EXPECT_EQ(output.playing_device(), ""); // the disk driver names no default

        const auto frames = counting_frames(2000, 5);
        TAudioStream stream(4096);
        fill(stream, frames);
        ASSERT_EQ(output.start(stream), mci::error::none);
        ASSERT_TRUE(wait_until([&] { return stream.played_out(); }));
        EXPECT_GE(test::find_run(capture.samples(), frames), 0);
        EXPECT_FALSE(std::filesystem::exists(gone));

        // A device the driver offers is the one that plays.
        output.choose_device(devices.front());
        EXPECT_EQ(output.playing_device(), devices.front());
        output.choose_device("");
    }
}

TEST(AudioOutputTest, TheDummyDriverOffersItsDevice)
{
    TAudioOutput::instance().close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<std::string> devices = TAudioOutput::instance().devices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_FALSE(devices.front().empty());
}

} // namespace
} // namespace velmora
