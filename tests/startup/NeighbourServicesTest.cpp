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

TEST_F(NeighbourServicesTest, TheKeyTableAndItsPresenceTest)
{
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> keys;  // public and private key of each row of the school
        bool publicKey;
        bool privateKey;
        const char* message;
    };
    const Case cases[] = {
        {"no row", {}, false, false, nullptr},
        {"private key only", {{"", "geheim"}}, false, true, nullptr},
        {"both keys", {{"offen", "geheim"}}, true, true, nullptr},
        {"two rows", {{"offen", "geheim"}, {"offen", "geheim"}}, false, false,
         "Es ist mehr als ein Schlüssel in der \"schluessel\" Tabelle vorhanden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ui.messages.clear();
        s.survey(QStringLiteral("DELETE * FROM SCHLUESSEL"));
        s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key) VALUES ('654321', 'fremd')"));
        for (const auto& [pub, sec] : c.keys)
            s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key, schule_sec_key) VALUES "
                                    "('100001', ?, ?)"),
                     {QString::fromUtf8(pub), QString::fromUtf8(sec)});
        EXPECT_EQ(startup::keyExists(s.app, QStringLiteral("schule_pub")), c.publicKey);
        EXPECT_EQ(startup::keyExists(s.app, QStringLiteral("schule_sec")), c.privateKey);
        if (c.message)
            EXPECT_EQ(s.ui.lastMessage().text, QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(s.ui.messages.isEmpty());
    }
    // The kind is looked at only when the school has exactly one row.
    s.survey(QStringLiteral("DELETE * FROM SCHLUESSEL WHERE schulnummer = '100001'"));
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key) VALUES ('100001', 'offen')"));
    EXPECT_FALSE(startup::keyExists(s.app, QStringLiteral("prq")));
    EXPECT_EQ(s.ui.lastMessage().text, QStringLiteral("In der Funktion keyExists ist ein ungültiger Modus gesetzt"));

    // A missing table is made at the first question.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("SCHLUESSEL")).ok());
    EXPECT_FALSE(startup::keyExists(s.app, QStringLiteral("schule_pub")));
    EXPECT_TRUE(s.app.db.SurveyDb->fieldExists(QStringLiteral("SCHLUESSEL"), QStringLiteral("PI")));

    // A table of an earlier layout, without schulnummer, is made again.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("SCHLUESSEL")).ok());
    s.survey(QStringLiteral("CREATE TABLE schluessel (schule_pub_key LONGTEXT)"));
    startup::RecreateKeyTable(s.app);
    EXPECT_TRUE(s.app.db.SurveyDb->fieldExists(QStringLiteral("schluessel"), QStringLiteral("schulnummer")));
    // A table of the current layout is left as it is.
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer) VALUES ('100001')"));
    startup::RecreateKeyTable(s.app);
    EXPECT_EQ(rows(QStringLiteral("SELECT schulnummer FROM SCHLUESSEL")), QStringLiteral("100001"));
}

TEST_F(NeighbourServicesTest, TeacherCodesOfEverySchoolFollowTheCatalogue)
{
    s.survey(QStringLiteral("INSERT INTO Satz64 (zSNR, L64LB) VALUES ('654321', 'IS')"));
    s.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65EG) VALUES ('100001', '980')"));
    s.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65EG) VALUES ('100001', '920')"));
    s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61SatzID, L61JJ, L61JJJJ) VALUES ('100001', 1, '71', '1971')"));
    startup::RecodeTeacherCodes(s.app);
    EXPECT_EQ(rows(QStringLiteral("SELECT L64LB FROM Satz64")), QStringLiteral("IL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L65EG FROM Satz65 ORDER BY L65EG")), QStringLiteral("590;930"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L61JJ FROM Satz61")), QStringLiteral("1971"));
}

TEST_F(NeighbourServicesTest, TheExaminationTrackAndTheReconciliationTable)
{
    s.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('100001', '00001', 'G8')"));
    s.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('654321', '00001', 'G8')"));
    ASSERT_TRUE(startup::GY8GY9setzen(s.app, QStringLiteral("G9")).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, X93SGL FROM Satz93 ORDER BY zSNR")),
              QStringLiteral("100001|G9;654321|G8"));

    // A missing table is made; one of an earlier layout is made again.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("AbiPLZwischenTabelle")).ok());
    startup::EnsureAbiReconciliationTable(s.app);
    EXPECT_TRUE(s.app.db.SurveyDb->fieldExists(QStringLiteral("AbiPLZwischenTabelle"), QStringLiteral("zSNR")));
    s.survey(QStringLiteral("INSERT INTO AbiPLZwischenTabelle (zSNR, GebJg) VALUES ('100001', '2005')"));
    startup::EnsureAbiReconciliationTable(s.app);
    EXPECT_EQ(rows(QStringLiteral("SELECT GebJg FROM AbiPLZwischenTabelle")), QStringLiteral("2005"));
}

}  // namespace
