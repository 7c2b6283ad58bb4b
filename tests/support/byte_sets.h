#pragma once
// A set of byte values written as the list of its members, as the settings keep such sets.

#include "core/settings.h"

#include <cstddef>
#include <initializer_list>

namespace velmora::test
{

inline TByteSet set_of(std::initializer_list<int> members)
{
    TByteSet set;
    for (const int n : members)
        set.set(static_cast<std::size_t>(n));
    return set;
}

} // namespace velmora::test
