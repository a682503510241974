#pragma once
// 使い方: a short guide to a race day with the program, shipped inside it.
#include <QWidget>

class QTextBrowser;

namespace harmona {

class GuideWindow : public QWidget {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Esc closes it

private:
    QTextBrowser* guideView;
};

}  // namespace harmona
