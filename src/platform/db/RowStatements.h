#pragma once

#include <QString>
#include <QStringList>

// The statements that write one row of a table by the fields set, for a
// recordset's edits and a row writer alike: the values bound as ?1, ?2, …
// in the order of the columns given (already quoted).
namespace platform::db {

// A new row of the columns; "DEFAULT VALUES" when none is set.
inline QString InsertRowStatement(const QString& table, const QStringList& quotedColumns)
{
    if (quotedColumns.isEmpty())
        return u"INSERT INTO " + table + u" DEFAULT VALUES";
    QStringList marks;
    for (qsizetype i = 0; i < quotedColumns.size(); ++i)
        marks.append(u'?' + QString::number(i + 1));
    return u"INSERT INTO " + table + u" (" + quotedColumns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')';
}

// The columns of the row of a key, the key bound after their values.
inline QString UpdateRowStatement(const QString& table, const QStringList& quotedColumns)
{
    QStringList sets;
    for (qsizetype i = 0; i < quotedColumns.size(); ++i)
        sets.append(quotedColumns.at(i) + u" = ?" + QString::number(i + 1));
    return u"UPDATE " + table + u" SET " + sets.join(u", ") + u" WHERE rowid = ?"
           + QString::number(quotedColumns.size() + 1);
}

}  // namespace platform::db
