// The rows of the tables that lay out both windows: each control's object
// name, place and caption, and each menu item's name, caption, shortcut and
// the session operation a click on it calls. Places are in twips from the
// top-left corner of the client area (the area below the menu bar).
#pragma once

#include <QKeyCombination>
#include <QRect>

namespace qtcommon::layout {

// 15 twips make one pixel at 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

constexpr int ToPixels(int twips) { return twips / TwipsPerPixel; }

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

constexpr QRect ToPixels(TwipRect r) {
    return QRect(ToPixels(r.left), ToPixels(r.top), ToPixels(r.width), ToPixels(r.height));
}

struct Control {
    const char* name;
    TwipRect place;
    const char* caption;
};

template <typename Session>
struct MenuItem {
    const char* name;
    const char* caption;
    QKeyCombination shortcut;  // none where it is empty
    void (*operation)(Session&);
};

}  // namespace qtcommon::layout
