/*
 * Maps an edition number to its area scheme; both switches list the same six editions, so a new
 * one must be added to both or the test and the factory will disagree.
 */
#include "areas/area_schemes.h"

namespace velmora
{

bool edition_has_area_scheme(int edition_number)
{
    switch (edition_number)
    {
    case 101:
    case 106:
    case 111:
    case 113:
    case 114:
    case 115:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<TArea> create_area_scheme(int edition_number)
{
    switch (edition_number)
    {
    case 101:
        return std::make_unique<TWestrelArea>();
    case 106:
        return std::make_unique<TEastrelArea>();
    case 111:
    case 113:
    case 114:
    case 115:
        return std::make_unique<TCountryArea>(edition_number);
    default:
        return nullptr;
    }
}

} // namespace velmora
