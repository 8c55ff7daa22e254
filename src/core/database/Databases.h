#pragma once

#include <QString>

#include <memory>

namespace platform::db {
class Database;
class ReaderCache;
}

namespace core {

// The four open databases of the program and what goes with them.
struct Databases {
    Databases();
    ~Databases();
    Databases(const Databases&) = delete;
    Databases& operator=(const Databases&) = delete;

    std::unique_ptr<platform::db::Database> SurveyDb;           // KVQPC.MDB
    std::unique_ptr<platform::db::Database> AdminDb;            // KVQVW.MDB
    std::unique_ptr<platform::db::Database> KeyTablesDb;        // KVQTABS.MDB
    std::unique_ptr<platform::db::Database> SchoolDirectoryDb;  // SCHULVER.MDB

    // Connection texts, one per file; callers of the domain functions pass
    // them along.
    QString SurveyDbConnect;
    QString AdminDbConnect;
    QString SchoolDirectoryDbConnect;
    QString KeyTablesDbConnect;

    bool DatabasesOpen = false;
    QString DatabaseKind;

    // The file the next domain function reads; callers set it right before.
    QString CurrentDomainDbPath;

    // Set when the relinking pointed a link at another file.
    bool LinksRecreated = false;

    // Read connections of the domain functions.
    std::unique_ptr<platform::db::ReaderCache> readers;

    // Whether work of both files as one unit runs (InSurveyAndAdminTransactions):
    // a unit begun inside it is a savepoint of it.
    bool InOneUnit = false;
};

}  // namespace core
