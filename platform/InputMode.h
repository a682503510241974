#pragma once
// Japanese input-method mode of a text or combo box. Input methods (fcitx5, ibus) ask the focused box
// whether it takes their text at all, and nothing else through Qt: so an "off" box answers that it
// does not, and a katakana box turns the hiragana of what is committed into katakana itself.
class QWidget;

namespace harmona {

enum class InputMode { Katakana, Hiragana, Off };

void applyInputMode(QWidget* box, InputMode mode);

}  // namespace harmona
