// Places and sizes of Form1 and its controls, in twips (15 twips a pixel),
// from the top-left corner of the client area below the menu bar.
#pragma once

#include <QRect>
#include <QSize>

namespace examdesk::layout {

inline constexpr int TwipsPerPixel = 15;

constexpr int Pixels(int twips) { return twips / TwipsPerPixel; }
constexpr QRect Twips(int left, int top, int width, int height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

inline constexpr QSize ClientArea(Pixels(8130), Pixels(4905));

// Text1(k): the question (k = 0) and answers 1 to 4.
inline constexpr QRect TextBoxes[] = {
    Twips(120, 120, 3855, 615),  Twips(120, 1680, 3855, 615), Twips(120, 2520, 3855, 615),
    Twips(120, 3360, 3855, 615), Twips(120, 4200, 3855, 615),
};
// Option1(k) and Check1(k) share a place beside Text1(k + 1).
inline constexpr QRect OptionButtons[] = {
    Twips(4080, 1680, 255, 495),
    Twips(4080, 2520, 255, 495),
    Twips(4080, 3360, 255, 495),
    Twips(4080, 4200, 255, 495),
};
inline constexpr QRect CheckBoxes[] = {
    Twips(4080, 1680, 495, 615),
    Twips(4080, 2520, 495, 615),
    Twips(4080, 3360, 495, 615),
    Twips(4080, 4200, 495, 615),
};
inline constexpr QRect SubmitButton = Twips(5160, 4080, 1935, 615);
inline constexpr QRect RightCountBox = Twips(5400, 600, 2415, 375);
inline constexpr QRect WrongCountBox = Twips(5400, 1560, 2415, 495);
inline constexpr QRect ShareBox = Twips(4800, 2400, 3255, 495);

}  // namespace examdesk::layout
