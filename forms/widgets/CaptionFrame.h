#pragma once
// A frame whose caption sits on its top line, a little in from the left, and does not push the line
// down: the line stays where it is without a caption.
// (The group box's own title stays empty: a style would make room for it above the line.)
#include <QGroupBox>

namespace harmona {

class CaptionFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit CaptionFrame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    explicit CaptionFrame(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

}  // namespace harmona
