// The record editor: the binding of the 14 editor controls to the record at the cursor, its reactions,
// moving between records, the horse table file and leaving the program.
#include "core/race/EditorRules.h"
#include "core/race/HorseTableFile.h"
#include "forms/CoreText.h"
#include "forms/FileDialogs.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/widgets/ScopedFlag.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"
#include "forms/widgets/PictureButton.h"
#include "core/recovery/RecoverySession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace harmona {

void MainWindow::bindEditor()
{
    using F = HorseField;
    m_editor = {{{F::horseName, horseNameEdit}, {F::ownerName, ownerNameEdit}, {F::sexAge, sexAgeEdit},
                 {F::horseWeight, horseWeightEdit}, {F::winOdds, winOddsEdit}, {F::burdenWeight, burdenWeightCombo},
                 {F::jockey, jockeyCombo}, {F::condition, conditionCombo}, {F::mark1, markLabels[0]},
                 {F::mark2, markLabels[1]}, {F::mark3, markLabels[2]}, {F::mark4, markLabels[3]},
                 {F::mark5, markLabels[4]}, {F::note, noteLabel}}};
}

QString MainWindow::shownField(HorseField f) const
{
    return shownText(controlOf(f));
}

void MainWindow::connectHandlers()
{
    // Binding: every change of a shown value, typed or set by the program, goes into the record.
    for (const FieldBinding& binding : m_editor) {
        const HorseField f = binding.field;
        onTextChange(binding.control, this, [this, f](const QString& text) { onFieldChanged(f, text); });
    }

    for (int i = 0; i < 5; ++i) {
        QListWidget* list = markLists[i];
        // A click (even on the mark already chosen) or a key that moves the choice; the focus alone,
        // which makes a list's first item current without choosing it, changes nothing.
        connect(list, &QListWidget::itemClicked, this, [this, i, list](QListWidgetItem*) { onMarkChosen(i, list); });
        connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list] { onMarkChosen(i, list); });
    }
    connect(allDashesCheck, &QCheckBox::toggled, this, &MainWindow::onAllDashesToggled);
    connect(recordScrollBar, &QScrollBar::valueChanged, this, &MainWindow::onRecordScrolled);
    connect(clearButton, &QPushButton::clicked, this, &MainWindow::clearEditor);
    connect(saveButton, &QPushButton::clicked, this, &MainWindow::saveHorseTableFile);
    connect(openButton, &QPushButton::clicked, this, &MainWindow::openHorseTableFile);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::askToExit);
    connect(searchButton, &QPushButton::clicked, this, &MainWindow::openHorseSearch);

    connect(raceCardButton, &QPushButton::clicked, this, &MainWindow::startRaceCard);
    connect(resultsButton, &QPushButton::clicked, this, &MainWindow::startResults);
    connect(listMakingButton, &QPushButton::clicked, this, &MainWindow::startListMaking);
    connect(twelveRunnersButton, &QPushButton::clicked, this, [this] { showRunners(12); });
    connect(sixteenRunnersButton, &QPushButton::clicked, this, [this] { showRunners(16); });
    connect(eighteenRunnersButton, &QPushButton::clicked, this, [this] { showRunners(18); });
    connect(resetButton, &QPushButton::clicked, this, &MainWindow::resetTables);
    connect(registerButton, &QPushButton::clicked, this, &MainWindow::registerRunner);
    connect(confirmButton, &QPushButton::clicked, this, &MainWindow::confirmFinisherShown);
    connect(writeTableButton, &QPushButton::clicked, this, &MainWindow::writeTableFile);
    for (int i = 0; i < RaceSlots::Count; ++i)
        connect(slotNameEdits[static_cast<size_t>(i)], &QLineEdit::textChanged, this,
                [this, i](const QString& t) { onSlotNameChanged(i, t); });
    // The results boxes are part of the race being built.
    const std::pair<QLineEdit*, void (RaceBuild::*)(const std::string&)> resultsBoxes[] = {
        {timeEdit, &RaceBuild::setTime}, {finalThreeFEdit, &RaceBuild::setFinalThreeF}, {pointsEdit, &RaceBuild::setPoints}};
    for (const auto& box : resultsBoxes)
        connect(box.first, &QLineEdit::textChanged, this,
                [this, set = box.second](const QString& t) { onResultsBoxChanged(set, t); });
    connect(marginCombo, &QComboBox::editTextChanged, this,
            [this](const QString& t) { onResultsBoxChanged(&RaceBuild::setMargin, t); });
}

void MainWindow::onFieldChanged(HorseField f, const QString& text)
{
    if (!m_loadingRecord) {  // the record already holds what a load shows
        m_horseTable.record(m_horseCursor)[f] = toCore(text);
        noteChange();
    }
    if (f == HorseField::horseName)
        onHorseNameChanged(text);
    else if (f == HorseField::sexAge)
        onSexAgeChanged(text);
}

void MainWindow::onHorseNameChanged(const QString& text)
{
    confirmButton->setEnabled(!text.isEmpty());
}

// The sex-age rule: the colour follows every change; the burden weight follows a change the user
// (or a copy into the editor) makes, never a record being shown.
void MainWindow::onSexAgeChanged(const QString& text)
{
    QPalette palette = sexAgeEdit->palette();
    palette.setColor(QPalette::Text, isMagentaSexAge(toCore(text)) ? QColor(0xFF, 0x00, 0xFF) : QColor(0, 0, 0));
    sexAgeEdit->setPalette(palette);
    if (!m_loadingRecord)
        showComboText(burdenWeightCombo, fromCore(burdenWeightForSexAge(toCore(text))));
}

void MainWindow::onMarkChosen(int index, QListWidget* list)
{
    if (m_loadingRecord)
        return;  // the lists shown as they were choose nothing
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    if (!chosen.isEmpty())
        markLabels[static_cast<size_t>(index)]->setText(chosen.first()->text());
}

void MainWindow::onAllDashesToggled(bool ticked)
{
    if (m_drawingRace)
        return;  // the tick as the race holds it; the marks as the record holds them
    m_race.setAllDashes(ticked);
    noteChange();
    for (NotifyingLabel* label : markLabels)
        label->setText(ticked ? QStringLiteral("－") : QString());
}

void MainWindow::loadHorseRecord(int n)
{
    showRecord(n, true);
}

void MainWindow::showFoundHorse(int k)
{
    m_horseCursor = k;
    recordScrollBar->setValue(k);
    showRecord(k, false);
}

// Record n becomes the record at the cursor; the editor shows its fields (the note too, if asked) and
// the counter its number.
void MainWindow::showRecord(int n, bool withNote)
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
    recordCounter->setText(fromCore(formatCounter(n, HorseTable::RecordCount)));
}

void MainWindow::copyRunnerIn(const RunnerCopy& runner)
{
    const std::pair<HorseField, const QString*> copies[] = {
        {HorseField::horseName, &runner.horseName}, {HorseField::ownerName, &runner.ownerName},
        {HorseField::sexAge, &runner.sexAge},       {HorseField::horseWeight, &runner.horseWeight},
        {HorseField::jockey, &runner.jockey},       {HorseField::note, &runner.note}};
    for (const auto& [field, text] : copies)
        showText(controlOf(field), *text);
}

HorseSearchDialog* MainWindow::horseSearchDialog() const
{
    return m_horseSearchDialog;
}

void MainWindow::openHorseSearch()
{
    if (!m_horseSearchDialog) {
        m_horseSearchDialog = new HorseSearchDialog(m_platform, m_horseTable);
        connect(m_horseSearchDialog, &HorseSearchDialog::horseFound, this, &MainWindow::showFoundHorse);
    }
    m_horseSearchDialog->showDialog();
}

void MainWindow::onRecordScrolled(int value)
{
    noteChange();  // the record shown is part of the working state
    loadHorseRecord(value);
    m_race.setAllDashes(false);  // unticked; the marks of the record now shown stay
    drawRace();
}

void MainWindow::clearEditor()
{
    for (const FieldBinding& binding : m_editor)
        showText(binding.control, QString());
    m_race.clearEditorBoxes();  // the margin, the tick and the points
    noteChange();
    drawRace(MarginPlace::top);
}

FileDialogSettings MainWindow::horseFileDialog() const
{
    return dataFileDialog(const_cast<MainWindow*>(this), {QStringLiteral("csv形式 (.csv)"), QStringLiteral("*.csv")},
                          m_platform);
}

void MainWindow::fileChosenIn(const QString& path)
{
    const QFileInfo chosen(path);
    if (chosen.absoluteDir().exists())
        m_tableFolder = chosen.absolutePath();
}

void MainWindow::saveHorseTableFile()
{
    FileDialogSettings settings = horseFileDialog();
    settings.defaultSuffix = QStringLiteral("csv");
    const auto path = m_platform.saveFileDialog(settings);
    if (!path || path->isEmpty())
        return;
    fileChosenIn(*path);
    auto saved = saveHorseTable(toCore(*path), m_horseTable, m_fileOps);
    if (!saved) {
        const auto* file = std::get_if<FileError>(&saved.error());
        if (file && file->otherLinks > 0) {
            if (!askToSplitLinks(*file))
                return;
            saved = saveHorseTable(toCore(*path), m_horseTable, m_fileOps, {.splitHardLinks = true});
        }
    }
    if (!saved) {
        m_platform.stop(this, horseTableSaveMessage(saved.error()), AppTitle);
        return;
    }
    m_savedTable = m_horseTable;
    m_horseTablePath = toCore(*path);
    noteChange();
    m_platform.notice(this, writtenMessage(QStringLiteral("セーブしました"), *saved), CheckTitle);
}

bool MainWindow::askToSplitLinks(const FileError& error)
{
    return m_platform.ask(this, splitLinksQuestion(error), ConfirmTitle, Platform::Default::No);
}

void MainWindow::openHorseTableFile()
{
    const auto path = m_platform.openFileDialog(horseFileDialog());
    if (!path || path->isEmpty())
        return;
    const QString folderBefore = m_tableFolder;
    fileChosenIn(*path);
    // The whole file is read aside first: a file that fails part-way changes nothing.
    auto loaded = loadHorseTable(toCore(*path));
    if (!loaded && loaded.error().problem == ReadProblem::twoReadings)
        loaded = loadHorseTable(toCore(*path), askTextEncoding(this, m_platform, loaded.error(), DataFile::horseTable));
    if (!loaded) {
        m_platform.notice(this, unfitFileMessage(loaded.error(), DataFile::horseTable), AppTitle);
        return;
    }
    if (hasUnsavedChanges() &&
        !m_platform.ask(this, QStringLiteral("保存されていない変更があります。\nこのファイルを開くと、その変更は失われます。開きますか？"),
                        ConfirmTitle, Platform::Default::No)) {
        m_tableFolder = folderBefore;
        return;
    }
    m_horseTable = std::move(*loaded);
    m_savedTable = m_horseTable;
    m_horseTablePath = toCore(*path);
    loadHorseRecord(m_horseCursor);
    noteChange();
}

void MainWindow::askToExit()
{
    // A box is up and the act that showed it runs on beneath it: leaving waits until it is answered (a
    // screen reader can press EXIT past the box; closing the window is refused then by the platform).
    if (m_platform.boxIsOpen())
        return;
    m_platform.beep();
    if (m_platform.ask(this, QStringLiteral("ハルモナを終了しますか？"), ExitConfirmTitle, Platform::Default::Yes))
        endProgram();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    if (m_platform.ask(this, QStringLiteral("終了してよろしいですか ?"), ExitConfirmTitle, Platform::Default::Yes)) {
        endProgram();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::endProgram()
{
    // Leaving by the program's own question saves nothing by design, and asks nothing next time either.
    if (m_recovery)
        m_recovery->close();
    m_recoveryTimer.stop();
    m_recoveryRetryTimer.stop();
    m_ending = true;
    m_platform.quit();
}

}  // namespace harmona
