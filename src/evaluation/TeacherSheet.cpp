/*
 * Reads one school's teachers from the survey database and works out what the sheet shows of each:
 * name, code texts, hour figures, grid queries, captions and print labels. The rows come from
 * LoadSheetTeachers; a row or its teacher code then goes into the look-ups, sums and grid queries,
 * which bind the school number beside the code. CurrentDomainDbPath is shared state: it is
 * switched between the survey and the key tables before DLookup and DSum run, and is not put back.
 * Hour sums run in FixedDecimal and become text only in SheetHoursText.
 */
#include "evaluation/TeacherSheet.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationText.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <algorithm>
#include <map>

namespace evaluation {

namespace {

// Finds the text of one code in a key table. The caller sets CurrentDomainDbPath first.
// Expression, domain and field go into the statement as they stand, so they must be fixed names;
// only the code is bound.
QString lookUp(core::App& app, const char16_t* expression, const char16_t* domain, const char16_t* codeField,
               const QVariant& code)
{
    const QVariant found = core::DLookup(app, QString::fromUtf16(expression), QString::fromUtf16(domain),
                                         QString::fromUtf16(codeField) + u" = ?", QVariantList{text(code)});
    return text(found);
}

// Leaves CurrentDomainDbPath on the key tables, so code that reads the survey through DLookup or
// DSum afterwards has to set the path again, as TeacherSheetHours does.
SheetCodeTexts codeTexts(Evaluation& ev, const QVariant& sex, const QVariant& deployment, const QVariant& employment,
                         const QVariant& legalRelation)
{
    core::App& app = ev.app;
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    SheetCodeTexts t;
    t.sex = lookUp(app, u"Beschreibung", u"Geschlecht", u"Art", sex);
    t.deployment = lookUp(app, u"Klartext", u"AndereSchule", u"AndereSchule", deployment);
    t.employment = lookUp(app, u"Klartext", u"Beschäftigungsart", u"Beschäftigungsart", employment);
    t.legalRelation = lookUp(app, u"Klartext", u"Rechtsverhältnis", u"Rechtsverhältnis", legalRelation);
    return t;
}

// Sums one expression over a teacher's rows. It relies on the caller having pointed
// CurrentDomainDbPath at the survey; a sum that gives no number, such as Null, comes back as 0
// through SheetCurrency.
FixedDecimal sumOf(Evaluation& ev, const char16_t* expression, const char16_t* domain, const char16_t* codeField,
                   const QString& code)
{
    const core::BoundCriteria where = TeacherCriteria(ev, QString::fromUtf16(codeField), code);
    const QVariant sum = core::DSum(ev.app, QString::fromUtf16(expression), QString::fromUtf16(domain), where.criteria,
                                    where.values);
    return SheetCurrency(sum);
}

}  // namespace

platform::Result<QList<SheetTeacher>> LoadSheetTeachers(Evaluation& ev)
{
    core::App& app = ev.app;
    // A database that is not open is an error and not an empty list, so a caller can tell it from
    // a school without teachers.
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ? order by L61LEHK;"),
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    // The reference points into opened, which therefore has to live until the loop is done.
    platform::db::Recordset& rs = *opened.value();
    QList<SheetTeacher> teachers;
    while (!rs.eof()) {
        // The values fill SheetTeacher by position, so their order must follow the order of its
        // fields. As all of them are QVariant, the compiler would not notice two that were
        // swapped.
        teachers.append({rs.value(QStringLiteral("L61LEHK")), rs.value(QStringLiteral("L61LNAM")),
                         rs.value(QStringLiteral("L61VNAM")), rs.value(QStringLiteral("L61MW")),
                         rs.value(QStringLiteral("L61AND")), rs.value(QStringLiteral("L61BA")),
                         rs.value(QStringLiteral("L61RV")), rs.value(QStringLiteral("L61PS"))});
        // A failed step gives up the rows read so far: the caller gets the error, never a
        // shortened list.
        const platform::Status moved = rs.moveNext();
        if (!moved.ok())
            return moved.error();
    }
    return teachers;
}

QString SheetRecordIndicator(int position, int count)
{
    if (count <= 0)
        return QStringLiteral("keine Sätze vorhanden");
    return u"Satz " + QString::number(position) + u" von " + QString::number(count);
}

QString SheetTeacherName(const SheetTeacher& teacher, const QString& schoolForm)
{
    // Here the code takes the place of the name, while ReportTeacherName leaves the name empty for
    // the same school form.
    if (schoolForm == u"FW")
        return text(teacher.code);
    QString last = text(teacher.lastName);
    while (last.endsWith(u' '))
        last.chop(1);
    return last + u", " + text(teacher.firstName);
}

QString SheetHoursText(FixedDecimal value)
{
    // Two places, rounded half away from zero, as the format "0.00" gives them.
    const qint64 units = value.units();
    // Rounding works on the magnitude, so that halves go away from zero on both sides. Units are
    // ten-thousandths: 12,345 is 123450, plus 50 and divided by 100 gives 1235, shown as "12,35 ".
    const qint64 magnitude = units < 0 ? -units : units;
    const qint64 hundredths = (magnitude + 50) / 100;
    // The remainder is padded to two digits; without that 1205 hundredths would read "12,5"
    // instead of "12,05".
    QString out = QString::number(hundredths / 100) + u','
                  + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    // The sign is set only if something is left after rounding: -0,004 is 40 units, gives 0
    // hundredths and shows "0,00 ", whereas -0,005 shows "-0,01 ".
    if (units < 0 && hundredths != 0)
        out.prepend(u'-');
    return out + u' ';
}

FixedDecimal SheetCurrency(const QVariant& value)
{
    const std::optional<double> n = platform::db::toNumber(value);
    return n ? FixedDecimal::fromDouble(*n) : FixedDecimal();
}

core::BoundCriteria TeacherCriteria(const Evaluation& ev, const QString& field, const QString& code)
{
    const core::BoundCriteria school = core::CurrentSchoolCriteria(ev.app, QStringLiteral("zSNR"));
    // The values follow the order of the placeholders: the code first, then those of the school
    // criteria. The field is put into the text unbound and must be a column name.
    return {field + u" = ? And " + school.criteria, QVariantList{code} + school.values};
}

SheetCodeTexts LookUpSheetCodeTexts(Evaluation& ev, const SheetTeacher& teacher)
{
    return codeTexts(ev, teacher.sex, teacher.deployment, teacher.employment, teacher.legalRelation);
}

SheetCodeTexts LookUpSheetCodeTextsByCode(Evaluation& ev, const QString& teacherCode)
{
    core::App& app = ev.app;
    // The codes stand in the survey, their texts in the key tables: all four codes are read before
    // codeTexts switches the path.
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    const core::BoundCriteria where = TeacherCriteria(ev, QStringLiteral("L61LEHK"), teacherCode);
    const auto field = [&](const char16_t* name) {
        return core::DLookup(app, QString::fromUtf16(name), QStringLiteral("Satz61"), where.criteria, where.values);
    };
    const QVariant sex = field(u"L61MW");
    const QVariant deployment = field(u"L61AND");
    const QVariant employment = field(u"L61BA");
    const QVariant legalRelation = field(u"L61RV");
    return codeTexts(ev, sex, deployment, employment, legalRelation);
}

SheetHours TeacherSheetHours(Evaluation& ev, const SheetTeacher& teacher)
{
    core::App& app = ev.app;
    SheetHours h;
    // Taken from the row already loaded, not read again; the four sums below do query the
    // database.
    h.obligatory = SheetCurrency(teacher.obligatoryHours);
    const QString code = text(teacher.code);
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    h.ermstd = sumOf(ev, u"L65ES", u"Satz65", u"L65LEHK", code);
    h.zuviel = sumOf(ev, u"L66VSTD", u"Satz66", u"L66LEHK", code);
    h.zuwenig = sumOf(ev, u"L67WSTD", u"Satz67", u"L67LEHK", code);
    h.unt = sumOf(ev, u"U71ZSTD", u"Satz71", u"U71LEHK", code);
    // Calculated in ten-thousandths, without binary rounding: 25,5 obligatory, 3 ermstd, 1 zuviel
    // and 0,5 zuwenig give 23. The hours in unt do not enter into it.
    h.ertunt = h.obligatory;
    h.ertunt -= h.ermstd;
    h.ertunt += h.zuviel;
    h.ertunt -= h.zuwenig;
    return h;
}

// The texts of one key table by code, filled by readCodeTable and only read afterwards;
// SheetCodeTables holds it as a shared pointer to const, so copies of the sheet's tables share it.
struct SheetCodeTables::Table {
    // Codes compared as the database compares them.
    struct Less {
        // The map takes two codes as the same when neither sorts before the other, so this
        // comparison decides both which rows count as duplicates on loading and which code find
        // matches.
        bool operator()(const QString& a, const QString& b) const { return platform::db::compareJetText(a, b) < 0; }
    };
    std::map<QString, QString, Less> texts;

    QString find(const QVariant& code) const
    {
        if (platform::db::isNull(code))
            return {};
        const auto found = texts.find(code.toString());
        return found == texts.end() ? QString() : found->second;
    }
};

namespace {

// Expects the code in the statement's first column and the text in its second. The result is never
// a null pointer: without an open key database, or after a failed query, it is an empty table, and
// only the failed query shows a message.
std::shared_ptr<const SheetCodeTables::Table> readCodeTable(core::App& app, const QString& statement,
                                                            const QVariantList& params)
{
    auto table = std::make_shared<SheetCodeTables::Table>();
    if (!app.db.KeyTablesDb)
        return table;
    auto opened = app.db.KeyTablesDb->openRecordset(statement, params);
    if (!opened.ok()) {
        app.ui.show({u"Fehler bei DLookup: " + opened.error().description, {}, platform::ui::Icon::None,
                     platform::ui::Buttons::Ok, 0, {}});
        return table;
    }
    platform::db::Recordset& rs = *opened.value();
    while (!rs.eof()) {
        const QVariant code = rs.value(0);
        // A look-up finds the first row of a code; no criterion finds Null.
        if (!platform::db::isNull(code))
            table->texts.emplace(code.toString(), text(rs.value(1)));
        // A failed step ends the reading quietly and keeps the rows so far, unlike
        // LoadSheetTeachers, which returns the error.
        if (!rs.moveNext().ok())
            break;
    }
    return table;
}

}  // namespace

SheetCodeTables SheetCodeTables::Load(Evaluation& ev)
{
    core::App& app = ev.app;
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    SheetCodeTables t;
    t.m_lehramt = readCodeTable(app, QStringLiteral("SELECT Lehramt, Klartext FROM Lehramt"), {});
    t.m_fachrichtung = readCodeTable(app, QStringLiteral("SELECT Fachrichtung, Klartext FROM Fachrichtung"), {});
    t.m_lehrbef = readCodeTable(app, QStringLiteral("SELECT Lehrbefähigung, Klartext FROM Lehrbefähigungen"), {});
    // Ermgrund_2014 is read twice because one code may stand there under several school forms.
    // This table holds the rows of the school's own form; m_ermAny takes all rows and keeps the
    // first of each code, in the order the database delivers them.
    t.m_ermSchoolForm = readCodeTable(
        app, QStringLiteral("Select Schlüssel, Klartext From Ermgrund_2014 Where SF = ?"), {ev.SchoolFormCode});
    t.m_ermAny = readCodeTable(app, QStringLiteral("SELECT Schlüssel, Klartext FROM Ermgrund_2014"), {});
    return t;
}

QString SheetCodeTables::teachingQualification(const QVariant& code) const
{
    // The pointer is null until Load has filled the object; the result is then the empty text. The
    // four look-ups below do the same.
    return m_lehramt ? m_lehramt->find(code) : QString();
}

QString SheetCodeTables::subjectDirection(const QVariant& code) const
{
    return m_fachrichtung ? m_fachrichtung->find(code) : QString();
}

QString SheetCodeTables::furtherTraining(const QVariant& code) const
{
    return m_lehrbef ? m_lehrbef->find(code) : QString();
}

QString SheetCodeTables::activityReason(const QVariant& code) const
{
    return m_ermSchoolForm ? m_ermSchoolForm->find(code) : QString();
}

QString SheetCodeTables::hoursReason(const QVariant& code) const
{
    return m_ermAny ? m_ermAny->find(code) : QString();
}

SheetGridQuery SheetQueryOf(SheetGrid grid, const Evaluation& ev, const QString& teacherCode, bool ordered)
{
    // School number first, then teacher code: the reverse of TeacherCriteria. Each statement below
    // has to name its placeholders in this order, as they are matched by position.
    const QVariantList params{ev.app.school.CurrentSchoolNumber, teacherCode};
    const auto simple = [&](const char16_t* table, const char16_t* codeField) {
        return SheetGridQuery{u"SELECT * FROM " + QString::fromUtf16(table) + u" WHERE zSNR = ? And "
                                  + QString::fromUtf16(codeField) + u" = ?;",
                              params};
    };
    switch (grid) {
    case SheetGrid::Lehramt: return simple(u"Satz62", u"L62LEHK");
    case SheetGrid::Fachrichtung: return simple(u"Satz63", u"L63LEHK");
    case SheetGrid::Lehrbef:
        if (ordered)
            return {QStringLiteral("SELECT * FROM Satz64 WHERE zSNR = ? And L64LEHK = ? Order by L64LB;"), params};
        return simple(u"Satz64", u"L64LEHK");
    case SheetGrid::Erm: return simple(u"Satz65", u"L65LEHK");
    case SheetGrid::Zuviel: return simple(u"Satz66", u"L66LEHK");
    case SheetGrid::Zuwenig: return simple(u"Satz67", u"L67LEHK");
    // The teaching has no plain SELECT; it leaves the switch for the grouped statements below,
    // which depend on the school form.
    case SheetGrid::Unterricht: break;
    }
    const QString& form = ev.app.school.SchoolForm;
    // Both statements give three columns: class, subject and summed hours. A line whose class
    // field is Null drops out as well, since a comparison with Null is not true.
    if (form == u"BK" || form == u"SB")
        return {QStringLiteral("SELECT DISTINCTROW U71XYKL, U71FACH, Sum(U71ZSTD) AS [Summe von U71ZSTD] "
                               "FROM Satz71 WHERE zSNR = ? And NOT U71XYKL = '' AND U71LEHK = ? "
                               "GROUP BY U71XYKL, U71FACH;"),
                params};
    // KLASSE joins year and part for display, but the grouping uses the two fields separately:
    // year 1 with part 1 and year 11 without a part would both read "11" and still be two rows.
    return {QStringLiteral("SELECT DISTINCTROW (U71JG & U71P) AS KLASSE, U71FACH, Sum(U71ZSTD) AS [Summe von U71ZSTD] "
                           "FROM Satz71 WHERE zSNR = ? And NOT U71JG = '' AND U71LEHK = ? "
                           "GROUP BY U71JG, U71P, U71FACH;"),
            params};
}

QString SheetGridCaption(SheetGrid grid, const QString& timeModelCode)
{
    const bool minutes = IsMinuteModel(timeModelCode);
    switch (grid) {
    case SheetGrid::Erm:
        return minutes ? QStringLiteral("nichtunterrichtliche Tätigkeiten in Min.")
                       : QStringLiteral("nichtunterrichtliche Tätigkeiten in Std.");
    // The same in both time models, as this caption names no unit.
    case SheetGrid::Unterricht: return QStringLiteral("Unterricht je Klasse und Fach");
    case SheetGrid::Zuviel:
        return minutes ? QStringLiteral("Mehrleistung in Minuten") : QStringLiteral("Mehrleistung in Stunden");
    case SheetGrid::Zuwenig:
        return minutes ? QStringLiteral("Minderleistung in Minuten") : QStringLiteral("Minderleistung in Stunden");
    default: return {};
    }
}

QString SheetHoursTip(SheetGrid grid)
{
    switch (grid) {
    case SheetGrid::Erm: return QStringLiteral("Summe der nichtunterrichtlichen Tätigkeiten");
    case SheetGrid::Zuviel: return QStringLiteral("Summe Mehrleistung");
    case SheetGrid::Zuwenig: return QStringLiteral("Summe Minderleistung");
    case SheetGrid::Unterricht: return QStringLiteral("Summe des Unterrichts");
    default: return {};
    }
}

QString SheetPdfStem(const Evaluation& ev, const QString& teacherCode)
{
    // Blanks around the code are cut before the replacement, or they would turn into "_". Letters
    // beyond ASCII, such as umlauts, count as letters and stay.
    QString code = teacherCode.trimmed();
    for (QChar& c : code)
        if (!c.isLetterOrNumber())
            c = u'_';
    // An empty code drops its "_" too, so the year follows the first one directly. The year is the
    // last four characters of ProgramDate, which must therefore end with it.
    return u"Lehrerstammblatt_" + (code.isEmpty() ? QString() : code + u'_') + ev.ProgramDate.right(4);
}

QString SheetPrintLabel(int index, const QString& hoursFooter, const QString& textFooter)
{
    // The teaching label leaves out the text footer; an index outside 0 to 3 gives an empty label.
    switch (index) {
    case 0:
    case 1: return u"  " + hoursFooter + u"   " + textFooter;
    case 2: return u"insgesamt       " + hoursFooter;
    case 3: return u"  " + hoursFooter + u"          " + textFooter;
    default: return {};
    }
}

float ScreenCopyScale(double printableWidth, double printableHeight, double w, double h)
{
    // An empty picture gives scale 0 and avoids the division by zero.
    if (w <= 0 || h <= 0)
        return 0.0f;
    // The smaller ratio wins, so that both sides fit and the proportions stay: 1200 x 1000 on an
    // area of 630 x 930 gives 600/1200 = 0.5 and 900/1000 = 0.9, hence 0.5. A small picture is
    // enlarged, as the scale is not limited to 1.
    return std::min(static_cast<float>((printableWidth - 30) / w), static_cast<float>((printableHeight - 30) / h));
}

}  // namespace evaluation
