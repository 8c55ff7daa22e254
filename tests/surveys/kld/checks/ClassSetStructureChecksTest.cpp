// The school's classes as a whole against the school's structure: the
// attached school forms and foci, the upper stage, the reform-pedagogy
// label, the start date and the origin rows of particular classes.
#include "surveys/kld/checks/WholeFormHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using surveys_testing::FormClass;
using surveys_testing::FormSchool;

namespace {

using Harness = surveys_testing::WholeFormHarness;

// The school's attached school forms as (SGL, FSP) pairs, and more.
FormSchool ClassSetSchool(const char* form, const QList<std::pair<QString, QString>>& attached = {},
                  const std::function<void(core::SchoolContext&)>& more = {})
{
    FormSchool s;
    // The form text is kept as written, trailing blank included: the cases pass one-letter forms
    // padded to two characters, such as "G " and "R ".
    s.form = QString::fromLatin1(form);
    // The hook holds copies of both arguments, because it can only be called after this function
    // has returned, when the caller's temporary lists are gone. The pairs go in before `more`
    // runs, so `more` meets the finished list and can still change the context.
    s.adjust = [attached, more](core::SchoolContext& c) {
        // A pair with an empty first part, such as ("", "LB"), attaches a focus, and one with an
        // empty second part, such as ("GY9", ""), attaches a form. The order of the pairs is kept,
        // and two of the BC1 cases depend on it.
        for (const auto& [sgl, fsp] : attached)
            c.AttachedSchoolForms.append({sgl, fsp});
        // The context keeps the count as a field beside the list, so appending alone is not
        // enough. Without pairs the count is 0.
        c.AttachedSchoolFormCount = static_cast<int>(attached.size());
        if (more)
            more(c);
    };
    return s;
}

// Takes the school by value and hands it back, so that the call can wrap ClassSetSchool inside a
// case table. Only the data hook is replaced; the adjust hook with the attached forms stays.
FormSchool WithOrigins(FormSchool s, const QVector<OriginCheckRow>& origins)
{
    // The assignment replaces the origin rows of the run as a whole, so a case sees exactly the
    // list it names.
    s.data = [origins](ClassRunData& d) { d.originRows = origins; };
    return s;
}

// The letter is fixed to "a", so the class of grade "00" is the one an origin row addresses as
// "00a". Two calls with the same grade give rows with the same grade and letter, as the label
// cases do; a case that needs another letter sets K81P in `change`.
ClassCheckRow Cls(const char* grade, const std::function<void(ClassCheckRow&)>& change = {})
{
    return FormClass(QString::fromLatin1(grade), u"a"_s, change);
}

// Sets the track as written. The cases use "H" and "H " side by side, which shows that a trailing
// blank must not make a different track for BC43 or BC6.
ClassCheckRow Track(const char* grade, const char* track)
{
    // The lambda captures just the pointer. That is enough because the callers pass string
    // literals, which live as long as the program.
    return Cls(grade, [track](ClassCheckRow& r) { r.K81SGL = QString::fromLatin1(track); });
}

// Changes the focus and leaves the track as FormClass sets it, so that a case turns on focus and
// grade alone.
ClassCheckRow Focus(const char* grade, const char* focus)
{
    return Cls(grade, [focus](ClassCheckRow& r) { r.K81FSP = QString::fromLatin1(focus); });
}

// The grade stays at 05 because the label cases turn on K81RPG alone. An empty or blank label
// makes a class without one.
ClassCheckRow Label(const char* label)
{
    return Cls("05", [label](ClassCheckRow& r) { r.K81RPG = QString::fromLatin1(label); });
}

// The key is grade plus class letter, as in "00a". The form matters to the FM8 cases, which name
// it themselves; the others turn on the kind and leave it at "GS".
OriginCheckRow ClassSetOrigin(const char* classKey, const char* kind, const char* form = "GS")
{
    OriginCheckRow o;
    o.K82KLAKX = QString::fromLatin1(classKey);
    o.K82KART = QString::fromLatin1(kind);
    o.K82SF = QString::fromLatin1(form);
    return o;
}

// One case: a school, its classes, the check to run and whether it must object. Members left out
// at the end of an initialiser take their defaults, so `rows` appears only where the check depends
// on stored rows.
struct ClassSetCase {
    const char* name;
    FormSchool school;
    QVector<ClassCheckRow> classes;
    // Used twice: it is handed to run, and it is the finding expected when `fails` is true.
    const char* code;
    ClassFormFn check;
    bool fails;
    std::function<void(Harness&)> rows = {};  // the school's rows in the installation
};

// Deriving from the harness lets expectCases pass the fixture itself to a hook as a Harness&. The
// hooks for the nine-year list rely on this when they cast back to the fixture.
class ClassSetStructureChecksTest : public ::testing::Test, protected Harness {
public:
    // Takes every case through the same order: clear the stored rows, let the case add its own,
    // run the check, compare. The cases share one installation, so this order is what keeps them
    // independent of each other.
    void expectCases(const std::vector<ClassSetCase>& cases)
    {
        for (const ClassSetCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Has to come before the hook; after it, the rows the case has just stored would be
            // removed again.
            clearSchoolRows();
            if (c.rows)
                c.rows(*this);
            // Compares the whole list and not mere presence. A failing AN3E4 case must give
            // exactly one "AN3E4", so a check that recorded its code once per class would not pass
            // with two classes.
            EXPECT_EQ(run(c.school, c.classes, c.code, c.check),
                      c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
        }
    }

    // The school on the office's list of nine-year grammar schools, or not.
    void nineYearList(bool listed)
    {
        // Both lists are emptied first, so that `false` means the school is on neither of them and
        // a case does not depend on the one before it.
        t.keyTables(u"DELETE FROM SchulnummernG9"_s);
        t.keyTables(u"DELETE FROM SchulnummernG8_G9"_s);
        // The school is entered in SchulnummernG9 alone; the other list stays empty in either
        // case.
        if (listed)
            t.keyTables(u"INSERT INTO SchulnummernG9 (Schulnummer) VALUES (?)"_s, {QString::fromLatin1(kSchool)});
        // The rule tables are held in memory, so they are loaded again after the rows were
        // changed. This is needed for `false` as well: without it the list of an earlier
        // `listed(true)` case would still be in force.
        for (QStringView name : {u"SchulnummernG8_G9", u"SchulnummernG9"})
            EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, plausi::FindRuleTableLoader(name)->def).ok());
    }
};

// AN3E4 objects when part grade E3 and grade 04 occur without a grade 03. A class 03 whose part
// grade is E3 counts as E3, so it does not fill the gap. BC12 and BC13 share the attached foci
// between them: an attached LB without a class is no matter for BC12 but fails BC13, where a class
// with SB serves as well. At a GY a focus class in 05 or 06 is enough and one in 07 is not, while
// at a primary school grade 03 passes.
TEST_F(ClassSetStructureChecksTest, AttachedFormsAndFoci)
{
    // Builds a hook that stores B01RPlusH in the school's master row. With "1" a class of track H
    // fails BC6, with "0" the same class passes.
    const auto rplush = [](const char* value) {
        return [value](Harness& h) { h.master({{u"B01RPlusH"_s, QString::fromLatin1(value)}}); };
    };
    // BC42 looks at compound schools only: with EVB attached, a school whose classes are all EVB
    // fails when this flag is set and passes when it is not.
    const auto compound = [](core::SchoolContext& s) { s.IsCompoundSchool = true; };
    // Several cases turn on what an attached form demands. For BC41 attached H and R need one
    // class each, while no attached form, or GY8, demands a class without a track, so a class with
    // track "GY8" does not serve. BC43 applies once there is a class of grade 07 or above: with
    // SKH attached, 05 H beside 07 R fails, 05 H alone passes, and 10 H meets the demand. For BC48
    // a GY8 class serves G8A, but GY9 needs its own.
    expectCases({
        {"AN3E4 E3 and grade 4 without grade 3", ClassSetSchool("G "), {Cls("01", [](auto& r) { r.K81JGT = u"E3"_s; }),
                                                                Cls("04")},
         "AN3E4", AN3E4, true},
        {"AN3E4 a part class E3 of grade 3 counts as E3 only", ClassSetSchool("G "),
         {Cls("03", [](auto& r) { r.K81JGT = u"E3"_s; }), Cls("04")}, "AN3E4", AN3E4, true},
        {"AN3E4 one class of grade 3", ClassSetSchool("G "),
         {Cls("01", [](auto& r) { r.K81JGT = u"E3"_s; }), Cls("04"), Cls("03")}, "AN3E4", AN3E4, false},
        {"AN3E4 not at a GY", ClassSetSchool("GY"), {Cls("01", [](auto& r) { r.K81JGT = u"E3"_s; }), Cls("04")}, "AN3E4",
         AN3E4, false},
        {"BC12 focus GB in grade 05", ClassSetSchool("GY", {{u"GY"_s, u"GB"_s}}), {Focus("05", "GB")}, "BC12", BC12,
         false},
        {"BC12 focus GB only in grade 07", ClassSetSchool("GY", {{u"GY"_s, u"GB"_s}}), {Focus("07", "GB")}, "BC12", BC12,
         true},
        {"BC12 primary school suits every grade", ClassSetSchool("G ", {{QString(), u"GB"_s}}), {Focus("03", "GB")}, "BC12",
         BC12, false},
        {"BC12 LB counts for BC13 only", ClassSetSchool("GY", {{QString(), u"LB"_s}}), {Cls("05")}, "BC12", BC12, false},
        {"BC13 attached LB without a class", ClassSetSchool("GY", {{QString(), u"LB"_s}}), {Focus("07", "LB")}, "BC13",
         BC13, true},
        {"BC13 any of EZ, LB, SB serves", ClassSetSchool("GY", {{QString(), u"LB"_s}}), {Focus("06", "SB")}, "BC13",
         BC13, false},
        {"BC2 R01 granted without a class", ClassSetSchool("R "), {Track("05", "R")}, "BC2", BC2, true,
         [](Harness& h) { h.directoryEntry(u"R01"_s, QVariant()); }},
        {"BC2 R01 granted with a class", ClassSetSchool("R "), {Track("05", "R01")}, "BC2", BC2, false,
         [](Harness& h) { h.directoryEntry(u"R01"_s, QVariant()); }},
        {"BC2 not granted", ClassSetSchool("GY"), {Track("05", "GY")}, "BC2", BC2, false},
        {"BC41 every attached form demands its class", ClassSetSchool("H ", {{u"H"_s, {}}, {u"R "_s, {}}}),
         {Track("05", "H")}, "BC41", BC41, true},
        {"BC41 each attached form has its class", ClassSetSchool("H ", {{u"H"_s, {}}, {u"R "_s, {}}}),
         {Track("05", "H"), Track("06", "R")}, "BC41", BC41, false},
        {"BC41 no attached form demands a class without track", ClassSetSchool("G "), {Track("03", "G")}, "BC41", BC41,
         true},
        {"BC41 no attached form, a class without track", ClassSetSchool("G "), {Track("03", " ")}, "BC41", BC41, false},
        {"BC41 GY8 demands a class without track", ClassSetSchool("R ", {{u"GY8"_s, {}}}), {Track("05", "GY8")}, "BC41",
         BC41, true},
        {"BC42 every class of the attached EVB", ClassSetSchool("G ", {{u"EVB"_s, {}}}, compound),
         {Track("01", "EVB"), Track("02", "EVB")}, "BC42", BC42, true},
        {"BC42 one class of another track", ClassSetSchool("G ", {{u"EVB"_s, {}}}, compound),
         {Track("01", "EVB"), Track("02", "G")}, "BC42", BC42, false},
        {"BC42 not a compound school", ClassSetSchool("G ", {{u"EVB"_s, {}}}), {Track("01", "EVB")}, "BC42", BC42,
         false},
        {"BC43 SKH without an H class of grade 07 or above", ClassSetSchool("SK", {{u"SKH"_s, {}}}),
         {Track("05", "H"), Track("07", "R")}, "BC43", BC43, true},
        {"BC43 no class of grade 07 or above", ClassSetSchool("SK", {{u"SKH"_s, {}}}), {Track("05", "H")}, "BC43", BC43,
         false},
        {"BC43 the demanded class in grade 10", ClassSetSchool("SK", {{u"SKH"_s, {}}}), {Track("10", "H ")}, "BC43",
         BC43, false},
        {"BC43 SI demands a class without track", ClassSetSchool("SK", {{u"SI"_s, {}}}), {Track("EF", "GY")}, "BC43",
         BC43, true},
        {"BC44 HA without an H class", ClassSetSchool("SK", {{u"HA "_s, {}}}), {Track("05", "R")}, "BC44", BC44, true},
        {"BC44 RA with an R class", ClassSetSchool("SK", {{u"RA"_s, {}}}), {Track("05", "R ")}, "BC44", BC44, false},
        {"BC46 GGS without its class", ClassSetSchool("GE", {{u"GGS"_s, {}}}), {Track("05", "GE")}, "BC46", BC46, true},
        {"BC46 GGS with its class", ClassSetSchool("SK", {{u"GGS"_s, {}}}), {Track("05", "GGS")}, "BC46", BC46, false},
        {"BC47 SRH without its class", ClassSetSchool("GE", {{u"SRH"_s, {}}}), {Track("05", "GE")}, "BC47", BC47, true},
        {"BC47 SRH with its class", ClassSetSchool("GE", {{u"SRH"_s, {}}}), {Track("05", "SRH")}, "BC47", BC47, false},
        {"BC48 G8A served by GY8", ClassSetSchool("GY", {{u"G8A"_s, {}}}), {Track("05", "GY8")}, "BC48", BC48, false},
        {"BC48 GY9 without its class", ClassSetSchool("GY", {{u"G8A"_s, {}}, {u"GY9"_s, {}}}), {Track("05", "GY8")}, "BC48",
         BC48, true},
        {"BC6 H classes at an R that keeps none", ClassSetSchool("R "), {Track("05", "H ")}, "BC6", BC6, true,
         rplush("1")},
        {"BC6 no H class", ClassSetSchool("R "), {Track("05", "R")}, "BC6", BC6, false, rplush("1")},
        {"BC6 R with H structure", ClassSetSchool("R "), {Track("05", "H")}, "BC6", BC6, false, rplush("0")},
    });
}

// BZ722 and BZ723 are opposites around the nine-year list. A listed school with GY9 attached must
// have an upper-stage GY9 class, and a part grade EF inside grade 10 is enough for that. An
// unlisted one must not yet have a GY9 class in Q1, though EF is allowed. BZBG1 is stricter about
// the part grade: EF inside grade 10 does not replace a class of grade EF.
TEST_F(ClassSetStructureChecksTest, UpperStageAndReformPedagogy)
{
    // The hook receives a Harness&, but nineYearList belongs to the fixture. The cast down is
    // valid because expectCases passes its own object.
    const auto listed = [](bool onList) { return [onList](Harness& h) {
        static_cast<ClassSetStructureChecksTest&>(h).nineYearList(onList); }; };
    // Builds a hook that stores the school's own label in B01REFPD; a blank means the school has
    // none.
    const auto refpd = [](const char* value) {
        return [value](Harness& h) { h.master({{u"B01REFPD"_s, QString::fromLatin1(value)}}); };
    };
    const auto buen = [](core::SchoolContext& s) { s.IsBuenGy = true; };
    // The label checks complement each other. BZRP1 wants the same label in all classes and
    // compares it exactly, so "MO" and "MO " differ; a school of form FW is exempt. BZRP2 starts
    // from the school's label: with "M" stored, classes with "J" alone fail and one class with "M"
    // is enough. BZRP3 covers the reverse, a class with a label at a school without one, and
    // passes once the school has a label.
    expectCases({
        {"BZ722 listed GY9 school without an upper-stage GY9 class", ClassSetSchool("GY", {{u"GY9"_s, {}}}),
         {Track("Q1", "GY8")}, "BZ722", BZ722, true, listed(true)},
        {"BZ722 listed with a part class of grade EF", ClassSetSchool("GY", {{u"GY9"_s, {}}}),
         {Cls("10", [](auto& r) { r.K81SGL = u"GY9"_s; r.K81JGT = u"EF"_s; })}, "BZ722", BZ722, false,
         listed(true)},
        {"BZ722 not listed", ClassSetSchool("GY", {{u"GY9"_s, {}}}), {Track("05", "GY9")}, "BZ722", BZ722, false,
         listed(false)},
        {"BZ723 unlisted GY9 school with a Q1 class", ClassSetSchool("GY", {{u"GY9"_s, {}}}), {Track("Q1", "GY9")}, "BZ723",
         BZ723, true, listed(false)},
        {"BZ723 unlisted with EF only", ClassSetSchool("GY", {{u"GY9"_s, {}}}), {Track("EF", "GY9")}, "BZ723", BZ723,
         false, listed(false)},
        {"BZ723 listed", ClassSetSchool("GY", {{u"GY9"_s, {}}}), {Track("Q1", "GY9")}, "BZ723", BZ723, false,
         listed(true)},
        {"BZBG1 without EF", ClassSetSchool("GY", {}, buen), {Cls("10", [](auto& r) { r.K81JGT = u"EF"_s; })}, "BZBG1",
         BZBG1, true},
        {"BZBG1 with EF", ClassSetSchool("GY", {}, buen), {Cls("EF")}, "BZBG1", BZBG1, false},
        {"BZBG1 not a BuenGy", ClassSetSchool("GY"), {Cls("05")}, "BZBG1", BZBG1, false},
        {"BZPS1 upper stage without OST", ClassSetSchool("PS"), {Cls("Q2")}, "BZPS1", BZPS1, true},
        {"BZPS1 upper stage with OST", ClassSetSchool("PS"), {Cls("Q2")}, "BZPS1", BZPS1, false,
         [](Harness& h) { h.directoryEntry(u"OST"_s, QVariant()); }},
        {"BZPS1 no upper stage", ClassSetSchool("PS"), {Cls("05")}, "BZPS1", BZPS1, false},
        {"BZRP1 labels differ", ClassSetSchool("G "), {Label("MO"), Label("MO ")}, "BZRP1", BZRP1, true},
        {"BZRP1 labels agree", ClassSetSchool("S "), {Label("MO"), Label("MO")}, "BZRP1", BZRP1, false},
        {"BZRP1 Waldorf school", ClassSetSchool("FW"), {Label("MO"), Label("JE")}, "BZRP1", BZRP1, false},
        {"BZRP2 label without a class", ClassSetSchool("G "), {Label("J")}, "BZRP2", BZRP2, true, refpd("M")},
        {"BZRP2 label with a class", ClassSetSchool("G "), {Label("J"), Label("M")}, "BZRP2", BZRP2, false,
         refpd("M")},
        {"BZRP2 no label", ClassSetSchool("G "), {Label("JE")}, "BZRP2", BZRP2, false, refpd(" ")},
        {"BZRP3 no label but a class with one", ClassSetSchool("G "), {Label(""), Label("MO")}, "BZRP3", BZRP3, true,
         refpd(" ")},
        {"BZRP3 no label and none in the classes", ClassSetSchool("G "), {Label(" ")}, "BZRP3", BZRP3, false},
        {"BZRP3 with label", ClassSetSchool("G "), {Label("M")}, "BZRP3", BZRP3, false, refpd("M")},
    });
}

// FM7 asks for one origin of kind 54 among the entry classes 00 and 90 together, so an origin at
// 90a also covers 00a. FT1 and FT2 look for kinds W and V. For FT1 an origin of semester 90 does
// not count, and a run without origin rows fails.
TEST_F(ClassSetStructureChecksTest, EntryClassesAndOriginRows)
{
    // The value is copied into the hook. QVariant() stores a null date, which FM8 reads as 0 and
    // so treats as an older school.
    const auto date = [](const QVariant& value) { return [value](Harness& h) { h.operationKeyDate(value); }; };
    // For FM8 the start date decides whether an SK origin is demanded. A school with grade 00 that
    // started on 20230801, in the survey year, needs none; one from 19700801 does. The SK origin
    // may belong to any class: the passing case has it at 00b, while the only class is 00a.
    expectCases({
        {"FM7 entry class without origin 54", WithOrigins(ClassSetSchool("S "), {ClassSetOrigin("00a", "53")}), {Cls("00")}, "FM7",
         FM7, true},
        {"FM7 one entry class with origin 54", WithOrigins(ClassSetSchool("S "), {ClassSetOrigin("90a", "54")}),
         {Cls("00"), Cls("90")}, "FM7", FM7, false},
        {"FM7 no entry class", ClassSetSchool("S "), {Cls("05")}, "FM7", FM7, false},
        {"FM8 started on 1 August of the survey year", ClassSetSchool("S "), {Cls("00")}, "FM8", FM8, false,
         date(u"20230801"_s)},
        {"FM8 older school with grade 00 and no SK origin", WithOrigins(ClassSetSchool("S "), {ClassSetOrigin("00a", "1", "GS")}),
         {Cls("00")}, "FM8", FM8, true, date(u"19700801"_s)},
        {"FM8 older school with an SK origin", WithOrigins(ClassSetSchool("S "), {ClassSetOrigin("00b", "1", "SK")}), {Cls("00")},
         "FM8", FM8, false, date(u"19700801"_s)},
        {"FM8 no date reads as 0", ClassSetSchool("S "), {Cls("00")}, "FM8", FM8, true, date(QVariant())},
        {"FT1 an origin W of a class", WithOrigins(ClassSetSchool("WB"), {ClassSetOrigin("01a", "W")}), {Cls("01")}, "FT1", FT1,
         false},
        {"FT1 only semester 90 has one", WithOrigins(ClassSetSchool("WB"), {ClassSetOrigin("90a", "W")}), {Cls("90"), Cls("01")},
         "FT1", FT1, true},
        {"FT1 outside the main survey", ClassSetSchool("WB"), {Cls("01")}, "FT1", FT1, true},
        {"FT2 an origin V of a class", WithOrigins(ClassSetSchool("WB"), {ClassSetOrigin("02a", "V")}), {Cls("02")}, "FT2", FT2,
         false},
        {"FT2 only an origin W", WithOrigins(ClassSetSchool("WB"), {ClassSetOrigin("02a", "W")}), {Cls("02")}, "FT2", FT2, true},
    });
}

// The upper stage of a school of form number 20 or 15 against the leaver
// rows, by the start date of the school and the survey year 2023.
TEST_F(ClassSetStructureChecksTest, UpperStageByStartDate)
{
    // A case type of its own, because one run of CJX can record up to three codes, which the
    // single code and flag of ClassSetCase cannot express.
    struct CjxCase {
        const char* name;
        QVariant date;
        QList<std::pair<QString, QString>> attached;
        QVector<ClassCheckRow> classes;
        // Compared as a list, so the codes must also come in the order EF, Q1, Q2.
        QStringList found;
        // Stands last with a default, so that only the case for another form has to name it.
        const char* form = "GY";
    };
    // The dates sit on both sides of the thresholds. For a GY without GY9, 20190731 gives CJXEF
    // and 20190801 gives nothing, so the EF threshold is 20190801 and the day itself is free. With
    // GY9 attached 20190731 is already free and 20180731 is not. In the class cases, grade 11 with
    // K81TK "1" and part grade Q1 counts as Q1, whereas Q1 with part grade Q2 but no part mark
    // does not count as Q2, which leaves CJXQ2.
    const std::vector<CjxCase> cases = {
        {"GY without GY9, a day before the EF threshold", u"20190731"_s, {}, {}, {u"CJXEF"_s}},
        {"GY without GY9, at the EF threshold", u"20190801"_s, {}, {}, {}},
        {"GY without GY9, before the Q2 threshold", u"20170731"_s, {}, {}, {u"CJXEF"_s, u"CJXQ1"_s, u"CJXQ2"_s}},
        {"GY with GY9, a year later", u"20190731"_s, {{u"GY9"_s, {}}}, {}, {}},
        {"GY with GY9 before its EF threshold", u"20180731"_s, {{u"GY9"_s, {}}}, {}, {u"CJXEF"_s}},
        {"another form uses the later thresholds", u"20180801"_s, {}, {}, {}, "GE"},
        {"no date comes before every threshold", QVariant(), {}, {}, {u"CJXEF"_s, u"CJXQ1"_s, u"CJXQ2"_s}},
        {"classes of the grades", QVariant(), {},
         {Cls("EF"), Cls("11", [](auto& r) { r.K81TK = u"1"_s; r.K81JGT = u"Q1"_s; })}, {u"CJXQ2"_s}},
        {"a part grade counts only with a part mark", QVariant(), {},
         {Cls("EF"), Cls("Q1", [](auto& r) { r.K81JGT = u"Q2"_s; })}, {u"CJXQ2"_s}},
    };
    for (const CjxCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearSchoolRows();
        // Set in each round, also when null; the check then takes the school as started before
        // every threshold.
        operationKeyDate(c.date);
        // All three leaver grades are present each time, so that the date and the classes alone
        // decide which codes are found.
        for (const char* grade : {"10", "EF", "Q1"})
            surveyRow(u"Satz51"_s, {{u"V51JG"_s, QString::fromLatin1(grade)}});
        // The form number 20 brings the school into the check. The form text and an attached GY9
        // then select the thresholds, which is why "GE" can be tested with the same number.
        FormSchool school = ClassSetSchool(c.form, c.attached, [](core::SchoolContext& s) { s.SchoolFormNumber = u"20"_s; });
        EXPECT_EQ(run(school, c.classes, "CJX", CJX), c.found);
    }
    // Without leaver rows there is nothing to continue.
    clearSchoolRows();
    // With leaver rows a null date would give all three codes, so the empty result below is due to
    // their absence.
    operationKeyDate(QVariant());
    EXPECT_TRUE(run(ClassSetSchool("GY", {}, [](core::SchoolContext& s) { s.SchoolFormNumber = u"15"_s; }), {}, "CJX",
                    CJX)
                    .isEmpty());
    // Other school form numbers are not checked.
    surveyRow(u"Satz51"_s, {{u"V51JG"_s, u"10"_s}});
    // The null date set above still holds and a leaver row is back, so only the form number 10
    // keeps the result empty.
    EXPECT_TRUE(run(ClassSetSchool("GY", {}, [](core::SchoolContext& s) { s.SchoolFormNumber = u"10"_s; }), {}, "CJX",
                    CJX)
                    .isEmpty());
}

// BC1 matches attached entries to classes in a way that depends on the form: by focus at S, by
// kind at FW, and by the class marker at WB. One entry left without a class is enough to fail.
TEST_F(ClassSetStructureChecksTest, EveryAttachedFormIsCoveredByAClass)
{
    const auto kind = [](const char* code) {
        return [code](core::SchoolContext& s) { s.SchoolKindCode = QString::fromLatin1(code); };
    };
    // Overwrites the letter "a" that Cls sets, because at a WB school K81P carries the marker that
    // tells the tracks apart.
    const auto adultTrack = [](const char* marker) {
        return Cls("01", [marker](ClassCheckRow& r) { r.K81P = QString::fromLatin1(marker); });
    };
    // An entry with a blank focus demands no class at S. At FW of kind AB the order of the entries
    // counts: with a GY class, an empty entry before GY is covered and one after it is not. Kind A
    // passes even without classes, where AB fails. At WB the markers R and G together cover A02
    // and B02, and R alone leaves one of them open.
    expectCases({
        {"special-needs focus without a class", ClassSetSchool("S ", {{{}, u"LE"_s}, {{}, u"KR"_s}}), {Focus("05", "LE")},
         "BC1", BC1, true},
        {"every focus with a class", ClassSetSchool("S ", {{{}, u"LE"_s}, {{}, u"KR"_s}, {u"X"_s, u" "_s}}),
         {Focus("05", "LE"), Focus("06", "KR")}, "BC1", BC1, false},
        {"Waldorf of kind AS marks by focus", ClassSetSchool("FW", {{{}, u"GB"_s}}, kind("AS")), {Focus("05", "LE")}, "BC1",
         BC1, true},
        {"Waldorf AB: the empty entry before GY is marked", ClassSetSchool("FW", {{{}, {}}, {u"GY"_s, {}}}, kind("AB")),
         {Track("05", "GY")}, "BC1", BC1, false},
        {"Waldorf AB: the empty entry after GY stays unmarked", ClassSetSchool("FW", {{u"GY"_s, {}}, {{}, {}}}, kind("AB")),
         {Track("05", "GY")}, "BC1", BC1, true},
        {"Waldorf AB without classes", ClassSetSchool("FW", {{u"GY"_s, {}}}, kind("AB")), {}, "BC1", BC1, true},
        {"Waldorf of kind A passes", ClassSetSchool("FW", {{u"GY"_s, {}}}, kind("A")), {}, "BC1", BC1, false},
        {"adult education: each track by its marker", ClassSetSchool("WB", {{u"A02"_s, {}}, {u"B02"_s, {}}}),
         {adultTrack("R"), adultTrack("G")}, "BC1", BC1, false},
        {"adult education: a track without class", ClassSetSchool("WB", {{u"A02"_s, {}}, {u"B02"_s, {}}}),
         {adultTrack("R")}, "BC1", BC1, true},
    });
    // The markers are the check's own: the school's attached forms are not
    // changed.
    for (const core::AttachedSchoolForm& a : t.app.school.AttachedSchoolForms)
        EXPECT_FALSE(a.Matched);
}

}  // namespace
