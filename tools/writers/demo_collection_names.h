#pragma once
// Invented names for the demo collection: Latin-looking genera, epithets and family names,
// English names of families and species, persons, places. Everything comes from the random
// source given, so a fixed seed gives the same names every time.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::demo
{

// A small deterministic random source (SplitMix64), the same on every platform and library.
class TDemoRandom
{
  public:
    explicit TDemoRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A whole number from low to high inclusive.
    int between(int low, int high);
    // True in percent cases out of 100.
    bool chance(int percent);
    template <class T> const T& pick(const std::vector<T>& values)
    {
        return values[static_cast<std::size_t>(between(0, static_cast<int>(values.size()) - 1))];
    }

  private:
    std::uint64_t state_;
};

// The source for one numbered thing (a family, a species ...) of a seeded collection, so that
// adding a thing elsewhere does not change the names of the others.
TDemoRandom random_for(std::uint32_t seed, std::uint64_t kind, std::uint64_t number);

std::string capitalised(std::string word);

// The English noun of a family ("Reedcaller", "Bellfrog" ...) for an animal group.
std::string family_noun(TDemoRandom& random, int animal_group);
std::string latin_genus(TDemoRandom& random, int animal_group);
std::string latin_epithet(TDemoRandom& random);
// The family name made from a genus: "Velmorella" gives "Velmorellidae".
std::string latin_family_name(const std::string& genus);
std::string english_adjective(TDemoRandom& random);
std::string place_name(TDemoRandom& random);
std::string region_name(TDemoRandom& random);

} // namespace velmora::demo
