// Combinations of entries within a class row, and, behind the gate of the
// mandatory entries, how a class is divided into part classes and whether
// its rows agree with each other.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// Gate shared by AB22, AB43, AB52 and AE5; a change here moves all four.
bool GeneralSpecialOrWaldorf(const core::SchoolContext& s)
{
    return s.IsGeneralSchool || s.IsSpecialNeedsSchool || s.IsWaldorfSchool;
}

// The schools AB45 and AB54 look at: general schools, and Waldorf schools
// without a special-needs branch.
bool FocusShareSchool(const core::SchoolContext& s)
{
    // Trimmed because the comparison below is exact: "AS " must count as "AS". The code matters
    // for Waldorf schools only; a general school is admitted whatever its kind code says.
    const QString kind = s.SchoolKindCode.trimmed();
    return s.IsGeneralSchool || (s.IsWaldorfSchool && kind != u"S" && kind != u"AS");
}

bool NinetyOrZero(const QString& grade)
{
    return In(grade, {u"00", u"90"});
}

// The first row of a class: part class "01", or no part class.
bool FirstRowOfClass(const ClassCheckRow& c)
{
    // AE4 and AE5 compare the whole class from this one row, so a class split into 01, 02 and 03
    // is judged once and not three times.
    return c.K81TK == u"01" || c.K81TK.trimmed().isEmpty();
}

// Whether any two rows of the class (each with every later one) meet the
// condition; the rows that take part are those the filter admits.
template <typename Filter, typename Offends>
bool AnyPair(const QVector<const ClassCheckRow*>& rows, Filter&& admitted, Offends&& offends)
{
    // Each unordered pair is visited once, the earlier row first: three rows give (0,1), (0,2),
    // (1,2). The condition must therefore be symmetric, or the answer would depend on the row
    // order. With fewer than two admitted rows there is no pair and the result is false.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!admitted(*rows[i]))
            continue;
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (admitted(*rows[j]) && offends(*rows[i], *rows[j]))
                return true;
    }
    return false;
}

// Only two different forms out of 1 to 4 can clash, and 1 with 4 is the one mixture allowed: 1/2,
// 2/4 and 3/4 are incompatible, 1/4 and 4/1 are not. An empty or other value clashes with nothing.
bool OrganisationFormsIncompatible(const QString& a, const QString& b)
{
    const auto numbered = [](const QString& v) { return In(v, {u"1", u"2", u"3", u"4"}); };
    if (!numbered(a) || !numbered(b) || a == b)
        return false;
    return !((a == u"1" && b == u"4") || (a == u"4" && b == u"1"));
}

// Condition R of AE2 at "R " schools: the school neither keeps its "H"
// classes (B01RPLUSH "1") nor has a further "H" structure. The answer is
// the same for every class: asked once per run. No answer: AE2 passes.
bool StructureConditionOfRealschule(ClassRun& run)
{
    ClassRunData& d = run.extra();
    // The optional tells "not asked yet" from a stored false, so a negative answer is kept too and
    // does not query again for the next class.
    if (!d.realschuleStructureCondition) {
        core::App& app = run.app;
        const QString& number = app.school.CurrentSchoolNumber;
        const QString keepsH =
            d.domain.lookup(app, app.db.SurveyDb.get(), QStringLiteral("B01RPLUSH"), QStringLiteral("Satz01"),
                            QStringLiteral("zSNR = ?"), {number});
        const int furtherH = d.domain.count(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                            QStringLiteral("SNR = ? And Trim(SGL) = 'H'"), {number});
        // A negative count means the directory gave no answer; false is then stored for the rest
        // of the run. With furtherH 0 and keepsH other than "1" the result is true and AE2
        // compares the tracks; furtherH 2 or keepsH "1" gives false and AE2 passes.
        d.realschuleStructureCondition = furtherH < 0 ? std::optional<bool>(false)
                                                      : std::optional<bool>(keepsH != u"1" && furtherH == 0);
    }
    return *d.realschuleStructureCondition;
}

}  // namespace

// --- entries of the class row ---------------------------------------------------

bool AB10(ClassRun& run, const ClassCheckRow& c)
{
    // The size test also makes at(0) and at(1) below valid. Only a leading space before another
    // character offends: " A" fails, "A " and two spaces pass.
    if (run.app.school.IsAdultEducationCollege || c.K81P.size() != 2)
        return true;
    if (c.K81P.at(0) == u' ' && c.K81P.at(1) != u' ')
        return Fail(run, "AB10");
    return true;
}

bool AB11(ClassRun& run, const ClassCheckRow& c)
{
    // The comparison is textual: an empty K81TK sorts below "01", so an undivided class passes
    // here, while "01", "02" and so on are examined.
    if (!In(run.app.school.SchoolForm, {u"GE", u"GY", u"SG", u"PS"}) || !(c.K81TK >= u"01"))
        return true;
    // Two separate offences: a filled K81P where either grade is an upper-school grade, or an
    // upper-school class grade whose part grade differs from it. The second one also catches an
    // empty K81JGT.
    if ((!c.K81P.isEmpty() && (UpperSchoolGrade(c.K81JG) || UpperSchoolGrade(c.K81JGT)))
        || (UpperSchoolGrade(c.K81JG) && c.K81JGT != c.K81JG))
        return Fail(run, "AB11");
    return true;
}

bool AB12(ClassRun& run, const ClassCheckRow& c)
{
    // One-letter school forms are held with a trailing space, and the literals must keep it: "G"
    // would not equal "G ".
    if (!In(run.app.school.SchoolForm, {u"G ", u"S "}))
        return true;
    if (c.K81SBH != 0 && (NinetyOrZero(c.K81JG) || NinetyOrZero(c.K81JGT)))
        return Fail(run, "AB12");
    return true;
}

bool AB131(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.SchoolForm != u"S ")
        return true;
    if (!s.IsOpenAllDaySchool && !c.K81OF.isEmpty() && (c.K81JG == u"90" || c.K81JGT == u"90"))
        return Fail(run, "AB131");
    return true;
}

bool AB132(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"S ", u"FW"}) || c.K81JG != u"3E")
        return true;
    // SB is refused in the first field only; LB is refused in both.
    if (In(c.K81FSP, {u"LB", u"SB"}) || c.K81FSP2 == u"LB")
        return Fail(run, "AB132");
    return true;
}

bool AB133(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"S ", u"FW"}) || c.K81JG != u"3E")
        return true;
    // LB and SB satisfy this check but fail AB132, so a 3E row passes both only with GB in K81FSP
    // or K81FSP2.
    if (!In(c.K81FSP, {u"GB", u"LB", u"SB"}) && !In(c.K81FSP2, {u"GB", u"LB"}))
        return Fail(run, "AB133");
    return true;
}

bool AB14(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"S ")
        return true;
    if ((c.K81JG == u"90" || c.K81JGT == u"90") && !In(c.K81FSP, {u"BL", u"GH", u"SG", u"SH"}))
        return Fail(run, "AB14");
    return true;
}

bool AB15(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.IsAdultEducationCollege || c.K81JG != u"JU")
        return true;
    // AE7 and AE8 judge JU classes by the K81JGT of their rows, starting from part class "01", so
    // both fields have to be filled for them to work on.
    if (Blank(c.K81JGT) || Blank(c.K81TK))
        return Fail(run, "AB15");
    return true;
}

bool AB17(ClassRun& run, const ClassCheckRow& c)
{
    // Text comparison works here because the numbered grades have two digits. "1E" and "EF" sort
    // after "13" and "00" sorts before "03", so they are left out.
    if (run.app.school.IsAdultEducationCollege || !(c.K81JG >= u"03" && c.K81JG <= u"13") || Blank(c.K81JGT))
        return true;
    if (c.K81JGT != c.K81JG)
        return Fail(run, "AB17");
    return true;
}

bool AB22(ClassRun& run, const ClassCheckRow& c)
{
    if (!GeneralSpecialOrWaldorf(run.app.school))
        return true;
    // The demand depends on K81TK. With a part class, K81JGT must be filled; without one, K81JGT
    // must be empty or a grade that EntryPhasePartGrade admits. "01" with an empty K81JGT fails,
    // and so does an empty K81TK with an ordinary part grade.
    if (!c.K81TK.isEmpty() ? c.K81JGT.isEmpty() : (!c.K81JGT.isEmpty() && !EntryPhasePartGrade(c.K81JGT)))
        return Fail(run, "AB22");
    return true;
}

bool AB34(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"R ", u"GY"}))
        return true;
    if (c.K81FSP == u"GB" && In(c.K81SGL, {u"R01", u"G01"}))
        return Fail(run, "AB34");
    return true;
}

bool AB36(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsGeneralSchool || c.K81KART != u"SG")
        return true;
    if (In(c.K81FSP, {u"GB", u"LB"}) || In(c.K81FSP2, {u"GB", u"LB"}))
        return Fail(run, "AB36");
    return true;
}

bool AB381(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.SchoolForm != u"S ")
        return true;
    if (!s.IsOpenAllDaySchool && c.K81KART == u"AM" && !c.K81OF.isEmpty())
        return Fail(run, "AB381");
    return true;
}

bool AB41(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsGeneralSchool || c.K81FSP.isEmpty())
        return true;
    if (c.K81JGT.isEmpty() || c.K81TK.isEmpty())
        return Fail(run, "AB41");
    return true;
}

bool AB43(ClassRun& run, const ClassCheckRow& c)
{
    if (!GeneralSpecialOrWaldorf(run.app.school))
        return true;
    // Counterpart of AB52: when K81SBH is not zero, that check demands some K81FSP and this one
    // refuses these four values.
    if (c.K81SBH != 0 && In(c.K81FSP, {u"SH", u"SG", u"SB", u"LB"}))
        return Fail(run, "AB43");
    return true;
}

bool AB45(ClassRun& run, const ClassCheckRow& c)
{
    if (!FocusShareSchool(run.app.school))
        return true;
    // One row without a focus is enough to pass; the check fails only when the loop finds none. It
    // therefore relies on RowsOfClass returning at least one row, since an empty list would fall
    // through to Fail.
    for (const ClassCheckRow* row : RowsOfClass(run, c))
        if (row->K81FSP.isEmpty())
            return true;
    return Fail(run, "AB45");
}

bool AB52(ClassRun& run, const ClassCheckRow& c)
{
    if (!GeneralSpecialOrWaldorf(run.app.school) || c.K81SBH == 0)
        return true;
    if (c.K81FSP.isEmpty())
        return Fail(run, "AB52");
    return true;
}

bool AB54(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!FocusShareSchool(s) || c.K81SBH == 0)
        return true;
    // General schools are excused for upper-school grades unless their form is GE, GY or PS. A
    // Waldorf school that is not also flagged as general gets no such exemption.
    if (s.IsGeneralSchool && !In(s.SchoolForm, {u"GE", u"GY", u"PS"}) && UpperSchoolGrade(c.K81JG))
        return true;
    if (Blank(c.K81TK) || Blank(c.K81JGT) || Blank(c.K81FSP))
        return Fail(run, "AB54");
    return true;
}

// --- part classes of the class --------------------------------------------------

bool AC1(ClassRun& run, const ClassCheckRow&)
{
    // AC1 to AC4 judge the rows held in the run data and not a list of their own, so
    // classGroupRows must belong to the current class before they are called. AC1 to AC3 take
    // groups of two or more rows, AC4 a group of exactly one; an empty group passes all four.
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    if (group.size() <= 1)
        return true;
    for (const ClassCheckRow& row : group)
        if (Blank(row.K81TK))
            return Fail(run, "AC1");
    return true;
}

bool AC2(ClassRun& run, const ClassCheckRow&)
{
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    if (group.size() <= 1)
        return true;
    for (const ClassCheckRow& row : group)
        if (row.K81TK.trimmed() == u"01")
            return true;
    return Fail(run, "AC2");
}

bool AC3(ClassRun& run, const ClassCheckRow&)
{
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    if (group.size() <= 1)
        return true;
    // A group of n rows must carry exactly the numbers 1 to n. Rows 01, 02, 04 fail at "03"; a
    // duplicate fails as well, since 01, 01, 02 also leaves no "03".
    for (qsizetype n = 1; n <= group.size(); ++n) {
        // Padded to two digits with zeros, as the rows store it: 7 becomes "07", 10 stays "10".
        // The comparison below is exact.
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const bool present = std::any_of(group.cbegin(), group.cend(),
                                         [&number](const ClassCheckRow& row) { return row.K81TK == number; });
        if (!present)
            return Fail(run, "AC3");
    }
    return true;
}

bool AC4(ClassRun& run, const ClassCheckRow& c)
{
    if (run.extra().classGroupRows.size() != 1)
        return true;
    if (!Blank(c.K81TK))
        return Fail(run, "AC4");
    return true;
}

bool AE2(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if ((!s.IsGeneralSchool && !s.IsSpecialNeedsSchool) || UpperSchoolGrade(c.K81JG))
        return true;
    // The form is tested first so that the database is asked only at "R " schools.
    if (s.SchoolForm == u"R " && !StructureConditionOfRealschule(run))
        return true;
    const auto all = [](const ClassCheckRow&) { return true; };
    // Compared exactly, so an empty track beside a filled one counts as a difference.
    const auto differ = [](const ClassCheckRow& a, const ClassCheckRow& b) { return a.K81SGL != b.K81SGL; };
    if (AnyPair(RowsOfClass(run, c), all, differ))
        return Fail(run, "AE2");
    return true;
}

bool AE4(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!FirstRowOfClass(c))
        return true;
    const QVector<const ClassCheckRow*> rows = RowsOfClass(run, c);
    const auto differ = [](const ClassCheckRow& a, const ClassCheckRow& b) { return a.K81KART != b.K81KART; };
    bool offends = false;
    // The order of the branches matters for a school with several flags: the special-needs rule
    // applies only when the school is neither general nor Waldorf.
    if (s.IsGeneralSchool || s.IsWaldorfSchool) {
        if (s.SchoolForm == u"R ") {
            const auto admitted = [](const ClassCheckRow& r) { return !In(r.K81KART, {u"SG", u"1A"}); };
            // The kinds 1A and SG are left out on both sides. If the first row itself is one of
            // them, the class passes whatever follows; otherwise 1B, 1A, 1B passes because 1A is
            // filtered out, while 1B beside AM fails.
            offends = !In(c.K81KART, {u"1A", u"SG"}) && AnyPair(rows, admitted, differ);
        } else if (s.SchoolForm == u"H ") {
            const auto admitted = [](const ClassCheckRow& r) { return r.K81KART != u"SG"; };
            // At "H " schools 1A stays in the comparison but may stand beside 1B. Rows 1A, 1B
            // pass; 1A, 1B, AM fail on the pair 1A and AM.
            const auto differAndNotTheFirstYearPair = [](const ClassCheckRow& a, const ClassCheckRow& b) {
                const bool firstYearPair = (a.K81KART == u"1A" && b.K81KART == u"1B")
                                           || (a.K81KART == u"1B" && b.K81KART == u"1A");
                return a.K81KART != b.K81KART && !firstYearPair;
            };
            offends = c.K81KART != u"SG" && AnyPair(rows, admitted, differAndNotTheFirstYearPair);
        } else {
            const auto admitted = [](const ClassCheckRow& r) { return r.K81KART != u"SG"; };
            offends = c.K81KART != u"SG" && AnyPair(rows, admitted, differ);
        }
    } else if (s.IsSpecialNeedsSchool) {
        // No kind is filtered here, so SG beside any other kind already offends.
        offends = AnyPair(rows, [](const ClassCheckRow&) { return true; }, differ);
    }
    return offends ? Fail(run, "AE4") : true;
}

bool AE5(ClassRun& run, const ClassCheckRow& c)
{
    // AM and PG rows take no part: a class whose first row is one is not tested, and later ones
    // are skipped by the filter below.
    if (!GeneralSpecialOrWaldorf(run.app.school) || !FirstRowOfClass(c) || In(c.K81KART, {u"AM", u"PG"}))
        return true;
    const auto admitted = [](const ClassCheckRow& r) { return !In(r.K81KART, {u"AM", u"PG"}); };
    const auto incompatible = [](const ClassCheckRow& a, const ClassCheckRow& b) {
        return OrganisationFormsIncompatible(a.K81OF, b.K81OF);
    };
    if (AnyPair(RowsOfClass(run, c), admitted, incompatible))
        return Fail(run, "AE5");
    return true;
}

bool AE6(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if ((!s.IsGeneralSchool && !s.IsSpecialNeedsSchool) || c.K81TK != u"01")
        return true;
    bool special = false;
    bool other = false;
    // The conditional expression selects which flag to set, so each row marks exactly one. This
    // catches the mixture of SG with other kinds that AE4 filters out at general schools.
    for (const ClassCheckRow& row : run.extra().classGroupRows)
        (row.K81KART == u"SG" ? special : other) = true;
    if (special && other)
        return Fail(run, "AE6");
    return true;
}

bool AE7(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.IsAdultEducationCollege || c.K81JG != u"JU" || c.K81TK != u"01")
        return true;
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    // A JU class has to span more than one part grade: 05, 05 fails and 05, 06 passes. A lone row
    // "01" equals itself and so fails too.
    const bool oneGrade = std::all_of(group.cbegin(), group.cend(),
                                      [&c](const ClassCheckRow& row) { return row.K81JGT == c.K81JGT; });
    if (oneGrade)
        return Fail(run, "AE7");
    return true;
}

bool AE8(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if ((!s.IsWaldorfSchool && s.SchoolForm != u"S ") || c.K81JG != u"JU" || c.K81TK != u"01")
        return true;
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    // A single row with another grade is enough to pass: 85, 86, 85 fails, 85, 86, 07 does not.
    const bool onlyPreVocational = std::all_of(group.cbegin(), group.cend(), [](const ClassCheckRow& row) {
        return In(row.K81JGT, {u"85", u"86"});
    });
    if (onlyPreVocational)
        return Fail(run, "AE8");
    return true;
}

const QList<ClassCheck>& EntryCombinationChecks()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    // Each id repeats the one its function passes to Fail; change both together.
    static const QList<ClassCheck> checks = {
        {"AB10", AB10},   {"AB11", AB11}, {"AB12", AB12}, {"AB131", AB131}, {"AB132", AB132}, {"AB133", AB133},
        {"AB14", AB14},   {"AB15", AB15}, {"AB17", AB17}, {"AB22", AB22},   {"AB34", AB34},   {"AB36", AB36},
        {"AB381", AB381}, {"AB41", AB41}, {"AB43", AB43}, {"AB45", AB45},   {"AB52", AB52},   {"AB54", AB54},
    };
    return checks;
}

const QList<ClassCheck>& PartClassStructureChecks()
{
    // The checks here that read classGroupRows (AC1 to AC4, AE6, AE7, AE8) depend on that group
    // being loaded for the class at hand.
    static const QList<ClassCheck> checks = {
        {"AC1", AC1}, {"AC2", AC2}, {"AC3", AC3}, {"AC4", AC4}, {"AE2", AE2},
        {"AE4", AE4}, {"AE5", AE5}, {"AE6", AE6}, {"AE7", AE7}, {"AE8", AE8},
    };
    return checks;
}

}  // namespace surveys::kld::checks
