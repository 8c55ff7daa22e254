// Every statement the program runs, prepared against a scratch database whose
// tables and fields are made from the statements themselves: what fails here
// is the translator or SQLite's grammar, not a missing table.
#include "DbFixture.h"

#include "platform/db/SqlLexer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

struct Stored {
    QString id;
    QString statement;
};

QList<Stored> storedStatements()
{
    QFile f(QStringLiteral(KVQ_TEST_DATA_DIR "/stored-statements.tsv"));
    QList<Stored> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype tab = lines.at(i).indexOf(u'\t');
        out.append({lines.at(i).left(tab), lines.at(i).mid(tab + 1)});
    }
    return out;
}

// Some statements are quoted only in part, where the program builds the rest
// (a field list that goes on, a condition that follows, "..."): those are
// not statements of their own.
bool isFragment(const QString& s)
{
    static const QRegularExpression openEnd(
        QStringLiteral("(=|,|\\b(And|Or|Where|Set|From|Select|Values|Join \\w+))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression selectWithoutFrom(QStringLiteral("^\\s*select\\b(?!.*\\bfrom\\b)"),
                                                      QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insertWithoutValues(
        QStringLiteral("^\\s*insert\\s+into\\b(?!.*\\b(values|select)\\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setWithoutValue(QStringLiteral("^\\s*update\\s+\\S+\\s+set\\s*$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    return s.contains(u"...") || openEnd.match(s).hasMatch() || selectWithoutFrom.match(s).hasMatch()
           || insertWithoutValues.match(s).hasMatch() || setWithoutValue.match(s).hasMatch()
           || s.count(u'\'') % 2 == 1;
}

// Values for the placeholders of the stored statements ("<school number>"):
// inside quotes any text will do; outside, what the place needs.
QString fillPlaceholders(QString s)
{
    static const QHash<QString, QString> outside = {
        {QStringLiteral("table"), QStringLiteral("Platzhalter")},
        {QStringLiteral("domain"), QStringLiteral("Platzhalter")},
        {QStringLiteral("sheet table"), QStringLiteral("Platzhalter")},
        {QStringLiteral("staging table"), QStringLiteral("Platzhalter")},
        {QStringLiteral("intermediate"), QStringLiteral("Zwischen")},
        {QStringLiteral("nn"), QStringLiteral("81")},
        {QStringLiteral("NN"), QStringLiteral("81")},
        {QStringLiteral("p"), QStringLiteral("K")},
        {QStringLiteral("list"), QStringLiteral("Spalte1, Spalte2")},
        {QStringLiteral("condition"), QStringLiteral("1 = 1")},
        {QStringLiteral("conditions"), QStringLiteral("1 = 1")},
        {QStringLiteral("criteria"), QStringLiteral("1 = 1")},
        {QStringLiteral("match criteria"), QStringLiteral("1 = 1")},
        {QStringLiteral("filter"), QStringLiteral("1 = 1")},
        {QStringLiteral("key of the record"), QStringLiteral("1 = 1")},
        {QStringLiteral("school-form filter on Kennzeichen"), QStringLiteral("1 = 1")},
        {QStringLiteral("today"), QStringLiteral("#5/2/2023#")},
        {QStringLiteral("TodaySqlDate"), QStringLiteral("#5/2/2023#")},
        {QStringLiteral("MinBirthDateSql"), QStringLiteral("#3/31/1953#")},
        {QStringLiteral("alias"), QStringLiteral("Alias")},
    };
    static const QRegularExpression placeholder(QStringLiteral("<([A-Za-z][^<>']*)>"));
    QString out;
    bool inQuote = false;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == u'\'') {
            inQuote = !inQuote;
            out += c;
            ++i;
            continue;
        }
        const auto m = placeholder.match(s, i, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption);
        if (c == u'<' && m.hasMatch()) {
            const QString name = m.captured(1);
            if (inQuote)
                out += u'x';
            else if (outside.contains(name))
                out += outside.value(name);
            else if (name.contains(u"column") || name == u"columns" || name == u"col" || name == u"expression"
                     || name == u"order" || name == u"sheet order")
                out += QStringLiteral("Spalte");
            else
                out += u'1';
            i += m.capturedLength();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool isKeyword(const sql::Token& t)
{
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"),
        QStringLiteral("ORDER"), QStringLiteral("BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("INTO"), QStringLiteral("AS"), QStringLiteral("ON"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("OUTER"), QStringLiteral("JOIN"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("AND"), QStringLiteral("OR"),
        QStringLiteral("NOT"), QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("MOD"), QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("DISTINCT"), QStringLiteral("DISTINCTROW"), QStringLiteral("TOP"), QStringLiteral("ALL"),
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("NULL"),
        QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("EXISTS"), QStringLiteral("XOR"),
    };
    return t.kind == sql::TokenKind::Identifier && !t.bracketed && words.contains(t.upper);
}

// The tables a statement names (after FROM, JOIN, UPDATE, INTO and as
// qualifiers) and the fields it names; SELECT ... INTO targets excluded.
void namesOf(const QList<sql::Token>& tokens, QSet<QString>* tables, QSet<QString>* columns, QSet<QString>* intoTargets)
{
    bool inFrom = false;
    bool selectSeen = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const sql::Token& t = tokens.at(i);
        if (isKeyword(t)) {
            const QString u = t.upper;
            if (u == u"SELECT")
                selectSeen = true;
            if (u == u"FROM" || u == u"JOIN" || u == u"UPDATE" || u == u"INTO") {
                const bool selectInto = u == u"INTO" && selectSeen && i > 0 && !isKeyword(tokens.at(i - 1));
                qsizetype j = i + 1;
                while (j < tokens.size() && tokens.at(j).kind == sql::TokenKind::LParen)
                    ++j;
                if (j < tokens.size() && tokens.at(j).kind == sql::TokenKind::Identifier && !isKeyword(tokens.at(j))) {
                    (selectInto ? intoTargets : tables)->insert(tokens.at(j).text);
                    i = j;
                }
                inFrom = u == u"FROM" || u == u"UPDATE";
            } else if (u != u"AS" && u != u"INNER" && u != u"LEFT" && u != u"RIGHT" && u != u"OUTER") {
                inFrom = false;
            }
            continue;
        }
        if (inFrom && t.kind == sql::TokenKind::Comma && i + 1 < tokens.size()
            && tokens.at(i + 1).kind == sql::TokenKind::Identifier && !isKeyword(tokens.at(i + 1))) {
            tables->insert(tokens.at(i + 1).text);
            ++i;
            continue;
        }
        if (t.kind != sql::TokenKind::Identifier)
            continue;
        const bool function = i + 1 < tokens.size() && tokens.at(i + 1).kind == sql::TokenKind::LParen;
        const bool qualifier = i + 1 < tokens.size() && tokens.at(i + 1).kind == sql::TokenKind::Dot;
        if (qualifier) {
            tables->insert(t.text);
            continue;
        }
        if (!function)
            columns->insert(t.text);
    }
}

TEST(CorpusTest, EveryStoredStatementIsAcceptedBySQLite)
{
    const QList<Stored> statements = storedStatements();
    ASSERT_GT(statements.size(), 1000);

    // Statements this test cannot prepare, and why.
    const QHash<QString, QString> skipped = {};

    testing_support::DbFixture f;
    auto db = Database::create(f.path(QStringLiteral("SCRATCH.MDB"))).value();
    QHash<QString, QSet<QString>> schema;  // table (upper) -> fields (upper)
    QHash<QString, QString> tableNames;
    QStringList failures;
    int prepared = 0;
    for (const Stored& s : statements) {
        if (skipped.contains(s.id) || s.statement.contains(u"[Text;database=", Qt::CaseInsensitive)
            || isFragment(s.statement))
            continue;  // text files are read by the text driver, not by SQL
        const QString sql = fillPlaceholders(s.statement);
        const sql::LexResult lexed = sql::tokenize(sql);
        if (!lexed.error.isEmpty()) {
            failures.append(s.id + u": " + lexed.error + u" | " + sql);
            continue;
        }
        QSet<QString> tables, columns, intoTargets;
        namesOf(lexed.tokens, &tables, &columns, &intoTargets);
        for (const QString& table : std::as_const(tables)) {
            const QString key = table.toUpper();
            if (intoTargets.contains(table))
                continue;
            if (!schema.contains(key)) {
                ASSERT_TRUE(db->createTable(TableDef{table, {FieldDef{QStringLiteral("RowKey"), FieldType::Long, 0,
                                                                      false, true}}, {}}).ok()) << table.toStdString();
                schema.insert(key, {QStringLiteral("ROWKEY")});
                tableNames.insert(key, table);
            }
            for (const QString& column : std::as_const(columns)) {
                if (schema[key].contains(column.toUpper()))
                    continue;
                ASSERT_TRUE(db->addField(tableNames.value(key), FieldDef{column, FieldType::Text, 50}).ok())
                    << table.toStdString() << "." << column.toStdString();
                schema[key].insert(column.toUpper());
            }
        }
        ++prepared;
        const auto checked = db->check(sql);
        if (!checked.ok() && !checked.error().description.contains(u"ambiguous column name"))
            failures.append(s.id + u": " + checked.error().description + u" | " + sql);
    }
    // Fragments and text-file statements are few; the rest must all be read.
    EXPECT_GT(prepared, 1200) << prepared;
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements fail:\n"
                                    << failures.join(u'\n').toStdString();
}

}  // namespace
