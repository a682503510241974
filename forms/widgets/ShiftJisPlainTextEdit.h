#pragma once
// A multi-line box that holds only what its file gives back: what is typed, composed or pasted goes
// through the same rule as the one-line boxes' validator.
#include <QPlainTextEdit>

#include <functional>
#include <optional>

namespace harmona {

class ShiftJisPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    ShiftJisPlainTextEdit(std::function<void()> onRefused, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    std::optional<QString> accepted(QString text);
    std::function<void()> m_onRefused;
};

}  // namespace harmona
