#pragma once
// Payouts taken into the history from a CSV file, as results sites and spreadsheets give them: a header
// line 日付,レース名,券種,組番,払戻金,人気 and then a line a combination, in UTF-8 (with or without a
// byte-order mark) or Shift_JIS. Fields may be quoted, with "" for a quote inside.
//   日付     2026-05-10 or 2026/05/10
//   レース名 the race's name as recorded
//   券種     単勝 複勝 枠連 馬連 ワイド 馬単 3連複 3連単 (三連複, 三連単 and full-width digits too)
//   組番     the numbers joined by - (→ too): 馬番, 枠番 for 枠連; in finishing order for 馬単 and 3連単
//   払戻金   yen for 100 yen: digits, with commas and 円 if wished
//   人気     digits, or nothing
// Full-width digits and hyphens are read as their ASCII forms.
#include "core/history/History.h"
#include "core/history/RaceRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// One line of the file, read.
struct PayoutLine {
    int line = 0;  // from 1, the header being line 1
    std::string day;
    std::string race;
    Payout payout;
    bool operator==(const PayoutLine& other) const = default;
};

// Why a line was not used.
enum class PayoutLineProblem {
    fieldCount,  // not the six fields
    day,         // not a day
    noRaceName,
    kind,        // not a ticket kind
    numbers,     // not numbers joined by -, or not as many as the kind takes
    amount,      // not a whole number of yen above 0
    popularity,  // neither digits nor nothing
    noSuchRace,  // no race of that name recorded on that day
    notOfRace,   // not a combination the race can have (`detail` says why)
    doesNotPay,  // a combination that did not pay for the places recorded (a 単勝 for a horse that did not win)
    twice,       // a combination given again for the same race
};

struct SkippedPayoutLine {
    int line = 0;
    PayoutLineProblem problem = PayoutLineProblem::fieldCount;
    std::optional<PayoutProblem> detail;
    bool operator==(const SkippedPayoutLine& other) const = default;
};

// Why the file as a whole could not be read.
enum class PayoutFileProblem {
    notText,    // neither UTF-8 nor Shift_JIS
    noHeader,   // its first line is not the header
};

// A combination as the file gives it ("1-2", "３→１→２"): its numbers in the order the history keeps them,
// or nothing when they are not numbers joined by - or → or not as many as the kind takes.
std::optional<std::array<int, 3>> readCombination(std::string_view text, TicketKind kind);

// The file's lines, each read or with the reason it could not be.
struct PayoutFile {
    std::vector<PayoutLine> lines;
    std::vector<SkippedPayoutLine> skipped;
};
Expected<PayoutFile, PayoutFileProblem> readPayoutFile(std::string_view bytes);

// What an import did: the races whose payouts it replaced (each race in the file takes the payouts of its
// usable lines, those it had before going), how many lines it used, and the lines it did not use with the
// reason, in the order of the file.
struct PayoutImportReport {
    std::optional<PayoutFileProblem> fileProblem;  // nothing was read
    long races = 0;
    long lines = 0;
    std::vector<SkippedPayoutLine> skipped;
    std::optional<HistoryError> error;  // the history failed: nothing of the file was kept
};

// Reads the file and replaces the payouts of each race it names, all of it as one unit.
PayoutImportReport importPayouts(History& history, std::string_view bytes);

}  // namespace harmona
