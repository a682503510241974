// From the table to the web page: the preview, the table on the clipboard, a picture of it, a UTF-8 page
// and the browser. Each starts from the very text CHANGE would write now, and writes nothing without an
// action of the user.
#include "core/files/FileIO.h"
#include "core/files/FileName.h"
#include "core/text/Cp932.h"
#include "core/race/TableFile.h"
#include "core/publish/TableHtml.h"
#include "forms/CoreText.h"
#include "forms/main/MainWindow.h"
#include "forms/Messages.h"
#include "forms/publish/PreviewWindow.h"
#include "forms/publish/TableExport.h"
#include "forms/Texts.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace harmona {

std::optional<QString> MainWindow::tableText() const
{
    const auto text = m_desk.race().tableText();
    if (!text)
        return std::nullopt;
    return fromCore(*text);
}

QString MainWindow::tableFileName() const
{
    return fromCore(m_desk.race().tableFileName());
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
    if (!m_preview || m_preview->isHidden())
        return;
    const auto text = tableText();
    if (!text) {
        m_preview->showTable({}, PreviewWindow::FileState::noTable);
        return;
    }
    const auto bytes = toCp932(toCore(*text));
    // A name CHANGE refuses has no file.
    const auto name = fileNameFrom(m_desk.race().tableFileName(), "", UnfitName::refuse);
    std::string onDisk;
    bool present = false;
    if (FileSource file(name ? toCore(QDir(tableFolder()).filePath(fromCore(*name))) : std::string()); file.isOpen()) {
        present = true;
        char chunk[4096];
        while (const auto n = file.read(chunk, sizeof chunk)) {
            if (*n == 0)
                break;
            onDisk.append(chunk, *n);
        }
    }
    const auto state = !present                         ? PreviewWindow::FileState::notWritten
                       : bytes && onDisk == *bytes      ? PreviewWindow::FileState::written
                                                        : PreviewWindow::FileState::changedSince;
    m_preview->showTable(*text, state);
}

// The table as CHANGE would write it now, read back; nullopt outside the table modes.
std::optional<HtmlTable> MainWindow::tableNow() const
{
    const auto text = tableText();
    if (!text)
        return std::nullopt;
    auto table = parseTableText(toCore(*text));
    if (!table)
        return std::nullopt;  // the program's own text always reads back
    return std::move(*table);
}

void MainWindow::copyTable()
{
    if (const auto table = tableNow())
        copyTableToClipboard(m_platform, *table);
}

void MainWindow::saveTablePicture()
{
    if (const auto table = tableNow())
        saveTablePictureAs(this, m_platform, m_fileOps, *table, tableFileName());
}

std::optional<std::string> MainWindow::tablePageNow()
{
    const auto table = tableNow();
    if (!table)
        return std::nullopt;
    return tablePage(*table, toCore(tableFileName()));
}

void MainWindow::saveTablePage()
{
    const auto page = tablePageNow();
    if (!page)
        return;
    if (const auto path = saveTablePageAs(this, m_platform, m_fileOps, *page, tableFileName())) {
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
    if (path.isEmpty() || *page != m_savedPage || !QFileInfo::exists(path)) {
        if (!m_browserPages)
            m_browserPages = std::make_unique<QTemporaryDir>();
        if (!m_browserPages->isValid()) {
            m_platform.stop(this, pageFolderNotMadeMessage(), AppTitle);
            return;
        }
        // The race name as a name in the program's own folder, never a path out of it.
        path = m_browserPages->filePath(fromCore(*fileNameFrom(m_desk.race().tableFileName(), ".html", UnfitName::replace)));
        const auto written = writeFileAtomically(toCore(path), *page, m_fileOps, {.splitHardLinks = true});
        if (!written) {
            m_platform.stop(this, browserPageNotWrittenMessage(path, written.error()), AppTitle);
            return;
        }
    }
    if (!m_platform.openUrl(QUrl::fromLocalFile(path)))
        m_platform.stop(this, pageNotOpenedMessage(path), AppTitle);
}

}  // namespace harmona
