// The race tables: the race being built (a RaceBuild) drawn onto the controls, and the user's acts on
// them (table modes, runner counts, registration, the slots and the results boxes, the table file)
// forwarded to it.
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
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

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

void MainWindow::drawRace(MarginPlace margin)
{
    ScopedFlag drawing(m_drawingRace);
    const RaceState& race = m_race.state();
    const RaceControls shown = m_race.controls();

    tableNameBanner->setText(race.mode == TableMode::listMaking ? ListMakingBanner : fromCore(m_race.tableName()));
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
    confirmButton->setVisible(shown.confirmShown);  // its enabling follows the horse name (MainWindowEditor.cpp)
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
    if (const auto may = m_race.mayEnter(mode); !may) {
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
    m_tableFolder = *folder;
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
    noteChange();
    drawRace();
}

void MainWindow::startRaceCard()
{
    if (const auto raceName = askRaceName(TableMode::raceCard))
        enteredOrTold(m_race.enterRaceCard(toCore(*raceName)));
}

void MainWindow::startResults()
{
    if (const auto raceName = askRaceName(TableMode::results))
        enteredOrTold(m_race.enterResults(toCore(*raceName)));
}

void MainWindow::startListMaking()
{
    m_race.enterListMaking();
    if (!m_runnerListWindow) {
        m_runnerListWindow = new RunnerListWindow(m_platform, this, [this] { return shownField(HorseField::horseName); });
        connect(m_runnerListWindow, &RunnerListWindow::runnerCopied, this, &MainWindow::copyRunnerIn);
        connect(m_runnerListWindow, &RunnerListWindow::fileChosen, this, &MainWindow::fileChosenIn);
    }
    m_runnerListWindow->openWindow();
    noteChange();
    drawRace();
}

void MainWindow::closeRunnerListWindow()
{
    if (m_runnerListWindow)
        m_runnerListWindow->hide();
}

void MainWindow::showRunners(int count)
{
    if (m_race.showRunners(count))
        markLabels[4]->setText(QString());  // twelve runners have four predictors: the record's fifth mark goes
    noteChange();
    drawRace();
}

void MainWindow::resetTables()
{
    m_platform.beep();
    if (!m_platform.ask(this, QStringLiteral("表組を初期化しますか？"), ConfirmTitle, Platform::Default::Yes))
        return;
    m_race.reset();
    noteChange();
    drawRace(MarginPlace::top);
}

void MainWindow::onSlotNameChanged(int index, const QString& text)
{
    if (m_drawingRace)
        return;
    m_race.setSlotName(index + 1, toCore(text));
    noteChange();
}

void MainWindow::onResultsBoxChanged(void (RaceBuild::*set)(const std::string&), const QString& text)
{
    if (m_drawingRace)
        return;
    (m_race.*set)(toCore(text));
    noteChange();
}

// The record as the editor shows it, every field from its control.
HorseRecord MainWindow::shownRecord() const
{
    HorseRecord shown;
    for (const FieldBinding& binding : m_editor)
        shown[binding.field] = toCore(shownText(binding.control));
    return shown;
}

void MainWindow::registerRunner()
{
    applyRegistration(m_race.registerEntry(shownRecord()));
}

void MainWindow::confirmFinisherShown()
{
    applyRegistration(m_race.confirmFinisher(shownRecord()));
}

void MainWindow::applyRegistration(const Expected<Registration, Refusal>& outcome)
{
    if (!outcome) {
        m_platform.notice(this, refusalMessage(outcome.error()), CheckTitle);
        return;
    }
    if (outcome->slot == 0)
        m_platform.notice(this, slotsFullMessage(outcome->kind), CheckTitle);
    noteChange();
    // After a results row the margin is chosen anew, from the top of its list.
    drawRace(outcome->kind == RegistrationKind::entry ? MarginPlace::asItIs : MarginPlace::top);
}

void MainWindow::writeTableFile()
{
    const auto text = m_race.tableText();
    if (!text)
        return;
    const QString name = fromCore(m_race.tableFileName());
    // A table file replaces an earlier table file of its name without a word; anything else, only when
    // the user says so.
    if (tableFileTarget(toCore(m_tableFolder), toCore(name)) == TableFileTarget::otherFile &&
        !m_platform.ask(this, replaceOtherFileQuestion(name, m_tableFolder), ConfirmTitle, Platform::Default::No))
        return;
    auto written = harmona::writeTableFile(toCore(m_tableFolder), toCore(name), *text, m_fileOps);
    if (!written && written.error().file.otherLinks > 0) {
        if (!askToSplitLinks(written.error().file))
            return;
        written = harmona::writeTableFile(toCore(m_tableFolder), toCore(name), *text, m_fileOps,
                                          {.splitHardLinks = true});
    }
    if (!written) {
        m_platform.stop(this, tableFileMessage(written.error(), name), AppTitle);
        return;
    }
    m_race.markWritten();
    noteChange();
    m_platform.notice(this, writtenMessage(QStringLiteral("保存しました"), *written), CheckTitle);
    if (m_race.mode() == TableMode::results)
        recordWrittenResults();
}

}  // namespace harmona
