/*
 * Plots, for each predictor, the running return percentage of its ◎ bets across the race days.
 * setCurves stores the days, the lines from returnLines and the names, sets the accessible
 * description from summary(), and schedules a repaint. paintEvent (the screen, plus a focus
 * outline) and picture() (an offscreen image) both draw through draw(), so the two look the same.
 */
#include "forms/history/ReturnChart.h"

#include "core/history/ScoreColumns.h"
#include "forms/CoreText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace harmona {
namespace {

// A colour a predictor, told apart also by those who see colours otherwise (Okabe and Ito's palette).
const QColor PredictorColours[PredictorCount] = {QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00), QColor(0x00, 0x9E, 0x73),
                                                 QColor(0xCC, 0x79, 0xA7), QColor(0xE6, 0x9F, 0x00)};

QString dayText(const std::string& day)
{
    return fromCore(day).replace(QLatin1Char('-'), QLatin1Char('/'));
}

// Gives one decimal place: 87.46 becomes "87.5%".
QString percent(double value)
{
    return QString::number(value, 'f', 1) + QLatin1Char('%');
}

}  // namespace

ReturnChart::ReturnChart(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);  // reached by Tab, so that a screen reader tells what it shows
    setAutoFillBackground(false);
    setMinimumHeight(220);
}

QSize ReturnChart::sizeHint() const
{
    return {720, 320};
}

void ReturnChart::setCurves(const ReturnCurves& curves, const std::array<std::string, PredictorCount>& names)
{
    m_days = curves.days;
    m_lines = returnLines(curves);
    m_names = names;
    setAccessibleDescription(summary());
    update();
}

// For each predictor from 1 upward, gives each of its lines' latest return, named 単勝 or 複勝 by
// line.place. Predictors with no line are left out. Ends with the first and last day and the day
// count.
QString ReturnChart::summary() const
{
    if (m_lines.empty())
        return QStringLiteral("◎の馬券を買ったレースがありません。");
    QStringList parts;
    for (int p = 1; p <= PredictorCount; ++p) {
        QStringList returns;
        for (const ReturnLine& line : m_lines) {
            if (line.predictor != p)
                continue;
            // Searches from the end, so the value found is the return at the latest race that has
            // one.
            const auto last = std::find_if(line.percents.rbegin(), line.percents.rend(), [](const auto& v) { return bool(v); });
            returns << (line.place ? QStringLiteral("複勝回収率 ") : QStringLiteral("単勝回収率 ")) + percent(**last);
        }
        if (!returns.isEmpty())
            parts << fromCore(predictorLabel(p, m_names)) + QStringLiteral("の◎は") + returns.join(QStringLiteral("、"));
    }
    return QStringLiteral("%1～%2の %3 レースで、").arg(dayText(m_days.front()), dayText(m_days.back())).arg(m_days.size()) +
           parts.join(QStringLiteral("。")) + QStringLiteral("。");
}

QImage ReturnChart::picture(QSize size, qreal scale) const
{
    // The image has size × scale physical pixels, and its pixel ratio lets draw() work in logical
    // units. For example, 720×320 at scale 2 gives 1440×640 pixels.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

void ReturnChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    draw(painter, rect());
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ReturnChart::draw(QPainter& painter, const QRect& area) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    if (m_lines.empty()) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("◎の馬券を買ったレースがありません"));
        return;
    }

    // The legend across the top: each predictor's colour and name, then what the two kinds of line are.
    int x = area.left() + 8;
    int y = area.top() + 6;
    // Each entry is a 22-pixel sample line, a 6-pixel gap, the text and 16 pixels of spacing. An
    // entry that would pass the right margin starts a new row, and y moves down with it.
    auto legendEntry = [&](const QString& text, const QPen& pen) {
        const int width = 28 + metrics.horizontalAdvance(text) + 16;
        if (x + width > area.right() - 8) {
            x = area.left() + 8;
            y += line + 4;
        }
        painter.setPen(pen);
        painter.drawLine(x, y + line / 2, x + 22, y + line / 2);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x + 28, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width;
    };
    for (int p = 1; p <= PredictorCount; ++p) {
        if (std::any_of(m_lines.begin(), m_lines.end(), [p](const ReturnLine& l) { return l.predictor == p; }))
            legendEntry(fromCore(predictorLabel(p, m_names)) + QStringLiteral("の◎"), QPen(PredictorColours[p - 1], 3));
    }
    legendEntry(QStringLiteral("単勝"), QPen(Qt::black, 2, Qt::SolidLine));
    legendEntry(QStringLiteral("複勝"), QPen(Qt::black, 2, Qt::DashLine));

    // The plot: returns from 0% to a round figure above the highest, in steps of 50% (100% beyond 500%).
    double highest = 150;
    // highest starts at 150, so 100% never sits at the very top. For example, a highest value of
    // 237 gives step 50 and top 250. A highest value of 612 gives step 100 and top 700.
    for (const ReturnLine& l : m_lines) {
        for (const auto& v : l.percents) {
            if (v)
                highest = std::max(highest, *v);
        }
    }
    const double step = highest > 500 ? 100 : 50;
    const double top = std::ceil(highest / step) * step;
    // The left edge leaves room for a "0000%" axis label. The top edge sits below the legend's
    // last row, because y has moved with each wrap. Only topLeft of this rectangle is used.
    const QRect plot(area.left() + metrics.horizontalAdvance(QStringLiteral("0000%")) + 14, y + line + 12,
                     0, 0);
    const QRect box(plot.topLeft(), QPoint(area.right() - 16, area.bottom() - 2 * line - 8));
    // When the area is too small, only the legend is drawn.
    if (box.width() < 40 || box.height() < 40)
        return;
    auto yOf = [&](double value) { return box.bottom() - value / top * box.height(); };
    const int points = int(m_days.size());
    // yOf puts 0% at the box bottom and top at its top edge. xOf spreads the days evenly, and a
    // lone day goes to the centre.
    auto xOf = [&](int i) { return points <= 1 ? box.center().x() : box.left() + double(i) * box.width() / (points - 1); };

    painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
    // The extra 0.5 keeps the top grid line despite floating-point sums of step.
    for (double v = 0; v <= top + 0.5; v += step) {
        painter.drawLine(QPointF(box.left(), yOf(v)), QPointF(box.right(), yOf(v)));
    }
    painter.setPen(Qt::black);
    for (double v = 0; v <= top + 0.5; v += step) {
        painter.drawText(QRectF(area.left(), yOf(v) - line / 2.0, box.left() - area.left() - 6, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(int(v)) + QLatin1Char('%'));
    }
    // 100%: what was bet came back.
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(box.left(), yOf(100)), QPointF(box.right(), yOf(100)));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(box);

    // The days along the bottom: the first, the last and a few between, as many as fit.
    const int dayWidth = metrics.horizontalAdvance(QStringLiteral("0000/00/00")) + 16;
    // The label count is as many day widths as fit, at least one and at most one per day. For
    // example, with a box 600 wide, dayWidth 96 and 31 days, there are 6 labels, at i =
    // round(k·30/5) = 0, 6, 12, 18, 24 and 30.
    const int labels = std::clamp(box.width() / dayWidth, 1, std::max(points, 1));
    for (int k = 0; k < labels; ++k) {
        const int i = labels == 1 ? points - 1 : int(std::lround(double(k) * (points - 1) / (labels - 1)));
        const double at = xOf(i);
        painter.drawLine(QPointF(at, box.bottom()), QPointF(at, box.bottom() + 4));
        QRectF text(at - dayWidth / 2.0, box.bottom() + 6, dayWidth, line);
        // The first and last labels are shifted inward so they stay inside the area.
        if (text.left() < area.left())
            text.moveLeft(area.left());
        if (text.right() > area.right())
            text.moveRight(area.right());
        painter.drawText(text, Qt::AlignCenter, dayText(m_days[size_t(i)]));
    }
    painter.drawText(QRect(box.left(), box.bottom() + 6 + line, box.width(), line), Qt::AlignCenter,
                     points > 1 ? QStringLiteral("%1 レース").arg(points) : QStringLiteral("1 レース"));

    // The lines, a point a pixel at most: where races are more than pixels, the last race of each.
    painter.setClipRect(box.adjusted(-2, -2, 2, 2));
    // Where the races are few, each race's point is marked too: a single race is a point, not a line.
    const bool marked = points <= box.width() / 12;
    for (const ReturnLine& l : m_lines) {
        QPainterPath path;
        std::vector<QPointF> dots;
        bool drawing = false;
        int lastColumn = -1;
        for (int i = 0; i < points; ++i) {
            const auto& v = l.percents[size_t(i)];
            // A day without a value is skipped, but drawing stays set, so the path joins across
            // the gap instead of breaking.
            if (!v)
                continue;
            // Values are capped at top, and the point's pixel column is its x truncated.
            const QPointF at(xOf(i), yOf(std::min(*v, top)));
            const int column = int(at.x());
            const bool lastOfColumn = i + 1 == points || int(xOf(i + 1)) != column;
            // Within one pixel column, only the point that starts the path and the column's last
            // point are kept. So a run of days falling on column 100 adds one vertex, not one per
            // day.
            if (drawing && column == lastColumn && !lastOfColumn)
                continue;
            if (drawing)
                path.lineTo(at);
            else
                path.moveTo(at);
            if (marked)
                dots.push_back(at);
            drawing = true;
            lastColumn = column;
        }
        // Predictors are numbered from 1, so the colour index is predictor − 1.
        const QColor colour = PredictorColours[l.predictor - 1];
        painter.setPen(QPen(colour, 2, l.place ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
        // 単勝 a filled dot, 複勝 a ring, as the lines are solid and dashed.
        painter.setPen(QPen(colour, 2));
        painter.setBrush(l.place ? QBrush(Qt::white) : QBrush(colour));
        for (const QPointF& dot : dots)
            painter.drawEllipse(dot, 4, 4);
        painter.setBrush(Qt::NoBrush);
    }
    painter.setClipping(false);
}

}  // namespace harmona
