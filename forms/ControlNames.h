#pragma once
// What each control of each window is called outside the code: its objectName, by which tests and tools
// find it (the name it had in the program's first design), and what it says to a screen reader. The
// one table of them is in ControlNames.cpp, a row for each control beside the member that holds it.
#include <QList>
#include <QString>

#include <span>
#include <string_view>

class QObject;
class QWidget;

namespace harmona {

struct ControlName {
    std::string_view window;          // the class of the window that holds the control
    std::string_view role;            // the member of that class that holds it
    int index;                        // its place in that member's array; -1 for a member of its own
    std::string_view objectName;      // what tests and tools find it by
    std::string_view accessibleName;  // what a screen reader says it is (for a label that shows a value:
                                      // what the value is); empty when its own text says it
};

// Every row of the table.
std::span<const ControlName> controlNames();

// The row of a control; nullptr when the table has none.
const ControlName* findControlName(std::string_view window, std::string_view role, int index = -1);

// A member that holds a control, or an array of them, as the window names it: the member's name beside
// the control(s). ROLE(member) writes it, so the role is always the member's own name.
struct ControlRole {
    std::string_view role;
    QList<QObject*> controls;  // one, or the array's in order (a menu's action is named as a control is)
    bool isArray = false;
};
#define ROLE(member) ::harmona::ControlRole{#member, ::harmona::controlList(member), ::harmona::isControlArray(member)}

template <typename W>
QList<QObject*> controlList(W* control) { return {control}; }
template <typename Array>
QList<QObject*> controlList(const Array& controls) { return QList<QObject*>(controls.begin(), controls.end()); }
template <typename W>
constexpr bool isControlArray(W*) { return false; }
template <typename Array>
constexpr bool isControlArray(const Array&) { return true; }

// Gives the window and each control its objectName and accessible name from the table. A control that
// the table lacks stops the program at once: a member renamed in code must be renamed in the table too.
void nameControls(QWidget* window, std::string_view windowClass, std::initializer_list<ControlRole> controls);

}  // namespace harmona
