#include "app/Startup.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SexAgeCases.h"
#include "core/text/Cp932.h"
#include "forms/Faces.h"
#include "forms/help/GuideWindow.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/publish/PreviewWindow.h"
#include "forms/runners/RunnerSearchDialog.h"
#include "forms/runners/RunnerListWindow.h"
#include "forms/history/ScoreboardWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

const QColor magenta(0xFF, 0x00, 0xFF);
const QColor black(0, 0, 0);

QColor textColour(QLineEdit* box) { return box->palette().color(QPalette::Text); }

QStringList items(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

}  // namespace

// Windows' own colours grey a list's choice out to near white when the list has not the focus: on the
// program's palette the chosen mark stays in the colour of a choice, whatever the system's palette.
TEST_F(MainWindowTest, TheChosenMarkStaysPlainWithoutTheFocus)
{
    const QPalette usual = QApplication::palette();
    QPalette windows = usual;
    windows.setColor(QPalette::Inactive, QPalette::Highlight, QColor(245, 245, 245));
    windows.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(programPalette(windows));
    enterRaceCard();
    choose(markList(0), QStringLiteral("○"));
    ui().edit("horseNameEdit")->setFocus();
    ASSERT_FALSE(markList(0)->hasFocus());
    // Another window takes the focus too, as the runner list or a search does: the whole window then
    // draws as it does without the focus.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(window->isActiveWindow());
    const QImage list = markList(0)->grab().toImage();
    const QRect chosen = markList(0)->visualItemRect(markList(0)->currentItem());
    const QColor shown = list.pixelColor(chosen.right() - 2, chosen.center().y());
    QApplication::setPalette(usual);
    EXPECT_EQ(shown, QApplication::palette().color(QPalette::Active, QPalette::Highlight)) << shown.name().toStdString();
}

// The focus begins where the Tab order begins: a name typed at once lands in the horse-name box.
TEST_F(MainWindowTest, TheFocusStartsInTheHorseNameBox)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), ui().edit("horseNameEdit"));
    typeText(QApplication::focusWidget(), QStringLiteral("ハルカゼ"));
    EXPECT_EQ(field(1, HorseField::horseName), "ハルカゼ");
}

TEST_F(MainWindowTest, StartsEmptyOnRecordOneInTheIdleState)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("★Karvona★　- ハルモナ"));
    // The face as it was drawn, with the menu bar above it.
    EXPECT_EQ(ui().get("face")->size(), QSize(506, 455));
    EXPECT_EQ(ui().get("face")->pos(), QPoint(0, ui().get("mainMenu")->height()));
    EXPECT_EQ(window->size(), QSize(506, 455 + ui().get("mainMenu")->height()));
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 1/ 80"));
    EXPECT_EQ(window->horseCursor(), 1);
    EXPECT_EQ(textColour(ui().edit("sexAgeEdit")), black);
    for (QLineEdit* box : {ui().edit("horseNameEdit"), ui().edit("ownerNameEdit"), ui().edit("sexAgeEdit"), ui().edit("horseWeightEdit"), ui().edit("winOddsEdit")})
        EXPECT_TRUE(box->text().isEmpty());
    for (QComboBox* combo : {ui().combo("jockeyCombo"), ui().combo("conditionCombo"), ui().combo("burdenWeightCombo"), ui().combo("marginCombo")})
        EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_EQ(window->horseTable(), HorseTable{});

    // Idle: marks and condition shown, results fields hidden, 登録 and CHANGE disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{markList(0), markList(4), markLabel(0), markLabel(4),
                                                      ui().combo("conditionCombo"), ui().button("registerButton"), ui().button("clearButton")})
        EXPECT_TRUE(w->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{ui().check("allDashesCheck"), ui().combo("marginCombo"), ui().caption("marginCaption"), ui().edit("timeEdit"),
                                                      ui().edit("finalThreeFEdit"), ui().edit("pointsEdit"), ui().caption("timeCaption"), ui().caption("pointsCaption"),
                                                      ui().caption("finalThreeFCaption"), ui().button("confirmButton")})
        EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(ui().button("registerButton")->isEnabled());
    EXPECT_FALSE(ui().button("writeTableButton")->isEnabled());
    EXPECT_TRUE(ui().button("saveButton")->isEnabled());
    EXPECT_TRUE(ui().label("tableNameBanner")->text().isEmpty());
    for (QLineEdit* slot : slotNames())
        EXPECT_TRUE(slot->isVisible());
}

// The start makes what the first frame shows and nothing else: every face comes drawn from the build, and
// the windows of the menus, the race history and the browser's folder wait until they are asked for.
TEST_F(MainWindowTest, TheStartMakesOnlyWhatTheFirstFrameShows)
{
    const QStringList temporary = QDir::temp().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const int drawn = faces::facesDrawn();
    MainWindow another(platform);
    another.showAtStart();
    another.grab();
    EXPECT_EQ(faces::facesDrawn(), drawn);
    EXPECT_EQ(another.findChild<PreviewWindow*>(), nullptr);
    EXPECT_EQ(another.findChild<GuideWindow*>(), nullptr);
    EXPECT_EQ(another.findChild<ScoreboardWindow*>(), nullptr);
    EXPECT_EQ(another.runnerListWindow(), nullptr);
    EXPECT_EQ(QDir::temp().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), temporary);
    EXPECT_TRUE(platform.messages.empty());  // nothing opened that could have failed

    // The runner list window's faces come from the build as well.
    click(ControlsOf(another).button("listMakingButton"));
    ASSERT_NE(another.runnerListWindow(), nullptr);
    another.runnerListWindow()->grab();
    EXPECT_EQ(faces::facesDrawn(), drawn);
}

TEST_F(MainWindowTest, ControlsSitAtTheirPlaces)
{
    struct Case {
        QWidget* control;
        QRect pixels;
    };
    const Case cases[] = {
        {ui().get<CaptionFrame>("editorFrame"), QRect(8, 53, 337, 300)},   {ui().edit("horseNameEdit"), QRect(40, 24, 129, 18)},
        {recordScrollBar(), QRect(264, 88, 57, 41)}, {markList(2), QRect(128, 184, 25, 64)},
        {markLabel(3), QRect(176, 256, 25, 16)}, {ui().button("registerButton"), QRect(272, 192, 57, 25)},
        {slotName(17), QRect(368, 424, 127, 18)}, {ui().button("exitButton"), QRect(0, 0, 81, 25)},
        {ui().get("exitButtonBox"), QRect(16, 49, 83, 27)},  {ui().button("twelveRunnersButton"), QRect(48, 0, 42, 25)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.control->geometry(), c.pixels) << c.control->accessibleName().toStdString();
    EXPECT_EQ(ui().combo("marginCombo")->geometry(), ui().combo("conditionCombo")->geometry());
    EXPECT_EQ(ui().button("confirmButton")->geometry(), ui().button("registerButton")->geometry());
    EXPECT_EQ(ui().caption("slotNumberLabels", 8)->x(), 357);
    EXPECT_EQ(ui().caption("slotNumberLabels", 9)->x(), 352);
}

TEST_F(MainWindowTest, PresetListsAndCaptions)
{
    QStringList weights;
    for (int w = 48; w <= 69; ++w)
        weights << QString::number(w);
    EXPECT_EQ(items(ui().combo("burdenWeightCombo")), weights);
    EXPECT_EQ(items(ui().combo("conditionCombo")), QStringList({"踏込", "絶好", "好勝", "のん", "イレ", "まず", "勝負", "一番", " //"}));
    EXPECT_EQ(items(ui().combo("marginCombo")),
              QStringList({"ハナ", "アタマ", "クビ", "1/4", "1/2", "3/4", "１", "１ 1/4", "１ 1/2", "１ 3/4", "２",
                           "２ 1/4", "２ 1/2", "２ 3/4", "３", "３ 1/2", "４", "５", "６", "７", "８", "９", "１０",
                           "大差"}));
    QStringList jockeys = items(ui().combo("jockeyCombo"));
    ASSERT_EQ(jockeys.size(), 42);
    EXPECT_EQ(jockeys.filter(QRegularExpression(QStringLiteral("^\\p{Han}+$"))).size(), 38);
    EXPECT_EQ(jockeys.filter(QRegularExpression(QStringLiteral("^\\p{Katakana}+$"))).size(), 4);
    EXPECT_EQ(jockeys.removeDuplicates(), 0);
    for (QListWidget* list : {markList(0), markList(1), markList(2), markList(3), markList(4)}) {
        ASSERT_EQ(list->count(), 5);
        EXPECT_EQ(list->item(4)->text(), QStringLiteral("－"));
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("◎"));
    }
    QStringList captions;
    for (int i = 0; i < 9; ++i)
        captions << ui().caption("fieldCaptions", i)->text();
    EXPECT_EQ(captions, QStringList({"馬名", "馬主", "性齢", "馬重", "単勝", "斤量", "騎手", "調子", "印"}));
    EXPECT_EQ(ui().button("clearButton")->toolTip(), QStringLiteral("クリアー"));
    EXPECT_EQ(ui().button("searchButton")->toolTip(), QStringLiteral("検索"));
    EXPECT_EQ(ui().button("openButton")->toolTip(), QStringLiteral("開く"));
    EXPECT_EQ(ui().button("saveButton")->toolTip(), QStringLiteral("保存"));
    EXPECT_EQ(ui().button("writeTableButton")->accessibleName(), QStringLiteral("CHANGE"));
    EXPECT_EQ(ui().check("allDashesCheck")->text(), QStringLiteral("All --"));
}

TEST_F(MainWindowTest, TypingStoresEveryFieldIntoTheRecordShown)
{
    recordScrollBar()->setValue(3);
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    type(ui().edit("ownerNameEdit"), QStringLiteral("やまだ"));
    type(ui().edit("horseWeightEdit"), QStringLiteral("480"));
    type(ui().edit("winOddsEdit"), QStringLiteral("3.5"));
    type(ui().combo("burdenWeightCombo"), QStringLiteral("70"));  // not in the list: stored as typed
    type(ui().combo("jockeyCombo"), QStringLiteral("よしだ"));
    type(ui().combo("conditionCombo"), QStringLiteral("絶"));  // no completion to "絶好"
    EXPECT_EQ(field(3, HorseField::horseName), "ハルモナ");
    EXPECT_EQ(field(3, HorseField::ownerName), "やまだ");
    EXPECT_EQ(field(3, HorseField::horseWeight), "480");
    EXPECT_EQ(field(3, HorseField::winOdds), "3.5");
    EXPECT_EQ(field(3, HorseField::burdenWeight), "70");
    EXPECT_EQ(field(3, HorseField::jockey), "よしだ");
    EXPECT_EQ(field(3, HorseField::condition), "絶");
    ui().combo("conditionCombo")->setCurrentIndex(1);  // a choice from the list
    EXPECT_EQ(field(3, HorseField::condition), "絶好");
    EXPECT_EQ(record(1), HorseRecord{});
}

// Typing a sex-age applies the rule: the weight stored beside it and the colour of the box. The cases
// follow one another, so each also changes what the one before left.
TEST_F(MainWindowTest, SexAgeRuleSetsWeightAndColour)
{
    for (const auto& c : sexAgeCases) {
        type(ui().edit("sexAgeEdit"), QString::fromUtf8(c.sexAge));
        EXPECT_EQ(ui().combo("burdenWeightCombo")->currentText(), QString::fromUtf8(c.weight)) << c.sexAge;
        EXPECT_EQ(field(1, HorseField::burdenWeight), c.weight) << c.sexAge;
        EXPECT_EQ(field(1, HorseField::sexAge), c.sexAge);
        EXPECT_EQ(textColour(ui().edit("sexAgeEdit")), c.magenta ? magenta : black) << c.sexAge;
    }
}

TEST_F(MainWindowTest, ShowingARecordNeverChangesIt)
{
    // Record 2: a mare of four whose weight the user then changed to 60.
    recordScrollBar()->setValue(2);
    type(ui().edit("sexAgeEdit"), QStringLiteral("牝４"));
    type(ui().combo("burdenWeightCombo"), QStringLiteral("60"));
    // Record 3: another sex-age.
    recordScrollBar()->setValue(3);
    type(ui().edit("sexAgeEdit"), QStringLiteral("牡５"));
    EXPECT_EQ(field(3, HorseField::burdenWeight), "57");

    recordScrollBar()->setValue(2);
    EXPECT_EQ(ui().combo("burdenWeightCombo")->currentText(), QStringLiteral("60"));
    EXPECT_EQ(field(2, HorseField::burdenWeight), "60");
    EXPECT_EQ(textColour(ui().edit("sexAgeEdit")), magenta);  // the colour follows loads too
    recordScrollBar()->setValue(4);
    EXPECT_EQ(textColour(ui().edit("sexAgeEdit")), black);
    EXPECT_EQ(record(4), HorseRecord{});
}

TEST_F(MainWindowTest, MarkPickersAndAllDashes)
{
    choose(markList(2), QStringLiteral("◎"));
    EXPECT_EQ(markLabel(2)->text(), QStringLiteral("◎"));
    EXPECT_EQ(field(1, HorseField::mark3), "◎");
    choose(markList(4), QStringLiteral("－"));
    EXPECT_EQ(field(1, HorseField::mark5), "－");

    enterRaceCard();  // only the race card mode shows "All --"
    click(ui().check("allDashesCheck"));
    for (HorseField f : {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4, HorseField::mark5})
        EXPECT_EQ(field(1, f), "－");
    click(ui().check("allDashesCheck"));
    for (HorseField f : {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4, HorseField::mark5})
        EXPECT_EQ(field(1, f), "");
}

TEST_F(MainWindowTest, MovingWithAllDashesTickedKeepsTheMarksOfTheRecordNowShown)
{
    recordScrollBar()->setValue(2);
    choose(markList(0), QStringLiteral("◎"));
    choose(markList(1), QStringLiteral("▲"));
    recordScrollBar()->setValue(1);
    enterRaceCard();
    click(ui().check("allDashesCheck"));
    ASSERT_TRUE(ui().check("allDashesCheck")->isChecked());

    recordScrollBar()->setValue(2);
    EXPECT_FALSE(ui().check("allDashesCheck")->isChecked());
    EXPECT_EQ(markLabel(0)->text(), QStringLiteral("◎"));
    EXPECT_EQ(field(2, HorseField::mark1), "◎");
    EXPECT_EQ(field(2, HorseField::mark2), "▲");
    EXPECT_EQ(field(1, HorseField::mark1), "－");  // the record left keeps what the tick gave it
}

TEST_F(MainWindowTest, ClearEmptiesTheRecordShownAndTheResultFieldsButTheTimes)
{
    recordScrollBar()->setValue(5);
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    type(ui().edit("ownerNameEdit"), QStringLiteral("やまだ"));
    type(ui().edit("sexAgeEdit"), QStringLiteral("牝４"));
    type(ui().edit("horseWeightEdit"), QStringLiteral("480"));
    type(ui().edit("winOddsEdit"), QStringLiteral("3.5"));
    type(ui().combo("jockeyCombo"), QStringLiteral("佐藤"));
    type(ui().combo("conditionCombo"), QStringLiteral("絶好"));
    choose(markList(0), QStringLiteral("◎"));
    ui().edit("timeEdit")->setText(QStringLiteral("1.12.3"));
    ui().edit("finalThreeFEdit")->setText(QStringLiteral("35.1"));
    ui().edit("pointsEdit")->setText(QStringLiteral("10"));
    ui().combo("marginCombo")->setEditText(QStringLiteral("クビ"));
    ASSERT_TRUE(ui().button("confirmButton")->isEnabled());

    click("clearButton");
    EXPECT_EQ(record(5), HorseRecord{});
    EXPECT_TRUE(ui().edit("pointsEdit")->text().isEmpty());
    EXPECT_TRUE(ui().combo("marginCombo")->currentText().isEmpty());
    EXPECT_EQ(ui().edit("timeEdit")->text(), QStringLiteral("1.12.3"));
    EXPECT_EQ(ui().edit("finalThreeFEdit")->text(), QStringLiteral("35.1"));
    EXPECT_FALSE(ui().button("confirmButton")->isEnabled());
    EXPECT_EQ(textColour(ui().edit("sexAgeEdit")), black);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainWindowTest, HorseNameEnablesTheConfirmButton)
{
    EXPECT_FALSE(ui().button("confirmButton")->isEnabled());
    type(ui().edit("horseNameEdit"), QStringLiteral("ア"));
    EXPECT_TRUE(ui().button("confirmButton")->isEnabled());
    type(ui().edit("horseNameEdit"), QString());
    EXPECT_FALSE(ui().button("confirmButton")->isEnabled());
}

TEST_F(MainWindowTest, NavigationStopsAtBothEnds)
{
    recordScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 1/ 80"));
    recordScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 2/ 80"));
    recordScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 3/ 80"));
    recordScrollBar()->setValue(80);
    recordScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 80/ 80"));
    EXPECT_EQ(window->horseCursor(), 80);
}

TEST_F(MainWindowTest, RefusesCharactersShiftJisCannotHold)
{
    type(ui().edit("horseNameEdit"), QStringLiteral("ハル"));
    typeText(ui().edit("horseNameEdit"), QStringLiteral("😀"));
    ui().edit("horseNameEdit")->insert(QStringLiteral("한"));  // as a paste does
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハル"));
    EXPECT_EQ(field(1, HorseField::horseName), "ハル");
    EXPECT_GE(platform.beeps, 2);
    typeText(ui().combo("jockeyCombo")->lineEdit(), QStringLiteral("😀"));
    EXPECT_TRUE(ui().combo("jockeyCombo")->currentText().isEmpty());
}

// A box holds the longest field its file holds and not a character more: one more typed, or a paste that
// would go past it, is refused whole with a beep.
TEST_F(MainWindowTest, BoxesStopAtTheFieldLimitWithABeep)
{
    QLineEdit* box = ui().edit("horseNameEdit");
    const QString almost(static_cast<qsizetype>(MaxFieldCharacters) - 1, QChar(u'ア'));
    box->setText(almost);
    box->setFocus();
    box->end(false);
    typeText(box, QStringLiteral("イ"));
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(MaxFieldCharacters));
    const int beeps = platform.beeps;
    typeText(box, QStringLiteral("ウ"));
    EXPECT_EQ(platform.beeps, beeps + 1);
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(MaxFieldCharacters));

    box->setText(QStringLiteral("短い"));
    box->end(false);
    box->insert(QString(static_cast<qsizetype>(MaxFieldCharacters), QChar(u'x')));  // as a paste does
    EXPECT_EQ(platform.beeps, beeps + 2);
    EXPECT_EQ(box->text(), QStringLiteral("短い"));
    EXPECT_EQ(field(1, HorseField::horseName), "短い");
}

TEST_F(MainWindowTest, ExitAsksAfterABeepAndEndsOnYes)
{
    platform.answerMessage(MessageAnswer::No);
    click("exitButton");
    ASSERT_EQ(platform.events, QStringList({"beep", "message:ハルモナを終了しますか？"}));
    const ShownMessage& m = platform.messages.back();
    EXPECT_EQ(m.title, QStringLiteral("終了確認 - ハルモナ"));
    EXPECT_EQ(m.buttons, MessageButtons::YesNoDefaultYes);
    EXPECT_EQ(m.icon, MessageIcon::Question);
    EXPECT_FALSE(platform.quitCalled);

    platform.answerMessage(MessageAnswer::Yes);
    click("exitButton");
    EXPECT_TRUE(platform.quitCalled);
    window->close();  // ending closes the window without the closing question
    EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(MainWindowTest, ClosingAsksWithoutABeepAndNoKeepsRunning)
{
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    platform.answerMessage(MessageAnswer::No);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(platform.events, QStringList({"message:終了してよろしいですか ?"}));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("終了確認 - ハルモナ"));
    EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoDefaultYes);
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Question);
    EXPECT_EQ(field(1, HorseField::horseName), "ハルモナ");
    EXPECT_FALSE(platform.quitCalled);

    platform.answerMessage(MessageAnswer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(platform.quitCalled);
    EXPECT_EQ(platform.beeps, 0);
}

// Every box's Japanese input: whether it takes input-method text at all, and what a commit of kana
// leaves in it. Katakana boxes turn the hiragana they are given into katakana and keep kanji.
TEST_F(MainWindowTest, EachBoxFollowsItsInputMode)
{
    click("listMakingButton");
    RunnerListWindow* runnerWindow = window->runnerListWindow();
    ASSERT_NE(runnerWindow, nullptr);
    click("searchButton");
    ASSERT_NE(window->horseSearchDialog(), nullptr);
    enum Mode { Katakana, Hiragana, Off };
    const std::pair<QWidget*, Mode> boxes[] = {
        {ui().edit("horseNameEdit"), Katakana}, {ui().edit("ownerNameEdit"), Hiragana}, {ui().edit("sexAgeEdit"), Hiragana},
        {ui().combo("burdenWeightCombo")->lineEdit(), Off}, {ui().edit("horseWeightEdit"), Off}, {ui().combo("jockeyCombo")->lineEdit(), Hiragana},
        {ui().edit("winOddsEdit"), Off}, {ui().combo("marginCombo")->lineEdit(), Off}, {ui().edit("pointsEdit"), Off}, {ui().edit("timeEdit"), Off},
        {ui().edit("finalThreeFEdit"), Off}, {runnerUi().edit("horseNameEdit"), Katakana}, {runnerUi().edit("ownerNameEdit"), Hiragana}, {runnerUi().edit("sexAgeEdit"), Hiragana},
        {runnerUi().get<ShiftJisPlainTextEdit>("horseWeightEdit"), Off}, {ControlsOf(*window->horseSearchDialog()).combo("nameCombo")->lineEdit(), Katakana},
    };
    for (const auto& [box, mode] : boxes) {
        const std::string name = box->objectName().isEmpty() ? box->parentWidget()->objectName().toStdString()
                                                              : box->objectName().toStdString();
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(box, &query);
        EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), mode != Off) << name;
        if (mode == Off)
            continue;
        box->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("はる馬"));
        QApplication::sendEvent(box, &commit);
        const QString text = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box)->text() : QString();
        EXPECT_EQ(text, mode == Katakana ? QStringLiteral("ハル馬") : QStringLiteral("はる馬")) << name;
    }
}

namespace {

// The name of the control that holds `w`: `w` itself or the nearest control above it that has a name of
// its own (the line edit of a combo box is held by the combo box).
QString holderName(const QWidget* w)
{
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    return w ? w->objectName() : QStringLiteral("?");
}

// The controls the focus visits in `window`, from the control named first on, pressing Tab (or
// Shift+Tab) as many times as the names, each named by the control that holds the focus.
QStringList walk(QWidget* window, const QString& first, int presses, bool forward)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))  // focus events reach an active window only
        return {QStringLiteral("window not active")};
    window->findChild<QWidget*>(first)->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    for (int i = 0; i < presses; ++i) {
        visited << holderName(window->focusWidget());
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    return visited;
}

// Checks that Tab visits exactly `order` and goes round to its first control again, that Shift+Tab walks
// it back, and that no visible, enabled control that takes the focus is left out of it.
void expectTabOrder(QWidget* window, const QStringList& order, const char* what)
{
    QStringList forward = order;
    forward << order.first();
    EXPECT_EQ(walk(window, order.first(), static_cast<int>(forward.size()), true), forward) << what;
    QStringList backward = {order.first()};
    for (qsizetype i = order.size() - 1; i >= 0; --i)
        backward << order[i];
    EXPECT_EQ(walk(window, order.first(), static_cast<int>(backward.size()), false), backward) << what;

    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            EXPECT_TRUE(order.contains(holderName(w))) << what << ": Tab never reaches " << holderName(w).toStdString();
        }
    }
}

// The slot boxes from..to, by their names.
QStringList slotBoxes(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("Text22_%1").arg(i);
    return names;
}

}  // namespace

// Tab visits every visible, enabled control in the window's order, in every table mode, and Shift+Tab
// goes back the same way; the focus passing through the mark lists chooses no mark. The orders are the
// original controls' names: the editor as the user fills it in, the slots, saving and moving, then the
// rest as the window reads.
TEST_F(MainWindowTest, TabWalksTheWholeChainInEveryModeAndChangesNothing)
{
    HorseTable before = window->horseTable();
    const QStringList marks = {"List2", "List3", "List4", "List5", "List6"};
    const QStringList tableButtons = {"Command10", "Command4", "Command5", "Command6", "Command12",
                                      "Command3",  "Command13", "Command14", "Command11"};

    expectTabOrder(window.get(),
                   QStringList{"Text16", "Text17", "Text18", "Text19", "Text20", "Combo3", "Combo1", "Combo2"} + marks +
                       slotBoxes(0, 15) + QStringList{"Command1", "VScroll2", "Text22_16", "Text22_17", "Command7"} +
                       tableButtons + QStringList{"Command2"},
                   "idle");
    EXPECT_EQ(window->horseTable(), before);
    for (QListWidget* list : {markList(0), markList(4)})
        EXPECT_TRUE(list->selectedItems().isEmpty());

    enterRaceCard();
    expectTabOrder(window.get(),
                   QStringList{"Text16", "Text17", "Text18", "Text19", "Text20", "Combo3", "Combo1", "Combo2", "Check1"} +
                       marks + slotBoxes(0, 15) +
                       QStringList{"Command1", "VScroll2", "Text22_16", "Text22_17", "Command7", "Command8"} +
                       tableButtons + QStringList{"Command9", "Command2"},
                   "race card");
    EXPECT_EQ(window->horseTable(), before);

    enterResults();  // the margin waits for the winner, and 確定 for a horse name
    expectTabOrder(window.get(),
                   QStringList{"Text16", "Text17", "Text18", "Text19", "Text20", "Text3", "Combo3", "Combo1"} +
                       slotBoxes(0, 15) + QStringList{"VScroll2", "Text22_16", "Text22_17", "Text1", "Text2", "Command7"} +
                       tableButtons + QStringList{"Command9", "Command2"},
                   "results");
    EXPECT_EQ(window->horseTable(), before);

    // With a winner in and a horse named, the margin and 確定 take their places too.
    type(ui().edit("horseNameEdit"), QStringLiteral("ウィナー"));
    for (const char* role : {"ownerNameEdit", "sexAgeEdit", "horseWeightEdit", "winOddsEdit", "timeEdit",
                             "finalThreeFEdit", "pointsEdit"})
        type(ui().edit(role), QStringLiteral("1"));
    type(ui().combo("jockeyCombo"), QStringLiteral("佐藤"));
    click("confirmButton");
    ASSERT_EQ(slotName(0)->text(), QStringLiteral("ウィナー"));
    expectTabOrder(window.get(),
                   QStringList{"Text16", "Text17", "Text18", "Text19", "Text20", "Text3", "Combo3", "Combo1"} +
                       slotBoxes(0, 15) +
                       QStringList{"VScroll2", "Text22_16", "Text22_17", "Combo4", "Text1", "Text2", "Command7", "Command15"} +
                       tableButtons + QStringList{"Command9", "Command2"},
                   "results with a winner");
    click("clearButton");

    click("listMakingButton");
    expectTabOrder(window.get(),
                   QStringList{"Text16", "Text17", "Text18", "Text19", "Combo3", "Combo1"} + slotBoxes(0, 15) +
                       QStringList{"Command1", "VScroll2", "Text22_16", "Text22_17", "Command7"} + tableButtons +
                       QStringList{"Command2"},
                   "list making");
    expectTabOrder(window->runnerListWindow(),
                   {"Text4", "Text1", "Text12", "Text7", "VScroll1", "Command3", "Command19", "Command16", "Command1"},
                   "runner list window");

    click("searchButton");
    expectTabOrder(window->horseSearchDialog(), {"Combo1", "Command1", "Command2"}, "horse search");
    click(runnerUi().button("searchButton"));
    expectTabOrder(window->runnerListWindow()->runnerSearchDialog(), {"Combo1", "Command1", "Command2"},
                   "runner search");
}

// A mark is chosen by a key that moves the choice, as by a click; the focus alone chooses none.
TEST_F(MainWindowTest, MarkKeysChooseAndFocusDoesNot)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    markList(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field(1, HorseField::mark2), "");
    QTest::keyClick(markList(1), Qt::Key_Down);
    EXPECT_EQ(markLabel(1)->text(), markList(1)->selectedItems().value(0)->text());
    EXPECT_EQ(field(1, HorseField::mark2), markLabel(1)->text().toStdString());
    EXPECT_FALSE(markLabel(1)->text().isEmpty());
}

// A screen reader hears what a value label shows, with what it is as the description; the runner-count
// buttons say how many runners they set.
TEST_F(MainWindowTest, ScreenReadersReadTheValuesLabelsShow)
{
    choose(markList(0), QStringLiteral("◎"));
    click("listMakingButton");
    const std::tuple<QWidget*, QString, QString> labels[] = {
        {ui().label("recordCounter"), QStringLiteral(" 1/ 80"), QStringLiteral("レコード番号")},
        {ui().label("tableNameBanner"), QStringLiteral("出走馬リスト作成(.csv)"), QStringLiteral("表名")},
        {markLabel(0), QStringLiteral("◎"), QStringLiteral("印1")},
        {ui().label("noteLabel"), QString(), QStringLiteral("備考")},
        {runnerUi().label("runnerCounter"), QStringLiteral(" 1/ 30"), QStringLiteral("レコード番号")},
    };
    for (const auto& [label, value, role] : labels) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), value) << role.toStdString();
        EXPECT_EQ(a->text(QAccessible::Description), role) << role.toStdString();
    }
    for (const auto& [button, runners] : {std::pair{ui().button("sixteenRunnersButton"), "16"}, {ui().button("twelveRunnersButton"), "12"},
                                          {ui().button("eighteenRunnersButton"), "18"}})
        EXPECT_TRUE(button->accessibleName().contains(QString::fromLatin1(runners))) << runners;
}

// A desktop font setting that changes the application's font after the windows are up (as a platform
// theme does) leaves the windows' fonts as they were drawn.
TEST_F(MainWindowTest, WindowsKeepTheirFontsWhateverTheDesktopSets)
{
    click("listMakingButton");
    const QFont before = ui().edit("horseNameEdit")->font();
    const QFont appFont = QApplication::font();
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSize(12);
    QApplication::setFont(desktop);
    for (QWidget* w : std::initializer_list<QWidget*>{ui().edit("horseNameEdit"), ui().caption("fieldCaptions", 0), ui().caption("slotNumberLabels", 9),
                                                      ui().button("registerButton"), ui().combo("jockeyCombo"), markList(0),
                                                      runnerUi().edit("horseNameEdit")})
        EXPECT_EQ(w->font(), before) << w->objectName().toStdString();
    QApplication::setFont(appFont);
}

// The marks keep apart in their 12-pixel rows with the IPA font and with Noto Sans CJK alike.
TEST(MarkRows, MarksFitTheirRowsWithEitherFont)
{
    for (const QString& family : {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}) {
        if (!QFontDatabase::hasFamily(family))
            continue;  // only the fonts this machine has
        QFont font(family);
        font.setPointSize(9);
        const QFont rows = fontForRows(font, 12);
        EXPECT_LE(QFontMetrics(rows).tightBoundingRect(QStringLiteral("◎")).height(), 10) << family.toStdString();
        EXPECT_EQ(rows.family(), font.family());
    }
    QFont ipa(QStringLiteral("IPAPGothic"));
    ipa.setPointSize(9);
    if (QFontDatabase::hasFamily(ipa.family())) {
        EXPECT_EQ(fontForRows(ipa, 12), ipa);  // the font the windows were drawn with stays as it is
    }
}
