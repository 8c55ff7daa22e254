// The reconciliation of the candidates with the leavers survey: the work
// rows each school kind gets from both fills, the checks K11 to K22 with
// their findings, "Daten prüfen", the run's last stage, fills that fail and
// the table's check at start-up.
#include "surveys/abitur/checks/AbiturCheckHarness.h"

#include "platform/db/JetValues.h"
#include "support/DatabaseFaults.h"
#include "surveys/abitur/AbiReconciliation.h"

using namespace abitur_checks_testing;
using namespace surveys::abitur;
using namespace surveys::abitur::checks;

namespace {

// A candidate: track, subject class, leaving kind, track mark, birth year,
// sex, nationality (Null as given), status.
struct Cand {
    // A school kind fills only the keys it is compared by: the Gymnasium and Gesamtschule cases
    // give sgl, the adult education case bkz, the vocational case sgl, fk and abgart. What a case
    // leaves out is stored as Null.
    QVariant sgl, fk, abgart, bkz;
    QString geb;
    // The cases expect "4" to count as female and 3, 5 and 6 as not female. The G9 candidate of
    // 2005 with "5", for example, gives 1/1/0.
    QString mw;
    // Empty text and Null both put the candidate with the Germans, while a value such as "121"
    // makes a foreign row of its own. The candidate of 2006 in the first case is the one with
    // Null.
    QVariant nat;
    // Status "1" is the one that counts. The first case has a G9 candidate of 2004 with "2", and
    // no row for 2004 without nationality may come from it.
    QString stat = u"1"_s;
};

// A leaver row: kind, track or structure, subject class, track mark, birth
// year, nationality, total, female.
struct Leaver {
    // The kind decides whether a leaver is counted at all. "K" and "5K" count in the general
    // school cases and "2" does not; the vocational case counts 0K, 4K and 8Q but passes over a
    // plain "K" with its total of 4.
    QString aart;
    QVariant sgl, fkneu, sfz;
    QString jahrg;
    QVariant nat;
    // The survey holds the total and the female part only, so the not female count in the work row
    // is the difference: total 2 and female 1 are expected as 2/1/1.
    int total = 0;
    int female = 0;
};

// One school with its input and the outcome expected of it. The entries are initialised by
// position, so a new member has to be added at the same place in every case.
struct ReconciliationCase {
    const char* name;
    const char* school;
    const char* form;
    const char* formNumber;
    QList<Cand> candidates;
    // The leavers are summed when several fall on one key: two vocational rows D01 10900 0K 2003,
    // one female and one not, become 2/1/1 in a single work row.
    QList<Leaver> leavers;
    // Work rows in table order: keys "SGL,FKS,AARTB,BKZ,GebJg,Staat" (Null as
    // "-"), then candidates and leavers as total/not female/female.
    QStringList rows;
    // Findings as "code|Id|Info", sorted.
    QStringList findings;
};

// The checks compare the not female and the female counts, not the totals. K11 reports a
// difference in the first and K12 in the second for rows without a foreign nationality, K21 and
// K22 do the same for foreign ones. So 1/1/0 against 0/0/0 gives K11 alone, 0/0/0 against 1/0/1
// gives K12 alone, and 1/1/0 against 1/0/1 with nationality 121 gives K21 and K22.
class Reconciliation : public ::testing::Test {
protected:
    // Has to come before add(), because the leaver rows are stored under the school number that is
    // current at that moment.
    void setUpSchool(const QString& number, const QString& form, const QString& formNumber)
    {
        h.school(number, form);
        h.t.app.school.SchoolFormNumber = formNumber;
        // Gives the error catalogue an entry for each of the four reconciliation codes under the
        // school's own form, so that a case does not depend on what the key tables hold otherwise.
        for (const char* code : {"K11", "K12", "K21", "K22"})
            h.t.keyTables(u"INSERT INTO FehlerTabelle_2014 (BC, FBeschreibung, FC, MK, Quilma_KVQPC, SF) "
                          u"VALUES (12, 'Abgleich', ?, 'M', 1, ?)"_s,
                          {QLatin1String(code), form});
    }

    void add(const QList<Cand>& candidates)
    {
        // The numbers start again at 00001 with each call, so candidates are addressed by their
        // place in the list: the sixth becomes "00006". Two calls for one school without deleting
        // Satz93 in between would give the same numbers twice.
        int n = 0;
        for (const Cand& c : candidates)
            h.candidate({{u"X93SLN"_s, QString::number(++n).rightJustified(5, u'0')},
                         {u"X93SGL"_s, c.sgl},
                         {u"X93FK"_s, c.fk},
                         {u"X93ABGART"_s, c.abgart},
                         {u"X93BKZ"_s, c.bkz},
                         {u"X93GEB"_s, c.geb},
                         {u"X93MW"_s, c.mw},
                         {u"X93NAT"_s, c.nat},
                         {u"X93STAT"_s, c.stat}});
    }

    void add(const QList<Leaver>& leavers)
    {
        // Each list entry becomes one record, even when the keys repeat; adding them up is left to
        // the fill under test.
        for (const Leaver& l : leavers)
            h.insert(u"Satz54"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber},
                                   {u"V54Satz51ID"_s, 1},
                                   {u"V54AART"_s, l.aart},
                                   {u"V54SGL"_s, l.sgl},
                                   {u"V54FKNEU"_s, l.fkneu},
                                   {u"V54SFZ"_s, l.sfz},
                                   {u"V54JAHRG"_s, l.jahrg},
                                   {u"V54NAT"_s, l.nat},
                                   {u"V5462"_s, l.total},
                                   {u"V5462W"_s, l.female}});
    }

    // Reads one school's work rows as text, the current school's if none is named. Null and empty
    // text stay distinguishable: a key that is Null shows as "-", an empty nationality as nothing
    // after the last comma, as in "K,1995, 1/0/1".
    QStringList rows(const QString& school = QString())
    {
        QStringList out;
        // The columns are read by position below: 0 to 5 are the keys, 6 to 8 the candidates, 9 to
        // 11 the leavers and 12 the error marks. A column put in between shifts them all. There is
        // no sorting, so the expected lists also depend on the order in which the fills insert.
        auto rs = h.t.app.db.SurveyDb->openRecordset(
            u"SELECT X93SGL, X93FKS, X93AARTB, X93BKZ, GebJg, Staat, X93Zusammen, X93Maennlich, X93Weiblich, "
            u"V54Zusammen, V54Maennlich, V54Weiblich, Fehler FROM AbiPLZwischenTabelle WHERE zSNR = ?"_s,
            {school.isEmpty() ? h.t.app.school.CurrentSchoolNumber : school});
        EXPECT_TRUE(rs.ok());
        // The expectation above does not stop the function, so a failed query must leave here
        // before the value is taken.
        if (!rs.ok())
            return out;
        auto text = [](const QVariant& v) {
            return platform::db::isNull(v) ? u"-"_s : platform::db::toText(v);
        };
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
            QStringList keys;
            for (int i = 0; i < 6; ++i)
                keys << text(r.value(i));
            QString row = keys.join(u',') + u' ' + text(r.value(6)) + u'/' + text(r.value(7)) + u'/'
                          + text(r.value(8)) + u' ' + text(r.value(9)) + u'/' + text(r.value(10)) + u'/'
                          + text(r.value(11));
            // Rows without a mark get no brackets, whether the column is Null or empty. The codes
            // are stored with a blank after each, which is why the expected text reads "[K21 K22
            // ]" with a blank before the bracket.
            if (!platform::db::isNull(r.value(12)) && !text(r.value(12)).isEmpty())
                row += u" [" + text(r.value(12)) + u']';
            out << row;
        }
        return out;
    }

    // The run with only its reconciliation stage.
    QStringList runReconciliationStage()
    {
        // The definition is a local copy, so emptying its check lists affects this run alone. What
        // remains is the stage that fills the work table and then runs K11 to K22, which keeps
        // findings of the candidate checks out of the comparison.
        AbiturRunDefinition def = AbiturCheckRunDefinition(h.t.app, h.windows);
        def.recordChecks.clear();
        def.wholeFormChecks.clear();
        plausi::RunChecks(h.t.app, def, plausi::CheckRunMode::AllRecords);
        return h.findings();
    }

    AbiturCheckHarness h;
};

// Other tests use the first case as their base and rely on its details: the sixth candidate
// without nationality, the leaver year 2007 that no candidate has, and four German rows before the
// single foreign one. Changing that case means changing those tests as well.
const QList<ReconciliationCase>& Cases()
{
    // The rows come in the order German candidates, German leavers without a matching candidate,
    // then foreigners. In the Gesamtschule case two candidates per track were born in 2005: each
    // track row keeps its total of 2, but the sexes of all four go to the G8 row as 2/2/2, and the
    // leavers' 4/2/2 go there too although they are GY9. The G9 row stays at 2/0/0 against 0/0/0
    // and yields no finding, as totals are not compared.
    static const QList<ReconciliationCase> cases = {
        {"Gymnasium: candidates and leavers matched by G8 and G9",
         "100002",
         "GY",
         "20",
         {
             {.sgl = u"G8"_s, .geb = u"2005"_s, .mw = u"4"_s, .nat = u""_s},
             {.sgl = u"G8"_s, .geb = u"2005"_s, .mw = u"3"_s, .nat = u""_s},
             {.sgl = u"G9"_s, .geb = u"2005"_s, .mw = u"5"_s, .nat = u""_s},
             {.sgl = u"G9"_s, .geb = u"2004"_s, .mw = u"3"_s, .nat = u"121"_s},
             {.sgl = u"G9"_s, .geb = u"2004"_s, .mw = u"4"_s, .nat = u""_s, .stat = u"2"_s},
             {.sgl = u"G8"_s, .geb = u"2006"_s, .mw = u"6"_s, .nat = QVariant()},
         },
         {
             {.aart = u"K"_s, .sgl = u"GY8"_s, .jahrg = u"2005"_s, .nat = u""_s, .total = 2, .female = 1},
             {.aart = u"5K"_s, .sgl = u"GY9"_s, .jahrg = u"2005"_s, .nat = QVariant(), .total = 1, .female = 0},
             {.aart = u"K"_s, .sgl = u"GY9"_s, .jahrg = u"2004"_s, .nat = u"121"_s, .total = 1, .female = 0},
             {.aart = u"K"_s, .sgl = u"GY8"_s, .jahrg = u"2007"_s, .nat = u""_s, .total = 1, .female = 1},
             {.aart = u"2"_s, .sgl = u"GY8"_s, .jahrg = u"2005"_s, .nat = u""_s, .total = 5, .female = 5},
         },
         {
             u"G8,-,-,-,2005,- 2/1/1 2/1/1"_s,
             u"G8,-,-,-,2006,- 1/1/0 0/0/0 [K11 ]"_s,
             u"G9,-,-,-,2005,- 1/1/0 1/1/0"_s,
             u"G8,-,-,-,2007,- 0/0/0 1/0/1 [K12 ]"_s,
             u"G9,-,-,-,2004,121 1/1/0 1/1/0"_s,
         },
         {u"K11|Abi gesamt|2006"_s, u"K12|Abi gesamt|2007"_s}},
        {"Gesamtschule: totals split by track, counts gathered in the first row of the birth year",
         "100003",
         "GE",
         "15",
         {
             {.sgl = u"G8"_s, .geb = u"2005"_s, .mw = u"4"_s, .nat = u""_s},
             {.sgl = u"G9"_s, .geb = u"2005"_s, .mw = u"4"_s, .nat = u""_s},
             {.sgl = u"G9"_s, .geb = u"2005"_s, .mw = u"3"_s, .nat = u""_s},
             {.sgl = u"G8"_s, .geb = u"2005"_s, .mw = u"3"_s, .nat = u""_s},
             {.sgl = u"G9"_s, .geb = u"2003"_s, .mw = u"3"_s, .nat = u"121"_s},
         },
         {
             {.aart = u"K"_s, .sgl = u"GY9"_s, .jahrg = u"2005"_s, .nat = u""_s, .total = 4, .female = 2},
             {.aart = u"K"_s, .sgl = u"GY9"_s, .jahrg = u"2003"_s, .nat = u"121"_s, .total = 1, .female = 1},
         },
         {
             u"G8,-,-,-,2005,- 2/2/2 4/2/2"_s,
             u"G9,-,-,-,2005,- 2/0/0 0/0/0"_s,
             u"G9,-,-,-,2003,121 1/1/0 1/0/1 [K21 K22 ]"_s,
         },
         {u"K21|Abi gesamt|G9 2003 Nationalität: 121"_s, u"K22|Abi gesamt|G9 2003 Nationalität: 121"_s}},
        {"The track school: Y8 marks G8, GY8 does not",
         "164197",
         "GY",
         "10",
         {
             {.sgl = u"G8"_s, .geb = u"2005"_s, .mw = u"3"_s, .nat = u""_s},
             {.sgl = u"G9"_s, .geb = u"2005"_s, .mw = u"4"_s, .nat = u""_s},
         },
         {
             {.aart = u"K"_s, .sgl = u"Y8"_s, .jahrg = u"2005"_s, .nat = u""_s, .total = 1, .female = 0},
             {.aart = u"K"_s, .sgl = u"GY8"_s, .jahrg = u"2005"_s, .nat = u""_s, .total = 1, .female = 1},
             {.aart = u"K"_s, .sgl = u"Y8"_s, .jahrg = u"2006"_s, .nat = u""_s, .total = 1, .female = 0},
         },
         {
             u"G8,-,-,-,2005,- 1/1/0 1/1/0"_s,
             u"G9,-,-,-,2005,- 1/0/1 1/0/1"_s,
             u"G8,-,-,-,2006,- 0/0/0 1/1/0 [K11 ]"_s,
         },
         {u"K11|Abi gesamt|G8 2006"_s}},
        {"Adult education: rows by track mark, other marks not read",
         "100006",
         "WB",
         "25",
         {
             {.bkz = u"K"_s, .geb = u"1995"_s, .mw = u"4"_s, .nat = u""_s},
             {.bkz = u"G"_s, .geb = u"1995"_s, .mw = u"3"_s, .nat = u""_s},
             {.bkz = u"K"_s, .geb = u"1990"_s, .mw = u"3"_s, .nat = u"121"_s},
         },
         {
             {.aart = u"K"_s, .sfz = u"K"_s, .jahrg = u"1995"_s, .nat = u""_s, .total = 1, .female = 1},
             {.aart = u"5K"_s, .sfz = u"G"_s, .jahrg = u"1995"_s, .nat = u""_s, .total = 2, .female = 0},
             {.aart = u"K"_s, .sfz = u"A"_s, .jahrg = u"1995"_s, .nat = u""_s, .total = 3, .female = 0},
             {.aart = u"K"_s, .sfz = u"K"_s, .jahrg = u"1990"_s, .nat = u"121"_s, .total = 1, .female = 0},
         },
         {
             u"-,-,-,G,1995, 1/1/0 2/2/0 [K11 ]"_s,
             u"-,-,-,K,1995, 1/0/1 1/0/1"_s,
             u"-,-,-,K,1990,121 1/1/0 1/1/0"_s,
         },
         {u"K11|Abi gesamt|1995"_s}},
        {"Vocational college: leavers summed per structure, subject class, kind, year and nationality",
         "100005",
         "BK",
         "30",
         {
             {.sgl = u"D01"_s, .fk = u"10900"_s, .abgart = u"0K"_s, .geb = u"2003"_s, .mw = u"3"_s, .nat = u""_s},
             {.sgl = u"D01"_s, .fk = u"10900"_s, .abgart = u"0K"_s, .geb = u"2003"_s, .mw = u"4"_s, .nat = u""_s},
             {.sgl = u"D02"_s, .fk = u"10900"_s, .abgart = u"4K"_s, .geb = u"2002"_s, .mw = u"3"_s,
              .nat = u"121"_s},
         },
         {
             {.aart = u"0K"_s, .sgl = u"D01"_s, .fkneu = u"10900"_s, .jahrg = u"2003"_s, .nat = u""_s, .total = 1,
              .female = 1},
             {.aart = u"0K"_s, .sgl = u"D01"_s, .fkneu = u"10900"_s, .jahrg = u"2003"_s, .nat = u""_s, .total = 1,
              .female = 0},
             {.aart = u"4K"_s, .sgl = u"D02"_s, .fkneu = u"10900"_s, .jahrg = u"2002"_s, .nat = u"121"_s,
              .total = 1, .female = 0},
             {.aart = u"8Q"_s, .sgl = u"D05"_s, .fkneu = u"20000"_s, .jahrg = u"2001"_s, .nat = QVariant(),
              .total = 1, .female = 0},
             {.aart = u"K"_s, .sgl = u"D01"_s, .fkneu = u"10900"_s, .jahrg = u"2003"_s, .nat = u""_s, .total = 4,
              .female = 0},
         },
         {
             u"D01,10900,0K,-,2003, 2/1/1 2/1/1"_s,
             u"D05,20000,8Q,-,2001,- 0/0/0 1/1/0 [K11 ]"_s,
             u"D02,10900,4K,-,2002,121 1/1/0 1/1/0"_s,
         },
         {u"K11|Abi gesamt|D05 20000 8Q 2001"_s}},
    };
    return cases;
}

// Covers what differs between the school kinds: which keys make up a row, which leavers count and
// how the finding's Info is put together. The same kind of difference reads "2006" at the
// Gymnasium, "G8 2006" at the track school and "D05 20000 8Q 2001" at the vocational college.
TEST_F(Reconciliation, EachSchoolKindGetsItsRowsAndFindings)
{
    for (const ReconciliationCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the input and the findings of the case before have to
        // go; findings are listed for all schools, and old ones would show up here. The work table
        // needs no clearing, since every case has its own school number and rows() reads by it.
        h.t.survey(u"DELETE FROM Satz93"_s);
        h.t.survey(u"DELETE FROM Satz54"_s);
        h.t.admin(u"DELETE FROM PlausiTabelle"_s);
        setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
        add(c.candidates);
        add(c.leavers);
        // The run comes first because it is what fills the work table; rows() then sees both the
        // counts and the marks the checks set.
        EXPECT_EQ(runReconciliationStage(), c.findings);
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(Reconciliation, TheFillsReplaceTheSchoolsRowsAndTheForeignFillAlonesAddsAgain)
{
    const ReconciliationCase& c = Cases().first();
    setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
    add(c.candidates);
    add(c.leavers);
    // A row of a school that takes no part. The counts left out of the insert are expected as 0,
    // so it reads 7/0/0 0/0/0.
    h.t.survey(u"INSERT INTO AbiPLZwischenTabelle (zSNR, GebJg, X93Zusammen) VALUES ('100009', '2001', 7)"_s);
    ASSERT_TRUE(FillAbiReconciliation(h.t.app).ok());
    const QStringList first = rows();
    // Filling twice has to give the same rows, which holds only if the school's former rows are
    // removed first; otherwise the counts would add up.
    ASSERT_TRUE(FillAbiReconciliation(h.t.app).ok());
    EXPECT_EQ(rows(), first);
    // Another school's rows are never touched.
    EXPECT_EQ(rows(u"100009"_s), QStringList{u"-,-,-,-,2001,- 7/0/0 0/0/0"_s});
    // A missing nationality was stored as empty text.
    EXPECT_EQ(h.t.surveyValue(u"SELECT X93NAT FROM Satz93 WHERE X93SLN = '00006'"_s), QVariant(u""_s));

    // The foreign rows come again; the counts go to the first of them.
    ASSERT_TRUE(FillAbiReconciliationForeigners(h.t.app).ok());
    QStringList expected = first;
    // A new foreign row is inserted with the candidates' total only, and the other counts are then
    // added to the first row that matches. The old row therefore goes from 1/1/0 1/1/0 to 1/2/0
    // 2/2/0: its candidate total stays 1 while the rest doubles. The new row stays at 1/0/0 0/0/0.
    expected.replace(expected.indexOf(u"G9,-,-,-,2004,121 1/1/0 1/1/0"_s), u"G9,-,-,-,2004,121 1/2/0 2/2/0"_s);
    expected << u"G9,-,-,-,2004,121 1/0/0 0/0/0"_s;
    EXPECT_EQ(rows(), expected);

    // The German fill alone leaves the German rows only.
    ASSERT_TRUE(FillAbiReconciliationGermans(h.t.app).ok());
    // The German fill is the one that clears the school's rows, foreign ones included. That is why
    // the full fill has to run it before the foreign fill.
    EXPECT_EQ(rows(), first.mid(0, 4));
}

// A group finds its row as the database compares the texts: case does not
// count, so candidates and leavers that differ only so add into one row.
TEST_F(Reconciliation, GroupsFindTheirRowAsTheDatabaseComparesTexts)
{
    // The vocational college is used because it has the most text keys: structure, subject class
    // and kind can all differ in case.
    setUpSchool(u"100005"_s, u"BK"_s, u"30"_s);
    add(QList<Cand>{
        {.sgl = u"D01"_s, .fk = u"10900"_s, .abgart = u"0K"_s, .geb = u"2003"_s, .mw = u"3"_s, .nat = u""_s},
        {.sgl = u"d01"_s, .fk = u"10900"_s, .abgart = u"0k"_s, .geb = u"2003"_s, .mw = u"4"_s, .nat = u""_s},
        {.sgl = u"D02"_s, .fk = u"10900"_s, .abgart = u"4K"_s, .geb = u"2002"_s, .mw = u"3"_s, .nat = u"121"_s},
    });
    add(QList<Leaver>{
        {.aart = u"0k"_s, .sgl = u"d01"_s, .fkneu = u"10900"_s, .jahrg = u"2003"_s, .nat = u""_s, .total = 2,
         .female = 1},
        {.aart = u"4K"_s, .sgl = u"D02"_s, .fkneu = u"10900"_s, .jahrg = u"2002"_s, .nat = u"121"_s, .total = 1,
         .female = 0},
    });
    EXPECT_EQ(runReconciliationStage(), QStringList());
    QStringList found = rows();
    // Which spelling ends up in the row is left open, so both sides are compared in capitals. What
    // matters is that D01 and d01 share one row with 2/1/1 on either side.
    for (QString& row : found)
        row = row.toUpper();
    EXPECT_EQ(found, (QStringList{u"D01,10900,0K,-,2003, 2/1/1 2/1/1"_s, u"D02,10900,4K,-,2002,121 1/1/0 1/1/0"_s}));
}

TEST_F(Reconciliation, AFillThatFailsKeepsTheFormerRowsAndEndsTheRun)
{
    const ReconciliationCase& c = Cases().first();
    setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
    add(c.candidates);
    ASSERT_TRUE(FillAbiReconciliation(h.t.app).ok());
    const QStringList before = rows();
    // The leavers are added only after the first fill, so a second fill that went through would
    // change the counts. Unchanged rows then prove that it was undone.
    add(c.leavers);
    // Only the leavers bring the year 2007, so the fault strikes after the old rows were removed
    // and others already written. The fill has to take back all of that, not just the failing
    // insert.
    testing_support::FailWritesTo(h.t.app.paths.SurveyDbPath, u"AbiPLZwischenTabelle"_s, u"INSERT"_s,
                                  u"NEW.GebJg = '2007'"_s);
    const platform::Status filled = FillAbiReconciliation(h.t.app);
    EXPECT_FALSE(filled.ok());
    EXPECT_EQ(rows(), before);

    // The run ends before the checks: compared with the rows of the earlier
    // fill they would find what is no longer so. It stores no findings and
    // says why once.
    h.t.ui.messages.clear();
    // The former rows hold no leavers, for example 2/1/1 against 0/0/0 for G8 2005. Checks run on
    // them would report differences the survey no longer has, so the list must be empty.
    EXPECT_EQ(runReconciliationStage(), QStringList{});
    ASSERT_EQ(h.t.ui.messages.size(), 1);
    EXPECT_TRUE(h.t.ui.messages.first().text.startsWith(u"Fehler beim Speichern der Prüfergebnisse"_s))
        << h.t.ui.messages.first().text.toStdString();
}

TEST_F(Reconciliation, TheRunEndsWithTheReconciliation)
{
    const ReconciliationCase& c = Cases().first();
    setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
    add(c.candidates);
    add(c.leavers);
    // A finding left from an earlier run. The first case has no difference among foreigners, so
    // K21 can only vanish if the run removes old findings, not by being overwritten.
    h.t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART, Info) "
              u"VALUES ('100002', 12, 'Abi gesamt', 'K21', '2', 'alt')"_s);
    RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords);
    const QStringList found = h.findings();
    EXPECT_TRUE(found.contains(u"K11|Abi gesamt|2006"_s)) << found.join(u"; ").toStdString();
    EXPECT_TRUE(found.contains(u"K12|Abi gesamt|2007"_s));
    EXPECT_FALSE(found.contains(u"K21|Abi gesamt|alt"_s));
    // The candidate checks found something too (no subjects given).
    EXPECT_GT(found.size(), 2);
}

TEST_F(Reconciliation, DataCheckRenewsOnlyTheReconciliationFindings)
{
    const ReconciliationCase& c = Cases().first();
    setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
    add(c.candidates);
    add(c.leavers);
    ASSERT_TRUE(FillAbiReconciliation(h.t.app).ok());
    // Marks two rows whose counts agree. They must lose the mark, which shows that the data check
    // clears old marks before it sets new ones.
    h.t.survey(u"UPDATE AbiPLZwischenTabelle SET Fehler = 'K22 ' WHERE GebJg = '2005'"_s);
    // H11 carries the same ID as the reconciliation findings but another code, and B06 belongs to
    // a candidate. Both must stay, so removal has to go by code and not by "Abi gesamt". The old
    // K12 must give way to the one for 2007.
    for (const char* f : {"'Abi gesamt', 'H11'", "'Abi gesamt', 'K12'", "'00001', 'B06'"})
        h.t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART, Info) VALUES ('100002', 12, "_s
                  + QLatin1String(f) + u", '1', 'alt')"_s);
    // The same code at another school, which must survive as well: removal is limited to the
    // current school.
    h.t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART, Info) "
              u"VALUES ('100003', 12, 'Abi gesamt', 'K11', '1', 'andere Schule')"_s);

    const int pumps = h.t.ui.eventPumps;
    ASSERT_TRUE(RecordAbiReconciliationErrors(h.t.app).ok());
    // Window events run after each of the four checks.
    EXPECT_GE(h.t.ui.eventPumps - pumps, 4);
    EXPECT_EQ(h.findings(), (QStringList{u"B06|00001|alt"_s, u"H11|Abi gesamt|alt"_s, u"K11|Abi gesamt|2006"_s,
                                         u"K11|Abi gesamt|andere Schule"_s, u"K12|Abi gesamt|2007"_s}));
    EXPECT_EQ(rows(), (QStringList{u"G8,-,-,-,2005,- 2/1/1 2/1/1"_s, u"G8,-,-,-,2006,- 1/1/0 0/0/0 [K11 ]"_s,
                                   u"G9,-,-,-,2005,- 1/1/0 1/1/0"_s, u"G8,-,-,-,2007,- 0/0/0 1/0/1 [K12 ]"_s,
                                   u"G9,-,-,-,2004,121 1/1/0 1/1/0"_s}));
    // The dialog speaks up only when there is nothing to report; with findings present it stays
    // silent.
    EXPECT_TRUE(h.t.ui.messages.isEmpty());
    // The data check must not leave the error catalogue loaded in the shared check state.
    EXPECT_FALSE(plausi::State(h.t.app).catalogue.loaded);

    // Once the leavers agree, nothing remains and the dialog's message says so.
    h.t.survey(u"UPDATE AbiPLZwischenTabelle SET V54Zusammen = X93Zusammen, V54Maennlich = X93Maennlich, "
               u"V54Weiblich = X93Weiblich"_s);
    // The data check works on the rows as they stand and does not fill them again. A new fill
    // would bring back the differences of 2006 and 2007 that the update has just evened out.
    ASSERT_TRUE(RecordAbiReconciliationErrors(h.t.app).ok());
    EXPECT_EQ(h.findings(), (QStringList{u"B06|00001|alt"_s, u"H11|Abi gesamt|alt"_s,
                                         u"K11|Abi gesamt|andere Schule"_s}));
    ASSERT_EQ(h.t.ui.messages.size(), 1);
    EXPECT_EQ(h.t.ui.lastMessage().text, u"Es sind keine Fehler vorhanden"_s);
    EXPECT_EQ(h.t.ui.lastMessage().title, u"Daten prüfen"_s);
    EXPECT_EQ(h.t.ui.lastMessage().icon, platform::ui::Icon::Information);
    for (const QString& row : rows())
        EXPECT_FALSE(row.contains(u'[')) << row.toStdString();
}

TEST_F(Reconciliation, ACheckThatFailsInsideEndsAndTheNextOneRuns)
{
    const ReconciliationCase& c = Cases().first();
    setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
    add(c.candidates);
    add(c.leavers);
    ASSERT_TRUE(FillAbiReconciliation(h.t.app).ok());
    // K12 is the check that has to mark the row of 2007, while K11 marks the one of 2006. The
    // fault therefore hits exactly one check and leaves the one before it intact.
    testing_support::FailWritesTo(h.t.app.paths.SurveyDbPath, u"AbiPLZwischenTabelle"_s, u"UPDATE"_s,
                                  u"NEW.GebJg = '2007'"_s);
    // The findings found are stored, but a check that could not run found
    // nothing: the data check does not end as one without findings.
    const platform::Status checked = RecordAbiReconciliationErrors(h.t.app);
    // The failure has to reach the caller as a status even though findings were stored, so that a
    // caller does not take the short list for a complete result.
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().description, u"Die Prüfung wurde nicht vollständig ausgeführt."_s);
    EXPECT_EQ(h.findings(), QStringList{u"K11|Abi gesamt|2006"_s});
    ASSERT_EQ(h.t.ui.messages.size(), 1);
    EXPECT_EQ(h.t.ui.messages.first().text, u"Fehler beim Ausführen des PL-Fehlers ABI_K12"_s);
}

// Inside the examination run, whose checks show their failure only in
// department mode, a reconciliation check that fails inside is named at the
// run's end and the form is not marked checked.
TEST_F(Reconciliation, ACheckThatFailsInsideTheExaminationRunLeavesTheFormUnchecked)
{
    const ReconciliationCase& c = Cases().first();
    setUpSchool(QLatin1String(c.school), QLatin1String(c.form), QLatin1String(c.formNumber));
    add(c.candidates);
    add(c.leavers);
    // Turns off the display of failures at the single check, so the one message expected below
    // must come from the end of the run.
    h.t.app.startup.ShowDiagnosticErrors = false;
    RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords);
    // A first run without the fault marks the form as checked, stored as -1. Without it the 0 at
    // the end would prove nothing, as the form might never have been marked.
    ASSERT_EQ(h.t.app.db.AdminDb->scalar(u"SELECT ABI FROM PLTabelle"_s).value().toInt(), -1);

    // The run fills the table again with this fault in place. The fill gets through, because the
    // row of 2007 comes from the leavers alone and is inserted, not updated; only the mark by K12
    // fails.
    testing_support::FailWritesTo(h.t.app.paths.SurveyDbPath, u"AbiPLZwischenTabelle"_s, u"UPDATE"_s,
                                  u"NEW.GebJg = '2007'"_s);
    h.t.ui.messages.clear();
    EXPECT_FALSE(RunAbiturChecks(h.t.app, plausi::CheckRunMode::AllRecords));
    ASSERT_EQ(h.t.ui.messages.size(), 1);
    EXPECT_EQ(h.t.ui.messages.first().text,
              u"Fehler beim Ausführen des PL-Fehlers ABI_K12\nDie Prüfung ist nicht vollständig; das Formular gilt "
              u"nicht als geprüft."_s);
    // Back to 0: an incomplete run has to withdraw the mark of the earlier complete one, not
    // merely refrain from setting it.
    EXPECT_EQ(h.t.app.db.AdminDb->scalar(u"SELECT ABI FROM PLTabelle"_s).value().toInt(), 0);
    // What the other checks found is stored all the same.
    EXPECT_TRUE(h.findings().contains(u"K11|Abi gesamt|2006"_s));
}

TEST_F(Reconciliation, TheTableIsMadeWhenMissing)
{
    platform::db::Database& db = *h.t.app.db.SurveyDb;
    ASSERT_TRUE(db.dropTable(u"AbiPLZwischenTabelle"_s).ok());
    EnsureAbiReconciliationTable(h.t.app);
    const auto fields = db.fields(u"AbiPLZwischenTabelle"_s);
    ASSERT_TRUE(fields.ok());
    QStringList names;
    for (const auto& f : fields.value())
        names << f.name;
    // The comparison includes the order of the columns, so a column added to the table has to be
    // added here at the same place.
    EXPECT_EQ(names, (QStringList{u"GebJg"_s, u"Staat"_s, u"Aus"_s, u"X93Zusammen"_s, u"X93Maennlich"_s,
                                  u"X93Weiblich"_s, u"V54Zusammen"_s, u"V54Maennlich"_s, u"V54Weiblich"_s,
                                  u"Fehler"_s, u"Nummer"_s, u"X93SGL"_s, u"X93FKS"_s, u"X93AARTB"_s, u"X93BKZ"_s,
                                  u"zSNR"_s}));
    h.t.survey(u"INSERT INTO AbiPLZwischenTabelle (zSNR, GebJg) VALUES ('100002', '2005')"_s);
    EXPECT_EQ(h.t.surveyValue(u"SELECT V54Weiblich FROM AbiPLZwischenTabelle"_s).toInt(), 0);

    // A table that stands is left alone.
    EnsureAbiReconciliationTable(h.t.app);
    EXPECT_EQ(h.t.surveyValue(u"SELECT GebJg FROM AbiPLZwischenTabelle"_s).toString(), u"2005"_s);
    EXPECT_TRUE(h.t.ui.messages.isEmpty());
}

TEST_F(Reconciliation, AProbeThatFailsOtherwiseIsShownAndTheStartGoesOn)
{
    // Only the path is changed, so the probe fails for another reason than a missing table. That
    // case must be reported and not answered by creating the table.
    h.t.app.paths.SurveyDbPath = h.t.app.paths.SurveyDbPath + u".fehlt"_s;
    EnsureAbiReconciliationTable(h.t.app);
    ASSERT_EQ(h.t.ui.messages.size(), 1);
    EXPECT_TRUE(h.t.ui.lastMessage().text.startsWith(u"Fehler beim Tabellencheck (ZwischenTabelle ABI): "_s))
        << h.t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(h.t.ui.lastMessage().title, u"Fehler"_s);
    EXPECT_EQ(h.t.ui.lastMessage().icon, platform::ui::Icon::Critical);
}

}  // namespace
