#pragma once
// Places are kept in twips as the windows were drawn: 1440 to an inch, 15 to a pixel at 96 dpi.
#include <QWidget>

#include <utility>

namespace harmona {

constexpr int twips(int t) { return (t + 7) / 15; }

inline void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// A control of kind W made with `args` and placed in `parent`.
template <typename W, typename... Args>
W* placed(QWidget* parent, int left, int top, int width, int height, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    place(w, left, top, width, height);
    return w;
}

}  // namespace harmona
