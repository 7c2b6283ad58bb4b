#pragma once
// Files and folders: status, listing, measuring, comparing, copying and deleting, each reporting
// its own failures in a message box and returning false to the caller.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

enum class TFileKind
{
    folder = 0,  // also a drive or file-system root
    file = 1,    // anything else that exists
    missing = 2, // the path or one of its folders does not exist
    error = 3,   // the system could not tell; error_code holds its error number
};

struct TFileStatus
{
    TFileKind kind = TFileKind::missing;
    int error_code = 0;
};

TFileStatus GLB_file_status(const std::string& path);
bool GLB_is_file(const std::string& path);
bool GLB_is_folder(const std::string& path);

enum class TListWhat
{
    files,      // plain files (and links to them)
    sub_folders // real folders; links to folders are left out so no walk leaves its tree
};

// The names in the folder, sorted; never "." or "..". With full paths each name gets the folder
// and a separator in front; upper_case turns the result into upper case (plain Latin letters
// only, so names in any encoding stay intact). A folder that cannot be read lists nothing.
std::vector<std::string> GLB_list_folder(const std::string& folder, TListWhat what, bool full_paths,
                                         bool upper_case);

int GLB_count_files(const std::string& folder, bool recursive);
// The sum of the sizes of the listed paths that are existing files.
std::uint64_t GLB_size_of_files(const std::vector<std::string>& files);
std::uint64_t GLB_size_of_folder_tree(const std::string& folder);

// True when path, with every symbolic link followed, lies below folder (with its links followed):
// a link may not lead out of it.
bool GLB_lies_inside(const std::string& path, const std::string& folder);

// Both are existing files with the same modification time and size.
bool GLB_same_file(const std::string& a, const std::string& b);
// Every file below source exists below destination as the same file; every sub-folder of the
// source exists in the destination.
bool GLB_same_tree(const std::string& source, const std::string& destination);

// Files are copied in blocks of this many bytes: blocks this large are read and written by the
// system directly, so a large sound file copies about as fast as the system's own copy does.
inline constexpr std::size_t GLB_copy_block_size = 1024 * 1024;

// Copies through a temporary file beside the destination that replaces the destination only
// when the copy is complete; the copy gets the source's modification time. Failures are shown
// with their messages; false then, and the destination is as it was.
bool GLB_copy_file(const std::string& source, const std::string& destination);

// Writes a file that the user can make again (an exported MP3 file): through a temporary file
// beside it that replaces it only when it is whole, so a write killed at any moment leaves the old
// file or none under the name, never part of one. Lighter than the settings' write: it is not
// flushed to the disk (after a power cut the file may have to be made again), and the
// temporaries of killed writers are removed from a folder once per run, not before every file.
// False on failure (nothing shown), and the old file is as it was.
bool GLB_write_remakeable_file(const std::string& path, std::string_view bytes);

struct TCopyTreeOptions
{
    bool with_sub_folders = true;
    // Files of the destination folders that the source folders lack are deleted.
    bool mirror = false;
};

// Copies the files of source that destination lacks or holds in another version, then (with
// sub-folders) each sub-folder, creating it when missing. In each destination folder it first
// removes the temporary files that copies killed during a file left there (never those of a copy
// that still runs), so that the finished copy holds what the source holds. progress gets each
// destination file path, copied or not. The stop flag is read before every file and folder;
// stopping is not a failure. False after the first failure (already shown). Safe to call from a
// worker thread: it shows nothing but the failure messages.
bool GLB_copy_tree(const std::string& source, const std::string& destination,
                   const TCopyTreeOptions& options, const std::atomic<bool>& stop,
                   const std::function<void(const std::string& destination_file)>& progress);

// Creates one folder; true when it exists afterwards.
bool GLB_create_directory(const std::string& folder);

// Deletes each path: a file (or a link, never what it points to) at once; a folder after the
// question "Is it OK to delete the subdirectory ...?", its entries first. Stops at the first
// failure; a No counts as one.
bool GLB_delete_folder_tree(const std::vector<std::string>& paths);

// Removes an empty folder; on failure a message with the folder.
bool GLB_remove_empty_folder(const std::string& folder);

// Moves every file of the folder (not its sub-folders) into the desktop's trash, without asking.
// False when any of them could not be moved.
bool GLB_empty_folder_to_recycle_bin(const std::string& folder);

struct TSplitPath
{
    std::string existing_folder; // no trailing separator unless it is a root
    std::string rest;            // the missing folders, starting with the first missing one
};

// Takes path elements off the end until what remains is an existing folder or only its root is
// left.
TSplitPath GLB_split_existing_part(const std::string& path);

// Removes the first entry exactly equal to name, if there is one.
void GLB_remove_from_list(const std::string& name, std::vector<std::string>& list);

// Opens the file with the desktop's default program for it.
bool GLB_open_document(const std::string& file);

} // namespace velmora
