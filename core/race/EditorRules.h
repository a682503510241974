#pragma once
// Rules of the record editor that need no window.
#include <string>

namespace harmona {

// The burden weight that goes with a sex-age text ("牡４" → "55", "牝４" → "53", empty → empty, …).
std::string burdenWeightForSexAge(const std::string& sexAge);

// True when the sex-age box shows its text in magenta: a mare of four to nine ("牝４" … "牝９").
bool isMagentaSexAge(const std::string& sexAge);

// A record counter: number and total, each with one leading blank, joined by "/" (" 5/ 80").
std::string formatCounter(int number, int total);

}  // namespace harmona
