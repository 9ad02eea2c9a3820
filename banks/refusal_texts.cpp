/*
 * Turns refusals, device damage and decoding faults into Russian text. RefusalText picks a
 * template by the cause and fills it with the details that cause names, ignoring the rest of the
 * Refusal. Damage is worded in one place, DamageText, which RefusalText and DecodingFaultText both
 * go through. The functions keep no state, and a value without a text of its own gives an empty
 * string.
 */
#include "banks/refusal_texts.h"

#include "testfile/line_io.h"
#include "testfile/stored_question.h"

namespace banks {

namespace {

// Indexed by Refusal::field: 0 is the question, 1 to 4 the answers. The forms are genitive because
// they follow «в тексте»: field 3 gives «в тексте ответа 3».
const char* const TextNames[] = {"вопроса", "ответа 1", "ответа 2", "ответа 3", "ответа 4"};

// field has to be 0 to 4, as it indexes the array directly. The narrow literals are read as UTF-8,
// so the build has to encode them that way.
QString TextName(int field) { return QString::fromUtf8(TextNames[field]); }

// kind opens the sentence, so it comes with a capital letter and no full stop. Joining with +
// instead of arg() leaves a percent sign in kind alone.
QString OnlyMultipleChoice(const QString& kind) {
    return kind + QStringLiteral(": в тест переносятся только вопросы с выбором ответа");
}

// parts becomes the subject of «должны», so it has to be a nominative plural, like «верные
// ответы». The closing "100 %" survives arg() because no digit follows its percent sign.
QString NoCorrectAnswer(const QString& format, const QString& parts) {
    return QStringLiteral(
               "Вопрос с несколькими ответами без верного ответа: в %1 %2 такого вопроса "
               "должны давать вместе 100 %")
        .arg(format, parts);
}

}  // namespace

QString DamageText(Damage damage) {
    switch (damage) {
        case Damage::None:
            break;
        case Damage::LineTooLong:
            // The limit comes from testfile, so the text follows a change to it; the division
            // turns bytes into MiB, e.g. 1048576 into 1.
            return QStringLiteral("строка длиннее %1 МиБ: файл повреждён, дальше он не читается")
                .arg(testfile::LongestLine / (1024 * 1024));
        case Damage::FileTooLarge:
            return QStringLiteral("файл больше %1 МиБ: он повреждён, дальше он не читается")
                .arg(testfile::LargestFile / (1024 * 1024));
    }
    return {};
}

QString RefusalText(const Refusal& refusal) {
    using enum RefusalCause;
    // There is no default, so a compiler that checks switches over enums can point out a cause
    // added without a text. A detail that was never set prints its initial value, 0 or an empty
    // string.
    switch (refusal.cause) {
        case AnswerCount:
            return QStringLiteral("Ответов в вопросе: %1, а у вопроса теста их ровно четыре")
                .arg(refusal.count);
        case PartOfMark:
            // arg() fills the lowest marker left, so field goes to %1 and percent to %2, while the
            // bare percent sign before the bracket stays. Answer 2 with 50 reads «Ответ 2 приносит
            // часть балла (50 %)».
            return QStringLiteral(
                       "Ответ %1 приносит часть балла (%2 %): в тесте ответ либо верен, либо нет")
                .arg(refusal.field)
                .arg(refusal.percent);
        case AikenNoKeyLine:
            return QStringLiteral("после вопроса нет строки ANSWER:");
        case AikenQuestionOnManyLines:
            return QStringLiteral("вопрос занимает больше одной строки");
        case AikenNotAnswerLine:
            return QStringLiteral("строка %1 — не ответ и не ANSWER:").arg(refusal.line);
        case AikenLetterOutOfOrder:
            return QStringLiteral("ответ %1 стоит не по порядку букв").arg(refusal.value);
        case AikenAnswerCount:
            return QStringLiteral("у вопроса %1 ответов, а тестовый файл хранит четыре")
                .arg(refusal.count);
        case AikenKeyNotALetter:
            return QStringLiteral("ANSWER: «%1» — не буква от A до D").arg(refusal.value);
        case CsvQuoteNotClosed:
            return QStringLiteral("кавычка поля не закрыта до конца файла");
        case CsvFieldCount:
            return QStringLiteral(
                       "в записи %1 полей, а нужно 7: вопрос, четыре ответа, верные, режим")
                .arg(refusal.count);
        case CsvCorrectNotNumbers:
            return QStringLiteral(
                       "поле correct «%1» — не номера верных ответов от 1 до 4 через пробел, "
                       "например «1 3»")
                .arg(refusal.value);
        case GiftTitleNotClosed:
            return QStringLiteral("Название вопроса после «::» не закрыто «::»");
        case GiftDescription:
            return OnlyMultipleChoice(
                QStringLiteral("Текст без ответов в фигурных скобках (описание)"));
        case GiftBraceNotClosed:
            return QStringLiteral("Фигурная скобка «{» не закрыта");
        case GiftEssay:
            return OnlyMultipleChoice(QStringLiteral("Вопрос-эссе (пустые фигурные скобки)"));
        case GiftNumerical:
            return OnlyMultipleChoice(QStringLiteral("Числовой вопрос ({#...})"));
        case GiftMatching:
            return OnlyMultipleChoice(QStringLiteral("Вопрос на соответствие (=... -> ...)"));
        case GiftTrueFalse:
            return OnlyMultipleChoice(QStringLiteral("Вопрос «верно или неверно»"));
        case GiftShortAnswer:
            return OnlyMultipleChoice(
                QStringLiteral("Вопрос с кратким ответом (только ответы «=»)"));
        case GiftWeightNotRead:
            return QStringLiteral("Вес ответа «~%...%» не прочитан");
        case XmlRootNotQuiz:
            return QStringLiteral(
                       "Корневой элемент <%1>, а не <quiz>: это не файл вопросов Moodle XML")
                .arg(refusal.value);
        case XmlCutShort:
            return QStringLiteral("XML обрывается: не закрыты открытые элементы");
        case XmlError:
            // The XML reader's words go in last: a "%1" inside them is then printed as it stands,
            // where a later arg() would take it for a marker.
            return QStringLiteral("Ошибка в XML (столбец %1): %2")
                .arg(refusal.column)
                .arg(refusal.value);
        case XmlNotMultichoice:
            return QStringLiteral(
                       "Вопрос типа «%1»: в тест переносятся только вопросы с выбором ответа "
                       "(multichoice)")
                .arg(refusal.value);
        case LineEmpty:
            return QStringLiteral("пустая строка, в ней нет вопроса");
        case LineTooLongToLoad:
            return QStringLiteral("строка длиннее %1 знаков, редактор её не загрузит")
                .arg(testfile::LongestLoadableLine);
        case ByteNotUnscrambled:
            // Hexadecimal in capitals, padded to two digits: code 10 becomes "a", then "A", then
            // "0A", and the text says «байт 0x0A».
            return QStringLiteral("байт 0x%1 не расшифровывается")
                .arg(QString::number(static_cast<uint>(refusal.code), 16)
                         .toUpper()
                         .rightJustified(2, u'0'));
        case TooFewSeparators:
            return QStringLiteral(
                       "в строке %1 из пяти разделителей «*»: она кончается раньше ключа")
                .arg(refusal.count);
        case ModeNotZeroOrOne:
            return QStringLiteral("режим «%1» — не 0 и не 1").arg(refusal.value);
        case SingleKeyNamesNoAnswer:
            return QStringLiteral("ключ «%1» вопроса с одним ответом не называет ответ от 1 до 4")
                .arg(refusal.value);
        case MultipleKeyNotAscending:
            return QStringLiteral(
                       "ключ «%1» вопроса с несколькими ответами — не цифры от 1 до 4 по "
                       "возрастанию без повторов")
                .arg(refusal.value);
        case QuestionMarkInWord:
            return QStringLiteral(
                "«?» внутри слова: возможно, здесь был знак, которого нет в кодировке "
                "Windows-1251");
        case LineTooLong:
            // The Damage:: prefix is needed: after using enum, a bare LineTooLong is the
            // RefusalCause, which DamageText does not take.
            return DamageText(Damage::LineTooLong);
        case FileTooLarge:
            return DamageText(Damage::FileTooLarge);
        case AikenNoMultipleAnswers:
            return QStringLiteral("в формате aiken нет вопросов с несколькими ответами");
        case AikenNotOneCorrect:
            return QStringLiteral("у вопроса с одним ответом не один верный ответ");
        case AikenTextOnManyLines:
            return QStringLiteral("в формате aiken тексты занимают одну строку, а здесь их больше");
        case AikenTextReadOtherwise:
            return QStringLiteral("в формате aiken такой текст вопроса прочтётся иначе");
        case AikenAnswerSpaces:
            return QStringLiteral("в формате aiken пробелы по краям ответа %1 пропадут")
                .arg(refusal.field);
        case SingleAnswerNotOneCorrect:
            return QStringLiteral(
                       "Вопрос с одним ответом, у которого верных ответов %1, а не один: %2 его "
                       "не запишет")
                .arg(refusal.count)
                .arg(refusal.value);
        case GiftNoCorrectAnswer:
            return NoCorrectAnswer(QStringLiteral("GIFT"), QStringLiteral("веса верных ответов"));
        case MoodleXmlNoCorrectAnswer:
            return NoCorrectAnswer(QStringLiteral("Moodle XML"), QStringLiteral("верные ответы"));
        case XmlControlCharacter:
            // Printed in decimal, unlike the byte and U+ texts: code 11 reads «с кодом 11», not
            // 0B.
            return QStringLiteral("Управляющий символ с кодом %1 в тексте: XML его не передаёт")
                .arg(static_cast<uint>(refusal.code));
        case StarInText:
            return QStringLiteral("в тексте %1 знак «*»: тестовый файл делит им поля")
                .arg(TextName(refusal.field));
        case NotInWindows1251:
            // The two-argument arg() fills %1 and %2 in one pass and leaves %3 for the code. The
            // character goes through a UTF-32 string, so one past U+FFFF becomes a surrogate pair.
            // Padding to four digits turns 3B1 into «U+03B1» but cuts nothing: 1F600 keeps its
            // five.
            return QStringLiteral(
                       "в тексте %1 знак «%2» (U+%3), которого нет в кодировке Windows-1251")
                .arg(TextName(refusal.field),
                     QString::fromStdU32String(std::u32string(1, refusal.code)))
                .arg(QString::number(static_cast<uint>(refusal.code), 16)
                         .toUpper()
                         .rightJustified(4, u'0'));
        case ControlCharacterInText:
            return QStringLiteral(
                       "в тексте %1 управляющий знак с кодом %2, тестовый файл не может его "
                       "хранить")
                .arg(TextName(refusal.field))
                .arg(static_cast<uint>(refusal.code));
        case SingleAnswerNoCorrect:
            return QStringLiteral("у вопроса с одним ответом не отмечен верный ответ");
        case SingleAnswerSeveralCorrect:
            return QStringLiteral("у вопроса с одним ответом отмечено несколько верных ответов");
        case CannotScramble:
            return QStringLiteral("вопрос нельзя зашифровать");
        case QuestionTooLongToLoad:
            return QStringLiteral("вопрос длиннее %1 знаков, редактор его не загрузит")
                .arg(testfile::LongestLoadableLine);
    }
    // Reached only by a value outside the enum, since each cause above returns.
    return {};
}

QString DecodingFaultText(const DecodingFault& fault) {
    // Damage is tested first: such a fault carries an encoding too, but the encoding is not what
    // stopped the reading.
    if (fault.damage != Damage::None) return DamageText(fault.damage);
    // DeviceInputText stores the encoding it settled on, so after Detect the text names the real
    // one, e.g. UTF-16LE; Detect itself has an empty name. The line number is left out and stays
    // in fault.line.
    return QStringLiteral("текст не в кодировке %1").arg(EncodingName(fault.encoding));
}

}  // namespace banks
