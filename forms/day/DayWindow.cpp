/*
 * Lists the table files written in one table folder on one day, lets the user tick and reorder
 * them, and turns the ticked readable tables into a page, the clipboard, pictures or a blog post.
 * m_files and the tree's rows always share one order and index, so ticked() pairs row i with
 * m_files[i]; fillList rebuilds every row from m_files, and moveChosen swaps both before
 * rebuilding. Posting remembers each race card's post in the history; addResults later looks those
 * posts up and sends one body change to each. The history is reached only through the getter.
 */
#include "forms/day/DayWindow.h"

#include "core/files/FileName.h"
#include "core/files/FileSystem.h"
#include "core/history/History.h"
#include "core/publish/BlogBody.h"
#include "forms/blog/BlogWindows.h"
#include "forms/ControlNames.h"
#include "forms/CoreText.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/publish/TableExport.h"
#include "forms/publish/TablePicture.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QBuffer>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

namespace harmona {

namespace {

// Column indexes in the order of the header labels set in createControls.
enum Column { NameColumn, KindColumn, WrittenColumn, ReasonColumn };

// Converts field by field between the core's calendar day and a QDate, and back below.
QDate dateOf(CalendarDay day)
{
    return QDate(day.year, day.month, day.day);
}

CalendarDay dayOfDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

}  // namespace

// The history getter is stored uncalled; only postDay's callback and addResults call it.
DayWindow::DayWindow(Platform& platform, FileOps& fileOps, QString tableFolder, std::function<History*()> history,
                     QWidget* owner)
    : QDialog(owner), m_platform(platform), m_fileOps(fileOps), m_folder(std::move(tableFolder)), m_history(std::move(history))
{
    setWindowTitle(QStringLiteral("一日分をまとめる - ハルモナ"));
    setFont(windowFont());
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    // dayBeside steps one day back or forward from the day now shown.
    connect(previousDayButton, &QPushButton::clicked, this, [this] { showDay(dayBeside(m_day, -1)); });
    connect(nextDayButton, &QPushButton::clicked, this, [this] { showDay(dayBeside(m_day, 1)); });
    connect(dayEdit, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // showDay sets the edit under a signal blocker, so this handles the user's edits; the
        // comparison still skips a reread when the edit already shows the held day.
        if (dayOfDate(date) != m_day)
            showDay(dayOfDate(date));
    });
    connect(upButton, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveChosen(1); });
    connect(pageButton, &QPushButton::clicked, this, &DayWindow::savePage);
    connect(copyButton, &QPushButton::clicked, this, &DayWindow::copyTables);
    connect(picturesButton, &QPushButton::clicked, this, &DayWindow::savePictures);
    connect(postButton, &QPushButton::clicked, this, &DayWindow::postDay);
    connect(resultsButton, &QPushButton::clicked, this, &DayWindow::addResults);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // The window opens on today.
    const QDate today = QDate::currentDate();
    showDay(dayOfDate(today));
}

void DayWindow::createControls()
{
    dayCaption = new QLabel(QStringLiteral("日付(&Y)"), this);
    previousDayButton = new QPushButton(QStringLiteral("前の日(&B)"), this);
    dayEdit = new QDateEdit(this);
    dayEdit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    dayEdit->setCalendarPopup(true);
    dayCaption->setBuddy(dayEdit);
    nextDayButton = new QPushButton(QStringLiteral("次の日(&N)"), this);
    tableList = new QTreeWidget(this);
    tableList->setHeaderLabels({QStringLiteral("表"), QStringLiteral("種類"), QStringLiteral("書いた時刻"), QStringLiteral("使えない理由")});
    tableList->setRootIsDecorated(false);
    tableList->setSelectionMode(QAbstractItemView::SingleSelection);
    tableList->header()->setStretchLastSection(true);
    upButton = new QPushButton(QStringLiteral("上へ(&U)"), this);
    downButton = new QPushButton(QStringLiteral("下へ(&D)"), this);
    stateLabel = new NotifyingLabel(this);
    pageButton = new QPushButton(QStringLiteral("Web ページとして保存(&W)…"), this);
    copyButton = new QPushButton(QStringLiteral("表をコピー(&C)"), this);
    picturesButton = new QPushButton(QStringLiteral("画像として保存(&I)"), this);
    postButton = new QPushButton(QStringLiteral("ブログに投稿(&P)…"), this);
    resultsButton = new QPushButton(QStringLiteral("ブログの記事に結果を追加(&R)"), this);
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    // Push buttons in a QDialog are auto-default, so Enter would press one; turning this off on
    // every button keeps Enter from starting an action.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(dayCaption);
    dayRow->addWidget(previousDayButton);
    dayRow->addWidget(dayEdit);
    dayRow->addWidget(nextDayButton);
    dayRow->addStretch(1);
    auto* orderColumn = new QVBoxLayout;
    orderColumn->addWidget(upButton);
    orderColumn->addWidget(downButton);
    orderColumn->addStretch(1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(tableList, 1);
    listRow->addLayout(orderColumn);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {pageButton, copyButton, picturesButton, postButton, resultsButton})
        buttonRow->addWidget(b);
    buttonRow->addStretch(1);
    buttonRow->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dayRow);
    layout->addLayout(listRow, 1);
    layout->addWidget(stateLabel);
    layout->addLayout(buttonRow);
    resize(760, 480);

    nameControls(this, "DayWindow",
                 {ROLE(dayCaption), ROLE(previousDayButton), ROLE(dayEdit), ROLE(nextDayButton), ROLE(tableList),
                  ROLE(upButton), ROLE(downButton), ROLE(stateLabel), ROLE(pageButton), ROLE(copyButton), ROLE(picturesButton),
                  ROLE(postButton), ROLE(resultsButton), ROLE(closeButton)});
}

// m_day is set first because fillList's state label reads it.
void DayWindow::showDay(CalendarDay day)
{
    m_day = day;
    {
        // Without the blocker, setDate would fire dateChanged and call showDay again.
        const QSignalBlocker quiet(dayEdit);
        dayEdit->setDate(dateOf(day));
    }
    // The files are read again on every call, so a reorder the user made is lost when the day
    // changes.
    m_files = dayFiles(toCore(m_folder), day);
    fillList();
}

void DayWindow::fillList()
{
    // Kept as a row number, -1 when no row is current; the same row number is chosen again after
    // the rebuild.
    const int chosen = tableList->currentIndex().row();
    std::vector<bool> wasTicked;
    tableList->clear();
    for (const DayFile& f : m_files) {
        auto* item = new QTreeWidgetItem(tableList);
        item->setText(NameColumn, fromCore(f.name));
        item->setText(KindColumn, f.results ? QStringLiteral("結果表") : QStringLiteral("出走表"));
        item->setText(WrittenColumn, QDateTime::fromSecsSinceEpoch(f.written).toString(QStringLiteral("HH:mm")));
        if (f.table) {
            // Each readable table comes back ticked on every rebuild, which is why moveChosen
            // saves and restores the ticks.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(NameColumn, Qt::Checked);
        } else {
            // Never half-read: shown greyed, with why, and never ticked.
            item->setFlags(Qt::ItemIsSelectable);
            item->setText(ReasonColumn, pairProblemText(f.problem));
        }
    }
    tableList->resizeColumnToContents(NameColumn);
    if (chosen >= 0 && chosen < tableList->topLevelItemCount())
        tableList->setCurrentItem(tableList->topLevelItem(chosen));
    // The count includes unreadable files; the date shows month and day without leading zeros.
    stateLabel->setText(m_files.empty() ? QStringLiteral("この日に書いた表はありません。")
                                        : QStringLiteral("%1 の表 %2 件").arg(dateOf(m_day).toString(QStringLiteral("M月d日"))).arg(m_files.size()));
}

// Moves the current row by one, up for -1 and down for 1, carrying its tick.
void DayWindow::moveChosen(int by)
{
    const int from = tableList->currentIndex().row();
    const int to = from + by;
    // No current row, the first row moved up or the last moved down does nothing: from 0 by -1
    // gives to -1.
    if (from < 0 || to < 0 || to >= int(m_files.size()))
        return;
    // Saved before fillList, which would reset every readable row to ticked.
    std::vector<Qt::CheckState> ticks;
    for (int i = 0; i < tableList->topLevelItemCount(); ++i)
        ticks.push_back(tableList->topLevelItem(i)->checkState(NameColumn));
    // The file and its tick are swapped together so the tick stays with its table.
    std::swap(m_files[size_t(from)], m_files[size_t(to)]);
    std::swap(ticks[size_t(from)], ticks[size_t(to)]);
    fillList();
    for (int i = 0; i < tableList->topLevelItemCount(); ++i) {
        // Unreadable rows are left without a check state.
        if (m_files[size_t(i)].table)
            tableList->topLevelItem(i)->setCheckState(NameColumn, ticks[size_t(i)]);
    }
    // Selection follows the moved file, overriding fillList's choice of the old row number.
    tableList->setCurrentItem(tableList->topLevelItem(to));
}

std::vector<const DayFile*> DayWindow::ticked() const
{
    std::vector<const DayFile*> out;
    for (int i = 0; i < tableList->topLevelItemCount(); ++i) {
        const DayFile& f = m_files[size_t(i)];
        // A row counts only when its file was read as a table.
        if (f.table && tableList->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
            out.push_back(&f);
    }
    return out;
}

std::string DayWindow::headingOf(const DayFile& file) const
{
    return file.name;
}

// The pointers point into m_files, so they hold only until the list is read again or reordered;
// every caller uses them at once.
std::vector<HeadedTable> DayWindow::tickedTables() const
{
    std::vector<HeadedTable> out;
    for (const DayFile* f : ticked())
        out.push_back({headingOf(*f), &*f->table});
    return out;
}

// Worked out afresh from the day and the current ticks on each call.
QString DayWindow::titleNow() const
{
    return fromCore(dayTitle(m_day, ticked()));
}

void DayWindow::savePage()
{
    const auto tables = tickedTables();
    if (tables.empty()) {
        // Every action refuses with the same message when nothing usable is ticked.
        m_platform.stop(this, dayNothingTickedMessage(), AppTitle);
        return;
    }
    saveTablePageAs(this, m_platform, m_fileOps, dayPage(tables, toCore(titleNow())), titleNow());
}

void DayWindow::copyTables()
{
    const auto tables = tickedTables();
    if (tables.empty()) {
        m_platform.stop(this, dayNothingTickedMessage(), AppTitle);
        return;
    }
    m_platform.setClipboard(fromCore(dayFragment(tables)), fromCore(dayText(tables)));
    stateLabel->setText(QStringLiteral("%1 件の表をコピーしました。").arg(tables.size()));
}

// One picture a table, each named by its table, in a folder of the day's own in the program's folder.
void DayWindow::savePictures()
{
    const auto tables = tickedTables();
    if (tables.empty()) {
        m_platform.stop(this, dayNothingTickedMessage(), AppTitle);
        return;
    }
    // The day's title with " 画像", unfit characters replaced, names the folder.
    const auto folderName = fileNameFrom(toCore(titleNow()), " 画像", UnfitName::replace);
    const QString folder = m_folder + QLatin1Char('/') + fromCore(*folderName);
    // EEXIST is accepted so a second save goes into the same folder; any other error stops before
    // a picture is made.
    if (const int made = makeFolder(toCore(folder)); made != 0 && made != EEXIST) {
        m_platform.stop(this, dayPicturesNotSavedMessage(folder, made), AppTitle);
        return;
    }
    // A bar and a Cancel button when a long day takes more than a moment; each picture is whole or not there.
    QProgressDialog progress(QStringLiteral("画像を保存しています…"), QStringLiteral("キャンセル"), 0, int(tables.size()), this);
    progress.setWindowTitle(AppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    size_t saved = 0;
    for (const HeadedTable& t : tables) {
        // With a window-modal dialog, setValue processes events, which lets a Cancel click be seen
        // before the next picture starts.
        progress.setValue(int(saved));
        if (progress.wasCanceled()) {
            // Pictures already written stay, and the message tells how many.
            m_platform.notice(this, dayPicturesCancelledMessage(saved, folder), CheckTitle);
            return;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each picture is encoded to PNG in memory before any file is touched.
        if (!tablePicture(*t.table, windowFont()).save(&buffer, "PNG")) {
            m_platform.stop(this, pictureNotMadeMessage(false), AppTitle);
            return;
        }
        const QString path = folder + QLatin1Char('/') + fromCore(*fileNameFrom(t.heading, ".png", UnfitName::replace));
        const auto written = writeFileAtomically(toCore(path), std::string_view(png.constData(), size_t(png.size())), m_fileOps);
        if (!written) {
            // Stops at the first failure; earlier pictures remain in the folder.
            m_platform.stop(this, exportNotSavedMessage(path, written.error()), AppTitle);
            return;
        }
        // Counts finished pictures for the bar and for the cancel message.
        ++saved;
    }
    progress.close();
    m_platform.notice(this, dayPicturesSavedMessage(tables.size(), folder), CheckTitle);
}

// One post of the ticked races: each race card with its results beside it when both are ticked.
void DayWindow::postDay()
{
    // One race per card name, in the order each race's first ticked file appears; for example,
    // ticked card A, results A and card B give A with both tables and B with its card alone.
    std::vector<DayPostRace> races;
    for (const DayFile* f : ticked()) {
        auto race = std::find_if(races.begin(), races.end(), [&](const DayPostRace& r) { return r.cardName == f->cardName; });
        if (race == races.end())
            race = races.insert(races.end(), DayPostRace{f->cardName, f->cardName, std::nullopt, std::nullopt});
        (f->results ? race->results : race->card) = *f->table;
    }
    if (races.empty()) {
        m_platform.stop(this, dayNothingTickedMessage(), AppTitle);
        return;
    }
    // May load the blog module; on failure the user has already been told.
    const BlogWindows* blog = blogWindows(m_platform, this);
    if (!blog)
        return;
    const std::string folder = toCore(m_folder);
    std::vector<std::string> cards;
    // Only races with a card are remembered, so addResults can later find posts by card name.
    for (const DayPostRace& r : races) {
        if (r.card)
            cards.push_back(r.cardName);
    }
    // Remembered in the history, race by race, so that their results find the post.
    auto remember = [this, folder, cards](const QString& account, const QString& postId, const QString& address, bool published) {
        History* history = m_history ? m_history() : nullptr;
        if (!history)
            return;
        for (const std::string& card : cards) {
            // Stops at the first failure; cards already remembered stay so.
            if (const auto kept = history->rememberPost({folder, card, toCore(account), toCore(postId), toCore(address), published}); !kept) {
                m_platform.stop(this, historyMessage(kept.error()), AppTitle);
                return;
            }
        }
    };
    // The body function captures the races by value and builds the post from the texts the user
    // types before and after them.
    blog->postDay(
        m_platform,
        [races](std::string_view before, std::string_view after) { return dayPostBody(races, before, after); },
        titleNow(), remember, this);
}

// The ticked results tables into the posts their races went into: one change a post, all its races at once.
void DayWindow::addResults()
{
    // Returns with no message; the getter has already told the user why.
    History* history = m_history ? m_history() : nullptr;
    if (!history)
        return;
    const std::string folder = toCore(m_folder);
    // Each post (by account and id) with the results that go into it.
    struct PostResults {
        std::optional<bool> madePublished;
        std::vector<const DayFile*> files;
    };
    // Keyed by account and post id, so a post gets one change holding all of its races: results A
    // posted to P1 and P2 and results B to P1 give P1 with A and B, P2 with A, two changes in all.
    std::map<std::pair<std::string, std::string>, PostResults> byPost;
    for (const DayFile* f : ticked()) {
        // Race cards are skipped; only results tables go into posts.
        if (!f->results)
            continue;
        const auto posts = history->postsOfRace(folder, f->cardName);
        if (!posts) {
            m_platform.stop(this, historyMessage(posts.error()), AppTitle);
            return;
        }
        for (const RacePost& p : *posts) {
            PostResults& into = byPost[{p.account, p.postId}];
            // Each record of the same post overwrites this, so the last one read is used.
            into.madePublished = p.published;
            into.files.push_back(f);
        }
    }
    if (byPost.empty()) {
        m_platform.stop(this, dayNoPostForResultsMessage(), AppTitle);
        return;
    }
    const BlogWindows* blog = blogWindows(m_platform, this);
    if (!blog)
        return;
    const int total = int(byPost.size());
    auto showDone = [this, total](int done) {
        stateLabel->setText(QStringLiteral("ブログの記事に結果を追加しています（%1 / %2 件）…").arg(done).arg(total));
    };
    showDone(0);
    // Disabled until every change has answered, so a second run cannot overlap the counter.
    resultsButton->setEnabled(false);
    m_changesUnderWay = total;
    // Shared so every callback adds to one count.
    auto changedCount = std::make_shared<int>(0);
    for (const auto& [post, into] : byPost) {
        std::vector<std::pair<std::string, HtmlTable>> results;
        for (const DayFile* f : into.files)
            results.push_back({f->cardName, *f->table});
        // Applies each race's results in turn; if any race's part is gone from the body, the whole
        // post gets nullopt rather than a partial change.
        const PostChange change = [results](const QString& body) -> std::optional<QString> {
            std::string changed = toCore(body);
            for (const auto& [card, table] : results) {
                auto next = withRaceResults(changed, card, table);
                if (!next)
                    return std::nullopt;
                changed = std::move(*next);
            }
            return fromCore(changed);
        };
        blog->changePost(m_platform, fromCore(post.first), fromCore(post.second), into.madePublished, change,
                         [this, changedCount, total, showDone](bool changed) {
                             *changedCount += changed ? 1 : 0;
                             // With 3 posts, the first answer leaves 2 pending and shows 1 / 3;
                             // the last one re-enables the button.
                             if (--m_changesUnderWay > 0) {
                                 showDone(total - m_changesUnderWay);
                                 return;
                             }
                             resultsButton->setEnabled(true);
                             // Reports only the posts that answered changed, which may be fewer
                             // than the total.
                             stateLabel->setText(QStringLiteral("ブログの記事 %1 件に結果を追加しました。").arg(*changedCount));
                         },
                         this);
    }
}

}  // namespace harmona
