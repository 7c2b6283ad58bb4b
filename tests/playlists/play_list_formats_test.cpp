// The play list for other players: XSPF and M3U8 written from the window's rows and read back,
// the export with MP3 files of the rows, and files that are refused.

#include "core/base_directory.h"
#include "core/files.h"
#include "core/media_files.h"
#include "data/media_paths.h"
#include "export/mp3_files.h"
#include "export/prepare_for_audio_cd.h"
#include "platform/cd_drive.h"
#include "platform/media_decoder.h"
#include "playlists/play_list_exchange.h"
#include "playlists/play_list_form.h"
#include "playlists/play_list_model.h"
#include "sound/players.h"
#include "support/sound_bar_fixture.h"

#include <QAction>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::test
{
namespace
{

// The person at the file dialogs: every answer is the next path.
class AnsweringDialogs final : public TPlayListDialogs
{
  public:
    // Opening and saving draw on the same queue, so a test sets the answers in the order in which
    // the form will ask, whichever dialog comes first.
    std::optional<std::string> open_file(const std::string&, const std::string&) override
    {
        return next();
    }
    std::optional<std::string> save_file(const std::string&, const std::string&,
                                         const std::string&) override
    {
        return next();
    }
    // Used up from the front. The tests assign a new list before a form call instead of appending,
    // so an answer left over from an earlier step can't be taken by a later one.
    std::deque<std::string> answers;

  private:
    std::optional<std::string> next()
    {
        // With nothing queued the dialog gives no path at all, which is different from an empty
        // path.
        if (answers.empty())
            return std::nullopt;
        // Copied before the pop, because the reference from front() ends with the element.
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Binary mode keeps the bytes as written, so the comparisons see the real line ends and UTF-8
// bytes. A file that can't be opened gives an empty string.
std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool well_formed(const std::string& path)
{
    // The single quotes keep a path with blanks, such as "Five rows.xspf", one argument for the
    // shell. The result is also false where xmllint isn't installed, because the shell then
    // returns a non-zero status.
    const std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Joins a play list form to dialogs that answer by themselves, a CD source whose drive is a path
// the tests choose, and a temporary folder for what is written. The tests go through the form as a
// user would and compare its model with the rows they put in.
class PlayListFormatsTest : public SoundBarWindowTest
{
  protected:
    // The context gets its dialogs and callbacks before the form is made from it.
    PlayListFormatsTest()
    {
        unfold_families();
        play_list_context_.dialogs = &dialogs_;
        play_list_context_.recording_texts = [this] { return &list(); };
        // As the program makes them: the audio-CD preparation's names and files.
        play_list_context_.make_mp3_file = [this](const TPlayListInfo& row, int number,
                                                  const std::string& text,
                                                  const std::string& folder)
        {
            const std::string path = folder + "/" + PREP_file_name(number, text);
            // An empty string tells the caller that no file was made; on success it gets the path
            // it can put into the list. The path is built here, so the name depends on the row's
            // number and text and not on the recording's own file.
            return MP3_make_file(*row.item, row.count, path, list(), cd_source_) ? path
                                                                                 : std::string();
        };
        form_ = std::make_unique<TPlayListForm>(play_list_context_);
    }
    // The form goes first, while the context, the dialogs and the CD source that its callbacks use
    // still exist.
    ~PlayListFormatsTest() override { form_.reset(); }

    // A new list, the changed one not saved.
    void start_new_list()
    {
        // The answer has to be queued before new_list(), which asks during the call. The clear()
        // afterwards removes that question from the record, so a later check of the shown boxes
        // starts from nothing.
        messages().answer_next(mb::id_no);
        form_->new_list();
        messages().clear();
    }

    // The own items of the collection whose recording is a file (MP3 data) or a CD stretch.
    std::vector<Tcupaitem*> own_items_where(const std::function<bool(const Tcutpart&)>& wanted)
    {
        // The order follows the species and their items, so repeated calls on unchanged data give
        // the same items. The test of refused files relies on this when it calls five_rows()
        // twice.
        std::vector<Tcupaitem*> found;
        for (const auto& species : data().all_species())
            for (Tcupaitem* item : own_items(*species))
                if (item->recording && wanted(*item->recording))
                    found.push_back(item);
        return found;
    }
    static bool mp3_file(const Tcutpart& recording)
    {
        // Both ends of the range belong to it, and is_file is needed too: the kind alone doesn't
        // make a recording a file.
        return recording.is_file && recording.sound_file_kind >= 2 &&
               recording.sound_file_kind <= 6;
    }
    TPlayListInfo row_of(Tcupaitem* item, int count)
    {
        // The item must have a species and a recording, as both are dereferenced. The recording
        // number is the item's position as the collection gives it, the same number that
        // expect_same_rows() compares after an import.
        return {item, data().item_position(*item->species, *item->recording).position, count};
    }
    // Four MP3 recordings with counts 1, 3, 1, 2 and an audio-CD stretch that plays 5 times.
    std::vector<TPlayListInfo> five_rows()
    {
        // The stretch is put at index 2, between the files, and the tests address it as rows[2].
        // An order mixed up by export or import would therefore show.
        const auto files = own_items_where(mp3_file);
        // A stretch of a CD that is read from a drive.
        const auto stretches = own_items_where(
            [](const Tcutpart& r) {
                // The test for audio_cd comes before its fields are read, because a recording that
                // is no file may have none.
                return !r.is_file && r.audio_cd && !r.audio_cd->on_disc &&
                       !r.audio_cd->copied_to_hard_disk;
            });
        EXPECT_GE(files.size(), 4u);
        EXPECT_FALSE(stretches.empty());
        // A function that returns a value can't use ASSERT, so it returns an empty list and the
        // callers stop on their own size check before they index the rows.
        if (files.size() < 4 || stretches.empty())
            return {};
        // Sound is written just for recordings whose file doesn't exist yet; files already there
        // stay as they are.
        for (std::size_t i = 0; i < 4; ++i)
            if (!GLB_is_file(recording_own_file_path(*files[i]->recording)))
                write_sound(*files[i]->recording, 300);
        return {row_of(files[0], 1), row_of(files[1], 3), row_of(stretches[0], 5),
                row_of(files[2], 1), row_of(files[3], 2)};
    }
    void fill(const std::vector<TPlayListInfo>& rows)
    {
        for (const TPlayListInfo& row : rows)
            form_->Append(row);
    }
    static void expect_same_rows(const std::vector<TPlayListInfo>& got,
                                 const std::vector<TPlayListInfo>& wanted)
    {
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_EQ(got.size(), wanted.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            // Compares pointers: an import must find the collection's own item, and an equal copy
            // of it would not do.
            EXPECT_EQ(got[i].item, wanted[i].item) << i;
            EXPECT_EQ(got[i].recording_number, wanted[i].recording_number) << i;
            EXPECT_EQ(got[i].count, wanted[i].count) << i;
        }
    }
    std::vector<std::string> shown_texts()
    {
        std::vector<std::string> texts;
        for (const ShownBox& box : messages().shown())
            texts.push_back(box.text);
        return texts;
    }
    // The locations of an XSPF text, as paths.
    static std::vector<std::string> locations(const std::string& xspf)
    {
        std::vector<std::string> paths;
        // A track without a location stays in the result as an empty string, so the indexes still
        // match the rows of the list.
        for (const TImportedTrack& track : PLF_parse_xspf(xspf, "/").tracks)
            paths.push_back(track.location);
        return paths;
    }

    // An image of the CD that the signature describes ("3;40;52;61": three tracks of 40, 52 and
    // 61 seconds) with a call in each track; its CUE sheet.
    std::string write_disc(const std::string& signature, const std::string& name,
                           writers::TCallKind kind = writers::TCallKind::trill)
    {
        std::vector<writers::TCdImageTrack> tracks;
        std::stringstream fields(signature);
        std::string field;
        // Reads the leading track count and drops it; the number of tracks follows from the
        // lengths after it. For "3;40;52;61" the loop makes tracks of 40000, 52000 and 61000 ms
        // with the seeds 1, 2 and 3, so the tracks differ in their sound too.
        std::getline(fields, field, ';');
        for (std::uint32_t seed = 1; std::getline(fields, field, ';'); ++seed)
            tracks.push_back({writers::synthesise_call(kind, std::stoi(field) * 1000, seed)});
        // The CUE path is what the tests use as the drive and what disc_stretch() opens.
        const std::string cue = out_.file(name + ".cue");
        EXPECT_TRUE(writers::write_cd_image(cue, out_.file(name + ".bin"), tracks));
        return cue;
    }
    // The stretch's samples on the disc, as the players play them.
    static std::vector<std::int16_t> disc_stretch(const std::string& cue, const Tcutpart& stretch)
    {
        const auto disc = TCdDisc::open(cue);
        // Track, offset and length come from the recording, so the same stretch can be cut from
        // any image, also from one with other sounds.
        const auto sectors =
            CD_stretch_sectors(*disc, stretch.cd_track, stretch.cd_offset_ms, stretch.length_ms);
        EXPECT_TRUE(sectors);
        if (!sectors)
            return {};
        // The end sector is not part of the stretch. Bytes are halved because a sample has 16
        // bits; left and right count as separate samples here.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(sectors->end - sectors->first) *
                                          CD_bytes_per_sector / 2);
        disc->read_audio(sectors->first, sectors->end - sectors->first,
                         reinterpret_cast<std::uint8_t*>(samples.data()));
        return samples;
    }
    static std::vector<std::int16_t> decoded(const std::string& path)
    {
        int error = 0;
        const auto decoder = TSoundDecoder::open(path, false, error);
        EXPECT_TRUE(decoder) << path;
        std::vector<std::int16_t> samples;
        if (!decoder)
            return samples;
        decoder->start(0, decoder->length_samples());
        // The loop body is empty because decode() itself adds to the samples; it runs until the
        // decoder has nothing more to give.
        while (decoder->decode(samples))
        {
        }
        return samples;
    }
    // How alike the sound is to the original at its best offset (the encoder puts some silence
    // in front): 1 for the same waveform, about 0 for unrelated sound.
    static double likeness(const std::vector<std::int16_t>& sound,
                           const std::vector<std::int16_t>& original)
    {
        // A frame is a pair of left and right samples, hence the factors of 2 in the indexes
        // below.
        const std::size_t frames = original.size() / 2;
        // Starting at 0 means that a negative correlation, as from an inverted waveform, also
        // counts as no likeness.
        double best = 0;
        // The original must fit completely behind the lag. If the sound is shorter than the
        // original, the loop doesn't run and the result is 0. With a sound that repeats, just its
        // beginning is compared.
        for (std::size_t lag = 0; lag <= 3000 && (lag + frames) * 2 <= sound.size(); ++lag)
        {
            double product = 0, sound_power = 0, original_power = 0;
            // Every third frame is enough for the comparison and saves two thirds of the work at
            // each of up to 3001 lags.
            for (std::size_t i = 0; i < frames; i += 3)
            {
                // The two channels are added, so the comparison is of the mono sum.
                const double a = sound[(lag + i) * 2] + sound[(lag + i) * 2 + 1];
                const double b = original[i * 2] + original[i * 2 + 1];
                product += a * b;
                sound_power += a * a;
                original_power += b * b;
            }
            // Dividing by both powers takes the loudness out: for a sound exactly half as loud as
            // the original, the product is 2a² and the root of a² times 4a² is 2a² as well, which
            // gives 1. Silence has no power and is skipped, as it would divide by zero.
            if (sound_power > 0 && original_power > 0)
                best = std::max(best, product / std::sqrt(sound_power * original_power));
        }
        return best;
    }

    // The members are destroyed from the last to the first, so what the form and its context point
    // to must be declared above them.
    TempDir out_;
    AnsweringDialogs dialogs_;
    TAudioCdSource cd_source_;
    TPlayListFormContext play_list_context_{environment_.data(), top_forms_};
    std::unique_ptr<TPlayListForm> form_;
};

TEST_F(PlayListFormatsTest, FiveRowsWithCountsAndACdStretchComeBackFromXspfExactly)
{
    const std::vector<TPlayListInfo> rows = five_rows();
    // Without this stop the accesses to rows[2] below would run past an empty list.
    ASSERT_EQ(rows.size(), 5u);
    fill(rows);
    const std::string path = out_.file("Five rows.xspf");
    dialogs_.answers = {path};
    form_->export_list();
    ASSERT_TRUE(GLB_is_file(path));
    EXPECT_TRUE(well_formed(path));
    // The stretch of the audio CD has no file for other players, and the user is told.
    EXPECT_EQ(shown_texts(), std::vector<std::string>{PLF_text(11)});
    const std::string xspf = file_text(path);
    EXPECT_NE(xspf.find("<playlist xmlns=\"http://xspf.org/ns/0/\" version=\"1\">"),
              std::string::npos);
    const std::vector<std::string> paths = locations(xspf);
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], recording_own_file_path(*rows[0].item->recording));
    // The stretch keeps its place in the list as a track with no location. Dropping the track
    // would shift the rows after it.
    EXPECT_EQ(paths[2], "");
    EXPECT_NE(xspf.find("<duration>" + std::to_string(rows[2].item->recording->length_ms) +
                        "</duration>"),
              std::string::npos);
    EXPECT_NE(xspf.find("start-ms=\"" + std::to_string(rows[2].item->recording->cd_offset_ms)),
              std::string::npos);

    start_new_list();
    dialogs_.answers = {path};
    form_->import_list();
    // No complaint may come on the way back: the stretch is recognised from the other data in its
    // track, although it has no location.
    EXPECT_TRUE(messages().shown().empty());
    expect_same_rows(form_->model().recordings(), rows);
    // The imported rows are a new list without a name and still to be saved; the XSPF file doesn't
    // become the list's own file.
    EXPECT_TRUE(form_->untitled());
    EXPECT_TRUE(form_->modified());
}

TEST_F(PlayListFormatsTest, M3u8PathsWithBlanksAndAccentsAreTheFilesBytesAndReadBackInAnyCase)
{
    std::vector<TPlayListInfo> rows = five_rows();
    ASSERT_EQ(rows.size(), 5u);
    // The collection in a folder whose name has blanks and letters beyond ASCII.
    const std::filesystem::path copy = out_.path() / "Sons d’été de la forêt";
    // The copy is made after five_rows(), because that call may first write the missing sound
    // files, and the copy has to contain them.
    std::filesystem::copy(environment_.dir().path(), copy,
                          std::filesystem::copy_options::recursive);
    // From here on the recordings' paths lead into the copy. The resolver has to forget what it
    // found before, or it could go on answering with paths in the old folder.
    GLB_set_base_directory(copy.string() + "/");
    GLB_media_resolver().forget();
    rows.erase(rows.begin() + 2); // the audio-CD stretch has no path
    for (TPlayListInfo& row : rows)
        row.count = 1; // an M3U8 list has no counts
    fill(rows);
    const std::string path = out_.file("Liste é.m3u8");
    dialogs_.answers = {path};
    form_->export_list();
    const std::string m3u8 = file_text(path);
    ASSERT_TRUE(m3u8.starts_with("#EXTM3U\n"));
    std::string expected = "#EXTM3U\n";
    for (const TPlayListInfo& row : rows)
    {
        // The expected names come from the same function that describes a row for export, so this
        // test checks the layout of the lines and not the choice of texts.
        const TExportTrack track = PLX_export_track(row, list());
        const std::string file = recording_own_file_path(*row.item->recording);
        ASSERT_TRUE(GLB_is_file(file));
        ASSERT_TRUE(file.starts_with(copy.string()));
        // Adding 500 before the division rounds to the nearest second: 1499 ms gives 1 and 1500 ms
        // gives 2.
        expected += "#EXTINF:" + std::to_string((row.item->recording->length_ms + 500) / 1000) +
                    "," + track.creator + " - " + track.title + "\n" + file + "\n";
    }
    // The whole file is compared, so a percent-encoded path, a changed byte or an additional line
    // would fail.
    EXPECT_EQ(m3u8, expected);

    start_new_list();
    dialogs_.answers = {path};
    form_->import_list();
    expect_same_rows(form_->model().recordings(), rows);

    // A list made where the files' names had other letter cases still finds them.
    std::string other_case;
    for (const TPlayListInfo& row : rows)
    {
        std::string file = recording_own_file_path(*row.item->recording);
        // Swaps the case from the end of the copy's folder name onwards, so "Ab" becomes "aB". The
        // folder itself keeps its spelling. The casts to unsigned char are needed because the
        // bytes of accented letters may be negative as char, which the character functions don't
        // accept.
        for (std::size_t i = copy.string().size(); i < file.size(); ++i)
            file[i] = static_cast<char>(std::islower(static_cast<unsigned char>(file[i]))
                                            ? std::toupper(static_cast<unsigned char>(file[i]))
                                            : std::tolower(static_cast<unsigned char>(file[i])));
        other_case += file + "\n";
    }
    // Goes past the form, straight to parser and matcher. The text has no #EXTM3U line, so bare
    // paths must be enough.
    const TImportedRows read = PLX_match_tracks(data(), PLF_parse_m3u8(other_case, "/").tracks);
    EXPECT_FALSE(read.recording_missing);
    expect_same_rows(read.rows, rows);
}

TEST_F(PlayListFormatsTest, TheExportWithMp3FilesPointsAtFilesThatAllExist)
{
    const std::vector<TPlayListInfo> rows = five_rows();
    ASSERT_EQ(rows.size(), 5u);
    // The audio CD of the stretch is in the drive.
    const Tcutpart& stretch = *rows[2].item->recording;
    // The image is made from the stretch's own disc signature, which is how the export recognises
    // the right disc.
    cd_source_.drive = write_disc(stretch.audio_cd->disc_signature, "disc");
    fill(rows);
    const std::string path = out_.file("With MP3 files.xspf");
    dialogs_.answers = {path};
    form_->export_with_mp3_files();
    ASSERT_TRUE(GLB_is_file(path));
    EXPECT_TRUE(well_formed(path));
    // Unlike the plain export, this one has nothing to tell, because the stretch gets a file too.
    EXPECT_EQ(shown_texts(), std::vector<std::string>{});
    const std::vector<std::string> paths = locations(file_text(path));
    ASSERT_EQ(paths.size(), 5u);
    for (const std::string& file : paths)
    {
        EXPECT_TRUE(GLB_is_file(file)) << file;
        // The files go into a folder beside the list that has the list's name without its
        // extension.
        EXPECT_TRUE(file.starts_with(out_.file("With MP3 files/"))) << file;
        EXPECT_TRUE(file.ends_with(".mp3")) << file;
    }
    // The stretch's file plays the disc's stretch, five times over.
    const std::vector<std::int16_t> original = disc_stretch(cd_source_.drive, stretch);
    const std::vector<std::int16_t> made = decoded(paths[2]);
    // 44100 samples are 22050 stereo frames, half a second at the CD's rate. This makes sure that
    // there is enough sound to compare.
    ASSERT_GT(original.size(), 44100u);
    const std::size_t frames = original.size() / 2;
    const std::size_t made_frames = made.size() / 2;
    // The encoder may lengthen each repetition by up to three MP3 frames of 1152 samples but must
    // not shorten it. A stretch of 441000 frames, for example, has to give between 2205000 and
    // 2222280.
    EXPECT_GE(made_frames, 5 * frames);
    EXPECT_LE(made_frames, 5 * (frames + 3 * 1152));
    EXPECT_GT(likeness(made, original), 0.9);
    // The counter-check uses another kind of call. The track's length is rounded up past the
    // stretch: 5200 ms gives a track of 6 seconds.
    const std::vector<std::int16_t> other_track =
        disc_stretch(write_disc("1;" + std::to_string(stretch.length_ms / 1000 + 1), "other",
                                writers::TCallKind::sweep),
                     stretch);
    EXPECT_LT(likeness(made, other_track), 0.5) << "a check that tells sounds apart";

    // The program reads its own rows back.
    start_new_list();
    dialogs_.answers = {path};
    form_->import_list();
    // The locations now name the exported MP3 files, yet the rows must lead to the collection's
    // items. The stretch comes back with count 5 and not as one long recording.
    expect_same_rows(form_->model().recordings(), rows);
}

TEST_F(PlayListFormatsTest, AStretchOfACdThatIsNotInTheDriveIsLeftOutAndTold)
{
    const std::vector<TPlayListInfo> rows = five_rows();
    ASSERT_EQ(rows.size(), 5u);
    const TaudioCD& cd = *rows[2].item->recording->audio_cd;
    struct Case
    {
        const char* name;
        std::string drive;
        std::vector<std::string> told;
    };
    // The messages are listed in the order in which they are shown. The two cases without a
    // readable disc have one about the disc first and then the one about the list; a wrong disc
    // has just the latter.
    const std::vector<Case> cases{
        {"no drive chosen", "", {PLY_no_disc_message(), PLF_text(12)}},
        {"no disc in the drive", out_.file("none.cue"), {PLY_no_disc_message(), PLF_text(12)}},
        // Nobody is asked whether another disc will do: it does not.
        {"another disc", write_disc("2;70;80", "another"), {PLF_text(12)}},
    };
    // If the stretch's disc had this signature, the last case would put the right disc into the
    // drive and prove nothing.
    ASSERT_NE(cd.disc_signature, "2;70;80");
    fill(rows);
    for (const Case& c : cases)
    {
        cd_source_.drive = c.drive;
        // A name of its own for each case also gives it a folder of its own, so the count of files
        // below isn't mixed with those of the case before.
        const std::string path = out_.file(std::string(c.name) + ".xspf");
        dialogs_.answers = {path};
        messages().clear();
        form_->export_with_mp3_files();
        EXPECT_EQ(shown_texts(), c.told) << c.name;
        const std::vector<std::string> paths = locations(file_text(path));
        // The row is missing from the list altogether, whereas the plain export keeps it as a
        // track without a location.
        EXPECT_EQ(paths.size(), 4u) << c.name;
        // Nothing is left of the stretch's file, not even a part of it.
        const auto made = std::distance(std::filesystem::directory_iterator(out_.file(c.name)),
                                        std::filesystem::directory_iterator());
        EXPECT_EQ(made, 4) << c.name;
        for (const std::string& file : paths)
            EXPECT_TRUE(GLB_is_file(file)) << c.name << ": " << file;
    }
}

TEST_F(PlayListFormatsTest, FilesThatAreNoPlayListAreRefusedAndImportNothing)
{
    // A track that would be found if it were imported. It stands in the damaged files so that a
    // reader which kept the tracks before the error would be noticed.
    const std::string good_track = "<track><location>file://" +
                                   recording_own_file_path(*five_rows()[0].item->recording) +
                                   "</location></track>";
    const std::string head = "<?xml version=\"1.0\"?>\n<playlist xmlns=\"http://xspf.org/ns/0/\" "
                             "version=\"1\"><trackList>";
    const std::string huge = out_.file("huge.xspf");
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on the
        // disk before the file is enlarged.
        std::ofstream(huge) << head;
    }
    // Grows the file with zero bytes behind a valid beginning, so reading the start alone doesn't
    // reveal a fault; the size has its own message.
    std::filesystem::resize_file(huge, 100 * 1024 * 1024);
    struct Case
    {
        const char* name;
        std::string path;
        std::string message;
    };
    // In the entity cases, the search for '<' from index 2 skips the XML declaration at the start
    // of the head and finds "<playlist". The declaration already stands before the DOCTYPE and may
    // occur just once.
    const std::vector<Case> cases{
        {"not XML", out_.write("text.xspf", "R1=1,2,3\nthis is no XML\n"), PLF_text(6)},
        {"another kind of XML", out_.write("other.xspf", "<html><body/></html>"), PLF_text(6)},
        {"truncated", out_.write("cut.xspf", head + good_track + "<track><loc"), PLF_text(7)},
        {"100 MB", huge, PLF_text(8)},
        {"internal entities",
         out_.write("entities.xspf",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE playlist [<!ENTITY a \"aaaaaaaa\">"
                    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n" +
                        head.substr(head.find('<', 2)) + good_track +
                        "<track><title>&b;</title></track></trackList></playlist>"),
         PLF_text(9)},
        {"an external entity",
         out_.write("external.xspf",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE playlist [<!ENTITY x SYSTEM "
                    "\"file:///etc/passwd\">]>\n" +
                        head.substr(head.find('<', 2)) + good_track +
                        "<track><title>&x;</title></track></trackList></playlist>"),
         PLF_text(9)},
    };
    // The count 2 differs from the 1 that a track without a count gets, so a replaced list would
    // show in the count as well.
    const std::vector<TPlayListInfo> before{row_of(five_rows()[1].item, 2)};
    for (const Case& c : cases)
    {
        start_new_list();
        fill(before);
        // The list is changed: the question whether to save it is answered "No".
        messages().clear();
        // Queued after the clear() and before the import, which asks the question while it runs.
        messages().answer_next(mb::id_no);
        dialogs_.answers = {c.path};
        form_->import_list();
        // The first box is the question about saving, the second the refusal. Answering "No" must
        // not empty the list yet: the old rows are still there when the file turns out to be
        // unusable.
        ASSERT_EQ(messages().shown().size(), 2u) << c.name;
        EXPECT_EQ(messages().shown()[1].text, c.message) << c.name;
        expect_same_rows(form_->model().recordings(), before);
        // The reader itself must return no tracks, even where a good one came before the fault.
        EXPECT_TRUE(PLF_read_file(c.path).tracks.empty()) << c.name;
    }
}

TEST_F(PlayListFormatsTest, LocationsOutsideTheCollectionAreLeftOut)
{
    const TPlayListInfo row = five_rows()[0];
    const std::string file = recording_own_file_path(*row.item->recording);
    const std::string base = GLB_base_directory();
    // The third path leaves the collection and comes back: with the base "/a/b/" it is
    // "/a/b/tapes/../../b/tapes/none.wav", which ends inside but names no recording. The good path
    // stands between the bad ones, so reading must go on after a refused line.
    const std::string m3u8 = "#EXTM3U\n/etc/passwd\n" + base + "../outside/x.wav\n" + file + "\n" +
                             base + "tapes/../../" +
                             std::filesystem::path(base).parent_path().filename().string() +
                             "/tapes/none.wav\n";
    const TImportedRows read = PLX_match_tracks(data(), PLF_parse_m3u8(m3u8, "/").tracks);
    EXPECT_TRUE(read.outside_collection);
    // The count is 1 because an M3U8 list carries none.
    expect_same_rows(read.rows, {{row.item, row.recording_number, 1}});

    const std::string path = out_.write("outside.m3u8", m3u8);
    dialogs_.answers = {path};
    form_->import_list();
    // Through the form the same text gives two messages in this order, and the good row is
    // imported all the same.
    EXPECT_EQ(shown_texts(), (std::vector<std::string>{PLF_text(10), PL_text(25)}));
    expect_same_rows(form_->model().recordings(), {{row.item, row.recording_number, 1}});
}

} // namespace
} // namespace velmora::test
