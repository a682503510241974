/*
 * A push button showing only its icon, with a focus outline painted over what the style draws.
 */
#include "forms/widgets/PictureButton.h"

#include <QPainter>

namespace harmona {

PictureButton::PictureButton(const QIcon& face, const QString& accessibleName, QWidget* parent)
    : QPushButton(parent)
{
    setIcon(face);
    // The icon is shown at its own size, capped at 256 pixels a side, instead of the default icon
    // size.
    setIconSize(face.actualSize(QSize(256, 256)));
    setAccessibleName(accessibleName);
}

void PictureButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight), 2, Qt::SolidLine);
    p.setPen(pen);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

}  // namespace harmona
