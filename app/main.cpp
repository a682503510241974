#include "QtPlatform.h"
#include "Startup.h"
#include "frmUj.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    harmona::QtPlatform platform;
    harmona::frmUj mainWindow(platform);
    mainWindow.Form_Load();
    return app.exec();
}
