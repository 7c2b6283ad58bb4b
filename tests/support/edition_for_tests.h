#pragma once
// An English edition of a given number, for tests whose rules depend on the edition.

#include "core/edition.h"

namespace velmora::test
{

inline TEdition edition_with_number(int number)
{
    TEdition edition = fallback_edition();
    edition.number = number;
    edition.english = true;
    return edition;
}

} // namespace velmora::test
