/*
 * Checks one edited cell of the teaching grid and reports a refusal when its value does not fit.
 * ValidateTeachingCell picks a check by column name; the checks are methods of a Rules object that
 * lives for that one call and look the value up in the key tables, the administration tables or
 * the school's own Satz61 and Satz81. TeachingEntryState carries kind, class code and part class
 * of a row being added from one call to the next, so the check of a later cell depends on earlier
 * cells having gone through here.
 */
#include "surveys/uvd/TeachingValidation.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/uvd/TeachingTexts.h"

#include <QHash>

namespace surveys::uvd {

using common::EntryMessage;
using platform::ui::Message;

namespace {

// A missing database and a failed count both read as "not found". For the key look-ups this means
// that an entry is refused, not let through, when the tables cannot be read.
bool rowsFound(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    if (!db)
        return false;
    const auto n = db->countRows(statement, params);
    return n.ok() && n.value() > 0;
}

bool keyFound(core::App& app, const QString& statement, const QVariantList& params)
{
    return rowsFound(app.db.KeyTablesDb.get(), statement, params);
}

// Plain A to Z only; umlauts and small letters do not count as capitals here.
bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// The trimmed school form of the first attached school form, for schools
// whose kinds of group and subjects include those of that form. The forms
// are read when none are held and freed again, as the general window does
// around every validation.
QString firstAttachedForm(core::App& app)
{
    core::SchoolContext& school = app.school;
    // Noted before loading, because loading changes the count. It also marks who has to clean up:
    // forms that were already held when the call began are kept.
    const bool loaded = school.AttachedSchoolFormCount == 0;
    if (loaded)
        core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app));
    // Copied into a string of its own before the list is cleared below. If reading failed and no
    // form is held, the result is empty and the look-ups have only the school's own form to go by.
    const QString form = school.AttachedSchoolForms.isEmpty() ? QString() : school.AttachedSchoolForms.first().SGL.trimmed();
    if (loaded) {
        school.AttachedSchoolFormCount = 0;
        school.AttachedSchoolForms.clear();
    }
    return form;
}

bool takesAttachedForm(const core::App& app)
{
    return app.school.IsCompoundSchool || core::IsSchoolTeachingAsCompound(app.school.CurrentSchoolNumber);
}

// Holds references to the row, the entry state and the refusals, so it must not outlive the call
// it is built in. Each check returns true to accept the text; otherwise it returns whatever refuse
// gives back.
class Rules {
public:
    Rules(core::App& app, common::EntryRefusals& refusals, TeachingVariant variant, const TeachingCellRow& row,
          TeachingEntryState& state)
        : app(app), refusals(refusals), variant(variant), row(row), state(state), lb(app.LineBreak),
          S(app.school.SchoolForm), school(app.school.CurrentSchoolNumber)
    {
    }

    bool refuseStandard(const QString& reason) { return refusals.refuse(EntryMessage(StandardReasonText(reason, lb))); }
    bool refuseByForm(const QString& reason, SchoolSpecificTopic topic)
    {
        // The code is two characters wide with a trailing blank, so the comparison fails if the
        // school form is trimmed. Other school forms get the shorter standard text.
        if (S == u"S ")
            return refusals.refuse(EntryMessage(SchoolSpecificReasonText(reason, topic, lb)));
        return refuseStandard(reason);
    }

    // Works in two steps: the kind must be known and allowed in the current window, and then the
    // change from the row's present kind must be permitted.
    bool kind(const QString& text)
    {
        const bool found = rowsFound(app.db.AdminDb.get(),
                                     QStringLiteral("SELECT Art FROM UVDZeilenart WHERE Art = ?"), {text});
        const bool teacherWindow = app.forms.isLoaded(QStringLiteral("frmLID123"));
        const QString upper = text.toUpper();
        // With the teacher window open, follow kinds are refused in either case of letter, and an
        // unknown kind gets the same "main lines only" text. Without that window a known F or T
        // passes on to the change test.
        if (!found || (teacherWindow && (upper == u"F" || upper == u"T"))) {
            if (!teacherWindow)
                return refuseStandard(QStringLiteral("Falsche Zeilenart."));
            return refusals.refuse(EntryMessage(u"Bitte hier nur Hauptzeilen eintragen" + lb
                                                + u"Drücken Sie <Einfügen Abbrechen> und" + lb
                                                + u" geben Sie Folge-/Teamteachingzeilen " + lb
                                                + u"über den Menüpunkt <Folgezeilen> ein."));
        }
        // Recorded once the kind is known, ahead of the change test, so it holds the typed kind
        // whatever that test decides.
        state.CurrentLineKind = text;
        const QString& current = row.kind;
        QString refusal;
        // Together the branches refuse all six changes between H, F and T. Keeping the same kind
        // passes, and so does an empty present kind, since it matches none of the pairs.
        if (current == u"H" && (text == u"F" || text == u"T"))
            refusal = QStringLiteral("Bitte Hauptzeile nicht ändern");
        else if (text == u"H" && current == u"F")
            refusal = QStringLiteral("Bitte Schüler-Folgezeile nicht in Hauptzeile ändern");
        else if (text == u"H" && current == u"T")
            refusal = QStringLiteral("Bitte Team-Teaching-Folgezeile nicht in Hauptzeile ändern");
        else if (text == u"F" && current == u"T")
            refusal = QStringLiteral("Bitte Team-Teaching-Folgezeile nicht in Schüler-Folgezeile ändern");
        else if (text == u"T" && current == u"F")
            refusal = QStringLiteral("Bitte Schüler-Folgezeile nicht in Team-Teaching-Folgezeile ändern");
        if (!refusal.isEmpty())
            return refusals.refuse(EntryMessage(refusal));
        return true;
    }

    // A row being added takes its kind from the entry state, an existing row from its own cell.
    QString rowKind() const { return row.adding ? state.NewRowLineKind : row.kind; }
    // Selects the rows of the grade table by line kind: H looks for Flag 1 and F for Flag 2. Any
    // other kind, T included, gives an empty flag and so matches neither group.
    QString flag() const
    {
        const QString k = rowKind();
        return k == u"H" ? QStringLiteral("1") : k == u"F" ? QStringLiteral("2") : QString();
    }

    bool grade(const QString& text)
    {
        switch (variant) {
        case TeachingVariant::General: {
            // These schools have grade rows under their own number. The others use the common
            // rows, recognised by a Null school number, so a row made for one school does not
            // widen the choice of another.
            const bool own = core::IsSchoolWithLbTeachingRules(school);
            const bool found =
                own ? keyFound(app,
                               QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge_UVD WHERE Schulform = ? And SNR = ? "
                                              "And Jahrgang = ? And Flag = ?"),
                               {S, school, text, flag()})
                    : keyFound(app,
                               QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge_UVD WHERE Schulform = ? And "
                                              "isnull(SNR) And Jahrgang = ? And Flag = ?"),
                               {S, text, flag()});
            return found || refuseByForm(QStringLiteral("Falscher Jahrgang."), SchoolSpecificTopic::Grades);
        }
        case TeachingVariant::AdultEducation:
            return keyFound(app,
                            QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge_UVD WHERE Schulform = ? And Jahrgang = ? "
                                           "And Flag = ?"),
                            {S, text, flag()})
                   || refuseStandard(QStringLiteral("Falsche Semesternummerr."));
        // No Flag is asked for, because a Waldorf row is stored as a main line whatever kind was
        // typed, and the line kind makes no difference to its grades.
        case TeachingVariant::Waldorf: {
            const bool found =
                core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber)
                    ? keyFound(app,
                               QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge_UVD WHERE Schulform = ? And "
                                              "Jahrgang = ? And SNR = ?"),
                               {S, text, school})
                    : keyFound(app,
                               QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge_UVD WHERE Schulform = ? And "
                                              "Jahrgang = ? And IsNull(SNR)"),
                               {S, text});
            return found || refuseStandard(QStringLiteral("Falscher Jahrgang."));
        }
        case TeachingVariant::Vocational: return true;
        }
        return true;
    }

    // Takes the text by reference because the general variant trims it in place: " B " is checked,
    // and handed back to the caller, as "B". The adult education variant looks its text up as
    // typed.
    bool parallel(QString& text)
    {
        if (variant == TeachingVariant::AdultEducation) {
            // At a college with its own rules the mark must be listed under that school's number;
            // elsewhere a match under any number is enough.
            const bool found =
                core::IsCollegeWithOwnRules(app.school.CurrentSchoolNumber)
                    ? keyFound(app,
                               QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE SNR = ? And Kennzeichen = ?"),
                               {school, text})
                    : keyFound(app, QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE Kennzeichen = ?"),
                               {text});
            return found || refuseStandard(QStringLiteral("Falsches Bildungsgangkennzeichen."));
        }
        if (variant != TeachingVariant::General)
            return true;
        text = text.trimmed();
        if (text.isEmpty())
            return true;
        // This message carries its own title and range text instead of the hint to choose from the
        // selection box, because the parallel is checked by its letters and not against a table.
        Message m = EntryMessage({});
        m.title = QStringLiteral("Falsche Parallelität");
        if (text.size() == 1) {
            if (isCapital(text.front()))
                return true;
            m.text = QStringLiteral("Falsche Parallelität, bitte nur Werte A bis Z eingeben");
            return refusals.refuse(m);
        }
        // "AB" passes, while "Ab" and "A1" get the message for two letters.
        if (isCapital(text.front()) && isCapital(text.back()))
            return true;
        m.text = QStringLiteral("Falsche Parallelität, bitte nur Werte AA bis ZZ eingeben");
        return refusals.refuse(m);
    }

    bool course(const QString& text)
    {
        if (variant != TeachingVariant::General || text.isEmpty())
            return true;
        // Flag 6 is the default group of structures. The tests run in order and the first that
        // holds replaces it, so a school on two of the lists is judged by the earlier one.
        QString flagPart = QStringLiteral(" And Flag = '6'");
        if (core::IsSchoolWithStructuresOfFlag7(app.school.CurrentSchoolNumber))
            flagPart = QStringLiteral(" And (Flag = '7')");
        else if (core::IsSchoolWithStructuresOfFlag8(app.school.CurrentSchoolNumber))
            flagPart = QStringLiteral(" And (Flag = '8')");
        else if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
            flagPart = QStringLiteral(" And (Flag = '9')");
        // The table's two columns are joined and compared with the typed text plus one blank: the
        // entry "B1" is bound as "B1 ". Both sides of the comparison have to keep that form.
        return keyFound(app,
                        u"SELECT (BKAnlage & BKTyp) FROM Gliederung WHERE SF = ?" + flagPart
                            + u" And (BKAnlage & BKTyp) = ?",
                        {S, QString(text + u' ')})
               || refuseStandard(QStringLiteral("Falscher Bildungsgang."));
    }

    bool group(const QString& text)
    {
        if (text.isEmpty())
            return true;
        const QString reason = QStringLiteral("Falsche Art der Gruppe.");
        switch (variant) {
        case TeachingVariant::General: {
            // A school that takes attached forms may use group kinds of its own form or of the
            // first attached one. That form is trimmed, so the table's column is trimmed as well
            // for the second comparison.
            const bool found =
                takesAttachedForm(app)
                    ? keyFound(app,
                               QStringLiteral("SELECT Kursart FROM ZulKuArt WHERE (SF = ? Or Trim(SF) = ?) And "
                                              "Kursart = ? And Not Flag = '3'"),
                               {S, firstAttachedForm(app), text})
                    : keyFound(app,
                               QStringLiteral("SELECT Kursart FROM ZulKuArt WHERE SF = ? And Kursart = ? And Not "
                                              "Flag = '3'"),
                               {S, text});
            return found || refuseByForm(reason, SchoolSpecificTopic::GroupKinds);
        }
        case TeachingVariant::Vocational: {
            // A row being added takes class code and part class from the entry state, where
            // ValidateTeachingCell put them when those cells were accepted.
            const QString classCode = row.adding ? state.NewRowClassCode : row.classCode;
            const QString partClass = row.adding ? state.NewRowPartClass : row.partClass;
            // The appended condition is complete SQL text holding nothing but digits as values, so
            // the parameter list stays at school form and kind.
            return keyFound(app,
                            u"SELECT Kursart FROM ZulKuArt WHERE SF = ? AND Kursart = ? AND Flag = '1'"
                                + VocationalAreaCondition(app, classCode, partClass),
                            {S, text})
                   || refuseStandard(reason);
        }
        case TeachingVariant::AdultEducation:
            return keyFound(app,
                            QStringLiteral("SELECT Kursart FROM ZulKuArt WHERE SF = ? And Kursart = ? And Not Flag = '3'"),
                            {S, text})
                   || refuseStandard(reason);
        case TeachingVariant::Waldorf:
            return keyFound(app, QStringLiteral("SELECT Kursart FROM ZulKuArt WHERE SF = ? And Kursart = ? And Flag = '1'"),
                            {S, text})
                   || refuseStandard(reason);
        }
        return true;
    }

    bool subject(const QString& text)
    {
        const QString reason = QStringLiteral("Falsches Fach.");
        switch (variant) {
        case TeachingVariant::General: {
            // The codes are two characters wide, hence the blank in "R ". In these school forms a
            // pupil follow line has subject rules of its own.
            const bool z = oneOf(S, {u"GE", u"GY", u"SG", u"GM", u"SK", u"PS", u"R ", u"SR"});
            // Falls back on the kind of the new row while the row's own kind is still empty.
            const bool k = row.kind == u"F" || (row.kind.isEmpty() && state.NewRowLineKind == u"F");
            // In a school of form GE a pupil follow line may leave the subject empty, and a
            // subject that is filled in must be listed with Flag 2. On a main line there the empty
            // text goes to the look-up, and a subject with any flag will do.
            if (z && k && text.isEmpty())
                return true;
            const QString flagPart = z && k ? QStringLiteral(" And Flag = '2'") : QString();
            const bool found =
                takesAttachedForm(app)
                    ? keyFound(app,
                               u"SELECT Fach FROM ZulFächer WHERE (Schulform = ? Or Trim(Schulform) = ?) And FACH = ?"
                                   + flagPart,
                               {S, firstAttachedForm(app), text})
                    : keyFound(app, u"SELECT Fach FROM ZulFächer WHERE Schulform = ? And FACH = ?" + flagPart, {S, text});
            return found || refuseByForm(reason, SchoolSpecificTopic::Subjects);
        }
        case TeachingVariant::Vocational:
        case TeachingVariant::AdultEducation:
            return keyFound(app, QStringLiteral("SELECT Fach FROM ZulFächer WHERE Schulform = ? And FACH = ?"), {S, text})
                   || refuseStandard(reason);
        case TeachingVariant::Waldorf:
            return keyFound(app,
                            QStringLiteral("SELECT Fach FROM ZulFächer WHERE Schulform = ? And FACH = ? And Not Flag = '3'"),
                            {S, text})
                   || refuseStandard(reason);
        }
        return true;
    }

    bool teacher(const QString& text)
    {
        if (variant == TeachingVariant::Waldorf || !app.db.SurveyDb)
            return true;
        // The teacher list is optional: as long as the school has no teachers in Satz61, or the
        // count fails, there is nothing to compare with and any code is accepted.
        const auto teachers = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ?"), {school});
        if (!teachers.ok() || teachers.value() <= 0)
            return true;
        // The lengths are compared as well because the engine ignores trailing blanks when it
        // compares texts. Without that test "AB " would match a stored "AB". The text is bound
        // twice, once for each comparison.
        const bool found = rowsFound(
            app.db.SurveyDb.get(),
            QStringLiteral("SELECT L61LEHK FROM SATZ61 WHERE zSNR = ? AND L61LEHK = ? AND Len(L61LEHK) = Len(?)"),
            {school, text, text});
        // An unknown code is let through while the grid has no rows.
        if (found || !row.gridHasRows)
            return true;
        return refuseStandard(QStringLiteral("Falsche Lehrerabkürzung."));
    }

    bool bilingual(const QString& text)
    {
        if (text.isEmpty() || variant == TeachingVariant::AdultEducation || variant == TeachingVariant::Waldorf)
            return true;
        return keyFound(app, QStringLiteral("SELECT FACH FROM Bilingual WHERE SF = ? And FACH = ?"), {S, text})
               || refuseStandard(QStringLiteral("Falsche Sprache."));
    }

    bool classCode(const QString& text)
    {
        if (variant != TeachingVariant::Vocational || !app.db.SurveyDb)
            return true;
        // As with the teachers, the code is compared only once class data exists, so teaching
        // lines can be entered before the classes.
        const auto classes = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM SATZ81 WHERE zSNR = ?"), {school});
        if (!classes.ok() || classes.value() <= 0)
            return true;
        // A code from the ANDERE table is accepted although no class of the school bears it, so an
        // accepted code does not guarantee a row in Satz81.
        const bool found =
            rowsFound(app.db.SurveyDb.get(), QStringLiteral("SELECT K81XYKL FROM Satz81 WHERE zSNR = ? AND K81XYKL = ?"),
                      {school, text})
            || rowsFound(app.db.AdminDb.get(), QStringLiteral("SELECT K81XYKL FROM ANDERE WHERE K81XYKL = ?"), {text});
        return found || refuseStandard(QStringLiteral("Falsche Klassenkurzbezeichnung."));
    }

    bool area(const QString& text)
    {
        if (variant != TeachingVariant::Waldorf || text.isEmpty())
            return true;
        // Uses the long school-specific text for any school form, without the distinction
        // refuseByForm makes.
        return keyFound(app, QStringLiteral("SELECT Bildungsbereich FROM Bildungsbereich WHERE Bildungsbereich = ?"),
                        {text})
               || refusals.refuse(EntryMessage(SchoolSpecificReasonText(QStringLiteral("Falscher Bildungsbereich."),
                                                                        SchoolSpecificTopic::Areas, lb)));
    }

    core::App& app;
    common::EntryRefusals& refusals;
    TeachingVariant variant;
    const TeachingCellRow& row;
    TeachingEntryState& state;
    const QString lb;
    // Kept exactly as stored, with its trailing blank. The tests for "S " and "R " and the
    // key-table parameters rely on this value.
    const QString S;
    const QString school;
};

}  // namespace

QString StandardReasonText(const QString& reason, const QString& lineBreak)
{
    return reason + lineBreak + u"Bitte wählen Sie den korrekten Schlüssel aus " + lineBreak + u"der Auswahlbox.";
}

// Builds the text as reason, opening sentence of the topic, fixed middle part and closing
// sentence. Unlike the standard text it ends with a line break.
QString SchoolSpecificReasonText(const QString& reason, SchoolSpecificTopic topic, const QString& lineBreak)
{
    QString first, last;
    switch (topic) {
    case SchoolSpecificTopic::Grades:
        first = QStringLiteral("Die in der Auswahlbox angezeigten Jahrgänge sind schulspezifisch.");
        last = QStringLiteral("Schlüsselkatalog für zulässige Jahrgänge angezeigt.");
        break;
    case SchoolSpecificTopic::GroupKinds:
        first = QStringLiteral("Die in der Auswahlbox angezeigten Gruppenarten sind schulspezifisch.");
        last = QStringLiteral("Schlüsselkatalog für zulässige Gruppenarten angezeigt.");
        break;
    case SchoolSpecificTopic::Subjects:
        first = QStringLiteral("Die in der Auswahlbox angezeigten Fächer sind schulspezifisch.");
        last = QStringLiteral("Schlüsselkatalog für zulässige Fächer angezeigt.");
        break;
    case SchoolSpecificTopic::Areas:
        first = QStringLiteral("Die in der Auswahlbox angezeigten Bildungsbereich sind schulspezifisch.");
        last = QStringLiteral("Schlüsselkatalog für zulässige Bildungsbereiche angezeigt.");
        break;
    }
    return reason + lineBreak + first + lineBreak
           + u"Sollten zwischenzeitlich andere Bildungsgänge für Ihre Schule genehmigt worden sein," + lineBreak
           + u"erweitern Sie bitte unter Datei/Schuldaten/SGL, Förderschwerpunkte" + lineBreak
           + u"die dort angeführten Förderschwerpunkte. Sie erhalten dann den erweiterten" + lineBreak + last + lineBreak;
}

// Goes from the class to its structures in Satz81, from those to their areas in KC_Fehler_BK, and
// turns the areas into a condition. Structures in areas 1 and 3 give " AND (SGLBereich = 1 OR
// SGLBereich = 3)". The result is not empty in any case and begins with a blank, so a caller can
// append it straight to a WHERE clause.
QString VocationalAreaCondition(core::App& app, const QString& classCode, const QString& partClass)
{
    // One slot for each area from 0 to 3. Several structures in the same area set the same slot,
    // so an area appears once in the condition, in ascending order.
    bool areaSlots[4] = {false, false, false, false};
    if (app.db.SurveyDb && app.db.KeyTablesDb) {
        const QString& school = app.school.CurrentSchoolNumber;
        // Without a part class the structures of all parts of the class are collected, so the
        // choice of group kinds is the union over them.
        const auto structures =
            partClass.isEmpty()
                ? app.db.SurveyDb->firstColumn(
                      QStringLiteral("SELECT DISTINCT K81SGL FROM Satz81 WHERE zSNR = ? AND K81XYKL = ?"), {school, classCode})
                : app.db.SurveyDb->firstColumn(
                      QStringLiteral("SELECT DISTINCT K81SGL FROM Satz81 WHERE zSNR = ? AND K81XYKL = ? AND K81TK = ?"),
                      {school, classCode, partClass});
        if (structures.ok() && !structures.value().isEmpty()) {
            // The areas of the school form's structures, read once; the first
            // row of a structure counts, as a look-up finds it.
            auto areas = app.db.KeyTablesDb->openRecordset(
                QStringLiteral("SELECT SGL, SGLBereich FROM KC_Fehler_BK WHERE Schulform = ?"), {app.school.SchoolForm});
            QHash<QString, QVariant> areaOf;
            if (areas.ok()) {
                platform::db::Recordset& rs = *areas.value();
                // A table that fails partway counts as one that could not be
                // opened: no areas, never a part of them.
                if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
                    // Trimmed and put in capitals here and again at the look-up below. Both places
                    // must treat the key alike, or a structure would miss its area.
                    const QString key = rs.value(QStringLiteral("SGL")).toString().trimmed().toUpper();
                    if (!areaOf.contains(key))
                        areaOf.insert(key, rs.value(QStringLiteral("SGLBereich")));
                }); !walked.ok())
                    areaOf.clear();
            }
            for (const QVariant& sgl : structures.value()) {
                const QVariant a = areaOf.value(sgl.toString().trimmed().toUpper());
                bool ok = false;
                // Null and text that is no number both leave ok false. The range test that follows
                // also guards the array index, so an area of 4 or more is passed over.
                const int n = a.isNull() ? -1 : a.toInt(&ok);
                if (ok && n >= 0 && n <= 3)
                    areaSlots[n] = true;
            }
        }
    }
    QStringList filled;
    for (int n = 0; n < 4; ++n)
        if (areaSlots[n])
            filled << u"SGLBereich = " + QString::number(n);
    // Area 4 is the fallback whenever no slot is set: a class that is not found, a structure
    // without an area, or tables that cannot be read. Group kinds are then limited to that area
    // instead of being left unrestricted.
    if (filled.isEmpty())
        return QStringLiteral(" AND SGLBereich = 4");
    return u" AND (" + filled.join(QStringLiteral(" OR ")) + u')';
}

// Text is passed by reference, since the check of the parallel may change it and the caller goes
// on with the changed value. A column that is not named below is accepted without a check.
bool ValidateTeachingCell(core::App& app, common::EntryRefusals& refusals, TeachingVariant variant,
                          const TeachingCellRow& row, TeachingEntryState& state, const QString& column, QString& text)
{
    refusals.begin();
    Rules rules(app, refusals, variant, row, state);
    bool ok = true;
    // The Waldorf variant skips the kind check, so CurrentLineKind is not updated there either.
    if (column == u"U71ZM")
        ok = variant == TeachingVariant::Waldorf || rules.kind(text);
    else if (column == u"U71JG")
        ok = rules.grade(text);
    else if (column == u"U71P")
        ok = rules.parallel(text);
    else if (column == u"U71BG")
        ok = rules.course(text);
    else if (column == u"U71AG")
        ok = rules.group(text);
    else if (column == u"U71FACH")
        ok = rules.subject(text);
    else if (column == u"U71LEHK")
        ok = rules.teacher(text);
    else if (column == u"U71BU")
        ok = rules.bilingual(text);
    else if (column == u"U71XYKL")
        ok = rules.classCode(text);
    else if (column == u"U71TK")
        ok = rules.area(text);
    // Noted only after the cell was accepted, so a refused class code does not replace the earlier
    // one. The group check reads both values to find the areas, which is why the class cells have
    // to be validated before the group cell.
    if (ok && row.adding && variant == TeachingVariant::Vocational) {
        // At vocational colleges U71TK holds the part class and passes unchecked, because the area
        // check applies to the Waldorf variant alone.
        if (column == u"U71XYKL")
            state.NewRowClassCode = text;
        else if (column == u"U71TK")
            state.NewRowPartClass = text;
    }
    return ok;
}

}  // namespace surveys::uvd
