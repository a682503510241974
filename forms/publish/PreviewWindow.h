#pragma once
// 表示: the table being built, rendered as a browser shows it, beside the main window. It follows every
// change of the race, never takes the focus from the editor, and says whether the file on disk still
// holds what it shows.
#include "forms/widgets/ToolWindow.h"

#include <QRect>

class QLabel;
class QTextBrowser;

namespace harmona {

class PreviewWindow : public ToolWindow {
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget* owner);

    // Whether the table file on disk holds what the preview shows.
    enum class FileState { noTable, notWritten, written, changedSince };
    // Shows the text of a table file (its HTML as CHANGE writes it), or nothing outside the table modes.
    void showTable(const QString& tableText, FileState state);
    // Shows the window: beside `owner` the first time, where the user left it afterwards.
    void showBesideOwner();

protected:
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* page;
    QTextBrowser* tableView;
    QLabel* fileState;
    QString m_shown;
    QRect m_place;  // where the user left it
    bool m_givingFocusBack = false;  // just shown: a window system that activates it anyway is undone
};

}  // namespace harmona
