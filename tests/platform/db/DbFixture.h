#pragma once

#include "platform/db/Database.h"
#include "support/QtPrinters.h"
#include "platform/db/Recordset.h"

#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// A database file on a temporary folder with a few class and detail rows,
// "today" fixed to 2 May 2023 10:30.
class DbFixture {
public:
    DbFixture();

    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    std::unique_ptr<platform::db::Database> openDb(const QString& name, const QString& connect = {}) const;
    std::unique_ptr<platform::db::Database> createSurveyDb(const QString& name) const;

    // The rows of a query: columns joined by "|", rows by ";", Null as "<null>",
    // dates as dd.MM.yyyy. A failure gives "error <number>".
    static QString rows(platform::db::Database& db, const QString& statement, const QVariantList& params = {});

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};

}  // namespace testing_support
