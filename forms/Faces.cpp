#include "forms/Faces.h"

#include "forms/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <QPainter>
#include <QFontMetricsF>
#include <QPainterPath>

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
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(r.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// A face drawn when it is first shown, at the size and pixel ratio it is shown at, so that it stays
// sharp on any screen and costs nothing before the window is up. The drawing works in the face's own
// pixels; the disabled look is the style's, as for any icon.
class FaceEngine : public QIconEngine {
public:
    using Draw = std::function<void(QPainter&)>;
    FaceEngine(QSize size, QColor ground, Draw draw) : m_size(size), m_ground(ground), m_draw(std::move(draw)) {}

    QIconEngine* clone() const override { return new FaceEngine(*this); }
    QSize actualSize(const QSize&, QIcon::Mode, QIcon::State) override { return m_size; }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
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
        const qreal ratio = scale > 0 ? scale : 1.0;
        const QSize pixels = size.isValid() && !size.isEmpty() ? size : m_size * ratio;
        const QString key = QStringLiteral("harmona-face-%1-%2x%3-%4")
                                .arg(reinterpret_cast<quintptr>(this))
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap(pixels);
        pm.fill(m_ground);
        {
            QPainter p(&pm);
            p.scale(qreal(pixels.width()) / m_size.width(), qreal(pixels.height()) / m_size.height());
            m_draw(p);
        }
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

private:
    QSize m_size;
    QColor m_ground;
    Draw m_draw;
};

QIcon face(int w, int h, const QColor& ground, FaceEngine::Draw draw)
{
    return QIcon(new FaceEngine(QSize(w, h), ground, std::move(draw)));
}

QIcon toolFace(FaceEngine::Draw draw)
{
    return face(20, 19, Qt::transparent, std::move(draw));
}

}  // namespace

QIcon largeFace(const QString& text, bool yellowCapitals)
{
    return face(80, 24, plateGrey, [text, yellowCapitals](QPainter& p) {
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

QIcon runnerCountFace(const QString& text)
{
    return face(40, 24, QColor(0x00, 0x00, 0x80), [text](QPainter& p) {
        p.setPen(QColor(0x00, 0x00, 0x40));
        p.drawRect(0, 0, 39, 23);
        p.setFont(faceFont(16, true, true));
        shadowedText(p, QRect(0, 0, 40, 24), text, faceYellow);
    });
}

QIcon openFolder()
{
    return toolFace([](QPainter& p) {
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

QIcon floppyDisk()
{
    return toolFace([](QPainter& p) {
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

QIcon binoculars()
{
    return toolFace([](QPainter& p) {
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

QIcon blankSheet()
{
    return toolFace([](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({{4, 1}, {12, 1}, {16, 5}, {16, 17}, {4, 17}}));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPolygon(QPolygon({{12, 1}, {12, 5}, {16, 5}}));
    });
}

namespace {

constexpr QColor iconGreen(0x00, 0x80, 0x00);
constexpr QColor iconGold(0xFF, 0xD7, 0x00);

QFont iconFont(int size)
{
    QFont f(GothicFamily);
    f.setPixelSize(size * 5 / 8);
    f.setBold(true);
    return f;
}

}  // namespace

void drawProgramIcon(QPainter& p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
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
    const QPointF baseline((size - metrics.horizontalAdvance(text)) / 2,
                           (size - metrics.height()) / 2 + metrics.ascent());
    QPainterPath glyph;
    glyph.addText(baseline, font, text);
    QString d;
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

}  // namespace harmona::faces
