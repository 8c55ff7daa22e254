// How the run tests the combinations of a line's fields against the office's
// rule tables (UC, UD, UEN) and the fixed rules of single school forms
// (UAD1, UAD2, UAE, UAEAL, UAH, UAH1, UAPK), on rule tables of a few rows;
// and how it reads the school's hour model for the upper-school courses.
#include "RuleCheckCases.h"

using namespace uvd_testing;

namespace {

const QStringList kGroupForms{QStringLiteral("G "), QStringLiteral("GY"), QStringLiteral("GE"), QStringLiteral("H "),
                         QStringLiteral("S "), QStringLiteral("FW"), QStringLiteral("WB")};

// Puts each form in front of the row, so the form has to be the first column of the table.
QList<QVariantList> ForGroupForms(const QVariantList& row)
{
    QList<QVariantList> rows;
    for (const QString& form : kGroupForms)
        rows.append(QVariantList{form} + row);
    return rows;
}

// Zähler leads on to the hours: UD looks up the ranges in UD_Fehler whose ID_Zähler is the counter
// of the matching row.
const QStringList kUcColumns{QStringLiteral("SF"),         QStringLiteral("ArtderGruppe"), QStringLiteral("JG_Von"),
                             QStringLiteral("JG_Bis"),     QStringLiteral("Parall_Von"),   QStringLiteral("Parall_Bis"),
                             QStringLiteral("BG"),         QStringLiteral("Zähler")};

// Builds one row of UC_Fehler; the arguments follow the order of kUcColumns and must change with
// it. The texts have to be plain ASCII, as QLatin1String reads each byte as one character.
QVariantList Uc(const char* form, const char* group, const char* from, const char* to, const char* pFrom,
                const char* pTo, const char* track, int counter)
{
    return {QLatin1String(form),  QLatin1String(group), QLatin1String(from),  QLatin1String(to),
            QLatin1String(pFrom), QLatin1String(pTo),   QLatin1String(track), counter};
}

// The order of the tables matters: the test of the stored values changes tables 2 to 5 by index,
// that is UC_Fehler, UD_Fehler, UE_Fehler1_Neu and UE_Fehler2_Neu. A table put in before them
// would send its rows to the wrong place.
std::vector<Table> GroupRuleTables()
{
    // Two lookups run over more than one table. GY with group kind 71 in EF gives counter 7, and
    // counter 7 gives 2 to 3 hours. Group kind 30 gives KZ_Fach 1, and ID_Fach 1 is the subject
    // "D".
    return {
        // Every group kind of the cases is allowed, so that UA013 lets UC run.
        {"ZulKuArt",
         {QStringLiteral("SF"), QStringLiteral("Kursart"), QStringLiteral("Flag")},
         ForGroupForms({QStringLiteral("10"), QStringLiteral("1")}) + ForGroupForms({QStringLiteral("20"), QStringLiteral("1")})
             + ForGroupForms({QStringLiteral("71"), QStringLiteral("1")})
             + ForGroupForms({QStringLiteral("72"), QStringLiteral("1")})
             + ForGroupForms({QStringLiteral("10"), QStringLiteral("2")})
             + ForGroupForms({QStringLiteral("20"), QStringLiteral("2")})},
        {"ZulJahrgänge_UVD",
         {QStringLiteral("Schulform"), QStringLiteral("Jahrgang"), QStringLiteral("Flag")},
         ForGroupForms({QStringLiteral("05"), QStringLiteral("1")}) + ForGroupForms({QStringLiteral("EF"), QStringLiteral("2")})},
        {"UC_Fehler", kUcColumns,
         {Uc("G ", "10", "05", "06", "a", "c", "G06", 1), Uc("G ", "20", "05", "06", "a", "a", "", 2),
          Uc("FW", "10", "01", "12", "A", "A", "", 3), Uc("S ", "10", "01", "10", "a", "z", "X", 4),
          Uc("GY", "71", "EF", "EF", "", "", "Y06", 7)}},
        {"UD_Fehler",
         {QStringLiteral("ID_Zähler"), QStringLiteral("ErtWoStd_Von"), QStringLiteral("ErtWoStd_Bis")},
         {{7, 2, 3}}},
        {"UE_Fehler1_Neu",
         {QStringLiteral("SF"), QStringLiteral("Gruppe"), QStringLiteral("KZ_Fach"), QStringLiteral("BG")},
         {{QStringLiteral("G "), QStringLiteral("30"), 1, QString()},
          {QStringLiteral("S "), QStringLiteral("30"), 1, QString()},
          {QStringLiteral("WB"), QStringLiteral("30"), 1, QString()},
          {QStringLiteral("H "), QStringLiteral("30"), 1, QStringLiteral("H01")}}},
        {"UE_Fehler2_Neu", {QStringLiteral("ID_Fach"), QStringLiteral("Fach")}, {{1, QStringLiteral("D")}}},
    };
}

// Fits the first UC_Fehler row at G: grade 05 lies in 05 to 06, "ab" sorts between "a" and "c",
// and the course of education is G06.
const Line kGroupMain{"H", "05", "ab", "G06", "10", 4, "D", "AB", 20};
const Line kGroupPupil{"F", "05", "", "", "", 0, "", "", 10};
// Fits the GY row with counter 7. The parallel class has to stay empty, because that row's range
// runs from empty to empty; with "a" no row matches and UD has no hours to compare.
const Line kEfCourse{"H", "EF", "", "Y06", "71", 3, "D", "AB", 20};

// Gives the fixture's current school a master record with the hour model. The cases use "45" for a
// school that counts in hours and "1 " for one that counts in minutes.
void HourModel(TeachingRunFixture& f, const char* model)
{
    f.t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, ?)"),
               {f.school(), QLatin1String(model)});
}

// On a main line the whole parallel class is compared: "ab" lies beyond the range "a" to "a" of
// group kind 20 and is found. On a pupil line only the first letter counts, so the same "ab"
// passes as "a". A pupil line without a group kind takes the main line's, but its course of
// education is its own.
TEST(GroupRuleChecksTest, GroupKindAgainstGradeParallelClassAndCourse)
{
    // An empty group kind ends UC before the grade is looked at, so even grade 99 passes. Group
    // kind 99 is not in ZulKuArt; UA013 fails and UC stays silent. At S the rule row has the
    // course of education "X" and the line none, and it still passes.
    RunCases(GroupRuleTables(), {
        {"a main line of the rule", "G ", {kGroupMain}, 0, "UC", 0},
        {"a main line of another grade", "G ", {With(kGroupMain, [](Line& l) { l.jg = "07"; })}, 0, "UC", 1},
        {"a main line of another parallel class", "G ", {With(kGroupMain, [](Line& l) { l.p = "d"; })}, 0, "UC", 1},
        {"a main line of another course of education", "G ", {With(kGroupMain, [](Line& l) { l.bg = "G01"; })}, 0, "UC",
         1},
        {"a main line: the whole parallel class ab", "G ", {With(kGroupMain, [](Line& l) { l.ag = "20"; l.bg = ""; })},
         0, "UC", 1},
        {"a pupil line: only the letter a of ab", "G ",
         {With(kGroupMain, [](Line& l) { l.ag = "20"; l.bg = ""; }), With(kGroupPupil, [](Line& l) { l.p = "ab"; })}, 1,
         "UC", 0},
        {"a pupil line takes the main line's group kind", "G ",
         {kGroupMain, With(kGroupPupil, [](Line& l) { l.p = "b"; l.bg = "G06"; })}, 1, "UC", 0},
        {"a pupil line compares its course of education", "G ",
         {kGroupMain, With(kGroupPupil, [](Line& l) { l.p = "b"; l.bg = "G01"; })}, 1, "UC", 1},
        {"no group kind", "G ", {With(kGroupMain, [](Line& l) { l.ag = ""; l.jg = "99"; })}, 0, "UC", 0},
        {"UC does not run after UA013 failed", "G ", {With(kGroupMain, [](Line& l) { l.ag = "99"; })}, 0, "UC", 0},
        {"a team line", "G ", {kGroupMain, kTeam}, 1, "UC", 0},
        {"a Waldorf main line by its education area", "FW", {With(kGroupMain, [](Line& l) { l.tk = "A"; })}, 0, "UC", 0},
        {"a Waldorf main line of another area", "FW", {With(kGroupMain, [](Line& l) { l.tk = "S"; })}, 0, "UC", 1},
        {"a special-needs main line: no course of education compared", "S ",
         {With(kGroupMain, [](Line& l) { l.p = "b"; l.bg = ""; })}, 0, "UC", 0},
    });
}

// Minutes are held against the range in hours, 45 to the hour: 135 / 45 = 3 is the upper bound and
// passes, 136 is found. Where no rule row matches, UD has no range, so 9 hours pass.
TEST(GroupRuleChecksTest, WeeklyHoursAndSubjectsOfGroupKinds)
{
    // UEN finds a subject only where the group kind has rule rows: "M" is found for 30 and passes
    // for 40. Group kind 30 is missing from ZulKuArt, so UEN must not depend on UA013. At H the
    // row is also chosen by the course of education, and H02 has none. WB has a row for 30, so its
    // 0 shows that the check is skipped there.
    RunCases(GroupRuleTables(), {
        {"3 hours", "GY", {kEfCourse}, 0, "UD", 0},
        {"4 hours", "GY", {With(kEfCourse, [](Line& l) { l.wst = 4; })}, 0, "UD", 1},
        {"135 minutes", "GY", {With(kEfCourse, [](Line& l) { l.wst = 135; })}, 0, "UD", 0, MinuteModel},
        {"136 minutes", "GY", {With(kEfCourse, [](Line& l) { l.wst = 136; })}, 0, "UD", 1, MinuteModel},
        {"a parallel class matches no rule row", "GY", {With(kEfCourse, [](Line& l) { l.wst = 9; l.p = "a"; })}, 0,
         "UD", 0},
        {"no rule row for the course of education", "GY",
         {With(kEfCourse, [](Line& l) { l.wst = 9; l.bg = "Y01"; })}, 0, "UD", 0},
        {"UD is not run at G", "G ", {With(kEfCourse, [](Line& l) { l.wst = 9; l.bg = ""; })}, 0, "UD", 0},
        {"a subject of the group kind", "G ", {With(kGroupMain, [](Line& l) { l.ag = "30"; })}, 0, "UEN", 0},
        {"a subject outside the group kind", "G ", {With(kGroupMain, [](Line& l) { l.ag = "30"; l.fach = "M"; })}, 0,
         "UEN", 1},
        {"a group kind without subject rules", "G ", {With(kGroupMain, [](Line& l) { l.ag = "40"; l.fach = "M"; })}, 0,
         "UEN", 0},
        {"a pupil line with the main line's group kind and subject", "G ",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; }), kGroupPupil}, 1, "UEN", 0},
        {"a pupil line with a subject of its own", "G ",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; }), With(kGroupPupil, [](Line& l) { l.fach = "M"; })}, 1, "UEN", 1},
        {"pupil lines are not tested at special-needs schools", "S ",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; }), With(kGroupPupil, [](Line& l) { l.fach = "M"; })}, 1, "UEN", 0},
        {"H: the rule row of the line's course of education", "H ",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; l.bg = "H01"; l.fach = "M"; })}, 0, "UEN", 1},
        {"H: no rule row of the line's course of education", "H ",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; l.bg = "H02"; l.fach = "M"; })}, 0, "UEN", 0},
        {"UEN is not run at adult-education colleges", "WB",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; l.fach = "M"; })}, 0, "UEN", 0},
    });
}

// The rule rows of a group kind (UC, UD) and of a subject (UEN) are found
// by the value exactly as stored: every row of it counts, not only the
// first, and a value with a blank after it or in other case is another.
TEST(GroupRuleChecksTest, RuleRowsOfAGroupKindAndSubjectAsStored)
{
    // A copy, so the added rows do not reach the other tests.
    std::vector<Table> tables = GroupRuleTables();
    // The second row differs from group kind 10 by its blank and is the only one with grade 09.
    // The third matches kEfCourse just as the row with counter 7 does, so UD has two counters to
    // follow.
    tables[2].rows << Uc("G ", "10", "07", "08", "a", "c", "G06", 5) << Uc("G ", "10 ", "09", "09", "a", "c", "G06", 6)
                   << Uc("GY", "71", "EF", "EF", "", "", "Y06", 8);
    // Together the counters 7 and 8 allow 2 to 3, 5 to 6 and exactly 9 hours, which leaves 4 in a
    // gap.
    tables[3].rows = {{7, 2, 3}, {8, 9, 9}, {7, 5, 6}};
    // Group kind 30 leads to the subjects 1 and 2, group kind 31 to subject 3 alone.
    tables[4].rows = {{QStringLiteral("G "), QStringLiteral("30"), 1, QString()},
                      {QStringLiteral("G "), QStringLiteral("30"), 2, QString()},
                      {QStringLiteral("G "), QStringLiteral("31"), 3, QString()}};
    // "M" and "m" have different numbers, so a lookup that ignored case would let "m" pass in
    // group kind 30 and "M" in 31.
    tables[5].rows = {{1, QStringLiteral("D")}, {2, QStringLiteral("M")}, {3, QStringLiteral("m")}};
    RunCases(tables, {
        {"group kind 10 in grade 07: its second row", "G ", {With(kGroupMain, [](Line& l) { l.jg = "07"; })}, 0, "UC",
         0},
        {"group kind 10 in grade 09: only the row of 10 with a blank holds it", "G ",
         {With(kGroupMain, [](Line& l) { l.jg = "09"; })}, 0, "UC", 1},
        {"5 hours: the second range of the counters", "GY", {With(kEfCourse, [](Line& l) { l.wst = 5; })}, 0, "UD", 0},
        {"9 hours: the range of the other counter", "GY", {With(kEfCourse, [](Line& l) { l.wst = 9; })}, 0, "UD", 0},
        {"4 hours: in no range", "GY", {With(kEfCourse, [](Line& l) { l.wst = 4; })}, 0, "UD", 1},
        {"M in group kind 30: its second rule row", "G ", {With(kGroupMain, [](Line& l) { l.ag = "30"; l.fach = "M"; })},
         0, "UEN", 0},
        {"m in group kind 30: m is another subject", "G ",
         {With(kGroupMain, [](Line& l) { l.ag = "30"; l.fach = "m"; })}, 0, "UEN", 1},
        {"m in group kind 31", "G ", {With(kGroupMain, [](Line& l) { l.ag = "31"; l.fach = "m"; })}, 0, "UEN", 0},
        {"M in group kind 31", "G ", {With(kGroupMain, [](Line& l) { l.ag = "31"; l.fach = "M"; })}, 0, "UEN", 1},
    });
}

// UAD1 and UAD2 share one limit, 4 hours or 180 minutes (4 x 45), and divide the subjects: a
// course with a zero digit belongs to UAD2, so 5 hours in F0 must not give UAD1 as well.
TEST(GroupRuleChecksTest, UpperSchoolCoursesAndFixedRules)
{
    const auto hours = [](TeachingRunFixture& f) { HourModel(f, "45"); };
    const auto minutes = [](TeachingRunFixture& f) { HourModel(f, "1 "); };
    // F0 carries the zero digit that UAD2 and UAE look for, while the "D" of kEfCourse has no
    // digit.
    const Line zeroDigit = With(kEfCourse, [](Line& l) { l.fach = "F0"; });
    // The cases of UAD1, UAD2 and UAE name an hour model, since without one these checks report an
    // error and find nothing. The UAEAL cases need none.
    RunCases(GroupRuleTables(), {
        {"4 hours", "GY", {With(kEfCourse, [](Line& l) { l.wst = 4; })}, 0, "UAD1", 0, hours},
        {"5 hours", "GY", {With(kEfCourse, [](Line& l) { l.wst = 5; })}, 0, "UAD1", 1, hours},
        {"5 hours in a zero-digit subject: not UAD1", "GY", {With(zeroDigit, [](Line& l) { l.wst = 5; })}, 0,
         "UAD1", 0, hours},
        {"5 hours in a zero-digit subject", "GY", {With(zeroDigit, [](Line& l) { l.wst = 5; })}, 0, "UAD2", 1,
         hours},
        {"180 minutes", "GY", {With(kEfCourse, [](Line& l) { l.wst = 180; })}, 0, "UAD1", 0, minutes},
        {"180 minutes in a zero-digit subject", "GY", {With(zeroDigit, [](Line& l) { l.wst = 180; })}, 0, "UAD2", 0,
         minutes},
        {"200 minutes", "GY", {With(kEfCourse, [](Line& l) { l.wst = 200; })}, 0, "UAD1", 1, minutes},
        {"200 minutes in a zero-digit subject", "GY", {With(zeroDigit, [](Line& l) { l.wst = 200; })}, 0, "UAD2",
         1, minutes},
        {"5 hours at G", "G ", {With(kEfCourse, [](Line& l) { l.wst = 5; })}, 0, "UAD1", 0, hours},
        {"group kind 72 in a zero-digit subject", "GY", {With(zeroDigit, [](Line& l) { l.ag = "72"; })}, 0, "UAE",
         1, hours},
        {"group kind 72 in another subject", "GY", {With(kEfCourse, [](Line& l) { l.ag = "72"; })}, 0, "UAE", 0,
         hours},
        {"AL in grade 9 in group kind 10", "GE", {{"H", "09", "", "", "10", 2, "AL", "AB", 20}}, 0, "UAEAL", 1},
        {"AL in grade 9 in group kind 20", "GE", {{"H", "09", "", "", "20", 2, "AL", "AB", 20}}, 0, "UAEAL", 0},
        {"AL in grade 9 in group kind 10 at GY", "GY", {{"H", "09", "", "", "10", 2, "AL", "AB", 20}}, 0, "UAEAL",
         0},
    });
}

TEST(GroupRuleChecksTest, GradesOfTheSchoolAndClassKinds)
{
    // Makes a setup step that changes the school number and keeps the form. It holds just the
    // pointer to the number, so that text has to outlive the run, as a literal does.
    const auto number = [](const char* n) {
        return [n](TeachingRunFixture& f) { f.asSchool(f.t.app.school.SchoolForm, QLatin1String(n)); };
    };
    const Line grade = {"H", "04", "", "", "10", 2, "D", "AB", 20};
    // UAH does not rest on the grade table alone: grade 05 has a row for G and is still found
    // there, and JU has none at GY and passes. The schools named by number may have such grades,
    // but UAH1 then asks for a pupil line under them. At GY the flag decides, so EF is found on a
    // main line and passes on a pupil line.
    RunCases(GroupRuleTables(), {
        {"grade 4 at GE", "GE", {grade}, 0, "UAH", 1},
        {"grade 4 at GE 184883", "GE", {grade}, 0, "UAH", 0, number("184883")},
        {"grade 4 of a pupil line at GE", "GE", {With(grade, [](Line& l) { l.jg = "05"; }), With(kGroupPupil, [](Line& l) {
                                                     // The main line has the allowed grade 05, so the
                                                     // finding comes from the pupil line's own grade.
                                                     l.jg = "04";
                                                 })},
         1, "UAH", 1},
        {"JU at GY without table row", "GY", {With(grade, [](Line& l) { l.jg = "JU"; })}, 0, "UAH", 0},
        {"a main-line grade at GY", "GY", {With(grade, [](Line& l) { l.jg = "05"; })}, 0, "UAH", 0},
        {"a pupil-line grade on a main line at GY", "GY", {With(grade, [](Line& l) { l.jg = "EF"; })}, 0, "UAH", 1},
        {"a pupil-line grade on a pupil line at GY", "GY",
         {With(grade, [](Line& l) { l.jg = "05"; }), With(kGroupPupil, [](Line& l) { l.jg = "EF"; })}, 1, "UAH", 0},
        {"grade 5 at G", "G ", {With(grade, [](Line& l) { l.jg = "05"; })}, 0, "UAH", 1},
        {"grade 5 at G 190860", "G ", {With(grade, [](Line& l) { l.jg = "05"; })}, 0, "UAH", 0, number("190860")},
        {"grade 5 without pupil line at 190860", "G ", {With(grade, [](Line& l) { l.jg = "05"; })}, 0, "UAH1", 1,
         number("190860")},
        {"grade 5 with a pupil line at 190860", "G ", {With(grade, [](Line& l) { l.jg = "05"; }), kGroupPupil}, 0,
         "UAH1", 0, number("190860")},
        {"grade 3 without pupil line at 184883", "GE", {With(grade, [](Line& l) { l.jg = "03"; })}, 0, "UAH1", 1,
         number("184883")},
        {"grade 3 without pupil line elsewhere", "GE", {With(grade, [](Line& l) { l.jg = "03"; })}, 0, "UAH1", 0},
        {"group kind 55 without a class of kind PK", "GE", {With(grade, [](Line& l) { l.ag = "55"; })}, 0, "UAPK",
         1},
        {"group kind 55 with a class of kind PK", "GE", {With(grade, [](Line& l) { l.ag = "55"; })}, 0, "UAPK", 0,
         [](TeachingRunFixture& f) {
             // The class is of grade 10 and the line of grade 04, so UAPK asks just for a class of
             // kind PK at the school, not for one in the same grade.
             f.classRow({{QStringLiteral("K81JG"), QStringLiteral("10")}, {QStringLiteral("K81KART"), QStringLiteral("PK")}});
         }},
        {"group kind 55 on a pupil line", "GE", {grade, With(kGroupPupil, [](Line& l) { l.ag = "55"; })}, 1, "UAPK", 1},
        {"group kind 55 at G", "G ", {With(grade, [](Line& l) { l.ag = "55"; })}, 0, "UAPK", 0},
    });
}

// A school without hour model: each of the three checks says so once per
// run, however many lines it meets, and lets the lines pass.
TEST(GroupRuleChecksTest, UnreadableHourModelIsReportedOncePerRunAndCheck)
{
    // The null pointer stands for a school without a master record and keeps apart from the empty
    // text, which is a record with an empty model.
    for (const char* model : std::initializer_list<const char*>{"", nullptr}) {
        SCOPED_TRACE(model ? "an empty B01MODEL" : "no master record");
        // The fixture is built by hand because this test reads the messages shown and runs the
        // checks twice, where the cases above count findings.
        TeachingRunFixture f(QStringLiteral("GY"));
        for (const Table& t : GroupRuleTables())
            Fill(f, t);
        if (model)
            HourModel(f, model);
        QStringList ids;
        // Three lines, so that a message per line would show up as three. Their 9 hours are over
        // the limit of 4, so UAD1 would find them if the model could be read.
        for (int i = 0; i < 3; ++i)
            ids.append(AddLine(f, With(kEfCourse, [](Line& l) { l.wst = 9; })));
        // The second run on the same fixture has to show the messages again; a note kept from the
        // first run would suppress them.
        for (int run = 0; run < 2; ++run) {
            // Without this the second run would be compared with the messages of both.
            f.t.ui.messages.clear();
            f.run(plausi::CheckRunMode::AllRecords, surveys::uvd::checks::TeachingChecks());
            QStringList shown;
            for (const auto& m : f.t.ui.messages)
                shown.append(m.text);
            // Compares the whole list, so a repeated message, an extra one or another order fails
            // too.
            EXPECT_EQ(shown, QStringList({QStringLiteral("Fehler beim Ausführen des PL-Fehlers UAD1"),
                                          QStringLiteral("Fehler beim Ausführen des PL-Fehlers UAD2"),
                                          QStringLiteral("Fehler beim Ausführen des PL-Fehlers UAE")}));
            for (const QString& id : ids)
                EXPECT_EQ(CountOf(f, id, "UAD1"), 0);
        }
    }
}

}  // namespace
