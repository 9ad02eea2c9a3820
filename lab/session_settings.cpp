/*
 * Turns a session's settings into JSON and back, and works out the mark from the thresholds they
 * hold. Writer and reader share the key constants, so changing a key's text makes objects stored
 * earlier unreadable, or, for the marks, read as if none were set. The reader refuses the whole
 * object on a wrong or missing value instead of falling back to a default.
 */
#include "lab/session_settings.h"

#include <QJsonValue>

namespace lab {

namespace {

const QString AskNameKey = QStringLiteral("askName");
const QString TimeLimitKey = QStringLiteral("timeLimitMinutes");
const QString ShuffleQuestionsKey = QStringLiteral("shuffleQuestions");
const QString ShuffleAnswersKey = QStringLiteral("shuffleAnswers");
const QString DrawCountKey = QStringLiteral("drawCount");
const QString ShowResultKey = QStringLiteral("showResult");
const QString MarksKey = QStringLiteral("marks");
const QString FiveKey = QStringLiteral("five");
const QString FourKey = QStringLiteral("four");
const QString ThreeKey = QStringLiteral("three");

// A whole number from 0 to 100000, or nothing. The range is tested before the cast, because
// converting a double outside int's range is undefined. 2.5 is refused since it differs from 2,
// and a missing key since it is no number.
std::optional<int> Count(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 100000 || number != static_cast<int>(number)) return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

QJsonObject SettingsToJson(const SessionSettings& settings) {
    QJsonObject object{
        {AskNameKey, settings.askName},
        {TimeLimitKey, settings.timeLimitMinutes},
        {ShuffleQuestionsKey, settings.shuffleQuestions},
        {ShuffleAnswersKey, settings.shuffleAnswers},
        {DrawCountKey, settings.drawCount},
        {ShowResultKey, settings.showResult},
    };
    // The key is left out when there are no marks; SettingsFromJson tells the two cases apart by
    // its presence.
    if (settings.marks) {
        object.insert(MarksKey, QJsonObject{{FiveKey, settings.marks->five},
                                            {FourKey, settings.marks->four},
                                            {ThreeKey, settings.marks->three}});
    }
    return object;
}

std::optional<SessionSettings> SettingsFromJson(const QJsonObject& object) {
    SessionSettings settings;
    const auto limit = Count(object.value(TimeLimitKey));
    const auto draw = Count(object.value(DrawCountKey));
    // The types are checked first, as toBool() would quietly read a missing or mistyped value as
    // false.
    for (const QString& key : {AskNameKey, ShuffleQuestionsKey, ShuffleAnswersKey, ShowResultKey}) {
        if (!object.value(key).isBool()) return std::nullopt;
    }
    if (!limit || !draw) return std::nullopt;
    settings.askName = object.value(AskNameKey).toBool();
    settings.timeLimitMinutes = *limit;
    settings.shuffleQuestions = object.value(ShuffleQuestionsKey).toBool();
    settings.shuffleAnswers = object.value(ShuffleAnswersKey).toBool();
    settings.drawCount = *draw;
    settings.showResult = object.value(ShowResultKey).toBool();
    if (object.contains(MarksKey)) {
        // A value that is no object becomes an empty one here, and its missing thresholds then
        // refuse the settings.
        const QJsonObject marks = object.value(MarksKey).toObject();
        const auto five = Count(marks.value(FiveKey));
        const auto four = Count(marks.value(FourKey));
        const auto three = Count(marks.value(ThreeKey));
        if (!five || !four || !three) return std::nullopt;
        settings.marks = MarkThresholds{*five, *four, *three};
    }
    return settings;
}

QString MarkFor(const SessionSettings& settings, qint64 right, qint64 total) {
    // Without the test of total, 0 of 0 would reach every threshold and earn a "5".
    if (!settings.marks || total <= 0) return {};
    // Compared in whole numbers: right / total >= threshold / 100.
    const auto reaches = [&](int threshold) { return right * 100 >= threshold * total; };
    // The highest mark comes first, as the first one reached is given. With 2 of 3 right and
    // thresholds 90, 75 and 50, 200 is below 270 and 225 but not below 150, so the mark is "3".
    if (reaches(settings.marks->five)) return QStringLiteral("5");
    if (reaches(settings.marks->four)) return QStringLiteral("4");
    if (reaches(settings.marks->three)) return QStringLiteral("3");
    return QStringLiteral("2");
}

}  // namespace lab
