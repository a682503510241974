#include "app/AppInfo.h"
#include "app/Startup.h"
#include "core/RecoverySession.h"
#include "forms/MainWindow.h"
#include "forms/Messages.h"
#include "forms/RecoveryOffer.h"
#include "forms/Texts.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before anything of the desktop is touched, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("harmona %s\n", harmona::app::Version);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: harmona [--version | --help]\n"
                        "\n"
                        "ハルモナ: prepares the race card (出走表) and the results table (結果表) of a horse race\n"
                        "as HTML table files. It opens its main window; it takes no other command line.\n"
                        "\n"
                        "  --version  print the name and version, then exit\n"
                        "  --help     print this help, then exit\n"
                        "\n"
                        "Table files are written into the documents folder's ハルモナ folder, or into the folder of\n"
                        "the last file chosen in one of its file dialogs.\n");
            return 0;
        }
    }
    harmona::preferX11OnWayland();
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    // The icon of every window, from the pictures drawn at build time.
    QIcon icon;
    for (int size : harmona::app::WindowIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(harmona::app::Id)),
                     QSize(size, size));
    QApplication::setWindowIcon(icon);
    harmona::QtPlatform platform;
    // Before anything else: a place for this copy's recovery file, and the work another copy left unsaved.
    const QString recoveryFolder = harmona::stateFolder();
    auto recovery = harmona::RecoverySession::open(recoveryFolder.toStdString());
    harmona::MainWindow mainWindow(platform, harmona::systemFileOps(), recovery ? recovery->get() : nullptr);
    if (recovery)
        harmona::offerLeftBehindWork(platform, **recovery, mainWindow);
    mainWindow.showAtStart();
    if (!recovery)
        platform.stop(&mainWindow,
                      QStringLiteral("作業を守る復元ファイルを置けません（%1）。\n異常終了すると、保存していない作業は失われます。")
                          .arg(recoveryFolder.isEmpty() ? QStringLiteral("ホームフォルダが見つかりません")
                                                        : QStringLiteral("フォルダ「%1」: %2")
                                                              .arg(recoveryFolder, harmona::describeFileError(recovery.error()))),
                      harmona::AppTitle);
    return app.exec();
}
