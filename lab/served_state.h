// What a seat learns of a served test from the lab's server, and what it
// tells it: plain values, for the client and for the runner's view.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace lab {

// What GET /api/session tells.
struct ServedSession {
    QString title;
    bool askName = true;
    int total = 0;
};

// The candidate's name and the session's code, for the join.
struct ServedName {
    QString code;
    QString surname;
    QString name;
    QString schoolClass;
};

struct ServedResult {
    qint64 right = 0;
    qint64 wrong = 0;
    QString share;  // as the server writes it, "66,66%"
};

// A STATE of the API: the question on screen, or the end.
struct ServedState {
    bool finished = false;
    int number = 0;
    int total = 0;
    QString text;
    std::array<QString, 4> answers;
    bool multiple = false;
    bool cutShort = false;
    std::optional<ServedResult> result;  // finished, when the session shows it
};

// A call's outcome: its value, or the text to show, the server's own when it
// sent one.
template <typename Value>
struct Served {
    std::optional<Value> value;
    QString error;
};

}  // namespace lab
