// From the table to the web page: the preview, the table on the clipboard, a picture of it, a UTF-8 page
// and the browser. Each starts from the very text CHANGE would write now, and writes nothing without an
// action of the user.
#include "core/Cp932.h"
#include "core/FileIO.h"
#include "core/TableFile.h"
#include "core/TableHtml.h"
#include "forms/CoreText.h"
#include "forms/FileDialogs.h"
#include "forms/Fonts.h"
#include "forms/MainWindow.h"
#include "forms/Messages.h"
#include "forms/PreviewWindow.h"
#include "forms/TablePicture.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace harmona {

// Builds the text CHANGE would write, from the banner's race name and the race slots. The results
// table also takes the final-3F time. Any other mode gives no text, and every caller below treats
// that as nothing to do.
std::optional<QString> MainWindow::tableText() const
{
    if (m_tableMode == TableMode::raceCard)
        return fromCore(assembleRaceCard(toCore(tableNameBanner->text()), m_raceSlots));
    if (m_tableMode == TableMode::results)
        return fromCore(assembleResults(toCore(tableNameBanner->text()), toCore(finalThreeFEdit->text()), m_raceSlots));
    return std::nullopt;
}

QString MainWindow::tableFileName() const
{
    return m_tableMode == TableMode::results ? m_resultsFileName : m_raceCardFileName;
}

void MainWindow::showPreview()
{
    if (!m_preview)
        m_preview = new PreviewWindow(this);
    m_preview->showBesideOwner();
    refreshPreview();
}

// What the preview shows follows the race at once; whether the file matches is read from the disk.
void MainWindow::refreshPreview()
{
    // Nothing is read from disk while the preview is closed. showPreview calls this after showing
    // the window.
    if (!m_preview || m_preview->isHidden())
        return;
    const auto text = tableText();
    if (!text) {
        m_preview->showTable({}, PreviewWindow::FileState::noTable);
        return;
    }
    // The path is the table folder joined with the file name of the current mode.
    const auto bytes = toCp932(toCore(*text));
    const QString path = QDir(m_tableFolder).filePath(tableFileName());
    std::string onDisk;
    bool present = false;
    if (FileSource file(toCore(path)); file.isOpen()) {
        present = true;
        char chunk[4096];
        // The loop stops at a read of zero bytes or at one that yields no count. Whatever was read
        // up to then is what gets compared.
        while (const auto n = file.read(chunk, sizeof chunk)) {
            if (*n == 0)
                break;
            onDisk.append(chunk, *n);
        }
    }
    // With no file at the path, the state is notWritten. A file equal to the CP932 bytes gives
    // written. Any other content, or text that did not convert to CP932 (bytes empty), gives
    // changedSince.
    const auto state = !present                         ? PreviewWindow::FileState::notWritten
                       : bytes && onDisk == *bytes      ? PreviewWindow::FileState::written
                                                        : PreviewWindow::FileState::changedSince;
    m_preview->showTable(*text, state);
}

void MainWindow::copyTable()
{
    const auto text = tableText();
    if (!text)
        return;
    // The text is parsed back into a table, so the clipboard gets both an HTML fragment and a
    // plain-text form of that same table.
    const auto table = parseTableText(toCore(*text));
    if (!table)
        return;  // the program's own text always reads back
    // The harmona:: qualifier reaches the free tableText function, which the member of the same
    // name would otherwise hide.
    m_platform.setClipboard(fromCore(tableFragment(*table)), fromCore(harmona::tableText(*table)));
}

// Writes what a user asked for, atomically, and says so or why not.
bool MainWindow::writeExport(const QString& path, std::string_view bytes)
{
    // On failure, the path and the errno sentence are shown. On success, writtenMessage may add
    // which attributes of a replaced file were not kept.
    const auto written = writeFileAtomically(toCore(path), bytes, m_fileOps, {.splitHardLinks = true});
    if (!written) {
        m_platform.stop(this,
                        QStringLiteral("「%1」を保存できませんでした。\n").arg(path) + describeFileError(written.error().errorNumber),
                        AppTitle);
        return false;
    }
    m_platform.notice(this, writtenMessage(QStringLiteral("保存しました"), *written), CheckTitle);
    return true;
}

void MainWindow::saveTablePicture()
{
    const auto text = tableText();
    if (!text)
        return;
    const auto table = parseTableText(toCore(*text));
    if (!table)
        return;
    FileDialogSettings settings = dataFileDialog(this, {QStringLiteral("PNG 画像 (.png)"), QStringLiteral("*.png")}, m_platform);
    // Only the PNG type is kept. The text-file and all-files types that dataFileDialog adds are
    // dropped.
    settings.types = {settings.types.first()};
    settings.initialName = tableFileName() + QStringLiteral(".png");
    settings.defaultSuffix = QStringLiteral("png");
    settings.confirmOverwrite = true;
    const auto path = m_platform.saveFileDialog(settings);
    // A cancelled dialog gives no value, and an empty path is treated the same way.
    if (!path || path->isEmpty())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding the picture into memory first lets the PNG bytes go through writeExport's atomic
    // write, like the other exports.
    buffer.open(QIODevice::WriteOnly);
    if (!tablePicture(*table, windowFont()).save(&buffer, "PNG")) {
        m_platform.stop(this, QStringLiteral("表の画像を作れませんでした。"), AppTitle);
        return;
    }
    writeExport(*path, std::string_view(png.constData(), static_cast<size_t>(png.size())));
}

std::optional<std::string> MainWindow::tablePageNow()
{
    const auto text = tableText();
    if (!text)
        return std::nullopt;
    const auto table = parseTableText(toCore(*text));
    if (!table)
        return std::nullopt;
    // This follows the same steps as copyTable: the current text, parsed back into a table, then
    // turned into a page given the table file name.
    return tablePage(*table, toCore(tableFileName()));
}

void MainWindow::saveTablePage()
{
    const auto page = tablePageNow();
    if (!page)
        return;
    FileDialogSettings settings =
        dataFileDialog(this, {QStringLiteral("Web ページ (.html)"), QStringLiteral("*.html")}, m_platform);
    settings.types = {settings.types.first()};
    settings.initialName = tableFileName() + QStringLiteral(".html");
    settings.defaultSuffix = QStringLiteral("html");
    settings.confirmOverwrite = true;
    const auto path = m_platform.saveFileDialog(settings);
    if (!path || path->isEmpty())
        return;
    // The path and the page are remembered only after a successful write, so that
    // openTableInBrowser can reuse that file.
    if (writeExport(*path, *page)) {
        m_savedPagePath = *path;
        m_savedPage = *page;
    }
}

// The saved page when it still holds the table as it is now; else the page written to a place of the
// program's own for as long as it runs.
void MainWindow::openTableInBrowser()
{
    const auto page = tablePageNow();
    if (!page)
        return;
    QString path = m_savedPagePath;
    // The saved file is reused only while it still exists and matches, byte for byte, the page
    // built now. Otherwise a copy is written into m_browserPages, replacing any earlier page of
    // the same name there.
    if (path.isEmpty() || *page != m_savedPage || !QFileInfo::exists(path)) {
        if (!m_browserPages.isValid()) {
            m_platform.stop(this, QStringLiteral("ページを置く一時フォルダを作れませんでした。"), AppTitle);
            return;
        }
        path = m_browserPages.filePath(tableFileName() + QStringLiteral(".html"));
        const auto written = writeFileAtomically(toCore(path), *page, m_fileOps, {.splitHardLinks = true});
        if (!written) {
            m_platform.stop(this,
                            QStringLiteral("「%1」を書けませんでした。\n").arg(path) + describeFileError(written.error().errorNumber),
                            AppTitle);
            return;
        }
    }
    // If no browser opens, the message gives the page's path so the user can open it by hand.
    if (!m_platform.openUrl(QUrl::fromLocalFile(path)))
        m_platform.stop(this, QStringLiteral("ブラウザを開けませんでした。\nページは次の場所にあります。\n%1").arg(path), AppTitle);
}

}  // namespace harmona
