#pragma once
// The folders of the collection's media that a copy on the hard disk holds, and where each goes.
// A disc mounted on Linux may show them in another letter case than the disc was made with, so
// they are found without regard to case, on the disc and in the copy alike.

#include <string>
#include <vector>

namespace velmora
{

// The media folders below the base directory, in the order they are copied.
inline constexpr const char* CPY_media_folders[] = {"big_pict", "distmaps", "localities",
                                                    "smalpict", "tapes",    "Voices"};

struct TMediaFolder
{
    std::string source; // below the source root, as it is named there
    std::string target; // the target's folder of that name in any case, else the source's name
};

// The media folders the source root holds, in their copying order. Both roots end in a
// separator, the folders do not.
std::vector<TMediaFolder> CPY_media_folders_to_copy(const std::string& source_root,
                                                    const std::string& target_root);

} // namespace velmora
