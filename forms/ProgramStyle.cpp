#include "forms/ProgramStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleFactory>

namespace harmona {
namespace {

// Two chevrons pointing on, drawn at whatever size is asked for.
class OverflowArrows : public QIconEngine {
public:
    explicit OverflowArrows(bool down) : m_down(down) {}
    QIconEngine* clone() const override { return new OverflowArrows(m_down); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0x40, 0x40, 0x40), qMax(1.0, rect.width() / 10.0)));
        painter->translate(rect.center());
        if (m_down)
            painter->rotate(90);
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

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const
{
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new OverflowArrows(which == SP_ToolBarVerticalExtensionButton));
    return QProxyStyle::standardIcon(which, option, widget);
}

}  // namespace harmona
