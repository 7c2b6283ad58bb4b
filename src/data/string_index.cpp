#include "data/string_index.h"

#include "core/utilities.h"

#include <array>

namespace velmora
{

namespace
{

// Keys are compared and hashed often while loading: upper-case each byte through a table.
const std::array<unsigned char, 256>& fold_table()
{
    static const std::array<unsigned char, 256> table = []
    {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] =
                static_cast<unsigned char>(GLB_upper_case_char(static_cast<char>(c)));
        return t;
    }();
    return table;
}

} // namespace

bool TCaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const
{
    const std::array<unsigned char, 256>& fold = fold_table();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned char x = fold[static_cast<unsigned char>(a[i])];
        const unsigned char y = fold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool TCaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const
{
    if (a.size() != b.size())
        return false;
    const std::array<unsigned char, 256>& fold = fold_table();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

std::uint64_t TCaseInsensitiveHash::operator()(std::string_view key) const
{
    // FNV-1a over the upper-cased bytes, so keys that compare equal hash alike; then mixed, so
    // both halves of the hash depend on every byte (the index uses the lower half to place a key
    // and the upper half to tell keys apart).
    const std::array<unsigned char, 256>& fold = fold_table();
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key)
    {
        hash ^= fold[static_cast<unsigned char>(c)];
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 32;
    hash *= 0x9E37'79B9'7F4A'7C15ull;
    return hash ^ (hash >> 29);
}

} // namespace velmora
