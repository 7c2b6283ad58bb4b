#pragma once
// Slowed-down playing: the stage between a producer's decoded frames and the output's ring. At
// "tape" speed the samples are resampled (libswresample), so they play slower and lower; with
// the pitch kept they are stretched in time by Rubber Band's finer engine in real-time mode. The
// stage hides the stretcher's start delay, so its first frame out is the first frame put in.
// Frames are the output's (44100 Hz, interleaved stereo, signed 16-bit). Used by one thread.

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora
{

enum class TPlaybackMode
{
    tape,       // slower and lower, as a tape played slowly
    keep_pitch, // slower at the same pitch
};

// How a device plays: at 1 / divisor of the recording's speed.
struct TPlaybackSpeed
{
    int divisor = 1;
    TPlaybackMode mode = TPlaybackMode::tape;

    friend bool operator==(const TPlaybackSpeed&, const TPlaybackSpeed&) = default;
};

// The divisors offered: 1, 2, 4 and 8.
bool PLAYBACK_is_offered_divisor(int divisor);

class TSpeedStage
{
  public:
    // The stage of the speed (one that copies at divisor 1; an offered divisor is expected,
    // another plays at 1).
    static std::unique_ptr<TSpeedStage> make(TPlaybackSpeed speed);
    virtual ~TSpeedStage() = default;

    // Output frames per input frame.
    virtual int divisor() const = 0;
    // Puts count frames in and appends what comes out to out.
    virtual void process(const std::int16_t* frames, std::size_t count,
                         std::vector<std::int16_t>& out) = 0;
    // The input has ended: appends the rest.
    virtual void finish(std::vector<std::int16_t>& out) = 0;
};

} // namespace velmora
