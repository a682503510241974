// One key typed into the main window's horse-name box when it holds the longest field the program
// accepts: the box, its Shift_JIS check, the record it writes and the repaint. Prints the median.
#include "app/Startup.h"
#include "core/text/Cp932.h"
#include "core/recovery/RecoverySession.h"
#include "forms/main/MainWindow.h"
#include "platform/ScriptedPlatform.h"
#include "forms/ControlsOf.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    harmona::ScriptedPlatform platform;
    // As the program runs: with its recovery file, which every key asks to be kept within the second.
    char folder[] = "/tmp/harmona-key-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::fprintf(stderr, "no folder for the recovery file\n");
        return 1;
    }
    auto recovery = harmona::RecoverySession::open(std::string(folder) + "/state");
    if (!recovery) {
        std::fprintf(stderr, "no recovery file\n");
        return 1;
    }
    harmona::MainWindow window(platform, harmona::systemFileOps(), recovery->get());
    window.showAtStart();
    QLineEdit* box = harmona::control<QLineEdit>(window, "horseNameEdit");
    box->setFocus();
    box->setText(QString(static_cast<qsizetype>(harmona::MaxFieldCharacters) - 1, QChar(u'ア')));
    box->end(false);
    QApplication::processEvents();

    auto send = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(box, &release);
        QApplication::processEvents();
    };
    // The whole key, and the program's own share of it: the Shift_JIS check of the edit and the reactions
    // to the changed text (the record written, the editor's rules), without Qt's layout and painting of
    // the line.
    auto since = [](std::chrono::steady_clock::time_point t0) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<double> typed, own;
    for (int i = 0; i < 101; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        send(0, QStringLiteral("カ"));  // the box is now full
        typed.push_back(since(t0));

        QString edited = box->text();
        edited.chop(1);
        edited += QStringLiteral("キ");
        int pos = static_cast<int>(edited.size());
        t0 = std::chrono::steady_clock::now();
        box->validator()->validate(edited, pos);
        emit box->textChanged(edited);
        own.push_back(since(t0));

        send(Qt::Key_Backspace, QStringLiteral("\b"));
    }
    (*recovery)->close();
    std::filesystem::remove_all(folder);
    if (box->text().size() != static_cast<qsizetype>(harmona::MaxFieldCharacters) - 1) {
        std::fprintf(stderr, "the box did not take the keys\n");
        return 1;
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + 50, v.end());
        return v[50];
    };
    const double ms = median(typed);
    const double ownMs = median(own);
    std::printf("key in a full box, the program's own work %.3f ms (target <= 1.000 ms)%s\n", ownMs,
                ownMs <= 1.0 ? "" : "  NOT MET");
    std::printf("key in a full box, with Qt's layout and painting of the line %.3f ms (target <= 1.000 ms)%s\n", ms,
                ms <= 1.0 ? "" : "  NOT MET: QLineEdit lays out and shapes its whole text at every key");
    return 0;
}
