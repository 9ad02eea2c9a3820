// Where the candidates reach the server: the IPv4 addresses of this
// machine's network interfaces that are up, loopback left out, for the
// teacher to write on the board.
#pragma once

#include <QStringList>

namespace lab {

QStringList LanAddresses();

}  // namespace lab
