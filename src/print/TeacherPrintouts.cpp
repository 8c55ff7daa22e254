/*
 * Prints the teacher form in its general and Waldorf layouts through one shared routine,
 * printTeachers. It adds the heading, then either blank rows or the teachers of the school, and
 * closes with the signature block. For the full extent the detail lists are read beforehand, one
 * query per list, and looked up by a normalised teacher code while the teachers are walked
 * through. TeacherTableRows turns one teacher and these texts into rows, and TeacherPageBreaks
 * decides from their number whether a new page comes first. The order of DetailListsOf links all
 * these steps, because lists are matched to columns by index.
 */
#include "print/TeacherPrintouts.h"

#include "core/App.h"
#include "errors/PageHeaders.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/ui/MessageService.h"
#include "print/PrintoutBlocks.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// Where a detail list is stored: its table, the teacher-code column, the
// column that orders it and the two columns its text is made of.
struct DetailSource {
    TeacherDetailList list;
    // Table and column names are joined into the SQL text, so they must stay fixed constants; only
    // the school number is bound as a parameter.
    const char16_t* table;
    const char16_t* codeField;
    const char16_t* orderField;
    const char16_t* firstField;
    const char16_t* secondField;  // nullptr: the text has one part
};

// From Satz65 to Satz68 the ordering column is the second part of the text, not the first: extra
// hours print L66VSTD before L66VG but are sorted by L66VG.
constexpr DetailSource kDetailSources[] = {
    {TeacherDetailList::TeachingQualification, u"Satz62", u"L62LEHK", u"L62LA", u"L62LA", nullptr},
    {TeacherDetailList::SubjectArea, u"Satz63", u"L63LEHK", u"L63FR", u"L63FR", u"L63FRQ"},
    {TeacherDetailList::TrainingSubject, u"Satz64", u"L64LEHK", u"L64LB", u"L64LB", u"L64LBQ"},
    {TeacherDetailList::NonTeaching, u"Satz65", u"L65LEHK", u"L65EG", u"L65ES", u"L65EG"},
    {TeacherDetailList::ExtraHours, u"Satz66", u"L66LEHK", u"L66VG", u"L66VSTD", u"L66VG"},
    {TeacherDetailList::ReducedHours, u"Satz67", u"L67LEHK", u"L67WG", u"L67WSTD", u"L67WG"},
    {TeacherDetailList::EducationLevel, u"Satz68", u"L68LEHK", u"L68STUFE", u"L68ESTD", u"L68STUFE"},
};

const DetailSource& sourceOf(TeacherDetailList list)
{
    for (const DetailSource& s : kDetailSources)
        if (s.list == list)
            return s;
    // Reached only for a list without an entry above; each enumerator has one, and a new
    // enumerator needs its own or it would read Satz62.
    return kDetailSources[0];
}

QString rightTrimmed(const QString& text)
{
    // Only blanks at the end go, unlike trimmed(), which would also take leading blanks and other
    // white space.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

// A code padded to two characters, so that what follows stands in line
// with the codes of two characters.
QString padded(const QString& code)
{
    return code.size() == 1 ? code + u' ' : code;
}

// Teacher codes compare as the database compares them: case ignored,
// trailing blanks not counted.
QString codeKey(const QVariant& code)
{
    // Both sides of the lookup go through this key: "ab " in a detail table and "AB" in Satz61
    // both become "ab" and so meet.
    return rightTrimmed(ValueText(code)).toCaseFolded();
}

// The detail texts of every teacher of the school, by teacher code: one
// query per list. A list that cannot be read stays empty (the printout goes
// on without it).
using DetailTexts = QHash<QString, QStringList>;

DetailTexts readDetailList(errors::PrintContext& c, TeacherLayout layout, TeacherDetailList list)
{
    DetailTexts texts;
    const DetailSource& s = sourceOf(list);
    // The order here fixes the positions read below: 0 is the teacher code, 1 the first part and 2
    // the second part, if there is one.
    QString columns = str(s.codeField) + u", " + str(s.firstField);
    if (s.secondField)
        columns += u", " + str(s.secondField);
    auto opened = c.app.db.SurveyDb->openRecordset(u"SELECT " + columns + u" FROM " + str(s.table)
                                                       + u" WHERE zSNR = ? ORDER BY " + str(s.codeField) + u", "
                                                       + str(s.orderField),
                                                   {c.app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return texts;
    platform::db::Recordset& rs = *opened.value();
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        if (!read.ok())
            break;
        // The index operator creates the teacher's list at its first row. Rows beyond
        // kMaxDetailRows are skipped, but the loop goes on, since the rows of other teachers
        // follow.
        QStringList& rows = texts[codeKey(rs.value(0))];
        if (rows.size() < kMaxDetailRows)
            rows.append(DetailRowText(layout, list, rs.value(1), s.secondField ? rs.value(2) : QVariant()));
    }
    return texts;
}

TeacherValues teacherValues(const platform::db::Recordset& rs)
{
    const auto v = [&rs](const char* field) { return rs.value(QLatin1String(field)); };
    // The values fill TeacherValues by position. All its members are QVariant, so a swapped pair
    // would still compile and print in the wrong column.
    return TeacherValues{v("L61LEHK"), v("L61LNAM"), v("L61VNAM"), v("L61TT"),  v("L61MM"),
                         v("L61JJ"),   v("L61MW"),   v("L61SERN"), v("L61NAT"), v("L61RV"),
                         v("L61BA"),   v("L61AND"),  v("L61PS"),   v("L61EUNT"), v("L61EUVD")};
}

QString countText(const QVariant& value)
{
    // A Null count prints as "0" here, while ValueText would leave the cell empty.
    return value.isNull() ? QStringLiteral("0") : ValueText(value);
}

QString at(const QStringList& texts, int i)
{
    return i < texts.size() ? texts.at(i) : QString();
}

// Runs one printout from opening to signature. The blank form returns before the database is
// touched. A missing table and a school without teachers are reported to the user and count as
// success; a database that is not open and other query errors are returned to the caller.
platform::Status printTeachers(errors::PrintContext& c, TeacherLayout layout)
{
    core::App& app = c.app;
    platform::report::Document& d = c.doc;
    const bool waldorf = layout == TeacherLayout::Waldorf;
    const bool allData = app.print.TeacherPrintExtent == 0;

    PrintoutOpening(c, QStringLiteral("LID123|"), 3, 1);
    const errors::TeacherHeading heading =
        errors::TeacherHeadingOf(waldorf, c.window.B01MODEL != u"45", app.print.TeacherPrintExtent);
    // The same format serves the heading and later each teacher's table, which keeps the columns
    // in line although every teacher is a separate table.
    c.window.BodyRowFormat = heading.format;
    d.AddTable(heading.format + heading.rows);
    d.FontBold(false);

    if (app.print.PrintBlankForm) {
        if (waldorf)
            PrintBlankRowsFixed(c);
        else
            PrintBlankRows(c, 9, true);
        return {};
    }

    // Checked only after the blank form, which needs no data and so prints without an open
    // database.
    if (!app.db.SurveyDb)
        return platform::Error{3024, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto opened = app.db.SurveyDb->openRecordset(
        u"SELECT * FROM Satz61 WHERE zSNR = ? ORDER BY " + TeacherOrderBy(app.print.TeacherPrintSortOrder),
        {app.school.CurrentSchoolNumber});
    if (!opened.ok()) {
        if (IsMissingTable(opened.error())) {
            ShowMissingTable(c);
            return {};
        }
        return opened.error();
    }
    platform::db::Recordset& rs = *opened.value();
    if (rs.eof()) {
        (void)app.ui.show(platform::ui::Message{QStringLiteral("Keine LID123-Daten vorhanden!"), QString(),
                                                platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
        return {};
    }

    // The detail rows of this run only: read once, gone when the run ends.
    const QList<TeacherDetailList> lists = DetailListsOf(layout);
    QList<DetailTexts> details;
    // In the basic extent details stays empty, no detail query runs and TeacherTableRows gets no
    // texts.
    if (allData) {
        for (TeacherDetailList list : lists)
            details.append(readDetailList(c, layout, list));
    }

    TeacherPageBreaks breaks(TeacherRowsPerPage(layout));
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        if (!read.ok())
            break;
        const TeacherValues teacher = teacherValues(rs);
        QList<QStringList> texts;
        const QString key = codeKey(teacher.L61LEHK);
        // value() gives an empty list for a teacher without details, so texts still has one entry
        // per list and its indexes keep matching the columns.
        for (const DetailTexts& list : details)
            texts.append(list.value(key));
        const QList<QStringList> rows = TeacherTableRows(layout, allData, teacher, texts);
        // The break has to come before the table is added. The basic extent has one row per
        // teacher and leaves paging to the document.
        if (allData && breaks.newPageBefore(static_cast<int>(rows.size())))
            d.NewPage();
        d.AddTable(TableOf(heading.format, rows));
    }

    c.window.FormTableEnded = true;
    d.CursorY(d.CursorY() + 1500);
    c.window.BlankLinesAfterHeader = true;
    if (waldorf)
        d.Paragraph(QString());
    PrintSignatureBlock(c, SignatureLayout::B, 0);
    // After a failed moveNext the teachers read so far and the signature block are already in the
    // document; the error goes back with them.
    return read;
}

}  // namespace

QList<TeacherDetailList> DetailListsOf(TeacherLayout layout)
{
    using L = TeacherDetailList;
    // TeacherTableRows relies on this order and number: Waldorf prints four lists after the hours,
    // the general layout lists 0 to 2 before the hours and 3 to 5 after them.
    if (layout == TeacherLayout::Waldorf)
        return {L::NonTeaching, L::ExtraHours, L::ReducedHours, L::EducationLevel};
    return {L::TeachingQualification, L::SubjectArea, L::TrainingSubject, L::NonTeaching, L::ExtraHours,
            L::ReducedHours};
}

int TeacherRowsPerPage(TeacherLayout layout)
{
    return layout == TeacherLayout::Waldorf ? 35 : 30;
}

QString ValueText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 12.0 prints as "12" and 12.5 falls through to "12,5". The limit keeps the cast within
        // the range of qint64 and keeps infinity out of it.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15).replace(u'.', u',');
    }
    default:
        return value.toString();
    }
}

QString DetailRowText(TeacherLayout layout, TeacherDetailList list, const QVariant& first, const QVariant& second)
{
    const bool general = layout == TeacherLayout::General;
    const QString a = ValueText(first);
    const QString b = ValueText(second);
    switch (list) {
    case TeacherDetailList::TeachingQualification:
        return a;
    case TeacherDetailList::SubjectArea:
        // The padding lines up the slashes: "A" and "12" give "A / 12", "AB" and "12" give "AB/
        // 12".
        return padded(a) + u"/ " + b;
    case TeacherDetailList::TrainingSubject:
        return a + u"/ " + b;
    case TeacherDetailList::NonTeaching:
    case TeacherDetailList::ExtraHours:
    case TeacherDetailList::ReducedHours: {
        // The general printout trims the hours and groups of the extra and
        // reduced hours; a missing group leaves room for one there.
        const bool trim = general && list != TeacherDetailList::NonTeaching;
        const QString hours = trim ? a.trimmed() : a;
        // Only a Null group comes here, an empty text does not. Hours of 3 without a group give
        // "3/" and three blanks in the general layout, but one blank in the Waldorf layout.
        if (second.isNull())
            return hours + (general ? QStringLiteral("/   ") : QStringLiteral("/ "));
        return hours + u"/ " + (trim ? b.trimmed() : b);
    }
    case TeacherDetailList::EducationLevel:
        // A one-character level "1" with 12 hours gives "1", three blanks and "12"; a level of two
        // characters is followed by two blanks.
        return padded(a) + u"  " + b;
    }
    return {};
}

QString TeacherNameCell(const QVariant& surname, const QVariant& firstName)
{
    if (surname.isNull())
        return {};
    // A Null first name leaves the comma standing: "Meier  " without a first name becomes "Meier,
    // ".
    return rightTrimmed(ValueText(surname)) + u", " + rightTrimmed(ValueText(firstName));
}

QList<QStringList> TeacherTableRows(TeacherLayout layout, bool allData, const TeacherValues& t,
                                    const QList<QStringList>& detailTexts)
{
    const bool waldorf = layout == TeacherLayout::Waldorf;
    QStringList own;
    // The Waldorf row has eight own cells, without name and day of birth but with L61SERN; the
    // general row has ten. The order must match the heading of the layout.
    if (waldorf) {
        own = {ValueText(t.L61LEHK), ValueText(t.L61MM),  ValueText(t.L61JJ), ValueText(t.L61MW),
               ValueText(t.L61SERN), ValueText(t.L61NAT), ValueText(t.L61BA), ValueText(t.L61AND)};
    } else {
        own = {ValueText(t.L61LEHK), TeacherNameCell(t.L61LNAM, t.L61VNAM), ValueText(t.L61TT),
               ValueText(t.L61MM),   ValueText(t.L61JJ),  ValueText(t.L61MW),
               ValueText(t.L61NAT),  ValueText(t.L61RV),  ValueText(t.L61BA),
               ValueText(t.L61AND)};
    }
    if (!allData)
        return {own + QStringList{ValueText(t.L61PS)}};

    const QStringList hours{ValueText(t.L61PS), countText(t.L61EUNT), countText(t.L61EUVD)};
    const QList<TeacherDetailList> lists = DetailListsOf(layout);
    int count = 1;
    // The longest list sets the height: lists of 0, 2 and 5 texts give 5 rows, and a teacher
    // without details still gets 1. The cap is applied again because the texts are a parameter and
    // may come uncut.
    for (qsizetype l = 0; l < lists.size() && l < detailTexts.size(); ++l)
        count = std::max(count, static_cast<int>(std::min<qsizetype>(detailTexts.at(l).size(), kMaxDetailRows)));
    const auto text = [&detailTexts](int list, int row) {
        return list < detailTexts.size() ? at(detailTexts.at(list), row) : QString();
    };

    QList<QStringList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool first = i == 0;
        // Further rows carry empty cells in place of the teacher's own values, so that the detail
        // texts stay in their columns.
        QStringList row = first ? own : QStringList(own.size(), QString());
        if (waldorf) {
            row += first ? hours : QStringList(3, QString());
            for (int l = 0; l < 4; ++l)
                row.append(text(l, i));
        } else {
            for (int l = 0; l < 3; ++l)
                row.append(text(l, i));
            row += first ? hours : QStringList(3, QString());
            for (int l = 3; l < 6; ++l)
                row.append(text(l, i));
        }
        rows.append(row);
    }
    return rows;
}

bool TeacherPageBreaks::newPageBefore(int rows)
{
    // With a limit of 30, tables of 12, 10 and 12 rows count 12, 22 and 34; the third exceeds the
    // limit, starts a new page and sets the count to 12. Exactly 30 still fits.
    m_count += rows;
    if (m_count <= m_limit)
        return false;
    m_count = rows;
    return true;
}

QString TeacherOrderBy(int sortOrder)
{
    return sortOrder == 1 ? QStringLiteral("L61LNAM, L61VNAM, L61LEHK") : QStringLiteral("L61LEHK");
}

platform::Status PrintTeacherData(errors::PrintContext& c)
{
    return printTeachers(c, TeacherLayout::General);
}

platform::Status PrintTeacherDataWaldorf(errors::PrintContext& c)
{
    return printTeachers(c, TeacherLayout::Waldorf);
}

}  // namespace print
