/*
 * Turns a block of marks text into a per-horse grid as the user types, and hands that grid to
 * onMarksGiven. Each change of the text reruns readMarksText, stores the result in m_grid, and
 * rebuilds the table model from it. The enter button is enabled only while the text reads without
 * a problem. The dialog deletes itself on close.
 */
#include "forms/paste/MarksDialog.h"

#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace harmona {

MarksDialog::MarksDialog(Platform& platform, const RaceSlots& runners, int predictorsShown, const QString& text, QWidget* owner)
    : QDialog(owner), m_platform(platform), m_slots(runners), m_predictors(predictorsShown)
{
    setWindowTitle(QStringLiteral("印をまとめて入力 - ハルモナ"));
    setFont(windowFont());
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    textEdit->setPlainText(text);
    // Connected after setPlainText, so the initial text is not read through the signal; the
    // explicit readText below reads it once.
    connect(textEdit, &QPlainTextEdit::textChanged, this, &MarksDialog::readText);
    connect(giveButton, &QPushButton::clicked, this, &MarksDialog::give);
    connect(cancelButton, &QPushButton::clicked, this, &MarksDialog::reject);
    readText();
}

void MarksDialog::createControls()
{
    textCaption = new QLabel(QStringLiteral("印(&M)　予想ごとに 1 行：◎3 ○7 ▲12 △1 △5（馬番の代わりに馬名でも）"), this);
    textEdit = new QPlainTextEdit(this);
    textEdit->setTabChangesFocus(true);
    textCaption->setBuddy(textEdit);
    gridCaption = new QLabel(QStringLiteral("馬ごとの印(&G)"), this);
    m_model = new QStandardItemModel(this);
    QStringList headings{QStringLiteral("馬番"), QStringLiteral("馬名")};
    // One column per predictor shown after the number and name, so four predictors give six
    // columns: 馬番, 馬名, 予想1 to 予想4.
    for (int p = 1; p <= m_predictors; ++p)
        headings << QStringLiteral("予想%1").arg(p);
    m_model->setHorizontalHeaderLabels(headings);
    gridView = new QTableView(this);
    gridView->setModel(m_model);
    // The grid is read-only: the marks come only from the text.
    gridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridView->setTabKeyNavigation(false);
    gridView->verticalHeader()->hide();
    gridCaption->setBuddy(gridView);
    stateLabel = new NotifyingLabel(this);
    giveButton = new QPushButton(QStringLiteral("入力(&E)"), this);
    giveButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stateLabel, 1);
    buttons->addWidget(giveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textCaption);
    layout->addWidget(textEdit, 2);
    layout->addWidget(gridCaption);
    layout->addWidget(gridView, 3);
    layout->addLayout(buttons);
    resize(560, 620);
    setTabOrder(textEdit, gridView);
    setTabOrder(gridView, giveButton);
    setTabOrder(giveButton, cancelButton);
    nameControls(this, "MarksDialog",
                 {ROLE(textCaption), ROLE(textEdit), ROLE(gridCaption), ROLE(gridView), ROLE(stateLabel),
                  ROLE(giveButton), ROLE(cancelButton)});
}

void MarksDialog::showDialog()
{
    setWindowModality(Qt::WindowModal);
    show();
    raise();
    activateWindow();
    textEdit->setFocus();
}

void MarksDialog::readText()
{
    const auto read = readMarksText(toCore(textEdit->toPlainText()), m_slots, m_predictors);
    m_grid = read ? std::optional(*read) : std::nullopt;
    // The model is rebuilt from scratch on every read.
    m_model->setRowCount(0);
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        // Empty slots get no row, so a row's index is not its slot number; the slot number is
        // shown in the first column.
        if (!m_slots.runner(n))
            continue;
        QList<QStandardItem*> row{new QStandardItem(QString::number(n)), new QStandardItem(fromCore(m_slots.name(n)))};
        for (int p = 0; p < m_predictors; ++p) {
            QString mark;
            // Cells stay blank when the text did not read, or for a predictor beyond the parsed
            // count. marks is indexed by predictor and then by slot minus one, and an empty mark
            // is shown as "－".
            if (m_grid && p < m_grid->predictors) {
                const std::string& given = m_grid->marks[size_t(p)][size_t(n - 1)];
                mark = fromCore(given.empty() ? std::string("－") : given);
            }
            auto* item = new QStandardItem(mark);
            item->setTextAlignment(Qt::AlignCenter);
            row << item;
        }
        m_model->appendRow(row);
    }
    gridView->resizeColumnsToContents();
    stateLabel->setText(read ? QStringLiteral("%1 人の予想の印を、出走表の馬に入力します。").arg(read->predictors)
                             : marksTextProblemText(read.error(), m_predictors));
    giveButton->setEnabled(read.has_value());
}

void MarksDialog::give()
{
    if (!m_grid)
        return;
    // The grid and the callback are copied before accept(), so the call needs no member once the
    // dialog has been closed with WA_DeleteOnClose set.
    const MarksGrid grid = *m_grid;
    const auto given = onMarksGiven;
    accept();
    if (given)
        given(grid);
}

}  // namespace harmona
