/*
 * Turns one statement of the Jet dialect, already split into tokens, into SQLite SQL. A
 * recursive-descent reader walks the tokens once, select lists being passed over until their FROM
 * is known, and each method returns the SQL text of the part it read, with what is known of its
 * type. Names are resolved through a stack of scopes filled from the FROM lists. Literals become
 * numbered parameters after the statement's own "?", so clauses can be moved without renumbering.
 * Errors are thrown inside and handed back as number and text. Two key functions reduce a
 * statement to a form without its literal values.
 */
#include "platform/db/JetTranslator.h"

#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"

#include <QSet>

#include <algorithm>

#include <vector>

namespace platform::db {

using sql::Token;
using sql::TokenKind;

// Gives a text as an SQL string literal. Quotes inside are doubled, so it's becomes 'it''s' and
// cannot end the literal early.
QString quoted(const QString& text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

namespace {

// Quotes a name for SQLite, doubling quotes inside it. Quoting lets names with blanks, or names
// that are SQLite keywords, pass as plain names.
QString quoteIdent(const QString& name)
{
    QString n = name;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// Starts with a blank because it is appended directly to an expression's SQL.
const QString kCollate = QStringLiteral(" COLLATE JETTEXT");

// How deeply expressions, brackets and sub-selects may nest. SQLite refuses
// expressions nested deeper than 1,000; no statement of the program comes
// near this limit, and a reader this deep stays far inside any stack.
constexpr int kMaxNesting = 256;
// The Jet error number reported when kMaxNesting is passed.
constexpr int kQueryTooComplex = errors::QueryTooComplex;

// The kinds that get a literal number. literalValues() must pick the same kinds, since the n-th
// literal counted here is bound to the n-th value listed there.
bool isLiteral(const Token& t)
{
    return t.kind == TokenKind::String || t.kind == TokenKind::Number || t.kind == TokenKind::Date;
}

// Words that end an expression or a name; never taken as a column or alias.
const QSet<QString>& reservedWords()
{
    // Built once, on the first call. The join words matter most: without INNER in the set, "FROM A
    // INNER JOIN B" would read INNER as an alias of A. Bracketed names are exempt, which
    // isReserved() and not this set takes care of.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"),
        QStringLiteral("ORDER"), QStringLiteral("BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("INTO"), QStringLiteral("AS"), QStringLiteral("ON"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("OUTER"), QStringLiteral("JOIN"),
        QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("AND"), QStringLiteral("OR"),
        QStringLiteral("NOT"), QStringLiteral("XOR"), QStringLiteral("EQV"), QStringLiteral("IMP"),
        QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"), QStringLiteral("BETWEEN"),
        QStringLiteral("MOD"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("DISTINCT"),
        QStringLiteral("DISTINCTROW"), QStringLiteral("TOP"), QStringLiteral("ALL"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("NULL"), QStringLiteral("TRUE"),
        QStringLiteral("FALSE"), QStringLiteral("EXISTS"), QStringLiteral("PERCENT"),
    };
    return words;
}

// What is known of an expression when a comparison or an assignment is written. BoolLit is the
// word True or False, Boolean an expression that yields a truth value such as a comparison, and
// Other anything not classified, such as a sub-select or the result of IIf.
enum class ExKind { Other, Column, String, Number, Date, Null, BoolLit, Boolean, Param };

// A translated expression: its SQL and the facts the surrounding expression needs to choose
// collation, date conversion or number conversion. Operators add their own brackets to the SQL, so
// a result can be put beside another operator without changing its meaning.
struct Ex {
    QString sql;
    ExKind kind = ExKind::Other;
    // Set when the expression is a field the schema knows. It stays empty for a field of a
    // sub-select or of an unknown table, and such a field then gets no date conversion.
    std::optional<FieldType> columnType;
    bool boolValue = false;  // for BoolLit
    bool aggregate = false;  // holds an aggregate function
    // Separate from ExKind::Number, which stands for number literals and signs or sums of them.
    // "Price * 2" has kind Other but numeric true, so a text compared with it is converted to a
    // number.
    bool numeric = false;    // an expression that gives a number
};

// One table that names can refer to at a given SELECT level. The table is empty for a sub-select
// or a name the schema does not know; the alias still matches, but its columns have no known type.
struct ScopeEntry {
    QString alias;       // as the statement spells it
    QString aliasUpper;
    std::optional<SchemaLookup::Table> table;
};

// One table of a FROM list, for the statements that rebuild it (UPDATE with
// joins, DELETE with joins, updatable SELECTs).
struct FromTable {
    QString sql;     // as it goes into a FROM list, with its alias
    QString alias;   // the name other parts of the statement use for it
    std::optional<SchemaLookup::Table> table;
};

// A translated FROM list in two forms: the text as a whole, and its tables and join conditions
// taken apart, for statements whose target table has to be moved out of the list. Sub-selects
// appear in the text and set hasSubquery but are not among the tables.
struct FromList {
    QString sql;
    std::vector<FromTable> tables;
    // The ON conditions in reading order. UPDATE has no join syntax for its target in SQLite, so
    // it places them in its WHERE.
    QStringList joinConditions;
    bool onlyInnerJoins = true;
    bool hasSubquery = false;
};

// One SELECT of a possible UNION, as finished SQL and as pieces. The pieces let selectStatement()
// build the row-key and single-row statements without reading the tokens again.
struct SelectCore {
    QString sql;
    // Set by ORDER BY or TOP. SQLite takes ORDER BY and LIMIT only at the end of a whole UNION, so
    // an earlier SELECT with this flag has to be wrapped.
    bool orderedOrLimited = false;
    // Pieces for updatable recordsets.
    bool distinct = false;
    // Set by GROUP BY and also by HAVING alone. Either way a result row no longer stands for one
    // table row, so the statement is not updatable.
    bool grouped = false;
    bool aggregate = false;
    QString selectList;
    QStringList items;  // the select list's expressions, without names
    FromList from;
    // Holds more than the condition: GROUP BY and HAVING, and the grouping made for DISTINCTROW,
    // are appended to the same text, in the order SQL wants them.
    QString where;
    QString orderBy;
    QString limit;
    QString intoTable;
};

// Thrown by Translator::fail() with a Jet error number and its text, and caught in translate(),
// which turns it into a TranslationError.
class Failure {
public:
    int number;
    QString text;
};

// Reads one statement and is used for one run() only: position, scopes and collected values are
// not reset. Methods that read tokens start at pos and leave it on the first token they did not
// use.
class Translator {
public:
    // Keeps references to the tokens and the schema, so both must outlive the translator. The
    // token list must not be empty and must finish with the End token, because cur() and peek()
    // fall back to the last token once pos is past the end.
    Translator(const QList<Token>& tokens, const SchemaLookup& schema) : t(tokens), schema(schema)
    {
        // Parameters and literals are numbered by their place in the text,
        // whatever order the clauses are rebuilt in.
        literalIndex.resize(t.size(), -1);
        // Literals and "?" are counted separately, both from 0. In "a = ? AND b = 5 AND c = ?" the
        // two parameters become ?1 and ?2 and the literal 5, number 0, becomes ?3. The total of
        // "?" must be known before the first literal is written, hence this pass ahead of the
        // reading.
        int lit = 0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (isLiteral(t.at(i)))
                literalIndex[i] = lit++;
            else if (t.at(i).kind == TokenKind::Parameter)
                literalIndex[i] = explicitTotal++;
        }
    }

    // Chooses the reader by the first word, then checks that the whole statement was used. Words
    // it has no reader for go through passThrough().
    Translation run()
    {
        if (cur().kind == TokenKind::End || (atOp(";") && peek().kind == TokenKind::End))
            fail(3075, QStringLiteral("Leere Anweisung"));
        Translation out;
        out.explicitParameters = explicitTotal;
        // Must be filled before selectStatement() runs, which counts these values to find the
        // first free parameter number.
        out.literals = literalValues(t);
        if (atKw("SELECT") || (cur().kind == TokenKind::LParen && isKw(peek(), "SELECT"))) {
            selectStatement(&out);
        } else if (atKw("INSERT")) {
            out.kind = Translation::Kind::Insert;
            out.sql = insertStatement();
        } else if (atKw("UPDATE")) {
            out.kind = Translation::Kind::Update;
            out.sql = updateStatement();
        } else if (atKw("DELETE")) {
            out.kind = Translation::Kind::Delete;
            out.sql = deleteStatement();
        } else {
            out.kind = Translation::Kind::Other;
            out.sql = passThrough();
        }
        if (cur().kind == TokenKind::Operator && cur().text == u";")
            ++pos;
        // Anything left over is refused, so that a part the readers did not understand cannot
        // silently drop out of the statement.
        if (cur().kind != TokenKind::End)
            fail(3075, u"Syntaxfehler bei '" + cur().text + u"'");
        out.inlinedLiterals = inlined;
        out.writtenValues = writtenValues;
        return out;
    }

private:
    const QList<Token>& t;
    const SchemaLookup& schema;
    qsizetype pos = 0;
    // The number of "?" in the statement, fixed by the constructor. Literal n is written as
    // ?(explicitTotal + 1 + n).
    int explicitTotal = 0;
    QList<int> literalIndex;  // per token: literal number, or the number of a "?" parameter
    // Numbers of the literals whose value shapes the SQL text itself. The translation holds for
    // another statement of the same template only if these literals have the same values there.
    QList<int> inlined;
    QList<Translation::WrittenValue> writtenValues;
    // While set, literalSql() writes values into the text in places where SQLite or the
    // statement's meaning does not allow a parameter.
    bool inlineLiterals = false;
    // One entry per open SELECT or writing statement, the innermost last. Sub-selects see the
    // outer entries too, which makes correlated names resolve.
    std::vector<std::vector<ScopeEntry>> scopes;
    int depth = 0;

    // The tables a select list reads, for DISTINCTROW: the scope whose
    // columns are noted (-1: none), the aliases found there, and whether a
    // column could not be placed in a table.
    struct SelectedTables {
        int scope = -1;
        QSet<QString> aliasesUpper;
        bool unknown = false;
    };
    // Mutable because lookupColumn() is const but notes which tables were used while a select list
    // is being read.
    mutable SelectedTables selected;

    // Every nested expression, bracket and sub-select costs the reader a
    // level of its own stack; a statement nested deeper than SQLite itself
    // would accept is refused before it can exhaust the stack.
    class Nesting {
    public:
        // If the limit is passed, the constructor throws and the destructor does not run, leaving
        // depth one too high. That has no effect, since the failure ends the translation and the
        // translator with it.
        explicit Nesting(Translator& tr) : m_tr(tr)
        {
            if (++m_tr.depth > kMaxNesting)
                fail(kQueryTooComplex, QStringLiteral("Abfrage ist zu komplex."));
        }
        ~Nesting() { --m_tr.depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Translator& m_tr;
    };

    // --- token helpers -------------------------------------------------
    // Past the end every token is the End token: a statement cut short is
    // read as far as it goes and then refused, never read beyond.
    const Token& cur() const { return t.at(std::min<qsizetype>(pos, t.size() - 1)); }
    const Token& peek(int k = 1) const { return t.at(std::min<qsizetype>(pos + k, t.size() - 1)); }
    // A bracketed word is a name and never a keyword: [Order] can be a table, Order begins a
    // clause.
    static bool isKw(const Token& tok, const char* kw)
    {
        return tok.kind == TokenKind::Identifier && !tok.bracketed && tok.upper == QLatin1String(kw);
    }
    bool atKw(const char* kw) const { return isKw(cur(), kw); }
    bool acceptKw(const char* kw)
    {
        if (!atKw(kw))
            return false;
        ++pos;
        return true;
    }
    void expectKw(const char* kw)
    {
        if (!acceptKw(kw))
            fail(3075, u"Erwartet: " + QLatin1String(kw) + u" bei '" + cur().text + u"'");
    }
    bool atOp(const char* op) const
    {
        return cur().kind == TokenKind::Operator && cur().text == QLatin1String(op);
    }
    void expect(TokenKind kind, const char* what)
    {
        if (cur().kind != kind)
            fail(3075, u"Erwartet: " + QLatin1String(what) + u" bei '" + cur().text + u"'");
        ++pos;
    }
    bool isReserved(const Token& tok) const
    {
        return tok.kind == TokenKind::Identifier && !tok.bracketed && reservedWords().contains(tok.upper);
    }
    [[noreturn]] static void fail(int number, const QString& text) { throw Failure{number, text}; }

    // The name after AS, or the name a table or field is qualified with.
    QString expectName(const char* what)
    {
        // Reserved words are accepted here, unlike for an alias without AS, because after AS or a
        // dot nothing but a name can follow.
        if (cur().kind != TokenKind::Identifier)
            fail(3075, u"Name erwartet " + QLatin1String(what) + u" bei '" + cur().text + u"'");
        return t.at(pos++).text;
    }

    // The SQL of the literal at a token index, either its parameter or its value. It does not move
    // pos; the caller steps over the token.
    QString literalSql(qsizetype index)
    {
        const Token& tok = t.at(index);
        const int lit = literalIndex.at(index);
        if (!inlineLiterals)
            return u'?' + QString::number(explicitTotal + 1 + lit);
        // Recorded even if the caller discards the returned text, as orderTerms() does for a
        // position. The value has still decided what the statement looks like.
        inlined.append(lit);
        if (tok.kind == TokenKind::Number)
            return tok.text;
        return quoted(tok.text);
    }

    // --- scope ----------------------------------------------------------
    std::optional<SchemaLookup::Column> lookupColumn(const QString& qualifier, const QString& name,
                                                     QString* qualifierSql) const
    {
        // Searches from the innermost scope outwards. With a qualifier the first matching alias
        // settles the search, even if its table is unknown or lacks the field; without one, the
        // first table that has the field wins.
        const QString qUpper = qualifier.toUpper();
        for (int level = static_cast<int>(scopes.size()) - 1; level >= 0; --level) {
            const bool noted = level == selected.scope;
            for (const ScopeEntry& e : scopes[static_cast<std::size_t>(level)]) {
                if (!qualifier.isEmpty()) {
                    if (e.aliasUpper != qUpper)
                        continue;
                    // Hands back the alias as the FROM list spells it, so the qualifier in the
                    // output matches the name declared there.
                    if (qualifierSql)
                        *qualifierSql = quoteIdent(e.alias);
                    if (noted)
                        selected.aliasesUpper.insert(e.aliasUpper);
                    if (!e.table)
                        return std::nullopt;
                    return schema.column(*e.table, name);
                }
                if (e.table) {
                    if (auto c = schema.column(*e.table, name)) {
                        if (noted)
                            selected.aliasesUpper.insert(e.aliasUpper);
                        return c;
                    }
                }
            }
        }
        // A name found in no table leaves open which table the select list reads, so DISTINCTROW
        // must not group. An empty name comes from "T.*", which asks about the qualifier alone.
        if (selected.scope >= 0 && !name.isEmpty())
            selected.unknown = true;
        return std::nullopt;
    }

    // --- statements -----------------------------------------------------
    void selectStatement(Translation* out)
    {
        // One scope serves all SELECTs of a UNION; selectCore() empties it at the start, so the
        // tables of one do not show in the next.
        scopes.emplace_back();
        std::vector<SelectCore> cores;
        QStringList ops;
        cores.push_back(selectCoreMaybeParenthesized());
        while (atKw("UNION")) {
            ++pos;
            ops.append(acceptKw("ALL") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
            cores.push_back(selectCoreMaybeParenthesized());
        }
        scopes.pop_back();

        QString sql;
        for (std::size_t i = 0; i < cores.size(); ++i) {
            const bool last = i + 1 == cores.size();
            if (i > 0)
                sql += ops.at(static_cast<int>(i - 1));
            // Wrapping keeps the order and limit with their own SELECT. "SELECT TOP 5 a FROM x
            // UNION SELECT a FROM y" becomes "SELECT * FROM (SELECT ... LIMIT 5) UNION SELECT
            // ...". The last SELECT stays bare, so its ORDER BY sorts the whole result.
            if (!last && cores[i].orderedOrLimited)
                sql += u"SELECT * FROM (" + cores[i].sql + u')';
            else
                sql += cores[i].sql;
        }
        const SelectCore& first = cores.front();
        // SELECT ... INTO is taken from the first SELECT and covers the whole UNION. It returns
        // early because a created table has no recordset to update.
        if (!first.intoTable.isEmpty()) {
            out->kind = Translation::Kind::CreateTableAs;
            out->sql = u"CREATE TABLE " + quoteIdent(first.intoTable) + u" AS " + sql;
            return;
        }
        out->kind = Translation::Kind::Select;
        out->sql = sql;

        // Updatable means that each result row is exactly one row of one stored table, found again
        // by its rowid. DISTINCT, grouping, aggregates, joins and sub-selects in FROM break that
        // link, and a view has no rowid of its own.
        if (cores.size() == 1 && !first.distinct && !first.grouped && !first.aggregate
            && first.from.tables.size() == 1 && first.from.tables.front().table
            && !first.from.tables.front().table->view && !first.from.hasSubquery) {
            const FromTable& base = first.from.tables.front();
            const QString alias = quoteIdent(base.alias);
            out->updatable = true;
            out->baseTable = *base.table;
            out->baseAlias = base.alias;
            // Fetches the keys alone, with the statement's condition, order and limit, so the rows
            // keep their sequence when they are read later by key.
            out->keysetSql = u"SELECT " + alias + u".rowid FROM " + first.from.sql + first.where
                             + first.orderBy + first.limit;
            // The first number after the statement's own parameters and its literals: with one "?"
            // and two literals they hold ?1 to ?3 and the rowid is ?4. The select list below still
            // uses the earlier numbers, so they must not be reused.
            out->rowidParameter = explicitTotal + static_cast<int>(out->literals.size()) + 1;
            // Leaves out the WHERE on purpose of the key: a row already in the key list can still
            // be read after its values no longer meet the condition.
            out->rowSql = u"SELECT " + first.selectList + u" FROM " + first.from.sql + u" WHERE " + alias
                          + u".rowid = ?" + QString::number(out->rowidParameter);
            // Reads up to kRowBatch rows at once, with parameters counting on from rowidParameter.
            // IN returns rows in no promised order, so the rowid comes first in the list to tell
            // which row is which.
            QStringList keys;
            for (int i = 0; i < Translation::kRowBatch; ++i)
                keys.append(u'?' + QString::number(out->rowidParameter + i));
            out->rowBatchSql = u"SELECT " + alias + u".rowid, " + first.selectList + u" FROM " + first.from.sql
                               + u" WHERE " + alias + u".rowid IN (" + keys.join(u", ") + u')';
        }
    }

    // A SELECT inside another statement: in FROM, IN, EXISTS, a scalar bracket or INSERT. It joins
    // UNION parts as selectStatement() does, but under its own scope and nesting level and without
    // the recordset pieces. The caller reads the brackets around it.
    QString nestedSelect()
    {
        const Nesting nesting(*this);
        scopes.emplace_back();
        std::vector<SelectCore> cores;
        QStringList ops;
        cores.push_back(selectCoreMaybeParenthesized());
        while (atKw("UNION")) {
            ++pos;
            ops.append(acceptKw("ALL") ? QStringLiteral(" UNION ALL ") : QStringLiteral(" UNION "));
            cores.push_back(selectCoreMaybeParenthesized());
        }
        scopes.pop_back();
        QString sql;
        for (std::size_t i = 0; i < cores.size(); ++i) {
            if (i > 0)
                sql += ops.at(static_cast<int>(i - 1));
            if (i + 1 < cores.size() && cores[i].orderedOrLimited)
                sql += u"SELECT * FROM (" + cores[i].sql + u')';
            else
                sql += cores[i].sql;
        }
        return sql;
    }

    // Drops the brackets around a single SELECT, since SQLite does not accept "(SELECT ...) UNION
    // (SELECT ...)".
    SelectCore selectCoreMaybeParenthesized()
    {
        if (cur().kind == TokenKind::LParen && isKw(peek(), "SELECT")) {
            ++pos;
            SelectCore core = selectCore();
            expect(TokenKind::RParen, ")");
            return core;
        }
        return selectCore();
    }

    // Reads one SELECT out of order: it skips the select list, reads INTO and FROM, returns to the
    // list, then jumps past the FROM for the remaining clauses. The caller must have pushed a
    // scope, which the FROM list fills.
    SelectCore selectCore()
    {
        SelectCore core;
        expectKw("SELECT");
        scopes.back().clear();
        QString head = QStringLiteral("SELECT ");
        bool distinctRow = false;
        if (acceptKw("DISTINCT")) {
            head += u"DISTINCT ";
            core.distinct = true;
        } else if (acceptKw("DISTINCTROW")) {
            distinctRow = true;
        } else if (acceptKw("ALL")) {
        }
        if (acceptKw("TOP")) {
            if (cur().kind != TokenKind::Number)
                fail(3075, QStringLiteral("Syntaxfehler nach TOP"));
            const bool saved = inlineLiterals;
            // The row count goes into the text as a number and the previous mode is restored
            // afterwards, so later literals become parameters again.
            inlineLiterals = true;
            core.limit = u" LIMIT " + literalSql(pos);
            inlineLiterals = saved;
            ++pos;
            if (acceptKw("PERCENT"))
                fail(3075, QStringLiteral("TOP ... PERCENT wird nicht unterstützt"));
        }

        // The select list refers to the FROM tables, which come later: find
        // the FROM first so that names resolve against its tables.
        const qsizetype listStart = pos;
        // Only moves pos; nothing is translated on this pass, so no literal is noted twice when
        // the list is read for real.
        skipToClause();
        const qsizetype afterList = pos;
        if (acceptKw("INTO")) {
            if (cur().kind != TokenKind::Identifier)
                fail(3075, QStringLiteral("Tabellenname nach INTO erwartet"));
            core.intoTable = cur().text;
            ++pos;
            // Refuses "INTO table IN 'file'", which would create the table in another database.
            if (atKw("IN"))
                fail(3170, QStringLiteral("Externe Datenbanken werden nicht unterstützt"));
            // The flag is not reset, so the select list, which is read after this point, and all
            // later clauses are written with their values too.
            inlineLiterals = true;  // CREATE TABLE ... AS takes no parameters
        }
        if (acceptKw("FROM"))
            core.from = fromList();
        const qsizetype afterFrom = pos;

        pos = listStart;
        // Saved because this SELECT may itself stand in the select list of an outer one, whose
        // notes must continue unchanged once this list has been read.
        const SelectedTables outerSelected = selected;
        selected = SelectedTables{static_cast<int>(scopes.size()) - 1, {}, false};
        core.selectList = selectList(&core.aggregate, &core.items);
        const SelectedTables listed = selected;
        selected = outerSelected;
        // The list must end exactly where the skip stopped. In "SELECT a b c FROM t" b is taken as
        // the alias of a, c is left over, and the statement is refused here.
        if (pos != afterList)
            fail(3075, u"Syntaxfehler bei '" + cur().text + u"'");
        pos = afterFrom;

        if (acceptKw("WHERE"))
            core.where = u" WHERE " + expression(0).sql;
        // Done after the WHERE has been written, because the grouping is appended to the same
        // text. An explicit GROUP BY or HAVING already decides the rows, so nothing is added then.
        if (distinctRow && !(atKw("GROUP") && isKw(peek(), "BY")) && !atKw("HAVING"))
            core.where += distinctRowGrouping(core, listed);
        if (atKw("GROUP") && isKw(peek(), "BY")) {
            pos += 2;
            core.grouped = true;
            QStringList terms;
            do {
                // Collated so that texts equal under JETTEXT fall into one group, whatever their
                // bytes.
                terms.append(withCollation(expression(0)));
            } while (acceptComma());
            core.where += u" GROUP BY " + terms.join(u", ");
        }
        if (acceptKw("HAVING")) {
            core.grouped = true;
            core.where += u" HAVING " + expression(0).sql;
        }
        if (atKw("ORDER") && isKw(peek(), "BY")) {
            pos += 2;
            core.orderBy = u" ORDER BY " + orderTerms(core.items);
        }
        // The orderBy and limit texts each bring their own leading keyword and blank, so an absent
        // clause is simply an empty text.
        core.orderedOrLimited = !core.orderBy.isEmpty() || !core.limit.isEmpty();
        core.sql = head + core.selectList;
        if (!core.from.sql.isEmpty())
            core.sql += u" FROM " + core.from.sql;
        core.sql += core.where + core.orderBy + core.limit;
        return core;
    }

    // DISTINCTROW: each row of the tables the select list reads comes once,
    // however many rows of the other joined tables match it; two equal rows
    // of those tables stay two rows. It changes nothing when the select list
    // reads every table (or "*"), aggregates, or names a column of no
    // known table, and nothing over a single table.
    QString distinctRowGrouping(const SelectCore& core, const SelectedTables& listed) const
    {
        if (core.aggregate || core.items.contains(QStringLiteral("*")) || listed.unknown
            || listed.aliasesUpper.isEmpty() || core.from.hasSubquery || core.from.tables.size() < 2)
            return {};
        // For "SELECT DISTINCTROW c.Name FROM c INNER JOIN o ON ..." the list reads c but not o,
        // and the result is GROUP BY "c".rowid: one row per row of c, even when two of them carry
        // the same name.
        QStringList keys;
        for (const FromTable& table : core.from.tables) {
            // Grouping needs a rowid for the tables involved; a view or an unknown table offers
            // none to rely on, so the statement is left as it is.
            if (!table.table || table.table->view)
                return {};
            if (listed.aliasesUpper.contains(table.alias.toUpper()))
                keys.append(quoteIdent(table.alias) + u".rowid");
        }
        if (keys.size() == static_cast<qsizetype>(core.from.tables.size()))
            return {};
        return u" GROUP BY " + keys.join(u", ");
    }

    bool acceptComma()
    {
        if (cur().kind != TokenKind::Comma)
            return false;
        ++pos;
        return true;
    }

    // Moves to the first INTO or FROM (or the end of the SELECT) at this depth.
    void skipToClause()
    {
        // Counts the brackets opened during this skip and hides the nesting counter of the class,
        // which it must not touch.
        int depth = 0;
        while (cur().kind != TokenKind::End) {
            if (cur().kind == TokenKind::LParen) {
                ++depth;
            } else if (cur().kind == TokenKind::RParen) {
                // A closing bracket that was not opened here ends the sub-select being read, for
                // instance one without a FROM.
                if (depth == 0)
                    return;
                --depth;
            } else if (depth == 0 && (atKw("INTO") || atKw("FROM") || atKw("WHERE") || atKw("UNION")
                                      || atKw("ORDER") || atKw("GROUP") || atKw("HAVING")
                                      || atOp(";"))) {
                return;
            }
            ++pos;
        }
    }

    // Returns the list as SQL and, entry by entry, the bare expressions for ORDER BY positions. A
    // star of either form is noted as "*", which tells orderTerms() and distinctRowGrouping() that
    // the entries no longer match the result's columns one to one.
    QString selectList(bool* aggregate, QStringList* expressions)
    {
        QStringList items;
        do {
            if (atOp("*")) {
                ++pos;
                items.append(QStringLiteral("*"));
                expressions->append(QStringLiteral("*"));
                // In this do loop, continue goes to the acceptComma() test, so a star may be
                // followed by further entries.
                continue;
            }
            // "T.*" must be recognised before expression() is tried, which would read T as a field
            // and then stop at the dot.
            if (cur().kind == TokenKind::Identifier && peek().kind == TokenKind::Dot && peek(2).kind == TokenKind::Operator
                && peek(2).text == u"*") {
                QString qualifierSql = quoteIdent(cur().text);
                // Called with an empty field name for its side effects: it corrects the spelling
                // of the qualifier and notes the table as read.
                lookupColumn(cur().text, QString(), &qualifierSql);
                items.append(qualifierSql + u".*");
                expressions->append(QStringLiteral("*"));
                pos += 3;
                continue;
            }
            Ex e = expression(0);
            // Kept without the alias but with its collation, so that a sort by position orders
            // texts as a sort by the expression would.
            expressions->append(withCollation(e));
            if (e.aggregate)
                *aggregate = true;
            QString item = e.sql;
            if (acceptKw("AS")) {
                if (cur().kind != TokenKind::Identifier && cur().kind != TokenKind::String)
                    fail(3075, QStringLiteral("Name nach AS erwartet"));
                item += u" AS " + quoteIdent(cur().text);
                ++pos;
            } else if (cur().kind == TokenKind::Identifier && !isReserved(cur())) {
                // An alias without AS, as in "SELECT Price p". Reserved words are excluded,
                // otherwise FROM or UNION would be swallowed as a name.
                item += u" AS " + quoteIdent(cur().text);
                ++pos;
            } else if (e.kind == ExKind::Column) {
                // A column keeps its own name, as written, like the engine.
            }
            items.append(item);
        } while (acceptComma());
        return items.join(u", ");
    }

    // ORDER BY terms. A position ("ORDER BY 2") becomes the expression it
    // points at, so the same order serves the row-key statement of a
    // recordset; after "*" it stays a position.
    QString orderTerms(const QStringList& items)
    {
        QStringList terms;
        do {
            QString term;
            // A number is a position only if it stands alone. In "ORDER BY 2 * x" the next token
            // is an operator, so the number is read as part of an expression.
            if (cur().kind == TokenKind::Number
                && (peek().kind == TokenKind::Comma || peek().kind == TokenKind::End || isKw(peek(), "ASC")
                    || isKw(peek(), "DESC") || isKw(peek(), "UNION") || peek().kind == TokenKind::RParen
                    || (peek().kind == TokenKind::Operator && peek().text == u";"))) {
                // Text that is no whole number gives 0, which fails the range test below, and the
                // number then stays as written.
                const int position = cur().text.toInt();
                const bool starred = items.contains(QStringLiteral("*"));
                const bool saved = inlineLiterals;
                inlineLiterals = true;
                // Called even when the term is replaced, because it records the literal as
                // inlined. "ORDER BY 1" and "ORDER BY 2" share a template but produce different
                // SQL.
                term = literalSql(pos);
                inlineLiterals = saved;
                if (!starred && position >= 1 && position <= items.size())
                    term = items.at(position - 1);
                ++pos;
            } else {
                term = withCollation(expression(0));
            }
            // ASC is read and dropped, since ascending is SQLite's default.
            if (acceptKw("DESC"))
                term += u" DESC";
            else
                acceptKw("ASC");
            terms.append(term);
        } while (acceptComma());
        return terms.join(u", ");
    }

    // Adds the JETTEXT collation where an expression may hold text. A field is left to the
    // collation its table declares, and numbers, Null and truth values need none.
    static QString withCollation(const Ex& e)
    {
        switch (e.kind) {
        case ExKind::Column:
        case ExKind::Number:
        case ExKind::Null:
        case ExKind::BoolLit:
        case ExKind::Boolean:
            return e.sql;
        case ExKind::String:
        case ExKind::Param:
        case ExKind::Date:
            return e.sql + kCollate;
        case ExKind::Other:
            break;
        }
        // COLLATE binds tighter than the binary operators, so without the brackets it would apply
        // to the last operand and not to the whole expression.
        return u'(' + e.sql + u')' + kCollate;
    }

    // --- FROM -----------------------------------------------------------
    FromList fromList()
    {
        FromList list;
        QStringList parts;
        do {
            parts.append(fromItem(&list));
        } while (acceptComma());
        list.sql = parts.join(u", ");
        return list;
    }

    QString fromItem(FromList* list)
    {
        // Counted because brackets in a FROM list lead back here through fromPrimary(), as in "((A
        // INNER JOIN B ON ...) INNER JOIN C ON ...)".
        const Nesting nesting(*this);
        // Joins are chained from left to right: the text so far is the left side of the next join.
        // Each table enters the scope as it is read, so an ON condition can name those to its left
        // and the one just joined.
        QString sql = fromPrimary(list);
        for (;;) {
            QString join;
            if (atKw("INNER") && isKw(peek(), "JOIN")) {
                pos += 2;
                join = QStringLiteral(" INNER JOIN ");
            } else if ((atKw("LEFT") || atKw("RIGHT")) && (isKw(peek(), "JOIN") || isKw(peek(), "OUTER"))) {
                const bool left = atKw("LEFT");
                ++pos;
                acceptKw("OUTER");
                expectKw("JOIN");
                join = left ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" RIGHT JOIN ");
                list->onlyInnerJoins = false;
            } else if (atKw("JOIN")) {
                ++pos;
                join = QStringLiteral(" INNER JOIN ");
            } else {
                break;
            }
            const QString right = fromPrimary(list);
            expectKw("ON");
            const QString condition = expression(0).sql;
            // Kept apart as well as in the text, for statements that cannot use the joined text.
            list->joinConditions.append(condition);
            sql += join + right + u" ON " + condition;
        }
        return sql;
    }

    // One table, a sub-select, or a bracketed join. Tables are entered both in the current scope,
    // for resolving names, and in the list, for rebuilding the statement.
    QString fromPrimary(FromList* list)
    {
        if (cur().kind == TokenKind::LParen) {
            if (isKw(peek(), "SELECT")) {
                ++pos;
                const QString sub = nestedSelect();
                expect(TokenKind::RParen, ")");
                list->hasSubquery = true;
                QString alias;
                if (acceptKw("AS"))
                    alias = expectName("nach AS");
                else if (cur().kind == TokenKind::Identifier && !isReserved(cur()))
                    alias = t.at(pos++).text;
                // Entered without a table, so its alias can be used while its fields stay unknown
                // to the schema. nestedSelect() has already removed its own scope, so this goes
                // into that of the outer SELECT.
                scopes.back().push_back(ScopeEntry{alias, alias.toUpper(), std::nullopt});
                return u'(' + sub + u')' + (alias.isEmpty() ? QString() : u" AS " + quoteIdent(alias));
            }
            ++pos;
            const QString inner = fromItem(list);
            expect(TokenKind::RParen, ")");
            return u'(' + inner + u')';
        }
        if (cur().kind != TokenKind::Identifier || isReserved(cur()))
            fail(3131, u"Syntaxfehler in FROM-Klausel bei '" + cur().text + u"'");
        const Token& nameTok = cur();
        // A bracketed name with a semicolon is a connect string that leads to another database,
        // not a table name.
        if (nameTok.bracketed && nameTok.text.contains(u';'))
            fail(3170, QStringLiteral("Externe Datenbanken werden nicht unterstützt: ") + nameTok.text);
        const QString name = nameTok.text;
        ++pos;
        QString alias = name;
        bool explicitAlias = false;
        if (acceptKw("AS")) {
            alias = expectName("nach AS");
            explicitAlias = true;
        } else if (cur().kind == TokenKind::Identifier && !isReserved(cur())) {
            alias = t.at(pos++).text;
            explicitAlias = true;
        }
        const std::optional<SchemaLookup::Table> table = schema.table(name);
        QString sql;
        // A linked table gets an alias even if the statement gives none, so that the name used in
        // the statement works as a qualifier whatever its sqlRef looks like.
        if (table && table->linked)
            sql = table->sqlRef + u" AS " + quoteIdent(alias);
        else if (table)
            sql = table->sqlRef + (explicitAlias ? u" AS " + quoteIdent(alias) : QString());
        else
            sql = quoteIdent(name) + (explicitAlias ? u" AS " + quoteIdent(alias) : QString());
        if (!explicitAlias && table && !table->linked)
            alias = table->name;  // unqualified names resolve against the stored name
        scopes.back().push_back(ScopeEntry{alias, alias.toUpper(), table});
        list->tables.push_back(FromTable{sql, alias, table});
        return sql;
    }

    // --- INSERT ---------------------------------------------------------
    QString insertStatement()
    {
        // Writes a field list, if there is one, with the stored spelling of the names, then the
        // values or the selected rows. The vector of columns runs parallel to the values, because
        // size checks and conversions depend on the field each value goes to.
        expectKw("INSERT");
        expectKw("INTO");
        if (cur().kind != TokenKind::Identifier)
            fail(3134, QStringLiteral("Syntaxfehler in INSERT INTO-Anweisung"));
        const QString name = cur().text;
        ++pos;
        const std::optional<SchemaLookup::Table> table = schema.table(name);
        QString sql = u"INSERT INTO " + (table ? table->sqlRef : quoteIdent(name));
        scopes.emplace_back();
        scopes.back().push_back(ScopeEntry{name, name.toUpper(), table});
        std::vector<std::optional<SchemaLookup::Column>> columns;
        // A bracket followed by SELECT opens the source rows and not a field list: "INSERT INTO T
        // (SELECT ...)".
        const bool fieldList = cur().kind == TokenKind::LParen && !isKw(peek(), "SELECT");
        if (!fieldList && table) {
            // Without a field list the values fill the table's fields in order.
            for (const SchemaLookup::Column& c : schema.columns(*table))
                columns.emplace_back(c);
        }
        if (fieldList) {
            ++pos;
            QStringList names;
            do {
                if (cur().kind != TokenKind::Identifier)
                    fail(3134, QStringLiteral("Feldname erwartet"));
                QString columnName = cur().text;
                ++pos;
                if (cur().kind == TokenKind::Dot) {  // table.column
                    ++pos;
                    columnName = expectName("nach dem Punkt");
                }
                // An unknown field is kept as an empty entry, so the following fields stay aligned
                // with their values; its name is passed on as written.
                std::optional<SchemaLookup::Column> c = table ? schema.column(*table, columnName) : std::nullopt;
                names.append(quoteIdent(c ? c->name : columnName));
                columns.push_back(c);
            } while (acceptComma());
            expect(TokenKind::RParen, ")");
            sql += u" (" + names.join(u", ") + u')';
        }
        if (acceptKw("VALUES")) {
            expect(TokenKind::LParen, "(");
            QStringList values;
            std::size_t i = 0;
            do {
                // The order matters: noteWritten() recognises a bare parameter and so must see the
                // value before JETDATE or JETFIT is wrapped around it.
                Ex e = expression(0);
                if (i < columns.size())
                    e = noteWritten(columns[i], e);
                if (i < columns.size() && columns[i] && columns[i]->type == FieldType::Date)
                    e.sql = dateValue(e);
                values.append(i < columns.size() ? fitted(columns[i], e.sql) : e.sql);
                ++i;
            } while (acceptComma());
            expect(TokenKind::RParen, ")");
            sql += u" VALUES (" + values.join(u", ") + u')';
        } else {
            // The rows are read while the target's scope is still open, then used directly or
            // through a named row set, depending on whether a Text field has a size to check.
            const QString rows = nestedSelectStatement();
            const bool fits = std::none_of(columns.cbegin(), columns.cend(), [](const auto& c) { return needsFit(c); });
            if (fits) {
                sql += u' ' + rows;
            } else {
                // The selected rows are named, so that each value can be
                // measured against the field it goes to.
                QStringList names, picks;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    const QString name = u"k" + QString::number(i + 1);
                    names.append(name);
                    picks.append(fitted(columns[i], quoteIdent(name)));
                }
                // With Text fields A of size 20 and B without a size, "INSERT INTO T (A, B) SELECT
                // x, y FROM S" becomes WITH kvq_rows (k1, k2) AS (SELECT ...) INSERT INTO T (A, B)
                // SELECT JETFIT("k1", 20, 'A'), "k2" FROM kvq_rows.
                sql = u"WITH kvq_rows (" + names.join(u", ") + u") AS (" + rows + u") " + sql + u" SELECT "
                      + picks.join(u", ") + u" FROM kvq_rows";
            }
        }
        scopes.pop_back();
        return sql;
    }

    // A "?" or a literal written as it is to a number, date or Yes/No field:
    // its place noted, so that the value is converted before it is bound.
    // The value's SQL is then its parameter alone, in brackets or not, or
    // with a minus before it ("-5"): that value is written as "?n" and
    // bound negated, so that "-1" into a Byte field is refused as -1 is.
    Ex noteWritten(const std::optional<SchemaLookup::Column>& c, const Ex& e)
    {
        if (!c || !convertedOnWrite(c->type))
            return e;
        // Strips outer brackets as plain text. Cutting "(?1) - (?2)" to "?1) - (?2" does no harm,
        // because the remainder must read as one whole number after the "?" or the value is left
        // alone.
        QStringView sql(e.sql);
        while (sql.size() > 2 && sql.front() == u'(' && sql.back() == u')')
            sql = sql.sliced(1, sql.size() - 2);
        // A minus arrives as "(-?3)" and is "-?3" here. It becomes "?3" with the negated mark, at
        // place 2. Dates are excluded, as a negated date has no such reading.
        const bool negated = sql.size() > 2 && sql.front() == u'-' && sql.at(1) == u'?' && c->type != FieldType::Date;
        if (negated)
            sql = sql.sliced(1);
        if (sql.size() < 2 || sql.front() != u'?')
            return e;
        bool ok = false;
        const int parameter = sql.sliced(1).toInt(&ok);
        if (!ok || parameter < 1)
            return e;
        // Stored counting from 0, over the statement's parameters and literals together, while SQL
        // numbers them from 1.
        writtenValues.append({parameter - 1, FieldFormat{c->name, c->type, true, c->size}, negated});
        Ex written = e;
        if (negated)
            written.sql = sql.toString();
        return written;
    }

    // True for a Text field with a known size. A size of 0 means there is no limit to check.
    static bool needsFit(const std::optional<SchemaLookup::Column>& c)
    {
        return c && c->type == FieldType::Text && c->size > 0;
    }

    // A value written to a field: a Text field takes only a text that fits.
    static QString fitted(const std::optional<SchemaLookup::Column>& c, const QString& valueSql)
    {
        // Other values pass unchanged. JETFIT also gets the field's name as a string, because its
        // error text names the field.
        if (!needsFit(c))
            return valueSql;
        return u"JETFIT(" + valueSql + u", " + QString::number(c->size) + u", " + quoted(c->name) + u')';
    }

    QString nestedSelectStatement()
    {
        // Lets INSERT report its own error number when neither VALUES nor a SELECT follows.
        if (atKw("SELECT") || (cur().kind == TokenKind::LParen && isKw(peek(), "SELECT")))
            return nestedSelect();
        fail(3134, QStringLiteral("VALUES oder SELECT erwartet"));
    }

    static QString dateValue(const Ex& e)
    {
        // These are known to be dates or Null already. Anything else is converted by JETDATE when
        // the statement runs, since its value is not known here.
        if (e.kind == ExKind::Date || e.kind == ExKind::Null
            || (e.kind == ExKind::Column && e.columnType == FieldType::Date))
            return e.sql;
        return u"JETDATE(" + e.sql + u')';
    }

    // --- UPDATE ---------------------------------------------------------
    QString updateStatement()
    {
        expectKw("UPDATE");
        // Read and dropped: an UPDATE has no result rows that it could reduce.
        acceptKw("DISTINCTROW");
        scopes.emplace_back();
        // The tables come before SET, so the names in the assigned values and in the WHERE resolve
        // at once, without the second pass a SELECT needs.
        FromList from = fromList();
        expectKw("SET");

        struct Assignment {
            QString qualifier;
            QString column;
            Ex value;
        };
        std::vector<Assignment> assignments;
        do {
            Assignment a;
            if (cur().kind != TokenKind::Identifier)
                fail(3144, QStringLiteral("Syntaxfehler in UPDATE-Anweisung"));
            a.column = cur().text;
            ++pos;
            if (cur().kind == TokenKind::Dot) {
                ++pos;
                a.qualifier = a.column;
                a.column = expectName("nach dem Punkt");
            }
            // The "=" is taken here and not by expression(), which would read "a = 5" as a
            // comparison. The value after it may itself contain comparisons.
            if (!atOp("="))
                fail(3144, QStringLiteral("Syntaxfehler in UPDATE-Anweisung"));
            ++pos;
            a.value = expression(0);
            assignments.push_back(a);
        } while (acceptComma());
        QString where;
        if (acceptKw("WHERE"))
            where = expression(0).sql;

        // The table written to: the one that holds the first assigned field.
        std::size_t target = 0;
        // A qualifier is matched against the aliases; without one, the first table whose schema
        // has the field is taken. If nothing matches, the first table of the list stays the
        // target.
        if (from.tables.size() > 1) {
            const Assignment& first = assignments.front();
            bool found = false;
            for (std::size_t i = 0; i < from.tables.size() && !found; ++i) {
                const FromTable& ft = from.tables[i];
                if (!first.qualifier.isEmpty()) {
                    if (ft.alias.compare(first.qualifier, Qt::CaseInsensitive) == 0) {
                        target = i;
                        found = true;
                    }
                } else if (ft.table && schema.column(*ft.table, first.column)) {
                    target = i;
                    found = true;
                }
            }
        }
        // A FROM list made of sub-selects alone leaves no table to write to, and the target must
        // not be looked up in an empty list.
        if (from.tables.empty())
            fail(3144, QStringLiteral("Syntaxfehler in UPDATE-Anweisung"));
        const FromTable& tt = from.tables[target];

        QStringList sets;
        for (const Assignment& a : assignments) {
            // SET names the bare field, because SQLite accepts no table qualifier there.
            std::optional<SchemaLookup::Column> c = tt.table ? schema.column(*tt.table, a.column) : std::nullopt;
            // As in INSERT, the bare parameter has to be noted before a conversion is wrapped
            // around it.
            const Ex written = noteWritten(c, a.value);
            QString value = written.sql;
            if (c && c->type == FieldType::Date)
                value = dateValue(written);
            sets.append(quoteIdent(c ? c->name : a.column) + u" = " + fitted(c, value));
        }
        scopes.pop_back();

        QString sql = u"UPDATE " + tt.sql + u" SET " + sets.join(u", ");
        if (from.tables.size() == 1) {
            if (!where.isEmpty())
                sql += u" WHERE " + where;
            return sql;
        }
        // SQLite joins an UPDATE through FROM, which must not repeat the target. "UPDATE A INNER
        // JOIN B ON A.Id = B.Id SET A.X = B.Y" becomes UPDATE A SET X = B.Y FROM B WHERE A.Id =
        // B.Id.
        QStringList others;
        for (std::size_t i = 0; i < from.tables.size(); ++i)
            if (i != target)
                others.append(from.tables[i].sql);
        QStringList conditions = from.joinConditions;
        if (!where.isEmpty())
            conditions.append(where);
        sql += u" FROM " + others.join(u", ");
        // Joining with AND needs no further brackets, as expressions built from operators come
        // with their own: an OR in the WHERE cannot spill over into the join conditions.
        if (!conditions.isEmpty())
            sql += u" WHERE " + conditions.join(u" AND ");
        return sql;
    }

    // --- DELETE ---------------------------------------------------------
    QString deleteStatement()
    {
        expectKw("DELETE");
        QString targetName;
        // "DELETE *", "DELETE T.*" and a bare "DELETE" are accepted. The name before ".*" says
        // which table of a join loses its rows.
        if (atOp("*")) {
            ++pos;
        } else if (cur().kind == TokenKind::Identifier && peek().kind == TokenKind::Dot) {
            targetName = cur().text;
            pos += 2;
            if (!atOp("*"))
                fail(3075, QStringLiteral("Syntaxfehler in DELETE-Anweisung"));
            ++pos;
        }
        expectKw("FROM");
        scopes.emplace_back();
        FromList from = fromList();
        QString where;
        if (acceptKw("WHERE"))
            where = expression(0).sql;
        scopes.pop_back();
        if (from.tables.empty())
            fail(3075, QStringLiteral("Syntaxfehler in DELETE-Anweisung"));
        // The short form serves a single table without joins. One table joined to a sub-select
        // also has a single entry, but its join condition sends it to the form below.
        if (from.tables.size() == 1 && from.joinConditions.isEmpty())
            return u"DELETE FROM " + from.tables.front().sql + (where.isEmpty() ? QString() : u" WHERE " + where);

        // Without a name, or with one that matches no alias, the first table of the list is the
        // target.
        std::size_t target = 0;
        for (std::size_t i = 0; i < from.tables.size(); ++i)
            if (!targetName.isEmpty() && from.tables[i].alias.compare(targetName, Qt::CaseInsensitive) == 0)
                target = i;
        const FromTable& tt = from.tables[target];
        // SQLite's DELETE has no joins, so the joined rows are reduced to the target's rowids
        // first. A row matched several times appears several times in the inner list but is
        // deleted once.
        QString inner = u"SELECT " + quoteIdent(tt.alias) + u".rowid FROM " + from.sql;
        if (!where.isEmpty())
            inner += u" WHERE " + where;
        // The outer DELETE takes the table without its alias, which exists only inside the
        // sub-select.
        const QString ref = tt.table ? tt.table->sqlRef : quoteIdent(tt.alias);
        return u"DELETE FROM " + ref + u" WHERE rowid IN (" + inner + u')';
    }

    // Statements the program does not quote (DDL of our own code): names
    // and literals converted, the rest as written.
    QString passThrough()
    {
        // Values are written into the text, because SQLite does not take parameters in definitions
        // such as a column's default.
        inlineLiterals = true;
        QString sql;
        while (cur().kind != TokenKind::End && !atOp(";")) {
            const Token& tok = cur();
            QString piece;
            switch (tok.kind) {
            case TokenKind::Identifier: piece = tok.bracketed ? quoteIdent(tok.text) : tok.text; break;
            case TokenKind::String:
            case TokenKind::Number:
            case TokenKind::Date: piece = literalSql(pos); break;
            case TokenKind::Parameter: piece = u'?' + QString::number(literalIndex.at(pos) + 1); break;
            default: piece = tok.text; break;
            }
            // Puts a blank between tokens except before a comma, a closing bracket or a dot and
            // after a dot or an opening bracket, so "T.a" and "(a, b)" keep their form.
            if (!sql.isEmpty() && tok.kind != TokenKind::Comma && tok.kind != TokenKind::RParen
                && tok.kind != TokenKind::Dot && !sql.endsWith(u'.') && !sql.endsWith(u'('))
                sql += u' ';
            sql += piece;
            ++pos;
        }
        return sql;
    }

    // --- expressions ----------------------------------------------------
    // Precedence, low to high: OR XOR (1), AND (2), NOT (3), comparisons (4),
    // & (5), + - (6), Mod (7), \ (8), * / (9), unary minus (10), ^ (11).
    int binaryPrecedence() const
    {
        // Gives the rank of the operator at pos without moving, or -1 if the token is none, which
        // ends the expression.
        const Token& tok = cur();
        if (tok.kind == TokenKind::Operator) {
            const QString& o = tok.text;
            if (o == u"=" || o == u"<>" || o == u"<" || o == u">" || o == u"<=" || o == u">=")
                return 4;
            if (o == u"&")
                return 5;
            if (o == u"+" || o == u"-")
                return 6;
            if (o == u"\\")
                return 8;
            if (o == u"*" || o == u"/")
                return 9;
            if (o == u"^")
                return 11;
            return -1;
        }
        if (tok.kind != TokenKind::Identifier || tok.bracketed)
            return -1;
        const QString& u = tok.upper;
        if (u == u"OR" || u == u"XOR")
            return 1;
        if (u == u"AND")
            return 2;
        if (u == u"LIKE" || u == u"IS" || u == u"IN" || u == u"BETWEEN")
            return 4;
        // Here NOT is part of the operator, as in "a NOT IN (1, 2)". A NOT before an operand is
        // handled at the start of expression() instead.
        if (u == u"NOT" && (isKw(peek(), "LIKE") || isKw(peek(), "IN") || isKw(peek(), "BETWEEN")))
            return 4;
        if (u == u"MOD")
            return 7;
        // Refused by name; with -1 the expression would simply end here and the message would be
        // less clear.
        if (u == u"EQV" || u == u"IMP")
            fail(3075, u"Operator " + tok.text + u" wird nicht unterstützt");
        return -1;
    }

    // Reads an expression whose operators rank at least minPrec and leaves pos on the first token
    // that does not belong to it. Called with 0 it takes everything up to a comma, a closing
    // bracket or a clause word.
    Ex expression(int minPrec)
    {
        const Nesting nesting(*this);
        Ex left;
        if (atKw("NOT")) {
            ++pos;
            // Rank 4 takes in a comparison but stops at AND, so "NOT a = b AND c" is read as (NOT
            // (a = b)) AND c.
            const Ex operand = expression(4);
            left.sql = u"(NOT " + operand.sql + u')';
            left.kind = ExKind::Boolean;
            left.aggregate = operand.aggregate;
        } else if (atOp("-") || atOp("+")) {
            const bool minus = atOp("-");
            ++pos;
            // Rank 11 lets ^ bind tighter than the sign: -2 ^ 2 is -(2 ^ 2) and gives -4.
            const Ex operand = expression(11);
            if (minus && operand.kind == ExKind::Number && !inlineLiterals) {
                left.sql = u"(-" + operand.sql + u')';
                left.kind = ExKind::Number;
            } else {
                left.sql = minus ? u"(-" + operand.sql + u')' : operand.sql;
                left.kind = operand.kind == ExKind::Number ? ExKind::Number : ExKind::Other;
            }
            left.aggregate = operand.aggregate;
        } else {
            left = primary();
        }

        for (;;) {
            const int prec = binaryPrecedence();
            if (prec < 0 || prec < minPrec)
                break;
            const Token op = cur();
            // Comparisons read their own operator, which may consist of several words, so pos is
            // still on it when comparison() is called.
            if (prec == 4) {
                left = comparison(left);
                continue;
            }
            ++pos;
            // One rank higher on the right makes operators of equal rank group to the left: 10 - 3
            // - 2 is read as (10 - 3) - 2, which is 5.
            const Ex right = expression(prec + 1);
            Ex result;
            result.aggregate = left.aggregate || right.aggregate;
            const QString o = op.kind == TokenKind::Operator ? op.text : op.upper;
            if (o == u"OR" || o == u"AND") {
                result.sql = u'(' + left.sql + u' ' + o + u' ' + right.sql + u')';
                result.kind = ExKind::Boolean;
            } else if (o == u"XOR") {
                result.sql = u"JETXOR(" + left.sql + u", " + right.sql + u')';
                result.kind = ExKind::Boolean;
            } else if (o == u"&") {
                result.sql = u"JETCAT(" + left.sql + u", " + right.sql + u')';
            } else if (o == u"+") {
                // Plain + is used when both sides are known to be number literals. For fields and
                // other values the types show only at run time, and + also joins texts in this
                // dialect, so JETADD decides.
                if (left.kind == ExKind::Number && right.kind == ExKind::Number) {
                    result.sql = u'(' + left.sql + u" + " + right.sql + u')';
                    result.kind = ExKind::Number;
                } else {
                    result.sql = u"JETADD(" + left.sql + u", " + right.sql + u')';
                }
            } else if (o == u"\\") {
                result.sql = u"JETIDIV(" + left.sql + u", " + right.sql + u')';
                result.numeric = true;
            } else if (o == u"MOD") {
                result.sql = u"JETMOD(" + left.sql + u", " + right.sql + u')';
                result.numeric = true;
            } else if (o == u"^") {
                result.sql = u"JETPOW(" + left.sql + u", " + right.sql + u')';
                result.numeric = true;
            } else {
                // Minus, times and divide exist in SQLite in the same spelling. Their result
                // counts as a number, which comparand() uses when the other side is a text.
                result.sql = u'(' + left.sql + u' ' + o + u' ' + right.sql + u')';
                result.numeric = true;  // - * /
            }
            left = result;
        }
        return left;
    }

    // Adjusts the right side of a comparison: Date fields take ISO dates,
    // texts compare without regard to case.
    static QString comparand(const Ex& other, const Ex& e)
    {
        // "Due = ?" on a Date field becomes ("Due" = JETDATE(?1)). A date literal or another field
        // is not converted and goes on to the collation below.
        if (other.kind == ExKind::Column && other.columnType == FieldType::Date
            && (e.kind == ExKind::String || e.kind == ExKind::Param || e.kind == ExKind::Other))
            return u"JETDATE(" + e.sql + u')';
        // A text compared with a computed number is read as a number, as
        // the engine converts it; SQLite would order every text after it.
        if (other.numeric && other.kind != ExKind::Column && (e.kind == ExKind::String || e.kind == ExKind::Param))
            return u"JETNUM(" + e.sql + u')';
        return withCollation(e);
    }

    // Reads the comparison that starts at pos and joins it to the left side already read. Operands
    // are read from rank 5 up, so the next comparison, AND or OR is left to the caller.
    Ex comparison(const Ex& left)
    {
        Ex result;
        result.kind = ExKind::Boolean;
        bool negate = false;
        if (atKw("NOT")) {
            negate = true;
            ++pos;
        }
        // Nothing but Null may follow IS or IS NOT; other values are refused by expectKw().
        if (acceptKw("IS")) {
            const bool isNot = acceptKw("NOT");
            expectKw("NULL");
            result.sql = u'(' + left.sql + (isNot ? u" IS NOT NULL)" : u" IS NULL)");
            result.aggregate = left.aggregate;
            return result;
        }
        if (acceptKw("LIKE")) {
            const Ex right = expression(5);
            result.sql = u'(' + left.sql + (negate ? u" NOT LIKE " : u" LIKE ") + right.sql + u')';
            result.aggregate = left.aggregate || right.aggregate;
            return result;
        }
        if (acceptKw("BETWEEN")) {
            // Rank 5 stops before AND, so the AND of BETWEEN is left for expectKw() and not taken
            // as a logical operator between the two bounds.
            const Ex low = expression(5);
            expectKw("AND");
            const Ex high = expression(5);
            result.sql = u'(' + left.sql + (negate ? u" NOT BETWEEN " : u" BETWEEN ") + comparand(left, low)
                         + u" AND " + comparand(left, high) + u')';
            return result;
        }
        if (acceptKw("IN")) {
            expect(TokenKind::LParen, "(");
            QString list;
            if (atKw("SELECT")) {
                list = nestedSelect();
            } else {
                QStringList items;
                do {
                    // Items are read from rank 0, as commas separate them. Against a Date field
                    // each one is converted like a value written to that field.
                    const Ex item = expression(0);
                    items.append(left.kind == ExKind::Column && left.columnType == FieldType::Date
                                     ? dateValue(item) : item.sql);
                } while (acceptComma());
                list = items.join(u", ");
            }
            expect(TokenKind::RParen, ")");
            // For IN, SQLite takes the collation from the left side, so it is added there and not
            // to the items.
            const QString lhs = left.kind == ExKind::Column ? left.sql : withCollation(left);
            result.sql = u'(' + lhs + (negate ? u" NOT IN (" : u" IN (") + list + u"))";
            result.aggregate = left.aggregate;
            return result;
        }
        if (negate)
            fail(3075, QStringLiteral("Syntaxfehler nach NOT"));

        // Reaching this point means the token is one of = <> < > <= >=, which SQLite spells the
        // same.
        const QString op = cur().text;
        ++pos;
        const Ex right = expression(5);
        result.aggregate = left.aggregate || right.aggregate;

        // A truth value compared with True or False: the engine's True is -1,
        // a comparison here gives 1.
        const bool leftTruth = left.kind == ExKind::Boolean;
        const bool rightTruth = right.kind == ExKind::Boolean;
        if ((leftTruth && right.kind == ExKind::BoolLit) || (rightTruth && left.kind == ExKind::BoolLit)) {
            const Ex& truth = leftTruth ? left : right;
            const bool value = leftTruth ? right.boolValue : left.boolValue;
            if (op == u"=" || op == u"<>") {
                // Compares with 0 instead of with -1 or 1. For "(a > b) = False" the operator test
                // is true and value is false, so wantTrue is false and the result is "= 0"; with
                // "<> False" both are false, wantTrue is true and it becomes "<> 0".
                const bool wantTrue = (op == u"=") == value;
                result.sql = u'(' + truth.sql + (wantTrue ? u" <> 0)" : u" = 0)");
                return result;
            }
        }
        // With the field on the right, as in "? = Due", the left side is the one to adapt to the
        // field's type. The sides keep their places, so the operator need not be turned round.
        if (right.kind == ExKind::Column && left.kind != ExKind::Column) {
            result.sql = u'(' + comparand(right, left) + u' ' + op + u' ' + right.sql + u')';
            return result;
        }
        result.sql = u'(' + left.sql + u' ' + op + u' ' + comparand(left, right) + u')';
        return result;
    }

    Ex primary()
    {
        // Reads one operand: a literal, a parameter, a bracket, a constant, a function call or a
        // field. Signs and NOT have been taken by expression() before.
        const Token& tok = cur();
        Ex e;
        switch (tok.kind) {
        case TokenKind::Number:
            e.sql = literalSql(pos);
            e.kind = ExKind::Number;
            ++pos;
            return e;
        case TokenKind::String:
            e.sql = literalSql(pos);
            e.kind = ExKind::String;
            ++pos;
            return e;
        case TokenKind::Date:
            e.sql = literalSql(pos);
            e.kind = ExKind::Date;
            ++pos;
            return e;
        case TokenKind::Parameter:
            e.sql = u'?' + QString::number(literalIndex.at(pos) + 1);
            e.kind = ExKind::Param;
            ++pos;
            return e;
        case TokenKind::LParen: {
            ++pos;
            // A sub-select used as a value. Its kind stays Other, since its type is not worked
            // out.
            if (atKw("SELECT")) {
                e.sql = u'(' + nestedSelect() + u')';
                expect(TokenKind::RParen, ")");
                return e;
            }
            // The brackets are added to the SQL while the kind and the other facts stay, so "(5)"
            // still counts as a number literal and "(Due)" as a Date field.
            Ex inner = expression(0);
            expect(TokenKind::RParen, ")");
            inner.sql = u'(' + inner.sql + u')';
            return inner;
        }
        case TokenKind::Identifier:
            break;
        default:
            fail(3075, u"Syntaxfehler (fehlender Operator) bei '" + tok.text + u"'");
        }

        // Brackets turn off the special words: [Null] or [True] is read as a field.
        if (!tok.bracketed) {
            if (tok.upper == u"NULL") {
                ++pos;
                e.sql = QStringLiteral("NULL");
                e.kind = ExKind::Null;
                return e;
            }
            if (tok.upper == u"TRUE" || tok.upper == u"FALSE") {
                e.boolValue = tok.upper == u"TRUE";
                // True is -1 in this dialect, and that is the value written or compared as a
                // number. Comparisons with truth values are rewritten in comparison(), because
                // SQLite's own give 1.
                e.sql = e.boolValue ? QStringLiteral("-1") : QStringLiteral("0");
                e.kind = ExKind::BoolLit;
                ++pos;
                return e;
            }
            if (tok.upper == u"EXISTS") {
                ++pos;
                expect(TokenKind::LParen, "(");
                e.sql = u"EXISTS (" + nestedSelect() + u')';
                expect(TokenKind::RParen, ")");
                e.kind = ExKind::Boolean;
                return e;
            }
            // Tested before the reserved words, because LEFT and RIGHT are both join words and
            // functions: "Left(Name, 3)" must get through.
            if (peek().kind == TokenKind::LParen)
                return functionCall();
            if (isReserved(tok))
                fail(3075, u"Syntaxfehler (fehlender Operator) bei '" + tok.text + u"'");
        } else if (peek().kind == TokenKind::LParen) {
            return functionCall();
        }

        // A field, possibly qualified by its table.
        QString qualifier;
        QString name = tok.text;
        ++pos;
        if (cur().kind == TokenKind::Dot && peek().kind == TokenKind::Identifier) {
            qualifier = name;
            name = peek().text;
            pos += 2;
        }
        QString qualifierSql = qualifier.isEmpty() ? QString() : quoteIdent(qualifier);
        // Also replaces qualifierSql by the alias as declared in the FROM list. Without a schema
        // entry the name is passed on as written.
        const std::optional<SchemaLookup::Column> column = lookupColumn(qualifier, name, &qualifierSql);
        const QString columnSql = quoteIdent(column ? column->name : name);
        e.sql = qualifier.isEmpty() ? columnSql : qualifierSql + u'.' + columnSql;
        // Counts as a field even if the schema does not know it; columnType then stays empty and
        // no date conversion is chosen for it.
        e.kind = ExKind::Column;
        if (column)
            e.columnType = column->type;
        return e;
    }

    // Translates a call whose name is the current token. A few functions are written as SQL
    // constructs; the others go by findJetFunction() to their registered name.
    Ex functionCall()
    {
        const Token nameTok = cur();
        QString name = nameTok.text.toUpper();
        // Left$ and Left are looked up as the same function, under the upper-case name without
        // "$".
        if (name.endsWith(u'$'))
            name.chop(1);
        pos += 2;  // name and "("
        std::vector<Ex> args;
        bool star = false;
        if (cur().kind == TokenKind::RParen) {
            ++pos;
        } else {
            // A lone star is meant for COUNT(*); for other functions it is refused further down,
            // once the name is known.
            if (atOp("*") && peek().kind == TokenKind::RParen) {
                star = true;
                ++pos;
            } else {
                do {
                    args.push_back(expression(0));
                } while (acceptComma());
            }
            expect(TokenKind::RParen, ")");
        }
        Ex e;
        for (const Ex& a : args)
            e.aggregate = e.aggregate || a.aggregate;
        auto argCount = [&](int lo, int hi) {
            const int n = static_cast<int>(args.size());
            if (n < lo || n > hi)
                fail(3075, u"Falsche Anzahl von Argumenten für " + nameTok.text);
        };

        if (name == u"IIF") {
            argCount(3, 3);
            // CASE evaluates just the branch that is chosen, and a Null condition leads to the
            // ELSE part.
            e.sql = u"(CASE WHEN " + args[0].sql + u" THEN " + args[1].sql + u" ELSE " + args[2].sql + u" END)";
            return e;
        }
        if (name == u"ISNULL") {
            argCount(1, 1);
            e.sql = u'(' + args[0].sql + u" IS NULL)";
            e.kind = ExKind::Boolean;
            return e;
        }
        if (name == u"NZ") {
            argCount(1, 2);
            // With one argument, Nz replaces Null by an empty text.
            e.sql = u"COALESCE(" + args[0].sql + u", " + (args.size() == 2 ? args[1].sql : QStringLiteral("''"))
                    + u')';
            return e;
        }
        if (name == u"COUNT" || name == u"SUM" || name == u"AVG" || name == u"MAX" || name == u"MIN") {
            // Max and Min return a value of their argument's type, which may be a text or a date,
            // so their result is not marked as a number.
            e.numeric = name != u"MAX" && name != u"MIN";
            if (star) {
                if (name != u"COUNT")
                    fail(3075, u"Syntaxfehler in " + nameTok.text + u"(*)");
                e.sql = QStringLiteral("COUNT(*)");
            } else {
                argCount(1, 1);
                e.sql = name + u'(' + args[0].sql + u')';
            }
            // The mark travels up through the enclosing expressions to the select list, where it
            // keeps the statement from being offered as updatable.
            e.aggregate = true;
            return e;
        }
        const JetFunction* f = findJetFunction(name);
        if (!f)
            fail(3085, u"Undefinierte Funktion '" + nameTok.text + u"' in Ausdruck.");
        if (star)
            fail(3075, u"Syntaxfehler in " + nameTok.text + u"(*)");
        argCount(f->minArgs, f->maxArgs);
        QStringList parts;
        for (const Ex& a : args)
            parts.append(a.sql);
        e.sql = QLatin1String(f->sqlName) + u'(' + parts.join(u", ") + u')';
        // True if the function itself aggregates or if an argument does, so a plain function
        // around Sum() still counts as an aggregate.
        e.aggregate = e.aggregate || f->aggregate;
        e.numeric = f->numeric;
        return e;
    }
};

}  // namespace

// The entry point: returns the translation, or nothing with the reason in error. The error pointer
// may be null. The tokens are needed only during the call, as the translator lives no longer than
// that.
std::optional<Translation> translate(const sql::LexResult& lexed, const SchemaLookup& schema,
                                     TranslationError* error)
{
    // A statement the lexer could not split is reported as a syntax error with the lexer's text,
    // before its tokens are used.
    if (!lexed.error.isEmpty()) {
        if (error)
            *error = {3075, lexed.error};
        return std::nullopt;
    }
    try {
        Translator translator(lexed.tokens, schema);
        return translator.run();
    } catch (const Failure& f) {
        if (error)
            *error = {f.number, f.text};
        return std::nullopt;
    }
}

// Gives statements that differ only in literal values the same key, so that they can share one
// translation. The kind of each literal stays in the key, because "a = 5" and "a = '5'" translate
// differently. Literals listed as inlined still have to be compared by value.
QString templateKey(const QList<Token>& tokens)
{
    QString key;
    key.reserve(tokens.size() * 6);
    for (const Token& t : tokens) {
        switch (t.kind) {
        case TokenKind::String: key += u"\x01S"; break;
        case TokenKind::Number: key += u"\x01N"; break;
        case TokenKind::Date: key += u"\x01D"; break;
        case TokenKind::Identifier:
            // Bracketed names are marked, since [Order] and Order are different things to the
            // translator.
            key += t.bracketed ? u"\x02" + t.text : t.text;
            break;
        case TokenKind::End: break;
        default: key += t.text; break;
        }
        // Ends each token, so that the tokens "a" and "b" do not give the same key as the single
        // token "ab".
        key += u'\x03';
    }
    return key;
}

// Builds a key and the literal values in one pass over the raw text, without tokens. Blanks and
// case stay as written, so its keys have another form than those of templateKey() and must not be
// mixed with them. On false the outputs are half filled and must not be used.
bool quickTemplate(const QString& s, QString* key, QVariantList* literals)
{
    key->clear();
    key->reserve(s.size());
    literals->clear();
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    while (i < n) {
        const QChar c = s.at(i);
        // Copied as a block, so that a quote, a "#" or a digit inside a bracketed name is not
        // taken for a literal.
        if (c == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                return false;
            key->append(QStringView(s).mid(i, close - i + 1));
            i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            // The loop relies on readQuoted() to move i past the closing quote, as nothing else
            // does so in this branch.
            const std::optional<QString> value = sql::readQuoted(s, i);
            if (!value)
                return false;
            key->append(u"\x01S");
            literals->append(*value);
        } else if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            if (close < 0)
                return false;
            // An empty result means the text between the marks is no readable date, and the quick
            // way is given up.
            const QString iso = sql::jetDateToIso(s.mid(i + 1, close - i - 1));
            if (iso.isEmpty())
                return false;
            key->append(u"\x01D");
            literals->append(iso);
            i = close + 1;
        } else if (c.isLetter() || c == u'_') {
            // Takes the digits of a name along with it, so the 1 in "Field1" does not become a
            // number literal.
            const qsizetype start = i;
            while (i < n && identChar(s.at(i)))
                ++i;
            key->append(QStringView(s).mid(start, i - start));
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            if (c == u'.') {
                // After a name or a bracketed name the point qualifies it.
                qsizetype back = key->size() - 1;
                // Blanks before the point are skipped in the key built so far, so "T .5" is
                // treated like "T.5" and refused, while "= .5" is a number.
                while (back >= 0 && key->at(back).isSpace())
                    --back;
                if (back >= 0 && (identChar(key->at(back)) || key->at(back) == u']'))
                    return false;
            }
            const qsizetype start = i;
            while (i < n && s.at(i).isDigit())
                ++i;
            if (i < n && s.at(i) == u'.') {
                ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
                // The exponent is taken only if a digit follows, after an optional sign: "2E+3" is
                // one number, while in "2E" the number ends at 2 and E is read as a name.
                qsizetype j = i + 1;
                if (j < n && (s.at(j) == u'+' || s.at(j) == u'-'))
                    ++j;
                if (j < n && s.at(j).isDigit()) {
                    i = j;
                    while (i < n && s.at(i).isDigit())
                        ++i;
                }
            }
            const QString text = s.mid(start, i - start);
            bool ok = false;
            // Whole numbers that fit 64 bits become integers; fractions, exponents and larger
            // numbers become doubles. literalValues() converts the same way, so a value has the
            // same type whichever function delivered it.
            const qlonglong whole = text.toLongLong(&ok);
            literals->append(ok ? QVariant::fromValue(whole) : QVariant(text.toDouble()));
            key->append(u"\x01N");
        } else {
            // Operators, blanks and "?" stay in the key as they are, since they decide the
            // translation.
            key->append(c);
            ++i;
        }
    }
    return true;
}

// Lists the values in text order, which is the order the Translator numbers them in: entry n
// belongs to the parameter ?(explicitTotal + 1 + n). Values that were inlined keep their entry, so
// the numbers of the others do not shift.
QVariantList literalValues(const QList<Token>& tokens)
{
    QVariantList values;
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::String || t.kind == TokenKind::Date) {
            values.append(t.text);
        } else if (t.kind == TokenKind::Number) {
            bool ok = false;
            const qlonglong n = t.text.toLongLong(&ok);
            if (ok)
                values.append(QVariant::fromValue(n));
            else
                values.append(t.text.toDouble());
        }
    }
    return values;
}

}  // namespace platform::db
