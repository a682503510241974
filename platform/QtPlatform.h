/*
 * Declares the Qt-backed Platform, which overrides each dialog, clipboard, window and folder
 * service with real widgets and system calls. Both file dialog overrides go through the private
 * fileDialog, whose save flag picks the accept mode.
 */
#pragma once
// The desktop as Qt gives it.
#include "platform/Desktop.h"
#include "platform/Platform.h"

namespace harmona {

class QtPlatform : public Platform {
public:
    MessageAnswer message(QWidget* owner, const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText, QValidator* validator = nullptr) override;
    std::optional<QString> openFileDialog(const FileDialogSettings& settings) override;
    std::optional<QString> saveFileDialog(const FileDialogSettings& settings) override;
    void beep() override;
    Expected<QString, FolderError> programDirectory() override;
    void setTopMost(QWidget* window, bool topMost) override;
    bool openUrl(const QUrl& url) override;
    void setClipboard(const QString& html, const QString& text) override;
    ClipboardContent clipboard() override;
    void about(QWidget* owner, const QString& title, const QString& text) override;
    void quit() override;

private:
    // The save flag chooses AcceptSave over AcceptOpen; everything else is shared.
    std::optional<QString> fileDialog(const FileDialogSettings& settings, bool save);
};

}  // namespace harmona
