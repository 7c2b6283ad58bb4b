/*
 * Turns an address into a recording in two steps, taking the path out of the address and then
 * looking it up among the recordings' files. Each step that fails gives its own refusal, which can
 * then be put into words for the caller.
 */
#include "desktop/recording_uri.h"

#include "playlists/play_list_formats.h"

namespace velmora
{

TRecordingOfUri DESK_recording_of_uri(const TRecordingsByFile& recordings, const std::string& uri)
{
    const std::string path = PLF_file_uri_path(uri);
    if (path.empty())
        return {TUriRefusal::not_a_file_address, nullptr};
    const TRecordingOfFile found = recordings.find(path);
    switch (found.match)
    {
    case TRecordingFileMatch::found:
        return {TUriRefusal::none, found.position.item};
    case TRecordingFileMatch::outside_collection:
        return {TUriRefusal::outside_collection, nullptr};
    case TRecordingFileMatch::no_recording:
        break;
    }
    // Reached by breaking out of the switch, so a match value without a case would also be
    // refused.
    return {TUriRefusal::no_recording, nullptr};
}

const char* DESK_refusal_text(TUriRefusal refusal)
{
    switch (refusal)
    {
    case TUriRefusal::none:
        break;
    case TUriRefusal::not_a_file_address:
        return "Velmora opens only file: addresses of its collection's recordings.";
    case TUriRefusal::outside_collection:
        return "The address lies outside the open collection.";
    case TUriRefusal::no_recording:
        return "The address names no recording of the open collection.";
    }
    // The text for none, where nothing was refused.
    return "";
}

} // namespace velmora
