// The race history: a race recorded when CHANGE writes its results beside its race card, past races
// imported from the table files in the program's folder, and the scoreboard window. Nothing of it is
// opened before the user needs it.
#include "core/history/Import.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/FileDialogs.h"
#include "forms/Messages.h"
#include "forms/history/PayoutsWindow.h"
#include "forms/history/RaceHistory.h"
#include "forms/history/ScoreboardWindow.h"
#include "forms/Texts.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace harmona {

History* MainWindow::openHistory(const QString& before, const QString& after)
{
    if (!m_history)
        m_history = new RaceHistory(m_platform, this);
    return m_history->open(before, after);
}

void MainWindow::showScoreboard()
{
    // Once made, the scoreboard follows every change of the history itself.
    if (!m_scoreboard) {
        if (!openHistory())
            return;
        m_scoreboard = new ScoreboardWindow(m_platform, m_fileOps, *m_history, this);
        connect(m_scoreboard, &ScoreboardWindow::payoutsWanted, this, [this](std::int64_t id) { showPayouts(id); });
    }
    m_scoreboard->show();
    m_scoreboard->raise();
    m_scoreboard->activateWindow();
}

void MainWindow::importPastRaces()
{
    if (!openHistory())
        return;
    const auto folder = m_platform.programDirectory();
    if (!folder)
        return;  // told when the history was opened from it
    const std::string where = toCore(*folder);
    const FolderPairs pairs = findRacePairs(where);
    if (pairs.raceCards.empty() && pairs.alone.empty()) {
        m_platform.notice(this, nothingToImportMessage(*folder), AppTitle);
        return;
    }
    // A bar and a Cancel button when it takes longer than a moment; each race is recorded whole, so a
    // cancel keeps the races recorded so far.
    QProgressDialog progress(QStringLiteral("過去のレースを取り込んでいます…"), QStringLiteral("キャンセル"), 0,
                             int(pairs.raceCards.size()), this);
    progress.setWindowTitle(AppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const ImportReport report = m_history->importRacePairs(where, pairs, [&progress](size_t done, size_t) {
        progress.setValue(int(done));
        return !progress.wasCanceled();
    });
    progress.close();
    const QString text = importReportMessage(report);
    if (report.error)
        m_platform.stop(this, text, AppTitle);
    else
        m_platform.notice(this, text, AppTitle);
}

void MainWindow::showPayouts(std::optional<std::int64_t> id)
{
    if (!openHistory())
        return;
    if (!m_payouts)
        m_payouts = new PayoutsWindow(m_platform, *m_history, this);
    m_payouts->showRace(id);
}

void MainWindow::importPayoutFile()
{
    if (!openHistory())
        return;
    const auto path = m_platform.openFileDialog(
        dataFileDialog(this, {QStringLiteral("csv形式 (.csv)"), QStringLiteral("*.csv")}, m_platform));
    if (!path || path->isEmpty())
        return;
    // A payouts file of a busy site's decades is a few megabytes.
    const auto content = readSmallFile(toCore(*path), 64 * 1024 * 1024);
    if (!content) {
        m_platform.stop(this, unreadFileMessage(*path, content.error()), AppTitle);
        return;
    }
    // A bar and a Cancel button when it takes longer than a moment; a cancel keeps nothing of the file.
    constexpr int Steps = 1000;
    QProgressDialog progress(QStringLiteral("払戻金を取り込んでいます…"), QStringLiteral("キャンセル"), 0, Steps, this);
    progress.setWindowTitle(AppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const PayoutImportReport report = m_history->importPayouts(content->bytes, [&progress](size_t done, size_t total) {
        progress.setValue(total == 0 ? Steps : int(double(done) / double(total) * Steps));
        return !progress.wasCanceled();
    });
    progress.close();
    const QString text = payoutImportMessage(report, QFileInfo(*path).fileName());
    if (report.fileProblem || report.error)
        m_platform.stop(this, text, AppTitle);
    else
        m_platform.notice(this, text, AppTitle);
}

void MainWindow::recordWrittenResults()
{
    const auto written = writtenRaceOf(m_desk.tableFolder(), m_desk.race().state().resultsFileName);
    if (!written)
        return;  // no race card beside the results: nothing to record
    // The table file is written whatever happens here; the message says so, and how to record the race
    // once the problem is gone (writing the results again records it from any folder, and brings back a
    // race removed before, which an import would leave out).
    const QString notRecorded = QStringLiteral("「%1」を成績に記録できませんでした。\n").arg(fromCore(written->raceCardName));
    const QString later = QStringLiteral("\n\n結果表は書き出してあります。成績に記録するには、問題が解消した後で、"
                                         "もう一度 CHANGE で結果表を書き出して下さい。");
    if (!written->race) {
        m_platform.stop(this, notRecorded + pairProblemText(written->race.error()) + later, AppTitle);
        return;
    }
    if (!openHistory(notRecorded, later))
        return;
    RaceRecord race = *written->race;
    tellStatuses(race, m_pastedStatuses);  // what pasted results said of those that did not finish
    if (auto recorded = m_history->record(race); !recorded)
        m_platform.stop(this, notRecorded + historyMessage(recorded.error()) + later, AppTitle);
}

}  // namespace harmona
