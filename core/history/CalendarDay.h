#pragma once
// A day of the calendar, as the history keeps races' days and the user picks them.
#include <string>

namespace harmona {

struct CalendarDay {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    bool operator==(const CalendarDay& other) const = default;
};
// "2026-04-05", as the history keeps days.
std::string dayText(CalendarDay day);

}  // namespace harmona
