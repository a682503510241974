#pragma once
// How the program's own boxes and dialogs are shown: never under a topmost window, never narrower
// than their titles.
class QWidget;

namespace harmona {

// True when one of the program's windows is shown and kept above all others.
bool topmostWindowShown();

// A box or dialog about to be shown: when a topmost window is shown, it joins the topmost band too,
// so that it never opens hidden under that window.
void keepAboveTopmostWindows(QWidget* dialog);

// A box or dialog about to be shown grows wide enough for its whole title (with room for the title
// bar's buttons), so the title bar never cuts it short.
void makeRoomForTitle(QWidget* dialog);

// The width `makeRoomForTitle` gives a dialog with this title.
int widthForTitle(const QWidget* dialog);

}  // namespace harmona
