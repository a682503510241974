#pragma once
// A scripted desktop, for the window tests and the demonstration: dialogs answer from queues that
// the script fills, and everything shown is recorded. No real dialog ever opens.
#include "platform/Platform.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace harmona {

struct ShownMessage {
    QString text;
    QString title;
    MessageButtons buttons;
    MessageIcon icon;
};

class ScriptedPlatform : public Platform {
public:
    // Called for a dialog that the script did not expect; it then answers No or Cancel.
    std::function<void(const QString& what)> onUnexpected;

    // The script.
    void answerMessage(MessageAnswer a) { m_messageAnswers.push_back(a); }
    void answerInput(std::optional<QString> text) { m_inputAnswers.emplace_back(text.has_value(), text.value_or(QString())); }
    void answerOpen(std::optional<QString> path) { m_openAnswers.emplace_back(path.has_value(), path.value_or(QString())); }
    void answerSave(std::optional<QString> path) { m_saveAnswers.emplace_back(path.has_value(), path.value_or(QString())); }
    bool scriptUsedUp() const;
    // Done while the next box is up, before it is answered, as a user (or a screen reader) may act on the
    // windows beneath a real one; the box then stays up until the action and the events it causes end.
    void whileNextBoxIsUp(std::function<void()> action) { m_whileBoxIsUp = std::move(action); }

    // What happened, in order: "beep", "message:<text>", "input:<prompt>", "open", "save", "quit",
    // "topmost:<0|1>", "url:<url>", "clipboard", "about:<title>".
    QStringList events;
    std::vector<ShownMessage> messages;
    std::vector<FileDialogSettings> openDialogs;
    std::vector<FileDialogSettings> saveDialogs;
    std::vector<QString> inputTitles;
    int beeps = 0;
    bool quitCalled = false;
    QStringList openedUrls;
    bool urlsOpen = true;  // false: the desktop opens nothing
    QString clipboardHtml, clipboardText;
    QString aboutText;
    QString programDir = QStringLiteral("/nonexistent/program");
    int programDirFailure = 0;  // an error number, to play a program folder that cannot be made

    MessageAnswer message(QWidget* owner, const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& defaultText, QValidator* validator = nullptr) override;
    std::optional<QString> openFileDialog(const FileDialogSettings& settings) override;
    std::optional<QString> saveFileDialog(const FileDialogSettings& settings) override;
    void beep() override;
    Expected<QString, FolderError> programDirectory() override
    {
        if (programDirFailure != 0)
            return failure(FolderError{FolderError::Why::cannotMake, programDir, programDirFailure, {}});
        return programDir;
    }
    void setTopMost(QWidget* window, bool topMost) override;
    bool openUrl(const QUrl& url) override;
    void setClipboard(const QString& html, const QString& text) override;
    // What a paste finds: clipboardHtml and clipboardText as a test put them there.
    ClipboardContent clipboard() override { return {clipboardHtml, clipboardText}; }
    void about(QWidget* owner, const QString& title, const QString& text) override;
    void quit() override;

private:
    void unexpected(const QString& what);
    void boxUp();
    std::optional<QString> fileDialog(const QString& kind, const FileDialogSettings& settings,
                                      std::vector<FileDialogSettings>& shown,
                                      std::deque<std::pair<bool, QString>>& answers);

    std::deque<MessageAnswer> m_messageAnswers;
    std::deque<std::pair<bool, QString>> m_inputAnswers;
    std::deque<std::pair<bool, QString>> m_openAnswers;
    std::deque<std::pair<bool, QString>> m_saveAnswers;
    std::function<void()> m_whileBoxIsUp;
};

}  // namespace harmona
