#pragma once
// Finding the collection's media files below the base directory. The disc's tables name files in
// a letter case that the files on a disc made on Windows need not have ("tapes\07\03b_MF.WAV" may
// lie at tapes/07/03B_mf.wav), so every piece of a path is looked up without regard to case in
// its folder's listing, and each listing is read once and kept.
//
// Relative paths come from the tables: pieces separated by '\' or '/'. A path that is absolute,
// names a drive or has a ".." piece would leave the base directory and is refused.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora
{

enum class TLookupStatus
{
    found,
    missing, // a piece of the path is not there (or is a file where a folder must be)
    refused, // the relative path would leave the base directory or is empty
};

struct TLookup
{
    TLookupStatus status = TLookupStatus::missing;
    std::string path; // found: the names as they are on the disc; a folder ends in a separator
    bool found() const { return status == TLookupStatus::found; }
};

// The pieces of a relative path, or nullopt when it is empty, absolute ("\x", "/x", "C:..."),
// or has a ".." piece. Empty and "." pieces are left out.
std::optional<std::vector<std::string>> split_relative_path(const std::string& relative);

class TCaseInsensitiveResolver
{
  public:
    // base: a folder ending in a separator. A base other than the one of the previous call
    // forgets every listing first.
    TLookup find_file(const std::string& base, const std::string& relative);
    TLookup find_folder(const std::string& base, const std::string& relative);

    // Forgets every listing; the next lookups read the folders again (after the user was asked
    // for the base directory, a disc may have been put in or files copied).
    void forget();

  private:
    struct TEntry
    {
        std::string name; // as on the disc
        bool is_folder = false;
    };
    struct TListing
    {
        std::map<std::string, TEntry> exact;      // by the name as on the disc
        std::map<std::string, TEntry> lower_case; // by the lower-case name; first name wins
    };

    TLookup find(const std::string& base, const std::string& relative, bool want_folder);
    const TListing& listing(const std::string& folder);
    const TEntry* find_entry(const std::string& folder, const std::string& piece);

    std::string base_;
    std::map<std::string, TListing> listings_; // by folder path (ending in a separator)
};

// The program's one resolver; its listings belong to the current base directory. Used from the
// user-interface thread only.
TCaseInsensitiveResolver& GLB_media_resolver();

// Base directory + relative path with the native separator, the names as the tables give them
// (for messages about a missing file).
std::string GLB_media_path(const std::string& relative);

// Looks relative up below the current base directory.
TLookup find_media_file(const std::string& relative);
TLookup find_media_folder(const std::string& relative);

// The loop every media caller uses: try the lookup; while it reports missing, ask for the base
// directory (ask_for_base_directory) and try again with fresh listings. Empty when the user
// cancels. A refused path asks nothing: it shows that the table names a file outside the
// collection's folders (stop icon) and gives empty.
std::string find_asking_for_base_directory(const std::function<TLookup()>& lookup,
                                           const std::string& relative);
std::string find_media_file_asking(const std::string& relative);
std::string find_media_folder_asking(const std::string& relative);

} // namespace velmora
