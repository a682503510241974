/*
 * Builds the program's widget style on Qt's Fusion style and changes two things in it. Toolbar
 * extension buttons get a vector-drawn double chevron at any size. Group box frames are drawn from
 * a built-in picture. That picture is loaded at the first frame drawn. loadFrame also records the
 * inside's color when the inside is a single shade, so drawPrimitive can paint only the border
 * ring from the picture and fill the middle plainly. Every other element and icon goes to Fusion
 * unchanged.
 */
#include "forms/ProgramStyle.h"

#include "forms/Faces.h"

#include <QGroupBox>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

namespace harmona {
namespace {

// Two chevrons pointing on, drawn at whatever size is asked for.
class OverflowArrows : public QIconEngine {
public:
    // m_down turns the rightward chevrons by 90 degrees so they point down.
    explicit OverflowArrows(bool down) : m_down(down) {}
    QIconEngine* clone() const override { return new OverflowArrows(m_down); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The pen is a tenth of the icon's width and never thinner than one pixel, e.g. 1.6 pixels
        // for a 16-pixel icon.
        painter->setPen(QPen(QColor(0x40, 0x40, 0x40), qMax(1.0, rect.width() / 10.0)));
        painter->translate(rect.center());
        if (m_down)
            painter->rotate(90);
        // The path is drawn around the rect's centre. With s a quarter of the shorter side, a
        // 16x16 icon gives s = 4: chevrons start at x = -4 and x = 0, each reaching s to the right
        // and spanning y -4..4, so the pair fills the middle 8x8 square.
        const qreal s = qMin(rect.width(), rect.height()) / 4.0;
        QPainterPath arrows;
        for (qreal x : {-s, 0.0}) {
            arrows.moveTo(x, -s);
            arrows.lineTo(x + s, 0);
            arrows.lineTo(x, s);
        }
        painter->drawPath(arrows);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A transparent fill first, so only the strokes show over the button.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

private:
    bool m_down;
};

}  // namespace

// QProxyStyle takes ownership of the Fusion style it is given as its base.
ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    // The vertical extension button gets the downward arrows and the horizontal one gets the
    // rightward arrows.
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new OverflowArrows(which == SP_ToolBarVerticalExtensionButton));
    return QProxyStyle::standardIcon(which, option, widget);
}

void ProgramStyle::loadFrame() const
{
    const QImage picture = faces::builtInStylePicture(QStringLiteral("fusion_groupbox"));
    // Without the picture m_frame stays null, so each frame drawn tries again and then falls back
    // to Fusion.
    if (picture.isNull())
        return;
    // m_frame is set before the scan, so the picture is used even when its inside is not one
    // shade.
    m_frame = QPixmap::fromImage(picture);
    const QRect inside = picture.rect().adjusted(FrameBorder, FrameBorder, -FrameBorder, -FrameBorder);
    const QRgb shade = picture.pixel(inside.topLeft());
    // Every pixel inside the FrameBorder margin is compared with the top-left one, and the first
    // difference leaves m_frameInside invalid.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (picture.pixel(x, y) != shade)
                return;  // not one shade: the inside is stretched from the picture as Fusion does
        }
    }
    m_frameInside = QColor::fromRgba(shade);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == PE_FrameGroupBox) {
        // Fusion's frame, drawn as Fusion draws it, from the same pixels built into the program.
        if (m_frame.isNull())
            loadFrame();
        if (!m_frame.isNull()) {
            constexpr int topMargin = 3;
            constexpr QMargins border(FrameBorder, FrameBorder, FrameBorder, FrameBorder);
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            // A box with no check box and no title starts its frame 3 pixels down. Any other box
            // leaves room for its title line, e.g. font height 15 and indicator 13 give 18.
            const int top = box && !box->isCheckable() && box->title().isEmpty()
                                ? topMargin
                                : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) + topMargin;
            const QRect frame = option->rect.adjusted(0, top, 0, 0);
            const QRect inside = frame - border;
            // An inside that is empty (a frame smaller than both borders) or not one shade gets
            // the whole picture stretched.
            if (!m_frameInside.isValid() || inside.isEmpty()) {
                qDrawBorderPixmap(painter, frame, border, m_frame);
                return;
            }
            // The picture's inside is one faint shade, stretched over the whole frame: filled as a shade it
            // gives the same pixels at a fraction of the cost of stretching a picture over the window.
            painter->save();
            // The clip keeps the picture's stretched centre from being painted. The restore comes
            // before the fill so the fill is not clipped away.
            painter->setClipRegion(QRegion(frame) - QRegion(inside), Qt::IntersectClip);
            qDrawBorderPixmap(painter, frame, border, m_frame);
            painter->restore();
            painter->fillRect(inside, m_frameInside);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace harmona
