// Random filter texts through the filter row's parser: every text gives a
// condition whose values are all bound, or one of the windows' errors; the
// condition runs on the database; nothing the user typed reaches the SQL.
#include "GridDb.h"

#include "platform/grid/GridFilter.h"
#include "support/Stress.h"

#include <gtest/gtest.h>

using namespace platform::grid;
using namespace testing_support;

namespace {

QVector<FilterColumn> columns()
{
    return {
        {QStringLiteral("K81JG"), {}, FilterKind::Text, {}, {}, true},
        {QStringLiteral("K81S"), {}, FilterKind::Number, {}, {}, true},
        {QStringLiteral("K81SBH"), {}, FilterKind::YesNo, {}, {}, true},
        {QStringLiteral("geprüft"), {}, FilterKind::Date, {}, {}, true},
        {QStringLiteral("Bemerkung"), {}, FilterKind::Text, {}, {}, true},
        {QStringLiteral("Fehler"), {}, FilterKind::Findings,
         {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")}, {}, true},
    };
}

const char* const kPieces[] = {
    "<", ">", "=", "<>", ">=", "<=", "=<", "=>", "NOT ", "LIKE ", "IN (", "BETWEEN ", " AND ", "(", ")", ",",
    "'", "\"", "''", "*", "%", "?", "ja", "nein", "Fehler", "Ohne Fehler", "OhneFehler", "5", "-3", "2.5", "1e400",
    "1.2.2023", "31.13.2023", "2023-05-02", "29.2.23", " ", "abc", "O'Neill", "[K81S]", ";", "--", "/*", "Ä", "ß",
    "\t", "NULL", "0x1F", "#1/2/2023#",
};

QString randomText(std::mt19937& random)
{
    QString text;
    const int parts = pick(random, 7);
    for (int i = 0; i < parts; ++i) {
        if (pick(random, 8) == 0)
            text += QChar(static_cast<char16_t>(1 + pick(random, 0x2FFF)));
        else
            text += QString::fromUtf8(kPieces[pick(random, std::size(kPieces))]);
    }
    return text;
}

TEST(FilterStressTest, EveryTextGivesABoundConditionOrTheWindowsError)
{
    GridDb grid;
    std::mt19937 random = stressRandom(2);
    const int inputs = stressInputs(100000);
    int conditions = 0;
    int errors = 0;
    for (int n = 0; n < inputs; ++n) {
        QVector<FilterColumn> cols = columns();
        for (FilterColumn& c : cols)
            if (pick(random, 3) == 0)
                c.text = randomText(random);
        const FilterResult r = buildFilter(cols);
        ASSERT_EQ(r.filtered.size(), cols.size());
        if (r.error) {
            ++errors;
            // A wrong word in the findings column has its own message.
            if (r.error->kind != FilterErrorKind::WrongFindingsValue) {
                ASSERT_TRUE(r.error->number == 3075 || r.error->number == 3464 || r.error->number == 3061)
                    << r.error->number;
            }
            ASSERT_GE(r.error->column, 0);
            ASSERT_LT(r.error->column, cols.size());
        }
        if (r.clause.isEmpty())
            continue;
        ++conditions;
        // Every value is bound: no text literal but the empty text of the
        // "is empty" tests, and one "?" per value.
        ASSERT_FALSE(QString(r.clause.sql).remove(QStringLiteral("''")).contains(u'\'')) << r.clause.sql.toStdString();
        ASSERT_FALSE(r.clause.sql.contains(u'"')) << r.clause.sql.toStdString();
        ASSERT_EQ(r.clause.sql.count(u'?'), r.clause.params.size()) << r.clause.sql.toStdString();
        if (n % 50 == 0) {
            const QString ids = grid.idsWhere(r.clause.sql, r.clause.params);
            ASSERT_FALSE(ids.startsWith(u"error")) << ids.toStdString() << ": " << r.clause.sql.toStdString();
        }
    }
    EXPECT_GT(conditions, inputs / 10);
    EXPECT_GT(errors, inputs / 100);
}

}  // namespace
