/*
 * Draws entries from fixed word lists and joins them into names, with a 64-bit generator as the
 * one source of chance. Each draw moves the generator's state on, so a name depends on the seed
 * and on how many draws came before it. Genus and epithet grow from random syllables plus an
 * ending, while family nouns, places and regions join two whole words. The family name uses no
 * draw: it is cut from a finished genus, which must therefore be made first.
 */
#include "writers/demo_collection_names.h"

#include "writers/demo_collection.h"

#include <cctype>

namespace velmora::demo
{

namespace
{

// Entries are chosen by a remainder of the list's size, so adding, removing or moving one changes
// the names that existing seeds give.
const std::vector<std::string> onsets{"b",  "c",  "d",  "f",  "g",  "l",  "m",  "n",
                                      "p",  "r",  "s",  "t",  "v",  "th", "ph", "ch",
                                      "tr", "cr", "pl", "st", "gl", "br", "qu", "x"};
// Repeats weight the draw: a, e, i and o each have 2 chances in 11, the others 1.
const std::vector<std::string> vowels{"a", "e", "i", "o", "u", "a", "e", "i", "o", "ae", "y"};
const std::vector<std::string> codas{"", "", "", "n", "r", "s", "l", "m"};

const std::vector<std::string> bird_genus_endings{"ornis", "ella", "ops", "iza",
                                                  "icus",  "aria", "ura", "ax"};
const std::vector<std::string> frog_genus_endings{"hyla",   "batrachus", "phryne",
                                                  "ixalus", "odytes",    "alus"};
const std::vector<std::string> mammal_genus_endings{"mys", "therium", "ictis", "onyx"};
const std::vector<std::string> reptile_genus_endings{"saurus", "ophis", "dactylus", "emys"};
const std::vector<std::string> epithet_endings{"us",    "a",   "is",  "ensis",    "ii",  "ata",
                                               "icola", "eus", "ina", "iventris", "ops", "atus"};

const std::vector<std::string> noun_prefixes{
    "Reed",    "Thorn",  "Mist",  "Fern",  "Gloam",   "Quill",   "Dun",   "Veil",   "Sedge",
    "Lantern", "Cinder", "Brook", "Moss",  "Ash",     "Bramble", "Cloud", "Dusk",   "Ember",
    "Frost",   "Glen",   "Heath", "Ivy",   "Juniper", "Kestle",  "Larch", "Marl",   "Nettle",
    "Oak",     "Pebble", "Rill",  "Shale", "Tarn",    "Umber",   "Vale",  "Willow", "Yarrow"};
const std::vector<std::string> bird_suffixes{"caller", "beak",   "wing",    "chat",    "finch",
                                             "piper",  "wren",   "ling",    "bill",    "hawk",
                                             "tail",   "runner", "creeper", "whistler"};
const std::vector<std::string> frog_suffixes{"frog",   "toad",    "croaker",
                                             "peeper", "clicker", "belltoad"};
const std::vector<std::string> mammal_suffixes{"glider", "bat", "howler", "shrew"};
const std::vector<std::string> reptile_suffixes{"gecko", "chirper", "skink"};

const std::vector<std::string> adjectives{
    "Ashen",       "Dusky",           "Amber",         "Slate",        "Russet",
    "Pale",        "Crested",         "Spotted",       "Barred",       "Hooded",
    "Copper",      "Mossy",           "Silver",        "Umber",        "Pied",
    "Tawny",       "Misty",           "Lesser",        "Greater",      "Highland",
    "Riverside",   "Ember",           "Sable",         "Rufous",       "Olive",
    "Streaked",    "Chestnut-capped", "Grey-throated", "White-browed", "Long-billed",
    "Golden-eyed", "Pearl-spotted",   "Black-masked",  "Lowland",      "Cloud-forest",
    "Plain"};

const std::vector<std::string> place_first{"Cerro",  "Lake", "Rio",  "Mount",  "Valle", "Port",
                                           "Sierra", "Glen", "Fort", "Laguna", "Punta", "Isla"};
const std::vector<std::string> place_second{"Alvado",  "Ormsby", "Celeste", "Tarrow", "Verde",
                                            "Quillan", "Morado", "Fenwick", "Oscuro", "Brannoch",
                                            "Dorado",  "Kellet", "Pinar",   "Sallow"};
const std::vector<std::string> region_words{"Upper",   "Lower",   "Northern", "Southern",
                                            "Eastern", "Western", "Central"};
const std::vector<std::string> region_nouns{"Highlands", "Lowlands", "Valleys", "Coast",
                                            "Province",  "Plateau",  "Basin"};

std::string syllable(TDemoRandom& random)
{
    return random.pick(onsets) + random.pick(vowels) + random.pick(codas);
}

std::string stem(TDemoRandom& random, int syllables)
{
    std::string result;
    for (int i = 0; i < syllables; ++i)
        result += syllable(random);
    return result;
}

} // namespace

std::uint64_t TDemoRandom::next()
{
    // Only this sum is kept as state; the mixing below works on a copy. The step is odd, so the
    // state passes through all 2^64 values before it repeats, and unsigned overflow simply wraps.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int TDemoRandom::between(int low, int high)
{
    // Needs low <= high: a high one below low, as an empty list would give in pick, makes span 0
    // and the remainder undefined. For 0 to 99, span is 100 and the remainder runs from 0 to 99.
    const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
}

bool TDemoRandom::chance(int percent)
{
    // With 30, the draws 0 to 29 count as true; 0 is never true and 100 always. One draw is used
    // whatever the percentage.
    return between(0, 99) < percent;
}

TDemoRandom random_for(std::uint32_t seed, std::uint64_t kind, std::uint64_t number)
{
    // Packs the three values into separate bits: seed 1, kind 2, number 3 give 0x102000003. They
    // stay apart while kind is below 256 and number below 2^24. The seed is widened first because
    // a 32-bit value cannot be shifted by 32.
    TDemoRandom mixer((static_cast<std::uint64_t>(seed) << 32) ^ (kind << 24) ^ number);
    return TDemoRandom(mixer.next());
}

std::string capitalised(std::string word)
{
    // An empty word has no first letter to change. The cast matters because toupper is undefined
    // for negative char values.
    if (!word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

std::string family_noun(TDemoRandom& random, int animal_group)
{
    // Both words take one draw each in every group, so the group does not shift later draws.
    const std::string& prefix = random.pick(noun_prefixes);
    switch (animal_group)
    {
    case demo_amphibian:
        return prefix + random.pick(frog_suffixes);
    case demo_mammal:
        return prefix + random.pick(mammal_suffixes);
    case demo_reptile:
        return prefix + random.pick(reptile_suffixes);
    // Birds and any unlisted group value end here.
    default:
        return prefix + random.pick(bird_suffixes);
    }
}

std::string latin_genus(TDemoRandom& random, int animal_group)
{
    std::string ending;
    switch (animal_group)
    {
    case demo_amphibian:
        ending = random.pick(frog_genus_endings);
        break;
    case demo_mammal:
        ending = random.pick(mammal_genus_endings);
        break;
    case demo_reptile:
        ending = random.pick(reptile_genus_endings);
        break;
    default:
        ending = random.pick(bird_genus_endings);
        break;
    }
    // The ending is already drawn, then come the length and the syllables: "tha" with "mys" gives
    // "Thamys".
    return capitalised(stem(random, random.between(1, 2)) + ending);
}

std::string latin_epithet(TDemoRandom& random)
{
    // Left in lower case, as the second word of a Latin species name is written.
    return stem(random, random.between(1, 2)) + random.pick(epithet_endings);
}

std::string latin_family_name(const std::string& genus)
{
    // The stem without its ending: "Xelura" gives "Xelur", "Quensaurus" gives "Quensaur".
    const std::string vowels_of_endings = "aeiouy";
    std::string root = genus;
    // Closing consonants go first, then the vowels before them. Four letters always stay, so
    // "Bonops" stops at "Bono" and gives "Bonoidae". The size test also keeps back() off an empty
    // string.
    while (root.size() > 4 && vowels_of_endings.find(root.back()) == std::string::npos)
        root.pop_back();
    while (root.size() > 4 && vowels_of_endings.find(root.back()) != std::string::npos)
        root.pop_back();
    return root + "idae";
}

std::string english_adjective(TDemoRandom& random)
{
    return random.pick(adjectives);
}

std::string place_name(TDemoRandom& random)
{
    // 12 by 14 words make 168 places, so repeats can occur.
    return random.pick(place_first) + " " + random.pick(place_second);
}

std::string region_name(TDemoRandom& random)
{
    return random.pick(region_words) + " " + random.pick(region_nouns);
}

} // namespace velmora::demo
