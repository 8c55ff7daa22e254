/*
 * Holds the rules for two tables of favourites, schools of origin and places of residence, which
 * share one layout type and are told apart by FavouritesKind. A typed key passes
 * AcceptFavouriteKey, then CompleteFavouriteRow fills the other columns from the directory or the
 * place tables. The take-over functions put the chosen rows into force by writing statements to
 * fields of app, and fall back to the full lists when nothing was chosen. They show database
 * errors at once, while CompleteFavouriteRow returns them.
 */
#include "school/Favourites.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "school/OriginFilters.h"
#include "platform/db/JetValues.h"

#include <QStringList>

namespace school {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// The user supplies only SNR; the columns after it are the ones CompleteFavouriteRow fills. A
// column added here therefore needs its place in the Select and a value there.
const FavouritesLayout kOriginSchools{
    u"frmFavoriten",
    u"Häufig verwendete Herkunftsschulnummern festlegen",
    u"Grundschulen_Sort",
    u"Select SNR, SF, ABez1, Strasse, Ort, Auswahl From Grundschulen_Sort Order By Ort, ABez1, Strasse",
    {{u"SNR", u"Schul-\nnummer", 1050, false},
     {u"SF", u"Schul-\nform", 750, true},
     {u"ABez1", u"Kurzbezeichnung der Schule", 3000, true},
     {u"Strasse", u"Straße", 3000, true},
     {u"Ort", u"Ort", 2000, true},
     {u"Auswahl", u"Auswahl", 0, false}},
    u"Schulen in die &Auswahlliste übernehmen",
    u"SNR",
    u"Bitte Schulnummer eingeben",
    u"Bitte gültige Schulnummer eingeben",
    u"Keine Herkungtsschulnummern eingetragen",
};

// Sortierung puts rows in order ahead of the name and has width 0. CompleteFavouriteRow sets
// Bezeichnung and Auswahl but leaves Sortierung as it came.
const FavouritesLayout kResidences{
    u"frmFavoriten2",
    u"Häufig verwendete Wohnorte festlegen",
    u"Gemeinden_Sort",
    u"Select GemKZ, Bezeichnung, Sortierung, Auswahl From Gemeinden_Sort Order By Sortierung, Bezeichnung",
    {{u"GemKZ", u"Gemeindeschlüssel", 1500, false},
     {u"Bezeichnung", u"Bezeichnung", 6000, true},
     {u"Sortierung", u"Sortierung", 0, false},
     {u"Auswahl", u"Auswahl", 0, false}},
    u"Orte in die &Auswahlliste übernehmen",
    u"GemKZ",
    u"Bitte Gemeindeschlüssel eingeben",
    u"Bitte gültigen Gemeindeschlüssel eingeben",
    u"Keine Wohnorte eingetragen",
};

// The text stops inside its Where clause, so a caller can add another And or go straight on to
// Order By. Both bounds are excluded, and they are compared as text, which agrees with numeric
// order as long as the numbers have six digits.
const QString kDirectoryList = QStringLiteral(
    "Select DBS.Schulnr As SNR1, Schulformen.SF, DBS.ABez1, DBS.Strasse, DBS.Ort FROM DBS INNER JOIN Schulformen ON "
    "DBS.SF = Schulformen.Schulform Where DBS.Schulnr > '100000' And DBS.Schulnr < '200000' And SchBetrSchl < 4 And "
    "Not IsNull(Schulformen.Schulform)");

void refuse(core::App& app, const char16_t* text)
{
    app.ui.show({QString::fromUtf16(text), QStringLiteral("Fehlereingabe"), Icon::Critical, Buttons::Ok});
}

// Returns nothing, which lets the take-over functions leave with "return failed(...)" in one
// statement.
void failed(core::App& app, const platform::Error& error)
{
    app.ui.show({u"Fehler beim Ausführen" + app.LineBreak + u"Fehler = " + error.description,
                 QStringLiteral("Fehler"), Icon::Critical, Buttons::Ok});
}

platform::Error noDatabase()
{
    return {3024, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
}

using platform::db::IsBlank;

// The place of a municipality key: zlt_plz_ort first, then the other states.
platform::Result<QString> placeOfKey(core::App& app, const QString& key)
{
    platform::db::Database* db = app.db.KeyTablesDb.get();
    if (!db)
        return noDatabase();
    // A table name cannot be bound as a parameter, so it is joined in from this fixed list, while
    // the key is bound. A blank place counts as not found and the search moves on; if both tables
    // know the key, the first one wins.
    for (const char* table : {"zlt_plz_ort", "Bundesländer"}) {
        auto place = db->scalar(u"Select Ort From " + QString::fromUtf8(table) + u" Where REGSCHL = ?", {key});
        if (!place.ok())
            return place.error();
        if (!IsBlank(place.value()))
            return place.value().toString();
    }
    // An empty text means that neither table has a place for the key, as distinct from an error.
    // AcceptFavouriteKey refuses the key in both cases.
    return QString();
}

}  // namespace

const FavouritesLayout& FavouritesLayoutOf(FavouritesKind kind)
{
    return kind == FavouritesKind::OriginSchools ? kOriginSchools : kResidences;
}

FavouritesKeyList FavouritesKeyListOf(FavouritesKind kind, bool vocational)
{
    FavouritesKeyList list;
    if (kind == FavouritesKind::OriginSchools) {
        // The extra condition has to go in before Order By, which closes the statement.
        list.statement = kDirectoryList + (vocational ? QStringLiteral(" And Not DBS.SF = '02'") : QString())
                         + u" Order By DBS.Ort, DBS.Strasse, DBS.ABez1";
        list.columnTwips = {750, 550, 3500, 3500, 2000};
        list.listTwips = 12000;
    } else {
        list.statement = QStringLiteral("Select Distinct REGSCHL, Ort, Sortierung FROM zlt_plz_ort Order By Sortierung, "
                                        "Ort Union Select REGSCHL, Ort, Sortierung FROM Bundesländer Order By "
                                        "Sortierung, Ort");
        // Tells the caller to run this statement on the key tables, where placeOfKey searches the
        // same two tables. A key picked from the list is thus looked up where it came from.
        list.onKeyTables = true;
        // Sortierung is selected because the union is ordered by it; its width of 0 keeps it out
        // of sight.
        list.columnTwips = {1000, 5000, 0};
        list.listTwips = 6000;
    }
    return list;
}

bool AcceptFavouriteKey(core::App& app, FavouritesKind kind, const QVariant& value)
{
    const FavouritesLayout& layout = FavouritesLayoutOf(kind);
    if (IsBlank(value)) {
        refuse(app, layout.emptyKeyText);
        return false;
    }
    const QString key = value.toString().trimmed();
    bool known = false;
    if (kind == FavouritesKind::OriginSchools) {
        if (platform::db::Database* db = app.db.AdminDb.get()) {
            // The result is tested before its value is read. A failed query, like a database that
            // is not open, leaves known false, and the key is refused.
            auto n = db->countRows(QStringLiteral("Select Schulnr From DBS Where Schulnr = ?"), {key});
            known = n.ok() && n.value() > 0;
        }
    } else {
        auto place = placeOfKey(app, key);
        known = place.ok() && !place.value().isEmpty();
    }
    if (!known)
        refuse(app, layout.invalidKeyText);
    return known;
}

// Expects a key that AcceptFavouriteKey has let through. The values are changed in place, starting
// with the key, so they may be partly filled when an error is returned.
platform::Status CompleteFavouriteRow(core::App& app, FavouritesKind kind, QHash<QString, QVariant>& values)
{
    const FavouritesLayout& layout = FavouritesLayoutOf(kind);
    const QString key = values.value(QString::fromUtf16(layout.keyField)).toString().trimmed();
    // The key is stored as it was checked, without the blanks typed around it.
    values.insert(QString::fromUtf16(layout.keyField), key);
    if (kind == FavouritesKind::Residences) {
        auto place = placeOfKey(app, key);
        if (!place.ok())
            return place.error();
        values.insert(QStringLiteral("Bezeichnung"), place.value());
        values.insert(QStringLiteral("Auswahl"), true);
        return {};
    }
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return noDatabase();
    auto school = db->openRecordset(QStringLiteral("Select SF, ABez1, Strasse, Ort From DBS Where Schulnr = ?"), {key});
    if (!school.ok())
        return school.error();
    platform::db::Recordset& rs = *school.value();
    // If the directory has no such school, the descriptive columns stay as they were and the row
    // is still marked as chosen below.
    if (!rs.eof()) {
        // DBS keeps the school form as a code, such as '02', and Schulformen translates it into
        // the short form for the SF column. Without a translation SF is not touched.
        const QVariant directoryForm = rs.value(QStringLiteral("SF"));
        if (!IsBlank(directoryForm)) {
            auto form = db->scalar(QStringLiteral("Select SF From Schulformen Where Schulform = ?"), {directoryForm});
            if (!form.ok())
                return form.error();
            if (!IsBlank(form.value()))
                values.insert(QStringLiteral("SF"), form.value());
        }
        values.insert(QStringLiteral("ABez1"), rs.value(QStringLiteral("ABez1")));
        values.insert(QStringLiteral("Strasse"), rs.value(QStringLiteral("Strasse")));
        values.insert(QStringLiteral("Ort"), rs.value(QStringLiteral("Ort")));
    }
    values.insert(QStringLiteral("Auswahl"), true);
    return {};
}

bool ConfirmFavouritesDeletion(core::App& app, int count)
{
    // One row gets the singular text without a number; a count of 3 gives "3 Sätze löschen ?".
    const QString text = count == 1 ? QStringLiteral("Satz löschen ?") : QString::number(count) + u" Sätze löschen ?";
    return app.ui.show({text, QStringLiteral("Löschen"), Icon::Warning, Buttons::YesNo}) == Answer::Yes;
}

void WarnNothingToCopy(core::App& app, FavouritesKind kind)
{
    app.ui.show({QString::fromUtf16(FavouritesLayoutOf(kind).emptyListText), QStringLiteral("Achtung"),
                 Icon::Critical, Buttons::Ok});
}

void TakeOverOriginSchoolFavourites(core::App& app, bool vocational)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return failed(app, noDatabase());
    // The statement is stored first and then counted from the field, so the query tested is the
    // one the list will use.
    app.OriginSchoolList = {OriginFavouritesSql(), {}};
    if (vocational)
        app.OriginSchoolList.statement +=
            u" Union Select SNR As SNR1, SF, ABez1, Strasse, Ort From AndereGrundschulen Where Not "
            u"(AndereGrundschulen.SNR = '980500' And Isnull(AndereGrundschulen.SF)) Order By SNR1 DESC, Ort, Strasse";
    auto rows = db->countRows(app.OriginSchoolList.statement, app.OriginSchoolList.params);
    if (!rows.ok())
        return failed(app, rows.error());
    if (rows.value() > 0) {
        app.ui.show({u"Die Schulnummern werden in die Auswahlliste" + app.LineBreak + u"der KLD übernommen!",
                     QStringLiteral("Häufig verwendete Schulnummern"), Icon::Information, Buttons::Ok});
        return;
    }
    app.ui.show({u"Keine Auswahl vorhanden." + app.LineBreak + u"Bitte mindestens eine Schulnummer eingeben.",
                 QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok});
    // With nothing chosen, the list goes back to the whole directory joined with
    // AndereGrundschulen, so that it still has schools to offer.
    app.OriginSchoolList = {
        kDirectoryList
            + u" Order By DBS.Ort, DBS.Strasse, DBS.ABez1 Union Select SNR As SNR1, SF, ABez1, Strasse, Ort From "
              u"AndereGrundschulen"
            + (vocational ? QStringLiteral(" Where Not (AndereGrundschulen.SNR = '980500' And "
                                           "Isnull(AndereGrundschulen.SF)) Order By SNR1 DESC, Ort, Strasse")
                          : QStringLiteral(" Order By Ort, Strasse, ABez1")),
        {}};
}

void TakeOverResidenceFavourites(core::App& app)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return failed(app, noDatabase());
    // The names read through this filter are also the input for the postcode list, so both fields
    // rest on the same favourites.
    app.ResidencePlaceFilter = {
        QStringLiteral("Select Bezeichnung From Gemeinden_Sort Order By Sortierung, Bezeichnung"), {}};
    auto names = db->firstColumn(app.ResidencePlaceFilter.statement);
    if (!names.ok())
        return failed(app, names.error());
    QStringList places;
    for (const QVariant& v : names.value())
        places.append(v.toString());
    if (!places.isEmpty()) {
        app.ResidencePostcodeList = ResidencePostcodesOfPlaces(places);
        app.ui.show({u"Die Wohnorte werden in die Auswahlliste" + app.LineBreak + u"des Belegs KLD (Wohnorte)"
                         + app.LineBreak + u"übernommen!",
                     QStringLiteral("Häufig verwendete Wohnorte"), Icon::Information, Buttons::Ok});
        return;
    }
    app.ui.show({u"Keine Auswahl vorhanden." + app.LineBreak + u"Bitte mindestens einen Wohnort eingeben.",
                 QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok});
    // Both fields are reset together; changing only one would leave places and postcodes from
    // different selections side by side.
    app.ResidencePlaceFilter = {AllResidencePlacesSql(true), {}};
    app.ResidencePostcodeList = {AllResidencePostcodesSql(), {}};
}

}  // namespace school
