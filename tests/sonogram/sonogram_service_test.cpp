/*
 * Runs the sonogram service against generated wave files in a temporary folder and checks where
 * each result came from. The get() helper makes a request and keeps calling deliver_finished()
 * until the callback has run, so results arrive on the test's own thread. A new service over the
 * same cache folder stands for a new run of the program: its memory is empty and only the disk can
 * help. computed_count() then tells a cached answer (0) from a computed one (1). Several tests
 * also check that no message was shown, since cache trouble has to stay silent.
 */
#include "platform/media_test_support.h"
#include "sonogram/sonogram_service.h"
#include "sonogram_support.h"
#include "support/test_support.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace velmora
{
namespace
{

class SonogramServiceTest : public testing::Test
{
  protected:
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; after a
    // failed write the path is still returned.
    std::string write_wave(const std::string& name, const writers::TSamples& samples)
    {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(writers::write_pcm_wave(path, samples));
        return path;
    }
    TSonogramServiceOptions options() const
    {
        TSonogramServiceOptions options;
        options.threads = 2;
        // The same folder for each service made within one test, which lets a later one find what
        // an earlier one stored.
        options.disk_cache_folder = dir_.file("cache/Velmora/sonograms");
        return options;
    }
    // Requests and waits, delivering on this thread; the result and whether it came.
    static std::shared_ptr<const TSonogram> get(TSonogramService& service,
                                                const TSonogramSource& source)
    {
        // A null sonogram is a valid answer, for instance for a missing file, so the arrival needs
        // a flag of its own.
        bool came = false;
        std::shared_ptr<const TSonogram> result;
        const auto caller = std::this_thread::get_id();
        service.request(source, {},
                        [&](std::shared_ptr<const TSonogram> sonogram)
                        {
                            // The workers compute, but the callback has to run on the thread that
                            // calls deliver_finished().
                            EXPECT_EQ(std::this_thread::get_id(), caller);
                            result = std::move(sonogram);
                            came = true;
                        });
        EXPECT_TRUE(test::wait_until(
            [&]
            {
                // This call is what runs the callback; waiting without it would end in the
                // timeout.
                service.deliver_finished();
                return came;
            }));
        return result;
    }
    test::ScriptedMessages messages_;
    test::TempDir dir_;
};

TEST_F(SonogramServiceTest, SecondRequestComesFromTheCachesAndAChangedFileIsComputedAgain)
{
    const std::string path = write_wave("tone.wav", test::tone(3000, 500));
    const auto source = TSonogramSource::sound_file(path);
    std::shared_ptr<const TSonogram> first;
    {
        TSonogramService service(options());
        first = get(service, source);
        ASSERT_TRUE(first);
        // Compares pointers: the memory cache hands out the same object, not an equal copy.
        EXPECT_EQ(get(service, source), first); // the same one, from memory
        EXPECT_EQ(service.computed_count(), 1);
    }
    {
        TSonogramService service(options()); // a new run: from the disk
        const auto again = get(service, source);
        ASSERT_TRUE(again);
        EXPECT_EQ(service.computed_count(), 0);
        // Read back from disk this is another object, so the contents are compared.
        EXPECT_EQ(again->levels, first->levels);
        EXPECT_EQ(again->columns, first->columns);
    }
    // Another tone of another length: size and time differ.
    std::filesystem::remove(path);
    write_wave("tone.wav", test::tone(6000, 700));
    TSonogramService service(options());
    const auto changed = get(service, source);
    ASSERT_TRUE(changed);
    EXPECT_EQ(service.computed_count(), 1);
    // With bins of 44100 / 512 = 86.13 Hz, 6000 Hz lies at 69.7 and the old 3000 Hz tone at 34.8,
    // so a stale sonogram cannot pass.
    EXPECT_NEAR(changed->loudest_bin(0), 6000 / changed->hz_per_bin, 1.0);
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SonogramServiceTest, DamagedCacheFileIsComputedAgainSilently)
{
    const auto source = TSonogramSource::sound_file(write_wave("tone.wav", test::tone(3000, 500)));
    std::string file;
    std::string intact;
    {
        TSonogramService service(options());
        ASSERT_TRUE(get(service, source));
        // The empty parameters match those get() requests with; other parameters could name
        // another file.
        file = service.disk_cache().file_of(sonogram_cache_key(source, {}));
        intact = test::read_file(file);
    }
    std::string flipped = intact;
    // Flips a single bit and keeps the length, so only a check of the contents can notice it.
    flipped[flipped.size() / 2] ^= 0x10;
    // A properly encoded file, but for another key: it must be refused although nothing in it is
    // damaged.
    const std::string other_key = encode_sonogram_file("another key", TSonogram{});
    for (const std::string& damaged : {intact.substr(0, intact.size() / 2), std::string(4000, 'x'),
                                       flipped, other_key, std::string()})
    {
        {
            // The inner block closes the stream, so the damaged bytes are on disk before the
            // service looks.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        TSonogramService service(options());
        const auto sonogram = get(service, source);
        ASSERT_TRUE(sonogram);
        EXPECT_EQ(service.computed_count(), 1) << damaged.size();
        // Recomputing must also replace the damaged file, byte for byte as it was.
        EXPECT_EQ(test::read_file(file), intact) << "written anew";
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SonogramServiceTest, CacheFolderThatCannotBeWrittenTurnsTheDiskCacheOff)
{
    const auto source = TSonogramSource::sound_file(write_wave("tone.wav", test::tone(3000, 500)));
    // An ordinary file, so no folder can be created beneath it.
    const std::string not_a_folder = dir_.write("plain", "x");
    struct Case
    {
        std::string folder;
        rlim_t file_size_limit;
    };
    for (const Case& c : {Case{not_a_folder + "/sonograms", RLIM_INFINITY},
                          Case{dir_.file("full"), 1000}}) // a disk with no room
    {
        auto settings = options();
        settings.disk_cache_folder = c.folder;
        TSonogramService service(settings);
        std::unique_ptr<test::FileSizeLimit> full;
        // Set after the service is built and lifted right after the request, so the limit covers
        // the computing and storing alone.
        if (c.file_size_limit != RLIM_INFINITY)
            full = std::make_unique<test::FileSizeLimit>(c.file_size_limit);
        const auto sonogram = get(service, source);
        full.reset();
        ASSERT_TRUE(sonogram) << c.folder;
        EXPECT_GT(sonogram->columns, 0);
        EXPECT_FALSE(service.disk_cache_enabled()) << c.folder;
        EXPECT_TRUE(get(service, source)); // still served, from memory
    }
    EXPECT_TRUE(messages_.shown().empty());
}

TEST_F(SonogramServiceTest, CancelledJobStopsAndNeverCallsBack)
{
    const auto source = TSonogramSource::sound_file(write_wave("long.wav", test::tone(3000, 5000)));
    std::promise<void> cancelled;
    std::shared_future<void> cancelled_future = cancelled.get_future().share();
    std::atomic<int> pieces{0};
    auto settings = options();
    // With a single worker, the held job is the only one running.
    settings.threads = 1;
    settings.after_piece = [&](std::uint64_t)
    {
        if (pieces++ == 0)
            cancelled_future.wait(); // held in its first piece until cancelled
    };
    TSonogramService service(settings);
    bool called = false;
    const auto ticket =
        service.request(source, {}, [&](std::shared_ptr<const TSonogram>) { called = true; });
    // Waits until the job is really running; cancelling earlier would test a queued job instead.
    ASSERT_TRUE(test::wait_until([&] { return pieces > 0; }));
    service.cancel(ticket);
    // Released only after cancel(). The other way round, the job could run on before the
    // cancellation reached it.
    cancelled.set_value();
    ASSERT_TRUE(test::wait_until([&] { return service.stopped_count() == 1; }));
    // A count of 1 means the job gave up before finishing a second piece.
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(service.deliver_finished(), 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(service.computed_count(), 0);
    EXPECT_FALSE(
        std::filesystem::exists(service.disk_cache().file_of(sonogram_cache_key(source, {}))));
    // A job cancelled while queued never starts.
    service.cancel(
        service.request(source, {}, [&](std::shared_ptr<const TSonogram>) { called = true; }));
    // Waiting for another request keeps deliver_finished() running, which would give the cancelled
    // job's callback its chance. The missing file still gets an answer, a null one.
    const auto later = get(service, TSonogramSource::sound_file(dir_.file("missing.wav")));
    EXPECT_FALSE(later);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace velmora
