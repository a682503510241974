/*
 * Sends a table out of the program: onto the clipboard as HTML with tab-separated text beside it,
 * or into a file the user picks, as a PNG picture or an HTML web page. Both file routes run the
 * same way: askWhere proposes a file name and returns the chosen path or nothing, then writeExport
 * writes the bytes in one atomic step and tells the user the outcome in a box. A picture is
 * encoded into memory before any dialog opens.
 */
#include "forms/publish/TableExport.h"

#include "core/files/FileName.h"
#include "forms/CoreText.h"
#include "forms/FileDialogs.h"
#include "forms/Fonts.h"
#include "forms/Messages.h"
#include "forms/publish/TablePicture.h"
#include "forms/Texts.h"

#include <QBuffer>

namespace harmona {
namespace {

std::optional<QString> askWhere(QWidget* owner, Platform& platform, const FileType& type, const QString& name,
                                const QString& suffix)
{
    FileDialogSettings settings = dataFileDialog(owner, type, platform);
    // Only the first file type the settings hold is offered, so the dialog lists just the one
    // format being written.
    settings.types = {settings.types.first()};
    // A name the user typed is a name, not a path: it is proposed as one file in the dialog's folder.
    settings.initialName = fromCore(*fileNameFrom(toCore(name), toCore(QLatin1Char('.') + suffix), UnfitName::replace));
    settings.defaultSuffix = suffix;
    settings.confirmOverwrite = true;
    const auto path = platform.saveFileDialog(settings);
    // A cancelled dialog and an empty path both mean no file: nothing is written, and the callers
    // return quietly.
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

void copyTableToClipboard(Platform& platform, const HtmlTable& table)
{
    platform.setClipboard(fromCore(tableFragment(table)), fromCore(tableText(table)));
}

bool writeExport(QWidget* owner, Platform& platform, FileOps& fileOps, const QString& path, std::string_view bytes)
{
    // On failure the error goes into the stop box; on success the returned value is what the
    // notice reports as saved.
    const auto written = writeFileAtomically(toCore(path), bytes, fileOps, {.splitHardLinks = true});
    if (!written) {
        platform.stop(owner, exportNotSavedMessage(path, written.error()), AppTitle);
        return false;
    }
    platform.notice(owner, writtenMessage(QStringLiteral("保存しました"), *written), CheckTitle);
    return true;
}

void saveTablePictureAs(QWidget* owner, Platform& platform, FileOps& fileOps, const HtmlTable& table,
                        const QString& name)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If PNG encoding fails, the user gets a stop box and no save dialog ever opens.
    if (!tablePicture(table, windowFont()).save(&buffer, "PNG")) {
        platform.stop(owner, pictureNotMadeMessage(false), AppTitle);
        return;
    }
    savePictureAs(owner, platform, fileOps, std::string_view(png.constData(), static_cast<size_t>(png.size())), name);
}

void savePictureAs(QWidget* owner, Platform& platform, FileOps& fileOps, std::string_view png, const QString& name)
{
    const auto path = askWhere(owner, platform, {QStringLiteral("PNG 画像 (.png)"), QStringLiteral("*.png")}, name,
                               QStringLiteral("png"));
    if (!path)
        return;
    writeExport(owner, platform, fileOps, *path, png);
}

std::optional<QString> saveTablePageAs(QWidget* owner, Platform& platform, FileOps& fileOps, std::string_view page,
                                       const QString& name)
{
    const auto path = askWhere(owner, platform, {QStringLiteral("Web ページ (.html)"), QStringLiteral("*.html")}, name,
                               QStringLiteral("html"));
    // nullopt covers both a cancelled dialog and a failed write; writeExport has already shown the
    // box for a failure.
    if (!path || !writeExport(owner, platform, fileOps, *path, page))
        return std::nullopt;
    return path;
}

}  // namespace harmona
