// fuzz-corpus-maker: writes the seed inputs of every fuzz target, small real inputs made with the
// demo collection generator and the format writers, into OUT/<target>/ (fuzz/make-corpus.sh).
//
//   fuzz-corpus-maker OUT TEXT_FILE PICTURE
//
// TEXT_FILE is the program's text file (resources/Velmora.txt), cut small here; PICTURE a small
// JPEG file, stored plain and scrambled. Every run writes the same files.

#include "core/settings.h"
#include "data/line_scramble.h"
#include "sound/sound_streams.h"
#include "writers/bitmap_writer.h"
#include "writers/demo_collection.h"
#include "writers/jpeg_writer.h"
#include "writers/lzw_compressor.h"
#include "writers/picture_scrambler.h"
#include "writers/sound_writers.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace velmora;
using Bytes = std::vector<std::uint8_t>;

// Seeds stay small: the fuzzer grows them, and the corpus lives in the repository.
constexpr std::size_t max_seed_bytes = 2048;

// Reads in binary mode, so "\r\n" pairs, zero bytes and the lack of a last newline all come
// through unchanged; plain_lines depends on the pairs. An empty file gives an empty string, while
// one that does not open throws.
std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Goes through read_text and so throws on the same failure. Turning each char into an unsigned
// byte keeps its bit pattern, also from 0x80 up.
Bytes read_bytes(const fs::path& path)
{
    const std::string text = read_text(path);
    return {text.begin(), text.end()};
}

// Text cut after its last whole line within the limit.
std::string cut_at_line(const std::string& text, std::size_t limit = max_seed_bytes)
{
    if (text.size() <= limit)
        return text;
    // The search starts at limit - 1, so the newline it finds still fits: with a limit of 2048 and
    // a newline at index 2047, exactly 2048 bytes are kept. If no newline lies within the limit,
    // the text is cut hard at the limit.
    const std::size_t end = text.rfind('\n', limit - 1);
    return text.substr(0, end == std::string::npos ? limit : end + 1);
}

// The way every seed reaches the disk. It holds just the output folder, and a failure throws,
// which ends the whole run through the handler in main.
class TCorpus
{
  public:
    explicit TCorpus(fs::path out) : out_(std::move(out)) {}

    // Makes the target's folder when it is first needed. A seed of the same name is overwritten,
    // so names must differ within one target.
    void add(const std::string& target, const std::string& name, const Bytes& bytes) const
    {
        const fs::path folder = out_ / target;
        fs::create_directories(folder);
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // A failed open is caught here too: it leaves the stream in a failed state, and the write
        // then does nothing.
        if (!file)
            throw std::runtime_error("cannot write " + (folder / name).string());
    }
    // Copies by length, so zero bytes inside the text, such as the selector bytes of add_tables,
    // are stored as well.
    void add(const std::string& target, const std::string& name, const std::string& text) const
    {
        add(target, name, Bytes(text.begin(), text.end()));
    }

  private:
    fs::path out_;
};

// A fresh folder, removed at the end.
struct TWorkFolder
{
    // mkdtemp replaces the six X's in the string's own buffer, so the pattern must be writable and
    // holds the real folder name afterwards. When this throws, the destructor does not run, and
    // there is no folder to remove.
    TWorkFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-corpus-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        path = pattern;
    }
    ~TWorkFolder()
    {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program, above all while another one is on its way to main.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// The table's plain lines (the header line dropped), as the data_tables target scrambles them.
std::string plain_lines(const std::string& stored)
{
    std::string plain;
    // Here start is the "\r\n" before the next line, at first the one ending the header. For
    // "H\r\nA\r\nB\r\n" it is 1, 4 and then 7; at 7 nothing follows the pair, so the loop ends
    // without adding an empty last line.
    std::size_t start = stored.find("\r\n");
    std::size_t index = 0;
    while (start != std::string::npos && start + 2 < stored.size())
    {
        start += 2;
        std::size_t end = stored.find("\r\n", start);
        const std::string line =
            stored.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The line's number, counted from 0 after the header, goes into the unscrambling, so empty
        // lines must be counted too. Lines are joined by a bare "\n", with none after the last.
        plain += (index ? "\n" : "") + unscramble_line(line, index);
        ++index;
        start = end;
    }
    return plain;
}

// data_tables: byte 0 picks the table (the target's order), byte 1 raw (0) or plain lines (1).
void add_tables(const TCorpus& corpus, const fs::path& work)
{
    // The position in this array is the selector byte written to the seed, so a name moved or
    // inserted here makes the seeds pick other tables.
    static const char* const tables[] = {
        "mapsdata.txt", "people.txt",     "names_sc.txt", "taxa.txt",     "locality.txt",
        "big_pict.txt", "othermedia.txt", "cutparts.txt", "cupaitem.txt", "syst_ord.txt"};
    demo::TDemoOptions options;
    options.edition = 101;
    options.families = 2;
    options.species_per_family = 2;
    const demo::TDemoCollection collection = demo::build_demo_collection(options);
    const std::string folder = (work / "tables").string() + "/";
    fs::create_directories(folder);
    demo::write_demo_tables(collection, folder);
    for (std::uint8_t index = 0; index < std::size(tables); ++index)
    {
        const fs::path path = fs::path(folder) / tables[index];
        // A table the generator did not write is left out, but index still moves on, so the
        // selectors of the tables after it stay right.
        if (!fs::exists(path))
            continue;
        const std::string stored = read_text(path);
        const std::string name = fs::path(tables[index]).stem().string();
        const std::string raw = cut_at_line(stored);
        // The braces build a string of exactly two chars. A literal with '\0' in it would end at
        // that zero and lose the selector. The two bytes come on top of the size limit.
        corpus.add("data_tables", name + "-raw", std::string{static_cast<char>(index), '\0'} + raw);
        // Cutting comes after unscrambling and takes lines off the end only, so the lines that
        // remain keep the numbers they were unscrambled with.
        const std::string plain = cut_at_line(plain_lines(stored));
        corpus.add("data_tables", name + "-plain",
                   std::string{static_cast<char>(index), '\1'} + plain);
    }
}

// play_list: a list as the play list window saves it, and the same with its rows' IDs cut.
void add_play_lists(const TCorpus& corpus, const fs::path& work)
{
    demo::TDemoOptions options;
    options.edition = 112;
    options.families = 2;
    const fs::path file = work / "three.pl";
    demo::write_demo_play_list(demo::build_demo_collection(options), file.string());
    const std::string text = read_text(file);
    corpus.add("play_list", "three", text);
    // Takes the last 12 bytes off the saved text, so this list stops before its end.
    corpus.add("play_list", "cut", text.substr(0, text.size() - 12));
}

// distribution_codes: the species' codes of the editions the target parses with.
void add_distribution_codes(const TCorpus& corpus)
{
    for (const int edition : {101, 106, 113})
    {
        demo::TDemoOptions options;
        options.edition = edition;
        options.families = 3;
        // The set drops codes shared by several species and sorts the rest, so the three chosen
        // below, and their numbered names, are the same in every run.
        std::set<std::string> codes;
        for (const auto& family : demo::build_demo_collection(options).families)
            for (const auto& species : family.species)
                if (!species.distribution_codes.empty())
                    codes.insert(species.distribution_codes);
        int n = 0;
        for (const std::string& code : codes)
        {
            // At most three codes an edition, named for example "101-1" to "101-3"; an edition
            // with fewer gives fewer seeds.
            if (n == 3)
                break;
            corpus.add("distribution_codes", std::to_string(edition) + "-" + std::to_string(++n),
                       code);
        }
    }
}

// textfile: the program's text file, cut small: its start and two whole sections.
void add_text_file(const TCorpus& corpus, const fs::path& text_file)
{
    const std::string text = read_text(text_file);
    corpus.add("textfile", "start", cut_at_line(text));
    for (const char* section : {"$[AUDIO CD PLAYER]", "$[SOUNDBARS]"})
    {
        // A missing section stops the run, so a heading renamed in the text file has to be renamed
        // in this list as well.
        const std::size_t begin = text.find(section);
        if (begin == std::string::npos)
            throw std::runtime_error(std::string("no section ") + section + " in the text file");
        // The next heading at the start of a line ends the section. Its newline is kept by the + 1
        // below; for the last section npos serves as the length and takes everything up to the end
        // of the text.
        const std::size_t end = text.find("\n$[", begin);
        // Strips "$[" and "]": "$[SOUNDBARS]" has 12 characters, so 9 are taken from index 2. The
        // loop then makes the file name, "soundbars" here and "audio_cd_player" for the other
        // section.
        const std::string name = std::string(section).substr(2, std::string(section).size() - 3);
        std::string file_name;
        for (const char c : name)
            file_name +=
                c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The size limit holds here too: a section above 2048 bytes loses its last lines.
        corpus.add(
            "textfile", file_name,
            cut_at_line(text.substr(begin, end == std::string::npos ? end : end + 1 - begin)));
    }
}

// ini: settings files as the program writes them.
void add_settings(const TCorpus& corpus, const fs::path& work)
{
    // The values go through the program's own writing functions and the finished file is read
    // back, so the seed has the layout they produce. The work folder is new, so no older values
    // are mixed in.
    const std::string general = (work / "general.ini").string();
    GLB_write_ini_integer(general, "GENERAL", "Output Volume", 80);
    GLB_write_ini_bool(general, "GENERAL", "Show Volume Control", true);
    GLB_write_ini_string(general, "GENERAL", "Volume Control Coordinates", "10,20,210,60");
    GLB_write_ini_string(general, "GENERAL", "Audio CD Images", "/home/me/cds/CD2.cue;CD3.cue");
    GLB_write_ini_integer(general, "GENERAL", "CD-ROM drive used for audio CDs", 1);
    GLB_write_ini_string(general, "GENERAL", "Base Directory", "/media/cdrom/");
    GLB_write_ini_integer(general, "GENERAL", "Text Size", 15);
    corpus.add("ini", "general", read_text(general));

    const std::string sections = (work / "sections.ini").string();
    GLB_write_ini_string(sections, "AUDIO CDS", "CDs on Hard Disk", "1,3,7");
    GLB_write_ini_string(sections, "Show 1", "Name", "Evening chorus");
    GLB_write_ini_string(sections, "Show 1", "Item 1", "7A0004");
    GLB_write_ini_string(sections, "Show 1", "Item 2", "1A0001b");
    GLB_write_ini_bool(sections, "Show 1", "Repeat", false);
    corpus.add("ini", "sections", read_text(sections));
}

// lzw: files in the compressed format.
void add_compressed(const TCorpus& corpus)
{
    const std::string words = "TOBEORNOTTOBEORTOBEORNOT#";
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "Turdus merula " + std::to_string(i) + "\r\n";
    // The run of 3000 equal bytes is above max_seed_bytes before compression, but repeats shrink
    // well. In LZW such a run also makes the decoder meet a code in the very step that defines it.
    const std::pair<const char*, std::string> inputs[] = {
        {"empty", ""}, {"words", words}, {"lines", lines}, {"run", std::string(3000, 'x')}};
    for (const auto& [name, data] : inputs)
    {
        const Bytes bytes(data.begin(), data.end());
        corpus.add("lzw", name, writers::compress_to_file_bytes(bytes));
    }
}

// wave_chunks and mp3_frames: short sound files, and one cut short.
void add_sound_files(const TCorpus& corpus, const fs::path& work)
{
    const writers::TSamples tone = writers::synthesise_tone(880.0, 40, 11025, 1);
    const writers::TSamples call = writers::synthesise_call(writers::TCallKind::trill, 150, 7);

    const fs::path pcm = work / "pcm.wav";
    const fs::path mp3_in_wave = work / "mp3.wav";
    const fs::path mp3_in_wave_list = work / "mp3-list.wav";
    const fs::path mp3 = work / "plain.mp3";
    const fs::path mp3_tagged = work / "tagged.mp3";
    // The writers report failure by their result, and the first failure skips the rest. Without
    // this check a missing file would show up only later, as a read error.
    if (!writers::write_pcm_wave(pcm.string(), tone) ||
        !writers::write_mp3_in_wave(mp3_in_wave.string(), call, 32) ||
        !writers::write_mp3_in_wave(mp3_in_wave_list.string(), call, 32, true) ||
        !writers::write_mp3(mp3.string(), call, 32) ||
        !writers::write_mp3(mp3_tagged.string(), call, 32, true, true))
        throw std::runtime_error("cannot write the sound files");

    corpus.add("wave_chunks", "pcm", read_bytes(pcm));
    corpus.add("wave_chunks", "mp3-in-wave", read_bytes(mp3_in_wave));
    corpus.add("wave_chunks", "mp3-in-wave-list-chunk", read_bytes(mp3_in_wave_list));
    Bytes cut = read_bytes(mp3_in_wave);
    // Half of the file is gone, but the sizes in its header still describe the whole, so the
    // chunks claim more bytes than there are.
    cut.resize(cut.size() / 2);
    corpus.add("wave_chunks", "mp3-in-wave-cut", cut);

    corpus.add("mp3_frames", "frames", read_bytes(mp3));
    corpus.add("mp3_frames", "id3v2-and-id3v1", read_bytes(mp3_tagged));
    cut = read_bytes(mp3);
    cut.resize(cut.size() / 2 + 1);
    corpus.add("mp3_frames", "frames-cut", cut);
}

// id3_round_trip: the tag's texts, each ended by "\" and another byte (how the target's
// FuzzedDataProvider cuts strings), then audio frames; the numbers come from the input's end.
void add_tag_texts(const TCorpus& corpus)
{
    const Bytes frames =
        writers::encode_mp3_frames(writers::synthesise_call(writers::TCallKind::sweep, 60, 3), 32);
    // Eight texts a tag, in a fixed order. An empty text still adds its "\" and space, so the
    // texts after it stay in their places. A backslash inside a text would have to be doubled, or
    // it could end the string early.
    const std::vector<std::vector<std::string>> tags = {
        {"Blackbird", "song at dawn", "Birds", "Ann Recordist", "Calls of the Hills", "Quenlow",
         "Recorded in the garden.", "https://www.example.org/calls"},
        {"Zorzal", "canto", "Aves", "", "Cantos", "", "Grabado a las 6.", ""},
    };
    int n = 0;
    for (const auto& texts : tags)
    {
        std::string input;
        for (const std::string& text : texts)
            input += text + "\\ ";
        Bytes bytes(input.begin(), input.end());
        bytes.insert(bytes.end(), frames.begin(), frames.end());
        // Audio position (2 bytes), three language flags, the species number (4 bytes).
        const Bytes numbers = {0x00, 0x40, 0x00, static_cast<std::uint8_t>(n), 0x00, 0x00,
                               0x00, 0x10, 0xE1};
        // These must stay the last bytes of the input, since FuzzedDataProvider takes integers
        // from the back, last byte first. The middle flag is n before it is raised below: 0 in
        // "texts-1" and 1 in "texts-2".
        bytes.insert(bytes.end(), numbers.begin(), numbers.end());
        corpus.add("id3_round_trip", "texts-" + std::to_string(++n), bytes);
    }
}

// scrambled_stream: a picture as the disc stores it, scrambled and plain, and cut short.
void add_pictures(const TCorpus& corpus, const fs::path& picture_file)
{
    const Bytes picture = read_bytes(picture_file);
    const Bytes scrambled = writers::scramble_picture(picture);
    corpus.add("scrambled_stream", "plain", picture);
    corpus.add("scrambled_stream", "scrambled", scrambled);
    // Only the first third is kept, so the scrambled data breaks off well before the picture is
    // complete.
    corpus.add("scrambled_stream", "scrambled-cut",
               Bytes(scrambled.begin(),
                     scrambled.begin() + static_cast<std::ptrdiff_t>(scrambled.size() / 3)));
}

// bitmap: small bitmap files of every depth, run-length ones with each escape, and a bitmap in
// the compressed format.
writers::TBitmapDescription small_bitmap(int bit_count, int width, int height)
{
    writers::TBitmapDescription bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bit_count = static_cast<std::uint16_t>(bit_count);
    // Depths up to 8 bits need a colour table. It has 2 entries for 1 bit and otherwise 16, also
    // at 8 bits; the entries are greys, from 0 up to 15 * 0x0F0F0F = 0xE1E1E1.
    if (bit_count <= 8)
    {
        bitmap.clr_used = bit_count == 1 ? 2 : 16;
        for (std::uint32_t i = 0; i < bitmap.clr_used; ++i)
            bitmap.colours.push_back(i * 0x0F0F0F);
    }
    // Bitmap rows are filled up to whole groups of 4 bytes: 7 pixels of 24 bits are 168 bits, (168
    // + 31) / 32 = 6 groups, so 24 bytes.
    const std::size_t row_size = (static_cast<std::size_t>(width) * bit_count + 31) / 32 * 4;
    // Bytes stay below 16 except at 1 bit, so an 8-bit pixel never points past the 16 colours. At
    // 1 bit every byte value is valid, as each bit picks one of two colours.
    for (std::size_t i = 0; i < row_size * static_cast<std::size_t>(height); ++i)
        bitmap.pixels.push_back(static_cast<std::uint8_t>(i * 7 % (bit_count == 1 ? 256 : 16)));
    return bitmap;
}

void add_bitmaps(const TCorpus& corpus)
{
    for (const int bits : {1, 4, 8, 16, 24, 32})
        corpus.add("bitmap", "plain-" + std::to_string(bits) + "-bit",
                   writers::bitmap_file_bytes(small_bitmap(bits, 7, 5)));
    writers::TBitmapDescription top_down = small_bitmap(8, 5, 3);
    // Set only after the pixels are made: small_bitmap turns the height into an unsigned size, and
    // a negative one would become a huge count of bytes.
    top_down.height = -3;
    corpus.add("bitmap", "top-down", writers::bitmap_file_bytes(top_down));

    // Runs of five equal pixels that go on across row ends: the first row ends with two pixels of
    // 2 and the second begins with three more. The encoder gets these rows without padding.
    Bytes rows;
    for (int i = 0; i < 12 * 6; ++i)
        rows.push_back(static_cast<std::uint8_t>(i / 5 % 3));
    writers::TBitmapDescription rle = small_bitmap(8, 12, 6);
    rle.compression = 1;
    rle.pixels = writers::rle8_encode(rows, 12, 6);
    const Bytes rle_file = writers::bitmap_file_bytes(rle);
    corpus.add("bitmap", "rle8", rle_file);
    // Literal runs (odd and even), a delta, an end of row and no end of bitmap.
    rle.pixels = {0, 3, 1, 2, 3, 0, 0, 4, 4, 5, 6, 7, 0, 2, 3, 1, 2, 9, 0, 0, 12, 1};
    // Traced: literals of 3 and 4 pixels reach column 7, the delta moves 3 right and 1 row on to
    // column 10, two pixels of 9 fill that row, and after the end of row twelve pixels of 1 fill
    // the third. The other three of the six rows get no data.
    corpus.add("bitmap", "rle8-escapes", writers::bitmap_file_bytes(rle));
    // The whole file is compressed, headers included, so a reader has to expand it before it can
    // see that the bitmap is run-length coded.
    corpus.add("bitmap", "compressed-rle8", writers::compress_to_file_bytes(rle_file));
    corpus.add("bitmap", "compressed-plain",
               writers::compress_to_file_bytes(writers::bitmap_file_bytes(small_bitmap(4, 9, 4))));
}

// map_composition: four bytes placing the drawing's frame, then a distribution drawing in white,
// range red and blue, plain, run-length and compressed; one frame reaches past the map area.
void add_map_drawings(const TCorpus& corpus)
{
    writers::TBitmapDescription drawing;
    drawing.width = 6;
    drawing.height = 4;
    drawing.colours = {0xFFFFFF, 0xFF0000, 0x0000FF};
    drawing.clr_used = 3;
    // Colour indexes into the table above: 0 white, 1 red, 2 blue. The first row comes out as 2,
    // 0, 0, 1, 1, 1.
    Bytes rows;
    for (int i = 0; i < 6 * 4; ++i)
        rows.push_back(static_cast<std::uint8_t>(i % 7 == 0 ? 2 : (i / 3) % 2));
    // A plain bitmap needs its rows of 6 bytes padded to 8, while the run-length encoder below
    // takes the unpadded rows.
    drawing.pixels = writers::pad_rows(rows, 6, 4);
    // Must be built before compression and pixels change, because the same description is used
    // again for the run-length file.
    const Bytes plain = writers::bitmap_file_bytes(drawing);
    drawing.compression = 1;
    drawing.pixels = writers::rle8_encode(rows, 6, 4);
    const Bytes rle = writers::bitmap_file_bytes(drawing);
    // The frame bytes come first and are never compressed, so the bitmap file starts at offset 4
    // in all three seeds.
    const auto placed = [](Bytes frame, const Bytes& file)
    {
        frame.insert(frame.end(), file.begin(), file.end());
        return frame;
    };
    corpus.add("map_composition", "plain", placed({12, 10, 24, 16}, plain));
    corpus.add("map_composition", "rle8-past-edge", placed({60, 2, 30, 70}, rle));
    corpus.add("map_composition", "compressed",
               placed({8, 8, 4, 3}, writers::compress_to_file_bytes(plain)));
}

// jpeg: small pictures, baseline and progressive, and one cut short.
void add_jpegs(const TCorpus& corpus)
{
    const Bytes rgb = writers::photo_like_rgb(32, 24, 3);
    const Bytes baseline = writers::encode_jpeg(rgb, 32, 24, 75);
    corpus.add("jpeg", "baseline", baseline);
    corpus.add("jpeg", "progressive", writers::encode_jpeg(rgb, 32, 24, 75, true));
    // Neither 13 nor 9 is a multiple of 8, so the blocks at the right and bottom edges are only
    // partly covered by the picture.
    corpus.add("jpeg", "odd-size",
               writers::encode_jpeg(writers::photo_like_rgb(13, 9, 4), 13, 9, 50));
    // The first two thirds of the baseline file, so the end-of-image marker is missing.
    corpus.add("jpeg", "cut",
               Bytes(baseline.begin(),
                     baseline.begin() + static_cast<std::ptrdiff_t>(baseline.size() * 2 / 3)));
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong number of arguments gives 2 and a failure during the work gives 1, so a calling
    // script can tell them apart.
    if (argc != 4)
    {
        std::fputs("usage: fuzz-corpus-maker OUT TEXT_FILE PICTURE\n", stderr);
        return 2;
    }
    try
    {
        const TCorpus corpus{fs::path(argv[1])};
        // Lives inside the try block, so the folder is already removed when the handler prints its
        // message. The steps below use different file names in it and do not depend on each
        // other's results. Seeds written before a failure stay in the output folder.
        const TWorkFolder work;
        add_tables(corpus, work.path);
        add_distribution_codes(corpus);
        add_text_file(corpus, argv[2]);
        add_settings(corpus, work.path);
        add_play_lists(corpus, work.path);
        add_compressed(corpus);
        add_sound_files(corpus, work.path);
        add_tag_texts(corpus);
        add_pictures(corpus, argv[3]);
        add_bitmaps(corpus);
        add_map_drawings(corpus);
        add_jpegs(corpus);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fuzz-corpus-maker: %s\n", e.what());
        return 1;
    }
    return 0;
}
