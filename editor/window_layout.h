// Places, sizes and captions of the editor window Form2's controls, and its
// menus, in twips from the top-left corner of the client area (the area
// below the menu bar).
#pragma once

#include <Qt>
#include <array>
#include <string_view>

#include "editor/editor_session.h"
#include "qtcommon/window_table.h"

namespace examforge::layout {

using qtcommon::layout::Control;
using qtcommon::layout::ToPixels;
using qtcommon::layout::TwipsPerPixel;
using MenuRow = qtcommon::layout::MenuRow<EditorSession>;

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

// The items of the menus "Файл" and "Правильный ответ", each with its
// shortcut and the operation it calls.
inline constexpr MenuRow FileMenu[] = {
    {"Create", "Создать", Qt::CTRL | Qt::Key_N, &EditorSession::NewTest},
    {"Сохранить", "Сохранить(всё кроме текущего вопроса)", Qt::CTRL | Qt::Key_S,
     &EditorSession::SaveAllButCurrent},
    {"open", "Открыть", Qt::CTRL | Qt::Key_O, &EditorSession::OpenSourceTest},
    {"Выход", "Выход", Qt::CTRL | Qt::Key_E, &EditorSession::ExitEditor},
};

inline constexpr MenuRow AnswerMenu[] = {
    {"№1", "№1", Qt::Key_F1, {&EditorSession::MarkAnswer, 1}},
    {"№2", "№2", Qt::Key_F2, {&EditorSession::MarkAnswer, 2}},
    {"№3", "№3", Qt::Key_F3, {&EditorSession::MarkAnswer, 3}},
    {"№4", "№4", Qt::Key_F4, {&EditorSession::MarkAnswer, 4}},
};

// The menu bar, its two menus.
inline constexpr MenuRow MenuBar[] = {
    {"Файл", "Файл", FileMenu},
    {"Правильныйответ", "Правильный ответ", AnswerMenu},
};

// A control of this window by its name; a name no row has does not compile.
consteval const char* Named(std::string_view name) {
    return qtcommon::layout::NameIn({Frames, TextBoxes, Options, Checks, Buttons}, name);
}

// Focus moves through the shown controls in this order.
inline constexpr std::array TabOrder{
    Named("Text1(0)"),   Named("Text1(1)"),   Named("Text1(2)"),   Named("Text1(3)"),
    Named("Text1(4)"),   Named("Command2"),   Named("Command3"),   Named("Option1(0)"),
    Named("Option1(1)"), Named("Option1(2)"), Named("Option1(3)"), Named("Command1"),
    Named("Command4"),   Named("Check1(0)"),  Named("Check1(1)"),  Named("Check1(2)"),
    Named("Check1(3)"),  Named("Command5"),   Named("Command6"),   Named("Command7"),
};

}  // namespace examforge::layout
