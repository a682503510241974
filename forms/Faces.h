#pragma once
// The pictures of the picture buttons and the program's icon, drawn in code.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace harmona::faces {

// 80 × 24: the face text on a grey plate with chequered top and bottom bevels; dark grey kanji,
// or yellow capitals for "CHANGE".
QPixmap largeFace(const QString& text, bool yellowCapitals = false);

// 40 × 24: yellow italic letters of a runner-count button ("ps", "98", "SS").
QPixmap runnerCountFace(const QString& text);

// 20 × 19 tool icons on a transparent ground.
QPixmap openFolder();   // an open folder with an arrow
QPixmap floppyDisk();
QPixmap binoculars();
QPixmap blankSheet();

QIcon programIcon();

}  // namespace harmona::faces
