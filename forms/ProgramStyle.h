#pragma once
// The windows' style: Fusion, with the menu bar's overflow arrows drawn and the frames' picture built in
// rather than read from Qt's pictures. Qt's pictures are PNG files, and the first of them read at start
// loads every image plugin the system has.
#include <QColor>
#include <QPixmap>
#include <QProxyStyle>

namespace harmona {

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    static constexpr int FrameBorder = 6;  // the border of Fusion's frame picture, in its pixels
    void loadFrame() const;
    mutable QPixmap m_frame;        // Fusion's frame picture, made at the first frame drawn
    mutable QColor m_frameInside;  // the one shade inside it, when it is one shade
};

}  // namespace harmona
