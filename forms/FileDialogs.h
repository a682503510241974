#pragma once
// The open and save dialogs of the program's data files.
#include "core/files/FieldReader.h"
#include "forms/Messages.h"
#include "platform/Platform.h"

namespace harmona {

// Its title, the given first file type, then text files and all files; it starts in the program's
// folder (where it would be, should it not be made).
FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, Platform& platform);

// How a data file that reads both as Shift_JIS and as UTF-8, differently (`twoReadings` says how), is to be
// read, as the user answers: Shift_JIS, the default, or UTF-8.
TextEncoding askTextEncoding(QWidget* owner, Platform& platform, const ReadError& twoReadings, DataFile kind);

}  // namespace harmona
