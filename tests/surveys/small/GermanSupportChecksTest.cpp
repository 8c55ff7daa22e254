/*
 * Tests the checks on German support groups and classes at general schools, Waldorf schools and
 * vocational colleges. SupportSchool fills the school's own row in Satz90 and the class, teaching,
 * migration and nationality tables it is compared with, then runs the checks and returns the
 * findings as text. A table of cases asks of one code at a time whether it fires and with which
 * info. Further tests fix the order of the check lists, the counters and date written back, and
 * the behaviour when a row is missing, a check throws or a table cannot be read to its end.
 */
#include "SmallSurveyFixture.h"

#include "plausi/CheckRun.h"
#include "plausi/PlausiState.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/small/support_groups/SupportGroupForm.h"
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"
#include "platform/db/Faults.h"

#include <sqlite3.h>

#include <functional>
#include <stdexcept>

using namespace surveys::small::support_groups::checks;
using namespace small_testing;
using testing_support::InstalledSchool;

namespace {

// The ID under which findings are stored and looked up. The tests below show that deletion goes by
// this ID too, not by the Beleg number.
const QString kGermanSupportId = QStringLiteral("Fördergruppen");

// A school of one form, without the demo rows.
class SupportSchool {
public:
    // Deletes the catalogue rows of group 24, so findings start out with a blank class and are not
    // counted until a test adds a row for the code.
    explicit SupportSchool(const QString& form)
    {
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        // Each test names the catalogue rows it relies on.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 24"));
    }

    // Empties everything a case may have filled. Cases of the same form share one school, so a
    // table forgotten here would carry its rows into the next case.
    void reset()
    {
        for (const char* table : {"Satz90", "Satz81", "Satz83", "Satz71", "Satz98"})
            t.survey(u"DELETE FROM " + QString::fromLatin1(table));
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
    }

    // The school's row: every count 0 and the numbers confirmed, then the
    // values given.
    void row(const QHash<QString, QVariant>& values)
    {
        // The confirmation is preset because a missing one is itself a finding, QAA01. A value
        // passed in for the same column replaces the preset, which is how the unconfirmed cases
        // are made.
        QHash<QString, QVariant> all = {{QStringLiteral("X90BF"), true}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            all.insert(it.key(), it.value());
        Insert(t, QStringLiteral("Satz90"), all);
    }
    // Adds one class with its pupils and foreign pupils. Empty sgl and fk are stored as null
    // rather than as empty text. The key ties the class to the migration rows that carry the same
    // key.
    void cls(const QString& sgl, const QString& fk, int pupils, int foreign, const QString& key = QString())
    {
        Insert(t, QStringLiteral("Satz81"),
               {{QStringLiteral("K81SGL"), sgl.isEmpty() ? QVariant() : QVariant(sgl)},
                {QStringLiteral("K81FK"), fk.isEmpty() ? QVariant() : QVariant(fk)},
                {QStringLiteral("K81S"), pupils},
                {QStringLiteral("K81AL"), foreign},
                {QStringLiteral("K81XYKL"), key},
                {QStringLiteral("K81TK"), QStringLiteral("A")}});
    }
    // One teaching line of the given kind. The cases use 90 for support classes, 89 for support
    // groups and 03 at vocational colleges.
    void teaching(const QString& kind) { Insert(t, QStringLiteral("Satz71"), {{QStringLiteral("U71AG"), kind}}); }
    // One migration row: all persons with a migration history and, of these, the ones who
    // immigrated. At vocational colleges the key decides which classes the row counts for.
    void migration(int persons, int immigrated, const QString& key = QString())
    {
        Insert(t, QStringLiteral("Satz98"),
               {{QStringLiteral("X98PER"), persons},
                {QStringLiteral("X98ZG"), immigrated},
                {QStringLiteral("X98XYKL"), key},
                {QStringLiteral("X98TK"), QStringLiteral("A")}});
    }
    void nationality(const QString& code, int foreign)
    {
        Insert(t, QStringLiteral("Satz83"), {{QStringLiteral("K83NAT"), code}, {QStringLiteral("K83AL"), foreign}});
    }
    // Runs over all records and returns each finding as code, class and info joined by bars. The
    // result of the run itself is dropped; failures show in the messages.
    QStringList run()
    {
        RunGermanSupportChecks(t.app, plausi::CheckRunMode::AllRecords);
        return Findings(t, kGermanSupportId);
    }

    InstalledSchool t;
};

// The finding of a code ("code|Art|Info"), or empty.
QString FindingOf(const QStringList& findings, const char* code)
{
    // Compares the whole first field, so one code cannot match as the beginning of another. If a
    // code occurs twice, the first finding is returned.
    for (const QString& f : findings)
        if (f.section(u'|', 0, 0) == QLatin1String(code))
            return f;
    return {};
}

using Setup = std::function<void(SupportSchool&)>;

// One situation and one code. The info is compared only when a case gives it, so leaving it out
// means it is not tested, not that it is blank.
struct Case {
    const char* name;
    const char* form;
    const char* code;
    Setup setup;
    bool fires;
    const char* info = nullptr;  // the finding's Info, when it fires
};

// The values are copied into the function, because it is called long after the table of cases was
// built.
Setup Row(QHash<QString, QVariant> values)
{
    return [values](SupportSchool& s) { s.row(values); };
}

// Runs a before b, so the school's row is stored first and the rows for comparison follow.
Setup Then(Setup a, Setup b)
{
    return [a, b](SupportSchool& s) {
        a(s);
        b(s);
    };
}

// Columns for the support groups: the number of groups, their participants, and the participants
// who are new.
const QString GR = QStringLiteral("X90DFGGR"), TI = QStringLiteral("X90DFGTI"), TNZ = QStringLiteral("X90DFGTNZ");
// The same three counts for the support classes. In the checks for general schools, codes ending
// in 01 use these and codes ending in 02 the groups, up to QBI.
const QString KGR = QStringLiteral("X90DFKGR"), KTI = QStringLiteral("X90DFKTI"), KTNZ = QStringLiteral("X90DFKTNZ");

// Covers both sides of many limits. 2 groups for 4 participants is exactly half: QBC02 fires,
// QBD02 does not, and 3 groups trigger both. For classes, QBD01 already fires at a third, 2 for 6.
// With one group, 31 participants trigger QBF02 only, 41 also QBE02. 4 new among 10 is under half
// and gives QBI02, 5 is not.
TEST(GermanSupportChecksTest, EachCheckFailsAndPassesOnItsCondition)
{
    // Only the named code is looked at; other checks may fire on the same row. 31 participants
    // without a group, for example, must not give QBF02, as there is nothing to divide by, but
    // they do meet the condition of QBA02. A case that expects silence therefore says nothing
    // about the other codes.
    const Case cases[] = {
        {"confirmed", "GY", "QAA01", Row({}), false},
        {"not confirmed", "GY", "QAA01", Row({{QStringLiteral("X90BF"), false}}), true},
        {"groups without a count", "GY", "QBA02", Row({{TI, 5}, {TNZ, 5}}), true},
        {"no groups and no participants", "GY", "QBA02", Row({}), false},
        {"QBA01 only at Waldorf schools", "GY", "QBA01", Row({{KTI, 5}, {KTNZ, 5}}), false},
        {"QBA01 at a Waldorf school", "FW", "QBA01", Row({{KTI, 5}, {KTNZ, 5}}), true},
        {"QBB01 only at Waldorf schools", "GY", "QBB01", Row({{KGR, 3}, {KTI, 2}}), false},
        {"QBB01 at a Waldorf school", "FW", "QBB01", Row({{KGR, 3}, {KTI, 2}}), true},
        {"fewer participants than groups", "GY", "QBB02", Row({{GR, 3}, {TI, 2}}), true},
        {"QBC02: 2 groups of 4 is half", "GY", "QBC02", Row({{GR, 2}, {TI, 4}, {TNZ, 4}}), true},
        {"QBD02: 2 groups of 4 is not above half", "GY", "QBD02", Row({{GR, 2}, {TI, 4}, {TNZ, 4}}), false},
        {"QBD02: 3 groups of 4", "GY", "QBD02", Row({{GR, 3}, {TI, 4}, {TNZ, 4}}), true},
        {"QBC02: 3 groups of 4", "GY", "QBC02", Row({{GR, 3}, {TI, 4}, {TNZ, 4}}), true},
        {"QBD01: 2 classes of 6 reach a third", "GY", "QBD01", Row({{KGR, 2}, {KTI, 6}, {KTNZ, 6}}), true},
        {"QBC01: 2 classes of 6 below half", "GY", "QBC01", Row({{KGR, 2}, {KTI, 6}, {KTNZ, 6}}), false},
        {"QBE02: 41 in one group", "GY", "QBE02", Row({{GR, 1}, {TI, 41}, {TNZ, 41}}), true},
        {"QBF02: 41 in one group", "GY", "QBF02", Row({{GR, 1}, {TI, 41}, {TNZ, 41}}), true},
        {"QBE02: 31 in one group", "GY", "QBE02", Row({{GR, 1}, {TI, 31}, {TNZ, 31}}), false},
        {"QBF02: 31 in one group", "GY", "QBF02", Row({{GR, 1}, {TI, 31}, {TNZ, 31}}), true},
        {"QBF02: no group, no division", "GY", "QBF02", Row({{TI, 31}, {TNZ, 31}}), false},
        {"QBG02: more new than participants", "GY", "QBG02", Row({{GR, 1}, {TI, 3}, {TNZ, 4}}), true},
        {"QBH02: no new participants", "GY", "QBH02", Row({{GR, 1}, {TI, 5}}), true},
        {"QBI02: fewer than half new", "GY", "QBI02", Row({{GR, 1}, {TI, 10}, {TNZ, 4}}), true},
        {"QBI02: half new", "GY", "QBI02", Row({{GR, 1}, {TI, 10}, {TNZ, 5}}), false},
        {"QBH01 on derived class counts", "GY", "QBH01", Row({{KGR, 1}, {KTI, 5}}), true},
        {"QBJ01: more participants than pupils", "GY", "QBJ01",
         Then(Row({{GR, 1}, {TI, 6}, {TNZ, 6}, {KGR, 1}, {KTI, 5}, {KTNZ, 5}}),
              [](SupportSchool& s) { s.cls({}, {}, 10, 0); }),
         true, "Anzahl laut KLD323: 10"},
        {"QBJ01: no pupils at all", "GY", "QBJ01", Row({{GR, 1}, {TI, 6}, {TNZ, 6}}), false},
        {"QBK01: more participants than foreign pupils", "GY", "QBK01",
         Then(Row({{GR, 1}, {TI, 4}, {TNZ, 4}}), [](SupportSchool& s) { s.cls({}, {}, 20, 3); }), true,
         "Anzahl laut KLD323: 3"},
        {"QBK01: no pupils", "GY", "QBK01", Row({{GR, 1}, {TI, 4}, {TNZ, 4}}), false},
        {"QBN01: support-class lines without participants", "GY", "QBN01",
         Then(Row({}), [](SupportSchool& s) { s.teaching(QStringLiteral("90")); }), true},
        {"QBN01 not at Waldorf schools", "FW", "QBN01",
         Then(Row({}), [](SupportSchool& s) { s.teaching(QStringLiteral("90")); }), false},
        {"QBO01: support-group lines without participants", "GY", "QBO01",
         Then(Row({}), [](SupportSchool& s) { s.teaching(QStringLiteral("89")); }), true},
        {"QBQ01: more than 10 participants without lines", "GY", "QBQ01", Row({{GR, 2}, {TI, 11}, {TNZ, 11}}),
         true},
        {"QBQ01: with a support-group line", "GY", "QBQ01",
         Then(Row({{GR, 2}, {TI, 11}, {TNZ, 11}}), [](SupportSchool& s) { s.teaching(QStringLiteral("89")); }),
         false},
        {"QBR01: more participants than pupils with a migration history", "GY", "QBR01",
         Then(Row({{GR, 1}, {TI, 6}, {TNZ, 6}}), [](SupportSchool& s) { s.migration(5, 6); }), true,
         "Anzahl laut Zuwanderungsgeschichte: 5"},
        {"QBR01: no migration history", "GY", "QBR01", Row({{GR, 1}, {TI, 6}, {TNZ, 6}}), false},
        {"QBS01: more new than immigrated, none at all", "GY", "QBS01", Row({{GR, 1}, {TI, 1}, {TNZ, 1}}), true,
         "Anzahl laut Zuwanderungsgeschichte: 0"},
        {"QBT01: 51 immigrated, no new participants", "GY", "QBT01",
         Then(Row({}), [](SupportSchool& s) { s.migration(51, 51); }), true,
         "Anzahl laut Zuwanderungsgeschichte: 51"},
        {"QBT01: 50 immigrated", "GY", "QBT01", Then(Row({}), [](SupportSchool& s) { s.migration(50, 50); }), false},
        {"QBU01: 41 pupils of the listed nationalities", "GY", "QBU01",
         Then(Row({}), [](SupportSchool& s) { s.nationality(QStringLiteral("121"), 41); }), true,
         "Anzahl laut KLD323: 41"},
        {"QBU01: another nationality", "GY", "QBU01",
         Then(Row({}), [](SupportSchool& s) { s.nationality(QStringLiteral("999"), 41); }), false},
        {"QBU01: enough new participants", "GY", "QBU01",
         Then(Row({{GR, 1}, {TI, 13}, {TNZ, 13}}), [](SupportSchool& s) { s.nationality(QStringLiteral("475"), 41); }),
         false},
        // Vocational colleges.
        {"QBA06: no groups of Anlage A dual", "BK", "QBA06", Row({{QStringLiteral("X90ADSTI"), 5}}), true},
        {"QBD07: a third", "BK", "QBD07",
         Row({{QStringLiteral("X90AAVGR"), 1}, {QStringLiteral("X90AAVTI"), 3}, {QStringLiteral("X90AAVTNZ"), 3}}),
         true},
        {"QBJ06: more than the dual classes hold", "BK", "QBJ06",
         Then(Row({{QStringLiteral("X90ADSGR"), 1}, {QStringLiteral("X90ADSTI"), 6}}),
              [](SupportSchool& s) {
                  // Only this class belongs to the dual ones, so the 6 participants are compared
                  // with 5 pupils.
                  s.cls(QStringLiteral("A01"), QStringLiteral("10100"), 5, 0);
                  // A class of another kind. Were its 50 pupils counted as well, 6 participants
                  // would be well below 55 and the check would stay silent.
                  s.cls(QStringLiteral("B06"), QStringLiteral("10100"), 50, 0);
              }),
         true, "Anzahl laut KLD323: 5"},
        {"QBK03: more than the foreign pupils of the international classes", "BK", "QBK03",
         Then(Row({{QStringLiteral("X90IFKGR"), 1}, {QStringLiteral("X90IFKTI"), 2}}),
              [](SupportSchool& s) { s.cls(QStringLiteral("A12"), QStringLiteral("10900"), 2, 1); }),
         true, "Anzahl laut KLD323: 1"},
        {"QBK07: preparation classes of another subject", "BK", "QBK07",
         Then(Row({{QStringLiteral("X90AAVGR"), 1}, {QStringLiteral("X90AAVTI"), 1}}),
              [](SupportSchool& s) { s.cls(QStringLiteral("A12"), QStringLiteral("20000"), 1, 1); }),
         false},
        {"QBP01: lines of kind 03 without participants", "BK", "QBP01",
         Then(Row({}), [](SupportSchool& s) { s.teaching(QStringLiteral("03")); }), true},
        {"QBR08: the migration rows of the Anlage B classes", "BK", "QBR08",
         Then(Row({{QStringLiteral("X90BGR"), 1}, {QStringLiteral("X90BTI"), 4}, {QStringLiteral("X90BTNZ"), 4}}),
              [](SupportSchool& s) {
                  // Class B06 is the one that matters for QBR08, and its key B1 leads to the
                  // migration row below.
                  s.cls(QStringLiteral("B06"), QStringLiteral("10100"), 20, 0, QStringLiteral("B1"));
                  s.cls(QStringLiteral("C01"), QStringLiteral("10100"), 20, 0, QStringLiteral("C1"));
                  s.migration(3, 0, QStringLiteral("B1"));
                  // The 9 persons belong to class C01. Adding them would give 12, and the 4
                  // participants would no longer exceed the total; the expected 3 shows that they
                  // are left out.
                  s.migration(9, 0, QStringLiteral("C1"));
              }),
         true, "Anzahl laut Zuwanderungsgeschichte: 3"},
        {"QBS09: new participants, none immigrated", "BK", "QBS09",
         Row({{QStringLiteral("X90CGR"), 1}, {QStringLiteral("X90CTI"), 1}, {QStringLiteral("X90CTNZ"), 1}}), true,
         "Anzahl laut Zuwanderungsgeschichte: 0"},
        {"QBT03: 41 immigrated", "BK", "QBT03", Then(Row({}), [](SupportSchool& s) { s.migration(41, 41); }), true},
        {"QBU03: 41 of the listed nationalities", "BK", "QBU03",
         Then(Row({}), [](SupportSchool& s) { s.nationality(QStringLiteral("438"), 41); }), true},
        {"no general checks at vocational colleges", "BK", "QBA02", Row({{TI, 5}}), false},
        {"no vocational checks at general schools", "GY", "QBA06", Row({{QStringLiteral("X90ADSTI"), 5}}), false},
    };
    // One school per form, set up when the first case of that form comes along and emptied for
    // each further one.
    QHash<QString, std::shared_ptr<SupportSchool>> schools;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference points into the hash, so nothing else may be inserted into it until this
        // round is over.
        std::shared_ptr<SupportSchool>& school = schools[QString::fromLatin1(c.form)];
        if (!school)
            school = std::make_shared<SupportSchool>(QString::fromLatin1(c.form));
        school->reset();
        c.setup(*school);
        const QString finding = FindingOf(school->run(), c.code);
        EXPECT_EQ(!finding.isEmpty(), c.fires) << finding.toStdString();
        // Guarded by the expected result, so a silent check is never compared with an info text.
        if (c.fires && c.info) {
            // Takes everything from the third field to the end, so the info would survive intact
            // even if it contained a bar.
            EXPECT_EQ(finding.section(u'|', 2), QString::fromUtf8(c.info));
        }
    }
}

// The counterpart to the table above: here the complete result has to be empty, for both lists of
// checks.
TEST(GermanSupportChecksTest, ZeroCountsConfirmedFindNothingButTheComparisons)
{
    SupportSchool s(QStringLiteral("GY"));
    s.row({});
    EXPECT_EQ(s.run(), QStringList());
    SupportSchool b(QStringLiteral("BK"));
    b.row({});
    EXPECT_EQ(b.run(), QStringList());
}

// The order matters because findings and failures come out in it. The lists depend on the school
// context alone, so no school has to be installed.
TEST(GermanSupportRunTest, CallsItsListInOrderForEachSchoolKind)
{
    core::SchoolContext general;
    general.SchoolForm = QStringLiteral("GY");
    const QList<SupportGroupCheck> g = GermanSupportCheckOrder(general);
    QStringList codes;
    for (const SupportGroupCheck& c : g)
        codes.append(QString::fromLatin1(c.code));
    // QBA01 and QBB01 are in the list of a grammar school although they fire only at Waldorf
    // schools. Being listed does not mean a check applies; the form is considered separately.
    EXPECT_EQ(codes.join(u' '),
              QStringLiteral("QAA01 QBA01 QBA02 QBB01 QBB02 QBC01 QBC02 QBD01 QBD02 QBE01 QBE02 QBF01 QBF02 QBG01 "
                             "QBG02 QBH01 QBH02 QBI01 QBI02 QBJ01 QBK01 QBN01 QBO01 QBQ01 QBR01 QBS01 QBT01 QBU01"));

    core::SchoolContext vocational;
    // The flag alone selects the vocational list; the school form is left empty.
    vocational.IsVocationalCollege = true;
    QStringList v;
    for (const SupportGroupCheck& c : GermanSupportCheckOrder(vocational))
        v.append(QString::fromLatin1(c.code));
    // Stops the test if the length is wrong, since the access at index 60 below needs a list at
    // least that long.
    ASSERT_EQ(v.size(), 83);
    EXPECT_EQ(v.mid(0, 8).join(u' '), QStringLiteral("QAA01 QBA06 QBA07 QBA08 QBA09 QBA10 QBA11 QBB06"));
    // The position fits a regular layout: after QAA01 at index 0, ten letters from QBA to QBJ with
    // six numbers each, 06 to 11, take up 1 to 60. Entries 8 to 59 are covered only by the total
    // of 83.
    EXPECT_EQ(v.at(60), QStringLiteral("QBJ11"));
    // The last 22 codes, which together with the 61 before them make 83.
    EXPECT_EQ(v.mid(61).join(u' '),
              QStringLiteral("QBK03 QBK06 QBK07 QBK08 QBK09 QBK10 QBK11 QBP01 QBR06 QBR07 QBR08 QBR09 QBR10 QBR11 "
                             "QBS06 QBS07 QBS08 QBS09 QBS10 QBS11 QBT03 QBU03"));
    EXPECT_EQ(v.last(), QStringLiteral("QBU03"));
}

// Follows the catalogue class of a code into the stored finding and into the counters of the
// school's row.
TEST(GermanSupportRunTest, WritesCountsAndDateAndClassesEveryFinding)
{
    SupportSchool s(QStringLiteral("GY"));
    AddCatalogueRow(s.t, 24, QStringLiteral("QAA01"), QStringLiteral("H"));
    AddCatalogueRow(s.t, 24, QStringLiteral("QBA02"), QStringLiteral("M"));
    // QBI02 is in the catalogue but does not fire, as 4 new participants are not fewer than half
    // of 3. It must leave the third counter at 0.
    AddCatalogueRow(s.t, 24, QStringLiteral("QBI02"), QStringLiteral("K"));
    // QBG02 has no catalogue row: recorded with a blank class, counted nowhere.
    s.row({{QStringLiteral("X90BF"), false}, {TI, 3}, {TNZ, 4}});
    const QStringList found = s.run();
    // Catalogue class H is stored as 1 and M as 2.
    EXPECT_EQ(FindingOf(found, "QAA01"), QStringLiteral("QAA01|1| "));
    EXPECT_EQ(FindingOf(found, "QBA02"), QStringLiteral("QBA02|2| "));
    EXPECT_EQ(FindingOf(found, "QBG02"), QStringLiteral("QBG02| | "));
    // One finding of class H and one of class M. Codes without a catalogue row, such as QBG02, do
    // not appear in any counter.
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehler & ',' & MFehler & ',' & Hinweis FROM Satz90")).toString(),
              QStringLiteral("1,1,0"));
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz90")).toDate(), s.t.app.today());

    // A run that finds nothing leaves no finding and zero counts.
    s.t.survey(QStringLiteral("UPDATE Satz90 SET X90BF = True, X90DFGTI = 0, X90DFGTNZ = 0"));
    EXPECT_EQ(s.run(), QStringList());
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehler + MFehler + Hinweis FROM Satz90")).toInt(), 0);
}

// No row is stored in Satz90, so there is nothing to check, but the run still has to clear up.
TEST(GermanSupportRunTest, WithoutARowTheOldFindingsGoAndNothingIsRecorded)
{
    SupportSchool s(QStringLiteral("GY"));
    // Filed under Beleg 5, yet it has the ID of this form and must disappear.
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 5, ?, 'QAA01', '1')"),
              {s.t.app.school.CurrentSchoolNumber, kGermanSupportId});
    // Filed under Beleg 24 but with another ID. It has to survive, so deleting by Beleg would be
    // wrong in both directions.
    s.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES (?, 24, 'Andere', 'X', '1')"),
              {s.t.app.school.CurrentSchoolNumber});
    EXPECT_EQ(s.run(), QStringList());
    EXPECT_EQ(Codes(s.t, QStringLiteral("Andere")), QStringList{QStringLiteral("X")});
    EXPECT_TRUE(s.t.ui.messages.isEmpty());
}

// A check that does nothing but throw. Its parameters must match those of the real checks, or it
// could not be put into their list.
bool Throws(SupportGroupRun&, const plausi::data::SupportGroupCheckRow&)
{
    throw std::runtime_error("kaputt");
}

// An exception in one check must neither end the run nor pass unnoticed: it is shown as a message
// naming the code, and the checks after it still run.
TEST(GermanSupportRunTest, AThrowingCheckIsReportedAndTheRunGoesOn)
{
    SupportSchool s(QStringLiteral("GY"));
    // Unconfirmed numbers make QAA01 fire, which serves as proof that the run went on.
    s.row({{QStringLiteral("X90BF"), false}});
    const surveys::common::FormsSurveyWindows windows(s.t.app.forms);
    SupportGroupRunDefinition def = GermanSupportRunDefinition(s.t.app, windows);
    // Placed in front, so that every real check comes after the failure.
    def.recordChecks.prepend({"QZZ99", Throws});
    // The altered definition is handed straight to the general run, since the usual entry point
    // used by run() takes no definition.
    plausi::RunChecks(s.t.app, def, plausi::CheckRunMode::AllRecords);
    ASSERT_FALSE(s.t.ui.messages.isEmpty());
    EXPECT_EQ(s.t.ui.lastMessage().text, QStringLiteral("Fehler beim Ausführen des PL-Fehlers QZZ99"));
    EXPECT_EQ(s.t.ui.lastMessage().title, QStringLiteral("Achtung"));
    // Exactly one finding: the failed check leaves none of its own behind.
    EXPECT_EQ(Codes(s.t, kGermanSupportId), QStringList{QStringLiteral("QAA01")});
}

// A missing table must not be mistaken for an empty one, because an empty one is a valid state
// with findings of its own.
TEST(GermanSupportRunTest, AnUnreadableTableFailsItsChecksInsteadOfComparingWithNothing)
{
    SupportSchool s(QStringLiteral("GY"));
    // With an empty Satz98, 6 new participants against 0 immigrated would give QBS01, as one of
    // the cases above shows. That finding is what must not appear here.
    s.row({{GR, 1}, {TI, 6}, {TNZ, 6}});
    s.t.survey(QStringLiteral("DROP TABLE Satz98"));
    s.run();
    // All messages are gathered, because each failed check reports separately and their order is
    // not the point here.
    QStringList shown;
    for (const auto& m : s.t.ui.messages)
        shown.append(m.text);
    EXPECT_TRUE(shown.contains(QStringLiteral("Fehler beim Ausführen des PL-Fehlers QBR01")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Fehler beim Ausführen des PL-Fehlers QBS01")));
    // The check failed, so it must not have compared the 6 with a total of nothing.
    EXPECT_FALSE(Codes(s.t, kGermanSupportId).contains(QStringLiteral("QBS01")));
}

// A table whose rows stop being readable after the first ones the engine
// hands over: the table counts as unread and its checks fail with a message,
// where the rows after the failure used to count as zero and the
// comparisons ran against part of the table.
TEST(GermanSupportRunTest, ATableWhoseRowsFailPartwayCountsAsUnread)
{
    struct Case {
        const char* what;
        std::function<void(SupportSchool&)> fill;
        // Points to the flag in the loaded data that tells whether this case's table was read
        // completely, so both tables can share the loop below.
        bool SupportGroupRunData::*read;
        const char* failedCheck;
    };
    const Case cases[] = {
        {"classes", [](SupportSchool& s) { s.cls(QString(), QString(), 1, 1); }, &SupportGroupRunData::classesRead,
         "QBJ01"},
        {"migration", [](SupportSchool& s) { s.migration(1, 1); }, &SupportGroupRunData::migrationRead, "QBR01"},
    };
    // Each round builds its own school, since the rows and the fault of one table should not touch
    // the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SupportSchool s(QStringLiteral("GY"));
        s.reset();
        // Participants in groups and classes alike, so that the comparisons have something to
        // compare.
        s.row({{GR, 1}, {TI, 6}, {TNZ, 6}, {KGR, 1}, {KTI, 6}, {KTNZ, 6}});
        // More rows than a recordset reads at once.
        for (int i = 0; i < 150; ++i)
            c.fill(s);
        // Shows first that the same 150 rows load without the fault, so the failure further down
        // can only come from the hook.
        EXPECT_TRUE(LoadSupportGroupRunData(s.t.app).*c.read);
        // Makes the reading of rows fail for the database whose path ends in KVQPC.MDB. Other
        // operations and other files go on working, so the query starts normally and breaks while
        // its rows are fetched.
        platform::db::faults::setHook([](platform::db::faults::Operation operation, const QString& path) {
            return operation == platform::db::faults::Operation::RowRead && path.endsWith(u"KVQPC.MDB") ? SQLITE_IOERR
                                                                                                          : SQLITE_OK;
        });
        EXPECT_FALSE(LoadSupportGroupRunData(s.t.app).*c.read);
        s.run();
        // Must come before the next round, which reads the same kind of database. The expectation
        // above is one that does not end the test, so this line is reached even if it fails.
        platform::db::faults::setHook({});
        QStringList shown;
        for (const auto& m : s.t.ui.messages)
            shown.append(m.text);
        // The flag alone is not enough: the check that depends on the table has to be named in a
        // message.
        EXPECT_TRUE(shown.contains(u"Fehler beim Ausführen des PL-Fehlers " + QLatin1String(c.failedCheck))) << shown.join(u'\n').toStdString();
    }
}

}  // namespace

// "Beleg prüfen" over the support groups marks the form checked; every
// change of the groups unmarks it.
TEST(GermanSupportRunTest, AWholeFormRunMarksTheFormCheckedAndAChangeUnmarksIt)
{
    SupportSchool s(QStringLiteral("GY"));
    // A confirmed row without counts, so the run has no findings.
    s.row({});
    // Takes the mark away first, so that the one seen after the run was set by that run.
    surveys::small::support_groups::SupportGroupsChanged(s.t.app);
    ASSERT_FALSE(FormChecked(s.t, kSupportGroupBeleg));
    (void)s.run();
    EXPECT_TRUE(FormChecked(s.t, kSupportGroupBeleg));
    // Any change makes the earlier check outdated, so the mark has to go even though no count
    // differs here.
    surveys::small::support_groups::SupportGroupsChanged(s.t.app);
    EXPECT_FALSE(FormChecked(s.t, kSupportGroupBeleg));
}
