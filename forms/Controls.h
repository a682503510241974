#pragma once
// Small pieces every window is built from: places in twips, labels that report a changed caption,
// picture buttons, boxes that refuse what Shift_JIS cannot hold, and the QString/UTF-8 crossing.
#include "Platform.h"

#include <QFont>
#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QValidator>

#include <functional>
#include <variant>
#include <string>

namespace harmona {

// Places are kept in twips as the windows were drawn: 15 twips to a pixel at 96 dpi.
constexpr int twips(int t) { return (t + 7) / 15; }
void place(QWidget* w, int left, int top, int width, int height);

// A control of kind W made with `args` and placed in `parent` (twips).
template <typename W, typename... Args>
W* placed(QWidget* parent, int left, int top, int width, int height, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    place(w, left, top, width, height);
    return w;
}

// A control, its name as written in code (its objectName, for tests and tools), and what it says to a
// screen reader (nothing more when empty). NAMED writes the name once.
struct NamedControl {
    QWidget* control;
    const char* objectName;
    QString accessibleName;
};
#define NAMED(control, accessible) ::harmona::NamedControl{control, #control, accessible}
void nameControls(std::initializer_list<NamedControl> controls);

// Moves the keyboard focus to the next (or previous) control of `chain` that can take it now,
// visible and enabled, going round at the end. A control holds the focus for its inner boxes (an
// editable combo box for its line edit). False when no control of the chain can take the focus.
bool moveFocusAlong(const QList<QWidget*>& chain, bool forward);

// The one crossing between the windows' QString and the core's UTF-8 std::string.
inline std::string toCore(const QString& s) { return s.toStdString(); }
inline QString fromCore(const std::string& s) { return QString::fromStdString(s); }

// The 9-point Gothic of the windows. Each window sets it on itself, so that a desktop font setting that
// arrives later (a platform theme changing the application's font) leaves the windows as drawn.
QFont windowFont();
// The font of rows `rowHeight` pixels tall whose marks ("◎" the tallest) keep a gap between them with any
// Japanese font: `font` itself when its marks fit, else the same face made smaller until they do.
QFont fontForRows(const QFont& font, int rowHeight);

// The bold 9-point Gothic of the record counters and the banner.
QFont counterFont();

// The open and save dialogs of the program's data files: its title, the given first file type, then
// text files and all files.
FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, const QString& initialFolder);

// A flag that is true for one block: it tells the change reactions what kind of change they are
// seeing. The blocks it guards never nest.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

// A caption whose every change is reported, like a text box's. It holds its QLabel inside rather than
// being one, so no call can change the caption past the report. Captions are always plain text.
class NotifyingLabel : public QWidget {
    Q_OBJECT
public:
    explicit NotifyingLabel(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);  // emits textChanged only when the caption really changes
    void setAlignment(Qt::Alignment alignment);

    // A caption in a box: the ground colour inside a one-pixel black line; `text` colours the caption
    // when it is given.
    void setBox(const QColor& ground, const QColor& text = QColor());

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
    QColor m_ground;
};

// A frame whose caption sits on its top line, a little in from the left, and does not push the line
// down: the line stays where it is without a caption.
// (The group box's own title stays empty: a style would make room for it above the line.)
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    explicit Frame(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

// A check box drawn whole in a place only 12 pixels tall: its box is 11 pixels square.
class SmallCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit SmallCheckBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button that shows a picture instead of a caption; the face's text names it for screen readers.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QIcon& face, const QString& accessibleName, QWidget* parent = nullptr);

protected:
    // A face fills the button, so the keyboard focus is drawn plainly round it.
    void paintEvent(QPaintEvent* event) override;
};

// A control that shows one text the program binds to a field: a box, a combo box's text or a label.
using BoundControl = std::variant<QLineEdit*, QComboBox*, NotifyingLabel*>;
QString shownText(const BoundControl& control);
void showText(const BoundControl& control, const QString& text);
// `changed` hears every change of the shown text, typed, chosen from a list or set by the program.
void onTextChange(const BoundControl& control, QObject* context, std::function<void(const QString&)> changed);

// Puts in characters [from, to) of `text` what a box holds for them: the look-alike the file keeps in
// place of a character it would give back as another. False when one of them cannot be held at all.
bool makeBoxText(QString& text, qsizetype from = 0, qsizetype to = -1);

// Every box of the program stops at the longest field its files hold.
void limitBoxLength(QLineEdit* box);

// Keeps a box to what its file will give back: an edit that would put in a character Shift_JIS cannot
// hold, or make the text longer than a field may be, is refused with a beep; a character the file would
// give back as another is replaced at once by the look-alike it keeps. Only the part of the text that
// differs from what was last accepted is looked at, so a key costs the same in a full box.
class ShiftJisValidator : public QValidator {
    Q_OBJECT
public:
    ShiftJisValidator(std::function<void()> onRefused, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> m_onRefused;
    mutable QString m_lastAccepted;  // every character of it was looked at; shared parts need no look
};

}  // namespace harmona
