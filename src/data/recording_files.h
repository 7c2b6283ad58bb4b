#pragma once
// The collection's recordings found by a path to their own sound file, as a play list of another
// player or the desktop names them: the path must lie below the base directory (once "." and
// ".." are taken out), name a recording's file there in any letter case, and that file, its links
// followed, must lie inside the collection's folder too.

#include "data/collection.h"

#include <map>
#include <string>

namespace velmora
{

enum class TRecordingFileMatch
{
    found,
    outside_collection, // the path, or the file its links lead to, lies outside the base directory
    no_recording,       // below the base directory, but no recording's own file
};

struct TRecordingOfFile
{
    TRecordingFileMatch match = TRecordingFileMatch::no_recording;
    // found: the recording's first own item and its place among the species' items.
    TItemPosition position;
};

class TRecordingsByFile
{
  public:
    // Looks up every recording's own file once, below the current base directory.
    explicit TRecordingsByFile(const Tdata& data);

    TRecordingOfFile find(const std::string& path) const;

  private:
    TItemPosition first_own_position(const Tcutpart& recording) const;

    const Tdata& data_;
    std::map<std::string, const Tcutpart*> by_file_; // by the file as it lies on the disc
};

} // namespace velmora
