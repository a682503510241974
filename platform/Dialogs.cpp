#include "platform/Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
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

int widthForTitle(const QWidget* dialog)
{
    // Title bars draw in a bold face of about the program's size; the buttons and margins of a title
    // bar take some 130 pixels more.
    QFont font = dialog->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    constexpr int titleBarExtras = 130;
    return QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + titleBarExtras;
}

void makeRoomForTitle(QWidget* dialog)
{
    const int width = widthForTitle(dialog);
    // A message box sets its own fixed size from its layout, so the room goes into the layout.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                          1, grid->columnCount());
        return;
    }
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), width));
}

}  // namespace harmona
