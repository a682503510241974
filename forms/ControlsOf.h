#pragma once
// Reaching a window's controls from outside it, as tests and the demonstration do: by the objectName that
// the table of control names gives the member that holds it.
#include "forms/ControlNames.h"
#include "forms/widgets/NotifyingLabel.h"

#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <string_view>

namespace harmona {

// The class of a window as the table names it ("MainWindow").
inline std::string_view windowClassOf(const QWidget& window)
{
    std::string_view name = window.metaObject()->className();
    if (const auto colons = name.rfind("::"); colons != std::string_view::npos)
        name.remove_prefix(colons + 2);
    return name;
}

// The control that the member `role` (element `index` of an array) of `window` holds. A role the table
// does not know, or a control not found, is a mistake in the script: it throws.
template <typename W = QWidget>
W* control(const QWidget& window, std::string_view role, int index = -1)
{
    const std::string_view windowClass = windowClassOf(window);
    const ControlName* row = findControlName(windowClass, role, index);
    if (!row)
        throw std::logic_error("the table names no control " + std::string(windowClass) + "::" + std::string(role) +
                               (index >= 0 ? "[" + std::to_string(index) + "]" : std::string()));
    const QString objectName = QString::fromUtf8(row->objectName.data(), static_cast<qsizetype>(row->objectName.size()));
    for (W* w : window.findChildren<W*>(objectName)) {
        if (w->window() == &window)
            return w;
    }
    throw std::logic_error("no control " + objectName.toStdString() + " of that kind in " + std::string(windowClass));
}

// The controls of one window, by the members that hold them: ControlsOf(window).edit("horseNameEdit").
class ControlsOf {
public:
    explicit ControlsOf(const QWidget& window) : m_window(window) {}

    template <typename W = QWidget>
    W* get(std::string_view role, int index = -1) const { return control<W>(m_window, role, index); }
    QLineEdit* edit(std::string_view role, int index = -1) const { return get<QLineEdit>(role, index); }
    QComboBox* combo(std::string_view role) const { return get<QComboBox>(role); }
    QPushButton* button(std::string_view role) const { return get<QPushButton>(role); }
    QCheckBox* check(std::string_view role) const { return get<QCheckBox>(role); }
    QListWidget* list(std::string_view role, int index = -1) const { return get<QListWidget>(role, index); }
    QScrollBar* scrollBar(std::string_view role) const { return get<QScrollBar>(role); }
    QLabel* caption(std::string_view role, int index = -1) const { return get<QLabel>(role, index); }
    NotifyingLabel* label(std::string_view role, int index = -1) const { return get<NotifyingLabel>(role, index); }

private:
    const QWidget& m_window;
};

}  // namespace harmona
