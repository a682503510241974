#pragma once
// The paste window a window has open, as tests and tools reach it.
#include "forms/paste/PasteWindow.h"

namespace harmona::testing_support {

// The paste window shown over `owner`; nullptr when none is.
inline PasteWindow* shownPasteWindow(const QWidget& owner)
{
    for (PasteWindow* w : owner.findChildren<PasteWindow*>()) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

}  // namespace harmona::testing_support
