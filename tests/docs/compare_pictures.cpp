// The README's pictures are the demonstration's: each picture of docs/ that the README shows is compared
// with the one `make demo` makes of the same name, pixel by pixel. A picture left from an older program
// (a window before a menu was added, say) differs in hundreds of pixels; the same program, in none.
//   harmona_compare_pictures <README.md> <docs folder> <demonstration's folder>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: harmona_compare_pictures <README.md> <docs folder> <demonstration's folder>\n");
        return 2;
    }
    QFile readme(QString::fromLocal8Bit(argv[1]));
    if (!readme.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString text = QString::fromUtf8(readme.readAll());
    static const QRegularExpression picture(QStringLiteral("\\]\\(docs/([^)]+\\.png)\\)"));
    int shown = 0, failed = 0;
    for (auto it = picture.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        ++shown;
        const QImage docs(QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + name);
        const QImage made(QString::fromLocal8Bit(argv[3]) + QLatin1Char('/') + name);
        if (made.isNull()) {
            std::printf("README picture %s: the demonstration makes no picture of that name\n", qPrintable(name));
            ++failed;
            continue;
        }
        if (docs.size() != made.size()) {
            std::printf("README picture %s: %dx%d, the demonstration's %dx%d\n", qPrintable(name), docs.width(),
                        docs.height(), made.width(), made.height());
            ++failed;
            continue;
        }
        const QImage a = docs.convertToFormat(QImage::Format_RGB32), b = made.convertToFormat(QImage::Format_RGB32);
        long differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        }
        const double share = double(differing) / (double(a.width()) * a.height());
        std::printf("README picture %s: %ld pixels of %d differ from the demonstration's\n", qPrintable(name), differing,
                    a.width() * a.height());
        if (share > 0.0005)
            ++failed;
    }
    if (shown == 0) {
        std::printf("the README shows no picture of docs/\n");
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
