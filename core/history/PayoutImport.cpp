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

std::optional<TicketKind> kindOf(const std::string& text)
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

std::optional<std::array<int, 3>> combinationOf(const std::string& text, TicketKind kind)
{
    std::string joined = text;
    for (size_t at; (at = joined.find("→")) != std::string::npos;)
        joined.replace(at, std::string_view("→").size(), "-");
    std::array<int, 3> numbers{};
    int count = 0;
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(joined.find('-', begin), joined.size());
        const std::string part = trimmed(std::string_view(joined).substr(begin, end - begin));
        const auto n = number(part, 99);
        if (!n || *n == 0 || count == 3)
            return std::nullopt;
        numbers[size_t(count++)] = *n;
        if (end == joined.size())
            break;
        begin = end + 1;
    }
    if (count != numbersOf(kind))
        return std::nullopt;
    return keptOrder(kind, numbers);
}

}  // namespace

std::optional<std::array<int, 3>> readCombination(std::string_view text, TicketKind kind)
{
    return combinationOf(figures(text), kind);
}

namespace {

std::optional<long> amountOf(std::string text)
{
    if (text.ends_with("円"))
        text.resize(text.size() - std::string_view("円").size());
    std::erase(text, ',');
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 100'000'000)
        return std::nullopt;
    return value;
}

// The records of CSV text, each with the line it begins on.
std::vector<std::pair<int, std::vector<std::string>>> recordsOf(std::string_view text)
{
    std::vector<std::pair<int, std::vector<std::string>>> records;
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        const int first = line;
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    fields.back() += '"';
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    line += c == '\n';
                    fields.back() += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields.emplace_back();
            } else if (c == '\r' || c == '\n') {
                i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
                ++line;
                break;
            } else {
                fields.back() += c;
            }
        }
        if (fields.size() > 1 || !trimmed(fields[0]).empty())
            records.emplace_back(first, std::move(fields));
    }
    return records;
}

}  // namespace

Expected<PayoutFile, PayoutFileProblem> readPayoutFile(std::string_view bytes)
{
    const bool byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
    if (byteOrderMark)
        bytes.remove_prefix(3);
    // UTF-8 where the bytes are UTF-8 and the header reads as the header; Shift_JIS otherwise.
    auto headerOf = [](std::string_view text) {
        const auto records = recordsOf(text.substr(0, text.find_first_of("\r\n")));
        std::vector<std::string> fields;
        if (!records.empty())
            for (const std::string& f : records[0].second)
                fields.push_back(trimmed(f));
        return fields.size() == Header.size() && std::equal(fields.begin(), fields.end(), Header.begin());
    };
    std::string text;
    if (byteOrderMark || (isUtf8(bytes) && headerOf(bytes))) {
        if (!isUtf8(bytes))
            return failure(PayoutFileProblem::notText);
        text = bytes;
    } else if (auto decoded = fromCp932(bytes)) {
        text = std::move(*decoded);
    } else {
        return failure(isUtf8(bytes) ? PayoutFileProblem::noHeader : PayoutFileProblem::notText);
    }
    if (!headerOf(text))
        return failure(PayoutFileProblem::noHeader);

    PayoutFile file;
    auto records = recordsOf(text);
    for (size_t r = 1; r < records.size(); ++r) {
        auto& [line, fields] = records[r];
        auto skip = [&file, line = line](PayoutLineProblem problem) { file.skipped.push_back({line, problem, {}}); };
        if (fields.size() == Header.size() - 1)
            fields.emplace_back();  // 人気 left out with its comma
        if (fields.size() != Header.size()) {
            skip(PayoutLineProblem::fieldCount);
            continue;
        }
        fields[1] = trimmed(fields[1]);  // the race's name as it is
        for (const size_t f : {0u, 2u, 3u, 4u, 5u})
            fields[f] = figures(fields[f]);
        const auto day = dayOf(fields[0]);
        const auto kind = kindOf(fields[2]);
        const auto numbers = kind ? combinationOf(fields[3], *kind) : std::nullopt;
        const auto amount = amountOf(fields[4]);
        const auto popularity = fields[5].empty() ? std::optional<int>() : number(fields[5], 999);
        if (!day)
            skip(PayoutLineProblem::day);
        else if (fields[1].empty())
            skip(PayoutLineProblem::noRaceName);
        else if (!kind)
            skip(PayoutLineProblem::kind);
        else if (!numbers)
            skip(PayoutLineProblem::numbers);
        else if (!amount)
            skip(PayoutLineProblem::amount);
        else if (!fields[5].empty() && (!popularity || *popularity == 0))
            skip(PayoutLineProblem::popularity);
        else
            file.lines.push_back({line, *day, fields[1], Payout{*kind, *numbers, *amount, popularity}});
    }
    return file;
}

PayoutImportReport importPayouts(History& history, std::string_view bytes)
{
    PayoutImportReport report;
    auto file = readPayoutFile(bytes);
    if (!file) {
        report.fileProblem = file.error();
        return report;
    }
    report.skipped = file->skipped;

    // The races named, each with the lines it takes, in the order of the file.
    struct Race {
        std::int64_t id = 0;
        RaceRecord told;
        std::vector<Payout> paying;
    };
    std::map<std::pair<std::string, std::string>, std::optional<size_t>> found;
    std::vector<Race> races;
    for (const PayoutLine& line : file->lines) {
        auto skip = [&](PayoutLineProblem problem, std::optional<PayoutProblem> detail = {}) {
            report.skipped.push_back({line.line, problem, detail});
        };
        auto known = found.find({line.day, line.race});
        if (known == found.end()) {
            auto id = history.raceOn(line.race, line.day);
            if (!id) {
                report.error = id.error();
                return report;
            }
            std::optional<size_t> at;
            if (*id) {
                auto race = history.race(**id);
                if (!race) {
                    report.error = race.error();
                    return report;
                }
                const std::vector<Payout> paying = payingCombinations(*race);
                race->payouts.clear();
                races.push_back({**id, std::move(*race), paying});
                at = races.size() - 1;
            }
            known = found.emplace(std::pair{line.day, line.race}, at).first;
        }
        if (!known->second) {
            skip(PayoutLineProblem::noSuchRace);
            continue;
        }
        Race& race = races[*known->second];
        if (const auto problem = payoutProblem(race.told, line.payout))
            skip(PayoutLineProblem::notOfRace, problem);
        else if (std::none_of(race.paying.begin(), race.paying.end(), [&](const Payout& p) { return p.sameCombination(line.payout); }))
            skip(PayoutLineProblem::doesNotPay);
        else if (std::any_of(race.told.payouts.begin(), race.told.payouts.end(),
                             [&](const Payout& p) { return p.sameCombination(line.payout); }))
            skip(PayoutLineProblem::twice);
        else
            race.told.payouts.push_back(line.payout);
    }
    std::sort(report.skipped.begin(), report.skipped.end(), [](const auto& a, const auto& b) { return a.line < b.line; });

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
