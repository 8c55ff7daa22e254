/*
 * Prepares what the school data window shows, without touching widgets. Activation reads the
 * school's record into a map keyed by upper-case column names, and the later steps take their
 * values from that map. Which rows appear follows from the kind of school, its two-character form
 * code and whether it is closing, so the closing flag is settled before the rows are chosen.
 * Stored codes become texts through fixed lists or lookups in the key tables. These lookups share
 * one current database path in the app, which has to be set before each of them.
 */
#include "evaluation/SchoolDataWindow.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationText.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/base/Text.h"

namespace evaluation {

namespace {


using platform::text::IsOneOf;

// Schools on either list get the structure columns and the focus columns together, whatever their
// form code says; see LayOutFurtherForms.
bool isSchoolWithStructuresAndFoci(const QString& number)
{
    return core::IsSpecialNeedsSchoolWithTracks(number)
           || core::IsWaldorfSchoolWithOwnRules(number);
}

QString lookUp(core::App& app, const QString& path, const QString& expression, const QString& domain,
               const core::BoundCriteria& criteria)
{
    // DLookup takes no database, it uses the path set here. The path stays set after the call, so
    // code that queries another database must set its own first.
    app.db.CurrentDomainDbPath = path;
    return text(core::DLookup(app, expression, domain, criteria.criteria, criteria.values));
}

// The name of the school form from Schulformen. The school directory is
// asked first, as the school's own copy; an installation whose directory
// does not carry the table has it among the office's key tables.
std::optional<QString> schoolFormName(core::App& app, const QString& formKey)
{
    const QString statement = QStringLiteral("SELECT Bezeichnung FROM Schulformen WHERE SF = ? AND Schulform = ?");
    const QVariantList params{formKey, app.school.SchoolFormNumber};
    // A database that is not open or lacks the table is passed over, and the next one is tried.
    for (platform::db::Database* db : {app.db.SchoolDirectoryDb.get(), app.db.KeyTablesDb.get()}) {
        if (!db || !db->tableExists(QStringLiteral("Schulformen")))
            continue;
        auto rs = db->openRecordset(statement, params);
        // The first database that has the table decides: if the query fails there or finds no row,
        // the second one is not asked.
        if (!rs.ok() || rs.value()->eof())
            return std::nullopt;
        return text(rs.value()->value(0));
    }
    return std::nullopt;
}

}  // namespace

// The codes are compared with their padding, so `code` must come in untrimmed: "G " matches and
// "G" would not. Closing hides the prison, reform, open all-day, bilingual, cooperation and
// contacts rows; the other rows do not depend on it.
SchoolDataRows ShownSchoolDataRows(const core::SchoolContext& s, const QString& code)
{
    const bool closing = s.SchoolIsClosing;
    SchoolDataRows r;
    r.allDaySchool = !s.IsVocationalCollege && !s.IsAdultEducationCollege;
    r.prisonSchool = s.IsVocationalCollege && !closing;
    r.lowerSecondaryCourse = code == u"R ";
    r.reformPedagogy = !s.IsWaldorfSchool && !closing && !s.IsVocationalCollege && !s.IsAdultEducationCollege;
    // A list of exclusions, unlike the two lists below: a form code not named here shows the row.
    r.talentSchool = !IsOneOf(code, {u"PS", u"FW", u"S ", u"WB", u"G ", u"V ", u"SB"});
    r.openAllDay = IsOneOf(code, {u"FW", u"V ", u"G ", u"S ", u"PS"}) && !closing;
    r.bilingual =
        IsOneOf(code, {u"G ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SR", u"SG"}) && !closing;
    r.cooperation = !closing;
    r.internationalContacts = !closing;
    return r;
}

// The stored digit is the position in the code's list: for Cooperation "0" gives "nicht genehmigt"
// and "1" gives "genehmigt", while "2" lies past the end and gives no value. An empty value gives
// an empty text instead, so the caller can tell "nothing stored" from "unknown code".
std::optional<QString> SchoolDataCodeText(SchoolDataCode code, const QString& value)
{
    if (value.isEmpty())
        return QString();
    // Built once, on the first call with a value. The order of the texts is their meaning, so a
    // new text belongs at the end of its list.
    static const QHash<SchoolDataCode, QStringList> texts{
        {SchoolDataCode::Care,
         {QStringLiteral("an der eigenen Schule wahrgenommen (ggf. an anderer Einrichtung)"),
          QStringLiteral("vollständig an einer anderen Schule wahrgenommen"), QStringLiteral("nicht angeboten")}},
        {SchoolDataCode::Cooperation, {QStringLiteral("nicht genehmigt"), QStringLiteral("genehmigt")}},
        {SchoolDataCode::Bilingual,
         {QStringLiteral("nicht erteilt"), QStringLiteral("nur innerhalb eines bilingualen Bildungsgangs erteilt"),
          QStringLiteral("nur außerhalb eines bilingualen Bildungsgangs erteilt"),
          QStringLiteral("innerhalb und außerhalb eines bilingualen Bildungsgangs erteilt")}},
        {SchoolDataCode::InternationalContacts,
         {QStringLiteral("werden nicht gepflegt"), QStringLiteral("werden gepflegt")}},
    };
    // Reading a constant hash inserts nothing: a code without a list yields an empty one, and the
    // range check below then returns no value.
    const QStringList& list = texts[code];
    // Exactly one digit from 0 to 9 is accepted; "10" or a letter counts as unknown.
    if (value.size() != 1 || value.at(0) < u'0' || value.at(0) > u'9')
        return std::nullopt;
    const int index = value.at(0).digitValue();
    if (index >= list.size())
        return std::nullopt;
    return list.at(index);
}

// The stored text is compared, so "1" and "-1" both tick the box, while "0" and null do not.
bool FlagTicked(const QVariant& value)
{
    return !value.isNull() && value.toString() != u"0";
}

// Decides the query, columns, caption and total width from the school alone, and runs no query
// itself. The two description columns are not in the select list; StructureDescription and
// FocusDescription find such texts from SGL and FSP.
FurtherFormsGrid LayOutFurtherForms(const core::SchoolContext& s, const QString& code, const QString& formKeyField,
                                    int rowCount)
{
    FurtherFormsGrid g;
    // Without rows the grid is returned in its initial state, with no statement to run.
    if (rowCount <= 0)
        return g;
    g.visible = true;
    g.statement = QStringLiteral("Select SNR, SGL, FSP FROM WeitereSF WHERE SNR = ? ORDER BY SGL, FSP");
    g.params = {s.CurrentSchoolNumber};
    const bool special = isSchoolWithStructuresAndFoci(s.CurrentSchoolNumber);
    // Taken from the school's record and not from `code`; it changes only the headings of the
    // structure columns.
    const bool college = formKeyField.trimmed() == u"WB";

    // A listed school has these columns even though its kind would otherwise rule them out.
    g.structureColumns = special
                         || (!IsOneOf(code, {u"SG", u"SR", u"SB"}) && !s.IsSpecialNeedsSchool && !s.IsWaldorfSchool);
    if (g.structureColumns) {
        g.columns.append({QStringLiteral("SGL"), college ? QStringLiteral("BKZ") : QStringLiteral("SGL"), 450});
        g.columns.append({QStringLiteral("BeschreibungGLD"),
                          college ? QStringLiteral("Bildungsgänge") : QStringLiteral("Schulgliederung"), 5000});
    }

    // The form code or the kind of school is enough. Both column pairs can appear together, in
    // which case the structure comes first.
    g.focusColumns = IsOneOf(code, {u"H ", u"GY", u"GM", u"GE", u"SK", u"SB", u"PS", u"V ", u"G ", u"R "})
                     || s.IsSpecialNeedsSchool || s.IsWaldorfSchool;
    if (g.focusColumns) {
        // Chooses between the wordings "verfügte" and "genehmigte". The form "SB" has focus
        // columns but is not in this list, so it gets the second wording.
        const bool ordered = IsOneOf(code, {u"H ", u"G ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"});
        g.columns.append({QStringLiteral("FSP"), QStringLiteral("FSP"), 400});
        g.columns.append({QStringLiteral("BeschreibungFSP"),
                          ordered ? QStringLiteral("Für diese Schule verfügte Förderschwerpunkte")
                                  : QStringLiteral("Für diese Schule genehmigte Förderschwerpunkte"),
                          5000});
        // Each rule that applies replaces the one before.
        if (ordered)
            g.caption = QStringLiteral("Schulgliederung und für diese Schule verfügte Förderschwerpunkte");
        // The form "G " has just received the longer caption from the rule above and gets the
        // short one here, so this test has to stay after it.
        if (code == u"G ")
            g.caption = QStringLiteral("Schulgliederung");
        if (IsOneOf(code, {u"SG", u"SR"}) || s.IsSpecialNeedsSchool
            || (s.IsWaldorfSchool && !core::IsWaldorfSchoolWithOwnRules(s.CurrentSchoolNumber)))
            g.caption = QStringLiteral("Für diese Schule genehmigte Förderschwerpunkte");
        // Comes last so that it wins for the listed schools, which may also have met the rule
        // before.
        if (special)
            g.caption = QStringLiteral("Schulgliederung und für diese Schule genehmigte Förderschwerpunkte");
    }
    // With both column pairs the sum is 450 + 5000 + 400 + 5000 = 10850 twips.
    for (const FurtherFormsColumn& c : std::as_const(g.columns))
        g.widthTwips += c.widthTwips;
    return g;
}

// Adult education colleges have a key table of their own, searched by SGL alone. For other schools
// the key is unique only together with the school form.
QString StructureDescription(Evaluation& ev, const QString& sgl)
{
    core::App& app = ev.app;
    // Null equals nothing in SQL, so an empty key needs an IsNull criterion in place of the
    // comparison.
    const bool empty = sgl.trimmed().isEmpty();
    if (app.school.IsAdultEducationCollege) {
        return lookUp(app, app.paths.KeyTablesDbPath, QStringLiteral("Bemerkung"), QStringLiteral("SF_Kennzeichen"),
                      empty ? core::BoundCriteria{QStringLiteral("IsNull(SGL)"), {}}
                            : core::BoundCriteria{QStringLiteral("SGL = ?"), {sgl}});
    }
    // The key is two columns joined: BKAnlage "A" and BKTyp "01" are found by "A01".
    return lookUp(app, app.paths.KeyTablesDbPath, QStringLiteral("Beschreibung"), QStringLiteral("Gliederung"),
                  empty ? core::BoundCriteria{QStringLiteral("SF = ? And IsNull((BKAnlage & BKTyp))"), {ev.SchoolFormCode}}
                        : core::BoundCriteria{QStringLiteral("SF = ? And (BKAnlage & BKTyp) = ?"), {ev.SchoolFormCode, sgl}});
}

// Searches by school form and focus, with the same separate criterion for an empty key as
// StructureDescription.
QString FocusDescription(Evaluation& ev, const QString& fsp)
{
    core::App& app = ev.app;
    return lookUp(app, app.paths.KeyTablesDbPath, QStringLiteral("Beschreibung"), QStringLiteral("Förderschwerpunkt"),
                  fsp.trimmed().isEmpty() ? core::BoundCriteria{QStringLiteral("SF = ? And Isnull(FSP)"), {ev.SchoolFormCode}}
                                          : core::BoundCriteria{QStringLiteral("SF = ? And FSP = ?"), {ev.SchoolFormCode, fsp}});
}

// The keys were stored in upper case, so callers may write column names in any case. A column the
// record lacks is looked up as a null value.
QString SchoolDataView::field(const char* column) const
{
    return text(record.value(QString::fromLatin1(column).toUpper()));
}

// Refills the view on each activation. Some texts are changed only under conditions, so values
// from an earlier activation can remain; what must not remain is cleared explicitly. The school
// context is changed too, by the closing flag.
void ActivateSchoolData(Evaluation& ev, SchoolDataView& view)
{
    core::App& app = ev.app;
    core::SchoolContext& school = app.school;
    const QString number = school.CurrentSchoolNumber;
    const QString code = ev.SchoolFormCode;

    // The record, read anew.
    view.record.clear();
    // With no open database or no matching row the record stays empty; the fields then read as
    // empty and the flags as not ticked.
    if (app.db.SurveyDb) {
        auto rs = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?"), {number});
        if (rs.ok() && !rs.value()->eof()) {
            const platform::db::Recordset& r = *rs.value();
            for (int i = 0; i < r.fieldCount(); ++i)
                view.record.insert(r.fieldName(i).toUpper(), r.value(i));
        }
    }

    // The note.
    view.note = QStringLiteral(
        "Änderungen bei der Schuladresse, der Telefon- bzw. Fax-Nummer und der Internetadresse müssen über das "
        "Omnavist (zugangsgeschützter Bereich) mitgeteilt werden. ");

    // A school the directory marks as closing stays closing for the run.
    const QString operation = lookUp(app, app.paths.SchoolDirectoryDbPath, QStringLiteral("SchBetrSchl"),
                                     QStringLiteral("DBS"), core::CurrentSchoolCriteria(app, QStringLiteral("Schulnr")))
                                  .trimmed();
    // The flag is only ever set here and not taken back. It has to come before the rows are
    // chosen, because ShownSchoolDataRows reads it.
    if (operation == u"0" || operation == u"9")
        school.SchoolIsClosing = true;

    // Rows.
    view.rows = ShownSchoolDataRows(school, code);

    // Code texts.
    const auto apply = [&](SchoolDataCode c, const char* column, QString& target) {
        // An unknown code leaves the target as it was, while an empty one clears it.
        if (const std::optional<QString> t = SchoolDataCodeText(c, view.field(column).trimmed()))
            target = *t;
    };
    // Cleared up front because a closing school skips the lookup below and would otherwise keep an
    // old text.
    view.cooperationText.clear();
    if (view.rows.openAllDay) {
        apply(SchoolDataCode::Care, "B01Betreuung", view.careText);
        // The introductory caption is set only while no care code is stored; with a code the
        // caption is left alone.
        if (view.field("B01Betreuung").trimmed().isEmpty())
            view.careCaption = QStringLiteral("Betreuung im offenen Ganztag wird ...");
    }
    if (!school.SchoolIsClosing)
        apply(SchoolDataCode::Cooperation, "B01KONKOP", view.cooperationText);
    if (view.rows.bilingual)
        apply(SchoolDataCode::Bilingual, "B01Bilingual", view.bilingualText);
    // Filled for a closing school too, although its row is hidden.
    apply(SchoolDataCode::InternationalContacts, "B01INTKON", view.contactsText);

    // School structure and support focus by the first group that applies.
    view.structureFieldShown = false;
    // Reset first, since some of the branches below are empty and rely on nothing being shown.
    view.focusShown = false;
    view.focusLabel.clear();
    view.focusCode.clear();
    view.focusDescription.clear();
    // The order matters: a general school stops here and shows neither field, even if a later
    // group would fit as well.
    if (school.IsGeneralSchool) {
    } else if (school.IsSpecialNeedsSchool) {
        view.focusShown = true;
        view.focusLabel = QStringLiteral("Hauptförderschwerpunkt");
        view.focusCode = view.field("B01FSP");
        view.focusDescription = lookUp(app, app.paths.KeyTablesDbPath, QStringLiteral("Beschreibung"),
                                       QStringLiteral("Hauptförderschwerpunkte"),
                                       core::BoundCriteria{QStringLiteral("FSP = ?"), {view.focusCode}});
    } else if (school.IsWaldorfSchool || school.IsVocationalCollege || school.IsAdultEducationCollege) {
    } else {
        // Schools outside the groups above show both fields, with the focus code and description
        // left empty by the reset.
        view.structureFieldShown = true;
        view.focusShown = true;
        view.focusLabel = QStringLiteral("Hauptförderschwerpunkt");
    }

    // The name of the school form; an unknown form keeps the name shown.
    if (const std::optional<QString> name = schoolFormName(app, view.field("B01SFKZ")))
        view.schoolFormName = *name;

    // The four flags and the prison school, as stored; nothing is
    // written back.
    view.allDaySchool = FlagTicked(view.record.value(QStringLiteral("B01GTS")));
    view.openAllDay = FlagTicked(view.record.value(QStringLiteral("B01OGTS")));
    view.lowerSecondaryCourse = FlagTicked(view.record.value(QStringLiteral("B01RPLUSH")));
    view.talentSchool = FlagTicked(view.record.value(QStringLiteral("B01TAL")));
    // B01JVA is a yes/no field: true is stored as -1.
    const QVariant prison = view.record.value(QStringLiteral("B01JVA"));
    // Read as a number and not with FlagTicked: a boolean false has the text "false", which is not
    // "0" and would tick the box.
    view.prisonSchool = !prison.isNull() && prison.toInt() != 0;

    // Reform pedagogy.
    if (view.rows.reformPedagogy) {
        // Trimmed so that a value of blanks takes the IsNull criterion and finds the entry for
        // "nothing stated".
        const QString r = view.field("B01REFPD").trimmed();
        view.reformText = lookUp(app, app.paths.KeyTablesDbPath, QStringLiteral("Beschreibung"),
                                 QStringLiteral("Reformpädagogik"),
                                 r.isEmpty() ? core::BoundCriteria{QStringLiteral("IsNull(RPG) And SF = ?"), {code}}
                                             : core::BoundCriteria{QStringLiteral("RPG = ? And SF = ?"), {r, code}});
    }

    // The grid of further school forms.
    const core::BoundCriteria further = core::CurrentSchoolCriteria(app, QStringLiteral("SNR"));
    // The lookups before this one left the path on the key tables, so it must be set back to the
    // school directory before counting.
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const int rows = core::DCount(app, QStringLiteral("*"), QStringLiteral("WeitereSF"), further.criteria, further.values);
    // The count decides whether the grid is visible at all, and the form key from the record picks
    // its headings.
    view.grid = LayOutFurtherForms(school, code, view.field("B01SFKZ"), rows);
}

}  // namespace evaluation
