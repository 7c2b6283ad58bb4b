#pragma once
// The players of recordings: one stretch of a sound file or of a track of an audio CD, opened,
// played, paused, moved and asked for its position through the media device service. Positions
// and lengths are milliseconds from the start of the stretch.

#include "data/records.h"
#include "platform/speed_stage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora
{

class TMediaDevices;
class Tdata;

// Whether the disc in the drive may be played: (disc title, expected signature, signature read).
class TDiscCheck
{
  public:
    virtual ~TDiscCheck() = default;
    virtual bool confirm_disc(const std::string& title, const std::string& expected,
                              const std::string& actual) = 0;
};

class TMCIDevicePlayer
{
  public:
    // The service the player talks to; the program's own one by default.
    explicit TMCIDevicePlayer(TMediaDevices* devices = nullptr);
    virtual ~TMCIDevicePlayer();
    TMCIDevicePlayer(const TMCIDevicePlayer&) = delete;
    TMCIDevicePlayer& operator=(const TMCIDevicePlayer&) = delete;

    // Nobody is notified when playing ends: callers poll the position and the mode.
    virtual bool Play(bool from_start) = 0;
    virtual bool SeekTo(int ms);
    virtual bool GetPosition(int& ms) = 0;
    virtual bool Close();
    virtual bool IsReady() = 0;
    // Shows "<context> <code>: <the service's text>" (or "<context> Unknown Error <code>") as an
    // error with the program's caption.
    virtual void ReportError(const std::string& context, int error_code);

    // device_type: a mci device type, the device's ordinal in the high 16 bits. Missing,
    // unreadable and undecodable files (275, 296, 266) only set file_problem; other errors are
    // reported unless silent. A device this player still holds is closed first.
    bool OpenDevice(std::uint32_t device_type, const std::string& file_name, bool& file_problem,
                    bool silent, bool shareable);
    bool SetTimeFormat(int format);
    // track 0: the item of the whole medium.
    bool QueryStatus(int track, int item, std::uint32_t& value, bool silent);
    // Asks for Escape to stop the device while the window has the focus; false when the service
    // does not offer it (nothing else depends on it).
    bool SetBreakKey(std::uintptr_t window);
    // Returns when playing has started; positions in the device's current time format.
    bool PlayRange(bool use_from, bool use_to, std::uint32_t to, std::uint32_t from);
    // Pauses: true when stopped or not playing, false when no device is open or stopping failed
    // (the device is then closed).
    bool Stop();
    bool IsPlaying();
    // Plays slower from the next play on, at once while playing; false when the device plays at
    // its own speed only.
    bool SetSpeed(const TPlaybackSpeed& speed);
    // Plays from..to (milliseconds of the stretch, its end kept within it) over and over, at once
    // while playing; false when the device does not loop or the loop is empty or reversed.
    virtual bool SetLoop(int from_ms, int to_ms);
    bool ClearLoop();

    std::uint32_t device_id() const { return device_id_; }
    bool playing_flag() const { return playing_; }

  protected:
    bool SeekDevice(std::uint32_t position); // the plain seek of the base
    TMediaDevices& devices_;
    std::uint32_t device_id_ = 0;
    bool playing_ = false;
};

class TSoundFilePlayer : public TMCIDevicePlayer
{
  public:
    using TMCIDevicePlayer::TMCIDevicePlayer;
    // length: in the requested length, out the stretch's length (cut at the file's end). A file
    // that does not reach one second past the stretch start fails with file_problem, silently.
    bool OpenFile(const std::string& file_name, int stretch_start_ms, int& length_ms,
                  bool& file_problem);
    bool Play(bool from_start) override;
    bool SeekTo(int ms) override;
    bool GetPosition(int& ms) override;
    bool IsReady() override { return true; }
    bool SetLoop(int from_ms, int to_ms) override;

  protected:
    int total_length_ = 0;
    int stretch_start_ = 0;
    int stretch_end_ = 0;
    int current_position_ = 0;

  private:
    bool OpenAs(std::uint32_t device_type, const std::string& file_name, bool& file_problem);
};

class TCutPartFilePlayer : public TSoundFilePlayer
{
  public:
    using TSoundFilePlayer::TSoundFilePlayer;
    // The whole file is the stretch; length_ms becomes the file's length.
    bool OpenCutPartFile(const std::string& file_name, bool mp3_in_wave, int& length_ms,
                         bool& file_problem);
    // A WAVE file of MPEG layer-3 data that the sound output cannot take (326) offers to start
    // the codec installer beside the program and end the program.
    void ReportError(const std::string& context, int error_code) override;

  private:
    bool mp3_in_wave_ = false;
};

// The file name of the MPEG layer-3 codec installer, looked for in the program's folder.
inline constexpr const char* PLY_codec_installer = "l3codecx.exe";

class TAudioCDTrackPlayer : public TMCIDevicePlayer
{
  public:
    using TMCIDevicePlayer::TMCIDevicePlayer;
    ~TAudioCDTrackPlayer() override;
    // cd_device_number: 1-based. length: in the recording's length, out the stretch's length
    // (cut at the track's end). disc_check may be null (every disc is taken). The player keeps
    // the recording and reads it while it plays, so it must outlive the player's use of it: a
    // temporary is refused.
    bool OpenTrack(std::uintptr_t break_window, int cd_device_number, int& length_ms,
                   TDiscCheck* disc_check, const Tcutpart& recording);
    bool OpenTrack(std::uintptr_t break_window, int cd_device_number, int& length_ms,
                   TDiscCheck* disc_check, const Tcutpart&& recording) = delete;
    // Opens the drive only, shareable and without a break key (used to describe the disc in the
    // drive).
    bool OpenDrive(int cd_device_number, bool silent);
    // The track count, then ";" and the length in whole seconds of each of the first 25 tracks.
    bool ReadDiscSignature(std::string& signature, bool silent);
    bool Play(bool from_start) override;
    bool SeekTo(int ms) override;
    bool GetPosition(int& ms) override;
    bool Close() override;
    bool IsReady() override;
    bool SetLoop(int from_ms, int to_ms) override;

    // MSF (minutes, seconds, frames in bytes 0..2) to milliseconds.
    static int MSFToMs(std::uint32_t msf);
    // Milliseconds into the track as TMSF; false when a part does not fit in its byte.
    static bool MsToTMSF(int track, int ms, std::uint32_t& tmsf);

  private:
    bool CheckMedia();
    bool CheckDisc();
    bool OpenSteps(std::uintptr_t break_window, int cd_device_number, int& length_ms);
    const Tcutpart* recording_ = nullptr;
    int track_ = 0;
    int track_start_ = 0;
    int stretch_start_ = 0;
    int stretch_end_ = 0;
    int current_position_ = 0;
    TDiscCheck* disc_check_ = nullptr;
};

// The CD track player that has the CD device open, or none.
TAudioCDTrackPlayer* GLB_current_cd_track_player();

// What a CD player shows (as an error) when the drive is empty and when the disc is not an audio
// CD; the disc checker publishes its texts 2 and 3 here when it is made.
void PLY_set_cd_media_messages(const std::string& no_disc, const std::string& not_audio_cd);
// What is shown when the drive holds no disc.
const std::string& PLY_no_disc_message();

// Sections of the text file read here.
inline constexpr const char* PLY_audio_cd_player_section = "AUDIO CD PLAYER";
inline constexpr const char* PLY_audio_cd_2_section = "AUDIO_CD_2";
inline constexpr const char* PLY_tell_about_copying_section = "TELL ABOUT COPYING TO HD";

// Whether the disc in the drive is the one a recording expects. One for the whole run; it also
// gives the CD players their no-disc and not-an-audio-CD messages (its texts 2 and 3).
class Taudio_CD_key_checker : public TDiscCheck
{
  public:
    Taudio_CD_key_checker(); // reads its texts from the text file
    // Asks (OK / Cancel, Cancel the default) when the signatures differ, once for each pair the
    // user accepted.
    bool ConfirmDisc(const std::string& title, const std::string& expected,
                     const std::string& actual);
    bool confirm_disc(const std::string& title, const std::string& expected,
                      const std::string& actual) override
    {
        return ConfirmDisc(title, expected, actual);
    }
    const std::string& text(int i) const { return texts_[static_cast<std::size_t>(i)]; }

  private:
    std::array<std::string, 10> texts_;
    std::string accepted_expected_;
    std::string accepted_actual_;
    bool accepted_ = false;
};

// A disc's signature: its track count, then ";" and each of the first 25 tracks' length in whole
// seconds.
std::string PLY_disc_signature(int track_count, const std::vector<int>& track_seconds);

// The status-bar text naming the audio CD in the drive (cd_device_number 1-based); the text is
// left unchanged when the drive cannot be asked, and on a call while one is running.
void DescribeDiscInDrive(const Tdata& collection, int cd_device_number, std::string& text,
                         TMediaDevices* devices = nullptr);

// The hint about copying the disc to the hard disk, once a run.
void TellAboutCopyingToHardDisk();

} // namespace velmora
