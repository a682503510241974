#pragma once
// A caption whose every change is reported, like a text box's. It holds its QLabel inside rather than
// being one, so no call can change the caption past the report. Captions are always plain text.
// Assistive technology reads it as static text named by the value it shows, with what it is (its
// accessible description) beside.
#include <QColor>
#include <QWidget>

class QLabel;

namespace harmona {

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

    // As large as its caption, for a window that lays it out.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
    QColor m_ground;
};

}  // namespace harmona
