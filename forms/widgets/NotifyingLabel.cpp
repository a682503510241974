/*
 * Wraps a QLabel in a widget that reports each caption change through its own signal and a
 * NameChanged accessibility event, and can paint a filled box with a black line behind the
 * caption. setBox reserves a one-pixel margin, and the inner label is laid over the contents rect
 * there and on each resize, so the line shows round it. A factory installed at the first
 * construction gives assistive tools a childless interface named by the current caption.
 */
#include "forms/widgets/NotifyingLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPainter>

namespace harmona {
namespace {

// What assistive technology meets in a value label: static text whose name is the value it shows (even
// when empty), with what it is as the description; the inner QLabel is not a child of its own.
class NotifyingLabelAccessible : public QAccessibleWidget {
public:
    explicit NotifyingLabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<NotifyingLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    // Reporting no children keeps the inner QLabel from being read a second time.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* notifyingLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(NotifyingLabel::staticMetaObject.className()) && object && object->isWidgetType())
        return new NotifyingLabelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

NotifyingLabel::NotifyingLabel(QWidget* parent) : QWidget(parent), m_label(new QLabel(this))
{
    // The factory is installed once per process, when the first label is built; later labels only
    // read the static.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(notifyingLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_label->setTextFormat(Qt::PlainText);
}

QString NotifyingLabel::text() const
{
    return m_label->text();
}

void NotifyingLabel::setText(const QString& text)
{
    if (text == m_label->text())
        return;
    m_label->setText(text);
    // The size hints follow the caption, so a window that lays this out is told to ask again.
    updateGeometry();
    QAccessibleEvent changed(this, QAccessible::NameChanged);  // a screen reader reads the new value
    QAccessible::updateAccessibility(&changed);
    emit textChanged(text);
}

void NotifyingLabel::setAlignment(Qt::Alignment alignment)
{
    m_label->setAlignment(alignment);
}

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

QSize NotifyingLabel::sizeHint() const
{
    return m_label->sizeHint().grownBy(contentsMargins());
}

QSize NotifyingLabel::minimumSizeHint() const
{
    return m_label->minimumSizeHint().grownBy(contentsMargins());
}

void NotifyingLabel::paintEvent(QPaintEvent*)
{
    if (!m_ground.isValid())
        return;
    QPainter p(this);
    p.fillRect(rect(), m_ground);
    p.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel past the right and bottom edges;
    // shrinking by one keeps the line inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void NotifyingLabel::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(contentsRect());
}

}  // namespace harmona
