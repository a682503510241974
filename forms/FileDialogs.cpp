#include "forms/FileDialogs.h"

#include "forms/Texts.h"

namespace harmona {

FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, Platform& platform)
{
    FileDialogSettings s;
    s.owner = owner;
    s.title = FileDialogTitle;
    s.types = {firstType,
               {QStringLiteral("テキスト形式 (.txt)"), QStringLiteral("*.txt")},
               {QStringLiteral("すべての形式 (*.*)"), QStringLiteral("*.*")}};
    // Where the program's folder is, or would be, should it not be made (the dialog starts in the
    // nearest folder there is).
    const auto programFolder = platform.programDirectory();
    s.initialFolder = programFolder ? *programFolder : programFolder.error().folder;
    return s;
}

TextEncoding askTextEncoding(QWidget* owner, Platform& platform, const ReadError& twoReadings, DataFile kind)
{
    return platform.ask(owner, twoReadingsQuestion(twoReadings, kind), AppTitle, Platform::Default::Yes)
               ? TextEncoding::shiftJis
               : TextEncoding::utf8;
}

}  // namespace harmona
