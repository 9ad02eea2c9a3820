// What each reply of the API may hold, and nothing more: no key, no right or
// wrong of a single answer, and no result before the attempt ends.
#pragma once

#include <QJsonObject>
#include <QStringList>

namespace lab::testing {

// Every way the reply departs from the shape of its kind (a join, a state, a
// refusal, the session), named by its key; none when it keeps to one.
QStringList ShapeFaults(const QJsonObject& reply);

}  // namespace lab::testing
