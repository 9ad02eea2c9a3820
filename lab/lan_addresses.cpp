/*
 * Collects the IPv4 addresses of the active network interfaces and builds from them the links to
 * the server's page.
 */
#include "lab/lan_addresses.h"

#include <QNetworkInterface>

namespace lab {

QStringList LanAddresses() {
    QStringList addresses;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // IsUp alone is not enough: an interface can be enabled without being ready for traffic,
        // which IsRunning tells.
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            // An IPv6 address would also need brackets in the links built below.
            if (ip.protocol() == QAbstractSocket::IPv4Protocol) addresses.append(ip.toString());
        }
    }
    return addresses;
}

QStringList PageLinks(quint16 port) {
    QStringList addresses = LanAddresses();
    // With no network the list still holds one link, which works on this machine alone.
    if (addresses.isEmpty()) addresses.append(QStringLiteral("127.0.0.1"));
    QStringList links;
    for (const QString& address : addresses) {
        links.append(QStringLiteral("http://%1:%2/").arg(address).arg(port));
    }
    return links;
}

}  // namespace lab
