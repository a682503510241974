// The race tables: table modes, runner counts, registration into the race slots and the table file.
#include "core/race/TableFile.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/RunnerListWindow.h"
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

// What entering a mode does to one control: show or hide it, enable or disable it; Keep leaves
// that property as it was.
enum Show { Shown, Hidden, KeepShown };
enum Enable { Enabled, Disabled, KeepEnabled };
struct State {
    Show show;
    Enable enable;
};

constexpr State S{Shown, KeepEnabled};        // shown
constexpr State H{Hidden, KeepEnabled};       // hidden
constexpr State SE{Shown, Enabled};           // shown, enabled
constexpr State SD{Shown, Disabled};          // shown, disabled
constexpr State HE{Hidden, Enabled};          // hidden, enabled
constexpr State E{KeepShown, Enabled};        // enabled
constexpr State D{KeepShown, Disabled};       // disabled
constexpr State Keep{KeepShown, KeepEnabled}; // —

void apply(QWidget* w, State s)
{
    if (s.show != KeepShown)
        w->setVisible(s.show == Shown);
    if (s.enable != KeepEnabled)
        w->setEnabled(s.enable == Enabled);
}

}  // namespace

void MainWindow::applyModeState(TableMode mode)
{
    struct Row {
        std::vector<QWidget*> controls;
        State idle, raceCard, results, listMaking;
    };
    const auto& marks = markLists;
    const auto& labels = markLabels;
    // clang-format off
    const Row rows[] = {
        //                                                              Idle  RaceCard Results ListMaking
        {{allDashesCheck},                                              H,    S,       H,      H},
        {{marks[0], marks[1], marks[2], marks[3], marks[4]},            S,    S,       H,      H},
        {{labels[0], labels[1], labels[2], labels[3], labels[4]},       S,    S,       H,      H},
        {{fieldCaptions[8]},                                            S,    S,       H,      H},
        {{conditionCombo},                                              SE,   SE,      H,      D},
        {{fieldCaptions[7]},                                            S,    S,       H,      Keep},
        {{marginCombo},                                                 HE,   H,       S,      D},  // in results: by the winner
        {{marginCaption},                                               H,    H,       S,      Keep},
        {{timeEdit, finalThreeFEdit, pointsEdit},                       H,    H,       S,      H},
        {{timeCaption, finalThreeFCaption, pointsCaption},              H,    H,       S,      H},
        {{winOddsEdit},                                                 E,    E,       E,      D},
        {{registerButton},                                              SD,   SE,      H,      SD},
        {{confirmButton},                                               H,    H,       S,      H},
        {{clearButton},                                                 S,    S,       Keep,   S},
        {{saveButton},                                                  E,    E,       D,      E},
        {{writeTableButton},                                            D,    E,       E,      D},
    };
    // clang-format on
    for (const Row& row : rows) {
        const State s = mode == TableMode::idle       ? row.idle
                        : mode == TableMode::raceCard ? row.raceCard
                        : mode == TableMode::results  ? row.results
                                                      : row.listMaking;
        for (QWidget* w : row.controls)
            apply(w, s);
    }
    if (mode == TableMode::results) {
        setWinnerAwaited(true);  // a results table starts with its winner
        confirmButton->setEnabled(!horseNameEdit->text().isEmpty());
    }
    m_tableMode = mode;
    followTableModeInMenus();
    noteChange();
}

// The margin box is for the finishers after the winner: it is enabled once the winner is in.
void MainWindow::setWinnerAwaited(bool awaited)
{
    m_winnerAwaited = awaited;
    marginCombo->setEnabled(!awaited);
    noteChange();
}

// The steps both table modes take before the race name is known: the refusal when already in the
// mode, closing the runner list window, the program's folder as the table folder, and the input box.
// nullopt when refused; Cancel gives an empty name.
std::optional<QString> MainWindow::askRaceName(TableMode mode, const QString& alreadyMessage)
{
    if (m_tableMode == mode) {
        m_platform.notice(this, alreadyMessage, CheckTitle);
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

// An empty race name ends the mode change with a beep and a message; true then.
bool MainWindow::endsOnEmptyName(const QString& raceName, const QString& endMessage)
{
    if (!raceName.isEmpty())
        return false;
    m_platform.beep();
    m_platform.notice(this, endMessage, AppTitle);
    return true;
}

void MainWindow::startRaceCard()
{
    const auto raceName = askRaceName(TableMode::raceCard, QStringLiteral("既に出走表作成モードです"));
    if (!raceName)
        return;
    m_raceCardFileName = *raceName;
    if (endsOnEmptyName(*raceName, QStringLiteral("出走表作成を終了します")))
        return;
    tableNameBanner->setText(m_raceCardFileName);
    editorFrame->setCaption(QStringLiteral("出走表作成"));
    applyModeState(TableMode::raceCard);
}

void MainWindow::startResults()
{
    const auto raceName = askRaceName(TableMode::results, QStringLiteral("既に結果表作成モードです"));
    if (!raceName)
        return;
    m_resultsFileName = *raceName + QStringLiteral("結果");
    if (endsOnEmptyName(*raceName, QStringLiteral("結果表作成を終了します")))
        return;
    tableNameBanner->setText(m_resultsFileName);
    editorFrame->setCaption(QStringLiteral("結果表作成"));
    applyModeState(TableMode::results);
}

void MainWindow::startListMaking()
{
    tableNameBanner->setText(QStringLiteral("出走馬リスト作成(.csv)"));
    editorFrame->setCaption(QStringLiteral("リスト作成"));
    if (!m_runnerListWindow)
        m_runnerListWindow = new RunnerListWindow(m_platform, *this);
    m_runnerListWindow->openWindow();
    applyModeState(TableMode::listMaking);
}

void MainWindow::closeRunnerListWindow()
{
    if (m_runnerListWindow)
        m_runnerListWindow->hide();
}

void MainWindow::showSlots(int count)
{
    m_runnerCount = count;
    noteChange();
    for (int i = 12; i < RaceSlots::Count; ++i) {
        slotNameEdits[i]->setVisible(i < count);
        slotNumberLabels[i]->setVisible(i < count);
    }
}

// The fifth mark belongs with the other four: shown where the mark pickers are.
void MainWindow::showFifthMarkWithTheOthers()
{
    const bool marksShown = !markLists[0]->isHidden();
    markLists[4]->setVisible(marksShown);
    markLabels[4]->setVisible(marksShown);
}

void MainWindow::showTwelveRunners()
{
    markLists[4]->hide();
    markLabels[4]->setText(QString());  // twelve runners have four predictors
    markLabels[4]->hide();
    showSlots(12);
}

void MainWindow::showSixteenRunners()
{
    showFifthMarkWithTheOthers();
    showSlots(16);
}

void MainWindow::showEighteenRunners()
{
    showFifthMarkWithTheOthers();
    showSlots(18);
}

void MainWindow::resetTables()
{
    m_platform.beep();
    if (!m_platform.ask(this, QStringLiteral("表組を初期化しますか？"), QStringLiteral("確認 - ハルモナ"), Platform::Default::Yes))
        return;
    for (QLineEdit* name : slotNameEdits)
        name->setText(QString());
    m_raceSlots.clearRunners();
    timeEdit->setText(QString());
    finalThreeFEdit->setText(QString());
    setWinnerAwaited(true);
    showComboText(marginCombo, QString());
    noteChange();
}

void MainWindow::onSlotNameChanged(int index, const QString& text)
{
    m_raceSlots.setName(index + 1, toCore(text));
    noteChange();
}

EditorValues MainWindow::editorValues() const
{
    EditorValues v;
    for (const FieldBinding& binding : m_editor)
        v.record[binding.field] = toCore(shownText(binding.control));
    v.time = toCore(timeEdit->text());
    v.finalThreeF = toCore(finalThreeFEdit->text());
    v.points = toCore(pointsEdit->text());
    v.margin = toCore(marginCombo->currentText());
    return v;
}

void MainWindow::registerRunner()
{
    applyRegistration(registerEntry(editorValues(), m_raceSlots));
}

void MainWindow::confirmFinisherShown()
{
    applyRegistration(confirmFinisher(m_winnerAwaited, editorValues(), m_raceSlots));
}

void MainWindow::applyRegistration(const Expected<Registration, Refusal>& outcome)
{
    if (!outcome) {
        m_platform.notice(this, refusalMessage(outcome.error()), CheckTitle);
        return;
    }
    if (outcome->slot > 0)
        slotNameEdits[static_cast<size_t>(outcome->slot) - 1]->setText(horseNameEdit->text());
    else
        m_platform.notice(this, slotsFullMessage(outcome->kind), CheckTitle);
    if (outcome->kind == RegistrationKind::winner)
        setWinnerAwaited(false);
    if (outcome->kind != RegistrationKind::entry) {
        // Ready for the next finisher: a margin chosen anew, points 0 unless changed.
        showComboText(marginCombo, QString());
        pointsEdit->setText(QStringLiteral("0"));
    }
}

void MainWindow::writeTableFile()
{
    const auto text = tableText();
    if (!text)
        return;
    const std::string content = toCore(*text);
    const QString name = tableFileName();
    // A table file replaces an earlier table file of its name without a word; anything else, only when
    // the user says so.
    if (tableFileTarget(toCore(m_tableFolder), toCore(name)) == TableFileTarget::otherFile &&
        !m_platform.ask(this, replaceOtherFileQuestion(name, m_tableFolder), QStringLiteral("確認 - ハルモナ"),
                        Platform::Default::No))
        return;
    auto written = harmona::writeTableFile(toCore(m_tableFolder), toCore(name), content, m_fileOps);
    if (!written && written.error().file.otherLinks > 0) {
        if (!askToSplitLinks(written.error().file))
            return;
        written = harmona::writeTableFile(toCore(m_tableFolder), toCore(name), content, m_fileOps,
                                          {.splitHardLinks = true});
    }
    if (!written) {
        m_platform.stop(this, tableFileMessage(written.error(), name), AppTitle);
        return;
    }
    m_writtenRace = raceState();
    noteChange();
    m_platform.notice(this, writtenMessage(QStringLiteral("保存しました"), *written), CheckTitle);
    if (m_tableMode == TableMode::results)
        recordWrittenResults();
}

}  // namespace harmona
