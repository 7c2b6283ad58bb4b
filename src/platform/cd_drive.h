#pragma once
// Audio CDs through libcdio: the real optical drives, and CD images (CUE/BIN, NRG, TOC) that
// stand in for a drive. A disc is read by its digital audio (2352-byte sectors of 44100 Hz
// stereo 16-bit little-endian samples, 75 sectors a second).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{

inline constexpr int CD_sectors_per_second = 75;
inline constexpr int CD_bytes_per_sector = 2352;
inline constexpr int CD_frames_per_sector = CD_bytes_per_sector / 4;

// The drives the program offers for audio CDs: the optical drives libcdio finds (their device
// paths), followed by the image files named in the settings.
std::vector<std::string> CD_audio_drives();

// The settings key (section GENERAL) holding the CD images that act as drives: paths separated
// by ";".
inline constexpr const char* CD_images_key = "Audio CD Images";
void CD_set_image_list(std::vector<std::string> images); // what the settings said, at start
const std::vector<std::string>& CD_image_list();

struct CdTrack
{
    int number = 0;         // 1-based
    std::int32_t start = 0; // first sector (logical block address)
    std::int32_t length = 0; // sectors
    bool is_audio = true;
};

// One open drive or image.
class CdDisc
{
  public:
    // The drive's device path or the image file's path. Opening fails (nullptr) when libcdio
    // cannot open it at all; an open drive may still have no disc in it.
    static std::unique_ptr<CdDisc> open(const std::string& drive);
    ~CdDisc();

    // Reads the table of contents again (a disc may have been changed). False: no disc.
    bool refresh();
    bool media_present() const;
    const std::vector<CdTrack>& tracks() const { return tracks_; }
    // Reads count sectors from lba into out (count * 2352 bytes). Sectors beyond what the image
    // holds read as an error: returns the number of sectors read.
    int read_audio(std::int32_t lba, int count, std::uint8_t* out);

  private:
    CdDisc();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<CdTrack> tracks_;
};

} // namespace velmora
