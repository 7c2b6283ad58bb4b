// The media device service: device ids, the choice of device by type, and the error texts.

#include "platform/media_devices.h"

#include "platform/audio_output.h"
#include "platform/cd_device.h"
#include "platform/cd_drive.h"
#include "platform/media_file_device.h"

#include <map>

namespace velmora
{

// Packs the fields from the low byte up: 3 minutes, 25 seconds and 10 frames give 0x0A1903. Each
// field is masked to 8 bits, so 256 turns into 0 instead of running into the next field.
std::uint32_t mci_make_msf(int minutes, int seconds, int frames)
{
    return (static_cast<std::uint32_t>(minutes) & 0xFF) |
           ((static_cast<std::uint32_t>(seconds) & 0xFF) << 8) |
           ((static_cast<std::uint32_t>(frames) & 0xFF) << 16);
}

// The same packing moved up one byte to make room for the track: track 2 at 3:25:10 gives
// 0x0A190302.
std::uint32_t mci_make_tmsf(int track, int minutes, int seconds, int frames)
{
    return (static_cast<std::uint32_t>(track) & 0xFF) |
           ((static_cast<std::uint32_t>(minutes) & 0xFF) << 8) |
           ((static_cast<std::uint32_t>(seconds) & 0xFF) << 16) |
           ((static_cast<std::uint32_t>(frames) & 0xFF) << 24);
}

// The speed and loop calls are not pure virtual: a device that does not override them answers with
// this error, and the service passes it on unchanged.
int TMediaDevice::set_speed(const TPlaybackSpeed&)
{
    return mci::error::unsupported_function;
}

int TMediaDevice::set_loop(std::uint32_t, std::uint32_t)
{
    return mci::error::unsupported_function;
}

int TMediaDevice::clear_loop()
{
    return mci::error::unsupported_function;
}

// Owns the open devices by id. Nothing here locks the map, so two threads must not use one service
// at the same time.
struct TMediaDevices::Impl
{
    struct OpenDevice
    {
        std::unique_ptr<TMediaDevice> device;
        int cd_ordinal = -1; // -1: a sound file
        bool shareable = false;
    };
    std::map<std::uint32_t, OpenDevice> devices;
    std::uint32_t last_id = 0;

    // Null for an id that is not open. The pointer is borrowed from the map and is good until that
    // device is closed.
    TMediaDevice* find(std::uint32_t id)
    {
        const auto it = devices.find(id);
        return it == devices.end() ? nullptr : it->second.device.get();
    }
    // A drive may be open twice only when every open of it is shareable.
    bool cd_drive_free(int ordinal, bool shareable) const
    {
        // Sound files carry -1 and so never match an ordinal from open(), which is 0 to 65535. One
        // exclusive side is enough to refuse: a shareable request fails against an exclusive open,
        // and an exclusive request against a shareable one.
        for (const auto& [id, open] : devices)
            if (open.cd_ordinal == ordinal && !(shareable && open.shareable))
                return false;
        return true;
    }
    std::uint32_t add(OpenDevice open)
    {
        // Counts on from the last id, so a closed device's id is not handed out again until the
        // counter wraps. After 4294967295 it comes to 0, which is skipped because open() uses 0
        // for no device; ids still open are skipped too.
        do
            ++last_id;
        while (last_id == 0 || devices.count(last_id) != 0);
        devices.emplace(last_id, std::move(open));
        return last_id;
    }
};

TMediaDevices::TMediaDevices() : impl_(std::make_unique<Impl>())
{
    // The output outlives every service that plays through it.
    TAudioOutput::instance();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
// Devices still open are destroyed with the map.
TMediaDevices::~TMediaDevices() = default;

int TMediaDevices::open(std::uint32_t device_type, const std::string& element, bool shareable,
                        std::uint32_t& device_id)
{
    // Cleared first, so each failing path below leaves 0 here.
    device_id = 0;
    // 66052 (516 + 65536) splits into type 516 and ordinal 1.
    const std::uint32_t type = device_type & 0xFFFF;
    const auto ordinal = static_cast<int>(device_type >> 16);
    Impl::OpenDevice open;
    open.shareable = shareable;
    int error = mci::error::none;
    if (type == mci::devtype_cd_audio)
    {
        if (!element.empty())
            return mci::error::no_element_allowed;
        // Checked before the device is made, so a refused open does not reach make_cd_device().
        if (!impl_->cd_drive_free(ordinal, shareable))
            return mci::error::must_use_shareable;
        open.cd_ordinal = ordinal;
        open.device = make_cd_device(ordinal, error);
    }
    else if ((type == mci::devtype_wave_audio || type == mci::devtype_any) && ordinal == 0)
    {
        if (element.empty())
            return mci::error::file_not_found;
        open.device = make_file_device(type, element, error);
    }
    else
    {
        // Reached for an unknown type and also for a file type with an ordinal above 0, such as
        // 522 + 65536.
        return mci::error::invalid_device_name;
    }
    // A null device with no error set must not look like success, so cannot_load_driver stands in.
    if (!open.device)
        return error != mci::error::none ? error : mci::error::cannot_load_driver;
    device_id = impl_->add(std::move(open));
    return mci::error::none;
}

int TMediaDevices::set_time_format(std::uint32_t device_id, int format)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->set_time_format(format) : mci::error::invalid_device_id;
}

// With an unknown id, value is left as it was, so the caller must check the returned code before
// reading it.
int TMediaDevices::status(std::uint32_t device_id, int track, int item, std::uint32_t& value)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->status(track, item, value) : mci::error::invalid_device_id;
}

int TMediaDevices::play(std::uint32_t device_id, bool use_from, std::uint32_t from, bool use_to,
                        std::uint32_t to)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->play(use_from, from, use_to, to) : mci::error::invalid_device_id;
}

int TMediaDevices::seek(std::uint32_t device_id, std::uint32_t to)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->seek(to) : mci::error::invalid_device_id;
}

int TMediaDevices::stop(std::uint32_t device_id)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->stop() : mci::error::invalid_device_id;
}

// Erasing the entry destroys the device, which for a sound file also pauses its player. A second
// close of the same id erases nothing and gives invalid_device_id.
int TMediaDevices::close(std::uint32_t device_id)
{
    return impl_->devices.erase(device_id) != 0 ? mci::error::none : mci::error::invalid_device_id;
}

int TMediaDevices::set_speed(std::uint32_t device_id, const TPlaybackSpeed& speed)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->set_speed(speed) : mci::error::invalid_device_id;
}

int TMediaDevices::set_loop(std::uint32_t device_id, std::uint32_t from, std::uint32_t to)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->set_loop(from, to) : mci::error::invalid_device_id;
}

int TMediaDevices::clear_loop(std::uint32_t device_id)
{
    TMediaDevice* device = impl_->find(device_id);
    return device ? device->clear_loop() : mci::error::invalid_device_id;
}

int TMediaDevices::set_break_key(std::uint32_t device_id, int, std::uintptr_t)
{
    // The key and the window are ignored, but the id is still checked.
    return impl_->find(device_id) ? mci::error::unsupported_function
                                  : mci::error::invalid_device_id;
}

int TMediaDevices::cd_audio_device_count()
{
    return static_cast<int>(CD_audio_drives().size());
}

bool TMediaDevices::error_text(int code, std::string& text)
{
    static const std::map<int, const char*> texts = {
        {mci::error::invalid_device_id, "The device identifier does not belong to an open device."},
        {mci::error::unrecognized_keyword, "The device does not know a parameter of the command."},
        {mci::error::hardware,
         "The sound device stopped answering. Make sure it is connected and working."},
        {mci::error::invalid_device_name, "The device type is not known or not installed."},
        {mci::error::cannot_load_driver,
         "The device cannot be started: there is no sound output on this system, or no decoder "
         "for this kind of sound."},
        {mci::error::unsupported_function, "The device does not support this command."},
        {mci::error::file_not_found,
         "The file cannot be found or read. Make sure the path and the file name are correct."},
        {mci::error::device_not_ready,
         "The device is not ready. Make sure a disc is in the drive."},
        {mci::error::outofrange, "The position or the track lies outside the medium."},
        {mci::error::must_use_shareable,
         "The device is already in use. Open it as shareable to use it again."},
        {mci::error::bad_time_format, "The device does not support this time format."},
        {mci::error::invalid_file,
         "The file cannot be played: it is damaged, or of a kind this device does not take."},
        {mci::error::no_element_allowed, "This device does not take a file name."},
        {mci::error::wave_outputs_unsuitable,
         "No sound output can play sound of this kind; a decoder for it may be missing."},
    };
    const auto it = texts.find(code);
    // The text is overwritten in both cases. Code 0 has no entry, so it gives false and an empty
    // text.
    text = it != texts.end() ? it->second : "";
    return it != texts.end();
}

TMediaDevices& GLB_media_devices()
{
    static TMediaDevices devices;
    return devices;
}

bool GLB_has_sound_output()
{
    return TAudioOutput::instance().load_driver() == mci::error::none;
}

} // namespace velmora
