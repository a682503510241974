// The main window's desk: what each sequence of the user's acts leaves in the register, the editor, the
// mark lists and the race, as tables of acts and what the desk then holds; the horse table file, the
// table file and the working state through the desk.
#include "core/race/Desk.h"

#include "tests/support/FailingFileOps.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

HorseField fieldNamed(const std::string& name)
{
    const std::pair<const char*, HorseField> names[] = {
        {"name", HorseField::horseName}, {"owner", HorseField::ownerName}, {"sex", HorseField::sexAge},
        {"weight", HorseField::horseWeight}, {"odds", HorseField::winOdds}, {"burden", HorseField::burdenWeight},
        {"jockey", HorseField::jockey}, {"condition", HorseField::condition}, {"note", HorseField::note},
        {"mark5", HorseField::mark5}};
    for (const auto& [word, field] : names) {
        if (name == word)
            return field;
    }
    ADD_FAILURE() << "no field " << name;
    return HorseField::note;
}

// The user's acts, by words: "show 3" (the scroll bar), "found 3" (the search), "type sex 牡５", "mark 1 0"
// (list 1, its first row), "cursor 2 0" (a list's current row moved by the focus), "dashes", "undashes",
// "clear", "12", "16", "card", "results", "list", "register", "confirm", "reset", "slot 2 名", "time …",
// "3f …", "points …", "margin …", and "horse <name>" for a complete horse typed into the editor.
void act(Desk& desk, const std::string& line)
{
    std::istringstream words(line);
    std::string what;
    words >> what;
    std::string rest;
    std::getline(words >> std::ws, rest);
    auto number = [&rest] { return std::stoi(rest); };
    if (what == "show")
        desk.showRecord(number());
    else if (what == "found")
        desk.showFoundHorse(number());
    else if (what == "type") {
        const auto space = rest.find(' ');
        desk.typeField(fieldNamed(rest.substr(0, space)), space == std::string::npos ? "" : rest.substr(space + 1));
    } else if (what == "mark" || what == "cursor") {
        const int m = std::stoi(rest.substr(0, rest.find(' '))), row = std::stoi(rest.substr(rest.find(' ') + 1));
        what == "mark" ? desk.chooseMark(m, row) : desk.moveMarkCursor(m, row);
    } else if (what == "dashes" || what == "undashes")
        desk.tickAllDashes(what == "dashes");
    else if (what == "clear")
        desk.clearEditor();
    else if (what == "12" || what == "16" || what == "18")
        desk.setRunnerCount(std::stoi(what));
    else if (what == "card")
        ASSERT_TRUE(desk.enterRaceCard("レース"));
    else if (what == "results")
        ASSERT_TRUE(desk.enterResults("レース"));
    else if (what == "list")
        desk.enterListMaking();
    else if (what == "register")
        (void)desk.registerShown();
    else if (what == "confirm")
        (void)desk.confirmShown();
    else if (what == "reset")
        desk.resetTables();
    else if (what == "slot")
        desk.setSlotName(std::stoi(rest.substr(0, rest.find(' '))), rest.substr(rest.find(' ') + 1));
    else if (what == "time" || what == "3f" || what == "points" || what == "margin")
        desk.setResultsBox(what == "time" ? ResultsBox::time : what == "3f" ? ResultsBox::finalThreeF
                           : what == "points" ? ResultsBox::points : ResultsBox::margin,
                           rest);
    else if (what == "horse") {
        for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
                 {"name", rest}, {"owner", "やまだ"}, {"sex", "牡５"}, {"weight", "480"}, {"odds", "3.5"},
                 {"jockey", "佐藤"}, {"condition", "絶好"}})
            desk.typeField(fieldNamed(field), text);
        for (int m = 0; m < 4; ++m)
            desk.chooseMark(m, m);
    } else
        FAIL() << "no act " << line;
}

// What the desk holds, in a line: the record shown and the editor's name, sex-age, burden, marks and note;
// each list's current and chosen rows; the tick; 確定; the register's record 1 and 2 names; the slots'
// names; whether anything is unsaved.
std::string describe(const Desk& desk)
{
    std::string out = "@" + std::to_string(desk.cursor());
    for (HorseField f : {HorseField::horseName, HorseField::sexAge, HorseField::burdenWeight})
        out += " " + (desk.editorText(f).empty() ? "-" : desk.editorText(f));
    out += " [";
    for (HorseField f : {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4, HorseField::mark5})
        out += desk.editorText(f).empty() ? "." : desk.editorText(f);
    out += "] note=" + desk.editorText(HorseField::note);
    out += " lists=";
    for (int m = 0; m < 5; ++m)
        out += std::to_string(desk.markLists().markCurrentRows[size_t(m)]) + "/" +
               std::to_string(desk.markLists().markSelectedRows[size_t(m)]) + (m < 4 ? "," : "");
    out += desk.race().state().allDashes ? " dashes" : "";
    out += desk.confirmEnabled() ? " confirm" : "";
    out += " r1=" + desk.horseTable().record(1)[HorseField::horseName] + " r2=" + desk.horseTable().record(2)[HorseField::horseName];
    out += " slots=";
    for (int n = 1; n <= 3; ++n)
        out += desk.race().raceSlots().name(n) + "|";
    out += desk.hasUnsavedChanges() ? " unsaved" : "";
    return out;
}

// The editor shows the record at the cursor, and whatever the desk does, the record takes what it shows.
void expectEditorIsTheRecord(const Desk& desk)
{
    for (size_t f = 0; f < HorseRecord::FieldCount; ++f)
        EXPECT_EQ(desk.editorTexts().fields[f], desk.horseTable().record(desk.cursor()).fields[f]) << "field " << f + 1;
}

}  // namespace

TEST(Desk, EachActOfTheEditorLeavesTheDeskAsTheWindowShowsIt)
{
    struct Case {
        std::vector<std::string> acts;
        std::string holds;
    };
    const Case cases[] = {
        {{}, "@1 - - - [.....] note= lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 r1= r2= slots=|||"},
        // Typing stores; the sex-age sets the burden weight (empty: none); a name enables 確定.
        {{"type name ハルカゼ", "type sex 牝４"}, "@1 ハルカゼ 牝４ 53 [.....] note= lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 confirm r1=ハルカゼ r2= slots=||| unsaved"},
        {{"type sex 牝４", "type burden 51", "type sex 牝４"}, "@1 - 牝４ 51 [.....] note= lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 r1= r2= slots=||| unsaved"},
        // Typed back to what was saved, nothing is unsaved.
        {{"type sex 牡５", "type sex "}, "@1 - - - [.....] note= lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 r1= r2= slots=|||"},
        // A record shown stores nothing; the mark lists keep their choice whatever record is shown.
        {{"type name ハルカゼ", "mark 0 1", "show 2", "type name ミナモ", "show 1"},
         "@1 ハルカゼ - - [○....] note= lists=1/1,-1/-1,-1/-1,-1/-1,-1/-1 confirm r1=ハルカゼ r2=ミナモ slots=||| unsaved"},
        // The focus moves a list's current row without choosing.
        {{"cursor 2 0"}, "@1 - - - [.....] note= lists=-1/-1,-1/-1,0/-1,-1/-1,-1/-1 r1= r2= slots=|||"},
        // "All --": every mark; unticked, none; moving to another record unticks and keeps its marks.
        {{"mark 0 0", "dashes"}, "@1 - - - [－－－－－] note= lists=0/0,-1/-1,-1/-1,-1/-1,-1/-1 dashes r1= r2= slots=||| unsaved"},
        {{"mark 0 0", "dashes", "undashes"}, "@1 - - - [.....] note= lists=0/0,-1/-1,-1/-1,-1/-1,-1/-1 r1= r2= slots=|||"},
        {{"dashes", "show 2", "show 1"}, "@1 - - - [－－－－－] note= lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 r1= r2= slots=||| unsaved"},
        // Twelve runners have four predictors: the fifth mark goes, and sixteen does not bring it back.
        {{"dashes", "12", "16"}, "@1 - - - [－－－－.] note= lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 dashes r1= r2= slots=||| unsaved"},
        // クリアー empties the editor and the record with it, and unticks.
        {{"horse ハルカゼ", "dashes", "type note 覚え", "clear"},
         "@1 - - - [.....] note= lists=0/0,1/1,2/2,3/3,-1/-1 r1= r2= slots=|||"},
        // The search's find shows the record as the scroll bar would, then its fields but the note again.
        {{"show 2", "type note 二の覚え", "type name ミナモ", "show 1", "found 2"},
         "@2 ミナモ - - [.....] note=二の覚え lists=-1/-1,-1/-1,-1/-1,-1/-1,-1/-1 confirm r1= r2=ミナモ slots=||| unsaved"},
        // Registration takes the horse the editor shows.
        {{"card", "horse ハルカゼ", "register", "show 2", "horse ミナモ", "register", "register"},
         "@2 ミナモ 牡５ 57 [◎○▲△.] note= lists=0/0,1/1,2/2,3/3,-1/-1 confirm r1=ハルカゼ r2=ミナモ slots=ハルカゼ|ミナモ|| unsaved"},
        {{"results", "horse ハルカゼ", "confirm", "time 1.12.3", "3f 35.1", "points 10", "confirm", "reset"},
         "@1 ハルカゼ 牡５ 57 [◎○▲△.] note= lists=0/0,1/1,2/2,3/3,-1/-1 confirm r1=ハルカゼ r2= slots=||| unsaved"},
        {{"results", "horse ハルカゼ", "time 1.12.3", "3f 35.1", "points 10", "confirm", "slot 2 手で", "slot 1 "},
         "@1 ハルカゼ 牡５ 57 [◎○▲△.] note= lists=0/0,1/1,2/2,3/3,-1/-1 confirm r1=ハルカゼ r2= slots=|手で|| unsaved"},
    };
    for (const Case& c : cases) {
        Desk desk;
        std::string said;
        for (const std::string& a : c.acts) {
            said += a + "; ";
            act(desk, a);
        }
        EXPECT_EQ(describe(desk), c.holds) << said;
        if (c.acts.empty() || c.acts.back().rfind("found", 0) != 0)
            expectEditorIsTheRecord(desk);
    }
}

TEST(Desk, TheRegisterIsOpenedAndSavedThroughTheDeskAndKnowsWhatIsUnsaved)
{
    TempDir dir;
    Desk desk;
    act(desk, "type name ハルカゼ");
    ASSERT_TRUE(desk.hasUnsavedChanges());
    const std::string path = dir.file("horses.csv");
    const auto saved = desk.saveHorseTable(path, systemFileOps());
    ASSERT_TRUE(saved);
    EXPECT_FALSE(desk.hasUnsavedChanges());
    EXPECT_EQ(desk.horseTablePath(), path);

    // A save that fails leaves the register unsaved and the file as it was.
    act(desk, "type name ミナモ");
    FailingFileOps failing(FailingFileOps::Step::Write);
    EXPECT_FALSE(desk.saveHorseTable(path, failing));
    EXPECT_TRUE(desk.hasUnsavedChanges());
    EXPECT_EQ(loadHorseTable(path)->record(1)[HorseField::horseName], "ハルカゼ");

    // Opened, a table is the register as saved, shown at the record the editor was on.
    act(desk, "show 2");
    HorseTable opened;
    opened.record(2)[HorseField::horseName] = "アオイ";
    desk.takeOpenedTable(opened, "/elsewhere/a.csv");
    EXPECT_FALSE(desk.hasUnsavedChanges());
    EXPECT_EQ(desk.editorText(HorseField::horseName), "アオイ");
    EXPECT_EQ(desk.horseTablePath(), "/elsewhere/a.csv");
}

TEST(Desk, CHANGEWritesTheTableIntoTheTableFolderAndTheWorkComesBackWhole)
{
    TempDir dir, elsewhere;
    Desk desk;
    desk.useProgramFolder(dir.path());
    act(desk, "card");
    act(desk, "horse ハルカゼ");
    act(desk, "register");
    desk.fileChosenIn(elsewhere.path());  // a file dialog chose a file elsewhere: the table goes there
    EXPECT_EQ(desk.writeTarget(), TableFileTarget::nothing);
    ASSERT_TRUE(desk.hasUnwrittenRace());
    ASSERT_TRUE(desk.writeTable(systemFileOps()));
    EXPECT_FALSE(desk.hasUnwrittenRace());
    EXPECT_EQ(desk.writeTarget(), TableFileTarget::programTable);
    EXPECT_FALSE(TempDir::read(elsewhere.file("レース")).empty());

    // The working state, brought back into another desk, is the same desk.
    act(desk, "mark 4 4");
    act(desk, "cursor 0 2");
    act(desk, "show 3");
    const WorkingState state = desk.workingState(1234);
    Desk again;
    again.restore(state);
    EXPECT_EQ(again.workingState(1234), state);
    EXPECT_EQ(describe(again), describe(desk));
    EXPECT_TRUE(again.hasUnsavedChanges()) << "brought back as not saved";
}
