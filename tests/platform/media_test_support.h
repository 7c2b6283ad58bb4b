#pragma once
// Helpers of the sound output and media device tests: bounded waits, and the "disk" sound driver
// that writes what the output plays to a file, to compare it with what should have played.

#include "platform/audio_output.h"
#include "platform/media_devices.h"
#include "support/test_support.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test
{

// True as soon as the condition holds; false when it still does not after the timeout.
inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// While it lives, the output plays into a file (after silence while nothing plays). The output is
// closed at both ends, so the driver is chosen anew.
class DiskCapture
{
  public:
    explicit DiskCapture(std::string path) : path_(std::move(path))
    {
        TAudioOutput::instance().close();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        // Milliseconds a period: about twice real time, leaving the decoder time to keep ahead.
        setenv("SDL_DISKAUDIODELAY", "12", 1);
    }
    ~DiskCapture()
    {
        TAudioOutput::instance().close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    DiskCapture(const DiskCapture&) = delete;
    DiskCapture& operator=(const DiskCapture&) = delete;

    // Closes the output (the driver writes out its file) and gives the interleaved samples.
    std::vector<std::int16_t> samples() const
    {
        TAudioOutput::instance().close();
        const std::string bytes = read_file(path_);
        std::vector<std::int16_t> out(bytes.size() / sizeof(std::int16_t));
        // Nothing played leaves no file: the output opens only for a sound.
        if (!out.empty())
            std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
        return out;
    }

  private:
    std::string path_;
};

// The sound server goes away under the open output (a restarted server, an unplugged card): the
// device SDL gave is closed behind the output's back. Gives how many devices were closed.
inline int close_output_device_underneath()
{
    int closed = 0;
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
        {
            SDL_CloseAudioDevice(id);
            ++closed;
        }
    return closed;
}

// Where the run of samples begins in the capture, or -1.
inline std::ptrdiff_t find_run(const std::vector<std::int16_t>& capture,
                               const std::vector<std::int16_t>& run)
{
    if (run.empty() || run.size() > capture.size())
        return -1;
    for (std::size_t at = 0; at + run.size() <= capture.size(); at += 2)
        if (std::equal(run.begin(), run.end(), capture.begin() + static_cast<std::ptrdiff_t>(at)))
            return static_cast<std::ptrdiff_t>(at);
    return -1;
}

// Whether the samples of the capture outside [begin, end) are all silence.
inline bool silent_outside(const std::vector<std::int16_t>& capture, std::size_t begin,
                           std::size_t end)
{
    for (std::size_t i = 0; i < capture.size(); ++i)
        if ((i < begin || i >= end) && capture[i] != 0)
            return false;
    return true;
}

// A sound file open on the service while it lives, and the answers it gives.
class OpenFile
{
  public:
    OpenFile(TMediaDevices& devices, std::uint32_t type, const std::string& path)
        : devices_(devices)
    {
        error = devices_.open(type, path, false, id);
    }
    ~OpenFile()
    {
        if (id != 0)
            devices_.close(id);
    }
    std::uint32_t status(int item) const
    {
        std::uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(devices_.status(id, 0, item, value), mci::error::none);
        return value;
    }
    std::uint32_t length() const { return status(mci::status_length); }
    std::uint32_t position() const { return status(mci::status_position); }
    bool playing() const { return status(mci::status_mode) == mci::mode_play; }

    int error = -1;
    std::uint32_t id = 0;

  private:
    TMediaDevices& devices_;
};

} // namespace velmora::test
