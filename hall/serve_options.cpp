/*
 * Turns the arguments into ServeOptions through a table that gives each option's name a setter.
 * ParseServeOptions splits an argument into name and value, or takes the value from the next
 * argument, and calls the setter. The setter checks the value and either writes it into the
 * options or returns the words of the fault, an empty string meaning success. The first fault ends
 * the parsing, and no options are returned with it. AsksToServe stands apart: it looks for the
 * request to serve without checking the rest.
 */
#include "hall/serve_options.h"

#include <functional>
#include <map>

namespace hall {

namespace {

const QString Serve = QStringLiteral("--serve");

struct Reading {
    ServeOptions options;
    QString fault;
};

// "on" or "off"; nothing otherwise.
std::optional<bool> Switch(const QString& value) {
    if (value == QStringLiteral("on")) return true;
    if (value == QStringLiteral("off")) return false;
    return std::nullopt;
}

// Both bounds are allowed: with 1 and 65535, "65535" passes while "0" and "65536" do not. toInt
// gives 0 for text such as "8x", so ok has to be looked at before the number is believed.
std::optional<int> WholeNumber(const QString& value, int least, int most) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < least || number > most) return std::nullopt;
    return number;
}

// "90/75/50", each from 0 to 100 and none above the one before, or "off".
std::optional<std::optional<lab::MarkThresholds>> Marks(const QString& value) {
    // The outer optional tells whether the text was understood, the inner one whether there are
    // marks. A plain nullopt here would read as a bad value instead of "off".
    if (value == QStringLiteral("off")) return std::optional<lab::MarkThresholds>();
    const QStringList parts = value.split(u'/');
    // split keeps empty parts: "90/75/" has three and is refused below at its empty last one,
    // "90/75" has two and is refused here.
    if (parts.size() != 3) return std::nullopt;
    std::array<int, 3> shares{};
    for (qsizetype k = 0; k < 3; ++k) {
        const auto share = WholeNumber(parts[k], 0, 100);
        if (!share) return std::nullopt;
        shares[static_cast<std::size_t>(k)] = *share;
    }
    // Equal neighbours pass: 90/75/75 is accepted, 75/90/50 is refused because 75 is below 90.
    if (shares[0] < shares[1] || shares[1] < shares[2]) return std::nullopt;
    return lab::MarkThresholds{shares[0], shares[1], shares[2]};
}

// All three places are filled in one call, so a value typed as "%1" is shown as typed and not
// taken for a place to fill.
QString Wrong(const QString& option, const QString& value, const QString& wanted) {
    return QStringLiteral("%1: нужно %2, а не «%3».").arg(option, wanted, value);
}

// Each option that takes a value: what it sets, or the fault of a bad value.
using Setter = std::function<QString(const QString& value, ServeOptions& options)>;

// The pointer to a member lets one lambda body set different on/off settings. It is captured by
// copy, as the option's name is, because the setter stays in the table after this call returns.
Setter SwitchOf(bool lab::SessionSettings::*field, const QString& option) {
    return [field, option](const QString& value, ServeOptions& options) {
        const auto on = Switch(value);
        if (!on) return Wrong(option, value, QStringLiteral("on или off"));
        options.settings.*field = *on;
        return QString();
    };
}

Setter CountOf(int lab::SessionSettings::*field, const QString& option, const QString& wanted) {
    return [field, option, wanted](const QString& value, ServeOptions& options) {
        // 0 is let through because the help gives it a meaning: no time limit, or all questions. A
        // count of -1 or 100001 is refused and the setting is left as it was.
        const auto count = WholeNumber(value, 0, 100000);
        if (!count) return Wrong(option, value, wanted);
        options.settings.*field = *count;
        return QString();
    };
}

const std::map<QString, Setter>& Setters() {
    using lab::SessionSettings;
    // Built at the first call and kept for the later ones. --serve is an entry like the others,
    // its value being the test's path.
    static const std::map<QString, Setter> setters{
        {Serve,
         [](const QString& value, ServeOptions& options) {
             options.testPath = value;
             return QString();
         }},
        {QStringLiteral("--port"),
         [](const QString& value, ServeOptions& options) {
             // The range is checked before the cast below, which would turn 65536 into 0.
             const auto port = WholeNumber(value, 1, 65535);
             if (!port)
                 return Wrong(QStringLiteral("--port"), value,
                              QStringLiteral("число от 1 до 65535"));
             options.port = static_cast<quint16>(*port);
             return QString();
         }},
        {QStringLiteral("--names"), SwitchOf(&SessionSettings::askName, QStringLiteral("--names"))},
        {QStringLiteral("--time-limit"),
         CountOf(&SessionSettings::timeLimitMinutes, QStringLiteral("--time-limit"),
                 QStringLiteral("число минут (0 — без ограничения)"))},
        {QStringLiteral("--shuffle-questions"),
         SwitchOf(&SessionSettings::shuffleQuestions, QStringLiteral("--shuffle-questions"))},
        {QStringLiteral("--shuffle-answers"),
         SwitchOf(&SessionSettings::shuffleAnswers, QStringLiteral("--shuffle-answers"))},
        {QStringLiteral("--draw"), CountOf(&SessionSettings::drawCount, QStringLiteral("--draw"),
                                           QStringLiteral("число вопросов (0 — все)"))},
        {QStringLiteral("--show-result"),
         SwitchOf(&SessionSettings::showResult, QStringLiteral("--show-result"))},
        {QStringLiteral("--marks"),
         [](const QString& value, ServeOptions& options) {
             const auto marks = Marks(value);
             if (!marks)
                 return Wrong(QStringLiteral("--marks"), value,
                              QStringLiteral("три порога в процентах для 5, 4 и 3, "
                                             "например 90/75/50, или off"));
             options.settings.marks = *marks;
             return QString();
         }},
    };
    return setters;
}

}  // namespace

bool AsksToServe(const QStringList& arguments) {
    bool serve = false;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help") ||
            argument == QStringLiteral("-v") || argument == QStringLiteral("--version")) {
            // Help or version wins wherever it stands, even after --serve, which is why a --serve
            // already found is only remembered until the loop ends.
            return false;
        }
        // The equals sign is part of the comparison, so "--serve=a.kvt" counts and "--server" does
        // not.
        serve = serve || argument == Serve || argument.startsWith(Serve + u'=');
    }
    return serve;
}

ServeCommandLine ParseServeOptions(const QStringList& arguments) {
    ServeOptions options;
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        QString name = arguments[at];
        QString value;
        // Only the first equals sign splits: "--serve=a=b.kvt" gives the path "a=b.kvt". An
        // argument that begins with the sign stays whole and is refused as unknown.
        const qsizetype equals = name.indexOf(u'=');
        if (equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        const auto setter = Setters().find(name);
        if (setter == Setters().end()) {
            return {std::nullopt, QStringLiteral("Неизвестный параметр «%1».").arg(name)};
        }
        if (equals <= 0) {
            if (at + 1 >= arguments.size()) {
                return {std::nullopt, QStringLiteral("%1: не хватает значения.").arg(name)};
            }
            // The next argument is the value whatever it looks like, and stepping over it keeps
            // the loop from reading it as an option: "--port --names" fails on the value
            // "--names".
            value = arguments[++at];
        }
        const QString fault = setter->second(value, options);
        // An option given twice is simply set twice, so the last value stays.
        if (!fault.isEmpty()) return {std::nullopt, fault};
    }
    // Catches a command line without --serve as well as "--serve=" with nothing after it.
    if (options.testPath.isEmpty()) {
        return {std::nullopt, QStringLiteral("--serve: не назван файл теста.")};
    }
    return {options, QString()};
}

QString ServeOptionsHelp() {
    // The defaults and exit codes here are plain text, not taken from ServeOptions or ServeExit,
    // so a change there has to be repeated here.
    return QStringLiteral(
        "Без окна, для сервера класса: examhall --serve ТЕСТ.kvt [--port N] [настройки] — "
        "тестирование по сети; в первых строках адрес и код сессии; SIGTERM останавливает "
        "сервер, а запуск с тем же тестом и портом продолжает сессию.\n"
        "  --port N                порт (по умолчанию 8080)\n"
        "  --names on|off          спрашивать фамилию, имя и класс (on)\n"
        "  --time-limit МИНУТЫ     ограничение времени (0 — нет)\n"
        "  --shuffle-questions on|off  вопросы в случайном порядке (off)\n"
        "  --shuffle-answers on|off    ответы в случайном порядке (off)\n"
        "  --draw N                N вопросов наугад (0 — все)\n"
        "  --show-result on|off    показать результат в конце (on)\n"
        "  --marks 5/4/3|off       пороги оценок в процентах, например 90/75/50 (off)\n"
        "Коды выхода: 0 — сервер остановлен, 2 — неверный параметр, 3 — тест не читается, "
        "4 — база данных недоступна, 5 — порт занят.");
}

}  // namespace hall
