#pragma once
// What the user is told when the core refuses or fails: its typed reasons in the program's words.
#include "core/history/Import.h"
#include "core/history/PayoutImport.h"
#include "core/paste/MarksText.h"
#include "core/paste/PasteActs.h"
#include "core/paste/PayoutsPaste.h"
#include "core/race/HorseTableFile.h"
#include "core/race/RaceBuild.h"
#include "core/race/Registration.h"
#include "core/recovery/Recovery.h"
#include "core/recovery/RecoverySession.h"
#include "core/race/TableFile.h"
#include "platform/Platform.h"

#include <QString>

namespace harmona {

// Why a table mode was not entered ("既に出走表作成モードです", "出走表作成を終了します", …).
QString modeRefusalMessage(ModeRefusal refusal);

// The message of a refused registration ("馬名を入力して下さい！", …).
QString refusalMessage(Refusal refusal);
// What the user is told when every slot was taken.
QString slotsFullMessage(RegistrationKind kind);

// A system error number in words ("ディスクの空き容量が足りません。", …).
QString describeFileError(int errorNumber);

// Why the horse table was not saved.
QString horseTableSaveMessage(const SaveError& error);
// Why the table file of `name` was not written.
QString tableFileMessage(const TableFileError& error, const QString& name);
// Why the program's folder could not be made.
QString programFolderMessage(const FolderError& error);
// Why a picture or a page of the table was not saved at `path`.
QString exportNotSavedMessage(const QString& path, const FileError& error);
// Why the page for the browser was not written at `path`.
QString browserPageNotWrittenMessage(const QString& path, const FileError& error);
// Why the windows that post to a blog could not be opened: their module at `path` did not load.
QString blogModuleMissingMessage(const QString& path, const QString& reason);

// Why this copy of the program keeps no recovery file: no home folder (an empty `folder`), the folder
// could not be made or made private, or it is another user's.
QString recoveryFolderMessage(const QString& folder, const StateFolderError& error);
// That the recovery file in `folder` cannot be written now (`errorNumber`), so unsaved work is not kept;
// and, once it can be again, that it is.
QString recoveryNotWrittenMessage(const QString& folder, int errorNumber);
QString recoveryWrittenAgainMessage();
// Why the recovery file another copy left cannot be used, and where it went: set aside at `setAside`, or
// left at `path` because moving it failed (`asideError`).
QString unusableRecoveryMessage(const RecoveryError& error, const Expected<std::string, int>& setAside,
                                const std::string& path);
// Why a declined recovery file stayed where it was (`path`).
QString recoveryNotSetAsideMessage(int errorNumber, const std::string& path);

// A confirmation of a written file ("セーブしました", "保存しました"), followed by what of the replaced
// file the new one could not keep, if anything.
QString writtenMessage(const QString& confirmation, const WriteReport& report);
// The question before a file with other names (hard links) is replaced under this one only.
QString splitLinksQuestion(const FileError& error);
// The question before a table file replaces a file that is not one.
QString replaceOtherFileQuestion(const QString& name, const QString& folder);

// The two kinds of file the program reads.
enum class DataFile { horseTable, runnerList };
// Why a file is not one to load: "指定したファイルは不適合です。", with what is wrong where the file is
// wrong in its shape, cut short (the first line cut or missing), or UTF-8 text that no box holds.
QString unfitFileMessage(const ReadError& error, DataFile kind);
// The question for a file that reads both as Shift_JIS and as UTF-8, differently (twoReadings): where the
// two first differ and how each reads there, Shift_JIS first; Yes reads it as Shift_JIS.
QString twoReadingsQuestion(const ReadError& error, DataFile kind);

// Why a race was not recorded from its pair of table files: "結果表：ファイルが途中で切れています" and
// the like (which file, and what is wrong with it).
QString pairProblemText(const PairProblem& problem);
// Why the race history cannot be used or an action on it failed, and that the file was left as it was.
QString historyMessage(const HistoryError& error);
// 一日分をまとめる: no table ticked; no ticked results table whose race the program posted.
QString dayNothingTickedMessage();
QString dayNoPostForResultsMessage();
// The day's pictures: saved, `count` of them into `folder`; or the folder could not be made.
QString dayPicturesSavedMessage(size_t count, const QString& folder);
// The pictures' saving cancelled after `saved` of them.
QString dayPicturesCancelledMessage(size_t saved, const QString& folder);
QString dayPicturesNotSavedMessage(const QString& folder, int errorNumber);
// ブログの記事に結果を追加 of the race being built: never posted from this folder; its results not written yet.
QString raceNotPostedMessage();
QString resultsNotWrittenMessage();
// What an import did: how many races it recorded, whether it was stopped, and the pairs it skipped with
// their reasons (the first `listed` of them, then how many more).
QString importReportMessage(const ImportReport& report, int listed = 20);

// Why the file at `path` could not be read (a system error number; EFBIG: larger than any such file).
QString unreadFileMessage(const QString& path, int errorNumber);

// Why a payout cannot be one of the race's ("出走していない馬の馬券は返還です", …).
QString payoutProblemText(PayoutProblem problem);
// Why a line of a payouts file was not used.
QString payoutLineProblemText(const SkippedPayoutLine& skipped);
// What an import of the payouts file `file` did: how many races' payouts it recorded, and the lines it did
// not use with their numbers and reasons (the first `listed` of them, then how many more).
QString payoutImportMessage(const PayoutImportReport& report, const QString& file, int listed = 20);
// Why a combination typed for the kind `kindName` ("馬連") is none: what of it is not a number, or how
// many numbers the kind takes (枠番 for 枠連, 馬番 for the others).
QString combinationProblemMessage(const CombinationProblem& problem, TicketKind kind, const QString& kindName);
// That a payout's 人気 is more than the race's starters make combinations of its kind.
QString popularityTooHighMessage(const QString& kindName, const QString& combination, int most, int starters);

// What was to be acted on is not chosen: a combination in the payouts, a race in the race list (to enter
// its payouts, or to remove it).
enum class NotChosen { combinationToRemove, raceForPayouts, raceToRemove };
QString notChosenMessage(NotChosen what);
// A picture (of the table, of the chart) that could not be made.
QString pictureNotMadeMessage(bool chart);
// The searches' own messages: no name typed, no horse of the name.
QString noNameToSearchMessage();
QString nameNotFoundMessage();
// The runner list window's 追加 before a file was read.
QString noRunnerListMessage();
// 過去のレースを取り込む in a folder without tables to import.
QString nothingToImportMessage(const QString& folder);
// The desktop could not open a page (`path`) or a folder, or the program could not make a folder of its
// own for the pages it shows.
QString pageNotOpenedMessage(const QString& path);
QString folderNotOpenedMessage(const QString& folder);
QString pageFolderNotMadeMessage();

// Pasting a race site's tables: the clipboard without a usable table, a table that is not what the paste
// takes, a row that cannot be used (its line among the table's rows and why), the registration or
// confirmation a paste stopped at, and what a paste did.
QString clipboardProblemMessage(ClipboardProblem problem);
QString entriesProblemMessage(EntriesProblem problem);
QString resultsProblemMessage(ResultsProblem problem);
QString entryProblemText(const EntryProblem& problem);
QString pasteStoppedMessage(const PasteStopped& stopped);
QString resultsStoppedMessage(const ResultsStopped& stopped, int place);
QString slotsTakenMessage(const std::vector<int>& taken);
QString replaceRecordsQuestion(int count, const std::vector<int>& holding);
QString entriesRefreshedMessage(const EntriesRefreshed& refreshed, const RaceSlots& raceSlots);
QString resultsNotNowMessage();
QString marksNotNowMessage();
QString marksTextProblemText(const MarksTextProblem& problem, int predictorsShown);
// The payouts a paste put into the window, and the rows and combinations it did not use.
QString payoutsPastedMessage(int pasted, const std::vector<QString>& notUsed);
QString noPayoutRowsMessage();

}  // namespace harmona
