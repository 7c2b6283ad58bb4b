#pragma once
// The players of recordings: one stretch of a sound file or of a track of an audio CD, opened,
// played, paused, moved and asked for its position through the media device service. Positions
// and lengths are milliseconds from the start of the stretch.

#include "data/records.h"

#include <cstdint>
#include <string>

namespace velmora
{

class MediaDevices;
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
    explicit TMCIDevicePlayer(MediaDevices* devices = nullptr);
    virtual ~TMCIDevicePlayer();
    TMCIDevicePlayer(const TMCIDevicePlayer&) = delete;
    TMCIDevicePlayer& operator=(const TMCIDevicePlayer&) = delete;

    virtual bool Play(bool from_start) = 0;
    virtual bool SeekTo(int ms);
    virtual bool GetPosition(int& ms) = 0;
    virtual bool Close();
    virtual bool IsReady() = 0;
    virtual void ReportError(const std::string& context, int error_code);

    bool OpenDevice(std::uint32_t device_type, const std::string& file_name, bool& file_problem,
                    bool silent, bool shareable);
    bool SetTimeFormat(int format);
    bool QueryStatus(int track, int item, std::uint32_t& value, bool silent);
    bool SetBreakKey(std::uintptr_t window);
    bool PlayRange(bool use_from, bool use_to, std::uint32_t to, std::uint32_t from);
    bool Stop();
    bool IsPlaying();

    std::uint32_t device_id() const { return device_id_; }
    bool playing_flag() const { return playing_; }

  protected:
    bool SeekDevice(std::uint32_t position); // the plain seek of the base
    MediaDevices& devices_;
    std::uint32_t device_id_ = 0;
    bool playing_ = false;
};

class TSoundFilePlayer : public TMCIDevicePlayer
{
  public:
    using TMCIDevicePlayer::TMCIDevicePlayer;
    // length: in the requested length, out the stretch's length.
    bool OpenFile(const std::string& file_name, int stretch_start_ms, int& length_ms,
                  bool& file_problem);
    bool Play(bool from_start) override;
    bool SeekTo(int ms) override;
    bool GetPosition(int& ms) override;
    bool IsReady() override { return true; }

  protected:
    int total_length_ = 0;
    int stretch_start_ = 0;
    int stretch_end_ = 0;
    int current_position_ = 0;
};

class TCutPartFilePlayer : public TSoundFilePlayer
{
  public:
    using TSoundFilePlayer::TSoundFilePlayer;
    bool OpenCutPartFile(const std::string& file_name, bool mp3_in_wave, int& length_ms,
                         bool& file_problem);
    void ReportError(const std::string& context, int error_code) override;

  private:
    bool mp3_in_wave_ = false;
};

class TAudioCDTrackPlayer : public TMCIDevicePlayer
{
  public:
    using TMCIDevicePlayer::TMCIDevicePlayer;
    ~TAudioCDTrackPlayer() override;
    // cd_device_number: 1-based. length: in the recording's length, out the stretch's length.
    bool OpenTrack(std::uintptr_t break_window, int cd_device_number, int& length_ms,
                   TDiscCheck* disc_check, Tcutpart& recording);
    // Opens the drive only (used to describe the disc in the drive); silent.
    bool OpenDrive(int cd_device_number, bool silent);
    bool ReadDiscSignature(std::string& signature, bool silent);
    bool Play(bool from_start) override;
    bool SeekTo(int ms) override;
    bool GetPosition(int& ms) override;
    bool Close() override;
    bool IsReady() override;

  private:
    bool CheckMedia();
    bool CheckDisc();
    Tcutpart* recording_ = nullptr;
    int track_ = 0;
    int track_start_ = 0;
    int stretch_start_ = 0;
    int stretch_end_ = 0;
    int current_position_ = 0;
    TDiscCheck* disc_check_ = nullptr;
};

// The CD track player that has the CD device open, or none.
TAudioCDTrackPlayer* GLB_current_cd_track_player();

// Whether the disc in the drive is the one a recording expects. One for the whole run.
class Taudio_CD_key_checker : public TDiscCheck
{
  public:
    Taudio_CD_key_checker(); // reads its texts from the text file
    bool ConfirmDisc(const std::string& title, const std::string& expected,
                     const std::string& actual);
    bool confirm_disc(const std::string& title, const std::string& expected,
                      const std::string& actual) override
    {
        return ConfirmDisc(title, expected, actual);
    }
    const std::string& text(int i) const { return texts_[static_cast<std::size_t>(i)]; }

  private:
    std::string texts_[10];
    std::string accepted_expected_;
    std::string accepted_actual_;
    bool accepted_ = false;
};

// The status-bar text naming the audio CD in the drive (cd_device_number 1-based); the text is
// left unchanged when the drive cannot be asked, and on a call while one is running.
void DescribeDiscInDrive(const Tdata& collection, int cd_device_number, std::string& text,
                         MediaDevices* devices = nullptr);

// The hint about copying the disc to the hard disk, once a run.
void TellAboutCopyingToHardDisk();

} // namespace velmora
