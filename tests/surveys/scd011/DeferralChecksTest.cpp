/*
 * Runs the checks of the deferred children against a stored Satz43 row and compares the findings,
 * the counters and the check date they leave behind. A test empties the survey rows, sets the
 * school, stores a row, runs the checks and reads the codes back; the school has to be set before
 * the row, which is stored under the current number. Two sources are kept apart: F43 judges the
 * stored row, the other codes compare the four counts, which may also come from an open window.
 * The school form decides whether the run checks, only resets, or does nothing.
 */
#include "SchoolDataFixture.h"

#include "plausi/CheckRun.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"

using namespace surveys::scd011::checks;
using namespace scd011_testing;
using testing_support::InstalledSchool;

namespace {

// Needs exactly four counts, in the order S4341, S4341W, S4341A, S4341AW, because they are placed
// between the school number and the active flag. A null QVariant stands for a count not entered.
void StoreDeferralRow(InstalledSchool& t, const QVariantList& counts, bool active = true)
{
    t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW, aktiv, S43Version) "
                            "VALUES (?, ?, ?, ?, ?, ?, '24')"),
             QVariantList{t.app.school.CurrentSchoolNumber} + counts + QVariantList{active});
}

QStringList Codes(InstalledSchool& t)
{
    QStringList codes;
    // A finding reads "ID|Symbol|ART", so field 1 is the code: "Zurückstellungen|FD|3" gives "FD".
    for (const QString& f : Findings(t, QStringLiteral("ID = 'Zurückstellungen'")))
        codes.append(f.section(u'|', 1, 1));
    return codes;
}

TEST(DeferralChecksTest, TheCountsOfAPrimarySchoolsRowAreChecked)
{
    struct Case {
        const char* name;
        QVariantList counts;  // S4341, S4341W, S4341A, S4341AW
        QStringList codes;
    };
    // Boys are not stored but worked out as all minus girls, for the foreign children likewise. In
    // "foreign girls above girls" that is 5-1=4 boys and 3-2=1 foreign boy, so FC stays away and
    // FBW stands alone. The cases with 21 and 20 children mark the limit of FD: 20 still passes.
    // With one count missing, F43 is the only finding.
    const Case cases[] = {
        {"all fine", {5, 2, 1, 0}, {}},
        // No boys at all: the foreign boys (0) are more than the boys (-1).
        {"girls above all", {2, 3, 0, 0}, {QStringLiteral("FAZ"), QStringLiteral("FC")}},
        {"foreign girls above foreign children", {5, 2, 1, 2}, {QStringLiteral("FAA")}},
        {"foreign children above all", {3, 0, 4, 0}, {QStringLiteral("FBZ"), QStringLiteral("FC")}},
        {"foreign girls above girls", {5, 1, 3, 2}, {QStringLiteral("FBW")}},
        // 4 foreign boys, 3 boys.
        {"more foreign boys than boys", {5, 2, 4, 0}, {QStringLiteral("FC")}},
        {"21 deferred children", {21, 10, 0, 0}, {QStringLiteral("FD")}},
        {"20 deferred children", {20, 10, 0, 0}, {}},
        {"a count not entered", {5, 2, 1, QVariant()}, {QStringLiteral("F43")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
        AddCatalogueRow(t, QStringLiteral("FD"), QStringLiteral("K"));
        StoreDeferralRow(t, c.counts);
        RunDeferralChecks(t.app, plausi::CheckRunMode::AllRecords);
        QStringList expected = c.codes;
        // Only the expected codes are sorted; those of the run are compared in the order in which
        // they are read.
        expected.sort();
        EXPECT_EQ(Codes(t), expected);
        // FD is counted as a hint on the row; the error codes of the other cases leave this
        // counter at 0.
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Hinweis FROM Satz43")).toInt(),
                  c.codes.contains(QStringLiteral("FD")) ? 1 : 0);
        // The check date is written whether or not there were findings.
        EXPECT_FALSE(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz43")).isNull());
    }
}

TEST(DeferralChecksTest, WithoutAnActiveRowOnlyF43Judges)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    RunDeferralChecks(t.app, plausi::CheckRunMode::AllRecords);
    // With no row at all there is nothing to compare, yet the missing entry is still reported.
    EXPECT_EQ(Codes(t), QStringList{QStringLiteral("F43")});

    // An inactive row with every count entered: F43 judges it, the counts
    // are not checked, and its counters are written.
    InstalledSchool u;
    StartWithoutSurveyRows(u);
    SetSchoolKind(u.app, QStringLiteral("100001"), QStringLiteral("G "));
    // These counts would bring findings if they were checked: 31 girls of 30 children, and more
    // than 20 children. The empty list below therefore shows that an inactive row is passed over.
    StoreDeferralRow(u, {30, 31, 0, 0}, false);
    RunDeferralChecks(u.app, plausi::CheckRunMode::AllRecords);
    EXPECT_EQ(Codes(u), QStringList());
    EXPECT_FALSE(u.surveyValue(QStringLiteral("SELECT geprüft FROM Satz43")).isNull());
}

TEST(DeferralChecksTest, ModeZeroChecksTheBoxesWhileF43JudgesTheStoredRow)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // The row exists and is active but has no count, so FD below can only come from the boxes.
    StoreDeferralRow(t, {QVariant(), QVariant(), QVariant(), QVariant()});
    // Stands in for the open entry window under the name the checks look for. It is declared after
    // the school and so goes before it.
    FakeSurveyWindow window(t.app.forms, QStringLiteral("frmSCD011_3"));
    // Box 0 holds all the children: 25 is above 20 and gives FD.
    window.boxes = {{0, QStringLiteral("25")}, {1, QString()}, {2, QString()}, {3, QString()}};
    RunDeferralChecks(t.app, plausi::CheckRunMode::CurrentRecord);
    EXPECT_EQ(Codes(t), (QStringList{QStringLiteral("F43"), QStringLiteral("FD")}));

    // Empty boxes read as 0 and pass; the stored row is still incomplete.
    window.boxes = {{0, QString()}, {1, QString()}, {2, QString()}, {3, QString()}};
    RunDeferralChecks(t.app, plausi::CheckRunMode::CurrentRecord);
    // FD of the first run is gone, so a run replaces its earlier findings and does not add to
    // them.
    EXPECT_EQ(Codes(t), QStringList{QStringLiteral("F43")});
}

TEST(DeferralChecksTest, SchoolFormVResetsAndOtherFormsAreLeftAlone)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("V "));
    StoreDeferralRow(t, {30, 31, 0, 0});
    // Counters and a finding of an earlier run, so that the reset has something to remove.
    t.survey(QStringLiteral("UPDATE Satz43 SET HFehler = 3, MFehler = 2, Hinweis = 1"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 9, 'Zurückstellungen', 'FD', '1')"));
    RunDeferralChecks(t.app, plausi::CheckRunMode::AllRecords);
    // The old FD is gone and no new one came, although 30 children with 31 girls would give
    // findings at a school that is checked.
    EXPECT_EQ(Codes(t), QStringList());
    // The three counters are added up in one query: 0 means that each of 3, 2 and 1 was reset.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT HFehler + MFehler + Hinweis FROM Satz43")).toInt(), 0);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz43")).toDate(), t.app.today());

    InstalledSchool u;

    StartWithoutSurveyRows(u);
    SetSchoolKind(u.app, QStringLiteral("100001"), QStringLiteral("GY"));
    StoreDeferralRow(u, {30, 31, 0, 0});
    u.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 9, 'Zurückstellungen', 'FD', '1')"));
    RunDeferralChecks(u.app, plausi::CheckRunMode::AllRecords);
    // The same finding as above, but for this form the run leaves it and writes no check date
    // either.
    EXPECT_EQ(Codes(u), QStringList{QStringLiteral("FD")});
    EXPECT_TRUE(u.surveyValue(QStringLiteral("SELECT geprüft FROM Satz43")).isNull());
}

TEST(DeferralChecksTest, TheDeferralRunKeepsTheReligionFindings)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // Two findings of the same Beleg 9 under other IDs. A run that cleared by Beleg alone would
    // take them along.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 9, 'Religion 04', 'DB1', '1')"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 9, 'SCD011_1-Gesamtfehler', 'DF3', '1')"));
    // 21 children and nothing else: above the limit of 20, and no other comparison fails.
    StoreDeferralRow(t, {21, 0, 0, 0});
    RunDeferralChecks(t.app, plausi::CheckRunMode::AllRecords);
    // Both earlier findings are still there beside the new FD, so the run clears only under its
    // own ID.
    EXPECT_EQ(Findings(t), (QStringList{QStringLiteral("Religion 04|DB1|1"),
                                        QStringLiteral("SCD011_1-Gesamtfehler|DF3|1"),
                                        QStringLiteral("Zurückstellungen|FD|3")}));
}

}  // namespace
