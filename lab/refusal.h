// Why the server refuses a candidate's request, as a cause; the words are in
// lab_texts.*, the HTTP status in http_api.cpp.
#pragma once

namespace lab {

enum class Refusal {
    None,
    SessionEnded,  // the teacher ended the session
    Locked,        // too many wrong codes from the address
    WrongCode,
    NameTaken,       // one of that name, surname and class has joined already
    UnknownToken,    // no candidate has it, or the teacher removed them
    OutOfTurn,       // an answer to a question not yet put
    NoAnswerChosen,  // a single-answer question answered with no mark or several
    StoreFailed,     // the database did not take it: nothing was counted
};

}  // namespace lab
