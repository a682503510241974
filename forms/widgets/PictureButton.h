#pragma once
// A button that shows a picture instead of a caption; the face's text names it for screen readers.
#include <QPushButton>

namespace harmona {

class PictureButton : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QIcon& face, const QString& accessibleName, QWidget* parent = nullptr);

protected:
    // A face fills the button, so the keyboard focus is drawn plainly round it.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace harmona
