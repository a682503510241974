/*
 * Lets the user pick a recorded race, see its runners with their places and states, and enter the
 * payout of each combination before writing them back to the race history. readRaces fills
 * RaceChoiceModel with the history's race keys, and loadRace copies the chosen race into m_told
 * and its payouts into m_rows. rebuildRows merges the combinations that pay for the current places
 * with those entered by hand, and showRunners and showPayouts refill the two table models while
 * m_showingRace is raised. Edits return through itemChanged to onRunnerChanged and
 * onPayoutChanged, which update m_told or m_rows and mark the window changed. settleChanges asks
 * about unsaved changes before a race switch, a new showRace or a close, and save hands the
 * outcome to RaceHistory::setOutcome.
 */
#include "forms/history/PayoutsWindow.h"

#include "core/history/PayoutImport.h"
#include "core/history/RaceRules.h"
#include "core/paste/PayoutsPaste.h"
#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/history/RaceHistory.h"
#include "forms/widgets/ScopedFlag.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace harmona {

// The recorded races, newest first, as "2026/05/10　すみれ賞": every race's place known at once, its text
// read a block of races at a time when it is first shown, so that a list of fifty thousand costs little.
class RaceChoiceModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRaces(History* history, std::vector<RaceKey> keys)
    {
        // The reset makes every view drop its old rows, and each text is emptied so that it is
        // read again on demand; the history pointer is kept for those reads and is not owned.
        beginResetModel();
        m_history = history;
        m_keys = std::move(keys);
        m_texts.assign(m_keys.size(), QString());
        endResetModel();
    }
    std::optional<std::int64_t> idAt(int row) const
    {
        // Any row outside the list, including -1 from an empty combo, gives nullopt, so idAt(0) on
        // an empty list yields no race at all.
        return row >= 0 && row < int(m_keys.size()) ? std::optional(m_keys[size_t(row)].id) : std::nullopt;
    }
    int rowOf(std::int64_t id) const
    {
        // A linear search; -1 means the id is not among the keys, which callers take as a race
        // that is gone.
        const auto at = std::find_if(m_keys.begin(), m_keys.end(), [id](const RaceKey& k) { return k.id == id; });
        return at == m_keys.end() ? -1 : int(at - m_keys.begin());
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_keys.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display and accessible text are served, and an empty cached text means not yet
        // read.
        if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid())
            return {};
        const size_t row = size_t(index.row());
        if (m_texts[row].isEmpty() && m_history) {
            // The whole block around the row is read in one history call: for row 450 with Block
            // 200, first is 400, races are asked from the key at row 400 on, and result i fills
            // row 400 + i, at most up to row 599.
            const size_t first = row - row % Block;
            if (const auto races = m_history->races({}, m_keys[first], Block)) {
                for (size_t i = 0; i < races->size() && first + i < m_texts.size(); ++i) {
                    const RaceSummary& r = (*races)[i];
                    // The day's dashes become slashes, followed by a full-width space and the race
                    // name.
                    m_texts[first + i] = fromCore(r.day).replace(QLatin1Char('-'), QLatin1Char('/')) +
                                         QStringLiteral("　") + fromCore(r.name);
                }
            }
        }
        // When the read fails or there is no history, the text stays empty and the next call for
        // the row tries again.
        return m_texts[row];
    }

private:
    // Rows read per history call.
    static constexpr size_t Block = 200;
    History* m_history = nullptr;
    std::vector<RaceKey> m_keys;
    // data() is const but fills this cache, hence mutable.
    mutable std::vector<QString> m_texts;
};

namespace {

// The columns of the two tables.
enum RunnerColumn { numberColumn, nameColumn, placeColumn, statusColumn, deadHeatColumn };
// Column indices of the payout table, used by the delegate and the change handlers.
enum PayoutColumn { kindColumn, combinationColumn, amountColumn, popularityColumn };

const char* const KindNames[] = {"単勝", "複勝", "枠連", "馬連", "ワイド", "馬単", "3連複", "3連単"};

QString kindName(TicketKind kind)
{
    // Entry int(kind) - 1 is read, so KindNames must follow TicketKind's values from 1 on in the
    // same order.
    return QString::fromUtf8(KindNames[int(kind) - 1]);
}

QString combinationText(const Payout& p)
{
    // Only the first numbersOf(kind) numbers are shown: numbers 3 and 7 read "3→7" for an ordered
    // kind and "3-7" otherwise.
    QStringList numbers;
    for (int i = 0; i < numbersOf(p.kind); ++i)
        numbers << QString::number(p.numbers[size_t(i)]);
    return numbers.join(isOrdered(p.kind) ? QStringLiteral("→") : QStringLiteral("-"));
}

// The choices offered in the state box, also matched back by caption in onRunnerChanged.
constexpr RunnerStatus Statuses[] = {RunnerStatus::ran, RunnerStatus::scratched, RunnerStatus::excluded,
                                     RunnerStatus::stopped};

// Amounts and 人気 take digits alone, a whole number above 0: anything else is refused as it is typed,
// with a beep.
class WholeNumberValidator : public QRegularExpressionValidator {
public:
    // The pattern is a digit 1 to 9 followed by at most digits - 1 more: with 8, anything from 1
    // to 99999999; with 4, up to 9999.
    WholeNumberValidator(int digits, Platform& platform, QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,%1}").arg(digits - 1)), parent),
          m_platform(platform)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        // An empty box counts as Intermediate, so it can be cleared without a beep; only Invalid
        // input beeps.
        const State state = input.isEmpty() ? Intermediate : QRegularExpressionValidator::validate(input, pos);
        if (state == Invalid)
            m_platform.beep();
        return state;
    }

private:
    Platform& m_platform;
};

// The boxes the two tables are edited in: a number, or how a runner took part. Each is named by its
// column, so that a screen reader says what is being typed.
class PayoutsDelegate : public QStyledItemDelegate {
public:
    PayoutsDelegate(Platform& platform, QObject* parent) : QStyledItemDelegate(parent), m_platform(platform) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The column's header becomes the editor's accessible name.
        const QString heading = index.model()->headerData(index.column(), Qt::Horizontal).toString();
        // showRunners marks the state cell of each non-finisher with "status" under UserRole; only
        // those cells get a combo box, every other editable cell a number box.
        if (index.data(Qt::UserRole).toString() == QLatin1String("status")) {
            auto* box = new QComboBox(parent);
            for (const RunnerStatus status : Statuses)
                box->addItem(runnerStatusCaption(status));
            box->setAccessibleName(heading);
            return box;
        }
        auto* box = new QLineEdit(parent);
        // 人気 runs to 4896 (3連単 of 18); each race's own bound is judged when it is saved.
        box->setValidator(new WholeNumberValidator(index.column() == amountColumn ? 8 : 4, m_platform, box));
        box->setAccessibleName(heading);
        (void)option;
        return box;
    }
    // The combo box opens on the caption the cell already shows.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentText(index.data().toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The chosen caption is written as the cell's text; the model's itemChanged then carries
        // it to onRunnerChanged.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    Platform& m_platform;
};

// A cell the user cannot edit.
QStandardItem* fixedItem(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(alignment);
    return item;
}

// Whole rows are selected one at a time, any key starts editing the current cell, and Tab leaves
// the table for the next control instead of moving between cells.
QTableView* tableView(QWidget* parent, QStandardItemModel* model)
{
    auto* view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

}  // namespace

// createControls has to run before the connections, since they use the widgets and models it
// creates.
PayoutsWindow::PayoutsWindow(Platform& platform, RaceHistory& history, QWidget* owner)
    : ToolWindow(owner), m_platform(platform), m_history(history)
{
    setWindowTitle(QStringLiteral("払戻金 - ハルモナ"));
    setFont(windowFont());
    createControls();
    connect(raceCombo, &QComboBox::activated, this, &PayoutsWindow::onRaceChosen);
    connect(m_runnerModel, &QStandardItemModel::itemChanged, this, &PayoutsWindow::onRunnerChanged);
    connect(m_payoutModel, &QStandardItemModel::itemChanged, this, &PayoutsWindow::onPayoutChanged);
    connect(addButton, &QPushButton::clicked, this, &PayoutsWindow::addCombination);
    connect(numbersEdit, &QLineEdit::returnPressed, this, &PayoutsWindow::addCombination);
    connect(removeButton, &QPushButton::clicked, this, &PayoutsWindow::removeCombination);
    connect(pasteButton, &QPushButton::clicked, this, &PayoutsWindow::pastePayouts);
    connect(saveButton, &QPushButton::clicked, this, &PayoutsWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &PayoutsWindow::close);
    // A change in the history rereads the list now, or marks it stale while the window is hidden.
    connect(&m_history, &RaceHistory::changed, this, &PayoutsWindow::onHistoryChanged);
}

PayoutsWindow::~PayoutsWindow() = default;

void PayoutsWindow::createControls()
{
    raceCaption = new QLabel(QStringLiteral("レース(&R)"), this);
    m_races = new RaceChoiceModel(this);
    raceCombo = new QComboBox(this);
    // The combo shows RaceChoiceModel's rows directly, so its texts are read only as rows are
    // drawn.
    raceCombo->setModel(m_races);
    raceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    raceCombo->setMinimumContentsLength(24);
    raceCombo->setMaxVisibleItems(20);
    // The buddy lets the caption's mnemonic move the focus to the combo; the same is done for each
    // caption below.
    raceCaption->setBuddy(raceCombo);

    runnersCaption = new QLabel(QStringLiteral("出走馬(&U)　取消・除外・中止は状態を、同着は上の着順の馬と同着の馬を選びます"), this);
    m_runnerModel = new QStandardItemModel(0, 5, this);
    m_runnerModel->setHorizontalHeaderLabels({QStringLiteral("馬番"), QStringLiteral("馬名"), QStringLiteral("着順"),
                                              QStringLiteral("状態"), QStringLiteral("同着")});
    runnersView = tableView(this, m_runnerModel);
    // The delegate is parented to its view and goes with it.
    runnersView->setItemDelegate(new PayoutsDelegate(m_platform, runnersView));
    runnersCaption->setBuddy(runnersView);

    payoutsCaption = new QLabel(QStringLiteral("払戻金(&Y)　100円あたりの払戻金（円）を入力します"), this);
    m_payoutModel = new QStandardItemModel(0, 4, this);
    m_payoutModel->setHorizontalHeaderLabels(
        {QStringLiteral("券種"), QStringLiteral("組番"), QStringLiteral("払戻金"), QStringLiteral("人気")});
    payoutsView = tableView(this, m_payoutModel);
    payoutsView->setItemDelegate(new PayoutsDelegate(m_platform, payoutsView));
    payoutsCaption->setBuddy(payoutsView);

    kindCaption = new QLabel(QStringLiteral("券種(&K)"), this);
    kindCombo = new QComboBox(this);
    for (const TicketKind kind : TicketKinds)
        kindCombo->addItem(kindName(kind));
    kindCaption->setBuddy(kindCombo);
    numbersCaption = new QLabel(QStringLiteral("組番(&N)"), this);
    numbersEdit = new QLineEdit(this);
    numbersEdit->setMaxLength(20);
    numbersEdit->setPlaceholderText(QStringLiteral("1-2"));
    numbersCaption->setBuddy(numbersEdit);
    addButton = new QPushButton(QStringLiteral("追加(&A)"), this);
    removeButton = new QPushButton(QStringLiteral("削除(&D)"), this);
    pasteButton = new QPushButton(QStringLiteral("貼り付け(&V)"), this);
    pasteButton->setToolTip(QStringLiteral("競馬のページの払戻金の表をコピーしてから押します"));
    stateLabel = new NotifyingLabel(this);
    saveButton = new QPushButton(QStringLiteral("保存(&S)"), this);
    closeButton = new QPushButton(QStringLiteral("閉じる(&C)"), this);

    auto* raceRow = new QHBoxLayout;
    raceRow->addWidget(raceCaption);
    raceRow->addWidget(raceCombo, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(kindCaption);
    addRow->addWidget(kindCombo);
    addRow->addWidget(numbersCaption);
    addRow->addWidget(numbersEdit);
    addRow->addWidget(addButton);
    addRow->addWidget(removeButton);
    addRow->addStretch(1);
    addRow->addWidget(pasteButton);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(stateLabel, 1);
    bottomRow->addWidget(saveButton);
    bottomRow->addWidget(closeButton);
    page = new QWidget(this);
    setCentralWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(raceRow);
    layout->addWidget(runnersCaption);
    layout->addWidget(runnersView, 2);
    layout->addWidget(payoutsCaption);
    layout->addWidget(payoutsView, 3);
    layout->addLayout(addRow);
    layout->addLayout(bottomRow);
    resize(620, 760);

    // The tab order runs from the race combo through both tables and the add row to the bottom
    // buttons; the state label takes no part.
    QWidget* previous = raceCombo;
    for (QWidget* next : std::initializer_list<QWidget*>{runnersView, payoutsView, kindCombo, numbersEdit, addButton,
                                                         removeButton, pasteButton, saveButton, closeButton}) {
        setTabOrder(previous, next);
        previous = next;
    }
    nameControls(this, "PayoutsWindow",
                 {ROLE(page), ROLE(raceCaption), ROLE(raceCombo), ROLE(runnersCaption), ROLE(runnersView),
                  ROLE(payoutsCaption), ROLE(payoutsView), ROLE(kindCaption), ROLE(kindCombo), ROLE(numbersCaption),
                  ROLE(numbersEdit), ROLE(addButton), ROLE(removeButton), ROLE(pasteButton), ROLE(stateLabel), ROLE(saveButton),
                  ROLE(closeButton)});
}

// When unsaved changes cannot be settled (the save failed), nothing changes and the window is not
// shown.
void PayoutsWindow::showRace(std::optional<std::int64_t> id)
{
    if (!settleChanges())
        return;
    readRaces();
    // The race falls back to the last one recorded, then to the first row, the newest; an empty
    // list leaves no race.
    if (!id)
        id = m_history.lastRecorded();
    if (!id || m_races->rowOf(*id) < 0)
        id = m_races->idAt(0);
    loadRace(id);
    show();
    raise();
    activateWindow();
}

// Clears the stale mark; a failed read is reported and leaves an empty list, and the combo then
// points at the current race or at none.
void PayoutsWindow::readRaces()
{
    m_stale = false;
    History& history = m_history.history();
    auto keys = history.raceKeys({});
    if (!keys) {
        m_history.showFailure(this, keys.error());
        keys = std::vector<RaceKey>();
    }
    m_races->setRaces(&history, std::move(*keys));
    raceCombo->setCurrentIndex(m_id ? m_races->rowOf(*m_id) : -1);
}

// While hidden only the stale mark is set, so the reading waits for the next show.
void PayoutsWindow::onHistoryChanged()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    readRaces();
    // A race that is gone, or changed while nothing was being told of it, is shown as the history has it.
    if (!m_id || m_races->rowOf(*m_id) < 0)
        loadRace(m_races->idAt(0));
    else if (!m_changed)
        loadRace(m_id);
}

// After a stale period the list is read again and the current race reloaded if it still exists,
// otherwise the newest.
void PayoutsWindow::showEvent(QShowEvent* event)
{
    if (m_stale) {
        readRaces();
        loadRace(m_id && m_races->rowOf(*m_id) >= 0 ? m_id : m_races->idAt(0));
    }
    ToolWindow::showEvent(event);
}

// Every hide marks the window stale, so each later show rereads the history.
void PayoutsWindow::hideEvent(QHideEvent* event)
{
    m_stale = true;
    ToolWindow::hideEvent(event);
}

// Choosing the race already shown does nothing; when settling fails, the combo is put back on the
// current race.
void PayoutsWindow::onRaceChosen(int index)
{
    const auto id = m_races->idAt(index);
    if (id == m_id)
        return;
    if (!settleChanges()) {
        raceCombo->setCurrentIndex(m_id ? m_races->rowOf(*m_id) : -1);
        return;
    }
    loadRace(id);
}

// Everything from the previous race is cleared first, so a failed read is reported and leaves the
// window with no race.
void PayoutsWindow::loadRace(std::optional<std::int64_t> id)
{
    m_id.reset();
    m_told = {};
    m_rows.clear();
    m_removedByHand.clear();
    if (id) {
        auto race = m_history.history().race(*id);
        if (!race) {
            m_history.showFailure(this, race.error());
        } else {
            m_id = id;
            m_told = std::move(*race);
            for (const Payout& p : m_told.payouts)
                m_rows.push_back({p, false});
        }
    }
    raceCombo->setCurrentIndex(m_id ? m_races->rowOf(*m_id) : -1);
    rebuildRows();
    showRunners();
    setChanged(false);
    // Without a race the tables and the add and remove controls are disabled; paste and add also
    // check m_id themselves.
    const bool any = m_id.has_value();
    for (QWidget* w : std::initializer_list<QWidget*>{runnersView, payoutsView, kindCombo, numbersEdit, addButton, removeButton})
        w->setEnabled(any);
    stateLabel->setText(any ? QStringLiteral("払戻金を %1 件記録してあります。").arg(m_told.payouts.size())
                            : QStringLiteral("記録したレースがありません。"));
}

void PayoutsWindow::rebuildRows()
{
    // What was entered stays with its combination; a combination that pays is listed unless the user took it
    // off; one entered by hand stays while the race can have it.
    std::vector<Row> rows;
    // Each combination that pays for the current places is listed, starting with no amount, unless
    // the user took it off; an earlier row for the same combination brings back what was entered
    // for it.
    for (const Payout& paying : payingCombinations(m_told)) {
        if (std::any_of(m_removedByHand.begin(), m_removedByHand.end(), [&](const Payout& p) { return p.sameCombination(paying); }))
            continue;
        Row row{paying, true};
        row.payout.amount = 0;
        for (const Row& was : m_rows) {
            if (was.payout.sameCombination(paying))
                row.payout = was.payout;
        }
        rows.push_back(row);
    }
    for (const Row& was : m_rows) {
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.payout.sameCombination(was.payout); });
        // The amount is raised to at least 1 so that payoutProblem judges only whether the race
        // can have the combination, not an amount still to be typed.
        Payout probe = was.payout;
        probe.amount = std::max(probe.amount, 1L);
        if (!listed && !payoutProblem(m_told, probe))
            rows.push_back({was.payout, false});
    }
    // Rows are ordered by kind, then by numbers; the stable sort keeps equal rows in their order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.payout.kind != b.payout.kind ? a.payout.kind < b.payout.kind : a.payout.numbers < b.payout.numbers;
    });
    m_rows = std::move(rows);
    showPayouts();
}

void PayoutsWindow::showRunners()
{
    // The flag makes the handlers ignore the itemChanged signals raised while the table is
    // refilled.
    const ScopedFlag filling(m_showingRace);
    m_runnerModel->setRowCount(0);
    // The finishers in finishing order: each after the first may share the place of the one before it.
    std::vector<const RecordedRunner*> finishers;
    for (const RecordedRunner& r : m_told.runners) {
        if (r.place > 0)
            finishers.push_back(&r);
    }
    // The stable sort keeps runners that share a place in their recorded order.
    std::stable_sort(finishers.begin(), finishers.end(), [](auto* a, auto* b) { return a->place < b->place; });
    for (const RecordedRunner& r : m_told.runners) {
        const auto at = std::find(finishers.begin(), finishers.end(), &r);
        const bool finished = at != finishers.end();
        QString place;
        if (finished)
            place = QStringLiteral("%1着").arg(r.place);
        else if (r.status == RunnerStatus::ran)
            place = QStringLiteral("着外");
        auto* status = fixedItem(runnerStatusCaption(r.status));
        // Only a runner without a place can have its state changed.
        if (!finished) {
            status->setEditable(true);
            status->setData(QStringLiteral("status"), Qt::UserRole);
        }
        auto* deadHeat = fixedItem(QString());
        // Each finisher but the first gets a dead-heat box, ticked when its place equals the
        // previous finisher's: places 1, 2, 2, 4 tick the third finisher's box only.
        if (finished && at != finishers.begin()) {
            deadHeat->setCheckable(true);
            deadHeat->setCheckState((*(at - 1))->place == r.place ? Qt::Checked : Qt::Unchecked);
            deadHeat->setText(QStringLiteral("上の着順と同着"));
        }
        m_runnerModel->appendRow({fixedItem(QString::number(r.number), Qt::AlignCenter), fixedItem(fromCore(r.name)),
                                  fixedItem(place, Qt::AlignCenter), status, deadHeat});
    }
    runnersView->resizeColumnsToContents();
}

void PayoutsWindow::showPayouts()
{
    const ScopedFlag filling(m_showingRace);
    m_payoutModel->setRowCount(0);
    for (const Row& row : m_rows) {
        auto* amount = new QStandardItem(row.payout.amount > 0 ? QString::number(row.payout.amount) : QString());
        auto* popularity = new QStandardItem(row.payout.popularity ? QString::number(*row.payout.popularity) : QString());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        popularity->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_payoutModel->appendRow({fixedItem(kindName(row.payout.kind)), fixedItem(combinationText(row.payout)), amount, popularity});
    }
    payoutsView->resizeColumnsToContents();
}

void PayoutsWindow::onRunnerChanged(QStandardItem* item)
{
    if (m_showingRace)
        return;
    // showRunners appends one row per runner in m_told order, so row i is runner i.
    RecordedRunner& runner = m_told.runners[size_t(item->row())];
    if (item->column() == statusColumn) {
        // The box's caption is matched back to its state.
        for (const RunnerStatus status : Statuses) {
            if (item->text() == runnerStatusCaption(status))
                runner.status = status;
        }
        // The state's box hands its choice over before the view closes it: the table is made again
        // once the box is gone, not under it.
        QMetaObject::invokeMethod(this, [this] {
            rebuildRows();
            showRunners();
        }, Qt::QueuedConnection);
        setChanged(true);
        return;
    }
    if (item->column() == deadHeatColumn) {
        // The finishers in finishing order, each in a dead heat with the one above as its box says.
        std::vector<size_t> order;
        for (size_t i = 0; i < m_told.runners.size(); ++i) {
            if (m_told.runners[i].place > 0)
                order.push_back(i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [this](size_t a, size_t b) { return m_told.runners[a].place < m_told.runners[b].place; });
        std::vector<bool> deadHeats;
        // Row i is runner i, as showRunners builds it.
        for (const size_t i : order)
            deadHeats.push_back(m_runnerModel->item(int(i), deadHeatColumn)->checkState() == Qt::Checked);
        const std::vector<int> places = placesWithDeadHeats(deadHeats);
        for (size_t k = 0; k < order.size(); ++k)
            m_told.runners[order[k]].place = places[k];
    } else {
        return;
    }
    // New places change which combinations pay, so the payout rows are rebuilt and the runners
    // redrawn.
    rebuildRows();
    showRunners();
    setChanged(true);
}

void PayoutsWindow::onPayoutChanged(QStandardItem* item)
{
    // Refills are ignored, and so is a row beyond m_rows.
    if (m_showingRace || item->row() >= int(m_rows.size()))
        return;
    Payout& payout = m_rows[size_t(item->row())].payout;
    const QString text = item->text().trimmed();
    if (item->column() == amountColumn)
        payout.amount = text.toLong();
    else if (item->column() == popularityColumn)
        payout.popularity = text.isEmpty() ? std::nullopt : std::optional(text.toInt());
    else
        return;
    setChanged(true);
}

void PayoutsWindow::addCombination()
{
    if (!m_id)
        return;
    Payout payout;
    // A combo with nothing current is read as its first kind.
    payout.kind = TicketKinds[size_t(std::max(kindCombo->currentIndex(), 0))];
    const auto numbers = readCombination(toCore(numbersEdit->text()), payout.kind);
    if (!numbers) {
        m_platform.stop(this, combinationProblemMessage(numbers.error(), payout.kind, kindName(payout.kind)), AppTitle);
        return;
    }
    payout.numbers = *numbers;
    // The amount is set back to 0 once the combination passes, so the new row shows an empty
    // amount box.
    payout.amount = 1;  // to be typed: only the combination is judged here
    if (const auto problem = payoutProblem(m_told, payout)) {
        m_platform.stop(this, payoutProblemText(*problem) + QStringLiteral("。"), AppTitle);
        return;
    }
    payout.amount = 0;
    // Adding a combination undoes its removal by hand, so rebuildRows lists it again if it pays.
    std::erase_if(m_removedByHand, [&](const Payout& p) { return p.sameCombination(payout); });
    if (std::none_of(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.payout.sameCombination(payout); }))
        m_rows.push_back({payout, false});
    rebuildRows();
    numbersEdit->clear();
    // The row is looked up after the rebuild, since sorting moves it; its amount cell is then
    // opened for typing.
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.payout.sameCombination(payout); });
    const QModelIndex amount = m_payoutModel->index(int(row - m_rows.begin()), amountColumn);
    payoutsView->setCurrentIndex(amount);
    payoutsView->setFocus();
    payoutsView->edit(amount);
}

void PayoutsWindow::removeCombination()
{
    // The current cell's row is the one removed.
    const QModelIndex current = payoutsView->currentIndex();
    if (!current.isValid() || current.row() >= int(m_rows.size())) {
        m_platform.notice(this, notChosenMessage(NotChosen::combinationToRemove), AppTitle);
        return;
    }
    const Row removed = m_rows[size_t(current.row())];
    m_rows.erase(m_rows.begin() + current.row());
    // A paying row is remembered so that rebuildRows does not list it again; a row entered by hand
    // is simply dropped.
    if (removed.paying)
        m_removedByHand.push_back(removed.payout);
    showPayouts();
    // The current row stays at the same index, or moves to the new last row.
    payoutsView->setCurrentIndex(m_payoutModel->index(std::min(current.row(), m_payoutModel->rowCount() - 1), 0));
    setChanged(true);
}

void PayoutsWindow::pastePayouts()
{
    if (!m_id)
        return;
    const Platform::ClipboardContent content = m_platform.clipboard();
    // Either clipboard form over MostPastedBytes is refused before any reading.
    if (content.html.size() > qsizetype(MostPastedBytes) || content.text.size() > qsizetype(MostPastedBytes)) {
        m_platform.stop(this, clipboardProblemMessage(ClipboardProblem::tooLarge), AppTitle);
        return;
    }
    const auto tables = readClipboardTables(toCore(content.html), toCore(content.text));
    if (!tables) {
        m_platform.stop(this, clipboardProblemMessage(tables.error()), AppTitle);
        return;
    }
    const PayoutsReading read = readPastedPayouts(tables->tables);
    if (read.payouts.empty() && read.skipped.empty()) {
        m_platform.stop(this, noPayoutRowsMessage(), AppTitle);
        return;
    }
    // Each payout as the import takes it: one the race can have, paying for the places as the window tells
    // them now, and not given twice.
    RaceRecord taken = m_told;
    // The copy starts with no payouts, so each pasted payout is checked against those accepted
    // before it.
    taken.payouts.clear();
    const std::vector<Payout> paying = payingCombinations(m_told);
    std::vector<QString> notUsed;
    for (const SkippedPayoutLine& skipped : read.skipped)
        notUsed.push_back(QStringLiteral("%1 行目　%2").arg(skipped.line).arg(payoutLineProblemText(skipped)));
    for (const PastedPayout& pasted : read.payouts) {
        if (const auto refused = payoutRefusal(taken, paying, pasted.payout)) {
            notUsed.push_back(QStringLiteral("%1「%2」　%3")
                                  .arg(kindName(pasted.payout.kind), combinationText(pasted.payout),
                                       payoutLineProblemText({pasted.line, refused->first, refused->second})));
            continue;
        }
        taken.payouts.push_back(pasted.payout);
    }
    // Each accepted payout replaces the row of the same combination, or is added as a new row, and
    // is no longer counted as removed by hand.
    for (const Payout& payout : taken.payouts) {
        std::erase_if(m_removedByHand, [&](const Payout& p) { return p.sameCombination(payout); });
        const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.payout.sameCombination(payout); });
        if (row == m_rows.end())
            m_rows.push_back({payout, false});
        else
            row->payout = payout;
    }
    rebuildRows();
    // A paste in which nothing was taken leaves the window unchanged.
    if (!taken.payouts.empty())
        setChanged(true);
    m_platform.notice(this, payoutsPastedMessage(int(taken.payouts.size()), notUsed), AppTitle);
}

bool PayoutsWindow::save()
{
    // Without a race there is nothing to save, which counts as success.
    if (!m_id)
        return true;
    // An amount still being typed is taken as it stands: its box hands it over as it loses the focus.
    if (QWidget* typing = QApplication::focusWidget(); typing && payoutsView->isAncestorOf(typing) && typing != payoutsView)
        saveButton->setFocus();
    // The copy saves the runners' states and places as edited, with only the rows that have an
    // amount as payouts.
    RaceRecord told = m_told;
    told.payouts.clear();
    for (const Row& row : m_rows) {
        if (row.payout.amount <= 0)
            continue;
        // One row whose popularity is too high for the race stops the whole save, with nothing
        // written.
        if (payoutProblem(m_told, row.payout) == PayoutProblem::popularityTooHigh) {
            m_platform.stop(this,
                            popularityTooHighMessage(kindName(row.payout.kind), combinationText(row.payout),
                                                     combinationsOf(row.payout.kind, m_told), startersOf(m_told)),
                            AppTitle);
            return false;
        }
        told.payouts.push_back(row.payout);
    }
    // A failed write is reported and returns false, which keeps the window open or the race in
    // place for its callers.
    if (auto saved = m_history.setOutcome(*m_id, told); !saved) {
        m_history.showFailure(this, saved.error());
        return false;
    }
    // The history's change has shown the race as saved.
    setChanged(false);
    stateLabel->setText(QStringLiteral("保存しました。払戻金は %1 件です。").arg(told.payouts.size()));
    return true;
}

// True when there is nothing to keep, when the user declines (the changes are then dropped), or
// when the save succeeds.
bool PayoutsWindow::settleChanges()
{
    if (!m_changed || !m_id)
        return true;
    const QString question = QStringLiteral("「%1」の払戻金の変更を保存しますか？").arg(fromCore(m_told.name));
    if (m_platform.ask(this, question, ConfirmTitle, Platform::Default::Yes))
        return save();
    setChanged(false);
    return true;
}

void PayoutsWindow::setChanged(bool changed)
{
    m_changed = changed;
    // The save button is enabled only with unsaved changes; on false, callers set the state text
    // themselves.
    saveButton->setEnabled(changed);
    if (changed)
        stateLabel->setText(QStringLiteral("変更を保存していません。"));
}



void PayoutsWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused when the save fails, so the window stays with its edits.
    if (!settleChanges()) {
        event->ignore();
        return;
    }
    ToolWindow::closeEvent(event);
}

}  // namespace harmona
