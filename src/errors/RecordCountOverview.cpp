/*
 * Fills the record-count table of one school by running counts, sums and look-ups through the
 * domain functions. ComputeMainRecordCountOverview drives the work: it creates one
 * RecordCountQueries object, lets it fill the row cells, then sets the totals and finally the
 * hints. The functions in criteria return SQL pieces that begin with AND, because they are
 * appended to the school criterion the query object holds. All queries share App's
 * CurrentDomainDbPath, which selects the database, so the query methods set it before a query, and
 * those that leave the survey database switch back afterwards. Hints come late because they build
 * on each other and a later one may replace an earlier one.
 */
#include "errors/RecordCountOverview.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/TextHelpers.h"
#include "core/database/DomainFunctions.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "surveys/kld/ClassNumbering.h"

namespace errors {

namespace criteria {

// The suffix becomes part of the column name: "S2" tests geprüftS2. A Null check date makes the
// comparison Null, so such a row is not counted as checked.
QString Checked(const QString& suffix, const QString& notChecked)
{
    return u" AND geprüft" + suffix + u" > " + notChecked;
}

// The suffix goes on all three columns, so a sheet is judged by its own check date and its own
// error counts. The date test is the one in Checked, which keeps the error-free rows a subset of
// the checked ones.
QString ErrorFree(const QString& suffix, const QString& notChecked)
{
    return u" AND (Not IsNull(geprüft" + suffix + u") AND geprüft" + suffix + u" > " + notChecked + u") AND HFehler"
           + suffix + u" = 0 AND MFehler" + suffix + u" = 0";
}

QString ErrorFreeFlat(const QString& notChecked)
{
    return u" AND Not IsNull(geprüft) AND geprüft > " + notChecked + u" AND HFehler = 0 AND MFehler = 0";
}

// The IsNull alternatives are needed because a comparison with Null gives Null, and Not Null is
// still Null, which would drop the row. With B02VOR = 1, B02DAT before B02VORDAT and B02ART '5'
// the row is left out; with B02ART '4', or with B02VORDAT Null, it stays.
QString Addresses()
{
    return QStringLiteral(" And (Not(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = '5' Or B02ART = '6' Or "
                          "B02ART = '7')) Or IsNull(B02VOR) Or IsNull(B02DAT) Or IsNull(B02VORDAT) Or "
                          "IsNull(B02ART))");
}

// A row counts as soon as one of the listed fields is above 0; a row holding just zeros and Nulls
// does not. The outer brackets matter: AND binds tighter than OR, so without them rows of other
// schools would be counted too.
QString SchoolDataPart1()
{
    return QStringLiteral(" AND (S4222 > 0 OR S4223 > 0 OR S4224 > 0 OR S4225 > 0 OR S4226 > 0 OR S4227 > 0 OR "
                          "S4228 > 0 OR S4229 > 0 OR S4231 > 0 OR S4235 > 0 OR S4236 > 0 OR S4237 > 0 OR S4238 > 0 "
                          "OR S42KLDZ > 0)");
}

// The counterpart for Satz43. Callers add its count to that of SchoolDataPart1, so both pieces
// must be kept in step with the one row they feed.
QString SchoolDataPart2()
{
    return QStringLiteral(" AND (S4341 > 0 OR S4341W > 0 OR S4341A > 0 OR S4341AW > 0)");
}

// Null needs its own alternative, since Null <> 'Z01' is Null and would exclude a class that has
// no entry in K81SGL.
QString ClassSheets()
{
    return QStringLiteral(" And (K81SGL <> 'Z01' or isnull(K81SGL) or K81SGL = '')");
}

}  // namespace criteria

namespace {

// The order must be that of OverviewRow, because captions are assigned by index and row() turns
// the enum value into the same index. A new row needs a new enum value, a new entry here and a
// higher kOverviewRows.
const char16_t* const kCaptions[kOverviewRows] = {
    u"Adressen Ihrer Schule",
    u"Lehrerdaten LID 123",
    u"Unterrichtsverteilung UVD 223",
    u"Klassendaten KLD 323",
    u"Grunddaten SCD 011",
    u"Abgänge SCD 012",
    u"Abiturprüfungsergebnisse",
    u"Internatsplätze",
    u"Zuwanderungsgeschichte",
    u"Ausbildungsort/Ausbild. der Berufsschüler",
    u"Wohnorte",
    u"Altersstruktur",
    u"Deutschfördergruppen",
};

}  // namespace

// Starting every total at "0" gives a readable value to the positions that no query fills, such as
// 3 to 5, and to those whose step is skipped.
RecordCountTable::RecordCountTable()
{
    for (int i = 0; i < kOverviewRows; ++i)
        rows[i].caption = QString::fromUtf16(kCaptions[i]);
    totals.fill(QStringLiteral("0"));
}

// Changes the captions only; the totals themselves are not converted between hours and minutes.
void RecordCountTable::setTimeCaptions(bool minutes)
{
    teachingTimeCaption = minutes ? QStringLiteral("Minuten Unterricht") : QStringLiteral("Stunden Unterricht");
    nonTeachingTimeCaption = minutes ? QStringLiteral("Nicht unterrichtliche Tätigkeiten (Min.)")
                                     : QStringLiteral("Nicht unterrichtliche Tätigkeiten (Std.)");
}

// Null gives an empty text rather than "0", so the caller can decide what to show for a sum
// without rows. Text that is not a number is passed through unchanged.
QString OverviewNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const auto n = platform::db::toNumber(value);
    if (!n)
        return value.toString();
    // A value equal to its whole part is printed without decimals, so 12.0 becomes "12" while 12.5
    // goes on to the next step and becomes "12,5".
    if (*n == static_cast<double>(static_cast<qlonglong>(*n)))
        return QString::number(static_cast<qlonglong>(*n));
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is shown as "0,3".
    return QString::number(*n, 'g', 15).replace(u'.', u',');
}

// The school criterion and its bound values are taken once here, so an object keeps asking for the
// school that was current when it was created. The App is held by reference and must outlive the
// object.
RecordCountQueries::RecordCountQueries(core::App& app, QString notChecked)
    : m_app(app),
      m_school(core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"))),
      m_notChecked(std::move(notChecked))
{
}

// Leaves the survey database selected for whatever domain call follows, whichever query ran last.
RecordCountQueries::~RecordCountQueries()
{
    m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
}

// The text in rest is appended directly to the school criterion, so it must be empty or start with
// " AND".
int RecordCountQueries::count(const QString& table, const QString& rest)
{
    return countIn(m_app.paths.SurveyDbPath, table, rest);
}

int RecordCountQueries::findings(const QString& rest, const QVariantList& values)
{
    return countIn(m_app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), rest, values);
}

// Returns the raw value, so that Null stays distinguishable: OverviewNumber turns it into an empty
// text, wholeSum into 0.
QVariant RecordCountQueries::sum(const QString& column, const QString& table, const QString& rest)
{
    m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
    return core::DSum(m_app, column, table, m_school.criteria + rest, m_school.values);
}

// The directory names its school column differently, so the stored criterion cannot be used and a
// separate one is built. The survey database is selected again before returning.
QString RecordCountQueries::directory(const QString& column)
{
    m_app.db.CurrentDomainDbPath = m_app.paths.SchoolDirectoryDbPath;
    const core::BoundCriteria school = core::CurrentSchoolCriteria(m_app, QStringLiteral("Schulnr"));
    const QVariant v = core::DLookup(m_app, column, QStringLiteral("DBS"), school.criteria, school.values);
    m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
    return v.isNull() ? QString() : v.toString();
}

QString RecordCountQueries::lookup(const QString& column, const QString& table)
{
    m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
    const QVariant v = core::DLookup(m_app, column, table, m_school.criteria, m_school.values);
    return v.isNull() ? QString() : v.toString();
}

// Fills cells 1 and 2 and leaves cell 0, the record count, to the caller. The filter should be the
// one used for cell 0, otherwise more rows could be checked than exist. With 20 checked rows, 3 of
// them with errors, the cells become "20" and "17".
void RecordCountQueries::checkedCells(OverviewLine& line, const QString& table, const QString& filter,
                                      const QString& suffix, const QString& wholeSheetId)
{
    const int checked = count(table, filter + criteria::Checked(suffix, m_notChecked));
    line.cells[1] = QString::number(checked);
    // Set before the early returns, so that a row with nothing checked or with a blocking finding
    // shows "0". A failed count of -1 also stops below, leaving "-1" and "0".
    line.cells[2] = QStringLiteral("0");
    if (checked <= 0)
        return;
    // One finding under this Id concerns the sheet as a whole, so no single class may then be
    // reported as error-free.
    if (!wholeSheetId.isEmpty() && findings(QStringLiteral(" And Id = ?"), {wholeSheetId}) > 0)
        return;
    line.cells[2] = QString::number(count(table, filter + criteria::ErrorFree(suffix, m_notChecked)));
}

// The ClassSheets filter goes into both the record count and the checks, so the three cells refer
// to the same classes. A hidden row is left without running a query.
void RecordCountQueries::classSheet(OverviewLine& line, bool shown, const QString& suffix,
                                    const QString& wholeSheetId)
{
    line.visible = shown;
    if (!shown)
        return;
    line.cells[0] = QString::number(count(QStringLiteral("Satz81"), criteria::ClassSheets()));
    checkedCells(line, QStringLiteral("Satz81"), criteria::ClassSheets(), suffix, wholeSheetId);
}

// The school kinds are tested in order and the first match decides alone; the form codes matter
// only for the remaining schools. A school without a directory row gets an empty text, which
// differs from "R" and "S", so that test does not hide the row. The form is trimmed before it is
// compared, the directory code is taken as it is.
bool RecordCountQueries::examinationRowShown(const QString& schoolForm, const QString& directoryForm)
{
    const core::SchoolContext& s = m_app.school;
    const QString form = schoolForm.trimmed();
    if (s.IsAdultEducationCollege)
        return directory(QStringLiteral("Schulart")) != u"R"
               && !core::IsCollegeWithOwnRules(s.CurrentSchoolNumber);
    if (s.IsWaldorfSchool)
        return directory(QStringLiteral("Schulart")) != u"S";
    return form == u"GE" || form == u"GY" || form == u"BK" || form == u"GM" || directoryForm == u"87"
           || directoryForm == u"88";
}

// Classes are counted here without the ClassSheets filter, so this number can be higher than the
// one on the supplementary sheets, which leave out Z01.
void RecordCountQueries::mainFormCounts(RecordCountTable& o)
{
    using namespace criteria;
    o.row(OverviewRow::Addresses).cells[0] = QString::number(count(QStringLiteral("Satz02"), Addresses()));
    o.row(OverviewRow::Teachers).cells[0] = QString::number(count(QStringLiteral("Satz61")));
    o.row(OverviewRow::Teaching).cells[0] = QString::number(count(QStringLiteral("Satz71")));
    o.row(OverviewRow::Classes).cells[0] = QString::number(count(QStringLiteral("Satz81")));
}

// Uses the same tables and filters as mainFormCounts; change both together. The two sheets at the
// end also set their own record counts, because classSheet fills the whole row.
void RecordCountQueries::mainFormChecks(RecordCountTable& o)
{
    using namespace criteria;
    checkedCells(o.row(OverviewRow::Addresses), QStringLiteral("Satz02"), Addresses());
    checkedCells(o.row(OverviewRow::Teachers), QStringLiteral("Satz61"), {});
    checkedCells(o.row(OverviewRow::Teaching), QStringLiteral("Satz71"), {});
    checkedCells(o.row(OverviewRow::Classes), QStringLiteral("Satz81"), {});

    classSheet(o.row(OverviewRow::Residence), m_app.options.ResidenceSheetOption, QStringLiteral("S"),
               QStringLiteral("SOND-Gesamtfehler"));
    classSheet(o.row(OverviewRow::AgeStructure), m_app.options.AgeStructureOption, QStringLiteral("S2"),
               QStringLiteral("ALTER-Gesamtfehler"));
}

// The positions in totals are fixed by meaning, not by the order of the queries, which is why 8,
// 7, 6 and 9 follow one another. A sum without rows leaves an empty text that the caller has to
// replace.
void RecordCountQueries::teacherAndClassTotals(RecordCountTable& o)
{
    o.totals[0] = QString::number(count(QStringLiteral("Satz61")));
    o.totals[1] = OverviewNumber(core::RoundHalfUp(sum(QStringLiteral("L61EUNT"), QStringLiteral("Satz61")), 2));
    o.totals[2] = OverviewNumber(sum(QStringLiteral("L65ES"), QStringLiteral("Satz65")));
    o.totals[8] = OverviewNumber(sum(QStringLiteral("K81S"), QStringLiteral("Satz81")));
    o.totals[7] = OverviewNumber(sum(QStringLiteral("K81SW"), QStringLiteral("Satz81")));
    o.totals[6] = OverviewNumber(sum(QStringLiteral("K81AL"), QStringLiteral("Satz81")));
    o.totals[9] = OverviewNumber(sum(QStringLiteral("K81ALW"), QStringLiteral("Satz81")));
}

int RecordCountQueries::countIn(const QString& path, const QString& table, const QString& rest,
                                const QVariantList& values)
{
    m_app.db.CurrentDomainDbPath = path;
    // Placeholders are bound in the order they occur in the text, so the school's values must come
    // before those belonging to rest.
    const int n = core::DCount(m_app, QStringLiteral("*"), table, m_school.criteria + rest, m_school.values + values);
    m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
    return n;
}

namespace {

// A sum as a whole number; no row and Null give 0.
qlonglong wholeSum(const QVariant& v)
{
    // Rounding to whole numbers lets callers compare two sums exactly, without tiny differences
    // from floating-point storage.
    const auto n = platform::db::toNumber(v);
    return n ? qRound64(*n) : 0;
}

// The three count cells of a small form whose error-free count does not
// wait for a checked row.
void smallFormCells(RecordCountQueries& q, OverviewLine& line, const QString& table)
{
    // Cell 0 is set by the caller, since each small form shows something different there.
    line.cells[1] = QString::number(q.count(table, criteria::Checked({}, q.notChecked())));
    line.cells[2] = QString::number(q.count(table, criteria::ErrorFreeFlat(q.notChecked())));
}

// Works in three independent parts: the class-data hint, the migration hint and the support-group
// hint. The class-data hint is built in two passes, and the second may only widen what the first
// one set.
void fillHints(core::App& app, RecordCountQueries& q, MainRecordCountOverview& o)
{
    const core::SchoolContext& s = app.school;
    const int survey = app.SurveyNumber;
    // Survey 3 asks every school but vocational colleges; surveys 1, 2 and 4 ask them as well. A
    // closing school gets none of these hints.
    const bool asked = (survey == 1 || survey == 2 || survey == 4 || (survey == 3 && !s.IsVocationalCollege))
                       && !s.SchoolIsClosing;
    if (!asked)
        return;

    // These texts also serve as state: the second pass compares the hint with kCareHint to see
    // what was already found.
    const QString kClassHint = QStringLiteral("Bitte die Schülersummen in KLD323 prüfen");
    const QString kCareHint = QStringLiteral("Bitte die Betreuung in KLD323 prüfen");
    const QString kBothHint = QStringLiteral("Bitte die Schülersummen und Betreuung in KLD323 prüfen");

    // Class-data totals found inconsistent by the last check.
    const int pupils = q.findings(QStringLiteral(
        " AND Id = 'KLD-Gesamtfehler' AND Left$(Symbol ,1) = '9' AND (art = '1' OR art = '2')"));
    const int care = q.findings(QStringLiteral(" AND Id = 'KLD-Gesamtfehler' AND Left$(Symbol ,3) = 'XC1'"));
    if (pupils >= 1 && care >= 1)
        o.classDataHint = kBothHint;
    else if (pupils >= 1)
        o.classDataHint = kClassHint;
    else if (care >= 1)
        o.classDataHint = kCareHint;

    // Classes without their totals record, or a totals record left empty.
    const int classes = q.count(QStringLiteral("Satz81"));
    const int totalsRecords = q.count(QStringLiteral("Satz84"));
    const int emptyTotals = q.count(QStringLiteral("Satz84"), QStringLiteral(" AND IsNull(K84S)"));
    // A missing or empty totals record is a matter of pupil sums, so it adds that part to the
    // hint. If only a care finding was set before, the text becomes the combined one; a hint that
    // already names the pupil sums stays as it is.
    if ((classes >= 1 && totalsRecords == 0) || emptyTotals == 1) {
        if (o.classDataHint.isEmpty())
            o.classDataHint = kClassHint;
        else if (o.classDataHint == kCareHint)
            o.classDataHint = kBothHint;
    }

    // Migration history against the classes' totals record.
    if (!s.IsAdultEducationCollege && !s.IsWaldorfSchool && app.options.MigrationSheetOption && classes >= 1) {
        const qlonglong history = wholeSum(q.sum(QStringLiteral("X98PER"), QStringLiteral("Satz98")));
        const qlonglong totals = wholeSum(q.sum(QStringLiteral("K84ZUW"), QStringLiteral("Satz84")));
        const QString answered = q.lookup(QStringLiteral("K84ZUW_JN"), QStringLiteral("Satz84"));
        // Equal sums are not enough, the question in K84ZUW_JN must be answered with yes too. Sums
        // of 40 and 38 give the hint whatever the answer; 40 and 40 give it only without a yes.
        if (history != totals || !platform::db::toBool(answered))
            o.otherHint = QStringLiteral("Bitte die Schülersummen in Zuwanderungsgeschichte prüfen");
    }

    if (q.findings(QStringLiteral(" And Id = 'Fördergruppen' And (Art = '1' OR Art = '2')")) > 0)
        o.supportHint = QStringLiteral("Bitte die Schülerzahlen in Deutschfördergruppen prüfen");
}

}  // namespace

MainRecordCountOverview ComputeMainRecordCountOverview(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const QString form = s.SchoolForm.trimmed();
    // The not-checked date comes from the startup settings here, not from the default kNotChecked,
    // and every later check criterion must use this same value through notChecked().
    RecordCountQueries q(app, app.startup.MinBirthDateSql);
    MainRecordCountOverview o;
    const auto row = [&o](OverviewRow r) -> OverviewLine& { return o.row(r); };
    const auto number = [](int n) { return QString::number(n); };
    const QString notChecked = q.notChecked();
    using namespace criteria;

    const QString directoryForm = q.directory(QStringLiteral("SF"));
    const auto classTotals = surveys::kld::ComputeClassTotals(app);

    // Outside the main survey only the class data are asked for.
    if (app.SurveyNumber != 4) {
        // All rows are greyed first and three are then enabled again. This affects only the
        // headings; the counts below are still computed for every row.
        for (OverviewLine& line : o.rows)
            line.enabled = false;
        row(OverviewRow::Classes).enabled = true;
        for (OverviewRow r : {OverviewRow::Residence, OverviewRow::AgeStructure})
            row(r).enabled = true;
    }
    row(OverviewRow::Boarding).cells[2].clear();

    // Record counts.
    q.mainFormCounts(o);
    OverviewLine& schoolData = row(OverviewRow::SchoolData);
    schoolData.visible = !s.IsAdultEducationCollege;
    // The row covers two tables, so a school with one qualifying row in each shows 2.
    schoolData.cells[0] = number(q.count(QStringLiteral("Satz42"), SchoolDataPart1())
                                 + q.count(QStringLiteral("Satz43"), SchoolDataPart2()));
    OverviewLine& leavers = row(OverviewRow::Leavers);
    leavers.visible = form != u"G";
    leavers.cells[0] = number(q.count(QStringLiteral("Satz51")));
    OverviewLine& examination = row(OverviewRow::Examination);
    examination.cells[0] = number(q.count(QStringLiteral("Satz93")));

    q.mainFormChecks(o);

    {
        // checkedCells handles a single table, so its rule is repeated here for the sum of two:
        // the error-free count is asked for only if something was checked.
        const int checked = q.count(QStringLiteral("Satz42"), SchoolDataPart1() + Checked({}, notChecked))
                            + q.count(QStringLiteral("Satz43"), SchoolDataPart2() + Checked({}, notChecked));
        schoolData.cells[1] = number(checked);
        if (checked > 0)
            schoolData.cells[2] =
                number(q.count(QStringLiteral("Satz42"), SchoolDataPart1() + ErrorFree({}, notChecked))
                       + q.count(QStringLiteral("Satz43"), SchoolDataPart2() + ErrorFree({}, notChecked)));
    }
    q.checkedCells(leavers, QStringLiteral("Satz51"), {});

    // The examination row's check cells only where such results are due.
    const bool examinationDue = s.IsWaldorfSchool || s.IsAdultEducationCollege || form == u"GE" || form == u"GY"
                                || form == u"GM" || form == u"SG" || form == u"BK" || directoryForm == u"88";
    // This condition is not the one in examinationRowShown: form SG appears only here, directory
    // code 87 only there. Where it does not hold, the check cells keep their initial "0".
    if (examinationDue)
        q.checkedCells(examination, QStringLiteral("Satz93"), {});

    // Migration history.
    OverviewLine& migration = row(OverviewRow::Migration);
    migration.visible = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && app.options.MigrationSheetOption;
    if (!migration.visible) {
        migration.cells[0].clear();
    } else if (const int m = q.count(QStringLiteral("Satz98")); m == 0) {
        // No records at all is shown as text instead of three zeros. A failed count of -1 is not 0
        // and takes the branch below.
        migration.cells = {QStringLiteral("keine Angaben"), QStringLiteral(" - "), QStringLiteral(" - ")};
    } else {
        migration.cells[0] = number(m);
        smallFormCells(q, migration, QStringLiteral("Satz98"));
    }

    // Boarding places.
    OverviewLine& boarding = row(OverviewRow::Boarding);
    if (const QString x = q.lookup(QStringLiteral("X97INT"), QStringLiteral("Satz97")); !x.trimmed().isEmpty()) {
        const QString code = x.trimmed();
        // Only the codes 0 to 3 have a meaning here; any other entry is shown as not stated, but
        // its check cells are still counted.
        boarding.cells[0] = code == u"0"                                  ? QStringLiteral("kein Internat")
                            : (code == u"1" || code == u"2" || code == u"3") ? QStringLiteral("Internat")
                                                                             : QStringLiteral("keine Angabe");
        smallFormCells(q, boarding, QStringLiteral("Satz97"));
    } else {
        boarding.cells = {QStringLiteral("keine Angabe"), QStringLiteral(" - "), QStringLiteral(" - ")};
    }

    // German support groups.
    OverviewLine& support = row(OverviewRow::GermanSupport);
    support.visible = !s.IsAdultEducationCollege;
    if (!s.SchoolIsClosing && maintenance::HasGermanSupportGroupData(app)) {
        // A fixed text, not a count: the row only says that support-group data exist.
        support.cells[0] = QStringLiteral("           1");
        smallFormCells(q, support, QStringLiteral("Satz90"));
    } else {
        support.cells = {QStringLiteral("keine Angabe"), QStringLiteral(" - "), QStringLiteral(" - ")};
    }

    // The third supplementary sheet depends on the kind of school rather than on an option, and is
    // therefore not part of mainFormChecks.
    q.classSheet(row(OverviewRow::Training), s.IsVocationalCollege, QStringLiteral("S3"),
                 QStringLiteral("AUSB-Gesamtfehler"));

    // Totals.
    q.teacherAndClassTotals(o);
    // These are the totals taken from sums, which are empty when there is nothing to add. Position
    // 0 comes from a count and always holds digits.
    for (int i : {1, 2, 6, 7, 8, 9})
        if (o.totals[i].isEmpty())
            o.totals[i] = QStringLiteral("0");
    o.showInclusion = s.IsGeneralSchool || s.IsWaldorfSchool;
    // If the class totals could not be computed, the caption still appears and the value stays at
    // "0".
    if (o.showInclusion && classTotals.ok())
        o.totals[10] = number(classTotals.value().sums[surveys::kld::ClassTotals::kPupilsWithSupportFocus]);
    o.showCare = s.IsGeneralSchool || s.IsSpecialNeedsSchool || s.IsWaldorfSchool;
    if (o.showCare) {
        // Adds two sources: participants in Satz87 whose K87OF is not '0', and pupils of classes
        // in Satz81 with K81OF '4'. Sums of 30 and 12 show "42"; a source without rows adds 0.
        const qlonglong care =
            wholeSum(q.sum(QStringLiteral("K87BS"), QStringLiteral("Satz87"), QStringLiteral(" And Not K87OF = '0'")))
            + wholeSum(q.sum(QStringLiteral("K81S"), QStringLiteral("Satz81"), QStringLiteral(" And K81OF = '4'")));
        o.totals[11] = QString::number(care);
    }

    fillHints(app, q, o);

    o.setTimeCaptions(q.lookup(QStringLiteral("B01MODEL"), QStringLiteral("Satz01")) == u"01");

    // The examination row and its hint, decided after the other hints.
    examination.visible = q.examinationRowShown(s.SchoolForm, directoryForm);
    // Must run after fillHints, because both write otherHint and the examination text is meant to
    // replace a migration hint. The findings are queried only if the row is visible.
    if (examination.visible
        && q.findings(QStringLiteral(" And Id = 'Abi gesamt' AND (art = '1' OR art = '2')")) > 0)
        o.otherHint = QStringLiteral("Bitte die Schülersummen in den Abiturprüfungsergebnissen prüfen");
    return o;
}

}  // namespace errors
