/*
 * Runs the build of a school's class records from staged pupil rows and compares outcome, tables,
 * message boxes and status line with what is expected. Rows are staged in SIM, the build is
 * called, and Satz81 with its dependent tables is read back as joined text, so that one list
 * comparison covers many columns. The class records lie in the survey database, the findings and
 * the record of the rise in the admin database, and a failed run has to leave both as they were.
 * Failures are forced by write faults or an open recordset; the answers to the questions they
 * raise must be queued before the build is called.
 */
#include "imports/ClassBuilder.h"
#include "imports/ImportChain.h"
#include "imports/StagingLoaders.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/LargePupilFile.h"

#include <QSet>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using imports::ClassBuildOutcome;
using testing_support::InstalledSchool;
using imports_testing::kComprehensive;
using imports_testing::kOther;
using imports_testing::column;

namespace {

// gtest constructs the fixture anew for each test, so rows, messages and queued answers build up
// only within one test. Tests that loop over a table of cases create a further InstalledSchool in
// each pass and leave the member t alone, because a case must not see what the one before it
// wrote.
class ClassBuilderTest : public ::testing::Test {
protected:
    ClassBuilderTest() : t(kComprehensive) {}

    // One SIM row; Status 2 unless the row says otherwise.
    void stage(const QVariantMap& row) { imports_testing::StageSimRow(t, row, {{QStringLiteral("Status"), 2}}); }
    // The map is taken by value and completed here, so the two arguments win over a Klasse or
    // AktJahrgang given in it. A Status in the map passes through to stage and replaces the
    // default 2, which is how a row not ready for building is made.
    void stageClass(const char* klasse, const char* grade, QVariantMap more = {})
    {
        more.insert(QStringLiteral("Klasse"), QString::fromUtf8(klasse));
        more.insert(QStringLiteral("AktJahrgang"), QString::fromUtf8(grade));
        stage(more);
    }

    // The school's classes as "K81KLAK|K81JG|K81P|K81TK|K81JGT|K81LEHK|K81RPG|K81ADKZ".
    QStringList classes(const QString& school = kComprehensive)
    {
        // The & operator joins Null as empty text, so a Null column and an empty one look the same
        // in these strings; where the difference matters a test has to ask with Nz. Sorting by
        // K81TK after the key puts the part classes of one class in a fixed order.
        return column(*t.app.db.SurveyDb,
                      QStringLiteral("SELECT K81KLAK & '|' & K81JG & '|' & K81P & '|' & K81TK & '|' & K81JGT & '|' & "
                                     "K81LEHK & '|' & K81RPG & '|' & K81ADKZ FROM Satz81 WHERE zSNR = ? "
                                     "ORDER BY K81KLAK, K81TK"),
                      {school});
    }
    // Every row the run may touch, ids included, to compare states.
    QStringList everything()
    {
        QStringList out;
        platform::db::Database& survey = *t.app.db.SurveyDb;
        // K81SatzID is part of the text, so a rebuild that writes equal classes under other ids
        // counts as a change.
        out << column(survey, QStringLiteral("SELECT zSNR & '|' & K81SatzID & '|' & K81KLAK & '|' & K81TK & '|' & "
                                             "K81JGT & '|' & K81LEHK & '|' & geprüft FROM Satz81 ORDER BY K81SatzID"));
        // One entry per table, this school's row count before the other school's, in the form
        // Satz82:3/5. Counts show rows added or lost but not a changed value; values are compared
        // only for the tables read column by column.
        for (const char* table : {"Satz82", "Satz83", "Satz87", "Satz94", "Satz95", "Satz98", "Satz84"})
            out << QString::fromUtf8(table) + u':'
                       + QString::number(t.surveyCount(QString::fromUtf8(table), kComprehensive)) + u'/'
                       + QString::number(t.surveyCount(QString::fromUtf8(table), kOther));
        out << column(survey, QStringLiteral("SELECT X98Satz81ID & '|' & X98KLAKX FROM Satz98 WHERE zSNR = ? "
                                             "ORDER BY X98KLAKX"),
                      {kComprehensive});
        out << column(*t.app.db.AdminDb,
                      QStringLiteral("SELECT zSNR & '|' & Beleg FROM PlausiTabelle ORDER BY zSNR, Beleg"));
        // The prefix keeps this count apart from the table entries when a failed comparison prints
        // the list.
        out << u"raised:"_s + QString::number(t.adminCount(QStringLiteral("SELECT * FROM ProtokollJahrgängeErhöht")));
        return out;
    }

    // Findings of the class data and its sheets and of another form, for
    // this school and another; the record of a rise of the school years.
    void storeFindingsAndRise()
    {
        // A build is expected to clear 8, 16, 19, 20 and 21 of this school. The row with 3 and the
        // other school's 8 are the controls: a delete without the right Beleg list or without the
        // school would take them too.
        for (const auto& [school, beleg] : QList<std::pair<QString, int>>{
                 {kComprehensive, 8}, {kComprehensive, 16}, {kComprehensive, 19}, {kComprehensive, 20},
                 {kComprehensive, 21}, {kComprehensive, 3}, {kOther, 8}})
            t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol) VALUES (?, ?, '1', 'X')"),
                    {school, beleg});
        t.admin(QStringLiteral("INSERT INTO ProtokollJahrgängeErhöht (ID) VALUES (1)"));
    }

    InstalledSchool t;
};

TEST_F(ClassBuilderTest, ReplacesTheSchoolsClassRecordsAndLeavesOtherSchoolsAlone)
{
    storeFindingsAndRise();
    t.survey(QStringLiteral("INSERT INTO Satz94 (zSNR, X94KLAKX, X94WO) VALUES (?, '05A', 'Neuss')"), {kComprehensive});
    t.survey(QStringLiteral("INSERT INTO Satz95 (zSNR, X95KLAKX, X95JAHR) VALUES (?, '05A', '2012')"), {kComprehensive});
    t.survey(QStringLiteral("INSERT INTO Satz94 (zSNR, X94KLAKX, X94WO) VALUES (?, '1EA', 'Neuss')"), {kOther});
    const qint64 otherClassesBefore = t.surveyCount(QStringLiteral("Satz81"), kOther);
    const QStringList otherClasses = classes(kOther);
    // Taken before the build, while the school's own rows are left out by the condition, because
    // the ids expected below start right after this number.
    const qint64 largestOtherId =
        t.surveyValue(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81 WHERE zSNR <> ?"), {kComprehensive}).toLongLong();

    // The first two rows end in one part class although teacher and nationality differ, and SCH is
    // the teacher code it keeps. Reformpdg splits the third row off, so 05A gets the parts 01 and
    // 02, the second with M and no teacher. The spellings 5a and 5A both lead to 05A.
    stageClass("5a", "05", {{u"LAbk"_s, u"mue"_s}});
    stageClass("5A", "05", {{u"LAbk"_s, u"sch"_s}, {u"Staatsang"_s, u"160"_s}});
    stageClass("5a", "05", {{u"Reformpdg"_s, u"m"_s}});
    stageClass("6b", "06");
    // The placeholder track is cleared before the grouping: one class 06B.
    stageClass("6b", "06", {{u"Gliederung"_s, u"***"_s}});
    stageClass("1EA", "E1");
    // A teacher code too long for K81LEHK is left unset without a question.
    stageClass("EF", "EF", {{u"LAbk"_s, u"abcdefg"_s}, {u"Schwerstbeh"_s, 1}});
    // If the Status were ignored, a class 07C would turn up in the list below.
    stageClass("7c", "07", {{u"Status"_s, 1}});          // not ready for building

    ASSERT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Built);
    // The streamed text is evaluated only when the expectation fails, so lastMessage is not called
    // on an empty list here.
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    EXPECT_FALSE(t.app.UserCancelled);

    // 05A keeps its two part classes; the single classes lose their part
    // number, and their grade unless they belong to the school-entry phase.
    EXPECT_EQ(classes(), (QStringList{u"05A|05|A|01|05|SCH||"_s, u"05A|05|A|02|05||M|"_s, u"06B|06|B|||||"_s,
                                      u"1EA|1E|A||E1|||"_s, u"EF|EF||||||"_s}));
    // EF is the one class staged with Schwerstbeh 1; a second class with the flag set could go
    // unseen, as only one value is read.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE zSNR = ? AND K81SBH = True"), {kComprehensive})
                  .toString(),
              u"EF");
    // New ids follow the largest id of every school; every row is marked
    // not yet checked.
    EXPECT_EQ(column(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT K81SatzID FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID"), {kComprehensive}),
              (QStringList{QString::number(largestOtherId + 1), QString::number(largestOtherId + 2),
                           QString::number(largestOtherId + 3), QString::number(largestOtherId + 4),
                           QString::number(largestOtherId + 5)}));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz81 WHERE zSNR = ? AND geprüft = #3/31/1953#"),
                            {kComprehensive})
                  .toInt(),
              5);
    // One migration row per class, keyed and linked like its class.
    EXPECT_EQ(column(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT X98KLAKX FROM Satz98 INNER JOIN Satz81 ON X98Satz81ID = K81SatzID "
                                    "WHERE Satz98.zSNR = ? AND X98KLAKX = K81KLAK & Nz(K81TK, '') ORDER BY X98KLAKX"),
                     {kComprehensive}),
              (QStringList{u"05A01"_s, u"05A02"_s, u"06B"_s, u"1EA"_s, u"EF"_s}));
    // The join above shows only migration rows that found their class. With the plain count also
    // at five, no unlinked row is left over.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz98"), kComprehensive), 5);

    // The residence and birth-year rows of the school went with the sheets
    // off; the totals row was made again.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz94"), kComprehensive), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz95"), kComprehensive), 0);
    // The row of the other school carries the key 1EA, which this school builds as well, so a
    // delete by class key alone would be noticed here.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz94"), kOther), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz84"), kComprehensive), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), kOther), otherClassesBefore);
    EXPECT_EQ(classes(kOther), otherClasses);

    // Only the school's findings of the class data and its sheets are gone.
    EXPECT_EQ(column(*t.app.db.AdminDb,
                     QStringLiteral("SELECT zSNR & '|' & Beleg FROM PlausiTabelle ORDER BY zSNR, Beleg")),
              (QStringList{kOther + u"|8", kComprehensive + u"|3"}));
    // The rise record disappears with a successful build; the tests of failing runs rely on the
    // opposite.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM ProtokollJahrgängeErhöht")), 0);

    EXPECT_TRUE(t.ui.statusHistory.contains(u"Bilden der Klassen, bitte warten..."_s));
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Vergeben der Teilklassenmerkmale, bitte warten..."_s));
    EXPECT_EQ(t.ui.statusLine, u"Bereit");

    // A second build replaces everything the first one wrote by the same.
    const QStringList first = everything();
    // Equal states include equal ids. That works only if the school's old rows no longer count
    // when the new numbers are given: five classes get the largest other id plus 1 to 5 in both
    // runs, not plus 6 to 10 in the second.
    ASSERT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Built);
    EXPECT_EQ(everything(), first);
}

TEST_F(ClassBuilderTest, NamesThatMeetOnOneClassKeyKeepApartPartNumbers)
{
    // 05A and 5A with 05B between them; 05ABC and 05XBC both give 05BC.
    stageClass("05A", "05");
    // Sorted by name, 05B stands between 05A and 5A, so part numbers given by comparing a row only
    // with its neighbour would start at 01 twice and produce the key 05A01 two times.
    stageClass("05B", "05");
    stageClass("5A", "05");
    stageClass("05ABC", "05");
    stageClass("05XBC", "05");
    ASSERT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Built);
    // 05B met no other name and loses its part number and K81JGT, while the classes that met keep
    // both.
    EXPECT_EQ(classes(), (QStringList{u"05A|05|A|01|05|||"_s, u"05A|05|A|02|05|||"_s, u"05B|05|B|||||"_s,
                                      u"05BC|05|BC|01|05|||"_s, u"05BC|05|BC|02|05|||"_s}));
    // Every class keeps its own migration row.
    EXPECT_EQ(column(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT X98KLAKX FROM Satz98 INNER JOIN Satz81 ON X98Satz81ID = K81SatzID "
                                    "WHERE Satz98.zSNR = ? ORDER BY X98KLAKX"),
                     {kComprehensive}),
              (QStringList{u"05A01"_s, u"05A02"_s, u"05B"_s, u"05BC01"_s, u"05BC02"_s}));
}

TEST_F(ClassBuilderTest, EndsInAnOrderlyWayWhenNothingCanBeBuilt)
{
    // The two cases differ in how far the run gets: with an empty SIM the rise record stays, with
    // rows present but none ready it is removed. In both the class records are untouched, so
    // risesLeft is held per case.
    struct Case {
        const char* what;
        bool stageRowNotReady;
        ClassBuildOutcome outcome;
        const char* text;
        const char* title;
        platform::ui::Icon icon;
        qint64 risesLeft;
    };
    const Case cases[] = {
        {"empty SIM", false, ClassBuildOutcome::NoPupilRows, "Keine Klassen aus SIM eingelesen", "Bitte beachten",
         platform::ui::Icon::Warning, 1},
        {"no row ready", true, ClassBuildOutcome::NothingToImport, "Keine Klassen zum Importieren vorhanden", "Import",
         platform::ui::Icon::Critical, 0},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh school, since the second expects a SIM that holds just its own
        // row and a rise record that no earlier run has touched.
        InstalledSchool s(kComprehensive);
        s.admin(QStringLiteral("INSERT INTO ProtokollJahrgängeErhöht (ID) VALUES (1)"));
        // Gives the school a class record that a premature delete would remove.
        s.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P) VALUES (900, ?, '05A', '05', 'A')"),
                 {kComprehensive});
        if (c.stageRowNotReady)
            s.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse) VALUES (1, '5a')"));
        const qint64 before = s.surveyCount(QStringLiteral("Satz81"), kComprehensive);
        // Without at least one row the later comparison with the count before the run would prove
        // nothing.
        ASSERT_GT(before, 0);
        EXPECT_EQ(imports::BuildClassesFromPupils(s.app), c.outcome) << c.what;
        ASSERT_EQ(s.ui.messages.size(), 1) << c.what;
        EXPECT_EQ(s.ui.lastMessage().text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(s.ui.lastMessage().title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(s.ui.lastMessage().icon, c.icon) << c.what;
        EXPECT_EQ(s.surveyCount(QStringLiteral("Satz81"), kComprehensive), before) << c.what;
        EXPECT_EQ(s.adminCount(QStringLiteral("SELECT * FROM ProtokollJahrgängeErhöht")), c.risesLeft) << c.what;
        // Having nothing to build is an outcome of its own and does not count as a cancellation by
        // the user.
        EXPECT_FALSE(s.app.UserCancelled) << c.what;
        EXPECT_EQ(s.ui.statusLine, u"Bereit") << c.what;
    }
}

// Staged codes that could not be recoded build no class: the user is told
// by the recoding, and the school's records stay as they were.
TEST_F(ClassBuilderTest, CodesThatCannotBeRecodedBuildNoClass)
{
    storeFindingsAndRise();
    stageClass("5a", "05", {{u"Verkehrssprache"_s, u"de"_s}});
    // Only UPDATE on SIM fails, so staging by INSERT and reading still work and the run gets as
    // far as the recoding of the code de.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("SIM"), QStringLiteral("UPDATE"));
    const QStringList before = everything();

    EXPECT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::NotRecoded);
    // Exactly one box: the build adds no message of its own to the one from the recoding, and no
    // answer has to be queued.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Umschlüsseln der Klassendaten, Fehler = "_s))
        << t.ui.lastMessage().text.toStdString();
    // Findings and the rise record are part of this comparison, so the recoding must come before
    // the first delete or at least take every delete back with it.
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(imports::ClassBuildStatus(ClassBuildOutcome::NotRecoded).ok());
}

// Walks through the three answers to the same failing step. Abort takes everything back and sets
// UserCancelled; Retry repeats the step and, as the fault is still there, asks again; Ignore
// leaves out just this step and lets the rest commit.
TEST_F(ClassBuilderTest, AFailingStepAsksAndTheAnswerDecides)
{
    storeFindingsAndRise();
    stageClass("5a", "05");
    stageClass("6b", "06");
    stageClass("7c", "07");
    // Every write of the migration row of 06B fails, as a damaged file would.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz98"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.X98KLAKX = '06B01'"));
    // Taken after the staging and before the first run, as the state to which Abort must return.
    const QStringList before = everything();

    // Abort: every table as before the run.
    t.ui.queueAnswer(platform::ui::Answer::Abort);
    // 05A may already have been written when 06B fails, so an unchanged state means that finished
    // steps are rolled back as well. The fault names 06B01 and not 06B: a migration row is first
    // inserted with a part number, which a single class loses later in the run.
    EXPECT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Aborted);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& box = t.ui.lastMessage();
    EXPECT_TRUE(box.text.startsWith(u"Fehler beim Klassen-Import\r\nFehler = "_s)) << box.text.toStdString();
    EXPECT_EQ(box.title, u"Bitte beachten");
    EXPECT_EQ(box.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(box.buttons, platform::ui::Buttons::AbortRetryIgnore);
    // defaultButton is an index into the answers of the button set, not an answer itself, so it is
    // looked up before the comparison.
    EXPECT_EQ(platform::ui::answersOf(box.buttons).at(box.defaultButton), platform::ui::Answer::Retry);
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
    EXPECT_EQ(everything(), before);

    // Retry runs the step again (it fails again), Ignore goes on without it:
    // the run commits, only that migration row is missing.
    t.app.UserCancelled = false;
    // The abort left its flag and its box behind. Both are reset so that the two boxes and the
    // false flag expected below belong to the second run alone.
    t.ui.messages.clear();
    // Answers are used in the order they are queued: the first failure takes Retry, the second
    // Ignore, which makes two boxes for one step.
    t.ui.queueAnswer(platform::ui::Answer::Retry);
    t.ui.queueAnswer(platform::ui::Answer::Ignore);
    EXPECT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Built);
    EXPECT_EQ(t.ui.messages.size(), 2);
    EXPECT_FALSE(t.app.UserCancelled);
    // The class record of 06B is there although its migration row is not; ignoring a step does not
    // undo the steps before it.
    EXPECT_EQ(classes(), (QStringList{u"05A|05|A|||||"_s, u"06B|06|B|||||"_s, u"07C|07|C|||||"_s}));
    EXPECT_EQ(column(*t.app.db.SurveyDb, QStringLiteral("SELECT X98KLAKX FROM Satz98 WHERE zSNR = ? ORDER BY X98KLAKX"),
                     {kComprehensive}),
              (QStringList{u"05A"_s, u"07C"_s}));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM ProtokollJahrgängeErhöht")), 0);
}

// The guard of the school years' rise goes in the commit of the class
// records: when it cannot go, the class records stay as they were too.
TEST_F(ClassBuilderTest, TheGuardOfTheRiseGoesInTheSameCommitAsTheClasses)
{
    // Without a stored rise record there would be nothing to delete, and the write fault set below
    // might never strike.
    storeFindingsAndRise();
    stageClass("5a", "05");
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("ProtokollJahrgängeErhöht"),
                                  QStringLiteral("DELETE"));
    const QStringList before = everything();
    t.ui.queueAnswer(platform::ui::Answer::Ignore);
    // Ignore gives Skipped here and not Built, because what failed belongs to the unit as a whole
    // and no single row can be left out. The survey tables must be rolled back although the
    // failing delete is in the admin database.
    EXPECT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Skipped);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Klassen-Import\r\nFehler = "_s));
    EXPECT_EQ(everything(), before);
}

// A unit that cannot begin, here because a recordset still reads the
// survey file, is a failed step like any other.
TEST_F(ClassBuilderTest, AUnitThatCannotBeginAsksToo)
{
    storeFindingsAndRise();
    stageClass("5a", "05");
    const QStringList before = everything();
    // Stays open over both runs below, so the second one meets the same obstacle as the first.
    auto reading = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz81"));
    ASSERT_TRUE(reading.ok());

    t.ui.queueAnswer(platform::ui::Answer::Ignore);
    EXPECT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Skipped);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Klassen-Import"_s));
    // Ignore and Abort both leave the tables unchanged; they differ in the outcome and in this
    // flag, which callers can use to tell them apart.
    EXPECT_FALSE(t.app.UserCancelled);

    t.ui.queueAnswer(platform::ui::Answer::Abort);
    EXPECT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Aborted);
    EXPECT_TRUE(t.app.UserCancelled);
    // Released only after the second run; freeing it earlier would let that run begin and build
    // the class.
    reading.value().reset();
    EXPECT_EQ(everything(), before);
}

// The marker is written only if DecideSingleAddressMarker says so. The first case is the one that
// passes; each other case changes a single condition of it and must leave K81ADKZ unset while the
// class itself is still built.
TEST_F(ClassBuilderTest, TheAddressMarkerIsKeptOnlyForOneUnambiguousAddress)
{
    // The school's main address with address default data of the previous
    // year, and a second site of another kind.
    const auto prepare = [](InstalledSchool& s) {
        // Removes whatever addresses the installed school came with, so that the two rows inserted
        // next are its only ones.
        s.survey(QStringLiteral("DELETE FROM Satz02 WHERE zSNR = ?"), {kComprehensive});
        s.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART, B02VORDAT) VALUES (?, 'A', '1', '2022')"),
                 {kComprehensive});
        s.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART, B02VORDAT) VALUES (?, 'B', '7', '2022')"),
                 {kComprehensive});
    };
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; one that
        // captures would not convert to it.
        void (*change)(InstalledSchool&);
        const char* marker;
    };
    const Case cases[] = {
        {"one address, one marker", [](InstalledSchool&) {}, "A"},
        {"two main addresses",
         [](InstalledSchool& s) {
             // Row B has kind 7 and does not compete with A at first. With the kind set to Null it
             // counts as a main address too, and the choice is no longer unambiguous.
             s.survey(QStringLiteral("UPDATE Satz02 SET B02ART = Null WHERE zSNR = ? AND B02MERKMAL = 'B'"), {kComprehensive});
         },
         ""},
        {"no address default data of the previous year",
         [](InstalledSchool& s) { s.survey(QStringLiteral("UPDATE Satz02 SET B02VORDAT = '2023'")); }, ""},
        {"a second marker in a row not ready for building",
         [](InstalledSchool& s) {
             // The row has Status 1 and builds no class, yet its marker B beside the a of the
             // ready row is enough to drop the marker: the decision looks at all rows of SIM.
             s.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, Adressmerkmal) VALUES (1, '9z', 'B')"));
         },
         ""},
        {"an empty marker beside it",
         [](InstalledSchool& s) { s.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse) VALUES (1, '9z')")); }, ""},
    };
    for (const Case& c : cases) {
        InstalledSchool s(kComprehensive);
        prepare(s);
        // Staged in lower case, expected as A in the class record. The row must be in place before
        // the case's change runs, as the later cases add a second row beside it.
        s.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, AktJahrgang, Adressmerkmal) VALUES (2, '5a', '05', 'a')"));
        c.change(s);
        // The first character of an empty C string is 0, so an empty marker stands for the
        // expectation that no marker is kept.
        EXPECT_EQ(imports::DecideSingleAddressMarker(s.app), *c.marker != 0) << c.what;
        ASSERT_EQ(imports::BuildClassesFromPupils(s.app), ClassBuildOutcome::Built) << c.what;
        // Nz replaces Null but not empty text, so the dash proves that K81ADKZ is Null; an empty
        // string in the column would fail the comparison.
        EXPECT_EQ(s.surveyValue(QStringLiteral("SELECT Nz(K81ADKZ, '-') FROM Satz81 WHERE zSNR = ?"), {kComprehensive}).toString(),
                  *c.marker ? QString::fromUtf8(c.marker) : u"-"_s)
            << c.what;
    }
}

TEST_F(ClassBuilderTest, CountsThePromotionCodesOfTheRowsReadyForBuilding)
{
    struct Case {
        const char* what;
        // One pair per SIM row. A nullptr is stored as Null and "" as empty text, and the
        // difference decides cases below.
        QList<std::pair<const char*, const char*>> codes;  // Versetzung, LSVersetz
        bool adultEducation;
        bool numeric;
    };
    // Outside adult education one single-digit code is enough, even beside a 12, while 11 and 12
    // alone are not, and A1 spoils the result despite the 1. With the adult education flag set, 11
    // and 12 do count as numeric. There the Null beside each code does no harm, but empty text
    // next to 11 turns the result to false.
    const Case cases[] = {
        {"one-digit numeric codes", {{"1", nullptr}, {"12", nullptr}, {nullptr, "3"}}, false, true},
        {"two-digit numeric codes only", {{"11", nullptr}, {nullptr, "12"}}, false, false},
        {"a letter code among them", {{"1", nullptr}, {"A1", nullptr}}, false, false},
        {"no codes", {{nullptr, nullptr}, {"", ""}}, false, false},
        {"WB, two-digit numeric codes", {{"11", nullptr}, {nullptr, "12"}}, true, true},
        {"WB, an empty code beside them", {{"11", ""}}, true, false},
    };
    for (const Case& c : cases) {
        InstalledSchool s(kComprehensive);
        s.app.school.IsAdultEducationCollege = c.adultEducation;
        for (const auto& [versetzung, lsVersetz] : c.codes)
            s.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, Versetzung, LSVersetz) VALUES (2, '5a', ?, ?)"),
                    {versetzung ? QVariant(QString::fromUtf8(versetzung)) : QVariant(),
                     lsVersetz ? QVariant(QString::fromUtf8(lsVersetz)) : QVariant()});
        // A row not ready for building does not count.
        s.admin(QStringLiteral("INSERT INTO SIM (Status, Klasse, Versetzung) VALUES (1, '5a', 'X')"));
        // The X in the Status 1 row would turn both true cases into false if such rows were
        // counted.
        EXPECT_EQ(imports::DecidePromotionCodesNumeric(s.app), c.numeric) << c.what;
        EXPECT_TRUE(s.ui.messages.isEmpty()) << c.what;
    }
}

// Mutated pupil rows: odd lengths, letters in codes, apostrophes, Nulls.
// A build never crashes and never leaves two records under one key: it
// builds, or it asks and the answer decides.
TEST_F(ClassBuilderTest, MutatedPupilRowsNeverBreakABuild)
{
    // The fixed seed makes a failing round repeatable. The sequence of mt19937 is laid down by the
    // C++ standard, and the plain remainder in pick keeps it the same on every platform, which a
    // standard distribution would not promise.
    std::mt19937 random(114);
    const QStringList texts{u""_s,   u"5a"_s,     u"05A"_s,        u"5 A"_s,   u"1EA"_s, u"O'Neil"_s,
                            u"'"_s,  u"10ABCDEFG"_s, u"ÄÖÜ"_s,     u"  "_s,    u"E1"_s,  u"X"_s,
                            u"12345678901234567890"_s, u"a'b'c"_s, u"\"q\""_s, u"5"_s};
    const QStringList columns{u"Klasse"_s,  u"AktJahrgang"_s,   u"Gliederung"_s, u"Klassenart"_s,
                              u"OrgForm"_s, u"Foerderschwerp"_s, u"Reformpdg"_s, u"LAbk"_s,
                              u"Staatsang"_s, u"Fachklasse"_s,   u"Versetzung"_s, u"Adressmerkmal"_s};
    // Gives 0 to n - 1; n must be greater than zero, as the remainder by zero is undefined.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Values no longer than SIM's columns hold, as a loaded file gives them.
    QHash<QString, int> sizes;
    // The sizes come from the table itself, so the test follows a changed column width. A column
    // name missing there would yield size 0 and cut every text to nothing.
    auto fields = t.app.db.AdminDb->fields(QStringLiteral("SIM"));
    ASSERT_TRUE(fields.ok());
    for (const platform::db::FieldInfo& f : fields.value())
        sizes.insert(f.name, f.size);
    for (int round = 0; round < 6; ++round) {
        // Only the staged rows are cleared. The class records of the round before stay, so from
        // the second round on each build also has to replace older records.
        t.admin(QStringLiteral("DELETE FROM SIM"));
        for (int row = 0; row < 25; ++row) {
            QVariantMap values;
            for (const QString& c : columns) {
                // There are 16 texts and 18 possible choices, 0 to 17. The choices 16 and 17 fall
                // past the end of the list and become Null, so about one value in nine is Null.
                const int choice = pick(texts.size() + 2);
                values.insert(c, choice >= texts.size() ? QVariant() : QVariant(texts.at(choice).left(sizes.value(c))));
            }
            values.insert(u"Schwerstbeh"_s, pick(3) == 0 ? QVariant() : QVariant(pick(2)));
            stage(values);
        }
        t.ui.messages.clear();
        // How many steps will fail is not known beforehand, so more answers are queued than a
        // round of 25 rows should need.
        for (int i = 0; i < 50; ++i)
            t.ui.queueAnswer(platform::ui::Answer::Ignore);
        const ClassBuildOutcome outcome = imports::BuildClassesFromPupils(t.app);
        // Even with failing steps the outcome must be Built, as each question is answered with
        // Ignore and just the failing step is left out.
        EXPECT_EQ(outcome, ClassBuildOutcome::Built) << "round " << round;
        for (const platform::ui::Message& m : t.ui.messages)
            EXPECT_TRUE(m.text.startsWith(u"Fehler beim Klassen-Import"_s)) << m.text.toStdString();
        EXPECT_EQ(t.ui.statusLine, u"Bereit");
        const QStringList keys = column(
            *t.app.db.SurveyDb, QStringLiteral("SELECT K81KLAK & '/' & K81TK FROM Satz81 WHERE zSNR = ?"), {kComprehensive});
        EXPECT_FALSE(keys.isEmpty());
        EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << keys.join(u' ').toStdString();
        // Each question must have cost exactly one migration row: 20 class records and 2 boxes
        // leave 18 rows in Satz98. A failure in any other step, or one step asking twice, breaks
        // the equation.
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz98"), kComprehensive), keys.size() - t.ui.messages.size());
        // Each show takes one answer from the queue. Leftover answers would otherwise pile up from
        // round to round.
        while (t.ui.pendingAnswers() > 0)
            (void)t.ui.show(platform::ui::Message{});
    }
}

// The large generated pupil file, imported as a user imports it, builds
// every class it names, each record with its own key and migration row.
TEST_F(ClassBuilderTest, BuildsTheClassesOfALargeImportedPupilFile)
{
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    // The file is queued as the user's choice before the import asks for it.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/SIM.TXT"), testing_support::LargePupilFileText()));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded)
        << (t.ui.messages.isEmpty() ? "" : t.ui.lastMessage().text.toStdString());
    // All 5000 rows have to be ready for building, otherwise the class counts below would rest on
    // only a part of the file.
    ASSERT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM WHERE Status = 2")), 5000);
    // Drops what the import itself may have shown, so that the check after the build sees the
    // build's messages alone.
    t.ui.messages.clear();

    ASSERT_EQ(imports::BuildClassesFromPupils(t.app), ClassBuildOutcome::Built);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    platform::db::Database& survey = *t.app.db.SurveyDb;
    const QStringList classKeys =
        column(survey, QStringLiteral("SELECT DISTINCT K81KLAK FROM Satz81 WHERE zSNR = ?"), {kComprehensive});
    EXPECT_EQ(classKeys.size(), 200);
    EXPECT_TRUE(classKeys.contains(u"05A"_s));
    EXPECT_TRUE(classKeys.contains(u"10AB"_s));
    // Nz gives a single class the form 05A/ with nothing after the slash, and a part class the
    // form 09A/01. The count of distinct keys above ignores the parts, this list holds one entry
    // per record.
    const QStringList records = column(
        survey, QStringLiteral("SELECT K81KLAK & '/' & Nz(K81TK, '') FROM Satz81 WHERE zSNR = ?"), {kComprehensive});
    EXPECT_GT(records.size(), 200);  // part classes by reform pedagogy and organisation form
    EXPECT_EQ(QSet<QString>(records.cbegin(), records.cend()).size(), records.size());
    // A split class keeps its part numbers, a single one has none.
    EXPECT_TRUE(records.contains(u"09A/01"_s) && records.contains(u"09A/02"_s)) << records.join(u' ').toStdString();
    EXPECT_TRUE(records.contains(u"05A/"_s)) << records.join(u' ').toStdString();
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz98"), kComprehensive), records.size());
    // The left join keeps migration rows whose X98Satz81ID finds no class and shows them with a
    // Null id. The equal counts checked before would not reveal such a row.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz98 LEFT JOIN Satz81 ON X98Satz81ID = K81SatzID "
                                           "WHERE Satz98.zSNR = ? AND K81SatzID Is Null"),
                            {kComprehensive})
                  .toInt(),
              0);
}

}  // namespace
