/*
 * Computes sonograms of synthetic sounds whose spectrum is known beforehand and compares columns,
 * bins and levels with values worked out by hand. Most tests write a wave file, run it through
 * computed(), which expects success, and look at the loudest bin of the columns. The others cover
 * a stretch of a file, a track of a CD image, a wave cut off in the middle, and input that has to
 * be refused. The expected numbers rest on 44100 Hz sound and the default frames of 512 samples,
 * 128 apart.
 */
#include "platform/cd_drive.h"
#include "sonogram/sonogram.h"
#include "sonogram_support.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

class SonogramTest : public testing::Test
{
  protected:
    std::string write_wave(const std::string& name, const writers::TSamples& samples)
    {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(writers::write_pcm_wave(path, samples));
        return path;
    }
    // A failure is only recorded, as gtest's ASSERT needs a void function; the caller then goes on
    // with whatever the sonogram holds.
    static TSonogram computed(const TSonogramSource& source, const TSonogramParams& params = {})
    {
        TSonogram sonogram;
        EXPECT_EQ(compute_sonogram(source, params, nullptr, sonogram), TSonogramOutcome::done);
        return sonogram;
    }
    test::TempDir dir_;
};

TEST_F(SonogramTest, FullScaleToneIsLevel255OnItsBinInEveryColumn)
{
    const TSonogram sonogram =
        computed(TSonogramSource::sound_file(write_wave("tone.wav", test::tone(3000, 1000))));
    // 1 s at 44100 Hz in frames of 512 samples, 128 apart.
    EXPECT_EQ(sonogram.columns, (44100 - 512) / 128 + 1);
    // A frame of 512 real samples gives 512 / 2 + 1 bins, from 0 Hz up to half the sample rate.
    EXPECT_EQ(sonogram.bins, 257);
    EXPECT_DOUBLE_EQ(sonogram.hz_per_bin, 44100.0 / 512);
    EXPECT_DOUBLE_EQ(sonogram.seconds_per_column, 128.0 / 44100);
    EXPECT_FALSE(sonogram.cut_short);
    EXPECT_EQ(sonogram.decodable_columns, sonogram.columns);
    // 3000 / 86.13 = 34.8, so with the tolerance of 1.0 only bins 34 and 35 pass.
    const double tone_bin = 3000 / sonogram.hz_per_bin;
    for (int column = 0; column < sonogram.columns; ++column)
    {
        const int loudest = sonogram.loudest_bin(column);
        ASSERT_NEAR(loudest, tone_bin, 1.0) << "column " << column;
        // The tone falls between two bins, so its peak may lie slightly under full scale.
        ASSERT_NEAR(sonogram.level(column, loudest), 255, 2) << "column " << column;
    }
    // Far from the tone, the Hann window's leakage lies below the floor.
    EXPECT_EQ(sonogram.level(sonogram.columns / 2, 200), 0);
}

TEST_F(SonogramTest, LevelsAreOnTheFixedScaleOfDecibels)
{
    // -30 dBFS is two thirds of the way from -90 to 0; -45 dBFS with a floor of -60 is a quarter.
    struct Case
    {
        double amplitude;
        int floor_db;
        int level;
    };
    // The level is the height above the floor as a share of 255. For -30 dB over a floor of -90
    // that is 60 / 90 * 255 = 170; for -45 dB over -60 it is 15 / 60 * 255 = 63.75, rounded to 64.
    // The amplitude is 10 to the power dB / 20.
    for (const Case& c :
         {Case{std::pow(10.0, -30 / 20.0), -90, 170}, Case{std::pow(10.0, -45 / 20.0), -60, 64}})
    {
        TSonogramParams params;
        params.floor_db = c.floor_db;
        const TSonogram sonogram = computed(TSonogramSource::sound_file(write_wave(
                                                "quiet.wav", test::tone(3000, 500, c.amplitude))),
                                            params);
        // The middle column, well away from the start and end of the tone.
        const int column = sonogram.columns / 2;
        EXPECT_NEAR(sonogram.level(column, sonogram.loudest_bin(column)), c.level, 2)
            << c.amplitude << " " << c.floor_db;
    }
}

TEST_F(SonogramTest, LoudestBinFollowsASweep)
{
    const TSonogram sonogram = computed(
        TSonogramSource::sound_file(write_wave("sweep.wav", test::sweep(1000, 8000, 2000))));
    // Two seconds give (88200 - 512) / 128 + 1 = 686 columns. The check keeps the loop below from
    // passing on an almost empty sonogram.
    ASSERT_GT(sonogram.columns, 600);
    for (int column = 0; column < sonogram.columns; ++column)
    {
        // A column stands for its whole frame, so the sweep is read at the frame's centre, 256
        // samples after its start.
        const double middle = column * sonogram.seconds_per_column + 256.0 / 44100;
        // The sweep rises 7000 Hz in 2 s. Column 344 has its centre at 1.004 s, where the sweep is
        // at about 4515 Hz, that is bin 52.4. Within one frame it moves only some 41 Hz, less than
        // half a bin.
        const double frequency = 1000 + 7000 * middle / 2.0;
        ASSERT_NEAR(sonogram.loudest_bin(column), frequency / sonogram.hz_per_bin, 1.0)
            << "column " << column;
    }
}

TEST_F(SonogramTest, SilenceIsLevelZero)
{
    writers::TSamples silence;
    // Two values for each moment, left and right, so this is one second.
    silence.data.assign(2 * 44100, 0);
    const TSonogram sonogram =
        computed(TSonogramSource::sound_file(write_wave("silence.wav", silence)));
    // Without columns the comparison below would hold trivially, 0 against 0.
    ASSERT_GT(sonogram.columns, 0);
    EXPECT_EQ(std::count(sonogram.levels.begin(), sonogram.levels.end(), 0),
              static_cast<std::ptrdiff_t>(sonogram.levels.size()));
}

TEST_F(SonogramTest, StretchOfAFileStartsAndEndsWhereAsked)
{
    // Half a second of silence, then half a second of tone: from 500 ms on only the tone.
    writers::TSamples samples;
    // 22050 stereo frames, half a second.
    samples.data.assign(2 * 22050, 0);
    const writers::TSamples loud = test::tone(3000, 500);
    samples.data.insert(samples.data.end(), loud.data.begin(), loud.data.end());
    const std::string path = write_wave("half.wav", samples);
    const TSonogram stretch = computed(TSonogramSource::sound_file(path, 500, 300));
    // 300 ms are 13230 samples, which give 12718 / 128 + 1 = 100 columns in whole numbers.
    EXPECT_EQ(stretch.columns, (300 * 441 / 10 - 512) / 128 + 1);
    // A start well before 500 ms would put silent frames first, and these would fail here.
    for (int column = 0; column < stretch.columns; ++column)
        ASSERT_GE(stretch.level(column, stretch.loudest_bin(column)), 250);
}

TEST_F(SonogramTest, AudioCdStretchGivesWhatTheSameSamplesInAFileGive)
{
    const writers::TSamples first = test::tone(440, 1000, 0.5);
    const writers::TSamples second = writers::synthesise_call(writers::TCallKind::trill, 2000, 7);
    const std::string cue = dir_.file("disc.cue");
    // Track 2 is the one read below, behind a first track with a different sound, so the start has
    // to count from the track and not from the disc.
    ASSERT_TRUE(writers::write_cd_image(cue, dir_.file("disc.bin"), {{first}, {second}}));
    // 400 ms and 1200 ms are whole sectors (30 and 90), as the audio-CD player plays.
    const TSonogram from_disc = computed(TSonogramSource::audio_cd(cue, 2, 400, 1200));
    // 30 sectors of 588 samples are 17640 samples, exactly 400 ms. Both sources therefore start on
    // the same sample, and the levels can be compared for equality instead of within a tolerance.
    const TSonogram from_file =
        computed(TSonogramSource::sound_file(write_wave("track2.wav", second), 400, 1200));
    EXPECT_EQ(from_disc.columns, (1200 * 441 / 10 - 512) / 128 + 1);
    EXPECT_EQ(from_disc.columns, from_file.columns);
    EXPECT_FALSE(from_disc.cut_short);
    EXPECT_TRUE(from_disc.levels == from_file.levels);
    // Two silent sonograms would be equal too; this shows that there was sound to compare.
    EXPECT_GT(*std::max_element(from_disc.levels.begin(), from_disc.levels.end()), 150);

    TSonogram none;
    // The image has only two tracks.
    EXPECT_EQ(compute_sonogram(TSonogramSource::audio_cd(cue, 3, 0, 0), {}, nullptr, none),
              TSonogramOutcome::no_samples);
}

TEST_F(SonogramTest, TruncatedWaveGivesItsDecodableColumnsAndTheEndMark)
{
    const std::string path = write_wave("cut.wav", test::tone(3000, 2000));
    // The header still says 2 s; about 1 s of data is left.
    std::filesystem::resize_file(path, 44 + 44100 * 4);
    const TSonogram sonogram = computed(TSonogramSource::sound_file(path));
    EXPECT_TRUE(sonogram.cut_short);
    // The column count follows the length in the header, 686, while decodable_columns follows the
    // data that is left, about 341.
    EXPECT_EQ(sonogram.columns, (88200 - 512) / 128 + 1);
    EXPECT_NEAR(sonogram.decodable_columns, (44100 - 512) / 128 + 1, 8);
    for (int column = 0; column < sonogram.columns; ++column)
    {
        const int loudest = sonogram.level(column, sonogram.loudest_bin(column));
        // Here loudest is a level, not a bin. The 8 columns before the end mark are left
        // unchecked, because the mark itself is only expected to within 8; from the mark on,
        // everything has to be 0.
        if (column < sonogram.decodable_columns - 8)
        {
            ASSERT_GE(loudest, 250) << column;
        }
        else if (column >= sonogram.decodable_columns)
        {
            ASSERT_EQ(loudest, 0) << column;
        }
    }
}

TEST_F(SonogramTest, WhatCannotBeReadGivesNoSamples)
{
    const std::string garbage = dir_.write("garbage.wav", std::string(5000, '\x9c'));
    const std::string tone = write_wave("tone.wav", test::tone(3000, 200));
    TSonogramParams odd_size;
    // Not a power of two. The tone file itself is readable, so this case can fail only because of
    // the parameters.
    odd_size.fft_size = 500;
    struct Case
    {
        TSonogramSource source;
        TSonogramParams params;
    };
    for (const Case& c : {Case{TSonogramSource::sound_file(dir_.file("missing.wav")), {}},
                          Case{TSonogramSource::sound_file(garbage), {}},
                          Case{TSonogramSource::audio_cd(dir_.file("missing.cue"), 1, 0, 0), {}},
                          Case{TSonogramSource::sound_file(tone), odd_size}})
    {
        TSonogram sonogram;
        // Unreadable input and unusable parameters are reported with the same outcome.
        EXPECT_EQ(compute_sonogram(c.source, c.params, nullptr, sonogram),
                  TSonogramOutcome::no_samples)
            << c.source.path;
    }
}

} // namespace
} // namespace velmora
