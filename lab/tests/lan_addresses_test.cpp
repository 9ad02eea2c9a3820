#include "lab/lan_addresses.h"

#include <gtest/gtest.h>

#include <QHostAddress>

#include "qtcommon/test_support/qstring_printer.h"

namespace lab {
namespace {

// What the machine has varies; what is listed is always an IPv4 address of
// an interface, never the loopback.
TEST(LanAddresses, AreIPv4AndNotTheLoopback) {
    for (const QString& text : LanAddresses()) {
        const QHostAddress address(text);
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << text.toStdString();
        EXPECT_FALSE(address.isLoopback()) << text.toStdString();
    }
}

TEST(LanAddresses, EachGivesALinkToThePortAndNoneTheLoopbacks) {
    const QStringList addresses = LanAddresses();
    QStringList expected;
    for (const QString& address : addresses) expected.append("http://" + address + ":8080/");
    if (addresses.isEmpty()) expected.append(QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(PageLinks(8080), expected);
}

}  // namespace
}  // namespace lab
