#include "Registration.h"

#include <vector>

namespace harmona {
namespace {

const char* const CRLF = "\r\n";

std::string slotLiteral(int slot)
{
    return "<TH>" + std::to_string(slot) + "<TD>";
}

struct FieldCheck {
    const std::string EditorValues::*value;
    const char* message;
};

const FieldCheck owner{&EditorValues::ownerName, "馬主名を入力して下さい！"};
const FieldCheck sexAge{&EditorValues::sexAge, "性齢を入力して下さい！"};
const FieldCheck weight{&EditorValues::horseWeight, "馬体重を入力して下さい！"};
const FieldCheck odds{&EditorValues::winOdds, "オッズを入力して下さい！"};
const FieldCheck jockey{&EditorValues::jockey, "騎手を入力して下さい！"};
const FieldCheck condition{&EditorValues::condition, "馬の調子を入力して下さい！"};
const FieldCheck burden{&EditorValues::burdenWeight, "斤量を入力して下さい！"};
const FieldCheck points{&EditorValues::points, "獲得ポイントを入力して下さい！"};
const FieldCheck margin{&EditorValues::margin, "着差を入力して下さい！"};
const char* const marksMessage = "印で入力されていないところがあります";

// The field checks of each procedure, in their order.
std::vector<FieldCheck> fieldChecks(RegistrationKind kind)
{
    switch (kind) {
    case RegistrationKind::Entry: return {owner, sexAge, weight, odds, jockey, condition, burden};
    case RegistrationKind::Winner: return {owner, sexAge, weight, odds, points, burden, jockey};
    case RegistrationKind::Finisher: return {owner, sexAge, weight, odds, points, burden, jockey, margin};
    }
    return {};
}

std::optional<std::string> firstFailedCheck(RegistrationKind kind, const EditorValues& v, const RaceSlots& slots)
{
    if (v.horseName.empty())
        return "馬名を入力して下さい！";
    if (slots.holdsName(v.horseName))  // before the field checks: a registered horse is never asked for more
        return "すでに登録済みです！";
    for (const FieldCheck& check : fieldChecks(kind)) {
        if ((v.*check.value).empty())
            return check.message;
    }
    if (kind == RegistrationKind::Entry) {
        for (const std::string* mark : {&v.mark1, &v.mark2, &v.mark3, &v.mark4}) {
            if (mark->empty())
                return marksMessage;
        }
    }
    return std::nullopt;
}

// Checks, then the first empty name box takes the name and the same slot takes the row, so a row
// never lands beside another horse's name.
RegistrationOutcome registerInto(RegistrationKind kind, const EditorValues& v, RaceSlots& slots)
{
    RegistrationOutcome outcome;
    outcome.kind = kind;
    outcome.refusal = firstFailedCheck(kind, v, slots);
    if (outcome.refusal)
        return outcome;
    const int slot = slots.firstEmptyName();
    if (slot == 0) {
        outcome.full = kind == RegistrationKind::Entry ? "これ以上出走できません！" : "これ以上出走していません！";
        return outcome;
    }
    slots.setName(slot, v.horseName);
    slots.setRow(slot, kind == RegistrationKind::Entry ? BuildEntryRow(v, slot) : BuildResultRow(v, slot));
    outcome.slot = slot;
    return outcome;
}

}  // namespace

std::string BuildEntryRow(const EditorValues& v, int slot)
{
    return std::string("<TR>") + CRLF + slotLiteral(slot) + v.horseName + "<TD>" + v.mark1 + v.mark2 + v.mark3 +
           v.mark4 + v.mark5 + "<TD align=center>" + v.sexAge + CRLF + "<TD align=center>" + v.horseWeight +
           "<TD align=center>" + v.burdenWeight + "<TD align=center>" + v.jockey + "<TD align=right>" + v.winOdds +
           "<TD>" + v.condition + CRLF + "<TD>" + v.ownerName + "</TR>" + CRLF;
}

std::string BuildResultRow(const EditorValues& v, int slot)
{
    const std::string& cell8 = slot == 1 ? v.time : v.margin;
    return std::string("<TR>") + CRLF + slotLiteral(slot) + v.horseName + "<TD align=center>" + v.sexAge + CRLF +
           "<TD align=center>" + v.horseWeight + "<TD align=center>" + v.jockey + "<TD align=center>" +
           v.burdenWeight + "<TD align=right>" + v.winOdds + "<TD align=center>" + cell8 + CRLF + "<TD>" +
           v.ownerName + "<TD align=center>" + v.points + "</TR>" + CRLF;
}

RegistrationOutcome RegisterEntry(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::Entry, v, slots);
}

RegistrationOutcome RegisterWinner(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::Winner, v, slots);
}

RegistrationOutcome RegisterFinisher(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::Finisher, v, slots);
}

// The time and the final-3F time are needed for the winner only, and are checked before anything else.
RegistrationOutcome ConfirmFinisher(bool winnerAwaited, const EditorValues& v, RaceSlots& slots)
{
    if (!winnerAwaited)
        return RegisterFinisher(v, slots);
    RegistrationOutcome outcome;
    outcome.kind = RegistrationKind::Winner;
    if (v.time.empty())
        outcome.refusal = "タイムを入力して下さい！";
    else if (v.finalThreeF.empty())
        outcome.refusal = "３Ｆタイムを入力して下さい！";
    else
        outcome = RegisterWinner(v, slots);
    return outcome;
}

}  // namespace harmona
