#include "forms/Messages.h"

#include "core/Cp932.h"
#include "core/RunnerList.h"
#include "forms/CoreText.h"
#include "forms/Texts.h"

#include <QStringList>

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
    if (bad.problem == BadField::Problem::notConverted && bad.record == 0)
        return QStringLiteral("表を Shift_JIS に変換できませんでした。ファイルは書き込んでいません。");
    const QString where = QStringLiteral("レコード %1 の「%2」").arg(bad.record).arg(horseFieldCaption(bad.field));
    if (bad.problem == BadField::Problem::notConverted)
        return where + QStringLiteral("を Shift_JIS に変換できませんでした。ファイルは書き込んでいません。");
    if (bad.problem == BadField::Problem::tooLong)
        return where + QStringLiteral("が長すぎます（%1 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。")
                           .arg(MaxFieldCharacters);
    return where + QStringLiteral("に Shift_JIS で保存できない文字「%1」があります。\n直してから保存して下さい。ファイルは書き込んでいません。")
                       .arg(fromCore(bad.character));
}

QString writtenMessage(const QString& confirmation, const WriteReport& report)
{
    if (report.complete())
        return confirmation;
    QStringList lost;
    if (report.ownerNotKept)
        lost << QStringLiteral("所有者とグループ");
    if (report.aclNotKept)
        lost << QStringLiteral("アクセス制御リスト（ACL）");
    if (report.attributesNotKept)
        lost << QStringLiteral("拡張属性");
    return confirmation + QStringLiteral("\nただし、元のファイルの%1は引き継げませんでした。").arg(lost.join(QStringLiteral("・")));
}

QString splitLinksQuestion(const FileError& error)
{
    return QStringLiteral("「%1」には、ほかにも名前（ハードリンク）が %2 個あります。\n保存すると、この名前のファイルだけが新しい内容になり、"
                          "ほかの名前は元の内容のままになります。保存しますか？")
        .arg(fromCore(error.path))
        .arg(error.otherLinks);
}

QString replaceOtherFileQuestion(const QString& name, const QString& folder)
{
    return QStringLiteral("フォルダ「%1」に「%2」という名前のファイルがあります。表のファイルではありません。\n"
                          "置き換えると、そのファイルの中身は失われます。置き換えますか？")
        .arg(folder, name);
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
    case Problem::notConverted:
        return QStringLiteral("表を Shift_JIS に変換できませんでした。ファイルは書き込んでいません。");
    case Problem::writeFailed: return writeFailure(error.file, false);
    }
    return {};
}

namespace {

// Where a field is, in words: "レコード 3 の「馬名」", "1 行目の「馬主」", "出走馬 5 の「性齢」".
QString fieldPlace(const ReadError& error, DataFile kind)
{
    const int record = static_cast<int>(error.record);
    const int field = static_cast<int>(error.fieldInRecord);
    if (kind == DataFile::horseTable)
        return QStringLiteral("レコード %1 の「%2」").arg(record).arg(horseFieldCaption(static_cast<HorseField>(field)));
    if (record == 1)
        return QStringLiteral("1 行目の「%1」").arg(runnerHeaderCaption(field));
    return QStringLiteral("出走馬 %1 の「%2」").arg(record - 1).arg(runnerColumnCaption(field));
}

}  // namespace

QString unfitFileMessage(const ReadError& error, DataFile kind)
{
    const QString unfit = QStringLiteral("指定したファイルは不適合です。");
    const int line = static_cast<int>(error.record);
    const int expected = kind == DataFile::horseTable ? HorseRecord::FieldCount : line == 1 ? 3 : RunnerRecord::ColumnCount;
    switch (error.problem) {
    case ReadProblem::wrongFieldCount:
        if (static_cast<int>(error.fieldsFound) > expected)
            return unfit + QStringLiteral("\n%1 行目の項目が %2 個を超えています（%2 個のはずです）。").arg(line).arg(expected);
        return unfit + QStringLiteral("\n%1 行目の項目が %2 個しかありません（%3 個のはずです）。")
                           .arg(line)
                           .arg(error.fieldsFound)
                           .arg(expected);
    case ReadProblem::cutShort:
        return unfit + QStringLiteral("\nファイルの終わりが欠けています（%1 行目が途中で切れています）。").arg(line);
    case ReadProblem::utf8NotHeld:
        return unfit + QStringLiteral("\nUTF-8 のファイルで、%1に Shift_JIS で扱えない文字「%2」があります。")
                           .arg(fieldPlace(error, kind), fromCore(error.character));
    case ReadProblem::notAFile:
    case ReadProblem::fieldMissing:
    case ReadProblem::fieldTooLong:
    case ReadProblem::notShiftJis: break;
    }
    return unfit;
}

QString programFolderMessage(const FolderError& error)
{
    switch (error.why) {
    case FolderError::Why::noHome:
        return QStringLiteral("表のファイルを置くフォルダを作れません。\nホームフォルダが見つかりません（環境変数 HOME）。");
    case FolderError::Why::fileInTheWay:
        return QStringLiteral("フォルダ「%1」を作れませんでした。\n「%2」はフォルダではなくファイルです。")
            .arg(error.folder, error.fileInTheWay);
    case FolderError::Why::cannotMake: break;
    }
    return QStringLiteral("フォルダ「%1」を作れませんでした。\n").arg(error.folder) + describeFileError(error.errorNumber);
}

}  // namespace harmona
