// Places, sizes and captions of the runner window Form1's controls, and its
// menu bar, in twips from the top-left corner of the client area (the
// area below the menu bar).
#pragma once

#include <array>
#include <string_view>

#include "qtcommon/window_table.h"
#include "runner/quiz_session.h"

namespace examdesk::layout {

using qtcommon::layout::Control;
using qtcommon::layout::ToPixels;
using qtcommon::layout::TwipsPerPixel;
using MenuRow = qtcommon::layout::MenuRow<QuizSession>;

inline constexpr const char* WindowCaption = "Тест";

inline constexpr int ClientWidth = 8130;
inline constexpr int ClientHeight = 4905;

// Text1(k), the question (k = 0) and answers 1 to 4, with their design texts.
inline constexpr std::array<Control, 5> TextBoxes{{
    {"Text1(0)", {120, 120, 3855, 615}, "Text1"},
    {"Text1(1)", {120, 1680, 3855, 615}, "Text1"},
    {"Text1(2)", {120, 2520, 3855, 615}, "Text1"},
    {"Text1(3)", {120, 3360, 3855, 615}, "Text1"},
    {"Text1(4)", {120, 4200, 3855, 615}, "Text1"},
}};

// Option1(k) and Check1(k) share a place beside Text1(k + 1).
inline constexpr std::array<Control, 4> Options{{
    {"Option1(0)", {4080, 1680, 255, 495}, "Option1"},
    {"Option1(1)", {4080, 2520, 255, 495}, "Option1"},
    {"Option1(2)", {4080, 3360, 255, 495}, "Option1"},
    {"Option1(3)", {4080, 4200, 255, 495}, "Option1"},
}};

inline constexpr std::array<Control, 4> Checks{{
    {"Check1(0)", {4080, 1680, 495, 615}, ""},
    {"Check1(1)", {4080, 2520, 495, 615}, ""},
    {"Check1(2)", {4080, 3360, 495, 615}, ""},
    {"Check1(3)", {4080, 4200, 495, 615}, ""},
}};

inline constexpr Control SubmitButton{"Command1", {5160, 4080, 1935, 615}, "Command1"};

// Text2 to Text4, in the order of ResultBox: the counts and the share.
inline constexpr std::array<Control, 3> ResultBoxes{{
    {"Text2", {5400, 600, 2415, 375}, "Text2"},
    {"Text3", {5400, 1560, 2415, 495}, "Text3"},
    {"Text4", {4800, 2400, 3255, 495}, ""},
}};

// The menu bar: two items at its top level, without shortcut keys.
inline constexpr MenuRow MenuBar[] = {
    {"Open", "Открыть", {}, &QuizSession::OpenTest},
    {"Exit", "Выход", {}, &QuizSession::ExitRunner},
};

// A control of this window by its name; a name no row has does not compile.
consteval const char* Named(std::string_view name) {
    return qtcommon::layout::NameIn({TextBoxes, Options, Checks, {&SubmitButton, 1}, ResultBoxes},
                                    name);
}

// Focus moves through the shown controls in this order.
inline constexpr std::array TabOrder{
    Named("Text1(0)"),   Named("Text1(1)"),   Named("Text1(2)"),   Named("Text1(3)"),
    Named("Text1(4)"),   Named("Option1(0)"), Named("Command1"),   Named("Text2"),
    Named("Text3"),      Named("Text4"),      Named("Check1(0)"),  Named("Check1(1)"),
    Named("Check1(2)"),  Named("Check1(3)"),  Named("Option1(1)"), Named("Option1(2)"),
    Named("Option1(3)"),
};

}  // namespace examdesk::layout
