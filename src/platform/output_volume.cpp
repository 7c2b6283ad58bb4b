// The program's output volume: a process-wide value that the sound output's callback applies to
// every sample it hands to the device.

#include "platform/output_volume.h"

#include "platform/audio_output.h"
#include "platform/media_devices.h"

#include <atomic>

namespace velmora
{

namespace
{
std::atomic<std::uint32_t> output_volume{0xFFFFFFFF};
}

int GLB_output_device_caps(TOutputDeviceCaps& caps)
{
    caps.channels = AUDIO_channels;
    const int error = TAudioOutput::instance().load_driver();
    caps.supports_volume = error == mci::error::none;
    return error;
}

int GLB_get_output_volume(std::uint32_t& volume)
{
    volume = output_volume.load(std::memory_order_relaxed);
    return mci::error::none;
}

int GLB_set_output_volume(std::uint32_t volume)
{
    output_volume.store(volume, std::memory_order_relaxed);
    return mci::error::none;
}

bool GLB_output_error_text(int code, std::string& text)
{
    return TMediaDevices::error_text(code, text);
}

} // namespace velmora
