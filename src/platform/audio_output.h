#pragma once
// The program's one sound output: 44100 Hz, 2 channels, signed 16-bit samples, fed from a ring
// buffer that a producer thread (a file decoder, a CD reader) fills. Only one stream plays at a
// time; starting one stops the stream that was playing. The output is opened on first use and
// stays open while a stream plays; after a few seconds with nothing playing it is closed again,
// so an idle program holds no sound device and a later open chooses the driver anew
// (SDL_AUDIODRIVER) and the device chosen in the options (by name, the default when it is gone).
//
// The program's own output volume (see output_volume.h) is applied to every sample here.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

inline constexpr int AUDIO_sample_rate = 44100;
inline constexpr int AUDIO_channels = 2;
// The settings key (section GENERAL) holding the chosen output device's name; empty or missing:
// the desktop's default.
inline constexpr const char* AUDIO_output_device_key = "Sound Output Device";

class TAudioOutput;

// A single-producer, single-consumer ring of stereo frames (one frame = 2 samples).
class TAudioRing
{
  public:
    explicit TAudioRing(std::size_t capacity_frames);
    // Producer side: copies as many frames as fit; returns how many.
    std::size_t write(const std::int16_t* frames, std::size_t count);
    std::size_t free_frames() const;
    // The producer has handed over the last frame of the stretch.
    void mark_finished();
    // Consumer side: copies up to count frames; returns how many.
    std::size_t read(std::int16_t* frames, std::size_t count);
    std::size_t queued_frames() const;
    bool finished() const;
    // Empties the ring (only while neither side runs).
    void reset();
    // Frames read and written since the reset.
    std::size_t read_count() const;
    std::size_t write_count() const;
    // Producer side, while the consumer does not run (TAudioOutput::hold_device): copies up to
    // count of the frames queued from frame from on (counted since the reset, not before the
    // first unread one) without taking them; returns how many.
    std::size_t peek(std::size_t from, std::int16_t* frames, std::size_t count) const;
    // Producer side, while the consumer does not run: the frames queued from frame from on are
    // taken back, to be written anew; the stretch is no longer finished.
    void take_back(std::size_t from);

  private:
    std::vector<std::int16_t> samples_;
    std::size_t capacity_;
    std::atomic<std::size_t> read_index_{0};
    std::atomic<std::size_t> write_index_{0};
    std::atomic<bool> finished_{false};
};

// What a playing stream tells and is told. The output drains the ring; frames_played counts
// the frames that the sound device has been given, and is what positions are computed from.
class TAudioStream
{
  public:
    explicit TAudioStream(std::size_t capacity_frames = AUDIO_sample_rate);
    // A stream that goes while it plays is stopped first, so the device never reads from it.
    ~TAudioStream();
    TAudioStream(const TAudioStream&) = delete;
    TAudioStream& operator=(const TAudioStream&) = delete;
    TAudioRing& ring() { return ring_; }
    // Frames handed to the device since the stream was started.
    std::uint64_t frames_played() const { return frames_played_.load(); }
    // The ring ran empty after the producer finished: the stretch has been played out.
    bool played_out() const { return played_out_.load(); }

  private:
    friend class TAudioOutput;
    TAudioRing ring_;
    // The output that last started the stream, or none.
    std::atomic<TAudioOutput*> output_{nullptr};
    std::atomic<std::uint64_t> frames_played_{0};
    std::atomic<bool> played_out_{false};
};

class TAudioOutput
{
  public:
    // The program's output.
    static TAudioOutput& instance();
    // Opens the device when it is not open. 0 or an error code of mci::error (266 when no
    // driver can be opened, 326 when the device takes no 16-bit stereo sound).
    int open();
    // Loads the sound driver without opening the device, so that nothing plays or waits on the
    // device until the first stream starts: 0, or 266 when no driver can be loaded.
    int load_driver();
    // Closes the device and lets the driver go now unless a stream is playing (at the end of
    // the program, or to make the next open read SDL_AUDIODRIVER again).
    void close();
    // Makes the stream the one that plays (the stream stays the caller's; destroying it stops
    // it). Waits until the first frame has been handed to the device or
    // the stream has nothing to play. 0, or the error of open(), or mci::error::hardware when
    // the device stopped taking sound.
    int start(TAudioStream& stream);
    // The stream stops being played (no effect when it is not the playing one). Returns when the
    // device no longer reads from it.
    void stop(TAudioStream& stream);
    // Runs change while the device reads from no ring (briefly: the device waits meanwhile).
    void hold_device(const std::function<void()>& change);
    bool is_playing(const TAudioStream& stream) const;
    // The playback devices of the current driver, by name (none when no driver opens).
    std::vector<std::string> devices();
    // The device to play on, by name; empty for the desktop's default. A device the driver does
    // not offer when the output opens is left for the default, without a word. The output is
    // closed now when nothing plays, so the next sound goes to the chosen device.
    void choose_device(const std::string& name);
    std::string chosen_device() const;
    // The name of the device the output plays on: the chosen device while the driver offers it,
    // else the default's name (empty when the driver does not tell it).
    std::string playing_device();
    // Device latency: frames handed to the device that it has not yet made audible (one
    // period of the device; 0 while it is closed).
    int latency_frames() const;

  private:
    TAudioOutput();
    ~TAudioOutput();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora
