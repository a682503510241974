// A race day on the real main window, without a screen: opens a horse table, builds a race card of
// eighteen runners and a results table, writes both table files, and for each the preview, the
// clipboard's two forms, the table's picture and its UTF-8 page, with pictures of the window; prints
// the paths of what it wrote.
#include "app/Startup.h"
#include "core/history/History.h"
#include "core/race/HorseTable.h"
#include "core/files/FileSystem.h"
#include "forms/CoreText.h"
#include "forms/day/DayWindow.h"
#include "forms/main/MainWindow.h"
#include "forms/paste/PasteWindow.h"
#include "platform/ScriptedPlatform.h"
#include "forms/ControlsOf.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

using namespace harmona;


namespace {

struct Finisher {
    int record;
    const char* points;
    const char* margin;  // empty for the winner
};

// A race site's 出馬表 as a browser's copy of it puts it on the clipboard: the table and its cells, with the
// site's links, line breaks and icons inside them.
const char* const SiteEntries =
    "<table class=\"Shutuba_Table\"><thead><tr><th>枠</th><th>馬番</th><th>印</th><th>馬名</th><th>性齢</th><th>斤量</th>"
    "<th>騎手</th><th>厩舎</th><th>馬体重<br><small>(増減)</small></th><th>オッズ</th><th>人気</th></tr></thead><tbody>"
    "<tr><td>1</td><td>1</td><td>--</td><td><a href=\"/horse/1\">ユリカモメ</a><br><span>父:キタサンブラック</span></td>"
    "<td>牝3</td><td>54.0</td><td><a href=\"/j/1\">佐藤</a></td><td>[東]国枝</td><td>452<small>(+2)</small></td><td>3.1</td><td>1</td></tr>"
    "<tr><td>2</td><td>2</td><td>--</td><td><a href=\"/horse/2\">ハマナスノキミ</a></td>"
    "<td>牡4</td><td>57.0</td><td><a href=\"/j/2\">▲鈴木</a></td><td>[西]友道</td><td>488<small>(-4)</small></td><td>6.8</td><td>3</td></tr>"
    "<tr><td>3</td><td>3</td><td>--</td><td><a href=\"/horse/3\">シオカゼ</a></td>"
    "<td>セ5</td><td>57.0</td><td><a href=\"/j/3\">高橋</a></td><td>[東]堀</td><td>計不</td><td>取消</td><td></td></tr>"
    "<tr><td>4</td><td>4</td><td>--</td><td><a href=\"/horse/4\">ミナトノアカリ</a></td>"
    "<td>牝4</td><td>55.0</td><td><a href=\"/j/4\">田中</a></td><td>[西]中内田</td><td>460<small>(0)</small></td><td>4.2</td><td>2</td></tr>"
    "<tr><td>5</td><td>5</td><td>--</td><td><a href=\"/horse/5\">ウミツバメ</a></td>"
    "<td>牡3</td><td>56.0</td><td><a href=\"/j/5\">☆伊藤</a></td><td>[東]木村</td><td>470<small>(+6)</small></td><td>12.5</td><td>5</td></tr>"
    "<tr><td>6</td><td>6</td><td>--</td><td><a href=\"/horse/6\">ナギサノウタ</a></td>"
    "<td>牝5</td><td>55.0</td><td><a href=\"/j/6\">渡辺</a></td><td>[西]池江</td><td>448<small>(-2)</small></td><td>9.9</td><td>4</td></tr>"
    "</tbody></table>";

int fail(const QString& why)
{
    std::fprintf(stderr, "demo: %s\n", why.toUtf8().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    if (argc != 3)
        return fail(QStringLiteral("usage: harmona_demo HORSE_TABLE.csv OUTPUT_FOLDER"));
    const QString horseTable = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot make the folder ") + out);
    // Each run is one race day from scratch, on a history of its own. The history is removed only from a
    // folder an earlier run marked as the demonstration's, never from a folder the user keeps races in.
    const QString history = QDir(out).filePath(fromCore(std::string(HistoryFileName)));
    const QString mark = QDir(out).filePath(QStringLiteral(".harmona-demo"));
    if (QFileInfo::exists(history) && !QFileInfo::exists(mark))
        return fail(QStringLiteral("the folder holds a race history that is not the demonstration's: ") + out);
    QFile marking(mark);
    if (!marking.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot mark the folder ") + out);
    marking.close();
    for (const QString& file : {history, history + QStringLiteral("-wal"), history + QStringLiteral("-shm")})
        QFile::remove(file);

    ScriptedPlatform platform;
    QStringList problems;
    platform.onUnexpected = [&](const QString& what) { problems << what; };
    platform.programDir = out;

    MainWindow window(platform);
    window.showAtStart();
    auto click = [&](const char* role) { control<QAbstractButton>(window, role)->click(); };
    auto trigger = [&](const char* role) { window.findChild<QAction*>(QLatin1String(role))->trigger(); };
    QStringList written;
    auto save = [&](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            problems << QStringLiteral("cannot write ") + path;
        written << path;
    };
    // What a user takes to the web from the table being built: the preview, the clipboard, a picture and
    // a page, each under `name`.
    auto publish = [&](const QString& name) {
        trigger("previewAction");
        QApplication::processEvents();
        auto* preview = window.findChild<QWidget*>(QStringLiteral("previewWindow"));
        if (!preview || !preview->grab().save(out + QLatin1Char('/') + name + QStringLiteral("-preview.png")))
            problems << QStringLiteral("no preview of ") + name;
        written << out + QLatin1Char('/') + name + QStringLiteral("-preview.png");
        trigger("copyAction");
        save(out + QLatin1Char('/') + name + QStringLiteral("-clipboard.html"), platform.clipboardHtml.toUtf8());
        save(out + QLatin1Char('/') + name + QStringLiteral("-clipboard.txt"), platform.clipboardText.toUtf8());
        platform.answerSave(out + QLatin1Char('/') + name + QStringLiteral(".png"));
        trigger("pictureAction");
        written << out + QLatin1Char('/') + name + QStringLiteral(".png");
        platform.answerSave(out + QLatin1Char('/') + name + QStringLiteral(".html"));
        trigger("pageAction");
        written << out + QLatin1Char('/') + name + QStringLiteral(".html");
        preview->hide();
    };
    auto lineEdit = [&](const char* role) { return control<QLineEdit>(window, role); };
    QScrollBar* recordScrollBar = control<QScrollBar>(window, "recordScrollBar");

    // The horse table.
    platform.answerOpen(horseTable);
    click("openButton");

    // The race card: eighteen runners, each with its five marks picked from the lists.
    const QString race = QStringLiteral("みなと特別");
    platform.answerInput(race);
    click("raceCardButton");
    const QString markOrder = QStringLiteral("◎○▲△－");
    for (int record = 1; record <= 18; ++record) {
        recordScrollBar->setValue(record);
        const auto& stored = window.horseTable().record(record);
        const HorseField marks[] = {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4,
                                    HorseField::mark5};
        for (int m = 0; m < 5; ++m) {
            QListWidget* list = control<QListWidget>(window, "markLists", m);
            list->setCurrentRow(-1);
            list->setCurrentRow(static_cast<int>(markOrder.indexOf(fromCore(stored[marks[m]]))));
        }
        click("registerButton");
    }
    click("writeTableButton");
    const QString cardPicture = out + QStringLiteral("/race-card-window.png");
    if (!window.grab().save(cardPicture))
        problems << QStringLiteral("cannot write ") + cardPicture;
    publish(race);

    // The results: clear the slots, then the winner with its times and the finishers in order.
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    platform.answerInput(race);
    click("resultsButton");
    lineEdit("timeEdit")->setText(QStringLiteral("1.34.6"));
    lineEdit("finalThreeFEdit")->setText(QStringLiteral("35.2"));
    const Finisher finishers[] = {{3, "10", ""},      {1, "6", "クビ"},   {2, "4", "１ 1/2"}, {5, "3", "ハナ"},
                                  {4, "2", "２"},      {7, "1", "３ 1/2"}, {6, "0", "アタマ"}, {8, "0", "５"},
                                  {10, "0", "大差"}};
    for (const Finisher& f : finishers) {
        recordScrollBar->setValue(f.record);
        lineEdit("pointsEdit")->setText(QString::fromUtf8(f.points));
        control<QComboBox>(window, "marginCombo")->setEditText(QString::fromUtf8(f.margin));
        click("confirmButton");
    }
    click("writeTableButton");
    const QString resultsPicture = out + QStringLiteral("/results-window.png");
    if (!window.grab().save(resultsPicture))
        problems << QStringLiteral("cannot write ") + resultsPicture;
    publish(race + QStringLiteral("結果"));

    // The race is in the history now: the scoreboard shows it.
    window.findChild<QAction*>(QStringLiteral("scoreboardAction"))->trigger();
    QWidget* scoreboard = window.findChild<QWidget*>(QStringLiteral("scoreboardWindow"));
    const QString scoreboardPicture = out + QStringLiteral("/scoreboard-window.png");
    if (!scoreboard || control<QTableView>(*scoreboard, "raceListView")->model()->rowCount() != 1)
        problems << QStringLiteral("the scoreboard does not show the race");
    else if (!scoreboard->grab().save(scoreboardPicture))
        problems << QStringLiteral("cannot write ") + scoreboardPicture;
    else
        written << scoreboardPicture;

    // The next race from a race site's page: its entries pasted, shown in the paste window before anything
    // changes, then taken in and written.
    platform.answerMessage(MessageAnswer::Yes);
    click("resetButton");
    const QString nextRace = QStringLiteral("ゆりかもめ賞");
    platform.answerInput(nextRace);
    click("raceCardButton");
    platform.clipboardHtml = QString::fromUtf8(SiteEntries);
    platform.clipboardText.clear();
    trigger("pasteEntriesAction");
    const QString pastePicture = out + QStringLiteral("/paste-window.png");
    if (auto* paste = window.findChild<PasteWindow*>()) {
        control<QLineEdit>(*paste, "ownerEdit")->setText(QStringLiteral("やまだ"));
        emit control<QLineEdit>(*paste, "ownerEdit")->textEdited(QStringLiteral("やまだ"));
        control<QComboBox>(*paste, "conditionCombo")->setCurrentText(QStringLiteral("絶好"));
        QApplication::processEvents();
        if (!paste->grab().save(pastePicture))
            problems << QStringLiteral("cannot write ") + pastePicture;
        written << pastePicture;
        platform.answerMessage(MessageAnswer::Yes);  // records 1 to 6 hold the horse table's horses: replaced
        control<QAbstractButton>(*paste, "takeButton")->click();
        click("writeTableButton");
    } else {
        problems << QStringLiteral("no paste window");
    }

    // The day's tables in one window: the three written above, as if written on the morning of 13 December
    // (so that the picture is the same whenever the demonstration runs), made into one page.
    std::tm morning{};
    morning.tm_year = 2026 - 1900;
    morning.tm_mon = 11;
    morning.tm_mday = 13;
    morning.tm_hour = 10;
    morning.tm_isdst = -1;
    const std::time_t morningAt = std::mktime(&morning);
    int minutes = 0;
    for (const QString& name : {race, race + QStringLiteral("結果"), nextRace}) {
        std::error_code ec;
        std::filesystem::last_write_time(
            fsPath(toCore(out + QLatin1Char('/') + name)),
            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(morningAt + 60 * (minutes += 5))), ec);
    }
    trigger("dayAction");
    const QString dayPicture = out + QStringLiteral("/day-window.png");
    const QString dayPageFile = out + QStringLiteral("/day.html");
    if (auto* day = window.findChild<DayWindow*>()) {
        day->showDay({2026, 12, 13});
        QApplication::processEvents();
        if (!day->grab().save(dayPicture))
            problems << QStringLiteral("cannot write ") + dayPicture;
        written << dayPicture;
        platform.answerSave(dayPageFile);
        control<QAbstractButton>(*day, "pageButton")->click();
        written << dayPageFile;
        day->close();
    } else {
        problems << QStringLiteral("no day window");
    }

    for (const ShownMessage& m : platform.messages) {
        if (m.text != QStringLiteral("保存しました") && m.text != QStringLiteral("表組を初期化しますか？") &&
            !m.text.startsWith(QStringLiteral("馬の表の記録 1～6 を、貼り付けた馬で置き換えます。")))
            problems << QStringLiteral("message: ") + m.text;
    }
    if (!problems.isEmpty())
        return fail(problems.join(QStringLiteral("; ")));

    for (const QString& path : QStringList{out + QLatin1Char('/') + race, out + QLatin1Char('/') + race + QStringLiteral("結果"),
                                           out + QLatin1Char('/') + nextRace, cardPicture, resultsPicture} + written)
        std::printf("%s\n", path.toUtf8().constData());
    return 0;
}
