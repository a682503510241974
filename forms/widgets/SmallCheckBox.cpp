/*
 * Paints a check box itself so its indicator is 11 pixels square, with the label and focus frame
 * placed beside it.
 */
#include "forms/widgets/SmallCheckBox.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace harmona {

void SmallCheckBox::paintEvent(QPaintEvent*)
{
    constexpr int box = 11;
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect all = option.rect;
    // The indicator is centred vertically: in a 12-pixel-tall check box, top + (12 - 11) / 2 = top
    // + 0.
    option.rect = QRect(all.left(), all.top() + (all.height() - box) / 2, box, box);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    option.rect = all.adjusted(box + gap, 0, 0, 0);
    p.drawControl(QStyle::CE_CheckBoxLabel, option);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = option.rect;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace harmona
