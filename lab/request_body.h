// The JSON body of a candidate's request, each field checked before the
// session sees it: a field that is missing, of the wrong kind, too long or out
// of range is the body's fault, told once.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "lab/lab_texts.h"

namespace lab {

// The largest body a request may have.
inline constexpr qsizetype LargestBody = 16 * 1024;

class RequestBody {
  public:
    explicit RequestBody(const QByteArray& body);

    // The first fault met, the body's own or a field's; none while all is well.
    std::optional<BodyFault> fault() const { return fault_; }

    QString Code();
    // A surname, a name or a class: a string of printable characters, not
    // empty once trimmed, at most longest characters.
    QString Text(const QString& key, qsizetype longest, BodyFault fault);
    QString Token();
    // The secret the seat made once and sends with each join, if it sent
    // one (32 lower-case hex digits); empty when it sent none.
    QString Seat();
    // A whole number from 1.
    int Number();
    // Positions 1 to 4, each once.
    QList<int> Marks();

  private:
    void Fail(BodyFault fault);

    QJsonObject object_;
    std::optional<BodyFault> fault_;
};

}  // namespace lab
