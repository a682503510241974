#pragma once
// The pictures of the picture buttons and the program's icon, drawn in code.
#include <QIcon>
#include <QPainter>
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

// The program's icon: a green disc ringed in gold with a white 馬. The window's icon, the installed
// theme icons and the scalable picture are all drawn by these.
void drawProgramIcon(QPainter& p, int size);
QString programIconSvg(int size);
QIcon programIcon();

}  // namespace harmona::faces
