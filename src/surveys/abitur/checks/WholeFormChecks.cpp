/*
 * Checks one school's form as a whole rather than candidate by candidate; a check returns true
 * when it has nothing to report. H11 to H22 compare counts of Satz93 rows with sums from Satz54,
 * while J11 to J42 ask whether class data in Satz81 and Satz82 call for candidates that Satz93
 * lacks. Both groups are described by constant tables, which RunComparisons and RunJ evaluate
 * against the run's survey database. F16, G03 and H33 have logic of their own. Findings go into
 * the AbiturRun through record, and a comparison's info text is set before that call.
 */
#include "surveys/abitur/checks/AbiturChecks.h"

#include "core/App.h"
#include "core/database/Databases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <array>
#include <cmath>

namespace surveys::abitur::checks {

namespace {

// A criterion as the checks keep it, ending in "zSNR = '", with the school
// number bound in place of the quote.
QString Bound(const char16_t* criterion)
{
    // "X93STAT = '1' AND zSNR = '" becomes "X93STAT = '1' AND zSNR = ?", which leaves exactly one
    // placeholder for the single school number the callers pass.
    QString c = QString::fromUtf16(criterion);
    // The assertion vanishes in builds without debug checks, and chop then cuts the last character
    // whatever it is, so each criterion must really end in the quote.
    Q_ASSERT(c.endsWith(u'\''));
    c.chop(1);
    return c + u'?';
}

// Lends the pointer without giving up ownership. It can be null while no survey database is open,
// which ClassSum and G03 test before they use it.
platform::db::Database* Survey(AbiturRun& run)
{
    return run.app.db.SurveyDb.get();
}

// Counts Satz93 rows of the run's school. The criterion may hold no placeholder besides the one
// Bound adds, because just one parameter is passed.
int CountCandidates(AbiturRun& run, const char16_t* criterion)
{
    return run.extra().domain.count(run.app, Survey(run), QStringLiteral("Satz93"), Bound(criterion),
                                    {SchoolNumber(run)});
}

// Adds up one Satz54 column for the run's school. The column is named by the caller as a literal
// and is not bound as a parameter.
double SumLeavers(AbiturRun& run, const char* column, const char16_t* criterion)
{
    return run.extra().domain.sum(run.app, Survey(run), QLatin1String(column), QStringLiteral("Satz54"),
                                  Bound(criterion), {SchoolNumber(run)});
}

// --- H11 to H22: passed candidates against leavers with the Abitur --------------

struct Comparison {
    std::array<const char*, 2> forms;  // the school forms; the second may be null
    // Criterion on Satz93; the number of rows it selects is one side of the comparison.
    const char16_t* candidates;
    // Null marks a GY or GE row that still lacks its track. WithTracks has to replace such a row
    // before Differs sees it, since Bound needs a real text.
    const char16_t* leavers;        // V5462 (and V5462W of the female checks)
    const char16_t* femaleLeavers;  // V5462W of the not-female checks; null: as leavers
    // Handed to SetInfo when the row differs; it tells the two WB rows of a check apart and is
    // empty for the other forms.
    const char16_t* info;
};

// Picks the side of the sum in Differs. It must agree with the X93MW values in the rows: '4' goes
// with Female, and '3', '5' and '6' with NotFemale.
enum class Sex { NotFemale, Female };

// One comparison: the candidates against the leavers (not female: all
// leavers less the female ones).
bool Differs(AbiturRun& run, const Comparison& c, Sex sex)
{
    const int candidates = CountCandidates(run, c.candidates);
    double leavers = 0;
    // With V5462 adding up to 50 and V5462W to 28, the not-female side expects 50 - 28 = 22
    // candidates and the female side expects 28.
    if (sex == Sex::NotFemale)
        leavers = SumLeavers(run, "V5462", c.leavers)
                  - SumLeavers(run, "V5462W", c.femaleLeavers ? c.femaleLeavers : c.leavers);
    else
        leavers = SumLeavers(run, "V5462W", c.leavers);
    // The count is widened to double, and whole numbers of this size are exact there, so a plain
    // comparison needs no tolerance.
    return candidates != leavers;
}

// Goes through all rows even after one differs, so that every deviation is marked. Returns true if
// no row differs, which includes a school whose form appears in no row.
bool RunComparisons(AbiturRun& run, const char* code, const QList<Comparison>& comparisons, Sex sex,
                    bool recordEachAtWB)
{
    run.setInfo(QString());
    // At WB a check may write one finding per differing row, so that Bildungsgang G and K are each
    // recorded after their own info text is set. Otherwise one finding stands for the whole check.
    const bool each = recordEachAtWB && IsForm(run, {"WB"});
    bool failed = false;
    for (const Comparison& c : comparisons) {
        bool here = false;
        // The second form is null in rows for a single form, so it is tested before IsForm is
        // asked.
        for (const char* f : c.forms)
            here = here || (f && IsForm(run, {f}));
        if (!here || !Differs(run, c, sex))
            continue;
        failed = true;
        run.markFound();
        // Has to come before record, so that the finding is written with this row's text already
        // in place.
        SetInfo(run, QString::fromUtf16(c.info));
        if (each)
            run.record(QLatin1String(code));
    }
    // Written once after the loop, however many rows differed; with each set, the loop has already
    // recorded them.
    if (failed && !each)
        run.record(QLatin1String(code));
    return !failed;
}

// The raw rows of the check, told apart from the check H11(AbiturRun&) by the empty parameter
// list. The GY and GE rows carry no leavers' criterion yet, so RunComparisons must be given
// H11Rows instead.
const QList<Comparison>& H11()
{
    static const QList<Comparison> rows = {
        {{"FW", "SG"},
         u"X93STAT = '1' AND (X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND zSNR = '",
         u"(V54AART = 'K' OR V54AART = '5K') AND zSNR = '",
         u"(V54AART = 'K' OR V54AART = '5K')  AND zSNR = '", u""},
        {{"GY", "GE"},
         u"X93STAT = '1' AND (X93MW = '3' or X93MW = '5' or X93MW = '6') AND X93SGL = 'G8' AND zSNR = '",
         nullptr, nullptr, u""},
        {{"GY", "GE"},
         u"X93STAT = '1' AND (X93MW = '3' or X93MW = '5' or X93MW = '6') AND X93SGL <> 'G8' AND zSNR = '",
         nullptr, nullptr, u""},
        {{"WB"},
         u"X93STAT = '1' AND (X93MW = '3' or X93MW = '5' or X93MW = '6') AND X93BKZ = 'G' AND zSNR = '",
         u"V54AART = 'K' AND V54SFZ = 'G' AND zSNR = '", nullptr, u" Bildungsgang = G"},
        {{"WB"},
         u"X93STAT = '1' AND (X93MW = '3' or X93MW = '5' or X93MW = '6') AND X93BKZ = 'K' AND zSNR = '",
         u"V54AART = 'K' AND V54SFZ = 'K' AND zSNR = '", nullptr, u" Bildungsgang = K"},
    };
    return rows;
}

// The G8 and other-track rows of GY and GE differ only in the leavers'
// track: "GY8" at GY, "Y8" at GE.
QList<Comparison> WithTracks(const QList<Comparison>& rows, const char16_t* gyG8, const char16_t* gyOther,
                             const char16_t* geG8, const char16_t* geOther)
{
    // Five base rows become seven: the FW/SG row and the two WB rows pass through unchanged, and
    // each of the two GY/GE rows is split into one row for GY and one for GE.
    QList<Comparison> out;
    for (const Comparison& c : rows) {
        if (c.leavers) {
            out.append(c);
            continue;
        }
        // The track is read from the text of the criterion. "X93SGL <> 'G8'" does not contain
        // "X93SGL = 'G8'" and so counts as the other track; writing the equals sign without its
        // spaces would turn a G8 row into an other-track row.
        const bool g8 = QString::fromUtf16(c.candidates).contains(u"X93SGL = 'G8'");
        out.append({{"GY"}, c.candidates, g8 ? gyG8 : gyOther, nullptr, c.info});
        out.append({{"GE"}, c.candidates, g8 ? geG8 : geOther, nullptr, c.info});
    }
    return out;
}

// Built on the first call and then kept for the life of the program. The rows hold bare pointers,
// which stay valid because they point to string literals.
const QList<Comparison>& H11Rows()
{
    static const QList<Comparison> rows =
        WithTracks(H11(), u"V54AART = 'K' AND Trim(V54SGL) = 'GY8' AND zSNR = '",
                   u"V54AART = 'K' AND V54SGL <> 'GY8' AND zSNR = '", u"V54AART = 'K' AND Trim(V54SGL) = 'Y8' AND zSNR = '",
                   u"V54AART = 'K' AND Trim(V54SGL) <> 'Y8' AND zSNR = '");
    return rows;
}

// Rows for the female candidates. They are run with Sex::Female, so the leavers' criterion is
// applied to V5462W alone and femaleLeavers stays unused.
const QList<Comparison>& H12Rows()
{
    static const QList<Comparison> base = {
        {{"FW", "SG"}, u"X93STAT = '1' AND X93MW = '4' AND zSNR = '",
         u"(V54AART = 'K' Or V54AART = '5K') AND zSNR = '", nullptr, u""},
        {{"GY", "GE"}, u"X93STAT = '1' AND X93MW = '4' AND X93SGL = 'G8' AND zSNR = '", nullptr, nullptr, u""},
        {{"GY", "GE"}, u"X93STAT = '1' AND X93MW = '4' AND X93SGL <> 'G8' AND zSNR = '", nullptr, nullptr, u""},
        {{"WB"}, u"X93STAT = '1' AND X93MW = '4' AND X93BKZ = 'G' AND zSNR = '",
         u"V54AART = 'K' AND V54SFZ = 'G' AND zSNR = '", nullptr, u" Bildungsgang G"},
        {{"WB"}, u"X93STAT = '1' AND X93MW = '4' AND X93BKZ = 'K' AND zSNR = '",
         u"V54AART = 'K' AND V54SFZ = 'K' AND zSNR = '", nullptr, u" Bildungsgang K"},
    };
    // Must stand after base, because the finished rows are made from it when the function is first
    // entered.
    static const QList<Comparison> rows =
        WithTracks(base, u"V54AART = 'K' AND V54SGL = 'GY8' AND zSNR = '", u"V54AART = 'K' AND V54SGL <> 'GY8' AND zSNR = '",
                   u"V54AART = 'K' AND Trim(V54SGL) = 'Y8' AND zSNR = '",
                   u"V54AART = 'K' AND Trim(V54SGL) <> 'Y8' AND zSNR = '");
    return rows;
}

// The foreign candidates' rows compare with the foreign leavers of each
// track of the upper grades.
QList<Comparison> WithForeignLeaverTracks(const QList<Comparison>& rows)
{
    return WithTracks(rows, u"V54AART = 'K' AND V54NAT <> '' AND V54SGL = 'GY8' AND zSNR = '",
                      u"V54AART = 'K' AND V54NAT <> '' AND V54SGL <> 'GY8' AND zSNR = '",
                      u"V54AART = 'K' AND V54NAT <> '' AND Trim(V54SGL) = 'Y8' AND zSNR = '",
                      u"V54AART = 'K' AND V54NAT <> '' AND Trim(V54SGL) <> 'Y8' AND zSNR = '");
}

// The rows of H11 narrowed to candidates and leavers with a nationality entry. A null X93NAT or
// V54NAT is not selected either, because a SQL comparison with null does not hold.
const QList<Comparison>& H21Rows()
{
    static const QList<Comparison> base = {
        {{"FW", "SG"},
         u"X93STAT = '1' AND (X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93NAT <> '' AND zSNR = '",
         u"(V54AART = 'K' Or V54AART = '5K') AND V54NAT <> '' AND zSNR = '", nullptr, u""},
        {{"GY", "GE"},
         u"X93STAT = '1' AND (X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93NAT <> '' AND X93SGL = 'G8' AND "
         u"zSNR = '",
         nullptr, nullptr, u""},
        {{"GY", "GE"},
         u"X93STAT = '1' AND (X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93NAT <> '' AND X93SGL <> 'G8' AND "
         u"zSNR = '",
         nullptr, nullptr, u""},
        {{"WB"},
         u"X93STAT = '1' AND (X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93NAT <> '' AND X93BKZ = 'G' AND "
         u"zSNR = '",
         u"V54AART = 'K' AND V54SFZ = 'G' AND V54NAT <> '' AND zSNR = '", nullptr, u" Bildungsgang G"},
        {{"WB"},
         u"X93STAT = '1' AND (X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93NAT <> '' And X93BKZ = 'K' AND "
         u"zSNR = '",
         u"V54AART = 'K' AND V54SFZ = 'K' AND V54NAT <> '' AND zSNR = '", nullptr, u" Bildungsgang K"},
    };
    static const QList<Comparison> rows = WithForeignLeaverTracks(base);
    return rows;
}

// The female counterpart of H21Rows. Both sides must keep their nationality condition, or foreign
// candidates would be measured against all leavers.
const QList<Comparison>& H22Rows()
{
    static const QList<Comparison> base = {
        {{"FW", "SG"}, u"X93STAT = '1' AND X93MW = '4' AND X93NAT <> '' AND zSNR = '",
         u"(V54AART = 'K' Or V54AART = '5K')  AND V54NAT <> '' AND zSNR = '", nullptr, u""},
        {{"GY", "GE"}, u"X93STAT = '1' AND X93MW = '4' AND X93NAT <> '' AND X93SGL = 'G8' AND zSNR = '", nullptr,
         nullptr, u""},
        {{"GY", "GE"}, u"X93STAT = '1' AND X93MW = '4' AND X93NAT <> '' AND X93SGL <> 'G8' AND zSNR = '", nullptr,
         nullptr, u""},
        {{"WB"}, u"X93STAT = '1' AND X93MW = '4' AND X93NAT <> '' AND X93BKZ = 'G' AND zSNR = '",
         u"V54AART = 'K' AND V54NAT <> '' AND V54SFZ = 'G' AND zSNR = '", nullptr, u" Bildungsgang = G"},
        {{"WB"}, u"X93STAT = '1' AND X93MW = '4' AND X93BKZ = 'K' AND X93NAT <> '' AND zSNR = '",
         u"V54AART = 'K' AND V54NAT <> '' AND V54SFZ = 'K' AND zSNR = '", nullptr, u" Bildungsgang = K"},
    };
    static const QList<Comparison> rows = WithForeignLeaverTracks(base);
    return rows;
}

// --- J11 to J42: the final grade's class data against candidates ------------------

enum class ClassRows { NotPromoted, VoluntaryRepeaters };

// The sum of a Satz82 column over the classes of the final grade that match
// the condition, every class counted (the grouped rows added up).
double ClassSum(AbiturRun& run, const char* column, const QString& condition)
{
    // Only the school number is bound; column and condition become part of the statement text and
    // therefore have to be constants of this program. The condition must also link Satz81 to
    // Satz82, or every class would be paired with every Satz82 row.
    platform::db::Database* db = Survey(run);
    // Thrown rather than answered with 0, because a sum of 0 would let RunJ pass the check without
    // having looked at the data.
    if (!db)
        throw CheckError("KVQPC.MDB ist nicht geöffnet.");
    // Each table has its own school filter, hence the two placeholders. GROUP BY follows the
    // condition directly, so the condition must end in a space.
    const QString statement = u"SELECT SUM(Satz82." + QLatin1String(column)
                              + u") AS summe, Satz81.K81KLAK, Satz81.K81TK, Satz82.K82KLAKX, Satz82.K82KART "
                                u"FROM Satz81, Satz82 WHERE Satz81.zSNR = ? AND Satz82.zSNR = ? AND "
                              + condition
                              + u"GROUP BY Satz81.K81KLAK, Satz81.K81TK, Satz82.K82KLAKX, Satz82.K82KART;";
    auto rs = db->openRecordset(statement, {SchoolNumber(run), SchoolNumber(run)});
    if (!rs.ok())
        throw CheckError(rs.error().description.toStdString());
    // Groups with sums of 3, 0 and 2 give 5. No matching class gives no row and leaves 0, and a
    // null sum also adds 0.
    double total = 0;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        total += r.value(0).toDouble();
    }); !walked.ok())
        throw CheckError(walked.error().description.toStdString());
    return total;
}

// Returns the conditions whose sums RunJ adds together. They must not overlap, or a class would be
// counted twice.
QStringList ClassConditions(AbiturRun& run, ClassRows rows)
{
    // Tested before the school form, so WB uses this same condition for its voluntary repeaters.
    if (rows == ClassRows::VoluntaryRepeaters)
        return {QStringLiteral("(K81JG = 'Q2' Or K81JG = '13') AND (Satz81.K81KLAK & Satz81.K81TK) = Satz82.K82KLAKX "
                               "AND Satz82.K82KART = '03' ")};
    // Two disjoint conditions, one for K81P = 'G' and one for 'K'; their sums together make up the
    // value for WB.
    if (IsForm(run, {"WB"}))
        return {QStringLiteral("K81JG = '06' AND K81P = 'G' AND (Satz81.K81KLAK & Satz81.K81TK) = Satz82.K82KLAKX "
                               "AND Satz82.K82KART = 'W' "),
                QStringLiteral("K81JG = '06' AND K81P = 'K' AND (Satz81.K81KLAK & Satz81.K81TK) = Satz82.K82KLAKX "
                               "AND Satz82.K82KART = 'W' ")};
    return {QStringLiteral("(K81JG = 'Q2') AND (Satz81.K81KLAK & Satz81.K81TK) = Satz82.K82KLAKX AND "
                           "Satz82.K82KART = '00' ")};
}

// One J check as data. The sums come from total and female, and the criteria say which Satz93 rows
// would account for them.
struct JCheck {
    const char* code;
    ClassRows rows;
    const char* total;   // the class-data value: total, less female when set
    const char* female;
    const char16_t* candidates;
    const char16_t* candidatesWB;  // null: as candidates
};

// Reports only the case where the class data show pupils and no candidate at all matches. The two
// numbers are not compared any further.
bool RunJ(AbiturRun& run, const JCheck& j)
{
    run.setInfo(QString());
    double value = 0;
    for (const QString& condition : ClassConditions(run, j.rows)) {
        value += ClassSum(run, j.total, condition);
        if (j.female)
            value -= ClassSum(run, j.female, condition);
    }
    const int candidates =
        CountCandidates(run, IsForm(run, {"WB"}) && j.candidatesWB ? j.candidatesWB : j.candidates);
    // K82S of 7 less K82SW of 3 gives 4, which is a finding if no candidate matches; a single
    // matching candidate is enough to pass. A value of 0 or below passes as well.
    if (value > 0 && candidates == 0) {
        run.markFound();
        run.record(QLatin1String(j.code));
        return false;
    }
    return true;
}

// The NotPromoted checks accept X93STAT '4' in addition to '2' and '3' at WB, which is why they
// carry a second criterion. J11 and J21 subtract the female column, while J12 and J22 read it
// directly.
const JCheck kJ11 = {"J11", ClassRows::NotPromoted, "K82S", "K82SW",
                     u"(X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND (X93STAT = '2' OR X93STAT = '3') AND zSNR = '",
                     u"(X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND (X93STAT = '2' OR X93STAT = '3' OR X93STAT = "
                     u"'4') AND zSNR = '"};
const JCheck kJ12 = {"J12", ClassRows::NotPromoted, "K82SW", nullptr,
                     u"X93MW = '4' AND (X93STAT = '2' OR X93STAT = '3') AND zSNR = '",
                     u"X93MW = '4' AND (X93STAT = '2' OR X93STAT = '3' OR X93STAT = '4') AND zSNR = '"};
const JCheck kJ21 = {"J21", ClassRows::NotPromoted, "K82AL", "K82ALW",
                     u"(X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND (X93STAT = '2' OR X93STAT = '3') AND X93NAT "
                     u"<> '' AND zSNR = '",
                     u"(X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND (X93STAT = '2' OR X93STAT = '3' OR X93STAT = "
                     u"'4') AND X93NAT <> '' AND zSNR = '"};
const JCheck kJ22 = {"J22", ClassRows::NotPromoted, "K82ALW", nullptr,
                     u"X93MW = '4' AND (X93STAT = '2' OR X93STAT = '3') AND X93NAT <> '' AND zSNR = '",
                     u"X93MW = '4' AND (X93STAT = '2' OR X93STAT = '3' OR X93STAT = '4') AND X93NAT <> '' AND zSNR = '"};
// The VoluntaryRepeaters checks look for X93STAT '4' at every form, so candidatesWB stays null and
// RunJ falls back to candidates.
const JCheck kJ31 = {"J31", ClassRows::VoluntaryRepeaters, "K82S", "K82SW",
                     u"(X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93STAT = '4' AND zSNR = '", nullptr};
const JCheck kJ32 = {"J32", ClassRows::VoluntaryRepeaters, "K82SW", nullptr,
                     u"X93MW = '4' AND X93STAT = '4' AND zSNR = '", nullptr};
const JCheck kJ41 = {"J41", ClassRows::VoluntaryRepeaters, "K82AL", "K82ALW",
                     u"(X93MW = '3' OR X93MW = '5' OR X93MW = '6') AND X93STAT = '4' AND X93NAT <> '' AND zSNR = '",
                     nullptr};
const JCheck kJ42 = {"J42", ClassRows::VoluntaryRepeaters, "K82ALW", nullptr,
                     u"X93MW = '4' AND X93STAT = '4' AND X93NAT <> '' AND zSNR = '", nullptr};

}  // namespace

// One candidate with "SP" in X93F4 is enough to pass. If SportInAbitur gives 1 and no candidate is
// loaded, the loop finds none and the finding is recorded.
bool F16(AbiturRun& run)
{
    if (SportInAbitur(run) != 1)
        return true;
    // Only the loaded candidates count (the school's active rows).
    for (const Candidate& c : run.records())
        if (c.X93F4 == u"SP")
            return true;
    run.markFound();
    run.record(QStringLiteral("F16"));
    return false;
}

// Reports a school whose grades are all whole numbers. Grades 2.0 and 3.0 give a finding; a single
// 2.3 among them makes the check pass.
bool G03(AbiturRun& run)
{
    run.setInfo(QString());
    platform::db::Database* db = Survey(run);
    if (!db)
        throw CheckError("KVQPC.MDB ist nicht geöffnet.");
    auto rs = db->openRecordset(QStringLiteral("SELECT X93NOTE FROM Satz93 WHERE zSNR = ?;"), {SchoolNumber(run)});
    if (!rs.ok())
        throw CheckError(rs.error().description.toStdString());
    platform::db::Recordset& r = *rs.value();
    // No candidates means no grades to judge; without this exit an empty form would be reported as
    // having only whole grades.
    if (r.eof())
        return true;
    bool notWhole = false;
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
            const QVariant v = r.value(0);
            // A missing grade says nothing either way, so the walk goes on to the next row.
            if (v.isNull())
                return true;
            // Narrowing to float drops tiny remainders: 2.00000001 becomes 2 and counts as whole.
            const double grade = static_cast<float>(AsGermanNumber(v.toString()));
            notWhole = grade != std::trunc(grade);
            // False ends the walk at the first grade with a fraction; going on would let a later
            // whole grade overwrite notWhole.
            return !notWhole;
        });
        !walked.ok())
        throw CheckError(walked.error().description.toStdString());
    if (notWhole)
        return true;
    run.markFound();
    run.record(QStringLiteral("G03"));
    return false;
}

// Without a record per row, a WB school gets one H11 finding even if both Bildungsgang rows
// differ.
bool H11(AbiturRun& run)
{
    return RunComparisons(run, "H11", H11Rows(), Sex::NotFemale, false);
}

bool H12(AbiturRun& run)
{
    return RunComparisons(run, "H12", H12Rows(), Sex::Female, false);
}

// The last argument makes WB record G and K separately, unlike H11 and H12.
bool H21(AbiturRun& run)
{
    return RunComparisons(run, "H21", H21Rows(), Sex::NotFemale, true);
}

bool H22(AbiturRun& run)
{
    return RunComparisons(run, "H22", H22Rows(), Sex::Female, true);
}

// Asks whether a school that should have candidates has entered none. The form decides where the
// expectation comes from, and a form in none of the branches keeps 0 and passes.
bool H33(AbiturRun& run)
{
    run.setInfo(QString());
    int expected = 0;
    if (IsForm(run, {"GY", "GE", "SG", "FW"}))
        expected = run.extra().domain.count(run.app, Survey(run), QStringLiteral("Satz51"),
                                            Bound(u"(V51JG = '13' OR V51JG = 'Q2') AND zSNR = '"), {SchoolNumber(run)});
    else if (IsForm(run, {"WB"}))
        expected = run.extra().domain.count(run.app, Survey(run), QStringLiteral("Satz51"),
                                            Bound(u"V51JG = '06' AND zSNR = '"), {SchoolNumber(run)});
    else if (IsForm(run, {"BK", "SB"}))
        expected = run.extra().domain.count(
            run.app, Survey(run), QStringLiteral("Satz54"),
            Bound(u"(V54AART = '0K' OR V54AART = '4K' OR V54AART = '5K' OR V54AART = '8Q' OR V54AART = '8K') AND "
                  u"zSNR = '"),
            {SchoolNumber(run)});
    if (expected == 0)
        return true;
    // The bare school criterion counts every candidate whatever the status. With 40 expected, one
    // candidate passes; only a count of 0 is reported.
    if (CountCandidates(run, u"zSNR = '") != 0)
        return true;
    run.record(QStringLiteral("H33"));
    return false;
}

bool J11(AbiturRun& run)
{
    return RunJ(run, kJ11);
}
bool J12(AbiturRun& run)
{
    return RunJ(run, kJ12);
}
bool J21(AbiturRun& run)
{
    return RunJ(run, kJ21);
}
bool J22(AbiturRun& run)
{
    return RunJ(run, kJ22);
}
bool J31(AbiturRun& run)
{
    return RunJ(run, kJ31);
}
bool J32(AbiturRun& run)
{
    return RunJ(run, kJ32);
}
bool J41(AbiturRun& run)
{
    return RunJ(run, kJ41);
}
bool J42(AbiturRun& run)
{
    return RunJ(run, kJ42);
}

}  // namespace surveys::abitur::checks
