#pragma once

#include "support/HousekeepingFixture.h"

#include <QVariantMap>

namespace testing_support {

// A fresh installation with school 100001 logged in, and a second school
// whose rows every routine must leave as they are.
class ClassToolsTest : public HousekeepingTest {
protected:
    static inline const QString kOtherSchool = QStringLiteral("654321");

    // Adds a class row (Satz81) of a school with the given columns; its id.
    qint64 addClass(const QString& school, const QVariantMap& columns)
    {
        QStringList names{QStringLiteral("zSNR")};
        QVariantList values{school};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            values << it.value();
        }
        insert(QStringLiteral("Satz81"), names, values);
        const auto id = survey().scalar(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81"));
        return id.ok() ? id.value().toLongLong() : -1;
    }

    // Every row of the second school in the tables.
    QString otherSchoolRows(const QStringList& tables)
    {
        QStringList parts;
        for (const QString& table : tables)
            parts << table + u": " + rows(u"SELECT * FROM " + table + u" WHERE zSNR = '" + kOtherSchool + u"'");
        return parts.join(u'\n');
    }
};

}  // namespace testing_support
