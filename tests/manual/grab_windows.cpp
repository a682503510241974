// Pictures of every window in each table mode and stage, for comparing a change that must not move a
// pixel: the real main window on the offscreen platform, driven like a user through the scripted platform,
// grabbed to PNG files after each step. Run it before and after the change, at each scale, and compare the
// folders byte for byte:
//
//   QT_SCALE_FACTOR=2 build/harmona_grab_windows examples/horses.csv /tmp/grabs-before/scale2
//   cmp -s … (or: diff -r /tmp/grabs-before /tmp/grabs-after)
#include "app/Startup.h"
#include "core/text/Cp932.h"
#include "forms/history/PayoutsWindow.h"
#include "forms/main/MainWindow.h"
#include "forms/paste/MarksDialog.h"
#include "forms/paste/PasteWindow.h"
#include "tests/support/ShownPasteWindow.h"
#include "forms/search/HorseSearchDialog.h"
#include "forms/runners/RunnerListWindow.h"
#include "forms/runners/RunnerSearchDialog.h"
#include "platform/ScriptedPlatform.h"
#include "tests/support/Controls.h"
#include "tests/support/DataFiles.h"

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Drives one main window like a user, through a scripted platform, and saves a numbered PNG after
// each step. It also collects anything unscripted as a problem, so that main can fail the run
// instead of stopping halfway.
class Grabber {
public:
    // out is the folder the pictures go to, horses the table opened at each start, listFile the
    // runner list read in the list window, and folder the program folder handed to each new
    // platform.
    Grabber(QString out, QString horses, QString listFile, QString folder)
        : m_out(std::move(out)), m_horses(std::move(horses)), m_listFile(std::move(listFile)), m_folder(std::move(folder))
    {
    }

    // A fresh main window, shown at start, with the example horse table open.
    void start()
    {
        // The old window goes first, because it was built from the old platform; replacing the
        // platform first would leave a live window built on a destroyed one.
        m_window.reset();
        m_platform = std::make_unique<ScriptedPlatform>();
        // Any dialog or prompt that no answer was queued for lands in m_problems rather than
        // halting the run; main turns a non-empty list into exit code 1.
        m_platform->onUnexpected = [this](const QString& what) { m_problems << what; };
        m_platform->programDir = m_folder;
        m_window = std::make_unique<MainWindow>(*m_platform);
        m_window->showAtStart();
        settle();
        // The answer is queued before the click, so the open dialog that the button raises is
        // answered with the horse table's path.
        m_platform->answerOpen(m_horses);
        click("openButton");
    }

    void grab(const QString& stage)
    {
        settle();
        // Every main-window picture gets the suffix "-main", so a stage's name can also be used
        // for the other windows' pictures without clashing.
        save(m_window.get(), stage + QStringLiteral("-main"));
    }
    void save(QWidget* w, const QString& name)
    {
        settle();
        // The counter is zero-padded to two digits, so the seventh picture of stage "idle" is
        // "07-idle-main.png" and the files sort in the order they were taken. The number is taken
        // even when no picture follows, so one missing window does not shift every later name and
        // break the byte-for-byte comparison of folders.
        const QString path = QDir(m_out).filePath(QStringLiteral("%1-%2.png").arg(++m_count, 2, 10, QLatin1Char('0')).arg(name));
        // A null widget or a failed save is recorded as a problem, not a crash, and the run goes
        // on.
        if (!w || !w->grab().save(path))
            m_problems << QStringLiteral("no picture ") + path;
    }

    // The lookup is built anew on each call, so after start() replaces the window, roles are found
    // in the new one.
    ControlsOf ui() const { return ControlsOf(*m_window); }
    void click(const char* role) { QTest::mouseClick(ui().button(role), Qt::LeftButton); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Focus and select-all make the typed text replace whatever the box held; empty text becomes a
    // single Delete on that selection.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Delete);
            return;
        }
        // Each code point is sent as a press and release carrying only text, with key code 0. This
        // way characters that no key produces, such as the Japanese names, reach the box as typed
        // input. toUcs4 keeps a surrogate pair as one character.
        for (uint codePoint : text.toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier);
            QApplication::sendEvent(box, &release);
        }
    }
    void chooseMark(int list, const QString& mark)
    {
        QListWidget* l = ui().list("markLists", list);
        const auto items = l->findItems(mark, Qt::MatchExactly);
        // Exactly one exact match is required; both no match and several matches are recorded, and
        // nothing is clicked.
        if (items.size() != 1) {
            m_problems << QStringLiteral("no mark ") + mark;
            return;
        }
        // The click lands in the centre of the item's rectangle in viewport coordinates, as a
        // mouse would choose it.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.first()).center());
    }
    void showRecord(int n) { ui().scrollBar("recordScrollBar")->setValue(n); }
    // The record's own marks, chosen in the lists.
    void chooseStoredMarks(int record)
    {
        // The five mark fields line up with mark lists 0 to 4. Empty marks and hidden lists are
        // skipped, so a table mode that shows fewer lists is never asked for a mark it has no list
        // for.
        const HorseField marks[] = {HorseField::mark1, HorseField::mark2, HorseField::mark3, HorseField::mark4,
                                    HorseField::mark5};
        for (int m = 0; m < 5; ++m) {
            const QString mark = QString::fromStdString(m_window->horseTable().record(record)[marks[m]]);
            if (!mark.isEmpty() && ui().list("markLists", m)->isVisible())
                chooseMark(m, mark);
        }
    }
    void raceCard(const QString& name)
    {
        // The race name is queued before the click so that the prompt the button raises is
        // answered.
        m_platform->answerInput(name);
        click("raceCardButton");
    }
    void results(const QString& name)
    {
        m_platform->answerInput(name);
        click("resultsButton");
    }
    void registerRecord(int record)
    {
        showRecord(record);
        chooseStoredMarks(record);
        click("registerButton");
    }
    void confirmRecord(int record, const QString& points, const QString& margin)
    {
        showRecord(record);
        type(ui().edit("pointsEdit"), points);
        // An empty margin leaves the combo untouched, as for the winner, who has no margin behind
        // anyone.
        if (!margin.isEmpty())
            type(ui().combo("marginCombo")->lineEdit(), margin);
        click("confirmButton");
    }

    // Runs the race day; each step's pictures in order.
    void run()
    {
        // Three passes: a whole race day from the table, a fresh start straight into list making
        // and refused results, and a race day built from pasted browser copies. m_count runs on
        // through all three.
        start();
        grab(QStringLiteral("idle"));
        showRecord(2);
        chooseStoredMarks(2);
        grab(QStringLiteral("idle-marks-chosen"));

        raceCard(QStringLiteral("みなと特別"));
        grab(QStringLiteral("racecard-no-runner"));
        for (int r = 1; r <= 3; ++r)
            registerRecord(r);
        grab(QStringLiteral("racecard-runners"));
        click("twelveRunnersButton");
        grab(QStringLiteral("racecard-12"));
        click("sixteenRunnersButton");
        grab(QStringLiteral("racecard-16"));
        click("eighteenRunnersButton");
        grab(QStringLiteral("racecard-18"));
        // The check is clicked on and later off again, so the pictures that follow show the card
        // without all dashes.
        QTest::mouseClick(ui().check("allDashesCheck"), Qt::LeftButton);
        grab(QStringLiteral("racecard-all-dashes"));
        QTest::mouseClick(ui().check("allDashesCheck"), Qt::LeftButton);
        click("writeTableButton");
        grab(QStringLiteral("racecard-written"));

        click("searchButton");
        // When the dialog is not there, no picture is saved at this point.
        if (HorseSearchDialog* search = m_window->horseSearchDialog()) {
            save(search, QStringLiteral("horse-search"));
            search->hide();
        }

        click("listMakingButton");
        grab(QStringLiteral("listmaking-after-racecard"));
        // The list window is kept and hidden again after the second visit to list making.
        RunnerListWindow* list = m_window->runnerListWindow();
        save(list, QStringLiteral("runner-list-empty"));
        m_platform->answerOpen(m_listFile);
        click(ControlsOf(*list).button("openButton"));
        save(list, QStringLiteral("runner-list-read"));
        ControlsOf(*list).scrollBar("runnerScrollBar")->setValue(5);
        save(list, QStringLiteral("runner-list-5"));
        click(ControlsOf(*list).button("searchButton"));
        save(list->runnerSearchDialog(), QStringLiteral("runner-search"));
        list->runnerSearchDialog()->hide();
        // The Yes is queued before Add, for the overwrite question the comment names.
        m_platform->answerMessage(MessageAnswer::Yes);  // 上書きしますか？
        click(ControlsOf(*list).button("addButton"));
        grab(QStringLiteral("listmaking-runner-copied"));

        raceCard(QStringLiteral("みなと特別"));
        grab(QStringLiteral("racecard-after-listmaking"));

        // The reset's confirmation is answered in advance.
        m_platform->answerMessage(MessageAnswer::Yes);
        click("resetButton");
        grab(QStringLiteral("racecard-reset"));

        results(QStringLiteral("みなと特別"));
        grab(QStringLiteral("results-no-runner"));
        type(ui().edit("timeEdit"), QStringLiteral("1.34.6"));
        type(ui().edit("finalThreeFEdit"), QStringLiteral("35.2"));
        // Record 3 is confirmed first, with no margin, as the winner. Records 1 and 2 follow with
        // margins, so the finishers' picture shows three places.
        confirmRecord(3, QStringLiteral("10"), {});
        grab(QStringLiteral("results-winner"));
        confirmRecord(1, QStringLiteral("6"), QStringLiteral("クビ"));
        confirmRecord(2, QStringLiteral("4"), QStringLiteral("ハナ"));
        grab(QStringLiteral("results-finishers"));
        click("twelveRunnersButton");
        grab(QStringLiteral("results-12"));
        click("eighteenRunnersButton");
        // The preview window is found by object name among the main window's children, saved, and
        // hidden before the table is written.
        m_window->findChild<QAction*>(QStringLiteral("previewAction"))->trigger();
        save(m_window->findChild<QWidget*>(QStringLiteral("previewWindow")), QStringLiteral("preview-results"));
        m_window->findChild<QWidget*>(QStringLiteral("previewWindow"))->hide();
        click("writeTableButton");
        grab(QStringLiteral("results-written"));

        // The windows of the menus, as the race day leaves them: the race is in the history now.
        if (QWidget* scoreboard = openWindow("scoreboardAction", "scoreboardWindow")) {
            auto* pages = scoreboard->findChild<QTabBar*>(QStringLiteral("figureTabs"));
            // With no tab bar the loop does not run, and only the window's closing follows. Each
            // page is saved as scoreboard-page1, scoreboard-page2 and so on.
            for (int page = 0; pages && page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                save(scoreboard, QStringLiteral("scoreboard-page%1").arg(page + 1));
            }
            scoreboard->close();
        }
        // Each pair is an action's name and the object name of the window it shows; the picture is
        // saved under the window's name.
        const std::pair<const char*, const char*> windows[] = {
            {"payoutsAction", "payoutsWindow"},
            {"guideAction", "guideWindow"},
            {"blogAccountsAction", "blogAccountsDialog"},
            {"blogPostAction", "blogPostDialog"},
        };
        for (const auto& [action, name] : windows) {
            if (QWidget* w = openWindow(action, name)) {
                save(w, QString::fromLatin1(name));
                w->close();
            }
        }

        click("listMakingButton");
        grab(QStringLiteral("listmaking-after-results"));
        list->hide();
        raceCard(QStringLiteral("次のレース"));
        grab(QStringLiteral("racecard-after-results-listmaking"));
        results(QStringLiteral("次のレース"));
        grab(QStringLiteral("results-after-listmaking"));

        // A fresh start straight into the list making, and the refusals' unchanged windows.
        start();
        click("listMakingButton");
        grab(QStringLiteral("listmaking-from-idle"));
        m_window->runnerListWindow()->hide();
        // An empty name is given to the race-name prompt; the picture shows the window as the
        // refusal leaves it.
        results(QString());
        grab(QStringLiteral("results-refused-empty"));
        results(QStringLiteral("レースB"));
        // The second press has no answer queued, so any prompt it raises is recorded as a problem.
        click("resultsButton");
        grab(QStringLiteral("results-refused-again"));
        click("twelveRunnersButton");
        raceCard(QStringLiteral("レースB"));
        grab(QStringLiteral("racecard-after-12-results"));

        // A race day from a race site's pages: the entries, the marks as text, the results and the payouts
        // pasted, as a browser's copy of the test pages put them on the clipboard.
        start();
        raceCard(QStringLiteral("みなと特別"));
        copyFromBrowser("entries");
        trigger("pasteEntriesAction");
        // The paste window is looked up once it is shown; when none is, this step's picture is
        // skipped.
        if (PasteWindow* paste = pasteWindow()) {
            type(ControlsOf(*paste).edit("ownerEdit"), QStringLiteral("やまだ"));
            ControlsOf(*paste).combo("conditionCombo")->setCurrentText(QStringLiteral("絶好"));
            save(paste, QStringLiteral("paste-entries"));
            m_platform->answerMessage(MessageAnswer::Yes);  // records 1 to 16 replaced
            click(ControlsOf(*paste).button("takeButton"));
        }
        grab(QStringLiteral("racecard-pasted"));
        trigger("marksAction");
        if (auto* marks = m_window->findChild<MarksDialog*>()) {
            // The text is set whole rather than typed, since the dialog reads only the text, not
            // how it was entered.
            ControlsOf(*marks).get<QPlainTextEdit>("textEdit")->setPlainText(
                QStringLiteral("◎6 ○1 ▲8 △3 △11\n◎1○6▲3△8\n山田 ◎カゼノソナタ ○アオバハルカ\n◎8 ○6\n◎16"));
            save(marks, QStringLiteral("marks-dialog"));
            click(ControlsOf(*marks).button("giveButton"));
        }
        click("writeTableButton");
        grab(QStringLiteral("racecard-pasted-marked"));
        m_platform->answerMessage(MessageAnswer::Yes);
        click("resetButton");
        results(QStringLiteral("みなと特別"));
        copyFromBrowser("results");
        trigger("pasteResultsAction");
        if (PasteWindow* paste = pasteWindow()) {
            type(ControlsOf(*paste).edit("pointsEdit"), QStringLiteral("10"));
            save(paste, QStringLiteral("paste-results"));
            click(ControlsOf(*paste).button("takeButton"));
        }
        click("writeTableButton");
        grab(QStringLiteral("results-pasted"));
        trigger("payoutsAction");
        if (auto* payouts = m_window->findChild<PayoutsWindow*>()) {
            copyFromBrowser("payouts");
            click(ControlsOf(*payouts).button("pasteButton"));
            save(payouts, QStringLiteral("payouts-pasted"));
            click(ControlsOf(*payouts).button("saveButton"));
            payouts->close();
        }
        // The window closes here, while the Grabber still collects problems, so anything the
        // platform reports during the closing is in problems() before main prints the list.
        m_window.reset();
    }

    void copyFromBrowser(const std::string& page)
    {
        // A file that cannot be opened reads as an empty string, which puts an empty clipboard in
        // place.
        auto read = [](const std::string& path) {
            QFile f(QString::fromStdString(path));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        m_platform->clipboardHtml = read(std::string(HARMONA_PASTE_COPIES) + "/" + page + ".html");
        m_platform->clipboardText = read(std::string(HARMONA_PASTE_COPIES) + "/" + page + ".txt");
    }
    void trigger(const char* action) { m_window->findChild<QAction*>(QLatin1String(action))->trigger(); }
    PasteWindow* pasteWindow() const { return shownPasteWindow(*m_window); }

    // The window an action of the menus shows, by its name; nullptr (a problem) when none shows.
    QWidget* openWindow(const char* action, const char* window)
    {
        m_window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        settle();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == QLatin1String(window))
                return w;
        }
        m_problems << QStringLiteral("no window ") + QString::fromLatin1(window);
        return nullptr;
    }

    // Any unexpected dialog or missing picture, in words; empty when all went as scripted.
    const QStringList& problems() const { return m_problems; }

private:
    // Three rounds rather than one, because events handled in one round can post further events,
    // such as layout and repaint, that a picture must already show.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QString m_out, m_horses, m_listFile, m_folder;
    std::unique_ptr<ScriptedPlatform> m_platform;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_problems;
    // The count runs across all three passes of run(), so no two pictures share a number.
    int m_count = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // An explicit choice of platform in the environment is kept; otherwise the windows are drawn
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    QApplication::setCursorFlashTime(0);  // a cursor that never blinks: the same picture every time
    // The arguments are counted after QApplication is built, since it takes Qt's own options out
    // of argc and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: harmona_grab_windows HORSE_TABLE.csv OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QDir().mkpath(out);
    // The folder and the list file in it are removed when main returns.
    QTemporaryDir folder;
    // Columns are 1-based. For example, cell(3, 4) gives "443" and cell(3, 1) gives "リスト馬3", while
    // the ninth column alternates between two values by whether r is odd.
    const auto cell = [](int r, int c) -> std::string {
        const std::string cols[13] = {"リスト馬" + std::to_string(r), "備考" + std::to_string(r), "c3", std::to_string(440 + r),
                                      "c5", "c6", "c7", "c8", r % 2 ? "牝４" : "牡５", "c10", "騎手" + std::to_string(r),
                                      "c12", "c13"};
        return cols[c - 1];
    };
    const QString listFile = folder.filePath(QStringLiteral("list.rq"));
    QFile file(listFile);
    const auto bytes = toCp932(runnerListText("あおやま牧場", "ヘッダ2", "ヘッダ3", cell));
    // Text that cannot be encoded, a file that will not open, or a short write ends the run with 1
    // before any window is made.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(bytes->data(), qint64(bytes->size())) != qint64(bytes->size()))
        return 1;
    file.close();
    Grabber grabber(out, QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(), listFile, folder.path());
    grabber.run();
    for (const QString& p : grabber.problems())
        std::fprintf(stderr, "grab: %s\n", p.toUtf8().constData());
    // Success means no problems at all; the pictures alone are compared outside this program.
    return grabber.problems().isEmpty() ? 0 : 1;
}
