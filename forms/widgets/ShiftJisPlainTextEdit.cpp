#include "forms/widgets/ShiftJisPlainTextEdit.h"

#include "core/text/Cp932.h"
#include "forms/widgets/ShiftJisValidator.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace harmona {

ShiftJisPlainTextEdit::ShiftJisPlainTextEdit(std::function<void()> onRefused, QWidget* parent)
    : QPlainTextEdit(parent), m_onRefused(std::move(onRefused))
{
}

// The text to insert as the box will hold it, or nullopt (with the beep) when it cannot go in.
std::optional<QString> ShiftJisPlainTextEdit::accepted(QString text)
{
    const qsizetype kept = document()->characterCount() - 1 - textCursor().selectedText().size();
    if (makeBoxText(text) && kept + text.size() <= static_cast<qsizetype>(MaxFieldCharacters))
        return text;
    if (m_onRefused)
        m_onRefused();
    return std::nullopt;
}

void ShiftJisPlainTextEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter, Tab, Backspace and the other keys that edit rather than type keep their own meaning.
    if (e->text().isEmpty() || (e->text().size() == 1 && e->text().at(0).category() == QChar::Other_Control)) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    if (const auto text = accepted(e->text())) {
        if (*text == e->text())
            QPlainTextEdit::keyPressEvent(e);
        else
            insertPlainText(*text);
    }
}

void ShiftJisPlainTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    if (const auto text = accepted(e->commitString())) {
        QInputMethodEvent held(e->preeditString(), e->attributes());
        held.setCommitString(*text, e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&held);
    }
}

void ShiftJisPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (const auto text = accepted(source->text()))
        insertPlainText(*text);
}

}  // namespace harmona
