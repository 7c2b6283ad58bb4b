/*
 * Fills a Tdata from the collection's text tables: distribution maps, people, families, species,
 * localities and the alternative systematic orders. The load functions share the collection's one
 * reader, so each opens its file before reading; they build records from the fields and pass their
 * ownership to Tdata. Maps, people and families must be in before load_species, which looks up the
 * first two and walks the family chain. load_systematic_orders comes after the species and the
 * recordings with their items, because it links both anew for orders 2 and 3.
 */
#include "data/taxonomy_loader.h"

#include "areas/area_schemes.h"
#include "core/edition.h"
#include "core/settings.h"
#include "core/utilities.h"
#include "data/collection.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace velmora
{

namespace
{

bool contains(std::string_view text, char c)
{
    return text.find(c) != std::string_view::npos;
}

// A whole number, or false.
bool whole_number(std::string_view text, int& value)
{
    bool error = false;
    // The value is overwritten even when the text is malformed, so callers must look at the result
    // before using it.
    value = GLB_string_to_int(std::string(text), 0, error);
    return !error;
}

// A whole number the tables do not check: malformed text reads as 0.
int unchecked_number(std::string_view text)
{
    int value = 0;
    return whole_number(text, value) ? value : 0;
}

// The text with its tags turned into markup characters. Most texts have no tag at all, and
// every tag begins with "<", so only those are converted.
std::string tagged_text(std::string_view text)
{
    if (text.find('<') == std::string_view::npos)
        return std::string(text);
    return GLB_convert_tags(std::string(text));
}

// Families are numbered from 1 in the order of the first family chain: the species of the third
// family stand in section "SPECIES 3".
std::string species_section_name(int family_number)
{
    return "SPECIES " + std::to_string(family_number);
}

// --- names_sc.txt species records.

struct TStatusLine
{
    std::string_view letters;
    std::string_view parameters;
};

// Splits at the first comma only, because the parameters may hold commas of their own: "CST,T(VU)"
// gives the letters "CST" and the parameters "T(VU)". Without a comma the whole line is letters.
// Both parts are views into the line and last no longer than its text.
TStatusLine split_status_line(std::string_view line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, comma), line.substr(comma + 1)};
}

std::uint8_t threatened_status_from(std::string_view parameters)
{
    const std::size_t at = parameters.find("T(");
    if (at == std::string_view::npos)
        return threat::none;
    // Takes the two characters after "T(" in any letter case, so "T(vu)" reads as vulnerable; a
    // code not listed below counts as none.
    const std::string code = GLB_upper_case(std::string(parameters.substr(at + 2, 2)));
    if (code == "VU")
        return threat::vulnerable;
    if (code == "EN")
        return threat::endangered;
    if (code == "CR")
        return threat::critical;
    if (code == "EX")
        return threat::extinct;
    return threat::none;
}

// Decides by species ID, by a letter in the raw distribution codes or by a status letter,
// depending on the edition number. Editions not listed take every species.
bool species_in_edition(int edition, int species_id, std::string_view distribution_codes,
                        std::string_view letters)
{
    switch (edition)
    {
    case 104:
        // Both ends of the range belong to the edition.
        return species_id >= 52000 && species_id <= 55500;
    case 111:
        return contains(distribution_codes, 'V');
    case 112:
        return contains(distribution_codes, 'C') || contains(distribution_codes, 'P');
    case 113:
        return contains(distribution_codes, 'M');
    case 114:
        return contains(letters, 'L');
    case 115:
        return species_id < 1000000;
    default:
        return true;
    }
}

// Builds the species of order 1 from their records. The edition number and the credited persons
// are looked up once in the constructor, so the people must be loaded before a reader is made.
class TSpeciesReader
{
  public:
    explicit TSpeciesReader(Tdata& data) : data_(data), edition_(GLB_edition().number)
    {
        // Stored from index 1 on, so that the number in a species record is the index itself.
        // Index 0 stays null, and the array has room for four fragments.
        for (std::size_t i = 0; i < GLB_credited_person_fragments.size(); ++i)
            credited_persons_[i + 1] = data.find_person(GLB_credited_person_fragments[i], 1);
    }

    void add_species(Tfamily& family, const TFields& fields) const
    {
        auto species = std::make_unique<Tspecies>();
        species->scientific_name = fields[1];
        species->folder_name = family.folder_name;
        // The IDs must be read before the distribution, since read_distribution tests the species
        // ID to decide whether the species is in the edition.
        read_ids(*species, fields[2]);
        const TStatusLine status = split_status_line(fields[3]);
        read_status(*species, status);
        read_distribution(*species, fields[4], status.letters);
        species->credited_person = credited_person(fields[5]);
        // The collection owns the species from here on and the local pointer is empty, so the
        // subspecies are added through the returned reference.
        Tspecies& added = data_.add_species(family, std::move(species));
        // Fields from 6 on name the subspecies, one each; the first empty field ends the list even
        // if others follow.
        for (int field = 6; field <= fields.count() && !fields[field].empty(); ++field)
            data_.add_subspecies(added, std::string(fields[field]));
    }

  private:
    // The field holds the species ID, a space and the unique ID: "4711 815" gives 4711 and 815.
    // Either one failing to convert is a fatal error, as both serve to identify the species.
    static void read_ids(Tspecies& species, std::string_view field)
    {
        const std::size_t space = field.find(' ');
        const std::string_view species_id = field.substr(0, space);
        const std::string_view unique_id =
            space == std::string_view::npos ? std::string_view() : field.substr(space + 1, 100);
        if (!whole_number(species_id, species.species_number[GLB_first_order]))
            GLB_fatal_error("Error occured when converting species ID!");
        if (!whole_number(unique_id, species.unique_id))
            GLB_fatal_error("Error occured when converting unique ID!");
        // Kept as text beside the number because place_species finds species by their key text.
        species.unique_id_text = unique_id;
    }

    void read_status(Tspecies& species, const TStatusLine& status) const
    {
        const auto [letters, parameters] = status;
        species.is_amphibian = contains(letters, 'A');
        species.is_reptile = contains(letters, 'R');
        species.is_mammal = contains(letters, 'M');
        species.has_small_picture = contains(letters, 'S');
        species.has_recordings = contains(letters, 'C');
        // Edition 104 has subspecies headings whether or not the letter is there. This line must
        // stay before the next, where headings cancel the letter "N".
        species.subspecies_headings = contains(letters, 'E') || edition_ == 104;
        species.no_subspecies_info = contains(letters, 'N') && !species.subspecies_headings;
        if (contains(letters, 'T'))
            species.threatened_status = threatened_status_from(parameters);
        // The letter "D" depends on the edition: in 111 it marks a country map, in 112 it is
        // ignored, and elsewhere the parameters name one or two distribution maps.
        if (contains(letters, 'D'))
        {
            if (edition_ == 111)
                species.has_country_map = true;
            else if (edition_ != 112)
                read_map_references(species, parameters);
        }
    }

    // Looks up each map by name, which is why the maps table has to be loaded first; an unknown
    // name is a fatal error.
    void read_map_references(Tspecies& species, std::string_view parameters) const
    {
        std::array<TMapReference, 2> references;
        const int count = parse_map_references(parameters, references);
        for (int i = 0; i < count; ++i)
        {
            Tmap_data* map = data_.find_map(references[static_cast<std::size_t>(i)].name);
            if (!map)
                GLB_fatal_error("Inconsistency in the file with scientific names: can't find map!");
            // References count from 0 but the species' maps from 1. parse_map_references has
            // already put the main one first, so it lands in [1].
            species.distribution_maps[static_cast<std::size_t>(i) + 1] = {
                references[static_cast<std::size_t>(i)].is_mask, map};
        }
        species.distribution_map_count = count;
    }

    void read_distribution(Tspecies& species, std::string_view codes,
                           std::string_view letters) const
    {
        // The scheme may be null, in which case the codes are not parsed. The edition test below
        // works on the raw code text and so does not need a scheme.
        species.distribution = create_area_scheme(edition_);
        if (species.distribution)
            species.distribution->parse_codes(codes, species.scientific_name, true);
        species.in_edition =
            species_in_edition(edition_, species.species_number[GLB_first_order], codes, letters);
    }

    // Accepts the numbers 1 to 4. An empty field, malformed text or a number outside that range
    // gives null without an error, so the credit is simply left out.
    Tperson* credited_person(std::string_view field) const
    {
        int number = 0;
        if (field.empty() || !whole_number(field, number) || number < 1 ||
            number >= static_cast<int>(credited_persons_.size()))
            return nullptr;
        return credited_persons_[static_cast<std::size_t>(number)];
    }

    Tdata& data_;
    int edition_;
    std::array<Tperson*, 5> credited_persons_{}; // 1..4
};

// --- syst_ord.txt.

// Sorts keeping equal elements in their order. A recording has only a few items, and
// std::stable_sort would get a buffer from the heap for each of the many recordings.
template <class T, class Less> void sort_stably(std::vector<T>& elements, Less less)
{
    // Up to this many elements are sorted in place by insertion, without a heap buffer.
    constexpr std::size_t few = 16;
    if (elements.size() > few)
    {
        std::stable_sort(elements.begin(), elements.end(), less);
        return;
    }
    for (std::size_t i = 1; i < elements.size(); ++i)
    {
        T element = elements[i];
        std::size_t j = i;
        // Moves larger elements up one place until the gap fits. Since less is strict, the loop
        // stops at an equal element, and that keeps equal ones in their order; testing "not
        // greater" instead would reverse them.
        for (; j > 0 && less(element, elements[j - 1]); --j)
            elements[j] = elements[j - 1];
        elements[j] = element;
    }
}

// Lays one alternative order over species and recordings that are already loaded. An object serves
// a single order and a single call of load(), since its families are moved out at the end.
class TOrderReader
{
  public:
    TOrderReader(Tdata& data, int order) : data_(data), order_(order) {}

    void load()
    {
        TDataReader& reader = data_.reader();
        reader.open_data_file(GLB_systematic_orders_file_name, true);
        // The sections are numbered one below the order: order 2 reads "1_FAMILIES" and
        // "1_SPECIES".
        const std::string prefix = std::to_string(order_ - 1) + "_";
        TFields fields;
        reader.read_section(prefix + "FAMILIES", true, table_limits::order_family_fields, fields);
        read_families(fields);
        reader.read_section(prefix + "SPECIES", true, table_limits::order_species_fields, fields);
        // The next three steps build on one another: placing the species shows which families stay
        // empty, installing drops those, and chaining the recordings sorts by the species numbers
        // set here.
        place_species(fields, reader.current_file_name());
        install_families();
        chain_recordings();
    }

  private:
    void read_families(const TFields& fields)
    {
        for (int i = 1; i <= fields.count(); ++i)
        {
            auto family = std::make_unique<Tfamily>();
            const std::string_view field = fields[i];
            // Split at the first comma, so a common name may contain commas: "Anatidae,Ducks,
            // Geese" gives "Anatidae" and "Ducks, Geese". A line without a comma is a common name
            // alone.
            const std::size_t comma = field.find(',');
            if (comma == std::string_view::npos)
                family->common_name = field;
            else
            {
                family->scientific_name = field.substr(0, comma);
                family->common_name = field.substr(comma + 1);
            }
            family->order = static_cast<std::uint8_t>(order_);
            families_.push_back(std::move(family));
        }
        // One flag per family, under the same index as in families_.
        removed_.assign(families_.size(), false);
    }

    // Each line holds a family number and a species key, as in "3,815". The lines are expected in
    // rising family order, because the walk through the families only goes forward.
    void place_species(const TFields& fields, const std::string& path)
    {
        // Clears the order in every species first. A null family then means "not placed yet",
        // which the test for species listed twice relies on, and species missing from the file
        // keep the number -1.
        for (const auto& species : data_.all_species())
        {
            species->species_number[order_] = -1;
            species->family_in_order[order_] = nullptr;
            species->next_in_order[order_] = nullptr;
        }
        // An index from 0 and the matching family number from 1; they advance together, so
        // current_number is current + 1 throughout.
        std::size_t current = 0;
        int current_number = 1;
        std::size_t placed = 0;
        for (int line = 0; line < fields.count() && !fields[line + 1].empty(); ++line)
        {
            const std::string_view field = fields[line + 1];
            const std::size_t comma = field.find(',');
            const std::string_view id =
                comma == std::string_view::npos ? std::string_view() : field.substr(comma + 1);
            // A line without a comma looks up an empty key; a key that finds no species skips the
            // line.
            Tspecies* species = data_.find_species_by_key(id);
            // A species listed twice keeps its first place: linking it again would cut the
            // chain it is already in.
            if (!species || species->family_in_order[order_])
                continue;
            int family_number = 0;
            if (!whole_number(field.substr(0, comma), family_number))
                GLB_fatal_error("Error in file \"" + path_as_text(path) +
                                "\": error converting family nr");
            // Steps on to the line's family and marks those passed without a species. Going from
            // family 1 to 3 tests families 1 and 2: if only family 1 has species, family 2 is
            // marked and family 3 becomes current.
            while (family_number > current_number && current < families_.size())
            {
                if (!families_[current]->first_species)
                    removed_[current] = true;
                ++current;
                ++current_number;
            }
            // Past the last family the species has no place in this order.
            if (current >= families_.size())
                continue;
            // The number is the line's position, not a count of placed species, so skipped lines
            // leave gaps: if the second of three lines is unknown, the others get 0 and 2.
            species->species_number[order_] = line;
            data_.link_species_in_order(order_, *families_[current], *species);
            ++placed;
        }
        // Each species is placed once at most: the order is complete when all of them were.
        data_.set_order_complete(order_, placed == data_.all_species().size());
    }

    // Moving the owning pointers leaves the Tfamily objects where they are, so the links the
    // species already have to them stay valid. Marked families are freed along with this reader.
    void install_families()
    {
        std::vector<std::unique_ptr<Tfamily>> kept;
        for (std::size_t i = 0; i < families_.size(); ++i)
            if (!removed_[i])
                kept.push_back(std::move(families_[i]));
        data_.set_families(order_, std::move(kept));
    }

    // Each recording's items in this order's species order; of items whose species have the
    // same number (species missing from the order) only the first stays.
    void chain_recordings()
    {
        // Declared outside the loop so that its memory is used again for the next recording.
        std::vector<Tcupaitem*> items;
        for (const auto& recording : data_.recordings())
        {
            items.clear();
            for (Tcupaitem* item = recording->first_item_in_order[GLB_first_order]; item;
                 item = item->next_in_recording[GLB_first_order])
                items.push_back(item);
            // An item without a species gets -1, the same number as a species missing from this
            // order, so both kinds fall into one group at the front.
            auto number = [&](const Tcupaitem* item)
            { return item->species ? item->species->species_number[order_] : -1; };
            sort_stably(items, [&](const Tcupaitem* a, const Tcupaitem* b)
                        { return number(a) < number(b); });
            // std::unique removes only neighbours, hence the sort before it. Numbers 7, -1, 3, -1
            // become -1, -1, 3, 7 and then -1, 3, 7; because the sort is stable, the -1 item that
            // stays is the earlier one in the order 1 chain.
            items.erase(std::unique(items.begin(), items.end(),
                                    [&](const Tcupaitem* a, const Tcupaitem* b)
                                    { return number(a) == number(b); }),
                        items.end());
            data_.set_recording_chain(order_, *recording, items);
        }
    }

    Tdata& data_;
    int order_;
    // Owns the families until install_families hands them to the collection; the species are
    // linked to them before that.
    std::vector<std::unique_ptr<Tfamily>> families_;
    std::vector<bool> removed_;
};

} // namespace

// Returns the number of references found, 0 to 2, with the main one first. For
// D('a',MapsSide,'b',MaskMain) the first ends before the comma after "Side", the second is a mask
// and the main one, and the two change places, so 'b' comes first. When there is no "D(" the array
// is left as the caller passed it.
int parse_map_references(std::string_view parameters, std::array<TMapReference, 2>& references)
{
    const std::size_t start = parameters.find("D(");
    if (start == std::string_view::npos)
        return 0;
    // One reference: quote, name, quote, separator, then "Mask" or 4 others, "Main" or 4 others.
    auto read_reference = [&](std::size_t position, TMapReference& reference)
    {
        if (position >= parameters.size())
            return parameters.size();
        // Whatever character comes first serves as the quote, and the name runs to its next
        // occurrence, or to the end of the text if there is none.
        const char quote = parameters[position];
        std::size_t name_end = parameters.find(quote, position + 1);
        if (name_end == std::string_view::npos)
            name_end = parameters.size();
        reference.name = parameters.substr(position + 1, name_end - position - 1);
        // Skips the closing quote and the separator. The position is limited to the text's length
        // because compare throws when it starts beyond the end; the length test for "Main" below
        // is there for the same reason.
        const std::size_t marks = std::min(name_end + 2, parameters.size());
        reference.is_mask = parameters.compare(marks, 4, "Mask") == 0;
        reference.is_main =
            marks + 4 <= parameters.size() && parameters.compare(marks + 4, 4, "Main") == 0;
        return std::min(marks + 8, parameters.size());
    };
    references = {};
    const std::size_t after_first = read_reference(start + 2, references[0]);
    // Only a comma right after the eight mark characters announces a second reference; anything
    // else, including text cut short, leaves one.
    if (after_first >= parameters.size() || parameters[after_first] != ',')
        return 1;
    read_reference(after_first + 1, references[1]);
    if (references[1].is_main)
        std::swap(references[0], references[1]);
    return 2;
}

// The field has fixed columns: eight characters for the first number, one mark, eight for the
// second, one mark. "00123456D00654321" gives 123456 with seconds, which is 20 degrees, 34 minutes
// and 56 seconds, and 654321 without, since its mark is missing. A missing or malformed number
// reads as 0.
void parse_coordinates(std::string_view field, int& first, bool& first_seconds, int& second,
                       bool& second_seconds)
{
    auto read = [&](std::size_t start, int& value, bool& seconds)
    {
        value = start < field.size() ? unchecked_number(field.substr(start, 8)) : 0;
        seconds = start + 8 < field.size() && field[start + 8] == 'D';
    };
    read(0, first, first_seconds);
    read(9, second, second_seconds);
}

void load_maps(Tdata& data)
{
    TDataReader& reader = data.reader();
    reader.open_data_file(GLB_maps_file_name, true);
    TFields fields;
    TRecordReader records(reader, table_limits::map_fields);
    while (records.next(fields))
    {
        auto map = std::make_unique<Tmap_data>();
        map->name = fields[1];
        map->number = unchecked_number(fields[2]);
        std::string numbers(fields[3]);
        // Each call takes the next number off the front of the text, so these four lines must keep
        // the file's order of west, east, north, south, which differs from the order of the fields
        // in Tmap_data.
        map->west_longitude = GLB_decimal_from_text(GLB_cut_first_item(numbers), 0);
        map->east_longitude = GLB_decimal_from_text(GLB_cut_first_item(numbers), 0);
        map->north_latitude = GLB_decimal_from_text(GLB_cut_first_item(numbers), 0);
        map->south_latitude = GLB_decimal_from_text(GLB_cut_first_item(numbers), 0);
        data.add_map(std::move(map));
    }
}

// Texts are stored as they stand in the file, without the tag conversion that species and locality
// texts get.
void load_people(Tdata& data)
{
    TDataReader& reader = data.reader();
    reader.open_data_file(GLB_people_file_name, true);
    TFields fields;
    TRecordReader records(reader, table_limits::person_fields);
    while (records.next(fields))
    {
        auto person = std::make_unique<Tperson>();
        person->name = fields[1];
        person->info_1 = fields[2];
        person->info_2 = fields[3];
        person->link = fields[4];
        data.add_person(std::move(person));
    }
}

// Joins two files by position: one gives scientific and folder names, the other the common names
// in the same family order. A family added to only one of them would shift the names of those
// after it.
void load_families(Tdata& data)
{
    TDataReader& reader = data.reader();
    TFields fields;
    reader.open_data_file(GLB_scientific_names_file_name, true);
    reader.read_section("FAMILIES", true, table_limits::family_name_fields, fields);
    std::vector<std::unique_ptr<Tfamily>> families;
    // Fields come in pairs counted from 1: family 2 takes fields 3 and 4. An odd field at the end
    // is ignored by the division.
    for (int k = 1; k <= fields.count() / 2; ++k)
    {
        auto family = std::make_unique<Tfamily>();
        family->scientific_name = fields[2 * k - 1];
        family->folder_name = fields[2 * k];
        families.push_back(std::move(family));
    }
    // From here the same fields object is filled from the second file, so everything needed from
    // the first must already be copied.
    reader.open_data_file(GLB_taxa_file_name, true);
    reader.read_section("FAMILIES", true, table_limits::family_common_name_fields, fields);
    for (std::size_t k = 0; k < families.size(); ++k)
        families[k]->common_name = fields[static_cast<int>(k) + 1];
    data.set_families(GLB_first_order, std::move(families));
}

// Works in two passes: the first creates the species from the names file, the second adds their
// texts from the taxa file, matched by position alone.
void load_species(Tdata& data)
{
    TDataReader& reader = data.reader();
    const TSpeciesReader species_reader(data);
    TFields fields;
    reader.open_data_file(GLB_scientific_names_file_name, true);
    // Records differ in length because each species lists its own number of subspecies.
    TRecordReader records(reader, table_limits::species_fields, TRecordFields::varying,
                          table_limits::max_species);
    int n = 1;
    for (Tfamily* family = data.first_family(GLB_first_order); family; family = family->next, ++n)
    {
        reader.read_section(species_section_name(n), true, table_limits::species_fields, fields);
        // Going on only while the reader stands at a record header keeps the loop inside this
        // family's section; a family without records gets no species.
        while (reader.current_line() == GLB_record_header && records.next(fields))
            species_reader.add_species(*family, fields);
    }

    reader.open_data_file(GLB_taxa_file_name, true);
    n = 1;
    for (Tfamily* family = data.first_family(GLB_first_order); family; family = family->next, ++n)
    {
        reader.read_section(species_section_name(n), true, table_limits::species_fields, fields);
        int field = 1;
        // Each species has four fields in a row, so the third one in the chain uses fields 9 to
        // 12. This holds only while the order 1 chain keeps the order in which the first pass
        // added the species.
        for (Tspecies* species = family->first_species; species;
             species = species->next_in_order[GLB_first_order], field += 4)
        {
            species->common_name = fields[field];
            species->other_names = tagged_text(fields[field + 1]);
            species->species_note = tagged_text(fields[field + 2]);
            species->distribution_text = tagged_text(fields[field + 3]);
        }
    }
}

void load_localities(Tdata& data)
{
    TDataReader& reader = data.reader();
    reader.open_data_file(GLB_localities_file_name, true);
    const TEdition& edition = GLB_edition();
    const bool hides_home_country =
        edition.number == 111 || edition.number == 113 || edition.number == 115;
    TFields fields;
    TRecordReader records(reader, table_limits::locality_fields);
    while (records.next(fields))
    {
        auto locality = std::make_unique<Tlocality>();
        locality->key = fields[1];
        locality->name = fields[2];
        locality->region = fields[3];
        // The country as the file spells it. The home-country test below compares this text and
        // not the localised name, so it is unaffected by the two replacements.
        const std::string_view country = fields[4];
        locality->country = country;
        if ((edition.spanish || edition.portuguese) && country == "Brazil")
            locality->country = "Brasil";
        // The byte FA is a small u with an acute accent in Windows-1252, the encoding of the
        // records' texts.
        if (edition.spanish && country == "Peru")
            locality->country = "Per\xFA";
        locality->remark = fields[5];
        locality->short_description = tagged_text(fields[6]);
        parse_coordinates(
            fields[7], locality->first_coordinate.value, locality->first_coordinate.seconds_given,
            locality->second_coordinate.value, locality->second_coordinate.seconds_given);
        locality->site_description = tagged_text(fields[9]);
        // False only when the edition is one of the three above and the country is given and
        // listed among its home countries; an empty country leaves it true.
        locality->shows_country =
            !(hides_home_country && !country.empty() &&
              std::find(edition.home_countries.begin(), edition.home_countries.end(), country) !=
                  edition.home_countries.end());
        data.add_locality(std::move(locality));
    }
    // Runs once after the loop, when all localities are in the collection.
    data.index_site_descriptions();
}

// Order 1 comes from load_families and load_species. Each further order gets a fresh reader, so no
// families or flags carry over from the one before.
void load_systematic_orders(Tdata& data)
{
    for (int order = 2; order <= GLB_last_order; ++order)
        TOrderReader(data, order).load();
}

} // namespace velmora
