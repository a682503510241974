#pragma once
#include "platform/Desktop.h"

#include <functional>

class QApplication;
class QIcon;
class QPalette;

namespace harmona {

class MainWindow;

// Style, colours, fonts and Qt's own Japanese texts, shared by the program and the window tests.
void setUpApplication(QApplication& app);

// The program's colours on the system's palette: the classic light grey, and a chosen item shown the same
// whether its list has the focus or not (Windows greys a list's choice out to near white without it).
QPalette programPalette(QPalette system);

// The icon of the program's windows, at every size they are shown at.
QIcon programWindowIcon();

// The program's start after the application is made: the windows' icon, the recovery session and the
// work another copy left unsaved, the main window shown; then the event loop until the program ends.
// `shown` hears of the main window once it is shown (the start-up profile quits there).
int runProgram(QApplication& app, const std::function<void(MainWindow&)>& shown = {});

}  // namespace harmona
