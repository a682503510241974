#pragma once
// The leanest honest window a program like this one could show: a plain widget of the main window's face
// size (506 × 455) holding one label of Japanese text in the windows' Gothic. The baseline of the
// start-up figures, and the start-up profile's point of comparison.
#include "forms/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace harmona::bench {

inline int runLeanWindow(QApplication& app, const std::function<void(QWidget&)>& shown = {})
{
    QFont::insertSubstitutions(GothicFamily, GothicSubstitutes);
    QWidget window;
    window.setFixedSize(506, 455);
    QLabel label(QStringLiteral("ハルモナ"), &window);
    label.setFont(windowFont());
    label.move(12, 12);
    window.show();
    if (shown)
        shown(window);
    return app.exec();
}

}  // namespace harmona::bench
