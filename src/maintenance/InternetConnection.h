#pragma once

#include <QString>

namespace maintenance {

// The state of the internet connection as the system reports it: 1 for a
// connection through a network interface, 0 for none. Never fails: what
// cannot be read counts as no connection.
int IsInternetConnected();

// The same, read from a routing table in the form of /proc/net/route: a
// default route over an interface other than the loopback is a connection.
int InternetConnectionFromRoutes(const QString& routeTablePath);

}  // namespace maintenance
