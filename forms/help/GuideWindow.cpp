#include "forms/help/GuideWindow.h"

#include "forms/ControlNames.h"
#include "forms/Fonts.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>

namespace harmona {

GuideWindow::GuideWindow(QWidget* owner) : ToolWindow(owner)
{
    setWindowTitle(QStringLiteral("使い方 - ハルモナ"));
    setFont(windowFont());
    resize(560, 640);
    guideView = new QTextBrowser(this);
    guideView->setOpenExternalLinks(false);
    QFile guide(QStringLiteral(":/guide/guide.html"));
    if (guide.open(QIODevice::ReadOnly))
        guideView->setHtml(QString::fromUtf8(guide.readAll()));
    setCentralWidget(guideView);  // a main window of its own: a screen reader names it as a window
    nameControls(this, "GuideWindow", {ROLE(guideView)});
}


}  // namespace harmona
