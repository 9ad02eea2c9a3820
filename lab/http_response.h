// A reply of the server as a plain value, whatever carries it: what the HTTP
// API and the page's routes give, and what the transport writes.
#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

namespace lab {

// The statuses the server answers with.
enum class HttpStatus {
    Ok = 200,
    BadRequest = 400,
    Forbidden = 403,
    NotFound = 404,
    Conflict = 409,
    PayloadTooLarge = 413,
    TooManyRequests = 429,
    ServiceUnavailable = 503,
};

struct HttpResponse {
    HttpStatus status = HttpStatus::Ok;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;  // beside those of every reply
};

}  // namespace lab
