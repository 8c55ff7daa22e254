/*
 * Checks and completes what is typed into examination rows. ExamTypedText adjusts the typed text,
 * ValidateExamCell judges it and hands subjects and grades to their own functions, and
 * CompleteExamRow adds the derived columns to the changed values. RememberedExamTexts holds typed
 * subjects and the status beside the row's cells, and the checks that depend on another cell look
 * at both. Column names are compared without regard to case, and a failed key-table query counts
 * as nothing found.
 */
#include "surveys/abitur/ExaminationEntry.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/TextHelpers.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/abitur/EntryHelpers.h"
#include "surveys/common/SurveyTexts.h"

#include <QDate>

#include <cmath>

namespace surveys::abitur {

namespace {

// Decides which subject table is read. The check and the lookup both ask it, so an accepted
// subject is looked up where it was found.
bool HasOwnSubjects(const core::App& app)
{
    return core::IsSchoolWithOwnExaminationSubjects(app.school.CurrentSchoolNumber);
}

bool IsCollegeWithOwnMarks(const core::App& app)
{
    return core::IsCollegeWithOwnRules(app.school.CurrentSchoolNumber);
}

// Three message lines joined by CR LF, error icon, title "Eingabefehler".
platform::ui::Message Lines(const QString& first, const QString& second, const QString& third)
{
    return common::EntryMessage(first + platform::text::CrLf + second + platform::text::CrLf + third);
}


// A text of digits with at most one decimal separator ("," or "."), read as
// a number; nothing for any other text.
std::optional<double> DecimalOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    if (t.isEmpty() || t.count(u'.') > 1)
        return std::nullopt;
    for (QChar c : t)
        if ((c < u'0' || c > u'9') && c != u'.')
            return std::nullopt;
    if (t == u".")
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// A grade with one decimal and the decimal comma, whatever the locale.
// The rounded grade's own text, as a number reads with the decimal comma:
// "2,3", and a whole number without decimals ("2").
QString GradeText(double value)
{
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

const QString kGrade = QStringLiteral("X93NOTE");
const QString kStatus = QStringLiteral("X93STAT");

}  // namespace

// Subjects are kept in capitals because ValidateExamSubject compares them, unchanged, with a
// capitalised text. Other columns except the status are ignored.
void RememberedExamTexts::remember(const QString& column, const QString& text)
{
    if (const int p = SubjectPosition(column))
        subjects[p - 1] = text.toUpper();
    else if (column.compare(kStatus, Qt::CaseInsensitive) == 0)
        status = text;
}

// Gives 1 to 4 for X93F1 to X93F4 and 0 for other names, so callers also use it as a yes or no.
// The length test keeps out derived columns such as X93F1A.
int SubjectPosition(const QString& column)
{
    const QString c = column.toUpper();
    if (c.size() == 5 && c.startsWith(u"X93F") && c.at(4) >= u'1' && c.at(4) <= u'4')
        return c.at(4).digitValue();
    return 0;
}

bool ExamCellEditable(const core::App& app, const QString& column)
{
    if (column.compare(u"X93BKZ", Qt::CaseInsensitive) == 0)
        return app.school.SchoolForm == u"WB";
    return true;
}

// The text is both input and output: on acceptance it holds the adjusted grade, on refusal it
// stays as typed.
bool ValidateExamGrade(core::App& app, common::EntryRefusals& refusals, QString& text, bool status1)
{
    refusals.begin();
    const QString numeric = QStringLiteral("Bitte geben Sie einen numerischen Wert");
    const QString range = QStringLiteral("zwischen 1 und 4 ein.");
    // Without status "1" the grade becomes "0,0" and is accepted, whatever was typed. A typed
    // "2,3" brings up the message first; "0,4" rounds to 0 and does not.
    if (!status1) {
        // A grade belongs only to a passed examination; a non-numeric text
        // is replaced without the message, as there is no grade to object to.
        if (const auto v = DecimalOf(text); v && std::nearbyint(*v) > 0 && !refusals.SuppressEntryMessages)
            app.ui.show(common::EntryMessage(QStringLiteral("Notenangabe nur bei Prüfungsstatus 1 möglich.")
                                             + platform::text::CrLf));
        text = QStringLiteral("0,0");
        return true;
    }
    if (text.isEmpty())
        return refusals.refuse(Lines(QStringLiteral("Falsche Notenangabe."), numeric, range));
    QString result = text;
    if (text.contains(u',') || text.contains(u'.')) {
        // Rounded half up to one decimal; a text that is no number stays as
        // typed and is refused below.
        if (const auto v = DecimalOf(text))
            result = GradeText(core::RoundHalfUp(*v, 1));
    } else {
        result = text + u",0";
    }
    bool digitsOnly = true;
    for (QChar c : result)
        if ((c < u'0' || c > u'9') && c != u'.' && c != u',')
            digitsOnly = false;
    if (!digitsOnly)
        return refusals.refuse(Lines(QStringLiteral("Falsche Notenangabe."), numeric, range));
    const auto value = DecimalOf(result);
    // The range is tested after rounding, so "4,04" counts as 4 and passes while "4,06" becomes
    // 4,1 and is refused. "1.2.3" gets past the character test and is caught here, as it gives no
    // number.
    if (!value || *value < 1.0 || *value > 4.0)
        return refusals.refuse(
            Lines(QStringLiteral("Falsche Notenangabe."), QStringLiteral("Bitte geben Sie eine Note "), range));
    text = result;
    return true;
}

// Both tests run, so an unknown subject that is also a duplicate is refused twice, and the answer
// to the last refusal is returned.
bool ValidateExamSubject(core::App& app, common::EntryRefusals& refusals, int position, const QString& text,
                         const RememberedExamTexts& remembered, const ExamRowCells& row)
{
    refusals.begin();
    bool accepted = true;
    const bool found =
        HasOwnSubjects(app)
            ? Finds(app, QStringLiteral("SELECT Fach FROM Abiturfächer184871 WHERE Fach = ?"), {text})
            : Finds(app, QStringLiteral("SELECT Fach FROM Abiturfächer WHERE Fach = ? AND SF = ?"),
                    {text, app.school.SchoolForm});
    if (!found)
        accepted = refusals.refuse(ListMessage(QStringLiteral("Falsches Fach.")));
    // Empty text is left out, since two blank cells would otherwise count as the same subject.
    if (!text.isEmpty()) {
        const QString typed = text.toUpper();
        for (int other = 1; other <= 4; ++other) {
            if (other == position)
                continue;
            // Positions run from 1, the arrays from 0. "D" typed in position 2 is a duplicate if
            // position 1 has "d" in the row or "D" among the remembered texts.
            if (row.subjects[other - 1].toUpper() == typed || remembered.subjects[other - 1] == typed) {
                accepted = refusals.refuse(Lines(QStringLiteral("Doppeltes Fach."),
                                                 QStringLiteral("Bitte geben Sie jedes Fach "),
                                                 QStringLiteral("nur einmal ein.")));
                break;
            }
        }
    }
    return accepted;
}

bool ValidateExamCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& text,
                      const RememberedExamTexts& remembered, const ExamRowCells& row)
{
    const QString c = column.toUpper();
    const core::SchoolContext& s = app.school;
    if (const int p = SubjectPosition(c)) {
        text = text.toUpper();
        return ValidateExamSubject(app, refusals, p, text, remembered, row);
    }
    // Status "1" in either place is enough to demand a real grade, so a remembered status counts
    // even if the row's cell differs.
    if (c == kGrade)
        return ValidateExamGrade(app, refusals, text, remembered.status == u"1" || row.status == u"1");
    // The subject and grade checks above call begin themselves, so this call serves the remaining
    // columns.
    refusals.begin();
    const QString track = QStringLiteral("Falscher Bildungsgang.");
    if (c == u"X93BKZ") {
        bool found = false;
        if (IsCollegeWithOwnMarks(app)) {
            found = Finds(app, QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE SNR = ? AND Kennzeichen = ?"),
                          {s.CurrentSchoolNumber, text});
        } else {
            // The filter's values go before the typed text because its placeholders stand first in
            // the statement; the two orders have to change together.
            const core::BoundCriteria forms = plausi::BuildSchoolFormFilter(app, QStringLiteral("Kennzeichen"));
            found = Finds(app,
                          u"SELECT Kennzeichen FROM SF_Kennzeichen WHERE IsNull(SNR) And " + forms.criteria
                              + u" And Kennzeichen = ?",
                          forms.values + QVariantList{text});
        }
        return found || refusals.refuse(ListMessage(track));
    }
    if (c == u"X93SGL") {
        // School forms not named below accept any text; the named ones refuse an empty one.
        bool ok = true;
        if (s.SchoolForm == u"GY" || IsSchoolWithTracks(app.school))
            ok = text == u"G8" || text == u"G9";
        else if (s.SchoolForm == u"GE")
            ok = text == u"G9";
        return ok || refusals.refuse(ListMessage(track));
    }
    if (c == u"X93GEB") {
        // Four digits: the message asks for a four-digit number, so a sign,
        // a decimal comma or an exponent is no birth year.
        if (text.size() == 4 && platform::text::AllDigits(text))
            return true;
        return refusals.refuse(Lines(QStringLiteral("Falsches Geburtsjahr"),
                                     QStringLiteral("Bitte geben Sie eine vierstellige"), QStringLiteral("Zahl an.")));
    }
    if (c == u"X93MW") {
        if (text.isEmpty() || Finds(app, QStringLiteral("SELECT Art FROM Geschlecht WHERE Art = ?"), {text}))
            return true;
        return refusals.refuse(Lines(QStringLiteral("Falsches Geschlecht."),
                                     QStringLiteral("Bitte wählen Sie den korrekten Schlüssel aus "),
                                     QStringLiteral("der Auswahlbox.")));
    }
    if (c == u"X93NAT") {
        // An empty nationality passes without a lookup, as an empty sex does above; a key counts
        // only if it is flagged '1'.
        if (text.isEmpty()
            || Finds(app, QStringLiteral("SELECT Schlüssel FROM Nationalitäten WHERE Schlüssel = ? AND flag = '1'"), {text}))
            return true;
        return refusals.refuse(ListMessage(QStringLiteral("Falsche Nationalität.")));
    }
    if (c == kStatus) {
        // The status, unlike sex and nationality, may not be empty.
        if (text == u"1" || text == u"2" || text == u"3" || text == u"4")
            return true;
        return refusals.refuse(ListMessage(QStringLiteral("Falscher Prüfungsstatus.")));
    }
    return true;
}

// Gives empty texts without a key-table database, a subject or a match. CompleteExamRow writes
// these too, so clearing a subject also clears its field and type.
ExamSubjectData LookUpExamSubject(core::App& app, const QString& subject)
{
    ExamSubjectData d;
    if (!app.db.KeyTablesDb || subject.isEmpty())
        return d;
    platform::db::Database& keys = *app.db.KeyTablesDb;
    if (HasOwnSubjects(app)) {
        const auto field = keys.scalar(QStringLiteral("SELECT Aufgabenfeld FROM Abiturfächer184871 WHERE Fach = ?"), {subject});
        if (field.ok())
            d.field = TextOf(field.value());
        // This table is read for the field alone, so the type stays empty.
        return d;
    }
    // The subject of the school's own school form: the list offered it with
    // this form's data, and another form may give the subject another type.
    const auto opened = keys.openRecordset(
        QStringLiteral("SELECT Aufgabenfeld, Fachtyp FROM Abiturfächer WHERE Fach = ? AND SF = ?"),
        {subject, app.school.SchoolForm});
    if (!opened.ok() || opened.value()->eof())
        return d;
    d.field = TextOf(opened.value()->value(0));
    d.type = TextOf(opened.value()->value(1));
    return d;
}

platform::Status CompleteExamRow(core::App& app, bool adding, QHash<QString, QVariant>& values)
{
    bool otherThanStatus = false;
    // The keys are copied before anything is added: Put may insert into the hash, which would
    // upset a running iteration, and added columns must not count as changed.
    const QStringList changed = values.keys();
    for (const QString& column : changed) {
        if (column.compare(kStatus, Qt::CaseInsensitive) != 0)
            otherThanStatus = true;
        if (const int p = SubjectPosition(column)) {
            const ExamSubjectData d = LookUpExamSubject(app, TextOf(values.value(column)));
            Put(values, QStringLiteral("X93F%1A").arg(p), d.field);
            Put(values, QStringLiteral("X93F%1T").arg(p), d.type);
        }
    }
    // A change of the status alone leaves the school number, change date and active mark out of
    // the values; a new row gets them in any case.
    if (otherThanStatus || adding) {
        Put(values, QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
        Put(values, QStringLiteral("geaendert"), app.today());
        Put(values, QStringLiteral("aktiv"), true);
    }
    // Runs after the columns are filled, so a status other than "1" overrides a grade from the
    // same edit: status "2" with grade "2,3" ends up with "0,0".
    for (const QString& column : changed) {
        if (column.compare(kStatus, Qt::CaseInsensitive) == 0 && TextOf(values.value(column)) != u"1") {
            Put(values, kGrade, QStringLiteral("0,0"));
            break;
        }
    }
    // Comes last, so that it receives the row with the columns added above.
    if (adding)
        return CompleteNewCandidate(app, values);
    return {};
}

// Capitalises subjects and, at WB, X93BKZ; WB is also the one form where ExamCellEditable opens
// that column.
QString ExamTypedText(const core::App& app, const QString& column, const QString& typed)
{
    if (SubjectPosition(column) > 0
        || (column.compare(u"X93BKZ", Qt::CaseInsensitive) == 0 && app.school.SchoolForm == u"WB"))
        return typed.toUpper();
    return typed;
}

}  // namespace surveys::abitur
