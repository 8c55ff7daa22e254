/*
 * Gives import tests their input and a readable form of their results: sample files as raw bytes,
 * and query rows as texts that can be compared with a list.
 */
#pragma once

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/TestData.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace imports_testing {

// A file of data/sample/import as it stands.
inline QByteArray SampleImportFile(const QString& name)
{
    QFile f(testing_support::SampleDataPath(u"import/" + name));
    // A file that cannot be opened gives the same empty array as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a statement, each as its columns joined by "|" (Null "-").
inline QStringList RowTexts(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    QStringList out;
    auto rs = db.openRecordset(statement, params);
    EXPECT_TRUE(rs.ok()) << statement.toStdString();
    // The failed expectation does not end the function, so it returns before rs is dereferenced.
    if (!rs.ok())
        return out;
    platform::db::Recordset& r = *rs.value();
    for (; !r.eof(); (void)r.moveNext()) {
        QStringList parts;
        // Null and empty text stay apart: the values 1, Null and "" give "1|-|".
        for (int i = 0; i < r.fieldCount(); ++i)
            parts.append(platform::db::isNull(r.value(i)) ? QStringLiteral("-") : platform::db::toText(r.value(i)));
        out.append(parts.join(u'|'));
    }
    return out;
}

}  // namespace imports_testing
