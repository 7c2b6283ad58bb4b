/*
 * Writes the bytes to path plus ".tmp" and renames that file to path; if either step fails, it
 * removes the temporary file before throwing.
 */
#include "writers/binary_file_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::writers
{

void write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check below also catches errors that surface only
        // then, such as a full disk.
        out.close();
        if (!out)
        {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write \"" + temporary + "\"");
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
    {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write \"" + path + "\": " + ec.message());
    }
}

} // namespace velmora::writers
