#include "app/Startup.h"

#include "core/AppInfo.h"
#include "core/recovery/RecoverySession.h"
#include "forms/Faces.h"
#include "forms/Fonts.h"
#include "forms/main/MainWindow.h"
#include "forms/ProgramStyle.h"
#include "forms/Messages.h"
#include "forms/main/RecoveryOffer.h"
#include "forms/Texts.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

namespace harmona {

void setUpApplication(QApplication& application)
{
    // The window's class (harmona) and the desktop entry's id agree, so docks show the program's icon.
    QApplication::setApplicationName(QStringLiteral("harmona"));
    QApplication::setDesktopFileName(QString::fromLatin1(app::Id));
    QApplication::setStyle(new ProgramStyle);

    QApplication::setPalette(programPalette(QApplication::palette()));

    // The windows were drawn for the Windows proportional Gothic; IPAPGothic keeps its metrics.
    QFont::insertSubstitutions(GothicFamily, GothicSubstitutes);
    QApplication::setFont(windowFont());

    // Standard buttons and dialogs speak Japanese (はい / いいえ).
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase's catalog alone: "qt_ja" would only load it again, with the catalogs of modules the program
    // does not use.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_ja"), translations))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

QPalette programPalette(QPalette palette)
{
    // Windows and buttons are the classic light grey.
    const QColor grey(0xC0, 0xC0, 0xC0);
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::Button, grey);
    palette.setColor(QPalette::Base, Qt::white);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Light, QColor(0xE0, 0xE0, 0xE0));
    // A mark chosen in a list stays as plain to see when the focus moves to the next list.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    return palette;
}

QIcon programWindowIcon()
{
    // From the pictures drawn at build time: pixels as they are, with nothing to decode and no image
    // plugin to load.
    QIcon icon;
    for (int size : app::WindowIconSizes)
        icon.addPixmap(QPixmap::fromImage(faces::builtInIcon(size)));
    return icon;
}

int runProgram(QApplication& app, const std::function<void(MainWindow&)>& shown)
{
    QApplication::setWindowIcon(programWindowIcon());
    QtPlatform platform;
    // Before anything else: a place for this copy's recovery file, and the work another copy left unsaved.
    const QString recoveryFolder = stateFolder();
    auto recovery = RecoverySession::open(recoveryFolder.toStdString());
    MainWindow mainWindow(platform, systemFileOps(), recovery ? recovery->get() : nullptr);
    if (recovery)
        offerLeftBehindWork(platform, **recovery, [&mainWindow](const WorkingState& state) { mainWindow.restoreWorkingState(state); });
    mainWindow.showAtStart();
    if (shown)
        shown(mainWindow);
    if (!recovery)
        platform.stop(&mainWindow, recoveryFolderMessage(recoveryFolder, recovery.error()), AppTitle);
    return app.exec();
}

}  // namespace harmona
