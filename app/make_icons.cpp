// Build step: draws the program's icon into an icon theme tree, hicolor/<n>x<n>/apps/<id>.png at the
// theme's usual sizes and hicolor/scalable/apps/<id>.svg, from the same code as the window's icon; and the
// pictures built into the program (faces/pictures.bin: the windows' faces and icon, drawn in advance).
#include "app/AppInfo.h"
#include "forms/Faces.h"
#include "forms/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFont::insertSubstitutions(harmona::GothicFamily, harmona::GothicSubstitutes);
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLatin1(harmona::app::Id);

    for (int size : harmona::app::IconSizes) {
        const QString folder = root + QStringLiteral("%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            harmona::faces::drawProgramIcon(p, size);
        }
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write the %d px icon\n", size);
            return 1;
        }
    }
    const QString scalable = root + QStringLiteral("scalable/apps");
    QFile svg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    const QByteArray picture = harmona::faces::programIconSvg(256).toUtf8();
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) || svg.write(picture) != picture.size() ||
        !svg.flush()) {
        std::fprintf(stderr, "cannot write the scalable icon\n");
        return 1;
    }
    svg.close();
    if (svg.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "cannot write the scalable icon\n");
        return 1;
    }
    const QString faces = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/../faces");
    QFile pictures(faces + QStringLiteral("/pictures.bin"));
    const QByteArray built = harmona::faces::builtInPictures(harmona::app::WindowIconSizes);
    if (!QDir().mkpath(faces) || !pictures.open(QIODevice::WriteOnly) || pictures.write(built) != built.size() ||
        !pictures.flush()) {
        std::fprintf(stderr, "cannot write the built-in pictures\n");
        return 1;
    }
    return 0;
}
