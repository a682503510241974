/*
 * Tests the race card and results row builders and the registration of a horse into RaceSlots,
 * which hold a name and a row for each of 18 slots. RegisterEntry registers a race card entry;
 * ConfirmFinisher takes the winner when its flag is true and another finisher otherwise. Each runs
 * its checks in a fixed order and returns the first failing message without touching the slots; on
 * success it gives the slot used, or 0 when every slot is taken. Names compare as exact text, and
 * clearing a name clears the row registered with it.
 */
#include "Registration.h"

#include <gtest/gtest.h>

#include <variant>

using namespace harmona;

namespace {

EditorValues filledHorse(const std::string& name)
{
    EditorValues v;
    // Every checked field is filled; the note is left empty.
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
    // With mark5 cleared the marks cell holds only the first four marks.
    v.record[HorseField::mark5].clear();
    EXPECT_EQ(BuildEntryRow(v, 3),
              "<TR>\r\n"
              "<TH>3<TD>ハルモナ<TD>◎○▲△<TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>53<TD align=center>佐藤<TD align=right>3.5<TD>絶好\r\n"
              "<TD>山田</TR>\r\n");
}

TEST(RowFormats, ResultsRowHasTheTimeOnlyInSlotOne)
{
    // "A&<B>" appears in the row as typed.
    const EditorValues v = filledHorse("A&<B>");
    EXPECT_EQ(BuildResultRow(v, 1),
              "<TR>\r\n"
              "<TH>1<TD>A&<B><TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>佐藤<TD align=center>53<TD align=right>3.5<TD align=center>1.12.3\r\n"
              "<TD>山田<TD align=center>10</TR>\r\n");
    // The cell that holds the time in slot 1 holds the margin in slot 18.
    EXPECT_EQ(BuildResultRow(v, 18),
              "<TR>\r\n"
              "<TH>18<TD>A&<B><TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>佐藤<TD align=center>53<TD align=right>3.5<TD align=center>クビ\r\n"
              "<TD>山田<TD align=center>10</TR>\r\n");
}

TEST(RowFormats, EmptyFieldsLeaveBareTags)
{
    EditorValues v;
    // Empty values leave every tag and line break in place.
    EXPECT_EQ(BuildEntryRow(v, 1),
              "<TR>\r\n<TH>1<TD><TD><TD align=center>\r\n<TD align=center><TD align=center><TD align=center>"
              "<TD align=right><TD>\r\n<TD></TR>\r\n");
}

TEST(Registration, ChecksRunInOrderAndTheFirstFailureChangesNothing)
{
    struct Case {
        RegistrationKind kind;
        // Either a field index or a member pointer, so one table can empty either kind of value.
        std::variant<HorseField, std::string EditorValues::*> emptied;  // a record field or a results box
        const char* message;
    };
    using K = RegistrationKind;
    // All other values are filled, so emptying one field gives that field's message; emptying
    // mark4 with mark1 to mark3 filled still gives the marks message.
    const Case cases[] = {
        {K::Entry, HorseField::horseName, "馬名を入力して下さい！"},
        {K::Entry, HorseField::ownerName, "馬主名を入力して下さい！"},
        {K::Entry, HorseField::sexAge, "性齢を入力して下さい！"},
        {K::Entry, HorseField::horseWeight, "馬体重を入力して下さい！"},
        {K::Entry, HorseField::winOdds, "オッズを入力して下さい！"},
        {K::Entry, HorseField::jockey, "騎手を入力して下さい！"},
        {K::Entry, HorseField::condition, "馬の調子を入力して下さい！"},
        {K::Entry, HorseField::burdenWeight, "斤量を入力して下さい！"},
        {K::Entry, HorseField::mark1, "印で入力されていないところがあります"},
        {K::Entry, HorseField::mark4, "印で入力されていないところがあります"},
        {K::Winner, &EditorValues::time, "タイムを入力して下さい！"},
        {K::Winner, &EditorValues::finalThreeF, "３Ｆタイムを入力して下さい！"},
        {K::Winner, HorseField::horseName, "馬名を入力して下さい！"},
        {K::Winner, &EditorValues::points, "獲得ポイントを入力して下さい！"},
        {K::Winner, HorseField::burdenWeight, "斤量を入力して下さい！"},
        {K::Winner, HorseField::jockey, "騎手を入力して下さい！"},
        {K::Finisher, HorseField::winOdds, "オッズを入力して下さい！"},
        {K::Finisher, &EditorValues::margin, "着差を入力して下さい！"},
    };
    for (const auto& c : cases) {
        EditorValues v = filledHorse("ハルモナ");
        if (const auto* field = std::get_if<HorseField>(&c.emptied))
            v.record[*field] = "";
        else
            v.*std::get<std::string EditorValues::*>(c.emptied) = "";
        RaceSlots slots;
        // Winner and Finisher both go through ConfirmFinisher, told apart by the flag.
        const auto outcome = c.kind == K::Entry ? RegisterEntry(v, slots)
                                                : ConfirmFinisher(c.kind == K::Winner, v, slots);
        ASSERT_FALSE(outcome) << c.message;
        EXPECT_EQ(outcome.error(), c.message);
        // Slot 1 is still the first empty one, so nothing was stored.
        EXPECT_EQ(slots.firstEmptyName(), 1);
    }

    // Fields a procedure does not check.
    EditorValues v = filledHorse("ハルモナ");
    v.record[HorseField::mark5].clear();
    v.points.clear();
    v.margin.clear();
    RaceSlots slots;
    EXPECT_EQ(RegisterEntry(v, slots)->slot, 1);
    EditorValues winner = filledHorse("ウィナー");
    winner.record[HorseField::condition].clear();
    winner.record[HorseField::mark1].clear();
    winner.margin.clear();
    RaceSlots results;
    EXPECT_EQ(ConfirmFinisher(true, winner, results)->slot, 1);
}

TEST(Registration, TimeChecksComeFirstAndDuplicatesBeforeFieldChecks)
{
    RaceSlots slots;
    slots.setName(7, "ハルモナ");
    EditorValues v;
    v.record[HorseField::horseName] = "ハルモナ";
    // Only the name is filled, yet the duplicate message comes, so the duplicate check runs before
    // the field checks.
    EXPECT_EQ(RegisterEntry(v, slots).error(), "すでに登録済みです！");
    // For a finisher the time is checked even before the duplicate.
    EXPECT_EQ(ConfirmFinisher(true, v, slots).error(), "タイムを入力して下さい！");
    v.time = "1.12.3";
    v.finalThreeF = "35.1";
    EXPECT_EQ(ConfirmFinisher(true, v, slots).error(), "すでに登録済みです！");
    // Once both times are filled, the duplicate is found for the winner and for another finisher
    // alike.
    EXPECT_EQ(ConfirmFinisher(false, v, slots).error(), "すでに登録済みです！");

    // A trailing blank or another character width makes another name.
    for (const char* other : {"ハルモナ ", "ﾊﾙﾓﾅ"}) {
        // A fresh copy each time, so each name meets only the name in slot 7.
        RaceSlots copy = slots;
        EXPECT_EQ(RegisterEntry(filledHorse(other), copy)->slot, 1) << other;
    }
}

TEST(Registration, RowStaysWithItsNameBesideHandTypedNames)
{
    RaceSlots slots;
    for (const char* name : {"A", "B", "C"})
        ASSERT_GT(RegisterEntry(filledHorse(name), slots)->slot, 0);
    slots.setName(4, "手入力");  // typed by hand: a name without a row
    // Slot 4 holds a name, so D skips it and goes to slot 5.
    EXPECT_EQ(RegisterEntry(filledHorse("D"), slots)->slot, 5);
    EXPECT_EQ(slots.name(5), "D");
    EXPECT_EQ(slots.row(5).substr(0, 14), "<TR>\r\n<TH>5<TD");
    EXPECT_EQ(slots.row(4), "");

    // Clearing the hand-typed name leaves slot 5's row as it was.
    slots.setName(4, "");  // deleting the hand-typed name takes nothing with it
    EXPECT_EQ(slots.row(5), BuildEntryRow(filledHorse("D"), 5));
    slots.setName(2, "");  // deleting a registered name takes its row
    EXPECT_EQ(slots.row(2), "");
    // The cleared slot 2 is the first empty one again and takes the new row.
    EXPECT_EQ(RegisterEntry(filledHorse("E"), slots)->slot, 2);
    EXPECT_EQ(slots.row(2), BuildEntryRow(filledHorse("E"), 2));
}

TEST(Registration, FullSlotsGiveTheirMessageAndStoreNothing)
{
    RaceSlots slots;
    for (int n = 1; n <= 18; ++n)
        slots.setName(n, "馬" + std::to_string(n));
    const RaceSlots before = slots;
    const auto entry = RegisterEntry(filledHorse("X"), slots);
    ASSERT_TRUE(entry);
    // Success with slot 0 means every slot was full; the message comes from fullMessage by kind.
    EXPECT_EQ(entry->slot, 0);
    EXPECT_EQ(fullMessage(entry->kind), "これ以上出走できません！");
    const auto winner = ConfirmFinisher(true, filledHorse("X"), slots);
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->slot, 0);
    EXPECT_EQ(winner->kind, RegistrationKind::Winner);
    EXPECT_EQ(fullMessage(winner->kind), "これ以上出走していません！");
    // A full table stores no row.
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(slots.row(n), "");
}

TEST(Registration, AFinisherInAnEmptiedFirstSlotCarriesTheTime)
{
    RaceSlots slots;
    ASSERT_EQ(ConfirmFinisher(true, filledHorse("A"), slots)->slot, 1);
    ASSERT_EQ(ConfirmFinisher(false, filledHorse("B"), slots)->slot, 2);
    slots.setName(1, "");
    EditorValues c = filledHorse("C");
    c.time = "1.13.0";
    // C is not the winner, yet the emptied slot 1 is the first free one, and its row shows C's
    // time because slot 1's row carries the time.
    ASSERT_EQ(ConfirmFinisher(false, c, slots)->slot, 1);
    EXPECT_NE(slots.row(1).find("<TD align=center>1.13.0\r\n"), std::string::npos);
}
