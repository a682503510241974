/*
 * Answers --version and --help straight from the arguments and exits; any other run makes the Qt
 * application, gives it the program's style and texts, and stays in the main window's event loop
 * until the program ends.
 */
#include "core/AppInfo.h"
#include "app/Startup.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before anything of the desktop is touched, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        // Arguments are checked in order, so whichever flag comes first wins; any other argument
        // is ignored and the window opens.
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
    // Called before the QApplication exists, as Qt picks its platform plugin when one is made.
    harmona::preferX11OnWayland();
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    // The event loop's exit code becomes the program's exit status.
    return harmona::runProgram(app);
}
