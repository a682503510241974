#include "forms/publish/TablePicture.h"

#include "forms/CoreText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <string_view>

namespace harmona {

QImage tablePicture(const HtmlTable& table, const QFont& font, int minimumWidth)
{
    constexpr qreal density = 2.0;
    constexpr int margin = 8;
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(margin);
    document.setHtml(fromCore(tableFragment(table)));
    // As wide as the table wants, and never narrower than asked: a wide table is drawn whole.
    const qreal natural = document.idealWidth();
    const qreal wanted = std::max(natural, minimumWidth / density);
    if (wanted > natural) {
        QString html = fromCore(tableFragment(table));
        html.insert(static_cast<qsizetype>(std::string_view("<table").size()), QStringLiteral(" width=\"100%\""));
        document.setHtml(html);  // the outer table spread over the width; the 3F table inside it stays as it is
    }
    document.setTextWidth(wanted);
    const QSize size(static_cast<int>(std::ceil(wanted * density)), static_cast<int>(std::ceil(document.size().height() * density)));
    QImage picture(size, QImage::Format_RGB32);
    picture.setDevicePixelRatio(density);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    document.drawContents(&painter);
    return picture;
}

}  // namespace harmona
