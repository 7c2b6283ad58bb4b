#pragma once
// What the tag of a recording's MP3 file says, put together from the texts the species list
// gives for the recording.

#include "sound/id3_tag.h"

#include <string>

namespace velmora
{

// The pieces of one recording's tag, as the list's recording-description service gives them.
struct TRecordingTagPieces
{
    std::string species_name; // display name in the list's naming, with the subspecies
    std::string short_note;   // the recording item's short note (may hold markup)
    std::string family_name;  // the family's main name in the list's systematic order
    std::string recordist;    // empty when the recording has none
    std::string album;        // MP3_album_text
    std::string publisher;
    int species_number = -1; // the species' position in systematic order 2, -1 when absent
    std::string description; // the comment's pieces after the short note
    std::string place_and_date;
    std::string other_species;
    bool spanish = false; // the program's text language
    bool portuguese = false;
    bool dutch = false;
};

// The edition's title, a blank, its version and the years in parentheses.
std::string MP3_album_text(const std::string& title, const std::string& version,
                           const std::string& years);

// The short note, the description, the place and date and the other species, each after a
// carriage return and line feed but the first, with every markup character (10 to 17) removed.
std::string MP3_comment_text(const std::string& short_note, const std::string& description,
                             const std::string& place_and_date, const std::string& other_species);

// The tag texts of a recording: the species name trimmed, the short note without markup as the
// title note, the comment from its pieces.
TMP3TagTexts MP3_recording_tag_texts(const TRecordingTagPieces& pieces);

} // namespace velmora
