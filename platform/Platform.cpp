#include "platform/Platform.h"

#include <QApplication>
#include <QEvent>

namespace harmona {

namespace {

// Refuses the close of every window of the program but the boxes that are up and what they opened
// themselves (a file dialog's own dialogs), while any box is up. Popups and tool tips close as always.
class CloseRefusal : public QObject {
public:
    explicit CloseRefusal(const QList<QPointer<QWidget>>& boxes) : m_boxes(boxes) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || m_boxes.isEmpty())
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
            return false;
        for (const QPointer<QWidget>& box : m_boxes) {
            for (const QWidget* w = window; w; w = w->parentWidget()) {
                if (box && w == box)
                    return false;
            }
        }
        event->ignore();
        return true;
    }

private:
    const QList<QPointer<QWidget>>& m_boxes;
};

}  // namespace

Platform::Platform() = default;

Platform::~Platform()
{
    if (m_closeRefusal && qApp)
        qApp->removeEventFilter(m_closeRefusal.get());
}

Platform::OpenBox::OpenBox(Platform& platform, QWidget* box) : m_platform(platform)
{
    if (!m_platform.m_closeRefusal && qApp) {
        m_platform.m_closeRefusal = std::make_unique<CloseRefusal>(m_platform.m_openBoxes);
        qApp->installEventFilter(m_platform.m_closeRefusal.get());
    }
    m_platform.m_openBoxes.append(box);
}

Platform::OpenBox::~OpenBox()
{
    m_platform.m_openBoxes.removeLast();
}

}  // namespace harmona
