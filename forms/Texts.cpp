/*
 * Maps the program's enums and column numbers to the Japanese captions the windows show. An enum
 * switch returns an empty string for a value none of its cases names. The runner header and column
 * captions fall back to a numbered "Nth field" text.
 */
#include "forms/Texts.h"

#include "core/files/RunnerList.h"

namespace harmona {

QString horseFieldCaption(HorseField f)
{
    switch (f) {
    case HorseField::horseName: return QStringLiteral("馬名");
    case HorseField::ownerName: return QStringLiteral("馬主");
    case HorseField::sexAge: return QStringLiteral("性齢");
    case HorseField::horseWeight: return QStringLiteral("馬重");
    case HorseField::winOdds: return QStringLiteral("単勝");
    case HorseField::burdenWeight: return QStringLiteral("斤量");
    case HorseField::jockey: return QStringLiteral("騎手");
    case HorseField::condition: return QStringLiteral("調子");
    case HorseField::mark1: return QStringLiteral("印1");
    case HorseField::mark2: return QStringLiteral("印2");
    case HorseField::mark3: return QStringLiteral("印3");
    case HorseField::mark4: return QStringLiteral("印4");
    case HorseField::mark5: return QStringLiteral("印5");
    case HorseField::note: return QStringLiteral("備考");
    }
    // Reached only for a value outside the enum's names, such as one made by a cast.
    return {};
}

QString modeCaption(TableMode mode)
{
    switch (mode) {
    // The idle mode has no caption, so the editor frame shows none.
    case TableMode::idle: return {};
    case TableMode::raceCard: return QStringLiteral("出走表作成");
    case TableMode::results: return QStringLiteral("結果表作成");
    case TableMode::listMaking: return QStringLiteral("リスト作成");
    }
    return {};
}

QString runnerHeaderCaption(int field)
{
    // Only field 1 has a name of its own. Every other number gives the numbered text, e.g. 2 gives
    // "2 番目の項目".
    return field == 1 ? QStringLiteral("馬主") : QStringLiteral("%1 番目の項目").arg(field);
}

QString runnerColumnCaption(int column)
{
    switch (column) {
    case RunnerRecord::horseName: return QStringLiteral("馬名");
    case RunnerRecord::note: return QStringLiteral("備考");
    case RunnerRecord::horseWeight: return QStringLiteral("馬体重");
    case RunnerRecord::sexAge: return QStringLiteral("性齢");
    case RunnerRecord::jockey: return QStringLiteral("騎手");
    // Columns without a name of their own, e.g. 3, get the numbered text.
    default: return QStringLiteral("%1 番目の項目").arg(column);
    }
}

QString runnerStatusCaption(RunnerStatus status)
{
    switch (status) {
    case RunnerStatus::ran: return QStringLiteral("出走");
    case RunnerStatus::scratched: return QStringLiteral("取消");
    case RunnerStatus::excluded: return QStringLiteral("除外");
    case RunnerStatus::stopped: return QStringLiteral("中止");
    }
    // As with the other switches, an unnamed value gives an empty string.
    return {};
}

}  // namespace harmona
