#pragma once
// A window of its own beside the main window (the preview, the guide, the scoreboard, the payouts): Esc
// closes it, as it closes a dialog.
#include <QMainWindow>

namespace harmona {

class ToolWindow : public QMainWindow {
public:
    using QMainWindow::QMainWindow;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace harmona
