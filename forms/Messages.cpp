/*
 * Turns the program's error, refusal and report values into the Japanese texts of its message
 * boxes and questions. Most functions map each enum case to one fixed sentence. Paths pass through
 * shownPath, and errno values pass through describeFileError, which many messages append. The
 * import reports list their skipped items up to a caller-given count. The field-place and
 * reading-difference helpers point the user at the exact line and field. An enum value that no
 * case handles gives an empty string or the function's last, general text.
 */
#include "forms/Messages.h"

#include "core/files/FileName.h"
#include "core/files/RunnerList.h"
#include "core/text/Cp932.h"
#include "forms/CoreText.h"
#include "forms/Texts.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace harmona {

// Each mode refusal maps to one fixed text. A value outside the enum falls through to an empty
// string.
QString modeRefusalMessage(ModeRefusal refusal)
{
    switch (refusal) {
    case ModeRefusal::alreadyRaceCard: return QStringLiteral("既に出走表作成モードです");
    case ModeRefusal::alreadyResults: return QStringLiteral("既に結果表作成モードです");
    case ModeRefusal::noRaceCardName: return QStringLiteral("出走表作成を終了します");
    case ModeRefusal::noResultsName: return QStringLiteral("結果表作成を終了します");
    }
    return {};
}

// These are the texts for a registration refused over a missing or unfit field.
// pasteStoppedMessage and resultsStoppedMessage append them after the horse they stopped at.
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

// The entry kind gives the "cannot run any more" text, and any other kind gives the other text.
QString slotsFullMessage(RegistrationKind kind)
{
    return kind == RegistrationKind::entry ? QStringLiteral("これ以上出走できません！")
                                           : QStringLiteral("これ以上出走していません！");
}

// Maps an errno value to one sentence, with several codes sharing one (EACCES with EPERM, ENOENT
// with ENOTDIR, EDQUOT with ENOSPC). Any code not listed falls back to the system's strerror text,
// read in the local 8-bit encoding.
QString describeFileError(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM: return QStringLiteral("書き込む権限がありません。");
    case EROFS: return QStringLiteral("読み取り専用の場所です。");
#ifdef EDQUOT  // a user's disk quota, where the system has them (not Windows, whose quota errors come as ENOSPC)
    case EDQUOT:
#endif
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("フォルダが見つかりません。");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
    case EEXIST: return QStringLiteral("同じ名前のファイルがあります。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
    case ELOOP: return QStringLiteral("シンボリックリンクが循環しています。");
    case EINVAL: return QStringLiteral("ファイルではないものと同じ名前です。");
    // On Windows a file that another program holds open (an editor, a spreadsheet) cannot be replaced.
    case EBUSY: return QStringLiteral("ほかのプログラムがファイルを開いています。");
    default:
        return QStringLiteral("ファイルを書き込めませんでした（%1）。").arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

namespace {

// The line saying the old file is untouched is added only when the caller asks for it and the
// error also reports the old file kept. tableFileMessage passes false.
QString writeFailure(const FileError& error, bool sayOldFileKept)
{
    QString text = QStringLiteral("「%1」を保存できませんでした。\n").arg(shownPath(error.path)) +
                   describeFileError(error.errorNumber);
    if (sayOldFileKept && error.oldFileKept)
        text += QStringLiteral("\n元のファイルはそのままです。");
    return text;
}

}  // namespace

QString horseTableSaveMessage(const SaveError& error)
{
    // A FileError goes to writeFailure with the kept-file line allowed. Otherwise the error is
    // read as a BadField.
    if (const auto* file = std::get_if<FileError>(&error))
        return writeFailure(*file, true);
    const BadField& bad = std::get<BadField>(error);
    // A conversion failure with record 0 concerns the whole table rather than one record, so no
    // place is named.
    if (bad.problem == BadField::Problem::notConverted && bad.record == 0)
        return QStringLiteral("表を Shift_JIS に変換できませんでした。ファイルは書き込んでいません。");
    // The place names the record number and the field caption, as in "レコード 3 の「…」". It is followed
    // by one of three endings, each saying nothing was written.
    const QString where = QStringLiteral("レコード %1 の「%2」").arg(bad.record).arg(horseFieldCaption(bad.field));
    if (bad.problem == BadField::Problem::notConverted)
        return where + QStringLiteral("を Shift_JIS に変換できませんでした。ファイルは書き込んでいません。");
    // A field that is too long states the limit, MaxFieldCharacters. Any remaining problem quotes
    // the character Shift_JIS cannot hold.
    if (bad.problem == BadField::Problem::tooLong)
        return where + QStringLiteral("が長すぎます（%1 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。")
                           .arg(MaxFieldCharacters);
    return where + QStringLiteral("に Shift_JIS で保存できない文字「%1」があります。\n直してから保存して下さい。ファイルは書き込んでいません。")
                       .arg(fromCore(bad.character));
}

// A complete report returns the confirmation unchanged. Otherwise each attribute that was not kept
// adds its name, joined with "・". For example, lost owner and ACL give "所有者とグループ・アクセス制御リスト（ACL）".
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
    // The count shown is error.otherLinks, the names other than this one, so a file with three
    // names in all shows 2.
    return QStringLiteral("「%1」には、ほかにも名前（ハードリンク）が %2 個あります。\n保存すると、この名前のファイルだけが新しい内容になり、"
                          "ほかの名前は元の内容のままになります。保存しますか？")
        .arg(shownPath(error.path))
        .arg(error.otherLinks);
}

QString replaceOtherFileQuestion(const QString& name, const QString& folder)
{
    // Only the folder goes through shownPath. The file name is shown as given.
    return QStringLiteral("フォルダ「%1」に「%2」という名前のファイルがあります。表のファイルではありません。\n"
                          "置き換えると、そのファイルの中身は失われます。置き換えますか？")
        .arg(shownPath(folder), name);
}

// The name problems all ask the user to remake the table under another name, because the race name
// becomes the file name. The character and conversion problems say no file was written.
// writeFailed gives the plain write failure without the kept-file line.
QString tableFileMessage(const TableFileError& error, const QString& name)
{
    using Problem = TableFileError::Problem;
    switch (error.problem) {
    case Problem::nameIsFolder:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n「.」や「..」だけの名前はフォルダを指します。別の名前で表を作り直して下さい。").arg(name);
    case Problem::nameNotBare:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n「/」を含まない名前で表を作り直して下さい。").arg(name);
    case Problem::nameHasControl:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n改行などの制御文字を含まない名前で表を作り直して下さい。").arg(name);
    case Problem::nameTooLong:
        // The text states the MaxFileNameBytes limit and that kanji and kana take 3 bytes each, so
        // the limit counts bytes, not characters.
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n長すぎます（ファイル名は %2 バイトまでで、漢字やかなは 1 文字 3 バイトです）。"
                              "短い名前で表を作り直して下さい。")
            .arg(name)
            .arg(MaxFileNameBytes);
    case Problem::nameHasReserved:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n「\\ : * ? \" < > |」を含まない名前で表を作り直して下さい。").arg(name);
    case Problem::nameIsDevice:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n「CON」「NUL」などは Windows が装置に使う名前です。別の名前で表を作り直して下さい。").arg(name);
    case Problem::nameEndsBlank:
        return QStringLiteral("レース名「%1」はファイル名に使えません。\n終わりの「.」や空白は Windows がファイル名から落とします。除いた名前で表を作り直して下さい。").arg(name);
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

// Every text begins with the same "unfit file" sentence. Problems with no detail line here
// (notAFile, fieldMissing, fieldTooLong, notShiftJis, twoReadings) get that sentence alone.
QString unfitFileMessage(const ReadError& error, DataFile kind)
{
    const QString unfit = QStringLiteral("指定したファイルは不適合です。");
    const int line = static_cast<int>(error.record);
    // The expected number of lines is the horse table's record count, or a runner list's header
    // line plus its records.
    const int lines = kind == DataFile::horseTable ? HorseTable::RecordCount : 1 + RunnerList::RecordCount;
    // Every horse-table line expects FieldCount fields. A runner list's first line expects 3, and
    // its other lines expect ColumnCount.
    const int expected = kind == DataFile::horseTable ? HorseRecord::FieldCount : line == 1 ? 3 : RunnerRecord::ColumnCount;
    switch (error.problem) {
    case ReadProblem::wrongFieldCount:
        // Too many fields names only the expected count. Too few gives both numbers: 2 found of 3
        // reads "2 個しかありません（3 個のはずです）".
        if (static_cast<int>(error.fieldsFound) > expected)
            return unfit + QStringLiteral("\n%1 行目の項目が %2 個を超えています（%2 個のはずです）。").arg(line).arg(expected);
        return unfit + QStringLiteral("\n%1 行目の項目が %2 個しかありません（%3 個のはずです）。")
                           .arg(line)
                           .arg(error.fieldsFound)
                           .arg(expected);
    case ReadProblem::cutShort:
        return unfit + QStringLiteral("\nファイルの終わりが欠けています（%1 行目が途中で切れています）。").arg(line);
    case ReadProblem::linesMissing:
        if (line == 1)
            return unfit + QStringLiteral("\nファイルが空です。");
        return unfit + QStringLiteral("\nファイルの終わりが欠けています（%1 行目以降がありません。%2 行あるはずです）。").arg(line).arg(lines);
    case ReadProblem::utf8NotHeld:
        return unfit + QStringLiteral("\nUTF-8 のファイルで、%1に Shift_JIS で扱えない文字「%2」があります。")
                           .arg(fieldPlace(error, kind), fromCore(error.character));
    case ReadProblem::notAFile:
    case ReadProblem::fieldMissing:
    case ReadProblem::fieldTooLong:
    case ReadProblem::notShiftJis:
    case ReadProblem::twoReadings: break;
    }
    return unfit;
}

namespace {

// Where two readings of a text part: a short piece of each from a little before the first character in
// which they differ, so that a long field shows what matters.
std::pair<QString, QString> whereReadingsDiffer(const QString& a, const QString& b)
{
    constexpr qsizetype Before = 10, Shown = 30;
    qsizetype same = 0;
    // same ends at the first differing character or at the end of the shorter text.
    while (same < a.size() && same < b.size() && a.at(same) == b.at(same))
        ++same;
    // For example, texts equal for 25 characters give from = 15. Each piece is then characters 15
    // to 44, with a leading "…", and a trailing one when the text runs past 45. Texts that differ
    // at once give from = 0 and no leading "…".
    const qsizetype from = std::max<qsizetype>(0, same - Before);
    auto piece = [&](const QString& text) {
        QString shown = text.mid(from, Shown);
        if (from > 0)
            shown.prepend(QStringLiteral("…"));
        if (from + Shown < text.size())
            shown.append(QStringLiteral("…"));
        return shown;
    };
    return {piece(a), piece(b)};
}

}  // namespace

QString twoReadingsQuestion(const ReadError& error, DataFile kind)
{
    // Both texts are cut at the same offset, so the two pieces line up. A yes answer means
    // Shift_JIS, as askTextEncoding reads it.
    const auto [shiftJis, utf8] = whereReadingsDiffer(fromCore(error.shiftJisText), fromCore(error.utf8Text));
    return QStringLiteral("このファイルは Shift_JIS としても UTF-8 としても読めますが、読み方で文字が変わります。\n"
                          "%1:\n　Shift_JIS なら「%2」\n　UTF-8 なら「%3」\n\n"
                          "Shift_JIS として読みますか？\n"
                          "（「いいえ」なら UTF-8 として読みます。このプログラムが保存したファイルは Shift_JIS です。）")
        .arg(fieldPlace(error, kind), shiftJis, utf8);
}

QString programFolderMessage(const FolderError& error)
{
    // cannotMake, and any value not handled, falls through to the folder name and the errno
    // sentence.
    switch (error.why) {
    case FolderError::Why::noHome:
        return QStringLiteral("表のファイルを置くフォルダを作れません。\nホームフォルダが見つかりません（環境変数 HOME）。");
    case FolderError::Why::fileInTheWay:
        return QStringLiteral("フォルダ「%1」を作れませんでした。\n「%2」はフォルダではなくファイルです。")
            .arg(shownPath(error.folder), shownPath(error.fileInTheWay));
    case FolderError::Why::cannotMake: break;
    }
    return QStringLiteral("フォルダ「%1」を作れませんでした。\n").arg(shownPath(error.folder)) + describeFileError(error.errorNumber);
}

QString exportNotSavedMessage(const QString& path, const FileError& error)
{
    return QStringLiteral("「%1」を保存できませんでした。\n").arg(shownPath(path)) + describeFileError(error.errorNumber);
}

QString browserPageNotWrittenMessage(const QString& path, const FileError& error)
{
    return QStringLiteral("「%1」を書けませんでした。\n").arg(shownPath(path)) + describeFileError(error.errorNumber);
}

QString blogModuleMissingMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("ブログに投稿する部分（%1）を読み込めませんでした。\n%2\nプログラムを入れ直して下さい。").arg(shownPath(path), reason);
}

QString recoveryFolderMessage(const QString& folder, const StateFolderError& error)
{
    // An empty folder stands for a missing home folder. Otherwise notOwn says another user owns
    // the folder, and any other reason adds the errno sentence.
    const QString why = folder.isEmpty() ? QStringLiteral("ホームフォルダが見つかりません")
                        : error.why == StateFolderError::Why::notOwn
                            ? QStringLiteral("フォルダ「%1」は、ほかのユーザーのものです").arg(shownPath(folder))
                            : QStringLiteral("フォルダ「%1」: %2").arg(shownPath(folder), describeFileError(error.errorNumber));
    return QStringLiteral("作業を守る復元ファイルを置けません（%1）。\n異常終了すると、保存していない作業は失われます。").arg(why);
}

// The message warns that unsaved work is unprotected, and that writes keep being retried until one
// succeeds.
QString recoveryNotWrittenMessage(const QString& folder, int errorNumber)
{
    return QStringLiteral("作業を守る復元ファイルを書けなくなりました（フォルダ「%1」: %2）。\n"
                          "今、異常終了すると、保存していない作業は失われます。\n"
                          "書けるようになるまで書き直しを続け、書けたらお知らせします。")
        .arg(shownPath(folder), describeFileError(errorNumber));
}

QString recoveryWrittenAgainMessage()
{
    return QStringLiteral("作業を守る復元ファイルを、また書けるようになりました。\n保存していない作業は、また守られています。");
}

namespace {

// damaged, and any value not handled, give the "broken" text.
QString untrustedReason(const RecoveryError& error)
{
    switch (error.problem) {
    case RecoveryError::Problem::notRecovery: return QStringLiteral("ハルモナの復元ファイルではありません");
    case RecoveryError::Problem::newerVersion: return QStringLiteral("新しい版のハルモナが書いたものです");
    case RecoveryError::Problem::damaged: break;
    }
    return QStringLiteral("壊れています");
}

}  // namespace

// setAside holds the new path when the file was moved aside. When it was not, it holds an errno,
// and the message shows that error with the file's own path.
QString unusableRecoveryMessage(const RecoveryError& error, const Expected<std::string, int>& setAside,
                                const std::string& path)
{
    const QString where = setAside ? QStringLiteral("次の場所に移しました。\n%1").arg(shownPath(*setAside))
                                   : QStringLiteral("移せませんでした（%1）。\n%2")
                                         .arg(describeFileError(setAside.error()), shownPath(path));
    return QStringLiteral("前回の作業の復元ファイルは使えません（%1）。\n").arg(untrustedReason(error)) + where;
}

// The message says the question will be asked again at the next start, since the file stayed where
// it was.
QString recoveryNotSetAsideMessage(int errorNumber, const std::string& path)
{
    return QStringLiteral("前回の作業の復元ファイルを移せませんでした（%1）。\n次に起動したときにまた尋ねます。\n%2")
        .arg(describeFileError(errorNumber), shownPath(path));
}

// Each reason is prefixed by which file of the pair it concerns. noResults and noRaceCard return
// before that, without a prefix.
QString pairProblemText(const PairProblem& problem)
{
    using Kind = PairProblem::Kind;
    const QString horse = fromCore(problem.horse);
    QString why;
    switch (problem.kind) {
    case Kind::noResults: return QStringLiteral("結果表がありません");
    case Kind::noRaceCard: return QStringLiteral("出走表がありません");
    case Kind::unreadable:
        // EFBIG gets its own reason (too large for a table file). Other errno values go through
        // describeFileError.
        why = problem.errorNumber == EFBIG ? QStringLiteral("表のファイルとしては大きすぎます")
                                           : QStringLiteral("読めません（%1）").arg(describeFileError(problem.errorNumber));
        break;
    case Kind::utf8: why = QStringLiteral("UTF-8 で保存されています（このプログラムが書く Shift_JIS ではありません）"); break;
    case Kind::notShiftJis: why = QStringLiteral("Shift_JIS ではない文字があります"); break;
    case Kind::cutShort: why = QStringLiteral("ファイルが途中で切れています"); break;
    case Kind::notAsWritten: why = QStringLiteral("このプログラムが書いた表ではないか、後から書き換えられています"); break;
    case Kind::notARaceCard: why = QStringLiteral("出走表ではありません"); break;
    case Kind::notAResultsTable: why = QStringLiteral("結果表ではありません"); break;
    case Kind::otherTablesRows:
        // A results file holding race-card rows, or the reverse, points to a table made without
        // clearing the grid first.
        why = problem.file == PairProblem::File::results ? QStringLiteral("出走表の行が混じっています（表組全消去をせずに作った表です）")
                                                         : QStringLiteral("結果表の行が混じっています（表組全消去をせずに作った表です）");
        break;
    case Kind::captionsDiffer: why = QStringLiteral("表題が出走表のレース名と合いません"); break;
    case Kind::noRunners: why = QStringLiteral("出走馬がいません"); break;
    case Kind::noWinner: why = QStringLiteral("1着の馬がいません"); break;
    // The missing place is named, as in "3着の馬がいません", because places must run on from 1.
    case Kind::placeMissing: why = QStringLiteral("%1着の馬がいません（着順は 1 から順に続くはずです）").arg(problem.place); break;
    case Kind::marksUnclear:
        why = QStringLiteral("「%1」の予想の印が5人分そろっていないため、どの予想の印か分かりません").arg(horse);
        break;
    case Kind::runnerNotOnCard: why = QStringLiteral("「%1」が出走表にいません").arg(horse); break;
    case Kind::sameNameTwice: why = QStringLiteral("「%1」が2頭います").arg(horse); break;
    case Kind::winnerOddsUnread: why = QStringLiteral("1着の「%1」の単勝が数字ではありません").arg(horse); break;
    }
    return (problem.file == PairProblem::File::raceCard ? QStringLiteral("出走表：") : QStringLiteral("結果表：")) + why;
}

QString historyMessage(const HistoryError& error)
{
    using Problem = HistoryError::Problem;
    const QString path = shownPath(error.path);
    const QString untouched = QStringLiteral("\nファイルには手を付けていません。");
    // cannotOpen uses the errno sentence when there is one, else the detail text. The refused
    // cases add that the file was not touched. failed, and any value not handled, show the detail
    // text.
    switch (error.problem) {
    case Problem::cannotOpen:
        return QStringLiteral("成績の記録ファイル「%1」を開けませんでした。\n").arg(path) +
               (error.errorNumber != 0 ? describeFileError(error.errorNumber) : fromCore(error.detail));
    case Problem::danglingLink:
        return QStringLiteral("成績の記録ファイル「%1」を開けませんでした。\nシンボリックリンクの指す先「%2」がありません。").arg(path, shownPath(error.detail)) +
               untouched;
    case Problem::notOurs:
        return QStringLiteral("「%1」は、このプログラムの成績の記録ファイルではないため、使えません。").arg(path) + untouched +
               QStringLiteral("\nこのファイルを別のフォルダへ移すと、新しい記録ファイルを作ります。");
    case Problem::damaged:
        return QStringLiteral("成績の記録ファイル「%1」が壊れているため、使えません。").arg(path) + untouched +
               QStringLiteral("\nバックアップから戻すか、このファイルを別のフォルダへ移すと、新しい記録ファイルを作ります。");
    case Problem::newerVersion:
        return QStringLiteral("成績の記録ファイル「%1」は新しい版のハルモナで作られたため、この版では使えません。").arg(path) +
               untouched;
    case Problem::busy:
        return QStringLiteral("成績の記録ファイル「%1」は、ほかのハルモナが使っています。\nしばらくしてから、やり直して下さい。").arg(path);
    case Problem::diskFull:
        return QStringLiteral("成績の記録ファイル「%1」に書けませんでした。ディスクに空きがありません。\n"
                              "空きを作ってから、やり直して下さい。記録は前のままです。").arg(path);
    case Problem::failed: break;
    }
    return QStringLiteral("成績の記録ファイル「%1」に書けませんでした（%2）。\n記録は前のままです。").arg(path, fromCore(error.detail));
}

// Each count adds a sentence only when it is above zero. Skipped files are listed up to `listed`,
// then one line for the rest. With 7 skipped and listed = 5, five lines then "…ほか 2 件" are shown.
// With exactly 5, no "ほか" line appears.
QString importReportMessage(const ImportReport& report, int listed)
{
    QString text = QStringLiteral("%1 レースを成績に記録しました。").arg(report.recorded);
    if (report.replaced > 0)
        text += QStringLiteral("（うち %1 レースは、同じ日に記録してあったレースを新しい内容で記録し直しました。）").arg(report.replaced);
    if (report.unchanged > 0)
        text += QStringLiteral("\n%1 レースは記録済みで、変わりはありません。").arg(report.unchanged);
    if (report.removedBefore > 0)
        text += QStringLiteral("\n%1 レースは成績から削除したレースのため、記録していません。").arg(report.removedBefore);
    if (report.cancelled)
        text += QStringLiteral("\n取り込みは途中で止めました。残りのレースは記録していません。");
    if (report.error)
        text += QStringLiteral("\n\n") + historyMessage(*report.error);
    if (!report.skipped.empty()) {
        text += QStringLiteral("\n\n次の %1 件は取り込みませんでした。").arg(report.skipped.size());
        int shown = 0;
        for (const auto& skipped : report.skipped) {
            if (shown++ == listed) {
                text += QStringLiteral("\n…ほか %1 件").arg(report.skipped.size() - size_t(listed));
                break;
            }
            text += QStringLiteral("\n・%1　%2").arg(fromCore(skipped.file), pairProblemText(skipped.problem));
        }
    }
    return text;
}

QString unreadFileMessage(const QString& file, int errorNumber)
{
    const QString path = shownPath(file);
    // EINVAL and EISDIR both read as "not a file". Codes not listed fall back to strerror in the
    // local 8-bit encoding.
    switch (errorNumber) {
    case EFBIG: return QStringLiteral("「%1」は大きすぎるため、読めませんでした。").arg(path);
    case ENOENT:
    case ENOTDIR: return QStringLiteral("「%1」が見つかりません。").arg(path);
    case EACCES:
    case EPERM: return QStringLiteral("「%1」を読む権限がありません。").arg(path);
    case EINVAL:
    case EISDIR: return QStringLiteral("「%1」はファイルではないため、読めませんでした。").arg(path);
    default: break;
    }
    return QStringLiteral("「%1」を読めませんでした（%2）。").arg(path, QString::fromLocal8Bit(std::strerror(errorNumber)));
}

QString payoutProblemText(PayoutProblem problem)
{
    switch (problem) {
    case PayoutProblem::numberCount: return QStringLiteral("組番の数が券種に合いません");
    case PayoutProblem::notARunner: return QStringLiteral("出走表にない馬番です");
    case PayoutProblem::didNotStart: return QStringLiteral("出走していない馬（取消・除外）の馬券は返還です");
    case PayoutProblem::sameRunnerTwice: return QStringLiteral("同じ馬番が2回あります");
    case PayoutProblem::noSuchFrame: return QStringLiteral("その枠番の馬はいません");
    case PayoutProblem::bracketNotSold: return QStringLiteral("出走表が8頭以下のため、枠連は発売されません");
    case PayoutProblem::amountNotPositive: return QStringLiteral("払戻金は1円以上の整数で入力して下さい");
    case PayoutProblem::popularityNotPositive: return QStringLiteral("人気は1以上の整数で入力して下さい");
    case PayoutProblem::popularityTooHigh: return QStringLiteral("人気が、このレースのこの券種の組み合わせの数を超えています");
    }
    return {};
}

QString payoutLineProblemText(const SkippedPayoutLine& skipped)
{
    using P = PayoutLineProblem;
    // notOfRace gives the text of its detailed payout problem, or an empty string when there is no
    // detail.
    switch (skipped.problem) {
    case P::unclosedQuote: return QStringLiteral("「\"」で始まる項目が、行の終わりまでに「\"」で閉じていません");
    case P::fieldCount: return QStringLiteral("項目が6つ（日付,レース名,券種,組番,払戻金,人気）ではありません");
    case P::day: return QStringLiteral("日付が読めません（2026-05-10 または 2026/05/10）");
    case P::noRaceName: return QStringLiteral("レース名がありません");
    case P::kind: return QStringLiteral("券種が読めません（単勝 複勝 枠連 馬連 ワイド 馬単 3連複 3連単）");
    case P::numbers: return QStringLiteral("組番が読めません（数字を - でつなぎ、券種に合う数だけ）");
    case P::amount: return QStringLiteral("払戻金が1円以上の整数ではありません");
    case P::popularity: return QStringLiteral("人気が1以上の整数ではありません（3連単でも 4896 まで）");
    case P::noSuchRace: return QStringLiteral("この日にこの名前のレースは記録されていません");
    case P::notOfRace: return skipped.detail ? payoutProblemText(*skipped.detail) : QString();
    case P::doesNotPay: return QStringLiteral("記録した着順では的中しない組番です");
    case P::twice: return QStringLiteral("同じレースの同じ組番が2回あります");
    }
    return {};
}

QString payoutImportMessage(const PayoutImportReport& report, const QString& file, int listed)
{
    // A file problem, a cancel or a history error each replace the whole report. Only without them
    // are the counts and the skipped lines shown, with the list cut at `listed` as in
    // importReportMessage.
    if (report.fileProblem) {
        return report.fileProblem->problem == PayoutFileProblem::notText
                   ? QStringLiteral("「%1」の %2 行目に、このファイルの文字コード（1行目の見出しと同じ UTF-8 か Shift_JIS）で"
                                    "読めない文字があるため、ファイル全体を読みませんでした。\n払戻金は前のままです。")
                         .arg(file)
                         .arg(report.fileProblem->line)
                   : QStringLiteral("「%1」の1行目が「日付,レース名,券種,組番,払戻金,人気」ではないため、"
                                    "払戻金のファイルとして読めませんでした。").arg(file);
    }
    if (report.cancelled)
        return QStringLiteral("「%1」の取り込みを取り消しました。払戻金は前のままです。").arg(file);
    if (report.error)
        return historyMessage(*report.error);
    QString text = QStringLiteral("%1 レースの払戻金を記録しました（%2 件）。").arg(report.races).arg(report.lines);
    if (!report.skipped.empty()) {
        text += QStringLiteral("\n\n次の %1 行は使いませんでした。").arg(report.skipped.size());
        int shown = 0;
        for (const SkippedPayoutLine& skipped : report.skipped) {
            if (shown++ == listed) {
                text += QStringLiteral("\n…ほか %1 行").arg(report.skipped.size() - size_t(listed));
                break;
            }
            text += QStringLiteral("\n・%1 行目　%2").arg(skipped.line).arg(payoutLineProblemText(skipped));
        }
    }
    return text;
}

QString combinationProblemMessage(const CombinationProblem& problem, TicketKind kind, const QString& kindName)
{
    // Bracket quinellas count frame numbers, and every other kind counts horse numbers. A wrong
    // count states numbersOf(kind) and the count entered. An empty part means nothing readable was
    // entered. Otherwise the quoted part is not a number from 1 to 99.
    const QString numbers = kind == TicketKind::bracketQuinella ? QStringLiteral("枠番") : QStringLiteral("馬番");
    if (problem.why == CombinationProblem::Why::numberCount)
        return QStringLiteral("%1の組番は%2が %3 つです（%4 つ入っています）。\n%2を - でつないで入力して下さい。")
            .arg(kindName, numbers)
            .arg(numbersOf(kind))
            .arg(problem.count);
    if (problem.part.empty())
        return QStringLiteral("%1の組番を、%2を - でつないで入力して下さい。").arg(kindName, numbers);
    return QStringLiteral("%1の組番の「%2」は、1 から 99 までの数ではありません。\n%3を - でつないで入力して下さい。")
        .arg(kindName, fromCore(problem.part), numbers);
}

QString popularityTooHighMessage(const QString& kindName, const QString& combination, int most, int starters)
{
    // most is shown as the highest popularity for this race, and starters as the number of runners
    // it was counted from.
    return QStringLiteral("%1「%2」の人気は、このレースでは %3 までです（出走した %4 頭の組み合わせの数）。")
        .arg(kindName, combination)
        .arg(most)
        .arg(starters);
}

QString notChosenMessage(NotChosen what)
{
    // raceToRemove, and any value not handled, give the last text.
    switch (what) {
    case NotChosen::combinationToRemove: return QStringLiteral("削除する組番を、払戻金の一覧で選んで下さい。");
    case NotChosen::raceForPayouts: return QStringLiteral("払戻金を入力するレースを、記録したレースの一覧で選んで下さい。");
    case NotChosen::raceToRemove: break;
    }
    return QStringLiteral("削除するレースを、記録したレースの一覧で選んで下さい。");
}

QString pictureNotMadeMessage(bool chart)
{
    return chart ? QStringLiteral("グラフの画像を作れませんでした。") : QStringLiteral("表の画像を作れませんでした。");
}

QString noNameToSearchMessage()
{
    return QStringLiteral("馬名を入力して下さい！");
}

QString nameNotFoundMessage()
{
    return QStringLiteral("該当する馬名がありません！");
}

QString noRunnerListMessage()
{
    return QStringLiteral("ファイルを読み込んで下さい！");
}

QString nothingToImportMessage(const QString& folder)
{
    return QStringLiteral("フォルダ「%1」に、取り込める出走表と結果表はありません。").arg(shownPath(folder));
}

QString pageNotOpenedMessage(const QString& path)
{
    return QStringLiteral("ブラウザを開けませんでした。\nページは次の場所にあります。\n%1").arg(shownPath(path));
}

QString folderNotOpenedMessage(const QString& folder)
{
    return QStringLiteral("フォルダ「%1」を開けませんでした。\nファイルマネージャーが見つかりません。").arg(shownPath(folder));
}

QString pageFolderNotMadeMessage()
{
    return QStringLiteral("ページを置く一時フォルダを作れませんでした。");
}

QString clipboardProblemMessage(ClipboardProblem problem)
{
    switch (problem) {
    case ClipboardProblem::empty:
        return QStringLiteral("クリップボードに何も入っていません。\n競馬のページの表を選んでコピーしてから、貼り付けて下さい。");
    case ClipboardProblem::tooLarge:
        // Integer division by 1024 × 1024 drops any fraction of a megabyte from the limit shown.
        return QStringLiteral("クリップボードの中身が大きすぎます（%1 MB を超えています）。\n表だけを選んでコピーして下さい。")
            .arg(MostPastedBytes / (1024 * 1024));
    case ClipboardProblem::noTable:
        return QStringLiteral("クリップボードに表がありません。\n競馬のページの表を選んでコピーしてから、貼り付けて下さい。");
    }
    return {};
}

QString entriesProblemMessage(EntriesProblem problem)
{
    // Only tooManyRows has its own text, stating RaceSlots::Count. Any other problem gets the
    // missing horse-name column text.
    if (problem == EntriesProblem::tooManyRows)
        return QStringLiteral("コピーした表には %1 頭より多くの馬がいます。\n1 レースの表だけを選んでコピーして下さい。")
            .arg(RaceSlots::Count);
    return QStringLiteral("コピーした表に「馬名」の列がありません。\n出馬表を、見出しの行から選んでコピーして下さい。");
}

QString resultsProblemMessage(ResultsProblem problem)
{
    switch (problem) {
    case ResultsProblem::noHorseNameColumn:
        return QStringLiteral("コピーした表に「馬名」の列がありません。\nレース結果の表を、見出しの行から選んでコピーして下さい。");
    case ResultsProblem::noPlaceColumn:
        return QStringLiteral("コピーした表に「着順」の列がありません。\nレース結果の表を、見出しの行から選んでコピーして下さい。");
    // Too many rows in a results table shares the entries text, so both say the same limit.
    case ResultsProblem::tooManyRows: return entriesProblemMessage(EntriesProblem::tooManyRows);
    case ResultsProblem::noWinner: return QStringLiteral("コピーした表に 1 着の馬がいません。");
    }
    return {};
}

QString entryProblemText(const EntryProblem& problem)
{
    using W = EntryProblem::Why;
    // Each text starts with the row's line number. noNumber quotes the heading and the cell and
    // gives the range 1 to RaceSlots::Count.
    const QString line = QStringLiteral("%1 行目　").arg(problem.line);
    switch (problem.why) {
    case W::noName: return line + QStringLiteral("馬名がありません");
    case W::noNumber:
        return line + QStringLiteral("「%1」の「%2」は 1 から %3 までの数ではありません")
                          .arg(fromCore(problem.heading), fromCore(problem.text))
                          .arg(RaceSlots::Count);
    case W::numberTwice: return line + QStringLiteral("馬番 %1 は上の行にもあります").arg(fromCore(problem.text));
    case W::notHeld:
        return line + QStringLiteral("「%1」の「%2」は、表のファイルに書けない文字です")
                          .arg(fromCore(problem.heading), fromCore(problem.text));
    case W::tooLong: return line + QStringLiteral("「%1」が長すぎます").arg(fromCore(problem.heading));
    case W::noPlace: return line + QStringLiteral("着順も、取消・除外・中止などの印もありません");
    }
    return {};
}

QString pasteStoppedMessage(const PasteStopped& stopped)
{
    return QStringLiteral("%1 番「%2」で登録を止めました。\n%3")
        .arg(stopped.number)
        .arg(fromCore(stopped.horse), refusalMessage(stopped.refusal));
}

QString resultsStoppedMessage(const ResultsStopped& stopped, int place)
{
    // No refusal means the horse was not found in the horse table, rather than refused over a
    // field.
    if (!stopped.refusal)
        return QStringLiteral("「%1」が馬の表にありません。\n出走表を作った馬の表を開いてから、貼り付けて下さい。")
            .arg(fromCore(stopped.horse));
    return QStringLiteral("%1 着「%2」で確定を止めました。\n%3").arg(place).arg(fromCore(stopped.horse), refusalMessage(*stopped.refusal));
}

namespace {

// For example, {2, 5, 9} gives "2, 5, 9", and an empty list gives an empty string.
QString joinedNumbers(const std::vector<int>& numbers)
{
    QStringList list;
    for (const int n : numbers)
        list << QString::number(n);
    return list.join(QStringLiteral(", "));
}

}  // namespace

QString slotsTakenMessage(const std::vector<int>& taken)
{
    return QStringLiteral("出走表の %1 番にはもう馬名が入っています。\n表組全消去してから貼り付けて下さい。").arg(joinedNumbers(taken));
}

QString replaceRecordsQuestion(int count, const std::vector<int>& holding)
{
    return QStringLiteral("馬の表の記録 1～%1 を、貼り付けた馬で置き換えます。\nそのうち記録 %2 には入力があります。置き換えてよろしいですか？")
        .arg(count)
        .arg(joinedNumbers(holding));
}

QString entriesRefreshedMessage(const EntriesRefreshed& refreshed, const RaceSlots& raceSlots)
{
    // The count sentence covers the horses whose win odds or weight changed. Rows whose name
    // differs from the slot's horse are then listed with both names, the slot's name read by the
    // row's number.
    QString text = refreshed.changed > 0
                       ? QStringLiteral("登録した馬の単勝と馬体重を新しくしました（%1 頭）。印はそのままです。").arg(refreshed.changed)
                       : QStringLiteral("登録した馬の単勝と馬体重は、貼り付けた表と同じでした。");
    if (!refreshed.namesDiffer.empty()) {
        text += QStringLiteral("\n\n次の馬番は出走表の馬と名前が違うため、変えていません。");
        for (const EntryRow& row : refreshed.namesDiffer)
            text += QStringLiteral("\n・%1 番　貼り付けた表は「%2」、出走表は「%3」")
                        .arg(row.number)
                        .arg(fromCore(row.record[HorseField::horseName]), fromCore(raceSlots.name(row.number)));
    }
    return text;
}

QString resultsNotNowMessage()
{
    return QStringLiteral("結果を貼り付けられるのは、結果表作成で、まだ 1 着の馬を確定していないときです。");
}

QString marksNotNowMessage()
{
    return QStringLiteral("印を入力できるのは、出走表作成で馬を登録してからです。");
}

QString marksTextProblemText(const MarksTextProblem& problem, int predictorsShown)
{
    using W = MarksTextProblem::Why;
    switch (problem.why) {
    case W::noMarks: return QStringLiteral("印（◎ ○ ▲ △）がありません。");
    // predictorsShown is the limit stated, and problem.line is the first line past it.
    case W::tooManyLines: return QStringLiteral("予想は %1 人までです（%2 行目）。").arg(predictorsShown).arg(problem.line);
    case W::unknownHorse:
        return QStringLiteral("%1 行目の「%2」にあたる馬が、出走表にいません。").arg(problem.line).arg(fromCore(problem.horse));
    case W::twoMarks: return QStringLiteral("%1 行目で「%2」に印が二つあります。").arg(problem.line).arg(fromCore(problem.horse));
    }
    return {};
}

QString noPayoutRowsMessage()
{
    return QStringLiteral("コピーした表に払戻金の行（単勝、複勝 … 3連単）がありません。\n払戻金の表を選んでコピーしてから、貼り付けて下さい。");
}

QString payoutsPastedMessage(int pasted, const std::vector<QString>& notUsed)
{
    // The sentence says what was pasted is recorded only on saving. Each unused line is then
    // listed in full, with no cut-off.
    QString text = pasted > 0 ? QStringLiteral("払戻金を %1 件貼り付けました。保存すると記録されます。").arg(pasted)
                              : QStringLiteral("貼り付けられる払戻金はありませんでした。");
    if (!notUsed.empty()) {
        text += QStringLiteral("\n\n次の %1 件は使いませんでした。").arg(notUsed.size());
        for (const QString& line : notUsed)
            text += QStringLiteral("\n・") + line;
    }
    return text;
}

QString dayNothingTickedMessage()
{
    return QStringLiteral("使う表にチェックを付けて下さい。");
}

QString dayNoPostForResultsMessage()
{
    return QStringLiteral("チェックを付けた結果表のレースを、このフォルダからブログに投稿した記録がありません。"
                          "先に「ブログに投稿」でこの日の出走表を投稿して下さい。");
}

QString raceNotPostedMessage()
{
    return QStringLiteral("このレースの出走表を、このフォルダからブログに投稿した記録がありません。"
                          "結果を追加できるのは、「一日分をまとめる」から投稿した記事です。");
}

QString resultsNotWrittenMessage()
{
    return QStringLiteral("結果表をまだ書き出していません。CHANGE で書き出してから、もう一度やり直して下さい。");
}

QString dayPicturesSavedMessage(size_t count, const QString& folder)
{
    // count is the number of pictures saved, and the folder goes through shownPath like the other
    // paths.
    return QStringLiteral("画像を %1 枚、フォルダ「%2」に保存しました。").arg(count).arg(shownPath(folder));
}

QString dayPicturesCancelledMessage(size_t saved, const QString& folder)
{
    return QStringLiteral("画像の保存を中止しました。フォルダ「%1」に %2 枚保存してあります。").arg(shownPath(folder)).arg(saved);
}

QString dayPicturesNotSavedMessage(const QString& folder, int errorNumber)
{
    return QStringLiteral("画像を入れるフォルダ「%1」を作れませんでした。\n%2\n\n画像は保存していません。")
        .arg(shownPath(folder), describeFileError(errorNumber));
}

}  // namespace harmona
