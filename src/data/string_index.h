#pragma once
// The collection's keyed indexes: records by text key, compared without regard to case
// (Windows-1252), in which the first record added under a key is the one found.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora
{

// Case-insensitive ordering of index keys.
struct TCaseInsensitiveLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
// The equality and hash that go with it: keys equal when they are equal after upper-casing.
struct TCaseInsensitiveEqual
{
    bool operator()(std::string_view a, std::string_view b) const;
};
struct TCaseInsensitiveHash
{
    std::uint64_t operator()(std::string_view key) const;
};

// Loading enters and looks up hundreds of thousands of keys, so the index is an open-addressing
// hash table over the entries in the order they were added: one table slot and one entry are
// touched per lookup, and nothing is allocated per key. The sorted order is made when a caller
// asks for it.
template <class T> class TStringIndex
{
  public:
    using TEntry = std::pair<std::string_view, T*>;

    // False (and nothing changes) when the key is already present.
    bool add(std::string key, T* record)
    {
        const std::uint64_t hash = TCaseInsensitiveHash{}(key);
        if (find_hashed(key, hash))
            return false;
        if ((entries_.size() + 1) * 2 > slots_.size())
            grow();
        entries_.push_back({std::move(key), record});
        place(hash, entries_.size());
        return true;
    }
    T* find(std::string_view key) const { return find_hashed(key, TCaseInsensitiveHash{}(key)); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // Every key and record, sorted by key (TCaseInsensitiveLess). The keys are views of the
    // index's own keys: valid while the index is not changed.
    std::vector<TEntry> in_key_order() const
    {
        std::vector<TEntry> sorted;
        sorted.reserve(entries_.size());
        for (const TKeyed& entry : entries_)
            sorted.emplace_back(entry.key, entry.record);
        std::sort(sorted.begin(), sorted.end(),
                  [](const TEntry& a, const TEntry& b)
                  { return TCaseInsensitiveLess{}(a.first, b.first); });
        return sorted;
    }
    void clear()
    {
        entries_.clear();
        slots_.clear();
    }

  private:
    struct TKeyed
    {
        std::string key;
        T* record;
    };
    // A slot holds the upper half of its key's hash and the entry's number counted from 1;
    // 0 is an empty slot.
    static std::uint64_t slot_of(std::uint64_t hash, std::size_t number)
    {
        return (hash & 0xFFFF'FFFF'0000'0000ull) | static_cast<std::uint64_t>(number);
    }

    T* find_hashed(std::string_view key, std::uint64_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask; slots_[i] != 0;
             i = (i + 1) & mask)
        {
            const std::uint64_t slot = slots_[i];
            if (((slot ^ hash) >> 32) != 0)
                continue;
            const TKeyed& entry = entries_[static_cast<std::size_t>(slot & 0xFFFF'FFFFu) - 1];
            if (TCaseInsensitiveEqual{}(entry.key, key))
                return entry.record;
        }
        return nullptr;
    }

    // Slot tables are powers of two kept at most half full, so probes stay short.
    void place(std::uint64_t hash, std::size_t number)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = slot_of(hash, number);
    }

    void grow()
    {
        std::vector<std::uint64_t> old(std::max<std::size_t>(16, slots_.size() * 2), 0);
        old.swap(slots_);
        for (std::size_t number = 1; number <= entries_.size(); ++number)
            place(TCaseInsensitiveHash{}(entries_[number - 1].key), number);
    }

    std::deque<TKeyed> entries_; // in the order added; a deque never moves them
    std::vector<std::uint64_t> slots_;
};

} // namespace velmora
