/*
 * Turns race names, moments and a folder's files into a race day. dayFiles lists the folder, keeps
 * each regular file that begins as a table file, reads it within a size bound, takes its day from
 * its modification time and passes the day's files to putInRaceOrder. Both that order and dayTitle
 * rely on raceNumberOf to find a name's venue and number. dayBeside steps days by arithmetic on a
 * count of days since 1970-01-01, so no time zone is involved.
 */
#include "core/history/RaceDay.h"

#include "core/files/FileIO.h"
#include "core/files/FileSystem.h"
#include "core/race/TableFile.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <tuple>

namespace harmona {
namespace {

// Accepts ASCII and full-width digits alike, so "１１Ｒ" reads as 11; any other character is not a
// digit.
std::optional<int> digitOf(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'０' && c <= U'９')
        return int(c - U'０');
    return std::nullopt;
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// A venue's name is a word of a few characters: 中山, 阪神, 帯広ば.
constexpr size_t MostVenueCharacters = 4;

// Days since 1970-01-01 of a day of the proleptic Gregorian calendar, and back (H. Hinnant's algorithms),
// so that stepping a day needs no time zone.
long daysFromCivil(int y, int m, int d)
{
    // Counts the year from March, so January and February belong to the year before and a leap day
    // falls last. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 ×
    // 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Example: z 0 becomes 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, so d is 1, m is 1 and
// the year is 369 + 1600 + 1 = 1970.
CalendarDay civilFromDays(long z)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

}  // namespace

std::optional<RaceNumber> raceNumberOf(std::string_view name)
{
    RaceNumber found;
    size_t i = 0;
    size_t venueCharacters = 0;
    // The venue: the characters before the first digit.
    while (i < name.size()) {
        size_t next = i;
        const char32_t c = utf8::decode(name, next);
        if (digitOf(c))
            break;
        // A venue holds no spaces and no ASCII letters or digits, and at most four characters:
        // "阪神11R" gives the venue 阪神, while "Race 11R" or a five-character prefix gives nullopt.
        if (c == U' ' || c == U'　' || c == U'\t' || isAsciiLetterOrDigit(c) || ++venueCharacters > MostVenueCharacters)
            return std::nullopt;
        i = next;
    }
    found.venue = std::string(name.substr(0, i));
    int digits = 0;
    while (i < name.size()) {
        size_t next = i;
        const auto digit = digitOf(utf8::decode(name, next));
        if (!digit)
            break;
        found.number = found.number * 10 + *digit;
        // At most two digits, so 1 to 99: "123R" gives nullopt, and "0R" is refused below for its
        // zero.
        if (++digits > 2)
            return std::nullopt;
        i = next;
    }
    // A name that ends with its digits, such as "阪神11", has no R and so no race number.
    if (digits == 0 || found.number == 0 || i >= name.size())
        return std::nullopt;
    size_t next = i;
    const char32_t r = utf8::decode(name, next);
    if (r != U'R' && r != U'r' && r != U'Ｒ' && r != U'ｒ')
        return std::nullopt;
    // Only an ASCII letter or digit right after the R refuses the name: "11R みなと特別" and "11R"
    // pass, but "11Rx" does not.
    if (next < name.size()) {
        size_t after = next;
        if (isAsciiLetterOrDigit(utf8::decode(name, after)))
            return std::nullopt;
    }
    return found;
}

CalendarDay dayOf(std::time_t moment)
{
    const std::tm local = localTime(moment);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

CalendarDay dayBeside(CalendarDay day, int days)
{
    return civilFromDays(daysFromCivil(day.year, day.month, day.day) + days);
}

void putInRaceOrder(std::vector<DayFile>& files)
{
    // A race is where its first file was written, so that its race card and results stay together.
    std::map<std::string, std::time_t> raceWritten;
    std::map<std::string, std::time_t> venueWritten;
    for (const DayFile& f : files) {
        // try_emplace keeps an existing entry and min then lowers it, so each card name and each
        // venue ends up with the earliest time any of its files was written.
        auto [race, newRace] = raceWritten.try_emplace(f.cardName, f.written);
        race->second = std::min(race->second, f.written);
        if (const auto number = raceNumberOf(f.cardName)) {
            auto [venue, newVenue] = venueWritten.try_emplace(number->venue, f.written);
            venue->second = std::min(venue->second, f.written);
        }
    }
    auto key = [&](const DayFile& f) {
        const auto number = raceNumberOf(f.cardName);
        const std::time_t race = raceWritten[f.cardName];
        // Numbered races sort first: by their venue's earliest time, then by venue name, then by
        // race number. The others sort by their own earliest time. The card name and then the
        // results flag (false before true) come last, so a card comes before its results.
        return number ? std::tuple(0, venueWritten[number->venue], number->venue, number->number, race, f.cardName, f.results)
                      : std::tuple(1, race, std::string(), 0, race, f.cardName, f.results);
    };
    std::stable_sort(files.begin(), files.end(), [&](const DayFile& a, const DayFile& b) { return key(a) < key(b); });
}

std::vector<DayFile> dayFiles(const std::string& folder, CalendarDay day)
{
    std::vector<DayFile> found;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // A results table's name is its card's name with this suffix added; a name that is only the
    // suffix counts as a race card.
    const std::string suffix = resultsFileName("");
    std::error_code ec;
    std::filesystem::directory_iterator dir(fsPath(folder), ec);
    // A failing directory read ends the listing quietly, keeping the files found so far.
    for (std::filesystem::directory_iterator end; !ec && dir != end; dir.increment(ec)) {
        const std::string name = utf8Path(dir->path().filename());
        if (lookAtPath(prefix + name).kind != PathKind::file || !beginsAsATableFile(prefix + name))
            continue;
        DayFile file;
        file.name = name;
        file.results = name.size() > suffix.size() && name.ends_with(suffix);
        file.cardName = file.results ? name.substr(0, name.size() - suffix.size()) : name;
        const auto kind = file.results ? PairProblem::File::results : PairProblem::File::raceCard;
        auto content = readSmallFile(prefix + name, MostTableFileBytes);
        if (!content) {
            std::uint64_t size = 0;
            // An unreadable file still takes its time from the file system, so it can be placed on
            // a day; the size is not used.
            FileSource(prefix + name).sizeAndTime(size, file.written);
            file.problem = PairProblem{PairProblem::Kind::unreadable, kind, {}, content.error()};
        } else {
            file.written = content->modified;
            auto table = readTableFile(content->bytes, kind);
            if (table)
                file.table = std::move(*table);
            else
                file.problem = table.error();
        }
        // Each file is read before its day is checked, and only the files of `day` are kept.
        if (dayOf(file.written) == day)
            found.push_back(std::move(file));
    }
    putInRaceOrder(found);
    return found;
}

std::string dayTitle(CalendarDay day, const std::vector<const DayFile*>& tables)
{
    std::string title = std::to_string(day.month) + "月" + std::to_string(day.day) + "日";
    std::vector<std::string> venues;
    // Starts false when there are no tables, so an empty list is titled 出走表.
    bool allResults = !tables.empty();
    for (const DayFile* f : tables) {
        allResults = allResults && f->results;
        const auto number = raceNumberOf(f->cardName);
        // Each venue is added once, in the order its first table comes; names with no venue add
        // none.
        if (number && !number->venue.empty() && std::find(venues.begin(), venues.end(), number->venue) == venues.end())
            venues.push_back(number->venue);
    }
    for (size_t i = 0; i < venues.size(); ++i)
        title += (i == 0 ? " " : "・") + venues[i];
    title += allResults ? " 結果" : " 出走表";
    return title;
}

}  // namespace harmona
