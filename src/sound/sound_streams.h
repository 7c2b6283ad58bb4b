#pragma once
// Sound files in memory: the WAVE chunk reader, the MPEG frame walker and the ID3 version 2.3
// tag writer.

#include <string>

namespace velmora
{

// Whether the file is a WAVE file whose data is MPEG layer 3. A file that cannot be read is
// always reported; one that is not a WAVE file only when report is set.
bool IsMP3InWaveFile(const std::string& file_name, bool report);

} // namespace velmora
