// What a paste does to the desk: the same table file as typing the same race by hand, stopping where typing
// would stop; pasting again refreshes the odds; the results registered as 確定 would; marks sent as text.
#include "core/paste/PasteActs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

PastedTable copiedTable(const std::string& name)
{
    return tablesOfHtml(TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/" + name)).at(0);
}

// The site's entries with what the page does not show given for every row, as the paste window gives it.
std::vector<EntryRow> siteEntries()
{
    auto rows = readEntries(copiedTable("entries.html"))->rows;
    for (EntryRow& row : rows) {
        row.record[HorseField::ownerName] = "やまだ";
        row.record[HorseField::condition] = "絶好";
    }
    return rows;
}

// The race card of the rows typed by hand: each horse into the next record, box by box as the user types
// (the sex-age first sets the burden weight, then the page's weight is typed over it), "All --", 登録; a
// horse that did not start typed by hand into its slot's name box.
Desk typedByHand(const std::vector<EntryRow>& rows)
{
    Desk desk;
    EXPECT_TRUE(desk.enterRaceCard("みなと特別"));
    for (size_t i = 0; i < rows.size(); ++i) {
        desk.showRecord(int(i) + 1);
        for (const HorseField f : {HorseField::horseName, HorseField::ownerName, HorseField::sexAge, HorseField::horseWeight,
                                   HorseField::winOdds, HorseField::burdenWeight, HorseField::jockey, HorseField::condition})
            desk.typeField(f, rows[i].record[f]);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].started) {
            desk.setSlotName(rows[i].number, rows[i].record[HorseField::horseName]);
            continue;
        }
        desk.showRecord(int(i) + 1);
        desk.tickAllDashes(true);
        EXPECT_TRUE(desk.registerShown());
    }
    return desk;
}

}  // namespace

TEST(PasteActs, PastedEntriesMakeTheRaceCardTypingWouldMake)
{
    const auto rows = siteEntries();
    Desk pasted;
    ASSERT_TRUE(pasted.enterRaceCard("みなと特別"));
    EXPECT_TRUE(recordsHoldingData(pasted, rows.size()).empty());
    EXPECT_TRUE(slotsTaken(pasted, rows).empty());
    const auto done = pasteEntries(pasted, rows);
    ASSERT_TRUE(done) << int(done.error().refusal);
    EXPECT_EQ(done->records, 16);
    EXPECT_EQ(done->registered, 15);
    EXPECT_EQ(done->slotsKept, 1);

    const Desk typed = typedByHand(rows);
    EXPECT_EQ(*pasted.race().tableText(), *typed.race().tableText());
    EXPECT_EQ(pasted.horseTable(), typed.horseTable());
    EXPECT_EQ(pasted.race().raceSlots().name(5), "オーロラフラッシュ") << "its slot kept, its number the site's";
    EXPECT_FALSE(pasted.race().raceSlots().runner(5));
    EXPECT_EQ(pasted.cursor(), 1);
    EXPECT_EQ(pasted.editorTexts(), pasted.horseTable().record(1));

    // Again into the same race: every slot is taken.
    Desk again = pasted;
    EXPECT_TRUE(entriesRefresh(again));
    EXPECT_EQ(slotsTaken(again, rows).size(), 16u);
    EXPECT_EQ(recordsHoldingData(again, 3), (std::vector<int>{1, 2, 3}));
}

// Outside the race card the register alone is filled; records already holding a horse are replaced whole.
TEST(PasteActs, OutsideTheRaceCardTheRegisterAloneIsFilled)
{
    Desk desk;
    desk.showRecord(2);
    desk.typeField(HorseField::note, "前からの備考");
    desk.typeField(HorseField::mark1, "◎");
    EXPECT_EQ(recordsHoldingData(desk, 16), std::vector<int>{2});
    const auto done = pasteEntries(desk, siteEntries());
    ASSERT_TRUE(done);
    EXPECT_EQ(done->registered, 0);
    EXPECT_EQ(desk.horseTable().record(2)[HorseField::horseName], "イチバンボシ");
    EXPECT_EQ(desk.horseTable().record(2)[HorseField::note], "");
    EXPECT_EQ(desk.horseTable().record(2)[HorseField::mark1], "");
    EXPECT_EQ(desk.horseTable().record(2)[HorseField::burdenWeight], "54") << "the page's, not the rule's 57";
    EXPECT_EQ(desk.horseTable().record(17)[HorseField::horseName], "");
    EXPECT_FALSE(desk.race().isUnwritten());
}

// Registration runs 登録's checks row by row in 馬番 order and stops at the first refused, the editor showing
// that horse; the rows before stay registered, as typing would leave them.
TEST(PasteActs, RegistrationStopsAtTheFirstHorseRefused)
{
    auto rows = siteEntries();
    rows[2].record[HorseField::ownerName] = "";
    Desk desk;
    ASSERT_TRUE(desk.enterRaceCard("みなと特別"));
    desk.setRunnerCount(12);
    const auto done = pasteEntries(desk, rows);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().number, 3);
    EXPECT_EQ(done.error().horse, "ウミネコマーチ");
    EXPECT_EQ(done.error().refusal, Refusal::noOwnerName);
    EXPECT_TRUE(desk.race().raceSlots().runner(2));
    EXPECT_FALSE(desk.race().raceSlots().runner(3));
    EXPECT_EQ(desk.cursor(), 3);
    EXPECT_EQ(desk.race().state().runnerCount, 16) << "more slots shown for 馬番 up to 16";
    EXPECT_EQ(desk.horseTable().record(16)[HorseField::horseName], "タイヨウノコ") << "the register filled first";
}

// The same race pasted again (or its odds table) while its runners are registered: each runner's odds and
// weight brought up to date in its row and its record, marks kept; a 馬番 that holds another horse named.
TEST(PasteActs, PastingAgainRefreshesTheOddsAndKeepsTheMarks)
{
    const auto rows = siteEntries();
    Desk desk;
    ASSERT_TRUE(desk.enterRaceCard("みなと特別"));
    ASSERT_TRUE(pasteEntries(desk, rows));
    desk.setRunnerField(1, HorseField::mark1, "◎");
    const auto odds = readEntries({{{"馬番", "馬名", "単勝", "人気"},
                                    {"1", "アオバハルカ", "2.9", "1"},
                                    {"2", "イチバンボシ", "12.8", "6"},
                                    {"3", "チガウウマ", "7.0", "3"},
                                    {"4", "エンジェルリング", "---.-", ""},
                                    {"5", "オーロラフラッシュ", "1.1", "1"},
                                    {"6", "カゼノソナタ", "4.4", "2"}}});
    ASSERT_TRUE(odds);
    const auto done = refreshEntries(desk, odds->rows);
    EXPECT_EQ(done.changed, 2);
    ASSERT_EQ(done.namesDiffer.size(), 1u);
    EXPECT_EQ(done.namesDiffer[0].number, 3);
    const auto& first = *desk.race().raceSlots().runner(1);
    EXPECT_EQ(first.values[HorseField::winOdds], "2.9");
    EXPECT_EQ(first.values[HorseField::mark1], "◎");
    EXPECT_NE(desk.race().raceSlots().row(1).find("<TD align=right>2.9"), std::string::npos);
    EXPECT_EQ(desk.horseTable().record(1)[HorseField::winOdds], "2.9");
    EXPECT_EQ(desk.editorText(HorseField::winOdds), "2.9") << "the record shown";
    EXPECT_EQ(desk.horseTable().record(6)[HorseField::winOdds], "4.4");
    EXPECT_EQ(desk.horseTable().record(4)[HorseField::winOdds], "25.3") << "no odds on the page: kept";
    EXPECT_EQ(desk.horseTable().record(5)[HorseField::winOdds], "") << "no runner at 5";
}

// The results pasted as 確定 would register them: the same results table as confirming each by hand, the
// odds and weights of the results page first, a dead heat's margin 同着; and what did not finish kept for
// the history.
TEST(PasteActs, PastedResultsMakeTheResultsTableConfirmingWouldMake)
{
    const auto read = readResults(copiedTable("results.html"));
    ASSERT_TRUE(read);
    auto inResults = [] {
        Desk desk;
        EXPECT_TRUE(pasteEntries(desk, siteEntries()));
        EXPECT_TRUE(desk.enterResults("みなと特別"));
        return desk;
    };
    Desk pasted = inResults();
    EXPECT_TRUE(resultsMayBePasted(pasted));
    const ResultsPaste paste{read->finishers, "1.34.6", "35.2", "10"};
    const auto done = pasteResults(pasted, paste);
    ASSERT_TRUE(done) << done.error().horse;
    EXPECT_EQ(*done, 14);
    EXPECT_FALSE(resultsMayBePasted(pasted));

    Desk typed = inResults();
    for (size_t i = 0; i < read->finishers.size(); ++i) {
        const ResultRow& f = read->finishers[i];
        typed.showFoundHorse(typed.horseTable().findHorseName(f.horseName));
        typed.typeField(HorseField::winOdds, f.winOdds);
        typed.typeField(HorseField::horseWeight, f.horseWeight);
        if (i == 0) {
            typed.setResultsBox(ResultsBox::time, "1.34.6");
            typed.setResultsBox(ResultsBox::finalThreeF, "35.2");
            typed.setResultsBox(ResultsBox::points, "10");
        } else {
            typed.setResultsBox(ResultsBox::margin, f.margin);
        }
        ASSERT_TRUE(typed.confirmShown());
    }
    EXPECT_EQ(*pasted.race().tableText(), *typed.race().tableText());
    EXPECT_NE(pasted.race().tableText()->find("<TD align=center>同着"), std::string::npos);

    const PastedStatuses statuses = statusesOf(read->others);
    EXPECT_EQ(statuses.runners, (std::vector<std::pair<std::string, RunnerStatus>>{{"セイランノカゼ", RunnerStatus::stopped},
                                                                                  {"オーロラフラッシュ", RunnerStatus::scratched}}));
    RaceRecord race;
    race.runners = {{14, "セイランノカゼ", {}, 0, {}, RunnerStatus::ran}, {6, "カゼノソナタ", {}, 1, 560, RunnerStatus::ran}};
    tellStatuses(race, statuses);
    EXPECT_EQ(race.runners[0].status, RunnerStatus::stopped);
    EXPECT_EQ(race.runners[1].status, RunnerStatus::ran);
}

TEST(PasteActs, ResultsStopAtAHorseTheRegisterDoesNotHaveOrAConfirmRefused)
{
    auto read = readResults(copiedTable("results.html"));
    ASSERT_TRUE(read);
    Desk desk;
    ASSERT_TRUE(pasteEntries(desk, siteEntries()));
    ASSERT_TRUE(desk.enterResults("みなと特別"));
    const auto noPoints = pasteResults(desk, {read->finishers, "1.34.6", "35.2", ""});
    ASSERT_FALSE(noPoints);
    EXPECT_EQ(noPoints.error().horse, "カゼノソナタ");
    EXPECT_EQ(noPoints.error().refusal, Refusal::noPoints);
    EXPECT_TRUE(resultsMayBePasted(desk)) << "nothing registered";

    read->finishers[2].horseName = "ダレデモナイ";
    const auto unknown = pasteResults(desk, {read->finishers, "1.34.6", "35.2", "10"});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().horse, "ダレデモナイ");
    EXPECT_FALSE(unknown.error().refusal);
    EXPECT_TRUE(desk.race().raceSlots().runner(2)) << "the two before it registered";
}

// Marks as text, given to the runners of the race card: their rows as if registered with them, and their
// records; "－" where a predictor gave a runner none.
TEST(PasteActs, MarksSentAsTextBecomeTheRunnersMarks)
{
    Desk desk;
    ASSERT_TRUE(desk.enterRaceCard("みなと特別"));
    EXPECT_FALSE(marksMayBeGiven(desk));
    ASSERT_TRUE(pasteEntries(desk, siteEntries()));
    EXPECT_TRUE(marksMayBeGiven(desk));
    const auto grid = readMarksText("◎6 ○1 ▲8 △3 △11\n◎1○6▲3△8\n◎カゼノソナタ ○アオバハルカ\n◎6\n◎16", desk.race().raceSlots(), 5);
    ASSERT_TRUE(grid);
    EXPECT_EQ(giveMarks(desk, *grid), 6) << "the runners given a mark";
    EXPECT_NE(desk.race().raceSlots().row(6).find("<TD>◎○◎◎－<TD"), std::string::npos);
    EXPECT_NE(desk.race().raceSlots().row(1).find("<TD>○◎○－－<TD"), std::string::npos);
    EXPECT_NE(desk.race().raceSlots().row(16).find("<TD>－－－－◎<TD"), std::string::npos);
    EXPECT_EQ(desk.horseTable().record(6)[HorseField::mark3], "◎");
    EXPECT_EQ(desk.horseTable().record(2)[HorseField::mark1], "－");
    EXPECT_EQ(desk.editorText(HorseField::mark1), "○") << "record 1 is shown";
    EXPECT_EQ(giveMarks(desk, *grid), 0) << "the same marks again change nothing";
}
