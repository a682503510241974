// From the table to a blog: 表 → ブログに投稿… posts the table as it is now (the very text CHANGE would
// write), ファイル → ブログのアカウント… keeps the blogs to post to.
#include "core/history/RaceRecord.h"
#include "core/publish/BlogBody.h"
#include "forms/blog/BlogWindows.h"
#include "forms/CoreText.h"
#include "forms/day/DayWindow.h"
#include "forms/Messages.h"
#include "forms/Texts.h"
#include "forms/main/MainWindow.h"

#include <cerrno>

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

// 表 → ブログの記事に結果を追加: the results table as CHANGE wrote it, into every post its race went into.
void MainWindow::addResultsToBlog()
{
    const std::string folder = m_desk.tableFolder();
    const std::string resultsName = m_desk.race().state().resultsFileName;
    const std::string suffix = resultsFileName("");
    if (resultsName.size() <= suffix.size() || !resultsName.ends_with(suffix)) {
        m_platform.stop(this, raceNotPostedMessage(), AppTitle);
        return;
    }
    const std::string cardName = resultsName.substr(0, resultsName.size() - suffix.size());
    const auto results = readTableFileIn(folder, resultsName, PairProblem::File::results);
    if (!results) {
        m_platform.stop(this, results.error().kind == PairProblem::Kind::unreadable && results.error().errorNumber == ENOENT
                                  ? resultsNotWrittenMessage()
                                  : pairProblemText(results.error()),
                        AppTitle);
        return;
    }
    History* history = openHistory();
    if (!history)
        return;
    const auto posts = history->postsOfRace(folder, cardName);
    if (!posts) {
        m_platform.stop(this, historyMessage(posts.error()), AppTitle);
        return;
    }
    if (posts->empty()) {
        m_platform.stop(this, raceNotPostedMessage(), AppTitle);
        return;
    }
    const BlogWindows* blog = blogWindows(m_platform, this);
    if (!blog)
        return;
    const PostChange change = [cardName, table = *results](const QString& body) -> std::optional<QString> {
        auto changed = withRaceResults(toCore(body), cardName, table);
        return changed ? std::optional(fromCore(*changed)) : std::nullopt;
    };
    for (const RacePost& post : *posts) {
        blog->changePost(m_platform, fromCore(post.account), fromCore(post.postId), post.published, change,
                         [this](bool changed) {
                             if (changed)
                                 m_platform.notice(this, QStringLiteral("ブログの記事に結果を追加しました。"), CheckTitle);
                         },
                         this);
    }
}

}  // namespace harmona
