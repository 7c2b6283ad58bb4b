// The sound output through SDL2: one device, opened as 44100 Hz stereo signed 16-bit (SDL
// converts when the hardware wants something else), whose callback drains the ring of the
// playing stream and applies the program's volume.

#include "platform/audio_output.h"

#include "platform/media_devices.h"
#include "platform/output_volume.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace velmora
{

namespace
{
using Clock = std::chrono::steady_clock;

// Frames per callback: short enough for a quick start and a close position, long enough for
// busy machines.
constexpr int period_frames = 1024;
// An idle output is closed after this long.
constexpr auto idle_close_delay = std::chrono::seconds(3);
// A device that has not called back for this long has stopped taking sound.
constexpr auto device_silent_limit = std::chrono::seconds(1);
// How long start() waits for a producer that is slow to deliver the first frame.
constexpr auto first_frame_limit = std::chrono::seconds(5);

// The product stays within 32 bits: the largest is 32768 * 65535 = 2147450880, just under 2^31.
// Division by 0xFFFF leaves a sample unchanged at full gain and truncates towards zero; sample
// 10000 at gain 0x8000 becomes 5000.
void scale_channel(std::int16_t* samples, std::size_t frames, int channel, std::uint32_t gain)
{
    for (std::size_t i = 0; i < frames; ++i)
    {
        std::int16_t& s = samples[i * AUDIO_channels + static_cast<std::size_t>(channel)];
        s = static_cast<std::int16_t>(static_cast<std::int32_t>(s) *
                                      static_cast<std::int32_t>(gain) / 0xFFFF);
    }
}

// The low word of the volume is the gain of channel 0, the high word that of channel 1: 0x8000FFFF
// leaves the first alone and halves the second. Full volume on both returns early and touches no
// sample.
void apply_volume(std::int16_t* samples, std::size_t frames)
{
    std::uint32_t volume = 0xFFFFFFFF;
    GLB_get_output_volume(volume);
    if (volume == 0xFFFFFFFF)
        return;
    scale_channel(samples, frames, 0, volume & 0xFFFF);
    scale_channel(samples, frames, 1, volume >> 16);
}
} // namespace

// The capacity must not be 0, because every copy takes an index modulo it.
TAudioRing::TAudioRing(std::size_t capacity_frames)
    : samples_(capacity_frames * AUDIO_channels), capacity_(capacity_frames)
{
}

// The indices count frames since the reset and are reduced only to find a slot, so w - r is the
// fill level and a full ring differs from an empty one. With capacity 8, w = 14 and r = 10, four
// frames fit: two go to slots 6 and 7, two to slots 0 and 1.
std::size_t TAudioRing::write(const std::int16_t* frames, std::size_t count)
{
    const std::size_t w = write_index_.load(std::memory_order_relaxed);
    // Pairs with the release in read(): slots counted as free here have already been copied out by
    // the consumer.
    const std::size_t r = read_index_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, capacity_ - (w - r));
    const std::size_t at = w % capacity_;
    const std::size_t first = std::min(n, capacity_ - at);
    std::memcpy(&samples_[at * AUDIO_channels], frames,
                first * AUDIO_channels * sizeof(std::int16_t));
    std::memcpy(&samples_[0], frames + first * AUDIO_channels,
                (n - first) * AUDIO_channels * sizeof(std::int16_t));
    // Stored after the copies, so the consumer cannot see the new index before the samples behind
    // it.
    write_index_.store(w + n, std::memory_order_release);
    return n;
}

std::size_t TAudioRing::free_frames() const
{
    // For the producer this is a lower bound, since the consumer can only free more meanwhile.
    return capacity_ - queued_frames();
}

void TAudioRing::mark_finished()
{
    // Must follow the last write(): a consumer that sees the flag then also sees every frame
    // written before it.
    finished_.store(true, std::memory_order_release);
}

// The mirror of write(), with the copy again split where the ring wraps. Returns fewer frames than
// asked, down to 0, when the producer is behind.
std::size_t TAudioRing::read(std::int16_t* frames, std::size_t count)
{
    const std::size_t r = read_index_.load(std::memory_order_relaxed);
    const std::size_t w = write_index_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, w - r);
    const std::size_t at = r % capacity_;
    const std::size_t first = std::min(n, capacity_ - at);
    std::memcpy(frames, &samples_[at * AUDIO_channels],
                first * AUDIO_channels * sizeof(std::int16_t));
    std::memcpy(frames + first * AUDIO_channels, &samples_[0],
                (n - first) * AUDIO_channels * sizeof(std::int16_t));
    // Gives the slots back only after they are copied; earlier, the producer could overwrite them
    // during the copy.
    read_index_.store(r + n, std::memory_order_release);
    return n;
}

// Meant for the producer or the consumer thread: one of the two indices then stands still and the
// difference cannot fall below zero.
std::size_t TAudioRing::queued_frames() const
{
    return write_index_.load(std::memory_order_acquire) -
           read_index_.load(std::memory_order_acquire);
}

bool TAudioRing::finished() const
{
    return finished_.load(std::memory_order_acquire);
}

void TAudioRing::reset()
{
    read_index_.store(0);
    write_index_.store(0);
    finished_.store(false);
}

std::size_t TAudioRing::read_count() const
{
    return read_index_.load(std::memory_order_acquire);
}

std::size_t TAudioRing::write_count() const
{
    return write_index_.load(std::memory_order_acquire);
}

std::size_t TAudioRing::peek(std::size_t from, std::int16_t* frames, std::size_t count) const
{
    const std::size_t w = write_index_.load(std::memory_order_relaxed);
    // A start at or past the write index gives 0 frames instead of a wrapped difference.
    const std::size_t n = from < w ? std::min(count, w - from) : 0;
    const std::size_t at = from % capacity_;
    const std::size_t first = std::min(n, capacity_ - at);
    std::memcpy(frames, &samples_[at * AUDIO_channels],
                first * AUDIO_channels * sizeof(std::int16_t));
    std::memcpy(frames + first * AUDIO_channels, &samples_[0],
                (n - first) * AUDIO_channels * sizeof(std::int16_t));
    return n;
}

void TAudioRing::take_back(std::size_t from)
{
    // The minimum keeps the index from moving forward over frames never written. A start before
    // the read index would make w - r wrap in write() and read(), so callers must stay at or after
    // the first unread frame.
    write_index_.store(std::min(from, write_index_.load()), std::memory_order_release);
    finished_.store(false, std::memory_order_release);
}

TAudioStream::TAudioStream(std::size_t capacity_frames) : ring_(capacity_frames) {}

TAudioStream::~TAudioStream()
{
    // The pointer stays set after a stop, so this may call stop() for a stream no longer playing;
    // stop() then changes nothing.
    if (TAudioOutput* output = output_.load())
        output->stop(*this);
}

struct TAudioOutput::Impl
{
    // Guards the device and the closer's state; never taken by the callback.
    std::mutex mutex;
    // SDL's sound subsystem with its driver, loaded by the first open or driver check and kept
    // until the device is closed.
    bool driver_loaded = false;
    // 0 means no device is open.
    SDL_AudioDeviceID device = 0;
    int device_period = 0;
    // The stream the callback drains: changed with the device locked (so never while the
    // callback runs), read by the callback.
    std::atomic<TAudioStream*> current{nullptr};
    // Counts silent callbacks too, so start() can tell a dead device from a slow producer.
    std::atomic<std::uint64_t> callbacks{0};
    // When something was last seen playing; the closer measures the idle time from here.
    Clock::time_point last_active = Clock::now();

    std::string chosen_device; // empty: the default
    // Started by the first successful open and kept through later closes; joined in the
    // destructor.
    std::thread closer;
    std::condition_variable closer_wake;
    bool shutting_down = false;

    static void callback(void* user, Uint8* bytes, int length);
    int load_driver_locked();
    // The chosen device's name while the driver offers it, else nullptr (the default). With the
    // audio subsystem initialised.
    const char* device_to_open() const;
    int open_locked();
    void close_locked();
    void set_current(TAudioStream* stream);
    bool something_plays() const;
    void closer_loop();
};

// Runs on SDL's audio thread and takes no mutex. A stream is marked played out one callback after
// its last frames were read, when a read yields nothing; an empty ring that is not finished only
// gives silence and leaves frames_played_ alone.
void TAudioOutput::Impl::callback(void* user, Uint8* bytes, int length)
{
    auto* impl = static_cast<Impl*>(user);
    auto* out = reinterpret_cast<std::int16_t*>(bytes);
    const auto frames = static_cast<std::size_t>(length) / (AUDIO_channels * sizeof(std::int16_t));
    std::size_t got = 0;
    TAudioStream* stream = impl->current.load();
    if (stream && !stream->played_out_.load())
    {
        // Finished is read before the ring, so an empty ring after it means nothing more comes.
        const bool finished = stream->ring_.finished();
        got = stream->ring_.read(out, frames);
        apply_volume(out, got);
        stream->frames_played_.fetch_add(got);
        if (got == 0 && finished)
            stream->played_out_.store(true);
    }
    // SDL plays the whole buffer, so whatever the ring did not fill must be silenced; without a
    // stream that is all of it.
    std::memset(out + got * AUDIO_channels, 0,
                (frames - got) * AUDIO_channels * sizeof(std::int16_t));
    impl->callbacks.fetch_add(1);
}

int TAudioOutput::Impl::load_driver_locked()
{
    if (driver_loaded)
        return mci::error::none;
    // Has to precede the initialisation, or SDL may install its own handlers for SIGINT and
    // SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return mci::error::cannot_load_driver;
    driver_loaded = true;
    return mci::error::none;
}

// Call with the mutex held, like the other _locked methods. Does nothing when a device is already
// open.
int TAudioOutput::Impl::open_locked()
{
    if (device != 0)
        return mci::error::none;
    if (const int error = load_driver_locked())
        return error;
    SDL_AudioSpec want{};
    want.freq = AUDIO_sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = AUDIO_channels;
    want.samples = period_frames;
    want.callback = &Impl::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes (the last 0) makes SDL convert, so the callback can rely on the
    // requested format.
    device = SDL_OpenAudioDevice(device_to_open(), 0, &want, &have, 0);
    if (device == 0)
    {
        // Only the driver is let go here, so the next attempt loads it afresh.
        close_locked();
        return mci::error::cannot_load_driver;
    }
    device_period = have.samples;
    last_active = Clock::now();
    // SDL opens devices paused; callbacks begin only now.
    SDL_PauseAudioDevice(device, 0);
    if (!closer.joinable())
        closer = std::thread(&Impl::closer_loop, this);
    // While no device is open the closer waits without a timeout, so it must be woken to start
    // timing.
    closer_wake.notify_all();
    return mci::error::none;
}

// Needs the audio subsystem initialised. SDL reports -1 when it cannot tell the number, which
// gives an empty list.
static std::vector<std::string> playback_devices()
{
    std::vector<std::string> names;
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 0))
            names.emplace_back(name);
    return names;
}

const char* TAudioOutput::Impl::device_to_open() const
{
    if (chosen_device.empty())
        return nullptr;
    const auto names = playback_devices();
    // The pointer leads into chosen_device, not into the local list, and so stays good while the
    // mutex keeps the name from changing.
    return std::find(names.begin(), names.end(), chosen_device) != names.end()
               ? chosen_device.c_str()
               : nullptr;
}

void TAudioOutput::Impl::close_locked()
{
    if (device != 0)
    {
        // Detached while the device still exists, so that set_current() can lock out the callback.
        set_current(nullptr);
        SDL_CloseAudioDevice(device);
        device = 0;
        device_period = 0;
    }
    if (driver_loaded)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        driver_loaded = false;
    }
}

// SDL's device lock waits for a running callback to end. Once this returns, the callback no longer
// uses the previous stream, which may then be destroyed.
void TAudioOutput::Impl::set_current(TAudioStream* stream)
{
    if (device != 0)
        SDL_LockAudioDevice(device);
    current.store(stream);
    if (device != 0)
        SDL_UnlockAudioDevice(device);
}

// Call with the mutex held: a stream's destructor needs it in stop(), so the current stream cannot
// vanish during the check. A played-out stream stays current but does not count.
bool TAudioOutput::Impl::something_plays() const
{
    const TAudioStream* stream = current.load();
    return stream && !stream->played_out();
}

// Looks twice a second, so an idle device is closed about 3 to 3.5 seconds after the last
// activity. The waits release the mutex, which is why the state is tested again after each.
void TAudioOutput::Impl::closer_loop()
{
    std::unique_lock lock(mutex);
    while (!shutting_down)
    {
        if (device == 0)
        {
            closer_wake.wait(lock);
            continue;
        }
        closer_wake.wait_for(lock, std::chrono::milliseconds(500));
        if (device == 0 || shutting_down)
            continue;
        if (something_plays())
            last_active = Clock::now();
        else if (Clock::now() - last_active >= idle_close_delay)
            close_locked();
    }
}

TAudioOutput::TAudioOutput() : impl_(std::make_unique<Impl>()) {}

TAudioOutput::~TAudioOutput()
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->shutting_down = true;
        impl_->close_locked();
    }
    // Notified and joined outside the lock, because the closer must take the mutex again to leave
    // its wait.
    impl_->closer_wake.notify_all();
    if (impl_->closer.joinable())
        impl_->closer.join();
}

TAudioOutput& TAudioOutput::instance()
{
    static TAudioOutput output;
    return output;
}

int TAudioOutput::open()
{
    std::lock_guard lock(impl_->mutex);
    return impl_->open_locked();
}

int TAudioOutput::load_driver()
{
    std::lock_guard lock(impl_->mutex);
    return impl_->load_driver_locked();
}

void TAudioOutput::close()
{
    std::lock_guard lock(impl_->mutex);
    if (!impl_->something_plays())
        impl_->close_locked();
}

int TAudioOutput::start(TAudioStream& stream)
{
    {
        std::lock_guard lock(impl_->mutex);
        if (const int error = impl_->open_locked())
            return error;
        if (SDL_GetAudioDeviceStatus(impl_->device) == SDL_AUDIO_STOPPED)
        {
            // The device went away (unplugged, server restarted): take the current default.
            impl_->close_locked();
            if (const int error = impl_->open_locked())
                return error;
        }
        // The counters are reset before the stream becomes current; a leftover played-out flag
        // would make the callback skip it.
        stream.output_.store(this);
        stream.frames_played_.store(0);
        stream.played_out_.store(false);
        impl_->set_current(&stream);
        impl_->last_active = Clock::now();
    }
    // The wait runs without the mutex, so another thread can stop this stream or start another,
    // and is_playing() then ends the loop.
    const auto started = Clock::now();
    std::uint64_t callbacks_seen = impl_->callbacks.load();
    auto last_callback = started;
    while (stream.frames_played() == 0 && !stream.played_out() && is_playing(stream))
    {
        const auto now = Clock::now();
        if (const std::uint64_t c = impl_->callbacks.load(); c != callbacks_seen)
        {
            callbacks_seen = c;
            last_callback = now;
        }
        // 1024 frames last about 23 ms, so a second of silence from the device means some 43
        // missed callbacks.
        if (now - last_callback > device_silent_limit)
        {
            stop(stream);
            return mci::error::hardware;
        }
        if (now - started > first_frame_limit)
            break; // the producer is slow; the sound comes when it comes
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return mci::error::none;
}

void TAudioOutput::stop(TAudioStream& stream)
{
    std::lock_guard lock(impl_->mutex);
    // Keeps a late stop from silencing a stream that has since taken over.
    if (impl_->current.load() != &stream)
        return;
    impl_->set_current(nullptr);
    impl_->last_active = Clock::now();
}

// The change runs with the mutex held and must not call methods that take it, such as stop(): the
// mutex is not recursive.
void TAudioOutput::hold_device(const std::function<void()>& change)
{
    std::lock_guard lock(impl_->mutex);
    if (impl_->device != 0)
        SDL_LockAudioDevice(impl_->device);
    change();
    if (impl_->device != 0)
        SDL_UnlockAudioDevice(impl_->device);
}

bool TAudioOutput::is_playing(const TAudioStream& stream) const
{
    return impl_->current.load() == &stream && !stream.played_out();
}

std::vector<std::string> TAudioOutput::devices()
{
    std::lock_guard lock(impl_->mutex);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL counts initialisations, so this one and its quit below leave a driver that is in use
    // loaded.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {};
    std::vector<std::string> names = playback_devices();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

void TAudioOutput::choose_device(const std::string& name)
{
    std::lock_guard lock(impl_->mutex);
    impl_->chosen_device = name;
    if (!impl_->something_plays())
        impl_->close_locked();
}

std::string TAudioOutput::chosen_device() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->chosen_device;
}

std::string TAudioOutput::playing_device()
{
    std::lock_guard lock(impl_->mutex);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {};
    std::string name;
    if (const char* chosen = impl_->device_to_open())
        name = chosen;
    else
    {
        char* default_name = nullptr;
        SDL_AudioSpec default_format{};
        if (SDL_GetDefaultAudioInfo(&default_name, &default_format, 0) == 0 && default_name)
            name = default_name;
        // SDL allocates the default's name and the caller frees it; a null pointer is allowed.
        SDL_free(default_name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return name;
}

int TAudioOutput::latency_frames() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->device_period;
}

} // namespace velmora
