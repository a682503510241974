#pragma once
// Everything the windows ask of the desktop: message and input boxes, file dialogs, the beep,
// folders, the topmost band and ending the program. Tests put a scripted fake in its place.
#include "core/Expected.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QObject;
class QUrl;
class QValidator;

namespace harmona {

enum class MessageButtons { Ok, YesNoDefaultYes, YesNoDefaultNo };
enum class MessageIcon { None, Question, Stop };
enum class MessageAnswer { Ok, Yes, No };

struct FileType {
    QString description;  // as the dialog lists it, e.g. "csv形式 (.csv)"
    QString pattern;      // e.g. "*.csv"
};

// A folder that could not be made, and why.
struct FolderError {
    enum class Why {
        cannotMake,    // the system refused: `errorNumber`
        fileInTheWay,  // `fileInTheWay` is a file where a folder of the path should be
        noHome,        // there is no home folder to make it in
    };
    Why why = Why::cannotMake;
    QString folder;
    int errorNumber = 0;
    QString fileInTheWay;
};

struct FileDialogSettings {
    QWidget* owner = nullptr;
    QString title;
    QList<FileType> types;    // the first is chosen at start
    QString initialFolder;
    QString initialName;      // the name a save dialog proposes
    QString defaultSuffix;    // added to a name typed without an extension (save dialog only)
    bool confirmOverwrite = false;  // a save dialog asks before it names a file that is there
};

class Platform {
public:
    Platform();
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // True while one of the boxes below (a message, an input box, a file dialog, the About box) is up.
    bool boxIsOpen() const { return !m_openBoxes.isEmpty(); }

    virtual MessageAnswer message(QWidget* owner, const QString& text, const QString& title,
                                  MessageButtons buttons, MessageIcon icon) = 0;

    // The program's three kinds of message box.
    // A notice: OK and no icon.
    void notice(QWidget* owner, const QString& text, const QString& title)
    {
        message(owner, text, title, MessageButtons::Ok, MessageIcon::None);
    }
    // Something went wrong: OK and the stop icon.
    void stop(QWidget* owner, const QString& text, const QString& title)
    {
        message(owner, text, title, MessageButtons::Ok, MessageIcon::Stop);
    }
    // A question: Yes and No with the question icon; true for Yes.
    enum class Default { Yes, No };
    bool ask(QWidget* owner, const QString& text, const QString& title, Default answer)
    {
        return message(owner, text, title,
                       answer == Default::Yes ? MessageButtons::YesNoDefaultYes : MessageButtons::YesNoDefaultNo,
                       MessageIcon::Question) == MessageAnswer::Yes;
    }
    // The typed text, or nullopt when the box was cancelled. A validator given here judges every edit
    // of the box as it is typed.
    virtual std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& defaultText, QValidator* validator = nullptr) = 0;
    // The chosen path, or nullopt when the dialog was cancelled.
    virtual std::optional<QString> openFileDialog(const FileDialogSettings& settings) = 0;
    virtual std::optional<QString> saveFileDialog(const FileDialogSettings& settings) = 0;

    virtual void beep() = 0;

    // The program's own folder, where the table files go: the user's documents folder followed by
    // ハルモナ, made on first need; or the folder that could not be made and why.
    virtual Expected<QString, FolderError> programDirectory() = 0;

    // Keeps a window above all others (or releases it) at its place and size, and shows it.
    virtual void setTopMost(QWidget* window, bool topMost) = 0;

    // Opens a file in the desktop's browser, or a folder in its file manager: false when nothing opened it.
    virtual bool openUrl(const QUrl& url) = 0;
    // Puts the same content on the clipboard in two forms at once, as a browser's copy does: HTML and
    // plain text. Without HTML, the text alone.
    virtual void setClipboard(const QString& html, const QString& text) = 0;
    // What the clipboard holds now, as a paste reads it: its HTML (empty when it has none) and its text.
    struct ClipboardContent {
        QString html;
        QString text;
    };
    virtual ClipboardContent clipboard() = 0;
    // The usual About box: the program's name, version and copyright, and the Qt it runs on.
    virtual void about(QWidget* owner, const QString& title, const QString& text) = 0;

    // Ends the program at once: every window closes and nothing more is asked.
    virtual void quit() = 0;

protected:
    // Held by an implementation while a box is up (`box`: the box's own window, or none when the box is
    // not a window). Meanwhile no other window of the program closes, whoever asks: a screen reader
    // presses a window's buttons past a modal box, and the handler that opened the box runs on beneath it
    // and must find its window where it left it. A close asked for then is refused, not kept for later.
    class OpenBox {
    public:
        OpenBox(Platform& platform, QWidget* box);
        ~OpenBox();
        OpenBox(const OpenBox&) = delete;
        OpenBox& operator=(const OpenBox&) = delete;

    private:
        Platform& m_platform;
    };

private:
    QList<QPointer<QWidget>> m_openBoxes;
    std::unique_ptr<QObject> m_closeRefusal;  // the application's filter of close events while a box is up
};

}  // namespace harmona
