#pragma once
// The chart of each predictor's ◎: what 100 yen to win and to place on it had brought back, race by race
// over the period shown, as a line a predictor and kind (solid 単勝, dashed 複勝) in the predictor's
// colour, 100% marked, days along the bottom, the predictors named in a legend. Drawn with QPainter from
// the lines core makes of the history's figures; the same drawing goes to a picture.
#include "core/history/Scoreboard.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QPainter;

namespace harmona {

class ReturnChart : public QWidget {
    Q_OBJECT
public:
    explicit ReturnChart(QWidget* parent = nullptr);

    // Shows these curves; the predictors are named as the scoreboard names them. What the chart shows is
    // also told to assistive technology, in words.
    void setCurves(const ReturnCurves& curves, const std::array<std::string, PredictorCount>& names);

    // The chart on a picture of `size` (in pixels at scale 1), drawn at `scale` device pixels a pixel.
    QImage picture(QSize size, qreal scale) const;
    // What the chart shows, in words: each predictor's ◎ and its returns at the end of the period.
    QString summary() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter, const QRect& area) const;

    std::vector<std::string> m_days;
    std::vector<ReturnLine> m_lines;
    std::array<std::string, PredictorCount> m_names;
};

}  // namespace harmona
