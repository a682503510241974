#pragma once
// What differs between the desktops the program runs on, beside what Qt hides: where the user's folders
// are, and how the program meets the window system. DesktopLinux.cpp and DesktopWindows.cpp, one of which
// the build takes.
#include <QString>

namespace harmona {

// The user's home folder; empty when there is none (a service account, a broken environment).
QString homeFolder();

// The user's state folder for the program, where the recovery files are kept: on Linux
// $XDG_STATE_HOME/harmona, by default ~/.local/state/harmona; on Windows %LOCALAPPDATA%\harmona. Empty
// without a home folder.
QString stateFolder();

// In a Wayland session, the program runs through XWayland unless the user chose a platform
// (QT_QPA_PLATFORM): there it can place its windows and keep the runner list window above the others,
// which Wayland lets no program do. Quietly, before Qt looks for a platform. On Windows, nothing.
void preferX11OnWayland();

}  // namespace harmona
