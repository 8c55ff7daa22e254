/*
 * Compares the age rows of a class with year bounds, rule tables, nationality keys and the totals
 * of the class, and records a finding for each mismatch. A check returns true when it found
 * nothing and false once it has recorded something. Checks of single rows mostly go through
 * recordRows and can record several findings per class; comparisons of totals mostly add up with
 * sumOf and report through recordOnce. The class checks rely on classRows and nationalityRows
 * being filled for the class beforehand, and on the rule tables being loaded, while AA reads the
 * rows of the whole school.
 */
#include "core/App.h"
#include "plausi/PlausiState.h"
#include "surveys/sheets/checks/AgeStructureCheckRun.h"

// The age-structure checks, each named after its error code.
namespace surveys::sheets::checks {

namespace {

// These names must match the ones under which AgeStructureRunDefinitionFor loads the tables, as
// the checks fetch their rows by name.
const QString kNationalities = QStringLiteral("Nationalitaeten");
const QString kCA35 = QStringLiteral("CA35_Fehler");
const QString kCA36 = QStringLiteral("CA36_Fehler");

// Goes on after a hit, so each row that meets the condition gets its own finding. The info text is
// set before the finding is recorded, so that it belongs to that row.
bool recordRows(AgeRun& run, const QString& code, const std::function<bool(const AgeCheckRow&)>& meets,
                const std::function<QString(const AgeCheckRow&)>& info)
{
    bool passed = true;
    for (const AgeCheckRow& r : std::as_const(run.extra().classRows)) {
        if (!meets(r))
            continue;
        run.markFound();
        run.setInfo(info(r));
        run.record(code);
        passed = false;
    }
    return passed;
}

// Records at most one finding and, unlike recordRows, sets no info text, because a total points to
// no single row.
bool recordOnce(AgeRun& run, const QString& code, bool found)
{
    if (!found)
        return true;
    run.record(code);
    return false;
}

QString yearInfo(const AgeCheckRow& r)
{
    return u"Geburtsjahrgang = " + r.X95JAHR;
}

QString yearAndNationality(const AgeCheckRow& r)
{
    return u"Geburtsjahrgang = " + r.X95JAHR + u", Nationalität = " + r.X95NAT;
}

// Adds up pupils, not rows; with female set it takes X95SW instead of X95S. A class without
// matching rows gives 0.
int sumOf(const AgeRun& run, const std::function<bool(const AgeCheckRow&)>& which, bool female = false)
{
    int sum = 0;
    for (const AgeCheckRow& r : run.extra().classRows)
        if (which(r))
            sum += female ? r.X95SW : r.X95S;
    return sum;
}

// Whether a rule row of CA35_Fehler or CA36_Fehler is for the class: by its
// grade of the part class when it has one, else by its grade.
bool fits(const plausi::RuleRows& rows, int row, const ClassCheckRow& cls)
{
    const QString jg = rows.text(row, QStringLiteral("JG"));
    // The trimmed copy only decides whether a part grade is present, so a field of blanks counts
    // as none. The comparison itself uses the field as stored.
    const QString jgt = cls.K81JGT.trimmed();
    return jgt.isEmpty() ? jg == cls.K81JG : jg == cls.K81JGT;
}

bool inRow(const plausi::RuleRows& rows, int row, const QString& year)
{
    // Both bounds belong to the range. The comparison is one of texts, which agrees with the order
    // of numbers as long as the years have four digits; an empty year lies below any bound that is
    // not empty.
    return rows.text(row, QStringLiteral("GJ_Von")) <= year && year <= rows.text(row, QStringLiteral("GJ_Bis"));
}

}  // namespace

bool AA(AgeRun& run)
{
    // Rows whose counts are all 0 are reported just like a sheet without rows. allRows is filled
    // only in a run over all records, so the check makes sense only there.
    int pupils = 0;
    for (const AgeCheckRow& r : std::as_const(run.extra().allRows))
        pupils += r.X95S;
    return recordOnce(run, QStringLiteral("AA"), run.extra().allRows.isEmpty() || pupils == 0);
}

bool BA35(AgeRun& run, const ClassCheckRow&)
{
    const bool vocational = run.app.school.IsVocationalCollege;
    const QString lastYear = run.app.SchoolYearText.left(4);
    return recordRows(
        run, QStringLiteral("BA35"),
        [&](const AgeCheckRow& r) {
            bool ok = false;
            const int year = r.X95JAHR.trimmed().toInt(&ok);
            // Text that is no number, an empty year included, is always reported.
            if (!ok)
                return true;
            if (vocational)
                return year < 1962 || year > 2008;
            // Outside vocational colleges a birth year after the year that begins the school year
            // text is reported too: if that text begins with 2007, "2007" passes and "2008" does
            // not. Vocational colleges have the fixed range from 1962 to 2008 instead.
            return year < 1900 || year > 2099 || r.X95JAHR > lastYear;
        },
        yearInfo);
}

bool BB36(AgeRun& run, const ClassCheckRow&)
{
    const plausi::RuleRows& keys = plausi::State(run.app).rules.rows(kNationalities);
    // Resolved once, ahead of the loops over age rows and keys.
    const int field = keys.fieldIndex(QStringLiteral("Schlüssel"));
    return recordRows(
        run, QStringLiteral("BB36"),
        [&](const AgeCheckRow& r) {
            // A row without nationality is allowed; EB870 leaves such rows out of its sum.
            if (r.X95NAT.isEmpty())
                return false;
            for (int i = 0; i < keys.count(); ++i)
                if (keys.text(i, field) == r.X95NAT)
                    return false;
            return true;
        },
        [](const AgeCheckRow& r) -> QString { return u"Nationalität = " + r.X95NAT; });
}

bool CA35(AgeRun& run, const ClassCheckRow& cls)
{
    if (run.app.school.SchoolFormNumber == u"18" && cls.K81SGL == u"K02")
        return true;
    const plausi::RuleRows& rows = plausi::State(run.app).rules.rows(kCA35);
    const bool adult = run.app.school.IsAdultEducationCollege;
    return recordRows(
        run, QStringLiteral("CA35"),
        [&](const AgeCheckRow& r) {
            // One rule row that fits the class and spans the year is enough. Adult education
            // colleges skip the match by grade, so the range of any rule row will do. If no rule
            // row fits the class, every age row is reported, whereas CA36 passes in that case.
            for (int i = 0; i < rows.count(); ++i)
                if ((adult || fits(rows, i, cls)) && inRow(rows, i, r.X95JAHR))
                    return false;
            return true;
        },
        yearAndNationality);
}

bool CA36(AgeRun& run, const ClassCheckRow& cls)
{
    // The match is exact, so one-letter forms need their trailing blank.
    static const QStringList forms = {QStringLiteral("G "), QStringLiteral("H "), QStringLiteral("V "),
                                      QStringLiteral("R "), QStringLiteral("PS"), QStringLiteral("SK"),
                                      QStringLiteral("GE"), QStringLiteral("GY")};
    if (!forms.contains(run.app.school.SchoolForm))
        return true;
    const plausi::RuleRows& rows = plausi::State(run.app).rules.rows(kCA36);
    // The rule rows for the class are picked once, as they do not depend on the age row. Without
    // any the class passes.
    QVector<int> fitting;
    for (int i = 0; i < rows.count(); ++i)
        if (fits(rows, i, cls))
            fitting.append(i);
    if (fitting.isEmpty())
        return true;
    return recordRows(
        run, QStringLiteral("CA36"),
        [&](const AgeCheckRow& r) {
            // Small groups are let through: 10 pupils in a year outside all fitting ranges pass,
            // 11 are reported.
            if (r.X95S <= 10)
                return false;
            for (int i : fitting)
                if (inRow(rows, i, r.X95JAHR))
                    return false;
            return true;
        },
        yearInfo);
}

bool EA38(AgeRun& run, const ClassCheckRow&)
{
    // Equal counts pass; 5 pupils with 6 girls are reported.
    return recordRows(
        run, QStringLiteral("EA38"), [](const AgeCheckRow& r) { return r.X95S < r.X95SW; }, yearAndNationality);
}

bool EB510(AgeRun& run, const ClassCheckRow& cls)
{
    // Any difference counts, upwards or downwards. Age rows of 12 and 11 pupils pass against a
    // K81S of 23 and give one finding against 24. A class without age rows passes only when K81S
    // is 0.
    return recordOnce(run, QStringLiteral("EB510"), sumOf(run, [](const AgeCheckRow&) { return true; }) != cls.K81S);
}

bool EB510W(AgeRun& run, const ClassCheckRow& cls)
{
    return recordOnce(run, QStringLiteral("EB510W"),
                      sumOf(run, [](const AgeCheckRow&) { return true; }, true) != cls.K81SW);
}

bool EB870(AgeRun& run, const ClassCheckRow& cls)
{
    // Only rows with a nationality are summed, so rows left blank there do not count towards
    // K81AL.
    return recordOnce(run, QStringLiteral("EB870"),
                      sumOf(run, [](const AgeCheckRow& r) { return !r.X95NAT.isEmpty(); }) != cls.K81AL);
}

bool EB870W(AgeRun& run, const ClassCheckRow& cls)
{
    return recordOnce(run, QStringLiteral("EB870W"),
                      sumOf(run, [](const AgeCheckRow& r) { return !r.X95NAT.isEmpty(); }, true) != cls.K81ALW);
}

namespace {

// EC811 and EC811W: per nationality row of the class, its pupils against
// the age rows of that nationality.
bool nationalityTotals(AgeRun& run, const QString& code, bool female)
{
    bool passed = true;
    for (const plausi::data::ClassChildCheckRow& n : std::as_const(run.extra().nationalityRows)) {
        // Kept apart from the sum, because a nationality without any age row is reported even when
        // its expected count is 0.
        bool any = false;
        int sum = 0;
        for (const AgeCheckRow& r : std::as_const(run.extra().classRows)) {
            if (r.X95NAT != n.code)
                continue;
            any = true;
            sum += female ? r.X95SW : r.X95S;
        }
        // Several age rows may share a nationality: 3 and 2 pupils in two birth years match an
        // expected 5.
        if (any && sum == (female ? n.second : n.first))
            continue;
        run.markFound();
        QString info = u"Nationalität = " + n.code;
        // The addition tells a nationality that is missing from the age rows from one whose count
        // differs.
        if (!any)
            info += QStringLiteral(" in der Altersstruktur nicht vorhanden");
        run.setInfo(info);
        run.record(code);
        passed = false;
    }
    return passed;
}

}  // namespace

bool EC811(AgeRun& run, const ClassCheckRow&) { return nationalityTotals(run, QStringLiteral("EC811"), false); }
bool EC811W(AgeRun& run, const ClassCheckRow&) { return nationalityTotals(run, QStringLiteral("EC811W"), true); }

bool FA95(AgeRun& run, const ClassCheckRow&)
{
    return recordRows(
        run, QStringLiteral("FA95"),
        [](const AgeCheckRow& r) {
            const bool year = !r.X95JAHR.isEmpty();
            // Year and pupils must come together: 4 pupils without a year are reported, and so is
            // a year with 0 pupils. A row with neither passes.
            return (r.X95S > 0 && !year) || (year && r.X95S == 0);
        },
        yearInfo);
}

bool FB95(AgeRun& run, const ClassCheckRow&)
{
    const QVector<AgeCheckRow>& rows = run.extra().classRows;
    bool passed = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows[j].X95JAHR == rows[i].X95JAHR && rows[j].X95NAT == rows[i].X95NAT) {
                run.markFound();
                run.setInfo(yearAndNationality(rows[i]));
                run.record(QStringLiteral("FB95"));
                passed = false;
                // Stops at the first later row with the same year and nationality, so each row is
                // reported at most once. Three equal rows give two findings, for the first and the
                // second.
                break;
            }
        }
    }
    return passed;
}

bool FC95(AgeRun& run, const ClassCheckRow&)
{
    // Looks from the age rows to the nationality rows of the class; FD83 looks the other way, so
    // together they require the same nationalities on both sides.
    return recordRows(
        run, QStringLiteral("FC95"),
        [&run](const AgeCheckRow& r) {
            if (r.X95NAT.isEmpty())
                return false;
            for (const plausi::data::ClassChildCheckRow& n : run.extra().nationalityRows)
                if (n.code == r.X95NAT)
                    return false;
            return true;
        },
        [](const AgeCheckRow& r) -> QString { return u"Geburtsjahr = " + r.X95JAHR + u", Nationalität = " + r.X95NAT; });
}

bool FD83(AgeRun& run, const ClassCheckRow&)
{
    bool passed = true;
    for (const plausi::data::ClassChildCheckRow& n : std::as_const(run.extra().nationalityRows)) {
        // A nationality row without a code has nothing to be found by and is skipped.
        if (n.code.isEmpty())
            continue;
        bool found = false;
        for (const AgeCheckRow& r : std::as_const(run.extra().classRows))
            found = found || r.X95NAT == n.code;
        if (found)
            continue;
        run.markFound();
        run.setInfo(u"Nationalität = " + n.code);
        run.record(QStringLiteral("FD83"));
        passed = false;
    }
    return passed;
}

bool EF1(AgeRun& run, const ClassCheckRow&)
{
    // Sums the pupils born from 1963 to 1973, both years included, over all age rows of the class.
    // Three pass, a fourth leads to the finding.
    return recordOnce(run, QStringLiteral("EF1"), sumOf(run, [](const AgeCheckRow& r) {
                                                      return r.X95JAHR >= u"1963" && r.X95JAHR <= u"1973";
                                                  }) > 3);
}

bool EF2(AgeRun& run, const ClassCheckRow&)
{
    // Five pupils with this key pass, six are reported; their birth years do not matter.
    return recordOnce(run, QStringLiteral("EF2"),
                      sumOf(run, [](const AgeCheckRow& r) { return r.X95NAT == u"998"; }) > 5);
}

QList<AgeCheck> AgeStructureChecks(bool vocational)
{
    // A check runs only if it is listed here, and its place in the list sets its order. CA35 and
    // CA36 are left out for vocational colleges, which get EF1 and EF2 at the end instead, so both
    // kinds of school have 15 checks.
    QList<AgeCheck> checks = {{"BA35", BA35}, {"BB36", BB36}};
    if (!vocational)
        checks += QList<AgeCheck>{{"CA35", CA35}, {"CA36", CA36}};
    checks += QList<AgeCheck>{
        {"EA38", EA38},   {"EB510", EB510}, {"EB510W", EB510W}, {"EB870", EB870},
        {"EB870W", EB870W}, {"EC811", EC811}, {"EC811W", EC811W}, {"FA95", FA95},
        {"FB95", FB95},   {"FC95", FC95},   {"FD83", FD83},
    };
    if (vocational)
        checks += QList<AgeCheck>{{"EF1", EF1}, {"EF2", EF2}};
    return checks;
}

}  // namespace surveys::sheets::checks
