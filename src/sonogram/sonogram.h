#pragma once
// A sonogram: the short-time spectrum of a recording's stretch, as levels 0..255 of a fixed range
// of decibels below full scale, so a colour means the same level in every recording.
//
// What is computed: the stretch is decoded to 44100 Hz, its two channels averaged to one, cut
// into frames of fft_size samples that start hop_samples() apart, each weighed with a Hann
// window and transformed (FFmpeg's real FFT). A bin's level is its magnitude in dB relative to
// that of a full-scale sine on that bin (0 dBFS), mapped linearly from floor_db (level 0) to
// 0 dBFS (level 255); quieter bins are 0, louder ones 255.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora
{

inline constexpr int SON_sample_rate = 44100;

struct TSonogramParams
{
    int fft_size = 512;       // a power of two from 64 to 8192
    int overlap_percent = 75; // 0..95: how much of a frame the next one shares
    int floor_db = -90;       // the level of 0; -200..-10

    int hop_samples() const;
    int bins() const { return fft_size / 2 + 1; }
    // The sizes are in range; requests with other values give no sonogram.
    bool valid() const;
    bool operator==(const TSonogramParams&) const = default;
};

// Where a sonogram's samples come from: a stretch of a sound file, or of a track of an audio CD
// (a drive's device path or a CD image that stands in for one, as CD_audio_drives() lists them).
struct TSonogramSource
{
    enum class TKind
    {
        sound_file,
        audio_cd,
    };
    TKind kind = TKind::sound_file;
    std::string path;  // the sound file, or the drive or CD image
    int track = 0;     // audio CDs: 1-based
    int start_ms = 0;  // into the file, or into the track
    int length_ms = 0; // 0 or less: to the end of the file or track

    static TSonogramSource sound_file(std::string path, int start_ms = 0, int length_ms = 0);
    static TSonogramSource audio_cd(std::string drive, int track, int start_ms, int length_ms);
};

struct TSonogram
{
    int columns = 0;
    int bins = 0;
    // Column after column: level(column, bin) = levels[column * bins + bin]; bin 0 is 0 Hz.
    std::vector<std::uint8_t> levels;
    double seconds_per_column = 0; // the start of column c lies c * seconds_per_column in
    double hz_per_bin = 0;         // bin b is the frequency b * hz_per_bin
    // A stretch whose data ended before its end (a damaged or truncated file, an unreadable
    // sector): cut_short, and the columns from decodable_columns on are 0 (no data). Otherwise
    // decodable_columns == columns.
    bool cut_short = false;
    int decodable_columns = 0;

    std::uint8_t level(int column, int bin) const
    {
        return levels[static_cast<std::size_t>(column) * static_cast<std::size_t>(bins) +
                      static_cast<std::size_t>(bin)];
    }
    // The bin of the highest level in the column (the lowest such bin).
    int loudest_bin(int column) const;
    // What the sonogram takes in memory, for the cache's bound.
    std::size_t bytes() const { return sizeof(TSonogram) + levels.size(); }
};

// What a computation reports while it runs: called after every piece of samples with the
// share done (0..1); false stops it.
using TSonogramProgress = std::function<bool(double done)>;

enum class TSonogramOutcome
{
    done,
    stopped,    // the progress callback asked to stop
    no_samples, // the source cannot be opened or read at all, or the parameters are invalid
};

// Decodes and transforms on the calling thread (the service runs it on its workers).
TSonogramOutcome compute_sonogram(const TSonogramSource& source, const TSonogramParams& params,
                                  const TSonogramProgress& progress, TSonogram& result);

} // namespace velmora
