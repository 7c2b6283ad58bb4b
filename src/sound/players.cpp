/*
 * Plays stretches of recordings from sound files and audio CD tracks through the MCI-style
 * commands of a media device service. TMCIDevicePlayer holds the device id and turns failed
 * commands into messages; the file and CD players build on it and convert times counted from the
 * start of a stretch into device positions. A player must be opened first, because opening fixes
 * the stretch that Play, SeekTo, GetPosition and SetLoop work from. Files stay in milliseconds,
 * while the CD player switches time formats between commands. A device id of 0 means that nothing
 * is open.
 */
#include "sound/players.h"

#include "core/base_directory.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/programs.h"
#include "platform/media_devices.h"
#include "platform/messages.h"
#include "platform/os.h"

#include <algorithm>

namespace velmora
{

namespace
{
// Not owned: OpenSteps sets it once the drive is open, and that player's Close clears it, so it
// does not outlive the player.
TAudioCDTrackPlayer* current_cd_track_player = nullptr;
std::string no_disc_message;
std::string not_audio_cd_message;

constexpr int break_virtual_key = 27; // Escape
constexpr int ms_per_second = 1000;
constexpr int frames_per_second = 75;
// A file must go on at least this long after the stretch start.
constexpr int shortest_file_rest_ms = 1000;
// The stretch of a recording's own file is the whole file.
constexpr int whole_file_length_ms = 100'000'000;
// Track signatures name at most this many track lengths.
constexpr std::uint32_t signature_tracks = 25;

// MCI keeps the error number in the low 16 bits and may put a driver's identifier above it, so
// codes are compared without the high word: 0x00010113 becomes 0x0113.
int low_word(int error_code)
{
    return error_code & 0xFFFF;
}

// These errors concern the file rather than the device; OpenDevice hands them back through its
// flag instead of showing a message.
bool is_file_problem(int error_code)
{
    const int code = low_word(error_code);
    return code == mci::error::file_not_found || code == mci::error::invalid_file ||
           code == mci::error::cannot_load_driver;
}

// Drive numbers start at 1: drive 1 gives the plain CD audio type, drive 2 adds 65536. OpenDevice
// masks the high word off again to recognise a CD.
std::uint32_t cd_device_type(int cd_device_number)
{
    // The drive's 0-based ordinal in the high word.
    return mci::devtype_cd_audio + static_cast<std::uint32_t>(cd_device_number - 1) * 65536u;
}

// The codec texts are the program's own, in Windows-1252.
const char* codec_question(bool spanish)
{
    // The Spanish literal is split after \xBF because the D and e of the next word are hexadecimal
    // digits and would otherwise be read as part of the escape.
    return spanish ? "Aparentemente, su computadora no cuenta con un descompresor de sonidos "
                     "comprimidos con \"MPEG layer 3\". \xBF"
                     "Desea instalarlo ahora?"
                   : "Apparently, no MPEG layer 3 audio decompression codec is installed on your "
                     "system. Do you want to install it now?";
}

const char* codec_notice(bool spanish)
{
    return spanish ? "Este programa terminar\xE1 despu\xE9s de cargar el programa instalador del "
                     "descompresor. Por favor, c\xE1rguelo, nuevamente, cuando el descompresor "
                     "est\xE9 instalado."
                   : "This program will terminate after loading the codec installation program. "
                     "Please reload it when the codec is installed.";
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TMCIDevicePlayer

TMCIDevicePlayer::TMCIDevicePlayer(TMediaDevices* devices)
    : devices_(devices ? *devices : GLB_media_devices())
{
}

// Derived parts are already gone here, so a derived player whose Close does more has to call it
// from its own destructor, as TAudioCDTrackPlayer does.
TMCIDevicePlayer::~TMCIDevicePlayer()
{
    TMCIDevicePlayer::Close();
}

void TMCIDevicePlayer::ReportError(const std::string& context, int error_code)
{
    std::string text;
    // The number is shown even when the service has a text for it; without one the message reads,
    // for example, "mci_Play Unknown Error 300".
    const std::string message = TMediaDevices::error_text(error_code, text)
                                    ? context + " " + std::to_string(error_code) + ": " + text
                                    : context + " Unknown Error " + std::to_string(error_code);
    GLB_message(message, mb::icon_stop);
}

// On a file problem it sets file_problem and shows nothing, even when silent is false, so the
// caller can try another way. It does not clear the flag, so callers must start with it false.
bool TMCIDevicePlayer::OpenDevice(std::uint32_t device_type, const std::string& file_name,
                                  bool& file_problem, bool silent, bool shareable)
{
    // One player holds one device; without this the old id would be overwritten and its device
    // left open.
    if (device_id_ != 0)
        Close();
    // There is no short (8.3) form of a name here: the element is the name itself.
    const std::string& element = file_name;
    std::uint32_t id = 0;
    const int error = devices_.open(device_type, element, shareable, id);
    playing_ = false;
    if (error == mci::error::none)
    {
        device_id_ = id;
        return true;
    }
    if (is_file_problem(error))
    {
        file_problem = true;
        return false;
    }
    if (!silent)
    {
        std::string context = "mci_Open, ";
        if ((device_type & 0xFFFF) == mci::devtype_cd_audio)
            context += "Device type = CD Audio, ";
        context += "Element name = \"" + element + "\", ";
        ReportError(context, error);
    }
    return false;
}

bool TMCIDevicePlayer::SetTimeFormat(int format)
{
    const int error = devices_.set_time_format(device_id_, format);
    if (error != mci::error::none)
        ReportError("mci_Set", error);
    return error == mci::error::none;
}

// Track 0 asks about the device as a whole, other numbers about that track. Pass silent where
// failure is an expected answer, as when polling.
bool TMCIDevicePlayer::QueryStatus(int track, int item, std::uint32_t& value, bool silent)
{
    const int error = devices_.status(device_id_, track, item, value);
    if (error != mci::error::none && !silent)
        ReportError("mci_Status", error);
    return error == mci::error::none;
}

bool TMCIDevicePlayer::SetBreakKey(std::uintptr_t window)
{
    return devices_.set_break_key(device_id_, break_virtual_key, window) == mci::error::none;
}

// Mind the parameter order: the end comes before the start, the reverse of the call to the
// service.
bool TMCIDevicePlayer::PlayRange(bool use_from, bool use_to, std::uint32_t to, std::uint32_t from)
{
    const int error = devices_.play(device_id_, use_from, from, use_to, to);
    if (error != mci::error::none)
    {
        ReportError("mci_Play", error);
        return false;
    }
    // Records that a play command was accepted, not that sound is still running: reaching the end
    // of the range does not clear it. IsPlaying asks the device itself.
    playing_ = true;
    return true;
}

bool TMCIDevicePlayer::SeekTo(int ms)
{
    return SeekDevice(static_cast<std::uint32_t>(ms));
}

// The position must be in the device's current time format: milliseconds for files, packed TMSF
// for a CD. With no device open it succeeds, so callers can still record the position for later.
bool TMCIDevicePlayer::SeekDevice(std::uint32_t position)
{
    if (device_id_ == 0)
        return true;
    const int error = devices_.seek(device_id_, position);
    if (error != mci::error::none)
        ReportError("mci_Seek to", error);
    return error == mci::error::none;
}

// Returns false with no device and true when nothing was started. A device that refuses to stop is
// closed, so after a false result the player has to be opened again.
bool TMCIDevicePlayer::Stop()
{
    if (device_id_ == 0)
        return false;
    if (!playing_)
        return true;
    playing_ = false;
    const int error = devices_.stop(device_id_);
    if (error == mci::error::none)
        return true;
    ReportError("mci_Stop", error);
    Close();
    return false;
}

bool TMCIDevicePlayer::SetSpeed(const TPlaybackSpeed& speed)
{
    return device_id_ != 0 && devices_.set_speed(device_id_, speed) == mci::error::none;
}

// The base has no stretch to measure a loop against, so it refuses; the file and CD players supply
// their own versions.
bool TMCIDevicePlayer::SetLoop(int, int)
{
    return false;
}

bool TMCIDevicePlayer::ClearLoop()
{
    return device_id_ != 0 && devices_.clear_loop(device_id_) == mci::error::none;
}

bool TMCIDevicePlayer::Close()
{
    playing_ = false;
    if (device_id_ == 0)
        return false;
    const std::uint32_t id = device_id_;
    // The id is cleared before the service is called, so the player counts as closed even if
    // closing fails, and a repeated Close finds nothing to do.
    device_id_ = 0;
    const int error = devices_.close(id);
    if (error != mci::error::none)
        ReportError("mci_Close", error);
    return error == mci::error::none;
}

bool TMCIDevicePlayer::IsPlaying()
{
    std::uint32_t mode = 0;
    return QueryStatus(0, mci::status_mode, mode, false) && mode == mci::mode_play;
}

// ---------------------------------------------------------------------------------------------
// TSoundFilePlayer

bool TSoundFilePlayer::OpenAs(std::uint32_t device_type, const std::string& file_name,
                              bool& file_problem)
{
    std::uint32_t length = 0;
    // The order matters: the length is only in milliseconds once the time format is set, and &&
    // stops at the first step that fails.
    const bool opened = OpenDevice(device_type, file_name, file_problem, false, false) &&
                        SetTimeFormat(mci::format_milliseconds) &&
                        QueryStatus(0, mci::status_length, length, false);
    // The service reports an unsigned length; capping it at INT32_MAX keeps the conversion from
    // turning negative.
    total_length_ = static_cast<int>(std::min<std::uint32_t>(length, INT32_MAX));
    if (!opened)
        Close();
    return opened;
}

// On entry length_ms is the wanted length, on success the length available. In a 30000 ms file,
// start 25000 with length 10000 ends at 30000 and returns 5000; start 29500 is refused, as less
// than 1000 ms would remain.
bool TSoundFilePlayer::OpenFile(const std::string& file_name, int stretch_start_ms, int& length_ms,
                                bool& file_problem)
{
    stretch_start_ = stretch_start_ms;
    current_position_ = stretch_start_ms;
    file_problem = false;
    if (!OpenAs(mci::devtype_wave_audio, file_name, file_problem))
    {
        // Not a WAVE file the wave device takes: let the file's contents choose. What the flag
        // says is the answer of this second try.
        file_problem = false;
        if (!OpenAs(mci::devtype_any, file_name, file_problem))
            return false;
    }
    // 64-bit sums keep a late start plus a long length from overflowing int.
    const std::int64_t start = stretch_start_;
    if (start + shortest_file_rest_ms > total_length_)
    {
        file_problem = true;
        Close();
        return false;
    }
    stretch_end_ = static_cast<int>(std::min<std::int64_t>(start + length_ms, total_length_));
    length_ms = stretch_end_ - stretch_start_;
    return true;
}

bool TSoundFilePlayer::Play(bool from_start)
{
    if (from_start)
        current_position_ = stretch_start_;
    // Resumes from current_position_, which only opening, SeekTo and a play from the start change;
    // GetPosition does not update it. A caller that wants to resume where playback stopped must
    // seek there first.
    return PlayRange(true, true, static_cast<std::uint32_t>(stretch_end_),
                     static_cast<std::uint32_t>(current_position_));
}

bool TSoundFilePlayer::SeekTo(int ms)
{
    const int position = stretch_start_ + ms;
    if (!SeekDevice(static_cast<std::uint32_t>(position)))
        return false;
    current_position_ = position;
    return true;
}

// The device counts from the start of the file, the caller from the start of the stretch. Use ms
// only when the result is true.
bool TSoundFilePlayer::GetPosition(int& ms)
{
    std::uint32_t position = 0;
    const bool known = QueryStatus(0, mci::status_position, position, true);
    ms = static_cast<int>(position) - stretch_start_;
    return known;
}

bool TSoundFilePlayer::SetLoop(int from_ms, int to_ms)
{
    // Loop times count from the stretch start. For a stretch of 5000 to 15000, a loop of 2000 to
    // 20000 is cut to 10000 and becomes 7000 to 15000 on the device.
    to_ms = std::min(to_ms, stretch_end_ - stretch_start_);
    if (device_id_ == 0 || from_ms < 0 || from_ms >= to_ms)
        return false;
    return devices_.set_loop(device_id_, static_cast<std::uint32_t>(stretch_start_ + from_ms),
                             static_cast<std::uint32_t>(stretch_start_ + to_ms)) ==
           mci::error::none;
}

// ---------------------------------------------------------------------------------------------
// TCutPartFilePlayer

bool TCutPartFilePlayer::OpenCutPartFile(const std::string& file_name, bool mp3_in_wave,
                                         int& length_ms, bool& file_problem)
{
    // Must be set before OpenFile, because ReportError consults it for errors raised while
    // opening.
    mp3_in_wave_ = mp3_in_wave;
    length_ms = whole_file_length_ms;
    return OpenFile(file_name, 0, length_ms, file_problem);
}

void TCutPartFilePlayer::ReportError(const std::string& context, int error_code)
{
    // Only the error for unsuitable wave outputs, on a file flagged as MP3 in WAVE, leads to the
    // codec offer; other errors get the ordinary message. Declining either question ends the
    // report with no further message.
    if (low_word(error_code) != mci::error::wave_outputs_unsuitable || !mp3_in_wave_)
    {
        TSoundFilePlayer::ReportError(context, error_code);
        return;
    }
    const bool spanish = GLB_edition().spanish;
    if (GLB_message(codec_question(spanish), mb::yes_no | mb::icon_question) != mb::id_yes)
        return;
    if (GLB_message(codec_notice(spanish), mb::ok_cancel) != mb::id_ok)
        return;
    // The installer is started from the program's folder with no arguments and no shell; when
    // it cannot be started the message says so and the program goes on.
    if (!GLB_run_program(GLB_program_directory() + PLY_codec_installer, {}, {}))
        return;
    // The device is released before the program ends, which happens only after the installer has
    // been started.
    Close();
    GLB_end_program(0);
}

// ---------------------------------------------------------------------------------------------
// TAudioCDTrackPlayer

TAudioCDTrackPlayer* GLB_current_cd_track_player()
{
    return current_cd_track_player;
}

void PLY_set_cd_media_messages(const std::string& no_disc, const std::string& not_audio_cd)
{
    no_disc_message = no_disc;
    not_audio_cd_message = not_audio_cd;
}

const std::string& PLY_no_disc_message()
{
    return no_disc_message;
}

TAudioCDTrackPlayer::~TAudioCDTrackPlayer()
{
    TAudioCDTrackPlayer::Close();
}

// A CD second has 75 frames. 2 min 3 s 45 frames gives 123 * 1000 + 45 * 1000 / 75 = 123600 ms.
int TAudioCDTrackPlayer::MSFToMs(std::uint32_t msf)
{
    return (mci_msf_minute(msf) * 60 + mci_msf_second(msf)) * ms_per_second +
           mci_msf_frame(msf) * ms_per_second / frames_per_second;
}

// The inverse, within a track: 123600 ms gives 2 min, 3 s and 600 * 75 / 1000 = 45 frames.
// Fractions of a frame are dropped. Track and minutes each have one byte in the packed value, so
// larger numbers are refused and tmsf is left unchanged.
bool TAudioCDTrackPlayer::MsToTMSF(int track, int ms, std::uint32_t& tmsf)
{
    const int minutes = ms / 60000;
    const int seconds = (ms / ms_per_second) % 60;
    const int frames = (ms % ms_per_second) * frames_per_second / ms_per_second;
    if (track < 0 || track > 255 || ms < 0 || minutes > 255)
        return false;
    tmsf = mci_make_tmsf(track, minutes, seconds, frames);
    return true;
}

bool TAudioCDTrackPlayer::OpenDrive(int cd_device_number, bool silent)
{
    bool file_problem = false;
    return OpenDevice(cd_device_type(cd_device_number), "", file_problem, silent, true);
}

bool TAudioCDTrackPlayer::OpenTrack(std::uintptr_t break_window, int cd_device_number,
                                    int& length_ms, TDiscCheck* disc_check,
                                    const Tcutpart& recording)
{
    // With a single drive that also holds the program's base directory, the audio disc and that
    // directory would need the same drive.
    if (base_directory_is_on_CD_ROM() && os::number_of_cd_rom_drives() == 1 &&
        devices_.cd_audio_device_count() == 1)
        TellAboutCopyingToHardDisk();
    // Only the address is kept, and CheckDisc reads it again at each Play, so the recording must
    // outlive its use here; the same goes for disc_check.
    recording_ = &recording;
    track_ = recording.cd_track;
    stretch_start_ = recording.cd_offset_ms;
    current_position_ = stretch_start_;
    disc_check_ = disc_check;
    if (OpenSteps(break_window, cd_device_number, length_ms))
        return true;
    Close();
    return false;
}

bool TAudioCDTrackPlayer::OpenSteps(std::uintptr_t break_window, int cd_device_number,
                                    int& length_ms)
{
    if (!OpenDrive(cd_device_number, false))
        return false;
    current_cd_track_player = this;
    // Start and length are decoded as MSF below, so this format must be set before they are read.
    if (!SetTimeFormat(mci::format_msf))
        return false;
    // Escape stopping the drive is a nicety; the service may not offer it.
    SetBreakKey(break_window);
    if (!CheckMedia() || !CheckDisc())
        return false;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    if (!QueryStatus(track_, mci::status_position, start, false) ||
        !QueryStatus(track_, mci::status_length, length, false))
        return false;
    // The track's start on the disc, which GetPosition subtracts from the drive's disc-wide
    // position. The stretch itself is counted from the track's start.
    track_start_ = MSFToMs(start);
    const int track_length = MSFToMs(length);
    const std::int64_t wanted_end = static_cast<std::int64_t>(stretch_start_) + length_ms;
    // The stretch cannot run past its track: start 10000 and length 30000 in a 35000 ms track end
    // at 35000, and length_ms becomes 25000.
    stretch_end_ = wanted_end < track_length ? static_cast<int>(wanted_end) : track_length;
    length_ms = stretch_end_ - stretch_start_;
    return true;
}

bool TAudioCDTrackPlayer::CheckMedia()
{
    std::uint32_t present = 0;
    if (!QueryStatus(0, mci::status_media_present, present, false))
        return false;
    if (present == 0)
    {
        GLB_message(no_disc_message, mb::icon_stop);
        return false;
    }
    std::uint32_t track_type = 0;
    // Track 1 decides, so a disc that begins with a data track is turned away even if audio
    // follows.
    if (!QueryStatus(1, mci::status_track_type, track_type, false))
        return false;
    if (track_type != mci::track_audio)
    {
        GLB_message(not_audio_cd_message, mb::icon_stop);
        return false;
    }
    return true;
}

bool TAudioCDTrackPlayer::CheckDisc()
{
    std::string signature;
    // The signature is read even when there is no check to pass it to, so a failed read still
    // stops opening or playing.
    if (!ReadDiscSignature(signature, false))
        return false;
    if (!disc_check_)
        return true;
    const TaudioCD* cd = recording_ ? recording_->audio_cd : nullptr;
    return disc_check_->confirm_disc(cd ? cd->title : std::string(),
                                     cd ? cd->disc_signature : std::string(), signature);
}

bool TAudioCDTrackPlayer::ReadDiscSignature(std::string& signature, bool silent)
{
    std::uint32_t count = 0;
    if (!QueryStatus(0, mci::status_number_of_tracks, count, silent) || count == 0)
        return false;
    std::vector<int> seconds;
    bool read = true;
    for (std::uint32_t track = 1; track <= std::min(count, signature_tracks); ++track)
    {
        std::uint32_t length = 0;
        read = QueryStatus(static_cast<int>(track), mci::status_length, length, silent);
        if (read)
            seconds.push_back(mci_msf_minute(length) * 60 + mci_msf_second(length));
    }
    signature = PLY_disc_signature(static_cast<int>(count), seconds);
    return read;
}

// The full track count comes first, then whole seconds for up to 25 tracks: 3 tracks of 200, 185
// and 240 s give "3;200;185;240". Changing this form would break comparison with signatures
// already stored.
std::string PLY_disc_signature(int track_count, const std::vector<int>& track_seconds)
{
    std::string signature = std::to_string(track_count);
    for (std::size_t i = 0; i < std::min<std::size_t>(track_seconds.size(), signature_tracks); ++i)
        signature += ";" + std::to_string(track_seconds[i]);
    return signature;
}

bool TAudioCDTrackPlayer::IsReady()
{
    std::uint32_t present = 0;
    return QueryStatus(0, mci::status_media_present, present, true) && present != 0;
}

bool TAudioCDTrackPlayer::Play(bool from_start)
{
    // The disc may have been changed since opening, so it is checked again before each play. TMSF
    // is set last, as GetPosition may have left the device in MSF.
    if (!IsReady() || !CheckDisc() || !SetTimeFormat(mci::format_tmsf))
        return false;
    if (from_start)
        current_position_ = stretch_start_;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    if (!MsToTMSF(track_, current_position_, from) || !MsToTMSF(track_, stretch_end_, to))
        return false;
    return PlayRange(true, true, to, from);
}

bool TAudioCDTrackPlayer::SeekTo(int ms)
{
    if (!IsReady())
        return false;
    const int position = stretch_start_ + ms;
    bool sought = true;
    if (playing_)
    {
        std::uint32_t tmsf = 0;
        sought =
            SetTimeFormat(mci::format_tmsf) && MsToTMSF(track_, position, tmsf) && SeekDevice(tmsf);
    }
    // A stopped player starts from here on its next play.
    current_position_ = position;
    return sought;
}

bool TAudioCDTrackPlayer::GetPosition(int& ms)
{
    ms = 0;
    if (!IsReady())
        return false;
    if (playing_)
    {
        std::uint32_t position = 0;
        if (!SetTimeFormat(mci::format_msf) ||
            !QueryStatus(0, mci::status_position, position, true))
            return false;
        // With the track starting at 120000 ms and the stretch 10000 ms into it, a drive position
        // of 135000 gives 15000 here and 5000 for the caller. Storing it lets a later Play(false)
        // resume from the last position asked for.
        current_position_ = MSFToMs(position) - track_start_;
    }
    ms = current_position_ - stretch_start_;
    return true;
}

bool TAudioCDTrackPlayer::SetLoop(int from_ms, int to_ms)
{
    to_ms = std::min(to_ms, stretch_end_ - stretch_start_);
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    // The format has to be TMSF before the loop is set, since both ends are packed with the track
    // number.
    if (device_id_ == 0 || from_ms < 0 || from_ms >= to_ms || !SetTimeFormat(mci::format_tmsf) ||
        !MsToTMSF(track_, stretch_start_ + from_ms, from) ||
        !MsToTMSF(track_, stretch_start_ + to_ms, to))
        return false;
    return devices_.set_loop(device_id_, from, to) == mci::error::none;
}

bool TAudioCDTrackPlayer::Close()
{
    // Another player may have become the current one since, and its entry must stay.
    if (current_cd_track_player == this)
        current_cd_track_player = nullptr;
    // If stopping fails, Stop has already closed the device, and the Close below then finds no id
    // and returns false.
    if (device_id_ != 0)
        Stop();
    return TMCIDevicePlayer::Close();
}

} // namespace velmora
