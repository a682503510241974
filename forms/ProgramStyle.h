#pragma once
// The windows' style: Fusion, with the menu bar's overflow arrows drawn rather than read from Qt's
// pictures. Qt's pictures are PNG files, and the first of them read at start would load every image
// plugin for an arrow that a menu bar of this window never shows.
#include <QProxyStyle>

namespace harmona {

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace harmona
