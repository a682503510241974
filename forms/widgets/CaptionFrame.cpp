#include "forms/widgets/CaptionFrame.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace harmona {

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(parent)
{
    setCaption(caption);
}

void CaptionFrame::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void CaptionFrame::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);  // the frame as it stands without a caption
    if (m_caption.isEmpty())
        return;
    constexpr int line = 3;  // where the program's style (Fusion) draws the top line of a frame
    QPainter p(this);
    const QFontMetrics metrics(font());
    const QRect captionRect(8, std::max(0, line - metrics.height() / 2), metrics.horizontalAdvance(m_caption) + 4,
                            metrics.height());
    p.fillRect(captionRect, palette().window());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(captionRect, Qt::AlignCenter, m_caption);
}

}  // namespace harmona
