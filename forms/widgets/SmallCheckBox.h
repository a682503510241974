#pragma once
// A check box drawn whole in a place only 12 pixels tall: its box is 11 pixels square.
#include <QCheckBox>

namespace harmona {

class SmallCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit SmallCheckBox(const QString& text, QWidget* parent = nullptr) : QCheckBox(text, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace harmona
