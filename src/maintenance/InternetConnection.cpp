/*
 * Turns what the system says of its connection into a small number in three steps: a probe reads a
 * state, the state becomes flags, and the flags become the code. The steps are separate functions,
 * so a caller can pass its own probe and leave the mapping as it is.
 */
#include "maintenance/InternetConnection.h"

#include <QNetworkInformation>
#include <QProcessEnvironment>

namespace maintenance {

int ConnectionCodeFromFlags(unsigned flags)
{
    // The order of the tests is the priority: 0x06, local network and proxy, gives 3 and not 1.
    if (flags & ConnectionModemBusy)
        return 4;
    if (flags & ConnectionProxy)
        return 3;
    if (flags & ConnectionModem)
        return 2;
    if (flags & ConnectionLan)
        return 1;
    return 0;
}

unsigned ConnectionFlagsOf(const ConnectionState& state)
{
    using Reach = ConnectionState::Reach;
    if (state.reach == Reach::Disconnected)
        return ConnectionOffline;
    unsigned flags = 0;
    if (state.reach == Reach::Online || state.reach == Reach::Unknown)
        flags |= ConnectionLan;
    // Cellular counts only beside the local-network flag: online over mobile is 0x03, code 2,
    // while Local or Site without a proxy stays 0.
    if (state.cellular && (flags & ConnectionLan))
        flags |= ConnectionModem;
    if (state.proxy)
        flags |= ConnectionProxy;
    return flags;
}

ConnectionState SystemConnectionState()
{
    ConnectionState state;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy"}) {
        const QString lower = QString::fromLatin1(name);
        if (!environment.value(lower).trimmed().isEmpty() || !environment.value(lower.toUpper()).trimmed().isEmpty())
            state.proxy = true;
    }
    // Without a backend the reach stays Unknown, but a proxy found above is still reported.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return state;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return state;
    if (info->supports(QNetworkInformation::Feature::Reachability)) {
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            state.reach = ConnectionState::Reach::Disconnected;
            break;
        case QNetworkInformation::Reachability::Local:
            state.reach = ConnectionState::Reach::Local;
            break;
        case QNetworkInformation::Reachability::Site:
            state.reach = ConnectionState::Reach::Site;
            break;
        case QNetworkInformation::Reachability::Online:
            state.reach = ConnectionState::Reach::Online;
            break;
        case QNetworkInformation::Reachability::Unknown:
            break;
        }
    }
    if (info->supports(QNetworkInformation::Feature::TransportMedium))
        state.cellular = info->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    return state;
}

int IsInternetConnected(const ConnectionProbe& probe)
{
    // An empty probe stands for the default state, which is Unknown without a proxy and so gives
    // 1.
    return ConnectionCodeFromFlags(ConnectionFlagsOf(probe ? probe() : ConnectionState{}));
}

}  // namespace maintenance
