/*
 * Holds the entry rules of the teacher grid and its detail grids: which keys a cell takes, which
 * values it accepts, which codes its drop-downs offer and what the user is told. A typed key
 * passes a Filter function first, the finished text then goes to a Validate function, which may
 * rewrite it and reports refusals through EntryRefusals. The lists offered and the values accepted
 * come from the same key tables, so a condition changed in one place must be changed in the other.
 * Changes that touch several rows or tables run in one transaction.
 */
#include "surveys/lid/TeacherGridRules.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/lid/TeacherCode.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/lid/TeacherTables.h"
#include "surveys/lid/TeacherToolbar.h"

namespace surveys::lid {

using platform::ui::Buttons;
using platform::ui::Icon;
using common::ErrorMessage;
using platform::ui::Message;

namespace {

// Used for a new row and for an edited cell, so both refuse a taken code in the same words.
Message takenCodeMessage(const core::App& app, const QString& code)
{
    return ErrorMessage(u"Lehrerkurzname " + code + u" schon vorhanden" + app.LineBreak
                            + u"Bitte neu eingeben oder mit der Taste 'ESC' abbrechen.",
                        QStringLiteral("Fehler"));
}

// Whether a key table holds a row whose column equals the text.
bool keyExists(core::App& app, const QString& table, const QString& column, const QString& text,
               const QString& more = {}, const QVariantList& moreParams = {})
{
    // A key table that cannot be read counts as not holding the value, so the callers refuse the
    // entry instead of letting it through unchecked.
    if (!app.db.KeyTablesDb)
        return false;
    // The text is bound first because its placeholder comes first; moreParams must follow the
    // order of the placeholders in more. Table and column names go into the statement as they are,
    // so pass only fixed names, not user input.
    QVariantList params{text};
    params << moreParams;
    auto n = app.db.KeyTablesDb->countRows(u"SELECT [" + column + u"] FROM [" + table + u"] WHERE [" + column
                                               + u"] = ?" + more,
                                           params);
    return n.ok() && n.value() > 0;
}

// A day or month: empty, or a number within the bounds; one digit is padded.
bool twoDigits(QString& text, int low, int high)
{
    if (text.isEmpty())
        return true;
    // The padding changes the caller's text even if the value is then refused: "5" becomes "05"
    // and passes, "0" becomes "00" and fails the lower bound of 1.
    if (text.size() == 1)
        text.prepend(u'0');
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= low && n <= high;
}

bool isDigit(const QString& typed)
{
    return typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9';
}

bool isBackspace(const QString& typed)
{
    return typed == QStringLiteral("\b");
}

// Tab (and Shift+Tab) moves to the next cell: it is no character typed into
// the cell, and a filter that swallowed it would hold the user in the cell.
bool isTab(const QString& typed)
{
    return typed == QStringLiteral("\t") || typed == QStringLiteral("\x19");
}

// Apostrophe to the acute accent, and upper case.
KeyVerdict upperWithAccent(const QString& typed)
{
    // Typing ' gives ´, and "a" gives "A"; the key is accepted with its replacement text.
    QString t = typed;
    t.replace(u'\'', QChar(0x00B4));
    return {true, t.toUpper(), false};
}

QString compactSchoolForm(const core::App& app)
{
    QString f = app.school.SchoolForm;
    // Blanks inside the school form go too, not just those at its ends. The qualification
    // statements compare this form with the trimmed Schulform of the key table, while the reasons
    // use the school form unchanged.
    f.remove(u' ');
    return f;
}

// The Bereich of the reasons of a detail table.
int reasonArea(int table)
{
    switch (table) {
    // These numbers must agree with those bound in ChildCodeList, 3 for table 65, 1 for 66 and 2
    // for 67; otherwise the drop-down would offer reasons that the cell check refuses.
    case 65: return 3;
    case 66: return 1;
    case 67: return 2;
    default: return 0;
    }
}

}  // namespace

// Refuses an empty code before looking for a duplicate, and shows the message itself. The spelling
// of the code is a matter for ValidateTeacherCell.
bool AcceptNewTeacherRow(core::App& app, const QString& code)
{
    if (code.isEmpty()) {
        app.ui.show(ErrorMessage(QStringLiteral("Bitte zuerst einen Lehrerkurznamen eingeben"), QStringLiteral("Achtung")));
        return false;
    }
    if (TeacherCodeTaken(app, code)) {
        app.ui.show(takenCodeMessage(app, code));
        return false;
    }
    return true;
}

// Checks one finished cell of the teacher grid. Each column has its own branch, and the first one
// that matches decides. The text is passed by reference because a one-digit day or month comes
// back padded. A refusal hands its message to refusals, and what refuse returns is the result.
bool ValidateTeacherCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& text)
{
    // Runs ahead of every test, so each check starts with it, including those that end up
    // accepting the value.
    refusals.begin();
    const QString lb = app.LineBreak;
    const QString listLines = lb + u"Bitte wählen Sie den korrekten Schlüssel aus " + lb + u"der Auswahlbox.";
    if (column == u"L61LEHK") {
        // The spelling and the limit of four characters are tested first, so the search for a
        // duplicate runs only for a well-formed code.
        if (!LehrerkuerzelPruefen(text) || text.size() > 4)
            return refusals.refuse(ErrorMessage(QStringLiteral("Lehrerkürzel falsch"), QStringLiteral("Fehler")));
        if (TeacherCodeTaken(app, text))
            return refusals.refuse(takenCodeMessage(app, text));
        return true;
    }
    if (column == u"L61TT") {
        if (!twoDigits(text, 1, 31))
            return refusals.refuse(ErrorMessage(QStringLiteral("Bitte Tag prüfen (min. 1, max. 31)"), QStringLiteral("Fehler")));
        return true;
    }
    if (column == u"L61MM") {
        if (!twoDigits(text, 1, 12))
            return refusals.refuse(ErrorMessage(QStringLiteral("Bitte Monat prüfen (min. 1, max. 12)"), QStringLiteral("Fehler")));
        return true;
    }
    if (column == u"L61JJ") {
        // An empty year is allowed. A short one is refused and not completed, unlike day and
        // month: "98" does not become 1998.
        if (!text.isEmpty() && text.size() < 4)
            return refusals.refuse(
                ErrorMessage(QStringLiteral("Bitte eine vierstellige Jahreszahl eingeben"), QStringLiteral("Fehler")));
        return true;
    }
    struct Lookup {
        const char16_t* column;
        const char16_t* table;
        const char16_t* key;
        const char16_t* firstLine;
    };
    // Each entry names the grid column, the key table, the key column in it and the first line of
    // the refusal. A further column checked in this way needs only an entry here.
    static const Lookup lookups[] = {
        {u"L61MW", u"Geschlecht", u"Art", u"Falsches Geschlecht."},
        {u"L61NAT", u"Nationalitäten", u"Schlüssel", u"Falsche Staatsangehörigkeit."},
        {u"L61RV", u"Rechtsverhältnis", u"Rechtsverhältnis", u"Falsches Rechtsverhältnis."},
        {u"L61BA", u"Beschäftigungsart", u"Beschäftigungsart", u"Falsche Beschäftigungsart."},
        {u"L61AND", u"AndereSchule", u"AndereSchule", u"Falscher Einsatzstatus."},
    };
    for (const Lookup& l : lookups) {
        if (column != QString::fromUtf16(l.column))
            continue;
        // An empty cell is accepted without a query; a missing code is not an entry error in these
        // columns.
        if (text.isEmpty() || keyExists(app, QString::fromUtf16(l.table), QString::fromUtf16(l.key), text))
            return true;
        // The nationality's second and third lines begin with a blank.
        const QString lines = column == u"L61NAT"
                                  ? QString(lb + u" Bitte wählen Sie den korrekten Schlüssel aus " + lb + u" der Auswahlbox.")
                                  : listLines;
        return refusals.refuse(common::EntryMessage(QString::fromUtf16(l.firstLine) + lines));
    }
    // Columns without a rule of their own accept the text as it is.
    return true;
}

platform::Result<double> TaughtHoursForNewCode(core::App& app, const QString& code)
{
    // The kind of school decides which calculation supplies the taught hours; an error in either
    // is passed on to the caller in the result.
    return app.school.IsWaldorfSchool ? WstLtUVD(app, code) : TaughtHoursOfCode(app, code);
}

KeyVerdict FilterTeacherKey(const QString& column, const QString& typed)
{
    // Must come before the column rules, because the date columns below would otherwise refuse Tab
    // as a character that is not a digit.
    if (isTab(typed))
        return {true, typed, false};
    if (column == u"L61TT" || column == u"L61MM" || column == u"L61JJ") {
        // Backspace and Escape (\x1b) arrive as characters too and must pass, or the user could
        // neither correct nor abandon the entry.
        if (isDigit(typed) || isBackspace(typed) || typed == QStringLiteral("\x1b"))
            return {true, typed, false};
        // The last value separates this refusal from the silent one used for a minus sign in
        // L61PS, where it is false.
        return {false, {}, true};
    }
    if (column == u"L61LEHK" || column == u"L61SERN" || column == u"L61RV" || column == u"L61BA" || column == u"L61AND")
        return upperWithAccent(typed);
    if (column == u"L61PS" && typed == u"-")
        return {false, {}, false};
    return {true, typed, false};
}

// Filters by table first and by column second. An unknown table lets every key through, and so
// does Tab in any table.
KeyVerdict FilterChildKey(int table, const QString& column, const QString& typed)
{
    const TeacherChildTable* t = TeacherChildTableOf(table);
    if (!t || isTab(typed))
        return {true, typed, false};
    const bool hours = column == t->hours;
    auto digitsOnly = [&]() -> KeyVerdict {
        // The comma is let through as the decimal sign; ValidateChildCell turns it into a point
        // when it reads the number.
        if (isDigit(typed) || typed == u"," || isBackspace(typed))
            return {true, typed, false};
        // The minus sign is swallowed silently in the hours.
        return {false, {}, !(hours && typed == u"-")};
    };
    switch (table) {
    case 65:
    // Both columns of these tables are filtered, the reason as well as the time. In the reason
    // column a minus sign is refused like a letter, not silently.
    case 67: return digitsOnly();
    case 66:
        // Table 66 holds back only the minus sign in its time column; other characters are left to
        // ValidateChildCell.
        if (hours && typed == u"-")
            return {false, {}, false};
        return {true, typed, false};
    case 68:
        if (hours)
            return digitsOnly();
        // The level codes of Satz68 are typed in upper case, like the teacher code.
        return upperWithAccent(typed);
    default: return {true, typed, false};
    }
}

// Gives the statement and layout of a teacher column's drop-down; the widths of some lists differ
// between the filter row and the data cells. A column without a list gets an empty CodeList.
CodeList TeacherCodeList(const QString& column, bool filterRow)
{
    CodeList l;
    if (column == u"L61MW") {
        l = {QStringLiteral("Select Art, Beschreibung From Geschlecht Order By Art"), {}, 0, 4400, {400, 4000}};
    } else if (column == u"L61NAT") {
        // Nationalities are listed by name, so the key is the second column of the statement. The
        // 1 gives its position counted from 0; the other lists have their key at 0.
        l = {QStringLiteral("SELECT Klartext, Schlüssel FROM Nationalitäten ORDER BY Klartext"), {}, 1, 5500, {4700, 300}};
    } else if (column == u"L61RV") {
        l = {QStringLiteral("Select Rechtsverhältnis, Klartext From Rechtsverhältnis order by Rechtsverhältnis"), {}, 0,
             filterRow ? 9400 : 7000, filterRow ? QVector<int>{400, 9000} : QVector<int>{400, 6600}};
    } else if (column == u"L61BA") {
        l = {QStringLiteral("Select Beschäftigungsart, Klartext From Beschäftigungsart order by Beschäftigungsart"), {}, 0,
             filterRow ? 7500 : 8500, filterRow ? QVector<int>{500, 7000} : QVector<int>{500, 8000}};
    } else if (column == u"L61AND") {
        l = {QStringLiteral("Select AndereSchule, Klartext From AndereSchule order by AndereSchule"), {}, 0,
             filterRow ? 10300 : 7300, filterRow ? QVector<int>{300, 10000} : QVector<int>{300, 7000}};
    }
    return l;
}

QStringList FindingsFilterItems()
{
    return {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")};
}

CodeList ChildCodeList(const core::App& app, int table, const QString& column)
{
    const QString qualification =
        QStringLiteral("Select Qualifikation, Klartext From ZulQualifikation Where Trim(Schulform) = ? order by Qualifikation");
    // Two placeholders, school form and then area. The lists of tables 65 to 67 share this
    // statement and differ in the area number and the widths.
    const QString reasons =
        QStringLiteral("Select Schlüssel, Klartext From Ermgrund_2014 Where SF = ? And Bereich = ? order by Klartext");
    if (table == 62 && column == u"L62LA")
        return {QStringLiteral("Select Lehramt, Klartext From Lehramt order by Lehramt"), {}, 0, 11500, {600, 10900}};
    // Vocational colleges choose from all subject areas, other schools only from those with
    // Flag_SF '2'. ValidateChildCell applies the same condition.
    if (table == 63 && column == u"L63FR")
        return {app.school.IsVocationalCollege
                    ? QStringLiteral("Select Fachrichtung, Klartext From Fachrichtung order by Klartext")
                    : QStringLiteral("Select Fachrichtung, Klartext From Fachrichtung Where Flag_SF = '2' order by Klartext"),
                {}, 0, 10500, {600, 9900}};
    // Satz63 and Satz64 share one list of qualifications, limited to the school form with its
    // blanks removed.
    if ((table == 63 && column == u"L63FRQ") || (table == 64 && column == u"L64LBQ"))
        return {qualification, {compactSchoolForm(app)}, 0, 8000, {600, 7400}};
    if (table == 64 && column == u"L64LB")
        return {QStringLiteral("Select Lehrbefähigung, Klartext From Lehrbefähigungen order by Lehrbefähigung"), {}, 0, 5600,
                {600, 5000}};
    if (table == 65 && column == u"L65EG")
        return {reasons, {app.school.SchoolForm, 3}, 0, 10600, {600, 10000}};
    if (table == 66 && column == u"L66VG")
        return {reasons, {app.school.SchoolForm, 1}, 0, 9600, {600, 9000}};
    if (table == 67 && column == u"L67WG")
        return {reasons, {app.school.SchoolForm, 2}, 0, 10000, {600, 9000}};
    if (table == 68 && column == u"L68STUFE")
        return {QStringLiteral("Select Bildungsstufe, Beschreibung FROM Bildungsstufe ORDER BY Bildungsstufe;"), {}, 0, 7600,
                {600, 7000}};
    return {};
}

// Writes a teacher's code to the detail rows that hang on the teacher's id. The rows carry the
// code besides the link, so they must follow when it changes.
platform::Status CopyTeacherCodeToChildRows(core::App& app, qint64 teacherId, const QString& code)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet")};
    platform::db::Database& db = *app.db.SurveyDb;
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    for (const TeacherChildTable& t : TeacherChildTables()) {
        // Satz68 rows belong to Waldorf schools only.
        if (t.number == 68 && !app.school.IsWaldorfSchool)
            continue;
        // Table and field names come from the program's own table list and are put into the text;
        // the code and the id are bound, in the order of their placeholders.
        if (auto r = db.execute(u"Update " + t.table + u" Set " + t.code + u" = ? Where " + t.link + u" = ?",
                                {code, teacherId});
            !r.ok())
            return r.error();
    }
    // Reached only when every update succeeded; a failed one returns its error before the commit.
    return tx.commit();
}

void MarkTeacherFormEdited(core::App& app)
{
    plausi::MarkFormEdited(app, kTeacherBelegFlagCode);
}

Message DeleteTeachersQuestion(const core::App& app, int count)
{
    Message m;
    m.title = QStringLiteral("LID-Daten löschen");
    m.icon = Icon::Question;
    m.buttons = Buttons::YesNo;
    // A count of 0 or 1 asks about the single record; from 2 on the number of selected rows is
    // named.
    m.text = count <= 1 ? QStringLiteral("Wollen Sie den kompletten Lehrersatz löschen?")
                        : QString(u"Achtung!" + app.LineBreak + u"Es sind " + QString::number(count)
                                  + u" Datensätze selektiert." + app.LineBreak + app.LineBreak
                                  + u"Alle selektierten Datenzeilen löschen?");
    return m;
}

platform::Status RemoveTeacherFindings(core::App& app, const QStringList& codes)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet")};
    platform::db::Database& db = *app.db.AdminDb;
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    // The findings are stored under the teacher code as Id, so the school number is needed as well
    // to spare equal codes of other schools. An empty list of codes deletes nothing and still
    // commits.
    for (const QString& code : codes)
        if (auto r = db.execute(QStringLiteral("Delete * From PlausiTabelle WHERE zSNR = ? And Id = ?;"),
                                {app.school.CurrentSchoolNumber, code});
            !r.ok())
            return r.error();
    return tx.commit();
}

// Checks one finished cell of a detail grid: the time column first, by the same rule for each
// table that has one, then the code columns by table. An unknown table accepts everything. Only
// the time branch may change the text.
bool ValidateChildCell(core::App& app, common::EntryRefusals& refusals, int table, const QString& column, QString& text)
{
    refusals.begin();
    const TeacherChildTable* t = TeacherChildTableOf(table);
    if (!t)
        return true;
    const QString lb = app.LineBreak;
    auto refuseCode = [&](const QString& firstLine) {
        return refusals.refuse(common::EntryListMessage(firstLine, lb));
    };
    if (column == t->hours) {
        bool ok = false;
        // The comma is replaced in a copy, so "1,5" is read as 1.5 while the cell keeps its comma.
        // A text that is no number, the empty one included, is set to "0" and still refused. "-2"
        // is refused but stays as typed.
        const double v = QString(text).replace(u',', u'.').trimmed().toDouble(&ok);
        if (!ok)
            text = QStringLiteral("0");
        if (!ok || v <= 0)
            return refusals.refuse(common::EntryMessage(QStringLiteral("Bitte nur numerische Werte > 0 eingeben")));
        return true;
    }
    switch (table) {
    case 62:
        // Unlike the qualification further down, an empty Lehramt gets no exemption and is looked
        // up like any other value.
        if (column == u"L62LA" && !keyExists(app, QStringLiteral("Lehramt"), QStringLiteral("Lehramt"), text))
            return refuseCode(QStringLiteral("Falsches Lehramt."));
        return true;
    case 63:
        // The added condition must match the one in ChildCodeList, so that a subject area typed by
        // hand is held to the same choice as the drop-down.
        if (column == u"L63FR"
            && !keyExists(app, QStringLiteral("Fachrichtung"), QStringLiteral("Fachrichtung"), text,
                          app.school.IsVocationalCollege ? QString() : QStringLiteral(" And Flag_SF = '2'")))
            return refuseCode(QStringLiteral("Falsche Fachrichtung."));
        // Tables 63 and 64 leave the switch here instead of returning, because their second
        // column, the qualification, is checked after it.
        break;
    case 64:
        if (column == u"L64LB"
            && !keyExists(app, QStringLiteral("Lehrbefähigungen"), QStringLiteral("Lehrbefähigung"), text))
            return refuseCode(QStringLiteral("Falsches Aus-/Fortbildungsfach."));
        break;
    case 65:
    case 66:
    case 67:
        // Entry 1 of the table's values is the reason column. A reason counts only for the current
        // school form and the table's own area, so a key valid in table 65 may be refused in 66.
        if (column == t->values.value(1)
            && !keyExists(app, QStringLiteral("Ermgrund_2014"), QStringLiteral("Schlüssel"), text,
                          QStringLiteral(" And SF = ? And Bereich = ?"), {app.school.SchoolForm, reasonArea(table)}))
            return refuseCode(QStringLiteral("Falscher Grund."));
        return true;
    case 68:
        if (column == u"L68STUFE"
            && !keyExists(app, QStringLiteral("Bildungsstufe"), QStringLiteral("Bildungsstufe"), text))
            return refuseCode(QStringLiteral("Falsche Bildungsstufe."));
        return true;
    default: return true;
    }
    // The kind of qualification of Satz63 and Satz64: empty, or one of the
    // school form's.
    if ((table == 63 && column == u"L63FRQ") || (table == 64 && column == u"L64LBQ")) {
        if (!text.isEmpty()
            && !keyExists(app, QStringLiteral("ZulQualifikation"), QStringLiteral("Qualifikation"), text,
                          QStringLiteral(" And Trim(Schulform) = ?"), {compactSchoolForm(app)}))
            return refuseCode(QStringLiteral("Falsche Qualifikation."));
    }
    return true;
}

bool AcceptNewChildRow(core::App& app, const QVariant& teacherId)
{
    // Detail rows hang on the teacher's id, so none may be added before the teacher row has one.
    // The text is tested too, because a valid variant can still hold an empty string.
    if (!teacherId.isValid() || teacherId.isNull() || teacherId.toString().isEmpty()) {
        app.ui.show(ErrorMessage(QStringLiteral("Bitte zuerst einen Lehrerkurznamen eingeben"), QStringLiteral("Achtung")));
        return false;
    }
    return true;
}

Message DeleteChildRowsQuestion(const core::App& app, int table, int count)
{
    const TeacherChildTable* t = TeacherChildTableOf(table);
    Message m;
    m.icon = Icon::Question;
    m.buttons = Buttons::YesNo;
    // An unknown table leaves the title empty; the question itself does not depend on the table.
    m.title = t ? t->deleteTitle : QString();
    if (count <= 1) {
        m.text = QStringLiteral("Datensatz löschen?");
    } else {
        m.text = u"Achtung!" + app.LineBreak + u"Es sind " + QString::number(count) + u" Datensätze selektiert."
                 + app.LineBreak + app.LineBreak + u"Alle selektierten Datenzeilen löschen?";
        // The subject areas' question of several rows has always carried this title.
        if (table == 63)
            m.title = QStringLiteral("Facgrichtungsdaten löschen");
    }
    return m;
}

Message RowCopyFailedMessage(const core::App& app, int row, const platform::Error& error)
{
    Message m;
    // The row number is shown as passed in, followed by the error's number and description on the
    // next line.
    m.text = u"Fehler RowCopy, nRow=" + QString::number(row) + app.LineBreak + QString::number(error.number) + u", "
             + error.description;
    return m;
}

Message InvalidDateMessage()
{
    Message m;
    m.text = QStringLiteral("Ungültige Datum/Zeit-Angabe!");
    m.icon = platform::ui::Icon::Critical;
    m.buttons = platform::ui::Buttons::OkCancel;
    return m;
}

}  // namespace surveys::lid
