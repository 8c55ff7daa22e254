// The last checks of a class at every school that is not a vocational
// college: its nationality rows (Satz83), its care rows (Satz87), and the
// class against the teachers (Satz61) and the teaching lines (Satz71).
// The nationality checks GA1 to GF2 take the vocational class key at a
// vocational college, whose sequence calls them too. Sums are plain ints.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using plausi::data::ClassChildCheckRow;
using plausi::data::OriginCheckRow;
using ChildRows = QVector<const ClassChildCheckRow*>;

namespace {

// Tests one class row at a time and records a finding code for each rule it breaks; a check
// returns true when the rule holds or doesn't apply to the school. The list at the end pairs each
// code with its check and the condition for running it. Checks on nationality and care reach their
// rows through ChildrenOf, which collects them once per class, and PerRow, FirstRow, AnyRow and
// PerPair settle how many findings a class can get. Teacher codes, lesson grades and the regional
// key are gathered on first use and kept in run.extra(), so the rows behind them must be complete
// before the first check asks.
const core::SchoolContext& SchoolOf(const ClassRun& run)
{
    return run.app.school;
}

// The nationality and care rows of the class under check: by K81XYKL &
// K81TK at a vocational college, else by K81JG & K81P & K81TK.
const ClassRunData::ClassChildren& ChildrenOf(ClassRun& run, const ClassCheckRow& c)
{
    ClassRunData& d = run.extra();
    ClassRunData::ClassChildren& memo = d.classChildren;
    // The memo holds for one class index and one row list; a negative index never counts as a hit,
    // so the rows are then gathered afresh on each call.
    if (memo.classIndex == run.currentIndex() && memo.classIndex >= 0 && memo.source == &d.nationalityRows)
        return memo;
    // The memo is reused from class to class, so both lists are emptied first. The reference
    // handed out, and the pointers in it, serve the current class only: the next class overwrites
    // them.
    memo.nationality.clear();
    memo.care.clear();
    const bool vocational = run.app.school.IsVocationalCollege;
    // The parts are joined without a separator, and the lambda below must build a row's key the
    // same way: "05", "a" and "01" give "05a01".
    const QString key = vocational ? QString(c.K81XYKL + c.K81TK) : QString(c.K81JG + c.K81P + c.K81TK);
    for (const qsizetype i : d.nationalityByKey.find(d.nationalityRows, key, [vocational](const ClassChildCheckRow& n) {
             return vocational ? QString(n.vocationalClassKey + n.partClass) : n.classKey;
         }))
        memo.nationality.append(&d.nationalityRows.at(i));
    // At a vocational college the care list stays empty, so a check that only walks care rows
    // passes there without asking for the school.
    if (!vocational)
        for (const qsizetype i :
             d.careByKey.find(d.careRows, key, [](const ClassChildCheckRow& k) { return k.classKey; }))
            memo.care.append(&d.careRows.at(i));
    // Index and source mark the memo as valid and are set only after both lists are filled.
    memo.classIndex = run.currentIndex();
    memo.source = &d.nationalityRows;
    return memo;
}

const ChildRows& Nationalities(ClassRun& run, const ClassCheckRow& c)
{
    return ChildrenOf(run, c).nationality;
}

const ChildRows& Care(ClassRun& run, const ClassCheckRow& c)
{
    return ChildrenOf(run, c).care;
}

QString NationalityInfo(const ClassChildCheckRow& n)
{
    return u"Nationalität " + n.code;
}

QString CareInfo(const ClassChildCheckRow& k)
{
    return u"Betreuung " + k.code;
}

// Records the code with the row's Info for every row that fails.
template <typename Fails>
bool PerRow(ClassRun& run, const ChildRows& rows, const char* code, Fails&& fails,
            QString (*info)(const ClassChildCheckRow&))
{
    bool passed = true;
    for (const ClassChildCheckRow* r : rows) {
        if (!fails(*r))
            continue;
        // The Info is set anew before each record, so that a finding names its own row and not the
        // one before.
        run.setInfo(info(*r));
        run.record(QString::fromLatin1(code));
        passed = false;
    }
    return passed;
}

// Records the code with the Info of the first row that fails, once.
template <typename Fails>
bool FirstRow(ClassRun& run, const ChildRows& rows, const char* code, Fails&& fails,
              QString (*info)(const ClassChildCheckRow&))
{
    for (const ClassChildCheckRow* r : rows) {
        if (!fails(*r))
            continue;
        run.setInfo(info(*r));
        return Fail(run, code);
    }
    return true;
}

// Records the code once, without Info, when a row fails.
template <typename Fails>
bool AnyRow(ClassRun& run, const ChildRows& rows, const char* code, Fails&& fails)
{
    for (const ClassChildCheckRow* r : rows)
        if (fails(*r))
            return Fail(run, code);
    return true;
}

// Records the code with the Info of the later row for every pair of rows
// with the same code: three equal codes give three findings.
bool PerPair(ClassRun& run, const ChildRows& rows, const char* code, QString (*info)(const ClassChildCheckRow&))
{
    bool passed = true;
    // j starts behind i, so no row meets itself and each pair is seen once. Four equal codes give
    // six findings, and two rows with an empty code count as a pair as well.
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows.at(i)->code != rows.at(j)->code)
                continue;
            run.setInfo(info(*rows.at(j)));
            run.record(QString::fromLatin1(code));
            passed = false;
        }
    return passed;
}

// Compares text, not numbers: a grade needs its leading zero.
bool Grade05To11(const QString& grade)
{
    return In(grade, {u"05", u"06", u"07", u"08", u"09", u"10", u"11"});
}

bool Grade07To11(const QString& grade)
{
    return In(grade, {u"07", u"08", u"09", u"10", u"11"});
}

bool UpperGrade(const QString& grade)
{
    return In(grade, {u"12", u"13", u"EF", u"Q1", u"Q2"});
}

// "G ", "FW", "S " or "PS", or a school of the directory's form number "06".
bool PrimaryLikeForm(const ClassRun& run)
{
    // The one-letter forms are compared with their trailing blank, "G " and not "G".
    return In(SchoolOf(run).SchoolForm, {u"G ", u"FW", u"S ", u"PS"}) || SchoolOf(run).SchoolFormNumber == u"06";
}

// The class in the grades 05 to 11 or "85": by K81JG without a part class,
// else by K81JGT, or K81JG "85".
bool InGrades05To11Or85(const ClassCheckRow& c)
{
    // K81JG "04" with part class "01" and K81JGT "05" is inside, the same K81JG without a part
    // class is not. "85" is read from K81JG in both branches, whatever K81JGT holds.
    return c.K81TK.isEmpty() ? Grade05To11(c.K81JG) || c.K81JG == u"85"
                             : c.K81JG == u"85" || Grade05To11(c.K81JGT);
}

// Whether a teaching line names the grade and parallel, text for text; the
// lines' pairs gathered once per run.
bool HasLessonOf(ClassRun& run, const QString& grade, const QString& parallel)
{
    ClassRunData& d = run.extra();
    // The set is created before the loop, so a run without teaching lines also counts as gathered.
    // Lines added to d.lessonClasses later would not be seen.
    if (!d.lessonGradesAndParallels) {
        d.lessonGradesAndParallels.emplace();
        for (const plausi::data::TextPairRow& l : std::as_const(d.lessonClasses))
            d.lessonGradesAndParallels->insert({l.first, l.second});
    }
    return d.lessonGradesAndParallels->contains({grade, parallel});
}

// Asks for the grade alone, whatever the parallel, and so is looser than HasLessonOf. Without
// teaching lines it is false for every grade.
bool HasLessonOfGrade(ClassRun& run, const QString& grade)
{
    ClassRunData& d = run.extra();
    if (!d.lessonGrades) {
        d.lessonGrades.emplace();
        for (const plausi::data::TextPairRow& l : std::as_const(d.lessonClasses))
            d.lessonGrades->insert(l.first);
    }
    return d.lessonGrades->contains(grade);
}

// Asks the school directory once per run. A school without a row gets an empty key, which is
// remembered too, so the query isn't repeated; XC34 then passes, as an empty key matches neither
// of its patterns.
const QString& RegionalKey(ClassRun& run)
{
    ClassRunData& d = run.extra();
    if (!d.regionalKey) {
        core::App& app = run.app;
        const QStringList row = d.domain.row(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("RegSchl"),
                                             QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"),
                                             {app.school.CurrentSchoolNumber});
        d.regionalKey = row.isEmpty() ? QString() : row.first();
    }
    return *d.regionalKey;
}

}  // namespace

// --- nationality rows

bool GA1(ClassRun& run, const ClassCheckRow& c)
{
    // A row fails when its code isn't in the rule table; each such row gives its own finding.
    return PerRow(
        run, Nationalities(run, c), "GA1",
        [&run](const ClassChildCheckRow& n) { return !InRuleTable(run, u"Nationalitaeten", n.code); },
        NationalityInfo);
}

// Rejects zero and negative counts whether or not the row has a code. A row with a code and the
// count 0 therefore fails both here and in GB.
bool GA2(ClassRun& run, const ClassCheckRow& c)
{
    return PerRow(
        run, Nationalities(run, c), "GA2", [](const ClassChildCheckRow& n) { return n.first <= 0; },
        NationalityInfo);
}

bool GA3(ClassRun&, const ClassCheckRow&)
{
    // The female pupils of a nationality row are read as a number: a value
    // that is not one never reaches the check.
    return true;
}

// Code and count must come together: a code with 0 pupils fails, and so does an empty code with 3.
// An empty code with 0 passes here, though GA2 reports it.
bool GB(ClassRun& run, const ClassCheckRow& c)
{
    return PerRow(
        run, Nationalities(run, c), "GB",
        [](const ClassChildCheckRow& n) {
            return (!n.code.isEmpty() && n.first == 0) || (n.code.isEmpty() && n.first > 0);
        },
        NationalityInfo);
}

// The girls are part of the row's pupils: 5 pupils with 6 girls fail, 5 with 5 pass.
bool GC(ClassRun& run, const ClassCheckRow& c)
{
    return PerRow(
        run, Nationalities(run, c), "GC", [](const ClassChildCheckRow& n) { return n.first < n.second; },
        NationalityInfo);
}

bool GD(ClassRun& run, const ClassCheckRow& c)
{
    return PerPair(run, Nationalities(run, c), "GD", NationalityInfo);
}

// When all pupils of the class are girls, each nationality row must consist of girls only: in a
// class of 25 with 25 girls, a row of 4 pupils and 3 girls fails. A class of 0 and 0 is checked as
// well.
bool GE(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81SW != c.K81S)
        return true;
    return PerRow(
        run, Nationalities(run, c), "GE", [](const ClassChildCheckRow& n) { return n.first != n.second; },
        NationalityInfo);
}

namespace {

struct NationalitySums {
    int foreign = 0;
    int foreignGirls = 0;
};

// A class without rows sums to 0 and 0, so GF1 and GF2 then ask for 0 in the class row too.
NationalitySums SumOf(const ChildRows& rows)
{
    NationalitySums s;
    for (const ClassChildCheckRow* n : rows) {
        s.foreign += n->first;
        s.foreignGirls += n->second;
    }
    return s;
}

}  // namespace

// Any difference fails, whether the rows hold more or fewer than the class states.
bool GF1(ClassRun& run, const ClassCheckRow& c)
{
    return SumOf(Nationalities(run, c)).foreign != c.K81AL ? Fail(run, "GF1") : true;
}

bool GF2(ClassRun& run, const ClassCheckRow& c)
{
    return SumOf(Nationalities(run, c)).foreignGirls != c.K81ALW ? Fail(run, "GF2") : true;
}

// Compares the boys, taken as all minus girls on both sides. K81AL 10 and K81ALW 4 against row
// sums of 9 and 3 give 6 and 6, so it passes although GF1 and GF2 both fail. When those two pass,
// this one does as well.
bool GF3(ClassRun& run, const ClassCheckRow& c)
{
    const NationalitySums s = SumOf(Nationalities(run, c));
    return c.K81AL - c.K81ALW != s.foreign - s.foreignGirls ? Fail(run, "GF3") : true;
}

// The code alone decides, not the count, and the class gets one finding however many rows carry
// such a code.
bool GH1(ClassRun& run, const ClassCheckRow& c)
{
    return AnyRow(run, Nationalities(run, c), "GH1", [](const ClassChildCheckRow& n) {
        return In(n.code, {u"199", u"299", u"399", u"499", u"599"});
    });
}

// The limit of one pupil holds per row and isn't summed: a row of "998" with 1 and a row of "999"
// with 1 pass together, a single row with 2 fails.
bool GH2(ClassRun& run, const ClassCheckRow& c)
{
    return AnyRow(run, Nationalities(run, c), "GH2", [](const ClassChildCheckRow& n) {
        return In(n.code, {u"998", u"999"}) && n.first > 1;
    });
}

// --- the origin rows of an adult-education college

bool JWB1(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81P == u"R" && In(c.K81JG, {u"91", u"92"}))
        return true;
    int sum = 0;
    for (const OriginCheckRow* o : origins::OriginRowsOfGeneralKey(run, c)) {
        // Rows of other school forms neither count nor can end the scan by their K82KART.
        if (!In(o->K82SF, {u"BF", u"BS", u"BY", u"FO", u"FS", u"WZ", u"XB", u"XS"}))
            continue;
        // A vocational qualification of its own ends the scan.
        if (o->K82KART.size() == 2 && o->K82KART.at(1).toUpper() == u'Y')
            return true;
        // A later row with "Y" in second place still lets the class pass, however large the sum
        // has grown by then, so the limit may only be tested after the loop.
        sum += o->K82S;
    }
    // 10 still passes, 11 fails.
    return sum > 10 ? Fail(run, "JWB1") : true;
}

// --- the class against the teachers and the teaching lines

bool KLD(ClassRun& run, const ClassCheckRow& c)
{
    // A class without a teacher code has nothing to look up and passes.
    if (SchoolOf(run).IsAdultEducationCollege || SchoolOf(run).IsWaldorfSchool || c.K81LEHK.isEmpty())
        return true;
    ClassRunData& d = run.extra();
    // The codes go into a set once per run, so each class costs one lookup and not a walk through
    // all teachers.
    if (!d.teacherCodeSet) {
        d.teacherCodeSet.emplace();
        for (const plausi::data::TextPairRow& t : std::as_const(d.teacherCodes))
            d.teacherCodeSet->insert(t.first);
    }
    return d.teacherCodeSet->contains(c.K81LEHK) ? true : Fail(run, "KLD");
}

bool KLDA(ClassRun& run, const ClassCheckRow& c)
{
    // Of a divided class only part "01" is looked at; the lookup below uses K81JG and K81P alone,
    // so the other parts would repeat the same finding.
    if (SchoolOf(run).SchoolForm == u"S " || SchoolOf(run).IsWaldorfSchool || c.K81JG.isEmpty() || c.K81P.isEmpty()
        || !(c.K81TK == u"01" || Blank(c.K81TK)) || c.K81RPG == u"M")
        return true;
    // Without any teaching lines every class would fail, so the check is dropped then.
    if (run.extra().lessonClasses.isEmpty() || HasLessonOf(run, c.K81JG, c.K81P))
        return true;
    return Fail(run, "KLDA");
}

// Covers the schools outside the four forms that KLDE takes. It has no exemption for a school
// without teaching lines: HasLessonOfGrade is false then and the class fails, where KLDA and KLDE
// pass.
bool KLDB(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = SchoolOf(run);
    if (In(s.SchoolForm, {u"G ", u"V ", u"PS", u"S "}) || s.IsAdultEducationCollege || s.IsWaldorfSchool)
        return true;
    // A part class is judged by its own grade K81JGT, an undivided one by K81JG.
    const QString& grade = c.K81TK.isEmpty() ? c.K81JG : c.K81JGT;
    return HasLessonOfGrade(run, grade) ? true : Fail(run, "KLDB");
}

bool KLDE(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(SchoolOf(run).SchoolForm, {u"G ", u"V ", u"PS", u"S "}))
        return true;
    // An exact match of grade and parallel is enough; only without one does the grade alone decide
    // below.
    if (run.extra().lessonClasses.isEmpty() || HasLessonOf(run, c.K81JG, c.K81P))
        return true;
    // K81JGT goes before K81JG, and with both blank the lookup runs with an empty grade. A class
    // "03" "b" with only a line for "03" "a" passes here, when K81JGT is blank or "03".
    const QString grade = !Blank(c.K81JGT) ? c.K81JGT : !Blank(c.K81JG) ? c.K81JG : QString();
    return HasLessonOfGrade(run, grade) ? true : Fail(run, "KLDE");
}

// --- care rows

bool XA(ClassRun& run, const ClassCheckRow& c)
{
    if (SchoolOf(run).IsAdultEducationCollege)
        return true;
    return PerRow(
        run, Care(run, c), "XA",
        [&run](const ClassChildCheckRow& k) { return !InRuleTable(run, u"Betreuung", k.code); }, CareInfo);
}

// In the upper grades a care row is barred by its mere presence, even with 0 pupils. The grade
// comes from K81JGT when there is a part class.
bool XA2(ClassRun& run, const ClassCheckRow& c)
{
    if (!(In(SchoolOf(run).SchoolForm, {u"PS", u"GE", u"GY", u"SG"}) || SchoolOf(run).IsWaldorfSchool))
        return true;
    const QString& grade = Blank(c.K81TK) ? c.K81JG : c.K81JGT;
    return UpperGrade(grade) && !Care(run, c).isEmpty() ? Fail(run, "XA2") : true;
}

// The rule of GB applied to care rows: a kind needs pupils, and pupils need a kind.
bool XB(ClassRun& run, const ClassCheckRow& c)
{
    return PerRow(
        run, Care(run, c), "XB",
        [](const ClassChildCheckRow& k) {
            return (!k.code.isEmpty() && k.first == 0) || (k.code.isEmpty() && k.first > 0);
        },
        CareInfo);
}

bool XC2(ClassRun& run, const ClassCheckRow& c)
{
    // Kind "5" is barred at these forms only while the school isn't an open all-day school; XC33
    // bars "8" and "9" where it is one.
    if (!In(SchoolOf(run).SchoolForm, {u"G ", u"V ", u"FW", u"S ", u"PS"}) || SchoolOf(run).IsOpenAllDaySchool)
        return true;
    return FirstRow(run, Care(run, c), "XC2", [](const ClassChildCheckRow& k) { return k.code == u"5"; }, CareInfo);
}

namespace {

// The two cases in which a care row of kind "5" is barred.
bool XC311Applies(const ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = SchoolOf(run);
    // The kind code is trimmed before the comparison, while the school forms keep their padding
    // blank.
    const QString kind = s.SchoolKindCode.trimmed();
    // Case A covers grades 05 to 11 without "85", case B grades 07 to 11 with it. Grade "06" is
    // thus barred at form "PS" but not at "S ", and "85" the other way round.
    const bool caseA = ((In(kind, {u"AB", u"A"}) && s.IsWaldorfSchool) || In(s.SchoolForm, {u"V ", u"PS"}))
                       && (c.K81TK.isEmpty() ? Grade05To11(c.K81JG) : Grade05To11(c.K81JGT));
    const bool caseB = ((In(kind, {u"S", u"AS"}) && s.IsWaldorfSchool) || s.SchoolForm == u"S ")
                       && (c.K81TK.isEmpty() ? Grade07To11(c.K81JG) || c.K81JG == u"85"
                                             : c.K81JG == u"85" || Grade07To11(c.K81JGT));
    return caseA || caseB;
}

}  // namespace

// Gives a finding for each row of kind "5", where XC2 stops at the first.
bool XC311(ClassRun& run, const ClassCheckRow& c)
{
    if (!XC311Applies(run, c))
        return true;
    return PerRow(run, Care(run, c), "XC311", [](const ClassChildCheckRow& k) { return k.code == u"5"; }, CareInfo);
}

// Bars kinds "8" and "9" inside the grades 05 to 11 and "85"; XC32 bars "6" and "7" outside them.
// At forms "FW" and "PS" both apply: grade "08" may have "6" but not "8", grade "03" may have "8"
// but not "6".
bool XC312(ClassRun& run, const ClassCheckRow& c)
{
    if (!(In(SchoolOf(run).SchoolForm, {u"FW", u"S ", u"PS"}) || SchoolOf(run).SchoolFormNumber == u"06")
        || !InGrades05To11Or85(c))
        return true;
    return PerRow(
        run, Care(run, c), "XC312", [](const ClassChildCheckRow& k) { return In(k.code, {u"8", u"9"}); },
        CareInfo);
}

// Outside the range means every other grade, the upper grades included, not just the lower ones.
bool XC32(ClassRun& run, const ClassCheckRow& c)
{
    if (!(SchoolOf(run).IsSpecialNeedsSchool || In(SchoolOf(run).SchoolForm, {u"V ", u"FW", u"PS"}))
        || InGrades05To11Or85(c))
        return true;
    return PerRow(
        run, Care(run, c), "XC32", [](const ClassChildCheckRow& k) { return In(k.code, {u"6", u"7"}); }, CareInfo);
}

// Needs both a primary-like form and an open all-day school, and reports only the first row of
// kind "8" or "9".
bool XC33(ClassRun& run, const ClassCheckRow& c)
{
    if (!PrimaryLikeForm(run) || !SchoolOf(run).IsOpenAllDaySchool)
        return true;
    return FirstRow(
        run, Care(run, c), "XC33", [](const ClassChildCheckRow& k) { return In(k.code, {u"8", u"9"}); }, CareInfo);
}

bool XC34(ClassRun& run, const ClassCheckRow& c)
{
    if (!PrimaryLikeForm(run))
        return true;
    const QString& key = RegionalKey(run);
    // The key must be exactly "334002" or end in "000": with "123000" kind "9" is barred, with
    // "123004" it is allowed.
    if (!(key == u"334002" || key.endsWith(u"000")))
        return true;
    return FirstRow(run, Care(run, c), "XC34", [](const ClassChildCheckRow& k) { return k.code == u"9"; }, CareInfo);
}

namespace {

// An empty K81OF counts as not "1", so the checks apply to such a class too.
bool XC41Applies(const ClassRun& run, const ClassCheckRow& c)
{
    return !In(SchoolOf(run).SchoolForm, {u"G ", u"WB", u"PS"}) && !SchoolOf(run).IsVocationalCollege && c.K81OF != u"1";
}

bool XC43Applies(const ClassRun& run, const ClassCheckRow& c)
{
    return PrimaryLikeForm(run) && c.K81OF != u"1";
}

// Stops at the first row of the kind, so repeated rows give one finding here; XC6 reports the
// repetition. The kind must be a zero-terminated literal, as its length is taken from the text.
bool CareKindOnce(ClassRun& run, const ClassCheckRow& c, const char* code, const char16_t* kind)
{
    return FirstRow(
        run, Care(run, c), code, [kind](const ClassChildCheckRow& k) { return k.code == QStringView(kind); },
        CareInfo);
}

}  // namespace

bool XC41(ClassRun& run, const ClassCheckRow& c)
{
    return XC41Applies(run, c) ? CareKindOnce(run, c, "XC41", u"6") : true;
}

bool XC42(ClassRun& run, const ClassCheckRow& c)
{
    return XC41Applies(run, c) ? CareKindOnce(run, c, "XC42", u"7") : true;
}

// XC43 and XC44 use the narrower condition with PrimaryLikeForm, XC41 and XC42 the one that names
// the exempt forms.
bool XC43(ClassRun& run, const ClassCheckRow& c)
{
    return XC43Applies(run, c) ? CareKindOnce(run, c, "XC43", u"8") : true;
}

bool XC44(ClassRun& run, const ClassCheckRow& c)
{
    return XC43Applies(run, c) ? CareKindOnce(run, c, "XC44", u"9") : true;
}

bool XC6(ClassRun& run, const ClassCheckRow& c)
{
    if (SchoolOf(run).IsAdultEducationCollege || SchoolOf(run).IsVocationalCollege)
        return true;
    return PerPair(run, Care(run, c), "XC6", CareInfo);
}

// In a class with K81OF "1" the care rows together must account for every pupil: with K81S 25,
// rows of 20 and 5 pass, 20 and 6 fail. Without care rows the sum is 0, so a class with pupils
// fails. An upper grade in either grade field exempts the class.
bool XD(ClassRun& run, const ClassCheckRow& c)
{
    if (SchoolOf(run).IsAdultEducationCollege || SchoolOf(run).IsVocationalCollege || c.K81OF != u"1"
        || UpperGrade(c.K81JG) || UpperGrade(c.K81JGT))
        return true;
    int inCare = 0;
    for (const ClassChildCheckRow* k : Care(run, c))
        inCare += k->first;
    return inCare != c.K81S ? Fail(run, "XD") : true;
}

bool XE(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(SchoolOf(run).SchoolForm, {u"G ", u"V ", u"FW", u"S ", u"PS"}))
        return true;
    // Both flags are gathered over all rows before the verdict, so the order of the rows doesn't
    // matter and the class gets one finding at most.
    bool five = false;
    bool eightOrNine = false;
    for (const ClassChildCheckRow* k : Care(run, c)) {
        five = five || k->code == u"5";
        eightOrNine = eightOrNine || In(k->code, {u"8", u"9"});
    }
    return five && eightOrNine ? Fail(run, "XE") : true;
}

// The counterpart of XD: without K81OF "1" no care row may hold pupils. Rows with 0 pupils pass
// here, but XB reports them when they carry a kind.
bool XG(ClassRun& run, const ClassCheckRow& c)
{
    if (SchoolOf(run).IsAdultEducationCollege || c.K81OF == u"1")
        return true;
    return AnyRow(run, Care(run, c), "XG", [](const ClassChildCheckRow& k) { return k.first > 0; });
}

namespace {

// GA1, GA2, GB, GD and GF1 run in every survey, except at an
// adult-education college, which runs them in the main survey only.
bool EverySurveyButAdultEducation(ClassRun& run, const ClassCheckRow& c)
{
    return !SchoolOf(run).IsAdultEducationCollege || MainSurvey(run, c);
}

// Limits JWB1 to adult-education colleges, since the check itself doesn't ask for the school.
bool AdultEducationMainSurvey(ClassRun& run, const ClassCheckRow& c)
{
    return SchoolOf(run).IsAdultEducationCollege && MainSurvey(run, c);
}

}  // namespace

const QList<ClassCheck>& NationalityCareChecks()
{
    // Built on the first call and shared by all later ones. Each code stands here and again as
    // text inside its check, where the finding is recorded, so a renamed check must be changed in
    // both places. The third entry decides whether a check runs; exemptions by school form or
    // grade sit in the checks themselves.
    static const QList<ClassCheck> checks = {
        {"JWB1", JWB1, AdultEducationMainSurvey},
        {"GA1", GA1, EverySurveyButAdultEducation},
        {"GA2", GA2, EverySurveyButAdultEducation},
        {"GA3", GA3, MainSurvey},
        {"GB", GB, EverySurveyButAdultEducation},
        {"GC", GC, MainSurvey},
        {"GD", GD, EverySurveyButAdultEducation},
        {"GE", GE, MainSurvey},
        {"GF1", GF1, EverySurveyButAdultEducation},
        {"GF2", GF2, MainSurvey},
        {"GF3", GF3, MainSurvey},
        {"GH1", GH1, MainSurvey},
        {"GH2", GH2, MainSurvey},
        {"KLD", KLD, MainSurvey},
        {"KLDA", KLDA, MainSurvey},
        {"KLDB", KLDB, MainSurvey},
        {"KLDE", KLDE, MainSurvey},
        {"XA", XA, MainSurvey},
        {"XA2", XA2, MainSurvey},
        {"XB", XB, MainSurvey},
        {"XC2", XC2, MainSurvey},
        {"XC311", XC311, MainSurvey},
        {"XC312", XC312, MainSurvey},
        {"XC32", XC32, MainSurvey},
        {"XC33", XC33, MainSurvey},
        {"XC34", XC34, MainSurvey},
        {"XC41", XC41, MainSurvey},
        {"XC42", XC42, MainSurvey},
        {"XC43", XC43, MainSurvey},
        {"XC44", XC44, MainSurvey},
        {"XC6", XC6, MainSurvey},
        {"XD", XD, MainSurvey},
        {"XE", XE, MainSurvey},
        {"XG", XG, MainSurvey},
    };
    return checks;
}

}  // namespace surveys::kld::checks
