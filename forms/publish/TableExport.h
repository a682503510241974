#pragma once
// A table on its way out of the program, as the user asks for it: on the clipboard, as a picture, as a
// web page. The race tables and the scoreboard go the same ways.
#include "core/files/FileIO.h"
#include "core/publish/TableHtml.h"
#include "platform/Platform.h"

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace harmona {

// Puts the table on the clipboard as a browser's copy of a table does: HTML and tab-separated text.
void copyTableToClipboard(Platform& platform, const HtmlTable& table);

// Writes what the user asked for, atomically, and says so or why not.
bool writeExport(QWidget* owner, Platform& platform, FileOps& fileOps, const QString& path, std::string_view bytes);

// Asks where, proposing `<name>.png` in the program's folder (a name made fit for a file, see fileNameFrom),
// and writes the table's picture there.
void saveTablePictureAs(QWidget* owner, Platform& platform, FileOps& fileOps, const HtmlTable& table,
                        const QString& name);
// The same for a picture already made: its PNG bytes.
void savePictureAs(QWidget* owner, Platform& platform, FileOps& fileOps, std::string_view png, const QString& name);

// Asks where, proposing `<name>.html` (made fit likewise), and writes the page there: the path written, or
// nullopt.
std::optional<QString> saveTablePageAs(QWidget* owner, Platform& platform, FileOps& fileOps, std::string_view page,
                                       const QString& name);

}  // namespace harmona
