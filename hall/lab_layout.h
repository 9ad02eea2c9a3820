// The hall's menu of the lab's server and the captions of the settings
// dialog and of the live view.
#pragma once

#include "hall/lab_hall_session.h"
#include "qtcommon/window_table.h"

namespace hall::layout {

using LabMenuRow = qtcommon::layout::MenuRow<LabHallSession>;

// "Сеть": a test served over the lab network from this machine.
inline constexpr LabMenuRow LabMenu[] = {
    {"startLab", "Провести тестирование…", Qt::CTRL | Qt::Key_T, &LabHallSession::StartLab},
};

inline constexpr LabMenuRow LabMenuBar[] = {
    {"lab", "&Сеть", LabMenu},
};

// The settings dialog.
inline constexpr const char* StartCaption = "Провести тестирование";
inline constexpr const char* TestCaption = "Тест:";
inline constexpr const char* PortCaption = "Порт:";
inline constexpr const char* AskNameCaption = "Спрашивать фамилию, имя и класс";
inline constexpr const char* TimeLimitCaption = "Ограничение времени, минут:";
inline constexpr const char* ShuffleQuestionsCaption = "Вопросы в случайном порядке";
inline constexpr const char* ShuffleAnswersCaption = "Ответы в случайном порядке";
inline constexpr const char* DrawCaption = "Выбрать случайно вопросов:";
inline constexpr const char* ShowResultCaption = "Показать результат в конце";
inline constexpr const char* MarksCaption = "Оценки, наименьший процент для 5, 4 и 3:";
inline constexpr const char* BeginCaption = "Начать";

// The live view's buttons.
inline constexpr const char* EndCaption = "Завершить сессию…";
inline constexpr const char* AddMinutesCaption = "Добавить минуты…";
inline constexpr const char* AllowSeatCaption = "Разрешить другое место";
inline constexpr const char* RemoveCaption = "Удалить участника…";
inline constexpr const char* ShortcutCaption = "Сохранить ярлык для учеников…";

}  // namespace hall::layout
