// From the table to a blog: 表 → ブログに投稿… posts the table as it is now (the very text CHANGE would
// write), ファイル → ブログのアカウント… keeps the blogs to post to.
#include "forms/BlogAccountsDialog.h"
#include "forms/BlogPostDialog.h"
#include "forms/main/MainWindow.h"
#include "net/BlogServices.h"

namespace harmona {

void MainWindow::postTableToBlog()
{
    const auto table = tableNow();
    if (!table)
        return;
    // The race's name and what the table is: the results file's name already ends with 結果.
    const QString title = tableMode() == TableMode::results ? tableFileName() : tableFileName() + QStringLiteral("出走表");
    (new BlogPostDialog(m_platform, blogServices(), *table, title, this))->showDialog();
}

void MainWindow::showBlogAccounts()
{
    (new BlogAccountsDialog(m_platform, blogServices(), this))->showDialog();
}

}  // namespace harmona
