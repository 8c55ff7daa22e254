/*
 * Corrects stored class survey data of the current school in bulk: class categories, place names,
 * origin durations, the sex counts in the school totals and the address key. It also answers
 * questions about totals findings and part classes, and colours the totals button. Row-by-row work
 * goes through support::forEachRow with a callback that writes by store(), while uniform changes
 * go out as one UPDATE; both select by zSNR. Where several writes belong together, a Transaction
 * on SurveyDb is opened first and committed as the last database step, so an early return leaves
 * the commit unreached. Database failures travel back as a Status, whereas refused user input ends
 * in a message box and an ok Status.
 */
#include "surveys/kld/ClassHousekeepingTools.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/kld/ClassToolsSupport.h"
#include "surveys/kld/TotalsSheets.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/ClassWindowHooks.h"

#include <optional>

namespace surveys::kld {

namespace {

using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;
using platform::db::isNull;
using platform::db::toText;

using platform::db::IsBlank;

QString trimmedText(const QVariant& v)
{
    return toText(v).trimmed();
}

// Sets a field of the current row when its value differs.
Status store(Recordset& rs, const QString& field, const QVariant& value)
{
    // The comparison is by null state and then by text, so a number 5 and the text "5" count as
    // equal and cause no write. Null and an empty string count as different, so a field can still
    // be changed from one to the other.
    const QVariant old = rs.value(field);
    if (isNull(old) == isNull(value) && toText(old) == toText(value))
        return {};
    return support::setField(rs, field, value);
}

// The class category of a class row; no value when the row keeps its own.
std::optional<QVariant> classCategory(const core::App& app, const Recordset& rs)
{
    // Two kinds of "nothing" leave this function and must not be mixed up: a null QVariant makes
    // DeriveClassCategory empty K81BB, while std::nullopt makes it skip the row and keep the
    // stored category. The order of the school kinds matters too, since the first matching one
    // decides.
    const core::SchoolContext& school = app.school;
    const QVariant focus = rs.value(QStringLiteral("K81FSP"));
    const QVariant track = rs.value(QStringLiteral("K81SGL"));
    if (school.SchoolForm == u"SG")
        return trimmedText(focus) == u"XX" ? QStringLiteral("A") : QStringLiteral("S");
    if (school.IsWaldorfSchool) {
        // The order of these tests sets the precedence. With own rules, a filled K81SGL decides
        // even if K81FSP is filled as well: track K02 gives K, another track gives B. Without own
        // rules the same row gives S because of its focus.
        if (IsBlank(focus) && IsBlank(track))
            return QStringLiteral("A");
        if (core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber) && !IsBlank(track))
            return trimmedText(track) == u"K02" ? QStringLiteral("K") : QStringLiteral("B");
        if (!IsBlank(focus))
            return QStringLiteral("S");
        // Reached when only K81SGL is filled and the school has no own rules: nothing can be
        // derived, so the row keeps its category.
        return std::nullopt;
    }
    if (school.IsAdultEducationCollege) {
        // The category holds one character, as the class record carries it;
        // a parallel designation of two ("AG", "AR") gives its first, where
        // the whole one overflowed the field at every closing of the window.
        const QVariant parallel = rs.value(QStringLiteral("K81P"));
        return IsBlank(parallel) ? QVariant() : QVariant(toText(parallel).left(1));
    }
    // Every other school: no category (DeriveClassCategory empties them in
    // one statement without asking row by row).
    return QVariant();
}

// The place name of a municipality key: the state's places first, then the
// places outside the state with their postcode.
struct Place {
    QString name;
    QString postcode;  // only for a place outside the state
};

// Both tables are searched by the same Regschl key, and the second only if the first gives a blank
// name. A key found in neither returns a Place with a blank name, which placesOf takes as the sign
// to leave the row alone.
Place placeOfKey(core::App& app, const QString& key)
{
    Database& keyTables = *app.db.KeyTablesDb;
    const QString criteria = QStringLiteral("Regschl = ?");
    Place place;
    place.name = toText(core::housekeeping::lookup(app, keyTables, QStringLiteral("Ort"), QStringLiteral("zlt_plz_ort"),
                                                   criteria, {key}));
    if (!place.name.trimmed().isEmpty())
        return place;
    place.name = toText(core::housekeeping::lookup(app, keyTables, QStringLiteral("Ort"),
                                                   QStringLiteral("Bundesländer"), criteria, {key}));
    // The postcode is fetched only after a hit in this second table; a place from zlt_plz_ort
    // therefore comes back with an empty postcode.
    if (!place.name.trimmed().isEmpty())
        place.postcode = toText(core::housekeeping::lookup(app, keyTables, QStringLiteral("PLZ"),
                                                           QStringLiteral("Bundesländer"), criteria, {key}));
    return place;
}

// Gives every row of a table of the school the place of its key.
Status placesOf(core::App& app, const QString& table, const QString& keyColumn, const QString& placeColumn,
                const QString& postcodeColumn)
{
    // Table and column names cannot be bound as parameters, so the table name is joined into the
    // SQL text. Callers must pass fixed names here and no typed input; the school number is bound.
    return support::forEachRow(
        *app.db.SurveyDb, u"SELECT * FROM " + table + u" WHERE zSNR = ?", {app.school.CurrentSchoolNumber},
        [&](Recordset& rs) {
            const Place place = placeOfKey(app, toText(rs.value(keyColumn)));
            // An unknown or empty key must not wipe a place that is already stored, so the row is
            // passed over and the walk goes on.
            if (place.name.trimmed().isEmpty())
                return Status();
            if (Status s = store(rs, placeColumn, place.name); !s.ok())
                return s;
            // An empty postcodeColumn means the table has no postcode to fill, as with Satz96. If
            // the place brought no postcode, the stored one stays.
            if (postcodeColumn.isEmpty() || place.postcode.trimmed().isEmpty())
                return Status();
            return store(rs, postcodeColumn, place.postcode);
        });
}

// One line after the other, as the message boxes show them.
QString lines(const core::App& app, const QStringList& texts)
{
    // An empty string in the list becomes a blank line in the message.
    return texts.join(app.LineBreak);
}

}  // namespace

// Has to name the same school kinds as the branches of classCategory. If a kind gains a rule there
// but not here, DeriveClassCategory takes the single UPDATE and empties the categories the new
// rule should have set.
bool ClassesHaveNoCategory(const core::SchoolContext& school)
{
    return school.SchoolForm != u"SG" && !school.IsWaldorfSchool && !school.IsAdultEducationCollege;
}

// Fills K81BB for the school's classes, either with one UPDATE that empties it or by asking
// classCategory for each row. A failing row ends the function before the commit.
Status DeriveClassCategory(core::App& app)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    Database& db = *app.db.SurveyDb;
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    const core::SchoolContext& school = app.school;
    if (ClassesHaveNoCategory(school)) {
        // Every class of such a school has no category: one statement
        // empties the ones that have one, as the walk over the rows would.
        const auto done = db.execute(QStringLiteral("UPDATE Satz81 SET K81BB = Null WHERE zSNR = ? AND Not IsNull(K81BB)"),
                                     {school.CurrentSchoolNumber});
        if (!done.ok())
            return done.error();
        return tx.commit();
    }
    if (Status s = support::forEachRow(db, QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"),
                                       {app.school.CurrentSchoolNumber},
                                       [&app](Recordset& rs) {
                                           // The test is for a value being present, not for it
                                           // being non-null: a null category passes and empties
                                           // the field.
                                           if (const auto category = classCategory(app, rs))
                                               return store(rs, QStringLiteral("K81BB"), *category);
                                           return Status();
                                       });
        !s.ok())
        return s;
    return tx.commit();
}

// Turns the directory's key into the candidates to try in the place table, in order of preference.
// An 8-character key is used as it stands; "315000" gives "05315000"; "05315" gives first
// "0505315" and then, padded with zeros, "05315000". A blank key gives no candidates.
QStringList PlaceTableKeysOf(const QString& directoryKey)
{
    const QString key = directoryKey.trimmed();
    if (key.isEmpty())
        return {};
    QStringList keys{key.size() == 8 ? key : QString(u"05" + key)};
    // The state's digits with the leading part of the municipality's, which
    // the place table completes with zeros.
    if (key.startsWith(u"05") && key.size() < 8)
        keys.append(key.leftJustified(8, u'0'));
    return keys;
}

// The key is shown trimmed, as PlaceTableKeysOf uses it, so the user can look up the same text in
// the directory.
QString SchoolPlaceNotFoundText(const QString& directoryKey)
{
    return u"Der Ort der Schule wurde nicht geändert: Zum Regionalschlüssel \"" + directoryKey.trimmed()
           + u"\" der Schule im Schulverzeichnis steht kein Ort in der Ortstabelle.";
}

// Copies the place name belonging to the school's directory key into Satz01. An unknown key is no
// failure: the Status is ok and the reason is handed over in note, which may be null if the caller
// does not want it. Showing the text is left to the caller.
Status UpdateSchoolPlaceName(core::App& app, QString* note)
{
    if (!app.db.SurveyDb || !app.db.SchoolDirectoryDb || !app.db.KeyTablesDb)
        return support::databaseNotOpen();
    const QString& school = app.school.CurrentSchoolNumber;
    auto opened = app.db.SchoolDirectoryDb->openRecordset(QStringLiteral("Select * From DBS Where Schulnr = ?"), {school});
    if (!opened.ok())
        return opened.error();
    // A school without a directory row ends here with an ok Status and without a note; only a key
    // that leads to no place produces one.
    if (opened.value()->eof())
        return {};
    const QString key = toText(opened.value()->value(QStringLiteral("RegSchl")));
    QString place;
    // The first candidate with a place wins, so the order given by PlaceTableKeysOf decides
    // between two that would both match.
    for (const QString& placeKey : PlaceTableKeysOf(key)) {
        place = toText(core::housekeeping::lookup(app, *app.db.KeyTablesDb, QStringLiteral("Ort"),
                                                  QStringLiteral("zlt_plz_ort"), QStringLiteral("Regschl = ?"), {placeKey}));
        if (!place.isEmpty())
            break;
    }
    // A key the place table does not know leaves the place as it was.
    if (place.isEmpty()) {
        if (note)
            *note = SchoolPlaceNotFoundText(key);
        return {};
    }
    const auto done = app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01Ort = ? WHERE zSNR = ?;"),
                                               {place, school});
    return done.ok() ? Status() : Status(done.error());
}

// Updates the school's own place, then the places in Satz94 and, for a vocational college, those
// in Satz96. They share one transaction, so a failure in a later table keeps the earlier changes
// from being committed.
Status UpdateResidencePlaces(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.SchoolDirectoryDb || !app.db.KeyTablesDb)
        return support::databaseNotOpen();
    Transaction tx(*app.db.SurveyDb);
    if (!tx.started().ok())
        return tx.started();
    // Collected here and shown after the commit. If a later step fails, the function returns its
    // error and the note is not shown.
    QString placeNote;
    if (Status s = UpdateSchoolPlaceName(app, &placeNote); !s.ok())
        return s;
    if (Status s = placesOf(app, QStringLiteral("Satz94"), QStringLiteral("X94GMKZ"), QStringLiteral("X94WO"),
                            QStringLiteral("X94PLZ"));
        !s.ok())
        return s;
    if (app.school.IsVocationalCollege)
        if (Status s = placesOf(app, QStringLiteral("Satz96"), QStringLiteral("X96GMKZ"), QStringLiteral("X96AO"), {});
            !s.ok())
            return s;
    if (Status s = tx.commit(); !s.ok())
        return s;
    // Said once the places are stored: no box waits on an open transaction.
    if (!placeNote.isEmpty())
        app.ui.show(platform::ui::Message{placeNote, QStringLiteral("Hinweis"), platform::ui::Icon::Information});
    return {};
}

// Sets the duration columns and their sum K86SUM to 0 together, so the sum stays in step with its
// parts. Only rows whose K82SF is A06 or B03 are touched. For other school kinds it succeeds at
// once, even with no survey database open.
Status ResetOriginDurations(core::App& app)
{
    if (!app.school.IsVocationalCollege)
        return {};
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    const auto done = app.db.SurveyDb->execute(
        QStringLiteral("UPDATE Satz82 SET K86OHNE = 0, K866M = 0, K8612M = 0, K8618M = 0, K86SUM = 0 WHERE zSNR = ? "
                       "AND (Trim(K82SF) = 'A06' OR Trim(K82SF) = 'B03')"),
        {app.school.CurrentSchoolNumber});
    return done.ok() ? Status() : Status(done.error());
}

// Takes the column list from the totals sheet definition, so a new row made here starts with the
// same empty columns as one made by the sheet. A school kind without a form of its own falls back
// to frmKLD323_SU; if no sheet fits, the list is empty.
QStringList SchoolTotalsNullColumns(const core::SchoolContext& school)
{
    // The row the totals sheet of the school's kind would make.
    QString form = TotalsSheetForm(school);
    if (form.isEmpty())
        form = QStringLiteral("frmKLD323_SU");
    const std::optional<TotalsSheet> sheet = TotalsSheetFor(form, school);
    return sheet ? sheet->nullColumns : QStringList();
}

// Stores how many SIM rows with status 2 carry the sex codes 5 and 6 in the school's Satz84 row.
// An existing row has only these two counts replaced, so totals already entered survive; a missing
// row is inserted and its listed columns are set to Null.
Status InitSchoolTotalsFromImport(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return support::databaseNotOpen();
    // Both counts are read from AdminDb before the transaction on SurveyDb begins, so a failed
    // count returns before anything is written.
    const auto imported = [&app](const QString& sex) {
        return app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM SIM WHERE Status = 2 And Trim(Geschlecht) = ?"),
                                         {sex});
    };
    const auto divers = imported(QStringLiteral("5"));
    if (!divers.ok())
        return divers.error();
    const auto none = imported(QStringLiteral("6"));
    if (!none.ok())
        return none.error();
    Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    const auto present = db.countRows(QStringLiteral("SELECT zSNR FROM Satz84 WHERE zSNR = ?"), {school});
    if (!present.ok())
        return present.error();
    // Returning here keeps the Null assignments further down away from an existing row, where they
    // would erase entered totals.
    if (present.value() > 0) {
        const auto done = db.execute(QStringLiteral("Update Satz84 Set K84DIV_SIM = ?, K84OAGR_SIM = ? Where zSNR = ?"),
                                     {QString::number(divers.value()), QString::number(none.value()), school});
        if (!done.ok())
            return done.error();
        return tx.commit();
    }
    // The two numbers are joined as text, not added: major 4 and minor 2 give "42".
    const QString version = QString::number(app.version.Major) + QString::number(app.version.Minor);
    if (const auto done = db.execute(QStringLiteral("Insert Into Satz84 (zSNR, K84Version, K84VersBuild, K84DIV_SIM, "
                                                    "K84OAGR_SIM) Values (?, ?, ?, ?, ?)"),
                                     {school, version, QString::number(app.version.Revision), QString::number(divers.value()),
                                      QString::number(none.value())});
        !done.ok())
        return done.error();
    // The insert leaves unnamed columns at the table's defaults; this second statement makes the
    // listed ones Null. The names are joined into the SQL, so they must come from the sheet
    // definition.
    QStringList assignments;
    for (const QString& column : SchoolTotalsNullColumns(app.school))
        assignments << column + u" = Null";
    if (const auto done = db.execute(u"Update Satz84 Set " + assignments.join(u", ") + u" Where zSNR = ?", {school});
        !done.ok())
        return done.error();
    return tx.commit();
}

// Tells whether a finding belongs to the totals. Accepted are three characters starting with 9 and
// a digit ("91A"), four starting with 10 and a digit ("101B"), and "88Z". "102D" is taken out
// again although it fits the second pattern, and a finding of ART 3 does not count.
bool IsTotalsFinding(const QString& symbol, const QString& art)
{
    const QString code = symbol.trimmed();
    const auto digit = [&code](int i) { return code.at(i) >= u'0' && code.at(i) <= u'9'; };
    // The size tests must stay in front: QString::at needs a valid index, and && stops before
    // reading past a shorter code.
    const bool totalsCode = (code.size() == 3 && code.at(0) == u'9' && digit(1))
                            || (code.size() == 4 && code.startsWith(u"10") && digit(2)) || code == u"88Z";
    if (!totalsCode || code == u"102D")
        return false;
    return platform::db::vbaVal(art.trimmed()) != 3;
}

// Colours the totals button of the open class window by the findings stored in PlausiTabelle. With
// no such window open there is nothing to colour, and the function succeeds before it looks at the
// database.
Status MarkTotalsButton(core::App& app)
{
    ClassWindowHooks* window = OpenClassWindow(app, QString::fromUtf16(app.school.IsVocationalCollege
                                                                           ? kVocationalClassWindow
                                                                           : kGeneralClassWindow));
    if (!window)
        return {};
    if (!app.db.AdminDb)
        return support::databaseNotOpen();
    auto opened = app.db.AdminDb->openRecordset(
        QStringLiteral("Select Symbol, ART FROM PlausiTabelle WHERE zSNR = ? And Id = 'KLD-Gesamtfehler';"),
        {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    // One matching finding is enough, so the loop ends at the first.
    bool totalsFinding = false;
    while (!rs.eof() && !totalsFinding) {
        totalsFinding = IsTotalsFinding(toText(rs.value(QStringLiteral("Symbol"))), toText(rs.value(QStringLiteral("ART"))));
        if (Status s = rs.moveNext(); !s.ok())
            return s;
    }
    // The normal colour is set as well as the error colour, so the button returns to normal once
    // the findings are gone.
    window->setTotalsButtonColour(totalsFinding ? window->totalErrorButtonColour() : kTotalsButtonColour);
    return {};
}

// Asks for one letter and writes it to K81ADKZ of all classes of the school, replacing what was
// there. Input is checked before the database is touched: " b " becomes "B", while an empty
// answer, "AB" or "Ä" is refused. A refusal returns an ok Status because the user has already been
// told, so a caller cannot tell from it whether anything was stored.
Status AssignAddressKeyToAllClasses(core::App& app)
{
    const QString title = QStringLiteral("Adressmerkmal einfügen");
    const auto refuse = [&app, &title](const QStringList& texts) {
        app.ui.show({lines(app, texts), title, platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    };
    const std::optional<QString> answer = app.ui.askText(
        {lines(app, {QStringLiteral("Bitte geben Sie das gewünschte Adressmerkmal ein."), QString(),
                     QStringLiteral("Hinweis:"), QStringLiteral("Es werden alle Adressmerkmale überschrieben.")}),
         title, QString()});
    // A cancelled box answers as an empty one.
    const QString letter = answer.value_or(QString()).toUpper().trimmed();
    const QString stop = QStringLiteral("die Verarbeitung wird an dieser Stelle abgebrochen.");
    if (letter.isEmpty()) {
        refuse({QStringLiteral("Sie haben kein Adressmerkmal angegeben,"), stop});
        return {};
    }
    if (letter.size() > 1) {
        refuse({QStringLiteral("Ihr Adressmerkmal besteht aus mehr als einem Zeichen,"), stop});
        return {};
    }
    if (letter.at(0) < u'A' || letter.at(0) > u'Z') {
        refuse({QStringLiteral("Ihr Adressmerkmal ist kein Buchstabe von A bis Z,"), stop});
        return {};
    }
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    // The letter must belong to an address of the school with B02ART 1 or 9; otherwise the classes
    // would point to an address that is not there.
    const auto addresses = db.countRows(QStringLiteral("SELECT zSNR FROM Satz02 WHERE zSNR = ? And B02MERKMAL = ? "
                                                       "And (B02ART = '1' Or B02ART = '9')"),
                                        {school, letter});
    if (!addresses.ok())
        return addresses.error();
    if (addresses.value() == 0) {
        refuse({QStringLiteral("Es gibt keine (aktive)Adresse mit diesem Merkmal!"),
                QStringLiteral("Wenn Sie dieses Merkmal in der KLD vergeben möchten,"),
                QStringLiteral("lesen Sie bitte zuerst die Adress-Vorgabedaten ein bzw."),
                QStringLiteral("tragen Sie die Adresse mit diesem Adressmerkmal im Beleg Adressen ein!")});
        return {};
    }
    if (const auto done = db.execute(QStringLiteral("Update Satz81 Set K81ADKZ = ? Where zSNR = ?"), {letter, school});
        !done.ok())
        return done.error();
    // The open grid still shows the old letters, so it is queried again. The general window is
    // tried first, then the vocational one; with neither open, the stored change is enough.
    ClassWindowHooks* window = OpenClassWindow(app, QString::fromUtf16(kGeneralClassWindow));
    if (!window)
        window = OpenClassWindow(app, QString::fromUtf16(kVocationalClassWindow));
    if (window)
        window->requeryClassGridAtFirstRow();
    return {};
}

// True if the grade and parallel have at least two class rows and one of them has the part class
// E1, E2 or E3. Rows "E1" and "E2" give true, and so do "E1" and an empty one; a single "E1" gives
// false.
platform::Result<bool> HasEntryPhasePartClasses(core::App& app, const QString& grade, const QString& parallel)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen().error();
    // No rows and a failed query stay distinct for the caller: the first gives false, the second
    // an error.
    const auto tracks = app.db.SurveyDb->firstColumn(
        QStringLiteral("Select K81JGT From Satz81 Where zSNR = ? And K81JG = ? And K81P = ?"),
        {app.school.CurrentSchoolNumber, grade, parallel});
    if (!tracks.ok())
        return tracks.error();
    if (tracks.value().size() < 2)
        return false;
    for (const QVariant& t : tracks.value()) {
        const QString track = toText(t);
        if (track == u"E1" || track == u"E2" || track == u"E3")
            return true;
    }
    return false;
}

}  // namespace surveys::kld
