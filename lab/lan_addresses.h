// Where the candidates reach the server: the IPv4 addresses of this
// machine's network interfaces that are up, loopback left out, for the
// teacher to write on the board.
#pragma once

#include <QStringList>

namespace lab {

QStringList LanAddresses();

// The links the candidates open, http://ADDRESS:PORT/, one for each of
// LanAddresses(), or the loopback's on a machine on no network.
QStringList PageLinks(quint16 port);

}  // namespace lab
