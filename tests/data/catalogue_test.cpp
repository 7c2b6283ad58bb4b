// The media catalogue tables: audio CDs and their hard-disk settings, recordings (sound files
// and stretches of audio-CD tracks), recording items and photographs, loaded with the real
// loaders from small scrambled tables; every message they give.

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "data/catalogue_loader.h"
#include "data/collection.h"
#include "support/case_names.h"
#include "support/edition_for_tests.h"
#include "support/test_support.h"
#include "writers/line_scrambler.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

using test::edition_with_number;
using test::fatal_text;

using test::ScriptedMessages;
using test::TempDir;

using TLines = std::vector<std::string>;

// Puts the record header line before the fields, one field to a line, so seven fields take up
// eight lines of the table.
TLines record(const TLines& fields)
{
    TLines lines{GLB_record_header};
    lines.insert(lines.end(), fields.begin(), fields.end());
    return lines;
}

// Starts the lines of one species in the recording items table: section("1_1", ...) begins with
// the line "@#[1_1]".
TLines section(const std::string& name, const TLines& fields)
{
    TLines lines{"@#[" + name + "]"};
    lines.insert(lines.end(), fields.begin(), fields.end());
    return lines;
}

// Appends the parts in order without anything between them. It serves both for placing records one
// after another and for putting several items under a single section header.
TLines joined(std::initializer_list<TLines> parts)
{
    TLines lines;
    for (const TLines& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// Eight fields of one recording item.
TLines item_fields(const std::string& quality, const std::string& percentage,
                   const std::string& subspecies, const std::string& own,
                   const std::string& recording_id)
{
    // The fields left empty are the fourth, the short note, and the sixth and seventh, the note
    // and its continuation.
    return {quality, percentage, subspecies, "", own, "", "", recording_id};
}

// A collection with the people, localities, families and species the catalogue refers to,
// made in a temporary folder that the file search looks in.
class CatalogueTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // These settings belong to the whole process, so the old values are saved before any of
        // them is replaced.
        saved_edition = GLB_edition();
        saved_working_directory = GLB_working_directory_at_start();
        saved_program_directory = GLB_program_directory();
        saved_settings_file = GLB_settings_file();
        GLB_set_edition(edition_with_number(103));
        // Both start directories lead to the test's own folder, so a table that the test has not
        // written there counts as missing.
        GLB_set_start_directories(dir.path().string(), dir.path().string());
        GLB_set_settings_file(dir.file("Velmora.ini"), false);
        build_taxonomy();
    }

    // Puts the process-wide settings back, so that a later test does not work with this test's
    // folder, edition or settings file.
    void TearDown() override
    {
        GLB_set_edition(saved_edition);
        GLB_set_start_directories(saved_working_directory, saved_program_directory);
        GLB_set_settings_file(saved_settings_file, false);
    }

    // The names and keys made here are what the tables refer to. A test of an unknown reference
    // uses one that is not made here, such as "L9" or "Nobody".
    void build_taxonomy()
    {
        for (const char* name : {"Ann Recordist", "Bob Photographer"})
        {
            auto person = std::make_unique<Tperson>();
            person->name = name;
            data.add_person(std::move(person));
        }
        for (const char* key : {"L1", "L2"})
        {
            auto locality = std::make_unique<Tlocality>();
            locality->key = key;
            locality->name = std::string("Place ") + key;
            data.add_locality(std::move(locality));
        }
        std::vector<std::unique_ptr<Tfamily>> families;
        for (const char* name : {"Turdidae", "Strigidae"})
        {
            families.push_back(std::make_unique<Tfamily>());
            families.back()->scientific_name = name;
        }
        // The references are taken before the vector is moved away. They stay valid because the
        // move passes on the pointers while the Tfamily objects remain where they are.
        Tfamily& thrushes = *families[0];
        Tfamily& owls = *families[1];
        data.set_families(GLB_first_order, std::move(families));
        blackbird = &add_species(thrushes, 100, "Turdus merula", true);
        data.add_subspecies(*blackbird, "merula");
        data.add_subspecies(*blackbird, "aterrimus");
        // Has no recordings, so it gets no section in the recording items table: within the first
        // family 1_1 is the blackbird and 1_2 the song thrush, although this species stands
        // between them.
        silent_thrush = &add_species(thrushes, 101, "Turdus tacitus", false);
        song_thrush = &add_species(thrushes, 102, "Turdus philomelos", true);
        tawny_owl = &add_species(owls, 200, "Strix aluco", true);
    }

    // Gives ownership of the species to data and returns a reference to the stored object, which
    // the fixture keeps as a pointer.
    Tspecies& add_species(Tfamily& family, int unique_id, const std::string& name,
                          bool has_recordings)
    {
        auto species = std::make_unique<Tspecies>();
        species->unique_id = unique_id;
        // The ID is held both as a number and as text, and the two must agree.
        species->unique_id_text = std::to_string(unique_id);
        species->scientific_name = name;
        species->has_recordings = has_recordings;
        return data.add_species(family, std::move(species));
    }

    void write_table(const std::string& name, const TLines& lines) const
    {
        writers::write_scrambled_table(dir.file(name), "Velmora test table " + name, lines);
    }

    // Two CDs: disc number 7 (tracks on the disc) and disc number 3 (not on the disc).
    void load_two_cds()
    {
        // The fields are number, label, title, a fourth text, whether the tracks are on the disc,
        // signature and folder. Number 7 comes before 3 so that file order and numerical order
        // differ.
        write_table(GLB_audio_cds_file_name,
                    joined({record({"7", "Label 7", "Songs of the Hills and the Valleys",
                                    "https://example.org/cd7", "True", "SIG7", "CD7"}),
                            record({"3", "Label 3", "Night Calls", "", "no", "SIG3", "CD3"})}));
        load_audio_cds(data);
    }

    // The CDs and the given recordings.
    void load_recordings_table(const TLines& lines)
    {
        // The CDs must come first, because a recording given as a CD track looks up its disc by
        // the number at the start of its ID: "7A0001" needs CD 7.
        load_two_cds();
        write_table(GLB_recordings_file_name, lines);
        load_recordings(data);
    }

    // The last recording of a one-record cutparts.txt.
    const Tcutpart& load_one_recording(const TLines& fields)
    {
        load_recordings_table(record(fields));
        EXPECT_EQ(data.recordings().size(), 1u);
        // The recording belongs to data, so the reference is valid as long as the fixture's data
        // holds it.
        return *data.recordings().front();
    }

    // Three file recordings for the items to refer to.
    void load_three_recordings()
    {
        // The first two are sound files and the third is a stretch of a track on CD 7. The tests
        // of has_file_recordings depend on this difference.
        load_recordings_table(
            joined({record({"1A0001", "0", "10", "", "", "L1"}),
                    record({"1A0002", "1", "20", "", "", "L1"}),
                    record({"7A0001", "CD track 2 length 50", "", "", "", "L2"})}));
    }

    // Records the message boxes that loading shows, so that a test can check their text or that
    // there were none.
    ScriptedMessages messages;
    TempDir dir;
    Tdata data{TMissingSectionTexts{"Missing section in ", "Header", "not found."}};
    // These four point to species owned by data and are filled in by build_taxonomy().
    Tspecies* blackbird = nullptr;
    Tspecies* silent_thrush = nullptr;
    Tspecies* song_thrush = nullptr;
    Tspecies* tawny_owl = nullptr;

  private:
    TEdition saved_edition;
    std::string saved_working_directory;
    std::string saved_program_directory;
    std::string saved_settings_file;
};

// --- othermedia.txt and the audio-CD settings.

TEST_F(CatalogueTest, AudioCdsAreIndexedByDiscNumberInFileOrder)
{
    load_two_cds();

    ASSERT_EQ(data.audio_cd_count(), 2);
    const TaudioCD* seven = data.find_audio_cd(7);
    const TaudioCD* three = data.find_audio_cd(3);
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(three, nullptr);
    // The index follows the order in the file, counted from 1: disc number 7 has index 1 and disc
    // number 3 has index 2.
    EXPECT_EQ(seven->disc_index, 1);
    EXPECT_EQ(three->disc_index, 2);
    EXPECT_EQ(seven->label, "Label 7");
    EXPECT_EQ(seven->title, "Songs of the Hills and the Valleys");
    EXPECT_EQ(seven->fourth_text, "https://example.org/cd7");
    // "True" in the fifth field gives true and "no" gives false.
    EXPECT_TRUE(seven->on_disc);
    EXPECT_FALSE(three->on_disc);
    EXPECT_EQ(seven->disc_signature, "SIG7");
    EXPECT_EQ(seven->folder_name, "CD7");
    // Counts the CDs whose on_disc is false, here number 3 alone.
    EXPECT_EQ(data.cds_not_on_disc(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CatalogueTest, AudioCdWithoutNumberIsFatal)
{
    write_table(GLB_audio_cds_file_name, record({"seven", "Label", "Title"}));
    EXPECT_EQ(fatal_text([&] { load_audio_cds(data); }),
              "Error occured when converting audio CD \"tape\" number!");
}

// No table is written in this test. The message contains the path of the file, which differs from
// run to run, so just its beginning and its end are compared.
TEST_F(CatalogueTest, MissingRequiredTablesAreFatal)
{
    const std::string message_end = "\" could not be loaded!";
    const std::string audio_cds = fatal_text([&] { load_audio_cds(data); });
    EXPECT_TRUE(audio_cds.starts_with("File \"")) << audio_cds;
    EXPECT_TRUE(audio_cds.ends_with(std::string(GLB_audio_cds_file_name) + message_end))
        << audio_cds;
    EXPECT_TRUE(fatal_text([&] { load_recordings(data); })
                    .ends_with(std::string(GLB_recordings_file_name) + message_end));
    EXPECT_TRUE(fatal_text([&] { load_recording_items(data); })
                    .ends_with(std::string(GLB_recording_items_file_name) + message_end));
}

TEST_F(CatalogueTest, AudioCdSettingsApplyOnlyToCdsOfThisCollection)
{
    load_two_cds();
    const TaudioCD& seven = *data.find_audio_cd(7);
    // The bits are disc indices, not disc numbers: bit 2 marks the CD with number 3, which is
    // second in the file.
    GLB_write_ini_byte_set(GLB_audio_cds_section, GLB_cds_on_hard_disk_key, TByteSet().set(2));
    GLB_write_ini_string(GLB_audio_cds_section, "Part of short name CD 1",
                         cd_short_name_key(seven.title));
    // Index 1 carries the name key made from the title of CD 7, so this folder is accepted.
    GLB_write_ini_string(GLB_audio_cds_section, "Directory on hard disk CD 1", "/music/cd7/");
    // Stored for a CD of another collection at the same disc index.
    GLB_write_ini_string(GLB_audio_cds_section, "Part of short name CD 2", "*another CD*");
    GLB_write_ini_string(GLB_audio_cds_section, "Directory on hard disk CD 2", "/music/old/");

    load_audio_cd_settings(data);

    // The two settings are matched differently. The copied flag goes by disc index alone and is
    // set for this CD, while the folder stored at the same index is refused because the name kept
    // with it belongs to another title.
    const TaudioCD& three = *data.find_audio_cd(3);
    EXPECT_FALSE(seven.copied_to_hard_disk);
    EXPECT_EQ(seven.hard_disk_directory, "/music/cd7/");
    EXPECT_TRUE(three.copied_to_hard_disk);
    EXPECT_EQ(three.hard_disk_directory, "");
}

TEST_F(CatalogueTest, AudioCdSettingsSurviveTheWriteAtProgramEnd)
{
    load_two_cds();
    TaudioCD& three = *data.find_audio_cd(3);
    three.copied_to_hard_disk = true;
    three.hard_disk_directory = "/music/night/";
    data.write_audio_cd_settings();
    // Wipes the values in memory after they were written, so what is found after loading can have
    // come from the settings file alone.
    three.copied_to_hard_disk = false;
    three.hard_disk_directory.clear();

    load_audio_cd_settings(data);

    EXPECT_TRUE(three.copied_to_hard_disk);
    EXPECT_EQ(three.hard_disk_directory, "/music/night/");
    EXPECT_FALSE(data.find_audio_cd(7)->copied_to_hard_disk);
}

// --- cutparts.txt.

TEST_F(CatalogueTest, FileRecordingFields)
{
    // The fields are ID, kind of sound file, length, time, date, locality, recordist, two texts
    // and group number.
    const Tcutpart& recording =
        load_one_recording({"12A0007B", "2", "65", "0630", "150399", "L1", "Ann Recordist",
                            "A <I>first</I> text", "Second text", "3"});

    EXPECT_EQ(recording.recording_id, "12A0007B");
    // The ID "12A0007B" is taken apart into number 12, letter A, number 7 and letter B.
    EXPECT_EQ(recording.tape_number, 12);
    EXPECT_EQ(recording.tape_letter, 'A');
    EXPECT_EQ(recording.cut_number, 7);
    EXPECT_EQ(recording.cut_letter, 'B');
    EXPECT_TRUE(recording.is_file);
    EXPECT_EQ(recording.sound_file_kind, 2);
    // For a file the length is given in seconds and kept in milliseconds: 65 becomes 65000. It is
    // also marked as an estimate.
    EXPECT_EQ(recording.length_ms, 65000);
    EXPECT_TRUE(recording.length_is_estimate);
    // Time and date are read as plain numbers, so "0630" loses its leading zero and becomes 630.
    EXPECT_EQ(recording.time_of_day, 630);
    EXPECT_EQ(recording.recording_date, 150399);
    EXPECT_EQ(recording.locality, data.find_locality("L1"));
    EXPECT_EQ(recording.recordist, data.find_person_by_name("Ann Recordist"));
    // The opening and the closing italic tag both become the character 0x0b. The literal is split
    // because the f of "first" is a hex digit and would be taken into the escape.
    EXPECT_EQ(recording.text_1, "A \x0b"
                                "first\x0b text");
    EXPECT_EQ(recording.text_2, "Second text");
    EXPECT_EQ(recording.group_number, 3);
    // The lookup by key ignores letter case, and the text built by recording_id_text() leads back
    // to the same recording.
    EXPECT_EQ(data.find_recording_by_key("12a0007b"), &recording);
    EXPECT_EQ(data.find_recording(recording_id_text(recording)), &recording);
}

TEST_F(CatalogueTest, OptionalRecordingFieldsMayBeEmpty)
{
    // The record stops after the recordist, so the two texts and the group number are absent as
    // lines and not merely empty.
    const Tcutpart& recording = load_one_recording({"5C0012", "0", "", "", "", "L2", ""});

    EXPECT_EQ(recording.tape_number, 5);
    EXPECT_EQ(recording.tape_letter, 'C');
    EXPECT_EQ(recording.cut_number, 12);
    // An ID without a closing letter gives a blank, as "5C0012" does here.
    EXPECT_EQ(recording.cut_letter, ' ');
    EXPECT_EQ(recording.time_of_day, GLB_not_given);
    EXPECT_EQ(recording.recording_date, GLB_not_given);
    EXPECT_EQ(recording.recordist, nullptr);
    EXPECT_EQ(recording.group_number, 0);
}

TEST_F(CatalogueTest, FileRecordingWithoutLengthLasts99Seconds)
{
    // Zero, an empty field and a negative number are treated alike: all three get the substitute
    // length, marked as an estimate.
    load_recordings_table(joined({record({"1A0001", "0", "0", "", "", "L1"}),
                                  record({"1A0002", "0", "", "", "", "L1"}),
                                  record({"1A0003", "0", "-4", "", "", "L1"})}));

    for (const auto& recording : data.recordings())
    {
        EXPECT_EQ(recording->length_ms, 99000) << recording->recording_id;
        EXPECT_TRUE(recording->length_is_estimate) << recording->recording_id;
    }
}

TEST_F(CatalogueTest, Edition109DropsCountryNamesFromTheTexts)
{
    // Must be set before the recordings are loaded, since the stored texts are compared right
    // after loading.
    GLB_set_edition(edition_with_number(109));
    const Tcutpart& recording = load_one_recording(
        {"1A0001", "0", "5", "", "", "L1", "", "Seattle (USA) and Banff (Canada)", "Ohio (USA)"});

    // The blank before the bracket goes with the country name, otherwise two blanks would be left
    // before "and".
    EXPECT_EQ(recording.text_1, "Seattle and Banff");
    EXPECT_EQ(recording.text_2, "Ohio");
}

// One text of the field that names a CD track, with the numbers it must yield.
struct TCdFieldCase
{
    const char* field;
    int track;
    // The table gives tenths of a second, so "offset 5" is 500 ms and "length 30" is 3000 ms.
    int offset_ms;
    int length_ms;
};

void PrintTo(const TCdFieldCase& c, std::ostream* out)
{
    test::print_case_text(c.field, out);
}

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class CdFieldTest : public CatalogueTest, public ::testing::WithParamInterface<TCdFieldCase>
{
};

TEST_P(CdFieldTest, StretchOfTrack)
{
    const TCdFieldCase& c = GetParam();
    // The separate length field is left empty, so the length can come from the CD field alone. The
    // ID's leading 7 selects the disc.
    const Tcutpart& recording = load_one_recording({"7B0004", c.field, "", "", "", "L1"});

    EXPECT_FALSE(recording.is_file);
    EXPECT_EQ(recording.audio_cd, data.find_audio_cd(7));
    EXPECT_EQ(recording.cd_track, c.track);
    EXPECT_EQ(recording.cd_offset_ms, c.offset_ms);
    EXPECT_EQ(recording.length_ms, c.length_ms);
    // The length of a stretch is stated exactly, unlike that of a sound file, which counts as an
    // estimate.
    EXPECT_FALSE(recording.length_is_estimate);
}

// In the long case "00012345" is cut to "00012", which is track 12, and "1,234" is read as 1234
// and becomes 123400 ms. A negative offset is taken as the beginning of the track: -50 gives 0,
// not -5000. "CD track:9" shows that the separator need not be a blank.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, CdFieldTest,
    ::testing::Values(TCdFieldCase{"CD track 12 offset 5 length 30", 12, 500, 3000},
                      // Without "offset" the stretch starts at the track's beginning.
                      TCdFieldCase{"CD track 3 length 250", 3, 0, 25000},
                      TCdFieldCase{"CD track 3 offset -50 length 10", 3, 0, 1000},
                      // Only the five characters after the separator count, digits only.
                      TCdFieldCase{"CD track 00012345 offset 1,234 length 99999", 12, 123400,
                                   9999900},
                      // Without "length" the stretch has no length.
                      TCdFieldCase{"CD track:9", 9, 0, 0}),
    test::NumberedCaseName<&TCdFieldCase::field>{});

// One faulty record and the exact text of the fatal message it must cause.
struct TRecordingErrorCase
{
    const char* description;
    TLines fields;
    const char* message;
};

void PrintTo(const TRecordingErrorCase& c, std::ostream* out)
{
    *out << c.description;
}

class RecordingErrorTest : public CatalogueTest,
                           public ::testing::WithParamInterface<TRecordingErrorCase>
{
};

TEST_P(RecordingErrorTest, IsFatal)
{
    const TRecordingErrorCase& c = GetParam();
    // Both CDs are present in all cases, so a CD track fails over the fault being tested. The case
    // of the missing CD uses number 9, which neither disc has.
    load_two_cds();
    write_table(GLB_recordings_file_name, record(c.fields));
    EXPECT_EQ(fatal_text([&] { load_recordings(data); }), c.message);
}

// Errors 1 and 2 give the key that was not found as the hint, errors 3 and 4 the ID of the
// recording. A field without the word "track" gives error 4, while "track" with no number after it
// is reported as a failed conversion.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, RecordingErrorTest,
    ::testing::Values(
        TRecordingErrorCase{"kind not a number",
                            {"1A0001", "MP3", "5", "", "", "L1"},
                            "Error occured when converting compression number!"},
        TRecordingErrorCase{"kind outside the table of kinds",
                            {"1A0001", "8", "5", "", "", "L1"},
                            "Error occured when converting compression number!"},
        TRecordingErrorCase{"no CD with the tape number",
                            {"9A0001", "CD track 1", "", "", "", "L1"},
                            "cutparts.txt corrupt! Error 3\nhint: \"9A0001\""},
        TRecordingErrorCase{"CD field without track",
                            {"7A0001", "CD offset 5 length 4", "", "", "", "L1"},
                            "cutparts.txt corrupt! Error 4\nhint: \"7A0001\""},
        TRecordingErrorCase{"field ends right after track",
                            {"7A0001", "CD length 4 track", "", "", "", "L1"},
                            "Error occured when converting audio CD track number!"},
        TRecordingErrorCase{"offset without digits",
                            {"7A0001", "CD track 1 offset abcde", "", "", "", "L1"},
                            "Error occured when converting offset on audio CD track!"},
        TRecordingErrorCase{"length without digits",
                            {"7A0001", "CD track 1 length", "", "", "", "L1"},
                            "Error occured when converting length of recording on audio CD track!"},
        TRecordingErrorCase{
            "empty locality", {"1A0001", "0", "5", "", "", ""}, "Locality is empty string!?"},
        TRecordingErrorCase{"unknown locality",
                            {"1A0001", "0", "5", "", "", "L9"},
                            "cutparts.txt corrupt! Error 1\nhint: \"L9\""},
        TRecordingErrorCase{"unknown recordist",
                            {"1A0001", "0", "5", "", "", "L1", "Nobody"},
                            "cutparts.txt corrupt! Error 2\nhint: \"Nobody\""}),
    test::CaseNameFrom<&TRecordingErrorCase::description>{});

// --- cupaitem.txt.

TEST_F(CatalogueTest, ItemsLinkSpeciesAndRecordingsInFileOrder)
{
    // The items refer to recordings by ID, so the recordings have to be loaded before them.
    load_three_recordings();
    // Family 1 has two species with recordings (sections 1_1 and 1_2), family 2 one (2_1).
    write_table(GLB_recording_items_file_name,
                joined({section("1_1", joined({{"A", "45", "merula (P)", "Short <B>note</B>", "P",
                                                "Calls", "at dawn", "1A0001"},
                                               item_fields("", "?", "", "", "1A0002")})),
                        section("1_2", item_fields("B", "", "", "P", "1A0001")),
                        section("2_1", item_fields("X", "", "", "P", "7A0001"))}));

    load_recording_items(data);

    // Section 1_1 holds sixteen lines under one header, and eight lines make one item, hence two
    // items.
    ASSERT_EQ(blackbird->item_count, 2);
    const Tcupaitem& first = *blackbird->first_item;
    EXPECT_EQ(first.quality_class, 'A');
    EXPECT_EQ(first.percentage, 45);
    ASSERT_NE(first.subspecies_data, nullptr);
    EXPECT_EQ(first.subspecies_data->subspecies, blackbird->first_subspecies);
    // The "(P)" after the name sets the probable mark and does not become part of the name.
    EXPECT_TRUE(first.subspecies_data->probable);
    // Both bold tags become the character 0x0c.
    EXPECT_EQ(first.short_note, "Short \x0cnote\x0c");
    EXPECT_TRUE(first.is_own);
    // The sixth field, "Calls", and its continuation in the seventh, "at dawn", are joined with a
    // blank.
    EXPECT_EQ(first.note, "Calls at dawn");
    EXPECT_EQ(first.species, blackbird);
    const Tcutpart* recording_1 = data.find_recording_by_key("1A0001");
    EXPECT_EQ(first.recording, recording_1);

    const Tcupaitem& second = *first.next_of_species;
    // An empty quality field becomes a blank, and "?" as percentage becomes GLB_no_percentage.
    EXPECT_EQ(second.quality_class, ' ');
    EXPECT_EQ(second.percentage, GLB_no_percentage);
    EXPECT_EQ(second.subspecies_data, nullptr);
    EXPECT_FALSE(second.is_own);
    EXPECT_EQ(second.next_of_species, nullptr);
    // Both items of the blackbird refer to sound files, the recordings 1A0001 and 1A0002.
    EXPECT_TRUE(blackbird->has_file_recordings);

    // Recording 1A0001 is heard in the blackbird's and the song thrush's items, in that order.
    ASSERT_EQ(song_thrush->item_count, 1);
    // An item is in two chains at once: next_of_species links the items of one species, and
    // next_in_recording links the items of one recording, with a separate chain for each species
    // order.
    EXPECT_EQ(recording_1->first_item_in_order[GLB_first_order], &first);
    EXPECT_EQ(first.next_in_recording[GLB_first_order], song_thrush->first_item);
    EXPECT_EQ(song_thrush->first_item->next_in_recording[GLB_first_order], nullptr);

    // The owl's only recording is on an audio CD.
    ASSERT_EQ(tawny_owl->item_count, 1);
    EXPECT_FALSE(tawny_owl->has_file_recordings);
    EXPECT_EQ(silent_thrush->item_count, 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CatalogueTest, SurplusItemFieldsAreIgnored)
{
    load_three_recordings();
    TLines fields = item_fields("A", "", "", "P", "1A0001");
    const TLines partial = item_fields("B", "", "", "P", "1A0002");
    // Adds seven lines of a second item, which lacks its recording ID. Eight and seven make 15,
    // and the incomplete rest must not become an item.
    fields.insert(fields.end(), partial.begin(), partial.begin() + 7);
    ASSERT_EQ(fields.size(), 15u);
    write_table(
        GLB_recording_items_file_name,
        joined({section("1_1", fields), section("1_2", item_fields("A", "", "", "P", "1A0001")),
                section("2_1", item_fields("A", "", "", "P", "1A0001"))}));

    load_recording_items(data);

    EXPECT_EQ(blackbird->item_count, 1);
    EXPECT_EQ(blackbird->first_item->next_of_species, nullptr);
}

TEST_F(CatalogueTest, NoteContinuationNeedsNoSpaceAfterAnEmptyNote)
{
    load_three_recordings();
    // One item has just a continuation and the other just a note. Neither may gain the joining
    // blank, which would stand at the beginning or at the end of the text.
    write_table(
        GLB_recording_items_file_name,
        joined({section("1_1", {"A", "", "", "", "P", "", "only <I>continued</I>", "1A0001"}),
                section("1_2", {"A", "", "", "", "P", "Only note", "", "1A0001"}),
                section("2_1", item_fields("A", "", "", "P", "1A0001"))}));

    load_recording_items(data);

    EXPECT_EQ(blackbird->first_item->note, "only \x0b"
                                           "continued\x0b");
    EXPECT_EQ(song_thrush->first_item->note, "Only note");
}

// The complete lines of a recording items table and the fatal message they must cause.
struct TItemErrorCase
{
    const char* description;
    TLines lines;
    const char* message;
};

void PrintTo(const TItemErrorCase& c, std::ostream* out)
{
    *out << c.description;
}

class ItemErrorTest : public CatalogueTest, public ::testing::WithParamInterface<TItemErrorCase>
{
};

TEST_P(ItemErrorTest, IsFatal)
{
    // The recordings exist in all cases, so a lookup fails just where the case uses an unknown ID,
    // 1A0099.
    load_three_recordings();
    write_table(GLB_recording_items_file_name, GetParam().lines);
    EXPECT_EQ(fatal_text([&] { load_recording_items(data); }), GetParam().message);
}

// A section that is absent and one without fields both give error 1, with the species that has no
// items as the hint. An unknown recording gives error 2, and its hint also names the species, not
// the recording.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ItemErrorTest,
    ::testing::Values(
        TItemErrorCase{"section of a species missing",
                       joined({section("1_1", item_fields("A", "", "", "P", "1A0001")),
                               section("2_1", item_fields("A", "", "", "P", "1A0001"))}),
                       "cupaitem.txt corrupt! Error 1\nhint: \"Turdus philomelos\""},
        TItemErrorCase{
            "empty section",
            joined({section("1_1", {}), section("1_2", item_fields("A", "", "", "P", "1A0001"))}),
            "cupaitem.txt corrupt! Error 1\nhint: \"Turdus merula\""},
        TItemErrorCase{"unknown recording", section("1_1", item_fields("A", "", "", "P", "1A0099")),
                       "cupaitem.txt corrupt! Error 2\nhint: \"Turdus merula\""}),
    test::CaseNameFrom<&TItemErrorCase::description>{});

// --- The subspecies statement.

struct TStatementCase
{
    const char* field;
    // Whether an object is returned at all. An empty field gives a null pointer, while an unknown
    // name still gives a statement, one that names no subspecies.
    bool statement;
    const char* subspecies; // nullptr: names none
    bool probable;
    const char* message; // nullptr: no message
};

void PrintTo(const TStatementCase& c, std::ostream* out)
{
    test::print_case_text(c.field, out);
}

class SubspeciesStatementTest : public CatalogueTest,
                                public ::testing::WithParamInterface<TStatementCase>
{
};

TEST_P(SubspeciesStatementTest, ReadsNameAndProbableMark)
{
    const TStatementCase& c = GetParam();
    // Calls the reader directly, without a table, against the blackbird's two subspecies, merula
    // and aterrimus.
    const auto statement = read_subspecies_statement(c.field, *blackbird);

    // Compares the presence of the statement with what the case expects, and stops on a mismatch
    // so that the checks below look into it just when it was expected.
    ASSERT_EQ(statement != nullptr, c.statement);
    if (statement)
    {
        EXPECT_EQ(statement->probable, c.probable);
        if (c.subspecies)
        {
            ASSERT_NE(statement->subspecies, nullptr);
            EXPECT_EQ(statement->subspecies->name, c.subspecies);
        }
        else
        {
            EXPECT_EQ(statement->subspecies, nullptr);
        }
    }
    if (c.message)
    {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        // Just the icon part of the flags is compared, so the box's other flags do not matter
        // here.
        EXPECT_EQ(messages.shown()[0].flags & mb::icon_mask, mb::icon_stop);
    }
    else
    {
        EXPECT_TRUE(messages.shown().empty());
    }
}

// The mark is removed together with the blank before it, four characters in all. "merula(P)" has
// nine, so five are left, "merul", which no subspecies is called. The probable mark is kept even
// though the name is not found.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, SubspeciesStatementTest,
    ::testing::Values(TStatementCase{"", false, nullptr, false, nullptr},
                      TStatementCase{"aterrimus", true, "aterrimus", false, nullptr},
                      TStatementCase{"merula (P)", true, "merula", true, nullptr},
                      // Without the space the name loses its last letter.
                      TStatementCase{"merula(P)", true, nullptr, true,
                                     "Error occured with a subspecies \"merul\""},
                      // Names compare with their letter case.
                      TStatementCase{"Merula", true, nullptr, false,
                                     "Error occured with a subspecies \"Merula\""}),
    test::NumberedCaseName<&TStatementCase::field>{});

// --- big_pict.txt.

TEST_F(CatalogueTest, PicturesAreChainedPerSpecies)
{
    // The fields are species ID, subspecies, photographer, date, locality, slide show mark and
    // caption. The record of another species stands between the blackbird's two, so the chain has
    // to skip it.
    write_table(GLB_big_pictures_file_name,
                joined({record({"100", "aterrimus", "Bob Photographer", "010203", "L2", "",
                                "On a <U>branch</U>"}),
                        record({"101", "", "", "", "", "NSS", ""}),
                        record({"100", "", "", "", "", "NSS", "Second"})}));

    load_big_pictures(data);

    ASSERT_EQ(blackbird->picture_count, 2);
    const Tbig_picture& first = *blackbird->first_picture;
    // Pictures are numbered from 1 within their species: the third record of the table is number 2
    // of the blackbird.
    EXPECT_EQ(first.picture_number, 1);
    EXPECT_EQ(first.previous, nullptr);
    EXPECT_EQ(first.species, blackbird);
    ASSERT_NE(first.subspecies_data, nullptr);
    EXPECT_EQ(first.subspecies_data->subspecies->name, "aterrimus");
    EXPECT_EQ(first.photographer, data.find_person_by_name("Bob Photographer"));
    // The date is read as a number, so "010203" becomes 10203.
    EXPECT_EQ(first.picture_date, 10203);
    EXPECT_EQ(first.locality, data.find_locality("L2"));
    // An empty mark leaves the picture in the slide show, and "NSS" takes it out.
    EXPECT_TRUE(first.in_slide_show);
    // Both underline tags become the character 0x0d. The literal is split because the b of
    // "branch" is a hex digit.
    EXPECT_EQ(first.caption, "On a \x0d"
                             "branch\x0d");

    const Tbig_picture& second = *first.next;
    EXPECT_EQ(second.picture_number, 2);
    EXPECT_EQ(second.previous, &first);
    EXPECT_FALSE(second.in_slide_show);
    EXPECT_EQ(second.photographer, nullptr);
    EXPECT_EQ(second.picture_date, GLB_not_given);
    EXPECT_EQ(second.locality, nullptr);
    // One picture in the slide show is enough, although the second is kept out.
    EXPECT_TRUE(blackbird->has_slide_show_picture);

    // A species whose only picture is kept out of the slide show.
    EXPECT_EQ(silent_thrush->picture_count, 1);
    EXPECT_FALSE(silent_thrush->has_slide_show_picture);
    EXPECT_EQ(tawny_owl->picture_count, 0);
    EXPECT_EQ(tawny_owl->first_picture, nullptr);
}

TEST_F(CatalogueTest, MissingPictureTableMeansNoPictures)
{
    // Without the file the loader returns quietly, unlike the loaders of the CDs, recordings and
    // items, for which a missing table is fatal.
    load_big_pictures(data);

    EXPECT_TRUE(messages.shown().empty());
    for (const auto& species : data.all_species())
        EXPECT_EQ(species->picture_count, 0);
}

TEST_F(CatalogueTest, UnknownSubspeciesOfAPictureIsReportedAndLoadingGoesOn)
{
    write_table(GLB_big_pictures_file_name, joined({record({"100", "minor", "", "", "", "", ""}),
                                                    record({"100", "", "", "", "", "", ""})}));

    load_big_pictures(data);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Error occured with a subspecies \"minor\"");
    // The picture with the unknown subspecies is kept, and so is the record after it.
    EXPECT_EQ(blackbird->picture_count, 2);
    // The statement itself exists but points to no subspecies, so a reader must test both
    // pointers.
    EXPECT_EQ(blackbird->first_picture->subspecies_data->subspecies, nullptr);
}

struct TPictureErrorCase
{
    const char* description;
    TLines fields;
    const char* message;
};

void PrintTo(const TPictureErrorCase& c, std::ostream* out)
{
    *out << c.description;
}

class PictureErrorTest : public CatalogueTest,
                         public ::testing::WithParamInterface<TPictureErrorCase>
{
};

TEST_P(PictureErrorTest, IsFatal)
{
    write_table(GLB_big_pictures_file_name, record(GetParam().fields));
    EXPECT_EQ(fatal_text([&] { load_big_pictures(data); }), GetParam().message);
}

// An unknown species, photographer or locality is fatal, each with a message of its own, whereas
// an unknown subspecies merely shows a box.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, PictureErrorTest,
    ::testing::Values(
        TPictureErrorCase{"unknown species",
                          {"999", "", "", "", "", "", ""},
                          "Serious error when reading data, unique ID in big_pict.txt not found "
                          "in species list!"},
        TPictureErrorCase{"unknown photographer",
                          {"100", "", "Nobody", "", "", "", ""},
                          "Inconsistency in file \"big_pict.txt\"!"},
        TPictureErrorCase{"unknown locality",
                          {"100", "", "", "", "L7", "", ""},
                          "big_pict.txt corrupt! Error 1\nhint: \"L7\""}),
    test::CaseNameFrom<&TPictureErrorCase::description>{});

// A picture table that is there but damaged would lose pictures without a word: it is fatal,
// the hint naming the file's line (counted from 1, the header line being line 1) where the
// damage shows. A missing table means no pictures.
struct TDamagedPictureTableCase
{
    const char* description;
    // The file exactly as it lies on the disk, heading and scrambling included.
    std::string bytes;
    const char* message;
};

void PrintTo(const TDamagedPictureTableCase& c, std::ostream* out)
{
    *out << c.description;
}

// The table as stored: the header line, then each line scrambled, each with its line end.
std::string stored_table(const TLines& lines)
{
    // The heading is stored unscrambled. Line i of the table therefore stands in line i + 2 of the
    // file.
    std::string bytes = "Velmora test table\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
        bytes += writers::scramble_line(lines[i], i) + "\r\n";
    return bytes;
}

// Two records of eight lines each make sixteen table lines, and with the heading seventeen lines
// in the file.
const TLines two_pictures = joined({record({"100", "", "", "", "L1", "", "First"}),
                                    record({"101", "", "", "", "L2", "NSS", "Second"})});

std::vector<TDamagedPictureTableCase> damaged_picture_table_cases()
{
    const std::string whole = stored_table(two_pictures);
    TLines without_last_field = two_pictures;
    without_last_field.pop_back();
    TLines impossible_character = two_pictures;
    impossible_character[4] = "\x01"; // the date of the first picture
    return {
        {"emptied", "", "big_pict.txt corrupt! Error 2\nhint: \"1\""},
        {"zeroed", std::string(whole.size(), '\0'), "big_pict.txt corrupt! Error 2\nhint: \"1\""},
        {"cut inside its last line", whole.substr(0, whole.size() - 4),
         "big_pict.txt corrupt! Error 2\nhint: \"17\""},
        {"cut before the last field of its last record", stored_table(without_last_field),
         "big_pict.txt corrupt! Error 2\nhint: \"16\""},
        {"a line holding a character below the tab", stored_table(impossible_character),
         "big_pict.txt corrupt! Error 2\nhint: \"6\""},
    };
}

class DamagedPictureTableTest : public CatalogueTest,
                                public ::testing::WithParamInterface<TDamagedPictureTableCase>
{
};

TEST_P(DamagedPictureTableTest, IsFatal)
{
    // Writes the bytes as they are. write_table() would scramble them and add a heading of its
    // own.
    dir.write(GLB_big_pictures_file_name, GetParam().bytes);
    EXPECT_EQ(fatal_text([&] { load_big_pictures(data); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DamagedPictureTableTest,
                         ::testing::ValuesIn(damaged_picture_table_cases()),
                         test::CaseNameFrom<&TDamagedPictureTableCase::description>{});

TEST_F(CatalogueTest, PictureRecordsAllShortOfTheLastFieldsAreNoDamage)
{
    // Both records stop after the fifth field, the locality. In the damaged case with a field
    // missing, the last record is shorter than the one before it, and that is what makes the
    // difference.
    write_table(GLB_big_pictures_file_name,
                joined({record({"100", "", "", "", "L1"}), record({"101", "", "", "", "L2"})}));

    load_big_pictures(data);

    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(blackbird->picture_count, 1);
    EXPECT_EQ(silent_thrush->picture_count, 1);
}

// A key that a table loaded before does not hold: the message names that table when it showed
// damage (the key was lost there), else the table being read.
TEST_F(CatalogueTest, UnknownKeyBlamesTheDamagedTableItWasLostFrom)
{
    // Cut inside the header of the second recording's record.
    const TLines first = record({"1A0001", "0", "10", "", "", "L1", "", "", "", ""});
    // The first record takes up indices 0 to 10, so the next line is scrambled with index 11,
    // which is first.size(). Two of its characters are kept, and no line end follows.
    dir.write(GLB_recordings_file_name,
              stored_table(first) + writers::scramble_line("@#[]", first.size()).substr(0, 2));
    load_two_cds();
    // The damaged table still loads here without a fatal error. The damage comes to matter when a
    // later table asks for a recording that is not there.
    load_recordings(data);
    write_table(GLB_recording_items_file_name,
                section("1_1", item_fields("A", "", "", "P", "1A0002")));

    // The table being read is cupaitem.txt, but the message names cutparts.txt. In ItemErrorTest,
    // where the recordings are intact, the same kind of unknown ID is blamed on cupaitem.txt.
    EXPECT_EQ(fatal_text([&] { load_recording_items(data); }),
              "cutparts.txt corrupt! Error 2\nhint: \"Turdus merula\"");
}

} // namespace
} // namespace velmora
