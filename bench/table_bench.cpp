// The preview and the picture of a full race card (18 runners): each timed as the program does it and
// against the least any program pays for the same (Qt drawing the same table text), in the same run.
// Prints one line a figure: the median, its ratio to the baseline, and the targets.
#include "app/Startup.h"
#include "bench/Timing.h"
#include "core/text/Cp932.h"
#include "core/publish/TableHtml.h"
#include "forms/Fonts.h"
#include "forms/main/MainWindow.h"
#include "forms/publish/TablePicture.h"
#include "platform/ScriptedPlatform.h"
#include "forms/ControlsOf.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace harmona;
using harmona::control;

namespace {

using harmona::bench::median;
using harmona::bench::milliseconds;

// Prints one figure; it is met only when both the time and the ratio are within their targets. For
// example, 10 ms against a 4 ms baseline gives a ratio of 2.50, so it prints NOT MET even though
// it is under 16 ms.
void report(const char* name, double ms, double baselineMs, double targetMs, double targetRatio)
{
    const double ratio = ms / baselineMs;
    const bool met = ms <= targetMs && ratio <= targetRatio;
    std::printf("%s %.2f ms, ratio %.2f to Qt alone (targets <= %.0f ms, ratio <= %.2f)%s\n", name, ms, ratio, targetMs,
                targetRatio, met ? "" : "  NOT MET");
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller has chosen one, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication(app);
    // Arguments are checked after QApplication is built because Qt removes its own options from
    // argc and argv, so an option like -platform does not count as the CSV path.
    if (argc != 2) {
        std::fprintf(stderr, "usage: harmona_table_bench HORSE_TABLE.csv\n");
        return 2;
    }
    ScriptedPlatform platform;
    platform.onUnexpected = [](const QString& what) { std::fprintf(stderr, "%s\n", what.toUtf8().constData()); };
    // The table file is written under this directory and read back below, then removed.
    platform.programDir = QDir::tempPath();
    MainWindow window(platform);
    window.showAtStart();
    // The answer must be queued before the click, because the open button's dialog takes it when
    // clicked.
    platform.answerOpen(QString::fromLocal8Bit(argv[1]));
    control<QAbstractButton>(window, "openButton")->click();
    platform.answerInput(QStringLiteral("みなと特別"));
    control<QAbstractButton>(window, "raceCardButton")->click();
    auto* scroll = control<QScrollBar>(window, "recordScrollBar");
    // Fills all 18 records. Each of the five mark lists gets row record % 5 (record 7 takes row
    // 2), and then the record is registered.
    for (int record = 1; record <= 18; ++record) {
        scroll->setValue(record);
        for (int m = 0; m < 5; ++m)
            control<QListWidget>(window, "markLists", m)->setCurrentRow(record % 5);
        control<QAbstractButton>(window, "registerButton")->click();
    }
    window.findChild<QAction*>(QStringLiteral("previewAction"))->trigger();
    QApplication::processEvents();
    auto* view = window.findChild<QTextBrowser*>(QStringLiteral("tableView"));
    auto* lastSlot = control<QLineEdit>(window, "slotNameEdits", 17);
    // Slot 17 is the 18th runner, zero-based, so an empty name means the card stopped short.
    if (!view || lastSlot->text().isEmpty()) {
        std::fprintf(stderr, "the race card did not fill\n");
        return 1;
    }

    // The table's text as CHANGE writes it.
    control<QAbstractButton>(window, "writeTableButton")->click();
    QFile written(QDir(platform.programDir).filePath(QStringLiteral("みなと特別")));
    if (!written.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no table file\n");
        return 1;
    }
    const QByteArray bytes = written.readAll();
    written.remove();
    const auto text = fromCp932(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // A decoding failure is turned into a failed table, so the single check below covers both the
    // decoding and the parsing.
    const auto table = text ? parseTableText(*text) : Expected<HtmlTable, size_t>(failure(size_t{0}));
    if (!table) {
        std::fprintf(stderr, "the table file does not read back\n");
        return 1;
    }
    const QString tableText = QString::fromStdString(*text);

    // A registration with the preview open: the 18th runner taken out and registered again, until the
    // preview has drawn the table with it.
    std::vector<double> preview, previewBaseline, picture, pictureBaseline;
    // The bare browser has the view's size, so both lay the table out at the same width.
    QTextBrowser bare;
    bare.resize(view->size());
    bare.show();
    // 41 runs make the median the 21st value.
    for (int i = 0; i < 41; ++i) {
        // Clearing the last slot outside the timed part makes the next registration add the 18th
        // runner again.
        lastSlot->setText(QString());
        QApplication::processEvents();
        preview.push_back(milliseconds([&] {
            control<QAbstractButton>(window, "registerButton")->click();
            QApplication::processEvents();
            // repaint() paints at once, so the drawing falls inside the timing instead of waiting
            // on the event loop.
            view->viewport()->repaint();
        }));
        previewBaseline.push_back(milliseconds([&] {
            bare.setHtml(tableText);
            bare.viewport()->repaint();
        }));
    }
    report("preview after a registration, 18 runners", median(preview), median(previewBaseline), 16, 2.0);

    // The picture: drawn and written as PNG, against Qt drawing the same table as it comes.
    auto png = [](const QImage& image) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return out.size();
    };
    // The volatile sink keeps the PNG sizes in use, so the conversions are not dropped.
    volatile qsizetype sink = 0;
    // The fragment is built once, outside the loop, so the baseline times only layout, drawing and
    // PNG writing.
    const QString fragment = QString::fromStdString(tableFragment(*table));
    for (int i = 0; i < 15; ++i) {
        picture.push_back(milliseconds([&] { sink = sink + png(tablePicture(*table, windowFont())); }));
        pictureBaseline.push_back(milliseconds([&] {
            QTextDocument document;
            document.setDefaultFont(windowFont());
            document.setHtml(fragment);
            // The ideal width keeps cells from wrapping, as the picture lays them out.
            document.setTextWidth(document.idealWidth());
            // The document is drawn at twice its size: a 400×300 document gives an 800×600 image
            // with a device pixel ratio of 2.
            QImage image((document.size() * 2).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(2);
            image.fill(Qt::white);
            QPainter painter(&image);
            document.drawContents(&painter);
            painter.end();
            sink = sink + png(image);
        }));
    }
    report("picture of the table, 18 runners", median(picture), median(pictureBaseline), 300, 2.0);
    return 0;
}
