/*
 * Builds the parts of --help that depend on the tables of commands and formats. HelpIntroduction
 * sets one block for each command into a fixed text, and CommandNames joins the names into a
 * phrase. Run passes both to the parser before it parses, so they are built on every run, not just
 * for --help.
 */
#include "kvt/cli/help_text.h"

#include <QStringList>

#include "kvt/cli/command_table.h"
#include "kvt/cli/test_commands.h"

namespace kvt::cli {

namespace {

constexpr auto DescriptionIndent = "      ";

QString CommandHelp(const Command& command) {
    QString help = QStringLiteral("  ") + QString::fromUtf8(command.usage) + u'\n';
    // The table breaks its descriptions with bare '\n'; the indent is put before each line here,
    // so the entries must not carry their own.
    for (const QString& line : QString::fromUtf8(command.description).split(u'\n')) {
        help += QLatin1StringView(DescriptionIndent) + line + u'\n';
    }
    help += QLatin1StringView(DescriptionIndent) + QStringLiteral("Пример: ") +
            QString::fromUtf8(command.example) + u'\n';
    return help;
}

}  // namespace

QString HelpIntroduction() {
    QString commands;
    for (const Command& command : Commands()) commands += CommandHelp(command);
    // The three texts go to one arg() call, which fills the places in a single pass. With chained
    // calls, a "%2" inside a command's text would be taken for a place to fill.
    return QStringLiteral(
               "Переводит банки вопросов в тестовые файлы (*.kvt) и обратно, проверяет и "
               "печатает тесты, сообщает учителю о попытках.\n"
               "\n"
               "Команды:\n"
               "%1"
               "\n"
               "Форматы для import: %2.\n"
               "Форматы для export: %3.\n"
               "Входной текст читается как UTF-8 или UTF-16 (с BOM или без: UTF-16 узнаётся\n"
               "по нулевым байтам), а если это не UTF-8, — как Windows-1251; --encoding\n"
               "задаёт кодировку явно. Выход — в UTF-8. «-» вместо входного файла читает\n"
               "стандартный ввод, -o - пишет в стандартный вывод.\n"
               "\n"
               "Коды выхода: 0 — всё сделано; 1 — найдены ошибки в строках, вопросы,\n"
               "которые нельзя перевести, или нет ни одного вопроса (файл тогда не\n"
               "пишется), или results пропустил негодные файлы попыток, нашёл файлы\n"
               "с одним номером попытки или не нашёл ни одной попытки (отчёт тогда\n"
               "не пишется); 2 — файл не удалось прочесть или записать, или команда\n"
               "задана неверно.")
        .arg(commands, BankFormatNames(true), BankFormatNames(false));
}

// With the five commands of the table this gives "show, check, import, export или results".
QString CommandNames() {
    QStringList names;
    for (const Command& command : Commands()) names.push_back(QString::fromLatin1(command.name));
    // takeLast() needs a list that is not empty, so the table must keep at least one command. If
    // it is the only one, its name is returned without "или".
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}

}  // namespace kvt::cli
