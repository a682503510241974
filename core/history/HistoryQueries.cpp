// The history's figures, each a query over the races that stand: the scoreboard and the tickets table from
// the tallies and, for the races the tallies cannot tell apart, the facts; the chart from each race's own
// figures; the race list from the facts.
#include "core/history/History.h"
#include "core/history/HistoryState.h"

#include "core/history/RaceFacts.h"
#include "core/history/ScoreColumns.h"

#include <algorithm>
#include <map>

namespace harmona {
namespace {

// The values a filter's statements bind: ?1 the first day, ?2 the last, ?3 the text a name contains, ?4
// and ?5 the first and last months the period covers whole.
struct Bounds {
    RaceFilter filter;
    bool period = false;
    std::string firstWholeMonth = "0000-00", lastWholeMonth = "9999-99";
    bool anyWholeMonth() const { return firstWholeMonth <= lastWholeMonth; }

    explicit Bounds(const RaceFilter& f) : filter(f), period(!f.from.empty() || !f.to.empty())
    {
        if (!f.from.empty())
            firstWholeMonth = f.from.ends_with("-01") ? monthOf(f.from) : nextMonth(monthOf(f.from));
        if (!f.to.empty())
            lastWholeMonth = isLastDayOfMonth(f.to) ? monthOf(f.to) : previousMonth(monthOf(f.to));
    }
    void bind(Statement& s) const
    {
        if (!filter.from.empty())
            s.bind(1, filter.from);
        if (!filter.to.empty())
            s.bind(2, filter.to);
        if (!filter.nameContains.empty())
            s.bind(3, filter.nameContains);
        s.bind(4, firstWholeMonth).bind(5, lastWholeMonth);
    }

    static std::string nextMonth(const std::string& month)
    {
        int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(5, 2)) + 1;
        if (m > 12) {
            m = 1;
            ++y;
        }
        return format(y, m);
    }
    static std::string previousMonth(const std::string& month)
    {
        int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(5, 2)) - 1;
        if (m < 1) {
            m = 12;
            --y;
        }
        return format(y, m);
    }
    static std::string format(int year, int month)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d", year, month);
        return text;
    }
    // "2026-02-28" of "2026-02".
    static std::string lastDayOf(const std::string& month)
    {
        const int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(5, 2));
        static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        return month + "-" + std::to_string(m == 2 && leap ? 29 : days[m - 1]);
    }
    static bool isLastDayOfMonth(const std::string& day) { return day == lastDayOf(monthOf(day)); }
};

// Conditions on a race (r) in the terms of the bounds.
std::string inPeriod(const Bounds& b)
{
    std::string where = "1";
    if (!b.filter.from.empty())
        where += " AND r.day >= ?1";
    if (!b.filter.to.empty())
        where += " AND r.day <= ?2";
    return "(" + where + ")";
}
constexpr std::string_view Matched = "instr(r.name, ?3) > 0";
constexpr std::string_view InWholeMonths = "substr(r.day, 1, 7) BETWEEN ?4 AND ?5";

// The races of a filter that stand (r, a race).
std::string racesOf(const RaceFilter& filter)
{
    std::string where = " WHERE NOT r.removed";
    if (!filter.from.empty())
        where += " AND r.day >= ?1";
    if (!filter.to.empty())
        where += " AND r.day <= ?2";
    if (!filter.nameContains.empty())
        where += " AND instr(r.name, ?3) > 0";
    return where;
}

void bindFilter(Statement& statement, const RaceFilter& filter)
{
    Bounds(filter).bind(statement);
}

// How the races of a filter are summed: the tally rows of the months it covers whole or of the names it
// takes, and the facts of the races added to them or taken from them.
struct Plan {
    enum class Tallies { none, months, names } tallies = Tallies::none;
    std::string added, taken;  // conditions on a race (r); empty for none
};

// The marks in the scoreboard's order: the four that always have a row, then the rest.
constexpr std::array<std::string_view, 4> standingMarks = {"◎", "○", "▲", "△"};

bool comesBefore(std::string_view a, std::string_view b)
{
    auto rank = [](std::string_view mark) {
        const auto standing = std::find(standingMarks.begin(), standingMarks.end(), mark);
        if (standing != standingMarks.end())
            return int(standing - standingMarks.begin());
        return mark == "－" ? int(standingMarks.size()) : int(standingMarks.size()) + 1;
    };
    const int ra = rank(a), rb = rank(b);
    return ra != rb ? ra < rb : a < b;
}

// The list's row of each race (r): the runners, the winner (the first in race card order) and each
// predictor's ◎ (the first in race card order who had it) with where it finished and how it took part.
std::string listQuery(const RaceFilter& filter, bool page)
{
    std::string sql = "SELECT r.id, r.day, r.name, (SELECT count(*) FROM runner u WHERE u.race_id = r.id), "
                      "(SELECT u.name FROM runner u WHERE u.race_id = r.id AND u.place = 1 ORDER BY u.number LIMIT 1)";
    std::string choices;
    for (int p = 1; p <= PredictorCount; ++p) {
        const std::string c = "c" + std::to_string(p);
        sql += ", " + c + ".name, " + c + ".place, " + c + ".status";
        choices += " LEFT JOIN runner " + c + " ON " + c + ".race_id = r.id AND " + c +
                   ".number = (SELECT u.number FROM runner u WHERE u.race_id = r.id AND u.mark" + std::to_string(p) +
                   " = '" + std::string(ChoiceMark) + "' ORDER BY u.number LIMIT 1)";
    }
    sql += " FROM race r" + choices + racesOf(filter);
    if (page)
        sql += " AND (r.day, r.id) <= (?6, ?7)";
    sql += " ORDER BY r.day DESC, r.id DESC";
    if (page)
        sql += " LIMIT ?8";
    return sql;
}

}  // namespace

Expected<FigureSums, HistoryError> History::sumsOf(const RaceFilter& filter, std::initializer_list<TallyKind> kinds)
{
    const Bounds bounds(filter);
    const bool named = !filter.nameContains.empty();
    Plan plan;
    if (!named && !bounds.period) {
        plan.tallies = Plan::Tallies::months;
    } else if (!named) {
        if (bounds.anyWholeMonth()) {
            plan.tallies = Plan::Tallies::months;
            plan.added = inPeriod(bounds) + " AND NOT " + std::string(InWholeMonths);
        } else {
            plan.added = inPeriod(bounds);
        }
    } else if (!bounds.period) {
        plan.tallies = Plan::Tallies::names;
    } else {
        // A name and a period: the races of the name in the period from their facts, or the name's tallies
        // without the races of the name outside the period, or the whole months' tallies without the races of
        // other names in them and with the races of the name in the months cut through; whichever reads the
        // fewest races.
        // Counted among the races of the period alone (by their days), and the name's races in all from
        // its tally.
        const std::string matched(Matched), whole(InWholeMonths), period = inPeriod(bounds);
        auto count = m->db.prepare("SELECT coalesce(sum(" + matched + "), 0), coalesce(sum(NOT " + matched + " AND " +
                                  whole + "), 0) + coalesce(sum(" + matched + " AND NOT " + whole +
                                  "), 0) FROM race r WHERE NOT r.removed AND " + period);
        auto named = m->db.prepare("SELECT coalesce(sum(races), 0) FROM " +
                                  std::string(tallyTable(TallyKind::races, false)) + " WHERE instr(name, ?3) > 0");
        if (!count)
            return failure(errorOf(count.error()));
        if (!named)
            return failure(errorOf(named.error()));
        bounds.bind(*count);
        bounds.bind(*named);
        if (auto row = count->step(); !row)
            return failure(errorOf(row.error()));
        if (auto row = named->step(); !row)
            return failure(errorOf(row.error()));
        const std::int64_t inside = count->integer(0), outside = named->integer(0) - inside, others = count->integer(1);
        if (inside <= outside && (inside <= others || !bounds.anyWholeMonth())) {
            plan.added = matched + " AND " + period;
        } else if (outside <= others || !bounds.anyWholeMonth()) {
            plan.tallies = Plan::Tallies::names;
            plan.taken = matched + " AND NOT " + period;
        } else {
            plan.tallies = Plan::Tallies::months;
            plan.taken = "NOT " + matched + " AND " + whole;
            plan.added = matched + " AND " + period + " AND NOT " + whole;
        }
    }

    FigureSums sums;
    if (plan.tallies != Plan::Tallies::none) {
        const bool months = plan.tallies == Plan::Tallies::months;
        const std::string where = months ? " WHERE month BETWEEN ?4 AND ?5" : " WHERE instr(name, ?3) > 0";
        for (const TallyKind kind : kinds) {
            const auto columns = kind == TallyKind::marks     ? std::span<const std::string_view>(MarkMeasureColumns)
                                 : kind == TallyKind::tickets ? std::span<const std::string_view>(TicketMeasureColumns)
                                                              : std::span<const std::string_view>(RaceMeasureColumns);
            const bool keyed = kind != TallyKind::races;
            std::string select = "SELECT ";
            select += kind == TallyKind::marks ? "predictor, mark" : kind == TallyKind::tickets ? "predictor, ticket" : "0, 0";
            for (const std::string_view column : columns)
                select += ", sum(" + std::string(column) + ")";
            auto statement = m->db.prepare(select + " FROM " + std::string(tallyTable(kind, months)) + where +
                                          (keyed ? " GROUP BY 1, 2" : ""));
            if (!statement)
                return failure(errorOf(statement.error()));
            bounds.bind(*statement);
            Statement& s = *statement;
            auto read = eachRow(s, [&] {
                auto addTo = [&s](std::span<long> row) {
                    for (size_t m = 0; m < row.size(); ++m)
                        row[m] += long(s.integer(int(2 + m)));
                };
                if (!keyed) {
                    addTo(sums.races);
                    return true;
                }
                const int predictor = int(s.integer(0));
                if (predictor < 1 || predictor > PredictorCount)
                    return false;
                if (kind == TallyKind::marks) {
                    addTo(sums.marks[{predictor, std::string(s.text(1))}]);
                } else {
                    const int ticket = int(s.integer(1));
                    if (ticket < 0 || ticket >= StandardTicketCount)
                        return false;
                    addTo(sums.tickets[{predictor, ticket}]);
                }
                return true;
            });
            if (!read)
                return failure(read.error());
        }
    }
    for (const auto& [where, added] : {std::pair{plan.added, 1}, std::pair{plan.taken, -1}}) {
        if (where.empty())
            continue;
        const int sign = added;  // a lambda cannot capture a structured binding before clang 16
        auto read = eachRaceFacts(
            m->db, "NOT r.removed AND " + where, [&bounds](Statement& s) { bounds.bind(s); },
            [&sums, sign](std::int64_t, const RaceRecord& race) { sums.add(raceFigures(race), sign); });
        if (!read)
            return failure(errorOf(read.error()));
    }
    return sums;
}

Expected<Scoreboard, HistoryError> History::scoreboard(const RaceFilter& filter)
{
    auto sums = sumsOf(filter, {TallyKind::marks, TallyKind::races});
    if (!sums)
        return failure(sums.error());
    Scoreboard board;
    board.races = sums->races[0];
    board.placePaidRaces = sums->races[1];

    // Each mark given, with its figures for the predictors that gave it.
    std::map<std::string, std::array<std::optional<FigureRow>, PredictorCount>> marks;
    for (const auto mark : standingMarks)
        marks[std::string(mark)];
    for (const auto& [key, measures] : sums->marks) {
        if (measures[size_t(MarkMeasure::runners)] == 0)
            continue;  // none counted in the filter's races
        const auto& [predictor, mark] = key;
        marks[mark][size_t(predictor - 1)] = FigureRow{predictor, mark, figuresOf(ScoreColumns, measures)};
    }
    std::vector<std::string> order;
    for (const auto& [mark, figures] : marks)
        order.push_back(mark);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return comesBefore(a, b); });
    for (int p = 1; p <= PredictorCount; ++p) {
        for (const std::string& mark : order) {
            const std::optional<FigureRow>& f = marks[mark][size_t(p - 1)];
            const bool standing = std::find(standingMarks.begin(), standingMarks.end(), mark) != standingMarks.end();
            if (f)
                board.rows.push_back(*f);
            else if (standing)
                board.rows.push_back(FigureRow{p, mark, std::vector<Figure>(ScoreColumns.size())});
        }
    }
    return board;
}

Expected<TicketBoard, HistoryError> History::tickets(const RaceFilter& filter)
{
    auto sums = sumsOf(filter, {TallyKind::tickets});
    if (!sums)
        return failure(sums.error());
    TicketBoard board;
    for (int p = 1; p <= PredictorCount; ++p) {
        for (int t = 0; t < StandardTicketCount; ++t) {
            const auto found = sums->tickets.find({p, t});
            const std::array<long, TicketMeasureCount> none{};
            board.rows.push_back(FigureRow{p, std::string(StandardTickets[size_t(t)].label),
                                           figuresOf(TicketColumns, found != sums->tickets.end() ? found->second : none)});
        }
    }
    return board;
}

Expected<ReturnCurves, HistoryError> History::returnCurves(const RaceFilter& filter)
{
    // Race by race where the races are few enough for a line to show each of them; beyond that a point a
    // month for the months the period covers whole (each at the month's last day), from their tallies, and
    // the races of the months it cuts through each on its own.
    constexpr long RacesShownOneByOne = 2000;
    const Bounds bounds(filter);
    bool byMonth = false;
    if (filter.nameContains.empty() && bounds.anyWholeMonth()) {
        auto count = m->db.prepare("SELECT coalesce(sum(races), 0) FROM " + std::string(tallyTable(TallyKind::races, true)) +
                                  " WHERE month BETWEEN ?4 AND ?5");
        if (!count)
            return failure(errorOf(count.error()));
        bounds.bind(*count);
        if (auto row = count->step(); !row)
            return failure(errorOf(row.error()));
        byMonth = count->integer(0) > RacesShownOneByOne;
    }

    ReturnCurves curves;
    std::array<ReturnCurves::Point, PredictorCount> sofar{};
    auto addPoint = [&](std::string day) {
        curves.days.push_back(std::move(day));
        for (int p = 0; p < PredictorCount; ++p)
            curves.predictors[size_t(p)].push_back(sofar[size_t(p)]);
    };
    // The races one by one: all of the filter, or those outside the whole months before or after them.
    auto eachRace = [&](const std::string& where) -> Expected<void, HistoryError> {
        std::string columns;
        for (int p = 1; p <= PredictorCount; ++p) {
            for (const std::string_view column : ChoiceColumns)
                columns += ", f." + std::string(column) + std::to_string(p);
        }
        auto select = m->db.prepare("SELECT r.day, f.place_paid" + columns + " FROM race r JOIN " +
                                   std::string(RaceFiguresTable) + " f ON f.race_id = r.id" + racesOf(filter) + where +
                                   " ORDER BY r.day, r.id");
        if (!select)
            return failure(errorOf(select.error()));
        bounds.bind(*select);
        Statement& s = *select;
        return eachRow(s, [&] {
            const bool placePaid = s.integer(1) != 0;
            for (int p = 0; p < PredictorCount; ++p) {
                ReturnCurves::Point& point = sofar[size_t(p)];
                const long staked = 100 * long(s.integer(2 + 3 * p));
                point.winStaked += staked;
                point.winReturned += long(s.integer(3 + 3 * p));
                if (placePaid) {
                    point.placeStaked += staked;
                    point.placeReturned += long(s.integer(4 + 3 * p));
                }
            }
            addPoint(std::string(s.text(0)));
            return true;
        });
    };
    if (!byMonth) {
        if (auto read = eachRace(""); !read)
            return failure(read.error());
        return curves;
    }
    if (auto read = eachRace(" AND substr(r.day, 1, 7) < ?4"); !read)
        return failure(read.error());
    auto months = m->db.prepare("SELECT month FROM " + std::string(tallyTable(TallyKind::races, true)) +
                               " WHERE month BETWEEN ?4 AND ?5 ORDER BY month");
    auto choices = m->db.prepare("SELECT month, predictor, runners, win_return, place_runners, place_return FROM " +
                                std::string(tallyTable(TallyKind::marks, true)) + " WHERE mark = '" +
                                std::string(ChoiceMark) + "' AND month BETWEEN ?4 AND ?5 ORDER BY month");
    if (!months)
        return failure(errorOf(months.error()));
    if (!choices)
        return failure(errorOf(choices.error()));
    bounds.bind(*months);
    bounds.bind(*choices);
    auto choice = choices->step();
    if (!choice)
        return failure(errorOf(choice.error()));
    auto read = eachRow(*months, [&] {
        const std::string month(months->text(0));
        while (*choice && choices->text(0) <= month) {
            if (choices->text(0) == month) {
                const std::int64_t p = choices->integer(1);
                if (p < 1 || p > PredictorCount)
                    return false;
                ReturnCurves::Point& point = sofar[size_t(p - 1)];
                point.winStaked += 100 * long(choices->integer(2));
                point.winReturned += long(choices->integer(3));
                point.placeStaked += 100 * long(choices->integer(4));
                point.placeReturned += long(choices->integer(5));
            }
            choice = choices->step();
            if (!choice)
                return false;
        }
        addPoint(Bounds::lastDayOf(month));
        return true;
    });
    if (!read)
        return failure(read.error());
    if (auto rest = eachRace(" AND substr(r.day, 1, 7) > ?5"); !rest)
        return failure(rest.error());
    return curves;
}

Expected<std::vector<RaceKey>, HistoryError> History::raceKeys(const RaceFilter& filter)
{
    auto select = m->db.prepare("SELECT r.id, r.day FROM race r" + racesOf(filter) + " ORDER BY r.day DESC, r.id DESC");
    if (!select)
        return failure(errorOf(select.error()));
    bindFilter(*select, filter);
    std::vector<RaceKey> keys;
    auto read = eachRow(*select, [&] {
        keys.push_back({select->integer(0), std::string(select->text(1))});
        return true;
    });
    if (!read)
        return failure(read.error());
    return keys;
}

Expected<std::vector<RaceSummary>, HistoryError> History::races(const RaceFilter& filter)
{
    return listRows(filter, nullptr, 0);
}

Expected<std::vector<RaceSummary>, HistoryError> History::races(const RaceFilter& filter, const RaceKey& from, int count)
{
    return listRows(filter, &from, count);
}

Expected<std::vector<RaceSummary>, HistoryError> History::listRows(const RaceFilter& filter, const RaceKey* from, int count)
{
    auto select = m->db.prepare(listQuery(filter, from != nullptr));
    if (!select)
        return failure(errorOf(select.error()));
    bindFilter(*select, filter);
    if (from)
        select->bind(6, from->day).bind(7, from->id).bind(8, std::int64_t(count));
    std::vector<RaceSummary> list;
    auto read = eachRow(*select, [&] {
        RaceSummary race;
        race.id = select->integer(0);
        race.day = select->text(1);
        race.name = select->text(2);
        race.runners = int(select->integer(3));
        race.winner = select->text(4);
        for (int p = 0; p < PredictorCount; ++p) {
            const int at = 5 + 3 * p;
            if (!select->isNull(at))
                race.choices[size_t(p)] = {std::string(select->text(at)), int(select->integer(at + 1)),
                                           RunnerStatus(select->integer(at + 2))};
        }
        list.push_back(std::move(race));
        return true;
    });
    if (!read)
        return failure(read.error());
    return list;
}

}  // namespace harmona
