// The origin school numbers of a class's origin rows: directory, special
// numbers, neighbouring districts, distances and the school itself.
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "platform/ini/IniFile.h"
#include "plausi/PlausiState.h"
#include "support/SampleSurveyRows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using surveys_testing::ClassSchool;

namespace {

// Tests the checks on origin school numbers against a directory, key tables and survey tables that
// each test first alters by SQL. The builders make classes and origin rows that meet through the
// class key, and NumberCheckSchool() puts the rows into the run data. findings() runs one check
// function by itself, without the guard of its table entry. The last tests look at the block as a
// whole: its place among the general checks, its guard, and a complete run over sample rows whose
// findings are read back from the database.
ClassCheckRow NumberCheckClass(const QString& grade, const QString& parallel, const QString& part = {},
                    const std::function<void(ClassCheckRow&)>& change = {})
{
    ClassCheckRow r{.K81JG = grade, .K81P = parallel, .K81TK = part, .K81SGL = u"R"_s, .K81KART = u"R"_s,
                    .K81S = 20, .K81OF = u"1"_s, .K81ADKZ = u"A"_s};
    if (change)
        change(r);
    return r;
}

// The key is the whole Id of the class, part included, such as "07B01" for grade 07, parallel B
// and part 01. It must match the class row exactly for the origin to count for it.
OriginCheckRow NumberCheckOrigin(const QString& key, const QString& number, int pupils, const QString& form = u"GS"_s,
                      const QString& kind = u"01"_s)
{
    return OriginCheckRow{.K82KLAKX = key, .K82SNR = number, .K82SF = form, .K82KART = kind, .K82S = pupils};
}

// Vocational classes are matched by name and part, so these two fields are filled and the class
// key is left out. Each row has 3 pupils and kind 01.
OriginCheckRow VocationalOrigin(const QString& name, const QString& part, const QString& number,
                                const QString& form = u"GS"_s)
{
    return OriginCheckRow{.K82XYKL = name, .K82TK = part, .K82SNR = number, .K82SF = form, .K82KART = u"01"_s,
                          .K82S = 3};
}

// A school whose origin rows (all, and those of the class group) are given.
ClassSchool NumberCheckSchool(const char16_t* form, const QVector<OriginCheckRow>& origins,
                   const std::function<void(core::SchoolContext&)>& adjust = {}, bool hospital = false)
{
    // The members are filled by position; the adjust function comes last and later alters the
    // school context, for instance its form number or its coordinates.
    ClassSchool s{QString::fromUtf16(form), {}, {}, false, adjust};
    // Rows and flag are captured by value, because the harness calls this function after
    // NumberCheckSchool() has returned.
    s.data = [origins, hospital](ClassRunData& d) {
        d.originRows = origins;
        // The group list is not narrowed to one class: it has the rows of all classes of the test,
        // the same as originRows. For tests with two parts, such as 07B01 and 07B02, the origins
        // of both are therefore at hand while either part is tested.
        d.classGroupOriginRows = origins;
        d.hospitalSchool = hospital;
    };
    return s;
}

class OriginNumberChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // "<Id>|<code>|<Info>" of every finding of the check; an empty Info is
    // stored as one blank.
    QStringList findings(const ClassSchool& school, const QVector<ClassCheckRow>& rows, surveys_testing::ClassCheckFn check,
                         const char* code)
    {
        // The entry is built from code and function only, so no guard applies and the check runs
        // without the checks that normally precede it. The code passed in should match the
        // function, as it is what the expected text is compared with.
        return findingsWithInfo(school, {{code, check}}, rows);
    }

    void referenceDate(const QString& date)
    {
        // Each call overwrites the value in the INI file, so the next check run works with the
        // latest date. The text is written as given, which lets a test store an empty or
        // unreadable date.
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI"_s, u"LID123"_s,
                                                       u"Vergleichsdatum1"_s, date)
                        .ok());
    }

    void directorySchool(const char* number, int key, const char* date)
    {
        // Only number, operating key and the date of that key are set. Dates are text in the form
        // yyyymmdd, so the day before 20230801 is "20230731". Tests that need a form number or
        // municipality must set it themselves.
        t.directory(u"INSERT INTO DBS (Schulnr, SchBetrSchl, SchBetrSchlDatum) VALUES (?, ?, ?)"_s,
                    {QString::fromLatin1(number), key, QString::fromLatin1(date)});
    }
};

TEST_F(OriginNumberChecksTest, FA100TheOriginSchoolIsInOperation)
{
    // The previous school year's window runs from 20220801 to 20230731.
    directorySchool("100110", 4, "20230731");
    // One day before the window starts, so this school must pass, while 100110 with the window's
    // last day must fail.
    directorySchool("100111", 4, "20220731");
    // With a school form in this table the number 980777 fails at a general school; the vocational
    // test below uses the same row and expects it to pass.
    t.keyTables(u"INSERT INTO AndereGrundschulen (SNR, SF) VALUES ('980777', 'GS')"_s);
    const QVector<OriginCheckRow> origins = {
        NumberCheckOrigin(u"05A"_s, u"100101"_s, 3),  // key 0
        NumberCheckOrigin(u"05A"_s, u"100109"_s, 3),  // key 5
        NumberCheckOrigin(u"05A"_s, u"123456"_s, 3, u"HS"_s, u"02"_s),  // not in the directory
        NumberCheckOrigin(u"05A"_s, u"100105"_s, 3),  // key 4, first day of the window
        NumberCheckOrigin(u"05A"_s, u"100110"_s, 3),  // key 4, last day of the window
        NumberCheckOrigin(u"05A"_s, u"100111"_s, 3),  // key 4, the day before the window
        NumberCheckOrigin(u"05A"_s, u"100106"_s, 3),  // key 4, the day after it
        NumberCheckOrigin(u"05A"_s, u"100102"_s, 3),  // key 1: closed, any date at a general school
        NumberCheckOrigin(u"05A"_s, u"980501"_s, 3),  // another primary school without school form
        NumberCheckOrigin(u"05A"_s, u"980777"_s, 3),  // only with a school form
        NumberCheckOrigin(u"05B"_s, u"123456"_s, 3),  // another class
    };
    // Class 71A has no origin rows and must stay without findings. Origin row 05B has no class
    // here, so its unknown number must not appear either.
    const QVector<ClassCheckRow> rows = {NumberCheckClass(u"05"_s, u"A"_s), NumberCheckClass(u"71"_s, u"A"_s)};
    // Found are key 5, the unknown number, both edges of the key 4 window and the number with a
    // school form. The findings follow the order of the origin rows, so a new row has to be
    // entered at the same place in the expected list.
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", origins), rows, FA100, "FA100"),
              (QStringList{u"05A|FA100|Herk.-Schulnr. 100109 Herk.-SF GS Herk.-Art 01"_s,
                           u"05A|FA100|Herk.-Schulnr. 123456 Herk.-SF HS Herk.-Art 02"_s,
                           u"05A|FA100|Herk.-Schulnr. 100105 Herk.-SF GS Herk.-Art 01"_s,
                           u"05A|FA100|Herk.-Schulnr. 100110 Herk.-SF GS Herk.-Art 01"_s,
                           u"05A|FA100|Herk.-Schulnr. 980777 Herk.-SF GS Herk.-Art 01"_s}));
    // Hospital schools and adult-education colleges are not tested.
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", origins, {}, true), rows, FA100, "FA100"), QStringList());
    EXPECT_EQ(findings(NumberCheckSchool(u"WB", origins), rows, FA100, "FA100"), QStringList());
}

TEST_F(OriginNumberChecksTest, FA100AtAVocationalCollegeComparesClosedSchoolsWithTheReferenceDate)
{
    // One day earlier than the closing date of 100102, so that a reference date can be set between
    // the two.
    directorySchool("100112", 1, "20230731");
    t.keyTables(u"INSERT INTO AndereGrundschulen (SNR, SF) VALUES ('980777', 'GS')"_s);
    // Only part A of the class gets a stored track. The class rows of the run carry none, so
    // 999500 can pass for ABA only by way of this record, and it fails for ABB.
    t.survey(u"INSERT INTO Satz81 (zSNR, K81XYKL, K81TK, K81SGL) VALUES ('100001', 'AB', 'A', 'A12')"_s);
    const QVector<OriginCheckRow> origins = {
        VocationalOrigin(u"AB"_s, u"A"_s, u"100102"_s),  // key 1 from 20230801
        VocationalOrigin(u"AB"_s, u"A"_s, u"100112"_s),  // key 1 from 20230731
        VocationalOrigin(u"AB"_s, u"A"_s, u"980777"_s),  // another school with a school form
        VocationalOrigin(u"AB"_s, u"A"_s, u"999500"_s),  // by the class's stored track
        VocationalOrigin(u"AB"_s, u"B"_s, u"999500"_s),
    };
    const QVector<ClassCheckRow> rows = {
        ClassCheckRow{.K81TK = u"A"_s, .K81XYKL = u"AB"_s, .K81S = 10},
        ClassCheckRow{.K81TK = u"B"_s, .K81XYKL = u"AB"_s, .K81S = 10},
    };
    const ClassSchool bk = NumberCheckSchool(u"BK", origins);
    // A closed school is found when its date is not before the reference date: 20230801 is found,
    // 20230731 is not.
    referenceDate(u"20230801"_s);
    EXPECT_EQ(findings(bk, rows, FA100, "FA100"),
              (QStringList{u"ABA|FA100|Herk.-Schulnr. 100102 Herk.-SF GS Herk.-Art 01"_s,
                           u"ABB|FA100|Herk.-Schulnr. 999500 Herk.-SF GS Herk.-Art 01"_s}));
    // The leading zero must not matter: the value has to be read as 20230731. Now both closing
    // dates reach it, which with 999500 of ABB makes three findings.
    referenceDate(u"020230731"_s);
    EXPECT_EQ(findings(bk, rows, FA100, "FA100").size(), 3);
    // Without a reference date no closed school fails for its date.
    for (const QString& none : {u""_s, u"kein Datum"_s}) {
        // Neither an empty value nor text that is no date may count as an early date, which would
        // make both closed schools fail. Only the finding that does not depend on a date remains.
        SCOPED_TRACE(none.toStdString());
        referenceDate(none);
        EXPECT_EQ(findings(bk, rows, FA100, "FA100"),
                  QStringList{u"ABB|FA100|Herk.-Schulnr. 999500 Herk.-SF GS Herk.-Art 01"_s});
    }
}

TEST_F(OriginNumberChecksTest, TheSpecialNumbersAndTheirPupils)
{
    // Grade 71 takes part to show an exemption: 71A has pupils without a number in one of the
    // FA101 cases and is not found.
    const QVector<ClassCheckRow> rows = {NumberCheckClass(u"07"_s, u"A"_s), NumberCheckClass(u"71"_s, u"A"_s)};
    const auto school = [](const QVector<OriginCheckRow>& origins) { return NumberCheckSchool(u"G ", origins); };
    const QString infoB = u" Herk.-Schulnr. %1  Herk.-SF %2 Herk.-Art 01"_s;
    // The row is taken by value, so it can be altered and returned within an initialiser; the
    // builder itself has no argument for foreign pupils.
    const auto foreign = [](OriginCheckRow o, int pupils) {
        o.K82AL = pupils;
        return o;
    };
    struct Case {
        const char* name;
        QVector<OriginCheckRow> origins;
        surveys_testing::ClassCheckFn check;
        const char* code;
        QStringList expected;
    };
    // FA101 works in both directions, a number without pupils and pupils without a number, while a
    // row with neither passes. FA105 allows four pupils and finds five. FA107 gives a finding for
    // each row, so two rows give two; FA118 gives one for the class although both its rows have
    // foreign pupils, and none when there are no foreign pupils.
    const QList<Case> cases = {
        {"FA101 a number without pupils", {NumberCheckOrigin(u"07A"_s, u"100101"_s, 0), NumberCheckOrigin(u"07A"_s, u""_s, 0)}, FA101,
         "FA101", {u"07A|FA101|"_s + infoB.arg(u"100101"_s, u"GS"_s)}},
        {"FA101 pupils without a number", {NumberCheckOrigin(u"07A"_s, u""_s, 2, u"XS"_s), NumberCheckOrigin(u"71A"_s, u""_s, 2)}, FA101,
         "FA101", {u"07A|FA101|"_s + infoB.arg(u""_s, u"XS"_s)}},
        {"FA105 more than four pupils", {NumberCheckOrigin(u"07A"_s, u"980016"_s, 5), NumberCheckOrigin(u"07A"_s, u"980002"_s, 4)}, FA105,
         "FA105", {u"07A|FA105|Herk.-Schulnr. 980016 Herk.-SF GS Herk.-Art 01"_s}},
        {"FA107", {NumberCheckOrigin(u"07A"_s, u"992000"_s, 5), NumberCheckOrigin(u"07A"_s, u"992000"_s, 6)}, FA107, "FA107",
         {u"07A|FA107|"_s + infoB.arg(u"992000"_s, u"GS"_s), u"07A|FA107|"_s + infoB.arg(u"992000"_s, u"GS"_s)}},
        {"FA115 the school abroad", {NumberCheckOrigin(u"07A"_s, u"980500"_s, 1, u"GS"_s), NumberCheckOrigin(u"07A"_s, u"980500"_s, 1, u"XS"_s)},
         FA115, "FA115", {u"07A|FA115|"_s + infoB.arg(u"980500"_s, u"GS"_s)}},
        {"FA118 once", {foreign(NumberCheckOrigin(u"07A"_s, u"999000"_s, 1, u"XS"_s), 1), foreign(NumberCheckOrigin(u"07A"_s, u"999000"_s, 2, u"XS"_s), 2)}, FA118,
         "FA118", {u"07A|FA118| "_s}},
        {"FA118 without foreign pupils", {NumberCheckOrigin(u"07A"_s, u"999000"_s, 1, u"XS"_s)}, FA118, "FA118", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findings(school(c.origins), rows, c.check, c.code), c.expected);
    }
}

TEST_F(OriginNumberChecksTest, ASpecialDistrictNumberPassesNextToItsDistrict)
{
    // The school's municipality (DBS.RegSchl of its lookup number) borders
    // district "03" only.
    t.directory(u"UPDATE DBS SET RegSchl = '051110' WHERE Schulnr = '100001'"_s);
    // All pairs are removed first, so that the single pair inserted next is the only border that
    // exists in this test.
    t.keyTables(u"DELETE FROM AngrenzendeGemeinden"_s);
    t.keyTables(u"INSERT INTO AngrenzendeGemeinden (LK, GemKZ) VALUES ('03', '051110')"_s);
    // The loaded rule table is released before the next load, as rows loaded earlier would not
    // contain the pair just inserted.
    plausi::State(t.app).rules.release(u"AngrenzendeGemeinden"_s);
    // A failed load gives -1 and a wrong number of rows gives another value than 1. Either one
    // stops the test, since the expectations below would mean nothing without this pair.
    ASSERT_EQ(plausi::data::LoadNeighbourMunicipalities(t.app).valueOr(-1), 1);
    const QVector<ClassCheckRow> rows = {NumberCheckClass(u"07"_s, u"A"_s)};
    // 980003 belongs to the neighbouring district "03" and 980006 to one that does not border. The
    // second row of 980006 has only 4 pupils and shows that FA103, too, tolerates that number.
    const QVector<OriginCheckRow> origins = {NumberCheckOrigin(u"07A"_s, u"980003"_s, 5), NumberCheckOrigin(u"07A"_s, u"980006"_s, 5),
                                             NumberCheckOrigin(u"07A"_s, u"980006"_s, 4), NumberCheckOrigin(u"07A"_s, u"993000"_s, 9)};
    const ClassSchool g = NumberCheckSchool(u"G ", origins);
    EXPECT_EQ(findings(g, rows, FA102, "FA102"), QStringList());
    EXPECT_EQ(findings(g, rows, FA103, "FA103"),
              QStringList{u"07A|FA103| Herk.-Schulnr. 980006  Herk.-SF GS Herk.-Art 01"_s});
    EXPECT_EQ(findings(g, rows, FA108, "FA108").size(), 1);
    // Municipality 051111 has no entry among the neighbours, so the origin that passed FA102 above
    // is found now. The rule table is not loaded again: only the school's own directory entry has
    // changed.
    t.directory(u"UPDATE DBS SET RegSchl = '051111' WHERE Schulnr = '100001'"_s);
    EXPECT_EQ(findings(g, rows, FA102, "FA102").size(), 1);
}

TEST_F(OriginNumberChecksTest, FA109AndFA112TheOriginsOfTheWholeClass)
{
    const QVector<ClassCheckRow> rows = {NumberCheckClass(u"07"_s, u"A"_s)};
    const QVector<ClassCheckRow> sg = {NumberCheckClass(u"07"_s, u"A"_s, {}, [](auto& r) { r.K81KART = u"SG"_s; })};
    // FA109 concerns the class as a whole. Two special numbers and no ordinary school give one
    // finding with a blank Info, and the next case shows that a single ordinary origin is enough
    // to pass.
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", {NumberCheckOrigin(u"07A"_s, u"980001"_s, 3), NumberCheckOrigin(u"07A"_s, u"999000"_s, 3)}), rows,
                       FA109, "FA109"),
              QStringList{u"07A|FA109| "_s});
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", {NumberCheckOrigin(u"07A"_s, u"980001"_s, 3), NumberCheckOrigin(u"07A"_s, u"100101"_s, 3)}), rows,
                       FA109, "FA109"),
              QStringList());
    // The origin that is found in an ordinary class passes here because of the kind "SG"; a class
    // with no origins at all, in the line below, passes as well.
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", {NumberCheckOrigin(u"07A"_s, u"980001"_s, 3)}), sg, FA109, "FA109"), QStringList());
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", {}), rows, FA109, "FA109"), QStringList());

    // FA112: the classes of grade 07 of a "G " school; part "02" is not
    // tested; the school itself as origin of any part lets the class pass.
    const QVector<ClassCheckRow> parts = {NumberCheckClass(u"07"_s, u"B"_s, u"01"_s), NumberCheckClass(u"07"_s, u"B"_s, u"02"_s)};
    // Both parts come from 100102, so neither has the school itself as origin. That only 07B01 is
    // found is therefore due to the part number and not to the origins.
    const QVector<OriginCheckRow> others = {NumberCheckOrigin(u"07B01"_s, u"100102"_s, 3), NumberCheckOrigin(u"07B02"_s, u"100102"_s, 3)};
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", others), parts, FA112, "FA112"), QStringList{u"07B01|FA112| "_s});
    QVector<OriginCheckRow> withOwn = others;
    // The pupil from the school itself, 100001, is entered under part 02, yet it clears part 01,
    // as the origins of all parts are judged together.
    withOwn.append(NumberCheckOrigin(u"07B02"_s, u"100001"_s, 1));
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", withOwn), parts, FA112, "FA112"), QStringList());
    // Origins of key 0 or 9 are no other origins.
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", {NumberCheckOrigin(u"07B01"_s, u"100101"_s, 3), NumberCheckOrigin(u"07B02"_s, u"100108"_s, 3)}), parts,
                       FA112, "FA112"),
              QStringList());
    // Every class of the group of kind "SG".
    QVector<ClassCheckRow> allSg = parts;
    // Both parts must be changed: the exemption asks for the kind "SG" in every class of the group
    // and not just in the one tested.
    for (ClassCheckRow& r : allSg)
        r.K81KART = u"SG"_s;
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", others), allSg, FA112, "FA112"), QStringList());
    // The entry grade of a "GY" school's first track.
    const QVector<ClassCheckRow> gy = {NumberCheckClass(u"07"_s, u"A"_s, {}, [](auto& r) { r.K81SGL = u"G01"_s; }),
                                       NumberCheckClass(u"07"_s, u"B"_s, {}, [](auto& r) { r.K81SGL = u"GY9"_s; })};
    // Both classes have the same origin and differ only in their structure, so structure alone
    // decides: G01 passes and GY9 is found.
    EXPECT_EQ(findings(NumberCheckSchool(u"GY", {NumberCheckOrigin(u"07A"_s, u"100102"_s, 3), NumberCheckOrigin(u"07B"_s, u"100102"_s, 3)}), gy, FA112,
                       "FA112"),
              QStringList{u"07B|FA112| "_s});
}

TEST_F(OriginNumberChecksTest, TheSchoolItselfAsOriginAndClosedOriginSchools)
{
    const QVector<ClassCheckRow> rows = {NumberCheckClass(u"05"_s, u"A"_s), NumberCheckClass(u"07"_s, u"A"_s)};
    // Each row is meant for one outcome. 100001 as ES with kind 00 passes both checks, 100001 as
    // GS with kind 04 is found by FA111, and 100101 as ES is found by FA110 because it is not the
    // school itself.
    const QVector<OriginCheckRow> origins = {
        NumberCheckOrigin(u"05A"_s, u"100001"_s, 3, u"ES"_s, u"00"_s), NumberCheckOrigin(u"05A"_s, u"100001"_s, 3, u"GS"_s, u"04"_s),
        NumberCheckOrigin(u"07A"_s, u"100101"_s, 3, u"ES"_s),
    };
    // The form number is set through the adjust function, since the builder fills only the form.
    const ClassSchool g = NumberCheckSchool(u"G ", origins, [](core::SchoolContext& s) { s.SchoolFormNumber = u"02"_s; });
    EXPECT_EQ(findings(g, rows, FA110, "FA110"),
              QStringList{u"07A|FA110| Herk.-Schulnr. 100101  Herk.-SF ES Herk.-Art 01"_s});
    EXPECT_EQ(findings(g, rows, FA111, "FA111"),
              QStringList{u"05A|FA111| Herk.-Schulnr. 100001  Herk.-SF GS Herk.-Art 04"_s});
    // FA113: a school closed from 1 August of the survey year on; once.
    directorySchool("100113", 3, "20230801");
    // 07A has three origin rows but may give one finding only, as FA113 reports the class with a
    // blank Info and not the single school. The row of 05A has the same closed school 100113 under
    // form ES and must give nothing.
    const QVector<OriginCheckRow> closing = {NumberCheckOrigin(u"07A"_s, u"100104"_s, 3), NumberCheckOrigin(u"07A"_s, u"100113"_s, 3),
                                             NumberCheckOrigin(u"07A"_s, u"100102"_s, 3),
                                             NumberCheckOrigin(u"05A"_s, u"100113"_s, 3, u"ES"_s)};
    EXPECT_EQ(findings(NumberCheckSchool(u"G ", closing), rows, FA113, "FA113"), QStringList{u"07A|FA113| "_s});
}

TEST_F(OriginNumberChecksTest, FA114TheDistanceToTheOriginSchool)
{
    // The origin school 100101 lies 25 km north of the school, 100102
    // 25.02 km away (25 north, 1 east).
    t.directory(u"UPDATE DBS SET RegSchl = '900001' WHERE Schulnr = '100101'"_s);
    t.directory(u"UPDATE DBS SET RegSchl = '900002' WHERE Schulnr = '100102'"_s);
    // The key here is the directory's six digits with "05" in front: RegSchl 900001 is looked up
    // as 05900001. Northing 5025 against the school's 5000, at the same easting, gives exactly 25
    // km.
    t.keyTables(u"INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05900001', 5025, 2500)"_s);
    // One kilometre further east the distance is the root of 25 * 25 + 1 * 1 = 626, about 25.02
    // km, just beyond the limit.
    t.keyTables(u"INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05900002', 5025, 2501)"_s);
    // The first expectation needs a school without a Satz97 row, so an existing one is removed
    // before it.
    t.survey(u"DELETE FROM Satz97 WHERE zSNR = '100001'"_s);
    // The three rows separate the two conditions: 6 pupils at 25 km pass on distance, 6 at 25.02
    // km fail, and 5 at 25.02 km pass on their number.
    const auto at = [](const char16_t* form) {
        return NumberCheckSchool(form, {NumberCheckOrigin(u"07A"_s, u"100101"_s, 6), NumberCheckOrigin(u"07A"_s, u"100102"_s, 6),
                             NumberCheckOrigin(u"07A"_s, u"100102"_s, 5)},
                      [](core::SchoolContext& s) {
                          s.SchoolNorthing = 5000;
                          s.SchoolEasting = 2500;
                      });
    };
    const QVector<ClassCheckRow> rows = {NumberCheckClass(u"07"_s, u"A"_s)};
    EXPECT_EQ(findings(at(u"G "), rows, FA114, "FA114"), QStringList());  // no Satz97 row
    // With this record present the check takes effect; the same school and rows gave nothing one
    // line earlier.
    t.survey(u"INSERT INTO Satz97 (zSNR, X97INT) VALUES ('100001', '0')"_s);
    EXPECT_EQ(findings(at(u"G "), rows, FA114, "FA114"),
              QStringList{u"07A|FA114| Herk.-Schulnr. 100102  Herk.-SF GS Herk.-Art 01"_s});
    // Distance and pupils are as before, so for "H " and, in the next line, "GM" it is the school
    // form that keeps the check from reporting.
    EXPECT_EQ(findings(at(u"H "), rows, FA114, "FA114"), QStringList());
    EXPECT_EQ(findings(at(u"GM"), rows, FA114, "FA114"), QStringList());
}

TEST_F(OriginNumberChecksTest, TheOriginBlockRunsInTheMainSurveyBehindTheClassCodes)
{
    QStringList codes;
    for (const ClassCheck& k : GeneralClassChecks())
        codes.append(QString::fromLatin1(k.code));
    // The two positions are compared, so a check inserted between ES3 and FA100 fails the test. If
    // both codes were missing, indexOf() would give -1 on both sides and the comparison -1 to 0
    // would fail too.
    EXPECT_EQ(codes.indexOf(u"FA100"_s), codes.indexOf(u"ES3"_s) + 1);
    ClassSchool otherSurvey = NumberCheckSchool(u"G ", {NumberCheckOrigin(u"07A"_s, u"123456"_s, 3)});
    // 123456 is an unknown number that FA100 finds in the main survey, so an empty result here can
    // only come from the guard.
    otherSurvey.survey = 5;
    // Unlike findings(), this call passes a guard. It takes that of the first entry of
    // OriginNumberChecks(), so it relies on FA100 standing at the head of that table.
    EXPECT_EQ(failingIds(otherSurvey, {NumberCheckClass(u"07"_s, u"A"_s)}, FA100, "FA100", std::nullopt,
                         OriginNumberChecks().front().guard),
              QStringList());
}

}  // namespace

namespace {

// The demo primary school's classes reach the origin block with their
// origin rows: as they come, each names the school itself and passes; with
// the school numbers taken away, each row carries pupils without a school.
TEST_F(OriginNumberChecksTest, TheDemoPrimarySchoolsOriginRowsRecordTheirFindings)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz81"_s, u"Satz82"_s});
    t.app.SurveyNumber = 4;
    // Inside this test the lambda hides the fixture's findings(). It runs the complete class check
    // definition over all records and reads the result from the database, so guards and order take
    // part as in a real run.
    const auto findings = [this] {
        const ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        QStringList found;
        // The prefix FA1 selects the origin number codes and leaves out findings of other checks,
        // such as FA2 or FF, that the sample rows may produce. Sorting by Id and code makes the
        // order of the list predictable.
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT ID & '|' & Trim(Symbol) & '|' & Info FROM PlausiTabelle WHERE "
            u"zSNR = '100001' And Beleg = 8 And Left(Symbol, 3) = 'FA1' ORDER BY ID, Symbol"_s);
        // A failed query must not look like a run without findings, since the first expectation is
        // an empty list; the marker makes the comparison fail.
        if (!rs.ok())
            return QStringList{u"<unreadable>"_s};
        for (; !rs.value()->eof(); (void)rs.value()->moveNext())
            found.append(rs.value()->value(0).toString());
        return found;
    };
    EXPECT_EQ(findings(), QStringList());

    // The change comes after the first run, which must see the rows as inserted. The pupil counts
    // stay, so each row now has pupils without a number.
    t.survey(u"UPDATE Satz82 SET K82SNR = Null WHERE zSNR = '100001'"_s);
    // Grades 3 and 4 then take no pupil from the school itself: FA112.
    QStringList expected;
    // The pairs are listed in the order of the query, "03A" before "1EA". The second part is the
    // end of the Info, form and kind of the class's origin row.
    for (const auto& [id, from] : {std::pair{u"03A"_s, u"G Herk.-Art 04"_s}, std::pair{u"04A"_s, u"G Herk.-Art 04"_s},
                                   std::pair{u"1EA"_s, u"ES Herk.-Art 51"_s}, std::pair{u"2EA"_s, u"G Herk.-Art 04"_s}}) {
        // The number is empty in the text, so two blanks stand between the label and the form
        // under FA100 and three under FA101, whose format has more blanks of its own.
        expected.append(id + u"|FA100|Herk.-Schulnr.  Herk.-SF "_s + from);
        expected.append(id + u"|FA101| Herk.-Schulnr.   Herk.-SF "_s + from);
        // Only the Ids of grades 03 and 04 start with a zero; the entry classes 1EA and 2EA get no
        // FA112. Four classes with two findings each and these two make ten in all.
        if (id.startsWith(u'0'))
            expected.append(id + u"|FA112| "_s);
    }
    EXPECT_EQ(findings(), expected);
}

}  // namespace
