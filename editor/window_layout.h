// Places, sizes and captions of the editor window Form2's controls, and its
// menus, in twips from the top-left corner of the client area (the area
// below the menu bar).
#pragma once

#include <Qt>
#include <array>

#include "editor/editor_session.h"
#include "qtcommon/window_table.h"

namespace examforge::layout {

using qtcommon::layout::Control;
using qtcommon::layout::ToPixels;
using qtcommon::layout::TwipsPerPixel;
using MenuItem = qtcommon::layout::MenuItem<EditorSession>;

inline constexpr const char* WindowCaption = "Создание вопроса";

// The client area's size, and the place of its top-left corner on the screen.
inline constexpr int ClientWidth = 8310;
inline constexpr int ClientHeight = 4380;
inline constexpr int ClientLeftOnScreen = 5265;
inline constexpr int ClientTopOnScreen = 5130;

// Frame k + 1 lies behind Text1(k): its caption reads as the box's label.
inline constexpr std::array<Control, 5> Frames{{
    {"Frame1", {120, 0, 5055, 855}, "Ваш вопрос"},
    {"Frame2", {120, 840, 5055, 615}, "Ответ"},
    {"Frame3", {120, 1560, 5055, 615}, "Ответ"},
    {"Frame4", {120, 2280, 5055, 615}, "Ответ"},
    {"Frame5", {120, 3000, 5055, 615}, "Ответ"},
}};

inline constexpr std::array<Control, 5> TextBoxes{{
    {"Text1(0)", {120, 240, 5055, 555}, ""},
    {"Text1(1)", {120, 1080, 5055, 435}, ""},
    {"Text1(2)", {120, 1800, 5055, 435}, ""},
    {"Text1(3)", {120, 2520, 5055, 405}, ""},
    {"Text1(4)", {120, 3240, 5055, 435}, ""},
}};

inline constexpr const char* MarkCaption = "Верно";

inline constexpr std::array<Control, 4> Options{{
    {"Option1(0)", {5280, 1080, 1335, 495}, MarkCaption},
    {"Option1(1)", {5280, 1800, 1335, 495}, MarkCaption},
    {"Option1(2)", {5280, 2520, 1335, 495}, MarkCaption},
    {"Option1(3)", {5280, 3240, 1335, 495}, MarkCaption},
}};

inline constexpr std::array<Control, 4> Checks{{
    {"Check1(0)", {5280, 1080, 1455, 495}, MarkCaption},
    {"Check1(1)", {5280, 1800, 1455, 495}, MarkCaption},
    {"Check1(2)", {5280, 2520, 1455, 495}, MarkCaption},
    {"Check1(3)", {5280, 3240, 1455, 495}, MarkCaption},
}};

// The command buttons, Command1 to Command7 in this order.
inline constexpr std::array<Control, 7> Buttons{{
    {"Command1", {120, 3840, 3015, 495}, "Далее"},
    {"Command2", {120, 3840, 2655, 495}, "Ещё один вопрос"},
    {"Command3", {2760, 3840, 2655, 495}, "Готово"},
    {"Command4", {3120, 3840, 2415, 495}, "Сохранить"},
    {"Command5", {5280, 120, 1455, 495}, "Один вариант ответа"},
    {"Command6", {6720, 120, 1335, 495}, "Множество вариантов"},
    {"Command7", {5280, 600, 2775, 375}, "Реорганизовать ответы"},
}};

// The menus of the menu bar, each item with the operation it calls.
struct Menu {
    const char* name;
    const char* caption;
    std::array<MenuItem, 4> items;
};

inline constexpr std::array<Menu, 2> Menus{{
    {"Файл",
     "Файл",
     {{{"Create", "Создать", Qt::CTRL | Qt::Key_N, [](EditorSession& s) { s.NewTest(); }},
       {"Сохранить", "Сохранить(всё кроме текущего вопроса)", Qt::CTRL | Qt::Key_S,
        [](EditorSession& s) { s.SaveAllButCurrent(); }},
       {"open", "Открыть", Qt::CTRL | Qt::Key_O, [](EditorSession& s) { s.OpenSourceTest(); }},
       {"Выход", "Выход", Qt::CTRL | Qt::Key_E, [](EditorSession& s) { s.ExitEditor(); }}}}},
    {"Правильныйответ",
     "Правильный ответ",
     {{{"№1", "№1", Qt::Key_F1, [](EditorSession& s) { s.MarkAnswer(1); }},
       {"№2", "№2", Qt::Key_F2, [](EditorSession& s) { s.MarkAnswer(2); }},
       {"№3", "№3", Qt::Key_F3, [](EditorSession& s) { s.MarkAnswer(3); }},
       {"№4", "№4", Qt::Key_F4, [](EditorSession& s) { s.MarkAnswer(4); }}}}},
}};

// Focus moves through the shown controls in this order.
inline constexpr std::array<const char*, 20> TabOrder{
    "Text1(0)",   "Text1(1)",   "Text1(2)",   "Text1(3)",   "Text1(4)", "Command2", "Command3",
    "Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)", "Command1", "Command4", "Check1(0)",
    "Check1(1)",  "Check1(2)",  "Check1(3)",  "Command5",   "Command6", "Command7",
};

}  // namespace examforge::layout
