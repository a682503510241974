#include "TempDir.h"
#include "Cp932.h"
#include "MainWindowFixture.h"
#include "NameSearch.h"
#include "frmDr.h"

#include <QCoreApplication>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class NameSearchTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (auto [record, name] : {std::pair{12, "ハルモナ"}, {40, "ハルモナ"}, {80, "スエ"}, {3, "ミツ"}}) {
            window->VScroll2->setValue(record);
            type(window->Text16, QString::fromUtf8(name));
        }
        window->VScroll2->setValue(1);
    }

    NameSearchDialog* openHorseSearch()
    {
        click(window->Command10);
        return window->searchDialog();
    }
    void search(NameSearchDialog* d, const QString& name)
    {
        d->Combo1->setEditText(name);
        click(d->Command1);
    }
    static void unload(NameSearchDialog* d)
    {
        click(d->Command2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QStringList history(NameSearchDialog* d)
    {
        QStringList out;
        for (int i = 0; i < d->Combo1->count(); ++i)
            out << d->Combo1->itemText(i);
        return out;
    }
};

}  // namespace

TEST_F(NameSearchTest, HorseSearchFindsTheFirstExactName)
{
    NameSearchDialog* d = openHorseSearch();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("検索 - ハルモナ"));
    EXPECT_EQ(d->size(), QSize(272, 99));
    EXPECT_EQ(d->Label1->text(), QStringLiteral("検索馬名"));
    EXPECT_TRUE(d->Command1->isDefault());

    search(d, QString());
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("馬名を入力して下さい！"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("ハルモナ"));
    EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
    for (const char* miss : {"ハルモナ ", "ﾊﾙﾓﾅ", "いない"}) {
        search(d, QString::fromUtf8(miss));
        EXPECT_EQ(platform.messages.back().text, QStringLiteral("該当する馬名がありません！"));
        EXPECT_EQ(platform.messages.back().title, QStringLiteral("検索結果"));
        EXPECT_EQ(platform.messages.back().icon, MessageIcon::Stop);
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_TRUE(history(d).isEmpty());
    EXPECT_EQ(window->horseCursor(), 1);

    search(d, QStringLiteral("ハルモナ"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(window->horseCursor(), 12);
    EXPECT_EQ(window->VScroll2->value(), 12);
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 12/ 80"));
    EXPECT_EQ(window->Text16->text(), QStringLiteral("ハルモナ"));

    click(window->Command10);  // shown again with its text and history
    EXPECT_EQ(d->Combo1->currentText(), QStringLiteral("ハルモナ"));
    click(d->Command1);
    EXPECT_EQ(window->horseCursor(), 12);
    click(window->Command10);
    d->Combo1->setEditText(QStringLiteral("スエ"));
    QTest::keyClick(d->Combo1->lineEdit(), Qt::Key_Return);  // Enter presses 検索
    EXPECT_EQ(window->Label7->text(), QStringLiteral(" 80/ 80"));
    EXPECT_FALSE(d->isVisible());
    click(window->Command10);
    search(d, QStringLiteral("ハルモナ"));
    EXPECT_EQ(history(d), QStringList({"ハルモナ", "ハルモナ", "スエ", "ハルモナ"}));
}

TEST_F(NameSearchTest, FindingTheRecordShownChangesNothing)
{
    window->VScroll2->setValue(3);
    type(window->Text18, QStringLiteral("牝４"));
    type(window->Combo3, QStringLiteral("60"));
    enterRaceCard();
    click(window->Check1);
    const HorseTable before = window->horseTable();

    NameSearchDialog* d = openHorseSearch();
    search(d, QStringLiteral("ミツ"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(window->horseTable(), before);
    EXPECT_TRUE(window->Check1->isChecked());  // the scroll bar did not move
    EXPECT_EQ(window->Combo3->currentText(), QStringLiteral("60"));

    // Moving there from elsewhere unticks "All --" and keeps the weight as stored.
    window->VScroll2->setValue(12);
    click(window->Check1);
    click(window->Command10);
    search(d, QStringLiteral("ミツ"));
    EXPECT_FALSE(window->Check1->isChecked());
    EXPECT_EQ(window->Combo3->currentText(), QStringLiteral("60"));
    EXPECT_EQ(window->horseTable().record(3), before.record(3));
}

TEST_F(NameSearchTest, CancelUnloadsAndEscapeDoesNothingInTheHorseSearch)
{
    NameSearchDialog* d = openHorseSearch();
    search(d, QStringLiteral("スエ"));
    click(window->Command10);
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    unload(d);
    EXPECT_EQ(window->searchDialog(), nullptr);
    NameSearchDialog* again = openHorseSearch();
    EXPECT_TRUE(again->Combo1->currentText().isEmpty());
    EXPECT_TRUE(history(again).isEmpty());
}

TEST_F(NameSearchTest, RunnerSearchShowsTheRunnerAndReopensItsWindow)
{
    TempDir dir;
    std::string list = "\"o\",\"h2\",\"h3\"\r\n";
    for (int r = 1; r <= 30; ++r) {
        list += "\"走" + std::to_string(r) + "\"";
        for (int c = 2; c <= 13; ++c)
            list += ",\"\"";
        list += "\r\n";
    }
    TempDir::write(dir.file("list.rq"), *toCp932(list));
    click(window->Command14);
    frmDr* dr = window->runnerListWindow();
    platform.answerOpen(QString::fromStdString(dir.file("list.rq")));
    click(dr->Command19);
    dr->VScroll1->setValue(5);
    type(dr->Text4, QStringLiteral("直した名"));

    click(dr->Command16);
    NameSearchDialog* d = dr->searchDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Label1->text(), QStringLiteral("検索する馬名"));
    EXPECT_EQ(d->size(), QSize(263, 80));
    search(d, QStringLiteral("走5"));
    EXPECT_EQ(platform.messages.back().text, QStringLiteral("該当する馬名がありません！"));
    click(dr->Command1);  // the runner list window closes; the search stays
    ASSERT_FALSE(dr->isVisible());
    search(d, QStringLiteral("直した名"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(dr->isVisible());
    EXPECT_EQ(dr->Label12->text(), QStringLiteral(" 5/ 30"));
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("直した名"));

    dr->VScroll1->setValue(1);
    click(dr->Command16);
    search(d, QStringLiteral("走30"));
    EXPECT_EQ(dr->runnerCursor(), 30);
    EXPECT_EQ(dr->VScroll1->value(), 30);
    EXPECT_EQ(dr->Text4->text(), QStringLiteral("走30"));

    click(dr->Command16);
    QTest::keyClick(d, Qt::Key_Escape);  // presses キャンセル here
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dr->searchDialog(), nullptr);
}
