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
namespace {

constexpr HorseField allFields[] = {
    HorseField::horseName, HorseField::ownerName, HorseField::sexAge, HorseField::horseWeight,
    HorseField::winOdds,   HorseField::burdenWeight, HorseField::jockey, HorseField::condition,
    HorseField::mark1,     HorseField::mark2, HorseField::mark3, HorseField::mark4,
    HorseField::mark5,     HorseField::note,
};

}  // namespace

QString frmUj::editorText(HorseField f) const
{
    switch (f) {
    case HorseField::horseName: return Text16->text();
    case HorseField::ownerName: return Text17->text();
    case HorseField::sexAge: return Text18->text();
    case HorseField::horseWeight: return Text19->text();
    case HorseField::winOdds: return Text20->text();
    case HorseField::burdenWeight: return Combo3->currentText();
    case HorseField::jockey: return Combo1->currentText();
    case HorseField::condition: return Combo2->currentText();
    case HorseField::mark1: return Label9->text();
    case HorseField::mark2: return Label10->text();
    case HorseField::mark3: return Label11->text();
    case HorseField::mark4: return Label13->text();
    case HorseField::mark5: return Label14->text();
    case HorseField::note: return Label15->text();
    }
    return {};
}

void frmUj::setEditorText(HorseField f, const QString& text)
{
    switch (f) {
    case HorseField::horseName: Text16->setText(text); break;
    case HorseField::ownerName: Text17->setText(text); break;
    case HorseField::sexAge: Text18->setText(text); break;
    case HorseField::horseWeight: Text19->setText(text); break;
    case HorseField::winOdds: Text20->setText(text); break;
    case HorseField::burdenWeight: Combo3->setEditText(text); break;
    case HorseField::jockey: Combo1->setEditText(text); break;
    case HorseField::condition: Combo2->setEditText(text); break;
    case HorseField::mark1: Label9->setText(text); break;
    case HorseField::mark2: Label10->setText(text); break;
    case HorseField::mark3: Label11->setText(text); break;
    case HorseField::mark4: Label13->setText(text); break;
    case HorseField::mark5: Label14->setText(text); break;
    case HorseField::note: Label15->setText(text); break;
    }
}

void frmUj::connectHandlers()
{
    // Binding: every change of a shown value, typed or set by the program, goes into the record.
    connect(Text16, &QLineEdit::textChanged, this, &frmUj::Text16_Change);
    connect(Text17, &QLineEdit::textChanged, this, [this](const QString& t) { storeField(HorseField::ownerName, t); });
    connect(Text18, &QLineEdit::textChanged, this, &frmUj::Text18_Change);
    connect(Text19, &QLineEdit::textChanged, this, [this](const QString& t) { storeField(HorseField::horseWeight, t); });
    connect(Text20, &QLineEdit::textChanged, this, [this](const QString& t) { storeField(HorseField::winOdds, t); });
    const std::pair<QComboBox*, HorseField> combos[] = {
        {Combo3, HorseField::burdenWeight}, {Combo1, HorseField::jockey}, {Combo2, HorseField::condition}};
    for (const auto& [combo, field] : combos) {
        QComboBox* box = combo;
        const HorseField f = field;
        connect(box, &QComboBox::editTextChanged, this, [this, f](const QString& t) { storeField(f, t); });
        connect(box, &QComboBox::activated, this, [this, box, f](int) { storeField(f, box->currentText()); });
    }
    const auto labels = markLabels();
    const HorseField markFields[5] = {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4,
                                      HorseField::mark5};
    for (int i = 0; i < 5; ++i) {
        const HorseField f = markFields[i];
        connect(labels[i], &NotifyingLabel::textChanged, this, [this, f](const QString& t) { storeField(f, t); });
    }
    connect(Label15, &NotifyingLabel::textChanged, this, [this](const QString& t) { storeField(HorseField::note, t); });

    // Mark pickers: a click, or moving the choice with the keys, sets the label under the list.
    const auto lists = markLists();
    for (int i = 0; i < 5; ++i) {
        QListWidget* list = lists[i];
        connect(list, &QListWidget::itemClicked, this, [this, i, list](QListWidgetItem*) { markListChosen(i, list); });
        connect(list, &QListWidget::currentRowChanged, this, [this, i, list](int) { markListChosen(i, list); });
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

void frmUj::storeField(HorseField f, const QString& text)
{
    if (m_loadingRecord)
        return;  // the record already holds what a load shows
    m_horseTable.record(m_horseCursor)[f] = toCore(text);
}

void frmUj::Text16_Change(const QString& text)
{
    storeField(HorseField::horseName, text);
    Command15->setEnabled(!text.isEmpty());
}

// The sex-age rule: the colour follows every change; the burden weight follows a change the user
// (or a copy into the editor) makes, never a record being shown.
void frmUj::Text18_Change(const QString& text)
{
    storeField(HorseField::sexAge, text);
    QPalette palette = Text18->palette();
    palette.setColor(QPalette::Text, isMagentaSexAge(toCore(text)) ? QColor(0xFF, 0x00, 0xFF) : QColor(0, 0, 0));
    Text18->setPalette(palette);
    if (!m_loadingRecord)
        Combo3->setEditText(fromCore(burdenWeightForSexAge(toCore(text))));
}

void frmUj::markListChosen(int index, QListWidget* list)
{
    if (QListWidgetItem* item = list->currentItem())
        markLabels()[static_cast<size_t>(index)]->setText(item->text());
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
    m_horseCursor = n;
    {
        ScopedFlag loading(m_loadingRecord);
        const HorseRecord& record = m_horseTable.record(n);
        for (HorseField f : allFields)
            setEditorText(f, fromCore(record[f]));
    }
    Label7->setText(fromCore(formatCounter(n, HorseTable::RecordCount)));
}

void frmUj::showFoundHorse(int k)
{
    m_horseCursor = k;
    VScroll2->setValue(k);
    {
        ScopedFlag loading(m_loadingRecord);
        const HorseRecord& record = m_horseTable.record(k);
        for (HorseField f : allFields) {
            if (f != HorseField::note)
                setEditorText(f, fromCore(record[f]));
        }
    }
    Label7->setText(fromCore(formatCounter(k, HorseTable::RecordCount)));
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
    for (QLineEdit* box : {Text16, Text17, Text18, Text19, Text20})
        box->setText(QString());
    for (QComboBox* combo : {Combo1, Combo2, Combo3, Combo4})
        combo->setEditText(QString());
    for (NotifyingLabel* label : {Label9, Label10, Label11, Label13, Label14, Label15})
        label->setText(QString());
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
    if (const auto failure = saveHorseTable(toCore(*path), m_horseTable, m_fileOps)) {
        m_platform.message(this, fromCore(*failure), AppTitle, MessageButtons::Ok, MessageIcon::Stop);
        return;
    }
    m_platform.message(this, QStringLiteral("セーブしました"), QStringLiteral("確認！"), MessageButtons::Ok,
                       MessageIcon::None);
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
        m_platform.message(this, QStringLiteral("指定したファイルは不適合です。"), AppTitle, MessageButtons::Ok,
                           MessageIcon::None);
        return;
    }
    m_horseTable = std::move(*loaded);
    LoadHorseRecord(m_horseCursor);
}

void frmUj::Command2_Click()
{
    m_platform.beep();
    if (m_platform.message(this, QStringLiteral("ハルモナを終了しますか？"), QStringLiteral("終了確認 - ハルモナ"),
                           MessageButtons::YesNoDefaultYes, MessageIcon::Question) == MessageAnswer::Yes)
        endProgram();
}

void frmUj::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (m_platform.message(this, QStringLiteral("終了してよろしいですか ?"), QStringLiteral("終了確認 - ハルモナ"),
                           MessageButtons::YesNoDefaultYes, MessageIcon::Question) == MessageAnswer::Yes) {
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
