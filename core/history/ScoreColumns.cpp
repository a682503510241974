/*
 * Turns a row's summed measures into one figure per table column, then turns those figures into
 * the text and sort key each column shows. figuresOf fills a row's figures once; scoreText and
 * scoreSortKey read them back by column index and choose by that column's kind. Both must
 * therefore be given the same column table that filled the row.
 */
#include "core/history/ScoreColumns.h"

namespace harmona {

std::vector<Figure> figuresOf(std::span<const ScoreColumn> columns, std::span<const long> sums)
{
    std::vector<Figure> figures(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].isStatistic())
            continue;
        figures[c].value = columns[c].value.of(sums);
        if (columns[c].kind == ScoreColumn::Kind::rate)
            figures[c].over = columns[c].over.of(sums);
    }
    return figures;
}

std::string predictorLabel(int predictor, const std::array<std::string, PredictorCount>& names)
{
    // at() throws std::out_of_range for a predictor outside 1 to PredictorCount instead of reading
    // past the array.
    const std::string& name = names.at(size_t(predictor - 1));
    return name.empty() ? "予想" + std::to_string(predictor) : name;
}

std::string percentText(long numerator, long denominator)
{
    if (denominator <= 0)
        return {};
    // Adding half the denominator before dividing rounds half up for non-negative values: 1 over 3
    // gives (1000 + 1) / 3 = 333 tenths, "33.3%"; 2 over 3 gives 667, "66.7%".
    const long long tenths = (static_cast<long long>(numerator) * 1000 + denominator / 2) / denominator;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::string scoreText(const FigureRow& row, int column, const std::array<std::string, PredictorCount>& names,
                      std::span<const ScoreColumn> columns)
{
    const Figure& figure = row.figures.at(size_t(column));
    switch (columns[size_t(column)].kind) {
    case ScoreColumn::Kind::predictor: return predictorLabel(row.predictor, names);
    case ScoreColumn::Kind::label: return row.label;
    case ScoreColumn::Kind::count: return std::to_string(figure.value);
    case ScoreColumn::Kind::rate: return percentText(figure.value, figure.over);
    }
    return {};
}

double scoreSortKey(const FigureRow& row, int column, int order, std::span<const ScoreColumn> columns)
{
    const Figure& figure = row.figures.at(size_t(column));
    switch (columns[size_t(column)].kind) {
    case ScoreColumn::Kind::predictor:
    case ScoreColumn::Kind::label: return order;
    case ScoreColumn::Kind::count: return double(figure.value);
    // Greater sorts first, so -1 puts a rate with nothing counted after the rates that have a
    // denominator.
    case ScoreColumn::Kind::rate: return figure.over > 0 ? double(figure.value) / double(figure.over) : -1.0;
    }
    return 0;
}

}  // namespace harmona
