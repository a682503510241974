#include "forms/widgets/EditorBinding.h"

#include "forms/widgets/NotifyingLabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace harmona {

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
                showComboText(c, text);
            else
                c->setText(text);
        },
        control);
}

void showComboText(QComboBox* combo, const QString& text)
{
    combo->setEditText(text);  // heard as any change of the text
    const int item = combo->findText(text);
    if (combo->currentIndex() == item)
        return;
    // Only the place moves: the text stays, and nobody hears a change that did not happen.
    const QSignalBlocker quietCombo(combo);
    const QSignalBlocker quietBox(combo->lineEdit());
    combo->setCurrentIndex(item);
    combo->lineEdit()->setText(text);
}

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

}  // namespace harmona
