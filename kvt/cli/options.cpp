/*
 * Registers the options of all the commands with one parser, before the command is known. The
 * parser therefore accepts any of them with any command, and it is the command's function that
 * decides which ones it reads: show given --from parses, and RunShow does not look at it.
 */
#include "kvt/cli/options.h"

#include <QCommandLineOption>

namespace kvt::cli::option {

// Run adds the help and version options first, so their names are taken and cannot be used here.
// "o" and Output name one option, so asking for Output also finds -o. Entries without a value name
// are switches, read with isSet(). No defaults are set: value() of an option not given is empty.
void AddAll(QCommandLineParser& parser) {
    // One entry an option; a value name makes it take a value.
    parser.addOptions({
        {{QStringLiteral("o"), Output},
         QStringLiteral("файл, который пишут import, export («-» — стандартный вывод) и "
                        "results"),
         QStringLiteral("ФАЙЛ")},
        {NoKey, QStringLiteral("show: без отметок верных ответов")},
        {Key, QStringLiteral("export html: ключ ответов в конце")},
        {Title,
         QStringLiteral("export html: заголовок листа (по умолчанию имя теста без расширения)"),
         QStringLiteral("ТЕКСТ")},
        {SkipUnsupported,
         QStringLiteral("import, export: записать остальные вопросы, перечислив пропущенные")},
        {Encoding,
         QStringLiteral("import: кодировка входа, utf-8, windows-1251, utf-16, utf-16le или "
                        "utf-16be"),
         QStringLiteral("КОДИРОВКА")},
        {Separator, QStringLiteral("export csv: разделитель полей, «,» (по умолчанию) или «;»"),
         QStringLiteral("ЗНАК")},
        {Journal,
         QStringLiteral("results: ещё одна папка с попытками (например, с флешки); можно "
                        "несколько раз"),
         QStringLiteral("ПАПКА")},
        {From, QStringLiteral("results: попытки, начатые не раньше этого дня (ГГГГ-ММ-ДД)"),
         QStringLiteral("ДАТА")},
        {To, QStringLiteral("results: попытки, начатые не позже этого дня (ГГГГ-ММ-ДД)"),
         QStringLiteral("ДАТА")},
        {Delimiter,
         QStringLiteral("results -o *.csv: разделитель полей, «;» (по умолчанию) или «,»"),
         QStringLiteral("ЗНАК")},
        {IncludeFlagged,
         QStringLiteral("results: учесть в расчётах и помеченные попытки (файл другого "
                        "владельца, повторённый номер попытки)")},
    });
}

}  // namespace kvt::cli::option
