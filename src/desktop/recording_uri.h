#pragma once
// Which recording of the open collection an address from the desktop names: only "file:" and
// the path of a recording's own sound file below the base directory (in any letter case, no link
// leading out of the collection). Addresses come from other programs: nothing else is opened.

#include "data/recording_files.h"

#include <string>

namespace velmora
{

enum class TUriRefusal
{
    none,
    not_a_file_address,
    outside_collection,
    no_recording,
};

struct TRecordingOfUri
{
    TUriRefusal refusal = TUriRefusal::no_recording;
    Tcupaitem* item = nullptr; // the recording's first own item when it is not refused
};

TRecordingOfUri DESK_recording_of_uri(const TRecordingsByFile& recordings, const std::string& uri);

// Why an address is refused, as the desktop's caller is told.
const char* DESK_refusal_text(TUriRefusal refusal);

} // namespace velmora
