#include "app/program_runner.h"
#include "core/settings.h"
#include "core/textfile.h"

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
    static const Ttextfile_handler texts =
        Ttextfile_handler::from_text(read_file(source_dir() / "resources/Velmora.txt"));
    return texts;
}

// A copy that keeps running until the test ends.
class RunningCopy
{
  public:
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
    std::vector<LoggedBox> boxes;
    for (int attempt = 0; attempt < 40 && boxes.size() < boxes_when_found; ++attempt)
    {
        std::filesystem::remove(probe.dir().file("second.jsonl"));
        exit_code = probe.run({"no"}, true, "second.jsonl");
        boxes = probe.boxes("second.jsonl");
        if (boxes.size() < boxes_when_found)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return boxes;
}

TEST(Startup, MissingTextFileIsFatal)
{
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
    EXPECT_FALSE(GLB_read_ini_bool(ini, "GENERAL", "Just Installed", true));
    EXPECT_EQ(GLB_read_ini_string(ini, "GENERAL", "Base Directory", "?"),
              folder.dir().path().string() + "/");
    EXPECT_EQ(GLB_read_ini_integer(ini, "GENERAL", "Text Size", 0), 15);
}

TEST(Startup, JustInstalledKeepsTheDriveAndWritesBothBack)
{
    ProgramFolder folder("1659");
    GLB_write_ini_bool(folder.settings_file(), "GENERAL", "Just Installed", true);
    GLB_write_ini_string(folder.settings_file(), "GENERAL", "Base Directory", "D:\\SETUP\\DISK1");
    EXPECT_EQ(folder.run(), 0);
    EXPECT_FALSE(GLB_read_ini_bool(folder.settings_file(), "GENERAL", "Just Installed", true));
    EXPECT_EQ(GLB_read_ini_string(folder.settings_file(), "GENERAL", "Base Directory", ""), "D:\\");
}

TEST(Startup, MissingEditionFileFallsBackToTheErrorTitle)
{
    ProgramFolder folder("");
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
    ASSERT_EQ(boxes_of_copy_that_found_the_lock(same, exit_code).size(), 1u);
    for (const char* code : {"8362", "1660"})
    {
        SCOPED_TRACE(code);
        ProgramFolder other(code);
        other.share_runtime_folder_with(first);
        EXPECT_EQ(other.run({"no"}, true, "other.jsonl"), 0);
        EXPECT_TRUE(other.boxes("other.jsonl").empty());
    }
}

} // namespace
} // namespace velmora::test
