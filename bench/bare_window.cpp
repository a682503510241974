// The baseline of the start-up figures: a bare Qt window holding one Japanese label, built from the
// same tree with the same compiler flags as the program.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ハルモナ"));
    label.show();
    return app.exec();
}
