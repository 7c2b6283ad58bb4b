/*
 * Answers which recording a sound-file path belongs to. The constructor maps the resolved path of
 * each file recording to its record. find() takes the base directory off the given path, resolves
 * the rest on the disc, checks that the result still lies inside and looks it up in that map, then
 * walks the recording's items for a position to return.
 */
#include "data/recording_files.h"

#include "core/base_directory.h"
#include "core/files.h"
#include "core/media_files.h"
#include "data/media_paths.h"

#include <filesystem>
#include <optional>

namespace velmora
{

namespace
{

// The path below the base directory, or none when it lies outside.
std::optional<std::string> relative_to_base(const std::string& base, const std::string& path)
{
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    // A base of fewer than two characters, such as "/" alone, matches nothing.
    if (base.size() < 2 || !normal.starts_with(base))
        return std::nullopt;
    std::string relative = normal.substr(base.size());
    if (!split_relative_path(relative))
        return std::nullopt;
    return relative;
}

} // namespace

TRecordingsByFile::TRecordingsByFile(const Tdata& data) : data_(data)
{
    // When two recordings resolve to the same file, emplace keeps the one that comes first in the
    // collection.
    for (const std::unique_ptr<Tcutpart>& recording : data.recordings())
        if (recording->is_file)
            by_file_.emplace(recording_own_file_path(*recording), recording.get());
}

TItemPosition TRecordingsByFile::first_own_position(const Tcutpart& recording) const
{
    for (Tcupaitem* item = recording.first_item_in_order[1]; item;
         item = item->next_in_recording[1])
    {
        if (!item->is_own || !item->species)
            continue;
        // An own item can still lack a position, so the walk goes on to the next one.
        const TItemPosition position = data_.item_position(*item->species, recording);
        if (position.item)
            return position;
    }
    return {};
}

TRecordingOfFile TRecordingsByFile::find(const std::string& path) const
{
    const std::string base = base_directory_with_separator(GLB_base_directory());
    const std::optional<std::string> relative = relative_to_base(base, path);
    if (!relative)
        return {TRecordingFileMatch::outside_collection, {}};
    const TLookup lookup = find_media_file(*relative);
    if (!lookup.found())
        return {TRecordingFileMatch::no_recording, {}};
    if (!GLB_lies_inside(lookup.path, base))
        return {TRecordingFileMatch::outside_collection, {}};
    const auto found = by_file_.find(lookup.path);
    const TItemPosition position =
        found == by_file_.end() ? TItemPosition{} : first_own_position(*found->second);
    // Also reached for a known file whose recording has no own item with a position.
    if (!position.item)
        return {TRecordingFileMatch::no_recording, {}};
    return {TRecordingFileMatch::found, position};
}

} // namespace velmora
