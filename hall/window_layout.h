// The hall window's menu bar and the captions of its pages and controls.
#pragma once

#include "hall/hall_session.h"
#include "qtcommon/window_table.h"

namespace hall::layout {

using MenuRow = qtcommon::layout::MenuRow<HallSession>;

// "Файл": the test and where its attempts are read from. The operations on
// the test's documents (printing, export) go in this list above "Выход".
inline constexpr MenuRow FileMenu[] = {
    {"open", "Открыть…", Qt::CTRL | Qt::Key_O, &HallSession::OpenTest},
    {"addFolder", "Добавить папку попыток…", Qt::CTRL | Qt::Key_D, &HallSession::AddFolder},
    {"forgetFolders", "Забыть добавленные папки", {}, &HallSession::ForgetFolders},
    {"refresh", "Обновить", Qt::Key_F5, &HallSession::RefreshAttempts},
    {"exit", "Выход", Qt::CTRL | Qt::Key_Q, &HallSession::ExitHall},
};

inline constexpr MenuRow MenuBar[] = {
    {"file", "&Файл", FileMenu},
};

// The pages, in order.
inline constexpr const char* QuestionsPage = "Вопросы";
inline constexpr const char* AttemptsPage = "Попытки";
inline constexpr const char* AnalysisPage = "Анализ вопросов";
inline constexpr const char* TestPage = "Тест в целом";

inline constexpr const char* FromCaption = "С даты:";
inline constexpr const char* ToCaption = "По дату:";

}  // namespace hall::layout
