// The record editor: the 14 editor controls bound to the desk's fields, the user's acts on them (typing,
// the marks, moving between records), the horse table file and leaving the program.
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

void MainWindow::connectHandlers()
{
    // Every change of a shown value is an act of the user's; a change the drawing makes tells the desk
    // nothing.
    for (const FieldBinding& binding : m_editor) {
        const HorseField f = binding.field;
        onTextChange(binding.control, this, [this, f](const QString& text) { onFieldTyped(f, text); });
    }

    for (int i = 0; i < 5; ++i) {
        QListWidget* list = markLists[i];
        // A click (even on the mark already chosen) or a key that moves the choice; the focus alone,
        // which makes a list's first item current without choosing it, chooses nothing.
        connect(list, &QListWidget::itemClicked, this, [this, i, list](QListWidgetItem*) { onMarkChosen(i, list); });
        connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list] { onMarkChosen(i, list); });
        connect(list, &QListWidget::currentRowChanged, this, [this, i](int row) {
            if (!m_drawing)
                m_desk.moveMarkCursor(i, row);
        });
    }
    connect(allDashesCheck, &QCheckBox::toggled, this, &MainWindow::onAllDashesTicked);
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
    const std::pair<QLineEdit*, ResultsBox> resultsBoxes[] = {
        {timeEdit, ResultsBox::time}, {finalThreeFEdit, ResultsBox::finalThreeF}, {pointsEdit, ResultsBox::points}};
    for (const auto& [box, which] : resultsBoxes)
        connect(box, &QLineEdit::textChanged, this, [this, which = which](const QString& t) { onResultsBoxChanged(which, t); });
    connect(marginCombo, &QComboBox::editTextChanged, this,
            [this](const QString& t) { onResultsBoxChanged(ResultsBox::margin, t); });
}

void MainWindow::onFieldTyped(HorseField f, const QString& text)
{
    if (m_drawing)
        return;
    m_desk.typeField(f, toCore(text));
    acted();
}

void MainWindow::onMarkChosen(int index, QListWidget* list)
{
    if (m_drawing)
        return;  // the lists drawn as the desk has them choose nothing
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    if (chosen.isEmpty())
        return;
    m_desk.chooseMark(index, list->row(chosen.first()));
    acted();
}

void MainWindow::onAllDashesTicked(bool ticked)
{
    if (m_drawing)
        return;  // the tick as the race holds it; the marks as the record holds them
    m_desk.tickAllDashes(ticked);
    acted();
}

void MainWindow::showFoundHorse(int k)
{
    m_desk.showFoundHorse(k);
    acted();
}

void MainWindow::copyRunnerIn(const RunnerCopy& runner)
{
    // Each field as typing it would: in this order, and a changed sex-age sets the burden weight.
    const std::pair<HorseField, const QString*> copies[] = {
        {HorseField::horseName, &runner.horseName}, {HorseField::ownerName, &runner.ownerName},
        {HorseField::sexAge, &runner.sexAge},       {HorseField::horseWeight, &runner.horseWeight},
        {HorseField::jockey, &runner.jockey},       {HorseField::note, &runner.note}};
    for (const auto& [field, text] : copies)
        m_desk.typeField(field, toCore(*text));
    acted();
}

HorseSearchDialog* MainWindow::horseSearchDialog() const
{
    return m_horseSearchDialog;
}

void MainWindow::openHorseSearch()
{
    if (!m_horseSearchDialog) {
        m_horseSearchDialog = new HorseSearchDialog(m_platform, m_desk.horseTable());
        connect(m_horseSearchDialog, &HorseSearchDialog::horseFound, this, &MainWindow::showFoundHorse);
    }
    m_horseSearchDialog->showDialog();
}

void MainWindow::onRecordScrolled(int value)
{
    if (m_drawing)
        return;
    m_desk.showRecord(value);  // the record shown is part of the working state
    acted();
}

void MainWindow::clearEditor()
{
    m_desk.clearEditor();
    acted(MarginPlace::top);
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
        m_desk.fileChosenIn(toCore(chosen.absolutePath()));
}

void MainWindow::saveHorseTableFile()
{
    FileDialogSettings settings = horseFileDialog();
    settings.defaultSuffix = QStringLiteral("csv");
    const auto path = m_platform.saveFileDialog(settings);
    if (!path || path->isEmpty())
        return;
    fileChosenIn(*path);
    auto saved = m_desk.saveHorseTable(toCore(*path), m_fileOps);
    if (!saved) {
        const auto* file = std::get_if<FileError>(&saved.error());
        if (file && file->otherLinks > 0) {
            if (!askToSplitLinks(*file))
                return;
            saved = m_desk.saveHorseTable(toCore(*path), m_fileOps, {.splitHardLinks = true});
        }
    }
    if (!saved) {
        m_platform.stop(this, horseTableSaveMessage(saved.error()), AppTitle);
        return;
    }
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
    const std::string folderBefore = m_desk.tableFolder();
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
        m_desk.fileChosenIn(folderBefore);
        return;
    }
    m_desk.takeOpenedTable(std::move(*loaded), toCore(*path));
    acted();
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
