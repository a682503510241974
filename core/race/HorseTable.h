#pragma once
// The horse register: 80 records of 14 text fields, numbered 1 to 80.
#include <array>
#include <string>

namespace harmona {

// Field numbers of a horse record, 1 to 14; also the order of the fields in the horse table file.
enum class HorseField {
    horseName = 1,
    ownerName,
    sexAge,
    horseWeight,
    winOdds,
    burdenWeight,
    jockey,
    condition,
    mark1,
    mark2,
    mark3,
    mark4,
    mark5,
    note,
};

// Every field in file order, and the five predictors' marks.
inline constexpr std::array<HorseField, 14> allHorseFields = {
    HorseField::horseName, HorseField::ownerName,    HorseField::sexAge, HorseField::horseWeight, HorseField::winOdds,
    HorseField::burdenWeight, HorseField::jockey,    HorseField::condition, HorseField::mark1,   HorseField::mark2,
    HorseField::mark3,     HorseField::mark4,        HorseField::mark5,  HorseField::note,
};
inline constexpr std::array<HorseField, 5> markFields = {HorseField::mark1, HorseField::mark2, HorseField::mark3,
                                                         HorseField::mark4, HorseField::mark5};

struct HorseRecord {
    static constexpr int FieldCount = 14;
    std::array<std::string, FieldCount> fields;

    std::string& operator[](HorseField f) { return fields[static_cast<size_t>(f) - 1]; }
    const std::string& operator[](HorseField f) const { return fields[static_cast<size_t>(f) - 1]; }
    bool operator==(const HorseRecord& other) const { return fields == other.fields; }
};

class HorseTable {
public:
    static constexpr int RecordCount = 80;

    // n is 1 to 80.
    HorseRecord& record(int n) { return m_records.at(static_cast<size_t>(n) - 1); }
    const HorseRecord& record(int n) const { return m_records.at(static_cast<size_t>(n) - 1); }

    // The first record, 1 to 80, whose horse name equals `name` exactly; 0 when none does.
    int findHorseName(const std::string& name) const;

    bool operator==(const HorseTable& other) const { return m_records == other.m_records; }
    bool operator!=(const HorseTable& other) const { return !(*this == other); }

private:
    std::array<HorseRecord, RecordCount> m_records;
};

}  // namespace harmona
