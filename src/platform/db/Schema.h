#pragma once

#include "platform/db/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Table definitions of the databases: the data from which tables, fields
// and indexes are made.
namespace platform::db {

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // Text: characters (255 when 0)
    bool required = false;
    bool autoIncrement = false;   // the table's counter; becomes its row key
    QString defaultValue;         // the engine's default expression: "0", "'x'", "No", "Date()"
    bool allowZeroLength = true;
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
};

// A field as the database reports it.
struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;
    bool required = false;
    bool autoIncrement = false;
    QString defaultValue;  // as stored in the table (SQL text), empty when none
};

struct LinkInfo {
    QString name;         // the link's name in this database
    QString connect;      // ";DATABASE=<path>;TABLE=<table>"
    QString sourceTable;  // the table's name in the holding file
    QString databasePath() const;  // the path behind ";DATABASE="
};

// ";DATABASE=<path>;TABLE=<table>"
QString linkConnect(const QString& holdingFile, const QString& table);

}  // namespace platform::db
