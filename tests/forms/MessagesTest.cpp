// The words for what the core refuses or fails at: each reason with the text the user reads.
#include "forms/Messages.h"
#include "core/files/RunnerList.h"
#include "tests/support/FakePlatform.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace harmona;

// Each error number must map to one fixed sentence. Some numbers share a sentence, such as EACCES
// and EPERM, or ENOENT and ENOTDIR. EDQUOT is listed only where the platform's errno header
// defines it.
TEST(Messages, SystemErrorsInWords)
{
    const std::pair<int, const char*> cases[] = {
        {EACCES, "書き込む権限がありません。"},       {EPERM, "書き込む権限がありません。"},
        {EROFS, "読み取り専用の場所です。"},         {ENOSPC, "ディスクの空き容量が足りません。"},
#ifdef EDQUOT
        {EDQUOT, "ディスクの空き容量が足りません。"},
#endif
        {ENOENT, "フォルダが見つかりません。"},
        {ENOTDIR, "フォルダが見つかりません。"},      {EISDIR, "同じ名前のフォルダがあります。"},
        {EEXIST, "同じ名前のファイルがあります。"},   {ENAMETOOLONG, "ファイル名が長すぎます。"},
        {EIO, "ディスクの読み書きに失敗しました。"},  {ELOOP, "シンボリックリンクが循環しています。"},
        {EINVAL, "ファイルではないものと同じ名前です。"},
        {EBUSY, "ほかのプログラムがファイルを開いています。"},  // as Windows refuses to replace an open file
    };
    for (const auto& [number, words] : cases)
        EXPECT_EQ(describeFileError(number), QString::fromUtf8(words)) << number;
    // A number not in the table, such as EMFILE, falls back to a general sentence; only its
    // opening words are fixed, so only they are checked.
    EXPECT_TRUE(describeFileError(EMFILE).startsWith(QStringLiteral("ファイルを書き込めませんでした（")));
}

// A BadField carries the record number, the field, the problem and the offending text. A notKept
// field names the character, tooLong gives the 32768-character limit, and notConverted has no "fix
// it first" line. For a FileError, the third value decides whether the message adds that the
// original file is unchanged: true for horses.csv adds that line, false for new.csv leaves it out.
TEST(Messages, WhyTheHorseTableWasNotSaved)
{
    const std::pair<SaveError, const char*> cases[] = {
        {BadField{7, HorseField::jockey, BadField::Problem::notKept, "😀"},
         "レコード 7 の「騎手」に Shift_JIS で保存できない文字「😀」があります。\n直してから保存して下さい。ファイルは書き込んでいません。"},
        {BadField{2, HorseField::ownerName, BadField::Problem::tooLong, ""},
         "レコード 2 の「馬主」が長すぎます（32768 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。"},
        {BadField{80, HorseField::mark5, BadField::Problem::notConverted, ""},
         "レコード 80 の「印5」を Shift_JIS に変換できませんでした。ファイルは書き込んでいません。"},
        {FileError{"/t/horses.csv", ENOSPC, true},
         "「/t/horses.csv」を保存できませんでした。\nディスクの空き容量が足りません。\n元のファイルはそのままです。"},
        {FileError{"/t/new.csv", EACCES, false}, "「/t/new.csv」を保存できませんでした。\n書き込む権限がありません。"},
    };
    for (const auto& [error, words] : cases) {
        // (A file's path is written as the system writes it.)
        const QString expected = QString::fromUtf8(words);
        // Only FileError messages carry a path, so only their expected text is converted to the
        // platform's separators; BadField texts are compared unchanged.
        EXPECT_EQ(horseTableSaveMessage(error), std::holds_alternative<FileError>(error) ? QDir::toNativeSeparators(expected) : expected);
    }
}

// Every case is formatted with the race name "..", so each name problem quotes that name in its
// first line. characterNotKept uses the second member, the character; writeFailed uses the third,
// a FileError.
TEST(Messages, WhyTheTableFileWasNotWritten)
{
    using P = TableFileError::Problem;
    // The writeFailed case has its FileError flag set to true, yet the expected text has no line
    // saying the original file is unchanged, unlike the horse-table save message.
    const std::pair<TableFileError, const char*> cases[] = {
        {{P::nameIsFolder, {}, {}},
         "レース名「..」はファイル名に使えません。\n「.」や「..」だけの名前はフォルダを指します。別の名前で表を作り直して下さい。"},
        {{P::nameNotBare, {}, {}}, "レース名「..」はファイル名に使えません。\n「/」を含まない名前で表を作り直して下さい。"},
        {{P::nameHasControl, {}, {}}, "レース名「..」はファイル名に使えません。\n改行などの制御文字を含まない名前で表を作り直して下さい。"},
        {{P::nameTooLong, {}, {}},
         "レース名「..」はファイル名に使えません。\n長すぎます（ファイル名は 255 バイトまでで、漢字やかなは 1 文字 3 バイトです）。短い名前で表を作り直して下さい。"},
        {{P::nameHasReserved, {}, {}},
         "レース名「..」はファイル名に使えません。\n「\\ : * ? \" < > |」を含まない名前で表を作り直して下さい。"},
        {{P::nameIsDevice, {}, {}},
         "レース名「..」はファイル名に使えません。\n「CON」「NUL」などは Windows が装置に使う名前です。別の名前で表を作り直して下さい。"},
        {{P::nameEndsBlank, {}, {}},
         "レース名「..」はファイル名に使えません。\n終わりの「.」や空白は Windows がファイル名から落とします。除いた名前で表を作り直して下さい。"},
        {{P::characterNotKept, "😀", {}},
         "「😀」は Shift_JIS で書けない文字です。\nこの文字を除いてから書き出して下さい。ファイルは書き込んでいません。"},
        {{P::writeFailed, {}, FileError{"/t/レース", EROFS, true}}, "「/t/レース」を保存できませんでした。\n読み取り専用の場所です。"},
    };
    for (const auto& [error, words] : cases) {
        const QString expected = QString::fromUtf8(words);
        // The name passed here is used by the name problems; writeFailed takes its path from the
        // FileError and is the only case whose text is converted to native separators.
        EXPECT_EQ(tableFileMessage(error, QStringLiteral("..")),
                  error.problem == P::writeFailed ? QDir::toNativeSeparators(expected) : expected);
    }
}

// The two "no name" refusals are worded as the mode ending, not as a refusal.
TEST(Messages, WhyATableModeWasNotEntered)
{
    EXPECT_EQ(modeRefusalMessage(ModeRefusal::alreadyRaceCard), QStringLiteral("既に出走表作成モードです"));
    EXPECT_EQ(modeRefusalMessage(ModeRefusal::alreadyResults), QStringLiteral("既に結果表作成モードです"));
    EXPECT_EQ(modeRefusalMessage(ModeRefusal::noRaceCardName), QStringLiteral("出走表作成を終了します"));
    EXPECT_EQ(modeRefusalMessage(ModeRefusal::noResultsName), QStringLiteral("結果表作成を終了します"));
}

// The recovery file's failures, as the start and the recovery offer have always worded them.
TEST(Messages, WhyWorkCannotBeKeptOrBroughtBack)
{
    using Why = StateFolderError::Why;
    // An empty folder path with ENOENT is reported as a missing home folder rather than as a named
    // folder.
    EXPECT_EQ(recoveryFolderMessage({}, {Why::system, ENOENT}),
              QDir::toNativeSeparators(QStringLiteral("作業を守る復元ファイルを置けません（ホームフォルダが見つかりません）。\n異常終了すると、保存していない作業は失われます。")));
    // The errno sentence is placed inside the parentheses with its own full stop, so "。）。" appears
    // in the expected text.
    EXPECT_EQ(recoveryFolderMessage(QStringLiteral("/h/.local/state/harmona"), {Why::system, EACCES}),
              QDir::toNativeSeparators(QStringLiteral("作業を守る復元ファイルを置けません（フォルダ「/h/.local/state/harmona」: 書き込む権限がありません。）。\n"
                             "異常終了すると、保存していない作業は失われます。")));
    // notOwn ignores the error number, here 0, and says the folder belongs to another user.
    EXPECT_EQ(recoveryFolderMessage(QStringLiteral("/h/.local/state/harmona"), {Why::notOwn, 0}),
              QDir::toNativeSeparators(QStringLiteral("作業を守る復元ファイルを置けません（フォルダ「/h/.local/state/harmona」は、ほかのユーザーのものです）。\n"
                             "異常終了すると、保存していない作業は失われます。")));
    using P = RecoveryError::Problem;
    // The second argument is either the path the file was moved to, shown after "moved to", or
    // failure(errno). In the failure case, as in the next check, the message gives the reason the
    // move failed and shows the original path instead.
    EXPECT_EQ(unusableRecoveryMessage({P::damaged, {}}, std::string("/s/a.recovery-unreadable-1"), "/s/a.recovery"),
              QDir::toNativeSeparators(QStringLiteral("前回の作業の復元ファイルは使えません（壊れています）。\n次の場所に移しました。\n/s/a.recovery-unreadable-1")));
    EXPECT_EQ(unusableRecoveryMessage({P::newerVersion, {}}, failure(EROFS), "/s/a.recovery"),
              QDir::toNativeSeparators(QStringLiteral("前回の作業の復元ファイルは使えません（新しい版のハルモナが書いたものです）。\n移せませんでした（読み取り専用の場所です。）。\n/s/a.recovery")));
    EXPECT_EQ(unusableRecoveryMessage({P::notRecovery, {}}, std::string("/x"), "/s/a.recovery"),
              QDir::toNativeSeparators(QStringLiteral("前回の作業の復元ファイルは使えません（ハルモナの復元ファイルではありません）。\n次の場所に移しました。\n/x")));
    // When the file could not be set aside, the message promises to ask again at the next start
    // and shows the original path.
    EXPECT_EQ(recoveryNotSetAsideMessage(EACCES, "/s/a.recovery"),
              QDir::toNativeSeparators(QStringLiteral("前回の作業の復元ファイルを移せませんでした（書き込む権限がありません。）。\n次に起動したときにまた尋ねます。\n/s/a.recovery")));
    // Export and browser-page failures differ in their verb (保存 vs 書け), and neither adds a line
    // about an original file.
    EXPECT_EQ(exportNotSavedMessage(QStringLiteral("/t/表.png"), FileError{"/t/表.png", ENOSPC, false}),
              QDir::toNativeSeparators(QStringLiteral("「/t/表.png」を保存できませんでした。\nディスクの空き容量が足りません。")));
    EXPECT_EQ(browserPageNotWrittenMessage(QStringLiteral("/tmp/p/表.html"), FileError{"/tmp/p/表.html", EIO, false}),
              QDir::toNativeSeparators(QStringLiteral("「/tmp/p/表.html」を書けませんでした。\nディスクの読み書きに失敗しました。")));
}

// Why a pair of table files is not recorded, and why the history cannot be used.
TEST(Messages, WhyARaceIsNotRecorded)
{
    // The place is set after construction. With File::results the text is prefixed 「結果表：」, and
    // place 6 appears as 「6着」.
    PairProblem skipped{PairProblem::Kind::placeMissing, PairProblem::File::results, {}, 0};
    skipped.place = 6;
    EXPECT_EQ(pairProblemText(skipped), QStringLiteral("結果表：6着の馬がいません（着順は 1 から順に続くはずです）"));
    // danglingLink quotes both the history path and the link's missing target.
    EXPECT_EQ(historyMessage({HistoryError::Problem::danglingLink, "/d/予想成績.sqlite", "/media/usb/予想成績.sqlite", 0}),
              QDir::toNativeSeparators(QStringLiteral("成績の記録ファイル「/d/予想成績.sqlite」を開けませんでした。\n"
                                                      "シンボリックリンクの指す先「/media/usb/予想成績.sqlite」がありません。\nファイルには手を付けていません。")));
}

// A file that reads two ways shows where they part: a little before the first character that differs,
// not the whole of a long field.
TEST(Messages, TheTwoReadingsOfAFileFromWhereTheyDiffer)
{
    // The two readings share 60 'a' characters on each side and differ only in the middle.
    ReadError twoReadings;
    twoReadings.problem = ReadProblem::twoReadings;
    twoReadings.record = 4;
    twoReadings.fieldInRecord = RunnerRecord::note;
    const std::string same(60, 'a');
    twoReadings.shiftJisText = same + "谺掀" + same;
    twoReadings.utf8Text = same + "欝v" + same;
    // The message shows 10 characters before the first difference and 18 after it, with "…" at
    // both ends. For the runner list, record 4 is shown as runner 3 and the field as 「備考」.
    const QString text = twoReadingsQuestion(twoReadings, DataFile::runnerList);
    const QString tail(18, QLatin1Char('a'));
    EXPECT_TRUE(text.contains(QStringLiteral("出走馬 3 の「備考」:\n　Shift_JIS なら「…aaaaaaaaaa谺掀%1…」\n　UTF-8 なら「…aaaaaaaaaa欝v%1…」")
                                  .arg(tail)))
        << text.toStdString();
    // With short texts, only the heading is checked: in the horse table the same record stays 4,
    // and the same field index is named 「馬主」.
    twoReadings.shiftJisText = "谺掀";
    twoReadings.utf8Text = "欝v";
    EXPECT_TRUE(twoReadingsQuestion(twoReadings, DataFile::horseTable).contains(QStringLiteral("レコード 4 の「馬主」:")));
}

// A path in a message is written as the system writes it: with backslashes on Windows.
TEST(Messages, PathsAreShownWithTheSystemsSeparators)
{
    // On Windows each forward slash must become a backslash in every message; elsewhere the path
    // is expected unchanged.
    const QString path = QStringLiteral("C:/Users/kisha/Documents/ハルモナ/成績.sqlite");
#ifdef _WIN32
    const QString shown = QStringLiteral("C:\\Users\\kisha\\Documents\\ハルモナ\\成績.sqlite");
#else
    const QString shown = path;
#endif
    // Each of the six message builders below is given this one path by a different route: as a
    // std::string inside an error, or directly as a QString.
    HistoryError busy{HistoryError::Problem::busy, path.toStdString(), {}, 0};
    FileError failed;
    failed.path = path.toStdString();
    failed.errorNumber = EACCES;
    const QString texts[] = {
        historyMessage(busy),
        horseTableSaveMessage(SaveError(failed)),
        exportNotSavedMessage(path, failed),
        unreadFileMessage(path, ENOENT),
        programFolderMessage(FolderError{FolderError::Why::cannotMake, path, EACCES, {}}),
        recoveryNotWrittenMessage(path, ENOSPC),
    };
    for (const QString& text : texts) {
        EXPECT_TRUE(text.contains(shown)) << text.toStdString();
        // The check only bites on Windows, where shown differs from path; there no forward-slash
        // form of the path may remain.
        EXPECT_FALSE(text.contains(QStringLiteral("C:/")) && shown != path) << text.toStdString();
    }
}
