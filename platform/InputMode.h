#pragma once
// Japanese input-method mode of a text or combo box: the mode input starts in when the box gets the
// focus. Qt has no standard hint for kana modes, so they travel as a property that an input-method
// plug-in may read; "off" disables the input method for the box.
class QWidget;

namespace harmona {

enum class InputMode { Katakana, Hiragana, Off };

void applyInputMode(QWidget* box, InputMode mode);

// The mode a box carries, for tests and screen readers; nullptr-safe.
const char* inputModeName(const QWidget* box);

}  // namespace harmona
