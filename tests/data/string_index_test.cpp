// The collection's keyed index: many keys (the table grows while keys go in), letter case,
// the first record of a key, the sorted order; and the recordings looked up by ID parts when
// recordings are added after a lookup.

#include "data/collection.h"
#include "data/string_index.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora
{
namespace
{

struct TRecord
{
    int number = 0;
};

// Multiples of 3 get the long prefix and the others a bare k, capitalised when i is even: 1 gives
// "k1", 2 gives "K2", 3 gives "Key of the long kind, number 3".
std::string key_of(int i)
{
    // Mixed letter case and lengths, short (kept inside the string) and long keys.
    std::string key = i % 3 == 0 ? "Key of the long kind, number " : "k";
    key += std::to_string(i);
    if (i % 2 == 0 && key[0] == 'k')
        key[0] = 'K';
    return key;
}

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

TEST(StringIndexTest, ManyKeysAreFoundInAnyCaseAndTheFirstRecordWins)
{
    constexpr int count = 5000;
    // Both vectors get their full size before an address is taken. The index is given pointers
    // into them, so growing a vector later would leave those pointers dangling.
    std::vector<TRecord> records(count), duplicates(count);
    TStringIndex<TRecord> index;
    for (int i = 0; i < count; ++i)
    {
        records[i].number = i;
        ASSERT_TRUE(index.add(key_of(i), &records[i])) << key_of(i);
    }
    // Refusing the upper-case twin is half of the rule. The finds below show the other half, that
    // the first pointer was not replaced.
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(index.add(upper(key_of(i)), &duplicates[i])) << key_of(i);
    EXPECT_EQ(index.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(index.find(key_of(i)), &records[i]) << key_of(i);
        EXPECT_EQ(index.find(upper(key_of(i))), &records[i]) << key_of(i);
    }
    // Near misses: the empty key, the bare prefix, the first number past the end, the long form of
    // 1 (not a multiple of 3), and a trailing blank, which counts.
    for (const char* missing : {"", "k", "k5000", "Key of the long kind, number 1", "k1 "})
        EXPECT_EQ(index.find(missing), nullptr) << missing;

    const auto sorted = index.in_key_order();
    ASSERT_EQ(sorted.size(), static_cast<std::size_t>(count));
    // A strict "less" between neighbours proves the order and also that no two keys are equal
    // apart from case.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_TRUE(TCaseInsensitiveLess{}(sorted[i - 1].first, sorted[i].first))
            << sorted[i - 1].first << " / " << sorted[i].first;
    EXPECT_EQ(sorted.front().second, index.find(sorted.front().first));

    index.clear();
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.find(key_of(1)), nullptr);
    EXPECT_TRUE(index.add(key_of(1), &duplicates[1]));
    EXPECT_EQ(index.find(key_of(1)), &duplicates[1]);
}

// 0xC9 and 0xE9 are the capital and small E with acute accent in Windows-1252. They match each
// other but not a plain E.
TEST(StringIndexTest, KeysEqualAfterUpperCasingWindows1252Letters)
{
    TRecord first, second;
    TStringIndex<TRecord> index;
    EXPECT_TRUE(index.add("\xC9tang", &first));
    EXPECT_FALSE(index.add("\xE9TANG", &second));
    EXPECT_EQ(index.find("\xE9tAng"), &first);
    EXPECT_EQ(index.find("Etang"), nullptr);
}

TEST(StringIndexTest, RecordingsAddedAfterALookupByIdPartsAreFound)
{
    test::ScriptedMessages messages;
    Tdata data{TMissingSectionTexts{}};
    // The collection owns the recording; the returned pointer is for comparing identity.
    auto add = [&](const std::string& id, int tape, int cut)
    {
        auto recording = std::make_unique<Tcutpart>();
        recording->recording_id = id;
        recording->tape_number = tape;
        recording->tape_letter = 'A';
        recording->cut_number = cut;
        return &data.add_recording(std::move(recording));
    };
    Tcutpart* first = add("1A0001", 1, 1);
    // This lookup must come before the later adds, so that they meet a collection already searched
    // by parts. The text is tape 1 and cut 1 padded to five digits around the letter, with a
    // closing blank.
    EXPECT_EQ(data.find_recording("00001A00001 "), first);
    EXPECT_EQ(data.find_recording("00002A00001 "), nullptr);
    Tcutpart* second = add("2A0001", 2, 1);
    Tcutpart* earlier = add("01A0001", 1, 1); // same parts, first in index order
    EXPECT_EQ(data.find_recording("00002A00001 "), second);
    EXPECT_EQ(data.find_recording("00001A00001 "), earlier);
}

} // namespace
} // namespace velmora
