/*
 * Decides what may be typed, chosen, stored and deleted in the address grid, and keeps the rows of
 * Satz88 in step with the address keys. The deciding value is the stored B02VOR, which is read
 * from the survey database whenever it is needed, so the functions keep no state between calls. An
 * entry is checked by ValidateAddressCell, a row is filled up by CompleteAddressValues before it
 * is stored, and the functions on Satz88 follow once the address itself is stored, renamed or
 * deleted. Towns, postcodes, streets and kinds come from the key tables, a separate database that
 * can be closed independently.
 */
#include "school/AddressEditing.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/AddressTotals.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "school/AddressForm.h"
#include "surveys/common/SurveyTexts.h"

#include <QSet>

#include <algorithm>

namespace school {

using platform::db::toText;
using platform::ui::Icon;
using platform::ui::Message;

namespace {

const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// A look-up that fails reports itself, as the domain functions do, and
// gives Null.
QVariant lookUp(core::App& app, platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    // A closed database gives Null without a message, while a failed statement gives Null after
    // one. Callers cannot tell either from a row that was not found, so in ValidateAddressCell a
    // failed look-up of a postcode also ends in a refusal of the entry.
    if (!db)
        return {};
    const auto v = db->scalar(statement, params);
    if (!v.ok()) {
        app.ui.show({u"Fehler bei DLookup: " + v.error().description, {}, Icon::Critical});
        return {};
    }
    return v.value();
}

// The number of matching rows; -1 after a failure, which is reported.
qint64 countOf(core::App& app, platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    // The result -1 keeps "not counted" apart from "no rows". A caller that tests for != 0
    // therefore treats a failed count like a match, and one that needs a true count has to test
    // for > 0.
    if (!db)
        return -1;
    const auto n = db->countRows(statement, params);
    if (!n.ok()) {
        app.ui.show({u"Fehler bei DCount: " + n.error().description, {}, Icon::Critical});
        return -1;
    }
    return n.value();
}

// B02VOR as a number; 0 for Null, nothing found and what is no number.
int originOf(const QVariant& v)
{
    const auto n = platform::db::toNumber(v);
    return n ? static_cast<int>(*n) : 0;
}

bool isKindOrSeat(const QString& column)
{
    // These two columns are the exception for predefined addresses, both while typing
    // (FilterAddressKey) and when the entry is checked (AddressCellMayChange), so the two places
    // cannot drift apart.
    return column.compare(u"B02ART", Qt::CaseInsensitive) == 0 || column.compare(u"B02SITZ", Qt::CaseInsensitive) == 0;
}

// Compares without regard to case because field names occur in different spellings, such as
// B02MERKMAL and B02Merkmal in AddressListQuery. A plain == would let a column slip past its rules
// and reach the final "return true" of ValidateAddressCell.
bool is(const QString& column, const char16_t* name)
{
    return column.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

Message errorLines(const QStringList& lines, const QString& lb, const QString& title)
{
    return {lines.join(lb), title, Icon::Critical};
}

}  // namespace

// A pending new row returns before the look-up. Its typed key and year could match a row that is
// already stored, and that row's origin would then be taken for its own.
int StoredOriginByYear(core::App& app, const AddressRowState& row)
{
    if (row.pendingNew)
        return 0;
    return originOf(lookUp(app, app.db.SurveyDb.get(),
                           QStringLiteral("Select B02VOR From SATZ02 Where B02MERKMAL = ? And B02DAT = ? And zSNR = ?"),
                           {row.key, row.year, app.school.CurrentSchoolNumber}));
}

// The condition also accepts rows whose B02VORDAT is Null, so an address without a default-data
// year is found by its key alone. AddressCellListOf uses this form, ValidateAddressCell the one by
// year.
int StoredOriginByDefaultYear(core::App& app, const AddressRowState& row)
{
    if (row.pendingNew)
        return 0;
    return originOf(lookUp(app, app.db.SurveyDb.get(),
                           QStringLiteral("Select B02VOR From SATZ02 Where B02MERKMAL = ? And (IsNull(B02VORDAT) Or "
                                          "B02VORDAT = ?) And zSNR = ?"),
                           {row.key, row.defaultYear, app.school.CurrentSchoolNumber}));
}

// The pending flag is tested first, so the origin does not matter for a new row. For a stored row,
// origin 1 lets B02ART through and stops B02ORT, while an origin of 2 stops both.
bool AddressCellMayChange(int origin, bool pendingNew, const QString& column)
{
    if (pendingNew || origin == 0)
        return true;
    if (origin == 1)
        return isKindOrSeat(column);
    return false;
}

Message PredefinedAddressMessage(const QString& lineBreak)
{
    return errorLines({QStringLiteral("In den Adressen der Vorgabedaten sind keine Änderungen möglich!"),
                       QStringLiteral("Änderungen bitte nur in neuen Adressen!")},
                      lineBreak, QStringLiteral("Adressen"));
}

// The caller passes in whether the row is predefined, so no database is read for a typed
// character. The filter only reshapes text and does not test for a letter: an apostrophe comes
// back as the acute accent, which ValidateAddressCell then refuses as a key.
std::optional<QString> FilterAddressKey(core::App& app, const QString& column, const QString& typed, bool gridHasRows,
                                        bool pendingNew, bool predefinedRow)
{
    if (gridHasRows && !pendingNew && !isKindOrSeat(column) && predefinedRow) {
        app.ui.show(PredefinedAddressMessage(app.LineBreak));
        return std::nullopt;
    }
    if (!is(column, u"B02MERKMAL"))
        return typed;
    QString out = typed;
    out.replace(u'\'', QChar(0x00B4));
    return out.toUpper();
}

// Each column has its own block that returns, so a column without a block is accepted as typed.
// The right to change the cell is tested before the value. The entry is passed by reference and
// may already be rewritten when a refusal follows.
bool ValidateAddressCell(core::App& app, surveys::common::EntryRefusals& refusals, const QString& column,
                         QString& entry, const AddressRowState& row)
{
    using surveys::common::EntryListMessage;
    refusals.begin();
    const QString lb = app.LineBreak;
    const QString school = app.school.CurrentSchoolNumber;
    const int origin = StoredOriginByYear(app, row);
    if (!AddressCellMayChange(origin, row.pendingNew, column))
        return refusals.refuse(PredefinedAddressMessage(lb));

    platform::db::Database* survey = app.db.SurveyDb.get();
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    if (is(column, u"B02MERKMAL")) {
        const QString capital = entry.trimmed().toUpper();
        // The length has to be tested as well, because contains looks for a substring: "AB" and
        // the empty text are both found in kLetters. An entry of " b " is trimmed to "B" and
        // passes.
        if (capital.size() != 1 || !kLetters.contains(capital))
            return refusals.refuse(errorLines({QStringLiteral("Unzulässiges Adressmerkmal."),
                                               QStringLiteral("Bitte tragen Sie einen Buchstaben von A bis Z ein.")},
                                              lb, QStringLiteral("Eingabefehler")));
        entry = capital;
        const QString notSuperseded = QString::fromUtf16(kNotSupersededCondition);
        const QString superseded = QStringLiteral(
            "(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = '5' Or B02ART = '6' Or B02ART = '7'))");
        // The refusal is kept in a variable instead of being returned, so that the second check
        // still runs. Both checks compare with != 0, so a count that failed (-1) also refuses the
        // key rather than risk a duplicate.
        bool accepted = true;
        // This is the same condition by which AddressListQuery selects the rows of the grid, so a
        // match here is an address the user can see.
        if (countOf(app, survey, u"Select * From Satz02 Where zSNR = ? And B02MERKMAL = ? And " + notSuperseded,
                    {school, capital})
            != 0)
            accepted = refusals.refuse(
                errorLines({QStringLiteral("Es existiert bereits eine Adresse mit diesem Adressmerkmal! "),
                            QStringLiteral("Bitte wählen Sie ein anderes Adressmerkmal!")},
                           lb, QStringLiteral("Eingabefehler")));
        // Looks for the older addresses that the grid leaves out, for example one with B02VOR 1,
        // B02DAT 2022, B02VORDAT 2023 and kind 5. Its letter is still taken although no row shows
        // it, which is why this message has an extra line.
        if (countOf(app, survey, u"Select * From Satz02 Where zSNR = ? And B02MERKMAL = ? And " + superseded,
                    {school, capital})
            != 0)
            accepted = refusals.refuse(errorLines(
                {QStringLiteral("Es existiert bereits eine Adresse mit diesem Adressmerkmal! "),
                 QStringLiteral("Ältere Adresseinträge mit 'Art der Adresse' 5, 6 und 7 werden nicht angezeigt. "),
                 QStringLiteral("Bitte wählen Sie ein anderes Adressmerkmal!")},
                lb, QStringLiteral("Eingabefehler")));
        return accepted;
    }
    if (is(column, u"B02PLZ")) {
        if (toText(lookUp(app, keys, QStringLiteral("Select PLZ From zlt_plz_ort Where PLZ = ?"), {entry})).isEmpty())
            return refusals.refuse(EntryListMessage(QStringLiteral("Falsche Postleitzahl."), lb));
        return true;
    }
    if (is(column, u"B02ORT")) {
        if (toText(lookUp(app, keys, QStringLiteral("Select ORT From zlt_plz_ort Where ORT = ?"), {entry})).isEmpty())
            return refusals.refuse(EntryListMessage(QStringLiteral("Falscher Ort."), lb));
        return true;
    }
    if (is(column, u"B02STA")) {
        // The number is read before the padding, and the range is tested after it. "7" becomes
        // "07" and is accepted, whereas "0" becomes "00" and is refused in that form. Text that is
        // no number gives no value and is refused by the same test.
        const auto n = platform::db::toNumber(QVariant(entry.trimmed()));
        // A one-digit site is written with its leading zero, refused or not.
        if (entry.size() == 1)
            entry.prepend(u'0');
        if (!n || *n < 1 || *n > 99)
            return refusals.refuse(errorLines({QStringLiteral("Unzulässiges Standortkennzeichen."),
                                               QStringLiteral("Bitte tragen Sie eine Zahl von 01 bis 99 ein.")},
                                              lb, QStringLiteral("Eingabefehler")));
        return true;
    }
    if (is(column, u"B02ART")) {
        if (toText(lookUp(app, keys, QStringLiteral("Select ART From ArtAdresse Where trim(ART) = ?"), {entry}))
                .isEmpty())
            return refusals.refuse(EntryListMessage(QStringLiteral("Unzulässige Art der Adresse."), lb));
        const QString kind = entry.trimmed();
        // All the conditions must hold before the totals row is touched: a predefined address, one
        // of the three kinds, and a stored row of this key whose B02DAT lies before its B02VORDAT.
        // The test of survey is needed in addition, because countOf answers -1 for a closed
        // database, which also passes != 0. A failed update is reported but does not refuse the
        // entry.
        if (origin == 1 && (kind == u"5" || kind == u"6" || kind == u"7")
            && countOf(app, survey,
                       QStringLiteral("Select * From SATZ02 Where B02MERKMAL = ? And B02DAT < B02VORDAT And zSNR = ?"),
                       {row.key, school})
                   != 0
            && survey) {
            // An address of an older delivery that is given up: its pupils
            // no longer count, and the totals sheets no longer show it.
            core::ShowFailureOf(app, QStringLiteral("Fehler beim Zurücksetzen der Summenzeile der Adresse"),
                                survey->execute(QStringLiteral("UPDATE Satz88 SET K88S = 0, K88NSichtbar = '1' "
                                                               "WHERE K88ADKZ = ? And zSNR = ?"),
                                                {row.key, school}));
        }
        return true;
    }
    if (is(column, u"B02SITZ")) {
        if (entry != u"0" && entry != u"1")
            return refusals.refuse(EntryListMessage(QStringLiteral("Unzulässiger Eintrag in Verwaltungssitz."), lb));
        return true;
    }
    return true;
}

// For a predefined row the lists for key, postcode, town and street shrink to the stored value, so
// that nothing else is offered where nothing else may be stored. The lists for kind and seat
// ignore the flag, since those cells stay editable. A column without a block gets the default
// list.
platform::grid::PickList AddressCellListOf(core::App& app, const QString& column, const AddressRowState& row)
{
    platform::grid::PickList list;
    const bool predefined = !row.pendingNew && StoredOriginByDefaultYear(app, row) != 0;
    if (is(column, u"B02MERKMAL")) {
        list.listWidthTwips = 750;
        list.visibleRows = 5;
        if (predefined) {
            list.items = {row.key};
            return list;
        }
        QSet<QString> used;
        if (platform::db::Database* survey = app.db.SurveyDb.get()) {
            // Reads the keys of all the school's addresses, including those the grid leaves out,
            // because ValidateAddressCell refuses their letters too. If the read fails, the set
            // stays empty and every letter is offered; the validation still checks the choice.
            const auto keys = survey->firstColumn(QStringLiteral("Select B02MERKMAL From Satz02 Where zSNR = ?"),
                                                  {app.school.CurrentSchoolNumber});
            if (keys.ok())
                for (const QVariant& k : keys.value())
                    used.insert(toText(k).trimmed().toUpper());
        }
        for (const QChar letter : kLetters) {
            const QString l(letter);
            // A stored row keeps its own letter in the list although it is in use. With A, B and C
            // taken, the row of B is offered B, D, E and so on, while a new row starts at D.
            if (!used.contains(l) || (!row.pendingNew && l == row.key.trimmed().toUpper()))
                list.items.append(l);
        }
        return list;
    }
    if (is(column, u"B02PLZ")) {
        list.columnWidthsTwips = {800, 5000};
        list.listWidthTwips = 5800;
        // Three cases: a predefined row sees only its own pair, a new row with a town but no
        // postcode sees the postcodes of that town, and the rest see the whole table. A stored own
        // row is not narrowed by its town, so its postcode can be changed to that of another
        // place.
        if (predefined) {
            list.statement = QStringLiteral(
                "Select Distinct PLZ, ORT From zlt_plz_ort Where PLZ = ? And ORT = ? Order By PLZ, ORT");
            list.params = {row.postcode, row.town};
        } else if (row.pendingNew && !row.town.isEmpty() && row.postcode.isEmpty()) {
            list.statement =
                QStringLiteral("Select Distinct PLZ, ORT From zlt_plz_ort Where ORT = ? Order By PLZ, ORT");
            list.params = {row.town};
        } else {
            list.statement = QStringLiteral("Select Distinct PLZ, ORT From zlt_plz_ort Order By PLZ, ORT");
        }
        return list;
    }
    if (is(column, u"B02ORT")) {
        list.columnWidthsTwips = {5000};
        list.listWidthTwips = 5000;
        QString where;
        // The town list is narrowed by the postcode as soon as there is one, for new and stored
        // rows alike. Each branch has to add exactly as many values to params as its condition has
        // question marks.
        if (predefined) {
            if (!row.postcode.isEmpty()) {
                where = QStringLiteral(" Where PLZ = ? And ORT = ?");
                list.params = {row.postcode, row.town};
            } else {
                where = QStringLiteral(" Where ORT = ?");
                list.params = {row.town};
            }
        } else if (!row.postcode.isEmpty()) {
            where = QStringLiteral(" Where PLZ = ?");
            list.params = {row.postcode};
        }
        list.statement = u"Select Distinct ORT From zlt_plz_ort" + where + u" Order By ORT";
        return list;
    }
    if (is(column, u"B02STR")) {
        list.columnWidthsTwips = {5000};
        list.listWidthTwips = 5000;
        QString where;
        // Only a regional key of full length, eight characters, is used to narrow the streets.
        // With an empty or shorter key the condition on Regschl would find nothing, so it is
        // dropped and the streets of all towns are offered.
        const bool fullKey = row.regionalKey.size() == 8;
        if (predefined) {
            if (fullKey) {
                where = QStringLiteral(" Where Regschl = ? And Strasse = ?");
                list.params = {row.regionalKey, row.street};
            } else {
                where = QStringLiteral(" Where Strasse = ?");
                list.params = {row.street};
            }
        } else if (fullKey) {
            where = QStringLiteral(" Where Regschl = ?");
            list.params = {row.regionalKey};
        }
        list.statement = u"Select Distinct Strasse From zlt_strassen" + where + u" Order By Strasse";
        return list;
    }
    if (is(column, u"B02ART")) {
        list.statement = QStringLiteral("Select Art, Beschreibung From ArtAdresse Order By Art");
        list.columnWidthsTwips = {500, 4500};
        list.listWidthTwips = 5000;
        list.visibleRows = 8;
        return list;
    }
    if (is(column, u"B02SITZ")) {
        // The tab separates the two columns of an entry, matching the two widths. The first part,
        // 0 or 1, is the value that ValidateAddressCell accepts.
        list.items = {QStringLiteral("0\tNein"), QStringLiteral("1\tJa")};
        list.columnWidthsTwips = {500, 1500};
        list.listWidthTwips = 2000;
        list.visibleRows = 2;
        return list;
    }
    return list;
}

QString RegionalKeyOfTown(core::App& app, const QString& town)
{
    if (town.isEmpty())
        return {};
    return toText(lookUp(app, app.db.KeyTablesDb.get(), QStringLiteral("Select REGSCHL From zlt_plz_ort Where ORT = ?"),
                         {town}));
}

// The values are changed in place and looked up by name without regard to case, because QHash
// itself tells B02ORT from b02ort. In an existing row the regional key is touched only if the town
// is among the values; otherwise the stored key stays valid. A town that is not found leaves the
// key empty, and CloseAddressForm fills such rows later.
void CompleteAddressValues(core::App& app, bool adding, QHash<QString, QVariant>& values)
{
    const auto valueOf = [&values](const char16_t* name) -> QVariant {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    };
    const bool townTyped = std::any_of(values.keyBegin(), values.keyEnd(),
                                       [](const QString& k) { return is(k, u"B02ORT"); });
    if (adding) {
        values.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
        values.insert(QStringLiteral("B02RS"), RegionalKeyOfTown(app, toText(valueOf(u"B02ORT"))));
        values.insert(QStringLiteral("B02DAT"), SurveyYear(app));
        values.insert(QStringLiteral("B02VOR"), 0);
        // Null covers both a missing value and one that is present but Null, as valueOf returns an
        // empty QVariant when it finds no name.
        if (valueOf(u"B02STR").isNull())
            values.insert(QStringLiteral("B02STR"), QStringLiteral(""));
        if (valueOf(u"B02HNR").isNull())
            values.insert(QStringLiteral("B02HNR"), QStringLiteral(""));
    } else if (townTyped) {
        values.insert(QStringLiteral("B02RS"), RegionalKeyOfTown(app, toText(valueOf(u"B02ORT"))));
    }
}

platform::Status AfterAddressInserted(core::App& app, const QString& key)
{
    return core::Satz88Erzeugen(app, key);
}

// Moves the row instead of deleting and creating it, so its totals are kept. That no row has the
// old key is not an error.
platform::Status RenameAddressTotalRow(core::App& app, const QString& oldKey, const QString& newKey)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const auto done = survey->execute(QStringLiteral("Update Satz88 Set K88ADKZ = ? Where zSNR = ? And K88ADKZ = ?"),
                                      {newKey, app.school.CurrentSchoolNumber, oldKey});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

void AfterAddressCellUpdated(core::App& app)
{
    plausi::MarkFormEdited(app, kAddressFlagCode);
}

std::optional<Message> AddressDeleteRefusal(core::App& app, const QVector<AddressRowState>& rows)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey || rows.isEmpty())
        return std::nullopt;
    // The stored origins of the school's rows, read once. Rows whose origin
    // cannot be read are not deleted: one of them may be a default address.
    const auto unread = [&](const platform::Error& error) {
        return core::FailureMessage(app, QStringLiteral("Die Herkunft der Adressen konnte nicht gelesen werden."), error,
                                    QStringLiteral("Adressen"));
    };
    QHash<QString, int> origins;
    auto rs = survey->openRecordset(QStringLiteral("Select B02MERKMAL, B02DAT, B02VOR From Satz02 Where zSNR = ?"),
                                    {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return unread(rs.error());
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        // The key and year are joined to one identifier, such as "A|2023". The look-up below has
        // to build it in exactly the same way, with the capital and the separator; an identifier
        // that does not match counts as origin 0, that is as an own address.
        const QString id = toText(r.value(QStringLiteral("B02MERKMAL"))).toUpper() + u'|'
                           + toText(r.value(QStringLiteral("B02DAT")));
        if (!origins.contains(id))
            origins.insert(id, originOf(r.value(QStringLiteral("B02VOR"))));
    }); !walked.ok())
        return unread(walked.error());
    // The first predefined row settles the matter for the whole selection: nothing is to be
    // deleted, not even the own rows next to it. Only the wording depends on whether one or
    // several rows are selected.
    for (const AddressRowState& row : rows) {
        if (row.pendingNew || origins.value(row.key.toUpper() + u'|' + row.year, 0) == 0)
            continue;
        const QString first = rows.size() == 1
                                  ? QStringLiteral("Sie wollen eine Adresse der Vorgabedaten löschen!")
                                  : QStringLiteral("Sie wollen unter anderem eine Adresse der Vorgabedaten löschen!");
        return errorLines({first, QStringLiteral("Keine Löschungen von Adressen der Vorgabedaten möglich!")},
                          app.LineBreak, QStringLiteral("Adressen"));
    }
    return std::nullopt;
}

Message DeleteAddressesQuestion(const QString& lineBreak, int count)
{
    Message m;
    m.title = QStringLiteral("Dependancen löschen");
    m.icon = Icon::Question;
    m.buttons = platform::ui::Buttons::YesNo;
    if (count <= 1)
        m.text = QStringLiteral("Datensatz löschen?");
    else
        m.text = u"Achtung!" + lineBreak + u"Es sind " + QString::number(count) + u" Datensätze selektiert." + lineBreak
                 + lineBreak + u"Alle selektierten Datenzeilen löschen?";
    return m;
}

platform::Status DeleteAddressTotalRows(core::App& app, const QStringList& keys)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // Without keys the list would become "In ()", which is not valid SQL, so there is nothing to
    // run.
    if (keys.isEmpty())
        return {};
    QStringList marks;
    QVariantList params = {app.school.CurrentSchoolNumber};
    // Builds one question mark per key and adds the key in the same pass, so that marks and values
    // stay equal in number. For A and C the statement ends in "In (?, ?)" with the school number,
    // A and C as values; the school number has to come first.
    for (const QString& k : keys) {
        marks.append(QStringLiteral("?"));
        params.append(k);
    }
    const auto done = survey->execute(
        u"Delete * From Satz88 Where zSNR = ? And K88ADKZ In (" + marks.join(u", ") + u')', params);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

}  // namespace school
