/*
 * Turns the relative paths the tables give into real paths on the disc, matching each piece
 * without regard to letter case. A path is first split and checked, then walked folder by folder
 * from the base, each step looking its piece up in the listing of the folder reached so far. The
 * listings hold for one base and stay until it changes or they are forgotten, so files that appear
 * later are not seen before then. The asking functions repeat such a lookup and drop the listings
 * after each question the user does not cancel.
 */
#include "core/media_files.h"

#include "core/base_directory.h"
#include "core/globals.h"
#include "core/utilities.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <filesystem>
#include <system_error>

namespace velmora
{

namespace fs = std::filesystem;

namespace
{

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

bool is_drive_name(const std::string& relative)
{
    return relative.size() >= 2 && relative[1] == ':' && GLB_is_letter(relative[0]);
}

// Names on the disc are UTF-8 on most systems, the tables' names Windows-1252; a name that is
// valid UTF-8 is also known by its Windows-1252 form.
std::string windows_form(const std::string& name)
{
    // The converted form counts only when converting it back gives the same bytes; a name that
    // does not survive the round trip keeps its own.
    const std::string converted = utf8_to_cp1252(name);
    return cp1252_to_utf8(converted) == name ? converted : name;
}

} // namespace

std::optional<std::vector<std::string>> split_relative_path(const std::string& relative)
{
    // A NUL would end the path early in system calls that take C strings, so another file than the
    // one named would be meant.
    if (relative.empty() || is_separator(relative.front()) || is_drive_name(relative) ||
        relative.find('\0') != std::string::npos)
        return std::nullopt;
    std::vector<std::string> pieces;
    std::string piece;
    // Closes the piece gathered so far; false refuses the whole path. "tapes\.\07//a.wav" gives
    // "tapes", "07" and "a.wav".
    auto take_piece = [&]() -> bool
    {
        if (piece == "..")
            return false;
        if (!piece.empty() && piece != ".")
            pieces.push_back(piece);
        piece.clear();
        return true;
    };
    for (const char c : relative)
    {
        if (!is_separator(c))
            piece += c;
        else if (!take_piece())
            return std::nullopt;
    }
    // The last piece has no separator behind it and is closed here. A path such as "." leaves no
    // pieces and is refused too.
    if (!take_piece() || pieces.empty())
        return std::nullopt;
    return pieces;
}

TLookup TCaseInsensitiveResolver::find_file(const std::string& base, const std::string& relative)
{
    return find(base, relative, false);
}

TLookup TCaseInsensitiveResolver::find_folder(const std::string& base, const std::string& relative)
{
    return find(base, relative, true);
}

void TCaseInsensitiveResolver::forget()
{
    listings_.clear();
}

TLookup TCaseInsensitiveResolver::find(const std::string& base, const std::string& relative,
                                       bool want_folder)
{
    if (base != base_)
    {
        forget();
        base_ = base;
    }
    const auto pieces = split_relative_path(relative);
    if (!pieces)
        return {TLookupStatus::refused, {}};
    std::string path = GLB_with_trailing_backslash(base);
    for (std::size_t i = 0; i < pieces->size(); ++i)
    {
        const TEntry* entry = find_entry(path, (*pieces)[i]);
        const bool last = i + 1 == pieces->size();
        // Every piece but the last must be a folder, and the last must be what the caller asked
        // for: find_file on "tapes\07" reports a folder 07 as missing.
        const bool folder_needed = !last || want_folder;
        if (!entry || entry->is_folder != folder_needed)
            return {TLookupStatus::missing, {}};
        // The name on the disc is appended, not the table's spelling; with the separator after it,
        // path is the key of the next listing.
        path += entry->name;
        if (folder_needed)
            path += GLB_separator;
    }
    return {TLookupStatus::found, path};
}

const TCaseInsensitiveResolver::TListing&
TCaseInsensitiveResolver::listing(const std::string& folder)
{
    auto known = listings_.find(folder);
    if (known != listings_.end())
        return known->second;
    // The entry is made before the folder is read, so a folder that cannot be opened is remembered
    // as empty until forget().
    TListing& result = listings_[folder];
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        // A separate error code keeps an entry whose type cannot be told from ending the loop; it
        // is listed as a file.
        std::error_code type_ec;
        const TEntry entry{it->path().filename().string(), it->is_directory(type_ec)};
        result.exact.emplace(entry.name, entry);
    }
    // The exact map is sorted, so of names equal but for case the first in byte order wins.
    for (const auto& [name, entry] : result.exact)
        result.lower_case.emplace(GLB_lower_case(windows_form(name)), entry);
    return result;
}

// An exact match goes first, so where a.wav and A.wav both exist, each is found by its own name.
// The pointer leads into listings_ and is invalid after forget().
const TCaseInsensitiveResolver::TEntry*
TCaseInsensitiveResolver::find_entry(const std::string& folder, const std::string& piece)
{
    const TListing& entries = listing(folder);
    if (auto exact = entries.exact.find(piece); exact != entries.exact.end())
        return &exact->second;
    if (auto loose = entries.lower_case.find(GLB_lower_case(piece));
        loose != entries.lower_case.end())
        return &loose->second;
    return nullptr;
}

TCaseInsensitiveResolver& GLB_media_resolver()
{
    static TCaseInsensitiveResolver resolver;
    return resolver;
}

std::string GLB_media_path(const std::string& relative)
{
    std::string path = GLB_base_directory() + relative;
    for (char& c : path)
        if (is_separator(c))
            c = GLB_separator;
    return path;
}

TLookup find_media_file(const std::string& relative)
{
    return GLB_media_resolver().find_file(GLB_base_directory(), relative);
}

TLookup find_media_folder(const std::string& relative)
{
    return GLB_media_resolver().find_folder(GLB_base_directory(), relative);
}

// The lookup comes as a function because it must run again after each question, with the base
// directory that is current by then.
std::string find_asking_for_base_directory(const std::function<TLookup()>& lookup,
                                           const std::string& relative)
{
    for (;;)
    {
        const TLookup result = lookup();
        if (result.found())
            return result.path;
        if (result.status == TLookupStatus::refused)
        {
            GLB_message("The collection names the file \"" + relative +
                            "\", which lies outside the collection's folders.",
                        mb::icon_stop);
            return {};
        }
        if (!ask_for_base_directory())
            return {};
        // The same folder may hold new files now (a disc put in, a copy finished).
        GLB_media_resolver().forget();
    }
}

std::string find_media_file_asking(const std::string& relative)
{
    return find_asking_for_base_directory([&] { return find_media_file(relative); }, relative);
}

std::string find_media_folder_asking(const std::string& relative)
{
    return find_asking_for_base_directory([&] { return find_media_folder(relative); }, relative);
}

} // namespace velmora
