#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace core {
class App;
}

// The office's rule tables (KVQTABS.MDB), each read once into memory with
// the rows that concern the school, and scanned by the checks.
namespace plausi {

// TrimmedText: a text without the blanks around it.
enum class RuleFieldType { Text, TrimmedText, Integer, Double };

struct RuleField {
    QString column;
    RuleFieldType type = RuleFieldType::Text;
    QString nullText;  // what a Null gives in a text field; empty by default
};

// How a rule table is read: its name (the name of its rows in memory), the
// statement that selects the school's rows with the values of its "?" in
// order (an empty statement: nothing to read for this school), and the
// columns taken, in order. Values of the school context are bound, never
// written into the statement's text.
struct RuleTableDef {
    QString name;
    std::function<platform::db::BoundStatement(core::App&)> select;
    QList<RuleField> fields;
    // A row whose value in this column is Null gives a row with every field
    // empty (it still counts); none when empty.
    QString emptyRowWhenNull;
};

// The rows of one rule table: texts as read (Null gives ""), integers as
// 16-bit numbers (Null, no number or out of range gives 0), doubles.
class RuleRows {
public:
    int count() const { return static_cast<int>(m_rows.size()); }
    int fieldIndex(const QString& column) const;  // -1 when not taken
    QString text(int row, int field) const;
    int integer(int row, int field) const;
    double number(int row, int field) const;
    QString text(int row, const QString& column) const { return text(row, fieldIndex(column)); }
    int integer(int row, const QString& column) const { return integer(row, fieldIndex(column)); }

    // The rows whose text in the field (as text() gives it) is the value
    // exactly, in the table's order; with a field not taken, every row's
    // text is "". The rows of a field are hashed by their text at the
    // first question and kept until the table is read again, so a check
    // that asks for every line finds its rows without a walk.
    QVector<int> rowsWith(int field, const QString& value) const;

private:
    friend class RuleTables;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    mutable QHash<int, QHash<QString, QVector<int>>> m_rowsByText;
};

class RuleTables {
public:
    // Reads the table's selection, replacing what was loaded. A failure
    // shows nothing: it leaves the table empty (never a part of its rows)
    // and is returned, so that a check run does not check against rules it
    // could not read. A selection without rows is no failure.
    platform::Status load(core::App& app, const RuleTableDef& def);
    // Loads the table when its count is 0 (not loaded, or no rows last time).
    platform::Status loadWhenEmpty(core::App& app, const RuleTableDef& def);
    void release(const QString& name);

    const RuleRows& rows(const QString& name) const;
    int count(const QString& name) const { return rows(name).count(); }

private:
    QHash<QString, RuleRows> m_tables;
};

}  // namespace plausi
