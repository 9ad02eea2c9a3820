// kvt: question banks to and from test files, checking and printing tests.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

#include "kvt/commands.h"
#include "kvt/formats/registry.h"
#include "kvt/results/results_options.h"
#include "qtcommon/toolkit_texts.h"

namespace {

constexpr int UsageFailed = 2;

QString FormatNames(bool readable) {
    QStringList names;
    for (const kvt::BankFormat& format : kvt::BankFormats()) {
        if (!readable || format.makeReader) names.push_back(QString::fromLatin1(format.name));
    }
    return names.join(QStringLiteral(", "));
}

QString HelpIntroduction() {
    return QStringLiteral(
               "Переводит банки вопросов в тестовые файлы (*.kvt) и обратно, проверяет и "
               "печатает тесты, сообщает учителю о попытках.\n"
               "\n"
               "Команды:\n"
               "  show ТЕСТ.kvt\n"
               "      печатает тест для человека: вопросы с номерами, ответы с номерами,\n"
               "      режим вопроса и отметки [+] у верных ответов (--no-key без них).\n"
               "      Пример: kvt show физика.kvt --no-key\n"
               "  check ТЕСТ.kvt...\n"
               "      сообщает о каждой строке, которую программы не прочтут как целый\n"
               "      вопрос, в виде ФАЙЛ:СТРОКА: сообщение.\n"
               "      Пример: kvt check физика.kvt химия.kvt\n"
               "  import ФОРМАТ ВХОД -o ТЕСТ.kvt\n"
               "      читает банк вопросов в формате ФОРМАТ и пишет тест.\n"
               "      Пример: kvt import csv вопросы.csv -o физика.kvt\n"
               "  export ФОРМАТ ТЕСТ.kvt -o ВЫХОД\n"
               "      пишет тест в формате ФОРМАТ.\n"
               "      Пример: kvt export aiken физика.kvt -o физика.txt\n"
               "  results ТЕСТ.kvt [--journal ПАПКА]... [--from ДАТА] [--to ДАТА] [-o ОТЧЁТ]\n"
               "      отчёт учителя о попытках теста из папки ТЕСТ.results, из папки данных\n"
               "      пользователя и из каждой папки --journal: попытки, разбор вопросов\n"
               "      (решаемость, различение, доли ответов) и тест в целом (KR-20);\n"
               "      -o ОТЧЁТ.html — страница для печати, -o ПОПЫТКИ.csv — таблица попыток.\n"
               "      Пример: kvt results физика.kvt --journal /media/usb -o отчёт.html\n"
               "\n"
               "Форматы для import: %1.\n"
               "Форматы для export: %2.\n"
               "Входной текст читается как UTF-8 (с BOM или без), а если это не UTF-8, —\n"
               "как Windows-1251; --encoding задаёт кодировку явно. Выход — в UTF-8.\n"
               "\n"
               "Коды выхода: 0 — всё сделано; 1 — найдены ошибки в строках или вопросы,\n"
               "которые нельзя перевести (файл тогда не пишется), или results пропустил\n"
               "негодные файлы попыток; 2 — файл не удалось прочесть или записать, или\n"
               "команда задана неверно.")
        .arg(FormatNames(true), FormatNames(false));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVT_VERSION));
    qtcommon::InstallRussianToolkitTexts(application);

    QTextStream out(stdout);
    QTextStream errors(stderr);
    out.setEncoding(QStringConverter::Utf8);
    errors.setEncoding(QStringConverter::Utf8);

    QCommandLineParser parser;
    parser.setApplicationDescription(HelpIntroduction());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption outputOption(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("файл, который пишут import, export и results"), QStringLiteral("ФАЙЛ"));
    const QCommandLineOption noKeyOption(QStringLiteral("no-key"),
                                         QStringLiteral("show: без отметок верных ответов"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("export html: ключ ответов в конце"));
    const QCommandLineOption skipOption(
        QStringLiteral("skip-unsupported"),
        QStringLiteral("import, export: записать остальные вопросы, перечислив пропущенные"));
    const QCommandLineOption encodingOption(
        QStringLiteral("encoding"),
        QStringLiteral("import: кодировка входа, utf-8 или windows-1251"),
        QStringLiteral("КОДИРОВКА"));
    const QCommandLineOption separatorOption(
        QStringLiteral("separator"),
        QStringLiteral("export csv: разделитель полей, «,» (по умолчанию) или «;»"),
        QStringLiteral("ЗНАК"));
    parser.addOptions(
        {outputOption, noKeyOption, keyOption, skipOption, encodingOption, separatorOption});
    kvt::results::AddResultsOptions(parser);
    parser.addPositionalArgument(QStringLiteral("команда"),
                                 QStringLiteral("show, check, import, export или results"));
    parser.addPositionalArgument(QStringLiteral("файлы"), QStringLiteral("формат и файлы команды"),
                                 QStringLiteral("[ФОРМАТ] ФАЙЛ..."));

    const auto usageError = [&errors](const QString& message) {
        errors << "kvt: " << message << '\n' << QStringLiteral("Подробнее: kvt --help") << '\n';
        return UsageFailed;
    };
    if (!parser.parse(QCoreApplication::arguments())) return usageError(parser.errorText());
    if (parser.isSet(help)) {
        // The usage line names the program as people type it, not by its path.
        QString text = parser.helpText();
        text.replace(QCoreApplication::arguments().constFirst(), QStringLiteral("kvt"));
        out << text;
        return 0;
    }
    if (parser.isSet(version)) {
        out << "kvt " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }

    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) return usageError(QStringLiteral("не задана команда"));
    const QString command = arguments.takeFirst();
    if (command == u"show") {
        if (arguments.size() != 1) return usageError(QStringLiteral("show печатает один тест"));
        return kvt::ShowTest(arguments.front(), !parser.isSet(noKeyOption), out, errors);
    }
    if (command == u"check") {
        if (arguments.isEmpty()) return usageError(QStringLiteral("check: не задан ни один тест"));
        return kvt::CheckTests(arguments, out, errors);
    }
    if (command == u"results") {
        const auto parsed = kvt::results::ParseResultsCommand(parser, arguments);
        if (const QString* error = std::get_if<QString>(&parsed)) return usageError(*error);
        return kvt::results::ReportResults(std::get<kvt::results::ResultsOptions>(parsed), out,
                                           errors);
    }
    if (command != u"import" && command != u"export") {
        return usageError(QStringLiteral("нет команды «%1»").arg(command));
    }
    const bool importing = command == u"import";
    if (arguments.size() != 2) {
        return usageError(QStringLiteral("%1: нужны формат и один входной файл").arg(command));
    }
    const kvt::BankFormat* format = kvt::FindBankFormat(arguments[0]);
    if (!format) {
        return usageError(
            QStringLiteral("нет формата «%1»; есть %2").arg(arguments[0], FormatNames(importing)));
    }
    if (importing && !format->makeReader) {
        return usageError(QStringLiteral("формат %1 только записывается; для import есть %2")
                              .arg(arguments[0], FormatNames(true)));
    }
    if (!parser.isSet(outputOption))
        return usageError(QStringLiteral("%1: не задан -o ФАЙЛ").arg(command));

    kvt::ConvertOptions options;
    options.skipUnsupported = parser.isSet(skipOption);
    options.writer.withKey = parser.isSet(keyOption);
    if (parser.isSet(encodingOption)) {
        const auto encoding = kvt::ParseEncodingName(parser.value(encodingOption));
        if (!encoding) {
            return usageError(QStringLiteral("кодировка «%1» неизвестна; есть utf-8 и windows-1251")
                                  .arg(parser.value(encodingOption)));
        }
        options.encoding = *encoding;
    }
    if (parser.isSet(separatorOption)) {
        const QString separator = parser.value(separatorOption);
        if (separator != u"," && separator != u";") {
            return usageError(
                QStringLiteral("разделитель — «,» или «;», а не «%1»").arg(separator));
        }
        options.writer.separator = separator.front();
    }
    const QString output = parser.value(outputOption);
    return importing ? kvt::ImportBank(*format, arguments[1], output, options, errors)
                     : kvt::ExportTest(*format, arguments[1], output, options, errors);
}
