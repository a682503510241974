/*
 * Makes the pictures on the windows' buttons and the program's icon. Each face is a QIconEngine
 * holding a name, a size in its own pixels, a ground colour and a drawing function. When a face is
 * shown it looks first in the pixmap cache, then in a resource of pictures made at build time, and
 * only then draws itself. builtInPictures writes that resource: every face at ratios 1 and 2, the
 * icon sizes and the style pictures. BuiltInPictures reads it back, so the writer and the reader
 * must keep the same layout: "HMPC", then index entries, a zero key length, then the pixels.
 */
#include "forms/Faces.h"

#include "forms/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace harmona::faces {
namespace {

const QColor plateGrey(0xC0, 0xC0, 0xC0);
const QColor darkGrey(0x40, 0x40, 0x40);
const QColor bevelLight(0xFF, 0xFF, 0xFF);
const QColor bevelDark(0x80, 0x80, 0x80);
const QColor faceYellow(0xFF, 0xFF, 0x00);

// Two rows of alternating light and dark pixels along the top and the bottom edge.
void chequeredBevel(QPainter& p, int w, int h)
{
    // Pixels alternate along each edge, and the bottom rows are the top rows inverted. At x=0, row
    // 0 is light and row 1 dark, while row h-1 is dark and row h-2 light.
    for (int x = 0; x < w; ++x) {
        for (int row = 0; row < 2; ++row) {
            const bool light = (x + row) % 2 == 0;
            p.setPen(light ? bevelLight : bevelDark);
            p.drawPoint(x, row);
            p.setPen(light ? bevelDark : bevelLight);
            p.drawPoint(x, h - 1 - row);
        }
    }
}

// The size is given in pixels, so text scales with the painter's scale as the rest of the face
// does. Antialiasing is off so the glyph edges stay hard.
QFont faceFont(int pixelSize, bool bold, bool italic)
{
    QFont f(GothicFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Text with a one-pixel dark shadow, so that yellow reads on any ground.
void shadowedText(QPainter& p, const QRect& r, const QString& text, const QColor& colour)
{
    // The shadow goes down first, one pixel right and down, and the coloured text is drawn over
    // it.
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(r.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// The pictures drawn at build time and built into the program: each face of the windows at one and at
// two device pixels a pixel, and the program's icon. Read in place from the resource, never copied.
class BuiltInPictures {
public:
    // The resource is parsed once, at first use; a function-local static is initialised only once,
    // even across threads.
    static const BuiltInPictures& get()
    {
        static const BuiltInPictures pictures;
        return pictures;
    }
    // The key is the name with its size. The returned image wraps the resource bytes without
    // copying them, with a stride of width × 4. An unknown key gives a null image, and the caller
    // then draws the face.
    QImage find(const QString& name, QSize pixels) const
    {
        const auto found = m_entries.constFind(keyOf(name, pixels));
        if (found == m_entries.constEnd())
            return {};
        return QImage(m_data + found.value(), pixels.width(), pixels.height(), pixels.width() * 4,
                      QImage::Format_ARGB32_Premultiplied);
    }
    // The one picture of that name, whatever its size.
    QImage findOnly(const QString& name) const
    {
        const auto size = m_sizes.constFind(name);
        return size == m_sizes.constEnd() ? QImage() : find(name, size.value());
    }
    // For example, "tool/openFolder" at 40×38 gives "tool/openFolder@40x38".
    static QString keyOf(const QString& name, QSize pixels)
    {
        return name + QStringLiteral("@%1x%2").arg(pixels.width()).arg(pixels.height());
    }

private:
    BuiltInPictures()
    {
        // "HMPC", then for each picture its key's length and UTF-8 bytes, its width, height and the place of
        // its pixels; a count of zero ends the list. Pixels are premultiplied ARGB, four bytes each.
        const QResource resource(QStringLiteral(":/faces/pictures.bin"));
        // Compressed data would not be raw pixels, so nothing is read. Every lookup then misses
        // and each face is drawn.
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
            return;
        m_data = resource.data();
        const qint64 size = resource.size();
        // A resource shorter than the magic, or with a different magic, leaves the tables empty.
        if (size < 4 || std::memcmp(m_data, "HMPC", 4) != 0)
            return;
        qint64 at = 4;
        // Reads a little-endian unsigned number of `bytes` bytes at `at` and moves past it. The
        // bytes 0x14 0x00 read as 20. It gives nullopt when the number would run past the end.
        auto number = [&](int bytes) -> std::optional<quint32> {
            if (at + bytes > size)
                return std::nullopt;
            quint32 n = 0;
            for (int i = 0; i < bytes; ++i)
                n |= quint32(m_data[at + i]) << (8 * i);
            at += bytes;
            return n;
        };
        for (;;) {
            const auto keyLength = number(2);
            // A key length of zero ends the list. A truncated entry also stops the reading, and
            // the entries read before it are kept.
            if (!keyLength || *keyLength == 0 || at + *keyLength > size)
                break;
            const QString key = QString::fromUtf8(reinterpret_cast<const char*>(m_data + at), qsizetype(*keyLength));
            at += *keyLength;
            const auto width = number(2), height = number(2), place = number(4);
            // The entry is kept only when all of its pixels, place + width × height × 4 bytes, lie
            // inside the resource.
            if (!width || !height || !place || qint64(*place) + qint64(*width) * *height * 4 > size)
                break;
            m_entries.insert(keyOf(key, QSize(int(*width), int(*height))), *place);
            m_sizes.insert(key, QSize(int(*width), int(*height)));
        }
    }
    // Points into the resource's bytes; every image returned by find shares them.
    const uchar* m_data = nullptr;
    QHash<QString, quint32> m_entries;
    QHash<QString, QSize> m_sizes;
};

// Counts faces drawn at run time because no built-in picture matched. facesDrawn reports it.
int drawnCount = 0;

// A face: its built-in picture when there is one for the size it is shown at; else drawn when it is first
// shown, at that size and pixel ratio, so that it stays sharp on any screen. The drawing works in the
// face's own pixels; the disabled look is the style's, as for any icon.
class FaceEngine : public QIconEngine {
public:
    using Draw = std::function<void(QPainter&)>;
    // `size` is the face's own pixel grid; the drawing function always works in it, whatever the
    // size shown.
    FaceEngine(QString name, QSize size, QColor ground, Draw draw)
        : m_name(std::move(name)), m_size(size), m_ground(ground), m_draw(std::move(draw))
    {
    }

    // The copy shares the drawing function but has another address, so it gets cache keys of its
    // own.
    QIconEngine* clone() const override { return new FaceEngine(*this); }
    QSize actualSize(const QSize&, QIcon::Mode, QIcon::State) override { return m_size; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asks for a pixmap in device pixels and draws it into `rect`: a 20×19 rect on a screen of
        // ratio 2 asks for 40×38.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // An invalid or empty size falls back to the face's own size times the ratio: an 80×24
        // face at ratio 2 gives 160×48.
        const qreal ratio = scale > 0 ? scale : 1.0;
        const QSize pixels = size.isValid() && !size.isEmpty() ? size : m_size * ratio;
        // The engine's address, the size and the mode make the key, so each engine caches each
        // size and look on its own. The state is left out because no face depends on it.
        const QString key = QStringLiteral("harmona-face-%1-%2x%3-%4")
                                .arg(reinterpret_cast<quintptr>(this))
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap::fromImage(BuiltInPictures::get().find(m_name, pixels));
        if (pm.isNull())
            pm = drawn(pixels);
        // The disabled and selected looks come from the style's generatedIconPixmap with the
        // application palette. The result is cached under that mode's key, so the style is asked
        // once.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull())
                pm = generated;
        }
        QPixmapCache::insert(key, pm);
        return pm;
    }
    // Used only when the resource is built. It draws like `drawn`, but into a QImage in the
    // premultiplied format the resource stores, and it does not add to drawnCount.
    QImage drawnImage(QSize pixels) const
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(m_ground);
        QPainter p(&image);
        // Maps face pixels onto the target: a 20×19 face drawn at 40×38 is scaled by 2 both ways.
        p.scale(qreal(pixels.width()) / m_size.width(), qreal(pixels.height()) / m_size.height());
        m_draw(p);
        return image;
    }
    const QString& name() const { return m_name; }
    QSize size() const { return m_size; }

private:
    QPixmap drawn(QSize pixels) const
    {
        ++drawnCount;
        QPixmap pm(pixels);
        pm.fill(m_ground);
        QPainter p(&pm);
        p.scale(qreal(pixels.width()) / m_size.width(), qreal(pixels.height()) / m_size.height());
        m_draw(p);
        return pm;
    }

    QString m_name;
    QSize m_size;
    QColor m_ground;
    Draw m_draw;
};

// The engine is returned bare. Whoever takes it must own it, either a QIcon or the unique_ptr in
// windowFaces.
FaceEngine* face(QString name, int w, int h, const QColor& ground, FaceEngine::Draw draw)
{
    return new FaceEngine(std::move(name), QSize(w, h), ground, std::move(draw));
}

FaceEngine* toolFace(const char* name, FaceEngine::Draw draw)
{
    // Tool faces are 20×19 on a transparent ground, and their names start with "tool/".
    return face(QStringLiteral("tool/") + QLatin1String(name), 20, 19, Qt::transparent, std::move(draw));
}


FaceEngine* largeFaceEngine(const QString& text, bool yellowCapitals)
{
    // The "/yellow" suffix gives the yellow and the plain face of the same text separate built-in
    // pictures. The text area leaves out the two bevel rows at the top and the bottom.
    return face(QStringLiteral("large/") + text + (yellowCapitals ? QStringLiteral("/yellow") : QString()), 80, 24,
                plateGrey, [text, yellowCapitals](QPainter& p) {
        chequeredBevel(p, 80, 24);
        const QRect textArea(0, 2, 80, 20);
        if (yellowCapitals) {
            p.setFont(faceFont(14, true, false));
            shadowedText(p, textArea, text, faceYellow);
        } else {
            p.setFont(faceFont(13, true, false));
            p.setPen(darkGrey);
            p.drawText(textArea, Qt::AlignCenter, text);
        }
    });
}

FaceEngine* runnerCountFaceEngine(const QString& text)
{
    // The 40×24 face has a navy ground. The rectangle from (0,0) to (39,23) puts a one-pixel
    // border on its outermost pixels.
    return face(QStringLiteral("count/") + text, 40, 24, QColor(0x00, 0x00, 0x80), [text](QPainter& p) {
        p.setPen(QColor(0x00, 0x00, 0x40));
        p.drawRect(0, 0, 39, 23);
        p.setFont(faceFont(16, true, true));
        shadowedText(p, QRect(0, 0, 40, 24), text, faceYellow);
    });
}

FaceEngine* openFolderEngine()
{
    return toolFace("openFolder", [](QPainter& p) {
        // Antialiasing is off so the folder's slanted edges land on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        // back of the folder with its tab
        p.setPen(Qt::black);
        p.setBrush(QColor(0xC0, 0xA0, 0x00));
        p.drawPolygon(QPolygon({{1, 5}, {6, 5}, {7, 7}, {14, 7}, {14, 17}, {1, 17}}));
        // the opened front flap
        p.setBrush(QColor(0xFF, 0xE0, 0x40));
        p.drawPolygon(QPolygon({{3, 10}, {18, 10}, {14, 17}, {1, 17}}));
        // the arrow bending out of the folder
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        p.drawLine(9, 6, 12, 2);
        p.drawLine(12, 2, 16, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x80, 0x00));
        p.drawPolygon(QPolygon({{15, 0}, {19, 2}, {15, 5}}));
    });
}

FaceEngine* floppyDiskEngine()
{
    return toolFace("floppyDisk", [](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(0x20, 0x20, 0x80));
        p.drawPolygon(QPolygon({{2, 1}, {16, 1}, {18, 3}, {18, 17}, {2, 17}}));
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        p.drawRect(5, 1, 9, 6);          // shutter
        p.setBrush(QColor(0x60, 0x60, 0x60));
        p.drawRect(11, 2, 2, 4);         // shutter window
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 12, 7);        // label
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(6, 12, 14, 12);
        p.drawLine(6, 14, 14, 14);
    });
}

FaceEngine* binocularsEngine()
{
    return toolFace("binoculars", [](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawRect(3, 2, 4, 8);          // left barrel
        p.drawRect(12, 2, 4, 8);         // right barrel
        p.drawRect(7, 5, 5, 4);          // bridge
        p.setBrush(QColor(0x50, 0x50, 0x50));
        p.drawEllipse(1, 9, 8, 8);       // left eyepiece
        p.drawEllipse(10, 9, 8, 8);
        p.setBrush(QColor(0x80, 0xC0, 0xFF));
        p.drawEllipse(3, 11, 4, 4);      // lenses
        p.drawEllipse(12, 11, 4, 4);
    });
}

FaceEngine* blankSheetEngine()
{
    return toolFace("blankSheet", [](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({{4, 1}, {12, 1}, {16, 5}, {16, 17}, {4, 17}}));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPolygon(QPolygon({{12, 1}, {12, 5}, {16, 5}}));
    });
}

// Every face the windows show, with the sizes it is shown at: its own, and the smaller tool faces of the
// runner list window's buttons.
struct ShownFace {
    std::unique_ptr<FaceEngine> engine;
    QList<QSize> sizes;
};
// Each engine here builds the same name as the public function for that face, so the pictures
// written at build time are the ones found at run time. A face or size missing from this list is
// drawn instead. The open-folder and binoculars faces are also stored at 15×14.
std::vector<ShownFace> windowFaces()
{
    std::vector<ShownFace> all;
    auto add = [&all](FaceEngine* engine, QList<QSize> alsoAt = {}) {
        // The face's own size comes first, then any further sizes.
        all.push_back({std::unique_ptr<FaceEngine>(engine), QList<QSize>{engine->size()} + alsoAt});
    };
    for (const char* text : {"出走表作成", "結果表作成", "リスト作成", "表組全消去", "EXIT"})
        add(largeFaceEngine(QString::fromUtf8(text), false));
    add(largeFaceEngine(QStringLiteral("CHANGE"), true));
    for (const char* text : {"ps", "98", "SS"})
        add(runnerCountFaceEngine(QString::fromUtf8(text)));
    add(openFolderEngine(), {QSize(15, 14)});
    add(binocularsEngine(), {QSize(15, 14)});
    add(floppyDiskEngine());
    add(blankSheetEngine());
    return all;
}

}  // namespace

// The QIcon takes the engine and owns it.
QIcon largeFace(const QString& text, bool yellowCapitals)
{
    return QIcon(largeFaceEngine(text, yellowCapitals));
}

QIcon runnerCountFace(const QString& text)
{
    return QIcon(runnerCountFaceEngine(text));
}

QIcon openFolder()
{
    return QIcon(openFolderEngine());
}

QIcon floppyDisk()
{
    return QIcon(floppyDiskEngine());
}

QIcon binoculars()
{
    return QIcon(binocularsEngine());
}

QIcon blankSheet()
{
    return QIcon(blankSheetEngine());
}

namespace {

constexpr QColor iconGreen(0x00, 0x80, 0x00);
constexpr QColor iconGold(0xFF, 0xD7, 0x00);

QFont iconFont(int size)
{
    QFont f(GothicFamily);
    // Integer arithmetic: a 32-pixel icon gets a 20-pixel font.
    f.setPixelSize(size * 5 / 8);
    f.setBold(true);
    return f;
}

}  // namespace

void drawProgramIcon(QPainter& p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // With a size of 32 the ring is 2 wide. The ellipse sits at (1,1) and is 30×30, so the pen's
    // outer edge reaches exactly 0 and 32.
    const double ring = size / 16.0;  // the gold ring lies wholly inside the picture
    p.setPen(QPen(iconGold, ring));
    p.setBrush(iconGreen);
    p.drawEllipse(QRectF(ring / 2, ring / 2, size - ring, size - ring));
    p.setFont(iconFont(size));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("馬"));
}

QString programIconSvg(int size)
{
    // The kanji as an outline, placed where drawText centres it, so the picture needs no font.
    const QFont font = iconFont(size);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("馬");
    // Centres the advance across the width and the line height down the height, then adds the
    // ascent to reach the baseline. This matches drawText with AlignCenter in drawProgramIcon.
    const QPointF baseline((size - metrics.horizontalAdvance(text)) / 2,
                           (size - metrics.height()) / 2 + metrics.ascent());
    QPainterPath glyph;
    glyph.addText(baseline, font, text);
    QString d;
    // Curve data elements follow their CurveTo element with a space each, so a cubic comes out as
    // "C" followed by three coordinate pairs.
    for (int i = 0; i < glyph.elementCount(); ++i) {
        const QPainterPath::Element e = glyph.elementAt(i);
        const QString xy = QString::number(e.x, 'f', 2) + QLatin1Char(' ') + QString::number(e.y, 'f', 2);
        if (e.isMoveTo())
            d += QStringLiteral("M") + xy;
        else if (e.isLineTo())
            d += QStringLiteral("L") + xy;
        else if (e.type == QPainterPath::CurveToElement)
            d += QStringLiteral("C") + xy;
        else
            d += QLatin1Char(' ') + xy;
    }
    // Matches the ring of drawProgramIcon: the radius (size − stroke) / 2 keeps the stroke inside
    // the picture.
    const double stroke = size / 16.0;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                          "  <ellipse cx=\"%2\" cy=\"%2\" rx=\"%3\" ry=\"%3\" fill=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n"
                          "  <path fill=\"#ffffff\" fill-rule=\"nonzero\" d=\"%7\"/>\n"
                          "</svg>\n")
        .arg(size)
        .arg(size / 2.0)
        .arg((size - stroke) / 2.0)
        .arg(iconGreen.name(), iconGold.name())
        .arg(stroke)
        .arg(d);
}

// Builds the resource that BuiltInPictures reads. Each entry has a 2-byte key length, the UTF-8
// key, a 2-byte width, a 2-byte height and a 4-byte place, all little-endian. The pixels of all
// entries follow the end marker.
QByteArray builtInPictures(std::span<const int> iconSizes)
{
    struct Picture {
        QString name;
        QImage image;
        QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    };
    QList<Picture> pictures;
    for (const ShownFace& face : windowFaces()) {
        for (const QSize& size : face.sizes) {
            for (int ratio : {1, 2})
                pictures.append({face.engine->name(), face.engine->drawnImage(size * ratio)});
        }
    }
    for (int size : iconSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            drawProgramIcon(p, size);
        }
        pictures.append({QStringLiteral("icon"), image});
    }
    // Qt's picture with its pixels exactly as Qt reads them: premultiplying would round the faint ones.
    for (const char* name : StylePictures) {
        const QImage picture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1.png").arg(QLatin1String(name)));
        if (!picture.isNull())
            pictures.append({QStringLiteral("style:") + QLatin1String(name), picture, QImage::Format_ARGB32});
    }
    QByteArray out("HMPC");
    auto number = [](QByteArray& to, quint32 n, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.append(char(n >> (8 * i)));
    };
    // The index size is known before any entry is written, so each place can be an offset from the
    // start of the whole resource. With one entry whose key is 10 bytes, the index is 6 + 20 bytes
    // and its pixels start at 26.
    qsizetype indexSize = 4 + 2;  // the magic and the end of the list
    for (const Picture& picture : pictures)
        indexSize += 2 + picture.name.toUtf8().size() + 2 + 2 + 4;
    QByteArray pixels;
    for (const Picture& picture : pictures) {
        const QByteArray key = picture.name.toUtf8();
        number(out, quint32(key.size()), 2);
        out += key;
        number(out, quint32(picture.image.width()), 2);
        number(out, quint32(picture.image.height()), 2);
        // The place is the index size plus the pixel bytes already queued for earlier entries.
        number(out, quint32(indexSize + pixels.size()), 4);
        // Only width × 4 bytes of each row are copied, so any row padding is dropped. This matches
        // the width × 4 stride used when reading.
        const QImage image = picture.image.convertToFormat(picture.format);
        for (int y = 0; y < image.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    // The zero key length that stops the reader.
    number(out, 0, 2);
    return out + pixels;
}

QImage builtInFace(const QString& name, QSize pixels)
{
    return BuiltInPictures::get().find(name, pixels);
}

// Icons are stored under the single name "icon", one per size, so only a size passed to
// builtInPictures is found.
QImage builtInIcon(int size)
{
    return BuiltInPictures::get().find(QStringLiteral("icon"), QSize(size, size));
}

QImage builtInStylePicture(const QString& name)
{
    const QImage found = BuiltInPictures::get().findOnly(QStringLiteral("style:") + name);
    if (found.isNull())
        return {};
    // Style pictures are stored unpremultiplied, but find labels every image premultiplied. This
    // wraps the same bytes again with their true format.
    return QImage(found.constBits(), found.width(), found.height(), found.bytesPerLine(), QImage::Format_ARGB32);
}

// Stays zero while every face shown finds its built-in picture.
int facesDrawn()
{
    return drawnCount;
}

}  // namespace harmona::faces
