#pragma once
#include <functional>

class QApplication;
class QIcon;

namespace harmona {

class MainWindow;

// Style, colours, fonts and Qt's own Japanese texts, shared by the program and the window tests.
void setUpApplication(QApplication& app);

// In a Wayland session, the program runs through XWayland unless the user chose a platform
// (QT_QPA_PLATFORM): there it can place its windows and keep the runner list window above the others,
// which Wayland lets no program do. Quietly, before Qt looks for a platform.
void preferX11OnWayland();

// The icon of the program's windows, at every size they are shown at.
QIcon programWindowIcon();

// The program's start after the application is made: the windows' icon, the recovery session and the
// work another copy left unsaved, the main window shown; then the event loop until the program ends.
// `shown` hears of the main window once it is shown (the start-up profile quits there).
int runProgram(QApplication& app, const std::function<void(MainWindow&)>& shown = {});

}  // namespace harmona
