/*
 * Decides how the grid of a school's attached forms is bound and laid out, which codes may be
 * entered, and what has to follow when rows are added or removed. A typed code goes through
 * ValidateSgl or ValidateFsp, and CompleteAttachedFormRow then turns it into the stored values.
 * Lookups through the domain functions read the database named in app.db.CurrentDomainDbPath, a
 * shared field, so it is set right before such a lookup. Most choices hang on the school number
 * and the flags in SchoolContext, the rest on the form key. The copy into Satz04 runs at the end,
 * in its own transaction.
 */
#include "school/AttachedSchoolForms.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "platform/db/JetValues.h"

namespace school {

using platform::db::textOf;
using core::App;
using core::SchoolContext;
using platform::db::quoted;

namespace {

// An adult-education college whose course marks come from SF_Kennzeichen
// without a school number (the college with its own marks excepted).
bool hasCourseMarks(const SchoolContext& school)
{
    // On this test the mark is one character in the key table but carries "02" in WeitereSF.
    // ShownSgl, SglDescription and CompleteAttachedFormRow all convert by it, so they must keep
    // asking the same question.
    return school.IsAdultEducationCollege && !core::IsCollegeWithOwnRules(school.CurrentSchoolNumber);
}

// The school forms for which ValidateFsp accepts a row without a support focus. The key is trimmed
// here because a one-letter form may arrive with a blank behind it, as "G ".
bool isGeneralForm(const QString& key)
{
    static const QStringList forms = {QStringLiteral("G"),  QStringLiteral("H"),  QStringLiteral("V"),
                                      QStringLiteral("R"),  QStringLiteral("PS"), QStringLiteral("SK"),
                                      QStringLiteral("GE"), QStringLiteral("GM"), QStringLiteral("GY")};
    return forms.contains(key.trimmed());
}

// The flag of Gliederung whose rows a school may pick as its structures.
QString structureFlagClause(const SchoolContext& school)
{
    // The first match decides, so a vocational college gets flags 1 and 4 whatever its number. The
    // brackets matter: And binds tighter than Or in SQL, and without them Flag = '4' would drop
    // the conditions on form and structure placed before it.
    if (school.IsVocationalCollege)
        return QStringLiteral("And (Flag = '1' Or Flag = '4')");
    if (core::IsSchoolWithStructuresOfFlag8(school.CurrentSchoolNumber))
        return QStringLiteral("And (Flag = '8')");
    if (core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber))
        return QStringLiteral("And (Flag = '9')");
    if (core::IsSchoolWithStructuresOfFlag7(school.CurrentSchoolNumber))
        return QStringLiteral("And (Flag = '7')");
    return QStringLiteral("And (Flag = '5')");
}

// Questions to the key tables and the school directory; the criteria's "?"
// take `params` in order (typed codes and school numbers are bound, never
// written into the criteria's text).
QString keyTableLookup(App& app, const QString& column, const QString& table, const QString& criteria,
                       const QVariantList& params)
{
    // The path is set on each call because the lookup before may have pointed the domain functions
    // at another database.
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    return textOf(core::DLookup(app, column, table, criteria, params));
}

int keyTableCount(App& app, const QString& table, const QString& criteria, const QVariantList& params)
{
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    return core::DCount(app, QStringLiteral("*"), table, criteria, params);
}

// The counterpart of keyTableCount for the school directory. The path set here stays in force
// afterwards, so a later lookup elsewhere has to set its own.
int directoryCount(App& app, const QString& table, const QString& criteria, const QVariantList& params)
{
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    return core::DCount(app, QStringLiteral("*"), table, criteria, params);
}

// WeitereSF rows of the school with these codes. A code left empty in a
// row may be stored as Null or as blanks: all count as the empty code.
int attachedRowsWith(App& app, const QString& sgl, const QString& fsp)
{
    // The values follow the order of the question marks, FSP before SGL, although the function
    // takes sgl first. Swapping them would still run but compare each code with the wrong column.
    return directoryCount(app, QStringLiteral("WeitereSF"),
                          QStringLiteral("Nz(Trim(FSP), '') = ? And Nz(Trim(SGL), '') = ? And SNR = ?"),
                          {fsp.trimmed(), sgl.trimmed(), app.school.CurrentSchoolNumber});
}

CellRefusal refusal(const char16_t* reason, const char16_t* request, const char16_t* tail)
{
    return {QString::fromUtf16(reason), QString::fromUtf16(request), QString::fromUtf16(tail)};
}

}  // namespace

// Two choices are made independently: the school number decides where the rows come from, the
// trimmed form key decides captions and hidden columns. The key is tested in the order WB, own
// foci only, general forms, and all the rest.
AttachedFormsGridSetup AttachedFormsGrid(const SchoolContext& school, const QString& formKey)
{
    AttachedFormsGridSetup setup;
    const QString key = formKey.trimmed();
    // Kennzeichen is selected under the name SGL, so the grid binds the same column name whichever
    // source is used. FSP is not part of this result, Fachklasse takes its place.
    if (core::IsCollegeWithOwnRules(school.CurrentSchoolNumber)) {
        setup.source = AttachedFormsSource::KeyTables;
        setup.statement = QStringLiteral(
            "Select SNR, Kennzeichen as SGL, Fachklasse FROM SF_Kennzeichen WHERE SNR = ? ORDER BY Kennzeichen");
        setup.params = {core::CollegeWithOwnRulesNumber()};
        setup.fachklasseBound = true;
    } else {
        setup.statement = QStringLiteral("Select SNR, SGL, FSP FROM WeitereSF WHERE SNR = ? ORDER BY SGL, FSP");
        setup.params = {school.CurrentSchoolNumber};
    }
    setup.gridWidthTwips = school.IsAdultEducationCollege ? 10250 : 10000;
    if (key == u"WB") {
        setup.sglCaption = QStringLiteral("BKZ");
        setup.sglWidthTwips = 450;
    } else {
        setup.sglCaption = QStringLiteral("SGL");
        setup.sglWidthTwips = 700;
    }
    setup.hiddenColumns = {QStringLiteral("SNR")};
    if (!setup.fachklasseBound)
        setup.hiddenColumns.append(QStringLiteral("Fachklasse"));

    setup.sglDescriptionCaption = QStringLiteral("Schulgliederung");
    // Forms that show only support foci, so their SGL columns are hidden below. Two kinds of
    // school are exempt by number: a school with key "S" and tracks, or one with key "FW" and its
    // own rules, falls through to the last branch and keeps both code columns.
    const bool ownFociOnly =
        ((key == u"S" && !core::IsSpecialNeedsSchoolWithTracks(school.CurrentSchoolNumber)) || key == u"SG" || key == u"SR"
         || key == u"SB" || (key == u"FW" && !core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber)));
    if (key == u"WB") {
        setup.gridCaption = QStringLiteral("Bildungsgänge");
        setup.sglDescriptionCaption = QStringLiteral("Bildungsgänge");
        setup.fspDescriptionCaption = QStringLiteral("Beschreibung");
        // Here it is the other way round from the branch below: the structure columns stay and the
        // focus columns go.
        setup.hiddenColumns << QStringLiteral("FSP") << QStringLiteral("BeschreibungFSP");
    } else if (ownFociOnly) {
        setup.gridCaption = QStringLiteral("Für diese Schule genehmigte Förderschwerpunkte");
        setup.fspDescriptionCaption = QStringLiteral("Für diese Schule genehmigte Förderschwerpunkte");
        setup.hiddenColumns << QStringLiteral("SGL") << QStringLiteral("BeschreibungSGL");
    } else if (isGeneralForm(key)) {
        setup.gridCaption = QStringLiteral("Schulgliederung und für diese Schule verfügte Förderschwerpunkte");
        setup.fspDescriptionCaption = QStringLiteral("Für diese Schule verfügte Förderschwerpunkte");
    } else {
        setup.gridCaption = QStringLiteral("Schulgliederung und für diese Schule genehmigte Förderschwerpunkte");
        setup.fspDescriptionCaption = QStringLiteral("Für diese Schule genehmigte Förderschwerpunkte");
    }
    return setup;
}

bool AttachedFormsAcceptInput(const SchoolContext& school)
{
    return school.SchoolForm != u"BK";
}

QString ShownSgl(const SchoolContext& school, const QString& stored)
{
    // An empty code stays empty, as left(1) of an empty text is empty. ValidateSgl compares a
    // typed value with this shown form and not with the stored one.
    return hasCourseMarks(school) ? stored.left(1) : stored;
}

// Three cases in a fixed order: course mark, empty code, structure code. For a course mark only
// the first character is looked up, so the stored "A02" and the shown "A" find the same
// description.
QString SglDescription(App& app, const QString& sgl)
{
    const SchoolContext& school = app.school;
    if (hasCourseMarks(school))
        return keyTableLookup(app, QStringLiteral("Bemerkung"), QStringLiteral("SF_Kennzeichen"),
                              QStringLiteral(" Kennzeichen = ?"), {sgl.left(1)});
    // The empty code means the row of the form that has neither BKAnlage nor BKTyp. It needs its
    // own criteria, because joining two Nulls with & gives Null in Access SQL, and Null never
    // equals the bound text.
    if (sgl.trimmed().isEmpty())
        return keyTableLookup(app, QStringLiteral("Beschreibung"), QStringLiteral("Gliederung"),
                              QStringLiteral("SF = ? And IsNull(BKAnlage) And IsNull(BKTyp)"), {school.SchoolForm});
    // With & a single Null counts as empty text. A row with BKAnlage "A" and no BKTyp therefore
    // matches "A", and one with "A" and "01" matches "A01".
    return keyTableLookup(app, QStringLiteral("Beschreibung"), QStringLiteral("Gliederung"),
                          QStringLiteral("SF = ? And (BKAnlage & BKTyp) = ?"), {school.SchoolForm, sgl});
}

QString FspDescription(App& app, const QString& fsp)
{
    const QString& form = app.school.SchoolForm;
    // Both ways of storing an empty focus are asked for, since FSP = '' alone would pass over the
    // Null rows.
    if (fsp.trimmed().isEmpty())
        return keyTableLookup(app, QStringLiteral("Beschreibung"), QStringLiteral("Förderschwerpunkt"),
                              QStringLiteral("SF = ? And (IsNull(FSP) Or Trim(FSP) = '')"), {form});
    return keyTableLookup(app, QStringLiteral("Beschreibung"), QStringLiteral("Förderschwerpunkt"),
                          QStringLiteral("SF = ? And FSP = ?"), {form, fsp});
}

// The flag given to each special school is the same as in structureFlagClause, which checks what
// is typed. A change to one needs the same change in the other, or the list would offer codes that
// ValidateSgl does not find.
std::optional<AttachedFormsList> SglList(const SchoolContext& school, const QString& formKey)
{
    AttachedFormsList list;
    list.listWidthTwips = 7000;
    list.columnWidthsTwips = {600, 6400};
    if (school.IsAdultEducationCollege) {
        // Marks without a school number are common to the other colleges; the one with its own
        // rules sees only those entered under its number.
        const bool own = core::IsCollegeWithOwnRules(school.CurrentSchoolNumber);
        list.statement = QStringLiteral("Select Kennzeichen, Bemerkung as Beschreibung From SF_Kennzeichen Where ")
                         + (own ? QStringLiteral("SNR = ?") : QStringLiteral("isnull(SNR)"));
        if (own)
            list.params = {core::CollegeWithOwnRulesNumber()};
        return list;
    }
    if (school.IsVocationalCollege)
        return std::nullopt;
    QString flag = QStringLiteral("And Flag = '5'");
    QString notEmpty;
    if (core::IsSchoolWithStructuresOfFlag7(school.CurrentSchoolNumber)) {
        flag = QStringLiteral("And (Flag = '7')");
    } else if (core::IsSchoolWithStructuresOfFlag8(school.CurrentSchoolNumber)) {
        flag = QStringLiteral("And (Flag = '8')");
    } else if (core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber)) {
        flag = QStringLiteral("And (Flag = '9')");
        // Leaves out the row where both columns are Null, so this school is not offered an empty
        // structure.
        notEmpty = QStringLiteral(" And Not IsNull(BKAnlage & BKTyp)");
    }
    list.statement = u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ? " + flag + notEmpty
                     + u" order by (BKAnlage & BKTyp)";
    list.params = {formKey.trimmed()};
    return list;
}

AttachedFormsList FspList(const SchoolContext& school, const QString& formKey)
{
    AttachedFormsList list;
    list.statement = QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ?");
    // The Null row, meaning no focus, stays in the list just for the schools from which
    // ValidateFsp accepts an empty value. The form key is bound separately and does not decide
    // this.
    if (!isGeneralForm(school.SchoolForm) && !core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber))
        list.statement += QStringLiteral(" And not IsNull(FSP)");
    list.statement += QStringLiteral(" And (Flag = '1' or Flag = '2') order by FSP");
    list.params = {formKey.trimmed()};
    list.listWidthTwips = 5000;
    list.columnWidthsTwips = {400, 2700};
    return list;
}

bool PickCommits(const SchoolContext& school, bool sglColumn)
{
    return !sglColumn || school.IsAdultEducationCollege;
}

// The checks run in order: is the code known, must it be known, has it changed, is it there
// already. Outside the adult-education colleges, value is upper-cased in place, so the caller has
// to go on with the changed text.
std::optional<CellRefusal> ValidateSgl(App& app, const QString& formKey, const AttachedFormRow& row, QString& value)
{
    const SchoolContext& school = app.school;
    const QString key = formKey.trimmed();
    bool exists = false;
    if (school.IsAdultEducationCollege) {
        exists = core::IsCollegeWithOwnRules(school.CurrentSchoolNumber)
                     ? keyTableCount(app, QStringLiteral("SF_Kennzeichen"), QStringLiteral("SNR = ? And Kennzeichen = ?"),
                                     {core::CollegeWithOwnRulesNumber(), value}) > 0
                     : keyTableCount(app, QStringLiteral("SF_Kennzeichen"),
                                     QStringLiteral("isnull(SNR) And Kennzeichen = ?"), {value}) > 0;
    } else {
        value = value.toUpper();
        // The code is taken apart into BKAnlage, its first character, and BKTyp, what follows. "B"
        // asks for a row with BKTyp Null, "B1" for BKTyp "1" and "B01" for "01". An empty code
        // adds no condition on BKTyp.
        QString criteria = u"SF = ? " + structureFlagClause(school) + u" and BKAnlage = ?";
        QVariantList params{key, value.left(1)};
        if (value.size() == 1) {
            criteria += QStringLiteral(" And isnull(BKTyp) ");
        } else if (value.size() >= 2) {
            criteria += QStringLiteral(" And BKTyp = ?");
            params.append(value.size() == 2 ? value.right(1) : value.right(2));
        }
        exists = keyTableCount(app, QStringLiteral("Gliederung"), criteria, params) > 0;
    }
    if (!exists) {
        // Only these school forms must pick a structure of the table; the
        // others may enter one the table does not know yet.
        const bool mustExist = key == u"PS" || key == u"SK" || key == u"GM" || key == u"GY" || key == u"WB"
                               || core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber);
        if (mustExist)
            return refusal(school.IsAdultEducationCollege ? u"Falsches Bildungsgangkennzeichen." : u"Falsche Schulgliederung.",
                           u"Bitte wählen Sie den korrekten Schlüssel aus ", u"der Auswahlbox.");
    }
    // An unchanged code must leave here, or the stored row would be counted as its own duplicate
    // below. The shown form is compared because the cell holds "A" where "A02" is stored.
    if (!row.adding && value == ShownSgl(school, row.storedSgl))
        return std::nullopt;
    // WeitereSF holds the mark with its suffix, so a typed "B" is searched as "B02". For other
    // schools the same SGL may occur in several rows with different foci; there ValidateFsp checks
    // the pair.
    if (school.IsAdultEducationCollege
        && directoryCount(app, QStringLiteral("WeitereSF"),
                          QStringLiteral("SGL = ? and SNR = ?"), {QString(value + u"02"), school.CurrentSchoolNumber})
               > 0)
        return refusal(u"Doppeltes Bildungsgangkennzeichen.", u"Bitte wählen Sie den korrekten Schlüssel aus ",
                       u"der Auswahlbox oder mit 'Hinzufügen abbrechen' beenden.");
    return std::nullopt;
}

// An empty focus is settled in the first block, for the schools that may have one. Everything else
// has to be in the key table and must not yet exist in WeitereSF together with the SGL of the same
// row.
std::optional<CellRefusal> ValidateFsp(App& app, const QString& formKey, const AttachedFormRow& row, QString& value)
{
    const SchoolContext& school = app.school;
    // A row being added has no stored values yet, so the pair is built with the SGL just typed.
    const QString sgl = row.adding ? row.typedSgl : row.storedSgl;
    if (value.trimmed().isEmpty()
        && (isGeneralForm(school.SchoolForm) || core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber))) {
        // With both codes empty the row would hold nothing but the school number.
        if (sgl.trimmed().isEmpty())
            return refusal(u"Leerer Datensatz.", u"Bitte wählen Sie einen Schlüssel aus ",
                           u"der Auswahlbox oder mit 'Einfügen abbrechen' beenden.");
        if (attachedRowsWith(app, sgl, value) > 0)
            return refusal(u"Doppelter Datensatz.", u"Bitte wählen Sie einen anderern Schlüssel aus ",
                           u"der Auswahlbox oder mit 'Einfügen abbrechen' beenden.");
        return std::nullopt;
    }
    value = value.toUpper();
    // An empty value from a school that needs a focus arrives here too, and a Null row in the
    // table does not count as a match for it.
    if (keyTableCount(app, QStringLiteral("Förderschwerpunkt"),
                      QStringLiteral("SF = ? And FSP = ? And not IsNull(FSP)"), {formKey.trimmed(), value})
        <= 0)
        return refusal(u"Falscher Förderschwerpunkt.", u"Bitte wählen Sie den korrekten Schlüssel aus ",
                       u"der Auswahlbox.");
    // As in ValidateSgl, an unchanged code would otherwise meet its own row in the count that
    // follows.
    if (!row.adding && value == row.storedFsp)
        return std::nullopt;
    if (attachedRowsWith(app, sgl, value) > 0)
        return refusal(u"Doppelter Förderschwerpunkt.", u"Bitte wählen Sie den korrekten Schlüssel aus ",
                       u"der Auswahlbox oder mit 'Einfügen abbrechen' beenden.");
    return std::nullopt;
}

void ShowRefusal(App& app, const CellRefusal& refusal)
{
    app.ui.show({refusal.reason + app.LineBreak + refusal.request + app.LineBreak + refusal.tail,
                 QStringLiteral("Eingabefehler"), platform::ui::Icon::Critical});
}

// Both values are changed in place. A stored row keeps its SNR, and a Null or empty mark is left
// alone instead of turning into a bare "02". "B" becomes "B02", and "B02" stays as it is because
// only its first character is kept, so a second call changes nothing.
void CompleteAttachedFormRow(const SchoolContext& school, bool adding, QVariant& snr, QVariant& sgl)
{
    if (adding)
        snr = school.CurrentSchoolNumber;
    // The directory keeps a course mark with the suffix "02"; a changed mark
    // of a stored row keeps it as well.
    if (hasCourseMarks(school) && !sgl.isNull() && !sgl.toString().isEmpty())
        sgl = QString(sgl.toString().left(1) + u"02");
}

void AfterAttachedFormAdded(App& app)
{
    // The blank belongs to the value: the form is compared as stored, with two characters, and a
    // trimmed "G" would not match.
    if (app.school.SchoolForm == u"G ")
        app.school.IsCompoundSchool = true;
}

// Takes back what AfterAttachedFormAdded did, so rowsLeft must be counted after the deletion. A
// failed update of Satz42 goes to ShowFailureOf and does not keep the school-kind code from being
// read again.
void AfterAttachedFormsDeleted(App& app, int rowsLeft)
{
    SchoolContext& school = app.school;
    if (rowsLeft > 0 || school.SchoolForm != u"G ")
        return;
    school.IsCompoundSchool = false;
    // The count below needs the survey database and the DBS lookup at the end needs the directory,
    // hence the two changes of path in this function.
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    if (app.db.SurveyDb
        && core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz42"), QStringLiteral("zSNR = ?"),
                        QVariantList{school.CurrentSchoolNumber})
               > 0)
        // Track codes left behind would name a school form the school no
        // longer has.
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Löschen der Schulformen der Klassen"),
                            app.db.SurveyDb->execute(QStringLiteral("Update Satz42 SET S42SGL = '' Where zSNR = ?"),
                                                     {school.CurrentSchoolNumber}));
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    school.SchoolKindCode = textOf(core::DLookup(app, QStringLiteral("Schulart"), QStringLiteral("DBS"),
                                                 QStringLiteral("Schulnr = ?"), QVariantList{school.CurrentSchoolNumber}));
}

// Replaces the school's rows in Satz04 as a whole: read the source, delete, insert, commit. Every
// early return after the start skips commit(), so the deletion does not take effect without the
// inserts.
platform::Status CopyWeitereSFToSatz04(App& app)
{
    platform::db::Database* sections = core::SchoolSectionsDb(app);
    if (!app.db.SurveyDb || !sections)
        return platform::Error{91, QStringLiteral("Objektvariable nicht festgelegt")};
    const QString& number = app.school.CurrentSchoolNumber;
    auto rows = sections->openRecordset(
        QStringLiteral("Select * From WeitereSF Where SNR = ? Order By SGL, FSP"), {number});
    // Tested before the transaction begins, so a source that cannot be read never leads to the
    // deletion.
    if (!rows.ok())
        return rows.error();
    platform::db::Transaction transaction(*app.db.SurveyDb);
    if (!transaction.started().ok())
        return transaction.started();
    // A school without WeitereSF rows is no error: its old rows go, none are inserted, and Satz04
    // ends up with nothing for it.
    if (auto s = app.db.SurveyDb->execute(QStringLiteral("Delete * From Satz04 Where zSNR = ?"), {number}); !s.ok())
        return s.error();
    // An error from an insert leaves the lambda, comes back as walked and returns before commit().
    if (platform::Status walked = platform::db::ForEachRow(*rows.value(), [&](platform::db::Recordset& row) -> platform::Status {
        const QString sgl = textOf(row.value(QStringLiteral("SGL"))).trimmed();
        const QString fsp = textOf(row.value(QStringLiteral("FSP"))).trimmed();
        if (auto s = app.db.SurveyDb->execute(
                QStringLiteral("Insert Into Satz04 (zSNR, B04GL, B04FSP) Values (?, ?, ?)"), {number, sgl, fsp});
            !s.ok())
            return s.error();
        return {};
    }); !walked.ok())
        return walked;
    return transaction.commit();
}

// The status is returned even though the failure has already been shown, so a caller should not
// show it a second time.
platform::Status AbgleichSatz04WeitereSF(App& app)
{
    const platform::Status s = CopyWeitereSFToSatz04(app);
    if (!s.ok())
        app.ui.show({u"Error " + QString::number(s.error().number) + app.LineBreak + s.error().description,
                     QStringLiteral("Error"), platform::ui::Icon::Critical});
    return s;
}

}  // namespace school
