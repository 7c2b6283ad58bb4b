#pragma once
// The program's own output volume: what the volume of one program's wave output is on current
// systems. It scales every sample the program plays (audio_output.h), so it does not change the
// volume of other programs.

#include <cstdint>
#include <string>

namespace velmora
{

struct TOutputDeviceCaps
{
    int channels = 2;
    bool supports_volume = true;
};

// 0 on success, else an mci::error code (no sound driver can be loaded).
int GLB_output_device_caps(TOutputDeviceCaps& caps);
// Left channel in the low 16 bits, right channel in the high 16 bits; 0xFFFF is full volume.
int GLB_get_output_volume(std::uint32_t& volume);
int GLB_set_output_volume(std::uint32_t volume);
// The text of an error code of the calls above; false when there is none.
bool GLB_output_error_text(int code, std::string& text);

} // namespace velmora
