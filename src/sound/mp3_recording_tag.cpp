/*
 * Gathers the texts of one recording into the structure the tag builder takes, copying some pieces
 * as they are, trimming the species name and stripping markup from the title note and the comment
 * parts.
 */
#include "sound/mp3_recording_tag.h"

#include "core/edition.h"
#include "platform/trimmed.h"

namespace velmora
{

std::string MP3_album_text(const std::string& title, const std::string& version,
                           const std::string& years)
{
    return title + " " + version + " (" + years + ")";
}

std::string MP3_comment_text(const std::string& short_note, const std::string& description,
                             const std::string& place_and_date, const std::string& other_species)
{
    const std::string line_end = "\r\n";
    // Empty parts keep their line ends, so a missing description leaves an empty line between the
    // short note and the place.
    return GLB_remove_markup(short_note) + line_end + GLB_remove_markup(description) + line_end +
           GLB_remove_markup(place_and_date) + line_end + GLB_remove_markup(other_species);
}

TMP3TagTexts MP3_recording_tag_texts(const TRecordingTagPieces& pieces)
{
    TMP3TagTexts texts;
    texts.title_name = std::string(trimmed(pieces.species_name));
    // The title is shown as plain text by every player, so the note's markup goes.
    texts.title_note = GLB_remove_markup(pieces.short_note);
    texts.genre = pieces.family_name;
    texts.artist = pieces.recordist;
    texts.album = pieces.album;
    texts.publisher = pieces.publisher;
    texts.species_number = pieces.species_number;
    // The short note goes in with its markup, since MP3_comment_text strips each part itself.
    texts.comment = MP3_comment_text(pieces.short_note, pieces.description, pieces.place_and_date,
                                     pieces.other_species);
    texts.spanish = pieces.spanish;
    texts.portuguese = pieces.portuguese;
    texts.dutch = pieces.dutch;
    return texts;
}

} // namespace velmora
