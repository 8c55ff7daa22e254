#include "StartupFixture.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "school/SchoolMasterData.h"
#include "startup/StartupRepairs.h"
#include "support/FakeShellWindows.h"
#include "support/InstalledSchool.h"
#include "core/BuildKind.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataReading.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class StartupRepairsTest : public ::testing::Test {
protected:
    // Logs a sample school in with the school context of a program start.
    void loadSchool(const QString& number)
    {
        s.logIn(number);
        ASSERT_TRUE(school::LoadSchoolMasterData(s.app)) << (s.ui.messages.isEmpty() ? "" : s.ui.lastMessage().text.toStdString());
    }

    // The rows of a query: columns joined by "|", rows by ";", Null as "<null>".
    static QString rows(platform::db::Database& db, const QString& statement)
    {
        auto rs = db.openRecordset(statement);
        if (!rs.ok())
            return u"error " + QString::number(rs.error().number);
        QStringList out;
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            QStringList cols;
            for (int i = 0; i < r.fieldCount(); ++i) {
                const QVariant v = r.value(i);
                cols << (platform::db::isNull(v) ? QStringLiteral("<null>") : platform::db::toText(v));
            }
            out << cols.join(u'|');
        }
        return out.join(u';');
    }
    QString survey(const QString& statement) { return rows(*s.app.db.SurveyDb, statement); }
    QString admin(const QString& statement) { return rows(*s.app.db.AdminDb, statement); }

    platform::Status repairs()
    {
        if (platform::Status a = startup::RunRepairsA2ToA4(s.app); !a.ok())
            return a;
        return startup::RunRepairsB(s.app);
    }

    InstalledSchool s;
};

TEST_F(StartupRepairsTest, DateSettings)
{
    struct Case {
        const char* format;
        bool warns;
        const char* notYetChecked;
    };
    const Case cases[] = {
        {"dd.MM.yyyy", false, "31.03.1953"},
        {"dd.MM.yy", true, "31.03.1953"},  // "31.03.1953" is no date of that form: built from the separator
        {"dd/MM/yyyy", false, "31/03/1953"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        s.ui.messages.clear();
        s.app.settings.ShortDateFormat = QString::fromUtf8(c.format);
        startup::ApplyDateSettings(s.app);
        ASSERT_EQ(s.ui.messages.size(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(s.ui.lastMessage().title, QStringLiteral("Bitte beachten Sie:"));
            EXPECT_EQ(s.ui.lastMessage().icon, platform::ui::Icon::None);
            EXPECT_EQ(s.ui.lastMessage().text.split(s.app.LineBreak).at(2),
                      QStringLiteral("                      TT.MM.JJ "));
        }
        EXPECT_EQ(s.app.startup.TodaySqlDate, QStringLiteral("#05/02/2023#"));
        EXPECT_EQ(s.app.startup.MinBirthDateSql, QStringLiteral("#3/31/1953#"));
        EXPECT_EQ(s.app.MinBirthDateText, QString::fromUtf8(c.notYetChecked));
    }
}

TEST_F(StartupRepairsTest, VersionBookkeeping)
{
    struct Case {
        const char* name;
        const char* storedVersion;  // Programmversion of the school: "major,minor,revision"; null: none
        const char* classTotalsVersion;  // K84Version of Satz84; null: the school has no row
        bool totalCheckInvalidated;
        bool classTotalsKept;
        bool versionChanged;
        bool majorChange;
    };
    const Case cases[] = {
        {"first start", nullptr, "821", true, true, true, false},
        {"same version", "8,21,1", "821", false, true, false, false},
        {"new revision", "8,21,0", "821", true, true, true, false},
        {"new minor version", "8,20,3", "820", true, false, true, true},
        // Nothing of an older build to bring up to date: the total check
        // stays current from one start to the next.
        {"same version, no class totals", "8,21,1", nullptr, false, false, false, false},
    };
    loadSchool(QStringLiteral("100001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.admin(QStringLiteral("DELETE * FROM Programmversion"));
        s.admin(QStringLiteral("DELETE * FROM Gesamtprüfung"));
        s.survey(QStringLiteral("DELETE * FROM Satz84"));
        s.survey(QStringLiteral("DELETE * FROM Satz90"));
        if (c.storedVersion) {
            const QStringList v = QString::fromUtf8(c.storedVersion).split(u',');
            s.admin(QStringLiteral("INSERT INTO Programmversion (zSNR, Major, Minor, Revision) VALUES ('100001', ?, ?, ?)"),
                    {v.at(0).toInt(), v.at(1).toInt(), v.at(2).toInt()});
        }
        const QString build = c.storedVersion ? QString::fromUtf8(c.storedVersion).section(u',', 2) : QString();
        if (c.classTotalsVersion)
            s.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84VersBuild, K84Version) VALUES ('100001', ?, ?)"),
                     {build, QString::fromUtf8(c.classTotalsVersion)});
        s.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKGR, HFehler) VALUES ('100001', 4, 2)"));
        // Deferrals of this survey year: they leave the total check alone.
        s.survey(QStringLiteral("DELETE * FROM Satz43"));
        s.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S43Version) VALUES ('100001', '24')"));
        s.survey(QStringLiteral("UPDATE Satz01 SET B01Bilingual = '1' WHERE zSNR = '100001'"));
        s.admin(QStringLiteral("INSERT INTO Gesamtprüfung (zSNR, Erhebung, PlDatum) VALUES ('100001', 4, '01.05.2023')"));

        ASSERT_TRUE(repairs().ok());
        EXPECT_EQ(admin(QStringLiteral("SELECT Major, Minor, Revision FROM Programmversion")), QStringLiteral("8|21|1"));
        EXPECT_EQ(s.app.startup.ProgramVersionChanged, c.versionChanged);
        // The mark keeps the survey the check was made for, which the
        // delivery looks it up by.
        EXPECT_EQ(admin(QStringLiteral("SELECT PlDatum, Erhebung FROM Gesamtprüfung WHERE zSNR = '100001'")),
                  c.totalCheckInvalidated ? QStringLiteral("01.01.1950|4") : QStringLiteral("01.05.2023|4"));
        EXPECT_EQ(survey(QStringLiteral("SELECT K84VersBuild FROM Satz84 WHERE zSNR = '100001'")),
                  c.classTotalsKept ? QStringLiteral("1") : QString());
        EXPECT_EQ(survey(QStringLiteral("SELECT B01Bilingual FROM Satz01 WHERE zSNR = '100001'")),
                  c.majorChange ? QStringLiteral("<null>") : QStringLiteral("1"));
        EXPECT_EQ(survey(QStringLiteral("SELECT X90DFKGR, HFehler FROM Satz90 WHERE zSNR = '100001'")),
                  c.majorChange ? QStringLiteral("0|0") : QStringLiteral("4|2"));
    }
}

TEST_F(StartupRepairsTest, RowsWithoutASchoolNumberGetOneAndTheOtherSchoolsKeepTheirs)
{
    loadSchool(QStringLiteral("100001"));
    s.admin(QStringLiteral("INSERT INTO Gesamtprüfung (zSNR, Erhebung, PlDatum) VALUES ('654321', 4, '01.05.2023')"));
    s.admin(QStringLiteral("INSERT INTO Gesamtprüfung (zSNR, Erhebung, PlDatum) VALUES (Null, 4, '02.05.2023')"));
    s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES ('654321', 8, '05a')"));
    s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES (Null, 8, '06b')"));
    s.admin(QStringLiteral("INSERT INTO Vorgabe (zSNR, SCDDatei) VALUES ('654321', 'LV654321.23X')"));
    s.admin(QStringLiteral("INSERT INTO Vorgabe (zSNR, SCDDatei) VALUES (Null, 'LV123456.23X')"));

    ASSERT_TRUE(repairs().ok());
    EXPECT_EQ(admin(QStringLiteral("SELECT zSNR, PlDatum FROM Gesamtprüfung WHERE PlDatum <> '01.01.1950' ORDER BY "
                                   "PlDatum")),
              QStringLiteral("654321|01.05.2023;100001|02.05.2023"));
    EXPECT_EQ(admin(QStringLiteral("SELECT zSNR, Id FROM PlausiTabelle ORDER BY Id")),
              QStringLiteral("654321|05a;100001|06b"));
    EXPECT_EQ(admin(QStringLiteral("SELECT zSNR, SCDDatei FROM Vorgabe ORDER BY SCDDatei")),
              QStringLiteral("123456|LV123456.23X;654321|LV654321.23X"));
}

TEST_F(StartupRepairsTest, TheSchoolsRowsAreRepairedAndOtherSchoolsAreLeftAlone)
{
    loadSchool(QStringLiteral("100001"));  // a primary school
    // B8: deferrals of the last survey year (in place of the sample row).
    s.survey(QStringLiteral("DELETE * FROM Satz43"));
    s.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S43Version, HFehler) VALUES ('100001', 5, 2, "
                            "'23', 1)"));
    s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES ('100001', 9, 'Zurückstellungen')"));
    // B10: migration counts.
    s.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98ZG, X98SIE) VALUES ('100001', '05a', Null, 3)"));
    s.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98ZG, X98SIE) VALUES ('654321', '05a', Null, Null)"));
    // B2: rows without an id, of every school.
    s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61SatzID, L61LEHK) VALUES ('654321', 0, 'OHN')"));
    // B39: comments of an earlier survey year go.
    s.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03KOMMENTAR, geändert) VALUES ('100001', 'alt', #12/31/2022#)"));
    s.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03KOMMENTAR, geändert) VALUES ('100001', 'neu', #1/1/2023#)"));
    // B40: teacher codes in upper case.
    s.survey(QStringLiteral("INSERT INTO Satz62 (zSNR, L62LEHK) VALUES ('100001', 'abc')"));
    // B44: the office's test default data go outside the department mode.
    s.admin(QStringLiteral("INSERT INTO Vorgabe (zSNR, SCDDatei) VALUES ('100001', 'LV100001TEST')"));
    // B20: a line's counted hours are its weekly hours, where it has any.
    s.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71WST, U71ZSTD) VALUES ('100001', '9001', 3, Null)"));
    s.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71WST, U71ZSTD) VALUES ('100001', '9002', 2, 5)"));
    s.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71WST, U71ZSTD) VALUES ('100001', '9003', 0, 4)"));
    // B30: the leaver rows take their track's keys, every one of them.
    s.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V51JG, "
                            "V51SFZ) VALUES (9001, '100001', 'G9', 'A1', 'LE', 'SQ', True, '09', 'X')"));
    s.survey(QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54SGL, V54JG) VALUES ('100001', 9001, 'G8', '08')"));

    ASSERT_TRUE(repairs().ok());
    EXPECT_EQ(survey(QStringLiteral("SELECT U71UENR, U71ZSTD FROM Satz71 WHERE U71UENR > '9000' ORDER BY U71UENR")),
              QStringLiteral("9001|3;9002|2;9003|4"));
    EXPECT_EQ(survey(QStringLiteral("SELECT V54SGL, V54FKNEU, V54FSP, V54FSP2, V54SBH, V54JG, V54SFZ FROM Satz54 "
                                    "WHERE V54Satz51ID = 9001")),
              QStringLiteral("G9|A1|LE|SQ|-1|09|X"));
    EXPECT_EQ(survey(QStringLiteral("SELECT S4341, S4341W, S43Version, HFehler FROM Satz43 WHERE zSNR = '100001'")),
              QStringLiteral("<null>|<null>|24|0"));
    EXPECT_EQ(admin(QStringLiteral("SELECT Id FROM PlausiTabelle WHERE Id = 'Zurückstellungen'")), QString());
    EXPECT_EQ(survey(QStringLiteral("SELECT zSNR, X98ZG, X98SIE FROM Satz98 ORDER BY zSNR")),
              QStringLiteral("100001|0|3;654321|<null>|<null>"));
    EXPECT_EQ(survey(QStringLiteral("SELECT * FROM Satz61 WHERE L61SatzID = 0")), QString());
    EXPECT_EQ(survey(QStringLiteral("SELECT B03KOMMENTAR FROM Satz03 WHERE zSNR = '100001'")), QStringLiteral("neu"));
    EXPECT_EQ(survey(QStringLiteral("SELECT L62LEHK FROM Satz62 WHERE zSNR = '100001'")), QStringLiteral("ABC"));
    EXPECT_EQ(admin(QStringLiteral("SELECT * FROM Vorgabe WHERE zSNR = '100001'")), QString());
    EXPECT_EQ(survey(QStringLiteral("SELECT zSNR FROM Satz90 WHERE zSNR = '100001'")), QStringLiteral("100001"));
    EXPECT_EQ(admin(QStringLiteral("SELECT Neuerfassung FROM GenehmigteFSP WHERE zSNR = '100001'")), QStringLiteral("0"));

    // Everything is repaired now: the next start changes nothing.
    const QString surveyRows = DatabaseDump(s.app.paths.SurveyDbPath);
    const QString adminRows = DatabaseDump(s.app.paths.AdminDbPath);
    ASSERT_TRUE(repairs().ok());
    EXPECT_EQ(FirstDifference(surveyRows, DatabaseDump(s.app.paths.SurveyDbPath)), QString());
    EXPECT_EQ(FirstDifference(adminRows, DatabaseDump(s.app.paths.AdminDbPath)), QString());
}

// The authority's short name reaches the school's master row as it stands in
// the directory, whatever characters its number and name hold; the repair
// leaves a short name already given alone.
TEST_F(StartupRepairsTest, TheAuthorityShortNameIsTakenAsTheDirectoryHoldsIt)
{
    struct Case {
        const char* name;
        const char* authority;  // SchulträgerNr in DBS, with the blanks the directory keeps
        const char* shortName;  // KurzBez in Schulträger
        const char* stored;     // B01TKUR before the repair
        const char* expected;   // B01TKUR afterwards
    };
    const Case cases[] = {
        {"plain", " 900001 ", "Stadt Musterdorf", "", "Stadt Musterdorf"},
        {"apostrophe in the name", "900002", "Stadt O'Dorf", "", "Stadt O'Dorf"},
        {"apostrophe in the number", "9000'3", "Kreis D'Ahl", "", "Kreis D'Ahl"},
        {"quote and semicolon", "900004", "Amt \"A\"; Nord", "", "Amt \"A\"; Nord"},
        {"already given", "900002", "Stadt O'Dorf", "Eigener Name", "Eigener Name"},
    };
    loadSchool(QStringLiteral("100001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString authority = QString::fromUtf8(c.authority);
        s.directory(QStringLiteral("UPDATE DBS SET SchulträgerNr = ? WHERE Schulnr = '100001'"), {authority});
        s.directory(QStringLiteral("DELETE FROM Schulträger WHERE Schulnr = ?"), {authority.trimmed()});
        s.directory(QStringLiteral("INSERT INTO Schulträger (Schulnr, KurzBez) VALUES (?, ?)"),
                    {authority.trimmed(), QString::fromUtf8(c.shortName)});
        s.survey(QStringLiteral("UPDATE Satz01 SET B01TKUR = ? WHERE zSNR = '100001'"), {QString::fromUtf8(c.stored)});
        ASSERT_EQ(survey(QStringLiteral("SELECT Count(*) FROM Satz01 WHERE zSNR = '100001'")), QStringLiteral("1"));
        ASSERT_TRUE(startup::RunRepairsB(s.app).ok());
        EXPECT_EQ(survey(QStringLiteral("SELECT B01TKUR FROM Satz01 WHERE zSNR = '100001'")),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(StartupRepairsTest, SchoolsOfTheirOwnKind)
{
    struct Case {
        const char* school;
        const char* form;
        const char* expectedForm;    // B01SFKZ afterwards
        const char* expectedTrack;   // X93SGL afterwards (A1)
    };
    const Case cases[] = {
        {"184305", "S ", "SG", "G8"},
        {"162917", "S ", "SR", "G8"},
        {"100003", "GE", "GE", "G9"},   // comprehensive schools record the G9 track
        {"164197", "GE", "GE", "G8"},   // except this one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.school);
        const QString number = QString::fromUtf8(c.school);
        s.logIn(number);
        s.app.school.SchoolForm = QString::fromUtf8(c.form);
        s.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = ?"), {number});
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ) VALUES (?, ?)"), {number, s.app.school.SchoolForm});
        s.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES (?, '00001', 'G8')"), {number});
        ASSERT_TRUE(startup::RunRepairsA1(s.app).ok());
        ASSERT_TRUE(startup::RunRepairsB(s.app).ok());
        EXPECT_EQ(survey(u"SELECT B01SFKZ FROM Satz01 WHERE zSNR = '" + number + u"'"), QString::fromUtf8(c.expectedForm));
        EXPECT_EQ(survey(u"SELECT X93SGL FROM Satz93 WHERE zSNR = '" + number + u"'"), QString::fromUtf8(c.expectedTrack));
    }
}

TEST_F(StartupRepairsTest, OriginSchoolNumbersAreFilledOnlyWhenNoOriginRowHasOne)
{
    struct Case {
        const char* name;
        const char* firstNumber;  // K82SNR of the first origin row
        const char* expected;
    };
    const Case cases[] = {
        {"none entered", "", "100001|V;100001|W;|04"},
        {"one entered", "123456", "123456|V;|W;|04"},
    };
    loadSchool(QStringLiteral("100001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.survey(QStringLiteral("DELETE * FROM Satz82"));
        s.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART, K82SNR) VALUES ('100001', '05a', 'V ', ?)"),
                 {QString::fromUtf8(c.firstNumber)});
        s.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART, K82SNR) VALUES ('100001', '05a', 'W ', '')"));
        s.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART, K82SNR) VALUES ('100001', '05a', '04', '')"));
        ASSERT_TRUE(startup::RunRepairsB(s.app).ok());
        // B33 trims the kinds after B32 looked at them.
        EXPECT_EQ(survey(QStringLiteral("SELECT K82SNR, K82KART FROM Satz82 WHERE zSNR = '100001' ORDER BY K82SATZID")),
                  QString::fromUtf8(c.expected));
    }
}

// The demo gymnasium's default data, as the demo installation puts them in
// its inbox, read in full; a restart then runs the start-up repairs. The
// marker a release build writes is not a test marker: the forms and the
// export still find the default data read. A test build's marker is removed.
TEST_F(StartupRepairsTest, DemoDefaultDataOutliveARestart)
{
    loadSchool(QStringLiteral("100002"));
    s.app.today = [] { return QDate(2023, 11, 2); };
    for (const char* table : {"Satz02", "Satz51", "Satz54", "Satz61", "Satz64", "Satz67"})
        s.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = '100002'");
    s.admin(QStringLiteral("DELETE FROM Vorgabe WHERE zSNR = '100002'"));
    s.app.paths.DefaultDataDir = QFileInfo(s.path(QStringLiteral("x"))).absolutePath() + u'/';
    const QString file = s.app.paths.DefaultDataDir + u"LV100002.230";
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/sample/EINGANG/LV100002.230"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    testing_support::FakeShellWindows windows{s.app};
    transfer::defaults::DefaultDataCommand command{s.app, windows, nullptr, {true, true, true}, false};

    ASSERT_EQ(transfer::defaults::ReadDefaultData(command, QStringLiteral("LV100002"), QStringLiteral("23")), 1);

    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(survey(QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = '100002' ORDER BY L61LEHK")),
              QStringLiteral("ALT;JUN;NEU;TEI"));
    EXPECT_EQ(survey(QStringLiteral("SELECT L64LB FROM Satz64 WHERE zSNR = '100002' AND L64LEHK = 'NEU' ORDER BY L64LB")),
              QStringLiteral("E;GE"));
    EXPECT_EQ(survey(QStringLiteral("SELECT V51JG, V51SGL, V5194 FROM Satz51 WHERE zSNR = '100002' AND V51FSP = 'LE'")),
              QStringLiteral("09|Y01|2"));
    EXPECT_EQ(survey(QStringLiteral("SELECT B02ORT, B02VORDAT FROM Satz02 WHERE zSNR = '100002'")),
              QStringLiteral("Düsseldorf|2022"));
    EXPECT_EQ(admin(QStringLiteral("SELECT Count(*) FROM VorgabeLID WHERE zSNR = '100002'")), QStringLiteral("4"));
    ASSERT_TRUE(transfer::VorgabeOk(s.app, QStringLiteral("SCD012")));
    ASSERT_TRUE(transfer::VorgabeOk(s.app, QStringLiteral("Adressen")));

    ASSERT_TRUE(repairs().ok());

    EXPECT_EQ(transfer::VorgabeOk(s.app, QStringLiteral("SCD012")), !core::TestBuild);
    EXPECT_EQ(transfer::VorgabeOk(s.app, QStringLiteral("Adressen")), !core::TestBuild);
    // Whatever the build, the other kind of marker decides the other way.
    EXPECT_EQ(transfer::VorgabeOk(s.app, QStringLiteral("SCD012"), true), false);
}

// The demo Waldorf school's default data, as the demo installation puts
// them in its inbox: its addresses (the school's own one of the current
// year among them, which its class window asks for) and last year's track.
TEST_F(StartupRepairsTest, DemoWaldorfDefaultDataGiveTheAddressesAndTheTrack)
{
    loadSchool(QStringLiteral("100007"));
    s.app.today = [] { return QDate(2023, 11, 2); };
    s.app.paths.DefaultDataDir = QFileInfo(s.path(QStringLiteral("x"))).absolutePath() + u'/';
    const QString file = s.app.paths.DefaultDataDir + u"LV100007.230";
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/sample/EINGANG/LV100007.230"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    testing_support::FakeShellWindows windows{s.app};
    transfer::defaults::DefaultDataCommand command{s.app, windows, nullptr, {true, false, true}, false};

    ASSERT_EQ(transfer::defaults::ReadDefaultData(command, QStringLiteral("LV100007"), QStringLiteral("23")), 1);

    EXPECT_EQ(survey(QStringLiteral("SELECT B02MERKMAL, B02ART FROM Satz02 WHERE zSNR = '100007' ORDER BY B02MERKMAL")),
              QStringLiteral("A|1;B|6"));
    EXPECT_EQ(survey(QStringLiteral("SELECT V51JG, V51SGL, V5193, V5193W FROM Satz51 WHERE zSNR = '100007'")),
              QStringLiteral("12|W01|7|4"));
    EXPECT_TRUE(transfer::VorgabeOk(s.app, QStringLiteral("Adressen")));
    EXPECT_TRUE(transfer::VorgabeOk(s.app, QStringLiteral("SCD012")));
}

}  // namespace

namespace {

// The addresses in the default data of the other demo schools: each file, as
// the demo installation puts it in the inbox, is of its own school, gives
// the addresses of its demo data as predefined ones of last year's default
// data, and opens the addresses form.
TEST_F(StartupRepairsTest, DemoAddressDefaultDataOfEveryOtherSchool)
{
    struct Case {
        const char* school;
        const char* addresses;  // key, street and house number, town, kind
    };
    const Case cases[] = {
        {"100001", "A|Schulstraße (Beispieldaten)|1|Düsseldorf|1"},
        {"100003", "A|Schulstraße (Beispieldaten)|3|Düsseldorf|1;B|Marktplatz (Beispieldaten)|1|Neuss|7"},
        {"100004", "A|Schulstraße (Beispieldaten)|4|Düsseldorf|1"},
        {"100006", "A|Schulstraße (Beispieldaten)|6|Düsseldorf|1"},
    };
    for (const Case& c : cases) {
        const QString school = QString::fromLatin1(c.school);
        SCOPED_TRACE(c.school);
        loadSchool(school);
        s.app.today = [] { return QDate(2023, 11, 2); };
        s.survey(QStringLiteral("DELETE FROM Satz02 WHERE zSNR = ?"), {school});
        s.admin(QStringLiteral("DELETE FROM Vorgabe WHERE zSNR = ?"), {school});
        s.app.paths.DefaultDataDir = QFileInfo(s.path(QStringLiteral("x"))).absolutePath() + u'/';
        const QString file = s.app.paths.DefaultDataDir + u"LV" + school + u".230";
        ASSERT_TRUE(QFile::copy(u":/sample/EINGANG/LV" + school + u".230", file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        testing_support::FakeShellWindows windows{s.app};
        transfer::defaults::DefaultDataCommand command{s.app, windows, nullptr, {true, false, false}, false};

        ASSERT_EQ(transfer::defaults::ReadDefaultData(command, u"LV" + school, QStringLiteral("23")), 1);

        EXPECT_EQ(survey(u"SELECT B02MERKMAL, B02STR, B02HNR, B02ORT, B02ART FROM Satz02 WHERE zSNR = '" + school
                         + u"' ORDER BY B02MERKMAL"),
                  QString::fromUtf8(c.addresses));
        EXPECT_EQ(survey(u"SELECT DISTINCT B02VOR, B02VORDAT FROM Satz02 WHERE zSNR = '" + school + u"'"),
                  QStringLiteral("1|2022"));
        EXPECT_TRUE(transfer::VorgabeOk(s.app, QStringLiteral("Adressen")));
    }
}

}  // namespace

namespace {

// The teachers and last year's tracks in the demo default data of those
// schools whose demo data hold any, read in full: each school gets back its
// own demo teachers with their detail rows, and its track as one of the
// default data; the teacher form's identities come from the same lines.
TEST_F(StartupRepairsTest, DemoDefaultDataGiveEachSchoolItsOwnTeachersAndTrack)
{
    struct Case {
        const char* school;
        const char* teachers;   // code, name, birth, sex, nationality, hours, detail rows
        const char* details;    // records 62 to 67, each table's rows
        const char* tracks;     // grade, section, focus, counts, from the default data
        const char* identities; // VorgabeLID rows
    };
    const Case cases[] = {
        {"100001",
         "BER|Berg (Beispieldaten)|14|03|1968|4||L|V|28;KLE|Klein (Beispieldaten)|02|11|1985|3|000|U|T|14;"
         "SON|Sonne (Beispieldaten)||07|1959|4||L|V|28",
         "BER|01;KLE|01;SON|01/BER|01;BER|02/BER|D;BER|ER;KLE|KR;KLE|M;SON|KR/BER|3|510/KLE|2|170/SON|2|370", "", "3"},
        {"100004", "", "/////", "10|S01|LE|8|4|1|1|-1", "0"},
        {"100006", "NOL|Nolte (Beispieldaten)|03|06|1971|3||L|V|25;PFE|Pfeil (Beispieldaten)|17|02|1983|4|000|U|T|12",
         "//NOL|D;NOL|M;PFE|E;PFE|KR///", "", "2"},
    };
    for (const Case& c : cases) {
        const QString school = QString::fromLatin1(c.school);
        SCOPED_TRACE(c.school);
        loadSchool(school);
        s.app.today = [] { return QDate(2023, 11, 2); };
        for (const char* table : {"Satz02", "Satz51", "Satz54", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67"})
            s.survey(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {school});
        s.admin(QStringLiteral("DELETE FROM Vorgabe WHERE zSNR = ?"), {school});
        s.app.paths.DefaultDataDir = QFileInfo(s.path(QStringLiteral("x"))).absolutePath() + u'/';
        const QString file = s.app.paths.DefaultDataDir + u"LV" + school + u".230";
        ASSERT_TRUE(QFile::copy(u":/sample/EINGANG/LV" + school + u".230", file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        testing_support::FakeShellWindows windows{s.app};
        transfer::defaults::DefaultDataCommand command{s.app, windows, nullptr, {true, true, true}, false};

        ASSERT_EQ(transfer::defaults::ReadDefaultData(command, u"LV" + school, QStringLiteral("23")), 1);

        EXPECT_EQ(survey(u"SELECT L61LEHK, L61LNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61PS FROM Satz61 "
                         u"WHERE zSNR = '" + school + u"' ORDER BY L61LEHK"),
                  QString::fromUtf8(c.teachers));
        EXPECT_EQ(survey(u"SELECT L62LEHK, L62LA FROM Satz62 WHERE zSNR = '" + school + u"' ORDER BY 1, 2") + u"/"
                      + survey(u"SELECT L63LEHK, L63FR FROM Satz63 WHERE zSNR = '" + school + u"' ORDER BY 1, 2") + u"/"
                      + survey(u"SELECT L64LEHK, L64LB FROM Satz64 WHERE zSNR = '" + school + u"' ORDER BY 1, 2") + u"/"
                      + survey(u"SELECT L65LEHK, L65ES, L65EG FROM Satz65 WHERE zSNR = '" + school + u"'") + u"/"
                      + survey(u"SELECT L66LEHK, L66VSTD, L66VG FROM Satz66 WHERE zSNR = '" + school + u"'") + u"/"
                      + survey(u"SELECT L67LEHK, L67WSTD, L67WG FROM Satz67 WHERE zSNR = '" + school + u"'"),
                  QString::fromUtf8(c.details))
            << "the detail rows differ from the school's demo data";
        EXPECT_EQ(survey(u"SELECT V51JG, V51SGL, V51FSP, V5193, V5193W, V5194, V5194W, V51VORGABE FROM Satz51 WHERE zSNR = '"
                         + school + u"' ORDER BY V51SatzID"),
                  QString::fromUtf8(c.tracks));
        EXPECT_EQ(admin(u"SELECT Count(*) FROM VorgabeLID WHERE zSNR = '" + school + u"'"), QString::fromUtf8(c.identities));
    }
}

}  // namespace
