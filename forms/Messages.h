#pragma once
// What the user is told when the core refuses or fails: its typed reasons in the program's words.
#include "core/HorseTableFile.h"
#include "core/Registration.h"
#include "core/TableFile.h"
#include "platform/Platform.h"

#include <QString>

namespace harmona {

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

// The two kinds of file the program reads.
enum class DataFile { horseTable, runnerList };
// Why a file is not one to load: "指定したファイルは不適合です。", with what is wrong where the file is
// wrong in its shape, cut short, or UTF-8 text that no box holds.
QString unfitFileMessage(const ReadError& error, DataFile kind);

}  // namespace harmona
