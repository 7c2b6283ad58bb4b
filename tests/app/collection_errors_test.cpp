// A damaged data table stops the real program while it loads the collection: one message box
// with the edition's title and the stop icon, then exit code 1. Each case damages one table of
// a small demo collection and runs the program once.

#include "app/program_runner.h"
#include "core/textfile.h"
#include "data/line_scramble.h"
#include "support/case_names.h"
#include "support/english_texts.h"
#include "writers/line_scrambler.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

namespace velmora::test
{
namespace
{

namespace fs = std::filesystem;

// Lines are split at the line feed, which leaves the carriage return of a CR LF file at their end.
// It has to go before a line is unscrambled or compared.
void drop_carriage_return(std::string& line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// One data table as plain lines (the header line kept apart), for a test to damage and write
// back in the stored form. Lines keep "LINEFEED_ONLY_REPLACER" as written, so an untouched
// line goes back unchanged.
class TPlainTable
{
  public:
    explicit TPlainTable(fs::path path) : path_(std::move(path))
    {
        const std::string stored = read_file(path_);
        stored_size_ = stored.size();
        std::size_t start = stored.find('\n');
        header_ = stored.substr(0, start);
        drop_carriage_return(header_);
        start = start == std::string::npos ? stored.size() : start + 1;
        while (start < stored.size())
        {
            std::size_t end = stored.find('\n', start);
            if (end == std::string::npos)
                end = stored.size();
            std::string line = stored.substr(start, end - start);
            drop_carriage_return(line);
            lines_.push_back(unscramble_line(line, lines_.size()));
            start = end + 1;
        }
    }

    const fs::path& path() const { return path_; }
    std::vector<std::string>& lines() { return lines_; }

    // The first line from line `from` on that is exactly text.
    std::size_t line_of(const std::string& text, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i] == text)
                return i;
        // Throwing makes a case fail with the table's name when the demo collection lacks the line
        // it wants to damage, instead of running with nothing changed.
        throw std::runtime_error(path_.filename().string() + " has no line \"" + text + "\"");
    }

    // The header line of the first record ("@#[]") whose field `number` passes the test.
    std::size_t record_where(int number, const std::function<bool(const std::string&)>& test)
    {
        // has_field is asked first because field throws for a record that is too short; such
        // records are passed over. The search covers the records of the whole table, whatever
        // section they stand in.
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (lines_[i] == "@#[]" && has_field(i, number) && test(field(i, number)))
                return i;
        throw std::runtime_error(path_.filename().string() + " has no such record");
    }

    // Field `number` (from 1) of the section or record whose header is at header_line.
    std::string& field(std::size_t header_line, int number)
    {
        if (!has_field(header_line, number))
            throw std::runtime_error(path_.filename().string() + " has no field " +
                                     std::to_string(number) + " after line " +
                                     std::to_string(header_line));
        return lines_[header_line + static_cast<std::size_t>(number)];
    }

    // Removes the section's header and its fields.
    void drop_section(const std::string& header)
    {
        const std::size_t at = line_of(header);
        erase_lines(at, section_end(at));
    }
    // Keeps the header, removes its fields.
    void drop_fields(const std::string& header)
    {
        const std::size_t at = line_of(header);
        erase_lines(at + 1, section_end(at));
    }
    // The file ends after `kept` characters of line `line`, with no line end.
    void cut_inside(std::size_t line, std::size_t kept)
    {
        lines_.resize(line + 1);
        lines_[line].resize(kept);
        form_ = TStoredForm::cut_inside_line;
    }
    // The file ends with line `line` and its line end: inside a record when the next line is a
    // field.
    void cut_after(std::size_t line) { lines_.resize(line + 1); }
    // Every `step`-th line from line `first` on holds random bytes instead of its text.
    void garble_lines(std::size_t first, std::size_t step)
    {
        std::minstd_rand generator(4321);
        for (std::size_t i = first; i < lines_.size(); i += step)
        {
            std::string stored(8 + generator() % 24, '\0');
            for (char& c : stored)
                do
                    c = static_cast<char>(generator() & 0xFF);
                while (c == '\n' || c == '\r');
            lines_[i] = unscramble_line(stored, i);
        }
    }
    // Every byte of the file zero, its size kept.
    void zero() { replace_with_bytes(std::string(stored_size_, '\0')); }
    void replace_with_bytes(std::string bytes)
    {
        raw_bytes_ = std::move(bytes);
        form_ = TStoredForm::raw_bytes;
    }
    void remove() { form_ = TStoredForm::removed; }

    // Puts the damage on disk. The other methods change only the lines in memory or form_, so a
    // damage has no effect on the program until this has run.
    void save() const
    {
        switch (form_)
        {
        case TStoredForm::removed:
            fs::remove(path_);
            return;
        case TStoredForm::raw_bytes:
            // Binary mode keeps the bytes from being translated as line ends. The unnamed stream
            // closes at the end of the statement, so the file is complete before the program
            // starts.
            std::ofstream(path_, std::ios::binary | std::ios::trunc) << raw_bytes_;
            return;
        case TStoredForm::lines:
        case TStoredForm::cut_inside_line:
            writers::write_scrambled_table(path_.string(), header_, lines_);
            // The writer ends the last line like the others; without these two bytes the file
            // stops in the middle of the cut line.
            if (form_ == TStoredForm::cut_inside_line)
                fs::resize_file(path_, fs::file_size(path_) - 2); // the last CR LF
            return;
        }
    }

  private:
    enum class TStoredForm
    {
        lines,
        cut_inside_line,
        raw_bytes,
        removed
    };

    // One past the last field: the next line that starts with "@#[", or the end of the table. A
    // record header "@#[]" starts that way too, so a section's own fields end at its first record.
    std::size_t section_end(std::size_t header_line) const
    {
        std::size_t end = header_line + 1;
        while (end < lines_.size() && !lines_[end].starts_with("@#["))
            ++end;
        return end;
    }
    bool has_field(std::size_t header_line, int number) const
    {
        return number >= 1 &&
               header_line + static_cast<std::size_t>(number) < section_end(header_line);
    }
    void erase_lines(std::size_t from, std::size_t to)
    {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from),
                     lines_.begin() + static_cast<std::ptrdiff_t>(to));
    }

    fs::path path_;
    std::size_t stored_size_ = 0;
    std::string header_;
    std::vector<std::string> lines_;
    std::string raw_bytes_;
    // A table that nobody damaged is written back as lines, which the undamaged round trip below
    // relies on.
    TStoredForm form_ = TStoredForm::lines;
};

// --- Expected texts. "{folder}" stands for the collection's folder as the program names it,
// "{subject}" for the value of the damaged data that the message names.

constexpr const char* folder_token = "{folder}";
constexpr const char* subject_token = "{subject}";

const Ttextfile_handler& shipped_texts()
{
    static const Ttextfile_handler texts = english_texts();
    return texts;
}

std::string file_not_loaded(const std::string& table)
{
    return "File \"" + std::string(folder_token) + table + "\" could not be loaded!";
}

std::string missing_section(const std::string& table, const std::string& header)
{
    const Ttextfile_handler& texts = shipped_texts();
    return texts.get_line("QL_DATA", 3) + folder_token + table + "\n" +
           texts.get_line("QL_DATA", 4) + " \"" + header + "\" " + texts.get_line("QL_DATA", 5);
}

// The blanks at both ends belong to the text, because corrupt joins the table name and the number
// directly to it.
constexpr const char* english_corrupt = " corrupt! Error ";
constexpr const char* spanish_corrupt = " corrupto! Error ";
constexpr const char* dutch_corrupt = " corrupt! Fout ";

// corrupt("cutparts.txt", 3, "777A0001") gives "cutparts.txt corrupt! Error 3" and, on a second
// line, hint: "777A0001". Only the middle part depends on the edition's language; the word "hint"
// stays the same.
std::string corrupt(const std::string& table, int number, const std::string& hint,
                    const char* middle = english_corrupt)
{
    return table + middle + std::to_string(number) + "\nhint: \"" + hint + "\"";
}

std::string distribution_error(const std::string& species, const std::string& problem)
{
    return "Error in distribution data for " + species + ": " + problem;
}

void replace_token(std::string& text, const std::string& token, const std::string& value)
{
    // The search goes on behind the inserted value, so a value that itself contains the token is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// The program finds its tables in its working folder, which it names by its real path.
std::string expected_text(std::string text, const ProgramFolder& folder, const std::string& subject)
{
    // canonical resolves symbolic links in the folder's path. The slash is added because the
    // templates put the table name right behind the token: with the folder /tmp/x,
    // "{folder}syst_ord.txt" becomes "/tmp/x/syst_ord.txt".
    replace_token(text, folder_token, fs::canonical(folder.dir().path()).string() + "/");
    // The subject is empty for damages that return nothing; their expected texts hold no subject
    // token, so this changes nothing there.
    replace_token(text, subject_token, subject);
    return text;
}

// --- Damage.

// What a damage returns: the value of the data that the message names, or nothing.
using TDamage = std::function<std::string(TPlainTable&)>;

// Tells the two kinds of field 2 in cutparts.txt apart: a place on an audio CD, or the number of a
// sound file's kind.
bool starts_with_cd(const std::string& field)
{
    return field.starts_with("CD");
}
bool any_field(const std::string&)
{
    return true;
}

// Sets field `number` of the first record whose field `test_number` passes the test.
TDamage set_record_field(int test_number, std::function<bool(const std::string&)> test, int number,
                         std::string value)
{
    // Captured by value, since the damage runs long after this function has returned. The tested
    // and the changed field may differ: the unknown audio CD case picks a record by field 2 and
    // changes field 1.
    return [=](TPlainTable& table)
    {
        table.field(table.record_where(test_number, test), number) = value;
        return std::string();
    };
}
TDamage set_first_record_field(int number, std::string value)
{
    // any_field accepts whatever field 1 holds, so this is the first record that has at least one
    // field.
    return set_record_field(1, any_field, number, std::move(value));
}

// The first species of the first family, renamed, with the given distribution codes.
TDamage first_species_distribution(std::string codes)
{
    return [=](TPlainTable& table)
    {
        // The inner search finds the family's section and the outer one starts from there, so a
        // record further up is not taken.
        const std::size_t record = table.line_of("@#[]", table.line_of("@#[SPECIES 1]"));
        // A fixed name lets the expected message name the species without reading it from the
        // table.
        table.field(record, 1) = "Testa damnata";
        // The case "pe-bo-PE" expects "PE" to be reported as occurring twice: codes that differ
        // only in upper and lower case count as the same.
        table.field(record, 4) = codes;
        return std::string();
    };
}

// The scientific name of the species whose items are in section "1_1" of cupaitem.txt: the
// first species of family 1 with the status letter C.
std::string first_species_with_recordings(const TPlainTable& items_table)
{
    // Only the path of items_table is used, so a damage may call this after it has changed the
    // lines. The names table is read for its contents and not saved.
    TPlainTable names(items_table.path().parent_path() / "names_sc.txt");
    const auto& lines = names.lines();
    // Record headers "@#[]" do not end the loop; only the header of another species section or the
    // end of the table does.
    for (std::size_t i = names.line_of("@#[SPECIES 1]") + 1;
         i < lines.size() && !lines[i].starts_with("@#[SPECIES"); ++i)
    {
        if (lines[i] != "@#[]")
            continue;
        const std::string& status = names.field(i, 3);
        // Only the letters before the first comma count: "BC,x" gives "BC". Without a comma, find
        // returns npos and substr takes the whole field. A "C" in the text behind the comma must
        // not match.
        const std::string letters = status.substr(0, status.find(','));
        if (letters.find('C') != std::string::npos)
            return names.field(i, 1);
    }
    throw std::runtime_error("family 1 has no species with recordings");
}

std::string garbage_bytes()
{
    // The seed is fixed and the standard defines the sequence of minstd_rand, so each run writes
    // the same 4096 bytes and a failure can be repeated.
    std::minstd_rand generator(1234);
    std::string bytes(4096, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// The code selects the edition that ProgramFolder sets up; the title is the caption expected on
// its message box.
struct TEditionUnderTest
{
    const char* code;
    const char* title;
};

// Edition 111 in English and Spanish; edition 101 reads map references and checks distribution
// codes strictly; edition 107 speaks Dutch.
constexpr TEditionUnderTest orvane_english{"1659", "Calls of the Orvane Coast"};
constexpr TEditionUnderTest orvane_spanish{"1660", "Cantos de la Costa de Orvane"};
constexpr TEditionUnderTest veradine_english{"-18345", "Calls of the Veradine Hills"};
constexpr TEditionUnderTest northmoor_dutch{"-9164", "Roepen van de Northmoor-vlakten"};

// One run of the program: `damage` is applied to `table` of the edition's collection, and
// `expected` is the template of the one message that must follow.
struct TLoadErrorCase
{
    std::string name;
    TEditionUnderTest edition;
    std::string table;
    TDamage damage;
    std::string expected; // with "{folder}" and "{subject}"
};

// GoogleTest finds this by its name and the parameter type and uses it to print the case; without
// it a failure would show the bytes of the struct.
void PrintTo(const TLoadErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

// A damage returns a value only where the expected text holds the subject token; the others return
// an empty string. A new case that uses the token has to return the value the message will name,
// because it is known only once the demo table has been read.
std::vector<TLoadErrorCase> load_error_cases()
{
    return {
        // The common table form.
        {"required_table_missing", orvane_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             t.remove();
             return std::string();
         },
         file_not_loaded("names_sc.txt")},
        {"catalogue_table_missing", orvane_english, "cupaitem.txt",
         [](TPlainTable& t)
         {
             t.remove();
             return std::string();
         },
         file_not_loaded("cupaitem.txt")},
        {"family_section_missing", orvane_english, "taxa.txt",
         [](TPlainTable& t)
         {
             t.drop_section("@#[FAMILIES]");
             return std::string();
         },
         missing_section("taxa.txt", "@#[FAMILIES]")},
        {"species_section_missing", orvane_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             t.drop_section("@#[SPECIES 2]");
             return std::string();
         },
         missing_section("names_sc.txt", "@#[SPECIES 2]")},
        {"order_section_missing", orvane_english, "syst_ord.txt",
         [](TPlainTable& t)
         {
             t.drop_section("@#[2_FAMILIES]");
             return std::string();
         },
         missing_section("syst_ord.txt", "@#[2_FAMILIES]")},
        {"table_of_binary_garbage", orvane_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             // The file still exists and can be read, so the expected message is that of a missing
             // section and not "could not be loaded".
             t.replace_with_bytes(garbage_bytes());
             return std::string();
         },
         missing_section("names_sc.txt", "@#[FAMILIES]")},
        {"table_cut_inside_a_header", orvane_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             // Seven characters leave "@#[SPEC" as the last line, which no longer matches the
             // header, so the section counts as missing.
             t.cut_inside(t.line_of("@#[SPECIES 2]"), 7);
             return std::string();
         },
         missing_section("names_sc.txt", "@#[SPECIES 2]")},

        // names_sc.txt species records.
        {"species_id_not_a_number", orvane_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             std::string& ids = t.field(t.line_of("@#[]"), 2);
             // Field 2 holds more than one number, as the expected messages show: text put in
             // front spoils the species ID, while the next case adds to the end and spoils the
             // unique ID.
             ids = "ID" + ids;
             return std::string();
         },
         "Error occured when converting species ID!"},
        {"unique_id_not_a_number", orvane_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             t.field(t.line_of("@#[]"), 2) += "x";
             return std::string();
         },
         "Error occured when converting unique ID!"},
        {"map_reference_unknown", veradine_english, "names_sc.txt",
         [](TPlainTable& t)
         {
             std::string& status =
                 t.field(t.record_where(3, [](const std::string& f)
                                        { return f.find("D(\"") != std::string::npos; }),
                         3);
             // The 3 skips D(" so that the name starts behind the quote. In D("Hills") the name
             // runs from 3 to the quote at 8, five characters, and the result is D("Nowhere"). The
             // record was chosen for having this text, so the search cannot fail.
             const std::size_t name_start = status.find("D(\"") + 3;
             status.replace(name_start, status.find('"', name_start) - name_start, "Nowhere");
             return std::string();
         },
         "Inconsistency in the file with scientific names: can't find map!"},
        {"distribution_code_invalid", veradine_english, "names_sc.txt",
         first_species_distribution("PE-XX"),
         distribution_error("Testa damnata", "item \"XX\" is invalid!")},
        {"distribution_code_twice", veradine_english, "names_sc.txt",
         first_species_distribution("pe-bo-PE"),
         distribution_error("Testa damnata", "item \"PE\" occurs twice!")},
        {"distribution_codes_without_minus", veradine_english, "names_sc.txt",
         first_species_distribution("PE BO"), distribution_error("Testa damnata", "missing \"-\"")},
        {"order_family_number_not_a_number", orvane_english, "syst_ord.txt",
         [](TPlainTable& t)
         {
             std::string& entry = t.field(t.line_of("@#[1_SPECIES]"), 1);
             // Keeps the entry from its comma on: "1,rest" becomes "one,rest", so only the number
             // is wrong.
             entry = "one" + entry.substr(entry.find(','));
             return std::string();
         },
         "Error in file \"{folder}syst_ord.txt\": error converting family nr"},

        // othermedia.txt and cutparts.txt.
        {"disc_number_not_a_number", orvane_english, "othermedia.txt",
         [](TPlainTable& t)
         {
             std::string& number = t.field(t.line_of("@#[]"), 1);
             number = "CD-" + number;
             return std::string();
         },
         "Error occured when converting audio CD \"tape\" number!"},
        {"sound_file_kind_not_a_number", orvane_english, "cutparts.txt",
         set_record_field(
             2, [](const std::string& f) { return !starts_with_cd(f); }, 2, "wav"),
         "Error occured when converting compression number!"},
        {"audio_cd_of_stretch_unknown", orvane_english, "cutparts.txt",
         set_record_field(2, starts_with_cd, 1, "777A0001"),
         corrupt("cutparts.txt", 3, "777A0001")},
        {"cd_field_without_track", orvane_english, "cutparts.txt",
         [](TPlainTable& t)
         {
             const std::size_t record = t.record_where(2, starts_with_cd);
             t.field(record, 2) = "CD offset 5 length 30";
             // The message names the record by its field 1, which depends on the demo data and is
             // therefore read here.
             return t.field(record, 1);
         },
         corrupt("cutparts.txt", 4, subject_token)},
        {"cd_track_number_missing", orvane_english, "cutparts.txt",
         set_record_field(2, starts_with_cd, 2, "CD track"),
         "Error occured when converting audio CD track number!"},
        {"cd_offset_not_a_number", orvane_english, "cutparts.txt",
         set_record_field(2, starts_with_cd, 2, "CD track 1 offset xx length 30"),
         "Error occured when converting offset on audio CD track!"},
        {"cd_length_missing", orvane_english, "cutparts.txt",
         set_record_field(2, starts_with_cd, 2, "CD track 1 length"),
         "Error occured when converting length of recording on audio CD track!"},
        {"recording_locality_empty", orvane_english, "cutparts.txt", set_first_record_field(6, ""),
         "Locality is empty string!?"},
        {"recording_locality_unknown", orvane_english, "cutparts.txt",
         set_first_record_field(6, "ORV-9999"), corrupt("cutparts.txt", 1, "ORV-9999")},
        {"recording_locality_unknown_spanish", orvane_spanish, "cutparts.txt",
         set_first_record_field(6, "ORV-9999"),
         corrupt("cutparts.txt", 1, "ORV-9999", spanish_corrupt)},
        {"recording_locality_unknown_dutch", northmoor_dutch, "cutparts.txt",
         set_first_record_field(6, "NTH-9999"),
         corrupt("cutparts.txt", 1, "NTH-9999", dutch_corrupt)},
        {"recordist_unknown", orvane_english, "cutparts.txt",
         set_first_record_field(7, "Nobody Known"), corrupt("cutparts.txt", 2, "Nobody Known")},

        // cupaitem.txt.
        {"item_section_missing", orvane_english, "cupaitem.txt",
         [](TPlainTable& t)
         {
             t.drop_section("@#[1_1]");
             // The name comes from names_sc.txt, which this case leaves intact, so it can still be
             // found after the section is gone.
             return first_species_with_recordings(t);
         },
         corrupt("cupaitem.txt", 1, subject_token)},
        {"item_section_empty", orvane_english, "cupaitem.txt",
         [](TPlainTable& t)
         {
             // A header without fields is expected to give the same error number as a missing
             // section.
             t.drop_fields("@#[1_1]");
             return first_species_with_recordings(t);
         },
         corrupt("cupaitem.txt", 1, subject_token)},
        {"item_recording_unknown", orvane_english, "cupaitem.txt",
         [](TPlainTable& t)
         {
             // The section is there this time but names a recording that cutparts.txt is not
             // expected to have, hence error 2 instead of 1.
             t.field(t.line_of("@#[1_1]"), 8) = "999Z9999";
             return first_species_with_recordings(t);
         },
         corrupt("cupaitem.txt", 2, subject_token)},

        // big_pict.txt.
        {"picture_species_unknown", orvane_english, "big_pict.txt",
         set_first_record_field(1, "999999"),
         "Serious error when reading data, unique ID in big_pict.txt not found in species list!"},
        {"photographer_unknown", orvane_english, "big_pict.txt",
         set_first_record_field(3, "Nobody Known"), "Inconsistency in file \"big_pict.txt\"!"},
        {"picture_locality_unknown", orvane_english, "big_pict.txt",
         set_first_record_field(5, "ORV-9999"), corrupt("big_pict.txt", 1, "ORV-9999")},
    };
}

class LoadingStops : public testing::TestWithParam<TLoadErrorCase>
{
};

TEST_P(LoadingStops, WithTheTableMessage)
{
    const TLoadErrorCase& c = GetParam();
    ProgramFolder folder(c.edition.code);
    // The order matters: the table is read from this test's own folder, damaged in memory and
    // saved before the program runs.
    TPlainTable table(folder.dir().path() / c.table);
    const std::string subject = c.damage(table);
    table.save();

    EXPECT_EQ(folder.run(), 1);
    const auto boxes = folder.boxes();
    // ASSERT and not EXPECT, because the lines below read boxes[0], which must not happen with an
    // empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, expected_text(c.expected, folder, subject));
    EXPECT_EQ(boxes[0].caption, c.edition.title);
    EXPECT_EQ(boxes[0].icon, "stop");
    EXPECT_EQ(boxes[0].buttons, "ok");
}

INSTANTIATE_TEST_SUITE_P(CollectionErrors, LoadingStops, testing::ValuesIn(load_error_cases()),
                         test::CaseName{});

// The cases above are only meaningful when a table written back without damage still loads.
TEST(CollectionErrors, TablesWrittenBackUndamagedLoadCleanly)
{
    ProgramFolder folder(orvane_english.code);
    for (const char* name :
         {"mapsdata.txt", "people.txt", "names_sc.txt", "taxa.txt", "locality.txt", "big_pict.txt",
          "othermedia.txt", "cutparts.txt", "cupaitem.txt", "syst_ord.txt"})
    {
        const fs::path path = folder.dir().path() / name;
        const std::string stored = read_file(path);
        // Reads, unscrambles, scrambles and writes the table in one statement, with no damage in
        // between.
        TPlainTable(path).save();
        // Compares byte by byte and names the table, so a difference in the stored form shows up
        // here and not as a puzzling load error in the cases above.
        EXPECT_EQ(read_file(path), stored) << name;
    }
    // One run is enough for the ten tables, as they all stand rewritten in the same folder.
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
}

// Unlike names_sc.txt and cupaitem.txt, whose absence stops the program, the picture table may be
// missing: the run ends with code 0 and no message.
TEST(CollectionErrors, MissingPictureTableIsNoError)
{
    ProgramFolder folder(orvane_english.code);
    fs::remove(folder.dir().path() / "big_pict.txt");
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
}

TEST(CollectionErrors, UnknownSubspeciesIsReportedAndLoadingGoesOn)
{
    ProgramFolder folder(orvane_english.code);
    TPlainTable items(folder.dir().path() / "cupaitem.txt");
    // Field 3 of the item section is where the subspecies is named; the text must be one that no
    // species in the demo collection has.
    items.field(items.line_of("@#[1_1]"), 3) = "nonexistent form";
    items.save();

    // The box below has the same stop icon as the fatal errors, so the exit code 0 is what shows
    // that loading went on.
    EXPECT_EQ(folder.run(), 0);
    const auto boxes = folder.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error occured with a subspecies \"nonexistent form\"");
    EXPECT_EQ(boxes[0].caption, orvane_english.title);
    EXPECT_EQ(boxes[0].icon, "stop");
}

// --- A table damaged as a disc or a copy goes bad: the message names that table, also when the
// damage shows only where a later table refers to what the damaged one lost.

enum class TWholeDamage
{
    zeroed,
    emptied,
    cut_inside_a_line,
    cut_inside_a_record,
    garbage_lines
};

const char* damage_name(TWholeDamage damage)
{
    switch (damage)
    {
    case TWholeDamage::zeroed:
        return "zeroed";
    case TWholeDamage::emptied:
        return "emptied";
    case TWholeDamage::cut_inside_a_line:
        return "cut_inside_a_line";
    case TWholeDamage::cut_inside_a_record:
        return "cut_inside_a_record";
    case TWholeDamage::garbage_lines:
        return "garbage_lines";
    }
    return "";
}

// The first line from line `from` on that passes the test.
std::size_t first_line_where(TPlainTable& table, std::size_t from,
                             const std::function<bool(std::size_t)>& test)
{
    const auto& lines = table.lines();
    for (std::size_t i = from; i + 1 < lines.size(); ++i)
        if (test(i))
            return i;
    throw std::runtime_error(table.path().filename().string() + " has no line to cut");
}

void damage_whole_table(TPlainTable& table, TWholeDamage damage)
{
    const auto& lines = table.lines();
    switch (damage)
    {
    case TWholeDamage::zeroed:
        table.zero();
        return;
    case TWholeDamage::emptied:
        table.replace_with_bytes("");
        return;
    case TWholeDamage::cut_inside_a_line:
    {
        const std::size_t line = first_line_where(
            table, lines.size() / 2, [&](std::size_t i) { return lines[i].size() >= 2; });
        table.cut_inside(line, lines[line].size() / 2);
        return;
    }
    case TWholeDamage::cut_inside_a_record:
    {
        // Before the last field of the first record or section: of it only that field is lost,
        // and every record or section after it.
        auto is_header = [&](std::size_t i)
        { return i >= lines.size() || lines[i].starts_with("@#["); };
        table.cut_after(first_line_where(
            table, 0,
            [&](std::size_t i) { return !is_header(i) && !is_header(i + 1) && is_header(i + 2); }));
        return;
    }
    case TWholeDamage::garbage_lines:
        table.garble_lines(0, 3);
        return;
    }
}

struct TDamagedTableCase
{
    std::string table;
    TWholeDamage damage;
    std::string first_line; // of the message
};

void PrintTo(const TDamagedTableCase& c, std::ostream* out)
{
    *out << c.table << " " << damage_name(c.damage);
}

struct TDamagedTableCaseName
{
    std::string operator()(const testing::TestParamInfo<TDamagedTableCase>& info) const
    {
        return gtest_name(info.param.table) + "_" + damage_name(info.param.damage);
    }
};

std::string first_line_of(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// The message of each table (its first line) when records are lost by zeroing, emptying or
// cutting it short, and when some of its lines are garbage.
struct TTableMessages
{
    std::string table;
    std::string records_lost;
    std::string garbage_lines;
};

std::vector<TDamagedTableCase> damaged_table_cases()
{
    const TTableMessages tables[] = {
        // What the recordings and pictures refer to is lost with the table.
        {"locality.txt", "locality.txt corrupt! Error 1", "locality.txt corrupt! Error 1"},
        {"people.txt", "Inconsistency in file \"people.txt\"!",
         "Inconsistency in file \"people.txt\"!"},
        {"othermedia.txt", "othermedia.txt corrupt! Error 3",
         "Error occured when converting audio CD \"tape\" number!"},
        {"cutparts.txt", "cutparts.txt corrupt! Error 2", "cutparts.txt corrupt! Error 2"},
        // Nothing refers to the pictures: their table itself tells.
        {"big_pict.txt", "big_pict.txt corrupt! Error 2",
         "Serious error when reading data, unique ID in big_pict.txt not found in species list!"},
        {"cupaitem.txt", "cupaitem.txt corrupt! Error 1", "cupaitem.txt corrupt! Error 1"},
    };
    std::vector<TDamagedTableCase> cases;
    for (const TTableMessages& t : tables)
    {
        for (const TWholeDamage damage :
             {TWholeDamage::zeroed, TWholeDamage::emptied, TWholeDamage::cut_inside_a_line,
              TWholeDamage::cut_inside_a_record})
            cases.push_back({t.table, damage, t.records_lost});
        cases.push_back({t.table, TWholeDamage::garbage_lines, t.garbage_lines});
    }
    return cases;
}

class DamagedTable : public testing::TestWithParam<TDamagedTableCase>
{
};

TEST_P(DamagedTable, StopsLoadingWithAMessageNamingIt)
{
    const TDamagedTableCase& c = GetParam();
    ProgramFolder folder(orvane_english.code);
    TPlainTable table(folder.dir().path() / c.table);
    damage_whole_table(table, c.damage);
    table.save();

    EXPECT_EQ(folder.run(), 1);
    const auto boxes = folder.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(first_line_of(boxes[0].text), c.first_line) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, orvane_english.title);
    EXPECT_EQ(boxes[0].icon, "stop");
}

INSTANTIATE_TEST_SUITE_P(CollectionErrors, DamagedTable, testing::ValuesIn(damaged_table_cases()),
                         TDamagedTableCaseName{});

const char* const data_tables[] = {"mapsdata.txt", "people.txt",   "names_sc.txt",   "taxa.txt",
                                   "locality.txt", "big_pict.txt", "othermedia.txt", "cutparts.txt",
                                   "cupaitem.txt", "syst_ord.txt"};

// Each table in turn lost whole: the one message names that table and no other. All but
// mapsdata.txt, whose maps only the map references of names_sc.txt use (edition 101), and the
// message of a reference to a lost map speaks of the file with scientific names.
TEST(CollectionErrors, EveryTableLostWholeIsTheOneTheMessageNames)
{
    for (const char* name : data_tables)
    {
        if (std::string_view(name) == "mapsdata.txt")
            continue;
        for (const TWholeDamage damage : {TWholeDamage::zeroed, TWholeDamage::emptied})
        {
            SCOPED_TRACE(std::string(name) + " " + damage_name(damage));
            ProgramFolder folder(orvane_english.code);
            TPlainTable table(folder.dir().path() / name);
            damage_whole_table(table, damage);
            table.save();

            EXPECT_EQ(folder.run(), 1);
            const auto boxes = folder.boxes();
            ASSERT_EQ(boxes.size(), 1u);
            for (const char* other : data_tables)
                EXPECT_EQ(boxes[0].text.find(other) != std::string::npos, other == name)
                    << other << " in: " << boxes[0].text;
        }
    }
}

} // namespace
} // namespace velmora::test
