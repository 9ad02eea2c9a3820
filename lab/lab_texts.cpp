/*
 * Maps each cause of a refused request to the Russian sentence shown for it, one function for the
 * session's refusals and one for faults in a request's body.
 */
#include "lab/lab_texts.h"

namespace lab {

// The switch has no default, so that a compiler can warn when a new cause is added without words.
// The return after it serves values outside the enum. None gives an empty string.
QString RefusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return {};
        case Refusal::SessionEnded:
            return QStringLiteral("Тестирование окончено.");
        case Refusal::Locked:
            return QStringLiteral("Слишком много неверных кодов. Подождите минуту.");
        case Refusal::WrongCode:
            return QStringLiteral("Неверный код сессии.");
        case Refusal::NameTaken:
            return QStringLiteral(
                "Участник с такими фамилией, именем и классом уже вошёл в тестирование. "
                "Чтобы продолжить на этом месте, обратитесь к учителю.");
        case Refusal::UnknownToken:
            return QStringLiteral("Попытка не найдена. Войдите снова с кодом сессии.");
        case Refusal::OutOfTurn:
            return QStringLiteral("Этот вопрос ещё не задан.");
        case Refusal::NoAnswerChosen:
            return QStringLiteral("Выберите один вариант ответа.");
        // Asking to try again fits here because a failed store counts nothing, so the same answer
        // may be sent once more.
        case Refusal::StoreFailed:
            return QStringLiteral("Ответ не сохранён на компьютере учителя. Попробуйте ещё раз.");
    }
    return {};
}

// Several sentences state limits that are enforced elsewhere: six digits, 32 hex digits and marks
// from 1 to 4 are checked by RequestBody, and the 60 and 10 characters by the length its caller
// passes to Text. A changed limit needs its sentence changed too.
QString BodyFaultText(BodyFault fault) {
    switch (fault) {
        // This fault and the next concern the body as a whole; the others name a single field.
        case BodyFault::TooLarge:
            return QStringLiteral("Запрос слишком велик.");
        case BodyFault::NotAnObject:
            return QStringLiteral("Тело запроса должно быть объектом JSON.");
        case BodyFault::Code:
            return QStringLiteral("Код сессии — это шесть цифр.");
        case BodyFault::Surname:
            return QStringLiteral("Укажите фамилию (не длиннее 60 знаков).");
        case BodyFault::Name:
            return QStringLiteral("Укажите имя (не длиннее 60 знаков).");
        case BodyFault::SchoolClass:
            return QStringLiteral("Укажите класс (не длиннее 10 знаков).");
        case BodyFault::Token:
            return QStringLiteral("Неверный ключ попытки.");
        case BodyFault::Seat:
            return QStringLiteral("Неверный ключ места: нужны 32 шестнадцатеричные цифры.");
        case BodyFault::Number:
            return QStringLiteral("Неверный номер вопроса.");
        case BodyFault::Marks:
            return QStringLiteral(
                "Ответ — это список номеров вариантов от 1 до 4, каждый не больше одного раза.");
    }
    return {};
}

}  // namespace lab
