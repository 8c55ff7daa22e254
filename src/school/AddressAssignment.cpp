/*
 * Lists a school's addresses for a choice and writes the key of the chosen one to the selected
 * classes. AssignableAddressEntries() builds texts that begin with the key, ChosenAddressKey()
 * takes it back out of such a text, and AssignAddressKey() checks it and updates the rows in one
 * transaction. Listing and checking use the same condition on B02ART, so a key that is offered
 * also passes the check as long as the address rows stay unchanged.
 */
#include "school/AddressAssignment.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace school {

using platform::db::toText;
using platform::ui::Icon;

QString AssignmentLabelText(int selectedClasses, const QString& lineBreak)
{
    return u"Sie haben " + QString::number(selectedClasses) + u" Klassen/Teilklassen ausgewählt" + lineBreak + lineBreak
           + u"Bitte wählen Sie die Adresse aus, die diesen Klassen/Teilklassen zugeordnet werden soll!";
}

QString NoAssignableAddressText(const QString& lineBreak)
{
    return u"Der Beleg 'Adressen' ist leer oder es existieren nur Adressen ohne Schulbetrieb!" + lineBreak + lineBreak
           + u"Bitte lesen Sie zuerst die Vorgabedaten ein oder korrigieren Sie im Beleg 'Adressen' das Feld 'Art der "
             u"Adresse'";
}

// An empty list can mean that there are no such addresses, that no database is open or that
// reading failed. A failure during the walk also discards the entries gathered so far.
QStringList AssignableAddressEntries(core::App& app)
{
    QStringList out;
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return out;
    auto rs = survey->openRecordset(QStringLiteral("Select B02Merkmal, B02PLZ, B02Ort, B02STR, B02HNR From Satz02 Where "
                                                   "zSNR = ? And (B02ART = '1' Or B02ART = '9') order by B02Merkmal"),
                                    {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return out;
    platform::db::Recordset& r = *rs.value();
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
        // The key has to come first, since ChosenAddressKey() reads only the first character. An
        // entry looks like "A   12345 Musterstadt Hauptstraße 5".
        out.append(toText(r.value(0)) + u"   " + toText(r.value(1)) + u' ' + toText(r.value(2)).trimmed() + u' '
                   + toText(r.value(3)).trimmed() + u' ' + toText(r.value(4)));
    }); !walked.ok())
        return {};
    return out;
}

// Upper case matters because AssignAddressKey() accepts capitals only: "b   12345" becomes "B". An
// empty text gives an empty key, which is refused there with its own message.
QString ChosenAddressKey(const QString& comboText)
{
    return comboText.isEmpty() ? QString() : comboText.left(1).toUpper();
}

AssignmentOutcome AssignAddressKey(core::App& app, const QString& key, const QVector<SelectedClass>& classes)
{
    const QString lb = app.LineBreak;
    if (key.trimmed().isEmpty()) {
        app.ui.show({QStringLiteral("Sie haben keine Adresse ausgewählt!"), QStringLiteral("Eingabefehler"),
                     Icon::Critical});
        return AssignmentOutcome::Refused;
    }
    // The length is tested as well because contains() would also accept a run of letters such as
    // "AB".
    if (key.size() != 1 || !QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").contains(key, Qt::CaseSensitive)) {
        app.ui.show({u"Ihr Adressmerkmal ist kein Buchstabe von A bis Z," + lb
                         + u"die Verarbeitung wird an dieser Stelle abgebrochen.",
                     QStringLiteral(" "), Icon::Critical});
        return AssignmentOutcome::Refused;
    }
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return AssignmentOutcome::Failed;
    const QString school = app.school.CurrentSchoolNumber;
    const auto found = survey->countRows(
        QStringLiteral("Select * From Satz02 Where zSNR = ? And B02Merkmal = ? And (B02ART = '1' Or B02ART = '9')"),
        {school, key});
    if (!found.ok() || found.value() <= 0) {
        app.ui.show({u"Es gibt keine (aktive)Adresse mit diesem Merkmal!" + lb
                         + u"Wenn Sie dieses Merkmal in der KLD vergeben möchten," + lb
                         + u"tragen Sie zuerst die Adresse im Beleg Adressen ein!",
                     QStringLiteral(" "), Icon::Critical});
        return AssignmentOutcome::NoAddress;
    }

    // All selected classes get the key, or none: a failure half-way would
    // leave the school with classes of which some moved and some not.
    const bool vocational = app.school.IsVocationalCollege;
    platform::db::Transaction tx(*survey);
    // The state of the transaction's start seeds the status, so if it could not begin, neither an
    // update nor the commit is tried.
    platform::Status status = tx.started();
    for (const SelectedClass& c : classes) {
        if (!status.ok())
            break;
        const bool part = !c.K81TK.trimmed().isEmpty();
        // The parameters must be appended in the order of the question marks. For a class part
        // outside a vocational college that makes five: key, school, K81JG, K81P, K81TK.
        QString statement = QStringLiteral("Update Satz81 Set K81ADKZ = ? Where zSNR = ? And ");
        QVariantList params = {key, school};
        if (vocational) {
            statement += QStringLiteral("K81XYKL = ?");
            params.append(c.K81XYKL);
        } else {
            statement += QStringLiteral("K81JG = ? And K81P = ?");
            params.append(c.K81JG);
            params.append(c.K81P);
        }
        if (part) {
            statement += QStringLiteral(" And K81TK = ?");
            params.append(c.K81TK);
        } else {
            // Restricts the update to the row of the undivided class; without it, the rows of its
            // parts would match too and receive the key. Null and the empty text both count as no
            // part.
            statement += QStringLiteral(" And (IsNull(K81TK) Or K81TK = '')");
        }
        const auto done = survey->execute(statement, params);
        if (!done.ok())
            status = done.error();
    }
    // The commit runs only if every update succeeded, and its own failure is reported in the same
    // way as theirs. An empty selection runs no update and still ends as Assigned once the commit
    // succeeds.
    if (status.ok())
        status = tx.commit();
    if (!status.ok()) {
        app.ui.show({u"Die Adresse konnte den Klassen nicht zugeordnet werden; keine Klasse wurde geändert." + lb
                         + status.error().description,
                     QStringLiteral("Adresse zuordnen"), Icon::Critical});
        return AssignmentOutcome::Failed;
    }
    return AssignmentOutcome::Assigned;
}

}  // namespace school
