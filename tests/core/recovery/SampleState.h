#pragma once
// The working state the recovery tests write and read back.
#include "core/recovery/Recovery.h"

namespace harmona::testing_support {

// A working state with something in every part: a full record and an awkward one, a race in its results
// with a winner, a finisher and a name typed by hand, and paths no box could hold.
inline WorkingState sampleState()
{
    WorkingState s;
    s.table.record(1).fields = {"ハルモナ", "山田", "牝４", "480", "3.5", "53", "佐藤", "絶好",
                                "◎",       "○",   "▲",   "△",  "－",  "備考"};
    s.table.record(80)[HorseField::note] = "二行\r\nの \"備考\", と,";
    s.horseTablePath = "/home/u/表 100%/馬😀\n.csv";
    s.tableFolder = "/home/u/ドキュメント/ハルモナ";
    s.cursor = 42;
    s.changedAt = 1797000000;
    RaceState& r = s.race;
    s.editor.markCurrentRows = {0, 1, -1, 4, 2};
    s.editor.markSelectedRows = {0, -1, -1, 4, 3};
    r.mode = TableMode::results;
    r.modeBefore = TableMode::listMaking;
    r.raceCardFileName = "みなと特別";
    r.resultsFileName = "みなと特別結果";
    r.runnerCount = 12;
    r.fifthMarkShown = false;
    r.time = "1.34.6";
    r.finalThreeF = "35.2";
    r.points = "0";
    r.margin = "クビ";
    r.winnerAwaited = false;
    r.allDashes = true;
    EditorValues winner;
    winner.record = s.table.record(1);
    winner.time = "1.34.6";
    winner.points = "10";
    r.raceSlots.setName(1, "ハルモナ");
    r.raceSlots.setRunner(1, {RegisteredRunner::Row::result, winner});
    EditorValues second = winner;
    second.record[HorseField::horseName] = "ベータ";
    second.margin = "１ 1/2";
    r.raceSlots.setName(2, "ベータ");
    r.raceSlots.setRunner(2, {RegisteredRunner::Row::result, second});
    r.raceSlots.setName(5, "手入力");
    r.raceSlots.setName(6, "出走表の馬");
    r.raceSlots.setRunner(6, {RegisteredRunner::Row::entry, winner});
    return s;
}

}  // namespace harmona::testing_support
