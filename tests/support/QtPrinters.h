/*
 * Gives GoogleTest readable text for Qt values and bound statements. GoogleTest finds PrintTo by
 * argument-dependent lookup, so each overload must stand in the namespace of its type: global for
 * the Qt classes, platform::db for BoundStatement.
 */
#pragma once

#include "platform/db/BoundStatement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << '"' << b.toStdString() << '"';
}

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}

namespace platform::db {

inline void PrintTo(const BoundStatement& s, std::ostream* os)
{
    *os << '"' << s.statement.toStdString() << "\" with [";
    // Values follow the list's order, without quotes; no parameters give "with []".
    for (qsizetype i = 0; i < s.params.size(); ++i)
        *os << (i ? ", " : "") << s.params.at(i).toString().toStdString();
    *os << ']';
}

}  // namespace platform::db
