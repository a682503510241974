// Windows' IME is told each box's mode as the box gets the focus, as Japanese Windows programs do: open in
// hiragana or in katakana for names, closed (half-width letters and digits) for figures.
#include "platform/InputMode.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <windows.h>
#include <imm.h>

namespace harmona {
namespace {

void setImeMode(QWidget* box, InputMode mode)
{
    // Only a window of the system's own has an IME: not under the offscreen platform of the tests.
    if (QGuiApplication::platformName() != QLatin1String("windows") || !box->hasFocus())
        return;
    const HWND window = reinterpret_cast<HWND>(box->window()->winId());
    // A box that takes no IME text has none: Qt took the IME away from it (it answers that it takes none).
    const HIMC context = ImmGetContext(window);
    if (!context)
        return;
    if (mode == InputMode::Off) {
        ImmSetOpenStatus(context, FALSE);
    } else {
        DWORD conversion = 0, sentence = 0;
        ImmGetConversionStatus(context, &conversion, &sentence);
        // Roman or kana typing stays as the user set it; the rest is the box's.
        conversion = (conversion & IME_CMODE_ROMAN) | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE |
                     (mode == InputMode::Katakana ? IME_CMODE_KATAKANA : 0);
        ImmSetOpenStatus(context, TRUE);
        ImmSetConversionStatus(context, conversion, sentence);
    }
    ImmReleaseContext(window, context);
}

class ImeModeOnFocus : public QObject {
public:
    ImeModeOnFocus(InputMode mode, QObject* parent) : QObject(parent), m_mode(mode) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After Qt has given the IME to the box (or taken it away), which it does once the focus
            // has moved.
            QPointer<QWidget> box = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [box, mode = m_mode] {
                if (box)
                    setImeMode(box, mode);
            });
        }
        return false;
    }

private:
    InputMode m_mode;
};

}  // namespace

void followInputModeOnFocus(QWidget* box, InputMode mode)
{
    box->installEventFilter(new ImeModeOnFocus(mode, box));
}

}  // namespace harmona
