/*
 * Keeps the eighteen slot names and their runners side by side; a slot's row is built from its
 * runner, and emptying a name drops that runner.
 */
#include "core/race/RaceSlots.h"

namespace harmona {

std::string RaceSlots::row(int n) const
{
    const auto& r = runner(n);
    if (!r)
        return {};
    return r->row == RegisteredRunner::Row::entry ? buildEntryRow(r->values, n) : buildResultRow(r->values, n);
}

void RaceSlots::setName(int n, const std::string& name)
{
    m_names.at(static_cast<size_t>(n) - 1) = name;
    if (name.empty())
        m_runners.at(static_cast<size_t>(n) - 1).reset();
}

int RaceSlots::firstEmptyName() const
{
    for (int n = 1; n <= Count; ++n) {
        if (name(n).empty())
            return n;
    }
    // No slot is numbered 0, so 0 marks that every name is taken.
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
