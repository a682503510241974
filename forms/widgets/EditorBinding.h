#pragma once
// A control that shows one text the program binds to a field: a box, a combo box's text or a label.
#include <QString>

#include <functional>
#include <variant>

class QComboBox;
class QLineEdit;
class QObject;

namespace harmona {

class NotifyingLabel;

using BoundControl = std::variant<QLineEdit*, QComboBox*, NotifyingLabel*>;

QString shownText(const BoundControl& control);
void showText(const BoundControl& control, const QString& text);
// A combo box's text set by the program; its place in the list follows, so the arrow keys step on
// from what is shown, never from an earlier choice the text no longer says.
void showComboText(QComboBox* combo, const QString& text);
// `changed` hears every change of the shown text, typed, chosen from a list or set by the program.
void onTextChange(const BoundControl& control, QObject* context, std::function<void(const QString&)> changed);

}  // namespace harmona
