// The main window's menu bar: the file buttons' actions, the ways from the table to a web page, and help.
// Every item has its mnemonic, the usual ones their usual shortcuts.
#include "core/AppInfo.h"
#include "forms/CoreText.h"
#include "forms/ControlNames.h"
#include "forms/help/GuideWindow.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/Texts.h"
#include "forms/widgets/PictureButton.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace harmona {

// Builds the whole menu bar. Each item calls the same MainWindow slot as its button or window, so
// a menu item and its button behave the same. The actions are kept in members because
// followTableModeInMenus enables and disables them later, so this has to run before that method is
// first called.
void MainWindow::createMenus()
{
    mainMenu = menuBar();
    // Gives the bar the window's font, so the menus match the rest of the window.
    mainMenu->setFont(font());

    fileMenu = mainMenu->addMenu(QStringLiteral("ファイル(&F)"));
    openAction = fileMenu->addAction(QStringLiteral("開く(&O)…"), this, &MainWindow::openHorseTableFile);
    openAction->setShortcut(QKeySequence::Open);
    saveAction = fileMenu->addAction(QStringLiteral("保存(&S)…"), this, &MainWindow::saveHorseTableFile);
    saveAction->setShortcut(QKeySequence::Save);
    fileMenu->addSeparator();
    blogAccountsAction = fileMenu->addAction(QStringLiteral("ブログのアカウント(&A)…"), this, &MainWindow::showBlogAccounts);
    openFolderAction = fileMenu->addAction(QStringLiteral("表のフォルダを開く(&D)"), this, &MainWindow::openProgramFolder);
    fileMenu->addSeparator();
    quitAction = fileMenu->addAction(QStringLiteral("終了(&X)"), this, &MainWindow::askToExit);
    quitAction->setShortcut(QKeySequence::Quit);

    tableMenu = mainMenu->addMenu(QStringLiteral("表(&T)"));
    previewAction = tableMenu->addAction(QStringLiteral("表示(&V)"), this, &MainWindow::showPreview);
    copyAction = tableMenu->addAction(QStringLiteral("表をコピー(&C)"), this, &MainWindow::copyTable);
    // This is a fixed Ctrl+Shift+C rather than the standard Copy keys, so it does not take the
    // keys the editor's text boxes use for their own copying.
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    pictureAction = tableMenu->addAction(QStringLiteral("画像として保存(&I)…"), this, &MainWindow::saveTablePicture);
    pageAction = tableMenu->addAction(QStringLiteral("Web ページとして保存(&W)…"), this, &MainWindow::saveTablePage);
    browserAction = tableMenu->addAction(QStringLiteral("ブラウザで開く(&B)"), this, &MainWindow::openTableInBrowser);
    blogPostAction = tableMenu->addAction(QStringLiteral("ブログに投稿(&P)…"), this, &MainWindow::postTableToBlog);
    resultsToBlogAction = tableMenu->addAction(QStringLiteral("ブログの記事に結果を追加(&U)"), this, &MainWindow::addResultsToBlog);
    // &D is also the mnemonic of the folder item, but that one is in the File menu, and mnemonics
    // only need to differ within one menu.
    dayAction = tableMenu->addAction(QStringLiteral("一日分をまとめる(&D)…"), this, &MainWindow::showDayWindow);
    tableMenu->addSeparator();
    pasteEntriesAction = tableMenu->addAction(QStringLiteral("出馬表を貼り付け(&E)…"), this, &MainWindow::pasteEntries);
    pasteEntriesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    pasteResultsAction = tableMenu->addAction(QStringLiteral("結果を貼り付け(&R)…"), this, &MainWindow::pasteResults);
    marksAction = tableMenu->addAction(QStringLiteral("印をまとめて入力(&M)…"), this, &MainWindow::enterMarks);
    copyMarksAction = tableMenu->addAction(QStringLiteral("印を文字でコピー(&K)"), this, &MainWindow::copyMarks);

    historyMenu = mainMenu->addMenu(QStringLiteral("成績(&R)"));
    scoreboardAction = historyMenu->addAction(QStringLiteral("予想成績(&S)…"), this, &MainWindow::showScoreboard);
    importAction = historyMenu->addAction(QStringLiteral("過去のレースを取り込む(&I)…"), this, &MainWindow::importPastRaces);
    historyMenu->addSeparator();
    // A lambda, so that showPayouts is called with no race id; the scoreboard's payoutsWanted
    // signal is the path that passes one.
    payoutsAction = historyMenu->addAction(QStringLiteral("払戻金を入力(&P)…"), this, [this] { showPayouts(); });
    payoutImportAction = historyMenu->addAction(QStringLiteral("払戻金を取り込む(&T)…"), this, &MainWindow::importPayoutFile);

    helpMenu = mainMenu->addMenu(QStringLiteral("ヘルプ(&H)"));
    guideAction = helpMenu->addAction(QStringLiteral("使い方(&U)"), this, &MainWindow::showGuide);
    guideAction->setShortcut(QKeySequence::HelpContents);
    aboutAction = helpMenu->addAction(QStringLiteral("ハルモナについて(&A)"), this, &MainWindow::showAbout);

    // The list repeats every menu and action created above, so an item added above needs its entry
    // here too.
    nameControls(this, "MainWindow",
                 {ROLE(mainMenu), ROLE(fileMenu), ROLE(openAction), ROLE(saveAction), ROLE(blogAccountsAction), ROLE(openFolderAction),
                  ROLE(quitAction), ROLE(tableMenu), ROLE(previewAction), ROLE(copyAction), ROLE(pictureAction),
                  ROLE(pageAction), ROLE(browserAction), ROLE(blogPostAction), ROLE(resultsToBlogAction), ROLE(dayAction), ROLE(pasteEntriesAction),
                  ROLE(pasteResultsAction), ROLE(marksAction), ROLE(copyMarksAction), ROLE(historyMenu), ROLE(scoreboardAction),
                  ROLE(importAction), ROLE(payoutsAction), ROLE(payoutImportAction), ROLE(helpMenu), ROLE(guideAction),
                  ROLE(aboutAction)});
}

// The file items do what their buttons do, and only when their buttons may (opening, always); the table
// items act on a race card or results table being built.
void MainWindow::followTableModeInMenus(const RaceControls& controls)
{
    // Save follows the controls' flag; nothing here ever disables opening, so it stays available
    // in every mode.
    saveAction->setEnabled(controls.saveEnabled);
    for (QAction* action : {previewAction, copyAction, pictureAction, pageAction, browserAction, blogPostAction})
        action->setEnabled(controls.tableEnabled);
    // Entries fill the register in any mode; results go into a results table, marks onto a race card.
    pasteResultsAction->setEnabled(tableMode() == TableMode::results);
    // Adding results to posts needs a results table, because addResultsToBlog reads the results
    // file named in the race's state.
    resultsToBlogAction->setEnabled(tableMode() == TableMode::results);
    // Marks exist only on a race card, so both mark items are disabled in the other modes.
    marksAction->setEnabled(tableMode() == TableMode::raceCard);
    copyMarksAction->setEnabled(tableMode() == TableMode::raceCard);
}

void MainWindow::openProgramFolder()
{
    const auto folder = m_platform.programDirectory();
    // When the folder cannot be found, the stop box explains why, and nothing is opened.
    if (!folder) {
        m_platform.stop(this, programFolderMessage(folder.error()), AppTitle);
        return;
    }
    // A local-file URL lets the system's file manager show the folder; a false return from the
    // platform gets its own message instead of failing silently.
    if (!m_platform.openUrl(QUrl::fromLocalFile(*folder)))
        m_platform.stop(this, folderNotOpenedMessage(*folder), AppTitle);
}

void MainWindow::showGuide()
{
    // The guide window is made on first use, as a child of this window, and kept after that; later
    // calls only show it again.
    if (!m_guide)
        m_guide = new GuideWindow(this);
    m_guide->show();
    // Raising and activating brings a guide that is already open, but behind other windows, to the
    // front.
    m_guide->raise();
    m_guide->activateWindow();
}

void MainWindow::showAbout()
{
    // One arg call fills %1 with the program's version and %2 with the version of Qt it is running
    // on.
    m_platform.about(this, QStringLiteral("ハルモナについて"),
                     QStringLiteral("ハルモナ %1\n競馬の出走表と結果表を作るプログラム\n\nCopyright © Karvona. All rights reserved.\n\n"
                                    "Qt %2 で動いています。")
                         .arg(QLatin1String(app::Version), QLatin1String(qVersion())));
}

}  // namespace harmona
