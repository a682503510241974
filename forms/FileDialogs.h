#pragma once
// The open and save dialogs of the program's data files.
#include "platform/Platform.h"

namespace harmona {

// Its title, the given first file type, then text files and all files; it starts in the program's
// folder (where it would be, should it not be made).
FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, Platform& platform);

}  // namespace harmona
