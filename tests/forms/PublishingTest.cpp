// From the table to the web page: the menu bar, the preview, the table on the clipboard, its picture, its
// UTF-8 page and the browser, each from the text CHANGE would write now.
#include "core/AppInfo.h"
#include "core/publish/TableHtml.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QUrl>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

class PublishingTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        platform.programDir = QString::fromStdString(dir.path());
    }

    QAction* action(const char* role) const
    {
        auto* found = window->findChild<QAction*>(QLatin1String(role));
        if (!found)
            throw std::logic_error(std::string("no action ") + role);
        return found;
    }

    // A runner with every field, registered as a user does.
    void registerRunner(const QString& name)
    {
        type(ui().edit("horseNameEdit"), name);
        type(ui().edit("ownerNameEdit"), QStringLiteral("やまだ & こ"));
        type(ui().edit("sexAgeEdit"), QStringLiteral("牡５"));
        type(ui().edit("horseWeightEdit"), QStringLiteral("480"));
        type(ui().edit("winOddsEdit"), QStringLiteral("3.5"));
        type(ui().combo("jockeyCombo"), QStringLiteral("佐藤"));
        type(ui().combo("conditionCombo"), QStringLiteral("絶好"));
        for (int m = 0; m < 5; ++m)
            choose(markList(m), QStringLiteral("◎"));
        click("registerButton");
    }

    QTextBrowser* previewView() const { return window->findChild<QTextBrowser*>(QStringLiteral("tableView")); }
    QString previewState() const { return window->findChild<QLabel*>(QStringLiteral("fileState"))->text(); }

    TempDir dir;
};

QString menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts.join(QLatin1Char('|'));
}

}  // namespace

// Four menus with their mnemonics; the table items act only while a race card or results table is
// being built, and the file items only when their buttons may.
TEST_F(PublishingTest, MenusAndWhenTheirItemsAct)
{
    const QMenuBar* bar = window->findChild<QMenuBar*>(QStringLiteral("mainMenu"));
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (const QAction* a : bar->actions())
        titles << a->text();
    EXPECT_EQ(titles, QStringList({"ファイル(&F)", "表(&T)", "成績(&R)", "ヘルプ(&H)"}));
    EXPECT_EQ(menuTexts(window->findChild<QMenu*>(QStringLiteral("fileMenu"))),
              QStringLiteral("開く(&O)…|保存(&S)…|ブログのアカウント(&A)…|表のフォルダを開く(&D)|終了(&X)"));
    EXPECT_EQ(menuTexts(window->findChild<QMenu*>(QStringLiteral("tableMenu"))),
              QStringLiteral("表示(&V)|表をコピー(&C)|画像として保存(&I)…|Web ページとして保存(&W)…|ブラウザで開く(&B)|ブログに投稿(&P)…|"
                             "ブログの記事に結果を追加(&U)|一日分をまとめる(&D)…|出馬表を貼り付け(&E)…|結果を貼り付け(&R)…|印をまとめて入力(&M)…|印を文字でコピー(&K)"));
    EXPECT_EQ(menuTexts(window->findChild<QMenu*>(QStringLiteral("historyMenu"))),
              QStringLiteral("予想成績(&S)…|過去のレースを取り込む(&I)…|払戻金を入力(&P)…|払戻金を取り込む(&T)…"));
    EXPECT_EQ(menuTexts(window->findChild<QMenu*>(QStringLiteral("helpMenu"))), QStringLiteral("使い方(&U)|ハルモナについて(&A)"));
    EXPECT_EQ(action("openAction")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(action("saveAction")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(action("quitAction")->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(action("guideAction")->shortcut(), QKeySequence(QKeySequence::HelpContents));
    EXPECT_EQ(action("pasteEntriesAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));

    const char* tableItems[] = {"previewAction", "copyAction", "pictureAction", "pageAction", "browserAction", "blogPostAction"};
    auto tableItemsEnabled = [&](bool expected, const char* mode) {
        for (const char* item : tableItems)
            EXPECT_EQ(action(item)->isEnabled(), expected) << item << " in " << mode;
    };
    // Entries fill the register in any mode; results go into a results table, marks onto a race card.
    auto pasteItems = [&](bool results, bool marks, const char* mode) {
        EXPECT_TRUE(action("pasteEntriesAction")->isEnabled()) << mode;
        EXPECT_EQ(action("pasteResultsAction")->isEnabled(), results) << mode;
        EXPECT_EQ(action("marksAction")->isEnabled(), marks) << mode;
        EXPECT_EQ(action("copyMarksAction")->isEnabled(), marks) << mode;
    };
    tableItemsEnabled(false, "idle");
    pasteItems(false, false, "idle");
    enterRaceCard();
    tableItemsEnabled(true, "race card");
    pasteItems(false, true, "race card");
    EXPECT_TRUE(action("saveAction")->isEnabled());
    enterResults();
    tableItemsEnabled(true, "results");
    pasteItems(true, false, "results");
    EXPECT_FALSE(action("saveAction")->isEnabled());  // as its button
    click("listMakingButton");
    tableItemsEnabled(false, "list making");
    pasteItems(false, false, "list making");
}

// Every item is reached by the keyboard alone: Alt and the menu's letter, then the item's letter.
TEST_F(PublishingTest, EveryItemIsReachedByKeyboardAlone)
{
    enterRaceCard();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Item {
        Qt::Key menu, item;
        const char* action;
    };
    const Item items[] = {
        {Qt::Key_F, Qt::Key_O, "openAction"},     {Qt::Key_F, Qt::Key_S, "saveAction"},
        {Qt::Key_F, Qt::Key_A, "blogAccountsAction"}, {Qt::Key_F, Qt::Key_D, "openFolderAction"},
        {Qt::Key_F, Qt::Key_X, "quitAction"},
        {Qt::Key_T, Qt::Key_V, "previewAction"},  {Qt::Key_T, Qt::Key_C, "copyAction"},
        {Qt::Key_T, Qt::Key_I, "pictureAction"},  {Qt::Key_T, Qt::Key_W, "pageAction"},
        {Qt::Key_T, Qt::Key_B, "browserAction"},  {Qt::Key_T, Qt::Key_P, "blogPostAction"},
        {Qt::Key_T, Qt::Key_E, "pasteEntriesAction"}, {Qt::Key_T, Qt::Key_M, "marksAction"},
        {Qt::Key_T, Qt::Key_K, "copyMarksAction"},
        {Qt::Key_R, Qt::Key_S, "scoreboardAction"},
        {Qt::Key_R, Qt::Key_I, "importAction"},   {Qt::Key_R, Qt::Key_P, "payoutsAction"},
        {Qt::Key_R, Qt::Key_T, "payoutImportAction"}, {Qt::Key_H, Qt::Key_U, "guideAction"},
        {Qt::Key_H, Qt::Key_A, "aboutAction"},
    };
    for (const Item& i : items) {
        QSignalSpy triggered(action(i.action), &QAction::triggered);
        // What the items open answers at once: no file chosen, No to leaving.
        if (i.item == Qt::Key_O || std::string_view(i.action) == "payoutImportAction")
            platform.answerOpen(std::nullopt);
        if ((i.item == Qt::Key_S && i.menu != Qt::Key_R) || (i.item == Qt::Key_I && i.menu != Qt::Key_R) ||
            i.item == Qt::Key_W)
            platform.answerSave(std::nullopt);
        if (i.item == Qt::Key_X)
            platform.answerMessage(MessageAnswer::No);
        QTest::keyClick(window.get(), i.menu, Qt::AltModifier);
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr) << i.action;
        QTest::keyClick(open, i.item);
        EXPECT_EQ(triggered.count(), 1) << i.action;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w))
                w->close();  // the preview and the guide
        }
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    EXPECT_EQ(platform.openedUrls.size(), 2u);  // the folder, and the page in the browser
    EXPECT_TRUE(platform.aboutText.contains(QLatin1String(app::Version)));
    EXPECT_TRUE(platform.aboutText.contains(QLatin1String(qVersion())));
}

// The preview shows the table as CHANGE would write it, follows each registration at once without taking
// the focus from the editor, says whether the file holds it, closes with Esc and reopens where it was.
TEST_F(PublishingTest, ThePreviewFollowsTheTableWithoutTakingTheFocus)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    registerRunner(QStringLiteral("アルファ"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ui().edit("horseNameEdit")->setFocus();
    action("previewAction")->trigger();
    QApplication::processEvents();
    QWidget* preview = window->findChild<QWidget*>(QStringLiteral("previewWindow"));
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ui().edit("horseNameEdit"));
    EXPECT_TRUE(previewView()->toPlainText().contains(QStringLiteral("アルファ")));
    EXPECT_TRUE(previewView()->toPlainText().contains(QStringLiteral("みなと特別")));
    EXPECT_EQ(previewState(), QStringLiteral("表のファイルはまだ書き出していません。"));

    registerRunner(QStringLiteral("ベータ"));
    QApplication::processEvents();
    EXPECT_TRUE(previewView()->toPlainText().contains(QStringLiteral("ベータ")));
    EXPECT_EQ(QApplication::activeWindow(), window.get());  // following the table takes nothing from the editor
    click("writeTableButton");
    QApplication::processEvents();
    EXPECT_EQ(previewState(), QStringLiteral("表のファイルは、この表のとおりに書き出してあります。"));
    slotName(0)->setText(QString());  // a slot cleared
    QApplication::processEvents();
    EXPECT_FALSE(previewView()->toPlainText().contains(QStringLiteral("アルファ")));
    EXPECT_EQ(previewState(), QStringLiteral("書き出した後で表が変わりました。CHANGE で書き出し直せます。"));

    const QRect place(40, 50, 600, 300);
    preview->setGeometry(place);
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    action("previewAction")->trigger();
    EXPECT_EQ(preview->geometry(), place);
    click("listMakingButton");  // no table being built: the preview says so
    QApplication::processEvents();
    EXPECT_TRUE(previewView()->toPlainText().contains(QStringLiteral("作っている表をここに表示します")));
    EXPECT_TRUE(previewState().isEmpty());
}

// 表をコピー puts the table on the clipboard as a browser's copy does: closed HTML and tab-separated text,
// both from the text CHANGE would write.
TEST_F(PublishingTest, CopyPutsTheTableOnTheClipboardInTwoForms)
{
    enterRaceCard(QStringLiteral("<特別>"));
    registerRunner(QStringLiteral("アルファ"));
    action("copyAction")->trigger();
    EXPECT_TRUE(platform.clipboardHtml.startsWith(QStringLiteral("<table")));
    EXPECT_TRUE(platform.clipboardHtml.contains(QStringLiteral("&lt;特別&gt;")));
    EXPECT_TRUE(platform.clipboardText.startsWith(QStringLiteral("<特別>\t")));
    EXPECT_TRUE(platform.clipboardText.contains(QStringLiteral("1\tアルファ\t◎◎◎◎◎\t牡５\t480\t57\t佐藤\t3.5\t絶好\tやまだ & こ\n")));
}

// A picture for posting where tables are impossible: proposed under the race's name in the program's
// folder, at least 1080 pixels wide, on white.
TEST_F(PublishingTest, APictureOfTheTable)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    for (const char* name : {"アルファ", "ベータ", "ガンマ"})
        registerRunner(QString::fromUtf8(name));
    platform.answerSave(QString::fromStdString(dir.file("card.png")));
    action("pictureAction")->trigger();
    ASSERT_EQ(platform.saveDialogs.size(), 1u);
    const FileDialogSettings& s = platform.saveDialogs[0];
    EXPECT_EQ(s.initialName, QStringLiteral("みなと特別.png"));
    EXPECT_EQ(s.initialFolder, platform.programDir);
    EXPECT_EQ(fileTypes(s), QStringList({"PNG 画像 (.png) *.png"}));
    EXPECT_TRUE(s.confirmOverwrite);
    EXPECT_EQ(lastMessage(), QStringLiteral("保存しました"));
    const QImage picture(QString::fromStdString(dir.file("card.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 1080);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), QColor(Qt::white));
}

// A UTF-8 page under the race's name; the browser gets the saved page while it still holds the table,
// else a page written to a place of the program's own.
TEST_F(PublishingTest, APageAndTheBrowser)
{
    enterRaceCard(QStringLiteral("みなと特別"));
    registerRunner(QStringLiteral("アルファ"));
    action("browserAction")->trigger();
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    const QString temporary = QUrl(platform.openedUrls[0]).toLocalFile();
    EXPECT_TRUE(temporary.endsWith(QStringLiteral("/みなと特別.html")));
    EXPECT_TRUE(TempDir::read(temporary.toStdString()).rfind("<!DOCTYPE html>", 0) == 0);

    const std::string pagePath = dir.file("page.html");
    platform.answerSave(QString::fromStdString(pagePath));
    action("pageAction")->trigger();
    EXPECT_EQ(platform.saveDialogs.back().initialName, QStringLiteral("みなと特別.html"));
    const std::string page = TempDir::read(pagePath);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("<title>みなと特別</title>"), std::string::npos);
    EXPECT_NE(page.find("アルファ"), std::string::npos);
    action("browserAction")->trigger();
    EXPECT_EQ(QUrl(platform.openedUrls.back()).toLocalFile().toStdString(), pagePath);
    registerRunner(QStringLiteral("ベータ"));
    action("browserAction")->trigger();
    EXPECT_EQ(QUrl(platform.openedUrls.back()).toLocalFile(), temporary);
    EXPECT_EQ(TempDir::read(pagePath), page);  // nothing written without an action of the user

    platform.urlsOpen = false;
    action("browserAction")->trigger();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("ブラウザを開けませんでした。")));
}

// A race name is a name, never a path: the page for the browser stays in the program's own folder, and the
// picture and the page are proposed as one file, whatever the name holds.
TEST_F(PublishingTest, ARaceNameNeverMakesAPath)
{
    const struct {
        QString race, file;  // the file's name without its extension
    } cases[] = {
        {QStringLiteral("芝1/2"), QStringLiteral("芝1_2")},
        {QStringLiteral("../../外"), QStringLiteral("_.._.._外")},
        {QStringLiteral("."), QStringLiteral("_.")},
        {QString(100, QChar(u'馬')), QString(83, QChar(u'馬'))},  // 255 bytes at the most, with ".html"
    };
    for (const auto& c : cases) {
        window = std::make_unique<MainWindow>(platform);
        window->showAtStart();
        enterRaceCard(c.race);
        registerRunner(QStringLiteral("アルファ"));
        action("browserAction")->trigger();
        ASSERT_FALSE(platform.openedUrls.isEmpty()) << c.race.toStdString() << " " << lastMessage().toStdString();
        const QFileInfo page(QUrl(platform.openedUrls.back()).toLocalFile());
        EXPECT_EQ(page.fileName(), c.file + QStringLiteral(".html"));
        EXPECT_TRUE(page.isFile());
        for (const char* role : {"pictureAction", "pageAction"}) {
            platform.answerSave(std::nullopt);
            action(role)->trigger();
        }
        EXPECT_EQ(platform.saveDialogs.back().initialName, c.file + QStringLiteral(".html"));
        EXPECT_EQ(platform.saveDialogs[platform.saveDialogs.size() - 2].initialName, c.file + QStringLiteral(".png"));
        platform.openedUrls.clear();
    }
}

// 使い方 is shipped inside the program; ハルモナについて names the version and the Qt it runs on.
TEST_F(PublishingTest, HelpTellsHowAndWhat)
{
    action("guideAction")->trigger();
    auto* guide = window->findChild<QTextBrowser*>(QStringLiteral("guideView"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->toPlainText().contains(QStringLiteral("レースの日")));
    EXPECT_TRUE(guide->toPlainText().contains(QStringLiteral("CHANGE")));
    // The payouts file's header, as the import wants it.
    EXPECT_TRUE(guide->toPlainText().contains(QStringLiteral("日付,レース名,券種,組番,払戻金,人気")));
}
