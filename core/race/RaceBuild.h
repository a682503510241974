#pragma once
// The race being built: which table the main window builds (its mode), the race's file names, the
// eighteen slots with their runners, the results boxes, the runner count, and which of the race's controls
// the window shows and enables. Every rule of the table modes and of registration is here; the main window
// draws a RaceBuild and forwards the user's acts to it, and the recovery file keeps its state whole.
#include "core/Expected.h"
#include "core/race/RaceSlots.h"
#include "core/race/Registration.h"
#include "core/race/TableMode.h"

#include <optional>
#include <string>
#include <string_view>

namespace harmona {

// Everything of the race being built.
struct RaceState {
    TableMode mode = TableMode::idle;
    // The mode this one was entered from (entering the same mode again leaves it): what the list making
    // keeps in sight of the condition or the margin box, and what the results mode keeps of the enabling
    // of 登録 and of the condition box.
    TableMode modeBefore = TableMode::idle;
    // Bare file names from the race names last typed for each table, the results one with "結果" after
    // it; also the tables' captions. Set even when the name was empty and the mode was not entered.
    std::string raceCardFileName, resultsFileName;
    int runnerCount = 18;         // slots shown: 12, 16 or 18
    bool fifthMarkShown = true;   // the fifth predictor shows where the marks show; twelve runners drop it
    std::string time, finalThreeF, points, margin;  // the results boxes
    // 確定 registers the winner next, after the time checks; the margin box is disabled meanwhile.
    bool winnerAwaited = false;
    bool allDashes = false;  // the tick of "All --"
    RaceSlots raceSlots;

    bool operator==(const RaceState& other) const = default;
};

// What the window shows and enables of the race's controls in a state.
struct RaceControls {
    bool allDashesShown = false;                     // "All --"
    bool marksShown = false;                         // the first four mark lists, their marks and 印
    bool fifthMarkShown = false;                     // the fifth mark list and its mark
    bool conditionShown = false, conditionEnabled = false;  // 調子 and its box (the box enabled)
    bool marginShown = false, marginEnabled = false;        // 着差 and its box (the box enabled)
    bool resultsBoxesShown = false;                  // time, final 3F and points, with their captions
    bool winOddsEnabled = false;
    bool registerShown = false, registerEnabled = false;  // 登録
    bool confirmShown = false;  // 確定; enabled while the editor holds a horse name, whatever the mode
    bool saveEnabled = false;   // saving the horse table (the button and its menu item)
    bool tableEnabled = false;  // CHANGE and the 表 menu's items
    int slotsShown = 18;        // the first n slots' names and numbers

    bool operator==(const RaceControls& other) const = default;
};

// Why a table mode was not entered; nothing changed but what the reason says.
enum class ModeRefusal {
    alreadyRaceCard,  // 出走表作成 while building the race card: nothing asked
    alreadyResults,   // 結果表作成 while building the results
    noRaceCardName,   // the race name was empty (or the question cancelled): the file name is noted
    noResultsName,
};

class RaceBuild {
public:
    const RaceState& state() const { return m_state; }
    TableMode mode() const { return m_state.mode; }
    const RaceSlots& raceSlots() const { return m_state.raceSlots; }

    // The table's name in the two table modes, as its caption and the banner show it; empty otherwise.
    std::string tableName() const;
    // The file CHANGE writes: the results table's in the results mode, else the race card's.
    const std::string& tableFileName() const;
    // The whole table file CHANGE would write now; nullopt outside the two table modes.
    std::optional<std::string> tableText() const;
    // What the window shows and enables of the race's controls.
    RaceControls controls() const;

    // Entering a mode. A table mode is refused at once when it is the mode already; else the race name is
    // asked and given here, and an empty one is refused (its file name noted all the same).
    Expected<void, ModeRefusal> mayEnter(TableMode mode) const;
    Expected<void, ModeRefusal> enterRaceCard(const std::string& raceName);
    Expected<void, ModeRefusal> enterResults(const std::string& raceName);
    void enterListMaking();

    // 98, ps, SS: 12, 16 or 18 slots shown; no slot is emptied. True when the fifth predictor goes with
    // them (twelve runners): the fifth mark of the record shown is emptied.
    [[nodiscard]] bool showRunners(int count);
    // 表組全消去: every slot and the two times emptied; the next finisher is the winner.
    void reset();

    // 登録: the horse the editor shows, as a race card runner. 確定: the winner while it is awaited (after
    // the time checks), else a later finisher; either way the margin is emptied and the points read "0" for
    // the next finisher, even when no slot was free.
    Expected<Registration, Refusal> registerEntry(const HorseRecord& shown);
    // 登録 into the slot of the runner's 馬番.
    Expected<Registration, Refusal> registerEntryAt(const HorseRecord& shown, int slot);
    Expected<Registration, Refusal> confirmFinisher(const HorseRecord& shown);

    // The boxes the user types into.
    void setSlotName(int n, const std::string& name) { m_state.raceSlots.setName(n, name); }
    // A field of what slot n's runner was registered with, changed there (newer odds, the marks sent
    // later): its row is built from it from now on. Nothing when the slot has no runner.
    void setRunnerField(int n, HorseField f, const std::string& text);
    void setTime(const std::string& text) { m_state.time = text; }
    void setFinalThreeF(const std::string& text) { m_state.finalThreeF = text; }
    void setPoints(const std::string& text) { m_state.points = text; }
    void setMargin(const std::string& text) { m_state.margin = text; }
    void setAllDashes(bool ticked) { m_state.allDashes = ticked; }
    // クリアー: the margin and the points emptied, "All --" unticked.
    void clearEditorBoxes();

    // True while the race differs from what CHANGE last wrote (at the start: from an empty idle race).
    bool isUnwritten() const { return m_state != m_written; }
    void markWritten() { m_written = m_state; }

    // A race brought back whole, as it was before the program ended; what CHANGE wrote stays as it was.
    void restore(const RaceState& state) { m_state = state; }

private:
    void enter(TableMode mode);
    EditorValues valuesWith(const HorseRecord& shown) const;

    RaceState m_state;
    RaceState m_written;
};

}  // namespace harmona
