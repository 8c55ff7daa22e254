#include "FormPrintoutFixture.h"

#include "errors/DatabasePrintEnvironment.h"
#include "errors/PrintDispatch.h"
#include "platform/report/Document.h"
#include "platform/report/PdfExport.h"
#include "platform/report/ReportEvent.h"
#include "print/ClassDataBlocks.h"
#include "print/ClassDataGeneral.h"
#include "print/ClassDataPrintout.h"
#include "support/GoldenFiles.h"
#include "support/SampleSurveyRows.h"

using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using print::CareEntry;
using print::NationalityEntry;
using print::OriginEntry;

using namespace Qt::StringLiterals;

namespace {

const QString kNoClasses = u"Keine KLD323-Daten vorhanden!"_s;
const QString kNoSums = u"Keine KLD323-Summen vorhanden!"_s;
const QString kNoAddressSums = u"Keine Schülersummen je Adresse vorhanden!"_s;
const QString kMissingTable = u"Tabelle konnte nicht gefunden werden."_s;
const QString kOtherSchool = u"100001"_s;

// --- The class key and the child lines ----------------------------------------------------

TEST(ClassDataKeysTest, PartClassNumberAndEntryAgeKey)
{
    struct Case {
        QVariant grade, parallel, partClass;
        QString key, entryAgeKey;
    };
    const Case cases[] = {
        {u"05"_s, u"a"_s, u""_s, u"05a00"_s, u"05a"_s},
        {u"05"_s, u"a"_s, u" 0"_s, u"05a00"_s, u"05a 0"_s},
        {u"05"_s, u"a"_s, u"00"_s, u"05a00"_s, u"05a00"_s},
        {u"05"_s, u"a"_s, u"x"_s, u"05a00"_s, u"05ax"_s},
        {u"05"_s, u"a"_s, u"3"_s, u"05a3"_s, u"05a3"_s},
        {u"05"_s, u"a"_s, QVariant(), u"05a00"_s, u"05a"_s},
        {u"1E "_s, u" b"_s, u"12"_s, u"1Eb12"_s, u"1E  b12"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partClass.toString().toStdString());
        EXPECT_EQ(print::ClassKeyOf(c.grade, c.parallel, c.partClass), c.key);
        EXPECT_EQ(print::EntryAgeKeyOf(c.grade, c.parallel, c.partClass), c.entryAgeKey);
    }
}

OriginEntry origin(const QString& number, const QString& kind = u"51"_s)
{
    return {number, u"G"_s, kind, u"GY"_s, u"10"_s, u"2"_s, u"5"_s, u"1"_s};
}

TEST(ClassDetailLinesTest, ListsSideBySideWithTheirMarkers)
{
    // Three origins, one care entry, two nationalities: six lines.
    const QList<QStringList> lines =
        print::ClassDetailLines({origin(u"111111"_s), origin(u"222222"_s), origin(u"333333"_s)},
                                {{u"1"_s, u"7"_s}}, {{u"TR"_s, u"3"_s, u"1"_s}, {u"PL"_s, u"2"_s, u"0"_s}}, false);
    const QList<QStringList> expected = {
        {u"111111"_s, u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, u"1"_s, u"7"_s, u"TR"_s, u"z"_s, u"3"_s},
        {QString(), QString(), QString(), u"w"_s, u"5"_s, u"1"_s, QString(), QString(), QString(), u"w"_s, u"1"_s},
        {u"222222"_s, u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, QString(), QString(), u"PL"_s, u"z"_s, u"2"_s},
        {QString(), QString(), QString(), u"w"_s, u"5"_s, u"1"_s, QString(), QString(), QString(), u"w"_s, u"0"_s},
        {u"333333"_s, u"G"_s, u"51"_s, u"z"_s, u"10"_s, u"2"_s, QString(), QString(), QString(), QString(), QString()},
        {QString(), QString(), QString(), u"w"_s, u"5"_s, u"1"_s, QString(), QString(), QString(), QString(), QString()},
    };
    EXPECT_EQ(lines, expected);

    // One origin and four care entries: four lines, the last two without markers;
    // with the recommendation column each line has one cell more.
    const QList<QStringList> care = print::ClassDetailLines(
        {origin(u"111111"_s)}, {{u"1"_s, u"1"_s}, {u"2"_s, u"2"_s}, {u"3"_s, u"3"_s}, {u"4"_s, u"4"_s}}, {}, true);
    ASSERT_EQ(care.size(), 4);
    EXPECT_EQ(care[0], (QStringList{u"111111"_s, u"G"_s, u"51"_s, u"GY"_s, u"z"_s, u"10"_s, u"2"_s, u"1"_s, u"1"_s,
                                    QString(), QString(), QString()}));
    EXPECT_EQ(care[1][4], u"w"_s);
    for (int i : {2, 3}) {
        EXPECT_EQ(care[i],
                  (QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString::number(i + 1),
                               QString::number(i + 1), QString(), QString(), QString()}))
            << i;
    }
}

TEST(ClassDetailLinesTest, AtMostFiftyOriginsAndOneHundredLines)
{
    QList<OriginEntry> origins;
    QList<CareEntry> care;
    QList<NationalityEntry> nationalities;
    for (int i = 1; i <= 60; ++i) {
        origins.append(origin(QString::number(100000 + i)));
        nationalities.append({QString::number(i), u"1"_s, u"0"_s});
    }
    for (int i = 1; i <= 120; ++i)
        care.append({QString::number(i), u"1"_s});
    const QList<QStringList> lines = print::ClassDetailLines(origins, care, nationalities, false);
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines[98][0], u"100050"_s);  // the 50th origin is the last
    EXPECT_EQ(lines[99][3], u"w"_s);
    EXPECT_EQ(lines[99][6], u"100"_s);  // care up to line 100
    EXPECT_EQ(lines[98][8], u"50"_s);   // and 50 nationalities
    EXPECT_EQ(lines[99][9], u"w"_s);
}

TEST(ClassDataPrintoutRulesTest, SumTextsAndGroups)
{
    EXPECT_EQ(print::ClassSumText(0), u" 0"_s);
    EXPECT_EQ(print::ClassSumText(25), u" 25"_s);
    EXPECT_EQ(print::ClassSumText(-3), u"-3"_s);
    EXPECT_EQ(print::WaldorfSumsLines(u"A "_s), 19);
    EXPECT_EQ(print::WaldorfSumsLines(u"AS"_s), 19);
    EXPECT_EQ(print::WaldorfSumsLines(u"S"_s), 11);

    using G = print::ClassDataGroup;
    struct Case {
        QString form;
        int group;  // -1: no group
    };
    const Case cases[] = {
        {u"G "_s, int(G::General)},   {u"PS"_s, int(G::General)},    {u"SG"_s, int(G::General)},
        {u"WB"_s, int(G::AdultEducation)}, {u"SB"_s, int(G::Vocational)}, {u"FW"_s, int(G::Waldorf)},
        {u"XY"_s, -1},                {u""_s, -1},
    };
    for (const Case& c : cases) {
        const print::ClassDataPrintoutRow* row = print::ClassDataPrintoutOf(c.form);
        EXPECT_EQ(row ? int(row->group) : -1, c.group) << c.form.toStdString();
    }
}

// --- The printout ----------------------------------------------------------------------

class ClassDataPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    ClassDataPrintoutTest() : FormPrintoutTest(405)
    {
        setForm(u"G"_s);
        t.app.print.PrintSurveyCode = u"V10"_s;
        t.app.print.PrintFileSuffix = u"KLD323"_s;
    }

    void setForm(const QString& form)
    {
        t.app.school.SchoolForm = form;
        env.values.B01SFKZ = form;
    }

    QString school() const { return t.app.school.CurrentSchoolNumber; }

    // A class; its counts and teacher given, the other cells fixed.
    void addClass(const QString& school, const QString& grade, const QString& parallel, const QVariant& partClass,
                  int sort, const QString& teacher, int pupils, bool intensive = false, const QVariant& section = {})
    {
        t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P, K81TK, K81ADKZ, K81SGL, K81KART, K81OF, K81JGT, "
                 u"K81FSP, K81FSP2, K81SBH, K81RPG, K81LEHK, K81S, K81SW, K81AL, K81ALW, K81SORT) "
                 u"VALUES (?, ?, ?, ?, ?, 'A', ?, 'RK', 'G', NULL, NULL, NULL, ?, NULL, ?, ?, ?, ?, NULL, ?)"_s,
                 {school, QString(grade + parallel), grade, parallel, partClass, section, intensive, teacher, pupils,
                  pupils / 2, pupils / 5, sort});
    }
    void addOrigin(const QString& key, const QString& number, const QString& kind, int pupils)
    {
        t.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, K82AL, K82ALW) "
                 u"VALUES (?, ?, ?, '02', ?, 'GY', ?, ?, 1, NULL)"_s,
                 {school(), key, number, kind, pupils, pupils / 2});
    }
    void addCare(const QString& key, const QString& kind, int participants)
    {
        t.survey(u"INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS) VALUES (?, ?, ?, ?)"_s,
                 {school(), key, kind, participants});
    }
    void addNationality(const QString& key, const QString& nationality, int foreign)
    {
        t.survey(u"INSERT INTO Satz83 (zSNR, K83KLAKX, K83NAT, K83AL, K83ALW) VALUES (?, ?, ?, ?, NULL)"_s,
                 {school(), key, nationality, foreign});
    }
    void addTotals(const QString& school)
    {
        t.survey(u"INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84GEMU, K84GEMUW, K84DIV, "
                 u"K84OAGR, K84DIV_SIM, K84OAGR_SIM) VALUES (?, 50, 25, 9, 4, 0, 0, NULL, 3, 1, 0, 2, 0)"_s,
                 {school});
    }
    void addAddress(const QString& feature, const QString& kind, const QVariant& control, bool pendingChange = false)
    {
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART, B02VOR, B02DAT, B02VORDAT) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {school(), feature, kind, pendingChange ? 1 : 0, u"2024"_s, pendingChange ? u"2025"_s : u"2024"_s});
        t.survey(u"INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, ?, ?)"_s, {school(), feature, control});
    }

    // Two classes, the first with detail rows of every kind, and a class of
    // the other school that must not show.
    void addTwoClasses()
    {
        addClass(school(), u"01"_s, u"a"_s, u" 0"_s, 1, u"MUE"_s, 20, true);
        addClass(school(), u"02"_s, u"b"_s, QVariant(), 2, u"SCH"_s, 22);
        addClass(kOtherSchool, u"03"_s, u"c"_s, QVariant(), 1, u"OTH"_s, 30);
        addOrigin(u"01a00"_s, u"222222"_s, u"51"_s, 12);
        addOrigin(u"01a00"_s, u"111111"_s, u"52"_s, 8);  // sorts first: no entry-age table for "G"
        addOrigin(u"02b00"_s, u"333333"_s, u"51"_s, 22);
        addCare(u"01a00"_s, u"1"_s, 9);
        addNationality(u"01a00"_s, u"TR"_s, 3);
        t.survey(u"INSERT INTO Satz94 (zSNR, X94KLAKX, X94PLZ, X94WO, X94S) VALUES (?, '01a00', '12345', 'Dorf', NULL)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz95 (zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES (?, '02b00', '2015', "
                 u"'D', 22, NULL)"_s,
                 {school()});
        // Entry ages under the key as stored: "02b" for the second class.
        t.survey(u"INSERT INTO Satz91 (zSNR, X91KLAKX, X91MONAT, X91JAHR, X91NAT, X91S, X91SW) "
                 u"VALUES (?, '02b', '07', '2015', 'D', 22, 11)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz91 (zSNR, X91KLAKX, X91MONAT, X91JAHR, X91NAT, X91S, X91SW) "
                 u"VALUES (?, '01a 0', '03', '2016', 'D', 20, 10)"_s,
                 {school()});
        addTotals(school());
        addAddress(u"A"_s, u"1"_s, 42);
        addAddress(u"B"_s, u"1"_s, QVariant());
        addAddress(u"C"_s, u"6"_s, 5, true);  // a pending change: left out
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
    }

    QStringList inlineTexts() const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == ReportEventKind::InlineText)
                out.append(e.text);
        return out;
    }
};

TEST_F(ClassDataPrintoutTest, GeneralSchoolsInBothExtents)
{
    addTwoClasses();
    struct Case {
        QString form;
        int extent;
        const char* golden;
    };
    const Case cases[] = {
        {u"G"_s, 0, "kld323-g-alle.txt"},
        {u"G"_s, 1, "kld323-g-klassen.txt"},
        {u"GY"_s, 0, "kld323-gy-alle.txt"},
        {u"GY"_s, 1, "kld323-gy-klassen.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        setForm(c.form);
        t.app.print.ClassPrintExtent = c.extent;
        load();
        EXPECT_EQ(messageTexts(), QStringList());
        EXPECT_EQ(inlineTexts().size(), 2);
        expectGolden(c.golden);
    }
}

// The groups whose printouts are still to come, the blank general form and
// a form of no group print the opening and the header only.
TEST_F(ClassDataPrintoutTest, OtherGroupsAndBlankFormsPrintTheHeaderOnly)
{
    addTwoClasses();
    struct Case {
        QString form;
        bool blank;
    };
    const Case cases[] = {{u"BK"_s, false}, {u"WB"_s, false}, {u"FW"_s, false}, {u"XY"_s, false}, {u"G"_s, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        setForm(c.form);
        t.app.print.PrintBlankForm = c.blank;
        load();
        EXPECT_TRUE(tables().isEmpty());
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_EQ(preview->window().PageLineCount, 1);
        EXPECT_EQ(preview->window().BlankFormLine, 1);
        EXPECT_TRUE(preview->document().PageHeader().startsWith(u"KLD323|Beispielschule   100002|vom "_s));
    }
}

TEST_F(ClassDataPrintoutTest, EntryAgeTableFollowsTheFirstOriginOfKind51)
{
    addTwoClasses();
    load();
    const QString entryAges = u">650|>650|>750|>900|>900"_s;
    // Only the second class: the first origin of the first class is of kind 52.
    EXPECT_EQ(rowsOf(entryAges), (QList<QStringList>{{u"07"_s, u"2015"_s, u"D"_s, u"22"_s, u"11"_s}}));
    int entryAgeTables = 0;
    for (const ReportEvent& e : tables())
        entryAgeTables += e.table.formatRow() == u"^3850" ? 1 : 0;  // the title
    EXPECT_EQ(entryAgeTables, 1);

    // A secondary school has no entry-age table at all.
    setForm(u"GY"_s);
    load();
    EXPECT_EQ(lastTable(entryAges), nullptr);
}

TEST_F(ClassDataPrintoutTest, OrderByTeacherAndTeacherCellOfTheSchoolAuthority)
{
    addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"ZZZ"_s, 20);
    addClass(school(), u"02"_s, u"a"_s, QVariant(), 2, u"AAA"_s, 20);
    const QString format = print::ClassHeadingOf(u"GY"_s).format.chopped(1);
    setForm(u"GY"_s);
    // The teacher cell of each class's "z" row.
    const auto teachers = [this, &format] {
        QStringList out;
        for (const ReportEvent& e : tables())
            if (e.table.formatRow() == format && e.table.rows.size() == 2 && e.table.rows[0].value(13) == u"z")
                out.append(e.table.rows[0][12]);
        return out;
    };
    struct Case {
        int order;
        bool authority;
        QString ownership;
        QStringList teachers;
    };
    const Case cases[] = {
        {0, false, u"1"_s, {u"ZZZ"_s, u"AAA"_s}},
        {1, false, u"1"_s, {u"AAA"_s, u"ZZZ"_s}},
        {0, true, u"1"_s, {u""_s, u""_s}},
        {0, true, u"2"_s, {u"ZZZ"_s, u"AAA"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order * 10 + c.authority);
        t.app.print.ClassPrintSortOrder = c.order;
        t.app.print.PrintForSchoolAuthority = c.authority;
        env.values.OeffPri = c.ownership;
        t.app.print.PrintFormCode = 405;
        load();
        EXPECT_EQ(teachers(), c.teachers);
    }
}

TEST_F(ClassDataPrintoutTest, SchoolAuthorityVariantEndsInTheMigrationPrintout)
{
    addTwoClasses();
    t.app.print.PrintForSchoolAuthority = true;
    struct Case {
        QString ownership;
        const char* golden;
    };
    for (const Case& c : {Case{u"1"_s, "kld323-schultraeger-oeffentlich.txt"},
                          Case{u"2"_s, "kld323-schultraeger-privat.txt"}}) {
        SCOPED_TRACE(c.golden);
        env.values.OeffPri = c.ownership;
        t.app.print.PrintFormCode = 405;
        load();
        EXPECT_EQ(t.app.print.PrintFormCode, 412);
        // The migration printout's message: the school has no migration rows.
        EXPECT_EQ(messageTexts(), QStringList{u"Keine Daten über Zuwanderungsgeschichte vorhanden!"_s});
        ASSERT_FALSE(tables().isEmpty());
        expectGolden(c.golden);
    }
}

TEST_F(ClassDataPrintoutTest, NoClassesAndMissingTableEndWithoutClosingBlocks)
{
    addClass(kOtherSchool, u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20);
    addTotals(school());
    load();
    EXPECT_EQ(messageTexts(), QStringList{kNoClasses});
    EXPECT_TRUE(tables().isEmpty());
    EXPECT_TRUE(inlineTexts().isEmpty());
    EXPECT_TRUE(preview->document().PageHeader().startsWith(u"KLD323|Beispielschule   100002|vom "_s));
    expectGolden("kld323-keine-daten.txt");

    t.survey(u"DROP TABLE Satz81"_s);
    load();
    EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
    EXPECT_TRUE(tables().isEmpty());
    expectGolden("kld323-ohne-tabelle.txt");
}

TEST_F(ClassDataPrintoutTest, HospitalBlockForSpecialNeedsSchoolsOnly)
{
    addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20);
    addTotals(school());
    t.survey(u"INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
             u"VALUES (?, 12, 3, 4, NULL, 0, 0)"_s,
             {school()});
    const QString hospitalBody = u"^2500|>1500|>2000"_s;
    struct Case {
        QString form;
        bool specialNeeds;
        QString formNumber;
        bool hospitalRow;
        bool block;
    };
    const Case cases[] = {
        {u"S"_s, true, u"83"_s, false, true},  {u"S"_s, true, u"20"_s, true, true},
        {u"S"_s, true, u"20"_s, false, false}, {u"G"_s, false, u"83"_s, true, false},
        {u"SR"_s, true, u"83"_s, true, false}, {u"SG"_s, true, u"83"_s, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + c.formNumber.toStdString());
        setForm(c.form);
        t.app.school.IsSpecialNeedsSchool = c.specialNeeds;
        t.app.school.SchoolFormNumber = c.formNumber;
        t.directory(u"DELETE FROM WeitereSF WHERE SNR = ?"_s, {school()});
        if (c.hospitalRow)
            t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, '', 'KR')"_s, {school()});
        load();
        if (c.block) {
            EXPECT_EQ(rowsOf(hospitalBody), (QList<QStringList>{{u"Allgemeinbildend"_s, u"12"_s, u"3"_s},
                                                                 {u"Berufsbildend (Teilzeit)"_s, u"4"_s, u"0"_s},
                                                                 {u"Berufsbildend (Vollzeit)"_s, u"0"_s, u"0"_s}}));
        } else {
            EXPECT_EQ(lastTable(hospitalBody), nullptr);
        }
    }
}

TEST_F(ClassDataPrintoutTest, AddressSumsLeaveOutZ01AndPendingAddresses)
{
    addClass(school(), u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 20, false, u"Z01"_s);
    addClass(school(), u"02"_s, u"a"_s, QVariant(), 2, u"MUE"_s, 15, false, QVariant());
    addClass(school(), u"03"_s, u"a"_s, QVariant(), 3, u"MUE"_s, 7, false, u"A01"_s);
    addClass(kOtherSchool, u"01"_s, u"a"_s, QVariant(), 1, u"MUE"_s, 99);
    addAddress(u"A"_s, u"1"_s, 22);
    addAddress(u"B"_s, u"5"_s, QVariant());
    addAddress(u"C"_s, u"6"_s, 5, true);
    load();
    EXPECT_EQ(rowsOf(u">1500|>1500|>1500"_s),
              (QList<QStringList>{{u"A"_s, u"22"_s, u"22"_s}, {u"B"_s, u"0"_s, u"0"_s}}));
    // No totals row: no sums body and no import counts at all.
    EXPECT_EQ(messageTexts(), QStringList{kNoSums});
    EXPECT_EQ(lastTable(u">2000|>3500|>3500"_s), nullptr);

    t.survey(u"DELETE FROM Satz88"_s);
    load();
    EXPECT_EQ(messageTexts(), (QStringList{kNoSums, kNoAddressSums}));
    EXPECT_EQ(lastTable(u">1500|>1500|>1500"_s), nullptr);
}

// The demo primary school's class data: a page kept as a PDF file when
// KVQ_SAMPLE_PDF names one (for the documentation).
TEST_F(ClassDataPrintoutTest, DemoSchoolPage)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    t.logIn(kOtherSchool);
    t.app.school.SchoolForm = u"G"_s;
    t.app.print.PrintFormCode = 405;
    t.app.print.PrintSurveyCode = u"V10"_s;
    errors::DatabasePrintEnvironment demo(t.app);
    recorder.clear();
    errors::PrintPreview p(t.app, demo);
    p.document().SetObserver(&recorder);
    p.Load();
    EXPECT_TRUE(p.document().PageHeader().startsWith(u"KLD323|"_s));
    EXPECT_FALSE(rowsOf(print::ClassHeadingOf(u"G"_s).format.chopped(1)).isEmpty());
    if (const QString keep = qEnvironmentVariable("KVQ_SAMPLE_PDF"); !keep.isEmpty()) {
        ASSERT_TRUE(platform::report::WritePdf(p.document(), keep).ok());
    }
}

// --- The closing blocks on their own ---------------------------------------------------------

// The block a test runs in place of the printout, the line count it starts
// from and the count it left.
void (*gBlock)(errors::PrintContext&) = nullptr;
int gStartLines = 0;
int gEndLines = 0;
print::ClassTotals gTotals;

platform::Status runBlock(errors::PrintContext& c)
{
    c.window.FormTableEnded = true;
    c.window.PageLineCount = gStartLines;
    gBlock(c);
    gEndLines = c.window.PageLineCount;
    return {};
}

constexpr errors::FormPrintoutRow kBlockRows[] = {{405, u"", "ClassDataBlock", runBlock}};

using Block = void (*)(errors::PrintContext&);
const Block kClassSums = [](errors::PrintContext& c) { print::PrintClassSums(c, gTotals); };
const Block kVocationalSums = [](errors::PrintContext& c) { print::PrintClassSumsVocational(c, gTotals); };
const Block kGeneralSums = [](errors::PrintContext& c) { print::HauptKLDGSumDruck(c, gTotals); };
const Block kHospitalSums = [](errors::PrintContext& c) { print::HauptKLDSSumDruck(c); };
const Block kWaldorfSums = [](errors::PrintContext& c) { print::PrintClassSumsWaldorf(c, gTotals); };
const Block kAdultEducationSums = [](errors::PrintContext& c) { print::PrintClassSumsAdultEducation(c, gTotals); };
const Block kImportCounts = [](errors::PrintContext& c) { print::PrintImportCounts(c); };
const Block kAddressCounts = [](errors::PrintContext& c) { print::PrintAddressFeatureCounts(c); };

class ClassDataBlockTest : public ClassDataPrintoutTest {
protected:
    ClassDataBlockTest()
    {
        for (int i = 0; i < 36; ++i)
            gTotals.sums[i] = i * 2;  // entry 0 is 0: " 0"
        blockTables = errors::PrintoutTables{{}, kBlockRows, errors::DefaultPrintoutTables().pageStart};
    }

    void addRows()
    {
        t.survey(u"INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84GEMU, K84GEMUW, K84X95, "
                 u"K84X95W, K84X96, K84X96W, K84X98, K84X98W, K84X99, K84X99W, K84X101, K84X101W, K84X105, K84X105W, "
                 u"K84X107, K84X107W, K84X108, K84X108W, K84X109, K84X109W, K84X110, K84X110W, K84DIV, K84OAGR, "
                 u"K84DIV_SIM, K84OAGR_SIM) VALUES (?, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, "
                 u"113, 114, NULL, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 3, 4, 5, NULL)"_s,
                 {school()});
        t.survey(u"INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
                 u"VALUES (?, 12, 3, 4, NULL, 6, 1)"_s,
                 {school()});
        addAddress(u"A"_s, u"1"_s, 22);
        addAddress(u"B"_s, u"1"_s, QVariant());
    }
    void removeRows()
    {
        for (const QString& table : {u"Satz84"_s, u"Satz89"_s, u"Satz88"_s, u"Satz02"_s})
            t.survey(u"DELETE FROM "_s + table);
    }

    void run(Block block, const QString& form, const QString& schoolKind, int startLines = 0)
    {
        gBlock = block;
        gStartLines = startLines;
        setForm(form);
        env.values.B01Schulart = schoolKind;
        load(blockTables);
    }

    errors::PrintoutTables blockTables;
};

TEST_F(ClassDataBlockTest, EachBlockFilledBlankAndWithoutItsRow)
{
    struct Case {
        Block block;
        QString form;
        QString schoolKind;
        const char* golden;
    };
    const Case cases[] = {
        {kClassSums, u"SR"_s, u""_s, "kld323-summen-sr.txt"},
        {kClassSums, u"GE"_s, u""_s, "kld323-summen-ge.txt"},
        {kClassSums, u"GY"_s, u""_s, "kld323-summen-gy.txt"},
        {kVocationalSums, u"BK"_s, u""_s, "kld323-summen-bk.txt"},
        {kGeneralSums, u"S"_s, u""_s, "kld323-summen-s.txt"},
        {kGeneralSums, u"G"_s, u""_s, "kld323-summen-g.txt"},
        {kHospitalSums, u"S"_s, u""_s, "kld323-summen-klinik.txt"},
        {kWaldorfSums, u"FW"_s, u"S"_s, "kld323-summen-fw-s.txt"},
        {kWaldorfSums, u"FW"_s, u"A"_s, "kld323-summen-fw-a.txt"},
        {kAdultEducationSums, u"WB"_s, u""_s, "kld323-summen-wb.txt"},
        {kImportCounts, u"G"_s, u""_s, "kld323-import.txt"},
        {kAddressCounts, u"G"_s, u""_s, "kld323-adressen.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        QByteArray text;
        addRows();
        t.app.print.PrintBlankForm = false;
        run(c.block, c.form, c.schoolKind);
        text += "== gefüllt\n" + eventText();
        t.app.print.PrintBlankForm = true;
        run(c.block, c.form, c.schoolKind);
        text += "== leer\n" + eventText();
        removeRows();
        t.app.print.PrintBlankForm = false;
        run(c.block, c.form, c.schoolKind);
        text += "== ohne Zeile\n" + eventText();
        testing_support::ExpectGoldenFile(u"print/"_s + QLatin1String(c.golden), text);
    }
}

TEST_F(ClassDataBlockTest, PageRuleAtTheEdges)
{
    struct Case {
        Block block;
        QString form;
        QString schoolKind;
        bool blank;
        int start;
        int pages;
        int end;
    };
    const Case cases[] = {
        {kClassSums, u"H"_s, u""_s, false, 41, 1, 51},
        {kClassSums, u"H"_s, u""_s, false, 45, 2, 10},
        {kClassSums, u"SR"_s, u""_s, false, 42, 1, 51},
        {kClassSums, u"SR"_s, u""_s, false, 43, 2, 9},
        {kGeneralSums, u"S"_s, u""_s, false, 34, 1, 51},
        {kGeneralSums, u"S"_s, u""_s, false, 35, 2, 17},
        {kGeneralSums, u"V"_s, u""_s, false, 33, 1, 51},
        {kGeneralSums, u"V"_s, u""_s, false, 34, 2, 18},
        {kHospitalSums, u"S"_s, u""_s, false, 33, 1, 51},
        {kHospitalSums, u"S"_s, u""_s, false, 34, 2, 18},
        {kWaldorfSums, u"FW"_s, u"A"_s, false, 32, 1, 51},
        {kWaldorfSums, u"FW"_s, u"A"_s, false, 40, 2, 11},
        {kWaldorfSums, u"FW"_s, u"S"_s, false, 40, 1, 51},
        {kAdultEducationSums, u"WB"_s, u""_s, false, 41, 1, 51},
        {kAdultEducationSums, u"WB"_s, u""_s, false, 42, 2, 10},
        // The vocational block: its second part begins a new page above 60.
        {kVocationalSums, u"BK"_s, u""_s, false, 30, 1, 51},
        {kVocationalSums, u"BK"_s, u""_s, false, 41, 2, 11},
        {kVocationalSums, u"BK"_s, u""_s, false, 42, 2, 21},
        {kImportCounts, u"G"_s, u""_s, false, 66, 1, 72},
        {kImportCounts, u"G"_s, u""_s, false, 67, 2, 6},
        {kAddressCounts, u"G"_s, u""_s, true, 62, 1, 72},
        {kAddressCounts, u"G"_s, u""_s, true, 63, 2, 10},
        // Two rows: one line more than the ten reserved less the three they counted.
        {kAddressCounts, u"G"_s, u""_s, false, 20, 1, 29},
    };
    addRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.toStdString() + " " + std::to_string(c.start));
        t.app.print.PrintBlankForm = c.blank;
        run(c.block, c.form, c.schoolKind, c.start);
        EXPECT_EQ(preview->document().CurrentPage(), c.pages);
        EXPECT_EQ(gEndLines, c.end);
    }
}

TEST_F(ClassDataBlockTest, MissingTablesAreSaidAndPrintNothing)
{
    struct Case {
        Block block;
        QString form;
        QString table;
    };
    const Case cases[] = {
        {kClassSums, u"GY"_s, u"Satz84"_s},   {kVocationalSums, u"BK"_s, u"Satz84"_s},
        {kGeneralSums, u"G"_s, u"Satz84"_s},  {kHospitalSums, u"S"_s, u"Satz89"_s},
        {kWaldorfSums, u"FW"_s, u"Satz84"_s}, {kAdultEducationSums, u"WB"_s, u"Satz84"_s},
        {kAddressCounts, u"G"_s, u"Satz88"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + c.form.toStdString());
        t.survey(u"ALTER TABLE "_s + c.table + u" RENAME TO Weg"_s);
        run(c.block, c.form, {});
        EXPECT_EQ(messageTexts(), QStringList{kMissingTable});
        EXPECT_TRUE(tables().isEmpty());
        t.survey(u"ALTER TABLE Weg RENAME TO "_s + c.table);
    }
}

}  // namespace
