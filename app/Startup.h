#pragma once
#include "platform/Desktop.h"

#include <functional>

class QApplication;
class QIcon;

namespace harmona {

class MainWindow;

// Style, colours, fonts and Qt's own Japanese texts, shared by the program and the window tests.
void setUpApplication(QApplication& app);

// The icon of the program's windows, at every size they are shown at.
QIcon programWindowIcon();

// The program's start after the application is made: the windows' icon, the recovery session and the
// work another copy left unsaved, the main window shown; then the event loop until the program ends.
// `shown` hears of the main window once it is shown (the start-up profile quits there).
int runProgram(QApplication& app, const std::function<void(MainWindow&)>& shown = {});

}  // namespace harmona
