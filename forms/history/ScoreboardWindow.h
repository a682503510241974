#pragma once
// 予想成績: how each predictor's marks finished over a period, from the race history: the scoreboard of
// its marks, the table of the standard tickets they make and the chart of each ◎'s return; below, the
// list of the races recorded. The two tables can leave the program as the race tables do (clipboard,
// picture, page), the chart as a picture; a race can be taken out of the history, or its payouts entered.
// It follows every change of the history, whoever made it.
#include "core/files/FileIO.h"
#include "core/history/History.h"
#include "core/history/Scoreboard.h"
#include "platform/Platform.h"
#include "forms/widgets/ToolWindow.h"

#include <QDate>
#include <QTimer>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QStackedWidget;
class QTabBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace harmona {

class NotifyingLabel;
class RaceHistory;
class RaceListModel;
class ReturnChart;

class ScoreboardWindow : public ToolWindow {
    Q_OBJECT
public:
    // `history` is open. `today` tells the date the periods are counted from (the clock's, but for tests).
    ScoreboardWindow(Platform& platform, FileOps& fileOps, RaceHistory& history, QWidget* owner,
                     std::function<QDate()> today = &QDate::currentDate);
    ~ScoreboardWindow() override;

signals:
    // The user asked to enter the payouts of a race of the list.
    void payoutsWanted(std::int64_t raceId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createControls();
    // Reads the history again, for the filter shown.
    void refresh();
    void onHistoryChanged();
    void onPeriodChosen(int index);
    void onSortChosen(int index);
    void onSortedByHeading(int column, Qt::SortOrder order);
    void showPeriodDays(const RaceFilter& filter);
    void onPredictorNamed(int predictor);
    void removeChosenRace();
    void askForPayouts();
    const RaceSummary* chosenRace() const;
    void onFigurePageChosen(int page);
    void copyScoreboard();
    void saveScoreboardPicture();
    void saveScoreboardPage();
    void postScoreboardToBlog();
    // The table of the page shown (the scoreboard or the tickets), its caption and its name as a file.
    HtmlTable tableNow() const;
    QString tableName() const;
    QString coverageText() const;
    QString basisText() const;
    RaceFilter filterNow() const;

    QWidget* page;
    QLabel* periodCaption;
    QComboBox* periodCombo;
    QDateEdit* fromDateEdit;
    QLabel* fromToLabel;
    QDateEdit* toDateEdit;
    QLabel* raceNameCaption;
    QLineEdit* raceNameFilterEdit;
    std::array<QLabel*, PredictorCount> predictorNameCaptions;
    std::array<QLineEdit*, PredictorCount> predictorNameEdits;
    QLabel* sortCaption;
    QComboBox* sortCombo;
    QTableView* scoreboardView;
    NotifyingLabel* raceCountLabel;  // read out by its value
    QTabBar* figureTabs;
    QStackedWidget* figurePages;
    QTableView* ticketsView;
    ReturnChart* returnChart;
    NotifyingLabel* returnBasisLabel;  // read out by its value
    QPushButton* copyButton;
    QPushButton* pictureButton;
    QPushButton* pageButton;
    QPushButton* blogButton;
    QLabel* raceListCaption;
    QTableView* raceListView;
    QPushButton* payoutsButton;
    QPushButton* removeRaceButton;

    Platform& m_platform;
    FileOps& m_fileOps;
    RaceHistory& m_history;
    // What is shown may be behind the history: read again when the window is shown (a hidden window
    // reads nothing).
    bool m_stale = false;
    std::function<QDate()> m_today;
    std::array<std::string, PredictorCount> m_names;
    Scoreboard m_board;
    TicketBoard m_tickets;
    QStandardItemModel* m_scoreModel;
    QSortFilterProxyModel* m_sortedScores;
    QStandardItemModel* m_ticketModel;
    QSortFilterProxyModel* m_sortedTickets;
    RaceListModel* m_raceModel;
    QTimer m_filterTimer;  // the name filter waits for a pause in typing
};

}  // namespace harmona
