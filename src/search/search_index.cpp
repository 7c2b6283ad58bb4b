/*
 * Walks the collection once and writes a record for each family, species and own recording of one
 * order, with the folded texts side by side in one string. TBuilder opens a record with begin and
 * appends its fields with add, driven by the constructor. The index keeps pointers into the
 * collection rather than the unfolded texts, and source_text goes back there by place and part
 * number. The collection must therefore outlive the index, and its texts must stay as they were
 * when it was built.
 */
#include "search/search_index.h"

#include "data/collection.h"
#include "search/search_folding.h"

namespace velmora
{
namespace
{

// Species are chained once per order, so the link to follow is that of the family's own order.
Tspecies* next_in_family(const Tfamily& family, const Tspecies& species)
{
    return species.next_in_order[family.order];
}

// The species heard in the recording besides the item's own, in the recording's order.
template <class Visit> void for_each_other_species(const Tcupaitem& item, Visit visit)
{
    // part counts visits, not items: seen from A, a recording with items of A, B, no species and C
    // gives B 0 and C 1. The builder and source_text both number through this walk, so they agree
    // as long as the recording's items do not change.
    int part = 0;
    for (const Tcupaitem* other = item.recording->first_item_in_order[GLB_first_order]; other;
         other = other->next_in_recording[GLB_first_order])
        if (other->species && other->species != item.species)
            visit(*other->species, part++);
}

std::string names_heard(const Tspecies& species)
{
    if (species.common_name.empty())
        return species.scientific_name;
    return species.common_name + " (" + species.scientific_name + ")";
}

// The one mapping from part number to text, used for indexing and for reading back; the default
// case serves part 3. For parts 2 and 3 the item's recording must be set.
const std::string& description_part(const Tcupaitem& item, int part)
{
    switch (part)
    {
    case 0:
        return item.short_note;
    case 1:
        return item.note;
    case 2:
        return item.recording->text_1;
    default:
        return item.recording->text_2;
    }
}

} // namespace

class TSearchIndex::TBuilder
{
  public:
    TBuilder(TSearchIndex& index) : index_(index) {}

    // A family's names are filed under the same two places as a species' names, not under
    // family_name; source_text tells them apart by the record kind.
    void add_family(Tfamily& family)
    {
        begin(TSearchRecordKind::family, family, nullptr, nullptr);
        add(TSearchPlace::scientific_name, 0, family.scientific_name, true);
        add(TSearchPlace::other_language_name, 0, family.common_name, true);
    }

    void add_species(Tfamily& family, Tspecies& species)
    {
        begin(TSearchRecordKind::species, family, &species, nullptr);
        add_species_names(species, true);
        add(TSearchPlace::other_names, 0, species.other_names, true);
        add(TSearchPlace::family_name, 0, family.scientific_name, false);
        add(TSearchPlace::family_name, 1, family.common_name, false);
        add(TSearchPlace::species_text, 0, species.species_note, true);
        add(TSearchPlace::species_text, 1, species.distribution_text, true);
    }

    // The caller has checked that item.recording is set. The adds follow the order of
    // TSearchPlace, so that the better-ranked text comes first in the block; a new text has to go
    // in at its rank.
    void add_recording(Tfamily& family, Tspecies& species, Tcupaitem& item)
    {
        begin(TSearchRecordKind::recording, family, &species, &item);
        add_species_names(species, false);
        for (int part = 0; part < 4; ++part)
            add(TSearchPlace::description, part, description_part(item, part), true);
        const Tcutpart& recording = *item.recording;
        if (recording.locality)
            add(TSearchPlace::locality, 0, locality_text(*recording.locality), true);
        if (recording.recordist)
            add(TSearchPlace::recordist, 0, recording.recordist->name, true);
        // Calling an empty date function would throw; without one, or with a negative date, the
        // record gets no date field.
        if (recording.recording_date >= 0 && index_.date_text_)
            add(TSearchPlace::date, 0, index_.date_text_(recording.recording_date), true);
        for_each_other_species(item, [this](const Tspecies& other, int part)
                               { add(TSearchPlace::also_heard, part, names_heard(other), true); });
    }

  private:
    void begin(TSearchRecordKind kind, Tfamily& family, Tspecies* species, Tcupaitem* item)
    {
        TSearchRecord record;
        record.kind = kind;
        record.family = &family;
        record.species = species;
        record.item = item;
        // The next field pushed becomes this record's first, so a record's adds must all come
        // before the next begin.
        record.first_field = static_cast<std::uint32_t>(index_.fields_.size());
        index_.records_.push_back(record);
    }

    void add_species_names(Tspecies& species, bool own)
    {
        add(TSearchPlace::scientific_name, 0, species.scientific_name, own);
        add(TSearchPlace::other_language_name, 0, species.common_name, own);
    }

    // A text that folds to nothing leaves no field, so a field's number alone does not tell its
    // place or part. The line feed belongs to neither neighbour: after "wren" at 0 to 4, "merle"
    // gets begin 5 and end 10. As folded texts and terms hold no line feed, a match cannot run
    // across two fields.
    void add(TSearchPlace place, int part, const std::string& text, bool own)
    {
        const std::string folded = fold_for_search(text);
        if (folded.empty())
            return;
        std::string& block = index_.folded_;
        if (!block.empty())
            block += '\n';
        TSearchField field;
        field.begin = static_cast<std::uint32_t>(block.size());
        block += folded;
        field.end = static_cast<std::uint32_t>(block.size());
        field.place = place;
        field.part = static_cast<std::uint16_t>(part);
        field.own = own;
        index_.fields_.push_back(field);
        ++index_.records_.back().field_count;
    }

    TSearchIndex& index_;
};

TSearchIndex::TSearchIndex(const Tdata& data, int order, const TSearchDateText& date_text)
    : order_(order), date_text_(date_text)
{
    TBuilder builder(*this);
    for (Tfamily* family = data.first_family(order); family; family = family->next)
    {
        builder.add_family(*family);
        for (Tspecies* species = family->first_species; species;
             species = next_in_family(*family, *species))
        {
            builder.add_species(*family, *species);
            // The walk ends at the first item that is not the species' own, so own items have to
            // come first in the chain.
            for (Tcupaitem* item = species->first_item; item && item->is_own;
                 item = item->next_of_species)
                if (item->recording)
                    builder.add_recording(*family, *species, *item);
        }
    }
    folded_.shrink_to_fit();
    fields_.shrink_to_fit();
    records_.shrink_to_fit();
}

std::string_view TSearchIndex::folded(const TSearchRecord& record) const
{
    // A family with both names empty, for one, has no fields; field_count - 1 would then wrap
    // round to the largest 32-bit value.
    if (record.field_count == 0)
        return {};
    const TSearchField& first = fields_[record.first_field];
    const TSearchField& last = fields_[record.first_field + record.field_count - 1];
    return std::string_view(folded_).substr(first.begin, last.end - first.begin);
}

// The field must belong to the record given. Locality, recordist and the date function are used
// without a check, because add_recording makes those fields only where they are set.
std::string TSearchIndex::source_text(const TSearchRecord& record, const TSearchField& field) const
{
    const bool family_record = record.kind == TSearchRecordKind::family;
    const Tfamily& family = *record.family;
    switch (field.place)
    {
    case TSearchPlace::scientific_name:
        return family_record ? family.scientific_name : record.species->scientific_name;
    case TSearchPlace::other_language_name:
        return family_record ? family.common_name : record.species->common_name;
    case TSearchPlace::other_names:
        return without_markup(record.species->other_names);
    case TSearchPlace::family_name:
        return field.part == 0 ? family.scientific_name : family.common_name;
    case TSearchPlace::species_text:
        return without_markup(field.part == 0 ? record.species->species_note
                                              : record.species->distribution_text);
    case TSearchPlace::description:
        return without_markup(description_part(*record.item, field.part));
    case TSearchPlace::locality:
        return locality_text(*record.item->recording->locality);
    case TSearchPlace::recordist:
        return record.item->recording->recordist->name;
    case TSearchPlace::date:
        return date_text_(record.item->recording->recording_date);
    case TSearchPlace::also_heard:
    {
        std::string text;
        for_each_other_species(*record.item,
                               [&](const Tspecies& other, int part)
                               {
                                   if (part == field.part)
                                       text = names_heard(other);
                               });
        return text;
    }
    }
    return {};
}

std::size_t TSearchIndex::memory_size() const
{
    return sizeof(*this) + folded_.capacity() + fields_.capacity() * sizeof(TSearchField) +
           records_.capacity() * sizeof(TSearchRecord);
}

} // namespace velmora
