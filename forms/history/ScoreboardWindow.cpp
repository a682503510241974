/*
 * Shows how each predictor has done over the races in the history that match a period and a
 * race-name filter: a scoreboard of marks, a table of tickets and a chart of returns, with the
 * matching races listed below. Changes to the filter, the sort or the history all lead to refresh.
 * It asks the history for the names, the scoreboard, the tickets, the curves and the race keys in
 * that order, and fills two sorted table models, the chart and a RaceListModel that reads its rows
 * in blocks only when they are shown. The tab bar picks the page. Copy, picture, web page and blog
 * take the table in the order its view shows it, or the chart as a PNG. While the window is hidden
 * it only marks itself stale, and it refreshes when it is shown again.
 */
#include "forms/history/ScoreboardWindow.h"

#include "forms/blog/BlogWindows.h"
#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/history/RaceHistory.h"
#include "forms/publish/TableExport.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"
#include "forms/history/ReturnChart.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QBuffer>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace harmona {

namespace {

// The periods of the list, in the order of Period.
const char* const PeriodNames[] = {"全期間", "今年", "過去3か月", "期間指定"};

// Takes the QDate's year, month and day into core's calendar day, field for field.
CalendarDay calendarDay(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

// The scoreboard's columns: the predictor and the mark, then the statistics, each of which 並べ替え offers.
constexpr int FirstStatistic = 2;
// The sort items' arithmetic depends on this: item i of 並べ替え (i ≥ 1) is column FirstStatistic + i
// - 1, and every column from FirstStatistic on can be sorted highest first.
static_assert(!ScoreColumns[FirstStatistic - 1].isStatistic() && ScoreColumns[FirstStatistic].isStatistic());

// Defaults to the scoreboard's columns. The ticket table passes its own. The heading is made into
// a std::string before fromCore converts it.
QString headingOf(int column, std::span<const ScoreColumn> columns = ScoreColumns)
{
    return fromCore(std::string(columns[size_t(column)].heading));
}

// 並べ替え's words for a statistic sorted highest first ("頭数の多い順", "勝率の高い順") or turned round.
QString sortItemText(int column, bool highestFirst)
{
    // Count columns read 多い/少ない, and every other kind reads 高い/低い. For example, a count column
    // headed 頭数, highest first, gives 頭数の多い順.
    const bool count = ScoreColumns[size_t(column)].kind == ScoreColumn::Kind::count;
    return headingOf(column) + (count ? (highestFirst ? QStringLiteral("の多い順") : QStringLiteral("の少ない順"))
                                      : (highestFirst ? QStringLiteral("の高い順") : QStringLiteral("の低い順")));
}

// Predictor names sit left and labels are centred. Counts and rates, and anything that leaves the
// switch, sit right.
Qt::Alignment alignmentOf(int column, std::span<const ScoreColumn> columns)
{
    switch (columns[size_t(column)].kind) {
    case ScoreColumn::Kind::predictor: return Qt::AlignLeft | Qt::AlignVCenter;
    case ScoreColumn::Kind::label: return Qt::AlignCenter;
    case ScoreColumn::Kind::count:
    case ScoreColumn::Kind::rate: break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

// A table of figures as a view shows it: its headings, a click on a count or a rate putting the highest
// first, sorted through `sorted`.
QTableView* figureView(QWidget* parent, QStandardItemModel* model, QSortFilterProxyModel* sorted,
                       std::span<const ScoreColumn> columns)
{
    // Qt::InitialSortOrderRole sets the order of a heading's first click. Statistics start
    // descending, so one click puts the highest first; the predictor and the mark start ascending.
    for (int c = 0; c < int(columns.size()); ++c) {
        auto* heading = new QStandardItem(headingOf(c, columns));
        heading->setData(columns[size_t(c)].isStatistic() ? Qt::DescendingOrder : Qt::AscendingOrder, Qt::InitialSortOrderRole);
        model->setHorizontalHeaderItem(c, heading);
    }
    sorted->setSourceModel(model);
    // The proxy sorts by the key showRows stores under Qt::UserRole, not by the cell's text.
    sorted->setSortRole(Qt::UserRole);
    auto* view = new QTableView(parent);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    // Column 0 ascending is the scoreboard's own order, the one 並べ替え's first item returns to.
    view->sortByColumn(0, Qt::AscendingOrder);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    return view;
}

// The rows into the view's model, each cell with its text, its sort key and its alignment.
void showRows(QStandardItemModel* model, const std::vector<FigureRow>& rows, std::span<const ScoreColumn> columns,
              const std::array<std::string, PredictorCount>& names)
{
    // Drops the previous rows but keeps the heading items that figureView set.
    model->setRowCount(0);
    // The row's position in `rows` goes to scoreSortKey with each cell. The source model's row r
    // is therefore always rows[r], which rowsAsShown relies on.
    int order = 0;
    for (const FigureRow& row : rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < int(columns.size()); ++c) {
            auto* item = new QStandardItem(fromCore(scoreText(row, c, names, columns)));
            item->setData(scoreSortKey(row, c, order, columns), Qt::UserRole);
            item->setTextAlignment(alignmentOf(c, columns));
            items.append(item);
        }
        model->appendRow(items);
        ++order;
    }
}

// The rows in the order a view shows them, so that what leaves the program is what the user sees.
std::vector<FigureRow> rowsAsShown(const QSortFilterProxyModel* sorted, const std::vector<FigureRow>& rows)
{
    // Maps each row the proxy shows back to its source row and takes that FigureRow. `rows` must
    // be the same vector the model was last filled from, as refresh ensures.
    std::vector<FigureRow> shown;
    for (int r = 0; r < sorted->rowCount(); ++r)
        shown.push_back(rows[size_t(sorted->mapToSource(sorted->index(r, 0)).row())]);
    return shown;
}

// The pages under the tabs, in their order.
enum FigurePage { scorePage, ticketPage, chartPage };

}  // namespace

// The recorded races, newest first: the day, the race, its runners, the winner and each predictor's ◎
// with where it finished. A model of its own, so that a list of fifty thousand races costs no widgets; it
// knows every race's place at once, and reads the rest of a row, a block of rows at a time, when it is
// first shown (the list measures its columns by the first thousand rows).
class RaceListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset wraps every change so that views drop their old indexes. Every row starts unread
    // (nullopt) and is read by race() on first need. A null history, as refresh passes after a
    // failure, makes every block read empty.
    void setRaces(History* history, RaceFilter filter, std::vector<RaceKey> keys,
                  const std::array<std::string, PredictorCount>& names)
    {
        beginResetModel();
        m_history = history;
        m_filter = std::move(filter);
        m_keys = std::move(keys);
        m_rows.assign(m_keys.size(), std::nullopt);
        m_names = names;
        endResetModel();
    }
    // Null for a negative row or one past the end. chosenRace passes -1 when nothing is current,
    // and showPeriodDays asks for row count - 1 of an empty list.
    const RaceKey* key(int row) const { return row >= 0 && row < int(m_keys.size()) ? &m_keys[size_t(row)] : nullptr; }
    // Null when the row is out of range, or when its block could not be read or came back shorter
    // than the row. A row left unread is tried again on the next call.
    const RaceSummary* race(int row) const
    {
        if (!key(row))
            return nullptr;
        if (!m_rows[size_t(row)])
            readBlockOf(row);
        return m_rows[size_t(row)] ? &*m_rows[size_t(row)] : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_keys.size()); }
    // Four fixed columns (day, race, runners, winner), then one per predictor.
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4 + PredictorCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Screen readers get the same words as the screen. Other roles, such as alignment or sort
        // roles, get nothing.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
            return {};
        const RaceSummary* r = race(index.row());
        if (!r)
            return {};
        switch (index.column()) {
        // Core's day is written with hyphens; the list shows it with slashes.
        case 0: return QString::fromLatin1(r->day.c_str()).replace(QLatin1Char('-'), QLatin1Char('/'));
        case 1: return fromCore(r->name);
        case 2: return QStringLiteral("%1頭").arg(r->runners);
        case 3: return fromCore(r->winner);
        default: break;
        }
        // Column 4 + p is the choice of the predictor at index p.
        const RaceSummary::Choice& choice = r->choices[size_t(index.column() - 4)];
        // A predictor without a ◎ in this race leaves the cell empty.
        if (choice.horse.empty())
            return QString();
        // A runner that did not run shows its status caption. One that ran with place 0 shows 着外,
        // and a place of 3 shows 3着, so the cell reads horse（3着）.
        const QString place = choice.status != RunnerStatus::ran ? runnerStatusCaption(choice.status)
                              : choice.place == 0              ? QStringLiteral("着外")
                                                               : QStringLiteral("%1着").arg(choice.place);
        return QStringLiteral("%1（%2）").arg(fromCore(choice.horse), place);
    }

    // Only horizontal display text is given; the predictor columns' headings use the names passed
    // to setRaces.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case 0: return QStringLiteral("日付");
        case 1: return QStringLiteral("レース名");
        case 2: return QStringLiteral("頭数");
        case 3: return QStringLiteral("1着");
        default: break;
        }
        // Section 4 becomes predictor 1, so predictors are counted from 1 here, as
        // onPredictorNamed counts them.
        return fromCore(predictorLabel(section - 3, m_names)) + QStringLiteral("の◎");
    }

private:
    // Rows are read 200 at a time, in blocks that start at multiples of 200.
    static constexpr int Block = 200;

    // A history that fails here has failed the refresh that read the keys a moment ago, which told the
    // user; the rows stay blank.
    void readBlockOf(int row) const
    {
        // The block's first row. Row 437 gives 400, so the history is asked for a block of 200
        // from key 400, and what comes back fills rows 400 onwards.
        const int first = row - row % Block;
        auto rows = m_history ? m_history->races(m_filter, m_keys[size_t(first)], Block)
                              : Expected<std::vector<RaceSummary>, HistoryError>(std::vector<RaceSummary>());
        // A failed read stores nothing, so those rows stay nullopt.
        if (!rows)
            return;
        // Stops at the end of the key list even if the history returns more races than remain.
        for (size_t i = 0; i < rows->size() && first + i < m_rows.size(); ++i)
            m_rows[first + i] = std::move((*rows)[i]);
    }

    History* m_history = nullptr;
    RaceFilter m_filter;
    std::vector<RaceKey> m_keys;
    // Mutable because rows are read from const data() and race().
    mutable std::vector<std::optional<RaceSummary>> m_rows;
    std::array<std::string, PredictorCount> m_names;
};

// `today` is asked for whenever a period is worked out. Each refresh, and the windows' periods
// after they are shown again, follow the day it gives then.
ScoreboardWindow::ScoreboardWindow(Platform& platform, FileOps& fileOps, RaceHistory& history, QWidget* owner,
                                   std::function<QDate()> today)
    : ToolWindow(owner), m_platform(platform), m_fileOps(fileOps), m_history(history), m_today(std::move(today))
{
    setWindowTitle(QStringLiteral("予想成績 - ハルモナ"));
    setFont(windowFont());
    createControls();
    // If the names cannot be read, the boxes stay empty. The first refresh meets the same failure
    // and reports it.
    if (const auto names = m_history.history().predictorNames()) {
        m_names = *names;
        for (int p = 0; p < PredictorCount; ++p)
            predictorNameEdits[size_t(p)]->setText(fromCore(m_names[size_t(p)]));
    }
    // Typing in the race-name box restarts this single-shot timer, so the list refreshes 250 ms
    // after the last key. Return refreshes at once, and refresh stops the timer.
    m_filterTimer.setSingleShot(true);
    m_filterTimer.setInterval(250);
    connect(&m_filterTimer, &QTimer::timeout, this, &ScoreboardWindow::refresh);
    connect(periodCombo, &QComboBox::currentIndexChanged, this, &ScoreboardWindow::onPeriodChosen);
    connect(fromDateEdit, &QDateEdit::dateChanged, this, &ScoreboardWindow::refresh);
    connect(toDateEdit, &QDateEdit::dateChanged, this, &ScoreboardWindow::refresh);
    connect(raceNameFilterEdit, &QLineEdit::textEdited, &m_filterTimer, qOverload<>(&QTimer::start));
    connect(raceNameFilterEdit, &QLineEdit::returnPressed, this, &ScoreboardWindow::refresh);
    for (int p = 0; p < PredictorCount; ++p)
        connect(predictorNameEdits[size_t(p)], &QLineEdit::editingFinished, this, [this, p] { onPredictorNamed(p + 1); });
    connect(sortCombo, &QComboBox::currentIndexChanged, this, &ScoreboardWindow::onSortChosen);
    connect(scoreboardView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &ScoreboardWindow::onSortedByHeading);
    connect(copyButton, &QPushButton::clicked, this, &ScoreboardWindow::copyScoreboard);
    connect(pictureButton, &QPushButton::clicked, this, &ScoreboardWindow::saveScoreboardPicture);
    connect(pageButton, &QPushButton::clicked, this, &ScoreboardWindow::saveScoreboardPage);
    connect(blogButton, &QPushButton::clicked, this, &ScoreboardWindow::postScoreboardToBlog);
    connect(removeRaceButton, &QPushButton::clicked, this, &ScoreboardWindow::removeChosenRace);
    connect(payoutsButton, &QPushButton::clicked, this, &ScoreboardWindow::askForPayouts);
    connect(figureTabs, &QTabBar::currentChanged, this, &ScoreboardWindow::onFigurePageChosen);
    connect(&m_history, &RaceHistory::changed, this, &ScoreboardWindow::onHistoryChanged);
    // The first refresh. It also enables or disables the date boxes for the period that starts
    // chosen.
    onPeriodChosen(periodCombo->currentIndex());
}

ScoreboardWindow::~ScoreboardWindow() = default;

void ScoreboardWindow::createControls()
{
    periodCaption = new QLabel(QStringLiteral("期間(&P)"), this);
    periodCombo = new QComboBox(this);
    for (const char* name : PeriodNames)
        periodCombo->addItem(QString::fromUtf8(name));
    // The from box starts at 1 January of today's year, and the to box starts at today.
    const QDate today = m_today();
    fromDateEdit = new QDateEdit(QDate(today.year(), 1, 1), this);
    toDateEdit = new QDateEdit(today, this);
    for (QDateEdit* edit : {fromDateEdit, toDateEdit}) {
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
    }
    fromToLabel = new QLabel(QStringLiteral("～"), this);
    raceNameCaption = new QLabel(QStringLiteral("レース名に含む文字(&N)"), this);
    raceNameFilterEdit = new QLineEdit(this);
    raceNameFilterEdit->setMaxLength(100);
    periodCaption->setBuddy(periodCombo);
    raceNameCaption->setBuddy(raceNameFilterEdit);

    auto* namesRow = new QHBoxLayout;
    for (int p = 0; p < PredictorCount; ++p) {
        auto* caption = new QLabel(QStringLiteral("予想%1の名前(&%1)").arg(p + 1), this);
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(40);
        edit->setPlaceholderText(QStringLiteral("予想%1").arg(p + 1));
        // Room for a name of six full-width characters at any scale; the window widens before a box narrows.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("予想予想予想")) + 12);
        caption->setBuddy(edit);
        predictorNameCaptions[size_t(p)] = caption;
        predictorNameEdits[size_t(p)] = edit;
        namesRow->addWidget(caption);
        namesRow->addWidget(edit, 1);
    }

    sortCaption = new QLabel(QStringLiteral("並べ替え(&S)"), this);
    sortCombo = new QComboBox(this);
    sortCombo->addItem(QStringLiteral("予想と印の順"));
    // Item 0 is the scoreboard's own order, and each following item is one statistic, highest
    // first. onSortChosen and onSortedByHeading both depend on these positions.
    for (int c = FirstStatistic; c < ScoreColumnCount; ++c)
        sortCombo->addItem(sortItemText(c, true));
    sortCaption->setBuddy(sortCombo);
    raceCountLabel = new NotifyingLabel(this);

    m_scoreModel = new QStandardItemModel(0, ScoreColumnCount, this);
    m_sortedScores = new QSortFilterProxyModel(this);
    scoreboardView = figureView(this, m_scoreModel, m_sortedScores, ScoreColumns);
    m_ticketModel = new QStandardItemModel(0, TicketColumnCount, this);
    m_sortedTickets = new QSortFilterProxyModel(this);
    ticketsView = figureView(this, m_ticketModel, m_sortedTickets, TicketColumns);
    returnChart = new ReturnChart(this);
    figureTabs = new QTabBar(this);
    figureTabs->addTab(QStringLiteral("印の成績(&M)"));
    figureTabs->addTab(QStringLiteral("馬券の成績(&T)"));
    figureTabs->addTab(QStringLiteral("回収率の推移(&G)"));
    figureTabs->setDrawBase(false);
    // The tab bar's scroll buttons are Qt's own parts, named as Qt names its parts, not controls of ours.
    for (QToolButton* scroll : figureTabs->findChildren<QToolButton*>())
        scroll->setObjectName(QStringLiteral("qt_") + scroll->objectName());
    figurePages = new QStackedWidget(this);
    // The pages go in the order of the tabs and of FigurePage, because onFigurePageChosen uses the
    // tab's index as the page's.
    for (QWidget* figures : std::initializer_list<QWidget*>{scoreboardView, ticketsView, returnChart})
        figurePages->addWidget(figures);
    returnBasisLabel = new NotifyingLabel(this);

    copyButton = new QPushButton(QStringLiteral("表をコピー(&C)"), this);
    pictureButton = new QPushButton(QStringLiteral("画像として保存(&I)…"), this);
    pageButton = new QPushButton(QStringLiteral("Web ページとして保存(&W)…"), this);
    blogButton = new QPushButton(QStringLiteral("ブログに投稿(&B)…"), this);

    raceListCaption = new QLabel(QStringLiteral("記録したレース(&L)"), this);
    m_raceModel = new RaceListModel(this);
    raceListView = new QTableView(this);
    raceListView->setModel(m_raceModel);
    raceListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raceListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    raceListView->setSelectionMode(QAbstractItemView::SingleSelection);
    raceListView->setTabKeyNavigation(false);
    raceListView->verticalHeader()->hide();
    raceListCaption->setBuddy(raceListView);
    // Lets eventFilter see the list's keys, for Delete.
    raceListView->installEventFilter(this);
    payoutsButton = new QPushButton(QStringLiteral("払戻金を入力(&H)…"), this);
    removeRaceButton = new QPushButton(QStringLiteral("レースを削除(&D)…"), this);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(periodCaption);
    filterRow->addWidget(periodCombo);
    filterRow->addWidget(fromDateEdit);
    filterRow->addWidget(fromToLabel);
    filterRow->addWidget(toDateEdit);
    filterRow->addSpacing(12);
    filterRow->addWidget(raceNameCaption);
    filterRow->addWidget(raceNameFilterEdit, 1);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sortCaption);
    sortRow->addWidget(sortCombo);
    sortRow->addStretch(1);
    sortRow->addWidget(raceCountLabel);
    auto* exportRow = new QHBoxLayout;
    exportRow->addWidget(copyButton);
    exportRow->addWidget(pictureButton);
    exportRow->addWidget(pageButton);
    exportRow->addWidget(blogButton);
    exportRow->addStretch(1);
    auto* raceRow = new QHBoxLayout;
    raceRow->addWidget(raceListCaption);
    raceRow->addStretch(1);
    raceRow->addWidget(payoutsButton);
    raceRow->addWidget(removeRaceButton);
    // A main window of its own, so that a screen reader names it as a window (a frame), not a pane.
    page = new QWidget(this);
    setCentralWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(filterRow);
    layout->addLayout(namesRow);
    layout->addLayout(sortRow);
    layout->addWidget(figureTabs);
    layout->addWidget(figurePages, 3);
    layout->addWidget(returnBasisLabel);
    layout->addLayout(exportRow);
    layout->addLayout(raceRow);
    layout->addWidget(raceListView, 2);
    // The window's size when first opened.
    resize(960, 760);

    // Keyboard order: the filter, then the name boxes, then the rest, top to bottom.
    setTabOrder(periodCombo, fromDateEdit);
    setTabOrder(fromDateEdit, toDateEdit);
    setTabOrder(toDateEdit, raceNameFilterEdit);
    QWidget* previous = raceNameFilterEdit;
    for (QLineEdit* edit : predictorNameEdits) {
        setTabOrder(previous, edit);
        previous = edit;
    }
    // The hidden pages' widgets are passed over.
    for (QWidget* next : std::initializer_list<QWidget*>{sortCombo, figureTabs, scoreboardView, ticketsView, returnChart,
                                                         copyButton, pictureButton, pageButton, blogButton, raceListView,
                                                         payoutsButton, removeRaceButton}) {
        setTabOrder(previous, next);
        previous = next;
    }

    nameControls(this, "ScoreboardWindow",
                 {ROLE(page), ROLE(periodCaption), ROLE(periodCombo), ROLE(fromDateEdit), ROLE(fromToLabel), ROLE(toDateEdit),
                  ROLE(raceNameCaption), ROLE(raceNameFilterEdit), ROLE(predictorNameCaptions),
                  ROLE(predictorNameEdits), ROLE(sortCaption), ROLE(sortCombo), ROLE(raceCountLabel), ROLE(figureTabs),
                  ROLE(figurePages), ROLE(scoreboardView), ROLE(ticketsView), ROLE(returnChart), ROLE(returnBasisLabel),
                  ROLE(copyButton), ROLE(pictureButton), ROLE(pageButton), ROLE(blogButton), ROLE(raceListCaption),
                  ROLE(raceListView), ROLE(payoutsButton), ROLE(removeRaceButton)});
}

RaceFilter ScoreboardWindow::filterNow() const
{
    // The combo's index is taken as a Period, so PeriodNames must keep Period's order. Relative
    // periods are worked out from m_today's day. The date boxes are passed whatever the period.
    return periodFilter(Period(periodCombo->currentIndex()), calendarDay(m_today()), calendarDay(fromDateEdit->date()),
                        calendarDay(toDateEdit->date()), toCore(raceNameFilterEdit->text()));
}

QString ScoreboardWindow::coverageText() const
{
    const RaceFilter filter = filterNow();
    QString text = periodCombo->currentText();
    // A filter without a from day shows no days.
    if (!filter.from.empty())
        text += QStringLiteral("（%1～%2）").arg(fromCore(filter.from), fromCore(filter.to)).replace(QLatin1Char('-'), QLatin1Char('/'));
    if (!filter.nameContains.empty())
        text += QStringLiteral("、レース名に「%1」を含むレース").arg(fromCore(filter.nameContains));
    return text + QStringLiteral("　%1 レース").arg(m_board.races);
}

void ScoreboardWindow::onPeriodChosen(int index)
{
    // Only 期間指定 lets the user edit the dates. Every period refreshes.
    const bool range = Period(index) == Period::range;
    fromDateEdit->setEnabled(range);
    toDateEdit->setEnabled(range);
    refresh();
}

void ScoreboardWindow::onSortChosen(int index)
{
    // The first item is the scoreboard's own order; each other sorts by its column, highest first (the
    // last, when a heading turned the order round, is the order the table is already in).
    if (index > ScoreColumnCount - FirstStatistic)
        return;
    // Sorting moves the header's indicator, and sortIndicatorChanged reaches onSortedByHeading.
    // That handler sets the combo back to this same index and drops any reversed item. A cleared
    // combo (-1) returns to the own order.
    if (index <= 0)
        scoreboardView->sortByColumn(0, Qt::AscendingOrder);
    else
        scoreboardView->sortByColumn(FirstStatistic + index - 1, Qt::DescendingOrder);
}

void ScoreboardWindow::onSortedByHeading(int column, Qt::SortOrder order)
{
    // 並べ替え says the order the table is in, whichever way it was chosen: a heading clicked a second
    // time turns the order round, which gets an item of its own at the end of the list while it lasts.
    const int standing = 1 + ScoreColumnCount - FirstStatistic;
    int item = -1;
    // Ascending in one of the first two columns is the own order. Descending in a statistic is
    // that statistic's item. Anything else is a reversed order.
    if (column < FirstStatistic && order == Qt::AscendingOrder)
        item = 0;
    else if (column >= FirstStatistic && order == Qt::DescendingOrder)
        item = column - FirstStatistic + 1;
    // Keeps setCurrentIndex from reaching onSortChosen, which would sort the table again.
    const QSignalBlocker quiet(sortCombo);
    if (item >= 0) {
        // Back in a standing order, the reversed item is removed.
        while (sortCombo->count() > standing)
            sortCombo->removeItem(standing);
        sortCombo->setCurrentIndex(item);
        return;
    }
    // Descending on the predictor or the mark counts as the own order turned round. Ascending on a
    // statistic reads like 勝率の低い順.
    QString reversed = QStringLiteral("予想と印の逆順");
    if (column >= FirstStatistic)
        reversed = sortItemText(column, false);
    // There is at most one reversed item. It is added the first time and renamed after that.
    if (sortCombo->count() == standing)
        sortCombo->addItem(reversed);
    else
        sortCombo->setItemText(standing, reversed);
    sortCombo->setCurrentIndex(standing);
}

void ScoreboardWindow::showPeriodDays(const RaceFilter& filter)
{
    // A period other than 期間指定 shows in the date boxes the days it covers (全期間: from the first race
    // shown to the last), so that the boxes start from there when 期間指定 is chosen.
    if (Period(periodCombo->currentIndex()) == Period::range)
        return;
    // Core's days are ISO dates. An empty day gives an invalid QDate.
    auto dateOf = [](const std::string& day) { return QDate::fromString(QString::fromLatin1(day.c_str()), Qt::ISODate); };
    QDate from = dateOf(filter.from), to = dateOf(filter.to);
    // A filter without days (全期間) takes its days from the list. The list is newest first, so the
    // last row is the oldest race. An empty list shows today in both boxes.
    if (!from.isValid()) {
        const RaceKey* newest = m_raceModel->key(0);
        const RaceKey* oldest = m_raceModel->key(m_raceModel->rowCount() - 1);
        from = oldest ? dateOf(oldest->day) : m_today();
        to = newest ? dateOf(newest->day) : m_today();
    }
    // Without these blockers, setDate would emit dateChanged and cause a second refresh.
    const QSignalBlocker quietFrom(fromDateEdit), quietTo(toDateEdit);
    fromDateEdit->setDate(from);
    toDateEdit->setDate(to);
}

void ScoreboardWindow::onHistoryChanged()
{
    // A hidden window does not read the history; it refreshes when next shown.
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

void ScoreboardWindow::showEvent(QShowEvent* event)
{
    // Refreshes before the window appears, so the old figures are never shown.
    if (m_stale)
        refresh();
    ToolWindow::showEvent(event);
}

void ScoreboardWindow::hideEvent(QHideEvent* event)
{
    // Shown again, it shows the history as it is then, and the periods as of that day.
    m_stale = true;
    ToolWindow::hideEvent(event);
}

void ScoreboardWindow::refresh()
{
    // Any pending timer is stopped, so the text already typed does not cause a second refresh.
    m_filterTimer.stop();
    m_stale = false;
    History& history = m_history.history();
    const RaceFilter filter = filterNow();
    auto names = history.predictorNames();
    // Each read happens only if the one before it succeeded. A failure is passed on down the
    // chain, so `races` ends up holding the first error in the order names, scoreboard, tickets,
    // curves, keys.
    auto board = names ? history.scoreboard(filter) : Expected<Scoreboard, HistoryError>(failure(names.error()));
    auto tickets = board ? history.tickets(filter) : Expected<TicketBoard, HistoryError>(failure(board.error()));
    auto curves = tickets ? history.returnCurves(filter) : Expected<ReturnCurves, HistoryError>(failure(tickets.error()));
    auto races = curves ? history.raceKeys(filter) : Expected<std::vector<RaceKey>, HistoryError>(failure(curves.error()));
    if (!races) {
        // On any failure, every figure and the race list are emptied and the race buttons are
        // disabled before the failure is shown. m_names keeps the names from before.
        m_board = {};
        m_tickets = {};
        m_scoreModel->setRowCount(0);
        m_ticketModel->setRowCount(0);
        returnChart->setCurves({}, m_names);
        m_raceModel->setRaces(nullptr, {}, {}, m_names);
        raceCountLabel->setText(QString());
        returnBasisLabel->setText(QString());
        removeRaceButton->setEnabled(false);
        payoutsButton->setEnabled(false);
        m_history.showFailure(this, races.error());
        return;
    }
    // The names are replaced only when every read has succeeded.
    m_names = *names;
    m_board = std::move(*board);
    m_tickets = std::move(*tickets);
    showRows(m_scoreModel, m_board.rows, ScoreColumns, m_names);
    showRows(m_ticketModel, m_tickets.rows, TicketColumns, m_names);
    scoreboardView->resizeColumnsToContents();
    ticketsView->resizeColumnsToContents();
    returnChart->setCurves(*curves, m_names);
    // The race model keeps the history and this filter, so the rows it reads later match these
    // keys.
    m_raceModel->setRaces(&history, filter, std::move(*races), m_names);
    // Measuring the columns reads the first rows through data(), and so reads their blocks now.
    raceListView->resizeColumnsToContents();
    raceCountLabel->setText(QStringLiteral("%1 レース").arg(m_board.races));
    returnBasisLabel->setText(basisText());
    removeRaceButton->setEnabled(m_raceModel->rowCount() > 0);
    payoutsButton->setEnabled(m_raceModel->rowCount() > 0);
    // Done after setRaces, because it reads the new list's first and last keys.
    showPeriodDays(filter);
}

QString ScoreboardWindow::basisText() const
{
    // The ticket page has its own note. The scoreboard and the chart pages share the scoreboard's
    // note.
    if (figureTabs->currentIndex() == ticketPage)
        return QStringLiteral("単勝◎は全レース（単勝の払戻金がなければ単勝オッズ）、ほかの馬券はその券種の払戻金を入力したレースから計算しています。");
    // For example, 30 races of which 12 have place payouts gives 単勝回収率は 30 レース、複勝回収率は…12 レース.
    return QStringLiteral("単勝回収率は %1 レース、複勝回収率は複勝の払戻金を入力した %2 レースから計算しています。")
        .arg(m_board.races)
        .arg(m_board.placePaidRaces);
}

void ScoreboardWindow::onFigurePageChosen(int page)
{
    // The tab's index is the page's index.
    figurePages->setCurrentIndex(page);
    // 並べ替え orders the scoreboard; the tickets table is sorted by its headings; the chart is a picture.
    sortCombo->setEnabled(page == scorePage);
    // The chart has no table to copy, save as a page or post. The picture button stays enabled and
    // saves the chart itself.
    for (QPushButton* button : {copyButton, pageButton, blogButton})
        button->setEnabled(page != chartPage);
    returnBasisLabel->setText(basisText());
}

void ScoreboardWindow::onPredictorNamed(int predictor)
{
    // The name is trimmed before it is compared. A name equal to the one already known writes
    // nothing.
    const QString name = predictorNameEdits[size_t(predictor - 1)]->text().trimmed();
    if (toCore(name) == m_names[size_t(predictor - 1)])
        return;
    // If the name cannot be stored, the failure is shown and the box goes back to the last name
    // read.
    if (auto named = m_history.setPredictorName(predictor, toCore(name)); !named) {
        m_history.showFailure(this, named.error());
        predictorNameEdits[size_t(predictor - 1)]->setText(fromCore(m_names[size_t(predictor - 1)]));
    }
}

const RaceSummary* ScoreboardWindow::chosenRace() const
{
    // With no current row, -1 is passed and race() returns null.
    const QModelIndex current = raceListView->currentIndex();
    return m_raceModel->race(current.isValid() ? current.row() : -1);
}

void ScoreboardWindow::askForPayouts()
{
    // Nothing chosen gives a notice. Otherwise the race's id is sent out by signal, and this
    // window enters nothing itself.
    const RaceSummary* race = chosenRace();
    if (!race) {
        m_platform.notice(this, notChosenMessage(NotChosen::raceForPayouts), AppTitle);
        return;
    }
    emit payoutsWanted(race->id);
}

void ScoreboardWindow::removeChosenRace()
{
    // The row is taken before the removal, so the selection can return to the same place
    // afterwards.
    const QModelIndex current = raceListView->currentIndex();
    const RaceSummary* race = chosenRace();
    if (!race) {
        m_platform.notice(this, notChosenMessage(NotChosen::raceToRemove), AppTitle);
        return;
    }
    const QString question = QStringLiteral("%1 の「%2」を成績から削除しますか？\n表のファイルはそのまま残ります。\n"
                                                    "過去のレースを取り込んでも記録されません（結果表を CHANGE で書き出し直すと、"
                                                    "また記録されます）。")
                                 .arg(fromCore(race->day).replace(QLatin1Char('-'), QLatin1Char('/')), fromCore(race->name));
    // The question defaults to No. Declining leaves everything as it was.
    if (!m_platform.ask(this, question, ConfirmTitle, Platform::Default::No))
        return;
    if (auto removed = m_history.removeRace(race->id); !removed) {
        m_history.showFailure(this, removed.error());
        return;
    }
    const int row = current.row();
    // Moves to the same row number, or to the last row if the removed race was last. An empty list
    // gives row -1, an invalid index, which leaves nothing current.
    raceListView->setCurrentIndex(m_raceModel->index(std::min(row, m_raceModel->rowCount() - 1), 0));
}

HtmlTable ScoreboardWindow::tableNow() const
{
    // The caption is the table's name followed by the coverage text. The note is the page's basis
    // text.
    const std::string caption = toCore(tableName() + QStringLiteral("　") + coverageText());
    const std::string note = toCore(basisText());
    // The chart page falls through to the scoreboard's table. Its copy, page and blog buttons are
    // disabled, and its picture is made separately.
    if (figureTabs->currentIndex() == ticketPage)
        return figureTable(rowsAsShown(m_sortedTickets, m_tickets.rows), TicketColumns, m_names, caption, note);
    return figureTable(rowsAsShown(m_sortedScores, m_board.rows), ScoreColumns, m_names, caption, note);
}

QString ScoreboardWindow::tableName() const
{
    switch (figureTabs->currentIndex()) {
    case ticketPage: return QStringLiteral("馬券の成績");
    case chartPage: return QStringLiteral("回収率の推移");
    default: break;
    }
    return QStringLiteral("予想成績");
}

void ScoreboardWindow::copyScoreboard()
{
    copyTableToClipboard(m_platform, tableNow());
}

void ScoreboardWindow::saveScoreboardPicture()
{
    // Table pages are saved as pictures through the table export; only the chart is drawn here.
    if (figureTabs->currentIndex() != chartPage) {
        saveTablePictureAs(this, m_platform, m_fileOps, tableNow(), tableName());
        return;
    }
    // The chart as the window shows it, at the size of a page's picture and twice its pixels.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // 960×480 at scale 2 makes a 1920×960-pixel PNG in memory. If it cannot be written, the user
    // is stopped with a message and nothing is saved.
    if (!returnChart->picture(QSize(960, 480), 2).save(&buffer, "PNG")) {
        m_platform.stop(this, pictureNotMadeMessage(true), AppTitle);
        return;
    }
    // The PNG bytes are passed as a view over the buffer, under the table's name.
    savePictureAs(this, m_platform, m_fileOps, std::string_view(png.constData(), size_t(png.size())), tableName());
}

// Saves the table shown as a web page, titled with the table's name.
void ScoreboardWindow::saveScoreboardPage()
{
    (void)saveTablePageAs(this, m_platform, m_fileOps, tablePage(tableNow(), toCore(tableName())), tableName());
}

void ScoreboardWindow::postScoreboardToBlog()
{
    // Nothing is posted when blogWindows gives null. The post's title is the table's name followed
    // by the coverage text.
    if (const BlogWindows* blog = blogWindows(m_platform, this))
        blog->postTable(m_platform, tableNow(), tableName() + QStringLiteral("　") + coverageText(), this);
}



// Only Delete in the race list is handled here; it is consumed so the list does not see it. Every
// other event goes to the base class.
bool ScoreboardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the race list removes the chosen race, after the question.
    if (watched == raceListView && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeChosenRace();
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace harmona
