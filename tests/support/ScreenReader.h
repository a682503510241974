#pragma once
// What a screen reader does to a window: it presses a button through the button's accessible action
// (AT-SPI's doAction), which reaches the button whatever covers it, a modal box included.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace harmona::testing_support {

// Presses the button as a screen reader does, then runs the events for a moment in a loop of their own,
// as a modal box does while it waits: the press lands (Qt animates it) and whatever it causes happens,
// a window's deferred deletion included.
inline void pressAsScreenReader(QAbstractButton* button)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(face && face->actionInterface());
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QEventLoop boxWaiting;
    QTimer::singleShot(400, &boxWaiting, &QEventLoop::quit);
    boxWaiting.exec();
}

}  // namespace harmona::testing_support
