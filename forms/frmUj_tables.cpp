// The race tables: table modes, runner counts, registration into the race slots and the table file.
#include "TableFile.h"
#include "frmDr.h"
#include "frmUj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

void frmUj::applyModeState(TableMode mode)
{
    struct Row {
        std::vector<QWidget*> controls;
        State idle, raceCard, results, listMaking;
    };
    // clang-format off
    const Row rows[] = {
        //                                                         Idle  RaceCard Results ListMaking
        {{Check1},                                                 H,    S,       H,      H},
        {{List2, List3, List4, List5, List6},                      S,    S,       H,      H},
        {{Label9, Label10, Label11, Label13, Label14},             S,    S,       H,      H},
        {{Label6[8]},                                              S,    S,       H,      H},
        {{Combo2},                                                 SE,   SE,      H,      D},
        {{Label6[7]},                                              S,    S,       H,      Keep},
        {{Combo4},                                                 HE,   H,       SD,     D},
        {{Label1},                                                 H,    H,       S,      Keep},
        {{Text1, Text2, Text3},                                    H,    H,       S,      H},
        {{Label20, Label3, Label21},                               H,    H,       S,      H},
        {{Text20},                                                 E,    E,       E,      D},
        {{Command8},                                               SD,   SE,      H,      SD},
        {{Command15},                                              H,    H,       S,      H},
        {{Command7},                                               S,    S,       Keep,   S},
        {{Command1},                                               E,    E,       D,      E},
        {{Command9},                                               D,    E,       E,      D},
    };
    // clang-format on
    for (const Row& row : rows) {
        const State s = mode == TableMode::Idle       ? row.idle
                        : mode == TableMode::RaceCard ? row.raceCard
                        : mode == TableMode::Results  ? row.results
                                                      : row.listMaking;
        for (QWidget* w : row.controls)
            apply(w, s);
    }
    if (mode == TableMode::Results)
        Command15->setEnabled(!Text16->text().isEmpty());
    m_tableMode = mode;
}

// The steps both table modes take before the race name is known: the refusal when already in the
// mode, closing the runner list window, the program's folder as working folder, and the input box.
// nullopt when refused; Cancel gives an empty name.
std::optional<QString> frmUj::askRaceName(TableMode mode, const QString& alreadyMessage)
{
    if (m_tableMode == mode) {
        m_platform.notice(this, alreadyMessage, CheckTitle);
        return std::nullopt;
    }
    // The table file goes into the program's folder; without it the mode would write it anywhere.
    QString failure;
    const QString folder = m_platform.programDirectory(&failure);
    if (!failure.isEmpty()) {
        m_platform.stop(this, failure, AppTitle);
        return std::nullopt;
    }
    closeRunnerListWindow();
    m_platform.setWorkingDirectory(folder);
    return m_platform.inputBox(this, QStringLiteral("レース名（ファイル名）を入力してください。"), AppTitle, QString(),
                               m_raceNameValidator)
        .value_or(QString());
}

// An empty race name ends the mode change with a beep and a message; true then.
bool frmUj::endsOnEmptyName(const QString& raceName, const QString& endMessage)
{
    if (!raceName.isEmpty())
        return false;
    m_platform.beep();
    m_platform.notice(this, endMessage, AppTitle);
    return true;
}

void frmUj::Command3_Click()
{
    const auto raceName = askRaceName(TableMode::RaceCard, QStringLiteral("既に出走表作成モードです"));
    if (!raceName)
        return;
    RaceCardPath = *raceName;
    if (endsOnEmptyName(*raceName, QStringLiteral("出走表作成を終了します")))
        return;
    Label16->setText(RaceCardPath);
    Frame2->setCaption(QStringLiteral("出走表作成"));
    applyModeState(TableMode::RaceCard);
}

void frmUj::Command13_Click()
{
    const auto raceName = askRaceName(TableMode::Results, QStringLiteral("既に結果表作成モードです"));
    if (!raceName)
        return;
    ResultsPath = *raceName + QStringLiteral("結果");
    if (endsOnEmptyName(*raceName, QStringLiteral("結果表作成を終了します")))
        return;
    Label16->setText(ResultsPath);
    Frame2->setCaption(QStringLiteral("結果表作成"));
    applyModeState(TableMode::Results);
}

void frmUj::Command14_Click()
{
    Label16->setText(QStringLiteral("出走馬リスト作成(.csv)"));
    Frame2->setCaption(QStringLiteral("リスト作成"));
    if (!m_frmDr)
        m_frmDr = new frmDr(m_platform, *this);
    m_frmDr->openWindow();
    applyModeState(TableMode::ListMaking);
}

void frmUj::closeRunnerListWindow()
{
    if (m_frmDr)
        m_frmDr->hide();
}

void frmUj::showSlots(int count)
{
    for (int i = 12; i < RaceSlots::Count; ++i) {
        Text22[i]->setVisible(i < count);
        Label8[i]->setVisible(i < count);
    }
}

// The fifth mark belongs with the other four: shown where the mark pickers are.
void frmUj::showFifthMarkWithTheOthers()
{
    const bool marksShown = !List2->isHidden();
    List6->setVisible(marksShown);
    Label14->setVisible(marksShown);
}

void frmUj::Command6_Click()
{
    List6->hide();
    Label14->setText(QString());  // twelve runners have four predictors
    Label14->hide();
    showSlots(12);
}

void frmUj::Command5_Click()
{
    showFifthMarkWithTheOthers();
    showSlots(16);
}

void frmUj::Command12_Click()
{
    showFifthMarkWithTheOthers();
    showSlots(18);
}

void frmUj::Command11_Click()
{
    m_platform.beep();
    if (!m_platform.ask(this, QStringLiteral("表組を初期化しますか？"), QStringLiteral("確認 - ハルモナ"), Platform::Default::Yes))
        return;
    for (QLineEdit* name : Text22)
        name->setText(QString());
    m_raceSlots.clearRows();
    Text1->setText(QString());
    Text2->setText(QString());
    Combo4->setEnabled(false);
    Combo4->setEditText(QString());
}

void frmUj::Text22_Change(int index, const QString& text)
{
    m_raceSlots.setName(index + 1, toCore(text));
}

EditorValues frmUj::editorValues() const
{
    EditorValues v;
    for (const FieldBinding& binding : m_editor)
        v.record[binding.field] = toCore(shownText(binding.control));
    v.time = toCore(Text1->text());
    v.finalThreeF = toCore(Text2->text());
    v.points = toCore(Text3->text());
    v.margin = toCore(Combo4->currentText());
    return v;
}

void frmUj::Command8_Click()
{
    applyRegistration(RegisterEntry(editorValues(), m_raceSlots));
}

void frmUj::Command15_Click()
{
    // A disabled margin box means the winner is still to come.
    applyRegistration(ConfirmFinisher(!Combo4->isEnabled(), editorValues(), m_raceSlots));
}

void frmUj::applyRegistration(const Expected<Registration>& outcome)
{
    if (!outcome) {
        m_platform.notice(this, fromCore(outcome.error()), CheckTitle);
        return;
    }
    if (outcome->slot > 0)
        Text22[static_cast<size_t>(outcome->slot) - 1]->setText(Text16->text());
    else
        m_platform.notice(this, fromCore(fullMessage(outcome->kind)), CheckTitle);
    if (outcome->kind == RegistrationKind::Winner)
        Combo4->setEnabled(true);
    if (outcome->kind != RegistrationKind::Entry) {
        // Ready for the next finisher: a margin chosen anew, points 0 unless changed.
        Combo4->setEditText(QString());
        Text3->setText(QStringLiteral("0"));
    }
}

void frmUj::Command9_Click()
{
    const bool results = m_tableMode == TableMode::Results;
    const std::string caption = toCore(Label16->text());
    const std::string content = results ? assembleResults(caption, toCore(Text2->text()), m_raceSlots)
                                        : assembleRaceCard(caption, m_raceSlots);
    const QString name = results ? ResultsPath : RaceCardPath;
    const auto written = writeTableFile(toCore(m_platform.workingDirectory()), toCore(name), content, m_fileOps);
    if (!written) {
        m_platform.stop(this, fromCore(written.error()), AppTitle);
        return;
    }
    m_platform.notice(this, QStringLiteral("保存しました"), CheckTitle);
}

}  // namespace harmona
