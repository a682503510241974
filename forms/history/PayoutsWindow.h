#pragma once
// 払戻金: the payouts of a recorded race, entered by hand. The race's runners by 馬番 with where each
// finished, each that did not start (取消, 除外) or finish (中止) marked so, and a finisher in a dead heat
// with the finisher above; below, every combination that pays for those places, filled in, for the user to
// type what it paid, and any other added or removed by hand. Saved into the history as one change; the
// scoreboard follows.
#include "core/history/History.h"
#include "platform/Platform.h"
#include "forms/widgets/ToolWindow.h"

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace harmona {

class NotifyingLabel;
class RaceChoiceModel;
class RaceHistory;

class PayoutsWindow : public ToolWindow {
    Q_OBJECT
public:
    // `history` is open.
    PayoutsWindow(Platform& platform, RaceHistory& history, QWidget* owner);
    ~PayoutsWindow() override;

    // Shows the window with the race of `id`, or else the race last recorded, or else the newest, chosen.
    void showRace(std::optional<std::int64_t> id = std::nullopt);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A combination listed: what it paid (0: not entered), and whether the places make it pay.
    struct Row {
        Payout payout;
        bool paying = false;
    };

    void createControls();
    // The races again, the chosen one kept chosen.
    void readRaces();
    void onHistoryChanged();
    void onRaceChosen(int index);
    // Reads the race of `id` and shows it, or nothing when there is none.
    void loadRace(std::optional<std::int64_t> id);
    void showRunners();
    void showPayouts();
    void onRunnerChanged(QStandardItem* item);
    void onPayoutChanged(QStandardItem* item);
    // The paying combinations for the places and runners as they are told now, with what was entered.
    void rebuildRows();
    void addCombination();
    void removeCombination();
    // 貼り付け: a race site's 払戻金 table from the clipboard, each payout checked as the import checks it.
    void pastePayouts();
    bool save();
    // Unsaved changes: saved or let go, as the user says. False when saving failed.
    bool settleChanges();
    void setChanged(bool changed);

    QWidget* page;
    QLabel* raceCaption;
    QComboBox* raceCombo;
    QLabel* runnersCaption;
    QTableView* runnersView;
    QLabel* payoutsCaption;
    QTableView* payoutsView;
    QLabel* kindCaption;
    QComboBox* kindCombo;
    QLabel* numbersCaption;
    QLineEdit* numbersEdit;
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* pasteButton;
    NotifyingLabel* stateLabel;  // read out by its value
    QPushButton* saveButton;
    QPushButton* closeButton;

    Platform& m_platform;
    RaceHistory& m_history;
    RaceChoiceModel* m_races;
    QStandardItemModel* m_runnerModel;
    QStandardItemModel* m_payoutModel;
    std::optional<std::int64_t> m_id;  // the race shown
    RaceRecord m_told;                 // the race as the user now tells it
    std::vector<Row> m_rows;
    std::vector<Payout> m_removedByHand;  // paying combinations the user took off the list
    bool m_changed = false;
    bool m_stale = false;        // the history changed while the window was hidden
    bool m_showingRace = false;  // the models are being filled: their changes are not the user's
};

}  // namespace harmona
