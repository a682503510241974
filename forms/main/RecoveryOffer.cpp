/*
 * At the start, takes each recovery file the session hands over and asks whether to bring its work
 * back. A file that cannot be loaded is set aside and reported, and the next one is taken. Yes
 * brings the work back and ends the offer. No sets the file aside and goes on to the next, unless
 * setting it aside failed.
 */
#include "forms/main/RecoveryOffer.h"

#include "core/recovery/RecoverySession.h"
#include "forms/CoreText.h"
#include "forms/Messages.h"
#include "forms/Texts.h"

#include <QDateTime>

namespace harmona {
namespace {

const QString RecoveryTitle = QStringLiteral("復元 - ハルモナ");

QString offerQuestion(const WorkingState& state)
{
    // changedAt is read as seconds since the epoch and shown in local time; an empty table path is
    // shown as a table not yet saved.
    const QString when = QDateTime::fromSecsSinceEpoch(state.changedAt).toString(QStringLiteral("yyyy年M月d日 H:mm"));
    const QString file = state.horseTablePath.empty() ? QStringLiteral("（まだ保存していない表）")
                                                      : shownPath(state.horseTablePath);
    return QStringLiteral("ハルモナは前回、保存されていない作業を残したまま終わりました。\n"
                          "最後の変更: %1\n馬の表のファイル: %2\n\nこの作業を元に戻しますか？")
        .arg(when, file);
}

}  // namespace

void offerLeftBehindWork(Platform& platform, RecoverySession& session,
                         const std::function<void(const WorkingState&)>& bringBack)
{
    while (auto left = session.takeLeftBehind()) {
        const auto state = left->load();
        if (!state) {
            const auto aside = left->setAside("unreadable");
            platform.stop(nullptr, unusableRecoveryMessage(state.error(), aside, left->path()), RecoveryTitle);
            continue;
        }
        if (platform.ask(nullptr, offerQuestion(*state), RecoveryTitle, Platform::Default::Yes)) {
            bringBack(*state);
            // This copy's own recovery file holds the work before the old one goes.
            if (session.flush())
                left->discard();
            return;
        }
        const auto aside = left->setAside("declined");
        if (aside)
            platform.notice(nullptr,
                            QStringLiteral("前回の作業は元に戻しませんでした。\n復元ファイルは次の場所に残してあります"
                                           "（名前の終わりを「.recovery」に戻すと、次に起動したときにまた尋ねます）。\n%1")
                                .arg(shownPath(*aside)),
                            RecoveryTitle);
        else
            platform.stop(nullptr, recoveryNotSetAsideMessage(aside.error(), left->path()), RecoveryTitle);
        if (!aside)
            return;  // asked again at the next start, not now
    }
}

}  // namespace harmona
