/*
 * Reads and builds the connect text of a linked table; databasePath() takes back out the file path
 * that linkConnect() puts in.
 */
#include "platform/db/Schema.h"

namespace platform::db {

QString LinkInfo::databasePath() const
{
    // ";DATABASE=<path>;TABLE=<table>"
    const QString key = QStringLiteral(";DATABASE=");
    const qsizetype start = connect.indexOf(key, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype from = start + key.size();
    const qsizetype end = connect.indexOf(QStringLiteral(";TABLE="), from, Qt::CaseInsensitive);
    // Without a ";TABLE=" part the path runs to the end of the text.
    return end < 0 ? connect.mid(from) : connect.mid(from, end - from);
}

QString linkConnect(const QString& holdingFile, const QString& table)
{
    return u";DATABASE=" + holdingFile + u";TABLE=" + table;
}

}  // namespace platform::db
