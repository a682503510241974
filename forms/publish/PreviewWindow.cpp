#include "forms/publish/PreviewWindow.h"

#include "forms/ControlNames.h"
#include "forms/Fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace harmona {

PreviewWindow::PreviewWindow(QWidget* owner) : ToolWindow(owner)
{
    setWindowTitle(QStringLiteral("表示 - ハルモナ"));
    setFont(windowFont());
    // Shown, and brought up to date, while the user types in the editor: it never takes the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    tableView = new QTextBrowser(this);
    tableView->setFocusPolicy(Qt::ClickFocus);
    tableView->setOpenLinks(false);
    QPalette white = tableView->palette();
    white.setColor(QPalette::Base, Qt::white);
    tableView->setPalette(white);
    fileState = new QLabel(this);
    fileState->setTextFormat(Qt::PlainText);
    fileState->setContentsMargins(4, 2, 4, 2);
    // A main window of its own, so that a screen reader names it as a window (a frame), not a pane.
    page = new QWidget(this);
    setCentralWidget(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tableView);
    layout->addWidget(fileState);
    resize(720, 480);
    nameControls(this, "PreviewWindow", {ROLE(page), ROLE(tableView), ROLE(fileState)});
}

void PreviewWindow::showTable(const QString& tableText, FileState state)
{
    if (tableText != m_shown) {
        // Kept where the reader was, as a page that reloads keeps its place.
        const int across = tableView->horizontalScrollBar()->value(), down = tableView->verticalScrollBar()->value();
        tableView->setHtml(tableText.isEmpty() ? QStringLiteral("<p>出走表作成・結果表作成のときに、作っている表をここに表示します。</p>")
                                               : tableText);
        tableView->horizontalScrollBar()->setValue(across);
        tableView->verticalScrollBar()->setValue(down);
        m_shown = tableText;
    }
    switch (state) {
    case FileState::noTable: fileState->clear(); break;
    case FileState::notWritten: fileState->setText(QStringLiteral("表のファイルはまだ書き出していません。")); break;
    case FileState::written: fileState->setText(QStringLiteral("表のファイルは、この表のとおりに書き出してあります。")); break;
    case FileState::changedSince:
        fileState->setText(QStringLiteral("書き出した後で表が変わりました。CHANGE で書き出し直せます。"));
        break;
    }
}

void PreviewWindow::showBesideOwner()
{
    if (m_place.isValid()) {
        setGeometry(m_place);
    } else if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        move(frame.right() + 8, frame.top());
    }
    // Shown without taking the focus; a window system that activates a new window all the same gives the
    // activation back to the window the user was typing in.
    m_givingFocusBack = true;
    QTimer::singleShot(500, this, [this] { m_givingFocusBack = false; });
    show();
}

bool PreviewWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_givingFocusBack && parentWidget()) {
        m_givingFocusBack = false;
        parentWidget()->activateWindow();
    }
    return ToolWindow::event(event);
}


void PreviewWindow::hideEvent(QHideEvent* event)
{
    m_place = geometry();
    ToolWindow::hideEvent(event);
}

}  // namespace harmona
