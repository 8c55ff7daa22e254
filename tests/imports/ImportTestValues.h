#pragma once

#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace imports_testing {

// The demo schools the imports run for: the gymnasium of the teaching,
// teacher and Abitur imports and the comprehensive school whose classes
// are built; and another school in the same files, whose rows an import
// must leave alone.
inline const QString kSchool = QStringLiteral("100002");
inline const QString kComprehensive = QStringLiteral("100003");
inline const QString kOther = QStringLiteral("100001");

// A cell value from UTF-8 text; nullptr stands for Null.
inline QVariant S(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// A list of texts from UTF-8 literals.
inline QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

// The same texts as statement parameters.
inline QVariantList V(std::initializer_list<const char*> items)
{
    QVariantList out;
    for (const char* i : items)
        out.append(QString::fromUtf8(i));
    return out;
}

// A staged pupil row: the columns given, by name.
inline QVariantMap pupil(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap row;
    for (const auto& [name, value] : values)
        row.insert(QString::fromUtf8(name), value);
    return row;
}

// The first column of a statement's rows as texts; the test fails when the
// statement does.
inline QStringList column(platform::db::Database& db, const QString& statement, const QVariantList& params = {})
{
    auto r = db.firstColumn(statement, params);
    EXPECT_TRUE(r.ok()) << statement.toStdString() << ": " << (r.ok() ? "" : r.error().description.toStdString());
    QStringList out;
    if (r.ok())
        for (const QVariant& v : r.value())
            out << v.toString();
    return out;
}

// One row of the staging table SIM, its columns as the row names them, the
// defaults filling the columns it leaves out; values bound.
inline void StageSimRow(testing_support::InstalledSchool& t, QVariantMap row, const QVariantMap& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        if (!row.contains(it.key()))
            row.insert(it.key(), it.value());
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    t.admin(u"INSERT INTO SIM (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u")", values);
}

}  // namespace imports_testing
