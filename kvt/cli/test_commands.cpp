/*
 * Stands between the command line and the functions that do the work. Each Run function checks the
 * count of arguments, turns options into plain parameters and passes on the streams. Import and
 * export share RunConvert, which finds the format and reads the options before any file is opened,
 * so a usage error leaves the output untouched.
 */
#include "kvt/cli/test_commands.h"

#include <QStringList>

#include "banks/formats/registry.h"
#include "kvt/cli/options.h"
#include "kvt/commands.h"

namespace kvt::cli {

namespace {

// The options of import and export; the status to end with when one is wrong.
std::optional<ConvertOptions> ReadConvertOptions(const Invocation& call, int& status) {
    // `status` is written only together with a nullopt result, so the caller may use it only then.
    // The options of both directions are read alike: import accepts --key, but kvt::ImportBank
    // does not use the writer's part, just as kvt::ExportTest does not use the encoding.
    ConvertOptions options;
    options.skipUnsupported = call.isSet(option::SkipUnsupported);
    options.writer.withKey = call.isSet(option::Key);
    if (call.isSet(option::Title)) options.writer.title = call.value(option::Title);
    // Without the option, the encoding keeps the default that ConvertOptions gives it.
    if (call.isSet(option::Encoding)) {
        const QString name = call.value(option::Encoding);
        const auto encoding = banks::ParseEncodingName(name);
        if (!encoding) {
            status = call.usageError(
                QStringLiteral("кодировка «%1» неизвестна; есть utf-8, windows-1251, utf-16, "
                               "utf-16le и utf-16be")
                    .arg(name));
            return std::nullopt;
        }
        options.encoding = *encoding;
    }
    if (call.isSet(option::Separator)) {
        const QString separator = call.value(option::Separator);
        if (separator != u"," && separator != u";") {
            status = call.usageError(
                QStringLiteral("разделитель — «,» или «;», а не «%1»").arg(separator));
            return std::nullopt;
        }
        // The check above lets through only strings of one character, so front() is the whole
        // separator.
        options.writer.separator = separator.front();
    }
    return options;
}

// import and export: a format, one input and -o.
int RunConvert(const Invocation& call, bool importing) {
    const QString command = importing ? QStringLiteral("import") : QStringLiteral("export");
    const QStringList& arguments = call.arguments();
    if (arguments.size() != 2) {
        return call.usageError(QStringLiteral("%1: нужны формат и один входной файл").arg(command));
    }
    const BankFormat* format = banks::FindBankFormat(arguments[0]);
    if (!format) {
        return call.usageError(QStringLiteral("нет формата «%1»; есть %2")
                                   .arg(arguments[0], BankFormatNames(importing)));
    }
    // A format without makeReader can be written but not read. This is checked apart from an
    // unknown name, so that the user learns the format exists but not for import.
    if (importing && !format->makeReader) {
        return call.usageError(QStringLiteral("формат %1 только записывается; для import есть %2")
                                   .arg(arguments[0], BankFormatNames(true)));
    }
    // Only the presence of -o is checked, so "-o -" for standard output passes.
    if (!call.isSet(option::Output)) {
        return call.usageError(QStringLiteral("%1: не задан -o ФАЙЛ").arg(command));
    }
    int status = 0;
    const std::optional<ConvertOptions> options = ReadConvertOptions(call, status);
    if (!options) return status;
    const QString output = call.value(option::Output);
    return importing ? ImportBank(*format, arguments[1], output, *options, call.errors())
                     : ExportTest(*format, arguments[1], output, *options, call.errors());
}

}  // namespace

// Formats keep the order of the registry; with `readable` set, those without makeReader are left
// out, as RunConvert would refuse them for import.
QString BankFormatNames(bool readable) {
    QStringList names;
    for (const BankFormat& format : banks::BankFormats()) {
        if (!readable || format.makeReader) names.push_back(QString::fromLatin1(format.name));
    }
    return names.join(QStringLiteral(", "));
}

int RunShow(const Invocation& call) {
    if (call.arguments().size() != 1) {
        return call.usageError(QStringLiteral("show печатает один тест"));
    }
    // The option takes the marks away while ShowTest asks whether to print them, hence the
    // negation.
    return ShowTest(call.arguments().front(), !call.isSet(option::NoKey), call.out(),
                    call.errors());
}

int RunCheck(const Invocation& call) {
    if (call.arguments().isEmpty()) {
        return call.usageError(QStringLiteral("check: не задан ни один тест"));
    }
    return CheckTests(call.arguments(), call.out(), call.errors());
}

int RunImport(const Invocation& call) { return RunConvert(call, true); }

int RunExport(const Invocation& call) { return RunConvert(call, false); }

}  // namespace kvt::cli
