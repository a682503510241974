#include "forms/Messages.h"

#include "core/Cp932.h"
#include "forms/CoreText.h"
#include "forms/Texts.h"

#include <cerrno>
#include <cstring>

namespace harmona {

QString refusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::noHorseName: return QStringLiteral("馬名を入力して下さい！");
    case Refusal::alreadyRegistered: return QStringLiteral("すでに登録済みです！");
    case Refusal::noOwnerName: return QStringLiteral("馬主名を入力して下さい！");
    case Refusal::noSexAge: return QStringLiteral("性齢を入力して下さい！");
    case Refusal::noHorseWeight: return QStringLiteral("馬体重を入力して下さい！");
    case Refusal::noWinOdds: return QStringLiteral("オッズを入力して下さい！");
    case Refusal::noJockey: return QStringLiteral("騎手を入力して下さい！");
    case Refusal::noCondition: return QStringLiteral("馬の調子を入力して下さい！");
    case Refusal::noBurdenWeight: return QStringLiteral("斤量を入力して下さい！");
    case Refusal::noPoints: return QStringLiteral("獲得ポイントを入力して下さい！");
    case Refusal::noMargin: return QStringLiteral("着差を入力して下さい！");
    case Refusal::marksMissing: return QStringLiteral("印で入力されていないところがあります");
    case Refusal::noTime: return QStringLiteral("タイムを入力して下さい！");
    case Refusal::noFinalThreeF: return QStringLiteral("３Ｆタイムを入力して下さい！");
    }
    return {};
}

QString slotsFullMessage(RegistrationKind kind)
{
    return kind == RegistrationKind::entry ? QStringLiteral("これ以上出走できません！")
                                           : QStringLiteral("これ以上出走していません！");
}

QString describeFileError(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM: return QStringLiteral("書き込む権限がありません。");
    case EROFS: return QStringLiteral("読み取り専用の場所です。");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません。");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("フォルダが見つかりません。");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
    case ELOOP: return QStringLiteral("シンボリックリンクが循環しています。");
    case EINVAL: return QStringLiteral("ファイルではないものと同じ名前です。");
    default:
        return QStringLiteral("ファイルを書き込めませんでした（%1）。").arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

namespace {

QString writeFailure(const FileError& error, bool sayOldFileKept)
{
    QString text = QStringLiteral("「%1」を保存できませんでした。\n").arg(fromCore(error.path)) +
                   describeFileError(error.errorNumber);
    if (sayOldFileKept && error.oldFileKept)
        text += QStringLiteral("\n元のファイルはそのままです。");
    return text;
}

}  // namespace

QString horseTableSaveMessage(const SaveError& error)
{
    if (const auto* file = std::get_if<FileError>(&error))
        return writeFailure(*file, true);
    const BadField& bad = std::get<BadField>(error);
    const QString where = QStringLiteral("レコード %1 の「%2」").arg(bad.record).arg(horseFieldCaption(bad.field));
    if (bad.problem == BadField::Problem::tooLong)
        return where + QStringLiteral("が長すぎます（%1 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。")
                           .arg(MaxFieldCharacters);
    return where + QStringLiteral("に Shift_JIS で保存できない文字「%1」があります。\n直してから保存して下さい。ファイルは書き込んでいません。")
                       .arg(fromCore(bad.character));
}

QString tableFileMessage(const TableFileError& error, const QString& name)
{
    using Problem = TableFileError::Problem;
    switch (error.problem) {
    case Problem::nameIsFolder:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n「.」や「..」だけの名前はフォルダを指します。別の名前で表を作り直して下さい。").arg(name);
    case Problem::nameNotBare:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n「/」を含まない名前で表を作り直して下さい。").arg(name);
    case Problem::characterNotKept:
        return QStringLiteral("「%1」は Shift_JIS で書けない文字です。\nこの文字を除いてから書き出して下さい。ファイルは書き込んでいません。")
            .arg(fromCore(error.character));
    case Problem::writeFailed: return writeFailure(error.file, false);
    }
    return {};
}

QString programFolderMessage(const FolderError& error)
{
    return QStringLiteral("フォルダ「%1」を作れませんでした。\n").arg(error.folder) + describeFileError(error.errorNumber);
}

}  // namespace harmona
