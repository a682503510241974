/*
 * Supplies the building blocks the windows share: placing widgets in twips, naming controls from
 * given strings, moving focus along a chain, the window and counter fonts, settings for the
 * data-file dialog, and a few small widgets. NotifyingLabel wraps an inner QLabel. It sends a
 * NameChanged accessibility event and a textChanged signal only when its text really changes. The
 * first one built installs a factory that presents it as static text named by its value. The
 * BoundControl helpers read, write and watch text in the same way for line edits, combo boxes and
 * NotifyingLabels. ShiftJisValidator checks only the edited span of the text, through makeBoxText
 * and the length limit, and reports a refusal through its callback.
 */
#include "Controls.h"

#include "Texts.h"

#include "Cp932.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace harmona {

// Each of the four values goes through twips before setGeometry, so callers give position and size
// in the same units.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// Unlike the table-driven overload, this one takes each name from the caller. The objectName is
// read as Latin-1, so it should be plain ASCII.
void nameControls(std::initializer_list<NamedControl> controls)
{
    for (const NamedControl& c : controls) {
        c.control->setObjectName(QLatin1String(c.objectName));
        if (c.accessibleName.isEmpty())
            continue;
        // A label that shows a value is read by its value; what it is goes into the description.
        if (auto* label = qobject_cast<NotifyingLabel*>(c.control))
            label->setAccessibleDescription(c.accessibleName);
        else
            c.control->setAccessibleName(c.accessibleName);
    }
}

// Moves focus to the next or previous entry in chain that is visible, enabled and takes Tab focus,
// wrapping round the ends. It returns false when the chain is empty or no entry qualifies. The
// current place is the first entry that is the window's focus widget or contains it, so focus
// inside a composite widget counts as being on that widget.
bool moveFocusAlong(const QList<QWidget*>& chain, bool forward)
{
    if (chain.isEmpty())
        return false;
    const QWidget* focused = chain.first()->window()->focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (focused && (chain[i] == focused || chain[i]->isAncestorOf(focused))) {
            current = i;
            break;
        }
    }
    const qsizetype n = chain.size();
    for (qsizetype step = 1; step <= n; ++step) {
        // With four entries and current 3, going forward one step gives ((3+1)%4+4)%4 = 0. Going
        // back from 0 gives ((0-1)%4+4)%4 = 3; the +n undoes C++'s negative remainder. With no
        // current place, forward tries 0, 1, … and back tries n-1, n-2, …. Step n lands on current
        // itself, so the focused entry is tried last.
        const qsizetype at = current < 0 ? (forward ? step - 1 : n - step)
                                         : ((current + (forward ? step : -step)) % n + n) % n;
        QWidget* candidate = chain[at];
        // TabFocus is a bit within focusPolicy, so StrongFocus and WheelFocus pass too. A widget
        // that takes focus only by click is skipped.
        if (candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

QFont windowFont()
{
    QFont f(GothicFamily);
    f.setPointSize(9);
    return f;
}

// Shrinks the font one pixel at a time until the tight height of ◎ fits in rowHeight minus 2. It
// stops at 6 pixels even if the glyph still does not fit. Example: rowHeight 16 allows 14. If any
// shrinking happens, the result is sized in pixels; if none is needed, the font comes back
// unchanged.
QFont fontForRows(const QFont& font, int rowHeight)
{
    const int most = rowHeight - 2;  // a pixel's gap above and below
    QFont f = font;
    int pixels = QFontInfo(f).pixelSize();
    while (pixels > 6 && QFontMetrics(f).tightBoundingRect(QStringLiteral("◎")).height() > most)
        f.setPixelSize(--pixels);
    return f;
}

QFont counterFont()
{
    QFont f = windowFont();
    f.setBold(true);
    return f;
}

// The given type comes first in the list, followed by text files and then all files.
FileDialogSettings dataFileDialog(QWidget* owner, const FileType& firstType, const QString& initialFolder)
{
    FileDialogSettings s;
    s.owner = owner;
    s.title = FileDialogTitle;
    s.types = {firstType,
               {QStringLiteral("テキスト形式 (.txt)"), QStringLiteral("*.txt")},
               {QStringLiteral("すべての形式 (*.*)"), QStringLiteral("*.*")}};
    s.initialFolder = initialFolder;
    return s;
}

namespace {

// What assistive technology meets in a value label: static text whose name is the value it shows (even
// when empty), with what it is as the description; the inner QLabel is not a child of its own.
class NotifyingLabelAccessible : public QAccessibleWidget {
public:
    explicit NotifyingLabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    // The Name is the label's current text, read afresh on each query, so after setText's
    // NameChanged event the new value is what gets read. Every other text, including the
    // description, comes from QAccessibleWidget.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<NotifyingLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    // Reporting no children keeps the inner QLabel from being read a second time beside this
    // interface.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// Returning nullptr for any other class leaves that class to the other installed factories and to
// Qt's defaults.
QAccessibleInterface* notifyingLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(NotifyingLabel::staticMetaObject.className()) && object && object->isWidgetType())
        return new NotifyingLabelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

NotifyingLabel::NotifyingLabel(QWidget* parent) : QWidget(parent), m_label(new QLabel(this))
{
    // A function-local static runs its initialiser once, so the factory is installed when the
    // first NotifyingLabel is built and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(notifyingLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // PlainText keeps a value that contains < or & from being read as rich text.
    m_label->setTextFormat(Qt::PlainText);
}

QString NotifyingLabel::text() const
{
    return m_label->text();
}

void NotifyingLabel::setText(const QString& text)
{
    // Setting the same text returns early with no event and no signal, so listeners to textChanged
    // see only real changes.
    if (text == m_label->text())
        return;
    m_label->setText(text);
    QAccessibleEvent changed(this, QAccessible::NameChanged);  // a screen reader reads the new value
    QAccessible::updateAccessibility(&changed);
    emit textChanged(text);
}

void NotifyingLabel::setAlignment(Qt::Alignment alignment)
{
    m_label->setAlignment(alignment);
}

// The 1-pixel margins leave room for the border that paintEvent draws, and the inner label is
// refitted at once to the smaller contents rect. An invalid text colour leaves the palette alone.
// A valid one is set for the Active and Inactive groups only, so a disabled label keeps its
// Disabled colour.
void NotifyingLabel::setBox(const QColor& ground, const QColor& text)
{
    m_ground = ground;
    setContentsMargins(1, 1, 1, 1);
    m_label->setGeometry(contentsRect());
    if (text.isValid()) {
        QPalette p = palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, QPalette::WindowText, text);
        setPalette(p);
    }
}

void NotifyingLabel::paintEvent(QPaintEvent*)
{
    // Without a box ground the widget draws nothing itself; the inner QLabel still shows the text.
    if (!m_ground.isValid())
        return;
    QPainter p(this);
    p.fillRect(rect(), m_ground);
    p.setPen(Qt::black);
    // drawRect with a 1-pixel pen covers one pixel more than the rect in each direction, so the -1
    // adjustments keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void NotifyingLabel::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(contentsRect());
}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(parent)
{
    setCaption(caption);
}

// The caption is kept in m_caption, not as the group box's title, and paintEvent draws it. An
// unchanged caption skips the repaint, and the accessible name always follows the caption.
void Frame::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void Frame::paintEvent(QPaintEvent* event)
{
    QGroupBox::paintEvent(event);  // the frame as it stands without a caption
    if (m_caption.isEmpty())
        return;
    constexpr int line = 3;  // where the program's style (Fusion) draws the top line of a frame
    QPainter p(this);
    const QFontMetrics metrics(font());
    // The caption box starts 8 pixels in and is centred on the line at y = 3, clamped at 0.
    // Example: a 14-pixel font gives a top of max(0, 3-7) = 0. The box is 4 pixels wider than the
    // text, and filling it with the window colour hides the frame's line behind the caption.
    const QRect captionRect(8, std::max(0, line - metrics.height() / 2), metrics.horizontalAdvance(m_caption) + 4,
                            metrics.height());
    p.fillRect(captionRect, palette().window());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(captionRect, Qt::AlignCenter, m_caption);
}

PictureButton::PictureButton(const QIcon& face, const QString& accessibleName, QWidget* parent)
    : QPushButton(parent)
{
    setIcon(face);
    // actualSize never enlarges the icon and caps it at 256×256, so the button shows the picture
    // at its own size up to that bound.
    setIconSize(face.actualSize(QSize(256, 256)));
    setAccessibleName(accessibleName);
}

ShiftJisValidator::ShiftJisValidator(std::function<void()> onRefused, QObject* parent)
    : QValidator(parent), m_onRefused(std::move(onRefused))
{
}

// A combo box is read by currentText, which for an editable combo is its edit text; any other
// control is read by text().
QString shownText(const BoundControl& control)
{
    return std::visit(
        [](auto* c) {
            if constexpr (std::is_same_v<decltype(c), QComboBox*>)
                return c->currentText();
            else
                return c->text();
        },
        control);
}

void showText(const BoundControl& control, const QString& text)
{
    std::visit(
        [&text](auto* c) {
            if constexpr (std::is_same_v<decltype(c), QComboBox*>)
                c->setEditText(text);
            else
                c->setText(text);
        },
        control);
}

// Each connection is made with context, so it ends when context is destroyed. A control that is
// neither a line edit nor a combo box is taken as a NotifyingLabel.
void onTextChange(const BoundControl& control, QObject* context, std::function<void(const QString&)> changed)
{
    if (auto* const* box = std::get_if<QLineEdit*>(&control)) {
        QObject::connect(*box, &QLineEdit::textChanged, context, changed);
    } else if (auto* const* combo = std::get_if<QComboBox*>(&control)) {
        QComboBox* c = *combo;
        QObject::connect(c, &QComboBox::editTextChanged, context, changed);
        // A choice from the list that leaves the text as it was still counts as a change.
        QObject::connect(c, &QComboBox::activated, context, [c, changed](int) { changed(c->currentText()); });
    } else {
        QObject::connect(std::get<NotifyingLabel*>(control), &NotifyingLabel::textChanged, context, changed);
    }
}

// Checks the characters from `from` up to `to` and rewrites them in place where needed; a negative
// or too-large `to` means the end of the text. A zero from boxCharacterFor refuses the text; any
// other value that differs from the character replaces it. The loop returns false at the first
// refused character, and the characters before it stay rewritten.
bool makeBoxText(QString& text, qsizetype from, qsizetype to)
{
    if (to < 0 || to > text.size())
        to = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const QChar ch = text.at(i);
        if (ch.isSurrogate())
            return false;  // outside the Basic Multilingual Plane, where Shift_JIS has nothing
        const char32_t held = boxCharacterFor(ch.unicode());
        if (held == 0)
            return false;
        if (held != ch.unicode())
            text[i] = QChar(static_cast<char16_t>(held));
    }
    return true;
}

void limitBoxLength(QLineEdit* box)
{
    box->setMaxLength(static_cast<int>(MaxFieldCharacters));
}

// Draws the style's indicator at a fixed 11×11, centred vertically at the left edge, then the
// label after the box plus the style's label spacing. The focus rectangle goes round the label
// area only.
void SmallCheckBox::paintEvent(QPaintEvent*)
{
    constexpr int box = 11;
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect all = option.rect;
    option.rect = QRect(all.left(), all.top() + (all.height() - box) / 2, box, box);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    const int gap = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    option.rect = all.adjusted(box + gap, 0, 0, 0);
    p.drawControl(QStyle::CE_CheckBoxLabel, option);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = option.rect;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void PictureButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight), 2, Qt::SolidLine);
    p.setPen(pen);
    // The pen is 2 pixels wide and centred on the path, so insetting the rect by 1 keeps the whole
    // outline inside the button.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

// Only the span that changed goes to makeBoxText. Example: last accepted "abc", input "abXc" gives
// prefix 2 and suffix 1, which is bounded by shorter - prefix = 1 so the two never overlap; only
// the "X" at index 2 is checked. The length test comes first, so over-long input is refused
// without being rewritten. On success the input, possibly rewritten, becomes the new base. On
// refusal the callback runs and the base stays as it was.
QValidator::State ShiftJisValidator::validate(QString& input, int&) const
{
    // The part that differs from the last accepted text; the rest was looked at then.
    const qsizetype shorter = std::min(input.size(), m_lastAccepted.size());
    qsizetype prefix = 0;
    while (prefix < shorter && input.at(prefix) == m_lastAccepted.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           input.at(input.size() - 1 - suffix) == m_lastAccepted.at(m_lastAccepted.size() - 1 - suffix))
        ++suffix;
    if (input.size() <= static_cast<qsizetype>(MaxFieldCharacters) &&
        makeBoxText(input, prefix, input.size() - suffix)) {
        m_lastAccepted = input;
        return Acceptable;
    }
    if (m_onRefused)
        m_onRefused();
    return Invalid;
}

}  // namespace harmona
