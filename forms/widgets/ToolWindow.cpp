/*
 * Closes the window on Esc; every other key goes to QMainWindow as usual.
 */
#include "forms/widgets/ToolWindow.h"

#include <QKeyEvent>

namespace harmona {

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace harmona
