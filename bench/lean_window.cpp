// The baseline of the start-up figures (LeanWindow.h), built from the same tree with the same compiler
// and linker flags as the program.
#include "bench/LeanWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return harmona::bench::runLeanWindow(app);
}
