/*
 * Keeps one History, opened on the first open() call and reused after that, and is the one path
 * through which it changes. Each changing method forwards to that History and emits changed() only
 * when the change took effect. The changing methods dereference m_history without checking it, so
 * a successful open() must come first.
 */
#include "forms/history/RaceHistory.h"

#include "forms/CoreText.h"
#include "forms/Messages.h"
#include "forms/Texts.h"

#include <QDir>
#include <QWidget>

namespace harmona {

RaceHistory::RaceHistory(Platform& platform, QWidget* window) : QObject(window), m_platform(platform), m_window(window) {}

// When opening fails, the user is told and nothing is kept, so a later call tries again. Once it
// succeeds, later calls return the same history without telling the user anything.
History* RaceHistory::open(const QString& before, const QString& after)
{
    if (m_history)
        return &*m_history;
    const auto folder = m_platform.programDirectory();
    if (!folder) {
        m_platform.stop(m_window, before + programFolderMessage(folder.error()) + after, AppTitle);
        return nullptr;
    }
    auto history = History::open(toCore(QDir(*folder).filePath(fromCore(std::string(HistoryFileName)))));
    if (!history) {
        m_platform.stop(m_window, before + historyMessage(history.error()) + after, AppTitle);
        return nullptr;
    }
    m_history.emplace(std::move(*history));
    return &*m_history;
}

Expected<Recorded, HistoryError> RaceHistory::record(const RaceRecord& race)
{
    // m_lastRecorded follows any successful record, even one that is neither added nor replaced,
    // whenever standingRace reports a race. If standingRace fails or finds none, the previous
    // value stays.
    auto recorded = m_history->record(race);
    if (recorded) {
        if (const auto standing = m_history->standingRace(race); standing && *standing)
            m_lastRecorded = **standing;
    }
    if (recorded && (*recorded == Recorded::added || *recorded == Recorded::replaced))
        emit changed();
    return recorded;
}

Expected<void, HistoryError> RaceHistory::setOutcome(std::int64_t id, const RaceRecord& told)
{
    auto set = m_history->setOutcome(id, told);
    if (set)
        emit changed();
    return set;
}

void RaceHistory::showFailure(QWidget* window, const HistoryError& error)
{
    m_platform.stop(window, historyMessage(error), AppTitle);
}

PayoutImportReport RaceHistory::importPayouts(std::string_view bytes, const PayoutImportProgress& goOn)
{
    PayoutImportReport report = harmona::importPayouts(*m_history, bytes, goOn);
    // A report with no races imported leaves the history as it was, so no signal is sent.
    if (report.races > 0)
        emit changed();
    return report;
}

Expected<void, HistoryError> RaceHistory::removeRace(std::int64_t id)
{
    auto removed = m_history->removeRace(id);
    if (removed)
        emit changed();
    return removed;
}

Expected<void, HistoryError> RaceHistory::setPredictorName(int predictor, std::string_view name)
{
    auto named = m_history->setPredictorName(predictor, name);
    if (named)
        emit changed();
    return named;
}

ImportReport RaceHistory::importRacePairs(const std::string& folder, const FolderPairs& pairs,
                                          const std::function<bool(size_t done, size_t total)>& goOn)
{
    ImportReport report = harmona::importRacePairs(*m_history, folder, pairs, goOn);
    // The signal depends only on the count of races recorded, not on how many pairs failed.
    if (report.recorded > 0)
        emit changed();
    return report;
}

}  // namespace harmona
