#pragma once
// 使い方: a short guide to a race day with the program, shipped inside it.
#include "forms/widgets/ToolWindow.h"

class QTextBrowser;

namespace harmona {

class GuideWindow : public ToolWindow {
    Q_OBJECT
public:
    explicit GuideWindow(QWidget* owner);

protected:

private:
    QTextBrowser* guideView;
};

}  // namespace harmona
