#pragma once

#include "platform/db/FieldType.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

// The fields of a statement's result: their names as a recordset shows
// them, and their declared types.
struct StatementFields {
    // A short text met lately in a field, as the file holds it and as read.
    struct RecentText {
        static constexpr int kBytes = 15;
        char bytes[kBytes];
        int size = -1;  // -1: empty
        QString text;
    };
    static constexpr std::size_t kRecentTexts = 16;
    struct Field {
        QString name;
        std::optional<FieldType> type;
        // How the field's stored values read as text, found once from its
        // type: a stored text as it is (not a date or a truth value), a
        // stored whole number as its digits (not a truth value, a fraction
        // or a date).
        bool textAsStored = true;
        bool wholeAsDigits = true;
        // The texts of the field met lately in the walk: a field holds the
        // same few texts row after row (a kind of line, a grade, a
        // subject), which are then handed out again instead of read anew.
        mutable std::vector<RecentText> recent;
    };
    std::vector<Field> fields;
    // Each name's first field, made when a name is first asked for: a walk
    // that asks by name row after row does not compare every name each time.
    mutable QHash<QString, int> byName;
    // Names of fixed text (literals) asked before, with their fields: the
    // same literal asked again is found by its address.
    mutable std::vector<std::pair<QString, int>> askedLiterals;
};

// The row a statement stands on while Database::forEachRow walks it: its
// fields read by position straight from the statement, each value as a
// read-only recordset would show it. Valid only inside the call that hands
// it over.
class StatementRow {
public:
    StatementRow(sqlite3_stmt* stmt, const StatementFields& fields) : m_stmt(stmt), m_fields(fields) {}

    int fieldCount() const { return static_cast<int>(m_fields.fields.size()); }
    // -1 when absent; a name in another case is found as a recordset finds
    // it: the field of that very name first, else the first in any case. A
    // name that owns no characters (QStringLiteral, QString::fromRawData)
    // is found again by their address: raw data must stay for the walk.
    int fieldIndex(const QString& name) const;
    // The field's name and type as a recordset of the statement shows them
    // (Text where the type is not declared); "" and Text outside the fields.
    QString fieldName(int index) const;
    FieldType fieldType(int index) const;

    // A position outside the fields reads as Null.
    bool isNull(int index) const;
    // The value as a recordset shows it (platform::db::readColumn).
    QVariant value(int index) const;
    // toText(value(index)), a stored text and a whole number taken without
    // a variant.
    QString text(int index) const;
    // toNumber(value(index)), stored numbers taken without a variant.
    std::optional<double> number(int index) const;
    // The UTF-8 bytes of a stored text that text() gives as it is stored,
    // for a caller that compares them without making a string of each;
    // nothing where text() gives Null or reads the value otherwise (a
    // number, a date, a truth value). Valid until the walk moves on.
    std::optional<QByteArrayView> storedTextBytes(int index) const;

private:
    bool inRange(int index) const { return index >= 0 && index < fieldCount(); }
    int fieldIndexByText(const QString& name) const;
    QString storedText(const StatementFields::Field& field, const char* bytes, int size) const;
    sqlite3_stmt* m_stmt;
    const StatementFields& m_fields;
};

}  // namespace platform::db
