#include "core/history/PayoutImport.h"

#include "core/text/Blanks.h"
#include "core/text/Cp932.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace harmona {
namespace {

constexpr std::array<std::string_view, 6> Header = {"日付", "レース名", "券種", "組番", "払戻金", "人気"};


bool isUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        if (utf8::decode(bytes, i) == utf8::Malformed)
            return false;
    }
    return true;
}

// The field without the blanks around it.
std::string trimmed(std::string_view field)
{
    return std::string(trimBlanks(field));
}

// A field of figures with the full-width forms people type in them read as ASCII: digits, hyphens (and
// the dashes and long vowel marks typed for one), commas, slashes.
std::string figures(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size();) {
        const char32_t c = utf8::decode(field, i);
        if (c >= U'０' && c <= U'９')
            out += char('0' + (c - U'０'));
        else if (c == U'－' || c == U'ー' || c == U'‐' || c == U'−' || c == U'―' || c == U'ｰ')
            out += '-';
        else if (c == U'，')
            out += ',';
        else if (c == U'／')
            out += '/';
        else
            utf8::append(out, c);
    }
    return trimmed(out);
}

std::optional<int> number(std::string_view digits, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0 || value > most)
        return std::nullopt;
    return value;
}

std::optional<std::string> dayOf(const std::string& text)
{
    const char separator = text.find('/') != std::string::npos ? '/' : '-';
    const size_t a = text.find(separator), b = a == std::string::npos ? a : text.find(separator, a + 1);
    if (b == std::string::npos || text.find(separator, b + 1) != std::string::npos || a != 4)
        return std::nullopt;
    const auto y = number(std::string_view(text).substr(0, a), 9999);
    const auto m = number(std::string_view(text).substr(a + 1, b - a - 1), 12);
    const auto d = number(std::string_view(text).substr(b + 1), 31);
    if (!y || !m || !d || *m < 1 || *d < 1 || b - a - 1 > 2 || text.size() - b - 1 > 2)
        return std::nullopt;
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    if (*d > days[*m - 1] || (*m == 2 && *d == 29 && !leap))
        return std::nullopt;
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", *y, *m, *d);
    return std::string(out);
}

}  // namespace

std::optional<TicketKind> ticketKindNamed(std::string_view text)
{
    static const std::pair<std::string_view, TicketKind> names[] = {
        {"単勝", TicketKind::win},       {"複勝", TicketKind::place},    {"枠連", TicketKind::bracketQuinella},
        {"馬連", TicketKind::quinella},  {"ワイド", TicketKind::wide},   {"馬単", TicketKind::exacta},
        {"3連複", TicketKind::trio},     {"3連単", TicketKind::trifecta}, {"三連複", TicketKind::trio},
        {"三連単", TicketKind::trifecta},
    };
    for (const auto& [name, kind] : names) {
        if (text == name)
            return kind;
    }
    return std::nullopt;
}

namespace {

Expected<std::array<int, 3>, CombinationProblem> combinationOf(const std::string& text, TicketKind kind)
{
    using Why = CombinationProblem::Why;
    constexpr std::string_view arrow = "→";
    std::string joined;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, arrow.size(), arrow) == 0) {
            joined += '-';
            i += arrow.size();
        } else {
            joined += text[i++];
        }
    }
    std::array<int, 3> numbers{};
    int count = 0;
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(joined.find('-', begin), joined.size());
        const std::string part = trimmed(std::string_view(joined).substr(begin, end - begin));
        const auto n = number(part, 99);
        if (!n || *n == 0)
            return failure(CombinationProblem{Why::notANumber, part, 0});
        if (count < 3)
            numbers[size_t(count)] = *n;
        ++count;
        if (end == joined.size())
            break;
        begin = end + 1;
    }
    if (count != numbersOf(kind))
        return failure(CombinationProblem{Why::numberCount, {}, count});
    return keptOrder(kind, numbers);
}

}  // namespace

Expected<std::array<int, 3>, CombinationProblem> readCombination(std::string_view text, TicketKind kind)
{
    return combinationOf(figures(text), kind);
}

std::optional<long> payoutAmount(std::string_view figures)
{
    std::string text(figures);
    if (text.ends_with("円"))
        text.resize(text.size() - std::string_view("円").size());
    std::erase(text, ',');
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 100'000'000)
        return std::nullopt;
    return value;
}

namespace {

// The fields of one line. A quote opens a field only at its start (after blanks): there "" stands for a
// quote and the next lone quote closes it; anywhere else a quote is text. A field still open at the end
// of the line is reported rather than run on into the lines below, so that one stray quote never takes
// the rest of the file with it.
struct LineFields {
    std::vector<std::string> fields{1};
    bool unclosedQuote = false;
};

LineFields fieldsOf(std::string_view line)
{
    LineFields out;
    bool quoted = false, atStart = true;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        std::string& field = out.fields.back();
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == ',') {
            out.fields.emplace_back();
            atStart = true;
        } else if (c == '"' && atStart) {
            field.clear();  // the blanks before the quote are no part of the field
            quoted = true;
            atStart = false;
        } else {
            field += c;
            atStart = atStart && (c == ' ' || c == '\t');
        }
    }
    out.unclosedQuote = quoted;
    return out;
}

bool isHeader(const std::vector<std::string>& fields)
{
    if (fields.size() != Header.size())
        return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (trimmed(fields[i]) != Header[i])
            return false;
    }
    return true;
}

// One line of the file: its bytes and number.
struct RawLine {
    std::string_view bytes;
    int number = 0;
};

// The lines of the bytes, whatever their ends (CR LF, CR, LF; none after the last), each with its number.
// Neither byte of a line end occurs inside a character of UTF-8 or Shift_JIS.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view bytes) : m_bytes(bytes) {}
    std::optional<RawLine> next()
    {
        if (m_at >= m_bytes.size())
            return std::nullopt;
        const size_t end = std::min(m_bytes.find_first_of("\r\n", m_at), m_bytes.size());
        RawLine line{m_bytes.substr(m_at, end - m_at), ++m_number};
        m_at = end;
        if (m_at < m_bytes.size())
            m_at += m_bytes[m_at] == '\r' && m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '\n' ? 2 : 1;
        return line;
    }
    size_t done() const { return m_at; }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
    int m_number = 0;
};

// What one line gives: a payout to use, a reason it cannot be used, or nothing (a blank line).
struct ReadLine {
    std::optional<PayoutLine> line;
    std::optional<SkippedPayoutLine> skipped;
};

ReadLine readLine(std::string_view text, int lineNumber)
{
    LineFields read = fieldsOf(text);
    std::vector<std::string>& fields = read.fields;
    ReadLine out;
    auto skip = [&](PayoutLineProblem problem) {
        out.skipped = SkippedPayoutLine{lineNumber, problem, {}};
        return out;
    };
    if (fields.size() == 1 && trimmed(fields[0]).empty() && !read.unclosedQuote)
        return out;  // a blank line
    if (read.unclosedQuote)
        return skip(PayoutLineProblem::unclosedQuote);
    if (fields.size() == Header.size() - 1)
        fields.emplace_back();  // 人気 left out with its comma
    if (fields.size() != Header.size())
        return skip(PayoutLineProblem::fieldCount);
    fields[1] = trimmed(fields[1]);  // the race's name as it is
    for (const size_t f : {0u, 2u, 3u, 4u, 5u})
        fields[f] = figures(fields[f]);
    const auto day = dayOf(fields[0]);
    const auto kind = ticketKindNamed(fields[2]);
    const auto numbers = kind ? std::optional(combinationOf(fields[3], *kind)) : std::nullopt;
    const auto amount = payoutAmount(fields[4]);
    const auto popularity = fields[5].empty() ? std::optional<int>() : number(fields[5], MostPayoutPopularity);
    if (!day)
        return skip(PayoutLineProblem::day);
    if (fields[1].empty())
        return skip(PayoutLineProblem::noRaceName);
    if (!kind)
        return skip(PayoutLineProblem::kind);
    if (!numbers || !*numbers)
        return skip(PayoutLineProblem::numbers);
    if (!amount)
        return skip(PayoutLineProblem::amount);
    if (!fields[5].empty() && (!popularity || *popularity == 0))
        return skip(PayoutLineProblem::popularity);
    out.line = PayoutLine{lineNumber, *day, fields[1], Payout{*kind, **numbers, *amount, popularity}};
    return out;
}

// Reads the file a line at a time, handing each line read to `take`. The encoding is the header's: UTF-8
// (with or without its mark) where the header reads as UTF-8, else Shift_JIS; a later line that is not
// text of that encoding refuses the whole file, naming the line. False from `goOn` stops the reading.
enum class Stopped { no, byUser };
Expected<Stopped, PayoutFileError> readLines(std::string_view bytes, const std::function<void(const ReadLine&)>& take,
                                             const PayoutImportProgress& goOn)
{
    const size_t total = bytes.size();
    const bool byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
    if (byteOrderMark)
        bytes.remove_prefix(3);
    LineSplitter lines(bytes);
    const auto first = lines.next();
    if (!first)
        return failure(PayoutFileError{PayoutFileProblem::noHeader, 1});
    bool utf8 = true;
    if (isUtf8(first->bytes) && (byteOrderMark || isHeader(fieldsOf(first->bytes).fields))) {
        utf8 = true;
    } else if (byteOrderMark) {
        return failure(PayoutFileError{PayoutFileProblem::notText, 1});
    } else if (const auto decoded = fromCp932(first->bytes)) {
        utf8 = false;
        if (!isHeader(fieldsOf(*decoded).fields))
            return failure(PayoutFileError{PayoutFileProblem::noHeader, 1});
    } else {
        return failure(PayoutFileError{isUtf8(first->bytes) ? PayoutFileProblem::noHeader : PayoutFileProblem::notText, 1});
    }
    if (utf8 && !isHeader(fieldsOf(first->bytes).fields))
        return failure(PayoutFileError{PayoutFileProblem::noHeader, 1});

    Cp932Decoder decoder;
    constexpr int LinesBetweenReports = 4096;
    while (const auto raw = lines.next()) {
        if (goOn && raw->number % LinesBetweenReports == 0 && !goOn(lines.done(), total))
            return Stopped::byUser;
        std::string_view text = raw->bytes;
        if (utf8) {
            if (!isUtf8(text))
                return failure(PayoutFileError{PayoutFileProblem::notText, raw->number});
        } else {
            const auto decoded = decoder.decode(text);
            if (!decoded)
                return failure(PayoutFileError{PayoutFileProblem::notText, raw->number});
            text = *decoded;
        }
        take(readLine(text, raw->number));
    }
    if (goOn && !goOn(total, total))
        return Stopped::byUser;
    return Stopped::no;
}

}  // namespace

Expected<PayoutFile, PayoutFileError> readPayoutFile(std::string_view bytes)
{
    PayoutFile file;
    const auto read = readLines(
        bytes,
        [&file](const ReadLine& line) {
            if (line.line)
                file.lines.push_back(*line.line);
            else if (line.skipped)
                file.skipped.push_back(*line.skipped);
        },
        {});
    if (!read)
        return failure(read.error());
    return file;
}

std::optional<std::pair<PayoutLineProblem, std::optional<PayoutProblem>>>
payoutRefusal(const RaceRecord& race, const std::vector<Payout>& paying, const Payout& payout)
{
    if (const auto problem = payoutProblem(race, payout))
        return std::pair{PayoutLineProblem::notOfRace, problem};
    if (std::none_of(paying.begin(), paying.end(), [&](const Payout& p) { return p.sameCombination(payout); }))
        return std::pair{PayoutLineProblem::doesNotPay, std::optional<PayoutProblem>()};
    if (std::any_of(race.payouts.begin(), race.payouts.end(), [&](const Payout& p) { return p.sameCombination(payout); }))
        return std::pair{PayoutLineProblem::twice, std::optional<PayoutProblem>()};
    return std::nullopt;
}

PayoutImportReport importPayouts(History& history, std::string_view bytes, const PayoutImportProgress& goOn)
{
    PayoutImportReport report;

    // The races named, each with the lines it takes, in the order of the file.
    struct Race {
        std::int64_t id = 0;
        RaceRecord told;
        std::vector<Payout> paying;
    };
    std::vector<Race> races;
    // Where each race named is among `races` (nothing: the history has no such race). The races found are
    // kept; of the names not found only the latest, so that a file of names nobody recorded costs no memory
    // beyond a bound.
    std::map<std::pair<std::string, std::string>, std::optional<size_t>> named;
    constexpr size_t MostNamesNotFound = 4096;
    size_t namesNotFound = 0;

    auto use = [&](const PayoutLine& line) -> bool {
        auto skip = [&](PayoutLineProblem problem, std::optional<PayoutProblem> detail = {}) {
            report.skipped.push_back({line.line, problem, detail});
        };
        auto known = named.find({line.day, line.race});
        if (known == named.end()) {
            auto id = history.raceOn(line.race, line.day);
            if (!id) {
                report.error = id.error();
                return false;
            }
            std::optional<size_t> at;
            if (*id) {
                auto race = history.race(**id);
                if (!race) {
                    report.error = race.error();
                    return false;
                }
                const std::vector<Payout> paying = payingCombinations(*race);
                race->payouts.clear();
                races.push_back({**id, std::move(*race), paying});
                at = races.size() - 1;
            } else if (++namesNotFound > MostNamesNotFound) {
                std::erase_if(named, [](const auto& entry) { return !entry.second; });
                namesNotFound = 1;
            }
            known = named.emplace(std::pair{line.day, line.race}, at).first;
        }
        if (!known->second) {
            skip(PayoutLineProblem::noSuchRace);
            return true;
        }
        Race& race = races[*known->second];
        if (const auto refused = payoutRefusal(race.told, race.paying, line.payout))
            skip(refused->first, refused->second);
        else
            race.told.payouts.push_back(line.payout);
        return true;
    };

    bool historyFailed = false;
    const auto read = readLines(
        bytes,
        [&](const ReadLine& line) {
            if (historyFailed)
                return;
            if (line.skipped)
                report.skipped.push_back(*line.skipped);
            else if (line.line && !use(*line.line))
                historyFailed = true;
        },
        goOn);
    if (!read) {
        report = PayoutImportReport{};
        report.fileProblem = read.error();
        return report;
    }
    if (*read == Stopped::byUser) {
        report = PayoutImportReport{};
        report.cancelled = true;
        return report;
    }
    if (historyFailed) {
        report.races = report.lines = 0;
        return report;
    }

    auto batch = history.batch();
    if (!batch) {
        report.error = batch.error();
        return report;
    }
    for (const Race& race : races) {
        if (race.told.payouts.empty())
            continue;  // none of its lines could be used: its payouts stay as they were
        if (auto set = history.setOutcome(race.id, race.told); !set) {
            report.error = set.error();
            break;
        }
        ++report.races;
        report.lines += long(race.told.payouts.size());
    }
    if (!report.error) {
        if (auto done = batch->commit(); !done)
            report.error = done.error();
    }
    if (report.error)
        report.races = report.lines = 0;
    return report;
}

}  // namespace harmona
