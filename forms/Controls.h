#pragma once
// Small pieces every window is built from: places in twips, labels that report a changed caption,
// picture buttons, boxes that refuse what Shift_JIS cannot hold, and the QString/UTF-8 crossing.
#include "Platform.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QValidator>

#include <functional>
#include <string>

namespace harmona {

// Places are kept in twips as the windows were drawn: 15 twips to a pixel at 96 dpi.
constexpr int twips(int t) { return (t + 7) / 15; }
void place(QWidget* w, int left, int top, int width, int height);
void placeAt(QWidget* w, int left, int top);  // keeps the widget's own size

// The one crossing between the windows' QString and the core's UTF-8 std::string.
inline std::string toCore(const QString& s) { return s.toStdString(); }
inline QString fromCore(const std::string& s) { return QString::fromStdString(s); }

// The bold 9-point Gothic of the record counters and the banner.
QFont counterFont();

// The open and save dialogs of the program's data files: its title, the given first file type, then
// text files and all files.
FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, const QString& initialFolder);

// A flag set for one block and restored afterwards, even when reactions nest: it tells the change
// reactions what kind of change they are seeing.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = m_old; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// A label whose caption change is reported, like a text box's. Captions are always plain text.
class NotifyingLabel : public QLabel {
    Q_OBJECT
public:
    explicit NotifyingLabel(QWidget* parent = nullptr);
    void setText(const QString& text);  // emits textChanged only when the caption really changes
signals:
    void textChanged(const QString& text);
};

// A button that shows a picture instead of a caption; the face's text names it for screen readers.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QPixmap& face, const QString& accessibleName, QWidget* parent = nullptr);
};

// Refuses an edit that would put a character Shift_JIS cannot hold into the box, with a beep.
class ShiftJisValidator : public QValidator {
    Q_OBJECT
public:
    ShiftJisValidator(std::function<void()> onRefused, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> m_onRefused;
};

}  // namespace harmona
