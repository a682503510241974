// The record editor: the binding of the 14 editor controls to the record at HorseCursor, its
// reactions, navigation, the horse table file and leaving the program.
#include "EditorRules.h"
#include "HorseTableFile.h"
#include "NameSearch.h"
#include "frmUj.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace harmona {

void frmUj::bindEditor()
{
    using F = HorseField;
    m_editor = {{{F::horseName, Text16}, {F::ownerName, Text17}, {F::sexAge, Text18}, {F::horseWeight, Text19},
                 {F::winOdds, Text20}, {F::burdenWeight, Combo3}, {F::jockey, Combo1}, {F::condition, Combo2},
                 {F::mark1, Label9}, {F::mark2, Label10}, {F::mark3, Label11}, {F::mark4, Label13},
                 {F::mark5, Label14}, {F::note, Label15}}};
}

QString frmUj::shownField(HorseField f) const
{
    return shownText(controlOf(f));
}

void frmUj::connectHandlers()
{
    // Binding: every change of a shown value, typed or set by the program, goes into the record.
    for (const FieldBinding& binding : m_editor) {
        const HorseField f = binding.field;
        onTextChange(binding.control, this, [this, f](const QString& text) { fieldChanged(f, text); });
    }

    // Mark pickers: a click, or moving the choice with the keys, sets the label under the list.
    const auto lists = markLists();
    for (int i = 0; i < 5; ++i) {
        QListWidget* list = lists[i];
        // A click (even on the mark already chosen) or a key that moves the choice; the focus alone,
        // which makes a list's first item current without choosing it, changes nothing.
        connect(list, &QListWidget::itemClicked, this, [this, i, list](QListWidgetItem*) { markListChosen(i, list); });
        connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list] { markListChosen(i, list); });
    }
    connect(Check1, &QCheckBox::toggled, this, &frmUj::Check1_Click);
    connect(VScroll2, &QScrollBar::valueChanged, this, &frmUj::VScroll2_Change);
    connect(Command7, &QPushButton::clicked, this, &frmUj::Command7_Click);
    connect(Command1, &QPushButton::clicked, this, &frmUj::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmUj::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &frmUj::Command2_Click);
    connect(Command10, &QPushButton::clicked, this, &frmUj::Command10_Click);

    connect(Command3, &QPushButton::clicked, this, &frmUj::Command3_Click);
    connect(Command13, &QPushButton::clicked, this, &frmUj::Command13_Click);
    connect(Command14, &QPushButton::clicked, this, &frmUj::Command14_Click);
    connect(Command6, &QPushButton::clicked, this, &frmUj::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &frmUj::Command5_Click);
    connect(Command12, &QPushButton::clicked, this, &frmUj::Command12_Click);
    connect(Command11, &QPushButton::clicked, this, &frmUj::Command11_Click);
    connect(Command8, &QPushButton::clicked, this, &frmUj::Command8_Click);
    connect(Command15, &QPushButton::clicked, this, &frmUj::Command15_Click);
    connect(Command9, &QPushButton::clicked, this, &frmUj::Command9_Click);
    for (int i = 0; i < RaceSlots::Count; ++i)
        connect(Text22[static_cast<size_t>(i)], &QLineEdit::textChanged, this,
                [this, i](const QString& t) { Text22_Change(i, t); });
}

void frmUj::fieldChanged(HorseField f, const QString& text)
{
    if (!m_loadingRecord)  // the record already holds what a load shows
        m_horseTable.record(m_horseCursor)[f] = toCore(text);
    if (f == HorseField::horseName)
        Text16_Change(text);
    else if (f == HorseField::sexAge)
        Text18_Change(text);
}

void frmUj::Text16_Change(const QString& text)
{
    Command15->setEnabled(!text.isEmpty());
}

// The sex-age rule: the colour follows every change; the burden weight follows a change the user
// (or a copy into the editor) makes, never a record being shown.
void frmUj::Text18_Change(const QString& text)
{
    QPalette palette = Text18->palette();
    palette.setColor(QPalette::Text, isMagentaSexAge(toCore(text)) ? QColor(0xFF, 0x00, 0xFF) : QColor(0, 0, 0));
    Text18->setPalette(palette);
    if (!m_loadingRecord)
        Combo3->setEditText(fromCore(burdenWeightForSexAge(toCore(text))));
}

void frmUj::markListChosen(int index, QListWidget* list)
{
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    if (!chosen.isEmpty())
        markLabels()[static_cast<size_t>(index)]->setText(chosen.first()->text());
}

void frmUj::Check1_Click(bool ticked)
{
    if (m_untickingAfterMove)
        return;
    for (NotifyingLabel* label : markLabels())
        label->setText(ticked ? QStringLiteral("－") : QString());
}

void frmUj::LoadHorseRecord(int n)
{
    showRecord(n, true);
}

void frmUj::showFoundHorse(int k)
{
    m_horseCursor = k;
    VScroll2->setValue(k);
    showRecord(k, false);
}

// Record n becomes the record at HorseCursor; the editor shows its fields (the note too, if asked) and
// the counter its number.
void frmUj::showRecord(int n, bool withNote)
{
    m_horseCursor = n;
    {
        ScopedFlag loading(m_loadingRecord);
        const HorseRecord& record = m_horseTable.record(n);
        for (const FieldBinding& binding : m_editor) {
            if (withNote || binding.field != HorseField::note)
                showText(binding.control, fromCore(record[binding.field]));
        }
    }
    Label7->setText(fromCore(formatCounter(n, HorseTable::RecordCount)));
}

void frmUj::copyRunnerIn(const RunnerCopy& runner)
{
    const std::pair<HorseField, const QString*> copies[] = {
        {HorseField::horseName, &runner.horseName}, {HorseField::ownerName, &runner.ownerName},
        {HorseField::sexAge, &runner.sexAge},       {HorseField::horseWeight, &runner.horseWeight},
        {HorseField::jockey, &runner.jockey},       {HorseField::note, &runner.note}};
    for (const auto& [field, text] : copies)
        showText(controlOf(field), *text);
}

void frmUj::Command10_Click()
{
    if (!m_frmShh)
        m_frmShh = new frmShh(m_platform, *this);
    m_frmShh->showDialog();
}

void frmUj::VScroll2_Change(int value)
{
    LoadHorseRecord(value);
    ScopedFlag moving(m_untickingAfterMove);
    Check1->setChecked(false);
}

void frmUj::Command7_Click()
{
    for (const FieldBinding& binding : m_editor)
        showText(binding.control, QString());
    Combo4->setEditText(QString());
    Check1->setChecked(false);
    Text3->setText(QString());
}

FileDialogSettings frmUj::horseFileDialog() const
{
    return dataFileDialog(const_cast<frmUj*>(this), {QStringLiteral("csv形式 (.csv)"), QStringLiteral("*.csv")},
                          m_platform.programDirectory());
}

void frmUj::Command1_Click()
{
    FileDialogSettings settings = horseFileDialog();
    settings.defaultSuffix = QStringLiteral("csv");
    const auto path = m_platform.saveFileDialog(settings);
    if (!path || path->isEmpty())
        return;
    m_platform.setWorkingDirectory(QFileInfo(*path).absolutePath());
    if (const auto saved = saveHorseTable(toCore(*path), m_horseTable, m_fileOps); !saved) {
        m_platform.stop(this, fromCore(saved.error()), AppTitle);
        return;
    }
    m_platform.notice(this, QStringLiteral("セーブしました"), CheckTitle);
}

void frmUj::Command4_Click()
{
    const auto path = m_platform.openFileDialog(horseFileDialog());
    if (!path || path->isEmpty())
        return;
    m_platform.setWorkingDirectory(QFileInfo(*path).absolutePath());
    // The whole file is read aside first: a file that fails part-way changes nothing.
    auto loaded = loadHorseTable(toCore(*path));
    if (!loaded) {
        m_platform.notice(this, QStringLiteral("指定したファイルは不適合です。"), AppTitle);
        return;
    }
    m_horseTable = std::move(*loaded);
    LoadHorseRecord(m_horseCursor);
}

void frmUj::Command2_Click()
{
    m_platform.beep();
    if (m_platform.ask(this, QStringLiteral("ハルモナを終了しますか？"), QStringLiteral("終了確認 - ハルモナ"), Platform::Default::Yes))
        endProgram();
}

void frmUj::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (m_platform.ask(this, QStringLiteral("終了してよろしいですか ?"), QStringLiteral("終了確認 - ハルモナ"), Platform::Default::Yes)) {
        endProgram();
        event->accept();
    } else {
        event->ignore();
    }
}

void frmUj::endProgram()
{
    m_ending = true;
    m_platform.quit();
}

}  // namespace harmona
