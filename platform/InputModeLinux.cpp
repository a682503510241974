// Linux's input methods (fcitx5, ibus) take no mode from a program: what InputMode.cpp does is all.
#include "platform/InputMode.h"

namespace harmona {

void followInputModeOnFocus(QWidget*, InputMode) {}

}  // namespace harmona
