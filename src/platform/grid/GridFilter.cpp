/*
 * Turns what a user types into the filter fields of a grid into a parameterised SQL condition, and
 * fits such a condition into an existing statement. buildFilter sends each active column through
 * columnTerm, which splits off the operator, settles empty values and patterns, and has typedValue
 * convert the rest to the column's kind. Typed values travel as parameters and not as SQL text, so
 * the order of the terms and of their values must stay the same. withoutOrderBy and
 * withFilterCondition work on the statement's tokens, so that words inside parentheses or brackets
 * are not taken for its own clauses.
 */
#include "platform/grid/GridFilter.h"

#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/SqlLexer.h"

#include <QRegularExpression>

namespace platform::grid {

namespace {

namespace errors = platform::db::errors;

// None means that no operator was typed; columnTerm replaces it by Like or Equal. Not is the bare
// word before a list or a range. Like is not read from the text but comes from that replacement.
enum class Op { None, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like, NotLike, Not };

// None and Not have no SQL of their own. columnTerm replaces the first and sends the second to
// notTerm or refuses it before it asks for the spelling, so the empty result does not get into a
// condition.
QString sqlOf(Op op)
{
    switch (op) {
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::Greater: return QStringLiteral(">");
    case Op::LessEqual: return QStringLiteral("<=");
    case Op::GreaterEqual: return QStringLiteral(">=");
    case Op::Like: return QStringLiteral("LIKE");
    case Op::NotLike: return QStringLiteral("NOT LIKE");
    case Op::None:
    case Op::Not: break;
    }
    return {};
}

struct Split {
    Op op = Op::None;
    QString value;
};

// Blanks at the end are kept: in a text column they belong to the value, and typedValue trims them
// for the other kinds.
QString leftTrimmed(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

// The operator at the start of the text, as typed (the text is not trimmed
// first: a leading blank makes the whole text a value).
Split splitOperator(const QString& t)
{
    // Used for the comparisons alone; the value is cut from t, so it keeps the case the user
    // typed.
    const QString upper = t.toUpper();
    auto rest = [&](qsizetype n) { return leftTrimmed(t.mid(n)); };
    // Longer operators have to be tested before their own beginnings: with "<" first, "<>5" would
    // become Less with the value ">5", and with "NOT " first, "NOT LIKE a" would be taken for a
    // list or range.
    if (t.startsWith(u"<>"))
        return {Op::NotEqual, rest(2)};
    if (upper.startsWith(u"NOT LIKE "))
        return {Op::NotLike, rest(9)};
    if (upper.startsWith(u"NOT "))
        return {Op::Not, rest(4)};
    if (t.startsWith(u">=") || t.startsWith(u"=>"))
        return {Op::GreaterEqual, rest(2)};
    if (t.startsWith(u"<=") || t.startsWith(u"=<"))
        return {Op::LessEqual, rest(2)};
    if (t.startsWith(u'<'))
        return {Op::Less, rest(1)};
    if (t.startsWith(u'>'))
        return {Op::Greater, rest(1)};
    if (t.startsWith(u'='))
        return {Op::Equal, rest(1)};
    return {Op::None, t};
}

// Exact comparison: a marker with blanks around it does not count.
bool isEmptyMarker(const QString& v)
{
    return v == u"''" || v == u"\"\"";
}

// A value the user put in apostrophes: 'O''Neill' is O'Neill. No value
// when the apostrophes are not closed.
std::optional<QString> unquoted(const QString& v)
{
    // The caller has seen the opening apostrophe, so the length and the end are tested here. A
    // single "'" is both start and end and is refused by the length; "''" gives the empty text.
    if (v.size() < 2 || !v.endsWith(u'\''))
        return std::nullopt;
    const QString inner = v.mid(1, v.size() - 2);
    QString out;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == u'\'') {
            if (i + 1 < inner.size() && inner.at(i + 1) == u'\'') {
                out += u'\'';
                ++i;
                continue;
            }
            // A lone apostrophe inside, as in 'a'b', would end the value early, so the whole text
            // is refused.
            return std::nullopt;
        }
        out += inner.at(i);
    }
    return out;
}

FilterError invalidValue(int column, int number = errors::TypeMismatch)
{
    return FilterError{FilterErrorKind::InvalidValue, column, number, errors::text(number)};
}

// Same number and message as a type mismatch, but a kind of its own, so the caller can tell a bad
// date from another bad value.
FilterError invalidDate(int column)
{
    return FilterError{FilterErrorKind::InvalidDate, column, errors::TypeMismatch, errors::text(errors::TypeMismatch)};
}

// One value of the column's kind, ready to bind. Quoted texts lose their
// apostrophes; patterns stay texts.
std::optional<QVariant> typedValue(FilterKind kind, QString value, int column, FilterError* error,
                                   bool yesOnlyLowerCaseJa = false)
{
    // Holds for all kinds: '5' in a number column is read as 5. An apostrophe that is not closed
    // is a syntax error, not a type mismatch.
    if (value.startsWith(u'\'')) {
        const auto inner = unquoted(value);
        if (!inner) {
            *error = invalidValue(column, errors::SyntaxError);
            return std::nullopt;
        }
        value = *inner;
    }
    switch (kind) {
    case FilterKind::Text:
        return QVariant(value);
    // -1 is the engine's value for yes and 0 for no, so no word typed here can fail. With
    // yesOnlyLowerCaseJa the text is not trimmed either: "Ja" and "ja " then both mean no.
    case FilterKind::YesNo:
        // Yes only for "ja" (in any case, or as typed); every other word means no.
        if (yesOnlyLowerCaseJa)
            return QVariant(value == u"ja" ? -1 : 0);
        return QVariant(value.trimmed().compare(u"ja", Qt::CaseInsensitive) == 0 ? -1 : 0);
    case FilterKind::Date: {
        const auto date = readFilterDate(value.trimmed());
        if (!date) {
            *error = invalidDate(column);
            return std::nullopt;
        }
        return QVariant(*date);
    }
    case FilterKind::Number: {
        const auto n = platform::db::toNumber(value.trimmed());
        if (!n) {
            *error = invalidValue(column);
            return std::nullopt;
        }
        return QVariant(*n);
    }
    case FilterKind::Findings:
    case FilterKind::None:
        break;
    }
    *error = invalidValue(column);
    return std::nullopt;
}

// Items of "(a, b, 'c, d')": commas inside apostrophes do not split.
std::optional<QStringList> listItems(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(u'(') || !t.endsWith(u')'))
        return std::nullopt;
    QStringList items;
    QString item;
    bool inQuote = false;
    for (const QChar c : t.mid(1, t.size() - 2)) {
        // A doubled apostrophe flips the state twice and so changes nothing. The apostrophes stay
        // in the item, because typedValue needs them to recognise a quoted text.
        if (c == u'\'')
            inQuote = !inQuote;
        if (c == u',' && !inQuote) {
            items.append(item.trimmed());
            item.clear();
        } else {
            item += c;
        }
    }
    items.append(item.trimmed());
    // "(1,,2)" and "()" give an empty item and are refused as a whole; an empty text has to be
    // written as ''.
    for (const QString& i : items)
        if (i.isEmpty())
            return std::nullopt;
    return items;
}

struct Term {
    QString sql;
    QVariantList params;
};

// "NOT IN (1, 2)" and "NOT BETWEEN 1 AND 5"; anything else after NOT is no
// condition.
std::optional<Term> notTerm(const QString& ref, FilterKind kind, const QString& value, int column, FilterError* error,
                            const FilterOptions& options)
{
    // No blank is needed before the parenthesis: "IN(1,2)" matches as well. The parentheses stay
    // in the captured part, since listItems checks for them.
    static const QRegularExpression in(QStringLiteral("^IN\\s*(\\(.*\\))$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    // The first part is as short as possible, so the split falls on the first AND that stands
    // between blanks: "BETWEEN 1 AND 5" gives 1 and 5.
    static const QRegularExpression between(QStringLiteral("^BETWEEN\\s+(.+?)\\s+AND\\s+(.+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const auto m = in.match(value.trimmed()); m.hasMatch()) {
        const auto items = listItems(m.captured(1));
        if (!items) {
            *error = invalidValue(column, errors::SyntaxError);
            return std::nullopt;
        }
        Term term;
        QStringList marks;
        // One mark and one value are added together, so "NOT IN (1, 2)" on field n gives "([n] NOT
        // IN (?, ?))" with two values. Text items get no wildcard here.
        for (const QString& item : *items) {
            const auto v = typedValue(kind, item, column, error, options.yesOnlyLowerCaseJa);
            if (!v)
                return std::nullopt;
            term.params.append(*v);
            marks.append(QStringLiteral("?"));
        }
        term.sql = u'(' + ref + u" NOT IN (" + marks.join(u", ") + u"))";
        return term;
    }
    if (const auto m = between.match(value.trimmed()); m.hasMatch()) {
        const auto low = typedValue(kind, m.captured(1).trimmed(), column, error, options.yesOnlyLowerCaseJa);
        if (!low)
            return std::nullopt;
        const auto high = typedValue(kind, m.captured(2).trimmed(), column, error, options.yesOnlyLowerCaseJa);
        if (!high)
            return std::nullopt;
        return Term{u'(' + ref + u" NOT BETWEEN ? AND ?)", {*low, *high}};
    }
    *error = invalidValue(column, errors::SyntaxError);
    return std::nullopt;
}

// The parentheses keep an expression together, so that the operator put after it applies to the
// whole and not to its last part.
QString fieldRef(const FilterColumn& c)
{
    return c.expression.isEmpty() ? u'[' + c.field + u']' : u'(' + c.expression + u')';
}

// Takes just the two German words, in any case, and exactly three columns; an operator or another
// word gives WrongFindingsValue, which buildFilter does not treat as fatal.
std::optional<Term> findingsTerm(const FilterColumn& c, int column, FilterError* error)
{
    const Split split = splitOperator(c.text);
    const QString word = c.text.trimmed().toUpper();
    if (split.op == Op::None && c.findingsColumns.size() == 3) {
        // Counts never written by a check run are Null: such rows have no findings.
        QStringList parts;
        // Null > 0 is not true in SQL, so a Null count does not make a row match; the opposite
        // test below needs Nz for the same reason, as Null = 0 is not true either.
        if (word == u"FEHLER") {
            for (const QString& f : c.findingsColumns)
                parts.append(u'[' + f + u"] > 0");
            return Term{u'(' + parts.join(u" Or ") + u')', {}};
        }
        if (word == u"OHNE FEHLER" || word == u"OHNEFEHLER") {
            for (const QString& f : c.findingsColumns)
                parts.append(u"Nz([" + f + u"], 0) = 0");
            return Term{u'(' + parts.join(u" And ") + u')', {}};
        }
    }
    *error = FilterError{FilterErrorKind::WrongFindingsValue, column, 0, {}};
    return std::nullopt;
}

std::optional<Term> columnTerm(const FilterColumn& c, int column, FilterError* error, const FilterOptions& options)
{
    if (c.kind == FilterKind::Findings)
        return findingsTerm(c, column, error);
    const QString ref = fieldRef(c);
    Split split = splitOperator(c.text);
    if (split.op == Op::None && isEmptyMarker(split.value)) {
        // The marker alone is a value like any other typed text: emptied, it
        // takes the wildcard of a plain text and becomes the pattern that
        // matches every text (every field that is not Null); "no" for
        // yes/no; nothing for the others.
        switch (c.kind) {
        case FilterKind::Text:
            return Term{u'(' + ref + u" LIKE ?)", {QStringLiteral("*")}};
        case FilterKind::YesNo:
            return Term{u'(' + ref + u" = ?)", {0}};
        default:
            *error = invalidValue(column);
            return std::nullopt;
        }
    }
    bool wildcard = false;
    // Without an operator "abc" in a text column becomes a LIKE, while "5" in a number column
    // becomes "= 5". An operator typed by the user leaves wildcard false, so "= abc" and "NOT LIKE
    // abc" get no "*" added.
    if (split.op == Op::None) {
        wildcard = c.kind == FilterKind::Text;
        split.op = wildcard ? Op::Like : Op::Equal;
    }
    // Brings "= ''" to the same state as "=" alone; the marker without an operator has been dealt
    // with above.
    if (isEmptyMarker(split.value))
        split.value.clear();

    // Text made of blanks alone ends here too, because buildFilter skips a column just when its
    // text has no characters at all.
    if (split.value.trimmed().isEmpty()) {
        // An empty value: an operator alone, or with '' after it. Whatever the operator, a text column then asks for the
        // fields that hold the empty text; Null fields hold no text and are
        // not among them. A yes/no column reads the empty value as "no", as
        // any word but "ja"; a number or date column has nothing to compare
        // with the empty text and refuses it, as the engine refuses
        // "= ''" on a number.
        switch (c.kind) {
        case FilterKind::Text:
            return Term{u"(" + ref + u" = '')", {}};
        case FilterKind::YesNo:
            // These operators have no comparison with a yes/no value to offer; the others go on
            // with 0, so "<>" alone finds the rows with yes.
            if (split.op == Op::Not || split.op == Op::NotLike || split.op == Op::Like) {
                *error = invalidValue(column, errors::SyntaxError);
                return std::nullopt;
            }
            return Term{u'(' + ref + u' ' + sqlOf(split.op) + u" ?)", {0}};
        default:
            *error = invalidValue(column);
            return std::nullopt;
        }
    }

    // Must come after the empty values, which notTerm does not expect, and before sqlOf, which has
    // no spelling for Not.
    if (split.op == Op::Not)
        return notTerm(ref, c.kind, split.value, column, error, options);

    QString value = split.value;
    const bool quotedByUser = value.startsWith(u'\'');
    // A value in apostrophes is left as it is: 'abc' becomes LIKE with the pattern abc, without a
    // "*" at its end.
    if (wildcard && !quotedByUser) {
        // Plain text matches as a beginning: "abc", "abc%" and "abc*" alike.
        if (value.endsWith(u'%'))
            value[value.size() - 1] = u'*';
        else if (!value.endsWith(u'*'))
            value += u'*';
    }
    const bool pattern = split.op == Op::Like || split.op == Op::NotLike;
    if (pattern && c.kind == FilterKind::Date) {
        *error = invalidDate(column);
        return std::nullopt;
    }
    // A pattern is a text whatever the column holds.
    const auto v = typedValue(pattern ? FilterKind::Text : c.kind, value, column, error, options.yesOnlyLowerCaseJa);
    if (!v)
        return std::nullopt;
    return Term{u'(' + ref + u' ' + sqlOf(split.op) + u" ?)", {*v}};
}

}  // namespace

// Columns are joined by AND in their own order, and each term brings its parentheses, so the Or
// inside a findings term stays contained. The values are appended in the same order, to match the
// "?" marks from left to right. No active column gives an empty condition.
FilterResult buildFilter(const QVector<FilterColumn>& columns, const FilterOptions& options)
{
    FilterResult result;
    result.filtered.fill(false, columns.size());
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i) {
        const FilterColumn& c = columns.at(i);
        if (c.text.isEmpty() || !c.enabled || c.kind == FilterKind::None)
            continue;
        // Set before the term is built, so a column whose text is refused counts as filtered too.
        result.filtered[i] = true;
        FilterError error;
        const auto term = columnTerm(c, i, &error, options);
        if (!term) {
            // A fatal error drops the whole condition, as half a filter would show rows the user
            // wanted gone; it also replaces a findings error noted earlier. A wrong findings word
            // just leaves its column out, and the first such error is reported beside the usable
            // condition.
            if (error.kind != FilterErrorKind::WrongFindingsValue) {
                result.clause = {};
                result.error = error;
                return result;
            }
            if (!result.error)
                result.error = error;
            continue;
        }
        terms.append(term->sql);
        result.clause.params.append(term->params);
    }
    result.clause.sql = terms.join(u" AND ");
    return result;
}

// An early check for a single field: kinds other than dates, and empty values, pass here and are
// judged by buildFilter. The operator is split off first, so "> 1.2.2024" is checked as
// "1.2.2024".
std::optional<FilterError> checkFilterEntry(FilterKind kind, const QString& text)
{
    if (kind != FilterKind::Date || text.trimmed().isEmpty())
        return std::nullopt;
    Split split = splitOperator(text);
    if (isEmptyMarker(split.value) || split.value.trimmed().isEmpty())
        return std::nullopt;
    if (split.op == Op::Not)
        return std::nullopt;  // lists and ranges are checked when the filter is applied
    if (readFilterDate(split.value.trimmed()))
        return std::nullopt;
    // A single entry has no place among the columns, so the column is given as 0.
    return invalidDate(0);
}

std::optional<QDate> readFilterDate(const QString& text)
{
    static const QRegularExpression german(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QDate date;
    if (const auto m = german.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two digits below 30 belong to this century: "1.2.29" is 1 February 2029, "1.2.30" is
        // 1930. Three digits match neither pattern.
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
        date = QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    } else if (const auto m2 = iso.match(text); m2.hasMatch()) {
        date = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
    }
    // Catches both a text that matched no pattern, where the date is still null, and a day that
    // does not exist, such as 31.2.2024.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Cuts at the first ORDER BY outside parentheses, with all that follows it; one inside a subquery
// stays, and so does a field written as [Order]. "SELECT a FROM t ORDER BY a" gives "SELECT a FROM
// t".
QString withoutOrderBy(const QString& statement)
{
    const auto lexed = platform::db::sql::tokenize(statement);
    if (lexed.error.isEmpty()) {
        int depth = 0;
        const auto& tokens = lexed.tokens;
        for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
            const auto& t = tokens.at(i);
            if (t.kind == platform::db::sql::TokenKind::LParen)
                ++depth;
            else if (t.kind == platform::db::sql::TokenKind::RParen)
                --depth;
            else if (depth == 0 && t.kind == platform::db::sql::TokenKind::Identifier && !t.bracketed
                     && t.upper == u"ORDER" && tokens.at(i + 1).upper == u"BY" && !tokens.at(i + 1).bracketed)
                return statement.left(t.position).trimmed();
        }
        return statement;
    }
    // A statement the lexer refuses is searched as plain text, where the words must stand with
    // single blanks around them.
    const qsizetype at = statement.indexOf(QStringLiteral(" ORDER BY "), 0, Qt::CaseInsensitive);
    return at < 0 ? statement : statement.left(at);
}

// The condition must not be empty, or the result would contain "WHERE ()"; buildFilter returns an
// empty one when nothing is filtered. ORDER BY is not among the words that end the search, so the
// statement has to come without it, as withoutOrderBy returns it.
FilteredStatement withFilterCondition(const QString& statement, const QString& condition)
{
    using platform::db::sql::TokenKind;
    const auto lexed = platform::db::sql::tokenize(statement);
    const auto isWord = [](const platform::db::sql::Token& t, const char* word) {
        return t.kind == TokenKind::Identifier && !t.bracketed && t.upper == QLatin1String(word);
    };
    qsizetype where = -1;      // the position of the condition of the statement's WHERE
    qsizetype end = statement.size();  // where that condition, or the place of a new WHERE, ends
    int depth = 0;
    if (lexed.error.isEmpty()) {
        const auto& tokens = lexed.tokens;
        for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
            const auto& t = tokens.at(i);
            if (t.kind == TokenKind::LParen)
                ++depth;
            else if (t.kind == TokenKind::RParen)
                --depth;
            // Words inside parentheses belong to a subquery or a function call, not to the
            // statement itself.
            if (depth != 0)
                continue;
            if (isWord(t, "WHERE") && where < 0) {
                where = tokens.at(i + 1).position;
            } else if ((isWord(t, "GROUP") && isWord(tokens.at(i + 1), "BY")) || isWord(t, "HAVING")
                       || isWord(t, "UNION") || (t.kind == TokenKind::Operator && t.text == u";")) {
                // The condition goes before the first of these words, so with a UNION it restricts
                // the first SELECT alone.
                end = t.position;
                break;
            }
        }
    }
    QString head = statement.left(end);
    while (head.endsWith(u' '))
        head.chop(1);
    const QString tail = statement.mid(end);
    FilteredStatement out;
    // The old condition needs its own parentheses, since AND binds tighter than Or: "WHERE a = 1
    // Or b = 2 GROUP BY a" with "c > ?" becomes "WHERE (a = 1 Or b = 2) AND (c > ?) GROUP BY a".
    if (where >= 0)
        out.statement = statement.left(where) + u'(' + head.mid(where) + u") AND (" + condition + u')';
    else
        out.statement = head + u" WHERE (" + condition + u')';
    if (!tail.isEmpty())
        out.statement += u' ' + tail;
    // Parameters are matched by position, so the filter's values belong behind this many of the
    // statement's own; a "?" in the tail, such as in HAVING, comes after them.
    for (const auto& t : lexed.tokens)
        if (t.kind == TokenKind::Parameter && t.position < end)
            ++out.parametersBefore;
    return out;
}

}  // namespace platform::grid
