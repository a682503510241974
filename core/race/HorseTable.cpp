/*
 * Finds a horse by exact name with a linear scan of the records.
 */
#include "core/race/HorseTable.h"

namespace harmona {

int HorseTable::findHorseName(const std::string& name) const
{
    for (int n = 1; n <= RecordCount; ++n) {
        if (record(n)[HorseField::horseName] == name)
            return n;
    }
    return 0;
}

}  // namespace harmona
