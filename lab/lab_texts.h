// The Russian words of the server's replies to the candidates' pages.
#pragma once

#include <QString>

#include "lab/refusal.h"

namespace lab {

QString RefusalText(Refusal refusal);

// Why a request's body was refused.
enum class BodyFault {
    TooLarge,
    NotAnObject,
    Code,  // the session code is not six digits
    Surname,
    Name,
    SchoolClass,
    Token,
    Seat,  // the seat's secret is not 32 lower-case hex digits
    Number,
    Marks,
};

QString BodyFaultText(BodyFault fault);

}  // namespace lab
