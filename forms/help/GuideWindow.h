#pragma once
// 使い方: a short guide to a race day with the program, shipped inside it.
#include <QMainWindow>

class QTextBrowser;

namespace harmona {

class GuideWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Esc closes it

private:
    QTextBrowser* guideView;
};

}  // namespace harmona
