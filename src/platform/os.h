#pragma once
// What the operating system offers the rest of the program, behind plain functions:
// starting programs, opening documents, drive kinds, special folders, free space, the trash.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::os
{

struct TStartResult
{
    bool started = false;
    int error_code = 0; // errno when not started, or when waiting failed
    bool wait_failed = false;
    int exit_code = 0; // when waited for; 128 + the signal when a signal ended the program
};

// Starts a program with an argument list; never through a shell. A program name without a
// separator is looked up on PATH. With wait, returns when it ends; without, the ended program is
// collected in the background.
TStartResult start_program(const std::string& program, const std::vector<std::string>& arguments,
                           bool wait);

// Opens a file or a web address with the desktop's default program for it.
bool open_document(const std::string& file_or_address);

// A path is on a CD-ROM when the file system holding it is iso9660 or udf, or its device is an
// optical drive.
bool is_on_cd_rom(const std::string& path);
// The root of the mounted file system that holds the path, ending in a separator (the path
// itself when unknown).
std::string mount_root(const std::string& path);
// The device paths of the optical drives libcdio finds.
std::vector<std::string> optical_drive_paths();
// The optical drives libcdio finds, each counted once; every one of them also plays audio CDs.
int number_of_cd_rom_drives();
int number_of_cd_audio_devices();

// The user's documents and music folders (XDG), without a trailing separator; empty when the
// folder does not exist.
std::string documents_folder();
std::string music_folder();

// Bytes free for the user on the file system holding the path; nullopt when unknown.
std::optional<std::uint64_t> free_space(const std::string& path);

// Moves one file into the desktop's trash (freedesktop.org trash); false when it failed.
bool move_to_trash(const std::string& file);

} // namespace velmora::os
