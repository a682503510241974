#pragma once
// 画像として保存: a picture of the table, for posting where tables are impossible.
#include "core/publish/TableHtml.h"

#include <QFont>
#include <QImage>

namespace harmona {

// The table drawn as the preview shows it, in `font`, at twice the pixel density, on white with its
// borders: at least `minimumWidth` pixels wide (the table grows to it).
QImage tablePicture(const HtmlTable& table, const QFont& font, int minimumWidth = 1080);

}  // namespace harmona
