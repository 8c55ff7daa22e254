#pragma once

#include "platform/db/FieldType.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/StoredValue.h"

#include <QString>
#include <QVariantList>

#include <optional>

// The one translator from the program's stored SQL (the Jet dialect, as the
// statements stand) to SQLite. What SQLite lacks is rewritten here and
// nowhere else:
// - "Delete * From", DISTINCTROW, [bracketed] names, "double-quoted" texts,
//   #m/d/yyyy# dates, True/False (-1/0), TOP n, SELECT ... INTO,
//   UPDATE a, b SET ... and UPDATE a INNER JOIN b ON ... SET ...,
//   ORDER BY inside UNION branches;
// - & (text concatenation, Null as empty) and + on texts;
// - the VBA functions (Left$, Mid, IIf, IsNull, Val, Nz, Format, ...);
// - text comparisons ignore case (the JETTEXT collation);
// - names of linked tables become the attached file's table;
// - values written to or compared with Date fields become ISO dates;
// - a text written to a Text field by INSERT or UPDATE must fit it (3163),
//   as a recordset's field refuses it; a "?" or a literal written to a
//   number or date field is named in the translation, so that the value is
//   converted (3421, 3349) as a recordset's field converts it.
// Literals become numbered parameters, so that statements that differ only
// in their values share one prepared statement.
namespace platform::db {

// What the translator needs to know of the database a statement runs on.
class SchemaLookup {
public:
    struct Table {
        QString sqlRef;  // how SQLite names it: "Satz81" or "l1"."Satz81"
        QString name;    // its own name in the holding file
        bool linked = false;
        bool view = false;  // a stored query: rows cannot be written back
    };
    struct Column {
        QString name;
        FieldType type = FieldType::Text;
        int size = 0;  // the characters a Text field holds; 0 for other fields
    };
    virtual ~SchemaLookup() = default;
    virtual std::optional<Table> table(const QString& name) const = 0;
    virtual std::optional<Column> column(const Table& table, const QString& name) const = 0;
    // Every field of a table, in the table's order.
    virtual QList<Column> columns(const Table& table) const = 0;
};

struct Translation {
    enum class Kind { Select, Insert, Update, Delete, CreateTableAs, Other };
    Kind kind = Kind::Other;
    QString sql;

    // Parameters: the caller's "?" are ?1..?explicitParameters in their
    // order; literal number i (0-based) is ?(explicitParameters + 1 + i).
    int explicitParameters = 0;
    QVariantList literals;
    // Literals kept in the SQL text (TOP n, ORDER BY 1, DDL); a cached
    // translation serves another statement only when these are equal.
    QList<int> inlinedLiterals;
    // The values an INSERT or UPDATE puts as they are given, a "?" or a
    // literal, with a minus before it or not, into a number, date or Yes/No
    // field (convertedOnWrite): the parameter's place (0-based, the
    // caller's values first, then the literals) and the field. They are
    // converted as a recordset's field converts them before they are bound
    // (writtenValue()); a value the engine computes is stored as the engine
    // gives it.
    struct WrittenValue {
        int parameter = 0;
        FieldFormat field;
        bool negated = false;  // the statement wrote "-?n": its value negated is written
    };
    QList<WrittenValue> writtenValues;

    // A SELECT over one table whose rows a recordset can write back:
    // keysetSql lists the rowids in the statement's order, rowSql reads one
    // row's fields with the rowid bound as ?rowidParameter.
    bool updatable = false;
    SchemaLookup::Table baseTable;
    QString baseAlias;
    QString keysetSql;
    QString rowSql;
    int rowidParameter = 0;
    // Rows by key, kRowBatch at a time: the row key, then the fields, with
    // the keys bound as ?rowidParameter ... ?rowidParameter + kRowBatch - 1.
    QString rowBatchSql;
    static constexpr int kRowBatch = 64;
};

struct TranslationError {
    int number = 0;  // the engine error number (3075 syntax, 3078 no table, ...)
    QString text;
};

// Translates tokens of one statement. On failure, error is set.
std::optional<Translation> translate(const sql::LexResult& lexed, const SchemaLookup& schema,
                                     TranslationError* error);

// The cache key of a statement: its tokens with literals replaced by their
// kind, so that statements differing only in values share it.
QString templateKey(const QList<sql::Token>& tokens);

// The literal values of a statement, in order (the auto parameters).
QVariantList literalValues(const QList<sql::Token>& tokens);

// A quick pass over the text of a statement that finds its literals without
// reading its tokens: the text with every literal replaced by its kind, and
// the literal values. Statements whose quick key is known reuse their
// translation without being read again. False when the text has a literal
// the quick pass cannot read (the full reading then reports it).
bool quickTemplate(const QString& statement, QString* key, QVariantList* literals);

// A text as an SQL string literal: 'O''Neill'.
QString quoted(const QString& text);

}  // namespace platform::db
