/*
 * Checks that a named lock tells whether another holder of the same name exists, and that its file
 * gets a harmless name in a private folder. The fixture gives each of its tests an empty runtime
 * folder, so locks of the real session or of other tests cannot interfere. LockHolder forks a
 * child that takes the lock and reports the result through one pipe, then waits on a second pipe
 * until the parent ends it. The tests compare what such a child holds with what a TInstanceLock in
 * the test process sees.
 */
#include "platform/instance_lock.h"
#include "platform/instance_lock_file.h"
#include "support/test_support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora
{
namespace
{

// Points XDG_RUNTIME_DIR at a temporary folder for one test.
class InstanceLockTest : public testing::Test
{
  protected:
    InstanceLockTest()
    {
        // The value is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* value = std::getenv("XDG_RUNTIME_DIR"))
            saved_ = value;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    ~InstanceLockTest() override
    {
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        if (saved_)
            setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    test::TempDir runtime;

  private:
    std::optional<std::string> saved_;
};

// Another process that takes the lock of a name and holds it until it is told to end.
class LockHolder
{
  public:
    // Returns only after the child has tried the lock, so a test can rely on holds() at once. If a
    // pipe or the fork fails, holds() stays false and there is no child to end.
    explicit LockHolder(const std::string& name)
    {
        int ready[2];
        int finish[2];
        if (::pipe(ready) != 0 || ::pipe(finish) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::close(ready[0]);
            ::close(finish[1]);
            // The child leaves through _exit, which runs no destructor, so the lock is given up
            // only by the end of the process.
            TInstanceLock lock(name);
            const char got = lock.already_existed() ? 'n' : 'y';
            (void)!::write(ready[1], &got, 1);
            char ignored;
            (void)!::read(finish[0], &ignored, 1); // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(finish[0]);
        finish_ = finish[1];
        char got = 'n';
        // Blocks until the child writes its byte. A child that dies first closes the pipe, read
        // gives 0 and holds_ is false.
        holds_ = ::read(ready[0], &got, 1) == 1 && got == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { end(); }
    // A copy would close the same descriptor and wait for the same child twice.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holds() const { return holds_; }

    // Ends the holder the way a crash would: no destructor runs.
    void kill()
    {
        // The check matters: kill with a pid of -1 would signal every process the user may signal.
        if (pid_ > 0)
            ::kill(pid_, SIGKILL);
        end();
    }

  private:
    // Can be called twice, as after kill() and then from the destructor, because both members go
    // back to -1.
    void end()
    {
        if (finish_ >= 0)
            ::close(finish_);
        finish_ = -1;
        // Waiting makes sure the child is gone, and its lock with it, before the test goes on.
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int finish_ = -1;
    bool holds_ = false;
};

const std::string edition_lock = "Velmora MutexBirds of the Andes 1.0";

TEST_F(InstanceLockTest, AFreeNameIsTaken)
{
    TInstanceLock lock(edition_lock);
    EXPECT_FALSE(lock.already_existed());
}

TEST_F(InstanceLockTest, TheSameNameHeldElsewhereAlreadyExists)
{
    LockHolder other(edition_lock);
    ASSERT_TRUE(other.holds());
    // The temporary lives to the end of this statement, so its own hold on the name ends there.
    EXPECT_TRUE(TInstanceLock(edition_lock).already_existed());
}

TEST_F(InstanceLockTest, ASecondCopyThatWentOnStillCountsForAThird)
{
    auto first = std::make_unique<LockHolder>(edition_lock);
    ASSERT_TRUE(first->holds());
    TInstanceLock second(edition_lock); // the user chose to run a second copy
    EXPECT_TRUE(second.already_existed());
    first.reset(); // the first copy ends; the second one still runs
    EXPECT_TRUE(TInstanceLock(edition_lock).already_existed());
}

TEST_F(InstanceLockTest, DifferentNamesDoNotMeet)
{
    LockHolder other(edition_lock);
    ASSERT_TRUE(other.holds());
    // These differ from edition_lock in the version, one word, a trailing space and letter case.
    const char* others[] = {
        "Velmora MutexBirds of the Andes 1.1", "Velmora MutexFrogs of the Andes 1.0",
        "Velmora MutexBirds of the Andes 1.0 ", "velmora mutexbirds of the andes 1.0"};
    for (const char* name : others)
        EXPECT_FALSE(TInstanceLock(name).already_existed()) << name;
}

TEST_F(InstanceLockTest, ReleasedWhenTheHolderEnds)
{
    {
        LockHolder other(edition_lock);
        ASSERT_TRUE(other.holds());
    }
    EXPECT_FALSE(TInstanceLock(edition_lock).already_existed());
}

TEST_F(InstanceLockTest, ACrashedHolderDoesNotBlock)
{
    LockHolder other(edition_lock);
    ASSERT_TRUE(other.holds());
    other.kill();
    EXPECT_FALSE(TInstanceLock(edition_lock).already_existed());
}

TEST_F(InstanceLockTest, HeldForTheLifeOfTheObject)
{
    auto lock = std::make_unique<TInstanceLock>(edition_lock);
    ASSERT_FALSE(lock->already_existed());
    {
        // The block ends this child before the lock is reset. As in the test of a third copy, a
        // process that found the name taken still counts while it runs.
        LockHolder other(edition_lock);
        EXPECT_FALSE(other.holds());
    }
    lock.reset();
    LockHolder after(edition_lock);
    EXPECT_TRUE(after.holds());
}

TEST_F(InstanceLockTest, TheFileStaysInsideThePrivateLockFolder)
{
    const std::string names[] = {"../../etc/passwd",
                                 "/abs/path",
                                 "a/b\\c",
                                 "..",
                                 "",
                                 " ",
                                 "\n",
                                 "Velmora MutexP\xE1jaros de Espa\xF1"
                                 "a 2.0",
                                 std::string(300, 'x')};
    const auto folder = runtime.path() / "velmora-locks";
    for (const auto& name : names)
    {
        const std::string path = instance_lock_path(name);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), folder) << name;
        const std::string file = instance_lock_file_name(name);
        EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_-."),
                  std::string::npos)
            << file;
        EXPECT_LE(file.size(), 80u);
        // Dots are allowed characters, so this is what rules out a file called "..".
        EXPECT_NE(file.front(), '.');
        EXPECT_FALSE(TInstanceLock(name).already_existed()) << name;
    }
    // The mask keeps the nine permission bits, which must be exactly 0700.
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(InstanceLockFileTest, NamesThatLookAlikeGetDifferentFiles)
{
    EXPECT_NE(instance_lock_file_name("a b"), instance_lock_file_name("a_b"));
    EXPECT_NE(instance_lock_file_name("a/b"), instance_lock_file_name("a.b"));
    // The two names differ only in their 61st character, so shortening must not lose the tail.
    EXPECT_NE(instance_lock_file_name(std::string(60, 'x') + "1"),
              instance_lock_file_name(std::string(60, 'x') + "2"));
    EXPECT_EQ(instance_lock_file_name("Velmora Mutex"), instance_lock_file_name("Velmora Mutex"));
}

} // namespace
} // namespace velmora
