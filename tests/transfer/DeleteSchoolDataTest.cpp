/*
 * Runs the whole deletion of a school's data and compares the survey and administration databases
 * before and after. Both schools get the same rows; the deletion works on 100001, and 100002 shows
 * whether it reached too far. A test queues the answers to the message boxes, sets the choices and
 * calls DeleteSchoolData, then compares a snapshot of row counts or reads single values where rows
 * are emptied instead of deleted. The later tests make the commit, the access to a file or a
 * single statement fail, and expect both databases to be as they were.
 */
#include "transfer/DeleteSchoolData.h"

#include "support/ValueText.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "support/FakeForms.h"
#include "support/InstalledSchool.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace core;
using namespace transfer;
using namespace Qt::StringLiterals;
using platform::ui::Answer;
using platform::ui::Icon;
using testing_support::FakeWindow;
using testing_support::InstalledSchool;
using testing_support::text;

namespace {

// The survey tables the deletion deletes rows of.
const char* const kSurveyTables[] = {"Satz02", "Satz03", "Satz05", "Satz20", "Satz42", "Satz49", "Satz51", "Satz54",
                                     "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68",
                                     "Satz71", "Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz86", "Satz87",
                                     "Satz88", "Satz89", "Satz93", "Satz94", "Satz95", "Satz96", "Satz98"};
// Tables of the administration database. They get one row each, not one per school, and snapshot()
// counts them without a school number.
const char* const kStagingTables[] = {"ABI", "SCHUELER", "SIM", "UVD", "EXTERN_DAT", "ADRESSEN"};

// Two schools with rows in every table the deletion touches.
class DeleteSchoolDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* school : {"100001", "100002"}) {
            const QVariantList p{QLatin1String(school)};
            for (const char* table : kSurveyTables) {
                // These five get their rows further down, with the columns the tests read. A bare
                // row in addition would upset counts such as the single track that stays in
                // Satz51.
                if (QLatin1String(table) != u"Satz02" && QLatin1String(table) != u"Satz51"
                    && QLatin1String(table) != u"Satz88" && QLatin1String(table) != u"Satz20"
                    && QLatin1String(table) != u"Satz81")
                    t.survey(u"INSERT INTO " + QLatin1String(table) + u" (zSNR) VALUES (?)", p);
            }
            t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01WADR) VALUES (?, '1')"), p);
            // The columns ending in S and S2 hold check results of different sheets. The values 3
            // and 4 differ, so a test can tell which of them was reset.
            t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, HFehlerS, geprüftS, HFehlerS2) "
                                    "VALUES (?, '05a', 3, #5/2/2023#, 4)"), p);
            // An address of the school's own and one of the office's default data.
            t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR) VALUES (?, 'A', 0)"), p);
            // B02VOR tells the two kinds apart: 0 for the school's own address, 1 for one from the
            // default data.
            t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR) VALUES (?, 'B', 1)"), p);
            // K88ADKZ matches the B02MERKMAL of an address. The row of A can go together with its
            // address, while the row of B has to stay with its figure set to 0. Untouched, the two
            // figures add up to 30.
            t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'A', 10)"), p);
            t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'B', 20)"), p);
            // A track of the school's own and one of the default data.
            t.survey(QStringLiteral("INSERT INTO Satz51 (zSNR, V51SGL, V51VORGABE, V5191, V5196ASW, HFehler) "
                                    "VALUES (?, 'A01', False, 3, 4, 1)"), p);
            // V51JAHR is filled only here. It has to survive when the figures 3, 4 and 1 of this
            // track are set to 0.
            t.survey(QStringLiteral("INSERT INTO Satz51 (zSNR, V51SGL, V51VORGABE, V5191, V5196ASW, HFehler, V51JAHR) "
                                    "VALUES (?, 'B02', True, 3, 4, 1, '2022')"), p);
            // Six log entries per school. ANDERE belongs to none of the forms that can be chosen,
            // so it is the one left after a deletion of all data.
            for (const char* beleg : {"SCD011", "SCD012", "LID", "UVD", "KLD", "ANDERE"})
                t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES (?, ?)"), {p.first(), QLatin1String(beleg)});
            t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM) VALUES (?, '2', 10)"), p);
            t.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKGR) VALUES (?, 2)"), p);
            t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341) VALUES (?, 3)"), p);
            // A second row in Satz61 beside the bare one from the loop above, which makes two per
            // school. The code ZZ lets a test find it again after L61EUVD went from 12 to 0.
            t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61EUVD) VALUES (?, 'ZZ', 12)"), p);
            t.admin(QStringLiteral("INSERT INTO GesamtPrüfung (zSNR, Erhebung, PlDatum) VALUES (?, 4, '02.05.2023')"), p);
            t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES (?, 8, '05a', 'KA01')"), p);
        }
        for (const char* table : kStagingTables) {
            // The first column is looked up, so one Null is enough to make a row and the test
            // needs no knowledge of the columns. If this assertion fails, GoogleTest skips the
            // test body.
            const auto fields = t.app.db.AdminDb->fields(QLatin1String(table));
            ASSERT_TRUE(fields.ok() && !fields.value().isEmpty()) << table;
            t.admin(u"INSERT INTO " + QLatin1String(table) + u" (" + fields.value().first().name + u") VALUES (Null)");
        }
    }

    // The number of rows of every table, by table and school, to compare
    // states; -1 for a table that cannot be read.
    QMap<QString, qint64> snapshot()
    {
        // An error becomes a count and not a test failure, because some tests drop a table on
        // purpose. The table then gives -1 before and after, and the snapshots can still be equal.
        auto count = [](platform::db::Database& db, const QString& statement, const QVariantList& params = {}) {
            const auto n = db.countRows(statement, params);
            return n.ok() ? n.value() : qint64(-1);
        };
        platform::db::Database& survey = *t.app.db.SurveyDb;
        platform::db::Database& admin = *t.app.db.AdminDb;
        QMap<QString, qint64> counts;
        // The keys are the table and the school with a space between them, such as "Satz61
        // 100002". Tests use these strings to change single expected counts.
        for (const char* school : {"100001", "100002"}) {
            const QVariantList s{QLatin1String(school)};
            for (const char* table : kSurveyTables)
                counts[QLatin1String(table) + u' ' + QLatin1String(school)] =
                    count(survey, u"SELECT * FROM " + QLatin1String(table) + u" WHERE zSNR = ?", s);
            counts[u"GesamtPrüfung " + QLatin1String(school)] =
                count(admin, QStringLiteral("SELECT * FROM GesamtPrüfung WHERE zSNR = ?"), s);
            counts[u"PlausiTabelle " + QLatin1String(school)] =
                count(admin, QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ?"), s);
        }
        for (const char* table : kStagingTables)
            counts[QLatin1String(table)] = count(admin, u"SELECT * FROM " + QLatin1String(table));
        // Row counts alone would miss an update that leaves the rows in place. This count and the
        // ones after it look for values that have been set to 0, over both schools; the rows from
        // SetUp start with other values and don't count until they are reset.
        counts[QStringLiteral("Satz81 checks reset")] =
            count(survey, QStringLiteral("SELECT * FROM Satz81 WHERE HFehlerS = 0 OR HFehlerS2 = 0"));
        counts[QStringLiteral("Satz97 emptied")] = count(survey, QStringLiteral("SELECT * FROM Satz97 WHERE X97INTM = 0"));
        counts[QStringLiteral("Satz51 emptied")] = count(survey, QStringLiteral("SELECT * FROM Satz51 WHERE V5191 = 0"));
        counts[QStringLiteral("Satz88 emptied")] = count(survey, QStringLiteral("SELECT * FROM Satz88 WHERE K88S = 0"));
        // This column is text, so the reset value is compared as the string '0'.
        counts[QStringLiteral("Satz01 addresses reset")] =
            count(survey, QStringLiteral("SELECT * FROM Satz01 WHERE B01WADR = '0'"));
        return counts;
    }

    qint64 rows(const char* table, const char* school = "100001")
    {
        return t.surveyCount(QLatin1String(table), QLatin1String(school));
    }

    // A Null reads as "<Null>", so that tests can tell it from 0 and from empty text.
    QString value(const QString& statement) { return text(t.surveyValue(statement)); }

    InstalledSchool t;
};

TEST_F(DeleteSchoolDataTest, AnsweringNoDeletesNothing)
{
    const auto before = snapshot();
    t.ui.queueAnswer(Answer::No);
    DeleteChoices all;
    all.DeleteAllData = true;
    EXPECT_TRUE(DeleteSchoolData(t.app, all).ok());
    EXPECT_EQ(snapshot(), before);
    // The question is the only message: the notes about the default data come after a Yes.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Möchten Sie die Daten wirklich löschen?"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
    EXPECT_EQ(t.ui.lastMessage().icon, Icon::Question);
}

// The reset of the check results waits for the answer: No keeps the
// findings and the recorded total check; Yes removes them and leaves every
// row of the school unchecked, the other school untouched.
TEST_F(DeleteSchoolDataTest, CheckResultsAreResetOnlyAfterYes)
{
    for (const char* school : {"100001", "100002"}) {
        const QVariantList p{QLatin1String(school)};
        // SetUp gives these columns no findings, so both schools get some here; without them the
        // reset could not be told from doing nothing.
        t.survey(QStringLiteral("UPDATE Satz61 SET HFehler = 2, MFehler = 1, Hinweis = 4, geprüft = #5/2/2023# "
                                "WHERE zSNR = ?"), p);
        // Together with the HFehlerS and HFehlerS2 of SetUp, this leaves something to reset in the
        // plain columns and in the S, S2 and S3 sets.
        t.survey(QStringLiteral("UPDATE Satz81 SET HFehler = 1, geprüft = #5/2/2023#, geprüftS2 = #5/2/2023#, "
                                "MFehlerS3 = 2, geprüftS3 = #5/2/2023# WHERE zSNR = ?"), p);
        t.survey(QStringLiteral("UPDATE Satz97 SET MFehler = 1, geprüft = #5/2/2023# WHERE zSNR = ?"), p);
    }
    DeleteChoices reset;
    reset.ResetCheckResults = true;
    // Unchecked means that all three counters are 0 and the check date is not after 31 March 1953.
    // The table name is filled in as text because SQL can't bind a table name as a parameter.
    const QString unchecked = QStringLiteral(
        "SELECT * FROM %1 WHERE zSNR = ? AND HFehler = 0 AND MFehler = 0 AND Hinweis = 0 AND geprüft <= #3/31/1953#");
    // A failing query gives -1, which can't be equal to a real number of rows.
    auto uncheckedRows = [&](const char* table, const char* school) {
        const auto n = t.app.db.SurveyDb->countRows(unchecked.arg(QLatin1String(table)), {QLatin1String(school)});
        return n.ok() ? n.value() : qint64(-1);
    };

    const auto before = snapshot();
    t.ui.queueAnswer(Answer::No);
    EXPECT_TRUE(DeleteSchoolData(t.app, reset).ok());
    EXPECT_EQ(snapshot(), before);
    // The snapshot has no count for the findings in Satz61, so a reset in spite of the No would go
    // unnoticed without this line.
    EXPECT_EQ(uncheckedRows("Satz61", "100001"), 0);

    t.ui.queueAnswer(Answer::Yes);
    ASSERT_TRUE(DeleteSchoolData(t.app, reset).ok());
    // The expected state is the old one with three changed entries. Any other difference in the
    // snapshot, such as a deleted row, fails the comparison.
    auto expected = before;
    expected[QStringLiteral("PlausiTabelle 100001")] = 0;
    expected[QStringLiteral("GesamtPrüfung 100001")] = 0;
    expected[QStringLiteral("Satz81 checks reset")] = 1;  // the sheet sets of 100001 were reset too
    EXPECT_EQ(snapshot(), expected);
    for (const char* table : {"Satz61", "Satz81", "Satz97"}) {
        // Compared with the number of rows of the table, so a single row left with a finding is
        // noticed.
        EXPECT_EQ(uncheckedRows(table, "100001"), rows(table)) << table;
        // Without this, an empty table would pass the line above with 0 equal to 0.
        EXPECT_GT(rows(table), 0) << table;
        EXPECT_EQ(uncheckedRows(table, "100002"), 0) << table;
    }
    // The query above covers only the plain columns. Here the S, S2 and S3 sets of the same row
    // must be reset as well, which makes the one row of the school match.
    EXPECT_EQ(t.app.db.SurveyDb
                  ->countRows(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = '100001' AND HFehlerS = 0 AND "
                                             "HFehlerS2 = 0 AND MFehlerS3 = 0 AND geprüftS2 <= #3/31/1953# AND "
                                             "geprüftS3 <= #3/31/1953#"))
                  .value(),
              1);
}

TEST_F(DeleteSchoolDataTest, WithoutChoicesOnlyTheTotalCheckGoes)
{
    auto expected = snapshot();
    // A Yes with no choice set still removes the recorded total check of the school; the other
    // counts of the snapshot stay the same.
    expected[QStringLiteral("GesamtPrüfung 100001")] = 0;
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(DeleteSchoolData(t.app, {}).ok());
    EXPECT_EQ(snapshot(), expected);
}

TEST_F(DeleteSchoolDataTest, AllDataKeepTheDefaultDataOutsideTheDepartment)
{
    // One answer is enough. Outside the department the two messages that follow only inform the
    // user and ask nothing.
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices all;
    all.DeleteAllData = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, all).ok());

    // The question comes first, then the note about addresses, then the one about tracks. The
    // order matters because the messages are read by their position.
    ASSERT_EQ(t.ui.messages.size(), 3);
    EXPECT_EQ(t.ui.messages.at(1).text,
              QStringLiteral("Adressen, die als Vorgabedaten eingelesen worden sind,\r\nwerden nicht gelöscht."));
    EXPECT_EQ(t.ui.messages.at(1).icon, Icon::Warning);
    EXPECT_EQ(t.ui.messages.at(2).text, QStringLiteral("Bildungsgänge und Anzahl der Vorjahresschüler,\r\n"
                                                       "die als SCD012-Vorgabedaten eingelesen worden sind,\r\n"
                                                       "werden nicht gelöscht."));
    EXPECT_EQ(t.ui.messages.at(2).title, QStringLiteral("Achtung"));

    // Satz02, Satz20, Satz51 and Satz88 are not in this list because one row of each stays; they
    // are looked at one by one below.
    for (const char* table : {"Satz03", "Satz05", "Satz42", "Satz49", "Satz54", "Satz61", "Satz68", "Satz71", "Satz81",
                              "Satz84", "Satz85", "Satz86", "Satz87", "Satz89", "Satz93", "Satz94", "Satz96", "Satz98"})
        EXPECT_EQ(rows(table), 0) << table;
    // The default address stays with its pupils; the import log keeps other forms.
    EXPECT_EQ(value(QStringLiteral("SELECT B02MERKMAL FROM Satz02 WHERE zSNR = '100001'")), QStringLiteral("B"));
    EXPECT_EQ(value(QStringLiteral("SELECT K88ADKZ FROM Satz88 WHERE zSNR = '100001'")), QStringLiteral("B"));
    // Was 20. The row is kept for the default address, but the pupils entered by the school are
    // gone from it.
    EXPECT_EQ(value(QStringLiteral("SELECT K88S FROM Satz88 WHERE zSNR = '100001'")), QStringLiteral("0"));
    // SetUp stored '1', so this shows that the address mark in the school's own row is set back
    // along with the addresses.
    EXPECT_EQ(value(QStringLiteral("SELECT B01WADR FROM Satz01 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT I20Beleg FROM Satz20 WHERE zSNR = '100001'")), QStringLiteral("ANDERE"));
    // The default track stays, emptied.
    EXPECT_EQ(rows("Satz51"), 1);
    // One string covers five columns: 3, 4 and 1 have become 0, and the year 2022 is unchanged. In
    // Access SQL the & operator turns a Null into empty text, so a Null in place of a 0 would show
    // as a gap.
    EXPECT_EQ(value(QStringLiteral("SELECT V51SGL & '/' & V5191 & '/' & V5196ASW & '/' & HFehler & '/' & V51JAHR "
                                   "FROM Satz51 WHERE zSNR = '100001'")),
              QStringLiteral("B02/0/0/0/2022"));
    EXPECT_EQ(value(QStringLiteral("SELECT geprüft FROM Satz51 WHERE zSNR = '100001'")), QStringLiteral("1953-03-31"));
    // One-row forms are emptied, not deleted.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT X90DFKGR FROM Satz90 WHERE zSNR = '100001'")), QStringLiteral("0"));
    // In this form an empty figure is Null and not 0, unlike in the two forms above.
    EXPECT_EQ(value(QStringLiteral("SELECT S4341 FROM Satz43 WHERE zSNR = '100001'")), QStringLiteral("<Null>"));
    // The findings and the total check of the school, the staging rows of every school.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = '100001'")), 0);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM GesamtPrüfung WHERE zSNR = '100001'")), 0);
    for (const char* table : kStagingTables)
        EXPECT_EQ(t.adminCount(u"SELECT * FROM " + QLatin1String(table)), 0) << table;

    // The other school keeps everything.
    for (const char* table : kSurveyTables)
        EXPECT_GT(rows(table, "100002"), 0) << table;
    EXPECT_EQ(rows("Satz51", "100002"), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100002'")), QStringLiteral("10"));
    // The figures 10 and 20 of the two rows, so neither was set to 0.
    EXPECT_EQ(value(QStringLiteral("SELECT Sum(K88S) FROM Satz88 WHERE zSNR = '100002'")), QStringLiteral("30"));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = '100002'")), 1);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM GesamtPrüfung WHERE zSNR = '100002'")), 1);
}

TEST_F(DeleteSchoolDataTest, TheDepartmentDecidesAboutTheDefaultData)
{
    // This turns the two notes about the default data into questions, each of which takes one
    // queued answer. The answers differ so that a mix-up of the two would show.
    t.app.DepartmentMode = true;
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueAnswer(Answer::Yes);  // addresses
    t.ui.queueAnswer(Answer::No);   // leaver tracks
    DeleteChoices choices;
    choices.DeleteAddressData = true;
    choices.DeleteScd012Data = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());

    ASSERT_EQ(t.ui.messages.size(), 3);
    EXPECT_EQ(t.ui.messages.at(1).text,
              QStringLiteral("Sie sind als Fachabteilung angemeldet,\r\nwollen Sie auch Adress-Vorgabedaten löschen?"));
    EXPECT_EQ(t.ui.messages.at(1).title, QStringLiteral("Adressen"));
    EXPECT_EQ(t.ui.messages.at(2).text,
              QStringLiteral("Sie sind als Fachabteilung angemeldet,\r\nwollen Sie auch SCD012-Vorgabedaten löschen?"));
    EXPECT_EQ(t.ui.messages.at(2).title, QStringLiteral("SCD012"));
    // With the Yes the default address B goes too, not just the school's own A, and with it the
    // last row of Satz88.
    EXPECT_EQ(rows("Satz02"), 0);
    EXPECT_EQ(rows("Satz88"), 0);
    // With the No the default track B02 stays and only the school's own A01 is deleted.
    EXPECT_EQ(rows("Satz51"), 1);
    EXPECT_EQ(rows("Satz54"), 0);
    // Forms not chosen stay.
    EXPECT_EQ(rows("Satz81"), 1);
    // Both rows from SetUp are still there, the bare one and the one with the code ZZ.
    EXPECT_EQ(rows("Satz61"), 2);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = '100001'")), 1);
}

TEST_F(DeleteSchoolDataTest, LeaverWarningOfTheSingleChoice)
{
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices choices;
    choices.DeleteScd012Data = true;
    // Chosen alone, this form brings a wording without "SCD012-", in contrast to the note shown
    // when all data are deleted.
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());
    // The question and this one note. The note about addresses is absent because addresses were
    // not chosen.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Bildungsgänge und Anzahl der Vorjahresschüler,\r\n"
                                                      "die als Vorgabedaten eingelesen worden sind,\r\n"
                                                      "werden nicht gelöscht."));
    EXPECT_EQ(value(QStringLiteral("SELECT I20Beleg FROM Satz20 WHERE zSNR = '100001' AND I20Beleg LIKE 'SCD*' "
                                   "ORDER BY I20Beleg")),
              QStringLiteral("SCD011"));
}

// Deletes one sheet of the class form on its own. The class rows in Satz81 stay, yet the check
// results they hold for this sheet no longer apply and are set back.
TEST_F(DeleteSchoolDataTest, ResidenceSheetAloneResetsTheSheetsChecksOfTheClasses)
{
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices choices;
    choices.DeleteResidenceData = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());
    EXPECT_EQ(rows("Satz94"), 0);
    // The table of another sheet, which was not chosen.
    EXPECT_EQ(rows("Satz95"), 1);
    EXPECT_EQ(rows("Satz81"), 1);
    // The S set goes from 3 to 0, while the S2 set of another sheet keeps its 4 further down. Only
    // the results of the deleted sheet may be lost.
    EXPECT_EQ(value(QStringLiteral("SELECT HFehlerS FROM Satz81 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT geprüftS FROM Satz81 WHERE zSNR = '100001'")), QStringLiteral("1953-03-31"));
    EXPECT_EQ(value(QStringLiteral("SELECT HFehlerS2 FROM Satz81 WHERE zSNR = '100001'")), QStringLiteral("4"));
    // Still the 3 from SetUp, so the reset was limited to one school as well.
    EXPECT_EQ(value(QStringLiteral("SELECT HFehlerS FROM Satz81 WHERE zSNR = '100002'")), QStringLiteral("3"));
}

TEST_F(DeleteSchoolDataTest, ClassBoxRunsItsSheetsAndTheOverviewComesBack)
{
    // Stands for an open overview window. The deletion should close it and open it again, so that
    // it doesn't go on showing old figures.
    FakeWindow overview(t.app.forms, QStringLiteral("frmGesamtDaten"));
    QStringList shown;
    // Records the name in place of opening a form, so that the test can see what was asked for and
    // how often.
    t.app.forms.showForm = [&](const QString& name) { shown.append(name); };

    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices choices;  // as the KLD323 box sets them
    choices.DeleteKld323Data = true;
    choices.DeleteResidenceData = true;
    choices.DeleteAgeStructureData = true;
    choices.DeleteMigrationData = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());

    for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz86", "Satz87", "Satz89", "Satz94",
                              "Satz95", "Satz96", "Satz98"})
        EXPECT_EQ(rows(table), 0) << table;
    // Addresses were not chosen, so the rows of Satz88 stay and only their figures are cleared: 10
    // and 20 now add up to 0.
    EXPECT_EQ(value(QStringLiteral("SELECT Sum(K88S) FROM Satz88 WHERE zSNR = '100001'")), QStringLiteral("0"));
    // The tables of other forms are not part of this choice and keep their row.
    EXPECT_EQ(rows("Satz93"), 1);
    EXPECT_EQ(rows("Satz71"), 1);
    // Six entries less the one for KLD; the log of the other forms stays.
    EXPECT_EQ(rows("Satz20"), 5);
    // The old window is closed, and the next line expects exactly one request to show it again.
    EXPECT_FALSE(overview.loaded);
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmGesamtDaten")});
}

TEST_F(DeleteSchoolDataTest, ClassDetailsOfAnOlderSchemaWithoutSatz86)
{
    // A missing Satz86 is accepted and doesn't fail the deletion. DeleteFailureTest shows the
    // opposite for Satz89, whose absence undoes everything.
    ASSERT_TRUE(t.app.db.SurveyDb->dropTable(QStringLiteral("Satz86")).ok());
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices choices;
    choices.DeleteKld323Data = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());
    // Shows that the class details after the missing table were still deleted.
    EXPECT_EQ(rows("Satz87"), 0);
}

// Two deletions one after the other on the same school. Removing the teaching data keeps the
// teachers and only clears their hours in Satz61; the second run then removes the teachers
// themselves.
TEST_F(DeleteSchoolDataTest, TeachingAndTeachersAndTheirImportLog)
{
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices choices;
    choices.DeleteUvd223Data = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());
    EXPECT_EQ(rows("Satz71"), 0);
    // Was 12. The row is found by its code, because the school has a second row in Satz61.
    EXPECT_EQ(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE zSNR = '100001' AND L61LEHK = 'ZZ'")),
              QStringLiteral("0"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = '100001' AND I20Beleg = 'UVD'")),
              QVariant(0));

    t.ui.queueAnswer(Answer::Yes);
    // All choices go back to their defaults, so the second run is about the teachers alone.
    choices = {};
    choices.DeleteLid123Data = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, choices).ok());
    for (const char* table : {"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68"})
        EXPECT_EQ(rows(table), 0) << table;
    // Of the six log entries, UVD went in the first run and LID in the second.
    EXPECT_EQ(rows("Satz20"), 4);
}

// The commit itself fails once, at one of its steps in one of the files, as
// a full disk would make it fail: neither file is changed, and the message
// says so truthfully.
TEST_F(DeleteSchoolDataTest, AFailingCommitChangesNeitherFile)
{
    using platform::db::faults::Operation;
    struct Case {
        const char* name;
        Operation operation;
        const char* pathEnd;  // or, with a leading "*", a part of the path
    };
    // The cases go from writing pages of either file to deleting the super-journal. In SQLite this
    // deletion is the commit point of a transaction over several files: as long as the
    // super-journal exists, the rollback journals of both files still count and can restore the
    // old state.
    const Case cases[] = {
        {"the survey file written", Operation::Write, "/KVQPC.MDB"},
        {"the administration file written", Operation::Write, "/KVQVW.MDB"},
        {"the administration file's journal synced", Operation::Sync, "/KVQVW.MDB-journal"},
        {"the super-journal deleted (the moment of the commit)", Operation::Delete, "*-mj"},
    };
    // One snapshot serves all four cases, since each of them must leave the databases as it found
    // them.
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString where = QString::fromUtf8(c.pathEnd);
        bool failed = false;
        // Called for file operations of the database layer. SQLITE_OK lets the operation go ahead;
        // another code makes it fail with that error.
        platform::db::faults::setHook([&](Operation operation, const QString& path) {
            // A leading star means "contained in the path". SQLite adds further characters after
            // -mj in the name of a super-journal, so a comparison with the end of the path would
            // not find it.
            const bool here = where.startsWith(u'*') ? path.contains(where.mid(1)) : path.endsWith(where);
            // The commit of both files is under way while its super-journal
            // exists (files are written at other times too: as a connection
            // lets go of its write-ahead log, or leaves it).
            const bool committing = !QDir(QFileInfo(path).absolutePath()).entryList({u"*-mj*"_s}).isEmpty();
            // The flag limits the fault to one operation. The rollback writes to the same files
            // afterwards and has to succeed, or the old state could not be restored.
            if (failed || operation != c.operation || !here || !committing)
                return SQLITE_OK;
            failed = true;
            return SQLITE_FULL;
        });
        t.ui.messages.clear();
        t.ui.queueAnswer(Answer::Yes);
        DeleteChoices all;
        all.DeleteAllData = true;
        const platform::Status result = DeleteSchoolData(t.app, all);
        // Taken out before the snapshot, which reads the files itself, and before the locals the
        // hook refers to go out of scope.
        platform::db::faults::setHook({});
        // Shows that the chosen operation really took place during the commit and that the fault
        // was delivered.
        EXPECT_TRUE(failed);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(snapshot(), before);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
            u"Die Daten konnten nicht gelöscht werden, es wurde nichts gelöscht."_s));
    }
    // Afterwards the deletion goes through, in both files at once.
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices all;
    all.DeleteAllData = true;
    ASSERT_TRUE(DeleteSchoolData(t.app, all).ok());
    EXPECT_EQ(rows("Satz61"), 0);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = '100001'")), 0);
    EXPECT_EQ(rows("Satz61", "100002"), before.value(QStringLiteral("Satz61 100002")));
    // Guards the comparison above, which would also hold if the school had no rows at all.
    EXPECT_GT(rows("Satz61", "100002"), 0);
}

TEST_F(DeleteSchoolDataTest, AFileAnotherProgramHoldsOpenIsLeftAlone)
{
    // The evaluation program reads the administration file: the unit cannot
    // take it to itself, and nothing is deleted.
    const auto before = snapshot();
    platform::db::OpenOptions readOnly;
    // Even a connection that only reads is enough to keep the deletion from starting.
    readOnly.readOnly = true;
    auto reader = platform::db::Database::open(t.app.paths.AdminDbPath, readOnly);
    ASSERT_TRUE(reader.ok());
    // SQLite opens a file lazily, so it takes a query before the second connection really uses the
    // database.
    ASSERT_TRUE(reader.value()->countRows(QStringLiteral("SELECT * FROM PlausiTabelle")).ok());
    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices all;
    all.DeleteAllData = true;
    const platform::Status result = DeleteSchoolData(t.app, all);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error().number, 3262);
    // Compared while the reader is still open, so reading must be possible again for the program
    // as well.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Daten konnten nicht gelöscht werden, es wurde nichts gelöscht."_s));
    // Closed first, so that the two writes below depend on the program's own connections alone.
    reader.value()->close();
    // The program's own databases are open again and work.
    t.survey(QStringLiteral("DELETE * FROM Satz03 WHERE zSNR = '100001'"));
    t.admin(QStringLiteral("DELETE * FROM GesamtPrüfung WHERE zSNR = '100001'"));
}

// A statement that fails somewhere in the middle: the deletion is undone in
// both files.
struct Breakage {
    const char* name;
    // A plain function pointer. The lambdas in the list below capture nothing and therefore
    // convert to it.
    void (*breakIt)(InstalledSchool&);
};

// GoogleTest finds this function through the argument's type and prints the name in its reports in
// place of the raw bytes of the struct.
void PrintTo(const Breakage& breakage, std::ostream* os)
{
    *os << breakage.name;
}

// Combines the rows and helpers of the deletion fixture with a parameter, so each breakage runs on
// a freshly prepared school.
class DeleteFailureTest : public DeleteSchoolDataTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(DeleteFailureTest, LeavesEveryRowInPlace)
{
    FakeWindow overview(t.app.forms, QStringLiteral("frmGesamtDaten"));
    QStringList shown;
    t.app.forms.showForm = [&](const QString& name) { shown.append(name); };
    // Has to come before the snapshot. A dropped table then counts -1 in both snapshots, and only
    // changes made by the deletion can make them differ.
    GetParam().breakIt(t);
    const auto before = snapshot();

    t.ui.queueAnswer(Answer::Yes);
    DeleteChoices all;
    all.DeleteAllData = true;
    const platform::Status result = DeleteSchoolData(t.app, all);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(snapshot(), before);
    // The snapshot only counts rows, so the values of emptied forms are read directly: a partly
    // undone deletion could leave the row in place with a 0 instead of the 10.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100001'")), QStringLiteral("10"));
    EXPECT_EQ(value(QStringLiteral("SELECT K88S FROM Satz88 WHERE zSNR = '100001' AND K88ADKZ = 'B'")),
              QStringLiteral("20"));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(t.ui.lastMessage().icon, Icon::Critical);
    // The text shown to the user has to carry the description of the same error that the caller
    // gets back.
    EXPECT_TRUE(t.ui.lastMessage().text.contains(result.error().description));
    // The overview is shown again after a failure too, once and not twice.
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmGesamtDaten")});

    // Both files take writes again afterwards.
    t.survey(QStringLiteral("DELETE * FROM Satz03 WHERE zSNR = '100001'"));
    t.admin(QStringLiteral("DELETE * FROM GesamtPrüfung WHERE zSNR = '100001'"));
}

// The last argument builds the test names, which end in /ClassTableMissing and so on. GoogleTest
// accepts only letters, digits and underscores there, so the names of the breakages must keep to
// that.
INSTANTIATE_TEST_SUITE_P(
    Breakages, DeleteFailureTest,
    ::testing::Values(
        // After the total check, the sheets, the addresses, the leavers and
        // the class tables up to Satz85 were deleted.
        Breakage{"ClassTableMissing",
                 [](InstalledSchool& s) {
                     ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("Satz89")).ok());
                 }},
        // Inside a step that empties a one-row form.
        Breakage{"BoardingColumnMissing",
                 [](InstalledSchool& s) {
                     // The table is still there and only one of its columns is missing, so the
                     // failing statement is an update and not a deletion.
                     ASSERT_TRUE(s.app.db.SurveyDb->dropField(QStringLiteral("Satz97"), QStringLiteral("X97Major")).ok());
                 }},
        // The very last statements, in the administration file.
        Breakage{"FindingsTableMissing",
                 [](InstalledSchool& s) {
                     // By now the rows in the survey file have been deleted, so the undo has to
                     // reach back from one file into the other.
                     ASSERT_TRUE(s.app.db.AdminDb->dropTable(QStringLiteral("PlausiTabelle")).ok());
                 }}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
