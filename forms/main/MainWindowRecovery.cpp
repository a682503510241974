// Nothing typed is lost: the main window's working state, noted at every change and kept in the
// recovery file while anything is unsaved, and brought back from one.
#include "core/recovery/RecoverySession.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/publish/PreviewWindow.h"
#include "forms/widgets/ScopedFlag.h"
#include "forms/Texts.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QScrollBar>

#include <ctime>

namespace harmona {

EditorShown MainWindow::editorShown() const
{
    EditorShown shown;
    for (size_t m = 0; m < markLists.size(); ++m) {
        const QListWidget* list = markLists[m];
        shown.markCurrentRows[m] = list->currentRow();
        const QList<QListWidgetItem*> selected = list->selectedItems();
        shown.markSelectedRows[m] = selected.isEmpty() ? -1 : list->row(selected.first());
    }
    return shown;
}

// The mark lists as they were, shown like a stored record: nothing is chosen or stored by it.
void MainWindow::showEditorAsItWas(const EditorShown& shown)
{
    ScopedFlag loading(m_loadingRecord);
    for (size_t m = 0; m < markLists.size(); ++m) {
        QListWidget* list = markLists[m];
        QItemSelectionModel* selection = list->selectionModel();
        const auto index = [list](int row) { return row < 0 ? QModelIndex() : list->model()->index(row, 0); };
        selection->setCurrentIndex(index(shown.markCurrentRows[m]), QItemSelectionModel::NoUpdate);
        if (shown.markSelectedRows[m] < 0)
            selection->clearSelection();
        else
            selection->select(index(shown.markSelectedRows[m]), QItemSelectionModel::ClearAndSelect);
    }
}

WorkingState MainWindow::workingState() const
{
    WorkingState state;
    state.table = m_horseTable;
    state.horseTablePath = m_horseTablePath;
    state.tableFolder = toCore(m_tableFolder);
    state.cursor = m_horseCursor;
    state.editor = editorShown();
    state.race = m_race.state();
    state.changedAt = m_lastChange;
    return state;
}

void MainWindow::restoreWorkingState(const WorkingState& state)
{
    m_horseTable = state.table;
    m_horseTablePath = state.horseTablePath;
    m_tableFolder = fromCore(state.tableFolder);
    if (recordScrollBar->value() == state.cursor)
        loadHorseRecord(state.cursor);
    else
        recordScrollBar->setValue(state.cursor);  // which unticks "All --": the race comes back after it
    showEditorAsItWas(state.editor);
    m_race.restore(state.race);
    drawRace();
    m_lastChange = state.changedAt;
    keepRecoveryNow();
}

void MainWindow::noteChange()
{
    m_lastChange = std::time(nullptr);
    if (m_recovery && !m_recoveryTimer.isActive())
        m_recoveryTimer.start();
    if (m_preview && !m_preview->isHidden() && !m_previewTimer.isActive())
        m_previewTimer.start();  // once the change has run its course, in this same turn of events
}

void MainWindow::keepRecoveryNow()
{
    m_recoveryTimer.stop();
    if (!m_recovery)
        return;
    if (hasUnsavedChanges() || hasUnwrittenRace())
        m_recovery->write(workingState());
    else
        m_recovery->remove();
}

void MainWindow::followRecoveryWriting(int errorNumber)
{
    if (m_ending || !m_recovery)
        return;
    const QString folder = fromCore(m_recovery->folder());
    if (errorNumber != 0) {
        // Once, not at every key: the writing goes on being tried, and the next message says it works.
        m_recoveryRetryTimer.start();
        m_platform.stop(this, recoveryNotWrittenMessage(folder, errorNumber), AppTitle);
    } else {
        m_recoveryRetryTimer.stop();
        m_platform.notice(this, recoveryWrittenAgainMessage(), AppTitle);
    }
}

}  // namespace harmona
