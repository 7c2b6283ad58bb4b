// Building the description of the demo collection: who recorded, where, which families and
// species, their recordings and pictures, the audio CDs and the two alternative orders. Every
// choice comes from a random source seeded per thing, so the collection is the same on every
// run; the first species of the collection are then given the features the species list must
// be able to show, so a small collection shows each of them.

#include "areas/area_westrel.h"
#include "areas/map_choice.h"
#include "writers/demo_collection.h"
#include "writers/demo_collection_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace velmora::demo
{

namespace
{

// What each random source is seeded for.
enum TRandomKind : std::uint64_t
{
    random_family = 1,
    random_species = 2,
    random_locality = 3,
    random_recording = 4,
    random_heard = 5,
};

constexpr int first_species_id = 52001;    // inside the range of edition 104
constexpr int last_species_id_104 = 55500; // edition 104 lists species IDs up to this one
constexpr int first_unique_id = 10001;
constexpr int first_cd_disc_number = 9001;
constexpr int max_cd_species = 100; // species whose recordings are stretches of audio CDs
constexpr int stretches_per_track = 3;
constexpr int tracks_per_cd = 20;
constexpr int max_order_entries = 5000;   // fields of a syst_ord.txt species section
constexpr int unknown_unique_id = 999001; // a species of another edition in syst_ord.txt

// The places the collection was recorded in.
struct TGeography
{
    std::string word; // "Veradine"
    std::vector<std::string> home_countries;
    std::vector<std::string> foreign_countries;
    double west = 0;
    double east = 0;
    double north = 0;
    double south = 0;
};

std::string padded(int value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

double rounded(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// The word of the title that names the edition's land: "Calls of the Veradine Hills" gives
// "Veradine".
std::string title_word(const std::string& title)
{
    for (const char* lead : {"of the ", "The "})
    {
        const auto at = title.find(lead);
        if (at == std::string::npos)
            continue;
        const auto start = at + std::string(lead).size();
        const auto end = title.find(' ', start);
        return title.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return "Demo";
}

struct TBox
{
    double west = 0;
    double east = 0;
    double north = 0;
    double south = 0;
};

// The middle of a map's frame, at most about twelve by ten degrees.
TBox middle_of(const TMapRecord& map)
{
    const double width = rounded(std::min(12.25, (map.east - map.west) * 0.6));
    const double height = rounded(std::min(10.5, (map.north - map.south) * 0.6));
    TBox box;
    box.west = rounded((map.west + map.east - width) / 2);
    box.east = rounded(box.west + width);
    box.north = rounded((map.north + map.south + height) / 2);
    box.south = rounded(box.north - height);
    return box;
}

bool inside(const TBox& box, const TMapRecord& map)
{
    return box.west >= map.west && box.east <= map.east && box.south >= map.south &&
           box.north <= map.north;
}

TGeography geography_for(const TEdition& edition)
{
    TGeography geography;
    geography.word = title_word(edition.english_title);
    if (edition.number == 101)
    {
        // The scheme's names of its home countries, in the language of this collection (the
        // scheme takes it from the running edition).
        const TEdition running = GLB_edition();
        GLB_set_edition(edition);
        for (int area = TWestrelArea::home_country_1; area <= TWestrelArea::home_country_3; ++area)
            geography.home_countries.push_back(TWestrelArea::display_name(area));
        GLB_set_edition(running);
    }
    for (const std::string& country : edition.home_countries)
        if (!country.empty())
            geography.home_countries.push_back(country);
    if (geography.home_countries.empty())
        geography.home_countries = {geography.word + "land", "Marnovia"};
    geography.foreign_countries = {"Estrelia", "Karvonia"};
    // The land lies inside the edition's main map, so that its localities get markers.
    TMapQuestion question;
    question.edition = edition.number;
    const TBox land = middle_of(map_record(choose_main_map(question)));
    geography.west = land.west;
    geography.east = land.east;
    geography.north = land.north;
    geography.south = land.south;
    return geography;
}

std::vector<TDemoPerson> make_persons()
{
    const std::string site = "https://www.quenlow-sounds.example/people/";
    // Persons 2 to 5 are the ones the credited-person numbers 1 to 4 stand for.
    return {
        {"Oren Halvard", "Sound archive of the Quenlow series, 12 Harbour Lane, Ostmar",
         "Editor of the collection", site + "halvard.htm"},
        {"Jaro Tolvek", "Frog station, Lake Vell", "Phone 0555 21 77", site + "tolvek.htm"},
        {"Edda Ardenholt", "Quenlow Sounds, 4 Mill Street, Tamsel", "Author of the species texts",
         "mailto:edda.ardenholt@quenlow-sounds.example"},
        {"Sander Mirren", "Field guides' hut, Cerro Tarrow", "Ask at the frog station", ""},
        {"Lina Quastberg", "Photo studio, 9 Birch Road, Palandra", "Prints on request",
         site + "quastberg.htm"},
        {"Maren Quist", "Owl house, Vell", "Phone 0555 30 12", site + "quist.htm"},
        {"Teodor Vallin", "River camp, Ostmar", "", ""},
        {"Sunniva Ekholm", "Macro studio, Borvania", "Prints on request", "www.ekholm.example"},
        {"Ines Calloway", "Canopy tower, Tamsel Forest", "", ""},
        {"Felix Strand", "", "", "felix.strand@quenlow-sounds.example"},
    };
}

const std::vector<std::string>& recordists()
{
    static const std::vector<std::string> names{"Jaro Tolvek",   "Edda Ardenholt", "Maren Quist",
                                                "Teodor Vallin", "Ines Calloway",  "Felix Strand",
                                                "Oren Halvard"};
    return names;
}

const std::vector<std::string>& photographers()
{
    static const std::vector<std::string> names{"Lina Quastberg", "Sunniva Ekholm", "Felix Strand",
                                                "Sander Mirren"};
    return names;
}

// The map frames: the whole land, its north and south halves and its west half. The number of
// a frame picks the program's main map in some editions; a frame lies on the land when that
// map shows the land and in the middle of that map otherwise, so that its drawing is seen.
std::vector<TDemoMap> make_maps(const TGeography& geography, int edition)
{
    const auto box_for = [&](int number)
    {
        TMapQuestion question;
        question.edition = edition;
        question.map_number = number;
        const TMapRecord& map = map_record(choose_main_map(question));
        const TBox land{geography.west, geography.east, geography.north, geography.south};
        return inside(land, map) ? land : middle_of(map);
    };
    const auto middle = [](const TBox& box) { return rounded((box.north + box.south) / 2); };
    const auto centre = [](const TBox& box) { return rounded((box.west + box.east) / 2); };
    const TBox whole = box_for(1);
    const TBox north = box_for(2);
    const TBox south = box_for(3);
    const TBox west = box_for(4);
    return {
        {geography.word + " whole land", 1, whole.west, whole.east, whole.north, whole.south},
        {geography.word + " north", 2, north.west, north.east, north.north, middle(north)},
        {geography.word + " south", 3, south.west, south.east, middle(south), south.south},
        {geography.word + " west mask", 4, west.west, centre(west), west.north, west.south},
    };
}

int coordinate_value(double degrees, TDemoRandom& random, bool seconds)
{
    const int sign = degrees < 0 ? -1 : 1;
    const int whole = static_cast<int>(std::fabs(degrees));
    const int minutes = random.between(0, 59);
    const int secs = seconds ? random.between(0, 59) : 0;
    return sign * (whole * 6000 + minutes * 100 + secs);
}

const std::vector<std::string> short_descriptions{
    "Dry forest on <B>limestone</B> ridges.",
    "Reed beds along a slow river; best at <I>dawn</I>.",
    "Cloud forest with many epiphytes.\nReached on foot only.",
    "Flooded grassland, wet from <I>May</I> to <I>October</I>.",
    "Old plantation edge near the <U>ranger station</U>.",
    "",
};

std::vector<TDemoLocality> make_localities(const TDemoOptions& options, const TGeography& land)
{
    const int count = std::min(600, std::max(14, options.families * 3));
    std::string prefix = land.word.substr(0, 3);
    for (char& c : prefix)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    std::vector<TDemoLocality> localities;
    // The first locality stands for recordings whose place is unknown.
    localities.push_back(
        {prefix + "-0000", "ZERO LOCATION", "", "", "", "", 0, false, 0, false, ""});
    for (int n = 1; n < count; ++n)
    {
        TDemoRandom random = random_for(options.seed, random_locality, static_cast<unsigned>(n));
        TDemoLocality locality;
        locality.key = prefix + "-" + padded(n, 4);
        locality.name = n == 3 ? "R\xEDo Celeste" : place_name(random) + " " + std::to_string(n);
        locality.region = n % 5 == 4 ? "" : region_name(random);
        const bool foreign = n % 7 == 6;
        locality.country =
            foreign ? random.pick(land.foreign_countries)
                    : land.home_countries[static_cast<std::size_t>(n) % land.home_countries.size()];
        locality.remark =
            n % 4 == 1 ? "Km " + std::to_string(random.between(3, 90)) + " on the coast road." : "";
        locality.short_description = random.pick(short_descriptions);
        if (n != 2) // the second locality has no position
        {
            const double latitude =
                land.south + (land.north - land.south) * random.between(0, 1000) / 1000.0;
            const double longitude =
                land.west + (land.east - land.west) * random.between(0, 1000) / 1000.0;
            locality.first_seconds = random.chance(50);
            locality.first_coordinate = coordinate_value(latitude, random, locality.first_seconds);
            locality.second_seconds = random.chance(50);
            locality.second_coordinate =
                coordinate_value(longitude, random, locality.second_seconds);
        }
        if (n == 4)
            locality.site_description = "sites.htm#" + locality.key;
        else if (n % 3 == 1)
            locality.site_description = "site" + padded(n, 4) + ".htm";
        localities.push_back(locality);
    }
    return localities;
}

// The animal group of the family at index i of n families: birds first, then a mammal and a
// reptile family in collections of six or more families, then frogs (a third of them).
int family_group(int i, int n)
{
    const int frogs = std::max(n >= 2 ? 1 : 0, n / 3);
    const int mammals = n >= 6 ? 1 : 0;
    const int reptiles = n >= 7 ? 1 : 0;
    const int birds = n - frogs - mammals - reptiles;
    if (i < birds)
        return demo_bird;
    if (i < birds + mammals)
        return demo_mammal;
    if (i < birds + mammals + reptiles)
        return demo_reptile;
    return demo_amphibian;
}

std::string english_family_name(const std::string& noun, int group)
{
    if (group == demo_amphibian)
        return noun + "s and allies";
    return noun + "s";
}

// Distribution codes of a species in the edition's scheme (or the letters the edition's
// membership rule reads).
enum class TRange
{
    home_only,    // one home area: endemic
    widespread,   // home and other areas
    outside_only, // only outside the areas a window can select
    other_edition // not in this edition
};

std::string join_codes(const std::vector<std::string>& codes)
{
    std::string text;
    for (const std::string& code : codes)
        text += (text.empty() ? "" : "-") + code;
    return text;
}

std::vector<std::string> distinct_codes(TDemoRandom& random, const std::vector<std::string>& pool,
                                        int count)
{
    std::vector<std::string> chosen;
    while (static_cast<int>(chosen.size()) < count)
    {
        const std::string& code = random.pick(pool);
        if (std::find(chosen.begin(), chosen.end(), code) == chosen.end())
            chosen.push_back(code);
    }
    return chosen;
}

std::string westrel_codes(TDemoRandom& random, TRange range)
{
    const std::vector<std::string> home{"PE", "BO", "PA"};
    const std::vector<std::string> others{"ME", "GA", "ES", "BE", "HO", "NI", "CR", "PN", "VE",
                                          "TR", "GU", "CO", "EC", "BR", "AR", "UR", "CH"};
    switch (range)
    {
    case TRange::home_only:
        return random.pick(home);
    case TRange::outside_only:
        return "BR-AR";
    default:
    {
        std::vector<std::string> codes = distinct_codes(random, home, random.between(1, 2));
        const auto more = distinct_codes(random, others, random.between(1, 3));
        codes.insert(codes.end(), more.begin(), more.end());
        if (random.chance(30))
            codes.push_back("OT");
        return join_codes(codes);
    }
    }
}

std::string eastrel_codes(TDemoRandom& random, TRange range)
{
    const std::vector<std::string> selectable{"IN", "SR", "NE", "BU", "TH", "IC", "MA", "SI",
                                              "BO", "SU", "JA", "BA", "CH", "HK", "TA", "PH"};
    const std::vector<std::string> all{"IN", "SR", "NE", "BU", "TH", "IC", "MA", "SI", "BO", "SU",
                                       "JA", "BA", "LE", "SW", "HA", "MO", "CH", "HK", "TA", "PH"};
    switch (range)
    {
    case TRange::home_only:
        return random.pick(selectable);
    case TRange::outside_only:
        return "LE-SW"; // areas no window selects
    default:
        return join_codes(distinct_codes(random, all, random.between(2, 4)));
    }
}

std::string distribution_codes(int edition, TDemoRandom& random, TRange range)
{
    // Country scheme editions: the edition letter means "in the country", an "O" "outside".
    auto country = [range](const std::string& letter, const std::string& other)
    {
        switch (range)
        {
        case TRange::home_only:
            return letter;
        case TRange::other_edition:
            return other;
        default:
            return letter + "-O";
        }
    };
    switch (edition)
    {
    case 101:
        return westrel_codes(random, range);
    case 106:
        return eastrel_codes(random, range);
    case 111:
        return country("V", "O");
    case 112:
        return range == TRange::other_edition ? "X" : range == TRange::home_only ? "C" : "C-P";
    case 113:
        return country("M", "CO-PE");
    case 114:
        return country("B", "B");
    case 115:
        return country("E", "E-O");
    default:
        return "";
    }
}

// Whether the edition decides membership from the data (so a species can be left out).
bool edition_selects_species(int edition)
{
    return edition == 104 || (edition >= 111 && edition <= 115);
}

bool uses_map_references(int edition)
{
    return edition != 111 && edition != 112;
}

const std::vector<std::string> species_notes{
    "",
    "",
    "Often heard, rarely seen.",
    "Sings mainly at <I>night</I>.",
    "Males call from <B>exposed perches</B>.\nFemales answer with a short rattle.",
    "Formerly lumped with a close relative.",
};
const std::vector<std::string> distribution_texts{
    "Widespread in the lowlands.",
    "<I>Endemic</I> to the higher ridges.",
    "Local along rivers; see the map.",
    "Wet forest up to <B>1800 m</B>.",
};
const std::vector<std::string> item_notes{
    "Typical song of a male.", "Alarm calls at a nest.",
    "Duet of a pair.",         "Chorus at a <I>breeding</I> pond.",
    "Flight calls overhead.",  "Song from a <B>territorial</B> bird after rain.",
};
const std::vector<std::string> short_notes{"song", "calls", "<I>distant</I> song", "chorus",
                                           "alarm"};
const std::vector<std::string> recording_texts{
    "Recorded at <I>dawn</I> from a hide.",
    "Wind noise in the second half.",
    "Answering playback of its own song.",
    "Several birds at a fruiting tree.\nA frog calls near the end.",
    "Recorded with a <B>parabolic</B> reflector.",
};
const std::vector<std::string> captions{
    "Adult male.",
    "Adult female at the nest.",
    "Calling male, <I>breeding</I> season.",
    "Juvenile.",
    "Habitat of the species near <U>Rio Celeste</U>.",
};

// One of the species' subspecies names, as a statement names it.
std::string subspecies_statement(TDemoRandom& random, const TDemoSpecies& species, bool& probable)
{
    probable = false;
    if (species.subspecies.empty() || !random.chance(70))
        return "";
    probable = random.chance(20);
    return random.pick(species.subspecies);
}

int random_date(TDemoRandom& random)
{
    const int years[] = {86, 89, 92, 95, 98, 99, 0, 1, 3, 5, 8, 10, 12};
    const int year = years[random.between(0, 12)];
    return random.between(1, 28) * 10000 + random.between(1, 12) * 100 + year;
}

int random_time(TDemoRandom& random)
{
    return random.between(4, 21) * 100 + random.between(0, 59);
}

// How many recordings a species gets.
int own_recording_count(TDemoRandom& random)
{
    const int roll = random.between(0, 99);
    return roll < 15 ? 0 : roll < 45 ? 1 : roll < 70 ? 2 : roll < 90 ? 3 : random.between(4, 5);
}

// Tape number, tape letter, the cut number in four digits, the cut letter unless blank.
std::string recording_id_of(const TDemoRecording& recording)
{
    std::string id = std::to_string(recording.tape_number) + recording.tape_letter +
                     padded(recording.cut_number, 4);
    if (recording.cut_letter != ' ')
        id += recording.cut_letter;
    return id;
}

// Hands out recording IDs: one tape per family for sound files, one numbered disc per audio CD
// for stretches of its tracks.
class TRecordingNumbers
{
  public:
    void start_family(int family_index)
    {
        tape_ = 1 + 3 * family_index;
        // Some tapes start high, so cut numbers of three digits occur in small collections too.
        next_cut_ = 1 + (family_index % 3) * 48;
        previous_cut_ = 0;
    }

    // A sound file; part_b makes it the second part of the previous cut.
    void next_file(TDemoRecording& recording, bool part_b)
    {
        recording.tape_number = tape_;
        recording.tape_letter = 'A';
        if (part_b && previous_cut_ > 0)
        {
            recording.cut_number = previous_cut_;
            recording.cut_letter = 'b';
            previous_cut_ = 0;
        }
        else
        {
            recording.cut_number = next_cut_++;
            recording.cut_letter = ' ';
            previous_cut_ = recording.cut_number;
        }
        recording.is_file = true;
        recording.sound_file_kind = file_count_++ % 8;
        recording.id = recording_id_of(recording);
    }

    // The next stretch of an audio-CD track; two CDs are filled in turn, then the next two.
    void next_stretch(TDemoRecording& recording, std::vector<TDemoAudioCD>& cds,
                      TDemoRandom& random)
    {
        const int cd_index = stretch_count_ % 2 + 2 * (stretch_count_ / (2 * stretches_per_cd));
        ++stretch_count_;
        while (static_cast<int>(cds.size()) <= cd_index)
        {
            TDemoAudioCD cd;
            cd.disc_number = first_cd_disc_number + static_cast<int>(cds.size());
            cds.push_back(cd);
        }
        TDemoAudioCD& cd = cds[static_cast<std::size_t>(cd_index)];
        const int used = cd_stretches_[cd.disc_number]++;
        const int track = 1 + used / stretches_per_track;
        if (static_cast<int>(cd.track_seconds.size()) < track)
            cd.track_seconds.push_back(0);
        const int offset_tenths = cd.track_seconds.back() * 10;
        const int length_tenths = random.between(30, 200); // short calls keep the CDs small
        cd.track_seconds.back() += (length_tenths + 9) / 10 + 2;

        recording.is_file = false;
        recording.tape_number = cd.disc_number;
        recording.tape_letter = 'A';
        recording.cut_number = used + 1;
        recording.cut_letter = ' ';
        recording.cd_track = track;
        // The first stretch of every other track is written without its (zero) offset.
        recording.cd_offset_tenths = offset_tenths == 0 && track % 2 == 1 ? -1 : offset_tenths;
        recording.cd_length_tenths = length_tenths;
        recording.id = recording_id_of(recording);
    }

  private:
    static constexpr int stretches_per_cd = stretches_per_track * tracks_per_cd;

    int tape_ = 1;
    int next_cut_ = 1;
    int previous_cut_ = 0;
    int file_count_ = 0;
    int stretch_count_ = 0;
    std::map<int, int> cd_stretches_;
};

TDemoItem make_own_item(TDemoRandom& random, const TDemoSpecies& species,
                        const std::string& recording_id)
{
    TDemoItem item;
    item.recording_id = recording_id;
    item.is_own = true;
    const char qualities[] = {'A', 'A', 'A', 'B', 'B', 'X', ' ', 'C'};
    item.quality = qualities[random.between(0, 7)];
    const int roll = random.between(0, 99);
    if (roll < 10)
        item.percentage_unknown = true;
    else if (roll < 30)
        item.percentage = random.between(50, 95);
    item.subspecies = subspecies_statement(random, species, item.probable);
    item.short_note = random.chance(30) ? random.pick(short_notes) : "";
    item.note = random.chance(50) ? random.pick(item_notes) : "";
    item.note_continued = random.chance(20) ? "Background: a <I>stream</I>." : "";
    return item;
}

void fill_recording(TDemoRandom& random, TDemoRecording& recording,
                    const std::vector<TDemoLocality>& localities)
{
    // Short calls: the demo disc holds a sound file of this length for every one.
    recording.length_seconds = recording.is_file ? random.between(3, 20) : 0;
    recording.time_of_day = random.chance(75) ? random_time(random) : -1;
    recording.date = random.chance(85) ? random_date(random) : -1;
    const int last = static_cast<int>(localities.size()) - 1;
    const std::size_t locality =
        random.chance(5) ? 0 : static_cast<std::size_t>(random.between(1, last));
    recording.locality_key = localities[locality].key;
    recording.recordist = random.chance(90) ? random.pick(recordists()) : "";
    recording.text_1 = random.chance(40) ? random.pick(recording_texts) : "";
    recording.text_2 = random.chance(20) ? random.pick(recording_texts) : "";
}

// Names the CDs once their stretches are known; every other one is on the disc as files.
void describe_audio_cds(std::vector<TDemoAudioCD>& cds, const TEdition& edition,
                        const TGeography& land)
{
    for (std::size_t i = 0; i < cds.size(); ++i)
    {
        TDemoAudioCD& cd = cds[i];
        const std::string number = std::to_string(i + 1);
        cd.label = land.word + " sounds CD " + number;
        cd.title = edition.english_title + ", audio CD " + number;
        if (i % 2 == 0)
            cd.web_address =
                "https://www.quenlow-sounds.example/cds/" + land.word + "-" + number + ".htm";
        cd.on_disc = i % 2 == 0;
        cd.folder_name = "CD" + number;
    }
}

// What a species gets beyond its names: how many pictures and recordings, and from where.
struct TSpeciesPlan
{
    int pictures = 0;
    int recordings = 0;
    bool from_audio_cd = false;
    TRange range = TRange::widespread;
};

TDemoSpecies make_species(TDemoRandom& random, const TEdition& edition, int global_index,
                          const std::string& genus, const std::string& noun, int group,
                          const std::vector<TDemoMap>& maps)
{
    TDemoSpecies species;
    const std::string epithet = latin_epithet(random);
    species.scientific_name = genus + " " + epithet;
    species.common_name = english_adjective(random) + " " + noun;
    if (random.chance(30))
        species.other_names =
            "Also called <I>" + capitalised(latin_epithet(random)) + "</I> " + noun;
    species.species_note = random.pick(species_notes);
    species.distribution_text = random.pick(distribution_texts);
    species.species_id = first_species_id + global_index;
    species.unique_id = first_unique_id + 3 * global_index;
    species.animal_group = group;

    const int subspecies_roll = random.between(0, 99);
    const int subspecies_count = subspecies_roll < 55   ? 0
                                 : subspecies_roll < 75 ? 2
                                 : subspecies_roll < 90 ? 3
                                                        : 4;
    for (int i = 0; i < subspecies_count; ++i)
        species.subspecies.push_back(i == 0 ? epithet : latin_epithet(random));
    if (!species.subspecies.empty())
    {
        species.subspecies_headings = random.chance(50);
        species.no_subspecies_info = !species.subspecies_headings && random.chance(30);
    }

    const int threat_roll = random.between(0, 99);
    species.threatened_status = threat_roll < 5    ? 1
                                : threat_roll < 8  ? 2
                                : threat_roll < 10 ? 3
                                : threat_roll < 12 ? 4
                                                   : 0;

    if (uses_map_references(edition.number) && random.chance(75))
    {
        const bool two = random.chance(30);
        species.map_references.push_back(
            {maps[static_cast<std::size_t>(random.between(0, 2))].name, random.chance(70), true});
        if (two)
        {
            species.map_references.push_back({maps[3].name, true, false});
            if (random.chance(30)) // the main frame written second
                std::swap(species.map_references[0], species.map_references[1]);
        }
    }
    species.has_country_map = edition.number == 111 && random.chance(75);
    species.credited_person = random.chance(15) ? random.between(1, 4) : 0;
    return species;
}

TSpeciesPlan random_plan(TDemoRandom& random, int global_index, int& cd_species)
{
    TSpeciesPlan plan;
    const int picture_roll = random.between(0, 99);
    plan.pictures = picture_roll < 35 ? 0 : picture_roll < 70 ? 1 : picture_roll < 90 ? 2 : 3;
    plan.recordings = own_recording_count(random);
    if (global_index % 7 == 3 && cd_species < max_cd_species)
    {
        plan.from_audio_cd = true;
        plan.recordings = std::max(plan.recordings, 1);
        ++cd_species;
    }
    plan.range = random.chance(30) ? TRange::home_only : TRange::widespread;
    return plan;
}

// The features the species list can show, given to the first species of the collection so
// that even a small collection has each of them; the others are left to chance.
void give_showcase_features(TDemoSpecies& s, TSpeciesPlan& plan, int global_index,
                            const TEdition& edition, const std::vector<TDemoMap>& maps)
{
    switch (global_index)
    {
    case 0:
        // Subspecies headings with an undescribed and an unnamed form, a vulnerable status
        // written in lower case, two map frames of which the second is the main one.
        s.subspecies = {s.subspecies.empty() ? std::string("typicus") : s.subspecies[0],
                        "orientalis", "undescribed taxon", "unnamed form"};
        s.subspecies_headings = true;
        s.no_subspecies_info = false;
        s.threatened_status = 1;
        s.threat_code = "vu";
        s.credited_person = 1;
        s.species_note = "Two song types:\n<B>A</B> rising, <B>B</B> falling.";
        s.other_names = "Also called <I>Veilbird</I>";
        if (uses_map_references(edition.number))
            s.map_references = {{maps[3].name, true, false}, {maps[0].name, false, true}};
        plan.pictures = 3;
        plan.recordings = 4;
        plan.from_audio_cd = false;
        plan.range = TRange::home_only;
        break;
    case 1: // pictures, no recordings
        plan.pictures = 2;
        plan.recordings = 0;
        s.threatened_status = 4;
        break;
    case 2: // neither pictures nor recordings: listed only where all species are shown
        plan.pictures = 0;
        plan.recordings = 0;
        s.credited_person = 2;
        break;
    case 3: // stretches of audio CDs
        plan.recordings = 2;
        plan.from_audio_cd = true;
        break;
    case 4: // subspecies, but the recordings say nothing about them
        if (s.subspecies.empty())
            s.subspecies = {"borealis", "australis"};
        s.subspecies_headings = false;
        s.no_subspecies_info = true;
        s.threatened_status = 2;
        plan.recordings = std::max(plan.recordings, 2);
        break;
    case 5: // subspecies named in the recordings' texts
        if (s.subspecies.empty())
            s.subspecies = {"minor", "insularis"};
        s.subspecies_headings = false;
        s.no_subspecies_info = false;
        s.threatened_status = 3;
        s.credited_person = 3;
        plan.recordings = std::max(plan.recordings, 3);
        break;
    case 6: // marked as having subspecies, none known: the list calls it monotypic
        s.subspecies.clear();
        s.subspecies_headings = true;
        s.no_subspecies_info = false;
        s.credited_person = 4;
        break;
    case 7: // found only outside the areas a window can select
        if (edition.number == 101 || edition.number == 106)
            plan.range = TRange::outside_only;
        break;
    default:
        break;
    }
}

void add_pictures(TDemoRandom& random, TDemoSpecies& species, int count,
                  const std::vector<TDemoLocality>& localities)
{
    for (int i = 0; i < count; ++i)
    {
        TDemoPicture picture;
        picture.subspecies = subspecies_statement(random, species, picture.probable);
        picture.photographer = random.chance(90) ? random.pick(photographers()) : "";
        picture.date = random.chance(70) ? random_date(random) : -1;
        if (random.chance(60))
            picture.locality_key = localities[static_cast<std::size_t>(random.between(
                                                  1, static_cast<int>(localities.size()) - 1))]
                                       .key;
        picture.in_slide_show = random.chance(85);
        picture.caption = random.chance(60) ? random.pick(captions) : "";
        species.pictures.push_back(picture);
    }
    species.has_small_picture = count > 0 ? random.chance(90) : random.chance(10);
}

// The showcase species' pictures: with and without slide show, with subspecies statements.
void showcase_pictures(TDemoSpecies& species, int global_index)
{
    if (global_index == 0)
    {
        species.pictures[0].subspecies = species.subspecies[0];
        species.pictures[0].probable = false;
        species.pictures[1].subspecies = "unnamed form";
        species.pictures[1].probable = true;
        species.pictures[1].in_slide_show = false;
        species.pictures[2].subspecies = "undescribed taxon"; // a heading without recordings
        species.pictures[2].probable = false;
        species.has_small_picture = true;
    }
    else if (global_index == 1)
    {
        species.pictures[0].in_slide_show = true;
        species.pictures[1].in_slide_show = false;
        species.has_small_picture = true;
    }
    else if (global_index == 2)
        species.has_small_picture = false;
}

void add_own_recordings(TDemoRandom& random, TDemoSpecies& species, const TSpeciesPlan& plan,
                        int global_index, TRecordingNumbers& numbers, TDemoCollection& collection)
{
    for (int i = 0; i < plan.recordings; ++i)
    {
        TDemoRecording recording;
        if (plan.from_audio_cd)
            numbers.next_stretch(recording, collection.audio_cds, random);
        else
            numbers.next_file(recording, random.chance(10));
        fill_recording(random, recording, collection.localities);
        recording.species_unique_id = species.unique_id;
        species.items.push_back(make_own_item(random, species, recording.id));
        collection.recordings.push_back(recording);
    }
    const std::size_t first =
        collection.recordings.size() - static_cast<std::size_t>(plan.recordings);
    if (global_index == 0)
    {
        // Two groups of recordings that belong together; every quality class; every way of
        // giving a percentage; a probable subspecies; the length estimated for want of one; a
        // recording whose place is not known.
        const char qualities[] = {'A', 'B', 'X', ' '};
        for (std::size_t i = 0; i < 4; ++i)
        {
            collection.recordings[first + i].group_number = i < 2 ? 1 : 2;
            TDemoItem& item = species.items[i];
            item.quality = qualities[i];
            item.percentage = i == 2 ? 60 : 100;
            item.percentage_unknown = i == 1;
            item.subspecies = species.subspecies[i < 2 ? 0 : 1];
            item.probable = i == 3;
            item.note = i == 0 ? "Song of a <B>male</B> at dawn." : item.note;
            item.note_continued = i == 0 ? "Answered by a second bird." : item.note_continued;
        }
        collection.recordings[first].length_seconds = 0;
        collection.recordings[first + 3].locality_key = collection.localities.front().key;
        // A tape letter left blank.
        TDemoRecording& blank = collection.recordings[first + 1];
        blank.tape_letter = ' ';
        blank.cut_letter = 'b';
        blank.id = recording_id_of(blank);
        species.items[1].recording_id = blank.id;
        collection.recordings[first].text_1 = "Recorded at <I>dawn</I> from a hide.";
    }
    else if (plan.recordings >= 3 && random.chance(50))
    {
        collection.recordings[first].group_number = 1;
        collection.recordings[first + 1].group_number = 1;
    }
}

TDemoItem make_heard_item(TDemoRandom& random, const TDemoSpecies& species,
                          const std::string& recording_id)
{
    TDemoItem item;
    item.recording_id = recording_id;
    item.is_own = false;
    item.quality = random.chance(60) ? ' ' : 'B';
    if (random.chance(50))
        item.percentage = random.between(5, 40);
    item.subspecies = subspecies_statement(random, species, item.probable);
    item.short_note = random.chance(40) ? random.pick(short_notes) : "";
    item.note = random.chance(20) ? "Calls in the background." : "";
    return item;
}

// Other species heard in the recordings: species of the same family, or of the next one. The
// items follow the species' own items.
void add_heard_items(TDemoCollection& collection, std::uint32_t seed)
{
    std::vector<TDemoSpecies*> all;
    std::map<int, std::size_t> position_of;
    for (TDemoFamily& family : collection.families)
        for (TDemoSpecies& species : family.species)
        {
            position_of[species.unique_id] = all.size();
            all.push_back(&species);
        }
    const TDemoSpecies* quiet = all.size() > 2 ? all[2] : nullptr; // the showcase species
    for (std::size_t r = 0; r < collection.recordings.size(); ++r)
    {
        const TDemoRecording& recording = collection.recordings[r];
        TDemoRandom random = random_for(seed, random_heard, r);
        const bool forced = r == 0;
        if (!forced && !random.chance(35))
            continue;
        const std::size_t owner = position_of[recording.species_unique_id];
        const int wanted = forced ? 2 : random.between(1, 2);
        std::vector<std::size_t> chosen;
        for (int attempt = 0; attempt < 8 && static_cast<int>(chosen.size()) < wanted; ++attempt)
        {
            const int step = random.between(1, 4);
            const std::size_t other = (owner + static_cast<std::size_t>(step)) % all.size();
            if (other == owner || all[other] == quiet ||
                std::find(chosen.begin(), chosen.end(), other) != chosen.end())
                continue;
            chosen.push_back(other);
        }
        for (std::size_t other : chosen)
            all[other]->items.push_back(make_heard_item(random, *all[other], recording.id));
    }
}

// Orders 2 and 3 as published elsewhere: the same species, arranged differently.
TDemoOrder make_order(const std::vector<TDemoFamily>& families, int order)
{
    struct TDraft
    {
        std::string scientific_name;
        std::string common_name;
        std::vector<int> species;
    };
    std::vector<TDraft> drafts;
    for (const TDemoFamily& family : families)
    {
        TDraft draft{family.scientific_name, family.common_name, {}};
        for (const TDemoSpecies& species : family.species)
            draft.species.push_back(species.unique_id);
        drafts.push_back(draft);
    }
    if (order == 2)
    {
        // The first two families change places, each family's species run backwards, and one
        // species moves to the neighbouring family.
        for (TDraft& draft : drafts)
        {
            std::reverse(draft.species.begin(), draft.species.end());
            draft.common_name += " (broad sense)";
        }
        if (drafts.size() >= 2 && drafts[0].species.size() >= 2)
        {
            drafts[1].species.push_back(drafts[0].species.back());
            drafts[0].species.pop_back();
        }
        if (drafts.size() >= 2)
            std::swap(drafts[0], drafts[1]);
    }
    else
    {
        // The families run backwards, one species is missing and an empty family is listed.
        std::reverse(drafts.begin(), drafts.end());
        for (TDraft& draft : drafts)
            if (draft.species.size() >= 2)
            {
                draft.species.erase(draft.species.begin() + 1);
                break;
            }
        for (TDraft& draft : drafts)
            draft.scientific_name =
                draft.scientific_name.substr(0, draft.scientific_name.size() - 4) + "inae";
        if (drafts.size() >= 2 && drafts.size() < static_cast<std::size_t>(demo_max_families))
            drafts.insert(drafts.begin() + 1,
                          TDraft{"Incertae sedis", "Uncertain relationships", {}});
    }

    TDemoOrder result;
    int entries = 0;
    for (std::size_t f = 0; f < drafts.size() && entries < max_order_entries; ++f)
    {
        TDemoOrderFamily family{drafts[f].scientific_name, drafts[f].common_name, {}};
        for (int unique_id : drafts[f].species)
        {
            if (entries == max_order_entries)
                break;
            result.entries.push_back({static_cast<int>(f) + 1, unique_id});
            family.species.push_back(unique_id);
            ++entries;
            if (order == 2 && entries == 2 && entries < max_order_entries)
            {
                // A species of another edition: skipped on loading, but it takes its line.
                result.entries.push_back({static_cast<int>(f) + 1, unknown_unique_id});
                ++entries;
            }
        }
        result.families.push_back(family);
    }
    return result;
}

} // namespace

std::string TDemoAudioCD::signature() const
{
    std::string text = std::to_string(track_seconds.size());
    for (std::size_t i = 0; i < track_seconds.size() && i < 25; ++i)
        text += ";" + std::to_string(track_seconds[i]);
    return text;
}

const TDemoSpecies* TDemoCollection::find_species(int unique_id) const
{
    for (const TDemoFamily& family : families)
        for (const TDemoSpecies& species : family.species)
            if (species.unique_id == unique_id)
                return &species;
    return nullptr;
}

const TDemoRecording* TDemoCollection::find_recording(const std::string& id) const
{
    for (const TDemoRecording& recording : recordings)
        if (recording.id == id)
            return &recording;
    return nullptr;
}

const TDemoAudioCD* TDemoCollection::find_audio_cd(int disc_number) const
{
    for (const TDemoAudioCD& cd : audio_cds)
        if (cd.disc_number == disc_number)
            return &cd;
    return nullptr;
}

bool demo_edition_code(int edition, int& code)
{
    // The first code of each edition's row. In two-language rows it selects English only where
    // English has its parity (so 101, 102, 107 and 108 start in their other language).
    static const int codes[] = {-18346, -15348, 5733, 13733, 8362,  13493, -9164, -3858,
                                8735,   -3863,  1659, 18351, 27518, -3263, 13752, 25731};
    if (edition < 101 || edition > 116)
        return false;
    code = codes[edition - 101];
    return true;
}

std::string check_demo_options(const TDemoOptions& options)
{
    int code = 0;
    if (!demo_edition_code(options.edition, code))
        return "the edition must be a number from 101 to 116";
    if (options.families < 1 || options.families > demo_max_families)
        return "the number of families must be from 1 to " + std::to_string(demo_max_families);
    if (options.species_per_family < 0 || options.species_per_family > demo_max_species_per_family)
        return "the number of species per family must be from 1 to " +
               std::to_string(demo_max_species_per_family);
    return "";
}

TDemoCollection build_demo_collection(const TDemoOptions& options)
{
    const std::string problem = check_demo_options(options);
    if (!problem.empty())
        throw std::invalid_argument(problem);

    TDemoCollection collection;
    int code = 0;
    demo_edition_code(options.edition, code);
    edition_from_code(code, collection.edition);
    collection.code = options.code.value_or(code);
    const TEdition& edition = collection.edition;
    const TGeography land = geography_for(edition);

    collection.persons = make_persons();
    collection.maps = make_maps(land, options.edition);
    collection.localities = make_localities(options, land);

    TRecordingNumbers numbers;
    int global_index = 0;
    int cd_species = 0;
    for (int f = 0; f < options.families; ++f)
    {
        TDemoRandom family_random =
            random_for(options.seed, random_family, static_cast<unsigned>(f));
        TDemoFamily family;
        family.animal_group = family_group(f, options.families);
        const std::string noun = family_noun(family_random, family.animal_group);
        const std::vector<std::string> genera{latin_genus(family_random, family.animal_group),
                                              latin_genus(family_random, family.animal_group)};
        family.scientific_name = latin_family_name(genera[0]);
        family.common_name = english_family_name(noun, family.animal_group);
        family.folder_name = noun + "s";
        const int species_count = options.species_per_family > 0 ? options.species_per_family
                                                                 : family_random.between(3, 6);
        numbers.start_family(f);
        for (int i = 0; i < species_count; ++i, ++global_index)
        {
            TDemoRandom random =
                random_for(options.seed, random_species, static_cast<std::uint64_t>(global_index));
            TDemoSpecies species =
                make_species(random, edition, global_index, genera[static_cast<std::size_t>(i % 2)],
                             noun, family.animal_group, collection.maps);
            TSpeciesPlan plan = random_plan(random, global_index, cd_species);
            give_showcase_features(species, plan, global_index, edition, collection.maps);
            if (edition.number == 104)
            {
                species.subspecies_headings = true;
                species.no_subspecies_info = false;
            }
            static const char* threat_codes[] = {"", "VU", "EN", "CR", "EX"};
            if (species.threat_code.empty())
                species.threat_code = threat_codes[species.threatened_status];
            species.distribution_codes = distribution_codes(edition.number, random, plan.range);
            add_pictures(random, species, plan.pictures, collection.localities);
            showcase_pictures(species, global_index);
            add_own_recordings(random, species, plan, global_index, numbers, collection);
            if (edition.number == 104 && species.species_id > last_species_id_104)
                species.in_edition = false;
            family.species.push_back(std::move(species));
        }
        collection.families.push_back(std::move(family));
    }

    // The last species belongs to another edition of the series, where the edition's rule
    // lets the data decide.
    TDemoSpecies& last = collection.families.back().species.back();
    if (edition_selects_species(edition.number) && global_index > 8)
    {
        TDemoRandom random = random_for(options.seed, random_species, 0xFFFFFF);
        last.in_edition = false;
        last.distribution_codes = distribution_codes(edition.number, random, TRange::other_edition);
        if (edition.number == 104)
            last.species_id = 60000 + global_index;
        if (edition.number == 115)
            last.species_id = 1000000 + global_index;
    }

    add_heard_items(collection, options.seed);
    describe_audio_cds(collection.audio_cds, edition, land);
    collection.has_other_orders = edition.order_offered[3];
    if (collection.has_other_orders)
    {
        collection.other_orders[0] = make_order(collection.families, 2);
        collection.other_orders[1] = make_order(collection.families, 3);
    }
    return collection;
}

} // namespace velmora::demo
