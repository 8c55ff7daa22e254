/*
 * Checks two questions asked about the installed data: whether the key tables belong to a current
 * year, and whether the school directory has to be replaced by a master copy. Both work on real
 * database files in a temporary folder, whose stored dates and file times the tests set by hand.
 * The key table check only warns, so its tests count and read messages. The directory check
 * overwrites a file, so its tests compare the bytes of copy and master after the call.
 */
#include "core/setup/KeyTableVersions.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace core;
using platform::db::Database;
using platform::text::CrLf;
using testing_support::setModified;
using testing_support::TestApp;

namespace {

// Installs a complete local program so the check finds its key tables under the usual paths; the
// tests then change only the date stored in them.
class KeyTablesVersionTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::installLocally(t, t.path(QStringLiteral("prog"))); }
    // A null pointer leaves the table empty, which stands for key tables without a date. The old
    // rows go first, so the table holds one date at most.
    void setLastChange(const char* isoDate)
    {
        auto db = Database::open(t.app.paths.KeyTablesDbPath).value();
        ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM LetzteÄnderung")).ok());
        if (isoDate) {
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO LetzteÄnderung (Datum) VALUES (?)"),
                                    {QString::fromLatin1(isoDate)})
                            .ok());
        }
    }
    TestApp t;
};

// Only the year counts, and only an earlier one is reported: 2022-12-31 brings the warning,
// 2023-01-02 does not, and neither does the later 2024-03-01. A missing date is treated like an
// old one.
TEST_F(KeyTablesVersionTest, KeyTablesOfAnEarlierYearOrWithoutADateAreReported)
{
    const QString keyTables = t.path(QStringLiteral("prog/KVQPC32/KEYTABS/"));
    setLastChange("2022-12-31");
    CheckKeyTablesVersion(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const auto& m = t.ui.lastMessage();
    EXPECT_EQ(m.title, QStringLiteral("Ihre Schlüsseltabellen sind nicht aktuell!"));
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    const QStringList lines = m.text.split(CrLf);
    // The text is checked line by line, so the number of lines must be certain before lines.at()
    // is used.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(0), QStringLiteral("Die Datei"));
    EXPECT_EQ(lines.at(1), keyTables + u"KVQTABS");
    EXPECT_EQ(lines.at(2), QStringLiteral("wurde beim letzten Update nicht aktualisiert."));
    EXPECT_TRUE(lines.at(3).isEmpty());
    EXPECT_EQ(lines.at(4),
              QStringLiteral("Dies kann daran liegen, dass Sie noch nicht die neue Aktualisierung.exe für KVQPC-Updates benutzen."));
    EXPECT_EQ(lines.at(5), QStringLiteral("Bitte laden Sie sich die aktuelle Aktualisierung.exe von der Internetseite:"));
    EXPECT_TRUE(lines.at(6).endsWith(u"/schulen/download.htm#D91"));
    EXPECT_EQ(lines.at(7), QStringLiteral("herunter und kopieren diese in den Ordner 'Update' der KVQPC-Installation."));
    EXPECT_TRUE(lines.at(8).isEmpty());
    EXPECT_EQ(lines.at(9), QStringLiteral(
                               "Bei Fragen und Problemen setzen Sie sich bitte mit der Service-Stelle des Orvando in Verbindung."));

    // With no date stored, the count rises from one message to two.
    setLastChange(nullptr);
    CheckKeyTablesVersion(t.app);
    EXPECT_EQ(t.ui.messages.size(), 2);

    for (const char* current : {"2023-01-02", "2024-03-01"}) {
        setLastChange(current);
        CheckKeyTablesVersion(t.app);
        // The count stays at two from the steps before, so neither date added a message.
        EXPECT_EQ(t.ui.messages.size(), 2) << current;
    }
}

// Text and real dates give the same four digits, since a database column may deliver either; a
// null value gives an empty year and no error.
TEST(YearOf, FormatsDatesAsFourDigitYears)
{
    EXPECT_EQ(YearOf(QStringLiteral("2022-05-01")), QStringLiteral("2022"));
    EXPECT_EQ(YearOf(QDate(2023, 1, 1)), QStringLiteral("2023"));
    EXPECT_EQ(YearOf(QVariant()), QString());
}

// Keeps two files that start out from the same template: the school's copy with a version date
// inside, and the master on the share, which is judged by its file time.
class SchoolDirectoryVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Paths& p = t.app.paths;
        p.ProgramDir = t.path(QStringLiteral("prog/"));
        p.ShareDir = t.path(QStringLiteral("share"));
        p.WorkDir = t.path(QStringLiteral("school/KVQPC32/KVQ/"));
        copy = t.path(QStringLiteral("school/KVQPC32/KEYTABS/schulver.mdb"));
        master = t.path(QStringLiteral("share/schulver.mdb"));
        ASSERT_TRUE(testing_support::copyInto(testing_support::templateFile(QStringLiteral("SCHULVER.MDB")), copy));
        ASSERT_TRUE(testing_support::copyInto(testing_support::templateFile(QStringLiteral("SCHULVER.MDB")), master));
        // The master differs from the copy by a school.
        auto db = Database::open(master).value();
        // The extra row makes the two files differ; without it replaced() could be true before
        // anything was copied.
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO DBS (Schulnr) VALUES ('199999')")).ok());
        db->close();
        setVersion(copy, QDate(2023, 5, 2));
    }
    // Only the copy gets a version this way. The old rows are deleted first, so there is one date
    // and no question of which applies.
    void setVersion(const QString& file, const QDate& date)
    {
        auto db = Database::open(file).value();
        ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Version_2018")).ok());
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Version_2018 (Version_Schulver) VALUES (?)"),
                                {date.toString(Qt::ISODate)})
                        .ok());
    }
    // Compares whole files, so a partial copy would not count as replaced. It reads the current
    // value of master, which a test may point elsewhere.
    bool replaced() { return t.readFile(copy) == t.readFile(master); }

    TestApp t;
    QString copy;
    QString master;
};

TEST_F(SchoolDirectoryVersionTest, OnlyAMasterOfALaterDayReplacesTheCopy)
{
    // Late on the same day as the stored version 2023-05-02: a time of day alone does not make the
    // master newer.
    setModified(master, QDateTime(QDate(2023, 5, 2), QTime(23, 50)));
    CheckSchoolDirectoryVersion(t.app);
    EXPECT_FALSE(replaced());

    // Only twenty minutes after the time above, but on the next calendar day, and that is enough.
    setModified(master, QDateTime(QDate(2023, 5, 3), QTime(0, 10)));
    CheckSchoolDirectoryVersion(t.app);
    EXPECT_TRUE(replaced());
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // The domain functions read the new copy, not the one it replaced.
    t.app.db.CurrentDomainDbPath = copy;
    auto db = Database::open(copy).value();
    // A failed query counts as 0 rows and so fails the test like a missing school would.
    EXPECT_EQ(db->countRows(QStringLiteral("SELECT * FROM DBS WHERE Schulnr = '199999'")).valueOr(0), 1);
}

TEST_F(SchoolDirectoryVersionTest, ACopyWithoutTheVersionTableIsAlwaysReplaced)
{
    // Years older than the copy's version, so comparing dates would leave the copy alone. A
    // replacement can only come from the missing version table.
    setModified(master, QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    {
        auto db = Database::open(copy).value();
        ASSERT_TRUE(db->dropTable(QStringLiteral("Version_2018")).ok());
        // The new table differs from the dropped one in the case of its first letter and holds no
        // row, so it must not pass for the version table.
        ASSERT_TRUE(db->createTable({QStringLiteral("version_2018"),
                                     {platform::db::FieldDef{QStringLiteral("Version_Schulver"), platform::db::FieldType::Date}},
                                     {}})
                        .ok());
    }
    CheckSchoolDirectoryVersion(t.app);
    EXPECT_TRUE(replaced());
}

TEST_F(SchoolDirectoryVersionTest, WhenTheShareIsTheProgramFolderTheMasterLiesBesideIt)
{
    const QString share = t.path(QStringLiteral("inst/KVQPC32/KVQ"));
    // The share is given without a final separator and the program folder with one; the two still
    // have to be recognised as the same folder.
    t.app.paths.ShareDir = share;
    t.app.paths.ProgramDir = share + u'/';
    // From now on replaced() compares with this file, which lies in KEYTABS beside the program
    // folder and not in the share itself.
    master = t.path(QStringLiteral("inst/KVQPC32/KEYTABS/schulver.mdb"));
    ASSERT_TRUE(testing_support::copyInto(t.path(QStringLiteral("share/schulver.mdb")), master));
    setModified(master, QDateTime(QDate(2023, 6, 1), QTime(8, 0)));
    CheckSchoolDirectoryVersion(t.app);
    EXPECT_TRUE(replaced());
}

// The check returns nothing and only shows a message, so a missing file on either side cannot stop
// the login.
TEST_F(SchoolDirectoryVersionTest, AMissingFileIsReportedAndTheLoginGoesOn)
{
    QFile::remove(master);
    CheckSchoolDirectoryVersion(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler bei der Versionsprüfung der Datenbank Schulver.mdb!" + CrLf
                                                   + u"Fehlercode:53, "));

    QFile::remove(copy);
    CheckSchoolDirectoryVersion(t.app);
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler bei der Versionsprüfung der Datenbank Schulver.mdb!")));
    // With both files gone, the failed check must not leave a new, empty directory behind.
    EXPECT_FALSE(QFile::exists(copy));
}

}  // namespace
