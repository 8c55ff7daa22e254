/*
 * Works out hour totals grouped by class, teacher or subject, and finds the class-data rows that
 * one teaching line addresses. Both go through side::readRows, which copies a whole result set
 * into memory, so grouping and matching are plain loops over rows instead of SQL. Each statement
 * binds the current school number as its parameter. Failures and empty tables come back inside the
 * result struct, so a caller has to look at failure and message before it uses the rows.
 */
#include "surveys/uvd/TeachingSideLists.h"

#include "core/App.h"
#include "core/forms/FormWindows.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "surveys/uvd/TeachingSideRows.h"
#include "surveys/uvd/TeachingTexts.h"
#include "core/SpecialSchools.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace surveys::uvd {

using side::Row;

namespace side {

// Copies the result set row by row while the recordset is open, so the rows stay usable after it
// is gone. An error in a field or in a move discards the rows already read: the caller gets the
// complete set or the error, not a part.
platform::Result<QVector<Row>> readRows(platform::db::Database& db, const QString& statement,
                                        const QVariantList& params)
{
    auto opened = db.openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    QVector<Row> rows;
    while (!rs.eof()) {
        // The name list is shared implicitly by Qt, so giving each row its own copy costs little
        // and lets a row be looked up by field name alone.
        Row row{names, {}};
        row.values.reserve(names.size());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            auto v = rs.field(i);
            if (!v.ok())
                return v.error();
            row.values << v.value();
        }
        rows.append(std::move(row));
        if (platform::Status moved = rs.moveNext(); !moved.ok())
            return moved.error();
    }
    return rows;
}

}  // namespace side

namespace {

using platform::text::CrLf;

// The runtime's failure when a Null reaches a number.
platform::Error invalidUseOfNull()
{
    return {94, QStringLiteral("Unzulässige Verwendung von Null")};
}

// How the engine compares texts in a criterion: case ignored, trailing
// blanks do not count.
QString engineKey(const QString& text)
{
    // "5A  " and "5a" both become "5a", while leading blanks stay and still make a difference. A
    // text of blanks alone ends up empty, which the follow-line sum below treats as no class.
    QString t = text;
    while (t.endsWith(u' '))
        t.chop(1);
    return t.toCaseFolded();
}

// One group of the hour list. The key keeps the spelling read from the table, because it is also
// what the row shows; it is not passed through engineKey.
struct Sum {
    QString key;
    qint64 sum = 0;
};

}  // namespace

// 1.5 and 2.5 both give 2, and 3.5 gives 4. The result depends on the floating-point rounding
// mode, so code that changes the mode has to restore it before calling this.
qint64 RoundHalfEven(double value)
{
    // The default rounding mode rounds a half to the even neighbour.
    return static_cast<qint64>(std::nearbyint(value));
}

QString HourSumFormName(HourSumKind kind)
{
    switch (kind) {
    case HourSumKind::Classes: return QStringLiteral("frmStundensummeKlassen");
    case HourSumKind::Teachers: return QStringLiteral("frmStundensummeLehrer");
    case HourSumKind::Subjects: return QStringLiteral("frmStundensummeFächer");
    }
    return {};
}

QString HourSumCloseTip(HourSumKind kind)
{
    switch (kind) {
    case HourSumKind::Classes: return QStringLiteral("Stundensumme je Klasse schließen");
    case HourSumKind::Teachers: return QStringLiteral("Stundensumme je Lehrer schließen");
    case HourSumKind::Subjects: return QStringLiteral("Stundensumme je Fach schließen");
    }
    return {};
}

QString HourSumFailureText(HourSumKind kind)
{
    switch (kind) {
    case HourSumKind::Classes: return QStringLiteral("Fehler beim Ermitteln der Stundensumme pro Klasse");
    case HourSumKind::Teachers: return {};
    case HourSumKind::Subjects: return QStringLiteral("Fehler beim Ermitteln der Stundensumme pro Fach");
    }
    return {};
}

// Reads the lines, adds them up per key, then sorts the groups and formats them. The minutes flag
// selects captions only: the figures come from U71WST unchanged in both cases, with no conversion
// between hours and minutes.
HourSumList SumTeachingHours(core::App& app, HourSumKind kind, bool minutes)
{
    HourSumList list;
    if (!app.db.SurveyDb) {
        list.failure = platform::db::errors::make(platform::db::errors::ObjectInvalid);
        return list;
    }
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    const bool vocational = app.school.IsVocationalCollege;

    QString statement;
    QString keyField;
    int fieldWidth = 4;
    switch (kind) {
    case HourSumKind::Classes:
        // Outside vocational colleges grade and parallel are joined under the alias U71XYKL, so
        // '05' and 'A' arrive as '05A' and the loop below needs one key field for both cases.
        // Lines of grade 98 or with an empty parallel are left out, and so are those where the
        // compared field is Null, since such a comparison is not true in SQL.
        statement = vocational ? QStringLiteral("Select U71ZM, U71UENR, U71XYKL, U71WST From Satz71 WHERE zSNR = ? "
                                                "Order by U71UENR, U71UEFZ;")
                               : QStringLiteral("Select U71ZM, U71UENR, U71JG & U71P AS U71XYKL, U71WST From Satz71 "
                                                "WHERE zSNR = ? And Not U71JG = '98' And Not U71P = '' "
                                                "Order by U71UENR, U71UEFZ;");
        keyField = QStringLiteral("U71XYKL");
        list.keyCaption = QStringLiteral("Klasse");
        list.keyWidthTwips = 1000;
        list.windowCaption = minutes ? QStringLiteral("Minutensumme je Klasse") : QStringLiteral("Stundensumme je Klasse");
        break;
    case HourSumKind::Teachers:
        statement = QStringLiteral("Select U71UENR, U71ZM, U71LEHK, U71WST From Satz71 WHERE zSNR = ? "
                                   "Order by U71UENR, U71UEFZ;");
        keyField = QStringLiteral("U71LEHK");
        list.keyCaption = QStringLiteral("Lehrer");
        list.keyWidthTwips = 600;
        list.windowCaption = minutes ? QStringLiteral("Minutensumme je Lehrer") : QStringLiteral("Stundensumme je Lehrer");
        break;
    case HourSumKind::Subjects:
        statement = QStringLiteral("Select U71ZM, U71FACH, U71WST From Satz71 WHERE zSNR = ? "
                                   "Order by U71UENR, U71UEFZ;");
        keyField = QStringLiteral("U71FACH");
        list.keyCaption = QStringLiteral("Fach");
        list.keyWidthTwips = 500;
        fieldWidth = 5;
        list.windowCaption = minutes ? QStringLiteral("Minutensumme je Fach") : QStringLiteral("Stundensumme je Fach");
        break;
    }
    list.sumCaption = minutes ? QStringLiteral("Min") : QStringLiteral("Std");

    auto lines = side::readRows(db, statement, {school});
    if (!lines.ok()) {
        list.failure = lines.error();
        return list;
    }
    // Tested on what the statement returned, after its filter. Lines that exist but are of a kind
    // not counted below do not trigger the message; they lead to an empty list with a total of 0.
    if (lines.value().isEmpty()) {
        list.message = QString::fromUtf16(kNoTeachingData);
        return list;
    }

    // The hours a pupil follow line adds to its class: its unit's main lines
    // of another class, read once for all follow lines.
    struct MainLine {
        QString classKey;  // as the engine compares
        QVariant hours;
    };
    // Keyed by the unit number in engineKey form, so the look-up in memory matches units the way a
    // database criterion would. It is filled for the class sums alone.
    QHash<QString, QVector<MainLine>> mainLinesByUnit;
    if (kind == HourSumKind::Classes) {
        auto mains = side::readRows(
            db, QStringLiteral("Select U71UENR, U71XYKL, U71WST From Satz71 WHERE zSNR = ? AND U71ZM = 'H'"), {school});
        if (!mains.ok()) {
            list.failure = mains.error();
            return list;
        }
        // A main line without a class is skipped because a database test for "another class" is
        // not true for Null either.
        for (const Row& m : mains.value())
            if (!m.isNull(u"U71XYKL"))
                mainLinesByUnit[engineKey(m.text(u"U71UENR"))].append({engineKey(m.text(u"U71XYKL")), m.value(u"U71WST")});
    }

    // Groups are kept in order of first appearance, with position mapping a key to its index. An
    // index stays valid when the vector grows, which a pointer or reference to an element would
    // not.
    QVector<Sum> sums;
    QHash<QString, qsizetype> position;
    qint64 total = 0;
    for (const Row& line : lines.value()) {
        const QString lineKind = line.text(u"U71ZM");
        // Follow lines repeat a unit for a further class or teacher, so the kinds counted depend
        // on the grouping. Subjects take main lines alone; otherwise a unit with two follow lines
        // would count more than once for its subject. The comparison is exact, so a lower-case
        // kind is not counted.
        const bool counted = kind == HourSumKind::Classes    ? lineKind == u"H" || lineKind == u"F"
                             : kind == HourSumKind::Teachers ? lineKind == u"H" || lineKind == u"T"
                                                             : lineKind == u"H";
        if (!counted)
            continue;
        // Grouping uses the exact text, unlike engineKey: "K1" and "k1" make two rows. A Null key
        // reads as empty text and forms a group of its own.
        const QString key = line.text(keyField);
        const QVariant wst = line.value(u"U71WST");
        qint64 hours = 0;
        if (kind == HourSumKind::Classes && lineKind == u"F") {
            // The sum over the unit's main lines of other classes, as a
            // domain sum gives it: lines without hours add nothing.
            double sum = 0;
            // A follow line takes its hours from the unit's main lines, not from its own U71WST.
            // With a main line of class K1 at 4 hours, a follow line of class K2 adds 4 to K2; a
            // follow line that names K1 again adds 0, since its own class is excluded.
            const QString own = engineKey(key);
            for (const MainLine& m : mainLinesByUnit.value(engineKey(line.text(u"U71UENR"))))
                if (!m.classKey.isEmpty() && m.classKey != own && !m.hours.isNull())
                    sum += m.hours.toDouble();
            // Rounded once, after adding: main lines of 1.5 and 1.5 hours give 3, while rounding
            // each first would give 4.
            hours = RoundHalfEven(sum);
        } else if (kind == HourSumKind::Teachers) {
            // A line without hours adds nothing to its teacher, who is still listed.
            bool ok = false;
            // ok stays false for Null and turns false for text that is no number, so both count as
            // 0. A value of 3.5 counts as 4.
            const double value = wst.isNull() ? 0.0 : wst.toDouble(&ok);
            hours = ok ? RoundHalfEven(value) : 0;
        } else {
            // For class main lines and for subjects a single line without hours ends the whole
            // list with a failure. Captions and widths are set by then, but rows and total stay
            // empty.
            if (wst.isNull()) {
                list.failure = invalidUseOfNull();
                list.rows.clear();
                return list;
            }
            // Cut off, not rounded: 3.75 counts as 3 here but as 4 in the teacher sums, so totals
            // over the same lines can differ between the windows.
            hours = static_cast<qint64>(std::trunc(wst.toDouble()));
        }
        total += hours;
        const auto found = position.constFind(key);
        if (found != position.cend()) {
            sums[*found].sum += hours;
        } else {
            position.insert(key, sums.size());
            sums.append({key, hours});
        }
    }
    // Plain text order by character code, so "10A" comes before "5A" and capitals before small
    // letters. Keys are unique at this point, so an unstable sort cannot change the result.
    std::sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) { return a.key < b.key; });
    // The field is widened for a longer sum: a cut number would be a wrong one.
    for (const Sum& s : sums)
        list.rows << s.key + kTab + QString::number(s.sum).rightJustified(fieldWidth, u' ');
    // Adds the same whole numbers that went into the groups, so the total equals the sum of the
    // rows shown. At a width of 4 a sum of 12 appears in its row as two blanks and "12".
    list.total = (minutes ? QStringLiteral("Gesamt-Min: ") : QStringLiteral("Gesamt-Std: ")) + QString::number(total);
    return list;
}

// Runs in stages: data test, columns for the school type, caption, lines that name no classes,
// then the matching. Each stage can end the call, so a message about the line itself still comes
// with columns and caption filled, whereas one from the data test comes without them.
LineClassSums ClassSumsOfLine(core::App& app, const std::optional<TeachingLineCells>& line)
{
    LineClassSums out;
    if (!app.db.SurveyDb) {
        out.failure = platform::db::errors::make(platform::db::errors::ObjectInvalid);
        return out;
    }
    platform::db::Database& db = *app.db.SurveyDb;
    const core::SchoolContext& s = app.school;
    const QString& school = s.CurrentSchoolNumber;

    // Only the logged-in school's rows decide whether there is anything to show.
    auto classCount = db.countRows(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), {school});
    auto lineCount = db.countRows(QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ?"), {school});
    if (!classCount.ok() || !lineCount.ok()) {
        out.failure = !classCount.ok() ? classCount.error() : lineCount.error();
        return out;
    }
    // Only missing class data stops the list; the count of teaching lines just picks the wording.
    // When both counts fail, the error of the class count is the one reported.
    if (classCount.value() == 0) {
        out.message = lineCount.value() == 0
                          ? QStringLiteral("Sie haben weder Klassendaten n o c h UVD-Daten eingegeben!")
                          : QString::fromUtf16(kNoClassData);
        return out;
    }

    // The columns of the school type: caption and field (empty: no field).
    struct Col {
        QString caption;
        // Read by name from a "Select *" row further down. A name that is not in Satz81 raises no
        // error there: Row::text returns empty text and the column stays blank.
        QString field;
        bool hidden = false;
    };
    const Col grade{u"Jahr-" + CrLf + u"gang", QStringLiteral("K81JG")};
    const Col parallel{QStringLiteral("Parall."), QStringLiteral("K81P")};
    const Col mark{QStringLiteral("TKM"), QStringLiteral("K81TK")};
    const Col branch{u"Schul-" + CrLf + u"glied.", QStringLiteral("K81SGL")};
    const Col special{u"Fach-" + CrLf + u"klasse", QStringLiteral("K81FK")};
    const Col kindOf{u"Klassen-" + CrLf + u"art", QStringLiteral("K81KART")};
    const Col teacher{u"Lehrer-" + CrLf + u"kurzb.", QStringLiteral("K81LEHK")};
    const Col pupils{QStringLiteral("Zus."), QStringLiteral("K81S")};
    const Col female{QStringLiteral("Weibl."), QStringLiteral("K81SW")};
    QList<Col> cols;
    // The first school flag that is set wins, in the order vocational, adult education, Waldorf.
    // The matching of classes below tests in the same order, so columns and rows follow the same
    // school type.
    if (s.IsVocationalCollege) {
        out.gridWidthTwips = 7830;
        cols = {{u"Kurz-" + CrLf + u"bez.", QStringLiteral("K81XYKL")},
                mark,
                branch,
                special,
                {u"Org.-" + CrLf + u"Form", QStringLiteral("K81OF")},
                {u"Jahr-" + CrLf + u"gang", QStringLiteral("K81JGT")},
                teacher,
                pupils,
                female};
    } else if (s.IsAdultEducationCollege) {
        const Col form{u"Schul-" + CrLf + u"form-" + CrLf + u"kennz.", QStringLiteral("K81P")};
        if (core::IsCollegeWithOwnRules(school)) {
            out.gridWidthTwips = 5430;
            cols = {grade, form, mark, {u"Fach-" + CrLf + u"klas-" + CrLf + u"se", QStringLiteral("K81FK")}, pupils,
                    female};
        } else {
            out.gridWidthTwips = 4630;
            cols = {grade, form, mark, pupils, female};
        }
    } else if (s.IsWaldorfSchool) {
        if (core::IsWaldorfSchoolWithOwnRules(school)) {
            out.gridWidthTwips = 7030;
            cols = {grade, parallel, mark, branch, special, kindOf, pupils, female};
        } else {
            out.gridWidthTwips = 5430;
            cols = {grade, parallel, mark, kindOf, pupils, female};
        }
    } else {
        out.gridWidthTwips = 7830;
        // The hidden column has no field but keeps its place in the grid. The row loop writes an
        // empty cell for it, which keeps the later cells under their own captions.
        cols = {grade,  parallel, mark, {QString(), QString(), true}, branch, kindOf,
                {u"Jahrgang" + CrLf + u"der" + CrLf + u"Teilkl.", QStringLiteral("K81JGT")},
                teacher, pupils, female};
    }
    for (const Col& c : cols)
        out.columns.append({c.caption, c.hidden});
    out.columnsShown = true;

    // Without a line the cells are empty and the caption is its fixed text plus blanks. With kind
    // H, unit 0007, grade 05 and parallel A it ends in "H 0007 05 A".
    const TeachingLineCells l = line.value_or(TeachingLineCells{});
    QStringList captionCells;
    if (s.IsVocationalCollege)
        captionCells = {l.kind, l.unit, l.shortName};
    else if (s.IsWaldorfSchool)
        captionCells = {l.unit, l.grade, l.partMark};
    else
        captionCells = {l.kind, l.unit, l.grade, l.parallel};
    out.caption = u"Klasse(n) zur Unterrichtseinheit " + captionCells.join(u' ');
    if (!line)
        return out;

    // A line that names no classes stops before any class is taken.
    if (s.IsVocationalCollege && l.shortName == u"ANDERE") {
        out.message = u"Für die Kurzbezeichnung 'ANDERE' gibt es" + CrLf + u"keine Klassen.";
        return out;
    }
    // A Waldorf line finds its classes by comparing this field with K81BB, so without it there is
    // nothing to match on.
    if (!s.IsVocationalCollege && !s.IsAdultEducationCollege && s.IsWaldorfSchool && l.partMark.isEmpty()) {
        out.message = u"Für diese Unterrichtseinheit fehlt der Bildungsbereich" + CrLf
                      + u"Klassendaten können nicht ermittelt werden.";
        return out;
    }
    if (!s.IsVocationalCollege && !s.IsAdultEducationCollege && !s.IsWaldorfSchool && l.grade == u"98") {
        out.message = u"Für den Jahrgang '" + l.grade + u"' gibt es" + CrLf + u"keine Klassen.";
        return out;
    }

    auto classes = side::readRows(db,
                                  u"Select * From Satz81 Where zSNR = ?"
                                      + (s.IsVocationalCollege ? QStringLiteral(" Order By K81XYKL, K81TK")
                                                               : QStringLiteral(" Order By K81JG, K81P, K81TK, K81BB")),
                                  {school});
    if (!classes.ok()) {
        out.failure = classes.error();
        return out;
    }
    for (const Row& c : classes.value()) {
        bool taken = false;
        // Compared exactly, including case and trailing blanks. A vocational line without a part
        // mark takes all parts of its class. In the general case a line with a parallel needs
        // grade and parallel to agree; without one it takes the whole grade, where a part class
        // counts under K81JGT. A part class with K81JG 07 and K81JGT 08 is therefore taken by a
        // line for grade 08, not 07.
        if (s.IsVocationalCollege)
            taken = c.text(u"K81XYKL") == l.shortName && (l.partMark.isEmpty() || c.text(u"K81TK") == l.partMark);
        else if (s.IsAdultEducationCollege)
            taken = c.text(u"K81JG") == l.grade && c.text(u"K81P") == l.parallel;
        else if (s.IsWaldorfSchool)
            taken = c.text(u"K81BB") == l.partMark && c.text(u"K81JG") == l.grade;
        else if (!l.parallel.isEmpty())
            taken = c.text(u"K81JG") == l.grade && c.text(u"K81P") == l.parallel;
        else
            taken = c.text(u"K81TK").isEmpty() ? c.text(u"K81JG") == l.grade : c.text(u"K81JGT") == l.grade;
        if (!taken)
            continue;
        // Null or text that is no whole number adds 0 to the sums, while the cell still shows the
        // text as stored.
        out.pupils += c.value(u"K81S").toInt();
        out.femalePupils += c.value(u"K81SW").toInt();
        QStringList cells;
        for (const Col& col : cols) {
            if (col.field.isEmpty())
                cells << QString();
            else if (col.field == u"K81S" || col.field == u"K81SW")
                cells << c.text(col.field).rightJustified(4, u' ');
            else
                cells << c.text(col.field);
        }
        out.rows << cells.join(kTab);
    }
    return out;
}

void ShowFaultyImportedLines(core::FormWindows& windows)
{
    windows.ShowFormModal(QStringLiteral("frmFehlerhafteUVD"));
}

}  // namespace surveys::uvd
