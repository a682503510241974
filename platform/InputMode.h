#pragma once
// Japanese input-method mode of a text or combo box. Input methods (fcitx5, ibus) ask the focused box
// whether it takes their text at all, and nothing else through Qt: so an "off" box answers that it
// does not, and a katakana box turns the hiragana of what is committed into katakana itself. Windows'
// IME is told the mode itself as well (hiragana, katakana, or closed for half-width letters and digits).
class QWidget;

namespace harmona {

enum class InputMode { Katakana, Hiragana, Off };

void applyInputMode(QWidget* box, InputMode mode);

// The system's own part, which applyInputMode() calls for the box that takes the text: on Linux nothing
// (the input methods hear only whether a box takes their text), on Windows the IME set to the box's mode
// each time the box gets the focus (InputModeLinux.cpp, InputModeWindows.cpp).
void followInputModeOnFocus(QWidget* box, InputMode mode);

}  // namespace harmona
