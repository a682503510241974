/*
 * Holds the desk's state and applies each act of the user to it. Acts that change a box go through
 * typeField, which writes both the editor and the record at the cursor and runs the sex-age rule.
 * Acts that only show a record go through showFields, which touches the editor alone. m_saved is
 * set only when a table is opened or saved, and workingState and restore copy the whole state out
 * and back in.
 */
#include "core/race/Desk.h"

#include "core/race/EditorRules.h"

namespace harmona {

namespace {

// List m (0 to 4) writes field mark m+1, so chooseMark and tickAllDashes need m within 0 to 4.
constexpr HorseField MarkFields[] = {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4,
                                     HorseField::mark5};

}  // namespace

Desk::Desk()
{
    showRecord(1);
}

std::string Desk::counterText() const
{
    return formatCounter(m_cursor, HorseTable::RecordCount);
}

// The editor shows a stored record: it stores nothing, and the sex-age rule leaves the stored burden
// weight alone.
void Desk::showFields(const HorseRecord& record, bool withNote)
{
    for (size_t f = 0; f < HorseRecord::FieldCount; ++f) {
        // A field's HorseField value is its index plus one, as clearEditor casts it; without the
        // note, the note box keeps what it shows.
        if (withNote || f + 1 != static_cast<size_t>(HorseField::note))
            m_editor.fields[f] = record.fields[f];
    }
}

void Desk::showRecord(int n)
{
    m_cursor = n;
    showFields(m_table.record(n), true);
    // Every record shown unticks "All --".
    m_race.setAllDashes(false);
}

void Desk::showFoundHorse(int k)
{
    // When k is already the cursor, showRecord is skipped, so the note box keeps what it shows and
    // the tick stays.
    if (k != m_cursor)
        showRecord(k);  // the scroll bar moves there first
    m_cursor = k;
    showFields(m_table.record(k), false);
}

// A box set to the text it already shows runs nothing: neither the record nor the sex-age rule hears of it.
void Desk::typeField(HorseField f, const std::string& text)
{
    // This check also ends the sex-age recursion once the burden weight already matches.
    if (m_editor[f] == text)
        return;
    m_editor[f] = text;
    m_table.record(m_cursor)[f] = text;
    if (f == HorseField::sexAge)
        typeField(HorseField::burdenWeight, burdenWeightForSexAge(text));
}

void Desk::setRecordField(int n, HorseField f, const std::string& text)
{
    // Writes the register directly; the editor follows only for the record at the cursor.
    m_table.record(n)[f] = text;
    if (n == m_cursor)
        m_editor[f] = text;
}

void Desk::chooseMark(int m, int row)
{
    m_marks.markCurrentRows[size_t(m)] = row;
    m_marks.markSelectedRows[size_t(m)] = row;
    // A row outside 0 to 4, such as -1 for none, moves the list's rows but types no mark.
    if (row >= 0 && row < int(MarkChoices.size()))
        typeField(MarkFields[m], std::string(MarkChoices[size_t(row)]));
}

void Desk::moveMarkCursor(int m, int row)
{
    m_marks.markCurrentRows[size_t(m)] = row;
}

void Desk::tickAllDashes(bool ticked)
{
    m_race.setAllDashes(ticked);
    for (HorseField mark : MarkFields)
        typeField(mark, ticked ? "－" : "");
}

void Desk::clearEditor()
{
    // Each box goes through typeField, so the record at the cursor is emptied too, and the sex-age
    // rule runs as it does for typing.
    for (size_t f = 0; f < HorseRecord::FieldCount; ++f)
        typeField(static_cast<HorseField>(f + 1), {});
    m_race.clearEditorBoxes();  // the margin, the tick and the points
}

void Desk::takeOpenedTable(HorseTable table, const std::string& path)
{
    m_table = std::move(table);
    // Right after this, hasUnsavedChanges is false; the cursor stays where it was.
    m_saved = m_table;
    m_horseTablePath = path;
    showFields(m_table.record(m_cursor), true);
}

Expected<WriteReport, SaveError> Desk::saveHorseTable(const std::string& path, FileOps& ops, WriteOptions options)
{
    auto saved = harmona::saveHorseTable(path, m_table, ops, options);
    // On failure, m_saved and the path stay as they were.
    if (saved) {
        m_saved = m_table;
        m_horseTablePath = path;
    }
    return saved;
}

void Desk::fileChosenIn(const std::string& folder)
{
    m_tableFolder = folder;
}

void Desk::setRunnerCount(int count)
{
    if (m_race.showRunners(count))
        typeField(HorseField::mark5, {});  // twelve runners have four predictors: the record's fifth mark goes
}

void Desk::setResultsBox(ResultsBox box, const std::string& text)
{
    switch (box) {
    case ResultsBox::time: m_race.setTime(text); break;
    case ResultsBox::finalThreeF: m_race.setFinalThreeF(text); break;
    case ResultsBox::points: m_race.setPoints(text); break;
    case ResultsBox::margin: m_race.setMargin(text); break;
    }
}

TableFileTarget Desk::writeTarget() const
{
    return tableFileTarget(m_tableFolder, m_race.tableFileName());
}

Expected<WriteReport, TableFileError> Desk::writeTable(FileOps& ops, WriteOptions options)
{
    const auto text = m_race.tableText();
    if (!text)
        return failure(TableFileError{TableFileError::Problem::writeFailed, {}, {}});
    auto written = harmona::writeTableFile(m_tableFolder, m_race.tableFileName(), *text, ops, options);
    // The race counts as written only after a successful write.
    if (written)
        m_race.markWritten();
    return written;
}

WorkingState Desk::workingState(std::int64_t changedAt) const
{
    WorkingState state;
    state.table = m_table;
    state.horseTablePath = m_horseTablePath;
    state.tableFolder = m_tableFolder;
    state.cursor = m_cursor;
    state.editor = m_marks;
    state.race = m_race.state();
    state.changedAt = changedAt;
    return state;
}

void Desk::restore(const WorkingState& state)
{
    m_table = state.table;
    m_horseTablePath = state.horseTablePath;
    m_tableFolder = state.tableFolder;
    // The race is restored after showRecord, so its saved tick outlasts the untick that showRecord
    // makes; m_saved is left as it was.
    showRecord(state.cursor);
    m_marks = state.editor;
    m_race.restore(state.race);
}

}  // namespace harmona
