#pragma once
// The searchable records of one systematic order, built once from the collection: each family,
// each species and each of a species' own recordings, with its texts folded for search and laid
// out one after another in one block, best-ranked kinds of text first.

#include "data/records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora
{

class Tdata;

// Where a text of a record comes from, in the order of their rank.
enum class TSearchPlace : std::uint8_t
{
    scientific_name,
    other_language_name,
    other_names,
    family_name,  // a species' family, or a family's own names
    species_text, // the species' note and distribution text
    description,  // a recording's notes and texts
    locality,
    recordist,
    date,
    also_heard,
};
inline constexpr int SEARCH_place_count = 10;

enum class TSearchRecordKind : std::uint8_t
{
    family,
    species,
    recording,
};

struct TSearchField
{
    std::uint32_t begin = 0; // in the index's folded text
    std::uint32_t end = 0;
    TSearchPlace place = TSearchPlace::scientific_name;
    // Which text of the place: a family's two names, a species' note and distribution text, a
    // recording's four texts, the n-th other species heard.
    std::uint16_t part = 0;
    // The record's own text rather than its species' or family's (which a recording carries so
    // that "wren rec:smith" finds Smith's wren recordings).
    bool own = true;
};

struct TSearchRecord
{
    TSearchRecordKind kind = TSearchRecordKind::species;
    Tfamily* family = nullptr;   // of the index's order
    Tspecies* species = nullptr; // species and recordings
    Tcupaitem* item = nullptr;   // recordings: one of the species' own items
    std::uint32_t first_field = 0;
    std::uint32_t field_count = 0;
};

// The date text of a recording as the list shows it (DDMMYY given).
using TSearchDateText = std::function<std::string(int ddmmyy)>;

class TSearchIndex
{
  public:
    // The records of the order, in the order's sequence: a family, then each of its species,
    // each followed by its own recordings.
    TSearchIndex(const Tdata& data, int order, const TSearchDateText& date_text);

    int order() const { return order_; }
    const std::vector<TSearchRecord>& records() const { return records_; }
    const TSearchField& field(std::uint32_t index) const { return fields_[index]; }
    std::string_view folded(const TSearchField& field) const
    {
        return std::string_view(folded_).substr(field.begin, field.end - field.begin);
    }
    // The record's texts from its first to its last field, separated by line feeds.
    std::string_view folded(const TSearchRecord& record) const;
    // The text of a field as the list shows it, markup removed (Windows-1252).
    std::string source_text(const TSearchRecord& record, const TSearchField& field) const;
    // Bytes the index holds beyond the collection.
    std::size_t memory_size() const;

  private:
    class TBuilder;

    int order_ = 1;
    TSearchDateText date_text_;
    std::string folded_;
    std::vector<TSearchField> fields_;
    std::vector<TSearchRecord> records_;
};

} // namespace velmora
