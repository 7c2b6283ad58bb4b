#include "app/program_runner.h"
#include "core/edition.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "platform/text_encoding.h"
#include "support/case_names.h"
#include "support/english_texts.h"
#include "support/temporary_home.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace velmora::test
{
namespace
{

const Ttextfile_handler& shipped_texts()
{
    static const Ttextfile_handler texts = english_texts();
    return texts;
}

// A copy that keeps running until the test ends.
class RunningCopy
{
  public:
    // Returns once the process is started, which may be before it holds its lock. The log name
    // differs from the one the probing copies use, so their boxes do not mix.
    explicit RunningCopy(const ProgramFolder& folder)
        : process_(folder.start({}, false, "first.jsonl"))
    {
    }
    ~RunningCopy()
    {
        process_->kill();
        process_->waitForFinished();
    }

  private:
    std::unique_ptr<QProcess> process_;
};

// Starts second copies in the probe folder until one finds the running copy's lock (the running
// copy may still be starting). Returns the boxes of that copy, which answered No.
// The lock question is the last of boxes_when_found boxes.
std::vector<LoggedBox> boxes_of_copy_that_found_the_lock(const ProgramFolder& probe, int& exit_code,
                                                         std::size_t boxes_when_found = 1)
{
    // Up to 40 attempts with 250 ms between them, so about 10 seconds of waiting besides the runs
    // themselves. When none finds the lock, the boxes of the last attempt are returned and the
    // caller's check of their number fails.
    std::vector<LoggedBox> boxes;
    for (int attempt = 0; attempt < 40 && boxes.size() < boxes_when_found; ++attempt)
    {
        // Removes the log of the attempt before, so the count below covers one copy only.
        std::filesystem::remove(probe.dir().file("second.jsonl"));
        // The caller receives the exit code of the last attempt, the one the returned boxes belong
        // to.
        exit_code = probe.run({"no"}, true, "second.jsonl");
        boxes = probe.boxes("second.jsonl");
        if (boxes.size() < boxes_when_found)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return boxes;
}

// The libraries the program loads as it starts, as the dynamic loader lists them.
QString libraries_loaded_at_start()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString((binary_dir() / "src/app/velmora").string()), {});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The web engine and FFmpeg's file reading and decoding are large, and the first window shows no
// page and plays nothing: they are loaded when first needed, not at start-up.
TEST(Startup, LoadsNeitherTheWebEngineNorTheSoundFileReaders)
{
    const QString loaded = libraries_loaded_at_start();
    EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets"))) << loaded.toStdString();
    for (const char* library :
         {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libavformat", "libavcodec"})
        EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library;
}

TEST(Startup, MissingTextFileIsFatal)
{
    // Has an edition file (the default code), so the missing text file is the only thing wrong.
    ProgramFolder folder;
    folder.remove_text_file();
    EXPECT_EQ(folder.run(), 1);
    const auto boxes = folder.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The text file \"" + folder.dir().file("Velmora.txt") + "\" was not found!");
    EXPECT_EQ(boxes[0].icon, "stop");
    EXPECT_EQ(boxes[0].buttons, "ok");
}

TEST(Startup, CleanStartAndQuitShowsNoBoxAndWritesSettings)
{
    ProgramFolder folder("1659");
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());
    const std::string ini = folder.settings_file();
    // The fallbacks in these checks differ from the expected values, so an entry the program did
    // not write fails the test.
    EXPECT_FALSE(GLB_read_ini_bool(ini, "GENERAL", "Just Installed", true));
    EXPECT_EQ(GLB_read_ini_string(ini, "GENERAL", "Base Directory", "?"),
              folder.dir().path().string() + "/");
    EXPECT_EQ(GLB_read_ini_integer(ini, "GENERAL", "Text Size", 0), 15);
}

TEST(Startup, JustInstalledKeepsTheDriveAndWritesBothBack)
{
    ProgramFolder folder("1659");
    GLB_write_ini_bool(folder.settings_file(), "GENERAL", "Just Installed", true);
    // Only the drive part is to remain: "D:\SETUP\DISK1" comes back as "D:\".
    GLB_write_ini_string(folder.settings_file(), "GENERAL", "Base Directory", "D:\\SETUP\\DISK1");
    EXPECT_EQ(folder.run(), 0);
    EXPECT_FALSE(GLB_read_ini_bool(folder.settings_file(), "GENERAL", "Just Installed", true));
    EXPECT_EQ(GLB_read_ini_string(folder.settings_file(), "GENERAL", "Base Directory", ""), "D:\\");
}

TEST(Startup, MissingEditionFileFallsBackToTheErrorTitle)
{
    ProgramFolder folder("");
    // Both copies run from the same folder and thus have the same runtime folder, so nothing needs
    // sharing.
    RunningCopy running(folder);
    int exit_code = -1;
    // The edition file's message comes first; the lock question shows the caption after it.
    const auto boxes = boxes_of_copy_that_found_the_lock(folder, exit_code, 2);
    EXPECT_EQ(exit_code, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, shipped_texts().get_line("QL_GLOBS", 1) + "PROGR_NM.TXT" +
                                 shipped_texts().get_line("QL_GLOBS", 2));
    EXPECT_EQ(boxes[0].icon, "stop");
    EXPECT_EQ(boxes[1].caption, "Error: Unknown Natural Sounds Program");
    EXPECT_EQ(boxes[1].buttons, "yesno");
}

TEST(Startup, SecondCopyOfTheSameEditionAsksAndEndsOnNo)
{
    ProgramFolder first("1659");
    ProgramFolder second("1659");
    // Has to come before either copy starts, since the runtime folder is handed to the process at
    // its start.
    second.share_runtime_folder_with(first);
    RunningCopy running(first);
    int exit_code = -1;
    const auto boxes = boxes_of_copy_that_found_the_lock(second, exit_code);
    EXPECT_EQ(exit_code, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Calls of the Orvane Coast");
    EXPECT_EQ(boxes[0].text, shipped_texts().get_line("OTHER_INSTANCE", 1) + "\n" +
                                 shipped_texts().get_line("OTHER_INSTANCE", 2));
    EXPECT_EQ(boxes[0].buttons, "yesno");
    EXPECT_EQ(boxes[0].icon, "question");
    EXPECT_EQ(boxes[0].answer, "no");
}

TEST(Startup, OtherEditionsAndLanguagesRunBesideWithoutAsking)
{
    ProgramFolder first("1659");
    ProgramFolder same("1659");
    same.share_runtime_folder_with(first);
    RunningCopy running(first);
    int exit_code = -1;
    // Proves that the first copy holds its lock by now. Without this, the copies below could stay
    // silent merely because the first one was still starting.
    ASSERT_EQ(boxes_of_copy_that_found_the_lock(same, exit_code).size(), 1u);
    // 8362 is a different edition; 1660 selects the Spanish texts in the table further down.
    for (const char* code : {"8362", "1660"})
    {
        SCOPED_TRACE(code);
        ProgramFolder other(code);
        // With runtime folders of their own the copies could not meet at all, and the test would
        // pass without showing anything.
        other.share_runtime_folder_with(first);
        EXPECT_EQ(other.run({"no"}, true, "other.jsonl"), 0);
        EXPECT_TRUE(other.boxes("other.jsonl").empty());
    }
}

// One installed program, two collections of different editions and one user: each edition
// keeps its own settings in the user's folder, starts from defaults the first time, and reads
// its own file again when it comes back.
TEST(Startup, EachEditionKeepsItsOwnSettingsInTheUsersFolder)
{
    const ReadOnlyProgramFolder installed;
    if (!installed.read_only())
        GTEST_SKIP() << "the program's folder cannot be made read-only here";
    const TemporaryHome home;
    const TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ProgramFolder veradine("-18345");
    ProgramFolder tamsel("18351");
    veradine.use_program(installed.program());
    tamsel.use_program(installed.program());
    const std::string veradine_settings = config.file("Velmora/101/Velmora.ini");
    const std::string tamsel_settings = config.file("Velmora/112/Velmora.ini");
    // The file that all editions shared before stays as it is and is no longer read.
    const std::string shared_text = "[GENERAL]\r\nBase Directory=/media/cdrom/\r\nText Size=30\r\n";
    const std::string shared_settings = config.write("Velmora/Velmora.ini", shared_text);

    struct Start
    {
        const ProgramFolder& collection;
        const std::string& settings;
        int text_size; // as the settings hold it after the start
    };
    // Between the starts the first edition's list font grows, which only its own file tells.
    const Start starts[] = {{veradine, veradine_settings, 15},
                            {tamsel, tamsel_settings, 15},
                            {veradine, veradine_settings, 21}};
    for (const Start& start : starts)
    {
        SCOPED_TRACE(start.settings);
        ASSERT_EQ(start.collection.run(), 0);
        EXPECT_TRUE(start.collection.boxes().empty());
        EXPECT_EQ(GLB_read_ini_string(start.settings, "GENERAL", "Base Directory", "?"),
                  start.collection.dir().path().string() + "/");
        EXPECT_EQ(GLB_read_ini_integer(start.settings, "GENERAL", "Text Size", 0), start.text_size);
        GLB_write_ini_integer(veradine_settings, "GENERAL", "Text Size", 21);
    }
    EXPECT_EQ(read_file(shared_settings), shared_text);
    EXPECT_FALSE(std::filesystem::exists(installed.folder() + "/Velmora.ini"));
}

// The text file of a language, copied beside the program.
void add_text_file(const ProgramFolder& folder, const std::string& name)
{
    // Goes beside the program, where ProgramFolder has already put the English file; adding a name
    // that is there already throws.
    std::filesystem::copy_file(source_dir() / "resources" / name, folder.dir().path() / name);
}

// As the message log holds it (UTF-8).
std::string other_instance_question(const std::string& text_file)
{
    // The text file is in code page 1252, so the joined lines are converted before they are
    // compared with the log.
    const Ttextfile_handler texts =
        Ttextfile_handler::from_text(read_file(source_dir() / "resources" / text_file));
    return cp1252_to_utf8(texts.get_line("OTHER_INSTANCE", 1) + "\n" +
                          texts.get_line("OTHER_INSTANCE", 2));
}

// One row of the table: the edition code and files a start is given, and the text file it should
// read.
struct LanguageStart
{
    const char* name;
    const char* code;
    std::vector<std::string> language_files; // beside the program, with the English one
    const char* setting;                     // nullptr: the settings name no text file
    // The file whose wording the lock question must have.
    const char* file_read;
};

// GoogleTest calls this to show a parameter in its output; without it a failure would print the
// raw bytes of the struct.
void PrintTo(const LanguageStart& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageStarts : public testing::TestWithParam<LanguageStart>
{
};

// The program starts on the edition's collection with no message; the question of a second copy
// shows which text file the running program reads (the one its menus come from too).
TEST_P(LanguageStarts, ReadTheTextFileOfTheSettingOrOfTheEditionsLanguage)
{
    const LanguageStart& c = GetParam();
    ProgramFolder folder(c.code);
    for (const std::string& name : c.language_files)
        add_text_file(folder, name);
    // The setting has to be in place before the first run, because the copies started later use
    // the same settings file.
    if (c.setting)
        GLB_write_ini_string(folder.settings_file(), "GENERAL", "Text File", c.setting);
    EXPECT_EQ(folder.run(), 0);
    EXPECT_TRUE(folder.boxes().empty());

    // The run above has ended, so the lock the next copies find is that of this one.
    RunningCopy running(folder);
    int exit_code = -1;
    const auto boxes = boxes_of_copy_that_found_the_lock(folder, exit_code);
    EXPECT_EQ(exit_code, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, other_instance_question(c.file_read));
    // The edition's own title, in its language, is the caption.
    TEdition edition;
    // A negative code such as "-9164" keeps its sign through stoi.
    edition_from_code(std::stoi(c.code), edition);
    EXPECT_EQ(boxes[0].caption, edition.title);
}

// The English file is not listed because every ProgramFolder has it.
const std::vector<std::string> all_languages = {"Velmora_es.txt", "Velmora_nl.txt",
                                                "Velmora_pt.txt"};

// With no setting the edition's code picks the language, and English stands in when that
// language's file is absent: -9164 with only the Spanish file reads "Velmora.txt". A setting wins
// over the code (1660 with "velmora_PT.txt" reads Portuguese) and matches in any letter case,
// while one made of blanks counts as no setting.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageStarts,
    testing::Values(
        LanguageStart{"spanish_edition", "1660", all_languages, nullptr, "Velmora_es.txt"},
        LanguageStart{"dutch_edition", "-9164", all_languages, nullptr, "Velmora_nl.txt"},
        LanguageStart{"portuguese_edition", "-3262", all_languages, nullptr, "Velmora_pt.txt"},
        LanguageStart{"english_code_of_a_spanish_row", "1659", all_languages, nullptr,
                      "Velmora.txt"},
        LanguageStart{"language_file_absent", "-9164", {"Velmora_es.txt"}, nullptr, "Velmora.txt"},
        LanguageStart{"setting_names_another_language", "1660", all_languages, "velmora_PT.txt",
                      "Velmora_pt.txt"},
        LanguageStart{"blank_setting", "-3262", all_languages, "   ", "Velmora_pt.txt"}),
    CaseName{});

// ---- A text file setting that names no text file of the program ------------------------------

// What stands in the folder "Textos ñ" beside the program under the name the setting gives.
enum class Named
{
    passwd,
    empty,
    binary,
    missing,
    spanish_texts,
};

// What becomes of the edition's own text file beside the program.
enum class OwnFile
{
    kept,
    removed,
    passwd,
};

std::string passwd_lines()
{
    return "root:x:0:0:root:/root:/bin/bash\n"
           "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
           "nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n";
}

// Every byte value, NUL, "$", "[", "]" and line ends among them.
std::string binary_bytes()
{
    std::string bytes = "\x7f"
                        "ELF";
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 37 + 11) % 256);
    return bytes;
}

// How start-up ends: the program runs, or the missing-file message of the named file or of the
// edition's own ends it.
enum class End
{
    runs,
    named_not_found,
    own_not_found,
};

struct ForeignTextFile
{
    const char* name;
    const char* code;
    Named named;
    OwnFile own_file;
    bool refused_too; // the edition's own file is refused after the named one
    End end;
    const char* file_read; // the text file the running program reads
};

void PrintTo(const ForeignTextFile& c, std::ostream* out)
{
    *out << c.name;
}

std::string refusal(const std::string& path)
{
    return "The file \"" + path +
           "\" is not a text file of Velmora: it lacks the sections MESSAGES_CAPTION, "
           "OUT_OF_MEMORY, QL_GLOBS, MENUS.";
}

class ForeignTextFiles : public testing::TestWithParam<ForeignTextFile>
{
};

// A file that is not a text file of the program is refused, naming it, and the program runs on
// the edition's own text file; without one it ends with the missing-file message. A missing
// named file ends it at once, and a text file of another language is read.
TEST_P(ForeignTextFiles, AreRefusedForTheEditionsOwnTextFile)
{
    const ForeignTextFile& c = GetParam();
    ProgramFolder folder(c.code);
    add_text_file(folder, "Velmora_es.txt");
    const std::string named = folder.dir().file("Textos \xc3\xb1/Mis textos.txt");
    if (c.named == Named::passwd)
        folder.dir().write("Textos \xc3\xb1/Mis textos.txt", passwd_lines());
    else if (c.named == Named::empty)
        folder.dir().write("Textos \xc3\xb1/Mis textos.txt", "");
    else if (c.named == Named::binary)
        folder.dir().write("Textos \xc3\xb1/Mis textos.txt", binary_bytes());
    else if (c.named == Named::spanish_texts)
        folder.dir().write("Textos \xc3\xb1/Mis textos.txt",
                           read_file(source_dir() / "resources/Velmora_es.txt"));
    if (c.own_file == OwnFile::removed)
        folder.remove_text_file();
    else if (c.own_file == OwnFile::passwd)
        folder.dir().write("Velmora.txt", passwd_lines());
    GLB_write_ini_string(folder.settings_file(), "GENERAL", "Text File", named);

    std::vector<std::string> expected;
    if (c.named != Named::missing && c.named != Named::spanish_texts)
        expected.push_back(refusal(named));
    if (c.refused_too)
        expected.push_back(refusal(folder.dir().file("Velmora.txt")));
    if (c.end == End::named_not_found)
        expected.push_back("The text file \"" + named + "\" was not found!");
    if (c.end == End::own_not_found)
        expected.push_back("The text file \"" + folder.dir().file("Velmora.txt") +
                           "\" was not found!");
    EXPECT_EQ(folder.run(), c.end == End::runs ? 0 : 1);
    std::vector<std::string> shown;
    for (const LoggedBox& box : folder.boxes())
    {
        shown.push_back(box.text);
        EXPECT_EQ(box.icon, "stop") << box.text;
    }
    EXPECT_EQ(shown, expected);
    if (c.end != End::runs)
        return;

    // The running program's texts: the question of a second copy, after the same refusals.
    RunningCopy running(folder);
    int exit_code = -1;
    const auto boxes = boxes_of_copy_that_found_the_lock(folder, exit_code, expected.size() + 1);
    EXPECT_EQ(exit_code, 0);
    ASSERT_EQ(boxes.size(), expected.size() + 1);
    EXPECT_EQ(boxes.back().text, other_instance_question(c.file_read));
    TEdition edition;
    edition_from_code(std::stoi(c.code), edition);
    EXPECT_EQ(boxes.back().caption, edition.title);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForeignTextFiles,
    testing::Values(ForeignTextFile{"passwd_file", "1659", Named::passwd, OwnFile::kept, false,
                                    End::runs, "Velmora.txt"},
                    ForeignTextFile{"empty_file", "1659", Named::empty, OwnFile::kept, false,
                                    End::runs, "Velmora.txt"},
                    ForeignTextFile{"binary_file", "1659", Named::binary, OwnFile::kept, false,
                                    End::runs, "Velmora.txt"},
                    ForeignTextFile{"spanish_edition_reads_its_own", "1660", Named::passwd,
                                    OwnFile::kept, false, End::runs, "Velmora_es.txt"},
                    ForeignTextFile{"spanish_text_file_accepted", "1659", Named::spanish_texts,
                                    OwnFile::kept, false, End::runs, "Velmora_es.txt"},
                    ForeignTextFile{"missing_file", "1659", Named::missing, OwnFile::kept, false,
                                    End::named_not_found, nullptr},
                    ForeignTextFile{"own_file_missing_too", "1659", Named::passwd, OwnFile::removed,
                                    false, End::own_not_found, nullptr},
                    ForeignTextFile{"own_file_foreign_too", "1659", Named::passwd, OwnFile::passwd,
                                    true, End::own_not_found, nullptr}),
    CaseName{});

} // namespace
} // namespace velmora::test
