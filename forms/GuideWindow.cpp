/*
 * A top-level window that shows the guide HTML, built into the program, in a text browser that
 * fills the whole window. Esc closes the window.
 */
#include "forms/GuideWindow.h"

#include "forms/ControlNames.h"
#include "forms/Fonts.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace harmona {

GuideWindow::GuideWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle(QStringLiteral("使い方 - ハルモナ"));
    setFont(windowFont());
    resize(560, 640);
    guideView = new QTextBrowser(this);
    // Clicked links to outside pages are not handed to the desktop's browser.
    guideView->setOpenExternalLinks(false);
    QFile guide(QStringLiteral(":/guide/guide.html"));
    // If the resource cannot be opened, the browser stays empty and no message is shown.
    if (guide.open(QIODevice::ReadOnly))
        guideView->setHtml(QString::fromUtf8(guide.readAll()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(guideView);
    nameControls(this, "GuideWindow", {ROLE(guideView)});
}

void GuideWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace harmona
