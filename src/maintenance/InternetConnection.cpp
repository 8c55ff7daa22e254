#include "maintenance/InternetConnection.h"

#include <QFile>
#include <QStringList>

namespace maintenance {

int ConnectionCodeFromFlags(unsigned flags)
{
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

int InternetConnectionFromRoutes(const QString& routeTablePath)
{
    QFile file(routeTablePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    // Iface Destination Gateway Flags ...; the first line names the columns.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QChar(u'\t'), Qt::SkipEmptyParts);
        if (cells.size() < 4)
            continue;
        const bool up = (cells[3].trimmed().toUInt(nullptr, 16) & 0x1) != 0;
        if (cells[1].trimmed() == u"00000000" && cells[0].trimmed() != u"lo" && up)
            return ConnectionCodeFromFlags(ConnectionLan);
    }
    return ConnectionCodeFromFlags(0);
}

int IsInternetConnected()
{
    return InternetConnectionFromRoutes(QStringLiteral("/proc/net/route"));
}

}  // namespace maintenance
