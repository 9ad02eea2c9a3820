/*
 * Holds the tables of file kinds and the wording that the document commands show. FilterOf turns a
 * table into a dialog filter in the table's order, so the filter index that comes back is also an
 * index into that table. The functions in texts fill paths, counts and causes into fixed
 * sentences, with paths in the platform's own separators.
 */
#include "hall/document_texts.h"

#include <QDir>
#include <array>

namespace hall {

namespace {

// When a name does not fit the filter chosen, the first kind here that has its extension wins, so
// order matters: a .txt file picked under the CSV filter is read as GIFT, not as Aiken.
constexpr std::array<DocumentKind, 4> Imported{{
    {"gift", "Вопросы GIFT", "gift", "txt"},
    {"aiken", "Вопросы Aiken", "txt"},
    {"moodle-xml", "Вопросы Moodle XML", "xml"},
    {"csv", "Таблица вопросов CSV", "csv"},
}};

// GIFT has no second extension here, so a name ending in .txt means Aiken when exporting, even
// under the GIFT filter.
constexpr std::array<DocumentKind, 5> Exported{{
    {"gift", "Вопросы GIFT", "gift"},
    {"aiken", "Вопросы Aiken", "txt"},
    {"moodle-xml", "Вопросы Moodle XML", "xml"},
    {"csv", "Таблица вопросов CSV", "csv"},
    {"html", "Лист с вопросами HTML", "html"},
}};

// The rows must stay in the order of ReportKind, since saving a report casts a row's position to
// that enum. The empty format names mark kinds that must not be looked up as banks.
constexpr std::array<DocumentKind, 3> Reports{{
    {"", "Страница HTML", "html"},
    {"", "Таблица попыток CSV", "csv"},
    {"", "Документ PDF", "pdf"},
}};

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

bool DocumentKind::named(const QString& suffix) const {
    // A kind without a second extension has a null pointer there, which matches nothing. The
    // suffix comes without its dot and in either case, so "TXT" fits "txt"; an empty suffix fits
    // no kind in the tables.
    const auto is = [&suffix](const char* extension) {
        return extension && suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
    };
    return is(extension) || is(alsoExtension);
}

std::span<const DocumentKind> ImportKinds() { return Imported; }
std::span<const DocumentKind> ExportKinds() { return Exported; }
std::span<const DocumentKind> ReportKinds() { return Reports; }

// Each kind gives two parts, a description and its patterns, so the import filter begins "Вопросы
// GIFT|*.gift;*.txt|Вопросы Aiken|*.txt".
QString FilterOf(std::span<const DocumentKind> kinds) {
    QStringList parts;
    for (const DocumentKind& kind : kinds) {
        QString patterns = QStringLiteral("*.") + QLatin1String(kind.extension);
        if (kind.alsoExtension)
            patterns += QStringLiteral(";*.") + QLatin1String(kind.alsoExtension);
        parts << QString::fromUtf8(kind.description) << patterns;
    }
    return parts.join(u'|');
}

namespace texts {

QString SaveReportCaption() { return QStringLiteral("Сохранить отчёт"); }
QString ImportCaption() { return QStringLiteral("Импорт вопросов"); }
QString SaveImportedCaption() { return QStringLiteral("Сохранить тест"); }
QString ExportCaption() { return QStringLiteral("Экспорт теста"); }
QString SheetPdfCaption() { return QStringLiteral("Сохранить лист как PDF"); }
QString PdfFilter() { return QStringLiteral("Документ PDF|*.pdf"); }
QString ProblemsCaption() { return QStringLiteral("Вопросы, которые не переносятся"); }

QString ProblemLine(int line, const QString& cause) {
    // The cause goes in last, so a percent sign and digit within it are not taken for a
    // placeholder.
    return QStringLiteral("строка %1: %2").arg(line).arg(cause);
}

QString NotWritten(const QString& path) {
    return QStringLiteral("Не удалось записать файл %1.").arg(Native(path));
}

QString NotWrittenBecause(const QString& path, const QString& reason) {
    // Both values go in with one call, so a path that itself contains "%2" is left as it is.
    return QStringLiteral("Не удалось записать файл %1: %2").arg(Native(path), reason);
}

QString NotOpened(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть файл %1: %2").arg(Native(path), reason);
}

QString NoQuestionToImport(const QString& path) {
    return QStringLiteral("В файле %1 нет ни одного вопроса, который можно записать в тест.")
        .arg(Native(path));
}

QString NoQuestionInTest(const QString& path) {
    return QStringLiteral("В тесте %1 нет ни одного вопроса.").arg(Native(path));
}

QString WrittenSkipping(int written, int skipped) {
    return QStringLiteral("Вопросов записано: %1, пропущено: %2.").arg(written).arg(skipped);
}

QString ReportTitle(const QString& testName) {
    return QStringLiteral("Результаты теста %1").arg(testName);
}

QString OpenTestFirst() { return QStringLiteral("Сначала откройте тест: «Файл» — «Открыть…»."); }

QString NoTestCaption() { return QStringLiteral("Тест не открыт"); }

}  // namespace texts

}  // namespace hall
