/*
 * Handles slot bookkeeping: changing a name, finding the first free slot and matching a name
 * exactly.
 */
#include "core/RaceSlots.h"

namespace harmona {

void RaceSlots::setName(int n, const std::string& name)
{
    // at() throws std::out_of_range for n outside 1 to 18.
    m_names.at(static_cast<size_t>(n) - 1) = name;
    if (name.empty())
        setRow(n, {});
}

int RaceSlots::firstEmptyName() const
{
    for (int n = 1; n <= Count; ++n) {
        if (name(n).empty())
            return n;
    }
    return 0;
}

bool RaceSlots::holdsName(const std::string& candidate) const
{
    for (const auto& n : m_names) {
        if (n == candidate)
            return true;
    }
    return false;
}

}  // namespace harmona
