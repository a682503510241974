/*
 * Scans the visible top-level widgets for the stay-on-top flag and, when one has it, sets the same
 * flag on a dialog before it is shown.
 */
#include "Topmost.h"

#include <QApplication>
#include <QWidget>

namespace harmona {

bool topmostWindowShown()
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    }
    return false;
}

void keepAboveTopmostWindows(QWidget* dialog)
{
    if (topmostWindowShown())
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace harmona
