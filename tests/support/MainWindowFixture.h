#pragma once
// The main window on the offscreen platform, driven like a user through a scripted platform.
#include "forms/Fonts.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/main/MainWindow.h"
#include "forms/runners/RunnerListWindow.h"
#include "forms/Texts.h"
#include "tests/support/Controls.h"
#include "tests/support/FakePlatform.h"
#include "forms/widgets/CaptionFrame.h"
#include "forms/widgets/ShiftJisPlainTextEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace harmona::testing_support {

// A dialog's file types as "description pattern", in order.
inline QStringList fileTypes(const FileDialogSettings& s)
{
    QStringList out;
    for (const FileType& t : s.types)
        out << t.description + QLatin1Char(' ') + t.pattern;
    return out;
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>(platform);
        window->showAtStart();
    }
    void TearDown() override
    {
        EXPECT_TRUE(platform.scriptUsedUp()) << "the script expected a dialog that never came";
    }

    // The main window's controls, by the members that hold them.
    ControlsOf ui() const { return ControlsOf(*window); }
    QScrollBar* recordScrollBar() const { return ui().scrollBar("recordScrollBar"); }
    QListWidget* markList(int m) const { return ui().list("markLists", m); }
    NotifyingLabel* markLabel(int m) const { return ui().label("markLabels", m); }
    QLineEdit* slotName(int i) const { return ui().edit("slotNameEdits", i); }
    QList<QLineEdit*> slotNames() const
    {
        QList<QLineEdit*> all;
        for (int i = 0; i < RaceSlots::Count; ++i)
            all << slotName(i);
        return all;
    }
    // The runner list window's controls, once it has been opened.
    ControlsOf runnerUi() const { return ControlsOf(*window->runnerListWindow()); }

    const HorseRecord& record(int n) const { return window->horseTable().record(n); }
    std::string field(int n, HorseField f) const { return record(n)[f]; }

    // Replaces the text of a box the way a user does: select all, then type.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            typeText(box, text);
    }

    // Key presses that type the text one character at a time, as an input method commits it
    // (QTest's own key clicks know ASCII only).
    static void typeText(QWidget* box, const QString& text)
    {
        for (uint codePoint : text.toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier);
            QApplication::sendEvent(box, &release);
        }
    }
    static void type(QComboBox* combo, const QString& text) { type(combo->lineEdit(), text); }

    // Picks an item of a list the way a user does: a click on it.
    static void choose(QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void click(std::string_view role) const { click(ui().button(role)); }

    // A table mode entered as the user does: the button, then the race name typed in the input box.
    void enterRaceCard(const QString& race = QStringLiteral("レース"))
    {
        platform.answerInput(race);
        click("raceCardButton");
    }
    void enterResults(const QString& race = QStringLiteral("レース"))
    {
        platform.answerInput(race);
        click("resultsButton");
    }

    // Fills the editor's record with a complete horse. Where the mark lists are shown, each predictor's
    // mark of `marks` is chosen in turn (a blank: none chosen).
    void fillHorse(const QString& name, int record, const QString& marks = QStringLiteral("◎◎◎◎◎"))
    {
        recordScrollBar()->setValue(record);
        type(ui().edit("horseNameEdit"), name);
        type(ui().edit("ownerNameEdit"), QStringLiteral("やまだ"));
        type(ui().edit("sexAgeEdit"), QStringLiteral("牡５"));
        type(ui().edit("horseWeightEdit"), QStringLiteral("480"));
        type(ui().edit("winOddsEdit"), QStringLiteral("3.5"));
        type(ui().combo("jockeyCombo"), QStringLiteral("佐藤"));
        type(ui().combo("conditionCombo"), QStringLiteral("絶好"));
        if (markList(0)->isVisible()) {
            for (int m = 0; m < 5 && m < marks.size(); ++m) {
                if (marks[m] != QLatin1Char(' '))
                    choose(markList(m), marks.mid(m, 1));
            }
        }
    }

    // A winner with every field, both times and points, confirmed with 確定.
    void confirmWinner(const QString& name, int record)
    {
        fillHorse(name, record);
        type(ui().edit("timeEdit"), QStringLiteral("1.12.3"));
        type(ui().edit("finalThreeFEdit"), QStringLiteral("35.1"));
        type(ui().edit("pointsEdit"), QStringLiteral("10"));
        click("confirmButton");
    }

    QString lastMessage() const { return platform.messages.empty() ? QString() : platform.messages.back().text; }

    FakePlatform platform;
    std::unique_ptr<MainWindow> window;
};

}  // namespace harmona::testing_support
