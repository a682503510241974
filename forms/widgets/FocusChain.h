#pragma once
// The order Tab takes through a window.
#include <QList>

class QWidget;

namespace harmona {

// Moves the keyboard focus to the next (or previous) control of `chain` that can take it now, visible
// and enabled, going round at the end. A control holds the focus for its inner boxes (an editable combo
// box for its line edit). False when no control of the chain can take the focus.
bool moveFocusAlong(const QList<QWidget*>& chain, bool forward);

}  // namespace harmona
