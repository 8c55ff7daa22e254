// The totals sheet (Satz84) of the school: complete, its lines present and
// not negative, consistent with each other, and in agreement with the sums
// over the school's classes. Some checks read the run's sheet row (a
// missing value or row gives 0), others the looked-up texts (a missing
// value gives ""), as the sheet has always been read by each. Sums are
// taken in int, so a large school's sum never overflows.
#include "surveys/kld/checks/WholeFormCheckHelpers.h"

#include "platform/db/JetFunctions.h"

#include <QStringList>

namespace surveys::kld::checks {

using namespace helpers;
using namespace wholeform;
using namespace Qt::StringLiterals;

namespace {

// The select list of Sheet and the mapping of its answer both run over this one list, so a column
// and its text share an index. A column a check asks for must be listed here: any other name comes
// back from Sheet as an empty text, just like a missing value.
const QStringList& SheetColumns()
{
    static const QStringList columns = {
        u"K84S"_s,     u"K84SW"_s,    u"K84AL"_s,    u"K84ALW"_s,   u"K84BEH"_s,    u"K84BEHW"_s,
        u"K84X95"_s,   u"K84X95W"_s,  u"K84X96"_s,   u"K84X96W"_s,  u"K84X98"_s,    u"K84X98W"_s,
        u"K84X99"_s,   u"K84X99W"_s,  u"K84GEMU"_s,  u"K84GEMUW"_s, u"K84X101"_s,   u"K84X101W"_s,
        u"K84X105"_s,  u"K84X105W"_s, u"K84X107"_s,  u"K84X107W"_s, u"K84X108"_s,   u"K84X108W"_s,
        u"K84X109"_s,  u"K84X109W"_s, u"K84X110"_s,  u"K84X110W"_s, u"K84DIV"_s,    u"K84OAGR"_s};
    return columns;
}

// A column of the sheet as looked up: the school's row read once per run.
QString Sheet(ClassRun& run, const QString& column)
{
    ClassRunData& d = run.extra();
    if (!d.totalsSheetTexts) {
        core::App& app = run.app;
        const QStringList texts = d.domain.row(app, app.db.SurveyDb.get(), SheetColumns().join(u", "),
                                               QStringLiteral("Satz84"), QStringLiteral("zSNR = ?"), {School(run)});
        QHash<QString, QString> byColumn;
        // The double bound covers an answer shorter than the column list. With no texts at all the
        // map stays empty, yet it is still stored below, so a school without a sheet row is asked
        // for only once and each of its columns reads "".
        for (qsizetype i = 0; i < texts.size() && i < SheetColumns().size(); ++i)
            byColumn.insert(SheetColumns().at(i), texts.at(i));
        d.totalsSheetTexts = byColumn;
    }
    return d.totalsSheetTexts->value(column);
}

// Numbers for comparing. A missing value is 0 here and can't be told from an entered 0, so checks
// that must notice a missing value go through Sheet instead.
const plausi::data::SchoolTotalsCheckRow& Row(ClassRun& run)
{
    return run.extra().schoolTotals;
}

int Total(ClassRun& run, int index)
{
    return run.extra().classTotals.sums.at(index);
}

// Either column of a line comes before "0".
bool LineBeforeZero(ClassRun& run, const QString& total, const QString& female)
{
    // An empty text also sorts before "0", so a line with one missing value is caught here as well
    // as a negative one. Callers therefore first leave out the schools that don't fill in the
    // line.
    return BeforeZero(Sheet(run, total)) || BeforeZero(Sheet(run, female));
}

bool WaldorfOfKindS(const core::SchoolContext& s)
{
    return s.IsWaldorfSchool && s.SchoolKindCode.trimmed() == u"S";
}

// 100z and 100w compare only at general schools and at Waldorf schools of
// another kind than "S".
bool ComparesSupportFocus(const core::SchoolContext& s)
{
    return s.IsGeneralSchool || (s.IsWaldorfSchool && s.SchoolKindCode.trimmed() != u"S");
}

// The sum of a count over the classes whose K81SGL is in the list.
int SumOver(const ClassRun& run, std::initializer_list<const char16_t*> tracks, int ClassCheckRow::*count)
{
    // The member pointer picks the count, so one loop serves pupils, foreigners and their female
    // shares. With no class in the listed tracks the sum is 0.
    int sum = 0;
    for (const ClassCheckRow& c : run.records())
        if (In(c.K81SGL, tracks))
            sum += c.*count;
    return sum;
}

// A looked-up sheet value against a sum over the classes. A missing value
// passes: 90H reports the sheet as incomplete already.
bool LookedUpDiffers(ClassRun& run, const QString& column, int sum)
{
    // Only a blank text passes; an entered "0" is compared. With "12" on the sheet, a class sum of
    // 12 agrees and 11 differs, while "0" differs from every sum but 0.
    const QString text = Sheet(run, column);
    if (text.trimmed().isEmpty())
        return false;
    return platform::db::vbaVal(text) != sum;
}

// D and O of the sheet and S and SW over every class row of the school
// (those of "Z01" included), all read by their leading number.
struct GenderCounts {
    double divers = 0;
    double withoutEntry = 0;
    double pupils = 0;
    double femalePupils = 0;
};

GenderCounts GenderCountsOf(ClassRun& run)
{
    ClassRunData& d = run.extra();
    // Asked once and kept for 111I, 111W and 111Z together. The database does the summing over
    // Satz81, independently of the run's class records that SumOver adds up.
    if (!d.allClassPupils) {
        core::App& app = run.app;
        const QStringList sums = d.domain.row(app, app.db.SurveyDb.get(), QStringLiteral("Sum(K81S), Sum(K81SW)"),
                                              QStringLiteral("Satz81"), QStringLiteral("zSNR = ?"), {School(run)});
        d.allClassPupils = std::pair(platform::db::vbaVal(sums.value(0)), platform::db::vbaVal(sums.value(1)));
    }
    // The values fill GenderCounts by position: divers, withoutEntry, pupils, femalePupils.
    // Reordering the struct's fields without this list would swap counts silently, as all four are
    // double.
    return {platform::db::vbaVal(Sheet(run, QStringLiteral("K84DIV"))),
            platform::db::vbaVal(Sheet(run, QStringLiteral("K84OAGR"))), d.allClassPupils->first,
            d.allClassPupils->second};
}

}  // namespace

// Compares characters, not numbers. "-5" comes before "0" because the minus sign sorts before the
// digits, and so do "" and a text with a leading blank; "0" and "12" don't.
bool BeforeZero(const QString& text)
{
    return text.compare(u"0") < 0;
}

// Like BeforeZero, but the exact text "0" counts too. "00" is longer than "0" and so sorts after
// it.
bool AtOrBeforeZero(const QString& text)
{
    return text.compare(u"0") <= 0;
}

// --- completeness

bool Check90H(ClassRun& run)
{
    // The kind of school decides which lines must be filled in, tested in this order: vocational
    // college, adult education college, then all others. K84S, K84SW, K84AL and K84ALW are
    // required in each case.
    const core::SchoolContext& s = run.app.school;
    QStringList columns;
    if (s.IsVocationalCollege) {
        columns = {u"K84S"_s,    u"K84SW"_s,    u"K84AL"_s,    u"K84ALW"_s,   u"K84BEH"_s,   u"K84BEHW"_s,
                   u"K84X98"_s,  u"K84X98W"_s,  u"K84X101"_s,  u"K84X101W"_s, u"K84X105"_s,  u"K84X105W"_s,
                   u"K84X107"_s, u"K84X107W"_s, u"K84X108"_s,  u"K84X108W"_s, u"K84X109"_s,  u"K84X109W"_s,
                   u"K84X110"_s, u"K84X110W"_s, u"K84DIV"_s,   u"K84OAGR"_s};
    } else if (s.IsAdultEducationCollege) {
        columns = {u"K84S"_s,   u"K84SW"_s,   u"K84AL"_s,   u"K84ALW"_s,  u"K84X95"_s,
                   u"K84X95W"_s, u"K84X96"_s, u"K84X96W"_s, u"K84X99"_s,  u"K84X99W"_s};
    } else {
        columns = {u"K84S"_s, u"K84SW"_s, u"K84AL"_s, u"K84ALW"_s, u"K84BEH"_s, u"K84BEHW"_s};
        // The support-focus columns are added only when neither exception holds: the school form
        // isn't in the list, and the school isn't a Waldorf school of kind "S". The same Waldorf
        // schools are left out of 100z and 100w.
        if (!In(s.SchoolForm, {u"S ", u"WB", u"SG", u"SR"}) && !WaldorfOfKindS(s))
            columns += QStringList{u"K84GEMU"_s, u"K84GEMUW"_s};
    }
    // The first blank column ends the check, so an incomplete sheet gives one finding however many
    // values are missing.
    for (const QString& column : std::as_const(columns))
        if (Blank(Sheet(run, column)))
            return Fail(run, "90H");
    return true;
}

// --- sheet lines against the class totals

bool Check91z(ClassRun& run)
{
    // Differs in either direction. A missing K84S counts as 0 here, so it fails as soon as the
    // classes have pupils, in addition to 90H.
    return FailWhen(run, Row(run).K84S != Total(run, ClassTotals::kPupils), "91z");
}

bool Check91w(ClassRun& run)
{
    return FailWhen(run, Row(run).K84SW != Total(run, ClassTotals::kFemalePupils), "91w");
}

bool Check93z(ClassRun& run)
{
    return FailWhen(run, Row(run).K84AL != Total(run, ClassTotals::kForeigners), "93z");
}

bool Check93w(ClassRun& run)
{
    return FailWhen(run, Row(run).K84ALW != Total(run, ClassTotals::kFemaleForeigners), "93w");
}

bool Check94z(ClassRun& run)
{
    return FailWhen(run, Row(run).K84BEH != Total(run, ClassTotals::kIntensiveSupport), "94z");
}

bool Check94w(ClassRun& run)
{
    return FailWhen(run, Row(run).K84BEHW != Total(run, ClassTotals::kFemaleIntensiveSupport), "94w");
}

bool Check95z(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X95 != Total(run, ClassTotals::kEveningPupils), "95z");
}

bool Check95w(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X95W != Total(run, ClassTotals::kEveningFemalePupils), "95w");
}

bool Check96z(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X96 != Total(run, 10), "96z");
}

bool Check96w(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X96W != Total(run, 11), "96w");
}

bool Check100z(ClassRun& run)
{
    // The school is tested before the values, because at the schools left out an unfilled K84GEMU
    // would read as 0 and could differ from the class total.
    if (!ComparesSupportFocus(run.app.school))
        return true;
    return FailWhen(run, Row(run).K84GEMU != Total(run, ClassTotals::kPupilsWithSupportFocus), "100z");
}

bool Check100w(ClassRun& run)
{
    if (!ComparesSupportFocus(run.app.school))
        return true;
    return FailWhen(run, Row(run).K84GEMUW != Total(run, ClassTotals::kFemalePupilsWithSupportFocus), "100w");
}

// --- line values present and not negative

bool Check91H(ClassRun& run)
{
    // The two columns have different limits: a school must have at least one pupil, so "0" fails
    // for K84S, but it may have no female pupils, so "0" passes for K84SW.
    return FailWhen(run,
                    AtOrBeforeZero(Sheet(run, QStringLiteral("K84S"))) || BeforeZero(Sheet(run, QStringLiteral("K84SW"))),
                    "91H");
}

bool Check93H(ClassRun& run)
{
    // Needs no test of the school, as 90H requires both columns from every kind of school.
    return FailWhen(run, LineBeforeZero(run, QStringLiteral("K84AL"), QStringLiteral("K84ALW")), "93H");
}

bool Check94H(ClassRun& run)
{
    // Adult education colleges are not asked for this line by 90H. Without this exit their empty
    // texts would sort before "0" and fail.
    if (run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, LineBeforeZero(run, QStringLiteral("K84BEH"), QStringLiteral("K84BEHW")), "94H");
}

bool Check95H(ClassRun& run)
{
    // The reverse of 94H: 90H asks only adult education colleges for this line, so elsewhere its
    // empty texts would fail. 96H and 99H are limited for the same reason.
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, LineBeforeZero(run, QStringLiteral("K84X95"), QStringLiteral("K84X95W")), "95H");
}

bool Check96H(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, LineBeforeZero(run, QStringLiteral("K84X96"), QStringLiteral("K84X96W")), "96H");
}

bool Check99H(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, LineBeforeZero(run, QStringLiteral("K84X99"), QStringLiteral("K84X99W")), "99H");
}

bool Check100H(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    // Waldorf schools are left out whatever their kind, although 100A to 100C do compare their
    // support-focus values.
    if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool || s.SchoolFormNumber == u"25")
        return true;
    return FailWhen(run, LineBeforeZero(run, QStringLiteral("K84GEMU"), QStringLiteral("K84GEMUW")), "100H");
}

// --- relations within the sheet

bool Check91A(ClassRun& run)
{
    // The female pupils are part of the total, so equal values pass and only a larger female count
    // fails. The other checks of a total against its female share work the same way.
    return FailWhen(run, Row(run).K84S < Row(run).K84SW, "91A");
}

bool Check93A(ClassRun& run)
{
    return FailWhen(run, Row(run).K84AL < Row(run).K84ALW, "93A");
}

bool Check93B(ClassRun& run)
{
    // No foreigners is accepted up to and including 160 pupils; from 161 on it fails. A missing
    // K84AL reads as 0 and is treated like an entered one.
    return FailWhen(run, Row(run).K84AL == 0 && Row(run).K84S > 160, "93B");
}

bool Check94A(ClassRun& run)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, Row(run).K84BEH < Row(run).K84BEHW, "94A");
}

bool Check95A(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, Row(run).K84X95 < Row(run).K84X95W, "95A");
}

bool Check96A(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, Row(run).K84X96 < Row(run).K84X96W, "96A");
}

bool Check99A(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    // At most 30 percent of the pupils: with 200 pupils 60 passes and 61 fails. The product is a
    // double, so the limit isn't rounded to a whole number first.
    return FailWhen(run, Row(run).K84X99 > Row(run).K84S * 0.3, "99A");
}

bool Check99B(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, Row(run).K84X99 < Row(run).K84X99W, "99B");
}

namespace {

bool ComparesFocusLines(const core::SchoolContext& s)
{
    return s.IsGeneralSchool || s.IsWaldorfSchool;
}

}  // namespace

bool Check100A(ClassRun& run)
{
    if (!ComparesFocusLines(run.app.school))
        return true;
    return FailWhen(run, Row(run).K84GEMU < Row(run).K84GEMUW, "100A");
}

bool Check100B(ClassRun& run)
{
    if (!ComparesFocusLines(run.app.school))
        return true;
    // A support-focus count of 0 passes whatever K84S holds. With 20 pupils, 20 passes and 25
    // fails.
    return FailWhen(run, Row(run).K84GEMU > 0 && Row(run).K84S < Row(run).K84GEMU, "100B");
}

bool Check100C(ClassRun& run)
{
    if (!ComparesFocusLines(run.app.school))
        return true;
    return FailWhen(run, Row(run).K84GEMUW > 0 && Row(run).K84SW < Row(run).K84GEMUW, "100C");
}

bool Check105I(ClassRun& run)
{
    // Runs for every kind of school. Where the line isn't filled in, both values read as 0 and 0 <
    // 0 passes; the same holds for 107I to 110I.
    return FailWhen(run, Row(run).K84X105 < Row(run).K84X105W, "105I");
}

bool Check107I(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X107 < Row(run).K84X107W, "107I");
}

bool Check108I(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X108 < Row(run).K84X108W, "108I");
}

bool Check109I(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X109 < Row(run).K84X109W, "109I");
}

bool Check110I(ClassRun& run)
{
    return FailWhen(run, Row(run).K84X110 < Row(run).K84X110W, "110I");
}

// --- gender "divers" and "ohne Angabe"

bool Check111A(ClassRun& run)
{
    const auto& r = Row(run);
    return FailWhen(run, r.K84S < r.K84DIV + r.K84OAGR, "111A");
}

bool Check111B(ClassRun& run)
{
    const auto& r = Row(run);
    // Stricter than 111A, since the two entries must fit among the pupils not counted as female.
    // With 20 pupils, 12 of them female, 8 entries pass and 9 fail, though 111A would accept them.
    return FailWhen(run, r.K84S - r.K84SW < r.K84DIV + r.K84OAGR, "111B");
}

bool Check111C(ClassRun& run)
{
    const auto& r = Row(run);
    // At most a fifth of the pupils not counted as female. Of 50 such pupils 10 entries pass and
    // 11 fail; with fewer than 5 such pupils a single entry already fails.
    return FailWhen(run, r.K84DIV + r.K84OAGR > (r.K84S - r.K84SW) * 0.2, "111C");
}

bool Check111H(ClassRun& run)
{
    // Reads the text, because in the numeric row a missing K84DIV would look like an entered 0. An
    // entered "0" passes.
    return FailWhen(run, Sheet(run, QStringLiteral("K84DIV")).isEmpty(), "111H");
}

bool Check112H(ClassRun& run)
{
    return FailWhen(run, Sheet(run, QStringLiteral("K84OAGR")).isEmpty(), "112H");
}

bool Check111I(ClassRun& run)
{
    const GenderCounts g = GenderCountsOf(run);
    // The relation of 111A, with the pupils taken from the stored classes instead of K84S. 111W
    // and 111Z repeat 111B and 111C in the same way, so a wrong sheet total can't hide a finding.
    return FailWhen(run, g.pupils < g.divers + g.withoutEntry, "111I");
}

bool Check111W(ClassRun& run)
{
    const GenderCounts g = GenderCountsOf(run);
    return FailWhen(run, g.divers + g.withoutEntry > g.pupils - g.femalePupils, "111W");
}

bool Check111Z(ClassRun& run)
{
    const GenderCounts g = GenderCountsOf(run);
    return FailWhen(run, g.divers + g.withoutEntry > (g.pupils - g.femalePupils) * 0.2, "111Z");
}

// --- vocational-college lines against the classes

bool Check98z(ClassRun& run)
{
    // Track "A13" counts here along with the training tracks, while "A12" has its own line,
    // compared by 101z and 101w.
    const int sum = SumOver(run, {u"A01", u"A02", u"A03", u"A04", u"A13"}, &ClassCheckRow::K81AL);
    return FailWhen(run, LookedUpDiffers(run, QStringLiteral("K84X98"), sum), "98z");
}

bool Check98w(ClassRun& run)
{
    const int sum = SumOver(run, {u"A01", u"A02", u"A03", u"A04", u"A13"}, &ClassCheckRow::K81ALW);
    return FailWhen(run, LookedUpDiffers(run, QStringLiteral("K84X98W"), sum), "98w");
}

bool Check101z(ClassRun& run)
{
    return FailWhen(run, LookedUpDiffers(run, QStringLiteral("K84X101"), SumOver(run, {u"A12"}, &ClassCheckRow::K81AL)),
                    "101z");
}

bool Check101w(ClassRun& run)
{
    return FailWhen(run,
                    LookedUpDiffers(run, QStringLiteral("K84X101W"), SumOver(run, {u"A12"}, &ClassCheckRow::K81ALW)),
                    "101w");
}

bool Check105Z(ClassRun& run)
{
    const auto& r = Row(run);
    // The pupils of the "A12" classes are split over two sheet lines: 40 pupils agree with 25 and
    // 15. Unlike in 98z and 101z a missing value doesn't pass but adds 0, so 40 against 25 and
    // nothing fails.
    return FailWhen(run, SumOver(run, {u"A12"}, &ClassCheckRow::K81S) != r.K84X105 + r.K84X107, "105Z");
}

bool Check105W(ClassRun& run)
{
    const auto& r = Row(run);
    return FailWhen(run, SumOver(run, {u"A12"}, &ClassCheckRow::K81SW) != r.K84X105W + r.K84X107W, "105W");
}

bool Check108Z(ClassRun& run)
{
    const auto& r = Row(run);
    // The same for "A13" with three lines: 50 pupils agree with 20, 18 and 12. With no such class
    // the three lines must add up to 0.
    return FailWhen(run, SumOver(run, {u"A13"}, &ClassCheckRow::K81S) != r.K84X108 + r.K84X109 + r.K84X110, "108Z");
}

bool Check108W(ClassRun& run)
{
    const auto& r = Row(run);
    return FailWhen(run, SumOver(run, {u"A13"}, &ClassCheckRow::K81SW) != r.K84X108W + r.K84X109W + r.K84X110W,
                    "108W");
}

}  // namespace surveys::kld::checks
