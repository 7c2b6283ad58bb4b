// The sound decoder: its length is what decoding the whole file gives, a stretch decoded after a
// seek is the same as that stretch of the whole, and MPEG frames are found by their headers.

#include "platform/media_decoder.h"
#include "platform/decoding/media_decoder_mpeg_frames.h"
#include "platform/media_devices.h"
#include "support/case_names.h"
#include "support/test_support.h"
#include "writers/sound_writers.h"

// FFmpeg's headers are plain C without linkage guards, so outside this block the calls would look
// for C++ names and fail to link.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// What decoding the whole file gives, in samples: FFmpeg's own decoding loop, with the skips and
// trims the file asks for.
std::int64_t samples_in_file(const std::string& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return -1;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
    // Packet timestamps count in the stream's time base, and the decoder learns that unit here.
    codec->pkt_timebase = format->streams[index]->time_base;
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::int64_t total = 0;
    bool input = true;
    while (true)
    {
        // Frames are taken out before more input is sent, because one packet can give none, one or
        // several frames.
        const int r = avcodec_receive_frame(codec, frame);
        if (r == 0)
        {
            // nb_samples counts per channel, so the total compares directly with length_samples().
            total += frame->nb_samples;
            continue;
        }
        // EAGAIN asks for more input. The loop ends on any other code, which includes the end of
        // the stream, and on EAGAIN once the input has run out.
        if (r != AVERROR(EAGAIN) || !input)
            break;
        if (av_read_frame(format, packet) < 0)
        {
            input = false;
            // A null packet starts draining, so frames still held inside the decoder come out and
            // are counted.
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        // Packets of other streams, such as a cover picture, are dropped.
        if (packet->stream_index == index)
            avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return total;
}

// Gives the sound from one sample up to but not including the other, as interleaved stereo. Each
// decode call appends to the same vector until it returns false. As start() sets the position
// anew, one decoder can serve many stretches.
std::vector<std::int16_t> decode_stretch(TSoundDecoder& decoder, std::int64_t from, std::int64_t to)
{
    decoder.start(from, to);
    std::vector<std::int16_t> out;
    while (decoder.decode(out))
    {
    }
    return out;
}

// One row of the parameter table. The file name's extension belongs to the kind, and write makes
// the fixture under that name.
struct Kind
{
    const char* name;
    const char* file;
    bool (*write)(const std::string&, const writers::TSamples&);
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Kind. Failure
// messages then show the name and not the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// Default arguments are not part of a function's type, so a writer that takes more than two
// arguments needs a wrapper to fit Kind::write.
bool mp3_in_wave(const std::string& path, const writers::TSamples& s)
{
    return writers::write_mp3_in_wave(path, s);
}
bool mp3_with_tags(const std::string& path, const writers::TSamples& s)
{
    return writers::write_mp3(path, s, 128, true, true);
}
bool mp3_low_rate(const std::string& path, const writers::TSamples& s)
{
    return writers::write_mp3(path, s, 32);
}

const Kind kinds[] = {
    {"PcmWave", "a.wav", &writers::write_pcm_wave},
    {"Mp3InWave", "b.wav", &mp3_in_wave},
    {"Mp3", "c.mp3", &mp3_with_tags},
    {"Mp3At32kbits", "d.mp3", &mp3_low_rate},
    {"Wma", "e.wma", &writers::write_wma},
};

class EachKind : public testing::TestWithParam<Kind>
{
  protected:
    // A failed assertion here keeps the test body from running, so the tests can use decoder_
    // without checking it.
    void SetUp() override
    {
        path_ = dir_.file(GetParam().file);
        ASSERT_TRUE(
            GetParam().write(path_, writers::synthesise_call(writers::TCallKind::sweep, 2500, 3)));
        int error = -1;
        decoder_ = TSoundDecoder::open(path_, false, error);
        ASSERT_EQ(error, mci::error::none);
        ASSERT_TRUE(decoder_);
        ASSERT_EQ(decoder_->sample_rate(), 44100);
    }
    test::TempDir dir_;
    std::string path_;
    // Declared after dir_ and so destroyed before it: the decoder is gone when the temporary
    // folder is removed.
    std::unique_ptr<TSoundDecoder> decoder_;
};

// Checks the stated length twice: against FFmpeg's own loop, and against what this decoder gives
// when asked for all of it.
TEST_P(EachKind, LengthIsWhatDecodingTheWholeFileGives)
{
    EXPECT_EQ(decoder_->length_samples(), samples_in_file(path_));
    const auto all = decode_stretch(*decoder_, 0, decoder_->length_samples());
    EXPECT_EQ(static_cast<std::int64_t>(all.size()) / 2, decoder_->length_samples());
    EXPECT_TRUE(decoder_->reached_end());
}

TEST_P(EachKind, AStretchAfterASeekIsThatStretchOfTheWhole)
{
    const std::int64_t length = decoder_->length_samples();
    const auto all = decode_stretch(*decoder_, 0, length);
    // The starts lie just after the beginning, on both sides of the 1152-sample MPEG frame border,
    // and at places that match no border. The last gives a stretch from length - 5000 to length -
    // 590.
    for (const std::int64_t from : {std::int64_t{1}, std::int64_t{1151}, std::int64_t{1152},
                                    std::int64_t{30001}, length / 2 + 7, length - 5000})
    {
        const std::int64_t to = std::min(length, from + 4410);
        const auto stretch = decode_stretch(*decoder_, from, to);
        // This must stop the test on a wrong size, because std::equal below reads as many values
        // from the whole as the stretch holds.
        ASSERT_EQ(static_cast<std::int64_t>(stretch.size()), (to - from) * 2) << "from " << from;
        // The end meant here is that of the stretch asked for, not that of the file.
        EXPECT_TRUE(decoder_->reached_end());
        // Two values make one stereo frame, so a start at 1152 compares from index 2304 on.
        EXPECT_TRUE(std::equal(stretch.begin(), stretch.end(), all.begin() + from * 2))
            << "from " << from;
    }
}

INSTANTIATE_TEST_SUITE_P(TSoundDecoder, EachKind, testing::ValuesIn(kinds), test::CaseName{});

TEST(SoundDecoderTest, MonoAndOtherRatesComeOutAsStereoAt44100)
{
    test::TempDir dir;
    writers::TSamples mono = writers::synthesise_tone(1000.0, 1000, 22050, 1);
    ASSERT_TRUE(writers::write_pcm_wave(dir.file("mono.wav"), mono));
    int error = -1;
    auto decoder = TSoundDecoder::open(dir.file("mono.wav"), true, error);
    ASSERT_TRUE(decoder);
    // Length and rate are those of the file, not of the output: 22050 samples at 22050 Hz are one
    // second, which comes out as about 44100 frames.
    EXPECT_EQ(decoder->sample_rate(), 22050);
    EXPECT_EQ(decoder->length_samples(), 22050);
    EXPECT_EQ(decoder->samples_of_output_frames(44100), 22050);
    const auto out = decode_stretch(*decoder, 0, 22050);
    // Rate conversion may gain or lose a few frames at the ends, hence the margin of 64.
    EXPECT_NEAR(static_cast<double>(out.size()) / 2, 44100.0, 64.0);
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2)
    {
        EXPECT_EQ(out[i], out[i + 1]);
        loudest = std::max(loudest, std::abs(static_cast<int>(out[i])));
    }
    int loudest_in = 0;
    for (const std::int16_t s : mono.data)
        loudest_in = std::max(loudest_in, std::abs(static_cast<int>(s)));
    // The margin is 2 percent, so a mono sound spread over two channels at a reduced level, such
    // as 0.71 of the original, would fail.
    EXPECT_NEAR(loudest, loudest_in, loudest_in / 50); // both sides at the recording's level
}

TEST(MpegFramesTest, HeadersGiveFrameLengths)
{
    struct Case
    {
        std::uint8_t bytes[4];
        bool valid;
        int sample_rate;
        int samples;
        int frame_bytes;
    };
    // A frame of 1152 samples has 144 * bit rate / sample rate bytes, rounded down: 144 * 128000 /
    // 44100 gives 417, and padding adds one. With 576 samples the factor is 72, so 72 * 32000 /
    // 22050 gives 104.
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x00}, true, 44100, 1152, 417}, // MPEG-1, 128 kbit/s
        {{0xFF, 0xFB, 0x92, 0x00}, true, 44100, 1152, 418}, // padded
        {{0xFF, 0xFB, 0x14, 0x00}, true, 48000, 1152, 96},  // 32 kbit/s
        {{0xFF, 0xF3, 0x40, 0x00}, true, 22050, 576, 104},  // MPEG-2, 32 kbit/s
        {{0xFF, 0xE3, 0x40, 0x00}, true, 11025, 576, 208},  // MPEG-2.5
        {{0xFF, 0xFD, 0x90, 0x00}, false, 0, 0, 0},         // layer 2
        {{0xFF, 0xFB, 0x00, 0x00}, false, 0, 0, 0},         // free format
        {{0xFF, 0xFB, 0xF0, 0x00}, false, 0, 0, 0},         // bad bitrate
        {{0xFF, 0xFB, 0x9C, 0x00}, false, 0, 0, 0},         // bad rate
        {{0xFF, 0xEB, 0x90, 0x00}, false, 0, 0, 0},         // reserved version
        {{0x49, 0x44, 0x33, 0x03}, false, 0, 0, 0},         // "ID3"
    };
    for (const Case& c : cases)
    {
        TMpegFrameHeader h;
        ASSERT_EQ(MPEG_parse_frame_header(c.bytes, h), c.valid)
            << int(c.bytes[1]) << " " << int(c.bytes[2]);
        // The zeros in the rejected rows are fillers and are not compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(h.sample_rate, c.sample_rate);
        EXPECT_EQ(h.samples_per_frame, c.samples);
        EXPECT_EQ(h.frame_bytes, c.frame_bytes);
    }
}

TEST(MpegFramesTest, FindsEveryFrameAcrossDamageAndStopsAtATag)
{
    const auto frames =
        writers::encode_mp3_frames(writers::synthesise_call(writers::TCallKind::croak, 1000, 5));
    std::vector<std::size_t> offsets;
    // Walks the encoder's output from header to header, which gives the true offsets to compare
    // with later. The condition keeps the four header bytes inside the data.
    for (std::size_t at = 0; at + 4 <= frames.size();)
    {
        TMpegFrameHeader h;
        ASSERT_TRUE(MPEG_parse_frame_header(&frames[at], h));
        offsets.push_back(at);
        at += static_cast<std::size_t>(h.frame_bytes);
    }
    // One second holds about 38 frames of 26.1 ms, so offsets[10] below exists with plenty of
    // frames after it.
    ASSERT_GT(offsets.size(), 30u);
    // Junk between the 10th and 11th frames, a tag at the end, the last frame cut short.
    const std::size_t junk_at = offsets[10];
    std::string file(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(junk_at));
    // The filler holds no 0xFF byte, so nothing in it can pass for the start of a frame.
    file += std::string(333, '\x55');
    file.append(frames.begin() + static_cast<std::ptrdiff_t>(junk_at), frames.end());
    // The end of the last frame, taken before the 128 bytes of the tag are added.
    const std::size_t cut = file.size();
    file += "TAG" + std::string(125, ' ');

    test::TempDir dir;
    const std::string path = dir.write("frames.mp3", file);
    TMpegFrames found;
    ASSERT_TRUE(MPEG_find_frames(path, 0, static_cast<std::int64_t>(file.size()), found));
    EXPECT_EQ(found.sample_rate, 44100);
    EXPECT_EQ(found.samples_per_frame, 1152);
    ASSERT_EQ(found.offsets.size(), offsets.size());
    EXPECT_EQ(found.offsets[9], static_cast<std::int64_t>(offsets[9]));
    // Frames before the junk keep their offsets, and those after it move by its 333 bytes.
    EXPECT_EQ(found.offsets[10], static_cast<std::int64_t>(junk_at + 333));
    // The last frame, cut by the end of the stretch, is not counted.
    TMpegFrames short_of_end;
    // One byte less than the last frame needs, so exactly one frame goes missing.
    ASSERT_TRUE(MPEG_find_frames(path, 0, static_cast<std::int64_t>(cut) - 1, short_of_end));
    EXPECT_EQ(short_of_end.offsets.size(), offsets.size() - 1);
    TMpegFrames none;
    // Offset 1 lies inside the first frame. A stretch that does not begin with a frame header is
    // refused, though good frames follow.
    EXPECT_FALSE(MPEG_find_frames(path, 1, static_cast<std::int64_t>(file.size()), none));
}

} // namespace
} // namespace velmora
