#pragma once
// Sound files for the demo collection and the tests: synthesised calls and the writers of every
// sound-file kind the collections hold (PCM WAVE, WAVE holding MP3 data, MP3, WMA) and of an
// audio-CD image (CUE/BIN). Encoding goes through libavcodec (LAME for MP3, the WMA encoder).

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::writers
{

// Interleaved stereo 16-bit samples at 44100 Hz.
struct TSamples
{
    int sample_rate = 44100;
    int channels = 2;
    std::vector<std::int16_t> data;
    int frame_count() const { return static_cast<int>(data.size()) / channels; }
};

enum class TCallKind
{
    sweep, // a rising or falling whistle
    trill, // fast repeated notes
    croak, // low pulsed rasp
};

// A field-recording-like call: the call repeated with silence between, over a little noise.
// The same seed gives the same samples.
TSamples synthesise_call(TCallKind kind, int length_ms, std::uint32_t seed);
// A sine of the given frequency (handy for exact-sample tests).
TSamples synthesise_tone(double frequency, int length_ms, int sample_rate = 44100,
                         int channels = 2);

// Each writer returns false (and writes no file) when it cannot write the path.
bool write_pcm_wave(const std::string& path, const TSamples& samples);
// A WAVE file (format tag 85) holding MPEG-1 layer 3 frames; extra chunks (for example "LIST")
// between "fmt " and "data" when asked.
bool write_mp3_in_wave(const std::string& path, const TSamples& samples, int bitrate_kbps = 128,
                       bool with_list_chunk = false);
// A bare MP3 stream, optionally behind an ID3 version 2 tag and before an ID3 version 1 tag.
bool write_mp3(const std::string& path, const TSamples& samples, int bitrate_kbps = 128,
               bool id3v2 = false, bool id3v1 = false);
// The MPEG frames alone, as write_mp3 makes them, in memory.
std::vector<std::uint8_t> encode_mp3_frames(const TSamples& samples, int bitrate_kbps = 128);
// A WMA (version 2) file in an ASF container.
bool write_wma(const std::string& path, const TSamples& samples);
// The file of a recording of the given sound-file kind (0..7), as the collection names it.
bool write_sound_file_of_kind(const std::string& path, int kind, const TSamples& samples);

// An audio-CD image: "<base>.cue" and "<base>.bin", one audio track per entry. The BIN holds
// the tracks one after the other, each padded to whole sectors.
struct TCdImageTrack
{
    TSamples samples; // 44100 Hz stereo
};
bool write_cd_image(const std::string& cue_path, const std::string& bin_path,
                    const std::vector<TCdImageTrack>& tracks);
// A track of the given length in whole sectors of silence-with-a-tone, quick to make for big
// track counts.
TCdImageTrack cd_track_of_length(int length_ms, double frequency = 440.0);
// The disc signature of the tracks: the count, then ";" and each of the first 25 tracks' length
// in whole seconds (frames dropped).
std::string cd_image_signature(const std::vector<TCdImageTrack>& tracks);

} // namespace velmora::writers
