#pragma once
// A race day: the table files of the table folder written on one day, in race order, each read whole or
// listed with why it cannot be; and the title a day's post and page take from them.
#include "core/history/CalendarDay.h"
#include "core/history/RaceRecord.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// The race number at the start of a race's name, and the venue before it: "11R", "１１Ｒ" and
// "11R みなと特別" are race 11, "阪神11R" race 11 at 阪神. nullopt when the name begins with none.
struct RaceNumber {
    std::string venue;  // empty when the name begins with the number
    int number = 0;
    bool operator==(const RaceNumber& other) const = default;
};
std::optional<RaceNumber> raceNumberOf(std::string_view name);

// The day of a moment, local time.
CalendarDay dayOf(std::time_t moment);
// The day before (-1) or after (+1), across months and years.
CalendarDay dayBeside(CalendarDay day, int days);

// A table file of the day.
struct DayFile {
    std::string name;      // the file's name
    std::string cardName;  // its race card's name: the name itself, or a results table's without 結果
    bool results = false;  // a results table
    std::time_t written = 0;
    std::optional<HtmlTable> table;  // nullopt: it cannot be read as the program writes it (`problem`)
    PairProblem problem;
};

// The table files of `folder` last written on `day`: every file that begins as the program's table files
// begin, each read whole (in bounded memory) or with its problem, in race order. Race order: the races
// whose name begins with a race number first, a venue's together (the venues in the order their first
// race was written) by that number, then the others in the order they were written; a race card before
// its results.
std::vector<DayFile> dayFiles(const std::string& folder, CalendarDay day);
// The same order for files listed some other way.
void putInRaceOrder(std::vector<DayFile>& files);

// A day's post's or page's title: "12月14日 中山・阪神 出走表", the venues in race order, "結果" when every
// table is a results table.
std::string dayTitle(CalendarDay day, const std::vector<const DayFile*>& tables);

}  // namespace harmona
