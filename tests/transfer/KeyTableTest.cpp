/*
 * Checks the functions that test for, read, store and rebuild the rows of the key table SCHLUESSEL
 * in the survey database. The lookups go by the school number logged in, so rows of other schools
 * are added to show that they do not count. Testing for a key also creates a missing table, while
 * the rebuild acts only on an existing table of the earlier layout. Rows are set up by SQL, and
 * results are compared as text.
 */
#include "CryptoFixture.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/crypto/KeyTable.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Turns a result into one string, columns split by | and rows by ;, so a whole table fits in one
// comparison. NULL gets a marker of its own and so differs from empty text. No rows give an empty
// string, while a failed statement gives the word error with its number.
QString rows(InstalledSchool& s, const QString& statement)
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

TEST(KeyTableTest, PresenceTestAndReadersOverTheSchoolsRows)
{
    InstalledSchool s;
    struct Row {
        const char* pub;
        const char* sec;
    };
    struct Case {
        const char* name;
        QList<Row> rows;  // rows of the logged-in school
        bool publicKey;
        bool privateKey;
        const char* message;
        const char* timestamp;  // what the readers give
    };
    const Case cases[] = {
        {"no row", {}, false, false, nullptr, ""},
        {"public key only", {{"offen", nullptr}}, true, false, nullptr, "20090210_103045"},
        {"private key only, public key empty", {{"", "geheim"}}, false, true, nullptr, "20090210_103045"},
        {"both keys", {{"offen", "geheim"}}, true, true, nullptr, "20090210_103045"},
        {"two rows", {{"offen", "geheim"}, {"offen", "geheim"}}, false, false,
         "Es ist mehr als ein Schlüssel in der \"schluessel\" Tabelle vorhanden", "20090210_103045"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ui.messages.clear();
        s.survey(QStringLiteral("DELETE * FROM SCHLUESSEL"));
        // Another school's keys count for nothing.
        s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key, schule_sec_key, datum, uhrzeit) "
                                "VALUES ('654321', 'fremd', 'fremd', '19990101', '000000')"));
        // A null pointer is bound as NULL and "" as empty text. The cases with a single key use
        // one of each, since both must count as no key.
        for (const Row& r : c.rows)
            s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key, schule_sec_key, datum, "
                                    "uhrzeit) VALUES ('100001', ?, ?, '20090210', '103045')"),
                     {r.pub ? QVariant(QString::fromUtf8(r.pub)) : QVariant(), r.sec ? QVariant(QString::fromUtf8(r.sec)) : QVariant()});
        EXPECT_EQ(transfer::keyExists(s.app, QStringLiteral("schule_pub")), c.publicKey);
        EXPECT_EQ(transfer::keyExists(s.app, QStringLiteral("schule_sec")), c.privateKey);
        if (c.message) {
            // Each of the two calls above reports the double row, hence two messages.
            ASSERT_EQ(s.ui.messages.size(), 2);
            EXPECT_EQ(s.ui.lastMessage().text, QString::fromUtf8(c.message));
            EXPECT_EQ(s.ui.lastMessage().title, QString());
        } else {
            EXPECT_TRUE(s.ui.messages.isEmpty());
        }
        EXPECT_EQ(transfer::ReadKeyTimestamp(s.app), QString::fromUtf8(c.timestamp));
        // The stamp is date, underscore, time: left(8) of 20090210_103045 gives 20090210 and
        // mid(9) gives 103045. An empty stamp gives empty parts.
        EXPECT_EQ(transfer::ReadKeyDate(s.app), QString::fromUtf8(c.timestamp).left(8));
        EXPECT_EQ(transfer::ReadKeyTime(s.app), QString::fromUtf8(c.timestamp).mid(9));
        // Unlike the presence test, the readers still give a value when there are two rows. Both
        // rows are alike here, so it does not matter which one is read.
        EXPECT_EQ(transfer::ReadPrivateKey(s.app),
                  c.rows.isEmpty() || !c.rows.first().sec ? QString() : QString::fromUtf8(c.rows.first().sec));
    }
    // The mode is looked at only when the school has exactly one row.
    s.survey(QStringLiteral("DELETE * FROM SCHLUESSEL WHERE schulnummer = '100001'"));
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key) VALUES ('100001', 'offen')"));
    // One row is present, so the mode is looked at and refused with a message, although a public
    // key is stored.
    EXPECT_FALSE(transfer::keyExists(s.app, QStringLiteral("prq")));
    EXPECT_EQ(s.ui.lastMessage().text, QStringLiteral("In der Funktion keyExists ist ein ungültiger Modus gesetzt"));

    // A school number with an apostrophe is a value, not a piece of the
    // statement.
    s.logIn(QStringLiteral("1' OR '1'='1"));
    s.ui.messages.clear();
    // Pasted into the statement, this number would give schulnummer = '1' OR '1'='1', which is
    // true for the row of 100001 stored above, and its key would be reported. As a value it
    // matches no row.
    EXPECT_FALSE(transfer::keyExists(s.app, QStringLiteral("schule_pub")));
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_EQ(transfer::ReadKeyTimestamp(s.app), QString());
}

TEST(KeyTableTest, AMissingTableIsMadeWithItsCounter)
{
    InstalledSchool s;
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("SCHLUESSEL")).ok());
    // The start's repair leaves a missing table missing.
    transfer::RecreateKeyTable(s.app);
    EXPECT_FALSE(s.app.db.SurveyDb->tableExists(QStringLiteral("SCHLUESSEL")));

    // Asking for a key creates the missing table on the way. The new table has no rows, so the
    // answer is no, and the user is told nothing.
    EXPECT_FALSE(transfer::keyExists(s.app, QStringLiteral("schule_pub")));
    EXPECT_TRUE(s.ui.messages.isEmpty());
    for (const char* column : {"schulnummer", "schule_pub_key", "schule_sec_key", "datum", "uhrzeit", "PI"})
        EXPECT_TRUE(s.app.db.SurveyDb->fieldExists(QStringLiteral("schluessel"), QLatin1String(column))) << column;
    // PI is left out of both inserts; the counter column fills it with 1 and 2.
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key) VALUES ('100001', 'offen')"));
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key) VALUES ('100002', 'offen')"));
    EXPECT_EQ(rows(s, QStringLiteral("SELECT PI FROM SCHLUESSEL ORDER BY PI")), QStringLiteral("1;2"));
    EXPECT_TRUE(transfer::keyExists(s.app, QStringLiteral("schule_pub")));
}

TEST(KeyTableTest, OnlyATableOfTheEarlierLayoutIsMadeAgain)
{
    InstalledSchool s;
    // The current layout with a school's keys stays as it is.
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key, schule_sec_key) VALUES "
                            "('100001', 'offen', 'geheim')"));
    transfer::RecreateKeyTable(s.app);
    EXPECT_EQ(rows(s, QStringLiteral("SELECT schulnummer, schule_pub_key FROM SCHLUESSEL")),
              QStringLiteral("100001|offen"));

    // A table without schulnummer loses its rows and gets the layout.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("SCHLUESSEL")).ok());
    s.survey(QStringLiteral("CREATE TABLE schluessel (schule_pub_key LONGTEXT)"));
    s.survey(QStringLiteral("INSERT INTO schluessel (schule_pub_key) VALUES ('alt')"));
    transfer::RecreateKeyTable(s.app);
    for (const char* column : {"schulnummer", "schule_pub_key", "schule_sec_key", "datum", "uhrzeit"})
        EXPECT_TRUE(s.app.db.SurveyDb->fieldExists(QStringLiteral("schluessel"), QLatin1String(column))) << column;
    // An empty string means a readable table without rows; a failing statement would have given a
    // text starting with error.
    EXPECT_EQ(rows(s, QStringLiteral("SELECT * FROM schluessel")), QString());
    EXPECT_FALSE(transfer::keyExists(s.app, QStringLiteral("schule_sec")));
}

TEST(KeyTableTest, StoringEditsTheSchoolsRowOrAddsOne)
{
    InstalledSchool s;
    s.survey(QStringLiteral("INSERT INTO SCHLUESSEL (schulnummer, schule_pub_key) VALUES ('654321', 'fremd')"));
    // The first call finds no row of 100001 and adds one; the second changes that row in place.
    // The end result is two rows, not three, and the other school's row keeps its NULL columns.
    ASSERT_TRUE(transfer::StoreKeyRow(s.app, {QStringLiteral("100001"), QStringLiteral("p1"), QStringLiteral("s1"),
                                               QStringLiteral("20230502"), QStringLiteral("103000")})
                    .ok());
    ASSERT_TRUE(transfer::StoreKeyRow(s.app, {QStringLiteral("100001"), QStringLiteral("p2"), QStringLiteral("s2"),
                                               QStringLiteral("20230503"), QStringLiteral("090807")})
                    .ok());
    EXPECT_EQ(rows(s, QStringLiteral("SELECT schulnummer, schule_pub_key, schule_sec_key, datum, uhrzeit FROM "
                                     "SCHLUESSEL ORDER BY schulnummer")),
              QStringLiteral("100001|p2|s2|20230503|090807;654321|fremd|<null>|<null>|<null>"));
}

TEST(KeyTableTest, KeyDatesAndTimesAreShownAsTheUserReadsThem)
{
    EXPECT_EQ(transfer::FormatKeyDate(QStringLiteral("20090210")), QStringLiteral("10.02.2009"));
    EXPECT_EQ(transfer::FormatKeyTime(QStringLiteral("103045")), QStringLiteral("10:30:45"));
    // The separators remain when there is nothing to put between them, so a missing stamp has to
    // be caught before formatting.
    EXPECT_EQ(transfer::FormatKeyDate(QString()), QStringLiteral(".."));
    EXPECT_EQ(transfer::FormatKeyTime(QString()), QStringLiteral("::"));
}

}  // namespace
