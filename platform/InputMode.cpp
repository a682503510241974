#include "InputMode.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace harmona {

void applyInputMode(QWidget* box, InputMode mode)
{
    const char* name = mode == InputMode::Katakana ? "katakana" : mode == InputMode::Hiragana ? "hiragana" : "off";
    QList<QWidget*> targets{box};
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        targets << combo->lineEdit();
    for (QWidget* w : targets) {
        w->setProperty("inputMode", QString::fromLatin1(name));
        w->setAttribute(Qt::WA_InputMethodEnabled, mode != InputMode::Off);
    }
}

const char* inputModeName(const QWidget* box)
{
    if (!box)
        return "";
    const QString mode = box->property("inputMode").toString();
    if (mode == QLatin1String("katakana")) return "katakana";
    if (mode == QLatin1String("hiragana")) return "hiragana";
    if (mode == QLatin1String("off")) return "off";
    return "";
}

}  // namespace harmona
