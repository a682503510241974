#pragma once
class QApplication;

namespace harmona {

// Style, colours, fonts and Qt's own Japanese texts, shared by the program and the window tests.
void setUpApplication(QApplication& app);

// In a Wayland session, the program runs through XWayland unless the user chose a platform
// (QT_QPA_PLATFORM): there it can place its windows and keep the runner list window above the others,
// which Wayland lets no program do. Quietly, before Qt looks for a platform.
void preferX11OnWayland();

}  // namespace harmona
