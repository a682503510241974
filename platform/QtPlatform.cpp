/*
 * Implements the Platform services with real Qt widgets and system calls. Each message, input,
 * file or about box is built on the stack and handed to keepAboveTopmostWindows, which puts it in
 * the stay-on-top band when a topmost window is shown. It then goes through makeRoomForTitle and
 * runs modally with exec while an OpenBox guard, built from this platform and the box, is alive.
 * Both file dialog entry points share one private builder that differs only in accept mode. The
 * rest finds or creates the program's folder under the documents location, switches a window's
 * stay-on-top flag without losing its place, and reads or writes the clipboard as HTML plus plain
 * text.
 */
#include "platform/QtPlatform.h"

#include "core/files/FileSystem.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMimeData>
#include <QUrl>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <cerrno>
#include <limits>
#include <filesystem>

namespace harmona {

// An Ok-only box always reports Ok, however it was closed. For Yes/No, the default button follows
// the buttons choice and Escape maps to No. Only a click on Yes gives Yes, since the clicked
// button is compared with the Yes button alone, so closing the box any other way gives No.
MessageAnswer QtPlatform::message(QWidget* owner, const QString& text, const QString& title,
                                  MessageButtons buttons, MessageIcon icon)
{
    QMessageBox box(owner);
    keepAboveTopmostWindows(&box);
    box.setWindowTitle(title);
    // Plain text makes characters that look like markup show literally instead of being rendered.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    makeRoomForTitle(&box);
    // The guard is made only after the box is fully set up, and it lives until exec has returned
    // and the function ends.
    const OpenBox open(*this, &box);
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return MessageAnswer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(buttons == MessageButtons::YesNoDefaultYes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageAnswer::Yes : MessageAnswer::No;
}

// Cancelling gives nullopt; accepting gives the edited text, which may be empty. Without a
// validator, the line edit keeps Qt's own length limit.
std::optional<QString> QtPlatform::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& defaultText, QValidator* validator)
{
    QInputDialog dialog(owner);
    keepAboveTopmostWindows(&dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    makeRoomForTitle(&dialog);
    if (validator) {
        // The validator goes on the first QLineEdit child of the dialog; if none is found, the
        // text is returned unchecked.
        if (auto* box = dialog.findChild<QLineEdit*>()) {
            box->setValidator(validator);
            // The box's own limit would cut a long paste without a word; the validator judges the length.
            box->setMaxLength(std::numeric_limits<int>::max());
        }
    }
    const OpenBox open(*this, &dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// Each type becomes a filter of the form description, space, pattern in brackets, and the first
// one is preselected: description Text with pattern *.txt gives "Text (*.txt)". AnyFile accepts a
// name whether or not the file exists, in both modes. Cancelling, an empty selection, or an empty
// first path all give nullopt.
std::optional<QString> QtPlatform::fileDialog(const FileDialogSettings& settings, bool save)
{
    const QFileDialog::AcceptMode mode = save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
    QFileDialog dialog(settings.owner, settings.title, settings.initialFolder);
    keepAboveTopmostWindows(&dialog);
    // Qt draws the dialog itself instead of asking the system for one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The list shows the descriptions alone; the pattern travels in the last brackets.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!settings.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& type : settings.types)
        filters << type.description + QStringLiteral(" (") + type.pattern + QLatin1Char(')');
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    // Qt appends the default suffix when the chosen name has none.
    if (!settings.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(settings.defaultSuffix);
    if (!settings.initialName.isEmpty())
        dialog.selectFile(settings.initialName);
    const OpenBox open(*this, &dialog);
    // Only the first selected file is used.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPlatform::openFileDialog(const FileDialogSettings& settings)
{
    return fileDialog(settings, false);
}

std::optional<QString> QtPlatform::saveFileDialog(const FileDialogSettings& settings)
{
    return fileDialog(settings, true);
}

void QtPlatform::beep()
{
    QApplication::beep();
}

// Fails with noHome when the home folder is empty, is not a folder, or resolves to the root.
// Otherwise it targets a fixed subfolder of the documents location, checks that nothing but a
// folder stands on its path, and creates any missing levels. It returns the folder's path on
// success.
Expected<QString, FolderError> QtPlatform::programDirectory()
{
    // Without a home folder the documents folder would be one at the root of the file system.
    const QString home = homeFolder();
    if (home.isEmpty() || !QFileInfo(home).isDir() || QDir(QFileInfo(home).canonicalFilePath()).isRoot())
        return failure(FolderError{FolderError::Why::noHome, {}, 0, {}});

    // A folder the user sees and that nothing deletes: not the build tree, not a hidden folder.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // If Qt reports no documents location, the folder goes directly under home.
    if (documents.isEmpty())
        documents = home;
    const QString folder = documents + QStringLiteral("/ハルモナ");

    // The nearest part of the path that is there must be a folder: a file in its place says so.
    for (QFileInfo part(folder); !part.filePath().isEmpty(); part = QFileInfo(part.path())) {
        if (part.exists() || part.isSymLink()) {
            if (!part.isDir())
                return failure(FolderError{FolderError::Why::fileInTheWay, folder, 0, part.filePath()});
            break;
        }
        // At the top of an absolute path, path() equals filePath(), so the walk stops here instead
        // of looping on the root.
        if (part.path() == part.filePath())
            break;
    }
    std::error_code ec;
    // Every missing level is made. Failure arrives as an error code, not an exception, and its
    // number goes into cannotMake.
    std::filesystem::create_directories(fsPath(folder.toStdString()), ec);
    if (ec)
        return failure(FolderError{FolderError::Why::cannotMake, folder, ec.value(), {}});
    return folder;
}

// The window is shown and raised on every call, even when the flag already had the wanted value.
void QtPlatform::setTopMost(QWidget* window, bool topMost)
{
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topMost) {
        // Changing the flag hides a shown window; it comes back at the same place and size. A
        // window never shown yet keeps the place the system gives it.
        const bool wasVisible = window->isVisible();
        const QRect place = window->geometry();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (wasVisible)
            window->setGeometry(place);
    }
    window->show();
    window->raise();
}

bool QtPlatform::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

// HTML goes in only when it is non-empty, so a plain copy offers no empty HTML format; the text is
// always set.
void QtPlatform::setClipboard(const QString& html, const QString& text)
{
    auto* data = new QMimeData;
    if (!html.isEmpty())
        data->setHtml(html);
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
}

// A format that is missing comes back as an empty string, and no mime data at all gives both parts
// empty.
Platform::ClipboardContent QtPlatform::clipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    return {data->hasHtml() ? data->html() : QString(), data->hasText() ? data->text() : QString()};
}

void QtPlatform::about(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(owner);
    keepAboveTopmostWindows(&box);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // The application's window icon, drawn at 64 by 64, takes the place of a standard icon.
    box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    box.setStandardButtons(QMessageBox::Ok);
    makeRoomForTitle(&box);
    const OpenBox open(*this, &box);
    box.exec();
}

// Asks the event loop to end with code 0. The call returns at once, and the program stops once
// control goes back to the loop.
void QtPlatform::quit()
{
    QCoreApplication::exit(0);
}

}  // namespace harmona
