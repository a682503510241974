/*
 * Looks up a horse record by exact name and gives each horse field a short caption that messages
 * use to name it.
 */
#include "HorseTable.h"

namespace harmona {

int HorseTable::findHorseName(const std::string& name) const
{
    // Records are numbered from 1 to RecordCount, and the first exact match wins.
    for (int n = 1; n <= RecordCount; ++n) {
        if (record(n)[HorseField::horseName] == name)
            return n;
    }
    // 0 is never a record number, so it means that no record holds the name.
    return 0;
}

const char* horseFieldCaption(HorseField f)
{
    switch (f) {
    case HorseField::horseName: return "馬名";
    case HorseField::ownerName: return "馬主";
    case HorseField::sexAge: return "性齢";
    case HorseField::horseWeight: return "馬重";
    case HorseField::winOdds: return "単勝";
    case HorseField::burdenWeight: return "斤量";
    case HorseField::jockey: return "騎手";
    case HorseField::condition: return "調子";
    case HorseField::mark1: return "印1";
    case HorseField::mark2: return "印2";
    case HorseField::mark3: return "印3";
    case HorseField::mark4: return "印4";
    case HorseField::mark5: return "印5";
    case HorseField::note: return "備考";
    }
    // Reached only for a value outside the listed fields, which then gets an empty caption.
    return "";
}

}  // namespace harmona
