/*
 * Turns recordings into tagged MP3 files. MP3_make_file gathers the audio in a TMP3MemoryStream,
 * repeats it when asked, then adds the tag and writes the bytes to the disk. TMP3FileMaker stands
 * in front of it for recordings with a file of their own: it tests the source, settles the output
 * folder and builds the file name. The folder stays in output_folder_ from one call to the next,
 * so the maker object has to live as long as the run.
 */
#include "export/mp3_files.h"

#include "core/edition.h"
#include "core/files.h"
#include "data/media_paths.h"
#include "data/records.h"
#include "list/recording_texts.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"
#include "sound/id3_tag.h"
#include "sound/sound_streams.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora
{

namespace
{

void show_error(const std::string& text)
{
    GLB_message(text, mb::icon_stop);
}

std::string quoted_path(const std::string& path)
{
    return "\"" + path_as_text(path) + "\"";
}

// The audio of the recording's own file as bare MPEG frames; false (shown) when there is none.
bool load_mp3_audio(const std::string& path, TMP3MemoryStream& audio)
{
    // The extension alone decides how the file is read: ".mp3" in any letter case is loaded as it
    // is, everything else is treated as a WAVE file.
    if (SND_upper_extension(path) == ".MP3")
        return audio.LoadFromFile(path);
    TWaveMemoryStream wave;
    TWaveFormat format;
    std::size_t start = 0;
    std::size_t size = 0;
    if (!wave.LoadFromFile(path))
        return false;
    // The order of the tests matters: ParseHeader fills format before its tag is read, and
    // GetMP3Data is asked for the data only once the tag says MPEG layer 3.
    if (!wave.ParseHeader(false, format) || format.format_tag() != SND_wave_format_mpeg_layer_3 ||
        !wave.GetMP3Data(start, size))
    {
        show_error("Format error inside " + quoted_path(path) + ".");
        return false;
    }
    // start is an offset into the WAVE file's bytes, so the headers in front of the MP3 data are
    // left out.
    audio = TMP3MemoryStream(wave.Bytes().data() + start, size);
    return true;
}

} // namespace

// Walks the species' chain and compares addresses, so the item must be the chain's own node: the
// third node gives 3, a copy of it gives 0.
int MP3_position_in_species(const Tcupaitem& item)
{
    if (!item.species)
        return 0;
    int position = 1;
    for (const Tcupaitem* node = item.species->first_item; node; node = node->next_of_species)
    {
        if (node == &item)
            return position;
        ++position;
    }
    return 0;
}

// Converts before it replaces, which is safe byte by byte because UTF-8 never uses the byte of '/'
// inside a longer character. "A/B" becomes "A-B"; an empty text stays empty.
std::string MP3_file_name_part(const std::string& text)
{
    std::string name = cp1252_to_utf8(text);
    std::replace(name.begin(), name.end(), '/', '-');
    // ".." alone would name the folder above.
    if (name == "." || name == "..")
        name = "_";
    return name;
}

std::string MP3_recording_name(const Tcupaitem& item, const TRecordingDescriptionService& texts)
{
    return texts.describe_recording(item).species_name + " #" +
           std::to_string(MP3_position_in_species(item));
}

TMP3TagTexts MP3_tag_texts(const Tcupaitem& item, const TRecordingTexts& texts)
{
    const TEdition& edition = GLB_edition();
    TMP3TagTexts tag;
    tag.title_name = texts.species_name;
    tag.title_note = texts.description;
    tag.genre = texts.family_name;
    tag.artist = texts.recordist;
    tag.album = texts.album;
    tag.publisher = texts.publisher;
    // The third element of the species number goes into the tag; -1 marks an item without a
    // species.
    tag.species_number = item.species ? item.species->species_number[2] : -1;
    tag.comment = texts.comment;
    tag.spanish = edition.spanish;
    tag.portuguese = edition.portuguese;
    tag.dutch = edition.dutch;
    return tag;
}

bool MP3_make_file(const Tcupaitem& item, int repetitions, const std::string& output_path,
                   const TRecordingDescriptionService& texts, const TAudioCdSource& cd)
{
    if (!item.recording)
        return false;
    const Tcutpart& recording = *item.recording;
    // Messages name the recording's file, or for a stretch of an audio CD the file made.
    const std::string path = recording.is_file ? recording_own_file_path(recording) : output_path;
    TMP3MemoryStream audio;
    if (recording.is_file ? !load_mp3_audio(path, audio)
                          : !MP3_audio_cd_stretch(recording, cd, audio))
        return false;
    // Repeat gets the number of extra rounds: 3 repetitions call Repeat(2), while 1 or less leaves
    // the audio as loaded. It runs before WriteTag, so the sound is repeated without the new tag.
    if (repetitions > 1 && !audio.Repeat(repetitions - 1))
    {
        show_error("The sound of " + quoted_path(path) + " is too long to be repeated " +
                   std::to_string(repetitions) + " times in one file.");
        return false;
    }
    if (!audio.WriteTag(MP3_tag_texts(item, texts.describe_recording(item))))
    {
        show_error("The texts of " + quoted_path(path) + " do not fit into an MP3 tag.");
        return false;
    }
    // The user can make the file again: it needs to be whole under its name, not on the disk
    // before the next one is made.
    const std::vector<std::uint8_t>& bytes = audio.Bytes();
    if (GLB_write_remakeable_file(
            output_path,
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
    GLB_message_with_caption(
        (GLB_edition().spanish ? "Error escribiendo archivo " : "Error writing file ") +
            path_as_text(output_path),
        "", mb::icon_stop);
    return false;
}

// --- TMP3FileMaker

TMP3FileMaker::TResult TMP3FileMaker::MakeOne(const Tcupaitem& item, bool interactive,
                                              std::string& failure_text,
                                              const TRecordingDescriptionService& texts)
{
    // Both texts are emptied first, so a success or a cancel never carries the words of an earlier
    // failure.
    failure_text.clear();
    failure_reason_.clear();
    const std::string name = MP3_recording_name(item, texts);
    // Sets the failure texts in either mode and returns the result, so that a check can end with
    // "return fail(...)". The message box is the interactive part.
    const auto fail = [&](const std::string& message)
    {
        if (interactive)
            show_error(message);
        failure_text = name;
        failure_reason_ = message;
        return TResult::failed;
    };
    if (!item.recording || !item.recording->is_file)
        return fail("The recording " + name + " has no sound file of its own.");
    const std::string path = recording_own_file_path(*item.recording);
    const std::string extension = SND_upper_extension(path);
    // A missing file is told as missing, not as a file of the wrong kind.
    if ((extension == ".MP3" || extension == ".WAV") && !GLB_is_file(path))
        return fail("The sound file " + quoted_path(path) + " does not exist!");
    if (MP3_source_of(path, false) == TMP3Source::none)
        return fail("The sound file " + quoted_path(path) +
                    " is not an internally-MP3 compressed WAV file, nor an MP3 file.");
    // Comes after the checks of the recording, so the user is not asked about a folder for a
    // recording that is refused anyway.
    if (!settle_output_folder())
        return TResult::cancelled;
    const std::string file = output_folder_ + MP3_file_name_part(name) + ".mp3";
    // MP3_make_file shows its own messages, in a batch run too, so failure_reason_ stays empty
    // here and the caller gets just the name.
    if (!MP3_make_file(item, 1, file, texts))
    {
        failure_text = name;
        return TResult::failed;
    }
    return TResult::made;
}

// Works on a copy and stores it only after success: a refused first folder leaves output_folder_
// empty, and the next call proposes the default again.
bool TMP3FileMaker::settle_output_folder()
{
    std::string folder = output_folder_;
    const bool known = !folder.empty();
    if (!known)
        folder = GLB_default_folder("MP3/" + GLB_edition().english_title + " 1");
    if (!GLB_make_sure_folder_exists(folder,
                                     known ? MP3_folder_purpose_known : MP3_folder_purpose_default))
        return false;
    // MakeOne appends the file name directly, so the stored folder must end with a slash; on later
    // calls it already does and none is added.
    if (folder.back() != '/')
        folder += '/';
    output_folder_ = folder;
    return true;
}

} // namespace velmora
