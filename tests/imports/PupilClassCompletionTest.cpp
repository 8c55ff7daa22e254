/*
 * Checks how imports::CompletePupilClassAndTrack fills in class and track of the pupils staged in
 * SIM. A missing track is looked up from the marker in the class name, and a known track with a
 * grade rebuilds the class as grade plus marker. Both directions read SF_Kennzeichen, which the
 * fixture fills with a few rows before each test. Tests add pupils, run the completion and compare
 * years(), which gives the current and the previous year as text.
 */
#include "imports/PupilClassCompletion.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::InstalledSchool;
using imports_testing::S;

namespace {

// One imported pupil's class, track, grade and subject class of one year.
struct Year {
    QVariant klasse, gliederung, jahrgang, fachklasse;
};

// A default QVariant is stored as Null, unlike S(""), and the completion treats the two
// differently.
QVariant N()
{
    return {};
}

// Keeps Null and empty text apart in the comparisons: "12|" is an empty track, "12|<Null>" a
// missing one.
QString Shown(const QVariant& v)
{
    return platform::db::isNull(v) ? QStringLiteral("<Null>") : v.toString();
}

class PupilClassCompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.admin(QStringLiteral("DELETE FROM SIM"));
        t.keyTables(QStringLiteral("DELETE FROM SF_Kennzeichen"));
        // Markers of the tracks: H and K for everyone, D05 without one, and a
        // marker row of another school.
        for (const char* row : {"'D01', 'H', NULL, NULL", "'D03', 'K', NULL, NULL", "'D09', 'Z', NULL, '100005'",
                                "NULL, 'X', NULL, NULL"})
            markerRow(row);
    }
    // The values are put into the statement as SQL text, so callers write their own quotes and
    // leave NULL bare.
    void markerRow(const char* values)
    {
        t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Fachklasse, SNR) VALUES (%1)")
                        .arg(QLatin1String(values)));
    }
    // Without a second Year all VO columns are Null. That previous year has neither track nor
    // class, so there is nothing to complete in it.
    void addPupil(int number, const Year& now, const Year& before = {})
    {
        t.admin(QStringLiteral("INSERT INTO SIM (SatzNr, Klasse, Gliederung, AktJahrgang, Fachklasse, VOKlasse, "
                               "VOGliederung, VOJahrgang, VOFachklasse) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {number, now.klasse, now.gliederung, now.jahrgang, now.fachklasse, before.klasse, before.gliederung,
                 before.jahrgang, before.fachklasse});
    }
    // "Klasse|Gliederung" of the pupil's current and previous year.
    std::pair<QString, QString> years(int number)
    {
        auto rs = t.app.db.AdminDb->openRecordset(
            QStringLiteral("SELECT Klasse, Gliederung, VOKlasse, VOGliederung FROM SIM WHERE SatzNr = ?"), {number});
        EXPECT_TRUE(rs.ok() && !rs.value()->eof());
        // The empty pair returned here cannot match an expected value by chance, since those
        // contain a "|".
        if (!rs.ok() || rs.value()->eof())
            return {};
        auto& r = *rs.value();
        return {Shown(r.value(0)) + u'|' + Shown(r.value(1)), Shown(r.value(2)) + u'|' + Shown(r.value(3))};
    }
    InstalledSchool t{QStringLiteral("100006")};
};

TEST_F(PupilClassCompletionTest, TrackFromTheClassMarkerOrClassFromGradeAndTrackMarker)
{
    struct Case {
        const char* what;
        Year now;
        const char* expected;  // Klasse|Gliederung after one run
    };
    // Two traces: "12H" without a track has marker H, whose row names D01. Track D03 with grade
    // "11" has marker K, so "alt" is replaced by "11K". A track without a usable marker row leaves
    // just the grade, as in "12|D05", while a missing grade leaves the class alone.
    const std::vector<Case> cases = {
        {"marker with a track", {S("12H"), N(), S("12"), N()}, "12H|D01"},
        {"marker without a track row", {S("12Q"), N(), S("12"), N()}, "12Q|<Null>"},
        {"marker whose row has no track", {S("12X"), N(), S("12"), N()}, "12X|<Null>"},
        {"track and grade: class rebuilt", {S("alt"), S("D03"), S("11"), N()}, "11K|D03"},
        {"track without a marker row", {S("12H"), S("D05"), S("12"), N()}, "12|D05"},
        {"another school's marker row", {S("12H"), S("D09"), S("12"), N()}, "12|D09"},
        {"track without a grade", {S("12H"), S("D03"), N(), N()}, "12H|D03"},
        {"neither track nor class", {N(), N(), S("12"), N()}, "<Null>|<Null>"},
        {"an empty track is a track", {S("12H"), S(""), S("12"), N()}, "12|"},
        {"a track with an apostrophe", {S("12H"), S("D'1"), S("12"), N()}, "12|D'1"},
    };
    int number = 0;
    for (const Case& c : cases)
        addPupil(++number, c.now);
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    // Pupils were numbered from 1 in the order of the cases, so counting again from 1 pairs each
    // row with its case.
    number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(years(++number).first, QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The first run only finds D01 through the H and leaves "12H" although the grade is 13. The second
// run has track and grade and builds "13" + "H". After that the class already equals what would be
// built.
TEST_F(PupilClassCompletionTest, ATrackFoundInOneRunRebuildsTheClassInTheNext)
{
    addPupil(1, {S("12H"), N(), S("13"), N()});
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    EXPECT_EQ(years(1).first, u"12H|D01");
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    EXPECT_EQ(years(1).first, u"13H|D01");
    // Later runs change nothing more.
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    EXPECT_EQ(years(1).first, u"13H|D01");
}

TEST_F(PupilClassCompletionTest, ThePreviousYearIsCompletedOnItsOwn)
{
    addPupil(1, {S("12H"), S("D03"), N(), N()}, {S("11K"), N(), S("11"), N()});  // only the previous year
    // The current year goes from class to track and the previous one from track to class, within
    // the same run.
    addPupil(2, {S("12H"), N(), S("12"), N()}, {S("old"), S("D01"), S("11"), N()});  // both, each its own step
    addPupil(3, {N(), N(), N(), N()}, {S("11Q"), N(), N(), N()});                  // neither
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    EXPECT_EQ(years(1), std::make_pair(QStringLiteral("12H|D03"), QStringLiteral("11K|D03")));
    EXPECT_EQ(years(2), std::make_pair(QStringLiteral("12H|D01"), QStringLiteral("11H|D01")));
    EXPECT_EQ(years(3), std::make_pair(QStringLiteral("<Null>|<Null>"), QStringLiteral("11Q|<Null>")));
}

TEST_F(PupilClassCompletionTest, AMarkerTableThatCannotBeReadGivesAQuestionMarkAndNoTrack)
{
    addPupil(1, {S("12H"), N(), S("12"), N()});
    addPupil(2, {S("alt"), S("D03"), S("11"), N()});
    // Dropped only now, because the fixture has already written its marker rows to it.
    ASSERT_TRUE(t.app.db.KeyTablesDb->dropTable(QStringLiteral("SF_Kennzeichen")).ok());
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    EXPECT_EQ(years(1).first, u"12H|<Null>");
    // An unreadable table puts "?" in the marker's place, where a missing row would leave the bare
    // "11". The run still reports success.
    EXPECT_EQ(years(2).first, u"11?|D03");
}

// D04 has two rows for this school. Subject class 10100 picks the row with S, and a pupil without
// one gets T from the row whose Fachklasse is NULL.
TEST_F(PupilClassCompletionTest, TheCollegeWithItsOwnMarkersUsesItsRowOfTheSubjectClass)
{
    t.logIn(QStringLiteral("163910"));
    markerRow("'D04', 'S', '10100', '163910'");
    markerRow("'D04', 'T', NULL, '163910'");
    addPupil(1, {S("x"), S("D04"), S("12"), S("10100")});
    addPupil(2, {S("x"), S("D04"), S("12"), N()});
    ASSERT_TRUE(imports::CompletePupilClassAndTrack(t.app).ok());
    EXPECT_EQ(years(1).first, u"12S|D04");
    EXPECT_EQ(years(2).first, u"12T|D04");
}

TEST_F(PupilClassCompletionTest, AMissingStagingColumnEndsTheRunWithWhatWasStoredKept)
{
    // The first pupil's current year needs no subject class, its previous
    // year does; the second pupil is not reached.
    addPupil(1, {S("12H"), N(), S("12"), N()}, {S("old"), S("D01"), S("11"), N()});
    addPupil(2, {S("13H"), N(), S("13"), N()});
    // The column has to go after the pupils are added, since addPupil() names it in its INSERT.
    ASSERT_TRUE(t.app.db.AdminDb->dropField(QStringLiteral("SIM"), QStringLiteral("VOFachklasse")).ok());
    EXPECT_FALSE(imports::CompletePupilClassAndTrack(t.app).ok());
    // "12H|D01" was stored before the failure and is not rolled back. "old" shows that the
    // previous year was not rebuilt.
    EXPECT_EQ(years(1), std::make_pair(QStringLiteral("12H|D01"), QStringLiteral("old|D01")));
    EXPECT_EQ(years(2).first, u"13H|<Null>");
}

}  // namespace
