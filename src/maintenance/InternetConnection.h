#pragma once

#include <functional>

namespace maintenance {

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

// What the system says of its connection, read without any traffic.
struct ConnectionState {
    enum class Reach {
        Unknown,       // the system could not tell
        Disconnected,  // no network at all
        Local,         // a network, but only this machine's neighbourhood
        Site,          // a network up to the site's edge, the internet not
        Online,        // the internet
    };
    Reach reach = Reach::Unknown;
    bool cellular = false;  // the connection runs over a mobile network
    bool proxy = false;     // a system proxy is configured
};

// The connection flags of a state: the internet reached (or a state the
// system cannot tell, which must not hide the update check) is a local
// network, a mobile network a modem; a configured proxy counts while any
// network is up, since the system's own reachability test may fail behind
// it. Disconnected is offline.
unsigned ConnectionFlagsOf(const ConnectionState& state);

// The system's state: reachability and transport from Qt's network
// information (its default backend; none loadable is an unknown state) and
// the proxy from the environment (http_proxy, https_proxy, all_proxy in
// either case). Nothing is sent over the network.
ConnectionState SystemConnectionState();

using ConnectionProbe = std::function<ConnectionState()>;

// The connection code of the state the probe reads. Never fails.
int IsInternetConnected(const ConnectionProbe& probe = SystemConnectionState);

}  // namespace maintenance
