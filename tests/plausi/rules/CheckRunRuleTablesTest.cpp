// The rule tables of each check run: which it loads for a school, when it
// reads them again, what a run in mode 1 releases and what stays loaded.
#include "RuleSchools.h"

#include "maintenance/CodeRemapping.h"
#include "platform/db/Database.h"
#include "plausi/CheckRun.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "plausi/rules/ClassRuleTables.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace plausi;
using testing_support::InstalledSchool;
using testing_support::RuleSchools;

namespace {

// Names a run for the failure traces. The switch lists the runs one by one without a default, and
// the empty name behind it covers a value outside the list, so a run added to the enumeration
// needs a case here.
QString runName(RuleTableRun run)
{
    switch (run) {
    case RuleTableRun::Leavers:
        return QStringLiteral("leavers");
    case RuleTableRun::Classes:
        return QStringLiteral("classes");
    case RuleTableRun::Teaching:
        return QStringLiteral("teaching");
    case RuleTableRun::Teachers:
        return QStringLiteral("teachers");
    case RuleTableRun::Religion:
        return QStringLiteral("religion");
    case RuleTableRun::Electives:
        return QStringLiteral("electives");
    case RuleTableRun::Abitur:
        return QStringLiteral("abitur");
    case RuleTableRun::Addresses:
        return QStringLiteral("addresses");
    case RuleTableRun::AgeStructure:
        return QStringLiteral("age structure");
    }
    return {};
}

// The sweep over the demo schools takes its runs from this list, which is kept by hand: a run
// missing here would go untested without any failure.
const RuleTableRun kRuns[] = {RuleTableRun::Leavers,   RuleTableRun::Classes,  RuleTableRun::Teaching,
                              RuleTableRun::Teachers,  RuleTableRun::Religion, RuleTableRun::Electives,
                              RuleTableRun::Abitur,    RuleTableRun::Addresses, RuleTableRun::AgeStructure};

// Counts the rows held in the app's state, not those in the database. The argument is the name of
// the row set, which can differ from the loader's name: the class run lists the loader
// FoerderschwerpunktFlag12, while the tests ask for its rows as Foerderschwerpunkt.
int count(core::App& app, const char* rows)
{
    return State(app).rules.count(QLatin1String(rows));
}

// Returns the first field of each loaded row in the order of loading. A test that does not care
// about the order has to sort the result itself.
QStringList texts(core::App& app, const char* rows)
{
    const RuleRows& r = State(app).rules.rows(QLatin1String(rows));
    QStringList out;
    for (int i = 0; i < r.count(); ++i)
        out.append(r.text(i, 0));
    return out;
}

class CheckRunRuleTablesTest : public ::testing::Test {
protected:
    InstalledSchool t;
    // Holds a reference to t, so it must stay declared after it: members are constructed in the
    // order of their declaration.
    RuleSchools schools{t};
};

// A run's loaders in order: "*" after a table read at every run, "!" after
// one the run does not release.
TEST_F(CheckRunRuleTablesTest, TheTablesOfEachRunFollowTheSchoolsKind)
{
    // One list serves G, S and FW, which expect the same leaver tables; BK and WB have lists of
    // their own in the cases below.
    const QString leaversGeneral = QStringLiteral(
        "Nationalitaeten GliederungFlag12! BA40_Fehler FoerderschwerpunktFlag24 Foerderschwerpunkt2Flag24 CA41_Fehler "
        "CB42_Fehler CD44A_Fehler CE44A_Fehler CM61B_Fehler TJ_Fehler DA43_Fehler DB47_Fehler DJ_Fehler BF61A_Fehler "
        "CG61A_Fehler CH61A_Fehler CK61B_Fehler DC51_Fehler DD53_Fehler FC61A_Fehler SchulnummernG8_G9 SchulnummernG9");
    // The class lists are put together from a shared start and the part of each kind of school.
    // The appended parts begin with a blank, which separates them from the name before; without it
    // two names would run together and the comparison would fail.
    const QString classesCommon = QStringLiteral(
        "Herkunftsschulform Herkunftsart Grundschulempfehlung ZulJahrgaenge* Nationalitaeten SchulnummernG8_G9 "
        "SchulnummernG9");
    const QString classesNotVocational = classesCommon + QStringLiteral(
        " GliederungFlag14* GliederungFachklasse*! ZulKlArt* CA1_Fehler* CD_Fehler* Organisationsform* Betreuung* "
        "FoerderschwerpunktFlag12* Foerderschwerpunkt2Flag12*");
    const QString classesGeneral =
        classesNotVocational + QStringLiteral(" Reformpaedagogik! PrimSEKI_Schueler SEKII_Schueler CE_Fehler FF_Fehler");
    const QString classesVocational = classesCommon + QStringLiteral(
        " GliederungPlain Organisationsform RA2_Fehler Gliederung_TZ ZulJG_AuslBG FoerderschwerpunktFlag12 "
        "Foerderschwerpunkt2Flag12 RA4_Fehler TJ_Fehler");
    const QString teachingCommon = QStringLiteral("ZulJahrgaenge_UVD ZulKuArt ZulFaecher ErteilteWoStd Bilingual");
    const QString teachingNotVocational =
        teachingCommon + QStringLiteral(" UC_Fehler UD_Fehler UE_Fehler1_Neu UE_Fehler2_Neu GliederungBildungsgang");

    // One run at one school. The school is a key of RuleSchools, and the tables are loader names
    // with their marks, parted by single blanks.
    struct Case {
        RuleTableRun run;
        const char* school;
        // The survey can change the list: the class run at BK expects SL_Fehler to SP_Fehler in
        // survey 4 and leaves them out in survey 0.
        int survey;
        QString tables;
    };
    const Case cases[] = {
        {RuleTableRun::Leavers, "BK", 4,
         QStringLiteral("Nationalitaeten GliederungFlag12! FoerderschwerpunktFlag24 Foerderschwerpunkt2Flag24 "
                        "ZulJahrgaenge AG_Fehler2 BH_Fehler! RA4_Fehler Abgangsart AbgangsartBereiche TJ_Fehler "
                        "DG_Fehler")},
        {RuleTableRun::Leavers, "WB", 4,
         QStringLiteral("Nationalitaeten BA40_Fehler BF61A_Fehler CA41_Fehler CI61A_Fehler CK61B_Fehler FC61A_Fehler")},
        {RuleTableRun::Leavers, "G", 4, leaversGeneral},
        {RuleTableRun::Leavers, "S", 4, leaversGeneral},
        {RuleTableRun::Leavers, "FW", 4, leaversGeneral},
        {RuleTableRun::Classes, "G", 4, classesGeneral},
        {RuleTableRun::Classes, "S", 4, classesGeneral},
        {RuleTableRun::Classes, "FW", 4, classesGeneral},
        {RuleTableRun::Classes, "WB", 4,
         classesNotVocational
             + QStringLiteral(" SF_Kennzeichen* CA1_Fehler_WB*! FF_Fehler1_WB FF_Fehler2_WB FF_Fehler3_WB")},
        {RuleTableRun::Classes, "BK", 0, classesVocational + QStringLiteral(" APOBK_neu")},
        {RuleTableRun::Classes, "BK", 4,
         classesVocational + QStringLiteral(" SL_Fehler SM_Fehler SN_Fehler SO_Fehler SP_Fehler APOBK_neu")},
        {RuleTableRun::Teaching, "G", 4, teachingNotVocational + QStringLiteral(" UF_Fehler_Neu UGN_Fehler")},
        {RuleTableRun::Teaching, "S", 4, teachingNotVocational + QStringLiteral(" UF_Fehler_Neu UGN_Fehler")},
        {RuleTableRun::Teaching, "WB", 4,
         teachingNotVocational + QStringLiteral(" UF_Fehler_Neu UGN_Fehler SF_Kennzeichen!")},
        {RuleTableRun::Teaching, "FW", 4,
         teachingNotVocational + QStringLiteral(" UFN_Fehler_W! UGN_Fehler_W! Bildungsbereich")},
        {RuleTableRun::Teaching, "BK", 4,
         teachingCommon + QStringLiteral(" KB_Fehler1! KB_Fehler2! KD_Fehler1_B KD_Fehler2_B")},
        {RuleTableRun::Teachers, "GE", 4,
         QStringLiteral("Nationalitaeten Beschaeftigungsart AndereSchule Geschlecht Fachrichtung Lehrbefaehigungen "
                        "Lehramt Rechtsverhaeltnis RV_BA! ZulQualifikation Bildungsstufe ZulPflichtstundenSoll")},
        {RuleTableRun::Religion, "G", 4, QStringLiteral("AA42JG Bildungsbereich FoerderschwerpunktFlag12")},
        {RuleTableRun::Religion, "G-V", 4,
         QStringLiteral("AA42JG GliederungOrdered Bildungsbereich FoerderschwerpunktFlag12")},
        {RuleTableRun::Religion, "GY", 4,
         QStringLiteral("AA42JG Bildungsbereich FoerderschwerpunktFlag12 SchulnummernG8_G9 SchulnummernG9")},
        {RuleTableRun::Religion, "BK", 4,
         QStringLiteral("AA42JG Bildungsbereich GliederungFlag14 FoerderschwerpunktFlag12")},
        {RuleTableRun::Electives, "G", 4, QStringLiteral("ZulFaecherWahlPflicht1* ZulFaecherWahlPflicht2*")},
        {RuleTableRun::Abitur, "GY", 4, QStringLiteral("Abiturfaecher Geschlecht")},
        {RuleTableRun::Abitur, "WB", 4, QStringLiteral("Abiturfaecher Geschlecht")},
        {RuleTableRun::Abitur, "FW", 4, QStringLiteral("Geschlecht")},
        {RuleTableRun::Abitur, "BK", 4, QStringLiteral("Geschlecht")},
        {RuleTableRun::Addresses, "S", 4, QStringLiteral("ArtAdresse")},
        {RuleTableRun::AgeStructure, "BK", 4, QStringLiteral("CA35_Fehler CA36_Fehler! Nationalitaeten")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(runName(c.run).toStdString() + " at " + c.school + " in survey " + std::to_string(c.survey));
        schools.use(QLatin1String(c.school));
        // Set after schools.use(), so that a login made there cannot replace the survey number of
        // the case.
        t.app.SurveyNumber = c.survey;
        QStringList tables;
        for (const RunRuleTable& table : RuleTablesOfRun(t.app, c.run)) {
            // A list entry names its loader and its row set separately. The two must agree with
            // the catalogue, otherwise a count or a release by row name would look at another set
            // than the one the loader fills.
            EXPECT_EQ(FindRuleTableLoader(table.loader)->def.name, table.rows);
            // The marks are put on in a fixed order, so a table that is read at every run and not
            // released reads "GliederungFachklasse*!" and never "!*".
            tables.append(table.loader + (table.everyRun ? u"*" : u"") + (table.released ? u"" : u"!"));
        }
        // Comparing the joined text checks the order of the loaders as well as their names and
        // marks.
        EXPECT_EQ(tables.join(u' '), c.tables);
    }
}

// Where a demo school has no sample rows: recommendations only for
// secondary schools, upper-school sizes and examination subjects not at a
// primary or special-needs school, bilingual subjects only at GY and GE.
const QSet<QString> kWithoutRows = {
    QStringLiteral("G:Grundschulempfehlung"), QStringLiteral("G:SEKII_Schueler"),
    QStringLiteral("G:Abiturfaecher"),        QStringLiteral("S:SEKII_Schueler"), QStringLiteral("S:Bilingual"),
    QStringLiteral("S:Abiturfaecher"),        QStringLiteral("FW:Bilingual"),      QStringLiteral("WB:Grundschulempfehlung"),
    QStringLiteral("WB:Bilingual"),           QStringLiteral("BK:Grundschulempfehlung"), QStringLiteral("BK:Bilingual"),
};

// Seven schools with nine runs each make 63 rounds of loading, counting, releasing and counting
// again. A round depends on nothing from the one before, since the state and the messages are
// cleared at its start.
TEST_F(CheckRunRuleTablesTest, EveryDemoSchoolFindsSampleRowsAndAModeOneReleaseKeepsOnlyTheUnreleasedTables)
{
    t.app.SurveyNumber = 4;
    for (const QString& school : RuleSchools::DemoSchools()) {
        for (RuleTableRun run : kRuns) {
            SCOPED_TRACE(runName(run).toStdString() + " at " + school.toStdString());
            schools.use(school);
            t.app.SurveyNumber = 4;
            // Drops the rows of the round before. Tables that a run reads only when they are empty
            // would otherwise keep the rows of another school.
            t.app.plausiState.reset();
            t.ui.messages.clear();
            EXPECT_TRUE(LoadRuleTablesOf(t.app, run).ok());
            const QList<RunRuleTable> tables = RuleTablesOfRun(t.app, run);
            // An empty list would let both loops below pass without checking anything.
            ASSERT_FALSE(tables.isEmpty());
            for (const RunRuleTable& table : tables) {
                const bool rows = State(t.app).rules.count(table.rows) > 0;
                // The comparison works both ways: a pair such as "G:Grundschulempfehlung" must
                // have no rows, and a pair that is not in the set must have some. An entry that
                // has become outdated therefore fails too.
                EXPECT_EQ(rows, !kWithoutRows.contains(school + u':' + table.loader)) << table.loader.toStdString();
            }
            ReleaseRuleTablesOf(t.app, run);
            for (const RunRuleTable& table : tables) {
                // A table that was empty before the release says nothing about the release, and an
                // unreleased one would fail the check for remaining rows.
                if (kWithoutRows.contains(school + u':' + table.loader))
                    continue;
                // After the release a table has rows exactly when it is not marked as released.
                EXPECT_EQ(State(t.app).rules.count(table.rows) > 0, !table.released) << table.loader.toStdString();
            }
            EXPECT_TRUE(t.ui.messages.isEmpty());
        }
    }
}

TEST_F(CheckRunRuleTablesTest, TablesOfEveryRunAreReadAgainAndTheOthersOnlyWhenEmpty)
{
    schools.use(QStringLiteral("G"));
    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Classes).ok());
    ASSERT_EQ(count(t.app, "ZulKlArt"), 1);
    ASSERT_EQ(count(t.app, "Herkunftsart"), 3);
    // One row is added to each source table after the first load. ZulKlArt then goes from 1 to 2
    // at the next load, while Herkunftsart stays at 3 until a release has emptied it and the load
    // after that finds 4.
    t.keyTables(QStringLiteral("INSERT INTO ZulKlArt (Schulform, KlArt) VALUES ('G ', 'SG')"));
    t.keyTables(QStringLiteral("INSERT INTO Herkunftsart (SF, Art) VALUES ('G ', '7')"));

    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Classes).ok());
    EXPECT_EQ(count(t.app, "ZulKlArt"), 2);      // every run
    EXPECT_EQ(count(t.app, "Herkunftsart"), 3);  // when empty: kept as loaded

    // The release empties Herkunftsart in memory, which is what makes the next load read it again.
    ReleaseRuleTablesOf(t.app, RuleTableRun::Classes);
    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Classes).ok());
    EXPECT_EQ(count(t.app, "Herkunftsart"), 4);
}

// A check run of records that have nothing to check, carrying the class
// run's or the leaver run's rule tables.
struct NoRecord {};

// Runs a complete check with the real loading and release of the given run's tables. With no
// records there is nothing to check, so what remains in the state afterwards comes from the
// loading and the release alone.
void runWithTables(core::App& app, RuleTableRun run, CheckRunMode mode)
{
    CheckRunDefinition<NoRecord> def;
    def.beleg = 8;
    def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
    def.loadingStatus = QStringLiteral("Lese Klassendaten ein");
    // The empty list is a successful result, so the run goes through its table steps and not
    // through a failure.
    def.loadRecords = [](core::App&, CheckRunMode) { return QVector<NoRecord>{}; };
    // Loading and release are built for the same run; with two different runs the release would
    // work from another list than the one that was loaded.
    def.loadRuleTables = RuleTableLoading(run);
    def.releaseRuleTables = RuleTableRelease(run);
    RunChecks(app, def, mode);
}

TEST_F(CheckRunRuleTablesTest, ACheckRunReleasesItsTablesAfterModeOneOnlyAndTheStartUpGradesStay)
{
    schools.use(QStringLiteral("G"));
    // Loaded outside the run and missing from the class run's list, so the release has no reason
    // to touch it. The 4 rows are the grades 1E, 2E, 03 and 04 of the primary school.
    EXPECT_TRUE(LoadRuleTableZulJahrgaenge_Kurzbez(t.app, QStringLiteral("KLD")).ok());
    ASSERT_EQ(count(t.app, "ZulJahrgaenge_Kurzbez"), 4);

    // A run for the current record leaves its tables loaded, so the next record can be checked
    // without reading them again.
    runWithTables(t.app, RuleTableRun::Classes, CheckRunMode::CurrentRecord);
    for (const char* loaded : {"Herkunftsart", "ZulKlArt", "CE_Fehler", "Foerderschwerpunkt", "Reformpaedagogik"})
        EXPECT_GT(count(t.app, loaded), 0) << loaded;

    runWithTables(t.app, RuleTableRun::Classes, CheckRunMode::AllRecords);
    for (const char* released : {"Herkunftsart", "ZulKlArt", "CE_Fehler", "Foerderschwerpunkt", "ZulJahrgaenge",
                                 "Nationalitaeten"})
        EXPECT_EQ(count(t.app, released), 0) << released;
    // The first two belong to the class run but carry the "!" mark in its list, and the third was
    // loaded by the test itself.
    for (const char* kept : {"Reformpaedagogik", "GliederungFachklasse", "ZulJahrgaenge_Kurzbez"})
        EXPECT_GT(count(t.app, kept), 0) << kept;

    // The leaver run at BK has two unreleased tables of its own. The class run before did not load
    // them, so their rows must come from this run.
    schools.use(QStringLiteral("BK"));
    runWithTables(t.app, RuleTableRun::Leavers, CheckRunMode::AllRecords);
    for (const char* kept : {"GliederungFlag12", "BH_Fehler"})
        EXPECT_GT(count(t.app, kept), 0) << kept;
    for (const char* released : {"Abgangsart", "AbgangsartBereiche", "FoerderschwerpunktFlag24", "Nationalitaeten"})
        EXPECT_EQ(count(t.app, released), 0) << released;
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// A table the run needs that cannot be read ends the loading with its
// failure, for the run to end on; the loading itself shows nothing.
TEST_F(CheckRunRuleTablesTest, AMissingTableEndsTheLoadingWithItsFailureWithoutAMessage)
{
    schools.use(QStringLiteral("G"));
    // ZulKlArt stands in the middle of the class run's list, so there are tables before it and
    // after it to compare.
    ASSERT_TRUE(t.app.db.KeyTablesDb->dropTable(QStringLiteral("ZulKlArt")).ok());
    t.ui.messages.clear();
    const platform::Status loaded = LoadRuleTablesOf(t.app, RuleTableRun::Classes);
    EXPECT_FALSE(loaded.ok());
    // The failure has to name the table, since no message tells the user which one it was.
    EXPECT_TRUE(loaded.error().description.contains(QStringLiteral("ZulKlArt"))) << loaded.error().description.toStdString();
    EXPECT_EQ(count(t.app, "ZulKlArt"), 0);
    // Read before ZulKlArt in the order of the list, and kept although the loading failed later.
    EXPECT_GT(count(t.app, "Herkunftsart"), 0);
    EXPECT_EQ(count(t.app, "CA1_Fehler"), 0);  // after it: not read
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The foci of classes (flags 1 and 2) and of leavers (flags 2 and 4) are
// two selections of one table: each run reads its own, whichever loaded
// first.
TEST_F(CheckRunRuleTablesTest, TheFociOfClassesAndOfLeaversKeepTheirOwnRows)
{
    schools.use(QStringLiteral("S"));
    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Classes).ok());
    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Leavers).ok());
    // Leavers are sorted before comparing because their order is not checked; the foci of classes
    // are compared in the order loaded.
    QStringList leavers = texts(t.app, "FoerderschwerpunktFlag24");
    leavers.sort();
    EXPECT_EQ(texts(t.app, "Foerderschwerpunkt"), (QStringList{QStringLiteral("LE"), QStringLiteral("ES")}));
    // GG is what tells the two selections apart: leavers have it and classes do not. If both
    // loaders filled one row set, whichever came first would decide what both runs see.
    EXPECT_EQ(leavers, (QStringList{QStringLiteral("ES"), QStringLiteral("GG"), QStringLiteral("LE")}));

    // Both sets have to be emptied before the order is turned round, otherwise the second half
    // would look at rows left from the first.
    ReleaseRuleTablesOf(t.app, RuleTableRun::Classes);
    ReleaseRuleTablesOf(t.app, RuleTableRun::Leavers);
    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Leavers).ok());
    EXPECT_TRUE(LoadRuleTablesOf(t.app, RuleTableRun::Classes).ok());
    EXPECT_EQ(texts(t.app, "Foerderschwerpunkt"), (QStringList{QStringLiteral("LE"), QStringLiteral("ES")}));
    leavers = texts(t.app, "FoerderschwerpunktFlag24");
    leavers.sort();
    EXPECT_EQ(leavers, (QStringList{QStringLiteral("ES"), QStringLiteral("GG"), QStringLiteral("LE")}));
}

TEST_F(CheckRunRuleTablesTest, TheVocationalClassMappingReadsTheLoadedMapping)
{
    schools.use(QStringLiteral("BK"));
    // Adds a class with 'B06', '10500' and '01', the values on the left side of the one sample
    // mapping row, 10500|B06|01 to 10510|B06|01. The pass should therefore turn its K81FK into
    // 10510.
    const auto addClass = [&](int id, const char* school) {
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81SGL, K81FK, K81JGT) VALUES (?, ?, 'B06', "
                                "'10500', '01')"),
                 {id, QLatin1String(school)});
    };
    // Reads K81FK back in the order of the ids given, so the result can be compared position by
    // position.
    const auto subjectClasses = [&](std::initializer_list<int> ids) {
        QStringList out;
        for (int id : ids)
            out.append(t.surveyValue(QStringLiteral("SELECT K81FK FROM Satz81 WHERE K81SatzID = ?"), {id}).toString());
        return out;
    };
    addClass(40300, "100005");
    // This class belongs to another school than the one logged in and is expected to change as
    // well: the pass is not limited to the current school.
    addClass(40301, "100002");

    // Not loaded: the pass reads the mapping itself and leaves it loaded.
    ASSERT_EQ(count(t.app, "APOBK_neu"), 0);
    ASSERT_TRUE(maintenance::ApplyVocationalClassMapping(t.app).ok());
    EXPECT_EQ(count(t.app, "APOBK_neu"), 1);
    EXPECT_EQ(subjectClasses({40300, 40301}), (QStringList{QStringLiteral("10510"), QStringLiteral("10510")}));

    // Loaded: the rows in memory count, not the table.
    t.keyTables(QStringLiteral("DELETE * FROM APOBK_neu"));
    // A new class is needed, because the first two already hold 10510 and would show no second
    // change.
    addClass(40302, "100005");
    ASSERT_TRUE(maintenance::ApplyVocationalClassMapping(t.app).ok());
    EXPECT_EQ(subjectClasses({40302}), QStringList{QStringLiteral("10510")});
}

}  // namespace
