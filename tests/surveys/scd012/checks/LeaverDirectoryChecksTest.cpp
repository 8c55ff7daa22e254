// The leaver checks against the school directory and those of running-out
// school forms: per check tracks that fail and tracks that pass, with the
// sections the directory registers for the school and its closing date.
#include "surveys/scd012/checks/LeaverCheckHarness.h"

#include "plausi/rules/CheckRunRuleTables.h"

using namespace scd012_testing;

namespace {

// Reads the literal as Latin-1, one character per byte, so the tables below have to stay within
// plain ASCII. An umlaut in a UTF-8 source would arrive as two characters.
QVariant T(const char* text)
{
    return QString::fromLatin1(text);
}

// A school of the general variant with its school-form number and the
// sections (or foci) the directory registers for its lookup number.
struct DirectorySchool {
    const char* number;
    const char* form;
    const char* formNumber;
    // Each pair becomes one WeitereSF row, and either half may be empty: {"", "LE"} registers a
    // focus without a section. RunCases deletes the school's rows first, so an empty list means
    // that nothing is registered.
    QList<std::pair<const char*, const char*>> sections;  // SGL, FSP
    // A null pointer leaves the DBS rows of the directory as they are. An empty text is not null,
    // so it replaces them with a row whose closing date is empty.
    const char* closingDate = nullptr;
};

// The cases fill this by position, so a new field belongs at the end with a default. One put in
// between would shift the values of the existing rows, often without a compile error.
struct TrackCase {
    const char* name;
    const char* code;
    const char* section;
    const char* grade;
    // True expects exactly one finding of the check, false expects none.
    bool fails;
    bool defaultData = false;
    // Goes straight into V5191 of the track. The case creates no leaver rows, so a check that
    // depends on the number sees this value.
    int leavers = 0;
    const char* focus = "";
    const char* subjectClass = "";
    const char* secondFocus = "";
    bool severe = false;
    const char* mark = "";
};

QString Code(const TrackCase& c)
{
    return QString::fromLatin1(c.code);
}

// Every case gets its own harness, so neither its rows nor its rule tables reach the next one. The
// ASSERT below returns from this function only: the remaining cases of the call are skipped, while
// the test goes on with its next RunCases call.
void RunCases(const DirectorySchool& school, std::initializer_list<TrackCase> cases,
              const std::function<void(LeaverCheckHarness&)>& setUp = {})
{
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        LeaverCheckHarness h(QString::fromLatin1(school.number), QString::fromLatin1(school.form));
        h.t.app.school.SchoolFormNumber = QString::fromLatin1(school.formNumber);
        // Runs after the form number is set but before the directory rows and the track are
        // written. WeitereSF rows that a callback added for this school would be deleted again
        // below.
        if (setUp)
            setUp(h);
        // The directory of the lookup number: "8xxxxx" is "1xxxxx" there.
        QString lookup = QString::fromLatin1(school.number);
        if (lookup.startsWith(u'8'))
            lookup = u'1' + lookup.right(5);
        // Clears what the directory already holds for the number, so that the sections of the case
        // are the complete registration.
        h.t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {lookup});
        for (const auto& [sgl, fsp] : school.sections)
            h.t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, ?, ?)"),
                          {lookup, T(sgl), T(fsp)});
        // The new DBS row has the fixed form number '15', which is also the number of the schools
        // below that give a closing date.
        if (school.closingDate) {
            h.t.directory(QStringLiteral("DELETE FROM DBS WHERE Schulnr = ?"), {lookup});
            h.t.directory(QStringLiteral("INSERT INTO DBS (Schulnr, SF, SchBetrSchlDatum) VALUES (?, '15', ?)"),
                          {lookup, T(school.closingDate)});
        }
        // All fields are written in each case, also the empty ones, so that no check result
        // depends on a default of the harness.
        h.track({{QStringLiteral("V51SGL"), T(c.section)},
                 {QStringLiteral("V51JG"), T(c.grade)},
                 {QStringLiteral("V51FSP"), T(c.focus)},
                 {QStringLiteral("V51FKNEU"), T(c.subjectClass)},
                 {QStringLiteral("V51FSP2"), T(c.secondFocus)},
                 {QStringLiteral("V51SBH"), c.severe},
                 {QStringLiteral("V51SFZ"), T(c.mark)},
                 {QStringLiteral("V51VORGABE"), c.defaultData},
                 {QStringLiteral("V5191"), c.leavers}});
        // Runs the one check the case names, so a track that would also break other rules can
        // still serve as a passing case.
        const QStringList found = h.runChecks({Code(c)});
        if (c.fails) {
            // This has to be an ASSERT because first() below needs a list that is not empty.
            ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
            // The bar belongs to the compared prefix: a finding of BD44A would not pass for one of
            // BD44.
            EXPECT_TRUE(found.first().startsWith(Code(c) + u'|')) << found.first().toStdString();
            EXPECT_TRUE(found.first().endsWith(u'|')) << "no Info";
        } else {
            EXPECT_EQ(found, QStringList());
        }
    }
}

// BB41A judges the section by the school form, BB41B by what the directory registers for this
// school. Y01 is not registered at the first school and still passes BB41B, while GY9 fails there
// unless the track is default data.
TEST(LeaverDirectoryChecks, SectionsOfTheFormAndOfTheSchool)
{
    RunCases({"100002", "GY", "20", {{"G01", ""}, {"G8A", ""}}},
             {
                 {"BB41A section of the form", "BB41A", "Y01", "10", false},
                 {"BB41A unknown section", "BB41A", "XX", "10", true},
                 {"BB41B own section registered", "BB41B", "G01", "10", false},
                 {"BB41B own section missing", "BB41B", "GY9", "10", true},
                 {"BB41B GY8 by its alternative", "BB41B", "GY8", "10", false},
                 {"BB41B a section the form number does not list", "BB41B", "Y01", "10", false},
                 {"BB41B default track", "BB41B", "GY9", "10", false, true},
                 {"BB41B no section", "BB41B", "", "10", false},
             });
    // Any other school-form number: the own section, at least once.
    RunCases({"100003", "GE", "17", {{"A05", ""}}},
             {
                 {"BB41B other number, registered", "BB41B", "A05", "10", false},
                 {"BB41B other number, missing", "BB41B", "E01", "10", true},
             });
    // At "10" a main-school track passes by the school's own branch mark.
    const auto plusH = [](const char* mark) {
        // The mark is captured by value because the returned callback runs after plusH has
        // returned. The pointer stays valid since it points to a literal.
        return [mark](LeaverCheckHarness& h) {
            // Removing the row first leaves one Satz01 row for the school, so the check cannot
            // read an older mark.
            h.t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = '100001'"));
            h.t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01RPLUSH) VALUES ('100001', ?)"), {T(mark)});
        };
    };
    // No section is registered in this call or the next, so the differing result comes from
    // B01RPLUSH alone: "0" fails and "1" passes.
    RunCases({"100001", "GE", "10", {}}, {{"BB41B H without branch", "BB41B", "H", "10", true}}, plusH("0"));
    RunCases({"100001", "GE", "10", {}}, {{"BB41B H with branch", "BB41B", "H", "10", false}}, plusH("1"));
    // "16" counts in the school directory itself; a school numbered 8xxxxx
    // is looked up as 1xxxxx.
    RunCases({"800003", "GE", "16", {{"GS6", ""}}},
             {
                 {"BB41B GS by GS6", "BB41B", "GS", "10", false},
                 {"BB41B GY without GY7 or OST", "BB41B", "GY", "10", true},
             });
    // At "GM" a track without section is checked too.
    RunCases({"100003", "GM", "17", {}}, {{"BB41B GM without section", "BB41B", "", "10", true}});
}

// Covers the checks of subject class and focus. Several use the same track at different schools or
// with different rule rows, so that one changed input explains the changed result.
TEST(LeaverDirectoryChecks, SubjectClassesAndFociOfTheSchool)
{
    // BD44 begins to matter between four and five leavers: the unregistered focus ES passes with 4
    // and fails with 5.
    RunCases({"164264", "FW", "17", {{"", "LE"}}},
             {
                 {"BC42 listed subject class", "BC42", "W04", "12", false, false, 0, "", "13400"},
                 {"BC42 other subject class", "BC42", "W04", "12", true, false, 0, "", "10900"},
                 {"BC42 no subject class", "BC42", "W04", "12", false},
                 {"BD44 focus registered", "BD44", "W04", "12", false, false, 5, "LE"},
                 {"BD44 focus not registered", "BD44", "W04", "12", true, false, 5, "ES"},
                 {"BD44 four leavers", "BD44", "W04", "12", false, false, 4, "ES"},
             },
             [](LeaverCheckHarness& h) {
                 h.rules(QStringLiteral("CB42_Fehler"), {QStringLiteral("SGL"), QStringLiteral("FKS")},
                         {{QStringLiteral("W04"), QStringLiteral("13400")}});
             });
    // The rule table binds only the sections it lists. Class 17703 fails with W04, which is listed
    // with 13400, and passes with W01, which has no row.
    RunCases({"164264", "FW", "17", {}},
             {
                 {"CB42 listed pair", "CB42", "W04", "12", false, false, 0, "", "13400"},
                 {"CB42 section listed with another class", "CB42", "W04", "12", true, false, 0, "", "17703"},
                 {"CB42 section not listed", "CB42", "W01", "12", false, false, 0, "", "17703"},
             },
             [](LeaverCheckHarness& h) {
                 h.rules(QStringLiteral("CB42_Fehler"), {QStringLiteral("SGL"), QStringLiteral("FKS")},
                         {{QStringLiteral("W04"), QStringLiteral("13400")}});
             });
    // Class 10900 with W04 failed BC42 at school 164264 above and passes here. For BD44A and BD44B
    // an empty focus passes, while the unknown "XY" fails.
    RunCases({"100007", "FW", "17", {}},
             {
                 {"BC42 only at 164264", "BC42", "W04", "12", false, false, 0, "", "10900"},
                 {"BD44A focus of flag 4", "BD44A", "W04", "12", false, false, 0, "ES"},
                 {"BD44A focus of flag 1", "BD44A", "W04", "12", true, false, 0, "LE"},
                 {"BD44A unknown focus", "BD44A", "W04", "12", true, false, 0, "XY"},
                 {"BD44A no focus", "BD44A", "W04", "12", false},
                 {"BD44B no second focus", "BD44B", "W04", "12", false},
                 {"BD44B second focus of flag 4", "BD44B", "W04", "12", false, false, 0, "", "", "ES"},
                 {"BD44B unknown second focus", "BD44B", "W04", "12", true, false, 0, "", "", "XY"},
             });
    // The class checks read the foci of classes (flags 1 and 2); the leaver
    // checks run after them still read the foci of leavers (flags 2 and 4).
    const auto afterTheClassChecks = [](LeaverCheckHarness& h) {
        // A failing ASSERT leaves this lambda only. RunCases still runs the case, so its result
        // may then fail as a consequence.
        ASSERT_TRUE(plausi::LoadRuleTablesOf(h.t.app, plausi::RuleTableRun::Classes).ok());
    };
    // Both results have to equal those without the class run. If the foci of the class checks were
    // still in use, LE with flag 1 would pass and ES with flag 4 would fail.
    RunCases({"100007", "FW", "17", {}},
             {
                 {"BD44A focus of flag 4 after the class checks", "BD44A", "W04", "12", false, false, 0, "ES"},
                 {"BD44A focus of flag 1 after the class checks", "BD44A", "W04", "12", true, false, 0, "LE"},
             },
             afterTheClassChecks);
}

TEST(LeaverDirectoryChecks, SecondarySchoolGrades)
{
    // The two checks look at different grades: CA41SI reports 08 and not 06, CA41SK reports 06 and
    // not 07. That is why R passes at "07" although RA is still not registered.
    RunCases({"100003", "SK", "15", {{"HA", ""}}},
             {
                 {"CA41SI without SI", "CA41SI", "", "08", true},
                 {"CA41SI grade 06", "CA41SI", "", "06", false},
                 {"CA41SK H with HA", "CA41SK", "H", "06", false},
                 {"CA41SK R without RA", "CA41SK", "R", "06", true},
                 {"CA41SK grade 07", "CA41SK", "R", "07", false},
             });
    // The same track as in the first case above. The registered SI alone turns the result.
    RunCases({"100003", "SK", "15", {{"SI", ""}}}, {{"CA41SI with SI", "CA41SI", "", "08", false}});
}

// The checks come in pairs, one for the section that runs out and one for the other sections, and
// the closing date decides which grades they report. Dates are written as year, month and day
// without separators.
TEST(LeaverPhasingOutChecks, GradesByClosingDate)
{
    // A "GE" school whose "SSI" runs out from 1 August 2019.
    RunCases({"100003", "GE", "15", {{"SSI", ""}}, "20190801"},
             {
                 {"BB41SK running-out section, low grade", "BB41SK", "SSI", "08", true},
                 {"BB41SK running-out section, grade 10", "BB41SK", "SSI", "10", false},
                 {"BB41S2 other section, high grade", "BB41S2", "E01", "09", true},
                 {"BB41S2 other section, grade 07", "BB41S2", "E01", "07", false},
                 {"BB41S2 default track", "BB41S2", "E01", "09", false, true},
                 {"BB41GM section not registered", "BB41GM", "GGS", "06", false},
             });
    // In 2014 BB41GM reports even Q2 and BB41G2 stays silent. With the 2022 date below it is the
    // other way round.
    RunCases({"100003", "GE", "15", {{"GGS", ""}}, "20140801"},
             {
                 {"BB41GM in 2014 every grade", "BB41GM", "GGS", "Q2", true},
                 {"BB41G2 nothing in 2014", "BB41G2", "E01", "Q2", false},
             });
    RunCases({"100003", "GE", "15", {{"GGS", ""}}, "20220801"},
             {
                 {"BB41GM nothing in 2022", "BB41GM", "GGS", "06", false},
                 {"BB41G2 in 2022", "BB41G2", "E01", "06", true},
             });
    // The empty text still writes a DBS row, so this covers a school that has an entry without a
    // date, not one without an entry.
    RunCases({"100003", "GE", "15", {{"GGS", ""}}, ""}, {{"BB41GM no closing date", "BB41GM", "GGS", "06", false}});
    // An "SK" school with HA and SKH: a track H never fails BB41HR.
    RunCases({"100003", "SK", "15", {{"HA", ""}, {"SKH", ""}}, "20180801"},
             {
                 {"BB41HR H with SKH", "BB41HR", "H", "06", false},
                 {"BB41H2 other section", "BB41H2", "E01", "10", true},
             });
    // RunCases registers RA and the date under 100003, so the finding at "07" shows that the check
    // looked there and not under 800003.
    RunCases({"800003", "SK", "15", {{"RA", ""}}, "20180801"},
             {
                 {"BB41HR R looked up as 1xxxxx", "BB41HR", "R", "07", true},
                 {"BB41HR R grade 10", "BB41HR", "R", "10", false},
             });
}

// Covers rules that tie grades to sections and foci. Many cases pass because no rule row applies:
// CA41 accepts GY9 in EF and CD44A accepts ES in EF, since neither has rows to be measured
// against.
TEST(LeaverGradeFocusChecks, GradesOfSectionsAndFociOfGrades)
{
    // Sample rows: GY Y01 05 to 09; CD44A 01 to 10 with LE; TJ_Fehler GY LE/ES.
    RunCases({"100002", "GY", "20", {}},
             {
                 {"CA41 grade outside the range", "CA41", "Y01", "EF", true},
                 {"CA41 grade inside", "CA41", "Y01", "07", false},
                 {"CA41 section without rows", "CA41", "GY9", "EF", false},
                 {"CD44A focus of the grade", "CD44A", "Y01", "07", false, false, 0, "LE"},
                 {"CD44A another focus", "CD44A", "Y01", "07", true, false, 0, "ES"},
                 {"CD44A grade without rows", "CD44A", "Y01", "EF", false, false, 0, "ES"},
                 {"CE44B allowed pair", "CE44B", "Y01", "07", false, false, 0, "LE", "", "ES"},
                 {"CE44B other second focus", "CE44B", "Y01", "07", true, false, 0, "LE", "", "GG"},
                 {"CE44B first focus not named", "CE44B", "Y01", "07", false, false, 0, "GG", "", "XX"},
                 {"CF44B second focus in Q1", "CF44B", "GY9", "Q1", true, false, 0, "LE", "", "ES"},
                 {"CF44B GY8 in EF", "CF44B", "GY8", "EF", false, false, 0, "LE", "", "ES"},
                 {"CF44B without second focus", "CF44B", "G01", "Q2", false, false, 0, "LE"},
                 {"CF44C severe without its foci", "CF44C", "Y01", "07", true, false, 0, "LE", "", "", true},
                 {"CF44C severe with GB", "CF44C", "Y01", "07", false, false, 0, "GB", "", "", true},
                 {"CF44C not severe", "CF44C", "Y01", "07", false, false, 0, "LE"},
                 {"CN61B LB in EF", "CN61B", "GY9", "EF", true, false, 0, "", "", "LB"},
                 {"CN61B GY8 in EF", "CN61B", "GY8", "EF", false, false, 0, "LB"},
                 {"CA41G8 on the both-courses list", "CA41G8", "GY8", "07", false},
             });
    RunCases({"199002", "GY", "20", {}}, {{"CA41G9 on the G9 list", "CA41G9", "GY9", "EF", false}});
    // A school on no list fails with GY8 in grade 07 but not in grade 10, so the list matters for
    // part of the grades only.
    RunCases({"100010", "GY", "20", {}},
             {
                 {"CA41G8 on no list", "CA41G8", "GY8", "07", true},
                 {"CA41G8 grade 10", "CA41G8", "GY8", "10", false},
                 {"CA41G9 on no list", "CA41G9", "GY9", "Q1", true},
             });
    // The same track that failed at 100010 passes here by the school number alone.
    RunCases({"165566", "GY", "20", {}}, {{"CA41G8 school named by the office", "CA41G8", "GY8", "07", false}});
    // Waldorf schools: CE44A by grade, section and subject class; CF44BF.
    RunCases({"100007", "FW", "17", {}},
             {
                 {"CE44A covered, other focus", "CE44A", "S01", "07", true, false, 0, "ES", "000"},
                 {"CE44A covered, its focus", "CE44A", "S01", "07", false, false, 0, "LE", "000"},
                 {"CE44A not covered", "CE44A", "S01", "07", false, false, 0, "ES", "100"},
                 {"CF44BF grade 12 with ES", "CF44BF", "W01", "12", true, false, 0, "", "", "ES"},
                 {"CF44BF grade 12 with LB", "CF44BF", "W01", "12", false, false, 0, "", "", "LB"},
                 {"CF44B grade 13", "CF44B", "W01", "13", true, false, 0, "", "", "LB"},
             });
    // Adult-education colleges: the track mark against BKZ, whatever the
    // section.
    RunCases({"100006", "WB", "25", {}},
             {
                 {"CA41 by mark, grade outside", "CA41", "Z99", "05", true, false, 0, "", "", "", false, "R"},
                 {"CA41 by mark, grade inside", "CA41", "Z99", "03", false, false, 0, "", "", "", false, "R"},
                 {"CA41 mark without rows", "CA41", "D01", "05", false, false, 0, "", "", "", false, "G"},
             },
             [](LeaverCheckHarness& h) {
                 // The one row allows mark R from 01 to 04 and names section D01. Z99 with R is
                 // still measured by it, so 05 fails and 03 passes, while D01 with mark G passes
                 // at 05: the mark selects the row, not the section.
                 h.rules(QStringLiteral("CA41_Fehler"),
                         {QStringLiteral("SF"), QStringLiteral("SGL"), QStringLiteral("BKZ"), QStringLiteral("JG_Von"),
                          QStringLiteral("JG_Bis")},
                         {{QStringLiteral("WB"), QStringLiteral("D01"), QStringLiteral("R"), QStringLiteral("01"),
                           QStringLiteral("04")}});
             });
}

}  // namespace
