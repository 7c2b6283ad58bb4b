// The worker that copies the media folders: their order, the folders it leaves alone, and its
// pause and abort.

#include "copying/copy_files_thread.h"
#include "support/test_support.h"

#include <QObject>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora
{
namespace
{

namespace fs = std::filesystem;

// Gives each test a small disc, an empty target folder and a worker between them that has not been
// started. The worker's reports are collected in two lists: handled_ takes the path of each file
// in the copy, ended_ one entry for each reported end, true for a failure.
class CopyFilesThreadTest : public testing::Test
{
  protected:
    CopyFilesThreadTest()
    {
        // Written in another order than they are copied in.
        dir_.write("disc/Voices/lang1/a.wav", "voice");
        dir_.write("disc/tapes/01/01a_MF.WAV", "tape");
        dir_.write("disc/big_pict/p.jpg", "picture");
        dir_.write("disc/localities/site.htm", "site");
        // Must not reach the copy; it shows that the worker picks folders and does not take the
        // whole disc.
        dir_.write("disc/data/table.dat", "not a media folder");
        // Made in advance, as the tests that expect nothing copied call is_empty on it, which
        // throws for a missing folder.
        fs::create_directories(dir_.path() / "copy");
        // The reports are set before any test starts the worker, so none can be missed.
        thread_.set_reports({&receiver_,
                             [this](const std::string& file) { handled_.push_back(file); },
                             [this](bool failed) { ended_.push_back(failed); }});
    }

    std::string copy(const std::string& name) const { return dir_.file("copy/" + name); }

    test::ScriptedMessages messages_;
    test::TempDir dir_;
    QObject receiver_;
    std::vector<std::string> handled_;
    std::vector<bool> ended_;
    // Last: it ends before what it reports to goes.
    TCopyFilesToHardDiskThread thread_{dir_.file("disc/"), dir_.file("copy/")};
};

TEST_F(CopyFilesThreadTest, CopiesTheMediaFoldersInTheirOrderAndReportsEachFile)
{
    thread_.start();
    // The lists are complete only after the worker's end, so this wait must come before they are
    // read.
    thread_.wait_for_end();
    EXPECT_EQ(handled_,
              (std::vector<std::string>{copy("big_pict/p.jpg"), copy("localities/site.htm"),
                                        copy("tapes/01/01a_MF.WAV"), copy("Voices/lang1/a.wav")}));
    // Exactly one end, and not a failure.
    EXPECT_EQ(ended_, std::vector<bool>{false});
    EXPECT_EQ(test::read_file(copy("tapes/01/01a_MF.WAV")), "tape");
    EXPECT_FALSE(fs::exists(copy("data"))) << "only the media folders are copied";
    EXPECT_FALSE(fs::exists(copy("distmaps"))) << "a folder the disc lacks is not made";
    EXPECT_TRUE(messages_.shown().empty());
}

// A disc mounted on Linux may show its folders in other letters than the copy has them.
TEST(CopyFilesThreadCaseTest, FindsTheMediaFoldersInAnyLetterCase)
{
    test::ScriptedMessages messages;
    test::TempDir dir;
    dir.write("disc/VOICES/lang1/a.wav", "voice");
    dir.write("disc/big_pict/p.jpg", "picture");
    // The copy already has this folder in other letters than the disc's "big_pict".
    fs::create_directories(dir.path() / "copy" / "Big_Pict");
    QObject receiver;
    std::vector<bool> ended;
    TCopyFilesToHardDiskThread thread(dir.file("disc/"), dir.file("copy/"));
    // The report for each file is left empty here; only the end is of interest.
    thread.set_reports({&receiver, {}, [&ended](bool failed) { ended.push_back(failed); }});
    thread.start();
    thread.wait_for_end();
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_EQ(test::read_file(dir.path() / "copy/Big_Pict/p.jpg"), "picture")
        << "into the copy's own folder";
    EXPECT_EQ(test::read_file(dir.path() / "copy/VOICES/lang1/a.wav"), "voice")
        << "a new folder is named as on the disc";
    // On a file system that tells letter case apart, this would find a second folder made beside
    // "Big_Pict".
    EXPECT_FALSE(fs::exists(dir.path() / "copy/big_pict"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CopyFilesThreadTest, APausedWorkerCopiesNothingUntilItIsResumed)
{
    // Pausing before the start leaves the worker no moment in which it could copy a first file.
    thread_.pause();
    thread_.start();
    // Time enough for these tiny files to be copied if the pause were ignored. Unlike a plain
    // sleep, qWait also handles events, so a report sent through the event loop would arrive.
    QTest::qWait(200);
    EXPECT_TRUE(fs::is_empty(dir_.path() / "copy"));
    EXPECT_TRUE(handled_.empty());
    thread_.resume();
    thread_.wait_for_end();
    // The four files in media folders; the one in "data" is not counted.
    EXPECT_EQ(handled_.size(), 4u);
    EXPECT_EQ(ended_, std::vector<bool>{false});
}

TEST_F(CopyFilesThreadTest, AnAbortEndsAPausedWorkerWithoutAnotherFileOrAnEnd)
{
    thread_.pause();
    thread_.start();
    // Gives the worker time to reach its pause, so that the abort meets a waiting worker.
    QTest::qWait(50);
    thread_.abort();
    // Returns only if the abort also wakes a paused worker, as resume is not called here.
    thread_.wait_for_end();
    EXPECT_TRUE(thread_.isFinished());
    EXPECT_TRUE(fs::is_empty(dir_.path() / "copy"));
    EXPECT_TRUE(handled_.empty());
    EXPECT_TRUE(ended_.empty()) << "an aborted copy is neither a success nor a failure";
}

} // namespace
} // namespace velmora
