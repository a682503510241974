#include "platform/InputMode.h"

#include "core/text/Kana.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QWidget>

namespace harmona {
namespace {

// Sits in front of one box and keeps its input-method mode.
class InputModeFilter : public QObject {
public:
    InputModeFilter(InputMode mode, QObject* parent) : QObject(parent), m_mode(mode) {}

    bool eventFilter(QObject* box, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethodQuery && m_mode == InputMode::Off) {
            // The box answers first; then it says it takes no input-method text, which a line edit
            // would otherwise claim whatever its attributes say.
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            box->event(event);
            if (query->queries() & Qt::ImEnabled)
                query->setValue(Qt::ImEnabled, false);
            return true;
        }
        if (event->type() == QEvent::InputMethod && m_mode == InputMode::Katakana) {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString committed = input->commitString();
            const QString katakana = QString::fromStdString(toKatakana(committed.toStdString()));
            if (katakana != committed) {
                QInputMethodEvent converted(input->preeditString(), input->attributes());
                converted.setCommitString(katakana, input->replacementStart(), input->replacementLength());
                QCoreApplication::sendEvent(box, &converted);
                return true;
            }
        }
        return false;
    }

private:
    InputMode m_mode;
};

}  // namespace

void applyInputMode(QWidget* box, InputMode mode)
{
    // A combo box's text is typed into its line edit, which holds the focus for it.
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    target->setAttribute(Qt::WA_InputMethodEnabled, mode != InputMode::Off);
    if (mode != InputMode::Hiragana)
        target->installEventFilter(new InputModeFilter(mode, target));
    followInputModeOnFocus(target, mode);
}

}  // namespace harmona
