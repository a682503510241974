/*
 * Holds the race card's and the results table's column lists as constant arrays, and tableColumns
 * picks one by kind. RowFormats walks the same list for a table's heading row and for each
 * runner's row.
 */
#include "core/race/TableLayout.h"

namespace harmona {
namespace {

using Align = HtmlCell::Align;
using Holds = TableColumn::Holds;
using F = HorseField;

// After the field come headingLineBefore and then rowLineBefore. Here the heading row breaks
// before 斤量, and a runner's row breaks before 馬体重 and before 馬主名.
constexpr TableColumns RaceCardColumns = {{
    {"馬番", Align::none, Holds::slot},
    {"馬名", Align::none, Holds::field, F::horseName},
    {"予想", Align::none, Holds::marks},
    {"性齢", Align::center, Holds::field, F::sexAge},
    {"馬体重", Align::center, Holds::field, F::horseWeight, false, true},
    {"斤量", Align::center, Holds::field, F::burdenWeight, true},
    {"騎手", Align::center, Holds::field, F::jockey},
    {"単勝", Align::right, Holds::field, F::winOdds},
    {"状態", Align::none, Holds::field, F::condition},
    {"馬主名", Align::none, Holds::field, F::ownerName, false, true},
}};

// Unlike the race card, this list has no 予想 column, puts 騎手 before 斤量, and ends with 着差 and ポイント.
// The heading breaks before 騎手, and a runner's row breaks before 馬体重 and 馬主名.
constexpr TableColumns ResultsColumns = {{
    {"着順", Align::none, Holds::slot},
    {"馬名", Align::none, Holds::field, F::horseName},
    {"性齢", Align::center, Holds::field, F::sexAge},
    {"馬体重", Align::center, Holds::field, F::horseWeight, false, true},
    {"騎手", Align::center, Holds::field, F::jockey, true},
    {"斤量", Align::center, Holds::field, F::burdenWeight},
    {"単勝", Align::right, Holds::field, F::winOdds},
    {"着差", Align::center, Holds::timeOrMargin},
    {"馬主名", Align::none, Holds::field, F::ownerName, false, true},
    {"ポイント", Align::center, Holds::points},
}};

}  // namespace

const TableColumns& tableColumns(TableKind kind)
{
    // Any kind other than raceCard gets the results columns. Both arrays have static storage, so
    // the returned reference stays valid for the whole run.
    return kind == TableKind::raceCard ? RaceCardColumns : ResultsColumns;
}

}  // namespace harmona
