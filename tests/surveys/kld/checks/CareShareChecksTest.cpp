// Class kinds, the care offer against the open all-day operation, the
// organisation forms of an all-day school and the share of pupils with a
// special-needs focus.
#include "surveys/kld/checks/WholeFormHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::FormClass;
using surveys_testing::FormSchool;

namespace {

using Harness = surveys_testing::WholeFormHarness;

// Builds a school with ownership code "1" as the default. `more` runs after that assignment, so it
// can replace the code, as the private school case further down does with "2". It is captured by
// value because the stored lambda outlives this call.
FormSchool CareShareSchool(const char* form, const std::function<void(core::SchoolContext&)>& more = {})
{
    FormSchool s;
    s.form = QString::fromLatin1(form);
    s.adjust = [more](core::SchoolContext& c) {
        c.SchoolOwnershipCode = u"1"_s;
        if (more)
            more(c);
    };
    return s;
}

// The two flags are set separately: an open all-day school made with kOpenAllDay does not also
// have IsAllDaySchool set by it.
const auto kOpenAllDay = [](core::SchoolContext& s) { s.IsOpenAllDaySchool = true; };
const auto kAllDay = [](core::SchoolContext& s) { s.IsAllDaySchool = true; };

// Fixes the grade at 05 and varies only the class kind, which is what the BD4 cases compare.
ClassCheckRow Kind(const char* kind)
{
    return FormClass(u"05"_s, u"a"_s, [kind](ClassCheckRow& r) { r.K81KART = QString::fromLatin1(kind); });
}

// Varies only the organisation form, for the BD and BF cases that look for a class of a certain
// form.
ClassCheckRow Organised(const char* form)
{
    return FormClass(u"02"_s, u"a"_s, [form](ClassCheckRow& r) { r.K81OF = QString::fromLatin1(form); });
}

// A class of grade 05 (or another) with pupils and foci.
ClassCheckRow Pupils(int pupils, const char* focus = "", const char* second = "", const char* grade = "05")
{
    return FormClass(QString::fromLatin1(grade), u"a"_s, [=](ClassCheckRow& r) {
        r.K81S = pupils;
        r.K81FSP = QString::fromLatin1(focus);
        r.K81FSP2 = QString::fromLatin1(second);
    });
}

// The care value stands last and has a default, so that the many cases that do not depend on it
// can leave it out of their brace list.
struct CareShareCase {
    const char* name;
    FormSchool school;
    QVector<ClassCheckRow> classes;
    const char* code;
    ClassFormFn check;
    bool fails;
    QVariant care = QVariant();  // B01Betreuung; Null when not given
};

class CareShareChecksTest : public ::testing::Test, protected Harness {
protected:
    // Runs each case on its own data and expects either the bare code or no finding at all.
    void expectCases(const std::vector<CareShareCase>& cases)
    {
        for (const CareShareCase& c : cases) {
            SCOPED_TRACE(c.name);
            clearSchoolRows();
            // The master row is written even when no care value is given, so B01Betreuung is then
            // explicitly Null and nothing carries over from the case before.
            master({{u"B01Betreuung"_s, c.care}});
            EXPECT_EQ(run(c.school, c.classes, c.code, c.check),
                      c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
        }
    }
};

// A missing value becomes 10 and so stays distinct from an entered "0", while text without a
// leading number becomes 0. Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2.
TEST(CareNumberTest, EmptyCountsTenElseTheLeadingNumberRoundedToEven)
{
    EXPECT_EQ(CareNumber(QString()), 10);
    EXPECT_EQ(CareNumber(u"  "_s), 10);
    EXPECT_EQ(CareNumber(u"1"_s), 1);
    EXPECT_EQ(CareNumber(u"2x"_s), 2);
    EXPECT_EQ(CareNumber(u"0.5"_s), 0);
    EXPECT_EQ(CareNumber(u"1.5"_s), 2);
    EXPECT_EQ(CareNumber(u"x"_s), 0);
}

TEST_F(CareShareChecksTest, ClassKindsAndCare)
{
    const QString one = u"1"_s;
    // BD8 and BD11 are counterparts: both look at care 1 without a class of form 4, BD8 where the
    // open all-day flag is set and BD11 where it is not. A missing care value counts as 10, which
    // is why BD8 stays silent on it while BD7 reports it. A closing school is exempt from BD7 even
    // with the value 7.
    expectCases({
        {"BD4 AB beside 1A", CareShareSchool("H "), {Kind("AB"), Kind("1A")}, "BD4", BD4, true},
        {"BD4 AB alone", CareShareSchool("SK"), {Kind("AB"), Kind("R")}, "BD4", BD4, false},
        {"BD4 not at a GY", CareShareSchool("GY"), {Kind("AB"), Kind("1B")}, "BD4", BD4, false},
        {"BD6 no care and not open all-day", CareShareSchool("G "), {}, "BD6", BD6, true, u"0"_s},
        {"BD6 no care at an open all-day school", CareShareSchool("G ", kOpenAllDay), {}, "BD6", BD6, false, u"0"_s},
        {"BD6 at a Waldorf school", CareShareSchool("FW"), {}, "BD6", BD6, true, u"0"_s},
        {"BD6 not at a GY", CareShareSchool("GY"), {}, "BD6", BD6, false, u"0"_s},
        {"BD7 missing value", CareShareSchool("S "), {}, "BD7", BD7, true},
        {"BD7 value 3", CareShareSchool("PS"), {}, "BD7", BD7, true, u"3"_s},
        {"BD7 value 2", CareShareSchool("V "), {}, "BD7", BD7, false, u"2"_s},
        {"BD7 closing school", CareShareSchool("G ", [](auto& s) { s.SchoolIsClosing = true; }), {}, "BD7", BD7, false,
         u"7"_s},
        {"BD8 open all-day without class of form 4, care 1", CareShareSchool("G ", kOpenAllDay), {Organised("1")}, "BD8",
         BD8, true, one},
        {"BD8 missing value counts 10", CareShareSchool("G ", kOpenAllDay), {Organised("1")}, "BD8", BD8, false},
        {"BD8 with a class of form 4", CareShareSchool("G ", kOpenAllDay), {Organised("4")}, "BD8", BD8, false, one},
        {"BD11 needs the open all-day unset", CareShareSchool("G ", kOpenAllDay), {Organised("1")}, "BD11", BD11, false,
         one},
        {"BD11 care 1 without open all-day", CareShareSchool("G "), {Organised("1")}, "BD11", BD11, true, one},
        {"BD11 not at a V", CareShareSchool("V "), {Organised("1")}, "BD11", BD11, false, one},
        {"BD12 care 1 at an open all-day school", CareShareSchool("S ", kOpenAllDay), {}, "BD12", BD12, true, one},
        {"BD12 care 2", CareShareSchool("S ", kOpenAllDay), {}, "BD12", BD12, false, u"2"_s},
    });
}

// BD9 counts the stored classes of organisation form 4.
TEST_F(CareShareChecksTest, CareWithStoredOpenAllDayClasses)
{
    // With a stored class of form 4 the values 1 and 0 pass, while 2 and a missing value are
    // reported.
    for (const auto& [care, fails] : std::vector<std::pair<QVariant, bool>>{
             {QVariant(), true}, {u"2"_s, true}, {u"1"_s, false}, {u"0"_s, false}}) {
        SCOPED_TRACE(care.toString().toStdString());
        clearSchoolRows();
        master({{u"B01Betreuung"_s, care}});
        // The class is stored rather than passed to run, whose class list is empty, because the
        // check counts the stored rows.
        surveyRow(u"Satz81"_s, {{u"K81SatzID"_s, 9401}, {u"K81JG"_s, u"02"_s}, {u"K81OF"_s, u"4"_s}});
        EXPECT_EQ(run(CareShareSchool("G "), {}, "BD9", BD9), fails ? QStringList{u"BD9"_s} : QStringList());
    }
    // Without a stored class of form 4 the care value does not matter.
    clearSchoolRows();
    master({{u"B01Betreuung"_s, u"2"_s}});
    EXPECT_TRUE(run(CareShareSchool("G "), {}, "BD9", BD9).isEmpty());
}

// The accepted forms depend on the check: BF1 wants form 2 at a "G " school, BF2 is content with
// form 2 or 3 at "H " and "S ", BF3 wants form 3 and BF4 form 4. Where the flag is not set or the
// school form is not covered, no finding is expected despite the missing class.
TEST_F(CareShareChecksTest, AllDayOrganisationForms)
{
    const auto type3 = [](core::SchoolContext& s) { s.HasAllDayOperationType3 = true; };
    expectCases({
        {"BF1 all-day G without form 2", CareShareSchool("G ", kAllDay), {Organised("3")}, "BF1", BF1, true},
        {"BF1 all-day G with form 2", CareShareSchool("G ", kAllDay), {Organised("2")}, "BF1", BF1, false},
        {"BF1 skipped at an H", CareShareSchool("H ", kAllDay), {Organised("3")}, "BF1", BF1, false},
        {"BF1 not an all-day school", CareShareSchool("G "), {Organised("1")}, "BF1", BF1, false},
        {"BF2 all-day H with form 3", CareShareSchool("H ", kAllDay), {Organised("3")}, "BF2", BF2, false},
        {"BF2 all-day S without 2 or 3", CareShareSchool("S ", kAllDay), {Organised("1")}, "BF2", BF2, true},
        {"BF3 type 3 without form 3", CareShareSchool("FW", type3), {Organised("2")}, "BF3", BF3, true},
        {"BF3 type 3 with form 3", CareShareSchool("FW", type3), {Organised("3")}, "BF3", BF3, false},
        {"BF4 open all-day without form 4", CareShareSchool("PS", kOpenAllDay), {Organised("1")}, "BF4", BF4, true},
        {"BF4 open all-day with form 4", CareShareSchool("FW", kOpenAllDay), {Organised("4")}, "BF4", BF4, false},
        {"BF4 not at a GY", CareShareSchool("GY", kOpenAllDay), {Organised("1")}, "BF4", BF4, false},
    });
}

// The single-focus checks report a share above a tenth of the pupils in grade 05; CGFSP takes all
// foci together and has the limit 0.15.
TEST_F(CareShareChecksTest, SpecialNeedsShareInGradeFive)
{
    // Returns a setting that attaches a school form with the given focus and no track. The list
    // and its count are separate fields and have to be changed together.
    const auto attached = [](const char* focus) {
        return [focus](core::SchoolContext& s) {
            s.SchoolOwnershipCode = u"1"_s;
            s.AttachedSchoolForms.append({QString(), QString::fromLatin1(focus)});
            s.AttachedSchoolFormCount = 1;
        };
    };
    // Takes effect because CareShareSchool applies it after its own default of "1".
    const auto privateSchool = [](core::SchoolContext& s) { s.SchoolOwnershipCode = u"2"_s; };
    const struct {
        const char* code;
        ClassFormFn check;
        const char* focus;
    } foci[] = {{"CGBL", CGBL, "BL"}, {"CGEZ", CGEZ, "EZ"}, {"CGGB", CGGB, "GB"},
                {"CGGH", CGGH, "GH"}, {"CGKB", CGKB, "KB"}, {"CGLB", CGLB, "LB"},
                {"CGSB", CGSB, "SB"}, {"CGSG", CGSG, "SG"}, {"CGSH", CGSH, "SH"}};
    std::vector<CareShareCase> cases;
    // Every focus goes through the same five cases, so a check wired to the wrong focus shows up
    // in the "above a tenth" case.
    for (const auto& f : foci) {
        // 20 pupils in grade 05: 2 with the focus is exactly a tenth.
        cases.push_back({"a tenth", CareShareSchool("GY"), {Pupils(18), Pupils(2, f.focus)}, f.code, f.check, false});
        // 3 of 20 pupils is 0.15, above the tenth. The next two cases keep these classes and
        // change only the school, so its settings alone must suppress the finding.
        cases.push_back({"above a tenth", CareShareSchool("GE"), {Pupils(17), Pupils(3, f.focus)}, f.code, f.check, true});
        cases.push_back({"focus attached", CareShareSchool("GE", attached(f.focus)), {Pupils(17), Pupils(3, f.focus)}, f.code,
                         f.check, false});
        cases.push_back({"private school", CareShareSchool("GE", privateSchool), {Pupils(17), Pupils(3, f.focus)}, f.code,
                         f.check, false});
        // The same numbers in grade 06 leave grade 05 without pupils, and no finding may come from
        // that empty base.
        cases.push_back({"other grades", CareShareSchool("R "), {Pupils(17, "", "", "06"), Pupils(3, f.focus, "", "06")},
                         f.code, f.check, false});
    }
    // The first focus is a different one, so only the second can bring the share to 3 of 20.
    cases.push_back({"CGGB counts the second focus", CareShareSchool("GY"), {Pupils(17), Pupils(3, "LB", "GB")}, "CGGB",
                     CGGB, true});
    cases.push_back({"CGLB counts the second focus", CareShareSchool("GY"), {Pupils(17), Pupils(3, "GB", "LB")}, "CGLB",
                     CGLB, true});
    // The same 3 of 20 pupils, but for this focus the second field is not counted, so the share is
    // 0.
    cases.push_back({"CGBL does not", CareShareSchool("GY"), {Pupils(17), Pupils(3, "LB", "BL")}, "CGBL", CGBL, false});
    cases.push_back({"CG not at a primary school", CareShareSchool("G "), {Pupils(17), Pupils(3, "BL")}, "CGBL", CGBL,
                     false});
    // CGFSP: every class at a primary school, grade 05 elsewhere; above 0.15.
    cases.push_back({"CGFSP primary school, every grade", CareShareSchool("G "),
                     {Pupils(16, "", "", "02"), Pupils(4, "LE", "", "03")}, "CGFSP", CGFSP, true});
    // 3 of 20 is exactly the limit, and the comparison is strict.
    cases.push_back({"CGFSP at 0.15", CareShareSchool("V "), {Pupils(17, "", "", "02"), Pupils(3, "LE", "", "03")}, "CGFSP",
                     CGFSP, false});
    // In grade 05 the share is 2 of 18, about 0.11. If grade 07 counted too, it would be 42 of 58
    // and the check would report.
    cases.push_back({"CGFSP GY counts grade 05 only", CareShareSchool("GY"),
                     {Pupils(16, "", "", "05"), Pupils(40, "LE", "", "07"), Pupils(2, "LE")}, "CGFSP", CGFSP,
                     false});
    // 4 of 20 is 0.2.
    cases.push_back({"CGFSP GY above 0.15 in grade 05", CareShareSchool("GY"), {Pupils(16), Pupils(4, "ES")}, "CGFSP",
                     CGFSP, true});
    // The same 4 of 20 as above, but a focus made only of blanks must be treated like an empty
    // one.
    cases.push_back({"CGFSP a blank focus is none", CareShareSchool("GY"), {Pupils(16), Pupils(4, " ")}, "CGFSP", CGFSP,
                     false});
    // The attached focus "SH" differs from the pupils' "ES" and still suppresses the finding, so
    // CGFSP does not ask for a matching focus.
    cases.push_back({"CGFSP an attached focus", CareShareSchool("GY", attached("SH")), {Pupils(16), Pupils(4, "ES")}, "CGFSP",
                     CGFSP, false});
    // With no pupils in grade 05 there is no share to form, and the check has to pass.
    cases.push_back({"CGFSP no class of grade 05", CareShareSchool("GY"), {Pupils(4, "ES", "", "07")}, "CGFSP", CGFSP,
                     false});
    expectCases(cases);
}

}  // namespace
