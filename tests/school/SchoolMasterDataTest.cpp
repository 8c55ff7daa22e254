/*
 * Checks how loading a school's master data turns database rows into a completed Satz01 row, the
 * school context in the app and messages to the user. The database tests build an installed
 * school, change rows through its survey, directory and key-table statements, run the load and
 * compare those results. The context and the databases live as long as the test's InstalledSchool,
 * so an earlier load shapes what a later one finds, and the order of statements matters. Several
 * tests load once first, because that load creates the Satz01 row their UPDATE needs. The later
 * tests also call the smaller look-ups directly, partly on context fields set by hand.
 */
#include "school/SchoolMasterData.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/ValueText.h"

#include <gtest/gtest.h>

using namespace core;
using namespace school;
using testing_support::InstalledSchool;
using testing_support::text;
using platform::ui::Icon;

namespace {

// The column name is joined into the statement because a placeholder can stand for a value but not
// for a column. The school number is bound from the context, so the result follows the school
// logged in at the moment of the call.
QVariant satz01(InstalledSchool& t, const QString& column)
{
    return t.surveyValue(u"SELECT " + column + u" FROM Satz01 WHERE zSNR = ?", {t.app.school.CurrentSchoolNumber});
}

// A sample school has one kind, so comparing all five context flags with it proves that the right
// flag is set and also that the other four are clear.
enum class Kind { General, SpecialNeeds, AdultEducation, Waldorf, Vocational };

// Holds both the school to log in with and what the load must produce for it. The form is two
// characters wide, so one-letter forms carry a trailing blank, as in "G ", and the comparisons are
// exact.
struct SampleSchool {
    const char* number;
    const char* form;
    Kind kind;
    const char* formNumber;
    const char* formName;
    const char* ownership;
    const char* structure;     // SchoolStructureCode
    // Counts without the empty entry 0 of the context's list: school 100003 has a count of 1 while
    // its list holds an empty string and "A05".
    int attachedStructures;
};

// The demo schools of a fresh installation, one of every kind.
const SampleSchool kSampleSchools[] = {
    {"100001", "G ", Kind::General, "02", "Grundschule", "1", "", 0},
    {"100002", "GY", Kind::General, "20", "Gymnasium", "1", "", 1},
    {"100003", "GE", Kind::General, "15", "Gesamtschule", "1", "", 1},
    {"100004", "S ", Kind::SpecialNeeds, "08", "Förderschule im Bereich G/H", "1", "", 2},
    {"100005", "BK", Kind::Vocational, "30", "Berufskolleg", "1", "", 0},
    {"100006", "WB", Kind::AdultEducation, "25", "Weiterbildungskolleg", "1", "W", 2},
    {"100007", "FW", Kind::Waldorf, "17", "Freie Waldorfschule", "2", "", 0},
};

// All seven schools run through one installation, so the context of one school is still there when
// the next is loaded. Going from 100003 to 100004, for instance, the load must clear
// IsGeneralSchool as well as set IsSpecialNeedsSchool.
TEST(SchoolMasterDataTest, DemoSchoolsOfEveryKindGetTheirRowAndContext)
{
    InstalledSchool t;
    for (const SampleSchool& s : kSampleSchools) {
        SCOPED_TRACE(s.number);
        t.logIn(QString::fromLatin1(s.number));
        t.ui.messages.clear();
        // Starts as true, the opposite of the expected value, so that the false checked at the end
        // can only come from the callback. The counter beside it proves that one load reports the
        // model exactly once.
        bool tick = true;
        int ticks = 0;
        t.app.setMinuteModelTick = [&](bool on) {
            tick = on;
            ++ticks;
        };

        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_TRUE(t.ui.messages.isEmpty());
        const SchoolContext& school = t.app.school;

        // The row was made from the directory and completed.
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01SFKZ"))), QLatin1String(s.form));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01SFN"))), QLatin1String(s.formNumber));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01RS"))), QStringLiteral("051110"));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01MODEL"))), QStringLiteral("45"));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01STAT"))), QLatin1String(s.ownership));

        EXPECT_EQ(school.SchoolForm, QLatin1String(s.form));
        EXPECT_EQ(school.IsGeneralSchool, s.kind == Kind::General);
        EXPECT_EQ(school.IsSpecialNeedsSchool, s.kind == Kind::SpecialNeeds);
        EXPECT_EQ(school.IsAdultEducationCollege, s.kind == Kind::AdultEducation);
        EXPECT_EQ(school.IsWaldorfSchool, s.kind == Kind::Waldorf);
        EXPECT_EQ(school.IsVocationalCollege, s.kind == Kind::Vocational);
        EXPECT_EQ(school.SchoolFormNumber, QLatin1String(s.formNumber));
        EXPECT_EQ(school.SchoolFormName, QString::fromUtf8(s.formName));
        EXPECT_EQ(school.SchoolOwnershipCode, QLatin1String(s.ownership));
        // Ownership "1" means public and "2" private. Of the samples only the Waldorf school
        // 100007 has "2", so it is the one that exercises the private branch here.
        EXPECT_EQ(school.IsPublicSchool, QLatin1String(s.ownership) == u"1");
        EXPECT_EQ(school.IsPrivateSchool, QLatin1String(s.ownership) == u"2");
        EXPECT_EQ(school.SchoolStructureCode, QLatin1String(s.structure));
        EXPECT_EQ(school.AttachedStructureCount, s.attachedStructures);
        EXPECT_TRUE(school.PresetDataExpected);
        EXPECT_FALSE(school.SchoolIsClosing);
        EXPECT_FALSE(school.IsCompoundSchool);
        EXPECT_TRUE(school.IsBuenGy);
        EXPECT_EQ(school.MinutesPerUnit, 45);
        EXPECT_EQ(school.UnitsPerLessonHour, 1);
        EXPECT_FALSE(t.app.options.MinuteModel);
        EXPECT_EQ(ticks, 1);
        EXPECT_FALSE(tick);
    }
}

// Operating states 9 and 0 close the school without any date, while state 4 does so only if its
// date lies in the window. State 3 is the one case in which no preset data is expected.
TEST(SchoolMasterDataTest, OperatingStateSetsPresetDataAndClosing)
{
    struct Case {
        // A QVariant, because Null and 0 are different states: 0 marks the school as closing, Null
        // does not.
        QVariant state;
        const char* date;
        bool presetData;
        bool closing;
    };
    // The closing window of the survey year 2023 runs from 1.8.2022 to 31.7.2023.
    const Case cases[] = {
        {1, "19700801", true, false}, {9, "", true, true},         {0, "", true, true},
        {3, "", false, false},        {4, "20220801", true, true}, {4, "20230731", true, true},
        {4, "20230801", true, false}, {4, "20220731", true, false}, {QVariant(), "", true, false},
    };
    InstalledSchool t(QStringLiteral("100002"));
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.state).toStdString() + " " + c.date);
        t.directory(QStringLiteral("UPDATE DBS SET SchBetrSchl = ?, SchBetrSchlDatum = ? WHERE Schulnr = '100002'"),
                    {c.state, QLatin1String(c.date)});
        t.app.school.SchoolIsClosing = false;  // as at program start: a load only ever sets it
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_EQ(t.app.school.PresetDataExpected, c.presetData);
        EXPECT_EQ(t.app.school.SchoolIsClosing, c.closing);
    }
    // A later load of a school that is not closing leaves the flag set.
    t.directory(QStringLiteral("UPDATE DBS SET SchBetrSchl = 9 WHERE Schulnr = '100002'"));
    // The last case of the loop, a Null state, left the flag false, so it is this load with state
    // 9 that sets it. State 1 afterwards gave false in the first case, where the flag had been
    // reset by hand, but does not clear it here.
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    t.directory(QStringLiteral("UPDATE DBS SET SchBetrSchl = 1 WHERE Schulnr = '100002'"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_TRUE(t.app.school.SchoolIsClosing);
}

// Two models are valid: "45" gives 45 minutes per unit and 1 unit per lesson hour, "1" gives 1
// minute and 45 units, so the product stays 45. Other content such as "60" or "ab" is replaced by
// "45" with a message, whereas blanks and Null count as not filled in and are replaced silently.
TEST(SchoolMasterDataTest, HourModelIsCorrectedToLessonHours)
{
    struct Case {
        QVariant stored;
        bool message;
        const char* storedAfter;
        int minutes;
        int unitsPerHour;
    };
    const Case cases[] = {
        {QStringLiteral("60"), true, "45", 45, 1},   {QStringLiteral("ab"), true, "45", 45, 1},
        {QStringLiteral("1"), false, "1", 1, 45},    {QStringLiteral("45"), false, "45", 45, 1},
        {QStringLiteral("  "), false, "45", 45, 1},  {QVariant(), false, "45", 45, 1},
    };
    InstalledSchool t(QStringLiteral("100002"));
    // Creates the Satz01 row. Without it the UPDATE in the loop would match no row, and the stored
    // values under test would never reach the load.
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    QList<bool> ticks;
    t.app.setMinuteModelTick = [&](bool on) { ticks.append(on); };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.stored).toStdString());
        t.ui.messages.clear();
        ticks.clear();
        t.survey(QStringLiteral("UPDATE Satz01 SET B01MODEL = ? WHERE zSNR = '100002'"), {c.stored});
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01MODEL"))), QLatin1String(c.storedAfter));
        EXPECT_EQ(t.app.school.MinutesPerUnit, c.minutes);
        EXPECT_EQ(t.app.school.UnitsPerLessonHour, c.unitsPerHour);
        EXPECT_EQ(t.app.options.MinuteModel, c.minutes == 1);
        // Comparing the whole list demands a single call with the final model. A load that first
        // reported the wrong stored value and then the corrected one would fail here.
        EXPECT_EQ(ticks, QList<bool>{c.minutes == 1});
        // An ASSERT, because the checks below read the last message and need one to exist.
        ASSERT_EQ(t.ui.messages.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wert für Stunden- / Minutenmodell falsch, bitte prüfen!\r\n"
                                                              "Wert wird auf Stundenmodell gesetzt."));
            EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
            EXPECT_EQ(t.ui.lastMessage().icon, Icon::Critical);
        }
    }
}

// A number of five digits makes the load reset the context and return true without using the
// school's row. The row inserted here says 'GY', which would make the school a general one, yet
// the flag stays false and B01MODEL stays Null.
TEST(SchoolMasterDataTest, ShortSchoolNumberOnlyResets)
{
    InstalledSchool t(QStringLiteral("12345"));
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01STAT) VALUES ('12345', 'GY', '1')"));
    // These values differ from the reset state on purpose; with the defaults in place the test
    // could not tell a reset from a load that did nothing.
    t.app.school.SchoolForm = QStringLiteral("BK");
    t.app.school.IsCompoundSchool = true;
    t.app.school.SchoolOwnershipCode = QStringLiteral("2");

    EXPECT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_EQ(t.app.school.SchoolForm, QStringLiteral("  "));
    EXPECT_FALSE(t.app.school.IsCompoundSchool);
    EXPECT_TRUE(t.app.school.SchoolOwnershipCode.isEmpty());
    EXPECT_FALSE(t.app.school.IsGeneralSchool);
    EXPECT_TRUE(satz01(t, QStringLiteral("B01MODEL")).isNull());
}

// A full-length number that the directory does not know is not an error: the load returns true
// without a message, creates no Satz01 row and leaves the form at its reset value of two blanks.
TEST(SchoolMasterDataTest, SchoolUnknownToTheDirectoryLoadsNothing)
{
    InstalledSchool t(QStringLiteral("199999"));
    EXPECT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), QStringLiteral("199999")), 0);
    EXPECT_EQ(t.app.school.SchoolForm, QStringLiteral("  "));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// A row without a school form gives a warning and a false result, but the load does not break off
// at that point. Callers therefore find the context partly refreshed after this failure.
TEST(SchoolMasterDataTest, MissingSchoolFormStopsTheCompletionButNotTheContext)
{
    InstalledSchool t(QStringLiteral("100003"));
    // The row exists before the load and has no B01SFKZ, and the load does not fill the form in
    // from the directory. The 'alt' in B01RS is a marker: a completed row would hold the
    // directory's value instead, as the demo schools show.
    t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01RS) VALUES ('100003', 'alt')"));
    t.directory(QStringLiteral("UPDATE DBS SET BuenGY = '0' WHERE Schulnr = '100003'"));
    // Set against the directory's '0', so that the false expected below proves the flag was read
    // in spite of the missing form.
    t.app.school.IsBuenGy = true;

    EXPECT_FALSE(LoadSchoolMasterData(t.app));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Keine Schulform vorhanden"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Bitte beachten"));
    EXPECT_EQ(t.ui.lastMessage().icon, Icon::Warning);
    // The row is not completed ...
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01RS"))), QStringLiteral("alt"));
    EXPECT_TRUE(satz01(t, QStringLiteral("B01MODEL")).isNull());
    // ... while the attached structures and the directory flags are read.
    EXPECT_EQ(t.app.school.AttachedStructureCount, 1);
    EXPECT_EQ(t.app.school.AttachedStructures, (QStringList{QString(), QStringLiteral("A05")}));
    EXPECT_FALSE(t.app.school.IsBuenGy);
}

// A form the load does not recognise changes none of the five kind flags, so they keep the state
// of the load before. Here that is the general school set by the first load with GY.
TEST(SchoolMasterDataTest, UnknownSchoolFormLeavesTheKindFlags)
{
    InstalledSchool t(QStringLiteral("100002"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    ASSERT_TRUE(t.app.school.IsGeneralSchool);
    for (const char* form : {"XY", "B"}) {
        t.survey(QStringLiteral("UPDATE Satz01 SET B01SFKZ = ? WHERE zSNR = '100002'"), {QLatin1String(form)});
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_TRUE(t.app.school.IsGeneralSchool) << form;
        EXPECT_FALSE(t.app.school.IsVocationalCollege || t.app.school.IsAdultEducationCollege
                     || t.app.school.IsSpecialNeedsSchool || t.app.school.IsWaldorfSchool);
    }
    // The form of the existing row wins over the directory's GY, and the context pads it to two
    // characters, so the stored "B" becomes "B ".
    EXPECT_EQ(t.app.school.SchoolForm, QStringLiteral("B "));
}

// What makes a compound school depends on the form. In these cases G counts with an attached row
// or with Verbund 1, GY counts with Verbund 2 but not through an attached row, and V does not
// count even with both.
TEST(SchoolMasterDataTest, CompoundSchools)
{
    struct Case {
        const char* number;
        const char* form;  // B01SFKZ
        int compound;      // Verbund
        bool attachedRow;  // a WeitereSF row of the school
        bool expected;
    };
    const Case cases[] = {
        {"100001", "G", 0, true, true},   {"100001", "G", 0, false, false}, {"100001", "G", 1, false, true},
        {"100002", "GY", 2, false, true}, {"100002", "GY", 0, true, false}, {"100002", "GY", 3, false, false},
        {"100001", "V", 1, true, false},
    };
    InstalledSchool t;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.compound) + (c.attachedRow ? " attached" : ""));
        t.logIn(QLatin1String(c.number));
        // Clears the sample data first. School 100002 comes with an attached structure, which
        // would spoil its cases without one, and a Satz01 row left from an earlier case would keep
        // its old form.
        t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = ?"), {QLatin1String(c.number)});
        t.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = ?"), {QLatin1String(c.number)});
        t.directory(QStringLiteral("UPDATE DBS SET Verbund = ? WHERE Schulnr = ?"), {c.compound, QLatin1String(c.number)});
        if (c.attachedRow)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL) VALUES (?, 'H')"), {QLatin1String(c.number)});
        // Inserting the row by hand fixes the form under test, since the load keeps the form of a
        // row it finds. This is how 100001, a G school in the directory, can be tested as V.
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ) VALUES (?, ?)"),
                 {QLatin1String(c.number), QLatin1String(c.form)});
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_EQ(t.app.school.IsCompoundSchool, c.expected);
    }
}

// The same stored flag can mean different things by form: "1" in B01GTS does not make the
// vocational college 100005 an all-day school, and a set B01JVA does not make 100002 a prison
// school. B01OGTS has no such limit in these cases and yields an open all-day school for all of
// them.
TEST(SchoolMasterDataTest, RowFlagsAllDayPrisonAndOwnership)
{
    struct Case {
        const char* number;
        const char* allDay;  // B01GTS
        bool prison;         // B01JVA
        bool allDaySchool;
        bool prisonSchool;
    };
    const Case cases[] = {
        {"100005", "1", true, false, true},   // vocational colleges have no all-day status
        {"100002", " 2 ", true, true, false}, // only vocational colleges have prison schools
        {"100002", "4", false, false, false},
        {"100006", "3", false, false, false},
    };
    InstalledSchool t;
    // A file from elsewhere may hold the flag with blanks around it; the
    // field is widened here, since a statement cannot write more than it holds.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz01"), QStringLiteral("B01GTS"),
                                              platform::db::FieldType::Text, 3).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        t.logIn(QLatin1String(c.number));
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        // Ownership and school kind are emptied after the first load had filled the row, so that
        // the second load has to fall back on the directory.
        t.survey(QStringLiteral("UPDATE Satz01 SET B01GTS = ?, B01JVA = ?, B01OGTS = '1', B01STAT = Null, "
                                "B01Schulart = Null WHERE zSNR = ?"),
                 {QLatin1String(c.allDay), c.prison, QLatin1String(c.number)});
        // The blank in ' 3' checks that the all-day operation type is recognised with a space
        // before it. Schulart is Null here as well as in the row, so there is no source left for
        // the school kind and its code must end up empty.
        t.directory(QStringLiteral("UPDATE DBS SET OeffPri = '2', Schulart = Null, Ganztagsbetrieb = ' 3' WHERE Schulnr = ?"),
                    {QLatin1String(c.number)});
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_EQ(t.app.school.IsAllDaySchool, c.allDaySchool);
        EXPECT_EQ(t.app.school.IsPrisonSchool, c.prisonSchool);
        EXPECT_TRUE(t.app.school.IsOpenAllDaySchool);
        EXPECT_TRUE(t.app.school.HasAllDayOperationType3);
        // Ownership and school kind come from the directory while the row has none.
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01STAT"))), QStringLiteral("2"));
        EXPECT_TRUE(t.app.school.IsPrivateSchool);
        EXPECT_FALSE(t.app.school.IsPublicSchool);
        EXPECT_TRUE(satz01(t, QStringLiteral("B01Schulart")).isNull());
        EXPECT_TRUE(t.app.school.SchoolKindCode.isEmpty());
    }
}

// The row and the context can differ. For 100006 with Schulart "W" the context takes "W" while the
// row keeps "alt"; for 100002 both take the directory's "G9". The focus "LE" reaches the row of
// 100002 but not that of the vocational college, whose directory entry holds it too.
TEST(SchoolMasterDataTest, StructureAndFocusCodes)
{
    struct Case {
        const char* number;
        const char* structureInDirectory;  // Schulgliederung
        const char* kindInDirectory;       // Schulart
        const char* focusInDirectory;      // FSP
        const char* storedStructure;       // B01SGL before
        const char* structureAfter;        // B01SGL after
        const char* structureCode;
        const char* focusAfter;            // B01FSP after
    };
    const Case cases[] = {
        // An adult-education college takes its school kind, its row keeps B01SGL ...
        {"100006", "X", "W", "", "alt", "alt", "W", "<Null>"},
        // ... and without a school kind loses it.
        {"100006", "X", "", "", "alt", "<Null>", "", "<Null>"},
        {"100002", "G9", "A", "LE", "alt", "G9", "G9", "LE"},
        {"100002", "", "A", "", "alt", "<Null>", "", "<Null>"},
        // Vocational colleges keep a stored structure and take one only while none is stored.
        {"100005", "B1", "B", "LE", "alt", "alt", "alt", "<Null>"},
        {"100005", "B1", "B", "LE", "", "B1", "B1", "<Null>"},
        {"100005", "", "B", "LE", "", "<Null>", "", "<Null>"},
    };
    InstalledSchool t;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.structureInDirectory + "/" + c.kindInDirectory);
        t.logIn(QLatin1String(c.number));
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        // The table writes Null as an empty string, and this turns it back into a real Null for
        // the statements. On the expected side Null in a row reads "<Null>", while an empty code
        // in the context is plain "".
        auto orNull = [](const char* v) { return *v ? QVariant(QLatin1String(v)) : QVariant(); };
        t.directory(QStringLiteral("UPDATE DBS SET Schulgliederung = ?, Schulart = ?, FSP = ? WHERE Schulnr = ?"),
                    {orNull(c.structureInDirectory), orNull(c.kindInDirectory), orNull(c.focusInDirectory),
                     QLatin1String(c.number)});
        // B01FSP is emptied so that a focus found afterwards must come from the second load and
        // not from the first.
        t.survey(QStringLiteral("UPDATE Satz01 SET B01SGL = ?, B01FSP = Null WHERE zSNR = ?"),
                 {orNull(c.storedStructure), QLatin1String(c.number)});
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01SGL"))), QLatin1String(c.structureAfter));
        EXPECT_EQ(t.app.school.SchoolStructureCode, QLatin1String(c.structureCode));
        EXPECT_EQ(text(satz01(t, QStringLiteral("B01FSP"))), QLatin1String(c.focusAfter));
    }
}

// Northing and easting come from the key table by municipality. The stored northing 5678901 has
// seven digits and becomes 5678 in the context after a load; the easting 2345 has only four, so
// load and update agree on it.
TEST(SchoolMasterDataTest, CoordinatesInTheLoadAndInTheUpdate)
{
    InstalledSchool t(QStringLiteral("100001"));
    t.keyTables(QStringLiteral("DELETE * FROM Gauss_Krüger WHERE GemKZ = '05051110'"));  // the sample's coordinates
    // The key is the school's B01RS value "051110" with "05" put in front, which gives "05051110".
    t.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05051110', 5678901, 2345)"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    // The load keeps the first four digits for the checks, the update the
    // whole value; the school's row keeps the whole coordinate either way:
    // the load after every reading must not cut what the row holds.
    EXPECT_EQ(t.app.school.SchoolNorthing, 5678);
    EXPECT_EQ(t.app.school.SchoolEasting, 2345);
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01KoHo"))), QStringLiteral("5678901"));
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01KoRe"))), QStringLiteral("2345"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01KoHo"))), QStringLiteral("5678901"));

    ASSERT_TRUE(UpdateSchoolCoordinates(t.app).ok());
    EXPECT_EQ(t.app.school.SchoolNorthing, 5678901);
    EXPECT_EQ(t.app.school.SchoolEasting, 2345);
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01KoHo"))), QStringLiteral("5678901"));

    // Without coordinates of the municipality the load keeps its values, the
    // update writes 0.
    t.keyTables(QStringLiteral("DELETE * FROM Gauss_Krüger"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    // The context still holds the whole value from the update, neither reset nor cut to 5678,
    // because the load found no coordinates to replace it with.
    EXPECT_EQ(t.app.school.SchoolNorthing, 5678901);
    // A missing municipality is not a failure for the update: it reports success and overwrites
    // both the context and the row with 0, so earlier coordinates are lost.
    ASSERT_TRUE(UpdateSchoolCoordinates(t.app).ok());
    EXPECT_EQ(t.app.school.SchoolNorthing, 0);
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01KoRe"))), QStringLiteral("0"));
}

TEST(SchoolMasterDataTest, DirectoryValuesOfGeneralSchools)
{
    InstalledSchool t(QStringLiteral("100002"));
    t.keyTables(QStringLiteral("INSERT INTO SchulnummernG8 (Schulnummer, Schulform) VALUES ('100002', 'G9')"));
    t.directory(QStringLiteral("UPDATE DBS SET Internat = '2' WHERE Schulnr = '100002'"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_EQ(t.app.school.G8ListSchoolForm, QStringLiteral("G9"));
    EXPECT_EQ(t.app.school.BoardingCode, QStringLiteral("2"));

    // An empty boarding code keeps the one of the earlier load.
    t.directory(QStringLiteral("UPDATE DBS SET Internat = Null WHERE Schulnr = '100002'"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_EQ(t.app.school.BoardingCode, QStringLiteral("2"));
}

// Dropping WeitereSF makes the reading of the attached structures fail. The form and the hour
// model are already in place by then, which shows that the row is completed before that step and
// that nothing is rolled back.
TEST(SchoolMasterDataTest, FailureEndsTheLoadWithItsMessage)
{
    InstalledSchool t(QStringLiteral("100002"));
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb->dropTable(QStringLiteral("WeitereSF")).ok());
    EXPECT_FALSE(LoadSchoolMasterData(t.app));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    // Only the start is compared, because the text after "Fehler = " describes the particular
    // failure.
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Ermitteln der Schuldaten\r\nFehler = ")))
        << t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(t.ui.lastMessage().icon, Icon::Critical);
    // What was set before the failure stays set.
    EXPECT_EQ(t.app.school.SchoolForm, QStringLiteral("GY"));
    EXPECT_EQ(text(satz01(t, QStringLiteral("B01MODEL"))), QStringLiteral("45"));
}

// The number must match in full. "2" is not padded to "02" and finds nothing, and an unknown or
// empty number gives an empty name rather than an error.
TEST(SchoolMasterDataTest, SchoolFormNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"02", "Grundschule"}, {"06", "nicht umorganisierte Volkschule"}, {"18", "Morvaniaschule"},
        {"19", "Freie Waldorfschule"}, {"83", "Klinikschule"}, {"88", "Förderschule im Bereich Berufskolleg"},
        {"99", ""}, {"2", ""}, {"", ""},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(SchoolFormNameOf(QLatin1String(number)), QString::fromUtf8(name)) << number;
}

TEST(SchoolMasterDataTest, FocusAndStructureMembership)
{
    InstalledSchool t(QStringLiteral("100003"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    // Replaces the attached forms after the load, since a load before the checks would fill them
    // anew. The count is set along with the list so that the two agree.
    t.app.school.AttachedSchoolForms = {{QStringLiteral("A05"), QStringLiteral("12")}};
    t.app.school.AttachedSchoolFormCount = 1;
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81FSP, K81SGL) VALUES ('100003', 'LE', 'B07')"));
    // This row belongs to another school; its focus 'ES' and structure 'C01' must not be found for
    // 100003.
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81FSP, K81SGL) VALUES ('100002', 'ES', 'C01')"));

    // The focus is compared trimmed with the attached forms, untrimmed with the classes.
    EXPECT_TRUE(IsFspOfSchool(t.app, QStringLiteral(" 12")));
    EXPECT_TRUE(IsFspOfSchool(t.app, QStringLiteral("LE")));
    EXPECT_FALSE(IsFspOfSchool(t.app, QStringLiteral(" LE")));
    EXPECT_FALSE(IsFspOfSchool(t.app, QStringLiteral("ES")));

    // The structures hold an empty entry 0.
    EXPECT_TRUE(IsSglOfSchool(t.app, QStringLiteral("A05")));
    // A caller passing an empty structure therefore gets true, as the empty string equals entry 0.
    // Unlike the focus, a structure is not trimmed, so "A05 " with its trailing blank is not
    // found.
    EXPECT_TRUE(IsSglOfSchool(t.app, QString()));
    EXPECT_TRUE(IsSglOfSchool(t.app, QStringLiteral("B07")));
    EXPECT_FALSE(IsSglOfSchool(t.app, QStringLiteral("C01")));
    EXPECT_FALSE(IsSglOfSchool(t.app, QStringLiteral("A05 ")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The look-ups of the school's master data take their values bound: a value
// holding an apostrophe finds its own row, not one that differs only by it.
TEST(SchoolMasterDataTest, LookUpsBindTheirValues)
{
    // The condition and its value travel separately: the text holds just a placeholder, and
    // "05'110" with "05" in front becomes the bound value "0505'110". An apostrophe thus cannot
    // end a literal inside the statement.
    const core::BoundCriteria place = MunicipalityCriteria(QStringLiteral("05'110"));
    EXPECT_EQ(place.criteria, QStringLiteral("GemKZ = ?"));
    EXPECT_EQ(place.values, QVariantList{QStringLiteral("0505'110")});

    InstalledSchool t(QStringLiteral("100003"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    // In a literal the apostrophe is doubled, so this row holds 0505'110. The next row differs
    // from it only by the missing apostrophe and has other coordinates, so a mix-up would show as
    // 5222222.
    t.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('0505''110', 5111111, 2111)"));
    t.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('0505110', 5222222, 2222)"));
    EXPECT_EQ(text(MunicipalityCoordinate(t.app, QStringLiteral("Hochwert"), QStringLiteral("05'110"))),
              QStringLiteral("5111111"));
    EXPECT_EQ(text(MunicipalityCoordinate(t.app, QStringLiteral("Rechtswert"), QStringLiteral("05'110"))),
              QStringLiteral("2111"));
    // "05'11" is the beginning of a stored key but not a whole one, so nothing matches and the
    // result reads as empty text.
    EXPECT_EQ(text(MunicipalityCoordinate(t.app, QStringLiteral("Hochwert"), QStringLiteral("05'11"))), QString());

    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81FSP, K81SGL) VALUES ('100003', 'L''', 'X''9')"));
    EXPECT_TRUE(IsFspOfSchool(t.app, QStringLiteral("L'")));
    EXPECT_FALSE(IsFspOfSchool(t.app, QStringLiteral("L")));
    EXPECT_TRUE(IsSglOfSchool(t.app, QStringLiteral("X'9")));
    EXPECT_FALSE(IsSglOfSchool(t.app, QStringLiteral("X9")));

    // The school's own number is bound as well.
    t.keyTables(QStringLiteral("INSERT INTO SchulnummernG8 (Schulnummer, Schulform) VALUES ('10''003', 'G8')"));
    t.keyTables(QStringLiteral("INSERT INTO SchulnummernG8 (Schulnummer, Schulform) VALUES ('100003', 'G9')"));
    EXPECT_EQ(G8ListSchoolFormOf(t.app), QStringLiteral("G9"));
    // Changes the number without a load. The look-ups below read it from the context when they are
    // called, so they switch to the other school at once.
    t.app.school.CurrentSchoolNumber = QStringLiteral("10'003");
    EXPECT_EQ(G8ListSchoolFormOf(t.app), QStringLiteral("G8"));
    EXPECT_FALSE(SchoolHasSurveyData(t.app));
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES ('10''003', '0001')"));
    EXPECT_TRUE(SchoolHasSurveyData(t.app));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Survey data counts only under the school's own number, so the Satz71 row of 100002 does not make
// 100001 a school with data. The second half covers LoadMinuteModel, which refreshes the model and
// the tick from the row without a full load.
TEST(SchoolMasterDataTest, SurveyDataAndMinuteModelOfTheRow)
{
    InstalledSchool t(QStringLiteral("100001"));
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES ('100002', '0001')"));
    EXPECT_FALSE(SchoolHasSurveyData(t.app));
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES ('100001', '0001')"));
    EXPECT_TRUE(SchoolHasSurveyData(t.app));

    bool tick = false;
    t.app.setMinuteModelTick = [&](bool on) { tick = on; };
    t.survey(QStringLiteral("UPDATE Satz01 SET B01MODEL = '1' WHERE zSNR = '100001'"));
    ASSERT_TRUE(LoadMinuteModel(t.app).ok());
    EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 45);
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_TRUE(tick);

    // Unlike the load it corrects nothing and says nothing.
    t.survey(QStringLiteral("UPDATE Satz01 SET B01MODEL = Null WHERE zSNR = '100001'"));
    // Null is taken as lesson hours, 45 minutes and 1 unit, and the call succeeds. The row stays
    // Null, whereas the full load would have written "45" into it.
    ASSERT_TRUE(LoadMinuteModel(t.app).ok());
    EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 1);
    EXPECT_FALSE(tick);
    EXPECT_TRUE(satz01(t, QStringLiteral("B01MODEL")).isNull());
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // A record that cannot be read is an error, and the model in use stays:
    // the minute model is not taken for lesson hours.
    t.survey(QStringLiteral("UPDATE Satz01 SET B01MODEL = '1' WHERE zSNR = '100001'"));
    // Puts the minute model in use before reads are made to fail. Had lesson hours been active, a
    // wrong fallback to 45 would look the same as keeping the old state.
    ASSERT_TRUE(LoadMinuteModel(t.app).ok());
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"));
    EXPECT_FALSE(LoadMinuteModel(t.app).ok());
    EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 45);
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_TRUE(tick);
}

}  // namespace
