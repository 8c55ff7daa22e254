/*
 * Checks a typed cell of the class grid or the origin grid against the key tables, and brings
 * dependent fields up to date once a class cell is stored. The validators build a criteria with
 * question marks, count matching rows and refuse the entry with a message if there are none.
 * Checking comes before storing: AfterClassCellStored reads the row back from Satz81 and derives
 * class keys, section and sort number from what it finds there. Survey data, key tables and the
 * school directory are separate database files, selected by the path given to the lookup.
 */
#include "surveys/kld/ClassGridValidation.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/ClassRuleTables.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/ClassColumns.h"
#include "surveys/kld/ClassWindowLoad.h"

namespace surveys::kld {

using common::EntryListMessage;
using common::EntryMessage;
using platform::ui::Message;

namespace {


// Questions to the key tables and the survey file; the criteria's "?" take
// `params` in order: typed values and school numbers are bound, never
// written into the criteria's text.
bool inKeyTables(core::App& app, const QString& expression, const QString& domain, const QString& criteria,
                 const QVariantList& params = {})
{
    return core::DCount(app, expression, domain, criteria, params, app.paths.KeyTablesDbPath) > 0;
}

// A Null result becomes an empty string, which the callers treat as "no entry found".
QString keyTableValue(core::App& app, const QString& expression, const QString& domain, const QString& criteria,
                      const QVariantList& params = {})
{
    return core::DLookup(app, expression, domain, criteria, params, app.paths.KeyTablesDbPath).toString();
}

int surveyCount(core::App& app, const QString& domain, const QString& criteria, const QVariantList& params = {})
{
    return core::DCount(app, QStringLiteral("*"), domain, criteria, params, app.paths.SurveyDbPath);
}

// Covers A to Z alone; umlauts and lower-case letters do not pass.
bool isUpperLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// Empty text does not convert and counts as not numeric, so a caller that permits an empty cell
// has to test for that first.
bool isNumeric(const QString& text)
{
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

// The message of codes that are the school's own: its first line, then the
// hint where the school's forms are extended.
Message SchoolSpecificMessage(const QString& firstLine, bool classTypes, const QString& lb)
{
    // classTypes picks both the noun and the closing line: class types for K81KART, grades for
    // K81JGT.
    const QString kinds = classTypes ? QStringLiteral("Klassenarten") : QStringLiteral("Jahrgänge");
    const QString last = classTypes ? QStringLiteral("Schlüsselkatalog der zulässigen Klassenarten angezeigt.")
                                    : QStringLiteral("Schlüsselkatalog für zulässige Jahrgänge angezeigt.");
    return EntryMessage(firstLine + lb + u"Die in der Auswahlbox angezeigten " + kinds + u" sind schulspezifisch." + lb
                        + u"Sollten zwischenzeitlich zusätzliche Bildungsgänge für Ihre Schule genehmigt worden sein,"
                        + lb + u"erweitern Sie bitte unter Datei/Schuldaten/Aufschlüsselung/Schulform bearbeiten" + lb
                        + u"die dort angeführten Schulformen. Sie erhalten dann den erweiterten" + lb + last + lb);
}

// Forms the key the class would have after the edit: the edited part comes from value, the other
// two from the row. With grade "05" and parallel "A" in the row, typing "01" into K81TK gives
// "05A01".
QString classKeyOf(const QString& column, const QString& value, const ClassRowState& row)
{
    const QString grade = column == u"K81JG" ? value : row.grade;
    const QString parallel = column == u"K81P" ? value : row.parallel;
    const QString part = column == u"K81TK" ? value : row.partClass;
    return grade + parallel + part;
}

// These three columns make up the class key, so a change to one of them calls for the duplicate
// check and for an update of the copies in the child tables.
bool isKeyColumn(const QString& column)
{
    return column == u"K81JG" || column == u"K81P" || column == u"K81TK";
}

}  // namespace

// Builds the condition for the grades a school may use; partClass asks for the grades of part
// classes instead. The first matching branch wins, so special schools are tested before the
// general rule. Callers append their own condition and value, which means the returned values must
// match the question marks exactly and in order.
core::BoundCriteria GradeCriterion(core::App& app, bool partClass)
{
    const core::SchoolContext& s = app.school;
    const QVariant sf = core::housekeeping::boundText(s.SchoolForm);
    const QString number = s.CurrentSchoolNumber;
    // The form is compared with its trailing blank. No question mark is used, so the value list is
    // empty.
    if (s.SchoolForm == u"S ")
        return {QStringLiteral("Schulform = 'S '"), {}};
    if (s.IsWaldorfSchool) {
        if (core::IsWaldorfSchoolWithOwnRules(number))
            return {partClass ? QStringLiteral("Schulform = ? And SNR = ?")
                              : QStringLiteral("Schulform = ? And IsNull(FSP) And SNR = ?"),
                    {sf, core::WaldorfSchoolWithOwnRulesNumber()}};
        // A Waldorf school of kind "S" with exactly one attached school form is limited by the
        // support foci from BuildSchoolFormFilter. The others fall through to the rows without a
        // focus.
        if (s.SchoolKindCode.trimmed() == u"S" && s.AttachedSchoolFormCount == 1) {
            // The filter's question marks follow the one for Schulform, so its values are joined
            // on after sf.
            const core::BoundCriteria foci = plausi::BuildSchoolFormFilter(app, QStringLiteral("FSP"));
            return {u"Schulform = ? And IsNull(SNR) And " + foci.criteria, QVariantList{sf} + foci.values};
        }
        return {QStringLiteral("Schulform = ? And IsNull(SNR) And IsNull(FSP)"), {sf}};
    }
    // Part classes of a college skip this block and use the general conditions at the end.
    if (s.IsAdultEducationCollege && !partClass) {
        if (core::IsCollegeWithOwnRules(number))
            return {QStringLiteral("Schulform = ? And SNR = ?"), {sf, core::CollegeWithOwnRulesNumber()}};
        const core::BoundCriteria marks = plausi::BuildSchoolFormFilter(app, QStringLiteral("BKZ"));
        return {u"Schulform = ? And " + marks.criteria, QVariantList{sf} + marks.values};
    }
    // Despite its name, this value is compared with SNR and not with Schulform. When it is empty,
    // the rows without an SNR apply.
    const QString& g8 = s.G8ListSchoolForm;
    if (!g8.isEmpty())
        return {partClass ? QStringLiteral("Schulform = ? And SNR = ? and Flag = '1'")
                          : QStringLiteral("Schulform = ? And SNR = ?"),
                {sf, g8}};
    // Flag = '1' narrows the same rows to those permitted for part classes.
    return {partClass ? QStringLiteral("Schulform = ? And IsNull(SNR) and Flag = '1'")
                      : QStringLiteral("Schulform = ? And isnull(SNR)"),
            {sf}};
}

// Compares the joined key within the current school. ownId excludes the row being edited, which
// would otherwise count as its own duplicate; with an invalid or Null id all rows are counted.
bool ClassKeyUsed(core::App& app, const QString& key, const QVariant& ownId)
{
    QString criteria = QStringLiteral("zSNR = ? And K81JG & K81P & K81TK = ?");
    QVariantList params{app.school.CurrentSchoolNumber, key};
    if (ownId.isValid() && !ownId.isNull()) {
        criteria += QStringLiteral(" And K81SatzID <> ?");
        params.append(ownId.toLongLong());
    }
    return surveyCount(app, QStringLiteral("Satz81"), criteria, params) > 0;
}

Message DuplicateClassKeyMessage(const core::App& app)
{
    Message m;
    m.text = (app.school.IsAdultEducationCollege
                  ? QStringLiteral("Diese Kombination aus Semesternummer, Bildungsgangkennzeichen und "
                                   "Teilklassenmerkmal wird bereits verwendet,")
                  : QStringLiteral("Diese Kombination aus Jahrgang, Parallelität und Teilklassenmerkmal wird bereits "
                                   "verwendet,"))
             + app.LineBreak + u"bitte wählen Sie eine Neue aus.";
    m.title = QStringLiteral("Achtung!");
    m.icon = platform::ui::Icon::Critical;
    return m;
}

// Returns true if the entry may be stored. value can be changed on the way: K81P is trimmed
// outside colleges and a single digit in K81TK gets a leading zero, so the caller has to store
// value and not the original text. Columns without a branch here are accepted as they are.
bool ValidateClassCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& value,
                       const ClassRowState& row)
{
    refusals.begin();
    const core::SchoolContext& s = app.school;
    const QString lb = app.LineBreak;
    // The school form and the typed value, bound to the "?" that stand for
    // them in the criteria: the form first where a criteria names both.
    const QVariant sf = core::housekeeping::boundText(s.SchoolForm);
    const QString v = QStringLiteral("?");
    // Both lists copy value as it was typed. The branches that change value do not use them; a new
    // branch that does both would have to build its list after the change.
    const QVariantList typed{value};
    const QVariantList formAndTyped{sf, value};
    const bool wb = s.IsAdultEducationCollege;
    const bool sForm = s.SchoolForm == u"S ";
    const QString number = s.CurrentSchoolNumber;

    // There is no exception for an empty cell: an empty grade is looked up like any other and
    // refused if the table has no such row.
    if (column == u"K81JG") {
        const core::BoundCriteria grades = GradeCriterion(app, false);
        if (!inKeyTables(app, QStringLiteral("Jahrgang"), QStringLiteral("ZulJahrgänge_Kurzbez"),
                         grades.criteria + u" And Jahrgang = " + v, grades.values + typed))
            return refusals.refuse(EntryListMessage(QStringLiteral("Falscher Jahrgang."), lb));
    } else if (column == u"K81P" && wb) {
        // The college with its own rules has rows under its own SNR, the others share the rows
        // without one. The extra question mark comes first, so its number is bound before the
        // typed value.
        const bool own = core::IsCollegeWithOwnRules(number);
        const QString criteria = own ? QString(u"SNR = ? And Kennzeichen = " + v) : QString(u"IsNull(SNR) And Kennzeichen = " + v);
        if (!inKeyTables(app, QStringLiteral("Kennzeichen"), QStringLiteral("SF_Kennzeichen"), criteria,
                         own ? QVariantList{core::CollegeWithOwnRulesNumber(), value} : typed))
            return refusals.refuse(EntryListMessage(QStringLiteral("Falscher Bildungsgang."), lb));
    } else if (column == u"K81P") {
        // Accepts an empty cell, one letter such as "B", or a longer text that begins and ends
        // with a capital, such as "AB". Trimming comes first so that blanks neither count towards
        // the length nor end up in the class key.
        value = value.trimmed();
        const bool oneLetter = value.size() == 1 && isUpperLetter(value.at(0));
        const bool letters = value.size() >= 2 && isUpperLetter(value.front()) && isUpperLetter(value.back());
        if (!value.isEmpty() && !oneLetter && !letters) {
            Message m;
            // A single wrong character such as "b" gets the hint A to Z, longer text the hint AA
            // to ZZ.
            m.text = value.size() == 1
                         ? QStringLiteral("Falsche Parallelität, bitte nur Werte A bis Z eingeben")
                         : QStringLiteral("Falsche Parallelität, bitte nur Werte AA bis ZZ eingeben");
            m.title = QStringLiteral("Falsche Parallelität");
            m.icon = platform::ui::Icon::Critical;
            return refusals.refuse(m);
        }
    } else if (column == u"K81TK") {
        if (!value.isEmpty()) {
            if (!isNumeric(value))
                return refusals.refuse(EntryMessage(u"Falsches Teilklassenmerkmal." + lb
                                                    + u"Bitte nur numerische Werte eingeben." + lb));
            // "1" becomes "01" before the key is built below, so "1" and "01" count as the same
            // part class in the duplicate check.
            if (value.size() == 1)
                value = u'0' + value;
        }
    } else if (column == u"K81SGL") {
        if (!wb && !value.isEmpty()) {
            // The flag selects which rows of Gliederung are permitted. Schools with their own
            // structures use flag 8 or 9 instead of the general 1 and 4, and the test for flag 8
            // takes precedence.
            QString flags = QStringLiteral("(Flag = '1' Or Flag = '4')");
            if (core::IsSchoolWithStructuresOfFlag8(number))
                flags = QStringLiteral("(Flag = '8')");
            else if (core::IsWaldorfSchoolWithOwnRules(number))
                flags = QStringLiteral("(Flag = '9')");
            if (!inKeyTables(app, QStringLiteral("BKAnlage & BKTyp"), QStringLiteral("Gliederung"),
                             u"SF = ? And " + flags + u" And (BKAnlage & BKTyp) = " + v, formAndTyped))
                return refusals.refuse(EntryListMessage(QStringLiteral("Falsche Schulgliederung."), lb));
        }
    } else if (column == u"K81FK") {
        // Checked for the Waldorf school with its own rules alone. The check takes two steps:
        // K81SGL leads to a BKIndex in Gliederung, and that index limits the permitted rows in
        // Fachklasse.
        if (core::IsWaldorfSchoolWithOwnRules(number)) {
            // Falls back to the section held at the start of the edit when the row has none at the
            // moment.
            const QString section = row.section.isEmpty() ? row.sectionAtEditStart : row.section;
            if (!section.isEmpty()) {
                const QString index = keyTableValue(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"),
                                                    QStringLiteral("(BKAnlage & BKTyp) = ? And SF = ?"), {section, sf});
                bool ok = false;
                // A missing or unreadable index is replaced by -1, so the criteria remains a
                // complete comparison. The number is written into the text, which is possible
                // because it has been converted to an integer first.
                const qint64 n = index.toLongLong(&ok);
                QString criteria = u"BKIndex = " + QString::number(ok ? n : -1) + u" And (Flag = '1' Or Flag = '4')";
                // An empty cell is checked too: it passes if the section has a row with neither
                // FKS nor AP. That variant has no question mark, hence the empty parameter list in
                // the call below.
                criteria += value.isEmpty() ? QStringLiteral(" And IsNull(FKS & AP)") : u" And (FKS & AP) = " + v;
                if (!inKeyTables(app, QStringLiteral("(BKIndex)"), QStringLiteral("Fachklasse"), criteria,
                                 value.isEmpty() ? QVariantList() : typed))
                    return refusals.refuse(EntryListMessage(QStringLiteral("Falsche Fachklasse."), lb));
            } else if (!value.isEmpty()) {
                // Without a section there is no index to check against, so a typed value is
                // refused and an empty cell is accepted.
                return refusals.refuse(EntryMessage(u"Falsche Fachklasse." + lb
                                                    + u"Bitte wählen Sie zunächst eine Schulgliederung aus " + lb
                                                    + u"oder lassen das Feld leer."));
            }
        }
    } else if (column == u"K81KART") {
        // Waldorf schools see just the class types without a support focus. An empty cell gets no
        // exception and is looked up like a typed one.
        const QString criteria =
            (s.IsWaldorfSchool ? QStringLiteral("Schulform = ? And IsNull(FSP)") : QStringLiteral("Schulform = ?"))
            + u" And KlArt = " + v;
        if (!inKeyTables(app, QStringLiteral("KlArt"), QStringLiteral("ZulKlArt"), criteria, formAndTyped))
            return refusals.refuse(sForm ? SchoolSpecificMessage(QStringLiteral("Falsche Klassenart."), true, lb)
                                         : EntryListMessage(QStringLiteral("Falsche Klassenart."), lb));
    } else if (column == u"K81OF") {
        // A cell that holds nothing but blanks counts as empty here and is accepted.
        if (!value.trimmed().isEmpty()
            && !inKeyTables(app, QStringLiteral("OF"), QStringLiteral("Organisationsform"),
                            u"SF = ? and OF = " + v, formAndTyped))
            return refusals.refuse(EntryListMessage(QStringLiteral("Falsche Organisationsform."), lb));
    } else if (column == u"K81ADKZ") {
        // The address mark must match exactly one row of the school in Satz02 with B02ART 1 or 9;
        // no match and several matches are both refused.
        if (!value.isEmpty()
            && surveyCount(app, QStringLiteral("Satz02"),
                           QStringLiteral("zSNR = ? And B02MERKMAL = ? And (B02ART = '1' Or B02ART = '9')"),
                           {number, value})
                   != 1)
            return refusals.refuse(EntryMessage(u"Falsches Adressmerkmal." + lb
                                                + u"Bitte wählen Sie den korrekten Schlüssel aus " + lb
                                                + u"der Auswahlbox oder geben Sie im Beleg 'Adressen' Ihre" + lb
                                                + u"Teilstandorte ein!"));
    } else if (column == u"K81JGT") {
        // Uses the part-class variant of the criterion and the table ZulJahrgänge, whereas K81JG
        // is checked against ZulJahrgänge_Kurzbez. An empty cell is permitted here.
        const core::BoundCriteria grades = GradeCriterion(app, true);
        if (!value.isEmpty()
            && !inKeyTables(app, QStringLiteral("Jahrgang"), QStringLiteral("ZulJahrgänge"),
                            grades.criteria + u" And Jahrgang = " + v, grades.values + typed))
            return refusals.refuse(
                sForm ? SchoolSpecificMessage(QStringLiteral("Falscher Jahrgang der Teilklasse."), false, lb)
                      : EntryListMessage(QStringLiteral("Falscher Jahrgang der Teilklasse."), lb));
    } else if (column == u"K81FSP") {
        if (!value.isEmpty()) {
            QString criteria = u"SF = ? And FSP = " + v;
            // Form "S " and Waldorf schools are limited to foci with flag 1 or 2. For Waldorf
            // schools the attached school forms are loaded first; a failure is shown to the user
            // but does not stop the check.
            if (sForm || s.IsWaldorfSchool) {
                if (s.IsWaldorfSchool)
                    core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app));
                criteria += QStringLiteral(" And (Flag = '2' Or Flag = '1')");
            }
            if (!inKeyTables(app, QStringLiteral("FSP"), QStringLiteral("Förderschwerpunkt"), criteria, formAndTyped))
                return refusals.refuse(EntryListMessage(QStringLiteral("Falscher Förderschwerpunkt."), lb));
        }
    } else if (column == u"K81FSP2") {
        if (!value.isEmpty()
            && !inKeyTables(app, QStringLiteral("FSP2"), QStringLiteral("Förderschwerpunkt2"),
                            u"SF = ? And FSP2 = " + v, formAndTyped))
            return refusals.refuse(EntryListMessage(QStringLiteral("Falscher Förderschwerpunkt 2."), lb));
    } else if (column == u"K81RPG") {
        if (!value.isEmpty()
            && !inKeyTables(app, QStringLiteral("RPG"), QStringLiteral("Reformpädagogik"),
                            u"SF = ? and RPG = " + v, formAndTyped))
            return refusals.refuse(EntryListMessage(QStringLiteral("Falsche Reformpädagogik."), lb));
    } else if (column == u"K81LEHK") {
        // The teacher's short name is checked once the school has rows in Satz61; before that any
        // text is accepted. The length is compared as well, so a database match that overlooks
        // trailing blanks is not enough, which is why value is bound twice.
        if (surveyCount(app, QStringLiteral("Satz61"), QStringLiteral("zSNR = ?"), {number}) > 0
            && surveyCount(app, QStringLiteral("Satz61"),
                           QStringLiteral("L61LEHK = ? AND Len(L61LEHK) = Len(?) AND zSNR = ?"), {value, value, number})
                   < 1)
            return refusals.refuse(EntryListMessage(QStringLiteral("Falsche Lehrerkurzbezeichnung."), lb));
    }

    // Runs after the column's own check, so the key contains the normalised value. A new row
    // passes no id and is compared with all classes of the school. An empty key is not looked up,
    // so blank rows do not collide with one another.
    if (isKeyColumn(column)) {
        const QString key = classKeyOf(column, value, row);
        if (!key.isEmpty() && ClassKeyUsed(app, key, row.newRow ? QVariant() : row.id))
            return refusals.refuseAlways(DuplicateClassKeyMessage(app));
    }
    return true;
}

// Builds the condition under which a school in the directory may be named as school of origin. The
// first four characters of the text must be the year in which the school year starts. The one
// question mark, for the school number, stands at the end.
QString OriginSchoolCriterion(const QString& schoolYearText)
{
    const int y = schoolYearText.left(4).toInt();
    // For a text beginning with 2023 the three limits are 20230801, 20220801 and 20230731. Year,
    // month and day in this order make the text comparison agree with the order of the dates.
    const QString start = QString::number(y) + u"0801";
    const QString previousStart = QString::number(y - 1) + u"0801";
    const QString end = QString::number(y) + u"0731";
    // AND binds before OR, which gives four alternatives. Codes 0, 2 and 9 pass regardless of
    // date. Codes 1 and 3 pass for the seven listed forms up to and including the start date, and
    // for other forms strictly before it. Code 4 passes from the previous start date to the end
    // date, both included. The number range and the final Schulnr apply to all four.
    return u"Schulnr > '100000' And DBS.Schulnr < '200000'  And (((schbetrschl = 0 or schbetrschl = 2 or "
           u"schbetrschl = 9) or ((dbs.sf = '02' or dbs.sf = '06' or dbs.sf = '08' or dbs.sf = '13' or dbs.sf = '17' "
           u"or dbs.sf = '18' or dbs.sf = '19') and (schbetrschl = 1 or schbetrschl = 3)) and (dbs.schbetrschldatum < '"
           + start + u"' or dbs.schbetrschldatum = '" + start
           + u"')) or ((not dbs.sf = '02' and not dbs.sf = '06' and not dbs.sf = '08' and not dbs.sf = '13' and not "
             u"dbs.sf = '17' and not dbs.sf = '18' and not dbs.sf = '19') and (schbetrschl = 1 or schbetrschl = 3)) "
             u"and (dbs.schbetrschldatum < '"
           + start + u"') or schbetrschl = 4 and dbs.schbetrschldatum >= '" + previousStart
           + u"' and dbs.schbetrschldatum <= '" + end + u"') And Schulnr = ?";
}

// Works like ValidateClassCell for the child rows, but leaves value unchanged. Besides the return
// value it reports a refusal through childEntryRejected.
bool ValidateOriginCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& value,
                        const OriginRowState& row, bool& childEntryRejected)
{
    refusals.begin();
    const QString lb = app.LineBreak;
    // The school form and the typed value, bound in this order to the "?"
    // that stand for them in the criteria.
    const QString v = QStringLiteral("?");
    const QVariantList typed{value};
    const QVariantList formAndTyped{core::housekeeping::boundText(app.school.SchoolForm), value};
    // All refusals in this method go through here so that the flag is set with each one. The flag
    // is not cleared on success; the caller has to reset it before a new check.
    auto refuse = [&](const Message& m) {
        childEntryRejected = true;
        return refusals.refuse(m);
    };
    // Column names are compared without regard to case, since the grid's own fields mix spellings
    // such as K82KART and k82kart1.
    if (column.compare(u"K82SNR", Qt::CaseInsensitive) == 0) {
        const bool inDirectory =
            core::DCount(app, QStringLiteral("Schulnr"), QStringLiteral("DBS"), OriginSchoolCriterion(app.SchoolYearText),
                         typed, app.paths.SchoolDirectoryDbPath)
            > 0;
        // AndereGrundschulen is asked only when the directory has no match; inDirectory alone is
        // enough to make this true.
        const bool otherPrimary =
            inDirectory
            || inKeyTables(app, QStringLiteral("SNR"), QStringLiteral("AndereGrundschulen"),
                           u"SNR = " + v + u" and IsNull(AndereGrundschulen.SF)", typed);
        // A class with support focus KR may leave the school of origin empty. A number that is
        // typed there still has to be found.
        const bool hospitalClassWithout = value.isEmpty() && row.classSupportFocus == u"KR";
        if (!otherPrimary && !hospitalClassWithout)
            return refuse(EntryListMessage(QStringLiteral("Falsche Herkunftsschulnummer."), lb));
    } else if (column.compare(u"K82SF", Qt::CaseInsensitive) == 0) {
        if (!inKeyTables(app, QStringLiteral("HSF"), QStringLiteral("Herkunftsschulform"),
                         u"SF = ? And HSF = " + v, formAndTyped))
            return refuse(EntryListMessage(QStringLiteral("Falsche Herkunftsschulform."), lb));
    } else if (column.compare(u"K82KART", Qt::CaseInsensitive) == 0) {
        if (!inKeyTables(app, QStringLiteral("Art"), QStringLiteral("Herkunftsart"), u"SF = ? And Art = " + v,
                         formAndTyped))
            return refuse(EntryListMessage(QStringLiteral("Falsche Herkunftsart."), lb));
    } else if (column.compare(u"K82GSEM", Qt::CaseInsensitive) == 0) {
        if (!value.isEmpty()
            && !inKeyTables(app, QStringLiteral("HGSEM"), QStringLiteral("Grundschulempfehlung"),
                            u"SF = ? And HGSEM = " + v, formAndTyped))
            return refuse(EntryListMessage(QStringLiteral("Falsche Grundschulempfehlung."), lb));
    } else if (column.compare(u"k82kart1", Qt::CaseInsensitive) == 0) {
        // k82kart1 takes the place of K82KART at colleges and is checked against the same table.
        // Like K82KART it may not simply be left empty, while k82kart2 may.
        if (!inKeyTables(app, QStringLiteral("Art"), QStringLiteral("Herkunftsart"), u"SF = ?  And Art = " + v,
                         formAndTyped))
            return refuse(EntryListMessage(QStringLiteral("Falsche Herkunftsart."), lb));
    } else if (column.compare(u"k82kart2", Qt::CaseInsensitive) == 0) {
        if (!value.isEmpty()
            && !inKeyTables(app, QStringLiteral("Art2"), QStringLiteral("Herkunftsart2"),
                            u"SF = ?  And Art2 = " + v, formAndTyped))
            return refuse(EntryListMessage(QStringLiteral("Falsche Herkunftsart."), lb));
    }
    return true;
}

// Returns the sort number from the grade table, or 0 if the grade has no row. The table is loaded
// on first use and then served from the shared plausibility state.
int GradeSortNumber(core::App& app, const QString& grade)
{
    const QString table = QStringLiteral("ZulJahrgaenge_Kurzbez");
    plausi::PlausiState& state = plausi::State(app);
    // A grade order that cannot be read sorts the grade as one without a
    // row; the next call tries to read it again.
    if (state.rules.count(table) == 0 && !plausi::LoadRuleTableZulJahrgaenge_Kurzbez(app, QStringLiteral("KLD")).ok())
        return 0;
    const plausi::RuleRows& rows = state.rules.rows(table);
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, QStringLiteral("Jahrgang")) == grade)
            return rows.integer(i, QStringLiteral("Sortierung"));
    return 0;
}

// Must run after the cell has been written, because the key parts are read back from Satz81. The
// steps are separate statements: a failed one does not stop those after it, and the first error is
// the one returned.
platform::Status AfterClassCellStored(core::App& app, const QVariant& id, const QString& column)
{
    platform::Status first;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{0, QStringLiteral("Die Erhebungsdatenbank ist nicht geöffnet.")};
    // Keeps the first error and lets the later statements run, so as many dependent fields as
    // possible are updated.
    auto run = [&](const QString& statement, const QVariantList& params) {
        const auto done = db->execute(statement, params);
        if (!done.ok() && first.ok())
            first = done.error();
    };
    const qint64 classId = id.toLongLong();
    // K81KLAK leaves out the part class, unlike the copies in the child tables below. For "05",
    // "A" and "01" it holds "05A", while K82KLAKX receives "05A01".
    run(QStringLiteral("UPDATE Satz81 SET K81KLAK = K81JG & K81P WHERE K81SatzID = ?"), {classId});

    if (isKeyColumn(column)) {
        const core::SchoolContext& s = app.school;
        // Here K81FK follows from K81P and is rewritten whenever one of the three key columns
        // changes. "R" clears it. For any other mark it comes from SF_Kennzeichen, and if nothing
        // is found there the old value stays and the user gets a message.
        if (core::IsCollegeWithOwnRules(s.CurrentSchoolNumber)) {
            const QString parallel =
                db->scalar(QStringLiteral("SELECT K81P FROM Satz81 WHERE K81SatzID = ?"), {classId}).valueOr({}).toString();
            if (parallel == u"R") {
                run(QStringLiteral("UPDATE Satz81 SET K81FK = '' WHERE K81SatzID = ?"), {classId});
            } else {
                const QString fk = keyTableValue(app, QStringLiteral("Fachklasse"), QStringLiteral("SF_Kennzeichen"),
                                                 QStringLiteral("SNR = ? And Kennzeichen = ?"), {core::CollegeWithOwnRulesNumber(), parallel});
                if (fk.isEmpty()) {
                    Message m;
                    m.text = QStringLiteral("Fachklasse konnte nicht ermittelt werden");
                    m.title = QStringLiteral("Achtung");
                    m.icon = platform::ui::Icon::Critical;
                    app.ui.show(m);
                } else {
                    run(QStringLiteral("UPDATE Satz81 SET K81FK = ? WHERE K81SatzID = ?"), {fk, classId});
                }
            }
        }
        // At colleges the section follows from K81P too, though it is renewed just when that
        // column changes. K81SGL is hidden in their grid, so it is filled here. If the lookup
        // finds no section, the stored one stays.
        if (column == u"K81P" && s.IsAdultEducationCollege) {
            const QString parallel =
                db->scalar(QStringLiteral("SELECT K81P FROM Satz81 WHERE K81SatzID = ?"), {classId}).valueOr({}).toString();
            const bool own = core::IsCollegeWithOwnRules(s.CurrentSchoolNumber);
            const QString criteria = own ? QStringLiteral("SNR = ? And Kennzeichen = ?")
                                         : QStringLiteral("Isnull(SNR) And Kennzeichen = ?");
            const QString section = keyTableValue(app, QStringLiteral("SGL"), QStringLiteral("SF_Kennzeichen"), criteria,
                                                  own ? QVariantList{core::CollegeWithOwnRulesNumber(), parallel} : QVariantList{parallel});
            if (!section.isEmpty())
                run(QStringLiteral("UPDATE Satz81 SET K81SGL = ? WHERE K81SatzID = ?"), {section, classId});
        }
        // Read after the updates above and joined in the same order as in classKeyOf and
        // ClassKeyUsed.
        const QString key = db->scalar(QStringLiteral("SELECT K81JG & K81P & K81TK FROM Satz81 WHERE K81SatzID = ?"),
                                       {classId})
                                .valueOr({})
                                .toString();
        // Six child tables keep a copy of the full class key. An entry names the table, its key
        // column and its link to the class; these fixed names go into the statement text, while
        // key and id are bound. A further table with such a copy needs an entry here, or its key
        // would go stale.
        const char16_t* copies[][3] = {{u"Satz82", u"K82KLAKX", u"K82Satz81ID"}, {u"Satz83", u"K83KLAKX", u"K83Satz81ID"},
                                       {u"Satz87", u"K87KLAKX", u"K87Satz81ID"}, {u"Satz94", u"X94KLAKX", u"X94Satz81ID"},
                                       {u"Satz95", u"X95KLAKX", u"X95Satz81ID"}, {u"Satz98", u"X98KLAKX", u"X98Satz81ID"}};
        for (const auto& c : copies)
            run(u"Update " + QString::fromUtf16(c[0]) + u" Set " + QString::fromUtf16(c[1]) + u" = ? Where "
                    + QString::fromUtf16(c[2]) + u" = ?",
                {key, classId});
    }
    // The sort number is stored in the class and copied to its rows in Satz98, so both have to
    // change with the grade. A grade without a row in the grade table is stored with 0.
    if (column == u"K81JG") {
        const QString grade =
            db->scalar(QStringLiteral("SELECT K81JG FROM Satz81 WHERE K81SatzID = ?"), {classId}).valueOr({}).toString();
        const int sort = GradeSortNumber(app, grade);
        run(QStringLiteral("UPDATE Satz81 SET K81SORT = ? where K81SatzID = ?"), {sort, classId});
        run(QStringLiteral("UPDATE Satz98 SET X98SORT = ? where X98Satz81ID = ?"), {sort, classId});
    }
    // Runs for any column and even after a failed statement, since the stored cell has already
    // changed the data that earlier checks were based on. The checked flag is set to 0 for the
    // same reason.
    plausi::InvalidateTotalCheck(app);
    if (const platform::Status flag = plausi::SetBelegCheckedFlag(app, 0, kClassCheckedFlagCode); !flag.ok() && first.ok())
        first = flag;
    return first;
}

}  // namespace surveys::kld
