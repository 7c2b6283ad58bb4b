/*
 * Turns the audio tracks of a disc into WAVE files in one folder, and works out the names and
 * folders such a copy uses. Each audio track gets a 44-byte header followed by the sectors as the
 * reader hands them over, in a temporary file that takes the track's name only at the end. The
 * first failure or stop ends the whole copy, while tracks finished before it stay in the folder.
 */
#include "copying/audio_cd_copy.h"

#include "core/temporary_files.h"
#include "core/utilities.h"
#include "data/records.h"
#include "platform/cd_track_reader.h"
#include "platform/text_encoding.h"
#include "platform/trimmed.h"
#include "platform/user_dirs.h"
#include "sound/players.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace velmora
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* temporary_prefix = "velmora-track-";

// Lowest byte first, whatever the machine's own byte order: 44100 (0xAC44) in 4 bytes becomes 44
// AC 00 00.
void put_le(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The RIFF header of a WAVE file of CD sound: 44100 Hz, stereo, 16-bit.
std::array<std::uint8_t, 44> wave_header(std::uint32_t data_bytes)
{
    std::array<std::uint8_t, 44> header{};
    auto text = [&](int at, const char* four) { std::copy_n(four, 4, header.begin() + at); };
    text(0, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so 44 - 8 = 36 header bytes are
    // added to the sound.
    put_le(&header[4], 36 + data_bytes, 4);
    text(8, "WAVE");
    text(12, "fmt ");
    put_le(&header[16], 16, 4);
    put_le(&header[20], 1, 2); // PCM
    put_le(&header[22], 2, 2);
    put_le(&header[24], 44100, 4);
    // Bytes per second: two channels of 2 bytes make a frame of 4, and 44100 * 4 = 176400.
    put_le(&header[28], 44100 * 4, 4);
    put_le(&header[32], 4, 2);
    put_le(&header[34], 16, 2);
    text(36, "data");
    put_le(&header[40], data_bytes, 4);
    return header;
}

// write() may take only part of the bytes, so the loop goes on from where it stopped. A call
// interrupted by a signal is repeated; a result of 0 counts as failure, which keeps the loop from
// running forever.
bool write_all(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// One track file being written: its temporary file, removed unless it was kept.
class TTrackFile
{
  public:
    explicit TTrackFile(const std::string& folder)
        : fd_(GLB_create_temporary_file(folder + "/", temporary_prefix, path_))
    {
    }
    ~TTrackFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_ && !path_.empty())
            ::unlink(path_.c_str());
    }
    TTrackFile(const TTrackFile&) = delete;
    TTrackFile& operator=(const TTrackFile&) = delete;

    bool is_open() const { return fd_ >= 0; }
    bool write(const std::uint8_t* bytes, std::size_t count)
    {
        return write_all(fd_, bytes, count);
    }
    // Closes the file and gives it its name; false (errno tells why) when that failed.
    bool keep_as(const std::string& name)
    {
        const int fd = fd_;
        // The descriptor is given up first, so that the destructor does not close it a second
        // time. The data is forced to the disk before the rename, which replaces an older file of
        // that name in one step. On failure kept_ stays false and the destructor removes the
        // temporary file.
        fd_ = -1;
        if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(path_.c_str(), name.c_str()) != 0)
            return false;
        kept_ = true;
        return true;
    }

  private:
    // Must stay declared before fd_: members are initialized in this order, and the initializer of
    // fd_ passes path_ to the call that creates the file.
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// The total for the progress counts audio tracks only, matching the tracks the copy loop does not
// skip.
std::int64_t audio_sectors(const std::vector<TCdTrack>& tracks)
{
    std::int64_t sectors = 0;
    for (const TCdTrack& track : tracks)
        if (track.is_audio)
            sectors += track.length;
    return sectors;
}

// A name for a folder: the CD's title (UTF-8), without separators and blanks at its ends.
std::string folder_name_of(const TaudioCD& cd)
{
    std::string name = cp1252_to_utf8(cd.title.empty() ? cd.label : cd.title);
    // Replacing single bytes is harmless in UTF-8, where these ASCII values never occur inside a
    // longer character. "Live: 1/2" becomes "Live- 1-2".
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':')
            c = '-';
    name = std::string(trimmed(name));
    // These names would stand for the chosen folder itself or its parent, so the disc's index
    // makes a name instead.
    if (name.empty() || name == "." || name == "..")
        name = "Audio CD " + std::to_string(cd.disc_index);
    return name;
}

} // namespace

std::string COPY_audio_cd_track_name(int track)
{
    return "Track " + GLB_zero_padded_number(track, 2) + ".wav";
}

std::string COPY_disc_signature(const std::string& drive)
{
    const auto disc = TCdDisc::open(drive);
    if (!disc || !disc->media_present())
        return {};
    std::vector<int> seconds;
    // Whole seconds, the rest dropped by the division; data tracks are counted here too, unlike in
    // the copy.
    for (const TCdTrack& track : disc->tracks())
        seconds.push_back(track.length / CD_sectors_per_second);
    return PLY_disc_signature(static_cast<int>(disc->tracks().size()), seconds);
}

TAudioCdCopyResult COPY_audio_cd_tracks(const std::string& drive, const std::string& folder,
                                        const TAudioCdCopyProgress& progress)
{
    using TOutcome = TAudioCdCopyResult::TOutcome;
    const auto disc = TCdDisc::open(drive);
    const auto reader = TCdTrackReader::open(drive);
    if (!disc || !disc->media_present() || !reader)
        return {TOutcome::no_disc};
    GLB_remove_stale_temporaries(folder + "/", temporary_prefix);
    const std::int64_t total = audio_sectors(disc->tracks());
    std::int64_t done = 0;
    for (const TCdTrack& track : disc->tracks())
    {
        if (!track.is_audio)
            continue;
        // Lives for one round of the loop, so each early return below also removes the unfinished
        // file.
        TTrackFile file(folder);
        // The header goes out before the sound, so its size comes from the track's length and not
        // from a count of the bytes written.
        const auto data_bytes = static_cast<std::uint32_t>(track.length) * CD_bytes_per_sector;
        const auto header = wave_header(data_bytes);
        if (!file.is_open() || !file.write(header.data(), header.size()))
            return {TOutcome::write_failed, track.number, folder, errno};
        bool written = true;
        const TCdTrackRead read =
            reader->read(track,
                         [&](const std::uint8_t* sector)
                         {
                             // A failed write returns false without calling progress, which ends
                             // the reading just as a stop does.
                             written = file.write(sector, CD_bytes_per_sector);
                             return written && progress(++done, total, track.number);
                         });
        const std::string name = folder + "/" + COPY_audio_cd_track_name(track.number);
        // Tested before the outcome of the read, because a failed write also breaks off the read
        // and would otherwise be taken for a stop.
        if (!written)
            return {TOutcome::write_failed, track.number, folder, errno};
        if (read == TCdTrackRead::unreadable)
            return {TOutcome::unreadable, track.number};
        if (read == TCdTrackRead::stopped)
            return {TOutcome::stopped, track.number};
        if (!file.keep_as(name))
            return {TOutcome::write_failed, track.number, name, errno};
    }
    return {TOutcome::copied};
}

std::string COPY_audio_cd_folder_start(const TaudioCD& cd)
{
    // With an error code, is_directory answers false for a folder it cannot examine instead of
    // throwing.
    std::error_code error;
    if (!cd.hard_disk_directory.empty() && fs::is_directory(cd.hard_disk_directory, error))
        return cd.hard_disk_directory;
    for (const auto& [key, name] :
         {std::pair{"XDG_MUSIC_DIR", "Music"}, std::pair{"XDG_DOCUMENTS_DIR", "Documents"}})
        if (const std::string folder = os::user_dir(key, name); fs::is_directory(folder, error))
            return folder;
    return {};
}

std::string COPY_audio_cd_folder(const std::string& chosen, const TaudioCD& cd)
{
    std::string folder = chosen;
    // A trailing slash would make filename() below empty. A lone "/" is left as it is.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string name = folder_name_of(cd);
    // For a CD named "Live", "/music/Live/" gives "/music/Live" and "/music" gives "/music/Live",
    // so choosing the copy's folder again does not nest another in it.
    if (fs::path(folder).filename() == name)
        return folder;
    return folder + "/" + name;
}

} // namespace velmora
