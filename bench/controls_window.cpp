// A point of comparison for the start-up figures: the main window's first frame without the program. The
// same kinds and numbers of controls in the same places' sizes, in the same style, palette and fonts, with
// a menu bar of the same four menus and buttons with pictures of the same sizes, and nothing else: no
// record, no handler, no file. What the program costs beyond this is its own; this beyond the lean window
// is what the window must show.
#include "app/Startup.h"
#include "forms/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    harmona::setUpApplication(app);
    QMainWindow window;
    for (const char* title : {"ファイル(&F)", "表(&T)", "成績(&R)", "ヘルプ(&H)"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    auto* face = new QWidget;
    face->setFixedSize(506, 455);
    window.setCentralWidget(face);

    // The four captioned frames and the seven frames inside them.
    const QRect frames[] = {{8, 4, 322, 40}, {8, 52, 322, 240}, {8, 300, 180, 75}, {196, 300, 134, 75}};
    for (const QRect& r : frames) {
        auto* box = new QGroupBox(QStringLiteral("出走表作成"), face);
        box->setGeometry(r);
    }
    for (int i = 0; i < 7; ++i) {
        auto* frame = new QFrame(face);
        frame->setFrameShape(QFrame::Box);
        frame->setGeometry(16 + i * 44, 14, 40, 24);
    }
    // Thirty-nine labels, eight of them bold value labels.
    for (int i = 0; i < 39; ++i) {
        auto* label = new QLabel(i < 18 ? QString::number(i + 1) : QStringLiteral("馬名"), face);
        if (i >= 31)
            label->setFont(harmona::counterFont());
        label->setGeometry(i < 18 ? 340 : 14 + (i % 3) * 100, i < 18 ? 8 + i * 24 : 60 + (i - 18) * 10, 40, 16);
    }
    // Thirty boxes: eighteen slots, eight in the editor, four in the combo boxes.
    for (int i = 0; i < 18; ++i)
        (new QLineEdit(face))->setGeometry(360, 8 + i * 24, 140, 20);
    for (int i = 0; i < 8; ++i)
        (new QLineEdit(face))->setGeometry(50 + (i % 2) * 140, 70 + (i / 2) * 24, 130, 20);
    const QStringList weights = {"48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58"};
    for (int i = 0; i < 4; ++i) {
        auto* combo = new QComboBox(face);
        combo->addItems(weights);
        combo->setCurrentIndex(-1);
        combo->setLineEdit(new QLineEdit(combo));
        combo->setGeometry(200, 130 + i * 24, 80, 20);
    }
    // The five mark lists, the record scroll bar and the check box.
    for (int i = 0; i < 5; ++i) {
        auto* list = new QListWidget(face);
        list->addItems({"◎", "○", "▲", "△", "－"});
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setGeometry(30 + i * 48, 230, 25, 64);
    }
    (new QScrollBar(Qt::Vertical, face))->setGeometry(290, 130, 17, 60);
    (new QCheckBox(QStringLiteral("All --"), face))->setGeometry(30, 296, 60, 16);
    // Two text buttons and thirteen picture buttons.
    for (int i = 0; i < 2; ++i)
        (new QPushButton(QStringLiteral("登録"), face))->setGeometry(280, 200 + i * 30, 40, 22);
    QPixmap picture(80, 24);
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    for (int i = 0; i < 13; ++i) {
        auto* button = new QPushButton(face);
        button->setIcon(QIcon(picture));
        button->setIconSize(i < 6 ? QSize(80, 24) : i < 9 ? QSize(40, 24) : QSize(20, 19));
        button->setGeometry(i < 6 ? 16 + (i % 2) * 86 : 200 + (i % 3) * 44, i < 6 ? 310 + (i / 2) * 24 : 10 + i * 20, 84, 26);
    }
    window.show();
    return app.exec();
}
