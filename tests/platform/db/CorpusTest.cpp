// Every statement the program runs, prepared against a scratch database whose
// tables and fields are made from the statements themselves: what fails here
// is the translator or SQLite's grammar, not a missing table.
#include "DbFixture.h"

#include "platform/db/SqlLexer.h"
#include "support/StoredStatements.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

using namespace testing_support;

// Brackets make any word a name: Order is a keyword here, [Order] is a table or a field. The word
// is looked up through t.upper, so the set holds capitals only.
bool isKeyword(const sql::Token& t)
{
    // A word missing from this set would be read by namesOf as a name, and the scratch tables
    // would get a field of that name.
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
    // True while a comma separates tables, not fields, as in FROM A, B.
    bool inFrom = false;
    // Once set it stays set to the end of the statement, which tells INSERT INTO T SELECT ... from
    // SELECT ... INTO T.
    bool selectSeen = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const sql::Token& t = tokens.at(i);
        if (isKeyword(t)) {
            const QString u = t.upper;
            if (u == u"SELECT")
                selectSeen = true;
            if (u == u"FROM" || u == u"JOIN" || u == u"UPDATE" || u == u"INTO") {
                // In SELECT a INTO T a SELECT came before and the token in front of INTO is no
                // keyword, so T is a new table. In INSERT INTO T neither holds.
                const bool selectInto = u == u"INTO" && selectSeen && i > 0 && !isKeyword(tokens.at(i - 1));
                // Joins may be nested in parentheses: FROM ((A INNER JOIN B reaches A. After FROM
                // (SELECT a keyword follows, nothing is taken, and the loop walks into the inner
                // statement by itself.
                qsizetype j = i + 1;
                while (j < tokens.size() && tokens.at(j).kind == sql::TokenKind::LParen)
                    ++j;
                if (j < tokens.size() && tokens.at(j).kind == sql::TokenKind::Identifier && !isKeyword(tokens.at(j))) {
                    (selectInto ? intoTargets : tables)->insert(tokens.at(j).text);
                    // Steps over the table's name, which would otherwise be recorded as a field
                    // too.
                    i = j;
                }
                inFrom = u == u"FROM" || u == u"UPDATE";
            } else if (u != u"AS" && u != u"INNER" && u != u"LEFT" && u != u"RIGHT" && u != u"OUTER") {
                // ON, WHERE or SET end the list of tables: in UPDATE A SET x = 1, y = 2 the comma
                // must not make y a table. AS and the words of a join leave it open.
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
        // Count( is a call and no field. A name before a dot goes to the tables, an alias too, and
        // the field behind the dot is met on a later pass.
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
    // A list that came out empty would let the loop below pass without testing anything.
    ASSERT_GT(statements.size(), 1000);

    // Statements this test cannot prepare, and why.
    const QHash<QString, QString> skipped = {};

    testing_support::DbFixture f;
    auto db = Database::create(f.path(QStringLiteral("SCRATCH.MDB"))).value();
    // Grows over the whole run, so a table or field that many statements name, in whatever case,
    // is made once.
    QHash<QString, QSet<QString>> schema;  // table (upper) -> fields (upper)
    QHash<QString, QString> tableNames;
    QStringList failures;
    int prepared = 0;
    for (const Stored& s : statements) {
        if (skipped.contains(s.id) || readsTextFile(s.statement) || isFragment(s.statement))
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
            // The statement makes this table itself, so it must not stand there already.
            if (intoTargets.contains(table))
                continue;
            if (!schema.contains(key)) {
                // The counter gives the table a field even where the statement names none, as
                // SELECT * FROM T does.
                ASSERT_TRUE(db->createTable(TableDef{table, {FieldDef{QStringLiteral("RowKey"), FieldType::Long, 0,
                                                                      false, true}}, {}}).ok()) << table.toStdString();
                schema.insert(key, {QStringLiteral("ROWKEY")});
                tableNames.insert(key, table);
            }
            // A statement does not say which table holds an unqualified field, so each of its
            // tables gets all of its fields.
            for (const QString& column : std::as_const(columns)) {
                if (schema[key].contains(column.toUpper()))
                    continue;
                ASSERT_TRUE(db->addField(tableNames.value(key), FieldDef{column, FieldType::Text, 50}).ok())
                    << table.toStdString() << "." << column.toStdString();
                schema[key].insert(column.toUpper());
            }
        }
        ++prepared;
        // With every field in every table, an unqualified one in a join is ambiguous here. That
        // comes from the scratch schema, not from the statement, and does not count as a failure.
        const auto checked = db->check(sql);
        if (!checked.ok() && !checked.error().description.contains(u"ambiguous column name"))
            failures.append(s.id + u": " + checked.error().description + u" | " + sql);
    }
    // Fragments and text-file statements are few; the rest must all be read.
    EXPECT_GT(prepared, 1200) << prepared;
    // Failures are gathered and shown together, so one run lists each statement that fails with
    // its id and text.
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " statements fail:\n"
                                    << failures.join(u'\n').toStdString();
}

}  // namespace
