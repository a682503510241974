#pragma once
// Texts that several windows share, each written once.
#include "core/history/RaceRecord.h"
#include "core/race/HorseTable.h"
#include "core/race/TableMode.h"

#include <QString>
#include <QStringList>

namespace harmona {

// Three titles differ only in where a full-width blank (　) sits. That is deliberate: each is what the
// program has always shown in its place, so do not "fix" one to match another.
// Message boxes and input boxes that are given no title of their own: the blank after the hyphen.
inline const QString AppTitle = QStringLiteral("★Karvona★ -　ハルモナ");
// The main window: the blank before the hyphen.
inline const QString MainWindowTitle = QStringLiteral("★Karvona★　- ハルモナ");
// The open and save dialogs of the data files: no full-width blank at all.
inline const QString FileDialogTitle = QStringLiteral("★Karvona★ - ハルモナ");

// The title of field checks and of the confirmations of written files.
inline const QString CheckTitle = QStringLiteral("確認！");
// The title of the questions before something is replaced, emptied or lost (表組全消去, a file replaced,
// a table opened over unsaved changes).
inline const QString ConfirmTitle = QStringLiteral("確認 - ハルモナ");
// The title of the two leaving questions (EXIT, the close box).
inline const QString ExitConfirmTitle = QStringLiteral("終了確認 - ハルモナ");

// The banner while runners are taken over from a runner list (リスト作成).
inline const QString ListMakingBanner = QStringLiteral("出走馬リスト作成(.csv)");
// The editor frame's caption in each table mode; the idle start has none.
QString modeCaption(TableMode mode);

// Caption of a field as the editor shows it beside its box ("馬名", … "調子"); a mark is "印" and its
// number, the note "備考". A screen reader names the boxes and labels by them too.
QString horseFieldCaption(HorseField f);

// What the fields of a runner list are called in a message: its three header fields ("馬主", then
// "2 番目の項目" …) and a runner's 13 columns ("馬名", "備考", "3 番目の項目" …), each from 1.
QString runnerHeaderCaption(int field);
QString runnerColumnCaption(int column);

// The condition words the condition box offers, in its order (the last starts with a half-width blank).
inline const QStringList ConditionWords = {
    QStringLiteral("踏込"), QStringLiteral("絶好"), QStringLiteral("好勝"), QStringLiteral("のん"),
    QStringLiteral("イレ"), QStringLiteral("まず"), QStringLiteral("勝負"), QStringLiteral("一番"),
    QStringLiteral(" //"),
};

// How a runner took part, as the race list and the payouts window say it: 出走, 取消, 除外, 中止.
QString runnerStatusCaption(RunnerStatus status);

}  // namespace harmona
