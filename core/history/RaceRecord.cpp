/*
 * Reads a race card and its results table, both as the program writes them, into one RaceRecord,
 * refusing the pair with a PairProblem at the first thing that differs. readTable decodes and
 * parses a file. readRaceCard and readResults check its caption and heading rows, then read each
 * runner row through the table's columns into RaceSlots. Each then has the program assemble that
 * table again and requires the result to equal the file's text. readRacePair joins the two by
 * horse name, and readRacePairFiles adds the file reading and the day.
 */
#include "core/history/RaceRecord.h"

#include "core/text/Blanks.h"
#include "core/text/Cp932.h"
#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "core/race/TableFile.h"
#include "core/race/TableLayout.h"
#include "core/publish/TableHtml.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <set>

namespace harmona {
namespace {

using Kind = PairProblem::Kind;
using File = PairProblem::File;

Failure<PairProblem> problem(Kind kind, File file, std::string horse = {})
{
    // The error number stays 0: only a failed read carries one.
    return failure(PairProblem{kind, file, std::move(horse), 0});
}

// A heading row matches the kind's columns one for one: each is a plain heading cell with no
// nested table and with the column's own heading text.
bool isHeadingRow(const std::vector<HtmlCell>& row, TableKind kind)
{
    const TableColumns& columns = tableColumns(kind);
    return row.size() == columns.size() &&
           std::equal(row.begin(), row.end(), columns.begin(), [](const HtmlCell& cell, const TableColumn& column) {
               return cell.heading && cell.colspan == 1 && cell.text == column.heading && cell.inner.empty();
           });
}

// A runner row has the kind's column count, a heading cell only in the first place, and each
// column's alignment, so a race card row never passes as a results row or the other way round.
bool isRunnerRow(const std::vector<HtmlCell>& row, TableKind kind)
{
    const TableColumns& columns = tableColumns(kind);
    if (row.size() != columns.size())
        return false;
    for (size_t i = 0; i < row.size(); ++i) {
        const HtmlCell& cell = row[i];
        if (cell.heading != (i == 0) || cell.colspan != 1 || cell.align != columns[i].align || !cell.inner.empty())
            return false;
    }
    return true;
}

// What the editor showed for a runner's row of the table, read back through the table's columns: the
// five marks as one text in the first mark's place.
EditorValues valuesOfRow(const std::vector<HtmlCell>& row, TableKind kind, int slot)
{
    EditorValues values;
    const TableColumns& columns = tableColumns(kind);
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string& text = row[i].text;
        switch (columns[i].holds) {
        case TableColumn::Holds::slot: break;
        case TableColumn::Holds::field: values.record[columns[i].field] = text; break;
        case TableColumn::Holds::marks: values.record[HorseField::mark1] = text; break;
        // The results table writes the winner's time in the column where the others have their
        // margin, so slot 1 fills `time` and every other slot fills `margin`.
        case TableColumn::Holds::timeOrMargin: (slot == 1 ? values.time : values.margin) = text; break;
        case TableColumn::Holds::points: values.points = text; break;
        }
    }
    return values;
}

// The slot number of a row's first cell (1 to 18).
std::optional<int> slotNumber(const HtmlCell& cell)
{
    int n = 0;
    const std::string_view text = cell.text;
    // The whole cell must be the number: with text "3a", `end` stops short and the slot is
    // refused, as are 0 and numbers past RaceSlots::Count.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > RaceSlots::Count)
        return std::nullopt;
    return n;
}

struct ReadTable {
    std::string text;  // the file as UTF-8
    HtmlTable table;
};

Expected<ReadTable, PairProblem> readTable(std::string_view bytes, File file)
{
    // The program writes its tables in Shift_JIS: bytes that are Shift_JIS are read so, even when they
    // happen to be UTF-8 as well.
    auto text = fromCp932(bytes);
    // Bytes that fail as Shift_JIS but are well-formed UTF-8 are reported as UTF-8 before any
    // check on the markup, since their first line would also fail and hide that reason.
    if (!text && utf8::isWellFormed(bytes))
        return problem(Kind::utf8, file);
    // These two checks look at the raw bytes, so a file cut short is named as such even when its
    // last character is also broken.
    if (!bytes.starts_with(TableFirstLine))
        return problem(Kind::notAsWritten, file);
    if (!bytes.ends_with("</TABLE>\r\n"))
        return problem(Kind::cutShort, file);
    if (!text)
        return problem(Kind::notShiftJis, file);
    auto table = parseTableText(*text);
    // Row 0 is the caption and row 1 the headings, so a table of fewer than two rows cannot be one
    // of the program's.
    if (!table || table->rows.size() < 2)
        return problem(Kind::notAsWritten, file);
    return ReadTable{std::move(*text), std::move(*table)};
}

// The caption row: one heading across the ten columns.
const HtmlCell* captionCell(const HtmlTable& table)
{
    const auto& row = table.rows[0];
    if (row.size() != 1 || !row[0].heading || row[0].colspan != 10)
        return nullptr;
    return &row[0];
}

std::vector<std::string> charactersOf(std::string_view text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        // utf8::decode moves `i` past one character, so each entry is that character's bytes, and
        // a mark such as ◎ stays whole.
        utf8::decode(text, i);
        characters.emplace_back(text.substr(start, i - start));
    }
    return characters;
}

Expected<RaceRecord, PairProblem> readRaceCard(std::string_view bytes)
{
    auto read = readTable(bytes, File::raceCard);
    if (!read)
        return failure(read.error());
    const HtmlTable& table = read->table;
    const HtmlCell* caption = captionCell(table);
    // The heading row is checked before the caption so that a results table given as the race card
    // is named as such, not just as not as written.
    if (!isHeadingRow(table.rows[1], TableKind::raceCard)) {
        if (isHeadingRow(table.rows[1], TableKind::results))
            return problem(Kind::notARaceCard, File::raceCard);
        return problem(Kind::notAsWritten, File::raceCard);
    }
    if (!caption || !caption->inner.empty())
        return problem(Kind::notAsWritten, File::raceCard);

    RaceRecord race;
    race.name = caption->text;
    RaceSlots slots;
    for (size_t r = 2; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        // Results rows here mean the slots were not cleared between the two tables, which gets its
        // own reason.
        if (isRunnerRow(row, TableKind::results))
            return problem(Kind::otherTablesRows, File::raceCard);
        const auto number = isRunnerRow(row, TableKind::raceCard) ? slotNumber(row[0]) : std::nullopt;
        // A slot number that comes twice is refused: each slot holds one runner.
        if (!number || slots.runner(*number))
            return problem(Kind::notAsWritten, File::raceCard);
        const EditorValues values = valuesOfRow(row, TableKind::raceCard, *number);
        using F = HorseField;
        slots.setName(*number, values[F::horseName]);
        slots.setRunner(*number, RegisteredRunner{RegisteredRunner::Row::entry, values});

        RecordedRunner runner;
        runner.number = *number;
        runner.name = values[F::horseName];
        runner.marks[0] = values[F::mark1];  // the five as one text until the file is known to be whole
        race.runners.push_back(std::move(runner));
    }
    // What the program would write for these rows must be the file itself: nothing added, changed or
    // left out by hand.
    if (assembleRaceCard(race.name, slots) != read->text)
        return problem(Kind::notAsWritten, File::raceCard);
    if (race.runners.empty())
        return problem(Kind::noRunners, File::raceCard);
    std::set<std::string> names;
    for (RecordedRunner& runner : race.runners) {
        // The cell holds the five marks run together. A registration takes a horse only with the first
        // four, so four single marks are those four and five are all five; none is a runner no one marked.
        // Anything else cannot say whose mark is which.
        const auto marks = charactersOf(runner.marks[0]);
        // With "◎○▲△", four characters go to predictors 1 to 4 and the fifth stays empty; an empty
        // cell leaves all five empty; two or three characters are refused.
        if (marks.size() == PredictorCount || marks.size() == PredictorCount - 1)
            std::copy(marks.begin(), marks.end(), runner.marks.begin());
        else if (!marks.empty())
            return problem(Kind::marksUnclear, File::raceCard, runner.name);
        if (!names.insert(runner.name).second)
            return problem(Kind::sameNameTwice, File::raceCard, runner.name);
    }
    return race;
}

// A finisher as the results table gives it.
struct ResultsRow {
    int place = 0;
    std::string name;
    std::string winOdds;
    std::string margin;  // empty for the winner, whose cell holds the time
};

// The margin that says a finisher crossed the line with the one above it.
constexpr std::string_view DeadHeat = "同着";

struct Results {
    std::string caption;
    std::string finalThreeF;
    std::vector<ResultsRow> finishers;
};

Expected<Results, PairProblem> readResults(std::string_view bytes)
{
    auto read = readTable(bytes, File::results);
    if (!read)
        return failure(read.error());
    const HtmlTable& table = read->table;
    if (!isHeadingRow(table.rows[1], TableKind::results)) {
        if (isHeadingRow(table.rows[1], TableKind::raceCard))
            return problem(Kind::notAResultsTable, File::results);
        return problem(Kind::notAsWritten, File::results);
    }
    const HtmlCell* caption = captionCell(table);
    // The results caption nests one table of one cell whose text starts with "3F "; what follows
    // those three characters is the final three furlongs.
    if (!caption || caption->inner.size() != 1 || caption->inner[0].rows.size() != 1 ||
        caption->inner[0].rows[0].size() != 1 || !caption->inner[0].rows[0][0].text.starts_with("3F "))
        return problem(Kind::notAsWritten, File::results);

    Results results;
    results.caption = caption->text;
    results.finalThreeF = caption->inner[0].rows[0][0].text.substr(3);
    RaceSlots slots;
    for (size_t r = 2; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        if (isRunnerRow(row, TableKind::raceCard))
            return problem(Kind::otherTablesRows, File::results);
        const auto place = isRunnerRow(row, TableKind::results) ? slotNumber(row[0]) : std::nullopt;
        if (!place || slots.runner(*place))
            return problem(Kind::notAsWritten, File::results);
        const EditorValues values = valuesOfRow(row, TableKind::results, *place);
        using F = HorseField;
        slots.setName(*place, values[F::horseName]);
        slots.setRunner(*place, RegisteredRunner{RegisteredRunner::Row::result, values});
        // A finisher's place is its slot number. The winner's margin is set empty because its time
        // is in that cell.
        results.finishers.push_back(ResultsRow{*place, values[F::horseName], values[F::winOdds], *place == 1 ? "" : values.margin});
    }
    if (assembleResults(results.caption, results.finalThreeF, slots) != read->text)
        return problem(Kind::notAsWritten, File::results);
    // Places must start at 1 and run on with no gap: with places 1, 2 and 4 the failure names
    // place 3.
    if (results.finishers.empty() || results.finishers.front().place != 1)
        return problem(Kind::noWinner, File::results);
    // Each finisher takes the next place as it is registered, so a place skipped was edited by hand.
    for (size_t i = 0; i < results.finishers.size(); ++i) {
        if (const int expected = static_cast<int>(i) + 1; results.finishers[i].place != expected) {
            PairProblem skipped{Kind::placeMissing, File::results, {}, 0};
            skipped.place = expected;
            return failure(skipped);
        }
    }
    // A finisher whose margin is 同着 shares the place of the one above; the table keeps its own row.
    for (size_t i = 1; i < results.finishers.size(); ++i) {
        ResultsRow& f = results.finishers[i];
        if (trimBlanks(f.margin) == DeadHeat)
            f.place = results.finishers[i - 1].place;
    }
    std::set<std::string> names;
    for (const ResultsRow& finisher : results.finishers) {
        if (!names.insert(finisher.name).second)
            return problem(Kind::sameNameTwice, File::results, finisher.name);
    }
    return results;
}

// A digit, ASCII or full width: its value, or -1.
int digitAt(std::string_view text, size_t& i)
{
    if (text[i] >= '0' && text[i] <= '9')
        return text[i++] - '0';
    // `i` is below the size here, since the caller's loop only calls while characters remain.
    if (text.substr(i, 2) == "\xEF\xBC" && i + 2 < text.size()) {
        const unsigned char third = static_cast<unsigned char>(text[i + 2]);
        if (third >= 0x90 && third <= 0x99) {  // ０ to ９
            i += 3;
            return third - 0x90;
        }
    }
    return -1;
}

}  // namespace

std::string resultsFileName(std::string_view cardName)
{
    return std::string(cardName) + std::string(ResultsSuffix);
}

std::optional<long> winPayoutAt(std::string_view odds)
{
    if (odds.ends_with("倍"))
        odds.remove_suffix(std::string_view("倍").size());
    long whole = 0;
    int wholeDigits = 0;
    int decimals = 0;
    long fraction = 0;
    bool point = false;
    for (size_t i = 0; i < odds.size();) {
        // A second point, or a point before any whole digit (".5"), is refused.
        if (odds[i] == '.' || odds.substr(i, 3) == "．") {
            if (point || wholeDigits == 0)
                return std::nullopt;
            point = true;
            i += odds[i] == '.' ? 1 : 3;
            continue;
        }
        const int digit = digitAt(odds, i);
        if (digit < 0)
            return std::nullopt;
        if (point) {
            if (++decimals > 2)
                return std::nullopt;
            fraction = fraction * 10 + digit;
        } else {
            // Seven whole digits at most keeps `whole * 100` well inside a long.
            if (++wholeDigits > 7)
                return std::nullopt;
            whole = whole * 10 + digit;
        }
    }
    // "7." has a point but no decimals and is refused; one decimal counts tenths, so "7.8" gives
    // 780, "12.50" gives 1250 and "3倍" gives 300.
    if (wholeDigits == 0 || (point && decimals == 0))
        return std::nullopt;
    if (decimals == 1)
        fraction *= 10;
    return whole * 100 + fraction;
}

Expected<RaceRecord, PairProblem> readRacePair(std::string_view cardBytes, std::string_view resultsBytes)
{
    auto race = readRaceCard(cardBytes);
    if (!race)
        return race;
    auto results = readResults(resultsBytes);
    if (!results)
        return failure(results.error());
    // The results caption must be the race card's name followed by the results suffix.
    if (results->caption != race->name + std::string(ResultsSuffix))
        return problem(Kind::captionsDiffer, File::results);
    race->finalThreeF = results->finalThreeF;
    // Matching is by name, which both readers have made unique in their table. Runners missing
    // from the results keep place 0.
    for (const ResultsRow& finisher : results->finishers) {
        const auto runner = std::find_if(race->runners.begin(), race->runners.end(),
                                         [&](const RecordedRunner& r) { return r.name == finisher.name; });
        if (runner == race->runners.end())
            return problem(Kind::runnerNotOnCard, File::results, finisher.name);
        runner->place = finisher.place;
        runner->winPayout = winPayoutAt(finisher.winOdds);
        // Only a winner's odds must be readable, which covers each of the winners of a dead heat;
        // any other finisher keeps nullopt.
        if (finisher.place == 1 && !runner->winPayout)
            return problem(Kind::winnerOddsUnread, File::results, finisher.name);
    }
    return race;
}

bool beginsAsATableFile(const std::string& path)
{
    FileSource source(path);
    // Room for a byte-order mark followed by the first line, the longest head either check below
    // needs.
    char head[3 + TableFirstLine.size()];
    size_t got = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the buffer is full,
    // the file ends, or the read fails.
    while (source.isOpen() && got < sizeof head) {
        const auto n = source.read(head + got, sizeof head - got);
        if (!n || *n == 0)
            break;
        got += *n;
    }
    const std::string_view start(head, got);
    // After a byte-order mark the first line must follow whole, since `start` holds at most the
    // mark and one first line.
    return start.starts_with(TableFirstLine) || (start.starts_with("\xEF\xBB\xBF") && start.substr(3) == TableFirstLine);
}

Expected<HtmlTable, PairProblem> readTableFile(std::string_view bytes, PairProblem::File file)
{
    auto read = readTable(bytes, file);
    if (!read)
        return failure(read.error());
    return std::move(read->table);
}

Expected<HtmlTable, PairProblem> readTableFileIn(const std::string& folder, const std::string& name, PairProblem::File file)
{
    // A slash is added only when the folder is not empty and does not already end in one.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    auto content = readSmallFile(prefix + name, MostTableFileBytes);
    if (!content)
        return failure(PairProblem{Kind::unreadable, file, {}, content.error()});
    return readTableFile(content->bytes, file);
}

Expected<RaceRecord, PairProblem> readRacePairFiles(const std::string& folder, const std::string& cardName)
{
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    auto readFile = [&](const std::string& name, File file) -> Expected<FileContent, PairProblem> {
        auto content = readSmallFile(prefix + name, MostTableFileBytes);
        if (!content) {
            // A file that is not there gets its own reason for each of the two files. Any other
            // failure carries the system's error number.
            if (content.error() == ENOENT)
                return problem(file == File::raceCard ? Kind::noRaceCard : Kind::noResults, file);
            return failure(PairProblem{Kind::unreadable, file, {}, content.error()});
        }
        return std::move(*content);
    };
    // The race card is read first, so when both files are missing the missing race card is
    // reported.
    auto card = readFile(cardName, File::raceCard);
    if (!card)
        return failure(card.error());
    auto results = readFile(resultsFileName(cardName), File::results);
    if (!results)
        return failure(results.error());
    auto race = readRacePair(card->bytes, results->bytes);
    if (!race)
        return race;
    const std::tm local = localTime(results->modified);
    char day[40];
    // The day is formatted as year, month and day from the local time the results file was last
    // written.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    race->day = day;
    return race;
}

}  // namespace harmona

namespace harmona {

std::optional<WrittenRace> writtenRaceOf(const std::string& folder, std::string_view resultsName)
{
    // The name must end with the results suffix and hold more than it, so the card name is never
    // empty.
    if (!resultsName.ends_with(ResultsSuffix) || resultsName.size() == ResultsSuffix.size())
        return std::nullopt;
    const std::string card(resultsName.substr(0, resultsName.size() - ResultsSuffix.size()));
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Only a missing card, or a link to nothing, means there is no race. Any other card that
    // cannot be read reaches readRacePairFiles, which reports its reason.
    if (const PathKind kind = lookAtPath(prefix + card).kind; kind == PathKind::missing || kind == PathKind::danglingLink)
        return std::nullopt;  // no race card beside the results: nothing to record
    return WrittenRace{card, readRacePairFiles(folder, card)};
}

}  // namespace harmona
