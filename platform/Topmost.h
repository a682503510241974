#pragma once
// Windows that stand in the topmost band, and the program's own boxes that must stand above them.
class QWidget;

namespace harmona {

// True when one of the program's windows is shown and kept above all others.
bool topmostWindowShown();

// A box or dialog about to be shown: when a topmost window is shown, it joins the topmost band too,
// so that it never opens hidden under that window.
void keepAboveTopmostWindows(QWidget* dialog);

}  // namespace harmona
