// Fuzzing the loading of the collection: each input replaces one table of a small valid
// collection and the whole collection is loaded. A damaged table must end in a fatal message
// (caught here) or a usable collection, never a crash, a hang or runaway memory.
//
// Input: byte 0 picks the table, byte 1 how the rest is written: as the file's raw bytes, or as
// plain lines that are stored scrambled (so the fuzzer reaches the section and field rules).

#include "core/edition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "data/collection.h"
#include "data/line_scramble.h"
#include "data/load_collection.h"
#include "platform/messages.h"
#include "writers/demo_collection.h"
#include "writers/line_scrambler.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace velmora;

constexpr std::array<const char*, 10> table_names{
    "mapsdata.txt", "people.txt",     "names_sc.txt", "taxa.txt",     "locality.txt",
    "big_pict.txt", "othermedia.txt", "cutparts.txt", "cupaitem.txt", "syst_ord.txt"};

class TQuietMessages final : public TMessages
{
  public:
    int show(const std::string&, const std::string&, int flags) override
    {
        return mb::default_answer(flags);
    }
};

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The plain lines stored as a table would store them; bytes a table cannot hold become "?".
std::string scrambled_table(const std::string& plain)
{
    std::string bytes = "header\r\n";
    std::size_t index = 0;
    std::size_t start = 0;
    while (start <= plain.size())
    {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos)
            end = plain.size();
        std::string line = plain.substr(start, end - start);
        for (char& c : line)
            if (!is_storable_line_byte(static_cast<unsigned char>(c)) || c == '\0')
                c = '?';
        bytes += writers::scramble_line(line, index++) + "\r\n";
        start = end + 1;
    }
    return bytes;
}

// A small valid collection of edition 101 (every table, both alternative orders, an area
// scheme), written once.
struct TFixture
{
    TFixture()
    {
        char pattern[] = "/tmp/velmora-fuzz-XXXXXX";
        folder = GLB_with_trailing_backslash(mkdtemp(pattern));
        demo::TDemoOptions options;
        options.edition = 101;
        options.families = 3;
        const demo::TDemoCollection collection = demo::build_demo_collection(options);
        demo::write_demo_tables(collection, folder);
        GLB_set_edition(collection.edition);
        for (const char* name : table_names)
            originals[name] = read_bytes(folder + name);
        GLB_set_start_directories(folder, folder);
        GLB_set_settings_file(folder + "Velmora.ini", false);
        GLB_set_messages(&messages);
        GLB_set_fatal_handler(
            [](int code, const std::string& text) {
                throw TFatalExit{code, text};
            });
    }

    ~TFixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string folder;
    std::map<std::string, std::string> originals;
    TQuietMessages messages;
};

// Reads what the rest of the program reads of a loaded collection.
void use(const Tdata& data)
{
    std::size_t total = 0;
    for (const auto& species : data.all_species())
    {
        total += abbreviated_scientific_name(species->scientific_name).size();
        total += folder_name_8_3(*species).size();
        for (const Tbig_picture* p = species->first_picture; p; p = p->next)
            total += static_cast<std::size_t>(Tdata::position_of_picture(*p));
    }
    for (const auto& [key, locality] : data.locality_index().in_key_order())
        total += locality_text(*locality).size() + coordinates_text(*locality).size();
    for (const auto& recording : data.recordings())
    {
        const Tcutpart* found = data.find_recording(recording_id_text(*recording));
        total += found ? recording_file_name(*found).size() : 0;
    }
    for (const auto& cd : data.audio_cds())
        total += cd_short_name_key(cd->title).size();
    for (int order = 1; order <= 3; ++order)
        for (const Tfamily* f = data.first_family(order); f; f = f->next)
            for (const Tspecies* s = f->first_species; s; s = s->next_in_order[order])
                ++total;
    if (total == 0xFFFFFFFF)
        std::abort(); // keeps the walk from being optimised away
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static TFixture fixture;
    if (size < 2)
        return 0;
    const std::string name = table_names[bytes[0] % table_names.size()];
    const bool as_plain_lines = (bytes[1] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(bytes + 2), size - 2);
    const std::string path = fixture.folder + name;
    write_bytes(path, as_plain_lines ? scrambled_table(rest) : rest);
    try
    {
        Tdata data(TMissingSectionTexts{"Missing section in ", "Section", "missing."});
        load_collection_into(data);
        use(data);
    }
    catch (const TFatalExit&)
    {
    }
    write_bytes(path, fixture.originals[name]);
    return 0;
}
