/*
 * Builds the teacher reports of the evaluation as table text: caption, headings, footers and rows
 * of tab-separated cells in a ReportResult. A static table ties each window name to its report
 * function, and FindTeacherReport searches it. A report function first reads its main statement
 * for the current school; an error ends it with the error text, and an empty result still gives
 * caption and headings. Otherwise names, reason texts and hour sums are read once into maps by
 * code and joined to the rows in memory. A failing look-up shows a message, and the report goes on
 * without that data.
 */
#include "evaluation/TeacherReports.h"

#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationText.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <cmath>
#include <map>

namespace evaluation {

namespace {

using Rows = QList<QVariantList>;

const QString kTab = QStringLiteral("\t");

// Codes compared as the database compares them (case and trailing blanks
// do not count), so a code read from one table finds its rows of another
// as a criterion "L61LEHK = '<code>'" would.
struct JetTextLess {
    // The map takes two codes as the same when neither is less than the other, so "ab" and "AB "
    // share one entry.
    bool operator()(const QString& a, const QString& b) const { return platform::db::compareJetText(a, b) < 0; }
};

template <typename T>
using ByCode = std::map<QString, T, JetTextLess>;

// The rows of a statement, every field of each; an error of the engine.
platform::Result<Rows> readRows(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    // A missing connection is turned into the same kind of error the engine gives, so callers have
    // one failure path for both.
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
    auto opened = db->openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    Rows rows;
    // The count only sizes the list ahead. The loop ends at eof, so a wrong count does not change
    // which rows are read.
    rows.reserve(rs.recordCount());
    const int fields = rs.fieldCount();
    while (!rs.eof()) {
        QVariantList row;
        row.reserve(fields);
        for (int i = 0; i < fields; ++i)
            row.append(rs.value(i));
        rows.append(row);
        // When the move fails, the rows read so far are given up: a caller gets the complete
        // result or an error, not a part that looks complete.
        const platform::Status moved = rs.moveNext();
        if (!moved.ok())
            return moved.error();
    }
    return rows;
}

// A failing look-up is reported as the domain functions report theirs; the
// report goes on without what it would have given.
void reportLookupFailure(core::App& app, const char* function, const platform::Error& error)
{
    app.ui.show({u"Fehler bei " + QLatin1String(function) + u": " + error.description, {}, platform::ui::Icon::None,
                 platform::ui::Buttons::Ok, 0, {}});
}

// Binds the school number to the "?" of a statement, so a statement used with this list must have
// exactly one placeholder.
QVariantList school(const Evaluation& ev)
{
    return {ev.app.school.CurrentSchoolNumber};
}

// For this form ReportTeacherName gives an empty text, so the callers use this test to spare
// themselves reading the names.
bool isWaldorf(const Evaluation& ev)
{
    return ev.app.school.SchoolForm == u"FW";
}

// The teachers' names by code, the first row of a code as a look-up finds it.
struct Names {
    QVariant last;
    QVariant first;
};

ByCode<Names> teacherNames(Evaluation& ev)
{
    core::App& app = ev.app;
    ByCode<Names> names;
    // readRows works on the connection it is given and takes nothing from this path. The
    // assignment only leaves the shared path on the survey database for code that reads it later.
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    const auto rows = readRows(app.db.SurveyDb.get(),
                               QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ?"), school(ev));
    if (!rows.ok()) {
        reportLookupFailure(app, "DLookup", rows.error());
        return names;
    }
    // emplace leaves an existing entry alone, so the first row read wins when a code occurs twice.
    // The statement has no ORDER BY, so which row comes first is up to the engine.
    for (const QVariantList& row : rows.value())
        if (!platform::db::isNull(row.at(0)))  // no criterion finds a Null code
            names.emplace(text(row.at(0)), Names{row.at(1), row.at(2)});
    return names;
}

// An unknown code also runs through ReportTeacherName, with Null names, so its cell looks the same
// as that of a teacher whose name fields are Null.
QString nameOf(const ByCode<Names>& names, const QString& code, const QString& schoolForm)
{
    const auto found = names.find(code);
    if (found == names.end())
        return ReportTeacherName({}, {}, schoolForm);
    return ReportTeacherName(found->second.last, found->second.first, schoolForm);
}

// The reason texts of Ermgrund_2014 by code, the first row of a code; only
// the rows of one school form when it is given.
ByCode<QString> reasonTexts(Evaluation& ev, const QString* schoolFormCode)
{
    core::App& app = ev.app;
    ByCode<QString> texts;
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    const auto rows =
        schoolFormCode
            ? readRows(app.db.KeyTablesDb.get(),
                       QStringLiteral("Select Schlüssel, Klartext From Ermgrund_2014 where SF = ?"), {*schoolFormCode})
            : readRows(app.db.KeyTablesDb.get(), QStringLiteral("SELECT Schlüssel, Klartext FROM Ermgrund_2014"), {});
    if (!rows.ok()) {
        reportLookupFailure(app, "DLookup", rows.error());
        return texts;
    }
    // When the rows are not limited to one school form, a code may occur several times; emplace
    // then keeps the text of the first row read.
    for (const QVariantList& row : rows.value())
        if (!platform::db::isNull(row.at(0)))
            texts.emplace(text(row.at(0)), text(row.at(1)));
    return texts;
}

// An unknown code gives an empty text, so the report row stays in the list with a blank Text cell.
QString lookUp(const ByCode<QString>& texts, const QString& code)
{
    const auto found = texts.find(code);
    return found == texts.end() ? QString() : found->second;
}

// The sums of one hours field per teacher code of the school, as a domain
// sum per teacher gives them, kept with four places.
ByCode<FixedDecimal> hoursByTeacher(Evaluation& ev, const QString& statement)
{
    core::App& app = ev.app;
    ByCode<FixedDecimal> sums;
    // The statement has to give the teacher code as its first field and the hours as its second.
    const auto rows = readRows(app.db.SurveyDb.get(), statement, school(ev));
    if (!rows.ok()) {
        reportLookupFailure(app, "DSum", rows.error());
        return sums;
    }
    for (const QVariantList& row : rows.value()) {
        // Rows with Null hours or a Null code add nothing. Each value is rounded to four places
        // before it is added, and the sum then runs on whole numbers: ten times 0.1 is 10 * 1000
        // units and shows as "1", without the drift of a double sum.
        const std::optional<double> value = platform::db::toNumber(row.at(1));
        if (value && !platform::db::isNull(row.at(0)))
            sums[text(row.at(0))] += FixedDecimal::fromDouble(*value);
    }
    return sums;
}

// A teacher without rows in the table gets a default FixedDecimal, so the cell shows a number,
// whereas an empty field of Satz61 leaves its cell blank.
FixedDecimal sumOf(const ByCode<FixedDecimal>& sums, const QString& code)
{
    const auto found = sums.find(code);
    return found == sums.end() ? FixedDecimal() : found->second;
}

QString hoursWord(const Evaluation& ev)
{
    return IsMinuteModel(ev.TimeModelCode) ? QStringLiteral("Minuten") : QStringLiteral("Stunden");
}

QString statusTotal(const Evaluation& ev)
{
    return IsMinuteModel(ev.TimeModelCode) ? QStringLiteral("Ermittle Lehrerminuten")
                                           : QStringLiteral("Ermittle Lehrerstunden");
}

QString statusPerSubject(const Evaluation& ev)
{
    return IsMinuteModel(ev.TimeModelCode) ? QStringLiteral("Ermittle Wochenminuten")
                                           : QStringLiteral("Ermittle Wochenstunden");
}

// The parameter is not used; it is there so that the function has the same signature as
// statusTotal and fits the same place in kTeacherReports.
QString statusActivities(const Evaluation&)
{
    return QStringLiteral("Ermittle Ermäßigungsstunden");
}

QString statusExtraOrMissing(const Evaluation&)
{
    return QStringLiteral("Ermittle Lehrerstunden");
}

// Extra or missing hours: one row per recorded row of the table whose
// teacher has a row of the school, by reason code.
ReportResult extraOrMissing(Evaluation& ev, const QString& statement, const QString& caption)
{
    // ExtraHours and MissingHours share this body and differ only in statement and caption. Both
    // statements must give reason, teacher code and hours in this order, because the fields are
    // read by position.
    core::App& app = ev.app;
    ReportResult result;
    const auto rows = readRows(app.db.SurveyDb.get(), statement, school(ev));
    if (!rows.ok()) {
        result.error = rows.error().description;
        return result;
    }
    // Without rows the caption and headings still show what was looked for.
    result.caption = caption;
    result.columns = {{QStringLiteral("Grund"), 700, 0},
                      {QStringLiteral("Text"), 7000, 0},
                      {QStringLiteral("Kürzel"), 800, 0},
                      {QStringLiteral("Name, Vorname"), 2500, 0},
                      {QStringLiteral("Stunden"), 750, 1}};
    if (rows.value().isEmpty())
        return result;
    // The reason texts are read for all school forms here, unlike in NonTeachingActivities, which
    // limits them to one.
    const ByCode<QString> reasons = reasonTexts(ev, nullptr);
    const bool waldorf = isWaldorf(ev);
    const ByCode<Names> names = waldorf ? ByCode<Names>() : teacherNames(ev);
    for (const QVariantList& row : rows.value()) {
        const QString reason = text(row.at(0));
        const QString code = text(row.at(1));
        // The order of the cells must match the headings set above. Values shown go through
        // ReportValueText, while the look-ups use the codes as text() gives them.
        result.rows.append(ReportValueText(row.at(0)) + kTab + lookUp(reasons, reason) + kTab
                           + ReportValueText(row.at(1)) + kTab + nameOf(names, code, app.school.SchoolForm) + kTab
                           + ReportValueText(row.at(2)));
    }
    return result;
}

// FindTeacherReport searches this table by window name. Each entry pairs the report function with
// the function for its status text, so all of them must keep the same signatures.
constexpr TeacherReport kTeacherReports[] = {
    {u"frmLehrerGesamt", TeacherHoursInTotal, statusTotal, u"Drucke Lehrerdaten gesamt", true},
    {u"frmStdjeFachuJahrg", TeacherHoursPerSubject, statusPerSubject, u"Drucke Lehrerdaten gesamt", true},
    {u"frmLehrerErm", NonTeachingActivities, statusActivities, u"Drucke nichtunterrichtliche Tätigkeiten", true},
    {u"frmLehrerZuv", ExtraHours, statusExtraOrMissing, u"Drucke Mehrleistung", true},
    {u"frmLehrerZuwenig", MissingHours, statusExtraOrMissing, u"Drucke Minderleistung", false},
};

}  // namespace

// Holds the value as a whole number of ten-thousandths, with halves rounded away from zero:
// 12.34567 becomes 123457 units and is shown as "12,3457". The scaled value has to fit into 64
// bits, which allows amounts up to about 9.2e14.
FixedDecimal FixedDecimal::fromDouble(double value)
{
    FixedDecimal d;
    d.m_units = static_cast<qint64>(std::llround(value * 10000.0));
    return d;
}

QString FixedDecimal::text() const
{
    // The sign is taken off first and put back at the end, so that division and remainder work on
    // a positive number: -25000 splits into 2 and 5000 and gives "-2,5".
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString out = QString::number(magnitude / 10000);
    // The padding to four digits keeps the place value: 500 units are "0500", then "05", and the
    // result is "0,05". A whole number loses all four zeros and gets no comma, so 30000 gives "3".
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        out += u',' + fraction;
    return m_units < 0 ? u'-' + out : out;
}

QString ReportValueText(const QVariant& value)
{
    if (platform::db::isNull(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Fifteen significant digits hide the binary remainder of a double, so a stored 0.1 + 0.2
        // shows as "0,3".
        QString out = QString::number(v, 'g', 15);
        if (out.contains(u'e')) {
            // No exponent in a cell: the plain digits, without trailing zeros.
            out = QString::number(v, 'f', 15);
            // The point stops this loop, so zeros of the whole part survive. 1e15 is written out,
            // loses its decimals and then the bare point; 0.00005, which came as "5e-05", ends as
            // "0,00005".
            while (out.endsWith(u'0'))
                out.chop(1);
            if (out.endsWith(u'.'))
                out.chop(1);
        }
        return out.replace(u'.', u',');
    }
    // Other types keep their own text. A point in them is not turned into a comma, so a code such
    // as "1.2" is shown unchanged.
    default:
        return value.toString();
    }
}

QString ReportTeacherName(const QVariant& lastName, const QVariant& firstName, const QString& schoolForm)
{
    if (schoolForm == u"FW")
        return {};
    // Only the last name loses its trailing blanks, so that the comma follows it directly; the
    // first name is taken over as text() gives it.
    QString last = text(lastName);
    while (last.endsWith(u' '))
        last.chop(1);
    return last + u", " + text(firstName);
}

// Only a code with the value 1 means minutes; "45", an empty code and any other value count as
// hours.
bool IsMinuteModel(const QString& timeModelCode)
{
    return platform::db::vbaVal(timeModelCode) == 1;
}

// Hidden columns take no room: at a vocational college the fifth column of TeacherHoursPerSubject
// is not visible, and its 800 are left out of the sum.
int ReportResult::GridWidth() const
{
    int width = 305;
    for (const ReportColumn& c : columns)
        if (c.visible)
            width += c.width;
    return width;
}

ReportResult TeacherHoursInTotal(Evaluation& ev)
{
    core::App& app = ev.app;
    const bool minutes = IsMinuteModel(ev.TimeModelCode);
    const QString unit = minutes ? QStringLiteral("(Min.)") : QStringLiteral("(Std.)");
    ReportResult result;
    // The boxes are set before anything is read, so they show "0" both after an error and for a
    // school without teachers.
    result.boxes = {{minutes ? QStringLiteral("Gesamtminuten") : QStringLiteral("Gesamtstunden"), QStringLiteral("0")},
                    {lines({QStringLiteral("nichtunterrichtliche"), QStringLiteral("Tätigkeiten"), unit}),
                     QStringLiteral("0")},
                    {lines({QStringLiteral("Mehrleistung"), unit}), QStringLiteral("0")},
                    {lines({QStringLiteral("Minderleistung"), unit}), QStringLiteral("0")}};

    const auto teachers = readRows(app.db.SurveyDb.get(),
                                   QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM, L61PS, L61EUNT, L61EUVD FROM Satz61 "
                                                  "WHERE zSNR = ? ORDER BY L61LEHK ;"),
                                   school(ev));
    if (!teachers.ok()) {
        result.error = teachers.error().description;
        return result;
    }
    result.caption = minutes ? QStringLiteral("Lehrerminuten gesamt") : QStringLiteral("Lehrerstunden gesamt");
    result.columns = {
        {QStringLiteral("Abk."), 750, 0},
        {QStringLiteral("Name, Vorname"), 2500, 0},
        {minutes ? lines({QStringLiteral("Stunden-"), QStringLiteral("soll in Minuten")})
                 : lines({QStringLiteral("Stunden-"), QStringLiteral("soll")}),
         800, 1},
        {lines({QStringLiteral("nicht-"), QStringLiteral("unterrichtliche"), QStringLiteral("Tätigkeiten"), unit}), 1200,
         1},
        {lines({QStringLiteral("Mehr-"), QStringLiteral("leistung"), unit}), 800, 1},
        {lines({QStringLiteral("Minder-"), QStringLiteral("leistung"), unit}), 800, 1},
        {lines({QStringLiteral("Ert. Unt."), QStringLiteral("lt. LID")}), 800, 1},
        {lines({QStringLiteral("Ert. Unt."), QStringLiteral("lt. UVD")}), 800, 1},
    };
    // Without teachers the caption and headings still show what was looked for.
    if (teachers.value().isEmpty())
        return result;

    // The domain sums of the three tables, read once for all teachers.
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    // Each table is read in one pass and summed per code, which spares three queries for every
    // teacher in the loop below.
    const ByCode<FixedDecimal> activities =
        hoursByTeacher(ev, QStringLiteral("SELECT L65LEHK, L65ES FROM Satz65 WHERE zSNR = ?"));
    const ByCode<FixedDecimal> extra =
        hoursByTeacher(ev, QStringLiteral("SELECT L66LEHK, L66VSTD FROM Satz66 WHERE zSNR = ?"));
    const ByCode<FixedDecimal> missing =
        hoursByTeacher(ev, QStringLiteral("SELECT L67LEHK, L67WSTD FROM Satz67 WHERE zSNR = ?"));

    FixedDecimal totals[6];  // columns 3 to 8
    // A stored value: its text, and the column's total grows by it; an
    // empty field leaves the cell empty and the total as it is.
    const auto stored = [&](const QVariant& value, int column) {
        // The cell and the total may differ in precision: 1.23456 is shown as "1,23456" but adds
        // 1.2346 to the total, since totals keep four places.
        if (const std::optional<double> n = platform::db::toNumber(value))
            totals[column - 3] += FixedDecimal::fromDouble(*n);
        return ReportValueText(value);
    };
    // Like stored, this changes the total as a side effect, so each must be called exactly once
    // per cell.
    const auto summed = [&](FixedDecimal value, int column) {
        totals[column - 3] += value;
        return value.text();
    };
    for (const QVariantList& row : teachers.value()) {
        const QString code = text(row.at(0));
        QStringList cells;
        // The numbers 3 to 8 are the cell's position in the row, counted from 1, and select its
        // total. Moving a cell means changing its number together with the heading.
        cells << ReportValueText(row.at(0)) << ReportTeacherName(row.at(1), row.at(2), app.school.SchoolForm)
              << stored(row.at(3), 3) << summed(sumOf(activities, code), 4) << summed(sumOf(extra, code), 5)
              << summed(sumOf(missing, code), 6) << stored(row.at(4), 7) << stored(row.at(5), 8);
        result.rows.append(cells.join(kTab));
    }
    // The four boxes repeat the totals of columns 3 to 6 in the same order: target hours,
    // activities, extra and missing hours. The totals of columns 7 and 8 appear only in the
    // footers.
    for (int i = 0; i < 4; ++i)
        result.boxes[i].value = totals[i].text();
    // Footer columns also count from 1. The name column gets none, so the numbers run from 1
    // straight to 3.
    result.footers.append({1, QStringLiteral("Summe"), 0});
    for (int column = 3; column <= 8; ++column)
        result.footers.append({column, totals[column - 3].text(), 1});
    return result;
}

ReportResult TeacherHoursPerSubject(Evaluation& ev)
{
    core::App& app = ev.app;
    ReportResult result;
    // This local hides the helper lines() that TeacherHoursInTotal uses for its headings, so the
    // helper cannot be called by its plain name in this function.
    const auto lines = readRows(app.db.SurveyDb.get(),
                                QStringLiteral("SELECT  U71LEHK, U71FACH, U71JG, U71WST FROM Satz71 WHERE zSNR = ? "
                                               "order by U71LEHK, U71FACH, U71JG;"),
                                school(ev));
    if (!lines.ok()) {
        result.error = lines.error().description;
        return result;
    }
    const bool vocational = app.school.IsVocationalCollege;
    const QString hours = hoursWord(ev);
    result.caption = QStringLiteral("Unterrichtsstunden im Fach");
    // A vocational college gets no year column: its fourth column carries the hours and the fifth
    // is hidden. The row text built below follows the same test and then has four cells instead of
    // five.
    result.columns = {{QStringLiteral("Kürzel"), 800, 0},
                      {QStringLiteral("Name, Vorname"), 2500, 0},
                      {QStringLiteral("Fach"), 800, 2},
                      {vocational ? hours : QStringLiteral("Jahrgang"), 820, 2},
                      {vocational ? QString() : hours, 800, 1, !vocational}};
    if (lines.value().isEmpty())
        return result;

    const bool waldorf = isWaldorf(ev);
    const ByCode<Names> names = waldorf ? ByCode<Names>() : teacherNames(ev);
    for (const QVariantList& line : lines.value()) {
        const QString code = text(line.at(0));
        // Rows without a teacher code or subject are left out, so the report may have headings and
        // no rows although the table has some for the school.
        if (code.trimmed().isEmpty() || text(line.at(1)).trimmed().isEmpty())
            continue;
        QString row = ReportValueText(line.at(0)) + kTab + nameOf(names, code, app.school.SchoolForm) + kTab
                      + ReportValueText(line.at(1)) + kTab;
        if (!vocational)
            row += ReportValueText(line.at(2)) + kTab;
        row += ReportValueText(line.at(3));
        result.rows.append(row);
    }
    return result;
}

ReportResult NonTeachingActivities(Evaluation& ev)
{
    core::App& app = ev.app;
    const bool byReason = ev.ReductionsByReason;
    ReportResult result;
    // The join keeps only activities whose teacher has a Satz61 row at the same school; the second
    // condition is needed because the code alone could match a teacher of another school.
    // DISTINCTROW works on whole records, so two separate activities with equal values both stay.
    const QString statement =
        QStringLiteral("SELECT DISTINCTROW Satz65.L65EG, Satz65.L65LEHK, Satz65.L65ES FROM Satz65 INNER JOIN Satz61 ON "
                       "Satz65.L65LEHK = Satz61.L61LEHK WHERE Satz61.zSNR = ? And Satz61.zSNR = Satz65.zsnr ")
        + (byReason ? QStringLiteral("ORDER BY Satz65.L65EG, Satz65.L65LEHK;")
                    : QStringLiteral("ORDER BY Satz65.L65LEHK, Satz65.L65EG;"));
    const auto rows = readRows(app.db.SurveyDb.get(), statement, school(ev));
    if (!rows.ok()) {
        result.error = rows.error().description;
        return result;
    }
    // The switch swaps the first and fourth columns, reason and name, while Text and Kürzel keep
    // their places. The sort order above and the cells below depend on the same flag, so all three
    // must change together.
    const ReportColumn name{QStringLiteral("Name, Vorname"), 2500, 0};
    const ReportColumn reason{QStringLiteral("Grund"), 700, 0};
    result.caption = QStringLiteral("Ermäßigungsstunden aufgrund nichtunterrichtlicher Tätigkkeiten");
    result.columns = {byReason ? reason : name, {QStringLiteral("Text"), 6500, 0}, {QStringLiteral("Kürzel"), 800, 0},
                      byReason ? name : reason, {hoursWord(ev), 780, 1}};
    if (rows.value().isEmpty())
        return result;

    // The texts are limited to ev.SchoolFormCode, so it has to be set before this report runs. A
    // reason without a row for that form leaves the Text cell empty.
    const ByCode<QString> reasons = reasonTexts(ev, &ev.SchoolFormCode);
    const ByCode<Names> names = isWaldorf(ev) ? ByCode<Names>() : teacherNames(ev);
    for (const QVariantList& row : rows.value()) {
        const QString teacher = nameOf(names, text(row.at(1)), app.school.SchoolForm);
        const QString code = ReportValueText(row.at(0));
        result.rows.append((byReason ? code : teacher) + kTab + lookUp(reasons, text(row.at(0))) + kTab
                           + ReportValueText(row.at(1)) + kTab + (byReason ? teacher : code) + kTab
                           + ReportValueText(row.at(2)));
    }
    return result;
}

// Sorted by reason only; the order of teachers within one reason is left to the engine.
ReportResult ExtraHours(Evaluation& ev)
{
    return extraOrMissing(ev,
                          QStringLiteral("SELECT DISTINCTROW Satz66.L66VG, Satz66.L66LEHK, Satz66.L66VSTD FROM Satz66 "
                                         "INNER JOIN Satz61 ON Satz66.L66LEHK = Satz61.L61LEHK WHERE Satz61.zSNR = ? "
                                         "And Satz61.zSNR = Satz66.zsnr ORDER BY Satz66.L66VG;"),
                          QStringLiteral("Mehrleistung je Lehrer"));
}

// The fields of Satz67 take the places extraOrMissing reads: L67WG as the reason, L67LEHK as the
// teacher and L67WSTD as the hours.
ReportResult MissingHours(Evaluation& ev)
{
    return extraOrMissing(ev,
                          QStringLiteral("SELECT DISTINCTROW Satz67.L67WG, Satz67.L67LEHK, Satz67.L67WSTD FROM Satz67 "
                                         "INNER JOIN Satz61 ON Satz67.L67LEHK = Satz61.L61LEHK WHERE Satz61.zSNR = ? "
                                         "And Satz61.zSNR = Satz67.zsnr ORDER BY Satz67.L67WG;"),
                          QStringLiteral("Minderleistung je Lehrer"));
}

// The span refers to a static table, so it stays valid for the life of the program.
std::span<const TeacherReport> TeacherReports()
{
    return kTeacherReports;
}

// The name must match exactly, including case. The result points into the static table, so the
// caller does not own it, and nullptr means that no teacher report belongs to the window.
const TeacherReport* FindTeacherReport(const QString& window)
{
    for (const TeacherReport& report : kTeacherReports)
        if (window == QStringView(report.window))
            return &report;
    return nullptr;
}

}  // namespace evaluation
