// The floor under the start-up figures: the lean window's widget and label in as few lines as Qt allows,
// the font named directly, built with none of the program's flags. The lean window stays level with it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(506, 455);
    QLabel label(QStringLiteral("ハルモナ"), &window);
    label.setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    label.move(12, 12);
    window.show();
    return app.exec();
}
