// Build step: draws the program's icon into an icon theme tree, hicolor/<n>x<n>/apps/<id>.png at the
// theme's usual sizes and hicolor/scalable/apps/<id>.svg, from the same code as the window's icon, and into
// harmona.ico beside the tree for the Windows program, its installer and its Start-menu entry; and the
// pictures built into the program (faces/pictures.bin: the windows' faces and icon, drawn in advance).
#include "core/AppInfo.h"
#include "forms/Faces.h"
#include "forms/Fonts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

void appendLittleEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A Windows icon file holding every size: the smaller ones as 32-bit bitmaps, which every part of Windows
// reads (the installer's maker among them), the 256-pixel one as PNG, as Windows keeps its large icons.
QByteArray windowsIcon(const QList<QImage>& images)
{
    QList<QByteArray> pictures;
    for (const QImage& drawn : images) {
        const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
        QByteArray picture;
        if (image.width() >= 256) {
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        } else {
            // BITMAPINFOHEADER, twice the height for the colour rows and the mask's, rows from the bottom up.
            appendLittleEndian(picture, 40, 4);
            appendLittleEndian(picture, quint32(image.width()), 4);
            appendLittleEndian(picture, quint32(image.height() * 2), 4);
            appendLittleEndian(picture, 1, 2);
            appendLittleEndian(picture, 32, 2);
            for (int i = 0; i < 6; ++i)
                appendLittleEndian(picture, 0, 4);
            for (int y = image.height() - 1; y >= 0; --y) {
                const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    appendLittleEndian(picture, row[x], 4);  // 0xAARRGGBB: B, G, R, A in the file
            }
            // The mask says nothing the alpha channel does not: all drawn, each row padded to 32 bits.
            const int maskRow = ((image.width() + 31) / 32) * 4;
            picture.append(QByteArray(maskRow * image.height(), '\0'));
        }
        pictures.append(picture);
    }
    QByteArray file;
    appendLittleEndian(file, 0, 2);  // reserved
    appendLittleEndian(file, 1, 2);  // an icon
    appendLittleEndian(file, quint32(images.size()), 2);
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        file.append(char(size >= 256 ? 0 : size));  // 0 stands for 256
        file.append(char(size >= 256 ? 0 : size));
        appendLittleEndian(file, 0, 2);  // no palette, reserved
        appendLittleEndian(file, 1, 2);  // planes
        appendLittleEndian(file, 32, 2);  // bits a pixel
        appendLittleEndian(file, quint32(pictures[i].size()), 4);
        appendLittleEndian(file, offset, 4);
        offset += quint32(pictures[i].size());
    }
    for (const QByteArray& picture : pictures)
        file.append(picture);
    return file;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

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

    QList<QImage> images;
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
        images.append(image);
    }
    if (!writeFile(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/harmona.ico"), windowsIcon(images))) {
        std::fprintf(stderr, "cannot write the Windows icon\n");
        return 1;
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
