#pragma once
// The fonts of the windows.
#include <QFont>
#include <QStringList>

namespace harmona {

// The proportional Gothic the windows were drawn for, and the fonts that stand in for it here:
// IPAPGothic keeps its metrics.
inline const QString GothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline const QStringList GothicSubstitutes = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPゴシック")};

// The 9-point Gothic of the windows. Each window sets it on itself, so that a desktop font setting that
// arrives later (a platform theme changing the application's font) leaves the windows as drawn.
QFont windowFont();

// The bold 9-point Gothic of the record counters and the banner.
QFont counterFont();

// The font of rows `rowHeight` pixels tall whose marks ("◎" the tallest) keep a gap between them with any
// Japanese font: `font` itself when its marks fit, else the same face made smaller until they do.
QFont fontForRows(const QFont& font, int rowHeight);

}  // namespace harmona
