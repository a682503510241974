// The race tables: the user's acts on them (table modes, runner counts, registration, the slots and the
// results boxes, the table file) given to the desk, and the one path that draws the desk onto the controls.
#include "core/race/EditorRules.h"
#include "core/race/TableFile.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/runners/RunnerListWindow.h"
#include "forms/widgets/ScopedFlag.h"
#include "forms/Texts.h"
#include "forms/widgets/CaptionFrame.h"
#include "forms/widgets/NotifyingLabel.h"
#include "forms/widgets/PictureButton.h"
#include "forms/widgets/ShiftJisValidator.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace harmona {
namespace {

// A box set to what the race holds; one that already shows it is left alone, so that its cursor, its
// selection and its undo stay where the user's typing put them.
void showBoxText(QLineEdit* box, const std::string& text)
{
    const QString shown = fromCore(text);
    if (box->text() != shown)
        box->setText(shown);
}

}  // namespace

void MainWindow::acted(MarginPlace margin)
{
    noteChange();
    draw(margin);
}

void MainWindow::draw(MarginPlace margin)
{
    ScopedFlag drawing(m_drawing);
    drawEditor();
    drawRace(margin);
}

void MainWindow::drawEditor()
{
    for (const FieldBinding& binding : m_editor) {
        const QString text = fromCore(m_desk.editorText(binding.field));
        if (shownText(binding.control) == text)
            continue;
        if (auto* const* combo = std::get_if<QComboBox*>(&binding.control))
            showComboText(*combo, text);
        else
            showText(binding.control, text);
    }
    QPalette palette = sexAgeEdit->palette();
    palette.setColor(QPalette::Text, isMagentaSexAge(m_desk.editorText(HorseField::sexAge)) ? QColor(0xFF, 0x00, 0xFF) : QColor(0, 0, 0));
    sexAgeEdit->setPalette(palette);
    if (recordScrollBar->value() != m_desk.cursor())
        recordScrollBar->setValue(m_desk.cursor());
    recordCounter->setText(fromCore(m_desk.counterText()));
    confirmButton->setEnabled(m_desk.confirmEnabled());

    // Each mark list's choice and current row as the desk has them: nothing chosen by the drawing.
    const EditorShown& lists = m_desk.markLists();
    for (size_t m = 0; m < markLists.size(); ++m) {
        QListWidget* list = markLists[m];
        QItemSelectionModel* selection = list->selectionModel();
        const auto index = [list](int row) { return row < 0 ? QModelIndex() : list->model()->index(row, 0); };
        if (list->currentRow() != lists.markCurrentRows[m])
            selection->setCurrentIndex(index(lists.markCurrentRows[m]), QItemSelectionModel::NoUpdate);
        const QList<QListWidgetItem*> selected = list->selectedItems();
        const int selectedRow = selected.isEmpty() ? -1 : list->row(selected.first());
        if (selectedRow == lists.markSelectedRows[m])
            continue;
        if (lists.markSelectedRows[m] < 0)
            selection->clearSelection();
        else
            selection->select(index(lists.markSelectedRows[m]), QItemSelectionModel::ClearAndSelect);
    }
}

void MainWindow::drawRace(MarginPlace margin)
{
    const RaceBuild& build = m_desk.race();
    const RaceState& race = build.state();
    const RaceControls shown = build.controls();

    tableNameBanner->setText(race.mode == TableMode::listMaking ? ListMakingBanner : fromCore(build.tableName()));
    editorFrame->setCaption(modeCaption(race.mode));
    allDashesCheck->setVisible(shown.allDashesShown);
    for (size_t m = 0; m < markLists.size(); ++m) {
        const bool markShown = m < 4 ? shown.marksShown : shown.fifthMarkShown;
        markLists[m]->setVisible(markShown);
        markLabels[m]->setVisible(markShown);
    }
    fieldCaptions[8]->setVisible(shown.marksShown);  // 印
    conditionCombo->setVisible(shown.conditionShown);
    conditionCombo->setEnabled(shown.conditionEnabled);
    fieldCaptions[7]->setVisible(shown.conditionShown);  // 調子
    marginCombo->setVisible(shown.marginShown);
    marginCombo->setEnabled(shown.marginEnabled);
    marginCaption->setVisible(shown.marginShown);
    for (QWidget* w : std::initializer_list<QWidget*>{timeEdit, finalThreeFEdit, pointsEdit, timeCaption,
                                                      finalThreeFCaption, pointsCaption})
        w->setVisible(shown.resultsBoxesShown);
    winOddsEdit->setEnabled(shown.winOddsEnabled);
    registerButton->setVisible(shown.registerShown);
    registerButton->setEnabled(shown.registerEnabled);
    confirmButton->setVisible(shown.confirmShown);  // its enabling follows the horse name (drawEditor)
    saveButton->setEnabled(shown.saveEnabled);
    writeTableButton->setEnabled(shown.tableEnabled);
    for (int i = 12; i < RaceSlots::Count; ++i) {
        slotNameEdits[static_cast<size_t>(i)]->setVisible(i < shown.slotsShown);
        slotNumberLabels[static_cast<size_t>(i)]->setVisible(i < shown.slotsShown);
    }

    for (int n = 1; n <= RaceSlots::Count; ++n)
        showBoxText(slotNameEdits[static_cast<size_t>(n) - 1], race.raceSlots.name(n));
    showBoxText(timeEdit, race.time);
    showBoxText(finalThreeFEdit, race.finalThreeF);
    showBoxText(pointsEdit, race.points);
    if (margin == MarginPlace::top || marginCombo->currentText() != fromCore(race.margin))
        showComboText(marginCombo, fromCore(race.margin));
    allDashesCheck->setChecked(race.allDashes);
    followTableModeInMenus(shown);
}

// The steps both table modes take before the race name is known: the refusal when already in the
// mode, closing the runner list window, the program's folder as the table folder, and the input box.
// nullopt when refused; Cancel gives an empty name.
std::optional<QString> MainWindow::askRaceName(TableMode mode)
{
    if (const auto may = m_desk.mayEnter(mode); !may) {
        m_platform.notice(this, modeRefusalMessage(may.error()), CheckTitle);
        return std::nullopt;
    }
    // The table file goes into the program's folder; without it the mode would write it anywhere.
    const auto folder = m_platform.programDirectory();
    if (!folder) {
        m_platform.stop(this, programFolderMessage(folder.error()), AppTitle);
        return std::nullopt;
    }
    closeRunnerListWindow();
    m_desk.useProgramFolder(toCore(*folder));
    return m_platform.inputBox(this, QStringLiteral("レース名（ファイル名）を入力してください。"), AppTitle, QString(),
                               m_raceNameValidator)
        .value_or(QString());
}

// The mode entered and drawn; an empty race name ends the mode change with a beep and a message, every
// control as it was.
void MainWindow::enteredOrTold(const Expected<void, ModeRefusal>& entered)
{
    if (!entered) {
        m_platform.beep();
        m_platform.notice(this, modeRefusalMessage(entered.error()), AppTitle);
        return;
    }
    acted();
}

void MainWindow::startRaceCard()
{
    if (const auto raceName = askRaceName(TableMode::raceCard))
        enteredOrTold(m_desk.enterRaceCard(toCore(*raceName)));
}

void MainWindow::startResults()
{
    if (const auto raceName = askRaceName(TableMode::results)) {
        m_pastedStatuses = {};  // a new results table: what was pasted for another is not its own
        enteredOrTold(m_desk.enterResults(toCore(*raceName)));
    }
}

void MainWindow::startListMaking()
{
    m_desk.enterListMaking();
    if (!m_runnerListWindow) {
        m_runnerListWindow = new RunnerListWindow(m_platform, this, [this] { return shownField(HorseField::horseName); });
        connect(m_runnerListWindow, &RunnerListWindow::runnerCopied, this, &MainWindow::copyRunnerIn);
        connect(m_runnerListWindow, &RunnerListWindow::fileChosen, this, &MainWindow::fileChosenIn);
    }
    m_runnerListWindow->openWindow();
    acted();
}

void MainWindow::closeRunnerListWindow()
{
    if (m_runnerListWindow)
        m_runnerListWindow->hide();
}

void MainWindow::showRunners(int count)
{
    m_desk.setRunnerCount(count);
    acted();
}

void MainWindow::resetTables()
{
    m_platform.beep();
    if (!m_platform.ask(this, QStringLiteral("表組を初期化しますか？"), ConfirmTitle, Platform::Default::Yes))
        return;
    m_desk.resetTables();
    m_pastedStatuses = {};
    acted(MarginPlace::top);
}

void MainWindow::onSlotNameChanged(int index, const QString& text)
{
    if (m_drawing)
        return;
    m_desk.setSlotName(index + 1, toCore(text));
    acted();
}

void MainWindow::onResultsBoxChanged(ResultsBox box, const QString& text)
{
    if (m_drawing)
        return;
    m_desk.setResultsBox(box, toCore(text));
    acted();
}

void MainWindow::registerRunner()
{
    applyRegistration(m_desk.registerShown());
}

void MainWindow::confirmFinisherShown()
{
    applyRegistration(m_desk.confirmShown());
}

void MainWindow::applyRegistration(const Expected<Registration, Refusal>& outcome)
{
    if (!outcome) {
        m_platform.notice(this, refusalMessage(outcome.error()), CheckTitle);
        return;
    }
    if (outcome->slot == 0)
        m_platform.notice(this, slotsFullMessage(outcome->kind), CheckTitle);
    // After a results row the margin is chosen anew, from the top of its list.
    acted(outcome->kind == RegistrationKind::entry ? MarginPlace::asItIs : MarginPlace::top);
}

void MainWindow::writeTableFile()
{
    if (!m_desk.race().tableText())
        return;
    const QString name = fromCore(m_desk.race().tableFileName());
    // A table file replaces an earlier table file of its name without a word; anything else, only when
    // the user says so.
    if (m_desk.writeTarget() == TableFileTarget::otherFile &&
        !m_platform.ask(this, replaceOtherFileQuestion(name, tableFolder()), ConfirmTitle, Platform::Default::No))
        return;
    auto written = m_desk.writeTable(m_fileOps);
    if (!written && written.error().file.otherLinks > 0) {
        if (!askToSplitLinks(written.error().file))
            return;
        written = m_desk.writeTable(m_fileOps, {.splitHardLinks = true});
    }
    if (!written) {
        m_platform.stop(this, tableFileMessage(written.error(), name), AppTitle);
        return;
    }
    noteChange();
    m_platform.notice(this, writtenMessage(QStringLiteral("保存しました"), *written), CheckTitle);
    if (m_desk.race().mode() == TableMode::results)
        recordWrittenResults();
}

}  // namespace harmona
