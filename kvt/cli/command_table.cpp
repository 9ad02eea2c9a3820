/*
 * Holds the commands in a constant table and hands it out whole or by name. Each entry joins the
 * texts of --help to the function that does the work, so the help and the dispatch in Run read the
 * same entries and cannot disagree about which commands exist.
 */
#include "kvt/cli/command_table.h"

#include <array>

#include "kvt/cli/test_commands.h"
#include "kvt/results/run_results.h"

namespace kvt::cli {

namespace {

// One entry a command.
constexpr std::array Table{
    Command{"show", "show ТЕСТ.kvt",
            "печатает тест для человека: вопросы с номерами, ответы с номерами,\n"
            "режим вопроса и отметки [+] у верных ответов (--no-key без них).",
            "kvt show физика.kvt --no-key", RunShow},
    Command{"check", "check ТЕСТ.kvt...",
            "сообщает о каждой строке, которую программы не прочтут как целый\n"
            "вопрос, в виде ФАЙЛ:СТРОКА: сообщение, и о тесте без вопросов.",
            "kvt check физика.kvt химия.kvt", RunCheck},
    Command{"import", "import ФОРМАТ ВХОД -o ТЕСТ.kvt",
            "читает банк вопросов в формате ФОРМАТ и пишет тест.",
            "kvt import csv вопросы.csv -o физика.kvt", RunImport},
    Command{"export", "export ФОРМАТ ТЕСТ.kvt -o ВЫХОД", "пишет тест в формате ФОРМАТ.",
            "kvt export aiken физика.kvt -o физика.txt", RunExport},
    Command{"results", "results ТЕСТ.kvt [--journal ПАПКА]... [--from ДАТА] [--to ДАТА] [-o ОТЧЁТ]",
            "отчёт учителя о попытках теста из папки ТЕСТ.results, из папки данных\n"
            "пользователя и из каждой папки --journal: попытки, разбор вопросов\n"
            "(решаемость, различение, доли ответов) и тест в целом (KR-20);\n"
            "-o ОТЧЁТ.html — страница для печати, -o ПОПЫТКИ.csv — таблица попыток;\n"
            "помеченные попытки (файл другого владельца, повторённый номер попытки)\n"
            "в расчёты не входят без --include-flagged.",
            "kvt results физика.kvt --journal /media/usb -o отчёт.html", results::RunResults},
};

}  // namespace

// The span looks into static storage, so it stays valid for the whole run, as do the pointers
// FindCommand returns.
std::span<const Command> Commands() { return Table; }

// The match is exact and minds case: "Show" finds nothing, and Run answers the nullptr with a
// usage error.
const Command* FindCommand(const QString& name) {
    for (const Command& command : Table) {
        // Names are compared as Latin-1, so they have to stay ASCII, unlike the usage, description
        // and example, which the help decodes as UTF-8.
        if (name == QLatin1StringView(command.name)) return &command;
    }
    return nullptr;
}

}  // namespace kvt::cli
