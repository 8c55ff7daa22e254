/*
 * Runs two start-up services on an installed school and reads the survey database afterwards: the
 * recoding of teacher codes and the making of the reconciliation table. The tests prepare rows or
 * drop a table, call the service with the fixture's app and compare the whole result of a query as
 * one string.
 */
#include "StartupFixture.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "startup/NeighbourServices.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class NeighbourServicesTest : public ::testing::Test {
protected:
    QString rows(const QString& statement)
    {
        // Columns are joined with | and records with ;, and a query that cannot be opened yields
        // its error number as text, so the comparison that follows fails and shows the number.
        auto rs = s.app.db.SurveyDb->openRecordset(statement);
        if (!rs.ok())
            return u"error " + QString::number(rs.error().number);
        QStringList out;
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            QStringList cols;
            for (int i = 0; i < r.fieldCount(); ++i)
                cols << (platform::db::isNull(r.value(i)) ? QStringLiteral("<null>") : platform::db::toText(r.value(i)));
            out << cols.join(u'|');
        }
        return out.join(u';');
    }

    InstalledSchool s;
};

TEST_F(NeighbourServicesTest, TeacherCodesOfEverySchoolFollowTheCatalogue)
{
    // The rows belong to two school numbers, so a recoding confined to one school would miss an
    // expectation below.
    s.survey(QStringLiteral("INSERT INTO Satz64 (zSNR, L64LB) VALUES ('654321', 'IS')"));
    s.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65EG) VALUES ('100001', '980')"));
    s.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65EG) VALUES ('100001', '920')"));
    s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61SatzID, L61JJ, L61JJJJ) VALUES ('100001', 1, '71', '1971')"));
    EXPECT_TRUE(startup::RecodeTeacherCodes(s.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT L64LB FROM Satz64")), QStringLiteral("IL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L65EG FROM Satz65 ORDER BY L65EG")), QStringLiteral("590;930"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L61JJ FROM Satz61")), QStringLiteral("1971"));
}

TEST_F(NeighbourServicesTest, TheReconciliationTable)
{
    // A missing table is made; one of an earlier layout is made again.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("AbiPLZwischenTabelle")).ok());
    startup::EnsureAbiReconciliationTable(s.app);
    EXPECT_TRUE(s.app.db.SurveyDb->fieldExists(QStringLiteral("AbiPLZwischenTabelle"), QStringLiteral("zSNR")));
    // A table made again would come back without this row, so its survival shows that the second
    // call keeps a table of the present layout.
    s.survey(QStringLiteral("INSERT INTO AbiPLZwischenTabelle (zSNR, GebJg) VALUES ('100001', '2005')"));
    startup::EnsureAbiReconciliationTable(s.app);
    EXPECT_EQ(rows(QStringLiteral("SELECT GebJg FROM AbiPLZwischenTabelle")), QStringLiteral("2005"));
}

}  // namespace
