// The race being built: the table of the modes (what each sequence of the user's acts shows and enables),
// the race names and file names, the refusals, registration through the race and what CHANGE writes.
#include "core/race/RaceBuild.h"
#include "core/race/TableFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace harmona;

namespace {

// The flags that are set, by name, and the slots shown: "marks fifth … 18".
std::string describe(const RaceControls& c)
{
    std::string out;
    const std::pair<bool, const char*> flags[] = {
        {c.allDashesShown, "dashes"},       {c.marksShown, "marks"},          {c.fifthMarkShown, "fifth"},
        {c.conditionShown, "condition"},    {c.conditionEnabled, "conditionOn"}, {c.marginShown, "margin"},
        {c.marginEnabled, "marginOn"},      {c.resultsBoxesShown, "results"}, {c.winOddsEnabled, "odds"},
        {c.registerShown, "register"},      {c.registerEnabled, "registerOn"}, {c.confirmShown, "confirm"},
        {c.saveEnabled, "save"},            {c.tableEnabled, "table"},
    };
    for (const auto& [set, name] : flags) {
        if (set)
            out += std::string(name) + " ";
    }
    return out + std::to_string(c.slotsShown);
}

HorseRecord horseRecord(const std::string& name)
{
    HorseRecord r;
    r.fields = {name, "やまだ", "牡５", "480", "3.5", "57", "佐藤", "絶好", "◎", "○", "▲", "△", "", ""};
    return r;
}

// The user's acts, by word: "card" and "results" enter the modes with a race name, "card-" and "results-"
// with an empty one; "list"; "12", "16", "18"; "reset"; "winner" types both times and confirms a horse.
void act(RaceBuild& race, const std::string& what)
{
    if (what == "card" || what == "card-")
        (void)race.enterRaceCard(what == "card" ? "レース" : "");
    else if (what == "results" || what == "results-")
        (void)race.enterResults(what == "results" ? "レース" : "");
    else if (what == "list")
        race.enterListMaking();
    else if (what == "12" || what == "16" || what == "18")
        (void)race.showRunners(std::stoi(what));
    else if (what == "reset")
        race.reset();
    else if (what == "winner") {
        race.setTime("1.12.3");
        race.setFinalThreeF("35.1");
        race.setPoints("10");
        ASSERT_TRUE(race.confirmFinisher(horseRecord("アルファ")));
    } else
        FAIL() << "no act " << what;
}

}  // namespace

// What each mode shows and enables, after each way into it. The list making leaves the condition or the
// margin in sight as the mode before left it; the results mode leaves 登録 and the condition box enabled
// or not as the mode before left them (the mode table's "unchanged" entries).
TEST(RaceBuild, TheTableOfTheModes)
{
    const char* const idle = "marks fifth condition conditionOn marginOn odds register save 18";
    const char* const raceCard = "dashes marks fifth condition conditionOn marginOn odds register registerOn save table 18";
    const char* const raceCardWinnerAwaited = "dashes marks fifth condition conditionOn odds register registerOn save table 18";
    const char* const results = "conditionOn margin results odds confirm table 18";
    const char* const listAfterCard = "condition register save 18";
    const char* const listAfterResults = "margin register save 18";
    const char* const resultsAfterList = "margin results odds confirm table 18";
    const struct {
        std::vector<std::string> acts;
        std::string shown;
    } cases[] = {
        {{}, idle},
        {{"card"}, raceCard},
        {{"results"}, results},
        {{"list"}, listAfterCard},
        {{"card", "list"}, listAfterCard},
        {{"results", "list"}, listAfterResults},
        {{"results", "winner", "list"}, listAfterResults},
        {{"results", "list", "list"}, listAfterResults},
        {{"card", "list", "list"}, listAfterCard},
        {{"card", "results"}, "conditionOn margin results odds registerOn confirm table 18"},
        {{"card", "list", "results"}, resultsAfterList},
        {{"results", "list", "results"}, resultsAfterList},
        {{"results", "winner"}, "conditionOn margin marginOn results odds confirm table 18"},
        {{"results", "winner", "card"}, raceCard},
        {{"results", "card"}, raceCardWinnerAwaited},
        {{"list", "card"}, raceCardWinnerAwaited},
        {{"results", "list", "card"}, raceCardWinnerAwaited},
        {{"reset"}, "marks fifth condition conditionOn odds register save 18"},
        {{"results", "winner", "reset"}, results},
        {{"12"}, "marks condition conditionOn marginOn odds register save 12"},
        {{"16"}, "marks fifth condition conditionOn marginOn odds register save 16"},
        {{"12", "card"}, "dashes marks fifth condition conditionOn marginOn odds register registerOn save table 12"},
        {{"card", "12", "16"}, "dashes marks fifth condition conditionOn marginOn odds register registerOn save table 16"},
        {{"results", "12", "18", "card"}, "dashes marks fifth condition conditionOn odds register registerOn save table 18"},
        {{"results", "12"}, "conditionOn margin results odds confirm table 12"},
        {{"card", "card"}, raceCard},                  // refused: already building it
        {{"card", "results-"}, raceCard},              // refused: no name
        {{"results", "card-"}, results},
        {{"card-"}, idle},
    };
    for (const auto& c : cases) {
        RaceBuild race;
        std::string sequence;
        for (const std::string& a : c.acts) {
            act(race, a);
            sequence += a + " ";
        }
        EXPECT_EQ(describe(race.controls()), c.shown) << "after: " << sequence;
    }
}

TEST(RaceBuild, NamesTheTablesAndTheirFiles)
{
    RaceBuild race;
    EXPECT_EQ(race.tableName(), "");
    EXPECT_EQ(race.tableText(), std::nullopt);
    ASSERT_TRUE(race.enterRaceCard("みなと特別"));
    EXPECT_EQ(race.tableName(), "みなと特別");
    EXPECT_EQ(race.tableFileName(), "みなと特別");
    EXPECT_EQ(race.tableText(), assembleRaceCard("みなと特別", race.raceSlots()));

    // An empty name refuses the mode but is noted as the file name, as the original did.
    EXPECT_EQ(race.enterResults("").error(), ModeRefusal::noResultsName);
    EXPECT_EQ(race.state().resultsFileName, "結果");
    EXPECT_EQ(race.mode(), TableMode::raceCard);
    EXPECT_EQ(race.tableName(), "みなと特別");

    ASSERT_TRUE(race.enterResults("みなと特別"));
    EXPECT_EQ(race.tableName(), "みなと特別結果");
    EXPECT_EQ(race.tableFileName(), "みなと特別結果");
    race.setFinalThreeF("35.1");
    EXPECT_EQ(race.tableText(), assembleResults("みなと特別結果", "35.1", race.raceSlots()));
    EXPECT_EQ(race.state().modeBefore, TableMode::raceCard);

    race.enterListMaking();
    EXPECT_EQ(race.tableName(), "");
    EXPECT_EQ(race.tableText(), std::nullopt);
    race.enterListMaking();
    EXPECT_EQ(race.state().modeBefore, TableMode::results);  // entering it again is no mode before

    EXPECT_EQ(race.mayEnter(TableMode::listMaking).has_value(), true);
    ASSERT_TRUE(race.enterResults("B"));
    EXPECT_EQ(race.mayEnter(TableMode::results).error(), ModeRefusal::alreadyResults);
    EXPECT_EQ(race.enterResults("C").error(), ModeRefusal::alreadyResults);
    EXPECT_EQ(race.tableName(), "B結果");
    EXPECT_EQ(race.enterRaceCard("").error(), ModeRefusal::noRaceCardName);
    EXPECT_EQ(race.state().raceCardFileName, "");
    ASSERT_TRUE(race.enterRaceCard("D"));
    EXPECT_EQ(race.mayEnter(TableMode::raceCard).error(), ModeRefusal::alreadyRaceCard);
}

TEST(RaceBuild, RegistersRunnersAndFinishers)
{
    RaceBuild race;
    ASSERT_TRUE(race.enterRaceCard("A"));
    const auto first = race.registerEntry(horseRecord("アルファ"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->slot, 1);
    EXPECT_EQ(race.raceSlots().name(1), "アルファ");
    EXPECT_EQ(race.registerEntry(horseRecord("アルファ")).error(), Refusal::alreadyRegistered);
    EXPECT_EQ(race.raceSlots().row(1), buildEntryRow({horseRecord("アルファ"), "", "", "", ""}, 1));

    // The results boxes go with the registration; a results row readies the boxes for the next finisher.
    ASSERT_TRUE(race.enterResults("A"));
    EXPECT_TRUE(race.state().winnerAwaited);
    race.setPoints("10");
    EXPECT_EQ(race.confirmFinisher(horseRecord("ベータ")).error(), Refusal::noTime);
    race.setTime("1.12.3");
    race.setFinalThreeF("35.1");
    race.setMargin("ハナ");
    const auto winner = race.confirmFinisher(horseRecord("ベータ"));
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->kind, RegistrationKind::winner);
    EXPECT_EQ(winner->slot, 2);
    EXPECT_FALSE(race.state().winnerAwaited);
    EXPECT_EQ(race.state().margin, "");
    EXPECT_EQ(race.state().points, "0");
    EXPECT_EQ(race.raceSlots().runner(2)->values.margin, "ハナ");
    EXPECT_EQ(race.confirmFinisher(horseRecord("ガンマ")).error(), Refusal::noMargin);
    race.setMargin("クビ");
    const auto finisher = race.confirmFinisher(horseRecord("ガンマ"));
    ASSERT_TRUE(finisher);
    EXPECT_EQ(finisher->kind, RegistrationKind::finisher);

    // A refused winner leaves everything as it was; the times come first.
    race.reset();
    const RaceState before = race.state();
    EXPECT_EQ(race.confirmFinisher(horseRecord("")).error(), Refusal::noTime);
    EXPECT_EQ(race.state(), before);

    // All eighteen names taken: the winner still comes in, and the boxes are readied all the same.
    for (int n = 1; n <= RaceSlots::Count; ++n)
        race.setSlotName(n, "手" + std::to_string(n));
    race.setTime("1.12.3");
    race.setFinalThreeF("35.1");
    race.setMargin("ハナ");
    const auto full = race.confirmFinisher(horseRecord("デルタ"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->slot, 0);
    EXPECT_FALSE(race.state().winnerAwaited);
    EXPECT_EQ(race.state().margin, "");
}

TEST(RaceBuild, TheResetAndTheRunnerCounts)
{
    RaceBuild race;
    ASSERT_TRUE(race.enterRaceCard("A"));
    ASSERT_TRUE(race.registerEntry(horseRecord("アルファ")));
    race.setSlotName(14, "隠れる馬");
    EXPECT_TRUE(race.showRunners(12));  // the fifth predictor goes
    EXPECT_EQ(race.raceSlots().name(14), "隠れる馬");  // hidden, kept
    EXPECT_FALSE(race.showRunners(16));
    race.setTime("1.1");
    race.setFinalThreeF("35");
    race.setPoints("7");
    race.setMargin("クビ");
    race.reset();
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        EXPECT_EQ(race.raceSlots().name(n), "");
        EXPECT_EQ(race.raceSlots().runner(n), std::nullopt);
    }
    EXPECT_EQ(race.state().time, "");
    EXPECT_EQ(race.state().finalThreeF, "");
    EXPECT_EQ(race.state().margin, "");
    EXPECT_EQ(race.state().points, "7");  // the reset leaves the points
    EXPECT_TRUE(race.state().winnerAwaited);
    EXPECT_EQ(race.state().runnerCount, 16);
    EXPECT_EQ(race.mode(), TableMode::raceCard);

    race.setAllDashes(true);
    race.setPoints("3");
    race.setMargin("ハナ");
    race.clearEditorBoxes();
    EXPECT_FALSE(race.state().allDashes);
    EXPECT_EQ(race.state().points, "");
    EXPECT_EQ(race.state().margin, "");
}

// Unwritten from the first change until CHANGE writes it; an empty idle race is nothing to write.
TEST(RaceBuild, KnowsWhetherItDiffersFromWhatWasWritten)
{
    RaceBuild race;
    EXPECT_FALSE(race.isUnwritten());
    ASSERT_TRUE(race.enterRaceCard("A"));
    EXPECT_TRUE(race.isUnwritten());
    race.markWritten();
    EXPECT_FALSE(race.isUnwritten());
    race.setAllDashes(true);
    EXPECT_TRUE(race.isUnwritten());
    race.setAllDashes(false);
    EXPECT_FALSE(race.isUnwritten());

    RaceBuild restored;
    restored.restore(race.state());
    EXPECT_EQ(restored.state(), race.state());
    EXPECT_TRUE(restored.isUnwritten());  // this copy of the program never wrote it
    EXPECT_EQ(restored.controls(), race.controls());
}
