#pragma once
// The pictures of the picture buttons and the program's icon, drawn in code. The build draws every face
// of the windows (at one and at two device pixels a pixel) and the windows' icon in advance, into
// pictures built into the program, so that starting needs no drawing; a face at any other pixel ratio is
// drawn when it is first shown.
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <span>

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

// The file of built-in pictures (":/faces/pictures.bin"): every window face at both pixel ratios and the
// program's icon at `iconSizes`, as premultiplied ARGB pixels behind an index.
QByteArray builtInPictures(std::span<const int> iconSizes);
// A built-in picture, or a null image when there is none of that name and size.
QImage builtInFace(const QString& name, QSize pixels);
QImage builtInIcon(int size);
// A picture of the style's, as Qt's own file holds it (ARGB, not premultiplied), built in so that drawing
// it reads no picture file; a null image when the build had none.
QImage builtInStylePicture(const QString& name);
// The style's pictures the build takes from Qt: the group box frame Fusion draws.
inline constexpr const char* StylePictures[] = {"fusion_groupbox"};
// How many faces were drawn since the program started, rather than taken from the built-in pictures.
int facesDrawn();

}  // namespace harmona::faces
