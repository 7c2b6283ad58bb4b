// MP3 files of recordings, from a sound bar and from a whole list: their names, their audio and
// tag, the folder they go to and its question, the recordings that cannot be made, and the
// window that makes them all.

#include "export/export_fixture.h"
#include "export/make_all_mp3_files_form.h"
#include "export/mp3_files.h"
#include "export/mp3_recording_walk.h"
#include "platform/text_encoding.h"
#include "support/case_names.h"

#include <QFont>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace velmora::test
{
namespace
{

TEST_F(MP3ExportTest, ARecordingBecomesATaggedFileNamedAfterItsSpeciesAndPlace)
{
    // mp3_file accepts a recording that is a file of kind 2 to 6. If the demo collection has none,
    // first_own_item_where throws, so the test fails here instead of using a bad reference.
    const Tcupaitem& item = first_own_item_where(mp3_file);
    const std::string source = write_sound(*item.recording, 400);
    // The folder has to be there before MakeOne runs. Otherwise the maker asks about it, and the
    // check below that no box was shown fails.
    std::filesystem::create_directories(default_folder());
    TMP3FileMaker maker;
    // The starting text is a marker: only a MakeOne that empties the string on success can pass
    // the check on it below.
    std::string failure = "not cleared";

    ASSERT_EQ(make_one(maker, item, true, failure), TMP3FileMaker::TResult::made);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(messages().shown().empty());
    // The expected name is put together by hand, not taken from MP3_recording_name, so that a
    // change in that function's format shows up here.
    const std::string name = list().describe_recording(item).species_name + " #" +
                             std::to_string(MP3_position_in_species(item));
    const std::string file = default_folder() + "/" + MP3_file_name_part(name) + ".mp3";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string bytes = read_file(file);
    // Only the leading part is compared, because padding may follow the audio. Audio that is cut
    // short still fails, since substr then returns fewer bytes than the WAVE file's data.
    EXPECT_EQ(audio_after_tag(bytes).substr(0, mp3_data_of_wave(source).size()),
              mp3_data_of_wave(source));
    // The tag is searched as raw bytes, so the species name must be stored in the same encoding as
    // the collection's text. TPUB is the ID3v2 frame for the publisher.
    EXPECT_NE(bytes.find(list().describe_recording(item).species_name), std::string::npos);
    EXPECT_NE(bytes.find("TPUB"), std::string::npos);
    // The maker reports its folder with a closing slash, which default_folder() leaves out.
    EXPECT_EQ(maker.output_folder(), default_folder() + "/");
}

TEST_F(MP3ExportTest, ASpeciesOwnRecordingsAreNumberedByTheirPlaceInTheSpecies)
{
    for (const auto& species : data().all_species())
    {
        const auto own = own_items(*species);
        // The check on the last name further down calls back(), which needs at least one element,
        // so a species without own recordings is passed over.
        if (own.empty())
            continue;
        // Positions count from 1 while the vector counts from 0: the recording at index 2 is
        // expected to be number 3.
        for (std::size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ(MP3_position_in_species(*own[i]), static_cast<int>(i + 1));
        const std::string name = MP3_recording_name(*own.back(), list());
        // Three characters are a space, the # and one digit: with 4 own recordings the last name
        // must end in " #4". This form of the check presumes at most nine own recordings in a
        // species.
        EXPECT_EQ(name.substr(name.size() - 3), " #" + std::to_string(own.size()));
    }
}

TEST(MP3FileNamePart, KeepsANameInsideItsFolder)
{
    // A slash kept in the name would be read as a folder separator and put the file one level
    // deeper, so a hyphen takes its place.
    EXPECT_EQ(MP3_file_name_part("Pipistrellus kuhlii/nathusii #2"),
              "Pipistrellus kuhlii-nathusii #2");
    // Two dots alone would mean the parent folder, so the whole name is replaced.
    EXPECT_EQ(MP3_file_name_part(".."), "_");
    // Collection texts are Windows-1252; names in folders are UTF-8.
    EXPECT_EQ(MP3_file_name_part("Pic \xE9peiche #1"), "Pic \xC3\xA9peiche #1");
}

TEST_F(MP3ExportTest, ARecordingThatIsNotMP3IsExplainedAndNothingIsWritten)
{
    // Kind 0 lies outside the range 2 to 6 that counts as MP3, yet is_file is true. The recording
    // is therefore refused for its format and not for lacking a file.
    const Tcupaitem& item =
        first_own_item_where([](const Tcutpart& recording)
                             { return recording.is_file && recording.sound_file_kind == 0; });
    // The sound has to be on disk, or the maker would report a missing file instead. The returned
    // path is the one the message must quote.
    const std::string source = write_sound(*item.recording, 300);
    TMP3FileMaker maker;
    std::string failure;

    EXPECT_EQ(make_one(maker, item, true, failure), TMP3FileMaker::TResult::failed);
    EXPECT_EQ(failure, MP3_recording_name(item, list()));
    // Exactly one box also shows that the source is looked at before the folder: the folder does
    // not exist here, and still no question about it comes up.
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text,
              "The sound file \"" + source +
                  "\" is not an internally-MP3 compressed WAV file, nor an MP3 file.");
    EXPECT_FALSE(std::filesystem::exists(default_folder()));
}

TEST_F(MP3ExportTest, AMissingFileIsToldAsMissing)
{
    // No sound is written for this recording: the collection lists a file that is not on disk.
    const Tcupaitem& item = first_own_item_where(mp3_file);
    TMP3FileMaker maker;
    std::string failure;

    EXPECT_EQ(make_one(maker, item, true, failure), TMP3FileMaker::TResult::failed);
    EXPECT_EQ(failure, MP3_recording_name(item, list()));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "The sound file \"" + base_ +
                                              recording_relative_path(*item.recording) +
                                              "\" does not exist!");
}

TEST_F(MP3ExportTest, WithoutThePersonNoBoxIsShownButTheFailureIsNamed)
{
    const Tcupaitem& item = first_own_item_where(mp3_file);
    TMP3FileMaker maker;
    std::string failure;

    // This is the same missing file as in the test before, with interactive set to false. The
    // result and the failure name must not change; only the box goes away.
    EXPECT_EQ(make_one(maker, item, false, failure), TMP3FileMaker::TResult::failed);
    EXPECT_EQ(failure, MP3_recording_name(item, list()));
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(MP3ExportTest, TheFolderIsAskedForUntilItExistsAndThenKeptForTheRun)
{
    const auto items = own_items_where(mp3_file);
    ASSERT_GE(items.size(), 2u);
    // The sounds must be there first, because a missing source fails before the folder question is
    // reached.
    for (const Tcupaitem* item : items)
        write_sound(*item->recording, 300);
    TMP3FileMaker maker;
    std::string failure;

    // Answers are queued ahead of the call that shows the box, since the box takes its answer
    // while MakeOne is still running.
    messages().answer_next(mb::id_cancel);
    EXPECT_EQ(make_one(maker, *items[0], true, failure), TMP3FileMaker::TResult::cancelled);
    // Cancelling is not a failure of the recording, so no name is handed back, and the folder is
    // not created either.
    EXPECT_EQ(failure, "");
    EXPECT_FALSE(std::filesystem::exists(default_folder()));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_NE(messages().shown()[0].text.find(default_folder()), std::string::npos);
    EXPECT_NE(messages().shown()[0].text.find(MP3_folder_purpose_default), std::string::npos);

    // The same maker is used again: the earlier Cancel must not be remembered, so the question
    // comes back, and Yes creates the folder.
    messages().answer_next(mb::id_yes);
    EXPECT_EQ(make_one(maker, *items[0], true, failure), TMP3FileMaker::TResult::made);
    EXPECT_EQ(make_one(maker, *items[1], true, failure), TMP3FileMaker::TResult::made);
    // The two boxes are the cancelled question and the one answered with Yes.
    EXPECT_EQ(messages().shown().size(), 2u) << "the second file asks nothing";
    EXPECT_TRUE(std::filesystem::exists(expected_file(*items[0])));
    EXPECT_TRUE(std::filesystem::exists(expected_file(*items[1])));
}

TEST_F(MP3ExportTest, ARepeatedRecordingHoldsItsAudioThatManyTimes)
{
    const Tcupaitem& item = first_own_item_where(mp3_file);
    const std::string source = write_sound(*item.recording, 300);
    // MP3_make_file takes the complete output path, so neither the maker's folder nor its question
    // plays a part here.
    const std::string output = environment_.dir().file("twice.mp3");

    // The second argument is how many times the audio is written.
    ASSERT_TRUE(MP3_make_file(item, 2, output, list()));
    const std::string audio = audio_after_tag(read_file(output));
    const std::string once = mp3_data_of_wave(source);
    // The frames of the WAVE file, twice in a row, then only the tag's padding.
    EXPECT_EQ(audio.substr(0, once.size() * 2), once + once);
}

TEST_F(MP3ExportTest, ADamagedWaveFileIsAFormatError)
{
    const Tcupaitem& item = first_own_item_where(mp3_file);
    const std::string source = write_sound(*item.recording, 300);
    // "RIFF" and "WAVE" but the chunks end before any data.
    std::string bytes = read_file(source).substr(0, 24);
    // The stream is a temporary, so it is closed and its bytes are on disk at the end of this
    // statement, before MP3_make_file reads the file. Of the 24 bytes kept, "RIFF", the size and
    // "WAVE" take 12, which leaves 12 for chunks.
    std::ofstream(source, std::ios::binary | std::ios::trunc) << bytes;
    const std::string output = environment_.dir().file("damaged.mp3");

    EXPECT_FALSE(MP3_make_file(item, 1, output, list()));
    // A failed conversion must not leave a partial output file behind.
    EXPECT_FALSE(std::filesystem::exists(output));
    ASSERT_FALSE(messages().shown().empty());
    EXPECT_EQ(messages().shown().back().text, "Format error inside \"" + source + "\".");
}

// What ffprobe, a reader that shares no code with the program, reads from a file: the lines of
// its output, "TAG:<name>=<value>" and "nb_read_frames=<n>".
std::string ffprobe(const std::string& file)
{
    // The single quotes keep a path with a space, such as "read back.mp3", one shell argument, so
    // the path itself must not hold a single quote. Error output is merged in, so that a failed
    // expectation prints it along with the rest.
    const std::string command =
        "ffprobe -v error -count_frames -show_entries "
        "format_tags:stream=nb_read_frames -of default=noprint_wrappers=1 '" +
        file + "' 2>&1";
    std::string output;
    // If the pipe cannot be opened, the result stays empty and the caller's searches fail, which
    // is how the problem shows.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        // fread returns 0 at the end of the output, which ends the loop. Short reads are appended
        // by their length, since the buffer has no terminating zero.
        while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

// Counts frames with the program's own reader. The test below applies it to the WAVE source and
// compares the number with what ffprobe counts in the finished MP3 file, so a lost or added frame
// is noticed.
int mpeg_frame_count(const std::string& mp3_data)
{
    TMP3MemoryStream frames(reinterpret_cast<const std::uint8_t*>(mp3_data.data()),
                            mp3_data.size());
    int count = 0;
    while (frames.NextFrame())
        ++count;
    return count;
}

TEST_F(MP3ExportTest, AnIndependentReaderFindsTheTagsTextsAndEveryFrame)
{
    const Tcupaitem& item = first_own_item_where(mp3_file);
    const std::string source = write_sound(*item.recording, 1500);
    const std::string output = environment_.dir().file("read back.mp3");
    ASSERT_TRUE(MP3_make_file(item, 1, output, list()));

    const std::string read = ffprobe(output);
    const TRecordingTexts texts = list().describe_recording(item);
    // ffprobe's output is compared as UTF-8, so the collection's Windows-1252 texts are converted
    // first.
    const std::string title = cp1252_to_utf8(texts.species_name + ". " + texts.description);
    // The precision in "%.5d" fills up with zeros to five digits: 123 becomes 00123. Sixteen
    // characters are enough for any 32-bit number with its sign and the closing zero.
    char species_number[16];
    std::snprintf(species_number, sizeof species_number, "%.5d", item.species->species_number[2]);
    const std::string artist = cp1252_to_utf8(texts.recordist);
    // Three of the expected lines are built from the artist, and with an empty one they would no
    // longer check a real text.
    ASSERT_FALSE(artist.empty()) << "the demo's recordings name their recordists";
    const std::vector<std::string> expected = {
        "TAG:title=" + title,
        "TAG:artist=" + artist,
        "TAG:copyright= " + artist,
        "TAG:TOWN=" + artist,
        "TAG:album=" + cp1252_to_utf8(texts.album),
        // Genre 12 with the family as its text: ffprobe names the number only.
        "TAG:genre=Other",
        "TAG:grouping=" + std::string(species_number),
        "TAG:Species number in Calls of the Korrin Valleys=" + std::string(species_number),
        "TAG:publisher=Quenlow",
        // The comment's lines end in CR LF.
        "TAG:comment=" + cp1252_to_utf8(texts.description) + "\r",
        "nb_read_frames=" + std::to_string(mpeg_frame_count(mp3_data_of_wave(source))),
    };
    // The added line end makes the whole value count: an expected frame count of 5 does not match
    // a line that says 57.
    for (const std::string& line : expected)
        EXPECT_NE(read.find(line + "\n"), std::string::npos) << line << "\nin:\n" << read;
    // The family name is looked for in the file's own bytes, because ffprobe does not print it.
    EXPECT_NE(read_file(output).find("(12)" + texts.family_name), std::string::npos);
}

// --- The walk and the window of "Make mp3s".

class MakeAllMP3FilesTest : public MP3ExportTest
{
  protected:
    // The order and the filter come from the list's current settings, so the walk and the window
    // work on the same selection that the list shows.
    int order() { return list().settings().systematic_order; }
    const TVisibleSpeciesAndRecordings& filter() { return *list().settings().visible; }

    std::vector<const Tcupaitem*> walked()
    {
        // start() has to come before the first done() or current(), and current() is read only
        // while done() is false.
        TMP3RecordingWalk walk(data(), order(), filter());
        std::vector<const Tcupaitem*> items;
        for (walk.start(); !walk.done(); walk.step())
            items.push_back(walk.current());
        return items;
    }
    // Every own recording of every species the list shows, in the list's order.
    std::vector<const Tcupaitem*> listed_own_items()
    {
        // Built from the list's displayed lines and not with TMP3RecordingWalk, so it can serve as
        // an independent expectation for the walk. Only species headers are used; their recordings
        // come from own_items.
        std::vector<const Tcupaitem*> items;
        for (int i = 0; i < list().line_count(); ++i)
            if (list().line(i).type == line_type::species_header)
                for (const Tcupaitem* item : own_items(*list().line(i).species))
                    items.push_back(item);
        return items;
    }
    void write_every_sound()
    {
        // Files of kinds that are not MP3 get a sound too, so they fail for their format.
        // Recordings that are not files have nothing to write.
        for (const Tcupaitem* item : listed_own_items())
            if (item->recording->is_file)
                write_sound(*item->recording, 200);
        // Without the folder its question would come first and use up an answer that a test has
        // queued for a failure.
        std::filesystem::create_directories(default_folder());
    }
    // The form works on timer ticks, which arrive only while qWaitFor runs the event loop. After
    // 20 seconds without an end the assertion fails, but it leaves only this helper: the calling
    // test goes on.
    void run_to_end(TMakeAllMP3FilesForm& form)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.running(); }, 20000));
    }
};

TEST_F(MakeAllMP3FilesTest, TheWalkMeetsEveryListedSpeciesOwnRecordingsInListOrder)
{
    const auto items = walked();
    // The vectors hold pointers, so this compares the very same items in the same order.
    EXPECT_EQ(items, listed_own_items());
    TMP3RecordingWalk walk(data(), order(), filter());
    // count() is asked of a walk that was not started: the total is available before any step.
    EXPECT_EQ(walk.count(), static_cast<int>(items.size()));
}

TEST_F(MakeAllMP3FilesTest, TheWindowMakesEveryMP3RecordingAndListsTheOthers)
{
    write_every_sound();
    const auto items = listed_own_items();
    const auto convertible =
        std::count_if(items.begin(), items.end(),
                      [](const Tcupaitem* item) { return mp3_file(*item->recording); });
    const auto others = static_cast<int>(items.size()) - static_cast<int>(convertible);
    // Both groups must be present, or one half of the checks below would have nothing to look at.
    ASSERT_GT(convertible, 0);
    ASSERT_GT(others, 0);
    // Each failure brings its own question, and No means go on. With 10 recordings of which 7 are
    // MP3, three answers are queued.
    for (int i = 0; i < others; ++i)
        messages().answer_next(mb::id_no);
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    form.init_additional(order(), filter(), list());
    form.show();
    run_to_end(form);

    EXPECT_EQ(form.total(), static_cast<int>(items.size()));
    EXPECT_EQ(form.made(), convertible);
    for (const Tcupaitem* item : items)
    {
        EXPECT_EQ(std::filesystem::exists(expected_file(*item)), mp3_file(*item->recording))
            << expected_file(*item);
        if (!mp3_file(*item->recording))
        {
            // The leading line break ties the name to the start of a line in the failure list,
            // below the heading.
            EXPECT_NE(form.failure_list().find("\n" + MP3_recording_name(*item, list())),
                      std::string::npos);
        }
    }
    // rfind with position 0 can match only at the very start, so this tests that the list begins
    // with the heading.
    EXPECT_EQ(form.failure_list().rfind("These recordings could not be exported:", 0), 0u);
    EXPECT_EQ(form.status_text(), "Finished: " + std::to_string(convertible) +
                                      " MP3 files were made (of " + std::to_string(items.size()) +
                                      ").");
    // One box for each failure and no others: no folder question, and no message at the end.
    EXPECT_EQ(static_cast<int>(messages().shown().size()), others);
    // The question keeps its words, after the recording that failed and why.
    const auto first_other =
        std::find_if(items.begin(), items.end(),
                     [](const Tcupaitem* item) { return !mp3_file(*item->recording); });
    // The box is copied because messages().clear() follows. It belongs to first_other, as the
    // window goes through the recordings in list order.
    const ShownBox asked = messages().shown().front();
    EXPECT_EQ(asked.check_text, "Go on without asking again in this run");
    // Why: what the sound bar's own MP3 command says of that recording.
    messages().clear();
    std::string failure;
    // A new maker has no folder chosen yet, but write_every_sound has created the default one, so
    // the reason for the failure is the only box.
    TMP3FileMaker interactive;
    make_one(interactive, **first_other, true, failure);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(asked.text, MP3_recording_name(**first_other, list()) + "\n" +
                              messages().shown().front().text +
                              "\n\nDo you want to stop making MP3 files?");
    // The text grew the window: the button stays below the last line.
    const int lines = static_cast<int>(form.shown_lines().size());
    // The lines are 15 pixels apart, the first at 12, and the button sits 30 below the last: four
    // lines give 12 + 45 + 30 = 87.
    EXPECT_EQ(form.cancel_button->y(), 12 + 15 * (lines - 1) + 30);
    EXPECT_GE(form.height(), form.cancel_button->geometry().bottom() + 10);
}

TEST_F(MakeAllMP3FilesTest, ATickMakesTheFilesItsFrameHasTimeForAndTheNextTickGoesOn)
{
    write_every_sound();
    // One answer is enough: the ticked box turns the question off for the later failures.
    messages().answer_next_checked(mb::id_no);
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    // Every look at the clock finds 5 ms more: a 16 ms frame has time for 4 recordings.
    auto now = std::chrono::steady_clock::time_point();
    // The clock is replaced before init_additional starts the run. Counted from a tick's first
    // look, later looks are 5, 10, 15 and 20 ms on, and 20 is the first beyond a 16 ms frame.
    form.set_clock(
        [&now]
        {
            now += std::chrono::milliseconds(5);
            return now;
        });
    // The recordings done after each tick: the files made and the failures listed.
    std::vector<int> done_after_tick;
    // Qt calls slots in the order they were connected. The counts rely on the form's own tick
    // coming first, so the first entry is 4 and not 0.
    QObject::connect(form.timer, &QTimer::timeout,
                     [&]
                     {
                         // Each failure adds one line break, and the heading has none, so the
                         // number of breaks is the number of failures.
                         const auto failures = std::count(form.failure_list().begin(),
                                                          form.failure_list().end(), '\n');
                         done_after_tick.push_back(form.made() + static_cast<int>(failures));
                     });
    form.init_additional(order(), filter(), list());
    form.show();
    run_to_end(form);

    // Nine is the smallest total that needs a third tick after two full ones of four.
    ASSERT_GT(form.total(), 8) << "too few recordings for three ticks";
    // Adding 3 before dividing rounds up: 10 recordings give 13 / 4 = 3 ticks, and 12 also give 3.
    const auto ticks = static_cast<std::size_t>((form.total() + 3) / 4);
    ASSERT_EQ(done_after_tick.size(), ticks);
    // With 10 recordings the expected values are 4, 8 and 10; the minimum caps the last tick,
    // which may be only partly filled.
    for (std::size_t tick = 0; tick < ticks; ++tick)
        EXPECT_EQ(done_after_tick[tick], std::min(4 * static_cast<int>(tick + 1), form.total()))
            << "tick " << tick;
    // Every failure is listed once, under the heading, wrapped line by line as it came.
    EXPECT_EQ(form.failure_lines().front(),
              QStringLiteral("These recordings could not be exported:"));
    // Wrapping may break a failure at other places than the list does, so both texts are reduced
    // to their words and compared in order, whatever the line ends and spaces.
    QStringList words;
    for (const QString& line : form.failure_lines())
        words += line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(words.join(QLatin1Char(' ')),
              QString::fromStdString(form.failure_list())
                  .split(QRegularExpression(QStringLiteral("[ \n]")), Qt::SkipEmptyParts)
                  .join(QLatin1Char(' ')));
}

TEST_F(MakeAllMP3FilesTest, YesAtAFailureStopsTheRun)
{
    write_every_sound();
    messages().answer_next(mb::id_yes);
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    form.init_additional(order(), filter(), list());
    // The window is never shown here: init_additional alone sets the run going.
    run_to_end(form);

    const auto items = listed_own_items();
    const auto first_other =
        std::find_if(items.begin(), items.end(),
                     [](const Tcupaitem* item) { return !mp3_file(*item->recording); });
    // The number of items before the first failing one is its index: if it stands at index 3,
    // three files were made and nothing after it.
    EXPECT_EQ(form.made(), static_cast<int>(first_other - items.begin()));
    EXPECT_EQ(messages().shown().size(), 1u);
    // A stopped run also ends with the "Finished" text and the number made so far.
    EXPECT_NE(form.status_text().find("Finished: " + std::to_string(form.made())),
              std::string::npos);
}

TEST_F(MakeAllMP3FilesTest, GoingOnWithoutAskingAgainAsksOnceAndMakesTheRest)
{
    write_every_sound();
    messages().answer_next_checked(mb::id_no);
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    form.init_additional(order(), filter(), list());
    run_to_end(form);

    const auto items = listed_own_items();
    const auto convertible =
        std::count_if(items.begin(), items.end(),
                      [](const Tcupaitem* item) { return mp3_file(*item->recording); });
    // Needs at least two failures, because with one a repeated question could not show. Of 10
    // recordings 8 may be MP3 (9 < 10), but not 9.
    ASSERT_LT(convertible + 1, static_cast<long>(items.size())) << "needs two failures";
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown().front().checked);
    EXPECT_FALSE(form.asks_after_failure());
    EXPECT_EQ(form.made(), convertible);
    // Every failure is still listed.
    for (const Tcupaitem* item : items)
        if (!mp3_file(*item->recording))
        {
            EXPECT_NE(form.failure_list().find("\n" + MP3_recording_name(*item, list())),
                      std::string::npos);
        }
}

TEST_F(MakeAllMP3FilesTest, TheWindowStaysInsideTheWorkAreaAndItsFailureListScrolls)
{
    // No sound file is there: every recording fails, more than the screen has lines for.
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    // A large font wraps each failure over several lines: more than the screen has room for.
    QFont large = form.font();
    // The font is set before init_additional, so the failures are wrapped with it from the first
    // one on.
    large.setPixelSize(40);
    form.setFont(large);
    form.init_additional(order(), filter(), list());
    form.show();
    const QRect work_area = form.screen()->availableGeometry();
    // Reckons with three lines of 15 pixels for each failure: a work area 600 high needs at least
    // 14 recordings, as 14 * 45 = 630.
    ASSERT_GT(3 * 15 * form.total(), work_area.height()) << "too few recordings to fill the screen";
    // Queuing the answer after show() is early enough, because the ticks wait for the event loop
    // that run_to_end starts.
    messages().answer_next_checked(mb::id_no);
    run_to_end(form);

    // frameGeometry includes the title bar and borders, so the whole window has to fit and not
    // just its contents.
    EXPECT_LE(form.frameGeometry().height(), work_area.height());
    EXPECT_TRUE(work_area.contains(form.frameGeometry())) << form.frameGeometry().y();
    EXPECT_TRUE(form.rect().contains(form.cancel_button->geometry()));
    // The list scrolls, and shows its last line.
    const QScrollBar* bar = form.failure_area->verticalScrollBar();
    // A maximum above 0 means the content is taller than the visible area; a value equal to it
    // means the view stands at the end.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // The content is one line taller than its text: 40 lines give 600 + 15 = 615 pixels.
    EXPECT_EQ(form.failure_area->widget()->height(),
              15 * static_cast<int>(form.failure_lines().size()) + 15);
    EXPECT_LE(form.failure_area->geometry().bottom(), form.cancel_button->y());
}

TEST_F(MakeAllMP3FilesTest, ClosingWhileRunningAsksAndNoGoesOn)
{
    write_every_sound();
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    form.init_additional(order(), filter(), list());
    form.show();
    // No event loop has run since init_additional, so the run cannot have ended yet.
    ASSERT_TRUE(form.running());

    // click() handles the press before it returns, with the question inside it, so the answer must
    // be waiting beforehand.
    messages().answer_next(mb::id_no);
    form.cancel_button->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.running());
    ASSERT_FALSE(messages().shown().empty());
    EXPECT_EQ(messages().shown().back().text, "Do you want to stop making MP3 files?");

    messages().clear();
    messages().answer_next(mb::id_yes);
    form.cancel_button->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.running());
    const int made = form.made();
    // Waiting runs the event loop for 100 ms, in which a timer still active would tick and raise
    // the count.
    QTest::qWait(100);
    EXPECT_EQ(form.made(), made) << "nothing is made after the window closed";
}

TEST_F(MakeAllMP3FilesTest, AfterTheRunTheWindowClosesAtOnce)
{
    TMP3FileMaker maker;
    TMakeAllMP3FilesForm form(data(), maker);
    form.init_additional(order(), filter(), list());
    form.show();
    // No sound file is there: answer No at every failure.
    for (int i = 0; i < form.total(); ++i)
        messages().answer_next(mb::id_no);
    // With no sound files, all recordings fail, and the queued answers, as many as form.total(),
    // carry the run to its end.
    run_to_end(form);
    // Drops the boxes of the run, so that the last check sees only what closing the window shows.
    messages().clear();
    form.cancel_button->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(messages().shown().empty());
}

} // namespace
} // namespace velmora::test
