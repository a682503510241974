#pragma once
// The whole state of a window as a list of lines, one a control: every child widget of the window (not
// of the windows it owns) with what it shows, whether it is shown and whether it is enabled, and every
// action of its menus with whether it is enabled. Two windows that show the same give the same lines.
#include "forms/widgets/CaptionFrame.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace harmona::testing_support {

// The lines of `after` that differ from `before`, as "- before" and "+ after"; empty when none do.
inline QString stateDifferences(const QStringList& before, const QStringList& after)
{
    QString out;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString b = i < before.size() ? before[i] : QString();
        const QString a = i < after.size() ? after[i] : QString();
        if (a != b)
            out += QStringLiteral("\n- ") + b + QStringLiteral("\n+ ") + a;
    }
    return out;
}

// A control's name: its objectName, or for a part of a control without one (a combo box's box, a list's
// scroll bar) the parent's name, its class and its place among its siblings of that class.
inline QString controlKey(const QWidget* w)
{
    const QString name = w->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))  // Qt's own names are not unique
        return name;
    const QWidget* parent = w->parentWidget();
    int place = 0;
    if (parent) {
        for (const QObject* sibling : parent->children()) {
            if (sibling == w)
                break;
            if (sibling->metaObject() == w->metaObject())
                ++place;
        }
    }
    return (parent ? controlKey(parent) : QString()) + QLatin1Char('/') +
           (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name) + QLatin1Char('#') +
           QString::number(place);
}

inline QString shownValue(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return QStringLiteral("text=") + box->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return QStringLiteral("currentText=") + combo->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("text=") + button->text() +
               (button->isCheckable() ? QStringLiteral(" checked=%1").arg(button->isChecked()) : QString());
    if (const auto* label = qobject_cast<const NotifyingLabel*>(w))
        return QStringLiteral("text=") + label->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return QStringLiteral("text=") + label->text();
    if (const auto* frame = qobject_cast<const CaptionFrame*>(w))
        return QStringLiteral("caption=") + frame->caption();
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        QStringList selected;
        for (const QListWidgetItem* item : list->selectedItems())
            selected << QString::number(list->row(item));
        return QStringLiteral("currentRow=%1 selected=%2").arg(list->currentRow()).arg(selected.join(QLatin1Char(',')));
    }
    if (const auto* bar = qobject_cast<const QScrollBar*>(w))
        return QStringLiteral("value=%1").arg(bar->value());
    return {};
}

inline QStringList windowState(const QWidget& window)
{
    QStringList lines;
    lines << QStringLiteral("window visible=%1 enabled=%2 title=%3")
                 .arg(window.isVisible())
                 .arg(window.isEnabled())
                 .arg(window.windowTitle());
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (w->window() != &window)
            continue;  // a window of its own (a dialog, a menu's popup)
        lines << QStringLiteral("%1 %2 visible=%3 hidden=%4 enabled=%5 %6")
                     .arg(controlKey(w), QString::fromLatin1(w->metaObject()->className()))
                     .arg(w->isVisible())
                     .arg(w->isHidden())
                     .arg(w->isEnabled())
                     .arg(shownValue(w));
    }
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions())
            lines << QStringLiteral("menu %1 enabled=%2").arg(action->text()).arg(action->isEnabled());
    }
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            lines << QStringLiteral("action %1 (%2) enabled=%3 visible=%4")
                         .arg(action->objectName(), action->text())
                         .arg(action->isEnabled())
                         .arg(action->isVisible());
        }
    }
    return lines;
}

}  // namespace harmona::testing_support
