#pragma once
class QApplication;

namespace harmona {

// Style, colours, fonts and Qt's own Japanese texts, shared by the program and the window tests.
void setUpApplication(QApplication& app);

}  // namespace harmona
