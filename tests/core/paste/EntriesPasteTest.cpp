// Entries read from a pasted table: the columns sent to the register's fields, the rows as the register
// holds them in 馬番 order, and the rows that cannot be used with why.
#include "core/paste/EntriesPaste.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

PastedTable copiedTable(const std::string& name, size_t index = 0)
{
    return tablesOfHtml(TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/" + name)).at(index);
}

HorseRecord horse(std::initializer_list<std::pair<HorseField, const char*>> fields)
{
    HorseRecord r;
    for (const auto& [f, v] : fields)
        r[f] = v;
    return r;
}

}  // namespace

// A race site's 出馬表 as Chromium copied it: 枠, 印, 厩舎 and 人気 go nowhere; the rest as typed.
TEST(EntriesPaste, ARaceSitesEntriesAsTheRegisterHoldsThem)
{
    const auto read = readEntries(copiedTable("entries.html"));
    ASSERT_TRUE(read);
    using T = EntryTarget;
    EXPECT_EQ(read->targets, (std::vector<T>{T::unused, T::number, T::unused, T::horseName, T::sexAge, T::burdenWeight,
                                             T::jockey, T::unused, T::horseWeight, T::winOdds, T::unused}));
    EXPECT_TRUE(read->numbered);
    EXPECT_TRUE(read->problems.empty());
    ASSERT_EQ(read->rows.size(), 16u);
    using F = HorseField;
    EXPECT_EQ(read->rows[0].record, horse({{F::horseName, "アオバハルカ"}, {F::sexAge, "牡４"}, {F::burdenWeight, "57"},
                                           {F::jockey, "佐藤一"}, {F::horseWeight, "480"}, {F::winOdds, "3.5"}}));
    EXPECT_EQ(read->rows[1].record[F::jockey], "▲角田");
    EXPECT_EQ(read->rows[4].record, horse({{F::horseName, "オーロラフラッシュ"}, {F::sexAge, "騙６"}, {F::burdenWeight, "57"},
                                           {F::jockey, "鈴木"}, {F::horseWeight, "計不"}}));
    EXPECT_FALSE(read->rows[4].started) << "取消";
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(read->rows[size_t(n - 1)].number, n);

    // 厩舎 and 人気 sent to the note by hand, joined by a blank; 斤量 sent nowhere.
    std::vector<T> targets = read->targets;
    targets[7] = targets[10] = T::note;
    targets[5] = T::unused;
    const auto noted = readEntries(copiedTable("entries.html"), targets);
    ASSERT_TRUE(noted);
    EXPECT_EQ(noted->rows[0].record[F::note], "東国枝栄 1");
    EXPECT_EQ(noted->rows[0].record[F::burdenWeight], "");
}

TEST(EntriesPaste, RowsThatCannotBeUsedAreNamedAndTheRestKept)
{
    using W = EntryProblem::Why;
    const PastedTable table{{
        {"人気", "馬番", "馬名", "性齢"},
        {"1", "3", "サンバン", "牡4"},
        {"2", "1", "イチバン", "牝3"},
        {"3", "", "", ""},              // a spacer row: nobody's
        {"4", "4", "", "牡4"},          // a 馬番 without a name
        {"5", "19", "ジュウキュウ", ""}, // no such slot
        {"6", "x", "エックス", ""},
        {"7", "3", "サンバンフタタビ", ""},
        {"8", "5", "M\xC3\xA4" "dchen", ""},  // ä: no box holds it
        {"9", "6", "ロク", std::string(40000, 'x')},
        {"10", "2", "ニバン", "セ5"},
    }};
    const auto read = readEntries(table);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->problems, (std::vector<EntryProblem>{{4, W::noName, {}, {}},
                                                         {5, W::noNumber, "馬番", "19"},
                                                         {6, W::noNumber, "馬番", "x"},
                                                         {7, W::numberTwice, {}, "3"},
                                                         {8, W::notHeld, "馬名", "\xC3\xA4"},
                                                         {9, W::tooLong, "性齢", {}}}));
    ASSERT_EQ(read->rows.size(), 3u);
    EXPECT_EQ(read->rows[0].record[HorseField::horseName], "イチバン") << "in 馬番 order";
    EXPECT_EQ(read->rows[1].record[HorseField::horseName], "ニバン");
    EXPECT_EQ(read->rows[2].record[HorseField::horseName], "サンバン");
    EXPECT_EQ(read->rows[2].line, 1);
}

TEST(EntriesPaste, ATableThatIsNoEntriesIsRefusedWhole)
{
    EXPECT_EQ(readEntries({{{"馬番", "性齢"}, {"1", "牡4"}}}).error(), EntriesProblem::noHorseNameColumn);
    // 馬名 sent elsewhere by the user leaves no name.
    EXPECT_EQ(readEntries({{{"馬名"}, {"アオバ"}}}, std::vector{EntryTarget::note}).error(), EntriesProblem::noHorseNameColumn);
    PastedTable nineteen{{{"馬名"}}};
    for (int n = 1; n <= 19; ++n)
        nineteen.rows.push_back({"ウマ" + std::to_string(n)});
    EXPECT_EQ(readEntries(nineteen).error(), EntriesProblem::tooManyRows);
    nineteen.rows.pop_back();
    const auto eighteen = readEntries(nineteen);
    ASSERT_TRUE(eighteen);
    EXPECT_FALSE(eighteen->numbered);
    EXPECT_EQ(eighteen->rows.back().number, 18) << "numbered in their order";
}

// An odds table (馬番, 馬名, 単勝, 人気) reads as entries with their odds alone.
TEST(EntriesPaste, AnOddsTableGivesNamesAndOdds)
{
    const auto read = readEntries({{{"馬番", "馬名", "単勝", "人気"}, {"1", "アオバハルカ", "2.9", "1"}, {"2", "イチバンボシ", "---.-", ""}}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows[0].record, horse({{HorseField::horseName, "アオバハルカ"}, {HorseField::winOdds, "2.9"}}));
    EXPECT_EQ(read->rows[1].record[HorseField::winOdds], "");
}
