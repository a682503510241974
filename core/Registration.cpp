/*
 * Checks what the editor shows and registers the horse into the race slots, building the HTML row
 * each slot carries. Every Register function goes through registerInto. checkFields runs the name
 * check, the duplicate check, the kind's required fields in their order and, for an entry, the
 * first four marks. Only after all checks pass does the first empty slot take the name and the
 * row. A failure leaves the slots untouched, and so does a full table, which is reported as slot 0
 * rather than as a failure. ConfirmFinisher chooses between the winner and a later finisher.
 */
#include "Registration.h"

#include <vector>

namespace harmona {
namespace {

const char* const CRLF = "\r\n";

std::string slotLiteral(int slot)
{
    return "<TH>" + std::to_string(slot) + "<TD>";
}

// A value the editor must not leave empty, and what the user is told when it is.
struct FieldCheck {
    // A plain function pointer, so both fieldOf instances and captureless lambdas can fill it.
    const std::string& (*value)(const EditorValues&);
    const char* message;
};

// Each instantiation is a distinct function reading one fixed field, which gives FieldCheck a
// pointer for each field.
template <HorseField F>
const std::string& fieldOf(const EditorValues& v)
{
    return v[F];
}

const FieldCheck owner{fieldOf<HorseField::ownerName>, "馬主名を入力して下さい！"};
const FieldCheck sexAge{fieldOf<HorseField::sexAge>, "性齢を入力して下さい！"};
const FieldCheck weight{fieldOf<HorseField::horseWeight>, "馬体重を入力して下さい！"};
const FieldCheck odds{fieldOf<HorseField::winOdds>, "オッズを入力して下さい！"};
const FieldCheck jockey{fieldOf<HorseField::jockey>, "騎手を入力して下さい！"};
const FieldCheck condition{fieldOf<HorseField::condition>, "馬の調子を入力して下さい！"};
const FieldCheck burden{fieldOf<HorseField::burdenWeight>, "斤量を入力して下さい！"};
const FieldCheck points{[](const EditorValues& v) -> const std::string& { return v.points; }, "獲得ポイントを入力して下さい！"};
const FieldCheck margin{[](const EditorValues& v) -> const std::string& { return v.margin; }, "着差を入力して下さい！"};
const char* const marksMessage = "印で入力されていないところがあります";

// The field checks of each procedure, in their order.
std::vector<FieldCheck> fieldChecks(RegistrationKind kind)
{
    switch (kind) {
    case RegistrationKind::Entry: return {owner, sexAge, weight, odds, jockey, condition, burden};
    // Result kinds ask for points where an entry asks for condition, and ask for the jockey last.
    // A finisher also needs the margin.
    case RegistrationKind::Winner: return {owner, sexAge, weight, odds, points, burden, jockey};
    case RegistrationKind::Finisher: return {owner, sexAge, weight, odds, points, burden, jockey, margin};
    }
    return {};
}

Expected<void> checkFields(RegistrationKind kind, const EditorValues& v, const RaceSlots& slots)
{
    if (v[HorseField::horseName].empty())
        return failure(std::string("馬名を入力して下さい！"));
    if (slots.holdsName(v[HorseField::horseName]))  // before the field checks: a registered horse is never asked for more
        return failure(std::string("すでに登録済みです！"));
    for (const FieldCheck& check : fieldChecks(kind)) {
        if (check.value(v).empty())
            return failure(std::string(check.message));
    }
    if (kind == RegistrationKind::Entry) {
        // markFields[0] to [3] are the four required marks.
        for (size_t m = 0; m < 4; ++m) {  // the fifth mark may stay empty
            if (v[markFields[m]].empty())
                return failure(std::string(marksMessage));
        }
    }
    return {};
}

// Checks, then the first empty name box takes the name and the same slot takes the row, so a row
// never lands beside another horse's name.
Expected<Registration> registerInto(RegistrationKind kind, const EditorValues& v, RaceSlots& slots)
{
    const auto checked = checkFields(kind, v, slots);
    if (!checked)
        return failure(checked.error());
    const int slot = slots.firstEmptyName();
    // A full table is not a failure: the result carries slot 0 and no slot changes.
    if (slot == 0)
        return Registration{kind, 0};
    // The name was checked to be non-empty, so setName keeps the row, which is then overwritten.
    slots.setName(slot, v[HorseField::horseName]);
    slots.setRow(slot, kind == RegistrationKind::Entry ? BuildEntryRow(v, slot) : BuildResultRow(v, slot));
    return Registration{kind, slot};
}

}  // namespace

std::string fullMessage(RegistrationKind kind)
{
    return kind == RegistrationKind::Entry ? "これ以上出走できません！" : "これ以上出走していません！";
}

std::string BuildEntryRow(const EditorValues& v, int slot)
{
    using F = HorseField;
    // For slot 5 the row starts "<TR>", CR LF, "<TH>5<TD>". The five marks are joined with no
    // separator inside one cell.
    return std::string("<TR>") + CRLF + slotLiteral(slot) + v[F::horseName] + "<TD>" + v[F::mark1] + v[F::mark2] +
           v[F::mark3] + v[F::mark4] + v[F::mark5] + "<TD align=center>" + v[F::sexAge] + CRLF +
           "<TD align=center>" + v[F::horseWeight] + "<TD align=center>" + v[F::burdenWeight] +
           "<TD align=center>" + v[F::jockey] + "<TD align=right>" + v[F::winOdds] + "<TD>" + v[F::condition] + CRLF +
           "<TD>" + v[F::ownerName] + "</TR>" + CRLF;
}

std::string BuildResultRow(const EditorValues& v, int slot)
{
    using F = HorseField;
    // Slot 1 is the winner's row, so it shows the time. Slot 3, for example, shows the margin
    // instead.
    const std::string& cell8 = slot == 1 ? v.time : v.margin;
    return std::string("<TR>") + CRLF + slotLiteral(slot) + v[F::horseName] + "<TD align=center>" + v[F::sexAge] +
           CRLF + "<TD align=center>" + v[F::horseWeight] + "<TD align=center>" + v[F::jockey] +
           "<TD align=center>" + v[F::burdenWeight] + "<TD align=right>" + v[F::winOdds] + "<TD align=center>" +
           cell8 + CRLF + "<TD>" + v[F::ownerName] + "<TD align=center>" + v.points + "</TR>" + CRLF;
}

Expected<Registration> RegisterEntry(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::Entry, v, slots);
}

Expected<Registration> RegisterWinner(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::Winner, v, slots);
}

Expected<Registration> RegisterFinisher(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::Finisher, v, slots);
}

// The time and the final-3F time are needed for the winner only, and are checked before anything else.
Expected<Registration> ConfirmFinisher(bool winnerAwaited, const EditorValues& v, RaceSlots& slots)
{
    // The time and final-3F checks apply only while the winner is awaited.
    if (!winnerAwaited)
        return RegisterFinisher(v, slots);
    if (v.time.empty())
        return failure(std::string("タイムを入力して下さい！"));
    if (v.finalThreeF.empty())
        return failure(std::string("３Ｆタイムを入力して下さい！"));
    return RegisterWinner(v, slots);
}

}  // namespace harmona
