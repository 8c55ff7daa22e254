/*
 * Supplies the rules behind the grid of examination candidates: which columns and lists a school
 * gets, how candidate numbers are formed, and what happens to rows and findings around storing,
 * deleting and closing. Small predicates over the SchoolContext, such as ShowsTrackColumn and
 * TrackIsAlwaysG9, decide the differences between schools; columns, locks and new-row values are
 * built on them. Candidate rows are in Satz93 of the survey database, findings in PlausiTabelle of
 * the admin database, tied together by the candidate number as text, so RenumberCandidates writes
 * to both. The functions keep no state of their own between calls; they work on the App and its
 * databases.
 */
#include "surveys/abitur/ExaminationResults.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "surveys/abitur/EntryHelpers.h"

#include <algorithm>

namespace surveys::abitur {

namespace errors = platform::db::errors;
using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

bool IsSchoolWithTracks(const core::SchoolContext& school)
{
    return core::IsSchoolWithExaminationTracks(school.CurrentSchoolNumber);
}

namespace {

// The number a stored candidate number reads as; non-numeric texts are none.
std::optional<int> NumberOf(const QString& text)
{
    // Surrounding blanks are ignored and leading zeros do not matter: "00012" and " 12 " both read
    // as 12, while "12a" and an empty text give no number.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A header of four lines; lines not given stay empty.
QStringList Header(QStringList lines)
{
    // Four is a minimum, so a longer caption list passes through uncut.
    while (lines.size() < 4)
        lines.append(QString());
    return lines;
}

}  // namespace

bool AbiturFormOpen(const core::App& app)
{
    return app.forms.isLoaded(QStringLiteral("frmABIERGA"))
           || app.forms.isLoaded(QString::fromUtf16(kVocationalExaminationWindow));
}

bool ShowsTrackColumn(const core::SchoolContext& school)
{
    return school.SchoolFormNumber == u"20" || school.SchoolFormNumber == u"15" || IsSchoolWithTracks(school);
}

bool OffersTrackFillItems(const core::SchoolContext& school)
{
    return school.SchoolFormNumber == u"20" || IsSchoolWithTracks(school);
}

bool TrackIsAlwaysG9(const core::SchoolContext& school)
{
    return school.SchoolForm == u"GE" && !IsSchoolWithTracks(school);
}

QString SumsButtonCaption(const core::SchoolContext& school)
{
    return school.IsAdultEducationCollege ? QStringLiteral("Studierende") : QStringLiteral("Schülersummen");
}

QString ExaminationSelect()
{
    // The statement ends before any WHERE, because the window's list and the filter each append
    // their own condition and order.
    return QStringLiteral(
        "Select zsnr, x93sln, x93bkz, x93sgl, x93geb, x93mw, x93nat, x93as, x93f1, x93f1a, x93f1t, x93f2, x93f2a, "
        "x93f2t, x93f3, x93f3a, x93f3t, x93f4, x93f4a, x93f4t, x93stat, x93note, x93memo, hfehler, mfehler, hinweis, "
        "geprüft, erstellt, geaendert, aktiv from satz93");
}

QString ExaminationListStatement()
{
    return ExaminationSelect() + QStringLiteral(" WHERE zSNR = ? order by x93sln");
}

ColumnTable ExaminationColumns(const core::SchoolContext& school)
{
    // The columns are the same for each kind of school, in the same order; a column that does not
    // apply is only hidden. Exactly one of X93BKZ and X93SGL is visible, since both depend on the
    // same track flag in opposite ways.
    ColumnTable t;
    t.caption = QStringLiteral("Abiturprüfungsergebnisse");
    t.errorColumn = true;
    const bool track = ShowsTrackColumn(school);
    const bool subjects = !school.IsWaldorfSchool;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto col = [](const char* field, QStringList caption, int twips, ColumnStyle style, Qt::Alignment a = {}) {
        ColumnDef d;
        d.field = QLatin1String(field);
        d.caption = Header(std::move(caption));
        d.twips = twips;
        d.style = style;
        d.alignment = a;
        return d;
    };
    ColumnDef number = col("X93SLN", {QStringLiteral("Lfd. Nr.")}, 800, ColumnStyle::Text, centre);
    number.greyReadOnly = true;
    t.columns.append(number);
    ColumnDef mark = col("X93BKZ", {QStringLiteral("Bild.-"), QStringLiteral("gang-"), QStringLiteral("kennz.")}, 700,
                         ColumnStyle::DropDown, centre);
    mark.hidden = track;
    mark.greyReadOnly = !school.IsAdultEducationCollege;
    t.columns.append(mark);
    ColumnDef sgl = col("X93SGL", {QStringLiteral("Bild.-"), QStringLiteral("gang")}, 700, ColumnStyle::DropDown, centre);
    sgl.hidden = !track;
    t.columns.append(sgl);
    t.columns.append(col("X93GEB", {QStringLiteral("Geb.-"), QStringLiteral("jahr")}, 600, ColumnStyle::Text, centre));
    t.columns.append(col("X93MW", {QStringLiteral("Ge-"), QStringLiteral("schl.")}, 600, ColumnStyle::DropDown, centre));
    t.columns.append(col("X93NAT", {QStringLiteral("Staats-"), QStringLiteral("ang.")}, 800, ColumnStyle::DropDown, centre));
    const QStringList subjectCaptions[4] = {
        {QStringLiteral("Fach 1"), QStringLiteral("LK 1")},
        {QStringLiteral("Fach 2"), QStringLiteral("LK 2")},
        {QStringLiteral("Fach 3"), QStringLiteral("GK"), QStringLiteral("schriftl.")},
        {QStringLiteral("Fach 4"), QStringLiteral("GK"), QStringLiteral("mündl.")},
    };
    for (int i = 0; i < 4; ++i) {
        // The field name is left empty here and set on the next line, because it is composed from
        // the loop index: X93F1 for i = 0 up to X93F4 for i = 3.
        ColumnDef s = col("", subjectCaptions[i], 800, ColumnStyle::DropDown, centre);
        s.field = QStringLiteral("X93F%1").arg(i + 1);
        s.hidden = !subjects;
        t.columns.append(s);
    }
    t.columns.append(
        col("X93STAT", {QStringLiteral("Prüfungs-"), QStringLiteral("status")}, 1000, ColumnStyle::DropDown, centre));
    // The grade is text with the decimal comma, shown as stored.
    t.columns.append(col("X93NOTE", {QStringLiteral("Note")}, 600, ColumnStyle::Text, centre));
    t.columns.append(col("X93MEMO",
                         {QStringLiteral("Begründung / Aktenzeichen bei"), QStringLiteral("Ausnahmegenehmigung")}, 4600,
                         ColumnStyle::Text, Qt::AlignLeft | Qt::AlignVCenter));
    return t;
}

QStringList LockedExaminationColumns(const core::SchoolContext& school)
{
    // X93BKZ is locked under the same condition that greys it in ExaminationColumns, so the two
    // have to change together. X93SGL is locked here without being greyed there.
    QStringList locked{QStringLiteral("X93SLN")};
    if (!school.IsAdultEducationCollege)
        locked << QStringLiteral("X93BKZ");
    if (TrackIsAlwaysG9(school))
        locked << QStringLiteral("X93SGL");
    return locked;
}

QStringList ExaminationPictureFiles(bool redWeaknessColours)
{
    // The order is a contract: ExaminationPicture returns positions in this list counted from 1,
    // so a file inserted in front would shift the pictures of the findings.
    return {QStringLiteral("email.ico"), redWeaknessColours ? QStringLiteral("fehler9.ico") : QStringLiteral("fehler1.ico"),
            QStringLiteral("fehler3.ico"), QStringLiteral("achtung.ico"), QStringLiteral("filter.ico")};
}

int ExaminationPicture(int hard, int must, int hints)
{
    // The tests run from the gravest kind of finding down and the first hit wins: 0 hard, 2 must
    // and 5 hints give picture 3.
    if (hard != 0)
        return 2;
    if (must != 0)
        return 3;
    if (hints != 0)
        return 4;
    return 0;
}

QString CandidateNumberText(int number)
{
    // Five is a minimum width: 42 becomes "00042", while 123456 keeps its six digits.
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

platform::Result<QString> NextCandidateNumber(core::App& app)
{
    if (!app.db.SurveyDb)
        return errors::make(errors::ObjectInvalid);
    // The numbers are fetched as stored and compared below as integers, which also copes with
    // unpadded and non-numeric texts.
    const auto numbers = app.db.SurveyDb->firstColumn(QStringLiteral("SELECT X93SLN FROM Satz93 WHERE zSNR = ?"),
                                                      {app.school.CurrentSchoolNumber});
    if (!numbers.ok())
        return numbers.error();
    int highest = 0;
    // Gaps are not filled: "00001" and "00005" lead to "00006". Without candidates the highest
    // number stays 0 and the first one is "00001".
    for (const QVariant& v : numbers.value())
        highest = std::max(highest, NumberOf(TextOf(v)).value_or(0));
    return CandidateNumberText(highest + 1);
}

platform::Status RenumberCandidates(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return errors::make(errors::ObjectInvalid);
    const QString school = app.school.CurrentSchoolNumber;
    // The first failing step returns its error through the lambda to the transaction helper, so
    // rows and findings are not treated as separate pieces of work.
    return core::InSurveyAndAdminTransactions(app, [&]() -> platform::Status {
        platform::db::Database& survey = *app.db.SurveyDb;
        platform::db::Database& admin = *app.db.AdminDb;
        // The new numbers, in the order of the old ones (a non-numeric number
        // counts as 0); each old number's findings go to its first holder.
        QList<std::pair<QString, QString>> moves;
        // Old numbers already met, so that a duplicate does not claim findings twice. For the rows
        // "00002", "00002", "00005" the new numbers are 1, 2 and 3, and the moves are "00002" to
        // "00001" and "00005" to "00003"; the second row adds none.
        QStringList seen;
        {
            // Val puts "9" before "00010", which text order would not. The text as second key
            // settles ties such as "00009" and "9", so that the order does not depend on how the
            // rows are stored.
            auto opened = survey.openRecordset(
                QStringLiteral("SELECT X93SLN FROM Satz93 WHERE zSNR = ? ORDER BY Val(X93SLN), X93SLN"), {school});
            if (!opened.ok())
                return opened.error();
            platform::db::Recordset& rs = *opened.value();
            int position = 0;
            if (platform::Status walked = platform::db::ForEachRow(rs, [&]() -> platform::Status {
                const QString old = TextOf(rs.value(0));
                const QString now = CandidateNumberText(++position);
                if (!seen.contains(old, Qt::CaseInsensitive)) {
                    // The number is noted even when it stays the same; otherwise a later duplicate
                    // of it would carry off the findings of the candidate that keeps it.
                    seen << old;
                    if (old != now)
                        moves.append({old, now});
                }
                // A row that already has its number is not written. This test must come after the
                // bookkeeping above, which also needs the unchanged rows.
                if (old == now)
                    return {};
                if (auto s = rs.edit(); !s.ok())
                    return s;
                if (auto s = rs.setValue(QStringLiteral("X93SLN"), now); !s.ok())
                    return s;
                if (auto s = rs.update(); !s.ok())
                    return s;
                return {};
            }); !walked.ok())
                return walked;
        }
        // Through a mark first, so that a number given up and taken by
        // another candidate never mixes two candidates' findings.
        const QString move =
            QStringLiteral("UPDATE PlausiTabelle SET ID = ? WHERE zSNR = ? AND Beleg = 12 AND ID = ?");
        // Suppose "00000" becomes "00001" and "00001" becomes "00002". Moved directly, the
        // findings of the first would arrive at "00001" and then be taken on to "00002" with those
        // of the second. With the mark they wait as "~00001", which the second update does not
        // match.
        for (const auto& [old, now] : std::as_const(moves))
            if (auto done = admin.execute(move, {QString(u'~' + now), school, old}); !done.ok())
                return done.error();
        // This second pass may start only when the first has marked all moves, since only then are
        // the old numbers vacated.
        for (const auto& [old, now] : std::as_const(moves))
            if (auto done = admin.execute(move, {now, school, QString(u'~' + now)}); !done.ok())
                return done.error();
        return {};
    });
}

platform::Status DeleteCandidateFindings(core::App& app, const QStringList& numbers)
{
    // An empty list would produce "IN ()", which is not valid SQL, so nothing to delete counts as
    // success, even without an admin database.
    if (numbers.isEmpty())
        return {};
    if (!app.db.AdminDb)
        return errors::make(errors::ObjectInvalid);
    // One placeholder is made for each number, so two numbers give "IN (?, ?)". The parameters
    // follow the order of the placeholders, hence the school comes first. The numbers are compared
    // as text and must be passed as stored: "9" does not find "00009".
    QStringList marks;
    QVariantList params{app.school.CurrentSchoolNumber};
    for (const QString& n : numbers) {
        marks << QStringLiteral("?");
        params << n;
    }
    const auto done = app.db.AdminDb->execute(
        u"Delete * From PlausiTabelle WHERE zSNR = ? And Beleg = 12 And Id IN (" + marks.join(u", ") + u')', params);
    if (!done.ok())
        return done.error();
    return {};
}

void MarkExaminationEdited(core::App& app)
{
    plausi::MarkFormEdited(app, kExaminationCheckedCode);
}

void MarkExaminationDeleted(core::App& app)
{
    plausi::MarkTotalCheckChanged(app);
}

platform::Status CompleteNewCandidate(core::App& app, QHash<QString, QVariant>& values)
{
    // The number is fetched before anything is inserted, so a failure leaves values untouched. It
    // is calculated, not reserved: the row has to be stored before the next new candidate is
    // completed, or both get the same number.
    const auto next = NextCandidateNumber(app);
    if (!next.ok())
        return next.error();
    // insert replaces an entry with the same key, so a copied row loses its source's number here.
    // The keys of a QHash are case-sensitive, so callers have to use these spellings or the hash
    // ends up with two entries for one column.
    values.insert(QStringLiteral("X93SLN"), next.value());
    values.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    if (TrackIsAlwaysG9(app.school))
        values.insert(QStringLiteral("X93SGL"), QStringLiteral("G9"));
    // A copied row is a candidate of its own: unchecked until checked, so
    // it shows none of the findings of the row it came from.
    for (const char* count : {"HFehler", "MFehler", "Hinweis"})
        values.insert(QLatin1String(count), 0);
    values.insert(QStringLiteral("geprüft"), QVariant());
    return {};
}

bool MayStartNewRow(core::App& app, int rowCount)
{
    // Without a database no row can be started, whereas a query that fails further down does not
    // hold the user back.
    if (!app.db.SurveyDb)
        return false;
    platform::db::Database& survey = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    if (app.school.SchoolForm != u"WB") {
        // The last candidate is found by the number that fits the row count, so 12 rows look for
        // "00012". If no candidate has that number, a new row is allowed; otherwise the birth year
        // must not be blank.
        auto opened = survey.openRecordset(QStringLiteral("SELECT X93GEB FROM Satz93 WHERE zSNR = ? AND X93SLN = ?"),
                                           {school, CandidateNumberText(rowCount)});
        if (!opened.ok())
            return true;
        platform::db::Recordset& rs = *opened.value();
        return rs.eof() || !TextOf(rs.value(0)).trimmed().isEmpty();
    }
    auto opened = survey.openRecordset(QStringLiteral("select  X93SLN, X93BKZ from Satz93 WHERE zSNR = ?"), {school});
    if (!opened.ok())
        return true;
    platform::db::Recordset& rs = *opened.value();
    // A school without candidates may always start its first row.
    if (rs.eof())
        return true;
    if (!rs.moveLast().ok())
        return true;
    // With rowCount 12 the last record read needs a track mark and a number that reads as 12,
    // whether "12" or "00012". A non-numeric number yields an empty optional, which never equals
    // rowCount, so it refuses the new row.
    return !TextOf(rs.value(1)).trimmed().isEmpty() && NumberOf(TextOf(rs.value(0))) == rowCount;
}

QString DeleteQuestionText(int count)
{
    if (count <= 1)
        return QStringLiteral("Datensatz löschen?");
    return u"Achtung!\r\nEs sind " + QString::number(count)
           + u" Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?";
}

platform::Status CloseExaminationResults(core::App& app, bool deleteDeclined, const QString& currentNumber)
{
    if (!app.db.SurveyDb)
        return errors::make(errors::ObjectInvalid);
    platform::db::Database& survey = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    // This has to come before the delete below, which removes every row of the school still marked
    // inactive, the current candidate included. The number must be given as stored, because
    // padding is the last step.
    if (deleteDeclined && !currentNumber.isEmpty()) {
        if (auto done = survey.execute(QStringLiteral("UPDATE Satz93 SET aktiv = True WHERE zSNR = ? AND X93SLN = ?"),
                                       {school, currentNumber});
            !done.ok())
            return done.error();
    }
    if (auto done = survey.execute(QStringLiteral("delete from satz93 where zSNR = ? AND aktiv = false"), {school});
        !done.ok())
        return done.error();
    auto opened = survey.openRecordset(QStringLiteral("SELECT X93SLN FROM Satz93 WHERE zSNR = ?"), {school});
    if (!opened.ok())
        return opened.error();
    if (platform::Status walked = platform::db::ForEachRow(*opened.value(), [&](platform::db::Recordset& rs) -> platform::Status {
        const QString old = TextOf(rs.value(0));
        const std::optional<int> n = NumberOf(old);
        // Only numeric texts in another form are rewritten, such as "7" to "00007". Padded numbers
        // need no write, and a non-numeric text has no five-digit form, so it stays.
        if (!n || CandidateNumberText(*n) == old)
            return {};
        if (auto s = rs.edit(); !s.ok())
            return s;
        if (auto s = rs.setValue(QStringLiteral("X93SLN"), CandidateNumberText(*n)); !s.ok())
            return s;
        if (auto s = rs.update(); !s.ok())
            return s;
        return {};
    }); !walked.ok())
        return walked;
    return {};
}

common::FilterParameters ExaminationFilterParameters()
{
    common::FilterParameters p;
    p.baseQuery = ExaminationSelect();
    p.schoolCondition = QStringLiteral(" WHERE zSNR = ?");
    p.criteriaFirst = true;
    p.findingsColumns = {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")};
    // Sorts by value, so "9" comes before "00010" even while unpadded numbers exist; the text
    // order of ExaminationListStatement gives the same result only for numbers of equal width.
    p.resetOrder = QStringLiteral(" order by val([x93sln]);");
    p.sortStart = common::SortStart::SchoolList;
    p.ctrlAddsColumn = true;
    p.tabAfterPick = false;
    p.headerTipTitle = QStringLiteral("Info zur Autosort-Funktion");
    p.headerTipText = QStringLiteral(
        "Klicken Sie auf einen Spaltenbezeichner, um den Inhalt der Abiturprüfungsergebnisse nach dieser Spalte zu "
        "sortieren.\r\nDrücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen Sortierfolge "
        "hinzuzufügen.");
    p.checkboxLineInFilterTip = true;
    return p;
}

PickList ExaminationPickList(core::App& app, const QString& column, ExamListUse use)
{
    // The filter row's lists are narrower, offer the findings column's two
    // states and pick a nationality by its key; a cell's list picks it by
    // its name (every nationality is offered; the validation takes only
    // those in use).
    const bool filter = use == ExamListUse::Filter;
    PickList l;
    // The lower-case names of ExaminationSelect match as well as those of the grid columns. A
    // column without a branch below gets the empty list.
    const QString c = column.toUpper();
    const core::SchoolContext& s = app.school;
    if (c == u"FEHLER") {
        if (!filter)
            return l;
        l.items = {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")};
        l.listWidthTwips = 1200;
        l.visibleRows = 2;
    } else if (c == u"X93MW") {
        l.statement = QStringLiteral("Select Art, Beschreibung From Geschlecht");
        l.listWidthTwips = filter ? 2000 : 4000;
        l.visibleRows = filter ? 2 : 6;
        l.columnWidthsTwips = filter ? QVector<int>{300, 1700} : QVector<int>{300, 3700};
    } else if (c == u"X93BKZ") {
        // The college with its own rules is tested first, so its own marks apply whatever its
        // school form is. The next branch takes only marks that belong to no single school (SNR is
        // null).
        if (core::IsCollegeWithOwnRules(s.CurrentSchoolNumber)) {
            l.statement =
                QStringLiteral("Select Kennzeichen, Bemerkung From SF_Kennzeichen Where SNR = ? order by Kennzeichen");
            l.params = {s.CurrentSchoolNumber};
        } else if (s.SchoolForm == u"WB") {
            // The school-form condition is built from the directory's codes.
            const core::BoundCriteria forms = plausi::BuildSchoolFormFilter(app, QStringLiteral("Kennzeichen"));
            l.statement = u"Select Kennzeichen, Bemerkung From SF_Kennzeichen Where IsNull(SNR) And " + forms.criteria
                          + u" And Kennzeichen <> 'R' order by Kennzeichen";
            // The criteria text and these values come from the same call and must stay together,
            // as the values fill the placeholders in that text.
            l.params = forms.values;
        } else {
            l.statement = QStringLiteral("Select Kennzeichen, bemerkung From SF_Kennzeichen where kennzeichen = 'G' or "
                                         "kennzeichen = 'K' order by kennzeichen");
        }
        l.listWidthTwips = filter ? 3000 : 4250;
        l.visibleRows = 2;
        l.columnWidthsTwips = filter ? QVector<int>{200, 2800} : QVector<int>{250, 4000};
    } else if (c == u"X93SGL") {
        // "G8" is offered only to form "GY" and the school with tracks. A school for which
        // TrackIsAlwaysG9 holds therefore sees just "G9", the value its new rows are given.
        if (s.SchoolForm == u"GY" || IsSchoolWithTracks(s))
            l.items << QStringLiteral("G8");
        l.items << QStringLiteral("G9");
        l.listWidthTwips = 500;
        l.visibleRows = 2;
        l.columnWidthsTwips = {450};
    } else if (c == u"X93NAT") {
        if (filter) {
            l.statement = QStringLiteral("Select Schlüssel, klartext   From Nationalitäten order by schlüssel");
            l.columnWidthsTwips = {400, 4500};
        } else {
            // The text comes first here and the key second, the reverse of the filter's list, so
            // the column widths are swapped too.
            l.statement = QStringLiteral("Select klartext, Schlüssel From Nationalitäten order by klartext");
            l.boundColumn = 1;
            l.columnWidthsTwips = {4500, 400};
        }
        l.listWidthTwips = 5500;
    } else if (c == u"X93F1" || c == u"X93F2" || c == u"X93F3" || c == u"X93F4") {
        // The school's own table is read without a school-form condition and so without a
        // parameter. Its statement returns three columns and no Fachtyp, although the widths below
        // are set for four.
        if (core::IsSchoolWithOwnExaminationSubjects(s.CurrentSchoolNumber)) {
            l.statement = QStringLiteral("SELECT Fach, Aufgabenfeld, Bezeichnung  FROM Abiturfächer184871  GROUP BY "
                                         "Fach, Aufgabenfeld, Bezeichnung;");
        } else {
            // The GROUP BY names each selected column and so only removes duplicate rows.
            l.statement = QStringLiteral("SELECT Fach, Aufgabenfeld, Bezeichnung, Fachtyp  FROM Abiturfächer  Where SF "
                                         "= ? GROUP BY Fach, Aufgabenfeld, Fachtyp, Bezeichnung;");
            l.params = {s.SchoolForm};
        }
        l.listWidthTwips = 5500;
        // The fourth column (Fachtyp) is read for the subject data, not shown.
        l.columnWidthsTwips = {400, 400, 4700, 0};
    } else if (c == u"X93STAT") {
        // The tab divides an item into its two columns, the code and its meaning, which the widths
        // 250 and 3250 share out of 3500.
        l.items = {QStringLiteral("1\tbestanden"), QStringLiteral("2\tnicht bestanden"),
                   QStringLiteral("3\tnicht zugelassen"), QStringLiteral("4\tfreiwillig zurückgetreten")};
        l.listWidthTwips = 3500;
        l.columnWidthsTwips = {250, 3250};
    }
    return l;
}

}  // namespace surveys::abitur
