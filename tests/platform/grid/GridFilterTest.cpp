#include "GridDb.h"

#include "platform/grid/GridFilter.h"
#include "platform/grid/GridTexts.h"

#include <gtest/gtest.h>

using namespace platform::grid;

namespace {

// The filter columns of the test table, in column order.
QVector<FilterColumn> klassenColumns()
{
    return {
        {QStringLiteral("K81JG"), {}, FilterKind::Text, {}, {}, true},
        {QStringLiteral("K81P"), {}, FilterKind::Text, {}, {}, true},
        {QStringLiteral("K81S"), {}, FilterKind::Number, {}, {}, true},
        {QStringLiteral("K81SBH"), {}, FilterKind::YesNo, {}, {}, true},
        {QStringLiteral("geprüft"), {}, FilterKind::Date, {}, {}, true},
        {QStringLiteral("Bemerkung"), {}, FilterKind::Text, {}, {}, true},
        {QStringLiteral("Fehler"), {}, FilterKind::Findings,
         {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")}, {}, true},
    };
}

QVector<FilterColumn> withTexts(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    auto columns = klassenColumns();
    for (const auto& [name, text] : texts)
        for (auto& c : columns)
            if (c.field == QString::fromUtf8(name))
                c.text = QString::fromUtf8(text);
    return columns;
}

struct SelectCase {
    const char* column;
    const char* text;
    const char* ids;  // rows of all schools the filter selects
};

// What a filter text selects, run against the database, so that the
// operator, the bound value and the engine's comparison are tested together.
const SelectCase kSelectCases[] = {
    // Text columns: a plain text matches as a beginning, % and * alike.
    {"K81JG", "0", "1,2,3,6"},
    {"K81JG", "05", "1,2,6"},
    {"K81JG", "05%", "1,2,6"},
    {"K81JG", "0*", "1,2,3,6"},
    {"K81P", "a", "1,3,6"},             // case is ignored
    {"K81P", "ä", "5"},                 // umlauts too
    {"K81P", "=a", "1,6"},              // with an operator: no wildcard
    {"K81JG", "<>05", "3,4,5"},
    {"K81JG", "<> 05", "3,4,5"},
    {"K81P", "NOT LIKE a*", "2,4,5"},
    {"K81P", "not like A", "2,3,4,5"},
    {"Bemerkung", "'O''Neill'", "5"},   // a value the user quoted
    {"Bemerkung", "o'n", "5"},          // an apostrophe inside a value
    // Number columns compare numbers.
    {"K81S", "25", "1"},
    {"K81S", "> 24", "1,4,6"},
    {"K81S", ">=25", "1,4,6"},
    {"K81S", "=>25", "1,4,6"},
    {"K81S", "<= 20", "2,3"},
    {"K81S", "=<20", "2,3"},
    {"K81S", "<20", "3"},
    {"K81S", "<>25", "2,3,4,5,6"},
    {"K81S", "NOT IN (25, 30)", "2,3,5,6"},
    {"K81S", "not between 20 and 25", "3,4,6"},
    // Yes/no: "ja" in any case is yes, any other text no.
    {"K81SBH", "ja", "1,3,6"},
    {"K81SBH", "Ja", "1,3,6"},
    {"K81SBH", "nein", "2,4,5"},
    {"K81SBH", "x", "2,4,5"},
    // Dates keep their century (1929 is not 2029) and take comparisons.
    {"geprüft", "1.8.2009", "5"},
    {"geprüft", "01.08.09", "5"},
    {"geprüft", "31.03.1929", "3"},
    {"geprüft", ">= 1.8.2022", "1,2,6"},
    {"geprüft", "<1.1.2000", "3"},
    {"geprüft", "2023-05-02", "1"},
    // The findings column; counts that are Null mean no findings.
    {"Fehler", "Fehler", "2,3,5"},
    {"Fehler", " fehler ", "2,3,5"},
    {"Fehler", "Ohne Fehler", "1,4,6"},
    {"Fehler", "ohnefehler", "1,4,6"},
    // Text that looks like SQL stays a value.
    {"K81P", "x') OR (1=1", ""},
    {"K81P", "=x' OR 'a'='a", ""},
    {"Bemerkung", "abc'; DELETE FROM Klassen; --", ""},
};

class FilterSelects : public ::testing::TestWithParam<SelectCase> {};

TEST_P(FilterSelects, RowsOfTheTable)
{
    const SelectCase& c = GetParam();
    testing_support::GridDb db;
    const FilterResult r = buildFilter(withTexts({{c.column, c.text}}));
    ASSERT_FALSE(r.error.has_value()) << c.text << ": " << r.error->description.toStdString();
    ASSERT_FALSE(r.clause.isEmpty());
    EXPECT_EQ(db.idsWhere(r.clause.sql, r.clause.params).toStdString(), c.ids)
        << c.column << " " << c.text << ": " << r.clause.sql.toStdString();
    EXPECT_EQ(db.idsWhere(QStringLiteral("True")).toStdString(), "1,2,3,4,5,6");  // nothing was run
}

INSTANTIATE_TEST_SUITE_P(Texts, FilterSelects, ::testing::ValuesIn(kSelectCases));

// An operator with an empty value, in every form it can be typed: in a
// text column it asks for the fields that hold the empty text (row 3 of
// Bemerkung, row 5 of K81JG), never for the Null ones (row 4), whatever the
// operator; a yes/no column reads it as "no"; a number or date column has
// nothing to compare with the empty text and refuses it (3464), as the
// engine refuses "= ''" on a number. '' (or "") alone, without an operator,
// is a plain text emptied: it takes a plain text's wildcard and matches
// every field that holds a text, the empty one too, but not the Null ones.
TEST(GridFilter, AnOperatorWithAnEmptyValueAsksForTheEmptyText)
{
    struct Case {
        const char* column;
        const char* text;
        const char* ids;  // nullptr: refused with the number below
        int number = 0;
    };
    const Case cases[] = {
        {"Bemerkung", "=", "3"},
        {"Bemerkung", "<>", "3"},
        {"Bemerkung", "<", "3"},
        {"Bemerkung", ">", "3"},
        {"Bemerkung", "<=", "3"},
        {"Bemerkung", "=<", "3"},
        {"Bemerkung", ">=", "3"},
        {"Bemerkung", "=>", "3"},
        {"Bemerkung", "NOT LIKE ", "3"},
        {"Bemerkung", "not ", "3"},
        {"Bemerkung", "=''", "3"},
        {"Bemerkung", "<>''", "3"},
        {"Bemerkung", "<> \"\"", "3"},
        {"Bemerkung", "''", "1,2,3,5,6"},
        {"Bemerkung", "\"\"", "1,2,3,5,6"},
        {"K81JG", "<>", "5"},
        {"K81JG", "''", "1,2,3,4,5,6"},
        {"K81JG", "< ''", "5"},
        {"K81S", "=", nullptr, 3464},
        {"K81S", "<>", nullptr, 3464},
        {"K81S", ">", nullptr, 3464},
        {"K81S", ">=", nullptr, 3464},
        {"K81S", "NOT ", nullptr, 3464},
        {"K81S", "=''", nullptr, 3464},
        {"K81S", "''", nullptr, 3464},
        {"geprüft", "=", nullptr, 3464},
        {"geprüft", "<>''", nullptr, 3464},
        {"K81SBH", "=", "2,4,5"},
        {"K81SBH", "''", "2,4,5"},
        {"K81SBH", "<>", "1,3,6"},
        {"K81SBH", "NOT ", nullptr, 3075},
    };
    testing_support::GridDb db;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const FilterResult r = buildFilter(withTexts({{c.column, c.text}}));
        if (!c.ids) {
            ASSERT_TRUE(r.error.has_value()) << r.clause.sql.toStdString();
            EXPECT_EQ(r.error->kind, FilterErrorKind::InvalidValue);
            EXPECT_EQ(r.error->number, c.number);
            EXPECT_TRUE(r.clause.isEmpty());
            continue;
        }
        ASSERT_FALSE(r.error.has_value()) << r.error->description.toStdString();
        EXPECT_EQ(db.idsWhere(r.clause.sql, r.clause.params).toStdString(), c.ids) << r.clause.sql.toStdString();
    }
}

TEST(GridFilter, TermsInColumnOrderWithBoundValues)
{
    auto columns = withTexts({{"Bemerkung", "abc"}, {"K81S", "> 24"}, {"K81JG", "05"}});
    columns[1].text = QStringLiteral("a");
    columns[1].enabled = false;  // switched off: takes no part
    const FilterResult r = buildFilter(columns);
    ASSERT_FALSE(r.error.has_value());
    EXPECT_EQ(r.clause.sql, QStringLiteral("([K81JG] LIKE ?) AND ([K81S] > ?) AND ([Bemerkung] LIKE ?)"));
    EXPECT_EQ(r.clause.params, (QVariantList{QStringLiteral("05*"), 24.0, QStringLiteral("abc*")}));
    EXPECT_EQ(r.filtered, (QVector<bool>{true, false, true, false, false, true, false}));

    testing_support::GridDb db;
    EXPECT_EQ(db.idsWhere(r.clause.sql, r.clause.params), QStringLiteral("1,6"));
}

TEST(GridFilter, EmptyTextsGiveNoCondition)
{
    const FilterResult r = buildFilter(klassenColumns());
    EXPECT_TRUE(r.clause.isEmpty());
    EXPECT_TRUE(r.clause.params.isEmpty());
    EXPECT_FALSE(r.error.has_value());
}

TEST(GridFilter, ComputedColumnUsesItsExpression)
{
    QVector<FilterColumn> columns{{QStringLiteral("KurzBez"), QStringLiteral("K81JG & K81P"), FilterKind::Text, {},
                                   QStringLiteral("05a"), true}};
    const FilterResult r = buildFilter(columns);
    EXPECT_EQ(r.clause.sql, QStringLiteral("((K81JG & K81P) LIKE ?)"));
    testing_support::GridDb db;
    EXPECT_EQ(db.idsWhere(r.clause.sql, r.clause.params), QStringLiteral("1,6"));
}

struct ErrorCase {
    const char* column;
    const char* text;
    FilterErrorKind kind;
    int number;
};

const ErrorCase kErrorCases[] = {
    {"K81S", "> abc", FilterErrorKind::InvalidValue, 3464},
    {"K81S", "abc", FilterErrorKind::InvalidValue, 3464},
    {"K81S", "NOT 5", FilterErrorKind::InvalidValue, 3075},
    {"K81S", "NOT IN (1,,2)", FilterErrorKind::InvalidValue, 3075},
    {"K81S", "NOT IN (1, x)", FilterErrorKind::InvalidValue, 3464},
    {"Bemerkung", "'abc", FilterErrorKind::InvalidValue, 3075},
    {"geprüft", "gestern", FilterErrorKind::InvalidDate, 3464},
    {"geprüft", "31.02.2023", FilterErrorKind::InvalidDate, 3464},
    {"geprüft", "NOT LIKE 1*", FilterErrorKind::InvalidDate, 3464},
};

class FilterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FilterErrors, RefusedBeforeTheDatabase)
{
    const ErrorCase& c = GetParam();
    const FilterResult r = buildFilter(withTexts({{"K81JG", "05"}, {c.column, c.text}}));
    ASSERT_TRUE(r.error.has_value()) << c.text;
    EXPECT_EQ(r.error->kind, c.kind) << c.text;
    EXPECT_EQ(r.error->number, c.number) << c.text;
    EXPECT_TRUE(r.clause.isEmpty()) << "a refused filter gives no condition";
}

INSTANTIATE_TEST_SUITE_P(Texts, FilterErrors, ::testing::ValuesIn(kErrorCases));

// A window may depart from the shared language: only "ja" as typed means
// yes. The empty marker keeps its shared meaning.
TEST(GridFilter, WindowOptionsChangeWhatJaMeans)
{
    FilterOptions options;
    options.yesOnlyLowerCaseJa = true;
    struct Case {
        const char* column;
        const char* text;
        const char* ids;  // nullptr: refused with the number below
        int number = 0;
    };
    const Case cases[] = {
        {"K81SBH", "ja", "1,3,6"},
        {"K81SBH", "Ja", "2,4,5"},
        {"K81SBH", "JA", "2,4,5"},
        {"K81SBH", "''", "2,4,5"},
        {"Bemerkung", "''", "1,2,3,5,6"},  // every row with a value, the empty text too
        {"Bemerkung", "=''", "3"},         // with an operator: the empty text
        {"Bemerkung", "<>''", "3"},
        {"K81JG", "05", "1,2,6"},          // everything else as before
        {"K81S", "''", nullptr, 3464},
        {"geprüft", "''", nullptr, 3464},
        {"K81S", "abc", nullptr, 3464},
    };
    testing_support::GridDb db;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        const FilterResult r = buildFilter(withTexts({{c.column, c.text}}), options);
        if (!c.ids) {
            ASSERT_TRUE(r.error.has_value());
            EXPECT_EQ(r.error->number, c.number);
            EXPECT_TRUE(r.clause.isEmpty());
            continue;
        }
        ASSERT_FALSE(r.error.has_value()) << r.error->description.toStdString();
        EXPECT_EQ(db.idsWhere(r.clause.sql, r.clause.params).toStdString(), c.ids) << r.clause.sql.toStdString();
    }
    // Without the options the shared language holds.
    EXPECT_EQ(db.idsWhere(buildFilter(withTexts({{"K81SBH", "Ja"}})).clause.sql,
                          buildFilter(withTexts({{"K81SBH", "Ja"}})).clause.params),
              QStringLiteral("1,3,6"));
}

TEST(GridFilter, WrongFindingsWordIsReportedWhileOtherColumnsStillFilter)
{
    const FilterResult r = buildFilter(withTexts({{"K81JG", "05"}, {"Fehler", "x"}}));
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->kind, FilterErrorKind::WrongFindingsValue);
    EXPECT_EQ(r.error->column, 6);
    EXPECT_EQ(r.clause.sql, QStringLiteral("([K81JG] LIKE ?)"));
    // An operator in front of the word is no findings filter either.
    EXPECT_TRUE(buildFilter(withTexts({{"Fehler", "=Fehler"}})).error.has_value());
}

TEST(GridFilter, EntryCheckOfDateCells)
{
    const struct {
        const char* text;
        bool refused;
    } cases[] = {{"1.8.2009", false}, {">= 1.8.2009", false}, {"", false}, {"''", false},
                 {"1.8.", true},      {"gestern", true},       {"> x", true}};
    for (const auto& c : cases)
        EXPECT_EQ(checkFilterEntry(FilterKind::Date, QString::fromUtf8(c.text)).has_value(), c.refused) << c.text;
    EXPECT_FALSE(checkFilterEntry(FilterKind::Text, QStringLiteral("gestern")).has_value());
}

TEST(GridFilter, StatementWithoutOrderBy)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Select a From t ORDER BY a", "Select a From t"},
        {"Select a From t WHERE (x) AND zSNR = '1' order  by a, b", "Select a From t WHERE (x) AND zSNR = '1'"},
        {"Select a From t", "Select a From t"},
        {"Select a From t WHERE b = ' ORDER BY ' ORDER BY a", "Select a From t WHERE b = ' ORDER BY '"},
        {"Select a From t WHERE x IN (SELECT TOP 1 y FROM u ORDER BY y) Order By a",
         "Select a From t WHERE x IN (SELECT TOP 1 y FROM u ORDER BY y)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutOrderBy(QString::fromUtf8(c.in)).toStdString(), c.out);
}

TEST(GridTexts, MessagesOfRefusedFilters)
{
    using platform::ui::Icon;
    const FilterError wrongWord{FilterErrorKind::WrongFindingsValue, 6, 0, {}};
    auto m = filterErrorMessage(wrongWord, FilterErrorStyle::HintForKnownErrors);
    EXPECT_EQ(m.text, QStringLiteral("Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben"));
    EXPECT_EQ(m.title, QStringLiteral("Falsche Operation"));
    EXPECT_EQ(m.icon, Icon::Critical);

    const FilterError value{FilterErrorKind::InvalidValue, 2, 3464, QStringLiteral("Datentypen")};
    m = filterErrorMessage(value, FilterErrorStyle::HintForKnownErrors);
    EXPECT_EQ(m.text, QStringLiteral("Ihre Filterangaben sind nicht korrekt, bitte beachten Sie die Beispiele im Tooltip."));
    EXPECT_EQ(m.title, QStringLiteral("Hinweis"));
    EXPECT_EQ(m.icon, Icon::Information);
    m = filterErrorMessage(value, FilterErrorStyle::NumberAndText);
    EXPECT_EQ(m.text, QStringLiteral("Fehler beim Setzen des Filters!\r\n3464 - Datentypen"));
    EXPECT_EQ(m.title, QStringLiteral("Filterausdruck falsch"));

    m = filterDatabaseErrorMessage(platform::Error{3262, QStringLiteral("gesperrt")}, FilterErrorStyle::HintForKnownErrors);
    EXPECT_EQ(m.text, QStringLiteral("Fehler beim Setzen des Filters!\r\n3262 - gesperrt"));

    m = filterErrorMessage(FilterError{FilterErrorKind::InvalidDate, 4, 3464, {}}, FilterErrorStyle::NumberAndText);
    EXPECT_EQ(m.text, QStringLiteral("Ungültige Datumsangabe!"));
    EXPECT_TRUE(m.title.isEmpty());
}

TEST(GridTexts, FilterTips)
{
    const QString examples = QStringLiteral(
        "Klicken Sie hier um einen Filter zu setzen.\r\n\r\nBeispiel:\r\na*\t\t (alle Einträge, die mit 'a' beginnen)\r\n"
        "> 100\t\t (alle Einträge, mit dem Wert größer 100)\r\nNOT LIKE a*\t (alle Einträge, die nicht mit 'a' beginnen)");
    const QString note = QStringLiteral(
        "\r\nBitte beachten Sie: Mehrere Filterangaben bzw. Kombinationen in einer Spalte sind nicht möglich!");
    EXPECT_EQ(filterCellTip(FilterTip::Examples).text, examples);
    EXPECT_EQ(filterCellTip(FilterTip::ExamplesAndNote).text, examples + u"\r\n" + note);
    EXPECT_EQ(filterCellTip(FilterTip::ExamplesCheckboxesAndNote).text,
              examples + u"\r\nja bzw. nein\t für Checkboxen\r\n" + note);
    EXPECT_EQ(filterCellTip(FilterTip::Examples).title, QStringLiteral("Auto-Filter"));
    EXPECT_EQ(rowStatusText(3, 7), QStringLiteral("Satz 3 von 7"));
    EXPECT_EQ(rowStatusText(0, 0), QStringLiteral("0 von 0"));
}

TEST(GridFilterStatementTest, TheConditionJoinsTheStatementsOwnWhere)
{
    const QString c = QStringLiteral("[K81S] >= ?");
    struct Case {
        const char* statement;
        const char* expected;
        int parametersBefore;
    };
    const Case cases[] = {
        {"SELECT * FROM Klassen", "SELECT * FROM Klassen WHERE ([K81S] >= ?)", 0},
        {"SELECT * FROM Klassen WHERE zSNR = ?", "SELECT * FROM Klassen WHERE (zSNR = ?) AND ([K81S] >= ?)", 1},
        {"SELECT * FROM Klassen WHERE a = 1 OR b = 2", "SELECT * FROM Klassen WHERE (a = 1 OR b = 2) AND ([K81S] >= ?)", 0},
        // A WHERE inside a sub-select or a text is not the statement's.
        {"SELECT * FROM Klassen WHERE ID IN (SELECT ID FROM K WHERE x = ?) AND y = 'WHERE'",
         "SELECT * FROM Klassen WHERE (ID IN (SELECT ID FROM K WHERE x = ?) AND y = 'WHERE') AND ([K81S] >= ?)", 1},
        {"SELECT * FROM (SELECT * FROM K WHERE a = 1) AS t", "SELECT * FROM (SELECT * FROM K WHERE a = 1) AS t WHERE ([K81S] >= ?)", 0},
        // Before a grouping: the condition goes before it, and a "?" of the
        // HAVING stays behind the filter's values.
        {"SELECT zSNR, Count(*) FROM Klassen WHERE a = ? GROUP BY zSNR HAVING Count(*) > ?",
         "SELECT zSNR, Count(*) FROM Klassen WHERE (a = ?) AND ([K81S] >= ?) GROUP BY zSNR HAVING Count(*) > ?", 1},
        {"SELECT zSNR FROM Klassen GROUP BY zSNR", "SELECT zSNR FROM Klassen WHERE ([K81S] >= ?) GROUP BY zSNR", 0},
    };
    for (const Case& cs : cases) {
        const FilteredStatement f = withFilterCondition(QString::fromUtf8(cs.statement), c);
        EXPECT_EQ(f.statement, QString::fromUtf8(cs.expected)) << cs.statement;
        EXPECT_EQ(f.parametersBefore, cs.parametersBefore) << cs.statement;
    }
}

}  // namespace
