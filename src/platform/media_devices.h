#pragma once
// The media device service: what the players of recordings open, seek, play, stop and ask about.
// It speaks in the terms the players are written in (device types, time formats, status items,
// error codes), and does the work with FFmpeg (decoding sound files on a thread of their own),
// SDL2 (the sound output) and libcdio (audio CDs in drives and CD images). None of their headers
// appear here.
//
// Every call returns an error code: 0 for success, else one of mci_error. Positions and lengths
// are in the device's current time format.

#include "platform/speed_stage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

namespace mci
{
// Device types. The high 16 bits of an open's device type choose the device of that type
// (0 = the first): 516 + 65536 is the second audio-CD drive.
inline constexpr std::uint32_t devtype_any = 0; // chosen by the file's contents
inline constexpr std::uint32_t devtype_cd_audio = 516;
inline constexpr std::uint32_t devtype_wave_audio = 522;

// Time formats.
inline constexpr int format_milliseconds = 0;
inline constexpr int format_msf = 2;   // minutes, seconds, frames in bytes 0, 1, 2
inline constexpr int format_tmsf = 10; // track, minutes, seconds, frames in bytes 0 to 3

// Status items.
inline constexpr int status_length = 1;
inline constexpr int status_position = 2;
inline constexpr int status_number_of_tracks = 3;
inline constexpr int status_mode = 4;
inline constexpr int status_media_present = 5;
inline constexpr int status_track_type = 16385;

// Answers of status_mode.
inline constexpr std::uint32_t mode_not_ready = 524;
inline constexpr std::uint32_t mode_stop = 525;
inline constexpr std::uint32_t mode_play = 526;
inline constexpr std::uint32_t mode_seek = 528;
inline constexpr std::uint32_t mode_pause = 529;
inline constexpr std::uint32_t mode_open = 530;

// Answers of status_track_type.
inline constexpr std::uint32_t track_audio = 1088;
inline constexpr std::uint32_t track_other = 1089;

// Error codes. The players act on 266, 275, 296 and 326; the others are only shown.
namespace error
{
inline constexpr int none = 0;
inline constexpr int invalid_device_id = 257;
inline constexpr int unrecognized_keyword = 259;
inline constexpr int hardware = 262;
inline constexpr int invalid_device_name = 263;
inline constexpr int cannot_load_driver = 266;
inline constexpr int unsupported_function = 274;
inline constexpr int file_not_found = 275;
inline constexpr int device_not_ready = 276;
inline constexpr int outofrange = 282;
inline constexpr int must_use_shareable = 291;
inline constexpr int invalid_file = 296;
inline constexpr int bad_time_format = 293;
inline constexpr int no_element_allowed = 301;
inline constexpr int wave_outputs_unsuitable = 326;
} // namespace error
} // namespace mci

// A time in milliseconds into TMSF or MSF and back.
std::uint32_t mci_make_msf(int minutes, int seconds, int frames);
std::uint32_t mci_make_tmsf(int track, int minutes, int seconds, int frames);
inline int mci_msf_minute(std::uint32_t v)
{
    return static_cast<int>(v & 0xFF);
}
inline int mci_msf_second(std::uint32_t v)
{
    return static_cast<int>((v >> 8) & 0xFF);
}
inline int mci_msf_frame(std::uint32_t v)
{
    return static_cast<int>((v >> 16) & 0xFF);
}
inline int mci_tmsf_track(std::uint32_t v)
{
    return static_cast<int>(v & 0xFF);
}
inline int mci_tmsf_minute(std::uint32_t v)
{
    return static_cast<int>((v >> 8) & 0xFF);
}
inline int mci_tmsf_second(std::uint32_t v)
{
    return static_cast<int>((v >> 16) & 0xFF);
}
inline int mci_tmsf_frame(std::uint32_t v)
{
    return static_cast<int>((v >> 24) & 0xFF);
}

// One open device (a sound file or an audio-CD drive), as the service keeps it.
class TMediaDevice
{
  public:
    virtual ~TMediaDevice() = default;
    virtual int set_time_format(int format) = 0;
    // track 0: the item of the whole medium.
    virtual int status(int track, int item, std::uint32_t& value) = 0;
    // Returns as soon as the first sound has been handed to the output (or at once with an
    // error). A play of an empty range succeeds and ends at once.
    virtual int play(bool use_from, std::uint32_t from, bool use_to, std::uint32_t to) = 0;
    // Stops a playing device and moves to the position; the next play without from starts there.
    virtual int seek(std::uint32_t to) = 0;
    // Pauses: the position stays where the output was.
    virtual int stop() = 0;
    // Plays slower from the next play on, and at once when it plays (from where it is). A
    // device that plays at its own speed only answers unsupported_function.
    virtual int set_speed(const TPlaybackSpeed& speed);
    // Plays from..to over and over (a play from outside it starts at from), at once when it
    // plays; outofrange for a loop that is empty, reversed, too short to join or past the end.
    virtual int set_loop(std::uint32_t from, std::uint32_t to);
    // Ends the loop; a playing device plays on from where it is.
    virtual int clear_loop();
};

// The service. One per program (GLB_media_devices()); tests may make their own.
class TMediaDevices
{
  public:
    TMediaDevices();
    ~TMediaDevices();
    TMediaDevices(const TMediaDevices&) = delete;
    TMediaDevices& operator=(const TMediaDevices&) = delete;

    // Opens a device: a sound file (device type 522, or 0 to let the contents decide) or an
    // audio-CD drive (516 + ordinal * 65536; element empty). A shareable CD drive may be open
    // more than once. On success device_id is above 0.
    int open(std::uint32_t device_type, const std::string& element, bool shareable,
             std::uint32_t& device_id);
    int set_time_format(std::uint32_t device_id, int format);
    int status(std::uint32_t device_id, int track, int item, std::uint32_t& value);
    int play(std::uint32_t device_id, bool use_from, std::uint32_t from, bool use_to,
             std::uint32_t to);
    int seek(std::uint32_t device_id, std::uint32_t to);
    int stop(std::uint32_t device_id);
    int close(std::uint32_t device_id);
    int set_speed(std::uint32_t device_id, const TPlaybackSpeed& speed);
    int set_loop(std::uint32_t device_id, std::uint32_t from, std::uint32_t to);
    int clear_loop(std::uint32_t device_id);
    // The break key (Escape stops the playing device while the window has the focus) is not
    // offered: always answers unsupported_function.
    int set_break_key(std::uint32_t device_id, int virtual_key, std::uintptr_t window);

    // The number of audio-CD devices: the optical drives libcdio finds, then the CD images
    // named in the settings (see media_cd_images.h).
    int cd_audio_device_count();
    // The error's text; false (and an empty text) for a code the service does not know.
    static bool error_text(int code, std::string& text);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The program's service, made on first use.
TMediaDevices& GLB_media_devices();

// Whether a sound output can be had at all (SDL2's chosen driver loads). False on a machine
// without a sound card whose default driver fails: the program then says so once at start. The
// device itself is opened when something first plays.
bool GLB_has_sound_output();

} // namespace velmora
