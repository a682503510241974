// The history's figures, each a query over the races that stand: the scoreboard from the tallies, the race
// list from the facts.
#include "core/history/History.h"

#include "core/history/ScoreColumns.h"

#include <algorithm>
#include <map>

namespace harmona {
namespace {

// The bounds of a filter on `day` of the table `t`; the values are bound in the order from, to, name.
std::string daysOf(std::string_view table, const RaceFilter& filter)
{
    std::string where;
    if (!filter.from.empty())
        where += " AND " + std::string(table) + ".day >= ?1";
    if (!filter.to.empty())
        where += " AND " + std::string(table) + ".day <= ?2";
    return where;
}

// The races of a filter that stand (r, a race).
std::string racesOf(const RaceFilter& filter)
{
    std::string where = " WHERE NOT r.removed" + daysOf("r", filter);
    if (!filter.nameContains.empty())
        where += " AND instr(r.name, ?3) > 0";
    return where;
}

void bindFilter(Statement& statement, const RaceFilter& filter)
{
    if (!filter.from.empty())
        statement.bind(1, filter.from);
    if (!filter.to.empty())
        statement.bind(2, filter.to);
    if (!filter.nameContains.empty())
        statement.bind(3, filter.nameContains);
}

// For each predictor and mark given in the races of the filter, the aggregates of every statistic of the
// scoreboard's columns, in their order. The whole history is the tally of everything; otherwise the query
// goes through the few predictor-and-mark pairs and seeks each pair's rows in the tally that holds just
// what the filter asks (a period's days, a name's races of a period, a name's all), so that the rows come
// grouped and nothing is sorted.
std::string scoreboardQuery(const RaceFilter& filter)
{
    std::string aggregates;
    for (const ScoreColumn& column : ScoreColumns) {
        if (!column.isStatistic())
            continue;
        aggregates += ", " + std::string(column.sql);
        if (column.kind == ScoreColumn::Kind::rate)
            aggregates += ", " + std::string(column.overSql);
    }
    const bool period = !filter.from.empty() || !filter.to.empty();
    const std::string days = " WHERE 1" + daysOf("t", filter);
    // The pairs, without their sums, so that the aggregates read the sums of the tally sought.
    const std::string pairs = "(SELECT predictor, mark FROM tally_by_mark) k";
    if (filter.nameContains.empty()) {
        if (!period)
            return "SELECT t.predictor, t.mark" + aggregates + " FROM tally_by_mark t GROUP BY t.predictor, t.mark";
        return "SELECT k.predictor, k.mark" + aggregates +
               " FROM " + pairs + " CROSS JOIN tally_by_day t ON t.predictor = k.predictor AND t.mark = k.mark" + days +
               " GROUP BY k.predictor, k.mark";
    }
    return "WITH names AS MATERIALIZED (SELECT DISTINCT name FROM race WHERE NOT removed AND instr(name, ?3) > 0) "
           "SELECT k.predictor, k.mark" + aggregates + " FROM " + pairs + " CROSS JOIN names n CROSS JOIN " +
           (period ? "tally_by_race" : "tally_by_name") +
           " t ON t.predictor = k.predictor AND t.mark = k.mark AND t.name = n.name" + days +
           " GROUP BY k.predictor, k.mark";
}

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
// predictor's ◎ (the first in race card order who had it) with where it finished.
std::string listQuery(const RaceFilter& filter, bool page)
{
    std::string sql = "SELECT r.id, r.day, r.name, (SELECT count(*) FROM runner u WHERE u.race_id = r.id), "
                      "(SELECT u.name FROM runner u WHERE u.race_id = r.id AND u.place = 1 ORDER BY u.number LIMIT 1)";
    std::string choices;
    for (int p = 1; p <= PredictorCount; ++p) {
        const std::string c = "c" + std::to_string(p);
        sql += ", " + c + ".name, " + c + ".place";
        choices += " LEFT JOIN runner " + c + " ON " + c + ".race_id = r.id AND " + c +
                   ".number = (SELECT m.number FROM mark m WHERE m.race_id = r.id AND m.predictor = " +
                   std::to_string(p) + " AND m.mark = '◎' ORDER BY m.number LIMIT 1)";
    }
    sql += " FROM race r" + choices + racesOf(filter);
    if (page)
        sql += " AND (r.day, r.id) <= (?4, ?5)";
    sql += " ORDER BY r.day DESC, r.id DESC";
    if (page)
        sql += " LIMIT ?6";
    return sql;
}

}  // namespace

Expected<Scoreboard, HistoryError> History::scoreboard(const RaceFilter& filter)
{
    Scoreboard board;
    {
        auto count = m_db.prepare("SELECT count(*) FROM race r" + racesOf(filter));
        if (!count)
            return failure(errorOf(count.error()));
        bindFilter(*count, filter);
        auto row = count->step();
        if (!row)
            return failure(errorOf(row.error()));
        board.races = long(count->integer(0));
    }
    auto select = m_db.prepare(scoreboardQuery(filter));
    if (!select)
        return failure(errorOf(select.error()));
    bindFilter(*select, filter);

    // Each mark given, with its figures for the five predictors that gave it.
    std::map<std::string, std::array<std::optional<MarkFigures>, PredictorCount>> marks;
    for (const auto mark : standingMarks)
        marks[std::string(mark)];
    auto read = eachRow(*select, [&] {
        const std::int64_t predictor = select->integer(0);
        if (predictor < 1 || predictor > PredictorCount)
            return false;
        MarkFigures f{int(predictor), std::string(select->text(1)), std::vector<Figure>(ScoreColumns.size())};
        int at = 2;
        for (size_t c = 0; c < ScoreColumns.size(); ++c) {
            if (!ScoreColumns[c].isStatistic())
                continue;
            f.figures[c].value = long(select->integer(at++));
            if (ScoreColumns[c].kind == ScoreColumn::Kind::rate)
                f.figures[c].over = long(select->integer(at++));
        }
        marks[f.mark][size_t(predictor - 1)] = std::move(f);
        return true;
    });
    if (!read)
        return failure(read.error());
    std::vector<std::string> order;
    for (const auto& [mark, figures] : marks)
        order.push_back(mark);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return comesBefore(a, b); });
    for (int p = 1; p <= PredictorCount; ++p) {
        for (const std::string& mark : order) {
            const std::optional<MarkFigures>& f = marks[mark][size_t(p - 1)];
            const bool standing = std::find(standingMarks.begin(), standingMarks.end(), mark) != standingMarks.end();
            if (f)
                board.rows.push_back(*f);
            else if (standing)
                board.rows.push_back(MarkFigures{p, mark, std::vector<Figure>(ScoreColumns.size())});
        }
    }
    return board;
}

Expected<std::vector<RaceKey>, HistoryError> History::raceKeys(const RaceFilter& filter)
{
    auto select = m_db.prepare("SELECT r.id, r.day FROM race r" + racesOf(filter) + " ORDER BY r.day DESC, r.id DESC");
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
    auto select = m_db.prepare(listQuery(filter, from != nullptr));
    if (!select)
        return failure(errorOf(select.error()));
    bindFilter(*select, filter);
    if (from)
        select->bind(4, from->day).bind(5, from->id).bind(6, std::int64_t(count));
    std::vector<RaceSummary> list;
    auto read = eachRow(*select, [&] {
        RaceSummary race;
        race.id = select->integer(0);
        race.day = select->text(1);
        race.name = select->text(2);
        race.runners = int(select->integer(3));
        race.winner = select->text(4);
        for (int p = 0; p < PredictorCount; ++p) {
            if (!select->isNull(5 + 2 * p))
                race.choices[size_t(p)] = {std::string(select->text(5 + 2 * p)), int(select->integer(6 + 2 * p))};
        }
        list.push_back(std::move(race));
        return true;
    });
    if (!read)
        return failure(read.error());
    return list;
}

}  // namespace harmona
