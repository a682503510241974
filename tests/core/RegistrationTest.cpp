#include "Registration.h"

#include <gtest/gtest.h>

using namespace harmona;

namespace {

EditorValues filledHorse(const std::string& name)
{
    EditorValues v;
    v.horseName = name;
    v.ownerName = "山田";
    v.sexAge = "牝４";
    v.horseWeight = "480";
    v.winOdds = "3.5";
    v.burdenWeight = "53";
    v.jockey = "佐藤";
    v.condition = "絶好";
    v.mark1 = "◎";
    v.mark2 = "○";
    v.mark3 = "▲";
    v.mark4 = "△";
    v.mark5 = "－";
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
    v.mark5.clear();
    EXPECT_EQ(BuildEntryRow(v, 3),
              "<TR>\r\n"
              "<TH>3<TD>ハルモナ<TD>◎○▲△<TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>53<TD align=center>佐藤<TD align=right>3.5<TD>絶好\r\n"
              "<TD>山田</TR>\r\n");
}

TEST(RowFormats, ResultsRowHasTheTimeOnlyInSlotOne)
{
    const EditorValues v = filledHorse("A&<B>");
    EXPECT_EQ(BuildResultRow(v, 1),
              "<TR>\r\n"
              "<TH>1<TD>A&<B><TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>佐藤<TD align=center>53<TD align=right>3.5<TD align=center>1.12.3\r\n"
              "<TD>山田<TD align=center>10</TR>\r\n");
    EXPECT_EQ(BuildResultRow(v, 18),
              "<TR>\r\n"
              "<TH>18<TD>A&<B><TD align=center>牝４\r\n"
              "<TD align=center>480<TD align=center>佐藤<TD align=center>53<TD align=right>3.5<TD align=center>クビ\r\n"
              "<TD>山田<TD align=center>10</TR>\r\n");
}

TEST(RowFormats, EmptyFieldsLeaveBareTags)
{
    EditorValues v;
    EXPECT_EQ(BuildEntryRow(v, 1),
              "<TR>\r\n<TH>1<TD><TD><TD align=center>\r\n<TD align=center><TD align=center><TD align=center>"
              "<TD align=right><TD>\r\n<TD></TR>\r\n");
}

TEST(Registration, ChecksRunInOrderAndTheFirstFailureChangesNothing)
{
    struct Case {
        RegistrationKind kind;
        std::string EditorValues::*emptied;
        const char* message;
    };
    using K = RegistrationKind;
    const Case cases[] = {
        {K::Entry, &EditorValues::horseName, "馬名を入力して下さい！"},
        {K::Entry, &EditorValues::ownerName, "馬主名を入力して下さい！"},
        {K::Entry, &EditorValues::sexAge, "性齢を入力して下さい！"},
        {K::Entry, &EditorValues::horseWeight, "馬体重を入力して下さい！"},
        {K::Entry, &EditorValues::winOdds, "オッズを入力して下さい！"},
        {K::Entry, &EditorValues::jockey, "騎手を入力して下さい！"},
        {K::Entry, &EditorValues::condition, "馬の調子を入力して下さい！"},
        {K::Entry, &EditorValues::burdenWeight, "斤量を入力して下さい！"},
        {K::Entry, &EditorValues::mark1, "印で入力されていないところがあります"},
        {K::Entry, &EditorValues::mark4, "印で入力されていないところがあります"},
        {K::Winner, &EditorValues::time, "タイムを入力して下さい！"},
        {K::Winner, &EditorValues::finalThreeF, "３Ｆタイムを入力して下さい！"},
        {K::Winner, &EditorValues::horseName, "馬名を入力して下さい！"},
        {K::Winner, &EditorValues::points, "獲得ポイントを入力して下さい！"},
        {K::Winner, &EditorValues::burdenWeight, "斤量を入力して下さい！"},
        {K::Winner, &EditorValues::jockey, "騎手を入力して下さい！"},
        {K::Finisher, &EditorValues::winOdds, "オッズを入力して下さい！"},
        {K::Finisher, &EditorValues::margin, "着差を入力して下さい！"},
    };
    for (const auto& c : cases) {
        EditorValues v = filledHorse("ハルモナ");
        v.*c.emptied = "";
        RaceSlots slots;
        const auto outcome = c.kind == K::Entry ? RegisterEntry(v, slots)
                                                : ConfirmFinisher(c.kind == K::Winner, v, slots);
        EXPECT_EQ(outcome.refusal, std::optional<std::string>(c.message)) << c.message;
        EXPECT_EQ(outcome.slot, 0);
        EXPECT_EQ(slots.firstEmptyName(), 1);
    }

    // Fields a procedure does not check.
    EditorValues v = filledHorse("ハルモナ");
    v.mark5.clear();
    v.points.clear();
    v.margin.clear();
    RaceSlots slots;
    EXPECT_EQ(RegisterEntry(v, slots).slot, 1);
    EditorValues winner = filledHorse("ウィナー");
    winner.condition.clear();
    winner.mark1.clear();
    winner.margin.clear();
    RaceSlots results;
    EXPECT_EQ(ConfirmFinisher(true, winner, results).slot, 1);
}

TEST(Registration, TimeChecksComeFirstAndDuplicatesBeforeFieldChecks)
{
    RaceSlots slots;
    slots.setName(7, "ハルモナ");
    EditorValues v;
    v.horseName = "ハルモナ";
    EXPECT_EQ(RegisterEntry(v, slots).refusal, std::optional<std::string>("すでに登録済みです！"));
    EXPECT_EQ(ConfirmFinisher(true, v, slots).refusal, std::optional<std::string>("タイムを入力して下さい！"));
    v.time = "1.12.3";
    v.finalThreeF = "35.1";
    EXPECT_EQ(ConfirmFinisher(true, v, slots).refusal, std::optional<std::string>("すでに登録済みです！"));
    EXPECT_EQ(ConfirmFinisher(false, v, slots).refusal, std::optional<std::string>("すでに登録済みです！"));

    // A trailing blank or another character width makes another name.
    for (const char* other : {"ハルモナ ", "ﾊﾙﾓﾅ"}) {
        RaceSlots copy = slots;
        EXPECT_EQ(RegisterEntry(filledHorse(other), copy).slot, 1) << other;
    }
}

TEST(Registration, RowStaysWithItsNameBesideHandTypedNames)
{
    RaceSlots slots;
    for (const char* name : {"A", "B", "C"})
        ASSERT_GT(RegisterEntry(filledHorse(name), slots).slot, 0);
    slots.setName(4, "手入力");  // typed by hand: a name without a row
    const auto outcome = RegisterEntry(filledHorse("D"), slots);
    EXPECT_EQ(outcome.slot, 5);
    EXPECT_EQ(slots.name(5), "D");
    EXPECT_EQ(slots.row(5).substr(0, 14), "<TR>\r\n<TH>5<TD");
    EXPECT_EQ(slots.row(4), "");

    slots.setName(4, "");  // deleting the hand-typed name takes nothing with it
    EXPECT_EQ(slots.row(5), BuildEntryRow(filledHorse("D"), 5));
    slots.setName(2, "");  // deleting a registered name takes its row
    EXPECT_EQ(slots.row(2), "");
    EXPECT_EQ(RegisterEntry(filledHorse("E"), slots).slot, 2);
    EXPECT_EQ(slots.row(2), BuildEntryRow(filledHorse("E"), 2));
}

TEST(Registration, FullSlotsGiveTheirMessageAndStoreNothing)
{
    RaceSlots slots;
    for (int n = 1; n <= 18; ++n)
        slots.setName(n, "馬" + std::to_string(n));
    const RaceSlots before = slots;
    const auto entry = RegisterEntry(filledHorse("X"), slots);
    EXPECT_EQ(entry.full, std::optional<std::string>("これ以上出走できません！"));
    EXPECT_FALSE(entry.refusal.has_value());
    EXPECT_EQ(entry.slot, 0);
    const auto winner = ConfirmFinisher(true, filledHorse("X"), slots);
    EXPECT_EQ(winner.full, std::optional<std::string>("これ以上出走していません！"));
    EXPECT_EQ(winner.kind, RegistrationKind::Winner);
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(slots.row(n), "");
}

TEST(Registration, AFinisherInAnEmptiedFirstSlotCarriesTheTime)
{
    RaceSlots slots;
    ASSERT_EQ(ConfirmFinisher(true, filledHorse("A"), slots).slot, 1);
    ASSERT_EQ(ConfirmFinisher(false, filledHorse("B"), slots).slot, 2);
    slots.setName(1, "");
    EditorValues c = filledHorse("C");
    c.time = "1.13.0";
    ASSERT_EQ(ConfirmFinisher(false, c, slots).slot, 1);
    EXPECT_NE(slots.row(1).find("<TD align=center>1.13.0\r\n"), std::string::npos);
}
