#include "core/race/Registration.h"

#include <vector>

namespace harmona {
namespace {

// A value the editor must not leave empty, and the refusal when it is.
struct FieldCheck {
    const std::string& (*value)(const EditorValues&);
    Refusal refusal;
};

template <HorseField F>
const std::string& fieldOf(const EditorValues& v)
{
    return v[F];
}

const FieldCheck owner{fieldOf<HorseField::ownerName>, Refusal::noOwnerName};
const FieldCheck sexAge{fieldOf<HorseField::sexAge>, Refusal::noSexAge};
const FieldCheck weight{fieldOf<HorseField::horseWeight>, Refusal::noHorseWeight};
const FieldCheck odds{fieldOf<HorseField::winOdds>, Refusal::noWinOdds};
const FieldCheck jockey{fieldOf<HorseField::jockey>, Refusal::noJockey};
const FieldCheck condition{fieldOf<HorseField::condition>, Refusal::noCondition};
const FieldCheck burden{fieldOf<HorseField::burdenWeight>, Refusal::noBurdenWeight};
const FieldCheck points{[](const EditorValues& v) -> const std::string& { return v.points; }, Refusal::noPoints};
const FieldCheck margin{[](const EditorValues& v) -> const std::string& { return v.margin; }, Refusal::noMargin};

// The field checks of each procedure, in their order.
std::vector<FieldCheck> fieldChecks(RegistrationKind kind)
{
    switch (kind) {
    case RegistrationKind::entry: return {owner, sexAge, weight, odds, jockey, condition, burden};
    case RegistrationKind::winner: return {owner, sexAge, weight, odds, points, burden, jockey};
    case RegistrationKind::finisher: return {owner, sexAge, weight, odds, points, burden, jockey, margin};
    }
    return {};
}

Expected<void, Refusal> checkFields(RegistrationKind kind, const EditorValues& v, const RaceSlots& slots)
{
    if (v[HorseField::horseName].empty())
        return failure(Refusal::noHorseName);
    if (slots.holdsName(v[HorseField::horseName]))  // before the field checks: a registered horse is never asked for more
        return failure(Refusal::alreadyRegistered);
    for (const FieldCheck& check : fieldChecks(kind)) {
        if (check.value(v).empty())
            return failure(check.refusal);
    }
    if (kind == RegistrationKind::entry) {
        for (size_t m = 0; m < 4; ++m) {  // the fifth mark may stay empty
            if (v[markFields[m]].empty())
                return failure(Refusal::marksMissing);
        }
    }
    return {};
}

// Checks, then the first empty name box takes the name and the same slot takes the row, so a row
// never lands beside another horse's name.
Expected<Registration, Refusal> registerInto(RegistrationKind kind, const EditorValues& v, RaceSlots& slots)
{
    const auto checked = checkFields(kind, v, slots);
    if (!checked)
        return failure(checked.error());
    const int slot = slots.firstEmptyName();
    if (slot == 0)
        return Registration{kind, 0};
    slots.setName(slot, v[HorseField::horseName]);
    slots.setRunner(slot, {kind == RegistrationKind::entry ? RegisteredRunner::Row::entry : RegisteredRunner::Row::result, v});
    return Registration{kind, slot};
}

}  // namespace

Expected<Registration, Refusal> registerEntry(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::entry, v, slots);
}

Expected<Registration, Refusal> registerEntryAt(const EditorValues& v, RaceSlots& slots, int slot)
{
    const auto checked = checkFields(RegistrationKind::entry, v, slots);
    if (!checked)
        return failure(checked.error());
    if (slot < 1 || slot > RaceSlots::Count || !slots.name(slot).empty())
        return Registration{RegistrationKind::entry, 0};
    slots.setName(slot, v[HorseField::horseName]);
    slots.setRunner(slot, {RegisteredRunner::Row::entry, v});
    return Registration{RegistrationKind::entry, slot};
}

Expected<Registration, Refusal> registerWinner(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::winner, v, slots);
}

Expected<Registration, Refusal> registerFinisher(const EditorValues& v, RaceSlots& slots)
{
    return registerInto(RegistrationKind::finisher, v, slots);
}

// The time and the final-3F time are needed for the winner only, and are checked before anything else.
Expected<Registration, Refusal> confirmFinisher(bool winnerAwaited, const EditorValues& v, RaceSlots& slots)
{
    if (!winnerAwaited)
        return registerFinisher(v, slots);
    if (v.time.empty())
        return failure(Refusal::noTime);
    if (v.finalThreeF.empty())
        return failure(Refusal::noFinalThreeF);
    return registerWinner(v, slots);
}

}  // namespace harmona
