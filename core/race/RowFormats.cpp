#include "core/race/RowFormats.h"

#include "core/publish/Html.h"

namespace harmona {
namespace {

const char* const CRLF = "\r\n";

std::string slotLiteral(int slot)
{
    return "<TH>" + std::to_string(slot) + "<TD>";
}

}  // namespace

std::string buildEntryRow(const EditorValues& v, int slot)
{
    auto cell = [&v](HorseField f) { return escapeHtml(v[f]); };
    using F = HorseField;
    return std::string("<TR>") + CRLF + slotLiteral(slot) + cell(F::horseName) + "<TD>" + cell(F::mark1) +
           cell(F::mark2) + cell(F::mark3) + cell(F::mark4) + cell(F::mark5) + "<TD align=center>" + cell(F::sexAge) +
           CRLF + "<TD align=center>" + cell(F::horseWeight) + "<TD align=center>" + cell(F::burdenWeight) +
           "<TD align=center>" + cell(F::jockey) + "<TD align=right>" + cell(F::winOdds) + "<TD>" +
           cell(F::condition) + CRLF + "<TD>" + cell(F::ownerName) + "</TR>" + CRLF;
}

std::string buildResultRow(const EditorValues& v, int slot)
{
    auto cell = [&v](HorseField f) { return escapeHtml(v[f]); };
    using F = HorseField;
    const std::string cell8 = escapeHtml(slot == 1 ? v.time : v.margin);
    return std::string("<TR>") + CRLF + slotLiteral(slot) + cell(F::horseName) + "<TD align=center>" +
           cell(F::sexAge) + CRLF + "<TD align=center>" + cell(F::horseWeight) + "<TD align=center>" +
           cell(F::jockey) + "<TD align=center>" + cell(F::burdenWeight) + "<TD align=right>" + cell(F::winOdds) +
           "<TD align=center>" + cell8 + CRLF + "<TD>" + cell(F::ownerName) + "<TD align=center>" +
           escapeHtml(v.points) + "</TR>" + CRLF;
}

}  // namespace harmona
