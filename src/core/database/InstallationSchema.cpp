/*
 * Turns the program's built-in text resources into table definitions and sample rows for the
 * database files of a new installation. InstallationSchema reads a file's schema text and has
 * ParseSchema build the tables from it, while SampleData reads one tab-separated text per table.
 * InsertSampleRows then writes such a table into an open database, whose tables must have been
 * created from the schema before. Errors are returned to the caller, and nothing is kept between
 * calls.
 */
#include "core/database/InstallationSchema.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

namespace core {

namespace {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::IndexDef;
using platform::db::TableDef;

// Names match in exactly this spelling. AutoNumber is no type of its own but a Long with the
// counter flag, which is reset on every call so that no earlier field's flag remains.
std::optional<FieldType> typeNamed(const QString& name, bool* counter)
{
    *counter = false;
    static const QHash<QString, FieldType> types = {
        {QStringLiteral("Text"), FieldType::Text},       {QStringLiteral("Memo"), FieldType::Memo},
        {QStringLiteral("Byte"), FieldType::Byte},       {QStringLiteral("Integer"), FieldType::Integer},
        {QStringLiteral("Long"), FieldType::Long},       {QStringLiteral("Single"), FieldType::Single},
        {QStringLiteral("Double"), FieldType::Double},   {QStringLiteral("Currency"), FieldType::Currency},
        {QStringLiteral("Date"), FieldType::Date},       {QStringLiteral("Boolean"), FieldType::Boolean},
        {QStringLiteral("Binary"), FieldType::Binary},
    };
    if (name == u"AutoNumber") {
        *counter = true;
        return FieldType::Long;
    }
    const auto it = types.constFind(name);
    if (it == types.cend())
        return std::nullopt;
    return *it;
}

// The text is read with its line ends as stored. The parsers split at the line feed only, so a
// carriage return would stick to the last column and turn "yes" into another word.
platform::Result<QString> resourceText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return platform::Error{53, u"Datei nicht gefunden: " + path};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

QStringList InstallationFiles()
{
    return {QStringLiteral("KVQPC"), QStringLiteral("KVQVW"), QStringLiteral("KVQTABS"), QStringLiteral("SCHULVER")};
}

// Reads two kinds of lines: table, field, type and optionally size and default value; or the word
// "index", table, index name, fields separated by commas, and a yes/no column. Tables come out in
// the order of their first field line, and the first faulty line ends the reading.
platform::Result<QList<TableDef>> ParseSchema(const QString& text)
{
    QList<TableDef> tables;
    // Maps the upper-case table name to its position in the list, so spelling does not matter.
    // Positions stay valid when the list grows, which pointers to its elements would not.
    QHash<QString, qsizetype> byName;
    int lineNo = 0;
    for (const QString& line : text.split(u'\n')) {
        // Blank and comment lines are counted too, so the number in a message is that of the text.
        ++lineNo;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList c = line.split(u'\t');
        if (c.size() < 3)
            return platform::Error{3001, u"Schemazeile " + QString::number(lineNo) + u" ist unvollständig."};
        if (c.at(0) == u"index") {
            if (c.size() < 5)
                return platform::Error{3001, u"Schemazeile " + QString::number(lineNo) + u" ist unvollständig."};
            // An index line has to follow at least one field line of its table, since only field
            // lines create tables.
            const auto it = byName.constFind(c.at(1).toUpper());
            if (it == byName.cend())
                return platform::Error{3001, u"Index auf unbekannte Tabelle " + c.at(1)};
            tables[*it].indexes.append(IndexDef{c.at(2), c.at(3).split(u','), false, c.at(4) == u"yes"});
            continue;
        }
        bool counter = false;
        const auto type = typeNamed(c.at(2), &counter);
        if (!type)
            return platform::Error{3001, u"Unbekannter Feldtyp " + c.at(2) + u" in Zeile " + QString::number(lineNo)};
        FieldDef f;
        f.name = c.at(1);
        f.type = *type;
        f.autoIncrement = counter;
        // Size and default value may be left out: value() gives an empty text beyond the end,
        // which makes the size 0.
        f.size = c.value(3).toInt();
        f.defaultValue = c.value(4);
        // Text defaults are stored as quoted literals: G becomes 'G', while 'G' stays as it is.
        // Defaults of other types are passed on unquoted.
        if (f.type == FieldType::Text && !f.defaultValue.isEmpty() && !f.defaultValue.startsWith(u'\''))
            f.defaultValue = u'\'' + f.defaultValue + u'\'';
        auto it = byName.constFind(c.at(0).toUpper());
        if (it == byName.cend()) {
            tables.append(TableDef{c.at(0), {}, {}});
            it = byName.insert(c.at(0).toUpper(), tables.size() - 1);
        }
        tables[*it].fields.append(f);
    }
    return tables;
}

platform::Result<QList<TableDef>> InstallationSchema(const QString& file)
{
    auto text = resourceText(u":/schema/" + file + u".tsv");
    if (!text.ok())
        return text.error();
    return ParseSchema(text.value());
}

// A file without a sample folder gives an empty list, not an error. Tables come in the order of
// their file names, which is then the order of insertion.
platform::Result<QList<SampleTable>> SampleData(const QString& file)
{
    QList<SampleTable> out;
    const QDir dir(u":/sample/" + file);
    for (const QString& entry : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        auto text = resourceText(dir.filePath(entry));
        if (!text.ok())
            return text.error();
        QStringList lines = text.value().split(u'\n');
        // The line break at the end of the text leaves an empty last line, which would otherwise
        // become a row of Nulls.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        if (lines.isEmpty())
            continue;
        SampleTable t;
        t.table = entry.chopped(4);
        t.columns = lines.takeFirst().split(u'\t');
        for (const QString& l : std::as_const(lines)) {
            QStringList row = l.split(u'\t');
            // Trailing empty columns may be missing in a line: with four columns, a line of two
            // values gets two empty ones, so that each mark of the INSERT has its value.
            while (row.size() < t.columns.size())
                row.append(QString());
            t.rows.append(row);
        }
        out.append(t);
    }
    return out;
}

platform::Status InsertSampleRows(platform::db::Database& db, const SampleTable& sample)
{
    QStringList marks;
    for (qsizetype i = 0; i < sample.columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    // Table T with the columns A and B gives "INSERT INTO [T] ([A], [B]) VALUES (?, ?)"; the
    // brackets allow names with spaces.
    const QString insert = u"INSERT INTO [" + sample.table + u"] ([" + sample.columns.join(QStringLiteral("], ["))
                           + u"]) VALUES (" + marks.join(u", ") + u')';
    for (const QStringList& row : sample.rows) {
        QVariantList values;
        // An empty column is stored as Null, so sample data cannot hold an empty text. Other
        // values are bound as text, whatever the column's type.
        for (const QString& v : row)
            values.append(v.isEmpty() ? QVariant() : QVariant(v));
        // The first failing row ends the work; the rows before it are left to the caller's
        // transaction.
        if (auto r = db.execute(insert, values); !r.ok())
            return platform::Error{r.error().number, sample.table + u": " + r.error().description};
    }
    return {};
}

}  // namespace core
