#pragma once
// The tallies: what each race gives each predictor (RaceFigures.h), summed month by month and name by name,
// with the count of races, and each race's own figures for the chart, so that a scoreboard of fifty
// thousand races reads a few thousand small rows rather than a million runners. They hold nothing the facts
// do not give: every change to the races changes them in the same unit, and whenever what they sum changes
// they are made again from the facts.
//
// A month's tally is kept under 'YYYY-MM'; a period counts the months it covers whole from the tallies and
// the races of the months it cuts through from their facts.
#include "core/history/Database.h"
#include "core/history/RaceFigures.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace harmona {

// What the tallies sum, each kind in two tables: by month and by name.
enum class TallyKind {
    marks,    // a row a predictor and mark: MarkMeasure
    tickets,  // a row a predictor and standard ticket (its place in StandardTickets): TicketMeasure
    races,    // the races, and those with 複勝 payouts
};
// Each measure with its column in the tallies, in the measures' order. A measure added without its row here,
// or a row out of its place, does not compile.
template <typename Measure>
struct MeasureColumn {
    Measure measure;
    std::string_view column;
};
inline constexpr std::array<MeasureColumn<MarkMeasure>, MarkMeasureCount> MarkMeasureTable = {{
    {MarkMeasure::runners, "runners"},
    {MarkMeasure::first, "first"},
    {MarkMeasure::second, "second"},
    {MarkMeasure::third, "third"},
    {MarkMeasure::winReturn, "win_return"},
    {MarkMeasure::placeRunners, "place_runners"},
    {MarkMeasure::placeReturn, "place_return"},
}};
inline constexpr std::array<MeasureColumn<TicketMeasure>, TicketMeasureCount> TicketMeasureTable = {{
    {TicketMeasure::bought, "bought"},
    {TicketMeasure::hits, "hits"},
    {TicketMeasure::paidBack, "paid_back"},
}};

template <typename Measure, size_t N>
constexpr bool eachInItsPlace(const std::array<MeasureColumn<Measure>, N>& table)
{
    for (size_t i = 0; i < N; ++i) {
        if (size_t(table[i].measure) != i || table[i].column.empty())
            return false;
    }
    return true;
}
static_assert(eachInItsPlace(MarkMeasureTable), "every MarkMeasure needs its column, in its order");
static_assert(eachInItsPlace(TicketMeasureTable), "every TicketMeasure needs its column, in its order");

template <typename Measure, size_t N>
constexpr std::array<std::string_view, N> columnsOf(const std::array<MeasureColumn<Measure>, N>& table)
{
    std::array<std::string_view, N> columns{};
    for (size_t i = 0; i < N; ++i)
        columns[i] = table[i].column;
    return columns;
}
inline constexpr std::array<std::string_view, MarkMeasureCount> MarkMeasureColumns = columnsOf(MarkMeasureTable);
inline constexpr std::array<std::string_view, TicketMeasureCount> TicketMeasureColumns = columnsOf(TicketMeasureTable);
inline constexpr std::array<std::string_view, 2> RaceMeasureColumns = {"races", "place_paid"};

// The table of a kind's tally by month (false: by name).
std::string_view tallyTable(TallyKind kind, bool byMonth);

// A race's own figures, a row a race (race_id): place_paid, and for each predictor p the runners given ◎
// (choice_runners<p>) and what 100 yen on each of them to win and to place came to (choice_win<p>,
// choice_place<p>).
inline constexpr std::string_view RaceFiguresTable = "race_figures";
// Its columns for each predictor, after place_paid: each followed by the predictor's number.
inline constexpr std::string_view ChoiceColumns[] = {"choice_runners", "choice_win", "choice_place"};

// The month of a day: "2026-05" of "2026-05-10".
inline std::string monthOf(std::string_view day)
{
    return std::string(day.substr(0, 7));
}

// Sums of the figures of some races, keyed as the tallies are: what the queries add up from the tallies
// and from the facts.
struct FigureSums {
    using MarkKey = std::pair<int, std::string>;  // predictor, mark
    using TicketKey = std::pair<int, int>;        // predictor, ticket
    std::map<MarkKey, std::array<long, MarkMeasureCount>> marks;
    std::map<TicketKey, std::array<long, TicketMeasureCount>> tickets;
    std::array<long, 2> races{};  // RaceMeasureColumns

    // The figures of one race, counted `sign` times (-1: taken away).
    void add(const RaceFigures& figures, int sign = 1);
};

// Changes to the tallies: races counted in or taken out, summed here and written at once, each row of the
// tallies once however many races change it.
class TallyChanges {
public:
    // A race that now stands, counted in (`sign` 1), or one about to change, be removed or be deleted,
    // taken out (`sign` -1); `race` as its facts are.
    void add(std::int64_t raceId, const RaceRecord& race, int sign);
    // Adds what `other` holds to these.
    void add(TallyChanges&& other);
    bool empty() const { return m_races.empty(); }
    // Writes the changes into the tallies and forgets them.
    Expected<void, DatabaseError> write(Database& db);

private:
    using Key = std::tuple<int, std::string, std::string>;  // predictor, mark or ticket, month or name
    std::map<Key, std::vector<long>> m_rows[6];             // a map a table of the tallies
    struct OwnFigures {
        std::int64_t raceId = 0;
        int sign = 1;
        std::vector<long> values;  // place_paid and the choices' columns
    };
    std::vector<OwnFigures> m_races;
};

// A fingerprint of every column the tallies have (their tables, keys and measures): what a file's tallies
// were made of.
std::uint32_t tallyColumnsFingerprint();

// Whether the file's tallies are those this version makes.
Expected<bool, DatabaseError> talliesUpToDate(Database& db);
// Makes the tallies again from every race that stands.
Expected<void, DatabaseError> rebuildTallies(Database& db);

}  // namespace harmona
