#pragma once
// The sound-file library (FFmpeg's file reading, decoding and encoding), loaded when one of its
// functions is first needed.

namespace velmora
{

// The library's function of the name; nullptr, with the reasons and what the program does
// without it on the error output, when it cannot be loaded.
void* SND_sound_files_function(const char* function, const char* without_it);

} // namespace velmora
