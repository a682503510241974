// From the table to a blog: 表 → ブログに投稿… posts the table as it is now (the very text CHANGE would
// write), ファイル → ブログのアカウント… keeps the blogs to post to.
#include "forms/blog/BlogWindows.h"
#include "forms/day/DayWindow.h"
#include "forms/Messages.h"
#include "forms/Texts.h"
#include "forms/main/MainWindow.h"

namespace harmona {

void MainWindow::postTableToBlog()
{
    const auto table = tableNow();
    if (!table)
        return;
    // The race's name and what the table is: the results file's name already ends with 結果.
    const QString title = tableMode() == TableMode::results ? tableFileName() : tableFileName() + QStringLiteral("出走表");
    if (const BlogWindows* blog = blogWindows(m_platform, this))
        blog->postTable(m_platform, *table, title, this);
}

void MainWindow::showBlogAccounts()
{
    if (const BlogWindows* blog = blogWindows(m_platform, this))
        blog->showAccounts(m_platform, this);
}

// 表 → 一日分をまとめる: today's tables of the program's folder, where CHANGE writes them, whatever the main
// window is building.
void MainWindow::showDayWindow()
{
    const auto folder = m_platform.programDirectory();
    if (!folder) {
        m_platform.stop(this, programFolderMessage(folder.error()), AppTitle);
        return;
    }
    auto* day = new DayWindow(m_platform, m_fileOps, *folder, [this] { return openHistory(); }, this);
    day->show();
    day->raise();
    day->activateWindow();
}

}  // namespace harmona
