#pragma once
// Boxes hold only what their file gives back: no character Shift_JIS cannot hold, a look-alike the file
// keeps for a character it would give back as another, and no more than the longest field.
#include <QValidator>

#include <functional>

class QLineEdit;

namespace harmona {

// Puts in characters [from, to) of `text` what a box holds for them: the look-alike the file keeps in
// place of a character it would give back as another. False when one of them cannot be held at all.
bool makeBoxText(QString& text, qsizetype from = 0, qsizetype to = -1);

// Every box of the program stops at the longest field its files hold (its validator refuses more).
void limitBoxLength(QLineEdit* box);

// Keeps a one-line box to what its file will give back: an edit that would put in a character Shift_JIS
// cannot hold or a control character, or make the text longer than a field may be (a paste included),
// is refused with `onRefused` (a beep); a
// character the file would give back as another is replaced at once by the look-alike it keeps. Only the
// part of the text that differs from what was last accepted is looked at, so a key costs the same in a
// full box.
class ShiftJisValidator : public QValidator {
    Q_OBJECT
public:
    ShiftJisValidator(std::function<void()> onRefused, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> m_onRefused;
    mutable QString m_lastAccepted;  // every character of it was looked at; shared parts need no look
};

}  // namespace harmona
