#include "shows/spoken_names.h"

#include "core/media_files.h"
#include "data/media_paths.h"
#include "platform/media_devices.h"
#include "shows/show_clock.h"

namespace velmora
{

namespace
{

// How often the output is asked whether the name is still playing, in milliseconds.
constexpr int poll_interval = 20;
// How long past its own length a name may play before it is stopped.
constexpr int most_overrun = 2000;

// Opens, plays and closes one device; closes it on every way out.
class TOpenDevice
{
  public:
    TOpenDevice(TMediaDevices& devices, const std::string& file) : devices_(devices)
    {
        if (devices_.open(mci::devtype_any, file, false, id_) != mci::error::none)
            id_ = 0;
    }
    ~TOpenDevice()
    {
        if (id_ != 0)
            devices_.close(id_);
    }
    TOpenDevice(const TOpenDevice&) = delete;
    TOpenDevice& operator=(const TOpenDevice&) = delete;

    bool is_open() const { return id_ != 0; }
    std::uint32_t id() const { return id_; }

  private:
    TMediaDevices& devices_;
    std::uint32_t id_ = 0;
};

} // namespace

std::string SPN_spoken_name_file(const Tspecies& species)
{
    const TLookup found = find_media_file(spoken_name_relative_path(&species));
    return found.found() ? found.path : std::string();
}

bool SPN_play_to_end(const std::string& file, TShowClock& clock, TMediaDevices* devices)
{
    TMediaDevices& service = devices ? *devices : GLB_media_devices();
    const TOpenDevice device(service, file);
    if (!device.is_open())
        return false;
    std::uint32_t length = 0;
    if (service.set_time_format(device.id(), mci::format_milliseconds) != mci::error::none ||
        service.status(device.id(), 0, mci::status_length, length) != mci::error::none ||
        service.play(device.id(), false, 0, false, 0) != mci::error::none)
        return false;
    const std::int64_t give_up = clock.now_ms() + static_cast<std::int64_t>(length) + most_overrun;
    std::uint32_t mode = mci::mode_play;
    while (mode == mci::mode_play && clock.now_ms() < give_up)
    {
        clock.sleep_ms(poll_interval);
        if (service.status(device.id(), 0, mci::status_mode, mode) != mci::error::none)
            break;
    }
    return true;
}

} // namespace velmora
