/*
 * Looks at, lists, compares, copies and deletes files and folders. A copy is first written to a
 * temporary file beside its destination and then renamed over it, so a failed copy leaves the old
 * destination as it was. GLB_copy_file gives the copy the source's time stamp, and GLB_same_file
 * relies on that to let GLB_copy_tree skip files already copied. Copying functions that show a
 * message do so where the failure happens, and their callers just pass the false upwards. Deleting
 * works through delete_path and delete_folder, which call each other down the tree.
 */
#include "core/files.h"

#include "core/globals.h"
#include "core/temporary_files.h"
#include "platform/file_copy.h"
#include "platform/messages.h"
#include "platform/os.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <unistd.h>

namespace velmora
{

namespace fs = std::filesystem;

namespace
{
// Changes only a to z, independent of the locale, so the bytes of a multi-byte UTF-8 character
// pass through unchanged.
char ascii_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ascii_upper(std::string text)
{
    // The lambda picks the char version; the bare name is overloaded and could not be passed to
    // transform.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return ascii_upper(c); });
    return text;
}

bool is_separator(char c)
{
    return c == '/' || c == GLB_separator;
}

// "a/b/" becomes "a/b", so a link named by the path is not followed; a root stays a root.
std::string without_trailing_separator(std::string path)
{
    while (path.size() > 1 && is_separator(path.back()))
        path.pop_back();
    return path;
}

std::string joined(const std::string& folder, const std::string& name)
{
    return GLB_with_trailing_backslash(folder) + name;
}

// Follows links, so a link to a regular file passes. An error counts as no.
bool is_regular_file(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Lets a unique_ptr close the file. The result of fclose is lost on this path, which is why commit
// closes the file itself.
struct CloseFile
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, CloseFile>;

void show_stop(const std::string& text)
{
    GLB_message(text, mb::icon_stop);
}

// A path between double quotes, as text of a message.
std::string quoted(const std::string& path)
{
    return "\"" + path_as_text(path) + "\"";
}

// A copy's temporary files are named ".velmora-copy-" + the writer's process id + "-" + a count +
// ".tmp": short, so that a destination name of the longest length still works.
const std::string copy_temporary_prefix = ".velmora-copy-";

// The folder part of a path, ending in its separator; "" when there is none.
std::string folder_prefix_of(const std::string& path)
{
    // Without a '/' rfind returns npos, and npos + 1 wraps to 0, which gives "". For "a/b.txt" the
    // separator is at 1 and the result is "a/".
    return path.substr(0, path.rfind('/') + 1);
}

// The file a copy is written to before it replaces the destination. Removed unless committed.
class PartialCopy
{
  public:
    // The temporary file is created in the destination's own folder so that the later rename stays
    // within one file system. A failure shows as a null file().
    explicit PartialCopy(const std::string& destination)
    {
        const int fd =
            GLB_create_temporary_file(folder_prefix_of(destination), copy_temporary_prefix, path_);
        if (fd < 0)
        {
            // An empty path tells the destructor that there is no file to remove.
            path_.clear();
            return;
        }
        file_.reset(::fdopen(fd, "wb"));
        // When fdopen fails no FILE owns the descriptor, so it is closed by hand. path_ stays set,
        // and the destructor removes the empty file.
        if (!file_)
            ::close(fd);
    }
    ~PartialCopy()
    {
        // Closes the file first if commit has not done so, then removes it unless the rename
        // succeeded. This is the clean-up for each early return in the functions that use the
        // class.
        file_.reset();
        if (!path_.empty() && !committed_)
        {
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;

    // Null when the constructor failed. Callers must test it before they write or commit, since
    // commit passes it to fclose.
    std::FILE* file() const { return file_.get(); }

    // Closes the file, gives it the time stamp and puts it in the destination's place.
    bool commit(const fs::file_time_type& time_stamp, const std::string& destination)
    {
        // Closing writes out what is still buffered, so a full disk may only show here. It also
        // has to come before the time stamp is set, because a later write would change the time
        // again. release() keeps the destructor from closing the file twice.
        if (std::fclose(file_.release()) != 0)
            return false;
        std::error_code ec;
        // The error is not looked at: a file system that refuses the time still gets its copy, but
        // GLB_same_file will then see a different time and the file is copied again next time.
        fs::last_write_time(path_, time_stamp, ec);
        return rename_to(destination);
    }
    // Closes the file and puts it in the destination's place.
    bool commit(const std::string& destination)
    {
        return std::fclose(file_.release()) == 0 && rename_to(destination);
    }

  private:
    bool rename_to(const std::string& destination)
    {
        std::error_code ec;
        // Replaces an existing destination file in one step, so a reader finds either the old
        // contents or the complete new ones.
        fs::rename(path_, destination, ec);
        committed_ = !ec;
        return committed_;
    }

    std::string path_;
    FilePtr file_;
    bool committed_ = false;
};

// Removes the folder's copies left by killed writers, the first time this run writes there: a
// copy killed later in this run is this program's own, which a later run removes.
void remove_stale_copies_once(const std::string& folder_prefix)
{
    static std::mutex guard;
    static std::set<std::string> cleaned;
    {
        // The lock covers just the look-up in the set and is released before the folder is
        // searched, so threads writing elsewhere do not wait for that. insert reports false for a
        // folder already dealt with.
        const std::lock_guard lock(guard);
        if (!cleaned.insert(folder_prefix).second)
            return;
    }
    GLB_remove_stale_temporaries(folder_prefix, copy_temporary_prefix);
}

// Copies every block through memory; false after showing the message of the first failing read
// or write.
bool copy_blocks_through_memory(std::FILE* in, std::FILE* out, const std::string& source,
                                const std::string& destination)
{
    // Too large for a worker thread's stack.
    const auto block = std::make_unique_for_overwrite<char[]>(GLB_copy_block_size);
    for (;;)
    {
        const std::size_t count = std::fread(block.get(), 1, GLB_copy_block_size, in);
        // A short count can mean the end of the file or an error, so the error is ruled out first.
        if (std::ferror(in))
        {
            show_stop("Something went wrong when reading from " + quoted(source));
            return false;
        }
        if (count > 0 && std::fwrite(block.get(), 1, count, out) != count)
        {
            show_stop("Something went wrong when writing to " + quoted(destination));
            return false;
        }
        // A block that is not full marks the end. When the size is an exact multiple of the block
        // size, one more round reads 0 bytes, writes nothing and ends here.
        if (count < GLB_copy_block_size)
            return true;
    }
}

// Copies every block, inside the system while it can (as fast as its own copy), else through
// memory from where the system stopped. Neither file has been read or written through its
// FILE yet, so both go on from the positions the system left.
bool copy_blocks(std::FILE* in, std::FILE* out, const std::string& source,
                 const std::string& destination)
{
    for (;;)
    {
        const auto copied = os::copy_between_files(fileno(in), fileno(out), GLB_copy_block_size);
        if (!copied)
            return copy_blocks_through_memory(in, out, source, destination);
        // Zero bytes copied means the source is at its end; a count smaller than asked for just
        // leads to another round.
        if (*copied == 0)
            return true;
    }
}

// Strikes a copied name from the destination's list: the exact name, else the same name in
// another letter case (one file on systems that ignore case).
void strike_name(const std::string& name, std::vector<std::string>& names)
{
    // The exact name goes first because a folder may hold both "a.txt" and "A.txt". Names left in
    // the list are deleted by GLB_copy_tree, so the second search matters: on a system that
    // ignores case, a source "Song.WAV" and a listed "song.wav" are the same file, and the fresh
    // copy would be lost.
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
    {
        const std::string upper = ascii_upper(name);
        found = std::find_if(names.begin(), names.end(),
                             [&](const std::string& n) { return ascii_upper(n) == upper; });
    }
    if (found != names.end())
        names.erase(found);
}

// Declared ahead because delete_folder and delete_path call each other.
bool delete_path(const std::string& path);

// Asks once for each folder, nested ones included. A No, or a failure further down, ends the whole
// deletion, and what was deleted up to then stays deleted.
bool delete_folder(const std::string& folder)
{
    const std::string question = "Is it OK to delete the subdirectory " + quoted(folder) + "?";
    if (GLB_message_with_caption(question, "", mb::yes_no | mb::icon_question) != mb::id_yes)
        return false;
    // The entries are collected before the first one is deleted, because it is unspecified whether
    // a running directory_iterator notices such changes.
    std::vector<std::string> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(joined(folder, it->path().filename().string()));
    // After an incomplete listing nothing in this folder is deleted.
    if (ec)
        return false;
    for (const std::string& entry : entries)
        if (!delete_path(entry))
            return false;
    return GLB_remove_empty_folder(folder);
}

bool delete_path(const std::string& given_path)
{
    const std::string path = without_trailing_separator(given_path);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec); // a link is never followed
    // A path that does not exist counts as a failure. A link to a folder is not a directory here,
    // so the link alone is removed, without a question, and its target stays.
    if (ec || !fs::exists(status))
        return false;
    if (fs::is_directory(status))
        return delete_folder(path);
    return fs::remove(path, ec) && !ec;
}
} // namespace

TFileStatus GLB_file_status(const std::string& path)
{
    if (path.empty())
        return {TFileKind::missing, 0};
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A path that runs through a file, such as "a.txt/b", is missing and not an error. These cases
    // are tested before the general one because they may set ec as well.
    if (status.type() == fs::file_type::not_found || ec == std::errc::no_such_file_or_directory ||
        ec == std::errc::not_a_directory)
        return {TFileKind::missing, 0};
    if (ec)
        return {TFileKind::error, ec.value()};
    // Whatever exists and is not a folder counts as a file, devices included.
    return {fs::is_directory(status) ? TFileKind::folder : TFileKind::file, 0};
}

// False stands for missing, folder and error alike; a caller that must tell them apart needs
// GLB_file_status.
bool GLB_is_file(const std::string& path)
{
    return GLB_file_status(path).kind == TFileKind::file;
}

bool GLB_is_folder(const std::string& path)
{
    return GLB_file_status(path).kind == TFileKind::folder;
}

// A folder that cannot be read gives an empty list, and a failure half-way gives the names found
// so far; neither is reported. Names are sorted by their bytes before the letter case is changed.
std::vector<std::string> GLB_list_folder(const std::string& folder, TListWhat what, bool full_paths,
                                         bool upper_case)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        // Separate from ec, so an entry whose type cannot be read is left out without ending the
        // loop.
        std::error_code type_ec;
        // Links to files are listed, but links to folders are not, which keeps the recursive
        // functions built on this list from running in circles.
        const bool wanted = what == TListWhat::files
                                ? it->is_regular_file(type_ec)
                                : it->is_directory(type_ec) && !it->is_symlink(type_ec);
        if (wanted)
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
    {
        if (full_paths)
            name = joined(folder, name);
        if (upper_case)
            name = ascii_upper(name);
    }
    return names;
}

int GLB_count_files(const std::string& folder, bool recursive)
{
    int count = static_cast<int>(GLB_list_folder(folder, TListWhat::files, false, false).size());
    if (recursive)
        for (const std::string& sub : GLB_list_folder(folder, TListWhat::sub_folders, true, false))
            count += GLB_count_files(sub, true);
    return count;
}

std::uint64_t GLB_size_of_files(const std::vector<std::string>& files)
{
    std::uint64_t total = 0;
    for (const std::string& file : files)
    {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            continue;
        const std::uintmax_t size = fs::file_size(file, ec);
        // On an error file_size returns the largest possible value, so adding it untested would
        // ruin the total.
        if (!ec)
            total += size;
    }
    return total;
}

std::uint64_t GLB_size_of_folder_tree(const std::string& folder)
{
    std::uint64_t total = GLB_size_of_files(GLB_list_folder(folder, TListWhat::files, true, false));
    for (const std::string& sub : GLB_list_folder(folder, TListWhat::sub_folders, true, false))
        total += GLB_size_of_folder_tree(sub);
    return total;
}

// Compares size and modification time and not the contents. The times must match exactly, so a
// destination that stores them more coarsely than the source can look different after a good copy.
bool GLB_same_file(const std::string& a, const std::string& b)
{
    if (!is_regular_file(a) || !is_regular_file(b))
        return false;
    std::error_code ec_a;
    std::error_code ec_b;
    const bool same_size = fs::file_size(a, ec_a) == fs::file_size(b, ec_b);
    // Two failed size queries return the same value and would compare as equal, so the error codes
    // decide first.
    if (ec_a || ec_b || !same_size)
        return false;
    const bool same_time = fs::last_write_time(a, ec_a) == fs::last_write_time(b, ec_b);
    return !ec_a && !ec_b && same_time;
}

// Looks from the source's side only: files and folders that exist just in the destination do not
// make the trees differ.
bool GLB_same_tree(const std::string& source, const std::string& destination)
{
    for (const std::string& name : GLB_list_folder(source, TListWhat::files, false, false))
        if (!GLB_same_file(joined(source, name), joined(destination, name)))
            return false;
    for (const std::string& name : GLB_list_folder(source, TListWhat::sub_folders, false, false))
    {
        const std::string destination_sub = joined(destination, name);
        if (!GLB_is_folder(destination_sub) ||
            !GLB_same_tree(joined(source, name), destination_sub))
            return false;
    }
    return true;
}

bool GLB_copy_file(const std::string& source, const std::string& destination)
{
    // The type is checked before opening because on Linux fopen can open a folder for reading and
    // would fail only at the first read.
    FilePtr in(is_regular_file(source) ? std::fopen(source.c_str(), "rb") : nullptr);
    if (!in)
    {
        show_stop("Could not open " + quoted(source) + " for reading.");
        return false;
    }
    const std::string write_failed = "Could not open " + quoted(destination) + " for writing.";
    // Tested before copying, since otherwise the whole file would be copied just for the rename to
    // fail.
    if (GLB_is_folder(destination))
    {
        show_stop(write_failed);
        return false;
    }
    PartialCopy copy(destination);
    if (!copy.file())
    {
        show_stop(write_failed);
        return false;
    }
    // The message has already been shown. Leaving here destroys copy, which removes the temporary
    // file.
    if (!copy_blocks(in.get(), copy.file(), source, destination))
        return false;
    std::error_code ec;
    const fs::file_time_type time_stamp = fs::last_write_time(source, ec);
    if (ec || !copy.commit(time_stamp, destination))
    {
        show_stop("Something went wrong when writing to " + quoted(destination));
        return false;
    }
    return true;
}

// Shows no message; the caller learns of a failure only through false. Unlike GLB_copy_file it
// sets no time stamp, so the file carries the time of writing.
bool GLB_write_remakeable_file(const std::string& path, std::string_view bytes)
{
    if (path.empty() || path.back() == '/' || GLB_is_folder(path))
        return false;
    remove_stale_copies_once(folder_prefix_of(path));
    PartialCopy copy(path);
    if (!copy.file())
        return false;
    // With no bytes the write is skipped, as data() may be null then, and an empty file is put in
    // place.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), copy.file()) != bytes.size())
        return false;
    return copy.commit(path);
}

// Copies files first, then deletes surplus ones when mirroring, then goes into the sub-folders.
// The destination must exist already, as only its sub-folders are created. A stop request also
// returns true, so the caller has to look at stop to tell a finished copy from a stopped one.
bool GLB_copy_tree(const std::string& source, const std::string& destination,
                   const TCopyTreeOptions& options, const std::atomic<bool>& stop,
                   const std::function<void(const std::string& destination_file)>& progress)
{
    const std::string from = without_trailing_separator(source);
    const std::string to = without_trailing_separator(destination);
    // A copy killed during a file left its temporary file here.
    GLB_remove_stale_temporaries(joined(to, ""), copy_temporary_prefix);
    std::vector<std::string> only_in_destination;
    // Listed before copying; each source name is then struck as its file is done. With a and b in
    // the source and b and c in the destination, c is left at the end and gets deleted. Folders
    // found only in the destination are not listed and stay.
    if (options.mirror)
        only_in_destination = GLB_list_folder(to, TListWhat::files, false, false);

    for (const std::string& name : GLB_list_folder(from, TListWhat::files, false, false))
    {
        if (stop)
            return true;
        const std::string source_file = joined(from, name);
        const std::string destination_file = joined(to, name);
        // Files with equal size and time are skipped, so a copy that was stopped picks up quickly
        // where it ended. Progress is reported for the skipped ones too.
        if (!GLB_same_file(source_file, destination_file) &&
            !GLB_copy_file(source_file, destination_file))
            return false;
        if (progress)
            progress(destination_file);
        if (options.mirror)
            strike_name(name, only_in_destination);
    }

    if (options.mirror && !only_in_destination.empty())
    {
        if (stop)
            return true;
        for (std::string& name : only_in_destination)
            name = joined(to, name);
        if (!GLB_delete_folder_tree(only_in_destination))
            return false;
    }

    if (!options.with_sub_folders)
        return true;
    for (const std::string& name : GLB_list_folder(from, TListWhat::sub_folders, false, false))
    {
        if (stop)
            return true;
        const std::string destination_sub = joined(to, name);
        if (!GLB_is_folder(destination_sub) && !GLB_create_directory(destination_sub))
            return false;
        // A stop inside the sub-folder comes back as true; the test at the top of the next round
        // then ends this level as well.
        if (!GLB_copy_tree(joined(from, name), destination_sub, options, stop, progress))
            return false;
    }
    return true;
}

// Creates one level only, so the parent folder must exist.
bool GLB_create_directory(const std::string& folder)
{
    const TFileKind kind = GLB_file_status(folder).kind;
    if (kind == TFileKind::folder)
        return true;
    if (kind == TFileKind::file)
    {
        show_stop("Procedure \"GLB_create_directory()\" wanted to create subdirectory " +
                  quoted(folder) + ", but a file with the same name already exists.");
        return false;
    }
    std::error_code ec;
    fs::create_directory(folder, ec);
    // A folder that something else created since the first check sets no error and passes the
    // second test, so it counts as success.
    if (ec || !GLB_is_folder(folder))
    {
        show_stop("Something went wrong in procedure \"GLB_create_directory()\" when creating "
                  "subdirectory " +
                  quoted(folder) + ".");
        return false;
    }
    return true;
}

// Stops at the first path that fails and leaves the later ones alone. An empty list gives true.
bool GLB_delete_folder_tree(const std::vector<std::string>& paths)
{
    return std::all_of(paths.begin(), paths.end(), delete_path);
}

bool GLB_remove_empty_folder(const std::string& folder)
{
    const std::string path = without_trailing_separator(folder);
    std::error_code ec;
    // The link itself is looked at, so a link to a folder is refused and not removed. fs::remove
    // fails on a folder that still has entries. ec is tested after each of the two calls because
    // the second one overwrites it.
    const bool removed =
        fs::is_directory(fs::symlink_status(path, ec)) && !ec && fs::remove(path, ec) && !ec;
    if (!removed)
        GLB_message_with_caption(path_as_text(folder),
                                 "Something went wrong when deleting directory:", mb::icon_stop);
    return removed;
}

bool GLB_empty_folder_to_recycle_bin(const std::string& folder)
{
    bool all_moved = true;
    // The move stands on the left of && so that each file is tried even after one has failed.
    // Sub-folders are left where they are.
    for (const std::string& file : GLB_list_folder(folder, TListWhat::files, true, false))
        all_moved = os::move_to_trash(file) && all_moved;
    return all_moved;
}

TSplitPath GLB_split_existing_part(const std::string& path)
{
    fs::path existing(path);
    if (existing.filename().empty() && existing.has_relative_path())
        existing = existing.parent_path(); // a trailing separator
    std::string rest;
    // Takes elements off the end until a folder exists. If only "/data" exists, "/data/new/sub/"
    // first loses its last separator, then "sub" and "new" move to rest, which gives "/data" and
    // the two names joined by GLB_separator. The loop also ends at the root, or at an empty path
    // when no part of a relative one exists.
    while (existing.has_relative_path() && !GLB_is_folder(existing.string()))
    {
        const std::string element = existing.filename().string();
        rest = rest.empty() ? element : element + GLB_separator + rest;
        existing = existing.parent_path();
    }
    return {existing.string(), rest};
}

// Removes the first exact match only; unlike strike_name it does not try another letter case.
void GLB_remove_from_list(const std::string& name, std::vector<std::string>& list)
{
    const auto found = std::find(list.begin(), list.end(), name);
    if (found != list.end())
        list.erase(found);
}

bool GLB_open_document(const std::string& file)
{
    return os::open_document(file);
}

bool GLB_lies_inside(const std::string& path, const std::string& folder)
{
    std::error_code error;
    // Resolves links and ".." first, so a path cannot seem to be inside through its spelling
    // alone. canonical needs an existing path, so a missing one gives false.
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    if (error)
        return false;
    const std::filesystem::path real_folder = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    // Compares whole elements and not characters, so "/data/ab" does not lie inside "/data/a".
    auto f = real_folder.begin();
    auto p = real.begin();
    for (; f != real_folder.end(); ++f, ++p)
        if (p == real.end() || *p != *f)
            return false;
    // Something must be left over after the folder's elements: "/data/a/b" lies inside "/data/a",
    // but the folder does not lie inside itself.
    return p != real.end();
}

} // namespace velmora
