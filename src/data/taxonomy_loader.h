#pragma once
// Loading the taxonomy tables of the disc: map frames, people, families and species in the
// collection's own order, their texts, the recording localities and the two alternative
// systematic orders. Every error in the tables ends the program with its message.

#include <array>
#include <string>
#include <string_view>

namespace velmora
{

class Tdata;

inline constexpr const char* GLB_maps_file_name = "mapsdata.txt";
inline constexpr const char* GLB_people_file_name = "people.txt";
inline constexpr const char* GLB_scientific_names_file_name = "names_sc.txt";
inline constexpr const char* GLB_taxa_file_name = "taxa.txt";
inline constexpr const char* GLB_localities_file_name = "locality.txt";
inline constexpr const char* GLB_systematic_orders_file_name = "syst_ord.txt";

// The persons that the credited-person numbers 1 to 4 of names_sc.txt stand for: the first
// person whose name contains the fragment (any letter case).
inline constexpr std::array<const char*, 4> GLB_credited_person_fragments{"TOLVEK", "ARDENHOLT",
                                                                          "MIRREN", "QUASTBERG"};

// Fields per record or section the tables may have; longer ones are cut there.
namespace table_limits
{
inline constexpr int map_fields = 3;
inline constexpr int person_fields = 4;
inline constexpr int family_name_fields = 600;        // names_sc.txt FAMILIES
inline constexpr int family_common_name_fields = 300; // taxa.txt FAMILIES
inline constexpr int species_fields = 1600;
inline constexpr int locality_fields = 9;
inline constexpr int order_family_fields = 300;
inline constexpr int order_species_fields = 5000;
// Species in all families together: collections have up to 300 families of up to 400 species;
// more records than this are a damaged table.
inline constexpr int max_species = 400'000;
} // namespace table_limits

// mapsdata.txt.
void load_maps(Tdata& data);
// people.txt; the first person becomes the default person.
void load_people(Tdata& data);
// names_sc.txt and taxa.txt, section FAMILIES: the families of order 1.
void load_families(Tdata& data);
// names_sc.txt: the species of every family, then their texts from taxa.txt.
void load_species(Tdata& data);
// locality.txt, then the index of localities with a site description.
void load_localities(Tdata& data);
// syst_ord.txt: the families and species of orders 2 and 3 and the recordings' item chains in
// those orders.
void load_systematic_orders(Tdata& data);

// Parts of the tables' fields, exposed for tests and the demo generator.
// "Mask"/"Main" distribution map references of a names_sc.txt status line's parameters.
struct TMapReference
{
    std::string name;
    bool is_mask = false;
    bool is_main = false;
};
// Reads the one or two references after "D(" (none when there is no "D(").
int parse_map_references(std::string_view parameters, std::array<TMapReference, 2>& references);
// locality.txt field 7: two 9-character coordinates.
void parse_coordinates(std::string_view field, int& first, bool& first_seconds, int& second,
                       bool& second_seconds);

} // namespace velmora
