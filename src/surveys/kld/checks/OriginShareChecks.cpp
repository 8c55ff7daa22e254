// The last origin checks of a class: limits on the pupils of certain
// origins in a grade, a class group or a class, origins barred by class
// type and school form, the origin rows the school-entry phase needs, and
// the class type "SG" without a part class.
//
// The sums over a grade or a class group take the stored classes of the
// grade or group and their origin rows matched by the full class key, in
// both run modes: checking one class gives the same findings as checking
// the whole school, and the group "05A" never takes the rows of "05AB".
// The sums are plain ints.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "platform/db/JetFunctions.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace surveys::kld::checks {

using namespace helpers;
using namespace origins;

namespace {

// "SNR: <K82SNR>, SF: <K82SF>, Art: <K82KART>"
QString InfoJ(const OriginCheckRow& o)
{
    return u"SNR: " + o.K82SNR + u", SF: " + o.K82SF + u", Art: " + o.K82KART;
}

// Part class "01", or no part class.
bool FirstOrNoPartClass(const ClassCheckRow& c)
{
    return c.K81TK == u"01" || Blank(c.K81TK);
}

const QString& Form(const ClassRun& run)
{
    return run.app.school.SchoolForm;
}

// The stored origin rows of the classes of the grade. Mode 1 holds every
// class and origin row of the school already; mode 0 reads them once.
const QVector<OriginCheckRow>& GradeOriginRows(ClassRun& run, const QString& grade)
{
    ClassRunData& d = run.extra();
    auto it = d.gradeOriginRows.constFind(grade);
    if (it != d.gradeOriginRows.cend())
        return *it;
    QVector<OriginCheckRow> rows;
    if (run.mode == plausi::CheckRunMode::AllRecords) {
        // Keys compared as the database compares them, as mode 0's query
        // does.
        // The class keys of the grade by their keys of that comparison,
        // found in a set in place of comparing each origin row with each.
        const QString gradeKey = platform::db::jetTextKey(grade);
        QSet<QString> keys;
        for (const ClassCheckRow& e : run.records())
            if (platform::db::jetTextKey(e.K81JG) == gradeKey)
                keys.insert(platform::db::jetTextKey(QString(e.K81JG + e.K81P + e.K81TK)));
        for (const OriginCheckRow& o : d.originRows)
            if (keys.contains(platform::db::jetTextKey(o.K82KLAKX)))
                rows.append(o);
    } else {
        rows = run.loadedOrNoted(plausi::data::LoadSatz82GradeRows(run.app, grade));
    }
    return *d.gradeOriginRows.insert(grade, rows);
}

template <typename Take>
int SumOf(const QVector<OriginCheckRow>& rows, Take&& take)
{
    int sum = 0;
    for (const OriginCheckRow& o : rows)
        if (take(o))
            sum += o.K82S;
    return sum;
}

// A once check over the class's origin rows: fails at the first row that
// meets the test.
template <typename Test>
bool NoRowOfClass(ClassRun& run, const ClassCheckRow& c, const char* code, Test&& test)
{
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c))
        if (test(*o))
            return Fail(run, code);
    return true;
}

// Rule JF3: the share of origin kinds "00" and "03" in the pupils of the
// group's classes other than type "SG"; a group without pupils passes.
bool JF3ShareTooHigh(const QVector<ClassCheckRow>& group, const QVector<OriginCheckRow>& groupOrigins)
{
    bool counted = false;
    double total = 0;
    double part = 0;
    for (const ClassCheckRow& e : group) {
        if (e.K81KART == u"SG")
            continue;
        counted = true;
        const QString key = e.K81JG + e.K81P + e.K81TK;
        for (const OriginCheckRow& o : groupOrigins) {
            if (o.K82KLAKX != key)
                continue;
            total += o.K82S;
            if (In(o.K82KART, {u"00", u"03"}))
                part += o.K82S;
        }
    }
    return counted && part > 0.3 * total;
}

}  // namespace

bool JE(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"GE", u"GY", u"PS"}) || c.K81JG != u"Q1")
        return true;
    const int fromRealschule =
        SumOf(GradeOriginRows(run, c.K81JG), [](const OriginCheckRow& o) { return o.K82SF.trimmed() == u"R"; });
    return fromRealschule > 3 ? Fail(run, "JE") : true;
}

bool JF1(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!(In(s.SchoolForm, {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GY", u"SR", u"SG"})
          || s.IsSpecialNeedsSchool || s.IsWaldorfSchool)
        || !FirstOrNoPartClass(c) || UpperSchoolGrade(c.K81JG))
        return true;
    const int kind12 =
        SumOf(run.extra().classGroupOriginRows, [](const OriginCheckRow& o) { return o.K82KART == u"12"; });
    return kind12 > 3 ? Fail(run, "JF1") : true;
}

bool JF2(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"PS", u"GE", u"GY", u"SG"}) || !FirstOrNoPartClass(c) || !UpperSchoolGrade(c.K81JG))
        return true;
    const int kind12 =
        SumOf(GradeOriginRows(run, c.K81JG), [](const OriginCheckRow& o) { return o.K82KART == u"12"; });
    return kind12 > 6 ? Fail(run, "JF2") : true;
}

bool JF3(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!(s.IsGeneralSchool || s.IsSpecialNeedsSchool || s.IsWaldorfSchool) || !FirstOrNoPartClass(c))
        return true;
    if (s.SchoolForm == u"S " ? In(c.K81JG, {u"00", u"10", u"85", u"86"})
                              : In(c.K81JG, {u"85", u"86", u"EF", u"Q1", u"Q2"}))
        return true;
    const ClassRunData& d = run.extra();
    return JF3ShareTooHigh(d.classGroupRows, d.classGroupOriginRows) ? Fail(run, "JF3") : true;
}

bool JF4(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"H ", u"R ", u"PS", u"SK", u"GE"}))
        return true;
    const QString& own = run.app.school.CurrentSchoolNumber;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "JF4",
        [&own](const OriginCheckRow& o) { return o.K82KART == u"13" && o.K82SNR != own && o.K82S > 10; }, InfoJ);
}

bool JF5(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"H ", u"R ", u"PS", u"SK", u"GE"}))
        return true;
    const QString& own = run.app.school.CurrentSchoolNumber;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "JF5",
        [&own](const OriginCheckRow& o) { return o.K82KART == u"13" && o.K82SNR == own && o.K82S > 5; }, InfoJ);
}

bool JF6(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"H ", u"R ", u"PS", u"SK", u"GE", u"GY"}) || c.K81KART != u"SG"
        || !(c.K81JGT == u"10" || c.K81JG == u"10"))
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "JF6", [](const OriginCheckRow& o) { return o.K82KART == u"11"; },
        InfoJ);
}

bool JF7(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"R ", u"GY"}) || c.K81KART == u"SG")
        return true;
    return NoRowOfClass(run, c, "JF7", [](const OriginCheckRow& o) { return o.K82SF == u"H" && o.K82KART == u"00"; });
}

bool JF8(ClassRun& run, const ClassCheckRow& c)
{
    if (Form(run) != u"GY" || c.K81KART == u"SG")
        return true;
    return NoRowOfClass(run, c, "JF8", [](const OriginCheckRow& o) { return o.K82SF == u"R" && o.K82KART == u"00"; });
}

bool FZ(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsSpecialNeedsSchool)
        return true;
    // The part-class mark counts as given as it stands, blanks included.
    const QString& grade = c.K81TK.isEmpty() ? c.K81JG : c.K81JGT;
    if (!In(grade, {u"06", u"07"}))
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FZ",
        [](const OriginCheckRow& o) { return o.K82SF == u"G" && In(o.K82KART, {u"11", u"12"}); }, InfoF);
}

bool JB(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"G ", u"V ", u"S ", u"FW", u"PS"}) || !FirstOrNoPartClass(c))
        return true;
    const QVector<OriginCheckRow>& origins = run.extra().classGroupOriginRows;
    bool qualified = false;
    for (const ClassCheckRow* row : RowsOfClass(run, c)) {
        const ClassCheckRow& e = *row;
        if (e.K81JGT != u"E1")
            continue;
        qualified = true;
        const QString key = e.K81JG + e.K81P + e.K81TK;
        for (const OriginCheckRow& o : origins)
            if (o.K82KLAKX == key && o.K82SF == u"ES")
                return true;
    }
    return qualified ? Fail(run, "JB") : true;
}

bool JC(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(Form(run), {u"G ", u"V ", u"S ", u"FW", u"PS"}))
        return true;
    // The kinds of school-entry origins lie strictly between "50" and "55"
    // as texts: "51" to "54" (and longer texts among them such as "50A").
    return NoRowOfClass(run, c, "JC", [](const OriginCheckRow& o) {
        return o.K82SF == u"ES" && !(o.K82KART > u"50" && o.K82KART < u"55");
    });
}

bool JD(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool || s.IsAdultEducationCollege)
        return true;
    return c.K81TK.isEmpty() && c.K81KART == u"SG" ? Fail(run, "JD") : true;
}

namespace {

bool ShareBlock(ClassRun& run, const ClassCheckRow&)
{
    return run.app.SurveyNumber == 4;
}

bool SpecialNeedsShareBlock(ClassRun& run, const ClassCheckRow& c)
{
    return ShareBlock(run, c) && run.app.school.IsSpecialNeedsSchool;
}

}  // namespace

const QList<ClassCheck>& OriginShareChecks()
{
    static const QList<ClassCheck> checks = {
        {"JE", JE, ShareBlock},
        {"JF1", JF1, ShareBlock},
        {"JF2", JF2, ShareBlock},
        {"JF3", JF3, ShareBlock},
        {"JF4", JF4, ShareBlock},
        {"JF5", JF5, ShareBlock},
        {"JF6", JF6, ShareBlock},
        {"JF7", JF7, ShareBlock},
        {"JF8", JF8, ShareBlock},
        {"FZ", FZ, SpecialNeedsShareBlock},
        {"JB", JB, ShareBlock},
        {"JC", JC, ShareBlock},
        {"JD", JD, ShareBlock},
    };
    return checks;
}

}  // namespace surveys::kld::checks
