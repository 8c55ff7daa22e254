#pragma once

#include <QString>

namespace maintenance {

// The state of the internet connection as the system reports it, without
// any network traffic: a default route over a network interface is a local
// network (code 1), none is no connection (0). Never fails: what
// cannot be read counts as no connection.
int IsInternetConnected();

// The connection code of the system's connection flags, the first match
// winning: 0x08 a busy modem 4, 0x04 a proxy 3, 0x01 a modem 2, 0x02 a local
// network 1, none of them 0 (0x10 remote access installed and 0x20
// offline say nothing about a connection). Callers test for > 0.
enum ConnectionFlag : unsigned {
    ConnectionModem = 0x01,
    ConnectionLan = 0x02,
    ConnectionProxy = 0x04,
    ConnectionModemBusy = 0x08,
    ConnectionRasInstalled = 0x10,
    ConnectionOffline = 0x20,
};
int ConnectionCodeFromFlags(unsigned flags);

// The same, read from a routing table in the form of /proc/net/route: a
// default route over an interface other than the loopback is a connection.
int InternetConnectionFromRoutes(const QString& routeTablePath);

}  // namespace maintenance
