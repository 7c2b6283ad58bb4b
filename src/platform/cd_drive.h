#pragma once
// Audio CDs through libcdio: the real optical drives, and CD images (CUE/BIN, NRG, TOC) that
// stand in for a drive. A disc is read by its digital audio (2352-byte sectors of 44100 Hz
// stereo 16-bit little-endian samples, 75 sectors a second).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

inline constexpr int CD_sectors_per_second = 75;
inline constexpr int CD_bytes_per_sector = 2352;
inline constexpr int CD_frames_per_sector = CD_bytes_per_sector / 4;
// Sector 0 of the program area lies two seconds into the disc: its MSF position is 00:02:00.
inline constexpr int CD_msf_offset_sectors = 2 * CD_sectors_per_second;

// The drives the program offers for audio CDs: the optical drives libcdio finds (their device
// paths), followed by the image files named in the settings.
std::vector<std::string> CD_audio_drives();

// The settings key (section GENERAL) holding the CD images that act as drives: paths separated
// by ";".
inline constexpr const char* CD_images_key = "Audio CD Images";
// The image paths of the key's value: split at ";", blanks around each path dropped, empty
// entries left out.
std::vector<std::string> CD_parse_image_list(std::string_view value);
void CD_set_image_list(std::vector<std::string> images); // what the settings said, at start
const std::vector<std::string>& CD_image_list();

struct TCdTrack
{
    int number = 0;          // 1-based
    std::int32_t start = 0;  // first sector, counted from sector 0 of the program area
    std::int32_t length = 0; // sectors, up to the next track's start (the last: the lead-out)
    bool is_audio = true;
};

// One open drive or image. Not shared between threads: while one thread reads sectors, no other
// may refresh.
class TCdDisc
{
  public:
    // The drive's device path or the image file's path. Opening a drive fails (nullptr) when
    // libcdio cannot open it at all; an open drive may still have no disc in it. An image named
    // in the settings always opens: while its file is missing or unreadable it is a drive
    // without a disc, as a drive whose disc was taken out. A CUE sheet is read with the BIN file
    // of the same name beside it.
    static std::unique_ptr<TCdDisc> open(const std::string& drive);
    ~TCdDisc();
    TCdDisc(const TCdDisc&) = delete;
    TCdDisc& operator=(const TCdDisc&) = delete;

    // Opens the drive again and reads its table of contents (a disc may have been changed, an
    // image replaced or removed). False: no disc.
    bool refresh();
    bool media_present() const { return !tracks_.empty(); }
    const std::vector<TCdTrack>& tracks() const { return tracks_; }
    // The track of the given number, or nullptr.
    const TCdTrack* track(int number) const;
    // The sector after the last track (the lead-out); an image's lead-out is where its data ends,
    // even when its CUE sheet names tracks beyond it.
    std::int32_t end() const { return end_; }
    // Reads count sectors from lba into out (count * 2352 bytes). Sectors beyond what the disc
    // or image holds read as an error: returns the number of sectors read from lba on.
    int read_audio(std::int32_t lba, int count, std::uint8_t* out);

  private:
    TCdDisc();
    void read_table_of_contents();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<TCdTrack> tracks_;
    std::int32_t end_ = 0;
};

// The sectors [first, end) of a stretch of an audio track: from start_ms into the track, length_ms
// long (0: to the track's end), in whole sectors as the players play them, never past the track
// or the disc. None when the disc has no such audio track.
struct TCdSectorRange
{
    std::int32_t first = 0;
    std::int32_t end = 0;
};
std::optional<TCdSectorRange> CD_stretch_sectors(const TCdDisc& disc, int track, int start_ms,
                                                 int length_ms);

} // namespace velmora
