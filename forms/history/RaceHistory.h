#pragma once
// The race history as the windows share it: opened at its first need, the one way to change it, and a
// signal each time it changed, which the windows that show it follow.
#include "core/history/History.h"
#include "core/history/Import.h"
#include "core/history/PayoutImport.h"
#include "platform/Platform.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace harmona {

class RaceHistory : public QObject {
    Q_OBJECT
public:
    // Why the history cannot be used is told over `window`, which owns this.
    RaceHistory(Platform& platform, QWidget* window);

    // The history in the program's folder, opened at its first need; nullptr when it cannot be used, which
    // the user is told, between `before` and `after`.
    History* open(const QString& before = {}, const QString& after = {});
    // The history open() opened.
    History& history() { return *m_history; }

    // The changes, each followed by changed() when the history is other than it was.
    Expected<Recorded, HistoryError> record(const RaceRecord& race);
    Expected<void, HistoryError> removeRace(std::int64_t id);
    Expected<void, HistoryError> setPredictorName(int predictor, std::string_view name);
    ImportReport importRacePairs(const std::string& folder, const FolderPairs& pairs,
                                 const std::function<bool(size_t done, size_t total)>& goOn);
    Expected<void, HistoryError> setOutcome(std::int64_t id, const RaceRecord& told);
    PayoutImportReport importPayouts(std::string_view bytes, const PayoutImportProgress& goOn = {});

    // Tells, over `window`, that the history failed (a window of the history's own, which keeps working).
    void showFailure(QWidget* window, const HistoryError& error);

    // The race that the last race recorded here left standing (CHANGE's race), if any.
    std::optional<std::int64_t> lastRecorded() const { return m_lastRecorded; }

signals:
    // A race was recorded, removed, imported or told of, payouts were imported, or a predictor named.
    void changed();

private:
    Platform& m_platform;
    QWidget* m_window;
    std::optional<History> m_history;
    std::optional<std::int64_t> m_lastRecorded;
};

}  // namespace harmona
