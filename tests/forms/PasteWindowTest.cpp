// Pasting a race site's tables into the real main window, from what Chromium put on the clipboard when the
// test pages were copied: the paste window before anything changes, then the same table files as typing
// the same race by hand; the payouts into the payouts window; the marks as text; and every bad clipboard
// answered with a message that changes nothing.
#include "core/paste/EntriesPaste.h"
#include "core/paste/ResultsPaste.h"
#include "forms/CoreText.h"
#include "forms/history/PayoutsWindow.h"
#include "forms/paste/MarksDialog.h"
#include "forms/paste/PasteWindow.h"
#include "tests/support/ShownPasteWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

std::string copied(const std::string& name)
{
    return TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/" + name);
}

class PasteWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform.programDir = QString::fromStdString(dir.path());
    }

    // The clipboard as Chromium left it after a copy of a test page: its HTML and its text.
    void copyFromBrowser(const std::string& page)
    {
        platform.clipboardHtml = QString::fromStdString(copied(page + ".html"));
        platform.clipboardText = QString::fromStdString(copied(page + ".txt"));
    }
    void trigger(const char* action) const { window->findChild<QAction*>(QLatin1String(action))->trigger(); }

    PasteWindow* pasteWindow() const { return shownPasteWindow(*window); }
    ControlsOf paste() const { return ControlsOf(*pasteWindow()); }

    // What the page does not show, given for every horse, and 取り込む.
    void takeEntries()
    {
        ASSERT_NE(pasteWindow(), nullptr);
        type(paste().edit("ownerEdit"), QStringLiteral("やまだ"));
        type(paste().combo("conditionCombo"), QStringLiteral("絶好"));
        click(paste().button("takeButton"));
        EXPECT_EQ(pasteWindow(), nullptr);
    }

    // The entries as the site shows them, read as the paste reads them, with the owner and the condition.
    static std::vector<EntryRow> siteEntries()
    {
        auto rows = readEntries(tablesOfHtml(copied("entries.html")).at(0))->rows;
        for (EntryRow& row : rows) {
            row.record[HorseField::ownerName] = "やまだ";
            row.record[HorseField::condition] = "絶好";
        }
        return rows;
    }

    // The race card typed by hand into the window: each horse into its record box by box, then "All --"
    // and 登録; a horse that did not start typed into its slot's name box.
    void typeRaceCardByHand(const QString& race, const std::vector<EntryRow>& rows)
    {
        enterRaceCard(race);
        for (size_t i = 0; i < rows.size(); ++i) {
            const HorseRecord& r = rows[i].record;
            recordScrollBar()->setValue(int(i) + 1);
            type(ui().edit("horseNameEdit"), fromCore(r[HorseField::horseName]));
            type(ui().edit("ownerNameEdit"), fromCore(r[HorseField::ownerName]));
            type(ui().edit("sexAgeEdit"), fromCore(r[HorseField::sexAge]));
            type(ui().edit("horseWeightEdit"), fromCore(r[HorseField::horseWeight]));
            type(ui().edit("winOddsEdit"), fromCore(r[HorseField::winOdds]));
            type(ui().combo("burdenWeightCombo"), fromCore(r[HorseField::burdenWeight]));
            type(ui().combo("jockeyCombo"), fromCore(r[HorseField::jockey]));
            type(ui().combo("conditionCombo"), fromCore(r[HorseField::condition]));
            if (!rows[i].started) {
                type(slotName(rows[i].number - 1), fromCore(r[HorseField::horseName]));
                continue;
            }
            click(ui().check("allDashesCheck"));
            click("registerButton");
        }
    }

    // The results confirmed by hand: each finisher's record shown, its final odds and weight typed, the
    // winner's time, 3F and points, each later one's margin, 確定.
    void confirmResultsByHand(const std::vector<ResultRow>& finishers)
    {
        for (size_t i = 0; i < finishers.size(); ++i) {
            const ResultRow& f = finishers[i];
            recordScrollBar()->setValue(window->horseTable().findHorseName(f.horseName));
            type(ui().edit("winOddsEdit"), fromCore(f.winOdds));
            type(ui().edit("horseWeightEdit"), fromCore(f.horseWeight));
            if (i == 0) {
                type(ui().edit("timeEdit"), fromCore(f.time));
                type(ui().edit("finalThreeFEdit"), fromCore(f.lastThreeF));
                type(ui().edit("pointsEdit"), QStringLiteral("10"));
            } else {
                type(ui().combo("marginCombo"), fromCore(f.margin));
            }
            click("confirmButton");
        }
    }

    std::string written(const std::string& name) const { return TempDir::read(dir.file(name)); }

    TempDir dir;
};

}  // namespace

// From a browser's copy of a 16-runner 出馬表: one paste and one confirmation give the race card with its
// runners, byte for byte the file typed by hand; then the results page gives the results table.
TEST_F(PasteWindowTest, TheEntriesAndResultsPagesGiveTheTablesTypingWouldGive)
{
    typeRaceCardByHand(QStringLiteral("みなと特別"), siteEntries());
    click("writeTableButton");
    const std::string byHand = written("みなと特別");
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    enterResults(QStringLiteral("みなと特別"));
    const auto finishers = readResults(tablesOfHtml(copied("results.html")).at(0))->finishers;
    confirmResultsByHand(finishers);
    click("writeTableButton");
    const std::string resultsByHand = written("みなと特別結果");
    // The files a real browser's copy must give too (tests/paste/check-browser-paste.py).
    EXPECT_EQ(byHand, TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/../expected/race-card"));
    EXPECT_EQ(resultsByHand, TempDir::read(std::string(HARMONA_PASTE_COPIES) + "/../expected/results"));

    // The same race pasted, in a fresh window over an empty register.
    window = std::make_unique<MainWindow>(platform);
    window->showAtStart();
    enterRaceCard(QStringLiteral("みなと特別"));
    copyFromBrowser("entries");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(pasteWindow(), nullptr) << "Ctrl+Shift+V";
    EXPECT_EQ(window->horseTable().record(1)[HorseField::horseName], "") << "nothing changes before 取り込む";
    EXPECT_EQ(paste().list("columnsList")->item(8)->text(), QStringLiteral("馬体重 (増減)　→　馬体重"));
    EXPECT_EQ(paste().list("columnsList")->item(7)->text(), QStringLiteral("厩舎　→　（使わない）"));
    EXPECT_TRUE(paste().label("stateLabel")->text().contains(QStringLiteral("15 頭を出走表の馬番の枠に登録します")));
    takeEntries();
    click("writeTableButton");
    EXPECT_EQ(written("みなと特別"), byHand);
    EXPECT_EQ(slotName(4)->text(), QStringLiteral("オーロラフラッシュ")) << "取消: its slot kept";

    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    enterResults(QStringLiteral("みなと特別"));
    copyFromBrowser("results");
    trigger("pasteResultsAction");
    ASSERT_NE(pasteWindow(), nullptr);
    EXPECT_EQ(paste().edit("timeEdit")->text(), QStringLiteral("1.34.6"));
    EXPECT_EQ(paste().edit("finalThreeFEdit")->text(), QStringLiteral("34.8")) << "the winner's last 3F";
    type(paste().edit("pointsEdit"), QStringLiteral("10"));
    click(paste().button("takeButton"));
    click("writeTableButton");
    EXPECT_EQ(written("みなと特別結果"), resultsByHand);
}

// Pasting the same race again while its runners are registered refreshes each runner's odds and weight,
// keeps every mark and says how many changed; a 馬番 holding another horse is named.
TEST_F(PasteWindowTest, PastingAgainRefreshesTheOdds)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    copyFromBrowser("entries");
    trigger("pasteEntriesAction");
    takeEntries();
    platform.clipboardHtml = QStringLiteral("<table><tr><th>馬番<th>馬名<th>単勝<th>人気"
                                            "<tr><td>1<td>アオバハルカ<td>2.9<td>1"
                                            "<tr><td>2<td>イチバンボシ<td>11.0<td>6"
                                            "<tr><td>3<td>ベツノウマ<td>7.0<td>3</table>");
    trigger("pasteEntriesAction");
    ASSERT_NE(pasteWindow(), nullptr);
    EXPECT_FALSE(paste().edit("ownerEdit")->isVisible()) << "nothing to give when refreshing";
    click(paste().button("takeButton"));
    EXPECT_EQ(lastMessage(), QStringLiteral("登録した馬の単勝と馬体重を新しくしました（2 頭）。印はそのままです。\n\n"
                                            "次の馬番は出走表の馬と名前が違うため、変えていません。\n"
                                            "・3 番　貼り付けた表は「ベツノウマ」、出走表は「ウミネコマーチ」"));
    EXPECT_EQ(ui().edit("winOddsEdit")->text(), QStringLiteral("2.9")) << "record 1 shown";
    EXPECT_NE(window->raceSlots().row(2).find("<TD align=right>11.0"), std::string::npos);
    EXPECT_NE(window->raceSlots().row(1).find("－－－－－"), std::string::npos);
}

// Two tables on the page: the window offers both, the first chosen, and the user picks the other.
TEST_F(PasteWindowTest, OfTwoTablesTheUserPicksOne)
{
    copyFromBrowser("two-tables");
    trigger("pasteEntriesAction");
    ASSERT_NE(pasteWindow(), nullptr);
    QComboBox* tables = paste().combo("tableCombo");
    ASSERT_TRUE(tables->isVisible());
    ASSERT_EQ(tables->count(), 2);
    tables->setCurrentIndex(1);
    emit tables->activated(1);
    EXPECT_EQ(paste().get<QTableView>("rowsView")->model()->rowCount(), 2);
    click(paste().button("takeButton"));
    EXPECT_EQ(window->horseTable().record(1)[HorseField::horseName], "ツキアカリ");
    EXPECT_EQ(window->horseTable().record(2)[HorseField::sexAge], "牝３");
    EXPECT_EQ(window->horseTable().record(2)[HorseField::burdenWeight], "55");
    EXPECT_EQ(window->horseTable().record(3)[HorseField::horseName], "");
}

// A column sent elsewhere by the user: the rows follow at once, and the register takes it so.
TEST_F(PasteWindowTest, AColumnGoesWhereTheUserSends)
{
    copyFromBrowser("entries");
    trigger("pasteEntriesAction");
    ASSERT_NE(pasteWindow(), nullptr);
    paste().list("columnsList")->setCurrentRow(7);  // 厩舎
    QComboBox* target = paste().combo("targetCombo");
    target->setCurrentIndex(target->findText(QStringLiteral("備考")));
    emit target->activated(target->currentIndex());
    EXPECT_EQ(paste().list("columnsList")->item(7)->text(), QStringLiteral("厩舎　→　備考"));
    click(paste().button("takeButton"));
    EXPECT_EQ(window->horseTable().record(1)[HorseField::note], "東国枝栄");
}

// Every bad clipboard gets its answer and changes nothing; records that hold a horse are asked about first,
// and キャンセル or No leaves the register as it was.
TEST_F(PasteWindowTest, BadCopiesAreAnsweredAndChangeNothing)
{
    fillHorse(QStringLiteral("マエカラノウマ"), 2);
    const HorseTable before = window->horseTable();
    const struct {
        QString html, text, message;
    } cases[] = {
        {{}, {}, QStringLiteral("クリップボードに何も入っていません。\n競馬のページの表を選んでコピーしてから、貼り付けて下さい。")},
        {QStringLiteral("<p>ニュース</p>"), QStringLiteral("ニュース"),
         QStringLiteral("クリップボードに表がありません。\n競馬のページの表を選んでコピーしてから、貼り付けて下さい。")},
        {QStringLiteral("<table><tr><td>1<td>2</table>"), {},
         QStringLiteral("コピーした表に「馬名」の列がありません。\n出馬表を、見出しの行から選んでコピーして下さい。")},
        {QString(33 * 1024 * 1024, QLatin1Char('x')), {},
         QStringLiteral("クリップボードの中身が大きすぎます（32 MB を超えています）。\n表だけを選んでコピーして下さい。")},
    };
    for (const auto& c : cases) {
        platform.clipboardHtml = c.html;
        platform.clipboardText = c.text;
        trigger("pasteEntriesAction");
        EXPECT_EQ(pasteWindow(), nullptr);
        EXPECT_EQ(lastMessage(), c.message);
    }
    // Nineteen horses: shown, with why nothing can be taken.
    QString nineteen = QStringLiteral("<table><tr><th>馬名");
    for (int n = 1; n <= 19; ++n)
        nineteen += QStringLiteral("<tr><td>ウマ%1").arg(n);
    platform.clipboardHtml = nineteen;
    trigger("pasteEntriesAction");
    ASSERT_NE(pasteWindow(), nullptr);
    EXPECT_FALSE(paste().button("takeButton")->isEnabled());
    EXPECT_EQ(paste().label("stateLabel")->text(),
              QStringLiteral("コピーした表には 18 頭より多くの馬がいます。\n1 レースの表だけを選んでコピーして下さい。"));
    click(paste().button("cancelButton"));
    EXPECT_EQ(window->horseTable(), before);

    copyFromBrowser("entries");
    trigger("pasteEntriesAction");
    platform.answerMessage(MessageAnswer::No);
    takeEntries();
    EXPECT_EQ(lastMessage(), QStringLiteral("馬の表の記録 1～16 を、貼り付けた馬で置き換えます。\n"
                                            "そのうち記録 2 には入力があります。置き換えてよろしいですか？"));
    EXPECT_EQ(window->horseTable(), before);
}

// Registration runs 登録's checks in 馬番 order and stops at the first horse refused, with 登録's message and
// the horse's name; the editor shows that horse.
TEST_F(PasteWindowTest, RegistrationStopsWithTheHorseAndTheReason)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    copyFromBrowser("entries");
    trigger("pasteEntriesAction");
    ASSERT_NE(pasteWindow(), nullptr);
    click(paste().button("takeButton"));  // no owner given
    EXPECT_EQ(lastMessage(), QStringLiteral("1 番「アオバハルカ」で登録を止めました。\n馬主名を入力して下さい！"));
    EXPECT_EQ(platform.messages.back().title, QStringLiteral("確認！"));
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("アオバハルカ"));
    EXPECT_TRUE(slotName(0)->text().isEmpty());
}

// The payouts page pasted into the payouts window gives the race's payouts; a combination the places do
// not pay is listed, not used.
TEST_F(PasteWindowTest, ThePayoutsPageGivesTheRacesPayouts)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    copyFromBrowser("entries");
    trigger("pasteEntriesAction");
    takeEntries();
    click("writeTableButton");
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    enterResults(QStringLiteral("みなと特別"));
    copyFromBrowser("results");
    trigger("pasteResultsAction");
    type(paste().edit("pointsEdit"), QStringLiteral("10"));
    click(paste().button("takeButton"));
    click("writeTableButton");

    trigger("payoutsAction");
    auto* payouts = window->findChild<PayoutsWindow*>();
    ASSERT_NE(payouts, nullptr);
    copyFromBrowser("payouts");
    click(ControlsOf(*payouts).button("pasteButton"));
    EXPECT_EQ(lastMessage(), QStringLiteral("払戻金を 17 件貼り付けました。保存すると記録されます。"));
    click(ControlsOf(*payouts).button("saveButton"));
    auto* view = ControlsOf(*payouts).get<QTableView>("payoutsView");
    QStringList rows;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        rows << view->model()->index(r, 0).data().toString() + view->model()->index(r, 1).data().toString() + "=" +
                    view->model()->index(r, 2).data().toString() + "/" + view->model()->index(r, 3).data().toString();
    EXPECT_EQ(rows, (QStringList{"単勝6=560/2", "複勝1=150/1", "複勝3=240/4", "複勝6=190/2", "複勝8=220/3", "枠連1-3=1020/3",
                                 "馬連1-6=870/1", "ワイド1-3=590/4", "ワイド1-6=350/1", "ワイド1-8=480/3", "ワイド3-6=710/7",
                                 "ワイド6-8=620/5", "馬単6→1=1780/3", "3連複1-3-6=1690/4", "3連複1-6-8=1450/2",
                                 "3連単6→1→3=7450/12", "3連単6→1→8=6230/9"}));

    // A page of another race: what the places do not pay is listed with why.
    platform.clipboardHtml = QStringLiteral("<table><tr><th>単勝<td>3<td>400円<td>2人気</tr></table>");
    click(ControlsOf(*payouts).button("pasteButton"));
    EXPECT_EQ(lastMessage(), QStringLiteral("貼り付けられる払戻金はありませんでした。\n\n次の 1 件は使いませんでした。\n"
                                            "・単勝「3」　記録した着順では的中しない組番です"));
}

// Five lines of marks give the marks: the same race card as choosing each runner's marks in the lists;
// and 印を文字でコピー gives them back as text.
TEST_F(PasteWindowTest, MarksAsTextGiveTheMarksChoosingWouldGive)
{
    const QString lines = QStringLiteral("◎6 ○1 ▲8 △3 △11\n◎1○6▲3△8△2\n山田 ◎カゼノソナタ ○アオバハルカ ▲ウミネコマーチ △クモノウエ\n◎8 ○6 ▲1 △3\n◎16");
    enterRaceCard(QStringLiteral("みなと特別"));
    copyFromBrowser("entries");
    trigger("pasteEntriesAction");
    takeEntries();
    trigger("marksAction");
    auto* dialog = window->findChild<MarksDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* text = ControlsOf(*dialog).get<QPlainTextEdit>("textEdit");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("予想1\n予想2\n予想3\n予想4\n予想5\n")) << "every mark －";
    text->setPlainText(QStringLiteral("◎6 ○99"));
    EXPECT_EQ(ControlsOf(*dialog).label("stateLabel")->text(), QStringLiteral("1 行目の「99」にあたる馬が、出走表にいません。"));
    EXPECT_FALSE(ControlsOf(*dialog).button("giveButton")->isEnabled());
    text->setPlainText(lines);
    auto* grid = ControlsOf(*dialog).get<QTableView>("gridView");
    EXPECT_EQ(grid->model()->index(4, 0).data().toString(), QStringLiteral("6")) << "the scratched 5 番 is no runner";
    EXPECT_EQ(grid->model()->index(4, 2).data().toString(), QStringLiteral("◎")) << "6 番, 予想1";
    click(ControlsOf(*dialog).button("giveButton"));
    click("writeTableButton");
    const std::string pasted = written("みなと特別");

    trigger("copyMarksAction");
    EXPECT_EQ(platform.clipboardText, QStringLiteral("予想1 ◎6 ○1 ▲8 △3 △11\n予想2 ◎1 ○6 ▲3 △2 △8\n予想3 ◎6 ○1 ▲3 △8\n"
                                                     "予想4 ◎8 ○6 ▲1 △3\n予想5 ◎16\n"));

    // The same marks chosen in the lists, runner by runner, over the records the paste filled.
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    const auto rows = siteEntries();
    const char* marks[16] = {"○◎○▲－", "－△－－－", "△▲▲△－", "－－－－－", "－－－－－", "◎○◎○－", "－－－－－",
                             "▲△△◎－", "－－－－－", "－－－－－", "△－－－－", "－－－－－", "－－－－－", "－－－－－",
                             "－－－－－", "－－－－◎"};
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].started) {
            type(slotName(rows[i].number - 1), fromCore(rows[i].record[HorseField::horseName]));
            continue;
        }
        recordScrollBar()->setValue(int(i) + 1);
        const QString m = QString::fromUtf8(marks[i]);
        for (int p = 0; p < 5; ++p)
            choose(markList(p), m.mid(p, 1));
        click("registerButton");
    }
    click("writeTableButton");
    EXPECT_EQ(written("みなと特別"), pasted);
}

// The paste window by keyboard alone: opened with Ctrl+Shift+V, Tab through its controls in reading order,
// a column sent elsewhere with the arrow keys, the owner typed, and 取り込む with the Enter key.
TEST_F(PasteWindowTest, ThePasteWindowIsWorkedByKeyboardAlone)
{
    copyFromBrowser("entries");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_NE(pasteWindow(), nullptr);
    pasteWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pasteWindow()));
    // The application hears of the window's activation after the window system tells it.
    for (int i = 0; i < 200 && QApplication::activeWindow() != pasteWindow(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(QApplication::focusWidget(), paste().edit("ownerEdit")) << "what the page does not show comes first";

    paste().list("columnsList")->setFocus();
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, QStringList({"columnsList", "targetCombo", "rowsView", "ownerEdit", "conditionCombo", "takeButton",
                                    "cancelButton"}));

    // 厩舎 (the eighth column) into the note: down to it in the list, then down the list of fields.
    paste().list("columnsList")->setFocus();
    QTest::keyClick(paste().list("columnsList"), Qt::Key_Home);
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(paste().list("columnsList"), Qt::Key_Down);
    QTest::keyClick(paste().list("columnsList"), Qt::Key_Tab);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(paste().combo("targetCombo"), Qt::Key_Down);
    EXPECT_EQ(paste().list("columnsList")->item(7)->text(), QStringLiteral("厩舎　→　備考"));

    paste().edit("ownerEdit")->setFocus();
    typeText(paste().edit("ownerEdit"), QStringLiteral("やまだ"));
    QTest::keyClick(paste().edit("ownerEdit"), Qt::Key_Return);
    EXPECT_EQ(pasteWindow(), nullptr) << "Enter is 取り込む";
    EXPECT_EQ(window->horseTable().record(1)[HorseField::ownerName], "やまだ");
    EXPECT_EQ(window->horseTable().record(1)[HorseField::note], "東国枝栄");
}
