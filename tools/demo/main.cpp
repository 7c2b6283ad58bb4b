// make-demo-disc: writes the fictional demo collection of an edition into a folder.
//
//   make-demo-disc --edition 101 --out build/demo-disc [--code N]
//                  [--families N] [--species-per-family M] [--no-sounds]
//                  [--play-list FILE]

#include "writers/demo_collection.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace
{

using velmora::demo::TDemoOptions;

// Printed to stdout for --help and to stderr below an error message. The ranges in it are plain
// text: parse_arguments itself enforces only the lower limit of --species-per-family and leaves
// the rest to check_demo_options.
const char* usage_text =
    "usage: make-demo-disc --edition NUMBER --out FOLDER [--code CODE]\n"
    "                      [--families N] [--species-per-family M] [--no-sounds]\n"
    "                      [--play-list FILE]\n"
    "  --edition             edition number 101..116 (default 101)\n"
    "  --code                write this code into PROGR_NM.TXT instead of the edition's own\n"
    "  --out                 folder to write the collection into (made when missing)\n"
    "  --families            number of families, 1..300 (default 7)\n"
    "  --species-per-family  species in every family, 1..400 (default: 3 to 6)\n"
    "  --no-sounds           write no sound files, audio-CD tracks or CD images (needed above\n"
    "                        2000 recordings, e.g. for 300 families of 400 species)\n"
    "  --play-list           also write a play list of three of its recordings to FILE\n";

// The whole text has to be the number: for "12x" from_chars stops at the x, so the end test fails.
// Leading blanks, a plus sign, empty text and numbers too large for an int are refused as well.
bool parse_int(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

struct TArguments
{
    TDemoOptions options;
    std::string out_dir;
    std::string play_list;
    bool help = false;
};

// Empty when the arguments are usable, else what is wrong with them.
std::string parse_arguments(int argc, char** argv, TArguments& arguments)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h")
        {
            // Help ends the parsing at once, before --out is asked for, so later arguments are not
            // looked at. A mistake further left has already been returned by then.
            arguments.help = true;
            return "";
        }
        if (name == "--no-sounds")
        {
            arguments.options.sounds = false;
            continue;
        }
        // Options without a value are dealt with above, so everything from here on needs a
        // following argument. A final "--out" gives "--out needs a value", a final "demo" gives
        // "unknown argument demo".
        if (i + 1 >= argc)
            return name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
        const std::string value = argv[++i];
        int number = 0;
        if (name == "--out")
        {
            arguments.out_dir = value;
            continue;
        }
        if (name == "--play-list")
        {
            arguments.play_list = value;
            continue;
        }
        // Names are checked before the number is parsed, so "--foo abc" is reported as an unknown
        // argument and not as a bad number.
        if (name != "--edition" && name != "--code" && name != "--families" &&
            name != "--species-per-family")
            return "unknown argument " + name;
        if (!parse_int(value, number))
            return name + " needs a whole number, not \"" + value + "\"";
        if (name == "--edition")
            arguments.options.edition = number;
        else if (name == "--code")
            arguments.options.code = number;
        else if (name == "--families")
            arguments.options.families = number;
        else
        {
            if (number < 1)
                return "--species-per-family must be at least 1";
            arguments.options.species_per_family = number;
        }
    }
    // Tested after the loop because --out may stand anywhere on the command line.
    if (arguments.out_dir.empty())
        return "--out FOLDER is required";
    return velmora::demo::check_demo_options(arguments.options);
}

} // namespace

// Returns 0 after success or help, 2 when the arguments are unusable and 1 when writing the
// collection fails for another reason.
int main(int argc, char** argv)
{
    TArguments arguments;
    // Has to be set before parsing, which only ever switches the sounds off.
    arguments.options.sounds = true;
    const std::string problem = parse_arguments(argc, argv, arguments);
    // Help comes first: its problem text is empty too, so without this test the generator would
    // start with half-read arguments.
    if (arguments.help)
    {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (!problem.empty())
    {
        std::fprintf(stderr, "make-demo-disc: %s\n%s", problem.c_str(), usage_text);
        return 2;
    }
    // std::invalid_argument derives from std::exception, so its handler has to stand before the
    // general one to give its own hint and exit code.
    try
    {
        const auto collection =
            velmora::demo::generate_demo_collection(arguments.options, arguments.out_dir);
        if (!arguments.play_list.empty())
            velmora::demo::write_demo_play_list(collection, arguments.play_list);
        std::size_t species = 0;
        for (const auto& family : collection.families)
            species += family.species.size();
        std::printf("make-demo-disc: edition %d (code %d): %zu families, %zu species, "
                    "%zu recordings, %zu audio CDs written to %s\n",
                    collection.edition.number, collection.code, collection.families.size(), species,
                    collection.recordings.size(), collection.audio_cds.size(),
                    arguments.out_dir.c_str());
    }
    catch (const std::invalid_argument& error)
    {
        // Only the sounds can make options that passed the check unusable.
        std::fprintf(stderr, "make-demo-disc: %s\nmake-demo-disc: add --no-sounds\n", error.what());
        return 2;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make-demo-disc: %s\n", error.what());
        return 1;
    }
    return 0;
}
