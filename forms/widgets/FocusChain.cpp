/*
 * Moves the keyboard focus along a list of controls that a window gives as its Tab order, wrapping
 * at either end.
 */
#include "forms/widgets/FocusChain.h"

#include <QWidget>

namespace harmona {

bool moveFocusAlong(const QList<QWidget*>& chain, bool forward)
{
    if (chain.isEmpty())
        return false;
    const QWidget* focused = chain.first()->window()->focusWidget();
    qsizetype current = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (focused && (chain[i] == focused || chain[i]->isAncestorOf(focused))) {
            current = i;
            break;
        }
    }
    const qsizetype n = chain.size();
    for (qsizetype step = 1; step <= n; ++step) {
        // With no control of the chain holding the focus, forward starts at the first and backward
        // at the last; otherwise adding n undoes a negative remainder: n = 3, current 0, backward
        // step 1 gives ((-1 % 3) + 3) % 3 = 2. Step n comes back to the current control.
        const qsizetype at = current < 0 ? (forward ? step - 1 : n - step)
                                         : ((current + (forward ? step : -step)) % n + n) % n;
        QWidget* candidate = chain[at];
        if (candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

}  // namespace harmona
