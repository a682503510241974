// The real main window, on a real X server, pasting what a real browser's copy put on the clipboard: the
// clipboard is read as the program reads it (QtPlatform), every other dialog is scripted. Driven by
// tests/paste/check-browser-paste.py, a command a line on standard input, each answered on standard
// output with one line, "ok …" or "FAILED: …":
//   save PATH  the clipboard's HTML and text as PATH.html and PATH.txt (to bring tests/paste/copies up to date)
//   entries    the race card みなと特別 from the clipboard, its owner and condition given, CHANGE: the file
//              must be tests/paste/expected/race-card
//   odds       the same race's odds pasted again: the runners' odds refreshed, the message saying how many
//   results    表組全消去, the results of みなと特別 from the clipboard, points 10, CHANGE: the file must be
//              tests/paste/expected/results
//   payouts    the payouts window, 貼り付け and 保存: the race's seventeen payouts
//   two        the entries of a page with two tables: the window offers both
//   quit
//   paste_check EXPECTED_FOLDER OUTPUT_FOLDER
#include "app/Startup.h"
#include "core/text/Cp932.h"
#include "forms/CoreText.h"
#include "forms/history/PayoutsWindow.h"
#include "forms/main/MainWindow.h"
#include "forms/paste/PasteWindow.h"
#include "tests/support/ShownPasteWindow.h"
#include "platform/QtPlatform.h"
#include "platform/ScriptedPlatform.h"
#include "tests/support/Controls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTableView>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// Every box scripted but the clipboard, which is the desktop's own.
class BrowserClipboardPlatform : public ScriptedPlatform {
public:
    ClipboardContent clipboard() override { return m_desktop.clipboard(); }

private:
    QtPlatform m_desktop;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Driver {
public:
    Driver(QString expected, QString out) : m_expected(std::move(expected)), m_out(std::move(out))
    {
        m_platform.programDir = m_out;
        m_platform.onUnexpected = [this](const QString& what) { m_problems << what; };
        m_window = std::make_unique<MainWindow>(m_platform);
        m_window->showAtStart();
    }

    // Runs one command; its answer.
    QString run(const QString& line)
    {
        m_problems.clear();
        QTest::qWait(300);  // the X server's word of the new clipboard owner, taken in
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        QString answer;
        if (command == QLatin1String("save"))
            answer = save(line.section(QLatin1Char(' '), 1));
        else if (command == QLatin1String("entries"))
            answer = entries();
        else if (command == QLatin1String("odds"))
            answer = odds();
        else if (command == QLatin1String("results"))
            answer = results();
        else if (command == QLatin1String("payouts"))
            answer = payouts();
        else if (command == QLatin1String("two"))
            answer = two();
        else
            answer = QStringLiteral("FAILED: no command ") + line;
        if (!m_problems.isEmpty() && answer.startsWith(QLatin1String("ok")))
            answer = QStringLiteral("FAILED: ") + m_problems.join(QStringLiteral("; "));
        return answer;
    }

private:
    ControlsOf ui() const { return ControlsOf(*m_window); }
    void trigger(const char* action) { m_window->findChild<QAction*>(QLatin1String(action))->trigger(); }
    PasteWindow* pasteWindow() const { return shownPasteWindow(*m_window); }
    // Typed over what the box holds, a character at a time as an input method commits it.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        for (uint codePoint : text.toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier);
            QApplication::sendEvent(box, &release);
        }
    }
    QString lastMessage() const { return m_platform.messages.empty() ? QString() : m_platform.messages.back().text; }
    QString compared(const QString& name, const QString& expected)
    {
        const QByteArray got = fileBytes(QDir(m_out).filePath(name));
        const QByteArray want = fileBytes(QDir(m_expected).filePath(expected));
        if (want.isEmpty())
            return QStringLiteral("FAILED: no expected file ") + expected;
        return got == want ? QStringLiteral("ok %1 is byte for byte the table typed by hand").arg(name)
                           : QStringLiteral("FAILED: %1 differs from %2 (%3 bytes, %4 expected)")
                                 .arg(name, expected)
                                 .arg(got.size())
                                 .arg(want.size());
    }

    QString save(const QString& path)
    {
        const Platform::ClipboardContent content = m_platform.clipboard();
        QFile html(path + QStringLiteral(".html")), text(path + QStringLiteral(".txt"));
        if (!html.open(QIODevice::WriteOnly) || !text.open(QIODevice::WriteOnly))
            return QStringLiteral("FAILED: cannot write ") + path;
        html.write(content.html.toUtf8());
        text.write(content.text.toUtf8());
        return QStringLiteral("ok %1 bytes of HTML, %2 of text").arg(content.html.toUtf8().size()).arg(content.text.toUtf8().size());
    }

    QString entries()
    {
        m_platform.answerInput(QStringLiteral("みなと特別"));
        QTest::mouseClick(ui().button("raceCardButton"), Qt::LeftButton);
        trigger("pasteEntriesAction");
        PasteWindow* w = pasteWindow();
        if (!w)
            return QStringLiteral("FAILED: no paste window: ") + lastMessage();
        type(ControlsOf(*w).edit("ownerEdit"), QStringLiteral("やまだ"));
        ControlsOf(*w).combo("conditionCombo")->setCurrentText(QStringLiteral("絶好"));
        QTest::mouseClick(ControlsOf(*w).button("takeButton"), Qt::LeftButton);
        QTest::mouseClick(ui().button("writeTableButton"), Qt::LeftButton);
        return compared(QStringLiteral("みなと特別"), QStringLiteral("race-card"));
    }

    QString odds()
    {
        trigger("pasteEntriesAction");
        PasteWindow* w = pasteWindow();
        if (!w)
            return QStringLiteral("FAILED: no paste window: ") + lastMessage();
        QTest::mouseClick(ControlsOf(*w).button("takeButton"), Qt::LeftButton);
        const std::string odds = m_window->raceSlots().runner(1) ? m_window->raceSlots().runner(1)->values[HorseField::winOdds] : "";
        if (!lastMessage().startsWith(QStringLiteral("登録した馬の単勝と馬体重を新しくしました")) || odds != "2.9")
            return QStringLiteral("FAILED: the odds not refreshed (1 番 %1): %2").arg(fromCore(odds), lastMessage());
        return QStringLiteral("ok ") + lastMessage().section(QLatin1Char('\n'), 0, 0);
    }

    QString results()
    {
        m_platform.answerMessage(MessageAnswer::Yes);
        QTest::mouseClick(ui().button("resetButton"), Qt::LeftButton);
        m_platform.answerInput(QStringLiteral("みなと特別"));
        QTest::mouseClick(ui().button("resultsButton"), Qt::LeftButton);
        trigger("pasteResultsAction");
        PasteWindow* w = pasteWindow();
        if (!w)
            return QStringLiteral("FAILED: no paste window: ") + lastMessage();
        type(ControlsOf(*w).edit("pointsEdit"), QStringLiteral("10"));
        QTest::mouseClick(ControlsOf(*w).button("takeButton"), Qt::LeftButton);
        QTest::mouseClick(ui().button("writeTableButton"), Qt::LeftButton);
        return compared(QStringLiteral("みなと特別結果"), QStringLiteral("results"));
    }

    QString payouts()
    {
        trigger("payoutsAction");
        auto* window = m_window->findChild<PayoutsWindow*>();
        if (!window)
            return QStringLiteral("FAILED: no payouts window: ") + lastMessage();
        QTest::mouseClick(ControlsOf(*window).button("pasteButton"), Qt::LeftButton);
        const QString pasted = lastMessage();
        QTest::mouseClick(ControlsOf(*window).button("saveButton"), Qt::LeftButton);
        auto* view = ControlsOf(*window).get<QTableView>("payoutsView");
        int amounts = 0;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            amounts += !view->model()->index(r, 2).data().toString().isEmpty();
        window->close();
        if (pasted != QStringLiteral("払戻金を 17 件貼り付けました。保存すると記録されます。") || amounts != 17)
            return QStringLiteral("FAILED: %1 payouts entered: %2").arg(amounts).arg(pasted);
        return QStringLiteral("ok 17 payouts pasted and saved");
    }

    QString two()
    {
        m_platform.answerMessage(MessageAnswer::Yes);  // records that hold horses are replaced
        trigger("pasteEntriesAction");
        PasteWindow* w = pasteWindow();
        if (!w)
            return QStringLiteral("FAILED: no paste window: ") + lastMessage();
        QComboBox* tables = ControlsOf(*w).combo("tableCombo");
        const int count = tables->count();
        QTest::mouseClick(ControlsOf(*w).button("cancelButton"), Qt::LeftButton);
        m_platform.messages.clear();
        (void)m_platform.scriptUsedUp();
        return count == 2 ? QStringLiteral("ok two tables offered") : QStringLiteral("FAILED: %1 tables offered").arg(count);
    }

    QString m_expected, m_out;
    BrowserClipboardPlatform m_platform;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_problems;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpApplication(app);
    if (argc != 3) {
        std::fprintf(stderr, "usage: paste_check EXPECTED_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    Driver driver(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::printf("ready\n");
    std::fflush(stdout);
    // A command at a time as it comes, the window's events going on meanwhile.
    QSocketNotifier input(0, QSocketNotifier::Read);
    std::string buffer;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const auto n = ::read(0, chunk, sizeof chunk);
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        buffer.append(chunk, size_t(n));
        size_t end;
        while ((end = buffer.find('\n')) != std::string::npos) {
            const QString line = QString::fromStdString(buffer.substr(0, end)).trimmed();
            buffer.erase(0, end + 1);
            if (line == QLatin1String("quit")) {
                QApplication::quit();
                return;
            }
            // One line an answer: a message's own line breaks become " / ".
            std::printf("%s\n", driver.run(line).replace(QLatin1Char('\n'), QStringLiteral(" / ")).toUtf8().constData());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
