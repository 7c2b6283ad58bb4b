/*
 * Loads a bitmap from a file or from bytes in memory into a block, leaving out the bitmap file
 * header of plain bitmaps. load_dib_file and load_dib_data take compressed and plain input:
 * compressed input is unpacked into the block, plain input goes to the load_bitmap function of the
 * same kind. Both ways end in finish_block, which checks the result before the caller gets it. The
 * result is a code, and after a reported error the block is empty.
 */
#include "pictures/bitmap_files.h"

#include "pictures/rle8.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <fstream>
#include <new>

namespace velmora
{

namespace
{

// Hands the code back so that a caller can clean up, report and return in one statement. clear
// alone would keep the memory, hence the shrink_to_fit. A code without a text of its own is
// returned silently.
int fail(int code, const std::string& file_name, bool show_messages, TMemoryBlock& block)
{
    block.clear();
    block.shrink_to_fit();
    if (!show_messages)
        return code;
    const std::string name = path_as_text(file_name);
    switch (code)
    {
    case bitmap_load::cannot_open:
        GLB_message("File \"" + name + "\" does not exist, can not show picture.", mb::icon_stop);
        break;
    case bitmap_load::not_a_bitmap:
        GLB_message("File \"" + name + "\" is not a Windows bitmap file, can not show picture.",
                    mb::icon_stop);
        break;
    case bitmap_load::read_error:
        GLB_message("Error when reading file \"" + name + "\", can not show picture.",
                    mb::icon_stop);
        break;
    case bitmap_load::out_of_memory:
        GLB_message("Error when trying to allocate memory, can not show picture.", mb::icon_stop);
        break;
    default:
        break;
    }
    return code;
}

// Checks the packed bitmap of a block just read, fills in a missing image size and expands
// run-length rows.
int finish_block(const std::string& file_name, bool show_messages, TMemoryBlock& block)
{
    // The span looks into the block itself, so the size stored below lands in the block. It must
    // not be used after expand_rle8_dib, which works on the whole block.
    const std::span<std::uint8_t> dib = std::span(block).subspan(packed_dib_offset(block));
    TDibLayout layout;
    switch (check_packed_dib(dib, layout))
    {
    case TDibCheck::damaged:
        return fail(bitmap_load::not_a_bitmap, file_name, show_messages, block);
    case TDibCheck::too_large:
        return fail(bitmap_load::out_of_memory, file_name, show_messages, block);
    case TDibCheck::valid:
        break;
    }
    // A size of 0 is allowed for uncompressed bitmaps, so the computed one is filled in. The
    // header must be long enough to have the field: in a 12-byte core header the write would hit
    // the data behind it.
    if (layout.header.size_image == 0 && layout.header.size >= dib::size_image_offset + 4)
        store_uint32(dib, dib::size_image_offset, static_cast<std::uint32_t>(layout.image_size));
    // Without memory for the expansion the compressed block stays; drawing expands a copy.
    if (layout.header.compression == dib::compression_rle8)
        expand_rle8_dib(block);
    return bitmap_load::ok;
}

// Joins the first two bytes with the low one first: "BM", 0x42 and 0x4D, gives 0x4D42. The caller
// must have made sure that both bytes are there.
bool has_bitmap_signature(std::span<const std::uint8_t> file_header)
{
    return (file_header[0] | file_header[1] << 8) == bitmap_load::signature;
}

} // namespace

// file_bytes must not point into block, which is cleared before they are read. The length is
// checked before the signature, and the upper limit before memory is asked for.
int load_bitmap_data(std::span<const std::uint8_t> file_bytes, const std::string& file_name,
                     bool show_messages, TMemoryBlock& block)
{
    block.clear();
    if (file_bytes.size() < dib::file_header_size)
        return fail(bitmap_load::cannot_open, file_name, show_messages, block);
    if (!has_bitmap_signature(file_bytes))
        return fail(bitmap_load::not_a_bitmap, file_name, show_messages, block);
    if (file_bytes.size() > bitmap_load::max_file_size)
        return fail(bitmap_load::out_of_memory, file_name, show_messages, block);
    try
    {
        block.assign(file_bytes.begin() + dib::file_header_size, file_bytes.end());
    }
    catch (const std::bad_alloc&)
    {
        return fail(bitmap_load::out_of_memory, file_name, show_messages, block);
    }
    return finish_block(file_name, show_messages, block);
}

// A file too short for the file header gives the same code as one that cannot be opened.
int load_bitmap_file(const std::string& file_name, bool show_messages, TMemoryBlock& block)
{
    block.clear();
    std::ifstream in(file_name, std::ios::binary);
    std::uint8_t file_header[dib::file_header_size];
    if (!in || !in.read(reinterpret_cast<char*>(file_header), sizeof file_header))
        return fail(bitmap_load::cannot_open, file_name, show_messages, block);
    if (!has_bitmap_signature(file_header))
        return fail(bitmap_load::not_a_bitmap, file_name, show_messages, block);

    in.seekg(0, std::ios::end);
    const std::streamoff file_size = in.tellg();
    // tellg gives -1 on failure, which ends here too. After this test the size is not negative, so
    // the casts to unsigned types keep its value.
    if (file_size < static_cast<std::streamoff>(dib::file_header_size))
        return fail(bitmap_load::read_error, file_name, show_messages, block);
    if (static_cast<std::uint64_t>(file_size) > bitmap_load::max_file_size)
        return fail(bitmap_load::out_of_memory, file_name, show_messages, block);
    try
    {
        // The block holds what follows the 14-byte file header: 986 bytes for a file of 1000.
        block.resize(static_cast<std::size_t>(file_size) - dib::file_header_size);
    }
    catch (const std::bad_alloc&)
    {
        return fail(bitmap_load::out_of_memory, file_name, show_messages, block);
    }
    // Finding the size left the position at the end of the file, so reading has to go back to just
    // behind the file header.
    in.seekg(static_cast<std::streamoff>(dib::file_header_size));
    if (!in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())))
        return fail(bitmap_load::read_error, file_name, show_messages, block);
    return finish_block(file_name, show_messages, block);
}

int load_dib_data(std::span<const std::uint8_t> file_bytes, const std::string& file_name,
                  bool show_messages, TMemoryBlock& block)
{
    block.clear();
    if (!is_compressed_data(file_bytes))
        return load_bitmap_data(file_bytes, file_name, show_messages, block);
    // An error from unpacking is returned as it is, an lzw code and not one of bitmap_load.
    // show_messages has already been passed on, so no message is added here.
    const int error = read_compressed_data_into_memory(file_bytes, show_messages, block);
    if (error != lzw::no_error)
    {
        block.clear();
        return error;
    }
    return finish_block(file_name, show_messages, block);
}

int load_dib_file(const std::string& file_name, bool show_messages, TMemoryBlock& block)
{
    block.clear();
    if (!is_compressed_file(file_name))
        return load_bitmap_file(file_name, show_messages, block);
    const int error = read_compressed_file_into_memory(file_name, show_messages, block);
    if (error != lzw::no_error)
    {
        // Drops whatever was unpacked before the error, so the caller never gets part of a
        // picture.
        block.clear();
        return error;
    }
    return finish_block(file_name, show_messages, block);
}

} // namespace velmora
