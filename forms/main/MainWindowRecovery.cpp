// Nothing typed is lost: the main window's working state, noted at every change and kept in the
// recovery file while anything is unsaved, and brought back from one.
#include "core/recovery/RecoverySession.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/publish/PreviewWindow.h"
#include "forms/Texts.h"


#include <ctime>

namespace harmona {

WorkingState MainWindow::workingState() const
{
    return m_desk.workingState(m_lastChange);
}

void MainWindow::restoreWorkingState(const WorkingState& state)
{
    m_desk.restore(state);
    draw();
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
