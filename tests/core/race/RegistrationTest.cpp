/*
 * Checks the HTML rows built from an editor's values and the procedures that put a horse into the
 * race's eighteen slots. The row builders turn EditorValues into CR LF lines of cells;
 * registerEntry and confirmFinisher first refuse by a fixed order of checks, then place the row at
 * the first slot without a name. A refusal stores nothing, and the slots' names and rows stay
 * paired as names are typed or deleted by hand. When all slots are named, registration still
 * succeeds but reports slot 0 and stores no row.
 */
#include "core/race/Registration.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <vector>

using namespace harmona;

namespace {

// Every record field and every results box is filled, so each procedure's checks pass; the tests
// clear or replace single fields to reach one case.
EditorValues filledHorse(const std::string& name)
{
    EditorValues v;
    v.record.fields = {name, "山田", "牝４", "480", "3.5", "53", "佐藤", "絶好", "◎", "○", "▲", "△", "－", ""};
    v.time = "1.12.3";
    v.finalThreeF = "35.1";
    v.points = "10";
    v.margin = "クビ";
    return v;
}

}  // namespace

TEST(RowFormats, RaceCardRowCellsAndLines)
{
    EditorValues v = filledHorse("ハルモナ");
    // With the fifth mark empty, the four other marks run together in one predictor cell, "◎○▲△".
    v.record[HorseField::mark5].clear();
    EXPECT_EQ(buildEntryRow(v, 3),
              "<TR>\r\n"
              "<TH>3<TD>ハルモナ<TD>◎○▲△<TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>53<TD align=center>佐藤<TD align=right>3.5<TD>絶好\r\n"
              "<TD>山田</TR>\r\n");
}

// The result row puts the jockey before the burden weight, the reverse of the entry row's order.
TEST(RowFormats, ResultsRowHasTheTimeOnlyInSlotOne)
{
    const EditorValues v = filledHorse("A&B");
    // In slot 1 the cell after the odds holds the time, 1.12.3.
    EXPECT_EQ(buildResultRow(v, 1),
              "<TR>\r\n"
              "<TH>1<TD>A&amp;B<TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>佐藤<TD align=center>53<TD align=right>3.5<TD align=center>1.12.3\r\n"
              "<TD>山田<TD align=center>10</TR>\r\n");
    // In any other slot, such as 18, the same cell holds the margin, クビ, and the time is not
    // written.
    EXPECT_EQ(buildResultRow(v, 18),
              "<TR>\r\n"
              "<TH>18<TD>A&amp;B<TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>佐藤<TD align=center>53<TD align=right>3.5<TD align=center>クビ\r\n"
              "<TD>山田<TD align=center>10</TR>\r\n");
}

// Text from boxes and runner lists never becomes markup: every cell escapes "&", "<" and ">", and
// nothing else.
TEST(RowFormats, CellsAreEscaped)
{
    EditorValues v = filledHorse("<script>alert(1)</script>");
    v.record[HorseField::ownerName] = "A&B \"quoted\" 'x'";
    v.record[HorseField::mark1] = "<";
    v.margin = "1 > 2";
    v.points = "&&";
    const std::string entry = buildEntryRow(v, 2);
    EXPECT_NE(entry.find("<TD>&lt;script&gt;alert(1)&lt;/script&gt;<TD>&lt;○▲△－"), std::string::npos) << entry;
    EXPECT_NE(entry.find("<TD>A&amp;B \"quoted\" 'x'</TR>"), std::string::npos) << entry;
    const std::string result = buildResultRow(v, 2);
    EXPECT_NE(result.find("<TD align=center>1 &gt; 2\r\n"), std::string::npos) << result;
    EXPECT_NE(result.find("<TD align=center>&amp;&amp;</TR>"), std::string::npos) << result;
    EXPECT_EQ(result.find("<script>"), std::string::npos);
}

// Even with no values the row keeps every cell tag, its slot number and its line breaks, so the
// column count never changes.
TEST(RowFormats, EmptyFieldsLeaveBareTags)
{
    EditorValues v;
    EXPECT_EQ(buildEntryRow(v, 1),
              "<TR>\r\n<TH>1<TD><TD><TD align=center>\r\n<TD align=center><TD align=center><TD align=center>"
              "<TD align=right><TD>\r\n<TD></TR>\r\n");
}

// Each procedure from an editor with nothing in it: the checks refuse in their order, one field filled
// after each refusal, until the horse goes in; no refusal changes a slot.
TEST(Registration, ChecksRunInTheirOrder)
{
    using Fill = std::variant<HorseField, std::string EditorValues::*>;  // a record field or a results box
    // One expected refusal, paired with the field that is filled after it so that the next call
    // reaches the next check.
    struct Step {
        Refusal refusal;
        Fill fill;
    };
    using F = HorseField;
    using R = Refusal;
    // A procedure under test, its registration call and the refusals it should give in order.
    struct Procedure {
        const char* name;
        std::function<Expected<Registration, Refusal>(const EditorValues&, RaceSlots&)> run;
        std::vector<Step> steps;
    };
    // The winner checks the time and the final three furlongs before the horse; the entry checks
    // the marks one at a time, each with marksMissing; the finisher checks the margin last;
    // neither results procedure checks the marks.
    const Procedure procedures[] = {
        {"entry", registerEntry,
         {{R::noHorseName, F::horseName}, {R::noOwnerName, F::ownerName}, {R::noSexAge, F::sexAge},
          {R::noHorseWeight, F::horseWeight}, {R::noWinOdds, F::winOdds}, {R::noJockey, F::jockey},
          {R::noCondition, F::condition}, {R::noBurdenWeight, F::burdenWeight}, {R::marksMissing, F::mark1},
          {R::marksMissing, F::mark2}, {R::marksMissing, F::mark3}, {R::marksMissing, F::mark4}}},
        {"winner", [](const EditorValues& v, RaceSlots& s) { return confirmFinisher(true, v, s); },
         {{R::noTime, &EditorValues::time}, {R::noFinalThreeF, &EditorValues::finalThreeF},
          {R::noHorseName, F::horseName}, {R::noOwnerName, F::ownerName}, {R::noSexAge, F::sexAge},
          {R::noHorseWeight, F::horseWeight}, {R::noWinOdds, F::winOdds}, {R::noPoints, &EditorValues::points},
          {R::noBurdenWeight, F::burdenWeight}, {R::noJockey, F::jockey}}},
        {"finisher", [](const EditorValues& v, RaceSlots& s) { return confirmFinisher(false, v, s); },
         {{R::noHorseName, F::horseName}, {R::noOwnerName, F::ownerName}, {R::noSexAge, F::sexAge},
          {R::noHorseWeight, F::horseWeight}, {R::noWinOdds, F::winOdds}, {R::noPoints, &EditorValues::points},
          {R::noBurdenWeight, F::burdenWeight}, {R::noJockey, F::jockey}, {R::noMargin, &EditorValues::margin}}},
    };
    for (const Procedure& p : procedures) {
        EditorValues v;  // the condition, the fifth mark and the boxes of the other procedures stay empty
        RaceSlots slots;
        for (size_t i = 0; i < p.steps.size(); ++i) {
            const auto outcome = p.run(v, slots);
            // Each of the steps must still be refused, with exactly the refusal expected at that
            // point.
            ASSERT_FALSE(outcome) << p.name << " step " << i;
            EXPECT_EQ(outcome.error(), p.steps[i].refusal) << p.name << " step " << i;
            // Slot 1 still has no name, which shows that the refused call stored nothing.
            EXPECT_EQ(slots.firstEmptyName(), 1);
            // The variant holds either a record field, set through the record's index, or a
            // pointer to an EditorValues box, set through that pointer.
            if (const auto* field = std::get_if<HorseField>(&p.steps[i].fill))
                v.record[*field] = "x";
            else
                v.*std::get<std::string EditorValues::*>(p.steps[i].fill) = "x";
        }
        // Once every checked field is filled, the horse goes into slot 1, the first empty one.
        const auto outcome = p.run(v, slots);
        ASSERT_TRUE(outcome) << p.name;
        EXPECT_EQ(outcome->slot, 1) << p.name;
    }
}

TEST(Registration, TimeChecksComeFirstAndDuplicatesBeforeFieldChecks)
{
    RaceSlots slots;
    // Only the name is set in slot 7; the duplicate check compares names alone.
    slots.setName(7, "ハルモナ");
    EditorValues v;
    v.record[HorseField::horseName] = "ハルモナ";
    // The entry refuses the duplicate although every other field is empty, so the duplicate check
    // runs before the field checks.
    EXPECT_EQ(registerEntry(v, slots).error(), Refusal::alreadyRegistered);
    // The winner's time checks come before the duplicate check, so an empty time is what gets
    // reported.
    EXPECT_EQ(confirmFinisher(true, v, slots).error(), Refusal::noTime);
    v.time = "1.12.3";
    v.finalThreeF = "35.1";
    EXPECT_EQ(confirmFinisher(true, v, slots).error(), Refusal::alreadyRegistered);
    EXPECT_EQ(confirmFinisher(false, v, slots).error(), Refusal::alreadyRegistered);

    // A trailing blank or another character width makes another name.
    for (const char* other : {"ハルモナ ", "ﾊﾙﾓﾅ"}) {
        // A fresh copy for each name, so each one sees only slot 7 taken and goes into slot 1.
        RaceSlots copy = slots;
        EXPECT_EQ(registerEntry(filledHorse(other), copy)->slot, 1) << other;
    }
}

TEST(Registration, RowStaysWithItsNameBesideHandTypedNames)
{
    RaceSlots slots;
    for (const char* name : {"A", "B", "C"})
        ASSERT_GT(registerEntry(filledHorse(name), slots)->slot, 0);
    // A name typed by hand takes the slot but stores no row.
    slots.setName(4, "手入力");  // typed by hand: a name without a row
    // D skips slot 4 because that slot has a name, and goes to 5, the first slot without one.
    EXPECT_EQ(registerEntry(filledHorse("D"), slots)->slot, 5);
    EXPECT_EQ(slots.name(5), "D");
    // The first 14 characters end with the slot's header cell, which shows the row was built with
    // 5.
    EXPECT_EQ(slots.row(5).substr(0, 14), "<TR>\r\n<TH>5<TD");
    EXPECT_EQ(slots.row(4), "");

    // Clearing a name that has no row leaves the other rows as they are.
    slots.setName(4, "");  // deleting the hand-typed name takes nothing with it
    EXPECT_EQ(slots.row(5), buildEntryRow(filledHorse("D"), 5));
    slots.setName(2, "");  // deleting a registered name takes its row
    EXPECT_EQ(slots.row(2), "");
    // The freed slot 2 is the first empty one again, and its row is rebuilt with the number 2.
    EXPECT_EQ(registerEntry(filledHorse("E"), slots)->slot, 2);
    EXPECT_EQ(slots.row(2), buildEntryRow(filledHorse("E"), 2));
}

TEST(Registration, FullSlotsGiveTheirMessageAndStoreNothing)
{
    RaceSlots slots;
    for (int n = 1; n <= 18; ++n)
        slots.setName(n, "馬" + std::to_string(n));
    const RaceSlots before = slots;
    const auto entry = registerEntry(filledHorse("X"), slots);
    ASSERT_TRUE(entry);
    // Slot 0 means no slot was free; the call still succeeds and keeps its kind.
    EXPECT_EQ(entry->slot, 0);
    EXPECT_EQ(entry->kind, RegistrationKind::entry);
    const auto winner = confirmFinisher(true, filledHorse("X"), slots);
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->slot, 0);
    EXPECT_EQ(winner->kind, RegistrationKind::winner);
    // No row was stored for any slot, since every name was typed by hand.
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(slots.row(n), "");
}

TEST(Registration, AFinisherInAnEmptiedFirstSlotCarriesTheTime)
{
    RaceSlots slots;
    ASSERT_EQ(confirmFinisher(true, filledHorse("A"), slots)->slot, 1);
    ASSERT_EQ(confirmFinisher(false, filledHorse("B"), slots)->slot, 2);
    // Clearing A's name also drops A's row, so slot 1 is free.
    slots.setName(1, "");
    EditorValues c = filledHorse("C");
    c.time = "1.13.0";
    // C is a finisher, yet in slot 1 its row carries C's own time instead of its margin.
    ASSERT_EQ(confirmFinisher(false, c, slots)->slot, 1);
    EXPECT_NE(slots.row(1).find("<TD align=center>1.13.0\r\n"), std::string::npos);
}
