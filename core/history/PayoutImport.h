#pragma once
// Payouts taken into the history from a CSV file, as results sites and spreadsheets give them: a header
// line 日付,レース名,券種,組番,払戻金,人気 and then a line a combination, in UTF-8 (with or without a
// byte-order mark) or Shift_JIS, as the header reads. A field may be quoted, with "" for a quote inside;
// a quote opens only at a field's start, and no field runs past its line: a quote left open ends with
// the line, which is then reported, so that every line is either used or reported with its number.
//   日付     2026-05-10 or 2026/05/10
//   レース名 the race's name as recorded
//   券種     単勝 複勝 枠連 馬連 ワイド 馬単 3連複 3連単 (三連複, 三連単 and full-width digits too)
//   組番     the numbers joined by - (→ too): 馬番, 枠番 for 枠連; in finishing order for 馬単 and 3連単
//   払戻金   yen for 100 yen: digits, with commas and 円 if wished
//   人気     digits (up to the number of combinations of the kind: 4896 for 3連単 of 18), or nothing
// Full-width digits and hyphens are read as their ASCII forms.
#include "core/history/History.h"
#include "core/history/RaceRules.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harmona {

// The most popular of any kind: 3連単 of 18 runners (18 × 17 × 16). A race's own field is judged later.
inline constexpr int MostPayoutPopularity = 4896;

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
    unclosedQuote,  // a quoted field whose closing quote is not on its line
    fieldCount,  // not the six fields
    day,         // not a day
    noRaceName,
    kind,        // not a ticket kind
    numbers,     // not numbers joined by -, or not as many as the kind takes
    amount,      // not a whole number of yen above 0
    popularity,  // neither digits nor nothing, or more than any kind has combinations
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
    notText,    // a line that is not text of the file's encoding (UTF-8 or Shift_JIS, as its header is)
    noHeader,   // its first line is not the header
};
struct PayoutFileError {
    PayoutFileProblem problem = PayoutFileProblem::noHeader;
    int line = 1;  // the line to blame, from 1
    bool operator==(const PayoutFileError& other) const = default;
};

// Why a combination as typed is none.
struct CombinationProblem {
    enum class Why {
        notANumber,   // a part between the - or → is not a number from 1 to 99 (`part`)
        numberCount,  // not as many numbers as the kind takes (`count` given)
    };
    Why why = Why::notANumber;
    std::string part;
    int count = 0;
};
// A combination as the file or the user gives it ("1-2", "３→１→２"): its numbers in the order the history
// keeps them, or why they are none: numbers joined by - or →, as many as the kind takes.
Expected<std::array<int, 3>, CombinationProblem> readCombination(std::string_view text, TicketKind kind);

// The ticket kind a name written in a results table or a file names (単勝 … 3連単, 三連複, 三連単, ASCII digits);
// nullopt for none.
std::optional<TicketKind> ticketKindNamed(std::string_view name);
// Yen as written for 100 yen ("1,230円", ASCII digits): a whole number above 0; nullopt otherwise.
std::optional<long> payoutAmount(std::string_view figures);
// Why a payout cannot be taken for a race whose payouts so far are `race.payouts`: not one the race can
// have (with the reason), not paying for the places recorded (`paying`: payingCombinations(race)), or given
// already; nullopt when it can.
std::optional<std::pair<PayoutLineProblem, std::optional<PayoutProblem>>>
payoutRefusal(const RaceRecord& race, const std::vector<Payout>& paying, const Payout& payout);

// The file's lines, each read or with the reason it could not be.
struct PayoutFile {
    std::vector<PayoutLine> lines;
    std::vector<SkippedPayoutLine> skipped;
};
Expected<PayoutFile, PayoutFileError> readPayoutFile(std::string_view bytes);

// How far a long import has got: told now and then with the bytes read and all there are; false stops it.
using PayoutImportProgress = std::function<bool(size_t done, size_t total)>;

// What an import did: the races whose payouts it replaced (each race in the file takes the payouts of its
// usable lines, those it had before going), how many lines it used, and the lines it did not use with the
// reason, in the order of the file.
struct PayoutImportReport {
    std::optional<PayoutFileError> fileProblem;  // nothing was kept
    bool cancelled = false;                       // stopped by the user: nothing was kept
    long races = 0;
    long lines = 0;
    std::vector<SkippedPayoutLine> skipped;
    std::optional<HistoryError> error;  // the history failed: nothing of the file was kept
};

// Reads the file a line at a time and replaces the payouts of each race it names, all of it as one unit.
// What it keeps beside the history's races is a few bytes a line reported.
PayoutImportReport importPayouts(History& history, std::string_view bytes, const PayoutImportProgress& goOn = {});

}  // namespace harmona
