// Nothing typed is lost: the main window's working state, noted at every change and kept in the
// recovery file while anything is unsaved, and brought back from one.
#include "core/recovery/RecoverySession.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/PreviewWindow.h"
#include "forms/ScopedFlag.h"
#include "forms/widgets/CaptionFrame.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <ctime>

namespace harmona {
namespace {

// The editor frame's caption in each table mode; the idle start has none.
QString modeCaption(TableMode mode)
{
    switch (mode) {
    case TableMode::idle: return {};
    case TableMode::raceCard: return QStringLiteral("出走表作成");
    case TableMode::results: return QStringLiteral("結果表作成");
    case TableMode::listMaking: return QStringLiteral("リスト作成");
    }
    return {};
}

}  // namespace

RaceState MainWindow::raceState() const
{
    RaceState race;
    race.mode = m_tableMode;
    race.raceCardFileName = toCore(m_raceCardFileName);
    race.resultsFileName = toCore(m_resultsFileName);
    race.banner = toCore(tableNameBanner->text());
    race.runnerCount = m_runnerCount;
    race.fifthMarkShown = !markLists[4]->isHidden();
    race.time = toCore(timeEdit->text());
    race.finalThreeF = toCore(finalThreeFEdit->text());
    race.points = toCore(pointsEdit->text());
    race.margin = toCore(marginCombo->currentText());
    race.winnerAwaited = m_winnerAwaited;
    race.allDashes = allDashesCheck->isChecked();
    race.raceSlots = m_raceSlots;
    return race;
}

WorkingState MainWindow::workingState() const
{
    WorkingState state;
    state.table = m_horseTable;
    state.horseTablePath = m_horseTablePath;
    state.tableFolder = toCore(m_tableFolder);
    state.cursor = m_horseCursor;
    state.race = raceState();
    state.changedAt = m_lastChange;
    return state;
}

void MainWindow::restoreWorkingState(const WorkingState& state)
{
    m_horseTable = state.table;
    m_horseTablePath = state.horseTablePath;
    m_tableFolder = fromCore(state.tableFolder);

    const RaceState& race = state.race;
    m_raceCardFileName = fromCore(race.raceCardFileName);
    m_resultsFileName = fromCore(race.resultsFileName);
    tableNameBanner->setText(fromCore(race.banner));
    editorFrame->setCaption(modeCaption(race.mode));
    applyModeState(race.mode);
    showSlots(race.runnerCount);
    for (int n = 1; n <= RaceSlots::Count; ++n)
        slotNameEdits[static_cast<size_t>(n) - 1]->setText(fromCore(race.raceSlots.name(n)));
    m_raceSlots = race.raceSlots;  // the runners behind the names
    if (!markLists[0]->isHidden()) {
        markLists[4]->setVisible(race.fifthMarkShown);
        markLabels[4]->setVisible(race.fifthMarkShown);
    }
    timeEdit->setText(fromCore(race.time));
    finalThreeFEdit->setText(fromCore(race.finalThreeF));
    pointsEdit->setText(fromCore(race.points));
    showComboText(marginCombo, fromCore(race.margin));
    setWinnerAwaited(race.winnerAwaited);

    if (recordScrollBar->value() == state.cursor)
        loadHorseRecord(state.cursor);
    else
        recordScrollBar->setValue(state.cursor);
    {
        ScopedFlag keepMarks(m_untickingAfterMove);  // the tick as it was, the marks as the record holds them
        allDashesCheck->setChecked(race.allDashes);
    }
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

}  // namespace harmona
