/*
 * Builds the HTML text of the race card or the results table from a caption and the slot rows 1 to
 * 18, and writes it as a Shift_JIS file. writeTableFile refuses in this order: '.' or '..', a name
 * that is not bare, content holding a character the file cannot keep, a converter failure, and a
 * failed write. Nothing is written until all of the earlier checks pass.
 */
#include "core/TableFile.h"

#include "core/Cp932.h"

namespace harmona {
namespace {

std::string rowsOf(const RaceSlots& slots)
{
    std::string rows;
    // An empty slot has an empty row, so it adds nothing.
    for (int n = 1; n <= RaceSlots::Count; ++n)
        rows += slots.row(n);
    return rows;
}

}  // namespace

std::string assembleRaceCard(const std::string& caption, const RaceSlots& slots)
{
    // The caption spans all ten columns, matching the ten header cells below it.
    return "<TABLE  border=2>\r\n"
           "<TR><TH colspan=10>" + caption + "</TR>\r\n"
           "<TR>\r\n"
           "<TH>馬番<TH>馬名<TH>予想<TH>性齢<TH>馬体重\r\n"
           "<TH>斤量<TH>騎手<TH>単勝<TH>状態<TH>馬主名</TR>\r\n" +
           rowsOf(slots) + "</TABLE>\r\n";
}

std::string assembleResults(const std::string& caption, const std::string& finalThreeF, const RaceSlots& slots)
{
    // The caption cell holds a nested right-aligned table carrying the final-3F time.
    return "<TABLE  border=2>\r\n"
           "<TR><TH colspan=10>" + caption + "<TABLE border=0 align=right>\r\n"
           "<TR><TD>3F " + finalThreeF + "</TR>\r\n"
           "</TABLE>\r\n"
           "<TR>\r\n"
           "<TH>着順<TH>馬名<TH>性齢<TH>馬体重\r\n"
           "<TH>騎手<TH>斤量<TH>単勝<TH>着差<TH>馬主名<TH>ポイント</TR>\r\n" +
           rowsOf(slots) + "</TABLE>\r\n";
}

bool isBareFileName(const std::string& name)
{
    // For example, "race1" passes, while "a/b", "..", an empty name and a name holding NUL do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Expected<void, TableFileError> writeTableFile(const std::string& folder, const std::string& name,
                                              const std::string& content, FileOps& ops)
{
    using Problem = TableFileError::Problem;
    // Extra details default to empty, so only the character and write failures fill them.
    auto refused = [](Problem problem, std::string character = {}, FileError file = {}) {
        return failure(TableFileError{problem, std::move(character), std::move(file)});
    };
    if (name == "." || name == "..")
        return refused(Problem::nameIsFolder);
    if (!isBareFileName(name))
        return refused(Problem::nameNotBare);
    // Checked before conversion so that the message can name the offending character.
    if (std::string bad = firstCharacterNotKept(content); !bad.empty())
        return refused(Problem::characterNotKept, std::move(bad));
    const auto bytes = toCp932(content);
    if (!bytes)  // every character is one the file keeps, so only the converter itself can fail here
        return refused(Problem::notConverted);
    // A folder "out" or "out/" with name "x" gives "out/x"; an empty folder gives just "x".
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    if (const auto written = writeFileAtomically(path, *bytes, ops); !written)
        return refused(Problem::writeFailed, {}, written.error());
    return {};
}

}  // namespace harmona
