#pragma once
// The main window's desk: everything the window shows and the user works on, held here and only drawn by
// the window. The horse register and what of it was last saved, the record the editor shows and the texts
// of its fourteen boxes, the choice in each of the five mark lists, the folder the table files go to and
// the race being built (RaceBuild: the mode, the slots, the runner count, the results boxes and the tick
// of "All --"). Each act of the user is one call; the editor's rules (a record shown stores nothing, the
// sex-age rule, the marks, the twelve-runner field) are kept here, so that the window applies an act and
// draws the desk, and never reads its state back from a control.
#include "core/files/FileIO.h"
#include "core/race/HorseTable.h"
#include "core/race/HorseTableFile.h"
#include "core/race/RaceBuild.h"
#include "core/race/TableFile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace harmona {

// The marks a mark list offers, top to bottom.
inline constexpr std::array<std::string_view, 5> MarkChoices = {"◎", "○", "▲", "△", "－"};

// What each mark list shows beyond the record at the cursor: its choice, which stays as it was chosen
// whatever record is shown, and its current row (which the focus may move without choosing).
struct EditorShown {
    std::array<int, 5> markCurrentRows{-1, -1, -1, -1, -1};   // each list's current row; -1 for none
    std::array<int, 5> markSelectedRows{-1, -1, -1, -1, -1};  // each list's selected row; -1 for none

    bool operator==(const EditorShown& other) const = default;
};

// The whole working state: what the recovery file keeps while anything is unsaved.
struct WorkingState {
    HorseTable table;
    std::string horseTablePath;  // the file the table was last opened from or saved to; empty for none
    std::string tableFolder;     // where the table files go
    int cursor = 1;              // the record the editor shows
    EditorShown editor;
    RaceState race;
    std::int64_t changedAt = 0;  // when it last changed: seconds since 1970-01-01 UTC

    bool operator==(const WorkingState& other) const = default;
};

// The results boxes the user types into.
enum class ResultsBox { time, finalThreeF, points, margin };

class Desk {
public:
    Desk();

    // --- What the window draws.
    const HorseTable& horseTable() const { return m_table; }
    int cursor() const { return m_cursor; }
    // What the editor's boxes show: the record at the cursor as it was last shown and typed.
    const HorseRecord& editorTexts() const { return m_editor; }
    const std::string& editorText(HorseField f) const { return m_editor[f]; }
    const EditorShown& markLists() const { return m_marks; }
    const RaceBuild& race() const { return m_race; }
    const std::string& tableFolder() const { return m_tableFolder; }
    const std::string& horseTablePath() const { return m_horseTablePath; }
    // 確定 is enabled while the editor holds a horse name, whatever the mode.
    bool confirmEnabled() const { return !m_editor[HorseField::horseName].empty(); }
    // The record counter: " 5/ 80".
    std::string counterText() const;

    // True while the register differs from what was last saved or opened.
    bool hasUnsavedChanges() const { return m_table != m_saved; }
    // True while the race being built differs from what CHANGE last wrote (or from none at all).
    bool hasUnwrittenRace() const { return m_race.isUnwritten(); }

    // --- The record editor.
    // The scroll bar moved to record n: the editor shows it, note and all, and stores nothing; the tick of
    // "All --" goes off, the marks of the record shown staying as they are.
    void showRecord(int n);
    // The search found record k: shown as the scroll bar shows it, then its fields once more but the note.
    void showFoundHorse(int k);
    // The user changed what a box shows (typed, chose from its list, or a runner was copied in as typing
    // would): the record at the cursor takes it. A sex-age sets the burden weight that goes with it. The
    // text a box already shows changes nothing.
    void typeField(HorseField f, const std::string& text);
    // A mark chosen in list m (0 to 4), row 0 to 4: the list's choice and the record's mark. A list whose
    // current row moves without a choice (the focus, the first time) keeps that row.
    void chooseMark(int m, int row);
    void moveMarkCursor(int m, int row);
    // "All --" ticked: every mark "－"; unticked: every mark empty.
    void tickAllDashes(bool ticked);
    // クリアー: every box of the editor emptied (the record with them), the margin and the points too, and
    // "All --" unticked.
    void clearEditor();

    // --- The horse table file and the table folder.
    // A table read from `path` (loadHorseTable) becomes the register, as saved; the editor shows the
    // record at the cursor from it.
    void takeOpenedTable(HorseTable table, const std::string& path);
    // Saves the register to `path`; saved, it is what the register is compared with.
    Expected<WriteReport, SaveError> saveHorseTable(const std::string& path, FileOps& ops, WriteOptions options = {});
    // A file dialog chose a file in `folder`: the table files go there now.
    void fileChosenIn(const std::string& folder);

    // --- The race being built.
    // Before a table mode asks for the race name: refused at once when it is the mode already; the table
    // files go to the program's folder from now on, whatever the name.
    Expected<void, ModeRefusal> mayEnter(TableMode mode) const { return m_race.mayEnter(mode); }
    void useProgramFolder(const std::string& folder) { m_tableFolder = folder; }
    Expected<void, ModeRefusal> enterRaceCard(const std::string& raceName) { return m_race.enterRaceCard(raceName); }
    Expected<void, ModeRefusal> enterResults(const std::string& raceName) { return m_race.enterResults(raceName); }
    void enterListMaking() { m_race.enterListMaking(); }
    // 98, ps, SS. Twelve runners have four predictors: the fifth mark of the record shown is emptied.
    void setRunnerCount(int count);
    // 表組全消去.
    void resetTables() { m_race.reset(); }
    void setSlotName(int n, const std::string& name) { m_race.setSlotName(n, name); }
    void setResultsBox(ResultsBox box, const std::string& text);
    // 登録 and 確定, of the horse the editor shows.
    Expected<Registration, Refusal> registerShown() { return m_race.registerEntry(m_editor); }
    Expected<Registration, Refusal> confirmShown() { return m_race.confirmFinisher(m_editor); }
    // 登録 of the horse the editor shows into slot n, as a pasted race card puts a runner at its 馬番.
    Expected<Registration, Refusal> registerShownAt(int n) { return m_race.registerEntryAt(m_editor, n); }
    // A field of record n changed from outside the editor (newer odds or marks sent for a registered
    // runner): the editor shows it when it shows that record. No rule of the editor runs.
    void setRecordField(int n, HorseField f, const std::string& text);
    // A field of the runner in slot n changed likewise, its row with it.
    void setRunnerField(int n, HorseField f, const std::string& text) { m_race.setRunnerField(n, f, text); }
    // What writing the table file now would replace, and the write itself (CHANGE): the table of the mode
    // into the table folder; written, the race is as CHANGE last wrote it.
    TableFileTarget writeTarget() const;
    Expected<WriteReport, TableFileError> writeTable(FileOps& ops, WriteOptions options = {});

    // --- The working state, for the recovery file.
    WorkingState workingState(std::int64_t changedAt) const;
    // Brings back a working state as it was, marked as not saved.
    void restore(const WorkingState& state);

private:
    void showFields(const HorseRecord& record, bool withNote);

    HorseTable m_table;
    HorseTable m_saved;  // as last saved or opened
    std::string m_horseTablePath;
    int m_cursor = 1;
    HorseRecord m_editor;
    EditorShown m_marks;
    std::string m_tableFolder;
    RaceBuild m_race;
};

}  // namespace harmona
