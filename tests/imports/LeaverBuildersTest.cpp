#include "imports/ImportChain.h"
#include "imports/LeaverBuilders.h"

#include "ImportTestValues.h"

#include "imports/ClassBuildSteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using imports::LeaverBuildOutcome;
using testing_support::InstalledSchool;
using imports_testing::column;
using imports_testing::pupil;

namespace {

// Schools of the demo files: a comprehensive school, a vocational college
// and an adult-education college; the other schools' rows in the same
// files must stay as they are.
const QString kGeneral = u"100003"_s;
const QString kVocational = u"100005"_s;
const QString kAdult = u"100006"_s;
const QString kLeftAlone = u"100004"_s;

const QString kNothingCounted =
    u"Es wurden keine relevanten Kriterien (Abgängerdaten)\r\n zur Erstellung von SCD012-Sätzen gefunden."_s;

enum class Kind { General, Vocational, SpecialNeedsVocational, Adult };

QString schoolOf(Kind kind)
{
    switch (kind) {
    case Kind::Vocational:
    case Kind::SpecialNeedsVocational:
        return kVocational;
    case Kind::Adult:
        return kAdult;
    case Kind::General:
        break;
    }
    return kGeneral;
}

class Leavers {
public:
    explicit Leavers(Kind kind) : t(schoolOf(kind))
    {
        core::SchoolContext& s = t.app.school;
        switch (kind) {
        case Kind::General:
            s.SchoolForm = u"GE"_s;
            s.IsGeneralSchool = true;
            break;
        case Kind::Vocational:
        case Kind::SpecialNeedsVocational:
            s.SchoolForm = kind == Kind::Vocational ? u"BK"_s : u"SB"_s;
            s.IsVocationalCollege = true;
            break;
        case Kind::Adult:
            s.SchoolForm = u"WB"_s;
            s.IsAdultEducationCollege = true;
            break;
        }
        t.admin(u"DELETE FROM SIM"_s);
        // Findings of the leavers survey of this school and another, and
        // of another survey of this school.
        for (const auto& [school, beleg] :
             QList<std::pair<QString, int>>{{school(), 11}, {school(), 8}, {kLeftAlone, 11}})
            t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol) VALUES (?, ?, '1', 'X')"_s, {school, beleg});
        // Another school's tracks of the keys the tests use, each with a
        // leaver row: never found, changed or linked.
        const char* const otherTracks[] = {
            "(8998, ?, '09', 'A01', Null, Null, False, 5)",
            "(8999, ?, '01', 'A01', '10900', Null, False, 5)",
            "(9000, ?, '05', 'D01', Null, 'X', Null, 5)",
        };
        for (const char* values : otherTracks)
            t.survey(u"INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51SFZ, V51SBH, V5191) VALUES "
                         + QString::fromUtf8(values),
                     {kLeftAlone});
        t.survey(u"INSERT INTO Satz54 (V54Satz51ID, zSNR, V54JG, V54SGL, V54FKNEU, V54SFZ, V54SBH, V54AART, V5462) "
                 u"SELECT V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51SFZ, V51SBH, 'HA', 5 FROM Satz51 WHERE zSNR = ?"_s,
                 {kLeftAlone});
        otherSchool = everythingOf(kLeftAlone);
    }

    // The other school's tracks and leaver rows as they were made.
    QStringList otherSchool;
    QStringList everythingOf(const QString& school)
    {
        return tracks(school) + rows(school);
    }

    QString school() const { return t.app.school.CurrentSchoolNumber; }

    // One SIM row of the reference year 2023; a leaver (status 8) with
    // compulsory schooling done unless the row says otherwise.
    void stage(const QVariantMap& row)
    {
        imports_testing::StageSimRow(t, row, {{u"Status"_s, 8}, {u"BezugsJahr"_s, 2023}, {u"Schulpflichterf"_s, true}});
    }

    void track(qint64 id, const QVariantMap& values)
    {
        QVariantMap row = values;
        row.insert(u"V51SatzID"_s, id);
        if (!row.contains(u"zSNR"_s))
            row.insert(u"zSNR"_s, school());
        QStringList names;
        QStringList marks;
        QVariantList bound;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            marks << u"?"_s;
            bound << it.value();
        }
        t.survey(u"INSERT INTO Satz51 (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u")", bound);
    }

    // The school's tracks: "id|JG|SGL|FKNEU|FSP|FSP2|SBH|SFZ|V5191|V5191W|V5192|V5192W".
    QStringList tracks(const QString& of = {})
    {
        return column(*t.app.db.SurveyDb,
                      u"SELECT V51SatzID & '|' & V51JG & '|' & V51SGL & '|' & V51FKNEU & '|' & V51FSP & '|' & V51FSP2 "
                      u"& '|' & V51SBH & '|' & V51SFZ & '|' & V5191 & '|' & V5191W & '|' & V5192 & '|' & V5192W "
                      u"FROM Satz51 WHERE zSNR = ? ORDER BY V51SatzID"_s,
                      {of.isEmpty() ? school() : of});
    }
    // The school's leaver rows in the order written:
    // "track|JG|SGL|FKNEU|FSP|SBH|SFZ|AART|JAHRG|NAT|V5462|V5462W", Null as "~".
    QStringList rows(const QString& of = {})
    {
        return column(*t.app.db.SurveyDb,
                      u"SELECT V54Satz51ID & '|' & V54JG & '|' & Nz(V54SGL, '~') & '|' & Nz(V54FKNEU, '~') & '|' & "
                      u"Nz(V54FSP, '~') & '|' & V54SBH & '|' & Nz(V54SFZ, '~') & '|' & V54AART & '|' & "
                      u"Nz(V54JAHRG, '~') & '|' & Nz(V54NAT, '~') & '|' & V5462 & '|' & V5462W FROM Satz54 "
                      u"WHERE zSNR = ? ORDER BY V54SatzID"_s,
                      {of.isEmpty() ? school() : of});
    }
    QStringList findings()
    {
        return column(*t.app.db.AdminDb, u"SELECT zSNR & '|' & Beleg FROM PlausiTabelle ORDER BY zSNR, Beleg"_s);
    }
    // Everything a run may touch, of every school.
    QStringList everything()
    {
        QStringList out = column(*t.app.db.SurveyDb,
                                 u"SELECT zSNR & '|' & V51SatzID & '|' & V51JG & '|' & V51SGL & '|' & V5191 & '|' & "
                                 u"V5143 & '|' & geprüft FROM Satz51 ORDER BY V51SatzID"_s);
        out << column(*t.app.db.SurveyDb,
                      u"SELECT zSNR & '|' & V54Satz51ID & '|' & V54JG & '|' & V54AART & '|' & V5462 FROM Satz54 "
                      u"ORDER BY V54SatzID"_s);
        return out + findings();
    }

    InstalledSchool t;
};

TEST(LeaverBuilders, GeneralSchoolTracksAndRows)
{
    Leavers l(Kind::General);
    // A preset track, updated in place; its leaver row goes, and another
    // track that no group meets is set to zero.
    l.track(500, {{u"V51JG"_s, u"09"_s}, {u"V51SGL"_s, u"A01"_s}, {u"V51SBH"_s, false}, {u"V5191"_s, 7},
                  {u"V5143"_s, 4}, {u"V51MEMO"_s, u"bleibt"_s}, {u"V51VORGABE"_s, true}, {u"V51JAHR"_s, u"2021"_s}});
    l.track(501, {{u"V51JG"_s, u"07"_s}, {u"V51SBH"_s, false}, {u"V5191"_s, 3}});
    l.t.survey(u"INSERT INTO Satz54 (V54Satz51ID, zSNR, V54JG, V54AART, V5462) VALUES (500, ?, '09', 'X', 9)"_s,
               {l.school()});

    // Pupils still at school with one-digit promotion codes.
    l.stage(pupil({{"Status", 2}, {"Versetzung", u"0"_s}}));
    l.stage(pupil({{"Status", 2}, {"Versetzung", u"1"_s}}));

    l.stage(pupil({{"VOJahrgang", u"9"_s}, {"VOGliederung", u"A01"_s}, {"VOSchwerstbeh", false}, {"Zeugnis", u"ha"_s},
                   {"GebDat", u"01.02.07"_s}, {"Geschlecht", u"4"_s}}));
    l.stage(pupil({{"VOJahrgang", u"9"_s}, {"VOGliederung", u"A01"_s}, {"VOSchwerstbeh", false}, {"Zeugnis", u"HA"_s},
                   {"GebDat", u"01.02.2007"_s}, {"Staatsang", u"000"_s}, {"Geschlecht", u"3"_s}}));
    l.stage(pupil({{"VOJahrgang", u"9"_s}, {"VOGliederung", u"A01"_s}, {"VOSchwerstbeh", false}, {"Zeugnis", u"ha"_s},
                   {"GebDat", u"03.04.06"_s}, {"Staatsang", u"'160'"_s}, {"Geschlecht", u"4"_s}}));
    // Left without certificate: "B" from grade 09 and promotion "0".
    l.stage(pupil({{"Status", 9}, {"VOJahrgang", u"9"_s}, {"VOGliederung", u"A01"_s}, {"VOSchwerstbeh", false},
                   {"Versetzung", u"0"_s}, {"Entldatum", u"15.07.23"_s}, {"GebDat", u"1.2.2006"_s}}));
    // A grade of one digit, with a focus and the flag: a new track.
    l.stage(pupil({{"VOJahrgang", u"5"_s}, {"VOFoerderSchwerp", u"LE"_s}, {"VOSchwerstbeh", true},
                   {"Zeugnis", u"fo"_s}, {"GebDat", u"05.06.2011"_s}, {"Staatsang", u"5"_s}}));
    // Not selected or not counted.
    l.stage(pupil({{"VOJahrgang", u"9"_s}, {"VOGliederung", u"A01"_s}, {"Zeugnis", u"ha"_s}, {"BezugsJahr", 2022}}));
    l.stage(pupil({{"VOJahrgang", u"9"_s}, {"VOGliederung", u"A01"_s}, {"Zeugnis", u"ha"_s},
                   {"Schulpflichterf", false}}));
    l.stage(pupil({{"VOJahrgang", u"10"_s}, {"VOGliederung", u"A01"_s}}));
    l.stage(pupil({{"Zeugnis", u"ha"_s}}));

    EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Built);
    EXPECT_TRUE(l.t.ui.messages.isEmpty()) << l.t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(l.t.ui.statusHistory.last(), u"Bereit");
    EXPECT_TRUE(l.t.ui.statusHistory.contains(u"Ermitteln der SCD012-Daten, bitte warten..."_s));

    // The new track follows the largest number of every school.
    EXPECT_EQ(l.tracks(), (QStringList{u"500|09|A01||||0||4|2|1|1"_s, u"501|07|||||0||0|0|0|0"_s,
                                       u"9001|05|||LE||-1||1|0|1|0"_s}));
    // Groups in the order of the selection (previous grade "5" after "10"
    // and before "9"), each group's rows in the order of first appearance.
    EXPECT_EQ(l.rows(), (QStringList{u"9001|05||~|LE|-1|~|FO|2011|005|1|0"_s, u"500|09|A01|~|~|0|~|HA|2007|~|2|1"_s,
                                     u"500|09|A01|~|~|0|~|HA|2006|160|1|1"_s, u"500|09|A01|~|~|0|~|B|2006|~|1|0"_s}));
    // The preset track keeps what the builder does not write; every track
    // of the school is not yet checked, the new one has the year stamp.
    EXPECT_EQ(l.t.surveyValue(u"SELECT V51MEMO & '|' & V51VORGABE & '|' & V51JAHR & '|' & V5143 FROM Satz51 "
                              u"WHERE V51SatzID = 500"_s)
                  .toString(),
              u"bleibt|-1|2021|0");
    EXPECT_EQ(l.t.surveyValue(u"SELECT V51JAHR FROM Satz51 WHERE V51SatzID = 9001"_s).toString(), u"2022");
    EXPECT_EQ(l.t.surveyValue(u"SELECT Count(*) FROM Satz51 WHERE zSNR = ? AND geprüft = #3/31/1953#"_s, {l.school()})
                  .toInt(),
              3);
    // Only the school's own findings of the leavers survey go.
    EXPECT_EQ(l.findings(), (QStringList{u"100003|8"_s, u"100004|11"_s}));
    EXPECT_EQ(l.everythingOf(kLeftAlone), l.otherSchool);
}

// An empty and a "0" flag are two groups but one track (V51SBH false):
// the track holds the totals of both, and both groups' rows point at it.
TEST(LeaverBuilders, GroupsThatMeetOneTrackAddUp)
{
    Leavers l(Kind::General);
    l.stage(pupil({{"VOJahrgang", u"09"_s}, {"Zeugnis", u"HA"_s}, {"Geschlecht", u"4"_s}}));
    l.stage(pupil({{"VOJahrgang", u"09"_s}, {"VOSchwerstbeh", false}, {"Zeugnis", u"HA"_s}, {"Staatsang", u"160"_s}}));
    EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Built);
    EXPECT_EQ(l.tracks(), (QStringList{u"9001|09|||||0||2|1|1|0"_s}));
    EXPECT_EQ(l.rows(), (QStringList{u"9001|09||~|~|0|~|HA|~|~|1|1"_s, u"9001|09||~|~|0|~|HA|~|160|1|0"_s}));
}

// A unit that cannot begin, here because a recordset still reads the
// survey file, asks like any failed step; Ignore changes nothing.
TEST(LeaverBuilders, AUnitThatCannotBeginAsksToo)
{
    Leavers l(Kind::General);
    l.stage(pupil({{"VOJahrgang", u"09"_s}, {"Zeugnis", u"HA"_s}}));
    const QStringList before = l.everything();
    auto reading = l.t.app.db.SurveyDb->openRecordset(u"SELECT * FROM Satz51"_s);
    ASSERT_TRUE(reading.ok());
    l.t.ui.queueAnswer(platform::ui::Answer::Ignore);
    EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Skipped);
    ASSERT_EQ(l.t.ui.messages.size(), 1);
    EXPECT_TRUE(l.t.ui.lastMessage().text.startsWith(u"Fehler beim Import der SCD012-Daten"_s));
    reading.value().reset();
    EXPECT_EQ(l.everything(), before);
}

TEST(LeaverBuilders, DepartmentModeTakesEveryReferenceYear)
{
    for (const bool department : {false, true}) {
        Leavers l(Kind::General);
        l.t.app.DepartmentMode = department;
        l.stage(pupil({{"VOJahrgang", u"09"_s}, {"Zeugnis", u"HA"_s}, {"BezugsJahr", 2021}}));
        l.stage(pupil({{"VOJahrgang", u"09"_s}, {"Zeugnis", u"HA"_s}}));
        EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Built);
        EXPECT_EQ(l.t.surveyValue(u"SELECT V5191 FROM Satz51 WHERE zSNR = ? AND V51JG = '09'"_s, {l.school()}).toInt(),
                  department ? 2 : 1)
            << department;
    }
}

TEST(LeaverBuilders, VocationalCollegeTracksAndRows)
{
    Leavers l(Kind::Vocational);
    // The college's track 01 A01 10900 is met through the previous grade
    // "1", which the preparation makes "01".
    l.track(4, {{u"V51JG"_s, u"01"_s}, {u"V51SGL"_s, u"A01"_s}, {u"V51FKNEU"_s, u"10900"_s}, {u"V51SBH"_s, false},
                {u"V5191"_s, 9}});
    const QVariantMap a01{{u"VOGliederung"_s, u"A01"_s}, {u"VOFachklasse"_s, u"10900"_s}, {u"VOJahrgang"_s, u"1"_s},
                          {u"Aufnahmedatum"_s, u"01.08.2021"_s}};
    const auto with = [](QVariantMap row, std::initializer_list<std::pair<const char*, QVariant>> more) {
        for (const auto& [name, value] : more)
            row.insert(QLatin1String(name), value);
        return row;
    };
    l.stage(with(a01, {{"Zeugnis", u"5"_s}, {"Entldatum", u"15.07.23"_s}, {"Geschlecht", u"4"_s},
                       {"GebDat", u"01.02.04"_s}}));
    // Still at school: moved to another track (counted) or within the
    // subject-class family (not counted).
    l.stage(with(a01, {{"Status", 2}, {"Gliederung", u"A02"_s}, {"Fachklasse", u"10900"_s}, {"Zeugnis", u"b"_s},
                       {"GebDat", u"01.02.04"_s}}));
    l.stage(with(a01, {{"Status", 2}, {"Gliederung", u"A01"_s}, {"Fachklasse", u"10911"_s}, {"Zeugnis", u"b"_s}}));
    // Left on the cut-off, or admitted after the limit: not counted.
    l.stage(with(a01, {{"Zeugnis", u"5"_s}, {"Entldatum", u"01.09.2022"_s}}));
    l.stage(with(a01, {{"Zeugnis", u"5"_s}, {"Aufnahmedatum", u"01.08.23"_s}}));
    // Without previous track: left out.
    l.stage(pupil({{"VOFachklasse", u"10900"_s}, {"VOJahrgang", u"01"_s}, {"Zeugnis", u"5"_s}}));
    // Another track, counted without certificate: a track without rows.
    l.stage(pupil({{"VOGliederung", u"B01"_s}, {"VOFachklasse", u"20100"_s}, {"VOJahrgang", u"02"_s},
                   {"VOFoerderSchwerp", u"LE"_s}}));

    const qint64 next = l.t.surveyValue(u"SELECT Max(V51SatzID) FROM Satz51"_s).toLongLong() + 1;
    EXPECT_EQ(imports::BuildSCD012FromPupilsVocational(l.t.app), LeaverBuildOutcome::Built);
    EXPECT_TRUE(l.t.ui.messages.isEmpty()) << l.t.ui.lastMessage().text.toStdString();
    EXPECT_TRUE(l.t.ui.statusHistory.contains(u"Bilden der SCD012-Sätze, bitte warten..."_s));
    EXPECT_EQ(l.tracks(), (QStringList{u"4|01|A01|10900|||0||2|1|0|0"_s,
                                       QString::number(next) + u"|02|B01|20100|LE||0||0|0|0|0"}));
    EXPECT_EQ(l.rows(), (QStringList{u"4|01|A01|10900|~|0|~|5A|2004|~|1|1"_s, u"4|01|A01|10900|~|0|~|0B|2004|~|1|0"_s}));
    EXPECT_EQ(l.everythingOf(kLeftAlone), l.otherSchool);
}

TEST(LeaverBuilders, SpecialNeedsVocationalCollegeGroupsAMissingFocusAsXX)
{
    Leavers l(Kind::SpecialNeedsVocational);
    l.stage(pupil({{"VOGliederung", u"A01"_s}, {"VOFachklasse", u"10900"_s}, {"VOJahrgang", u"01"_s},
                   {"Zeugnis", u"5"_s}}));
    EXPECT_EQ(imports::BuildSCD012FromPupilsVocational(l.t.app), LeaverBuildOutcome::Built);
    ASSERT_EQ(l.rows().size(), 1);
    EXPECT_TRUE(l.rows().first().contains(u"|A01|10900|XX|0|"_s)) << l.rows().first().toStdString();
    EXPECT_EQ(l.t.surveyValue(u"SELECT Count(*) FROM Satz51 WHERE zSNR = ? AND V51FSP = 'XX' AND V5191 = 1"_s,
                              {l.school()})
                  .toInt(),
              1);
}

TEST(LeaverBuilders, AdultEducationCollegeTracksAndRows)
{
    Leavers l(Kind::Adult);
    for (const auto& [track, marker] : {std::pair{"D01", "X"}, std::pair{"D01", "Y"}, std::pair{"D02", "Z"}})
        l.t.keyTables(u"INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES (?, ?)"_s,
                      {QString::fromUtf8(track), QString::fromUtf8(marker)});
    l.track(599, {{u"V51JG"_s, u"01"_s}, {u"V51SGL"_s, u"D01"_s}, {u"V51SFZ"_s, u"A"_s}, {u"V5191"_s, 3}});
    l.track(600, {{u"V51JG"_s, u"05"_s}, {u"V51SGL"_s, u"D01"_s}, {u"V51SFZ"_s, u"X"_s}});

    l.stage(pupil({{"VOKlasse", u"5x"_s}, {"Zeugnis", u"ab"_s}, {"Entldatum", u"15.07.2023"_s},
                   {"GebDat", u"01.02.1990"_s}, {"Geschlecht", u"4"_s}, {"Schulpflichterf", false}}));
    // Another marker of the same track and grade meets the same track:
    // the totals add up, the marker is that of the later group.
    l.stage(pupil({{"VOKlasse", u"05Y"_s}, {"Zeugnis", u"AB"_s}, {"Entldatum", u"16.07.2023"_s},
                   {"Staatsang", u"160"_s}}));
    l.stage(pupil({{"VOKlasse", u"10Z"_s}, {"VOFachklasse", u"10900"_s}, {"Zeugnis", u"ab"_s},
                   {"Entldatum", u"15.07.2023"_s}}));
    // A leaving date of eight characters does not count; a leaver without
    // previous class forms a group of its own.
    l.stage(pupil({{"VOKlasse", u"10Z"_s}, {"VOFachklasse", u"10900"_s}, {"Zeugnis", u"ab"_s},
                   {"Entldatum", u"15.07.23"_s}}));
    l.stage(pupil({{"Zeugnis", u"cd"_s}, {"Entldatum", u"15.07.2023"_s}}));

    EXPECT_EQ(imports::BuildSCD012FromPupilsAdultEducation(l.t.app), LeaverBuildOutcome::Built);
    EXPECT_TRUE(l.t.ui.messages.isEmpty()) << l.t.ui.lastMessage().text.toStdString();
    // Groups in the order of the previous class: none, 05Y, 10Z, 5x (05X).
    // The marker is not searched: 05X meets the track of 05Y, the totals
    // add up and the marker is that of the group written last.
    // The new tracks follow the largest number of every school; a track
    // that no group meets is set to zero.
    EXPECT_EQ(l.tracks(), (QStringList{u"599|01|D01|||||A|0|0|0|0"_s, u"600|05|D01|||||X|2|1|1|0"_s,
                                       u"9001||||||||1|0|0|0"_s, u"9002|10|D02|10900||||Z|1|0|0|0"_s}));
    // Each leaver row keeps its own marker and points at its group's track.
    EXPECT_EQ(l.rows(), (QStringList{u"9001||~|~|~|||cd|~|~|1|0"_s, u"600|05|~|~|~||Y|AB|~|160|1|0"_s,
                                     u"9002|10|~|10900|~||Z|ab|~|~|1|0"_s, u"600|05|~|~|~||X|ab|1990|~|1|1"_s}));
    EXPECT_EQ(l.everythingOf(kLeftAlone), l.otherSchool);
}

TEST(LeaverBuilders, EmptySelectionsAndRunsThatCountNothing)
{
    struct Case {
        const char* what;
        Kind kind;
        LeaverBuildOutcome (*build)(core::App&);
        QVariantMap uncounted;  // selected but never counted
        const char* noLeavers;
        QString nothingCounted;
    };
    const Case cases[] = {
        {"general", Kind::General, &imports::BuildSCD012FromPupils, pupil({{"VOJahrgang", u"09"_s}}),
         "Keine Abgänge aus SIM eingelesen", kNothingCounted},
        {"vocational", Kind::Vocational, &imports::BuildSCD012FromPupilsVocational,
         pupil({{"Status", 2}, {"VOGliederung", u"A01"_s}, {"VOFachklasse", u"10900"_s}, {"VOJahrgang", u"01"_s},
                {"Gliederung", u"A01"_s}}),
         "Keine Abgänge aus SIM eingelesen",
         u"Es wurden keine relevanten Kriterien (Abgängerdaten)\r\n  zur Erstellung von SCD012-Sätzen gefunden."_s},
        {"adult education", Kind::Adult, &imports::BuildSCD012FromPupilsAdultEducation,
         pupil({{"VOKlasse", u"05A"_s}, {"Zeugnis", u"ab"_s}}), "Keine Sätze in Tabelle SIM vorhanden.",
         kNothingCounted},
    };
    for (const Case& c : cases) {
        Leavers l(c.kind);
        l.track(700, {{u"V51JG"_s, u"05"_s}, {u"V5191"_s, 4}, {u"V51SBH"_s, false}});
        l.t.survey(u"INSERT INTO Satz54 (V54Satz51ID, zSNR, V54JG, V54AART, V5462) VALUES (700, ?, '05', 'X', 4)"_s,
                   {l.school()});
        // Of another reference year only: nothing is selected or changed.
        QVariantMap otherYear = c.uncounted;
        otherYear.insert(u"BezugsJahr"_s, 2022);
        l.stage(otherYear);
        const QStringList before = l.everything();
        EXPECT_EQ(c.build(l.t.app), LeaverBuildOutcome::NoLeavers) << c.what;
        ASSERT_EQ(l.t.ui.messages.size(), 1) << c.what;
        EXPECT_EQ(l.t.ui.lastMessage().text, QString::fromUtf8(c.noLeavers)) << c.what;
        EXPECT_EQ(l.t.ui.lastMessage().title, u"Bitte beachten") << c.what;
        EXPECT_EQ(l.t.ui.lastMessage().icon, platform::ui::Icon::Warning) << c.what;
        EXPECT_EQ(l.t.ui.statusLine, u"Bereit") << c.what;
        EXPECT_EQ(l.everything(), before) << c.what;

        // Selected, but nobody counts: the old results are cleared all the
        // same and the run says so.
        l.t.ui.messages.clear();
        l.stage(c.uncounted);
        EXPECT_EQ(c.build(l.t.app), LeaverBuildOutcome::NothingCounted) << c.what;
        ASSERT_EQ(l.t.ui.messages.size(), 1) << c.what;
        EXPECT_EQ(l.t.ui.lastMessage().text, c.nothingCounted) << c.what;
        EXPECT_EQ(l.t.ui.lastMessage().title, u"Import") << c.what;
        EXPECT_EQ(l.t.ui.lastMessage().icon, platform::ui::Icon::Warning) << c.what;
        EXPECT_EQ(l.t.ui.statusLine, u"Bereit") << c.what;
        EXPECT_TRUE(l.rows().isEmpty()) << c.what;
        EXPECT_EQ(l.t.surveyValue(u"SELECT V5191 FROM Satz51 WHERE V51SatzID = 700"_s).toInt(), 0) << c.what;
        QStringList findings{l.school() + u"|8", u"100004|11"_s};
        findings.sort();
        EXPECT_EQ(l.findings(), findings) << c.what;
    }
}

TEST(LeaverBuilders, RelinkComparesTheKeyColumnsOfTheSchoolKind)
{
    struct Case {
        const char* what;
        Kind kind;
        QVariantMap track;      // track 800 of the school
        QVariantMap row;        // a leaver row of the school, linked to 1 before
        qint64 linkedTo;        // 800, or 1 when the row matches no track
    };
    const auto m = [](std::initializer_list<std::pair<const char*, QVariant>> values) { return pupil(values); };
    const Case cases[] = {
        {"general: Null and empty alike", Kind::General,
         m({{"V51JG", u"09"_s}, {"V51SGL", QVariant()}, {"V51FKNEU", u""_s}, {"V51SBH", false}}),
         m({{"V54JG", u"09"_s}, {"V54SGL", u""_s}, {"V54SBH", false}}), 800},
        {"general: another flag", Kind::General, m({{"V51JG", u"09"_s}, {"V51SBH", false}}),
         m({{"V54JG", u"09"_s}, {"V54SBH", true}}), 1},
        {"general: a flag never set reads false", Kind::General, m({{"V51JG", u"09"_s}}),
         m({{"V54JG", u"09"_s}, {"V54SBH", false}}), 800},
        {"general: another track", Kind::General, m({{"V51JG", u"09"_s}, {"V51SGL", u"A01"_s}, {"V51SBH", false}}),
         m({{"V54JG", u"09"_s}, {"V54SGL", u"A02"_s}, {"V54SBH", false}}), 1},
        {"general: the marker is not compared", Kind::General, m({{"V51JG", u"09"_s}, {"V51SFZ", u"A"_s}}),
         m({{"V54JG", u"09"_s}, {"V54SFZ", u"B"_s}, {"V54SBH", false}}), 800},
        {"vocational: focus compared", Kind::Vocational,
         m({{"V51JG", u"01"_s}, {"V51SGL", u"A01"_s}, {"V51FKNEU", u"10900"_s}, {"V51FSP", u"LE"_s}, {"V51SBH", false}}),
         m({{"V54JG", u"01"_s}, {"V54SGL", u"A01"_s}, {"V54FKNEU", u"10900"_s}, {"V54SBH", false}}), 1},
        {"vocational: whole key", Kind::Vocational,
         m({{"V51JG", u"01"_s}, {"V51SGL", u"A01"_s}, {"V51FKNEU", u"10900"_s}, {"V51SBH", false}}),
         m({{"V54JG", u"01"_s}, {"V54SGL", u"A01"_s}, {"V54FKNEU", u"10900"_s}, {"V54SBH", false}}), 800},
        {"adult education: the track is not compared", Kind::Adult,
         m({{"V51JG", u"05"_s}, {"V51SGL", u"D01"_s}, {"V51SFZ", u"X"_s}}),
         m({{"V54JG", u"05"_s}, {"V54SGL", u"D09"_s}, {"V54SFZ", u"X"_s}}), 800},
        {"adult education: another marker", Kind::Adult, m({{"V51JG", u"05"_s}, {"V51SFZ", u"X"_s}}),
         m({{"V54JG", u"05"_s}, {"V54SFZ", u"Y"_s}}), 1},
    };
    for (const Case& c : cases) {
        Leavers l(c.kind);
        l.t.survey(u"DELETE FROM Satz51 WHERE zSNR = ?"_s, {l.school()});
        l.t.survey(u"DELETE FROM Satz54 WHERE zSNR = ?"_s, {l.school()});
        // A track without rows changes nothing, the same row of another
        // school is never linked.
        l.track(799, {{u"V51JG"_s, u"99"_s}, {u"V51SBH"_s, false}});
        l.track(800, c.track);
        for (const QString& school : {l.school(), kLeftAlone}) {
            QVariantMap row = c.row;
            row.insert(u"zSNR"_s, school);
            row.insert(u"V54Satz51ID"_s, 1);
            QStringList names = row.keys();
            l.t.survey(u"INSERT INTO Satz54 (" + names.join(u", ") + u") VALUES (" + QStringList(names.size(), u"?"_s).join(u", ")
                           + u")",
                       row.values());
        }
        imports::ClassBuildSteps steps(l.t.app, imports::LeaverBuildPolicy());
        imports::RelinkLeaverRowsToTracks(l.t.app, steps);
        EXPECT_TRUE(l.t.ui.messages.isEmpty()) << c.what;
        EXPECT_EQ(l.t.surveyValue(u"SELECT V54Satz51ID FROM Satz54 WHERE zSNR = ?"_s, {l.school()}).toLongLong(),
                  c.linkedTo)
            << c.what;
        EXPECT_EQ(l.t.surveyValue(u"SELECT Count(*) FROM Satz54 WHERE zSNR = ? AND V54Satz51ID = 800"_s, {kLeftAlone})
                      .toInt(),
                  0)
            << c.what;
    }

    // Two tracks of one key: the rows point at the later one.
    Leavers l(Kind::General);
    l.track(801, {{u"V51JG"_s, u"08"_s}, {u"V51SBH"_s, false}});
    l.track(802, {{u"V51JG"_s, u"08"_s}, {u"V51SBH"_s, false}});
    l.t.survey(u"INSERT INTO Satz54 (zSNR, V54JG, V54SBH) VALUES (?, '08', False)"_s, {l.school()});
    imports::ClassBuildSteps steps(l.t.app, imports::LeaverBuildPolicy());
    imports::RelinkLeaverRowsToTracks(l.t.app, steps);
    EXPECT_EQ(l.t.surveyValue(u"SELECT V54Satz51ID FROM Satz54 WHERE zSNR = ?"_s, {l.school()}).toLongLong(), 802);
}

// Staged codes that could not be recoded build no leaver row, at every kind
// of school: the user is told by the recoding, both files stay as they were.
TEST(LeaverBuilders, CodesThatCannotBeRecodedBuildNoLeaverRow)
{
    const struct {
        const char* what;
        Kind kind;
        LeaverBuildOutcome (*build)(core::App&);
    } cases[] = {
        {"general", Kind::General, &imports::BuildSCD012FromPupils},
        {"vocational", Kind::Vocational, &imports::BuildSCD012FromPupilsVocational},
        {"adult education", Kind::Adult, &imports::BuildSCD012FromPupilsAdultEducation},
    };
    for (const auto& c : cases) {
        Leavers l(c.kind);
        l.track(500, {{u"V51JG"_s, u"09"_s}, {u"V5191"_s, 7}, {u"V51SBH"_s, false}});
        l.stage(pupil({{"VOJahrgang", u"09"_s}, {"Zeugnis", u"HA"_s}, {"Verkehrssprache", u"de"_s}}));
        testing_support::FailWritesTo(l.t.app.paths.AdminDbPath, u"SIM"_s, u"UPDATE"_s);
        const QStringList before = l.everything();

        EXPECT_EQ(c.build(l.t.app), LeaverBuildOutcome::NotRecoded) << c.what;
        ASSERT_EQ(l.t.ui.messages.size(), 1) << c.what;
        EXPECT_TRUE(l.t.ui.lastMessage().text.startsWith(u"Fehler beim Umschlüsseln der Klassendaten, Fehler = "_s))
            << l.t.ui.lastMessage().text.toStdString();
        EXPECT_EQ(l.everything(), before) << c.what;
        EXPECT_FALSE(imports::LeaverBuildStatus(LeaverBuildOutcome::NotRecoded).ok());
    }
}

TEST(LeaverBuilders, AFailingStepAsksAndAbortLeavesBothFilesAsBefore)
{
    Leavers l(Kind::General);
    l.track(500, {{u"V51JG"_s, u"09"_s}, {u"V5191"_s, 7}, {u"V51SBH"_s, false}});
    l.t.survey(u"INSERT INTO Satz54 (V54Satz51ID, zSNR, V54JG, V54AART, V5462) VALUES (500, ?, '09', 'X', 7)"_s,
               {l.school()});
    l.stage(pupil({{"VOJahrgang", u"09"_s}, {"Zeugnis", u"HA"_s}}));
    l.stage(pupil({{"VOJahrgang", u"10"_s}, {"Zeugnis", u"HA"_s}}));
    // Every leaver row of grade 10 fails, as a damaged file would.
    testing_support::FailWritesTo(l.t.app.paths.SurveyDbPath, u"Satz54"_s, u"INSERT"_s, u"NEW.V54JG = '10'"_s);
    const QStringList before = l.everything();

    l.t.ui.queueAnswer(platform::ui::Answer::Abort);
    EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Aborted);
    ASSERT_EQ(l.t.ui.messages.size(), 1);
    const platform::ui::Message& box = l.t.ui.lastMessage();
    EXPECT_TRUE(box.text.startsWith(u"Fehler beim Import der SCD012-Daten\r\nFehler = "_s)) << box.text.toStdString();
    EXPECT_EQ(box.title, u"Bitte beachten");
    EXPECT_EQ(box.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(box.buttons, platform::ui::Buttons::AbortRetryIgnore);
    EXPECT_EQ(platform::ui::answersOf(box.buttons).at(box.defaultButton), platform::ui::Answer::Retry);
    EXPECT_EQ(l.t.ui.statusLine, u"Bereit");
    // Rows, totals and findings of both files as before the run.
    EXPECT_EQ(l.everything(), before);

    // Retry runs the step again (it fails again); Ignore skips that group
    // whole, its new track included, and the run goes on.
    l.t.ui.messages.clear();
    l.t.ui.queueAnswer(platform::ui::Answer::Retry);
    l.t.ui.queueAnswer(platform::ui::Answer::Ignore);
    EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Built);
    EXPECT_EQ(l.t.ui.messages.size(), 2);
    EXPECT_EQ(l.tracks(), (QStringList{u"500|09|||||0||1|0|0|0"_s}));
    EXPECT_EQ(l.rows(), (QStringList{u"500|09||~|~|0|~|HA|~|~|1|0"_s}));
    EXPECT_EQ(l.findings(), (QStringList{u"100003|8"_s, u"100004|11"_s}));
}

// No error is passed over without a question, not even a value too long
// for its column, which the class builders pass over.
TEST(LeaverBuilders, AValueTooLongForItsColumnAsksToo)
{
    Leavers l(Kind::General);
    l.stage(pupil({{"VOJahrgang", u"09"_s}, {"VOFachklasse", u"1234567"_s}, {"Zeugnis", u"HA"_s}}));
    l.stage(pupil({{"VOJahrgang", u"10"_s}, {"Zeugnis", u"HA"_s}}));
    l.t.ui.queueAnswer(platform::ui::Answer::Ignore);
    EXPECT_EQ(imports::BuildSCD012FromPupils(l.t.app), LeaverBuildOutcome::Built);
    ASSERT_EQ(l.t.ui.messages.size(), 1);
    EXPECT_TRUE(l.t.ui.lastMessage().text.startsWith(u"Fehler beim Import der SCD012-Daten\r\nFehler = "_s));
    EXPECT_EQ(l.tracks(), (QStringList{u"9001|10|||||0||1|0|0|0"_s}));
}

TEST(LeaverBuilders, AFailingRelinkStatementIgnoredSkipsTheRestOfTheRelink)
{
    Leavers l(Kind::General);
    l.track(801, {{u"V51JG"_s, u"08"_s}, {u"V51SBH"_s, false}});
    l.track(802, {{u"V51JG"_s, u"09"_s}, {u"V51SBH"_s, false}});
    for (const char* grade : {"08", "09"})
        l.t.survey(u"INSERT INTO Satz54 (zSNR, V54JG, V54SBH) VALUES (?, ?, False)"_s,
                   {l.school(), QString::fromUtf8(grade)});
    testing_support::FailWritesTo(l.t.app.paths.SurveyDbPath, u"Satz54"_s, u"UPDATE"_s, u"NEW.V54Satz51ID = 801"_s);
    l.t.ui.queueAnswer(platform::ui::Answer::Ignore);
    imports::ClassBuildSteps steps(l.t.app, imports::LeaverBuildPolicy());
    imports::RelinkLeaverRowsToTracks(l.t.app, steps);
    EXPECT_EQ(l.t.ui.messages.size(), 1);
    EXPECT_FALSE(steps.aborted());
    EXPECT_EQ(column(*l.t.app.db.SurveyDb, u"SELECT Nz(V54Satz51ID, 0) FROM Satz54 WHERE zSNR = ? ORDER BY V54JG"_s,
                     {l.school()}),
              (QStringList{u"0"_s, u"0"_s}));
}

}  // namespace
