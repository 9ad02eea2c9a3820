// How the teacher set a session up; kept with the session in its database,
// so that a session started again goes on as it was set.
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace lab {

// The least share of right answers, in percent, for each mark.
struct MarkThresholds {
    int five = 90;
    int four = 75;
    int three = 50;

    bool operator==(const MarkThresholds&) const = default;
};

struct SessionSettings {
    bool askName = true;                  // surname, name and class before the first question
    int timeLimitMinutes = 0;             // 0: no limit
    bool shuffleQuestions = false;        // a random order of questions per candidate
    bool shuffleAnswers = false;          // a random order of answers per candidate
    int drawCount = 0;                    // that many questions drawn at random; 0: all
    bool showResult = true;               // the counts, the share and the mark at the end
    std::optional<MarkThresholds> marks;  // no marks when unset

    bool operator==(const SessionSettings&) const = default;
};

QJsonObject SettingsToJson(const SessionSettings& settings);
// Nothing when the object is not settings as SettingsToJson writes them.
std::optional<SessionSettings> SettingsFromJson(const QJsonObject& object);

// The mark, "5" to "2", for right answers out of total; empty when the
// session gives no marks.
QString MarkFor(const SessionSettings& settings, qint64 right, qint64 total);

}  // namespace lab
