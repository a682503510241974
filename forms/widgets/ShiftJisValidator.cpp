#include "forms/widgets/ShiftJisValidator.h"

#include "core/text/Cp932.h"

#include <QLineEdit>

#include <algorithm>

namespace harmona {

bool makeBoxText(QString& text, qsizetype from, qsizetype to)
{
    if (to < 0 || to > text.size())
        to = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const QChar ch = text.at(i);
        if (ch.isSurrogate())
            return false;  // outside the Basic Multilingual Plane, where Shift_JIS has nothing
        const char32_t held = boxCharacterFor(ch.unicode());
        if (held == 0)
            return false;
        if (held != ch.unicode())
            text[i] = QChar(static_cast<char16_t>(held));
    }
    return true;
}

void limitBoxLength(QLineEdit* box)
{
    // One character past the limit: a box cuts what would be longer than its own limit without a word,
    // so the validator is left to see the text one character too long, and refuse it with a beep.
    box->setMaxLength(static_cast<int>(MaxFieldCharacters) + 1);
}

ShiftJisValidator::ShiftJisValidator(std::function<void()> onRefused, QObject* parent)
    : QValidator(parent), m_onRefused(std::move(onRefused))
{
}

QValidator::State ShiftJisValidator::validate(QString& input, int&) const
{
    // The part that differs from the last accepted text; the rest was looked at then.
    const qsizetype shorter = std::min(input.size(), m_lastAccepted.size());
    qsizetype prefix = 0;
    while (prefix < shorter && input.at(prefix) == m_lastAccepted.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           input.at(input.size() - 1 - suffix) == m_lastAccepted.at(m_lastAccepted.size() - 1 - suffix))
        ++suffix;
    // A one-line box takes no control character either: a pasted tab or line end would be a field the
    // eye cannot see, or a race name written across two lines.
    const auto changed = QStringView(input).sliced(prefix, input.size() - suffix - prefix);
    const bool control = std::any_of(changed.begin(), changed.end(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (!control && input.size() <= static_cast<qsizetype>(MaxFieldCharacters) &&
        makeBoxText(input, prefix, input.size() - suffix)) {
        m_lastAccepted = input;
        return Acceptable;
    }
    if (m_onRefused)
        m_onRefused();
    return Invalid;
}

}  // namespace harmona
