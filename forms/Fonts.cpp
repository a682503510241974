/*
 * Makes the windows' fonts: the 9-point Gothic, a bold copy of it, and a copy shrunk to fit a
 * row's height.
 */
#include "forms/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace harmona {

QFont windowFont()
{
    QFont f(GothicFamily);
    f.setPointSize(9);
    return f;
}

QFont counterFont()
{
    QFont f = windowFont();
    f.setBold(true);
    return f;
}

QFont fontForRows(const QFont& font, int rowHeight)
{
    const int most = rowHeight - 2;  // a pixel's gap above and below
    QFont f = font;
    int pixels = QFontInfo(f).pixelSize();
    // Shrinks the font one pixel at a time and stops at 6 pixels, even if "◎" still overflows the
    // row.
    while (pixels > 6 && QFontMetrics(f).tightBoundingRect(QStringLiteral("◎")).height() > most)
        f.setPixelSize(--pixels);
    return f;
}

}  // namespace harmona
