#include "MainWindowFixture.h"
#include "NameSearch.h"
#include "frmDr.h"

#include <QAccessible>
#include <QApplication>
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

TEST_F(MainWindowTest, StartsEmptyOnRecordOneInTheIdleState)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("★Karvona★　- ハルモナ"));
    EXPECT_EQ(window->size(), QSize(506, 455));
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 1/ 80"));
    EXPECT_EQ(window->horseCursor(), 1);
    EXPECT_EQ(textColour(window->Text18), black);
    for (QLineEdit* box : {window->Text16, window->Text17, window->Text18, window->Text19, window->Text20})
        EXPECT_TRUE(box->text().isEmpty());
    for (QComboBox* combo : {window->Combo1, window->Combo2, window->Combo3, window->Combo4})
        EXPECT_TRUE(combo->currentText().isEmpty());
    EXPECT_EQ(window->horseTable(), HorseTable{});

    // Idle: marks and condition shown, results fields hidden, 登録 and CHANGE disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{window->List2, window->List6, window->Label9, window->Label14,
                                                      window->Combo2, window->Command8, window->Command7})
        EXPECT_TRUE(w->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{window->Check1, window->Combo4, window->Label1, window->Text1,
                                                      window->Text2, window->Text3, window->Label20, window->Label21,
                                                      window->Label3, window->Command15})
        EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(window->Command8->isEnabled());
    EXPECT_FALSE(window->Command9->isEnabled());
    EXPECT_TRUE(window->Command1->isEnabled());
    EXPECT_TRUE(window->Label16->text().isEmpty());
    for (QLineEdit* slot : window->Text22)
        EXPECT_TRUE(slot->isVisible());
}

TEST_F(MainWindowTest, ControlsSitAtTheirPlaces)
{
    struct Case {
        QWidget* control;
        QRect pixels;
    };
    const Case cases[] = {
        {window->Frame2, QRect(8, 53, 337, 300)},   {window->Text16, QRect(40, 24, 129, 18)},
        {window->VScroll2, QRect(264, 88, 57, 41)}, {window->List4, QRect(128, 184, 25, 64)},
        {window->Label13, QRect(176, 256, 25, 16)}, {window->Command8, QRect(272, 192, 57, 25)},
        {window->Text22[17], QRect(368, 424, 127, 18)}, {window->Command2, QRect(0, 0, 81, 25)},
        {window->Picture2, QRect(16, 49, 83, 27)},  {window->Command6, QRect(48, 0, 42, 25)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.control->geometry(), c.pixels) << c.control->accessibleName().toStdString();
    EXPECT_EQ(window->Combo4->geometry(), window->Combo2->geometry());
    EXPECT_EQ(window->Command15->geometry(), window->Command8->geometry());
    EXPECT_EQ(window->Label8[8]->x(), 357);
    EXPECT_EQ(window->Label8[9]->x(), 352);
}

TEST_F(MainWindowTest, PresetListsAndCaptions)
{
    QStringList weights;
    for (int w = 48; w <= 69; ++w)
        weights << QString::number(w);
    EXPECT_EQ(items(window->Combo3), weights);
    EXPECT_EQ(items(window->Combo2), QStringList({"踏込", "絶好", "好勝", "のん", "イレ", "まず", "勝負", "一番", " //"}));
    EXPECT_EQ(items(window->Combo4),
              QStringList({"ハナ", "アタマ", "クビ", "1/4", "1/2", "3/4", "１", "１ 1/4", "１ 1/2", "１ 3/4", "２",
                           "２ 1/4", "２ 1/2", "２ 3/4", "３", "３ 1/2", "４", "５", "６", "７", "８", "９", "１０",
                           "大差"}));
    QStringList jockeys = items(window->Combo1);
    ASSERT_EQ(jockeys.size(), 42);
    EXPECT_EQ(jockeys.filter(QRegularExpression(QStringLiteral("^\\p{Han}+$"))).size(), 38);
    EXPECT_EQ(jockeys.filter(QRegularExpression(QStringLiteral("^\\p{Katakana}+$"))).size(), 4);
    EXPECT_EQ(jockeys.removeDuplicates(), 0);
    for (QListWidget* list : {window->List2, window->List3, window->List4, window->List5, window->List6}) {
        ASSERT_EQ(list->count(), 5);
        EXPECT_EQ(list->item(4)->text(), QStringLiteral("－"));
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("◎"));
    }
    QStringList captions;
    for (QLabel* l : window->Label6)
        captions << l->text();
    EXPECT_EQ(captions, QStringList({"馬名", "馬主", "性齢", "馬重", "単勝", "斤量", "騎手", "調子", "印"}));
    EXPECT_EQ(window->Command7->toolTip(), QStringLiteral("クリアー"));
    EXPECT_EQ(window->Command10->toolTip(), QStringLiteral("検索"));
    EXPECT_EQ(window->Command4->toolTip(), QStringLiteral("開く"));
    EXPECT_EQ(window->Command1->toolTip(), QStringLiteral("保存"));
    EXPECT_EQ(window->Command9->accessibleName(), QStringLiteral("CHANGE"));
    EXPECT_EQ(window->Check1->text(), QStringLiteral("All --"));
}

TEST_F(MainWindowTest, TypingStoresEveryFieldIntoTheRecordShown)
{
    window->VScroll2->setValue(3);
    type(window->Text16, QStringLiteral("ハルモナ"));
    type(window->Text17, QStringLiteral("やまだ"));
    type(window->Text19, QStringLiteral("480"));
    type(window->Text20, QStringLiteral("3.5"));
    type(window->Combo3, QStringLiteral("70"));  // not in the list: stored as typed
    type(window->Combo1, QStringLiteral("よしだ"));
    type(window->Combo2, QStringLiteral("絶"));  // no completion to "絶好"
    EXPECT_EQ(field(3, HorseField::horseName), "ハルモナ");
    EXPECT_EQ(field(3, HorseField::ownerName), "やまだ");
    EXPECT_EQ(field(3, HorseField::horseWeight), "480");
    EXPECT_EQ(field(3, HorseField::winOdds), "3.5");
    EXPECT_EQ(field(3, HorseField::burdenWeight), "70");
    EXPECT_EQ(field(3, HorseField::jockey), "よしだ");
    EXPECT_EQ(field(3, HorseField::condition), "絶");
    window->Combo2->setCurrentIndex(1);  // a choice from the list
    EXPECT_EQ(field(3, HorseField::condition), "絶好");
    EXPECT_EQ(record(1), HorseRecord{});
}

TEST_F(MainWindowTest, SexAgeRuleSetsWeightAndColour)
{
    struct Case {
        const char* sexAge;
        const char* weight;
        QColor colour;
    };
    const Case cases[] = {
        {"牝４", "53", magenta}, {"牝4", "57", black}, {"牡５", "57", black}, {"牡４", "55", black},
        {"牝７", "55", magenta}, {"", "", black},
    };
    for (const auto& c : cases) {
        type(window->Text18, QString::fromUtf8(c.sexAge));
        EXPECT_EQ(window->Combo3->currentText(), QString::fromUtf8(c.weight)) << c.sexAge;
        EXPECT_EQ(field(1, HorseField::burdenWeight), c.weight) << c.sexAge;
        EXPECT_EQ(field(1, HorseField::sexAge), c.sexAge);
        EXPECT_EQ(textColour(window->Text18), c.colour) << c.sexAge;
    }
}

TEST_F(MainWindowTest, ShowingARecordNeverChangesIt)
{
    // Record 2: a mare of four whose weight the user then changed to 60.
    window->VScroll2->setValue(2);
    type(window->Text18, QStringLiteral("牝４"));
    type(window->Combo3, QStringLiteral("60"));
    // Record 3: another sex-age.
    window->VScroll2->setValue(3);
    type(window->Text18, QStringLiteral("牡５"));
    EXPECT_EQ(field(3, HorseField::burdenWeight), "57");

    window->VScroll2->setValue(2);
    EXPECT_EQ(window->Combo3->currentText(), QStringLiteral("60"));
    EXPECT_EQ(field(2, HorseField::burdenWeight), "60");
    EXPECT_EQ(textColour(window->Text18), magenta);  // the colour follows loads too
    window->VScroll2->setValue(4);
    EXPECT_EQ(textColour(window->Text18), black);
    EXPECT_EQ(record(4), HorseRecord{});
}

TEST_F(MainWindowTest, MarkPickersAndAllDashes)
{
    choose(window->List4, QStringLiteral("◎"));
    EXPECT_EQ(window->Label11->text(), QStringLiteral("◎"));
    EXPECT_EQ(field(1, HorseField::mark3), "◎");
    choose(window->List6, QStringLiteral("－"));
    EXPECT_EQ(field(1, HorseField::mark5), "－");

    enterRaceCard();  // only the race card mode shows "All --"
    click(window->Check1);
    for (HorseField f : {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4, HorseField::mark5})
        EXPECT_EQ(field(1, f), "－");
    click(window->Check1);
    for (HorseField f : {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4, HorseField::mark5})
        EXPECT_EQ(field(1, f), "");
}

TEST_F(MainWindowTest, MovingWithAllDashesTickedKeepsTheMarksOfTheRecordNowShown)
{
    window->VScroll2->setValue(2);
    choose(window->List2, QStringLiteral("◎"));
    choose(window->List3, QStringLiteral("▲"));
    window->VScroll2->setValue(1);
    enterRaceCard();
    click(window->Check1);
    ASSERT_TRUE(window->Check1->isChecked());

    window->VScroll2->setValue(2);
    EXPECT_FALSE(window->Check1->isChecked());
    EXPECT_EQ(window->Label9->text(), QStringLiteral("◎"));
    EXPECT_EQ(field(2, HorseField::mark1), "◎");
    EXPECT_EQ(field(2, HorseField::mark2), "▲");
    EXPECT_EQ(field(1, HorseField::mark1), "－");  // the record left keeps what the tick gave it
}

TEST_F(MainWindowTest, ClearEmptiesTheRecordShownAndTheResultFieldsButTheTimes)
{
    window->VScroll2->setValue(5);
    type(window->Text16, QStringLiteral("ハルモナ"));
    type(window->Text17, QStringLiteral("やまだ"));
    type(window->Text18, QStringLiteral("牝４"));
    type(window->Text19, QStringLiteral("480"));
    type(window->Text20, QStringLiteral("3.5"));
    type(window->Combo1, QStringLiteral("佐藤"));
    type(window->Combo2, QStringLiteral("絶好"));
    choose(window->List2, QStringLiteral("◎"));
    window->Text1->setText(QStringLiteral("1.12.3"));
    window->Text2->setText(QStringLiteral("35.1"));
    window->Text3->setText(QStringLiteral("10"));
    window->Combo4->setEditText(QStringLiteral("クビ"));
    ASSERT_TRUE(window->Command15->isEnabled());

    click(window->Command7);
    EXPECT_EQ(record(5), HorseRecord{});
    EXPECT_TRUE(window->Text3->text().isEmpty());
    EXPECT_TRUE(window->Combo4->currentText().isEmpty());
    EXPECT_EQ(window->Text1->text(), QStringLiteral("1.12.3"));
    EXPECT_EQ(window->Text2->text(), QStringLiteral("35.1"));
    EXPECT_FALSE(window->Command15->isEnabled());
    EXPECT_EQ(textColour(window->Text18), black);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MainWindowTest, HorseNameEnablesTheConfirmButton)
{
    EXPECT_FALSE(window->Command15->isEnabled());
    type(window->Text16, QStringLiteral("ア"));
    EXPECT_TRUE(window->Command15->isEnabled());
    type(window->Text16, QString());
    EXPECT_FALSE(window->Command15->isEnabled());
}

TEST_F(MainWindowTest, NavigationStopsAtBothEnds)
{
    window->VScroll2->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 1/ 80"));
    window->VScroll2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 2/ 80"));
    window->VScroll2->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 3/ 80"));
    window->VScroll2->setValue(80);
    window->VScroll2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 80/ 80"));
    EXPECT_EQ(window->horseCursor(), 80);
}

TEST_F(MainWindowTest, RefusesCharactersShiftJisCannotHold)
{
    type(window->Text16, QStringLiteral("ハル"));
    typeText(window->Text16, QStringLiteral("😀"));
    window->Text16->insert(QStringLiteral("한"));  // as a paste does
    EXPECT_EQ(window->Text16->text(), QStringLiteral("ハル"));
    EXPECT_EQ(field(1, HorseField::horseName), "ハル");
    EXPECT_GE(platform.beeps, 2);
    typeText(window->Combo1->lineEdit(), QStringLiteral("😀"));
    EXPECT_TRUE(window->Combo1->currentText().isEmpty());
}

TEST_F(MainWindowTest, ExitAsksAfterABeepAndEndsOnYes)
{
    platform.answerMessage(MessageAnswer::No);
    click(window->Command2);
    ASSERT_EQ(platform.events, QStringList({"beep", "message:ハルモナを終了しますか？"}));
    const ShownMessage& m = platform.messages.back();
    EXPECT_EQ(m.title, QStringLiteral("終了確認 - ハルモナ"));
    EXPECT_EQ(m.buttons, MessageButtons::YesNoDefaultYes);
    EXPECT_EQ(m.icon, MessageIcon::Question);
    EXPECT_FALSE(platform.quitCalled);

    platform.answerMessage(MessageAnswer::Yes);
    click(window->Command2);
    EXPECT_TRUE(platform.quitCalled);
    window->close();  // ending closes the window without the closing question
    EXPECT_EQ(platform.messages.size(), 2u);
}

TEST_F(MainWindowTest, ClosingAsksWithoutABeepAndNoKeepsRunning)
{
    type(window->Text16, QStringLiteral("ハルモナ"));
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
    click(window->Command14);
    frmDr* dr = window->runnerListWindow();
    ASSERT_NE(dr, nullptr);
    click(window->Command10);
    ASSERT_NE(window->searchDialog(), nullptr);
    enum Mode { Katakana, Hiragana, Off };
    const std::pair<QWidget*, Mode> boxes[] = {
        {window->Text16, Katakana}, {window->Text17, Hiragana}, {window->Text18, Hiragana},
        {window->Combo3->lineEdit(), Off}, {window->Text19, Off}, {window->Combo1->lineEdit(), Hiragana},
        {window->Text20, Off}, {window->Combo4->lineEdit(), Off}, {window->Text3, Off}, {window->Text1, Off},
        {window->Text2, Off}, {dr->Text4, Katakana}, {dr->Text1, Hiragana}, {dr->Text12, Hiragana},
        {dr->Text7, Off}, {window->searchDialog()->Combo1->lineEdit(), Katakana},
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

// The controls the focus visits from the first control of `chain` on, pressing Tab (or Shift+Tab)
// once more than the chain is long, each named by the chain entry that holds it.
QStringList walk(const QList<QWidget*>& chain, bool forward)
{
    QWidget* window = chain.first()->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))  // focus events reach an active window only
        return {QStringLiteral("window not active")};
    chain.first()->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i <= chain.size(); ++i) {
        QWidget* focused = window->focusWidget();
        QString name = QStringLiteral("?");
        for (QWidget* w : chain) {
            if (w == focused || w->isAncestorOf(focused))
                name = w->objectName();
        }
        visited << name;
        QTest::keyClick(focused, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    return visited;
}

// What Tab should visit: the chain's controls that can take the focus now, round to the first again.
QStringList expectedWalk(const QList<QWidget*>& chain, bool forward)
{
    QStringList names;
    for (QWidget* w : chain) {
        if (w->isVisible() && w->isEnabled())
            names << w->objectName();
    }
    if (!forward)
        std::reverse(names.begin() + 1, names.end());
    QStringList expected = names;
    while (expected.size() <= chain.size())
        expected << names;
    return expected.mid(0, chain.size() + 1);
}

}  // namespace

// Tab visits every visible, enabled control in the window's order, in every table mode, and Shift+Tab
// goes back the same way; the focus passing through the mark lists chooses no mark.
TEST_F(MainWindowTest, TabWalksTheWholeChainInEveryModeAndChangesNothing)
{
    const QList<QWidget*>& chain = window->tabChain();
    ASSERT_EQ(chain.first(), window->Text16);
    const HorseTable before = window->horseTable();
    auto walkBothWays = [&](const char* mode) {
        EXPECT_EQ(walk(chain, true), expectedWalk(chain, true)) << mode;
        EXPECT_EQ(walk(chain, false), expectedWalk(chain, false)) << mode;
    };
    walkBothWays("idle");
    EXPECT_EQ(window->horseTable(), before);
    for (QListWidget* list : {window->List2, window->List6})
        EXPECT_TRUE(list->selectedItems().isEmpty());
    enterRaceCard();
    walkBothWays("race card");
    EXPECT_EQ(window->horseTable(), before);
    enterResults();
    walkBothWays("results");
    click(window->Command14);
    walkBothWays("list making");
    frmDr* dr = window->runnerListWindow();
    ASSERT_NE(dr, nullptr);
    EXPECT_EQ(walk(dr->tabChain(), true), expectedWalk(dr->tabChain(), true));
    EXPECT_EQ(walk(dr->tabChain(), false), expectedWalk(dr->tabChain(), false));
    click(window->Command10);
    const auto searchChain = window->searchDialog()->tabChain();
    EXPECT_EQ(walk(searchChain, true), expectedWalk(searchChain, true));
    EXPECT_EQ(window->horseTable(), before);
}

// A mark is chosen by a key that moves the choice, as by a click; the focus alone chooses none.
TEST_F(MainWindowTest, MarkKeysChooseAndFocusDoesNot)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->List3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field(1, HorseField::mark2), "");
    QTest::keyClick(window->List3, Qt::Key_Down);
    EXPECT_EQ(window->Label10->text(), window->List3->selectedItems().value(0)->text());
    EXPECT_EQ(field(1, HorseField::mark2), window->Label10->text().toStdString());
    EXPECT_FALSE(window->Label10->text().isEmpty());
}

// A screen reader hears what a value label shows, with what it is as the description; the runner-count
// buttons say how many runners they set.
TEST_F(MainWindowTest, ScreenReadersReadTheValuesLabelsShow)
{
    choose(window->List2, QStringLiteral("◎"));
    click(window->Command14);
    const std::tuple<QWidget*, QString, QString> labels[] = {
        {window->Label7, QStringLiteral(" 1/ 80"), QStringLiteral("レコード番号")},
        {window->Label16, QStringLiteral("出走馬リスト作成(.csv)"), QStringLiteral("表名")},
        {window->Label9, QStringLiteral("◎"), QStringLiteral("印1")},
        {window->Label15, QString(), QStringLiteral("備考")},
        {window->runnerListWindow()->Label12, QStringLiteral(" 1/ 30"), QStringLiteral("レコード番号")},
    };
    for (const auto& [label, value, role] : labels) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), value) << role.toStdString();
        EXPECT_EQ(a->text(QAccessible::Description), role) << role.toStdString();
    }
    for (const auto& [button, runners] : {std::pair{window->Command5, "16"}, {window->Command6, "12"},
                                          {window->Command12, "18"}})
        EXPECT_TRUE(button->accessibleName().contains(QString::fromLatin1(runners))) << runners;
}

// A desktop font setting that changes the application's font after the windows are up (as a platform
// theme does) leaves the windows' fonts as they were drawn.
TEST_F(MainWindowTest, WindowsKeepTheirFontsWhateverTheDesktopSets)
{
    click(window->Command14);
    const QFont before = window->Text16->font();
    const QFont appFont = QApplication::font();
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSize(12);
    QApplication::setFont(desktop);
    for (QWidget* w : std::initializer_list<QWidget*>{window->Text16, window->Label6[0], window->Label8[9],
                                                      window->Command8, window->Combo1, window->List2,
                                                      window->runnerListWindow()->Text4})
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
