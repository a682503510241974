#pragma once
// The pictures of the picture buttons and the program's icon, drawn in code. A button's face is drawn
// when it is first shown, at the screen's pixel ratio.
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>

namespace harmona::faces {

// 80 × 24: the face text on a grey plate with chequered top and bottom bevels; dark grey kanji,
// or yellow capitals for "CHANGE".
QIcon largeFace(const QString& text, bool yellowCapitals = false);

// 40 × 24: yellow italic letters of a runner-count button ("ps", "98", "SS").
QIcon runnerCountFace(const QString& text);

// 20 × 19 tool icons on a transparent ground.
QIcon openFolder();   // an open folder with an arrow
QIcon floppyDisk();
QIcon binoculars();
QIcon blankSheet();

// The program's icon: a green disc ringed in gold with a white 馬. The installed theme icons, the
// scalable picture and the windows' icon (built into the program from the same pictures, so that
// starting needs no drawing) all come from these.
void drawProgramIcon(QPainter& p, int size);
QString programIconSvg(int size);

}  // namespace harmona::faces
