/*
 * Shows a table pasted from a race site as the entries or the results it will become, and lets the
 * user change how it is read before taking it in. Each table's columns first go where their
 * headings point; choosing a target for a column stores it per table and calls readTable, which
 * reads the table again into m_entries or m_results and redraws both lists through showColumns and
 * showRows. Owners and conditions typed for the entries are kept in m_given by 馬番, so they survive
 * every re-reading. The m_showing flag is set while the window fills its own controls, so their
 * signals are not taken for the user's edits. take hands the rows to a callback after closing the
 * window.
 */
#include "forms/paste/PasteWindow.h"

#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"
#include "forms/widgets/ScopedFlag.h"
#include "forms/widgets/ShiftJisValidator.h"
#include "platform/InputMode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace harmona {
namespace {

// Where a column may go, as the window names it, in the order its list offers them.
const std::pair<EntryTarget, const char*> EntryTargetNames[] = {
    {EntryTarget::unused, "（使わない）"}, {EntryTarget::number, "馬番"},     {EntryTarget::horseName, "馬名"},
    {EntryTarget::ownerName, "馬主名"},   {EntryTarget::sexAge, "性齢"},     {EntryTarget::horseWeight, "馬体重"},
    {EntryTarget::winOdds, "単勝"},       {EntryTarget::burdenWeight, "斤量"}, {EntryTarget::jockey, "騎手"},
    {EntryTarget::condition, "調子"},     {EntryTarget::note, "備考"},
};
// The position in each of these arrays is also the item's index in targetCombo: createControls
// adds the names in this order, onTargetChosen reads the chosen index straight back into the
// array, and onColumnChosen finds the index by matching the target. Reordering an array changes
// the list but keeps the two directions in step.
const std::pair<ResultTarget, const char*> ResultTargetNames[] = {
    {ResultTarget::unused, "（使わない）"}, {ResultTarget::place, "着順"},       {ResultTarget::number, "馬番"},
    {ResultTarget::horseName, "馬名"},     {ResultTarget::time, "タイム"},      {ResultTarget::margin, "着差"},
    {ResultTarget::lastThreeF, "上り"},    {ResultTarget::winOdds, "単勝"},     {ResultTarget::horseWeight, "馬体重"},
};

// Looks a target up in one of the two name arrays by a linear search and returns its name, or an
// empty string when the target is not listed.
template <typename Target, size_t N>
QString targetName(const std::pair<Target, const char*> (&names)[N], Target target)
{
    for (const auto& [t, name] : names) {
        if (t == target)
            return QString::fromUtf8(name);
    }
    return {};
}

// The entries' columns as the window shows them; 馬主名 and 調子 are typed in the window.
enum EntryColumn { eNumber, eName, eOwner, eSexAge, eWeight, eOdds, eBurden, eJockey, eCondition, eNote, eStarts };
// The results' columns.
enum ResultColumn { rPlace, rNumber, rName, rTime, rMargin, rLastThreeF, rOdds, rWeight, rStatus };

// Every cell the table fills is built here as read-only. The owner and condition cells in showRows
// are plain editable items, and so they are the only cells the user can type in.
QStandardItem* shownItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// The word shown in the 出走 column of the results; a status not handled by the switch shows as an
// empty cell.
QString statusText(PastedStatus status)
{
    switch (status) {
    case PastedStatus::none: return QStringLiteral("出走");
    case PastedStatus::scratched: return QStringLiteral("取消");
    case PastedStatus::excluded: return QStringLiteral("除外");
    case PastedStatus::stopped: return QStringLiteral("中止");
    case PastedStatus::disqualified: return QStringLiteral("失格");
    }
    return {};
}

// The boxes the owner and the condition of a row are typed in: the register's boxes' rule, and the
// column's name for a screen reader.
class GivenDelegate : public QStyledItemDelegate {
public:
    // Installed on the whole rows view, but it only makes editors for editable cells, which are
    // the owner and the condition of an entry.
    GivenDelegate(Platform& platform, QObject* parent) : QStyledItemDelegate(parent), m_platform(platform) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QLineEdit(parent);
        // A keystroke the validator refuses sounds the platform's beep instead of failing
        // silently.
        box->setValidator(new ShiftJisValidator([this] { m_platform.beep(); }, box));
        limitBoxLength(box);
        // The editor takes its name from the column header, so a screen reader says 馬主名 or 調子 for
        // the box.
        box->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        applyInputMode(box, InputMode::Hiragana);  // as the editor's owner box; the condition too is kana
        return box;
    }

private:
    Platform& m_platform;
};

}  // namespace

// Takes `tables` by value and moves it into m_tables, which keeps the tables for the whole life of
// the window, because every re-reading goes back to them.
PasteWindow::PasteWindow(Platform& platform, Kind kind, std::vector<PastedTable> tables, Outcome outcome,
                         const QString& points, QWidget* owner)
    : QDialog(owner), m_platform(platform), m_kind(kind), m_outcome(outcome), m_tables(std::move(tables))
{
    setWindowTitle(kind == Kind::entries ? QStringLiteral("出馬表を貼り付け - ハルモナ") : QStringLiteral("結果を貼り付け - ハルモナ"));
    setFont(windowFont());
    setAttribute(Qt::WA_DeleteOnClose);
    // Each table's columns go where their headings say, until the user says otherwise.
    for (const PastedTable& table : m_tables) {
        const auto heading = headingRowOf(table);
        // A table without a heading row gets an empty heading list, so the targets fall to what
        // columnTargets gives when there are no headings.
        const std::vector<std::string> headings = heading ? table.rows[*heading] : std::vector<std::string>{};
        m_entryTargets.push_back(columnTargets<EntryTarget>(headings, std::nullopt, usualEntryTarget).targets);
        m_resultTargets.push_back(columnTargets<ResultTarget>(headings, std::nullopt, usualResultTarget).targets);
    }
    createControls();
    // pointsEdit only exists once createControls has run, so the points passed in can only be set
    // after that call.
    pointsEdit->setText(points);
    // The signals are connected after the controls are built and filled, so the initial setup
    // (such as clearing conditionCombo's index) reaches no handler. activated fires only on the
    // user's choice, not when onColumnChosen sets the index.
    connect(tableCombo, &QComboBox::activated, this, &PasteWindow::onTableChosen);
    connect(columnsList, &QListWidget::currentRowChanged, this, &PasteWindow::onColumnChosen);
    connect(targetCombo, &QComboBox::activated, this, &PasteWindow::onTargetChosen);
    connect(m_rows, &QStandardItemModel::itemChanged, this, &PasteWindow::onRowEdited);
    // textEdited fires only for typing, so there is no m_showing guard here. Each keystroke writes
    // the text into every row.
    connect(ownerEdit, &QLineEdit::textEdited, this, [this](const QString& text) { fillEveryRow(HorseField::ownerName, text); });
    // currentTextChanged also fires for programmatic changes, so it is ignored while m_showing is
    // set.
    connect(conditionCombo, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_showing)
            fillEveryRow(HorseField::condition, text);
    });
    connect(takeButton, &QPushButton::clicked, this, &PasteWindow::take);
    connect(cancelButton, &QPushButton::clicked, this, &PasteWindow::reject);
    // Reads the first table (m_table starts at 0), which fills the columns list, the rows and the
    // state line and decides whether 取り込む is enabled.
    readTable();
}

void PasteWindow::createControls()
{
    tableCaption = new QLabel(QStringLiteral("表(&T)　コピーに表がいくつかあるときは、使う表を選びます"), this);
    tableCombo = new QComboBox(this);
    // Each item shows the table's number from 1, its count of rows under the heading, and its
    // non-empty headings. For example, a heading in row 0 of a table with 13 rows gives "表 1（12
    // 行）" followed by headings such as 馬番・馬名.
    for (size_t t = 0; t < m_tables.size(); ++t) {
        const PastedTable& table = m_tables[t];
        // A table without a heading row is described as if its first row were the heading.
        const size_t heading = headingRowOf(table).value_or(0);
        QStringList headings;
        for (const std::string& cell : table.rows[heading])
            if (!oneLine(cell).empty())
                headings << fromCore(oneLine(cell));
        tableCombo->addItem(QStringLiteral("表 %1（%2 行）　%3").arg(t + 1).arg(table.rows.size() - heading - 1).arg(headings.join(QStringLiteral("・"))));
    }
    tableCaption->setBuddy(tableCombo);
    // The table chooser is shown only when there is more than one table to choose from.
    tableCaption->setVisible(m_tables.size() > 1);
    tableCombo->setVisible(m_tables.size() > 1);

    columnsCaption = new QLabel(QStringLiteral("列(&C)　見出しと、その列を入れる欄"), this);
    columnsList = new QListWidget(this);
    columnsCaption->setBuddy(columnsList);
    targetCaption = new QLabel(QStringLiteral("入れる欄(&F)"), this);
    targetCombo = new QComboBox(this);
    if (m_kind == Kind::entries) {
        for (const auto& [target, name] : EntryTargetNames)
            targetCombo->addItem(QString::fromUtf8(name));
    } else {
        for (const auto& [target, name] : ResultTargetNames)
            targetCombo->addItem(QString::fromUtf8(name));
    }
    targetCaption->setBuddy(targetCombo);

    rowsCaption = new QLabel(m_kind == Kind::entries ? QStringLiteral("馬(&H)　馬主名と調子は、ここで行ごとにも入力できます")
                                                     : QStringLiteral("着順(&H)"),
                             this);
    m_rows = new QStandardItemModel(this);
    if (m_kind == Kind::entries)
        m_rows->setHorizontalHeaderLabels({QStringLiteral("馬番"), QStringLiteral("馬名"), QStringLiteral("馬主名"),
                                           QStringLiteral("性齢"), QStringLiteral("馬体重"), QStringLiteral("単勝"),
                                           QStringLiteral("斤量"), QStringLiteral("騎手"), QStringLiteral("調子"),
                                           QStringLiteral("備考"), QStringLiteral("出走")});
    else
        m_rows->setHorizontalHeaderLabels({QStringLiteral("着順"), QStringLiteral("馬番"), QStringLiteral("馬名"),
                                           QStringLiteral("タイム"), QStringLiteral("着差"), QStringLiteral("上り"),
                                           QStringLiteral("単勝"), QStringLiteral("馬体重"), QStringLiteral("出走")});
    rowsView = new QTableView(this);
    rowsView->setModel(m_rows);
    rowsView->setItemDelegate(new GivenDelegate(m_platform, rowsView));
    // AnyKeyPressed lets typing start editing an owner or condition cell directly. Turning off tab
    // navigation lets Tab leave the view for the next control instead of moving from cell to cell.
    rowsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    rowsView->setTabKeyNavigation(false);
    rowsView->verticalHeader()->hide();
    rowsView->horizontalHeader()->setStretchLastSection(true);
    rowsCaption->setBuddy(rowsView);

    ownerCaption = new QLabel(QStringLiteral("全ての馬の馬主名(&O)"), this);
    ownerEdit = new QLineEdit(this);
    ownerEdit->setValidator(new ShiftJisValidator([this] { m_platform.beep(); }, ownerEdit));
    limitBoxLength(ownerEdit);
    ownerCaption->setBuddy(ownerEdit);
    conditionCaption = new QLabel(QStringLiteral("全ての馬の調子(&D)"), this);
    conditionCombo = new QComboBox(this);
    conditionCombo->setEditable(true);
    conditionCombo->addItems(ConditionWords);
    // Starts with no condition chosen, so no value is pushed to the rows until the user picks or
    // types one.
    conditionCombo->setCurrentIndex(-1);
    conditionCombo->lineEdit()->setValidator(new ShiftJisValidator([this] { m_platform.beep(); }, conditionCombo));
    limitBoxLength(conditionCombo->lineEdit());
    conditionCaption->setBuddy(conditionCombo);

    // Builds one boxed field of the results with its caption as buddy, the same Shift JIS rule and
    // the same length limit as the other boxes.
    auto resultsBox = [this](QLineEdit*& box, QLabel*& caption, const QString& text) {
        caption = new QLabel(text, this);
        box = new QLineEdit(this);
        box->setValidator(new ShiftJisValidator([this] { m_platform.beep(); }, box));
        limitBoxLength(box);
        caption->setBuddy(box);
    };
    resultsBox(timeEdit, timeCaption, QStringLiteral("タイム(&M)"));
    resultsBox(finalThreeFEdit, finalThreeFCaption, QStringLiteral("３Ｆ(&E)"));
    resultsBox(pointsEdit, pointsCaption, QStringLiteral("ポイント(&P)"));

    problemsCaption = new QLabel(QStringLiteral("使えない行(&U)"), this);
    problemsList = new QListWidget(this);
    problemsCaption->setBuddy(problemsList);
    stateLabel = new NotifyingLabel(this);
    takeButton = new QPushButton(QStringLiteral("取り込む(&I)"), this);
    takeButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);

    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(tableCaption);
    tableRow->addWidget(tableCombo, 1);
    auto* columnsBox = new QVBoxLayout;
    columnsBox->addWidget(columnsCaption);
    columnsBox->addWidget(columnsList, 1);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(targetCaption);
    targetRow->addWidget(targetCombo, 1);
    columnsBox->addLayout(targetRow);
    auto* rowsBox = new QVBoxLayout;
    rowsBox->addWidget(rowsCaption);
    rowsBox->addWidget(rowsView, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(columnsBox, 1);
    middle->addLayout(rowsBox, 4);
    auto* given = new QGridLayout;
    given->addWidget(ownerCaption, 0, 0);
    given->addWidget(ownerEdit, 0, 1);
    given->addWidget(conditionCaption, 0, 2);
    given->addWidget(conditionCombo, 0, 3);
    given->addWidget(timeCaption, 1, 0);
    given->addWidget(timeEdit, 1, 1);
    given->addWidget(finalThreeFCaption, 1, 2);
    given->addWidget(finalThreeFEdit, 1, 3);
    given->addWidget(pointsCaption, 1, 4);
    given->addWidget(pointsEdit, 1, 5);
    given->setColumnStretch(1, 1);
    given->setColumnStretch(3, 1);
    // The boxes that fill every row are only for entries, and they are hidden when only the
    // runners' odds and weights are refreshed, because then the owner and the condition are not
    // taken in. The time, 3F and points boxes are only for results.
    const bool entries = m_kind == Kind::entries;
    for (QWidget* w : std::initializer_list<QWidget*>{ownerCaption, ownerEdit, conditionCaption, conditionCombo})
        w->setVisible(entries && m_outcome != Outcome::refreshRunners);
    for (QWidget* w : std::initializer_list<QWidget*>{timeCaption, timeEdit, finalThreeFCaption, finalThreeFEdit,
                                                      pointsCaption, pointsEdit})
        w->setVisible(!entries);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stateLabel, 1);
    buttons->addWidget(takeButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tableRow);
    layout->addLayout(middle, 3);
    layout->addLayout(given);
    layout->addWidget(problemsCaption);
    layout->addWidget(problemsList, 1);
    layout->addLayout(buttons);
    resize(980, 640);

    // As the editor's boxes of the same fields: the owner in hiragana, the figures without the input method.
    applyInputMode(ownerEdit, InputMode::Hiragana);
    for (QWidget* figures : std::initializer_list<QWidget*>{timeEdit, finalThreeFEdit, pointsEdit})
        applyInputMode(figures, InputMode::Off);

    // Chains the tab order through the controls in the order the window shows them. Hidden
    // controls stay in the chain, and Qt's focus moving passes over hidden widgets.
    QWidget* previous = tableCombo;
    for (QWidget* next : std::initializer_list<QWidget*>{columnsList, targetCombo, rowsView, ownerEdit, conditionCombo,
                                                         timeEdit, finalThreeFEdit, pointsEdit, problemsList,
                                                         takeButton, cancelButton}) {
        setTabOrder(previous, next);
        previous = next;
    }
    nameControls(this, "PasteWindow",
                 {ROLE(tableCaption), ROLE(tableCombo), ROLE(columnsCaption), ROLE(columnsList), ROLE(targetCaption),
                  ROLE(targetCombo), ROLE(rowsCaption), ROLE(rowsView), ROLE(ownerCaption), ROLE(ownerEdit),
                  ROLE(conditionCaption), ROLE(conditionCombo), ROLE(timeCaption), ROLE(timeEdit),
                  ROLE(finalThreeFCaption), ROLE(finalThreeFEdit), ROLE(pointsCaption), ROLE(pointsEdit),
                  ROLE(problemsCaption), ROLE(problemsList), ROLE(stateLabel), ROLE(takeButton), ROLE(cancelButton)});
}

// Window-modal: it blocks its owner, not the whole application.
void PasteWindow::showDialog()
{
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
    // Focus goes to the first thing the user is likely to need: the table choice, then the owner
    // for entries, then the points for results, otherwise 取り込む itself.
    if (m_tables.size() > 1)
        tableCombo->setFocus();
    else if (ownerEdit->isVisible())
        ownerEdit->setFocus();
    else if (pointsEdit->isVisible())
        pointsEdit->setFocus();
    else
        takeButton->setFocus();
}

// Choosing the table already shown does nothing, so the current reading and the selected column
// stay as they are.
void PasteWindow::onTableChosen(int index)
{
    if (index < 0 || size_t(index) == m_table)
        return;
    m_table = size_t(index);
    readTable();
}

// Disables the target list when no column is selected, and otherwise selects the target stored for
// that column of the current table. m_showing is held for the duration of the change.
void PasteWindow::onColumnChosen()
{
    const int column = columnsList->currentRow();
    targetCombo->setEnabled(column >= 0);
    if (column < 0)
        return;
    const ScopedFlag showing(m_showing);
    if (m_kind == Kind::entries) {
        const EntryTarget target = m_entryTargets[m_table][size_t(column)];
        for (size_t i = 0; i < std::size(EntryTargetNames); ++i)
            if (EntryTargetNames[i].first == target)
                targetCombo->setCurrentIndex(int(i));
    } else {
        const ResultTarget target = m_resultTargets[m_table][size_t(column)];
        for (size_t i = 0; i < std::size(ResultTargetNames); ++i)
            if (ResultTargetNames[i].first == target)
                targetCombo->setCurrentIndex(int(i));
    }
}

// Stores the chosen target for the selected column of the current table only; the other tables
// keep their own choices.
void PasteWindow::onTargetChosen(int index)
{
    const int column = columnsList->currentRow();
    if (column < 0 || index < 0)
        return;
    if (m_kind == Kind::entries)
        m_entryTargets[m_table][size_t(column)] = EntryTargetNames[index].first;
    else
        m_resultTargets[m_table][size_t(column)] = ResultTargetNames[index].first;
    // Reads the table again so the rows and the problems match the new target.
    readTable();
    // Selects the same column again after the list has been rebuilt, so the user can keep working
    // down the columns.
    columnsList->setCurrentRow(column);
}

// Clears the previous reading first, so that at most one of m_entries and m_results holds a value
// afterwards, and neither does when the read fails with m_readProblem set.
void PasteWindow::readTable()
{
    m_entries.reset();
    m_results.reset();
    m_readProblem.clear();
    const PastedTable& table = m_tables[m_table];
    if (m_kind == Kind::entries) {
        auto read = readEntries(table, m_entryTargets[m_table]);
        if (read)
            m_entries = std::move(*read);
        else
            m_readProblem = entriesProblemMessage(read.error());
    } else {
        auto read = readResults(table, m_resultTargets[m_table]);
        if (read)
            m_results = std::move(*read);
        else
            m_readProblem = resultsProblemMessage(read.error());
    }
    // Each time the results are read, the time and final 3F boxes are filled from the first
    // finisher, replacing whatever had been typed there. Points are left as they are.
    if (m_results && !m_results->finishers.empty()) {
        timeEdit->setText(fromCore(m_results->finishers.front().time));
        finalThreeFEdit->setText(fromCore(m_results->finishers.front().lastThreeF));
    }
    showColumns();
    showRows();
}

void PasteWindow::showColumns()
{
    const ScopedFlag showing(m_showing);
    const int current = columnsList->currentRow();
    columnsList->clear();
    const PastedTable& table = m_tables[m_table];
    const auto heading = headingRowOf(table);
    // Without a heading row the list stays empty.
    if (!heading)
        return;
    const auto& headings = table.rows[*heading];
    for (size_t c = 0; c < headings.size(); ++c) {
        const QString name = oneLine(headings[c]).empty() ? QStringLiteral("（見出しなし）") : fromCore(oneLine(headings[c]));
        const QString target = m_kind == Kind::entries ? targetName(EntryTargetNames, m_entryTargets[m_table][c])
                                                        : targetName(ResultTargetNames, m_resultTargets[m_table][c]);
        columnsList->addItem(QStringLiteral("%1　→　%2").arg(name, target));
    }
    // A previous row of -1 (nothing selected yet) becomes 0. A row past the end, after switching
    // to a table with fewer columns, becomes the last one: with 5 columns, row 7 becomes 4.
    columnsList->setCurrentRow(std::clamp(current, 0, columnsList->count() - 1));
    onColumnChosen();
}

// Fills the rows view from the current reading and writes the state line, which says what 取り込む
// will do, or why it cannot.
void PasteWindow::showRows()
{
    const ScopedFlag showing(m_showing);
    m_rows->setRowCount(0);
    problemsList->clear();
    const std::vector<EntryProblem>* problems = nullptr;
    QString state;
    if (m_entries) {
        problems = &m_entries->problems;
        int started = 0;
        for (const EntryRow& row : m_entries->rows) {
            // Typed values are looked up by 馬番 and take the place of the table's value whenever
            // they are not empty. An empty typed value shows the table's value again.
            const auto& given = m_given[row.number];
            const HorseRecord& r = row.record;
            auto* owner = new QStandardItem(given.first.isEmpty() ? fromCore(r[HorseField::ownerName]) : given.first);
            auto* condition = new QStandardItem(given.second.isEmpty() ? fromCore(r[HorseField::condition]) : given.second);
            m_rows->appendRow({shownItem(QString::number(row.number)), shownItem(fromCore(r[HorseField::horseName])), owner,
                               shownItem(fromCore(r[HorseField::sexAge])), shownItem(fromCore(r[HorseField::horseWeight])),
                               shownItem(fromCore(r[HorseField::winOdds])), shownItem(fromCore(r[HorseField::burdenWeight])),
                               shownItem(fromCore(r[HorseField::jockey])), condition, shownItem(fromCore(r[HorseField::note])),
                               shownItem(row.started ? QStringLiteral("出走") : QStringLiteral("取消・除外"))});
            // started counts one for each row with started true. With 14 rows and 2 scratched,
            // this gives 12 registered, and the text adds that 2 only get their names.
            started += row.started;
        }
        const int count = int(m_entries->rows.size());
        switch (m_outcome) {
        case Outcome::fillRegister: state = QStringLiteral("馬の表の記録 1～%1 に %1 頭を入れます。").arg(count); break;
        case Outcome::registerRunners:
            state = QStringLiteral("馬の表の記録 1～%1 に入れ、%2 頭を出走表の馬番の枠に登録します（印は全て「－」）。").arg(count).arg(started);
            if (started < count)
                state += QStringLiteral("取消・除外の %1 頭は、枠に馬名だけを入れます。").arg(count - started);
            break;
        case Outcome::refreshRunners:
            state = QStringLiteral("登録した馬の単勝と馬体重を、この表のものにします。印はそのままです。");
            break;
        case Outcome::confirmFinishers: break;
        }
        // Said only when rows exist, since the numbers were then counted from the top row.
        if (!m_entries->numbered && count > 0)
            state += QStringLiteral("馬番の列がないため、上の行から 1 番、2 番…とします。");
    } else if (m_results) {
        problems = &m_results->problems;
        // Finishers come first, then the horses that did not finish. A place or number of 0 is
        // shown as an empty cell.
        for (const std::vector<ResultRow>* rows : {&m_results->finishers, &m_results->others}) {
            for (const ResultRow& row : *rows) {
                m_rows->appendRow({shownItem(row.place > 0 ? QString::number(row.place) : QString()),
                                   shownItem(row.number > 0 ? QString::number(row.number) : QString()),
                                   shownItem(fromCore(row.horseName)), shownItem(fromCore(row.time)),
                                   shownItem(fromCore(row.margin)), shownItem(fromCore(row.lastThreeF)),
                                   shownItem(fromCore(row.winOdds)), shownItem(fromCore(row.horseWeight)),
                                   shownItem(statusText(row.status))});
            }
        }
        // The number of finishers is the count that will be confirmed. The others are only
        // recorded.
        state = QStringLiteral("%1 頭を着順に確定します。").arg(m_results->finishers.size());
        if (!m_results->others.empty())
            state += QStringLiteral("取消・除外・中止などの %1 頭は、確定せずに成績へ記録します。").arg(m_results->others.size());
    }
    // Both readings list their problems as EntryProblem, so one loop handles either kind.
    if (problems) {
        for (const EntryProblem& p : *problems)
            problemsList->addItem(entryProblemText(p));
        if (!problems->empty())
            state += QStringLiteral("使えない行が %1 行あります。").arg(problems->size());
    }
    problemsCaption->setVisible(problemsList->count() > 0);
    problemsList->setVisible(problemsList->count() > 0);
    // Entries need at least one row to be usable, while results are usable whenever they were
    // read. A read problem takes precedence over both for the state line and disables 取り込む.
    const bool usable = m_entries ? !m_entries->rows.empty() : m_results.has_value();
    stateLabel->setText(m_readProblem.isEmpty() ? (usable ? state : QStringLiteral("使える行がありません。")) : m_readProblem);
    takeButton->setEnabled(m_readProblem.isEmpty() && usable);
    rowsView->resizeColumnsToContents();
    if (m_kind == Kind::entries) {
        // Matches the hidden owner and condition boxes: when only refreshing runners, those
        // columns would not be taken in.
        for (const int c : {eOwner, eCondition})
            rowsView->setColumnHidden(c, m_outcome == Outcome::refreshRunners);
    }
}

// Records the user's edit of an owner or condition cell under that row's 馬番, so it survives
// re-reading as long as the number stays. Changes made while m_showing is set, and rows beyond the
// reading, are ignored.
void PasteWindow::onRowEdited(QStandardItem* item)
{
    if (m_showing || !m_entries || item->row() >= int(m_entries->rows.size()))
        return;
    auto& given = m_given[m_entries->rows[size_t(item->row())].number];
    if (item->column() == eOwner)
        given.first = item->text();
    else if (item->column() == eCondition)
        given.second = item->text();
}

// Writes the value into every row's entry in m_given, replacing edits made row by row, then
// redraws the rows. Empty text clears them all, so each row shows the table's own value again.
void PasteWindow::fillEveryRow(HorseField field, const QString& text)
{
    if (!m_entries)
        return;
    for (const EntryRow& row : m_entries->rows)
        (field == HorseField::ownerName ? m_given[row.number].first : m_given[row.number].second) = text;
    showRows();
}

// Works on a copy of the rows, putting in each non-empty typed owner or condition. The reading
// itself stays as it was read.
void PasteWindow::take()
{
    if (m_entries) {
        std::vector<EntryRow> rows = m_entries->rows;
        for (EntryRow& row : rows) {
            const auto& given = m_given[row.number];
            if (!given.first.isEmpty())
                row.record[HorseField::ownerName] = toCore(given.first);
            if (!given.second.isEmpty())
                row.record[HorseField::condition] = toCore(given.second);
        }
        // The callback and the data are copied into locals before accept(), which closes the
        // window and, with WA_DeleteOnClose, has it deleted. The call then uses nothing the window
        // owns.
        const auto taken = onEntriesTaken;
        accept();
        if (taken)
            taken(rows);
        return;
    }
    if (m_results) {
        // The results hand over the finishers with the time, 3F and points as the boxes show them,
        // and the statuses of the horses that did not finish.
        const ResultsPaste paste{m_results->finishers, toCore(timeEdit->text()), toCore(finalThreeFEdit->text()),
                                 toCore(pointsEdit->text())};
        const PastedStatuses statuses = statusesOf(m_results->others);
        const auto taken = onResultsTaken;
        accept();
        if (taken)
            taken(paste, statuses);
    }
}

}  // namespace harmona
