/*
 * Turns Windows-1252 text into the form in which search compares it, by way of a table that gives
 * each byte its replacement of zero, one or two bytes. The table is built on the first call of
 * fold_for_search and shared by later ones. without_markup does not use it and keeps case, accents
 * and spacing.
 */
#include "search/search_folding.h"

#include <array>

namespace velmora
{
namespace
{

// What each Windows-1252 byte folds to: letters to lower case without their accents, ligatures
// to their letters, markup characters to nothing and every kind of white space to one space.
struct TFoldTable
{
    // Views into the static strings the constructor keeps, so those strings must outlive the table
    // and stay unchanged.
    std::array<std::string_view, 256> folded{};

    TFoldTable()
    {
        static const std::array<std::string, 256> letters = make_letters();
        for (std::size_t i = 0; i < 256; ++i)
            folded[i] = letters[i];
    }

    static std::array<std::string, 256> make_letters()
    {
        std::array<std::string, 256> out;
        for (int i = 0; i < 256; ++i)
            out[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>(i));
        for (int c = 'A'; c <= 'Z'; ++c)
            out[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c - 'A' + 'a'));
        for (int c : {11, 12, 13})
            out[static_cast<std::size_t>(c)] = "";
        // A line feed has to fold to a space: the index parts its fields with line feeds, so no
        // folded text may hold one.
        for (int c : {9, 10, 0xA0})
            out[static_cast<std::size_t>(c)] = " ";
        const auto set = [&out](std::string_view bytes, const char* to)
        {
            for (const char c : bytes)
                out[static_cast<unsigned char>(c)] = to;
        };
        set("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xAA", "a");
        set("\xC6\xE6", "ae");
        set("\xC7\xE7", "c");
        set("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", "e");
        set("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", "i");
        set("\xD0\xF0", "d");
        set("\xD1\xF1", "n");
        set("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\xBA", "o");
        set("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", "u");
        set("\xDD\xFD\xFF\x9F", "y");
        set("\xDE\xFE", "th");
        set("\xDF", "ss");
        set("\x8A\x9A", "s");
        set("\x8C\x9C", "oe");
        set("\x8E\x9E", "z");
        return out;
    }
};

const TFoldTable& fold_table()
{
    static const TFoldTable table;
    return table;
}

} // namespace

std::string fold_for_search(std::string_view cp1252, std::vector<std::uint32_t>* positions)
{
    const TFoldTable& table = fold_table();
    std::string out;
    out.reserve(cp1252.size());
    if (positions)
        positions->clear();
    for (std::size_t i = 0; i < cp1252.size(); ++i)
    {
        // char may be signed; without the cast a byte above 127 could give a wrong index.
        const std::string_view folded = table.folded[static_cast<unsigned char>(cp1252[i])];
        // White space at the start and doubled white space fold to nothing.
        if (folded == " " && (out.empty() || out.back() == ' '))
            continue;
        out += folded;
        // One entry per folded byte keeps positions as long as out: "Aß" folds to "ass" with
        // positions 0, 1, 1.
        if (positions)
            positions->insert(positions->end(), folded.size(), static_cast<std::uint32_t>(i));
    }
    if (!out.empty() && out.back() == ' ')
    {
        // Doubled spaces never got in, so one removal is enough; positions loses its entry too, to
        // stay the same length.
        out.pop_back();
        if (positions)
            positions->pop_back();
    }
    return out;
}

std::string without_markup(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252)
        if (c != 11 && c != 12 && c != 13)
            out += c;
    return out;
}

} // namespace velmora
