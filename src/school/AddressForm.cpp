/*
 * Creates a first address from the school directory when a school has none, supplies the grid with
 * its query, columns and colours, and stores the mark for a single address. AdressenAusSchuldatei
 * has to run before the list is read if the new row is to appear in it. CloseAddressForm stores
 * the mark once more and fills the regional keys that are still blank. Functions that write hand a
 * failure back to the caller, while the yes/no questions answer false when they cannot read.
 */
#include "school/AddressForm.h"

#include "core/App.h"
#include "core/housekeeping/AddressTotals.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"

namespace school {

using platform::db::toText;

namespace {

platform::Error notOpen(const char16_t* file)
{
    return platform::Error{3420, QString::fromUtf16(file) + u" ist nicht geöffnet."};
}

}  // namespace

// Takes the first four characters, so "2023/2024" gives "2023". The result is stored as B02DAT of
// new addresses and is part of how they are found again, so both places need the same form.
QString SurveyYear(const core::App& app)
{
    return app.SchoolYearText.left(4);
}

// Splits at the first digit from 0 to 9: "Hauptstr. 12a" gives "Hauptstr." and "12a". Without a
// digit the whole text is the street and the house number is empty. The house number is cut to ten
// characters.
StreetParts SplitStreet(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i) >= u'0' && trimmed.at(i) <= u'9')
            return {trimmed.left(i).trimmed(), trimmed.mid(i).trimmed().left(10)};
    }
    return {trimmed, QString()};
}

// The result true means that a row was written. False is no failure: the school already has
// addresses, the directory is not open, or it has no entry for the school.
platform::Result<bool> AdressenAusSchuldatei(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return notOpen(u"KVQPC.MDB");
    const QString school = app.school.CurrentSchoolNumber;
    const auto count = survey->countRows(QStringLiteral("Select * From Satz02 Where zSNR = ?"), {school});
    if (!count.ok())
        return count.error();
    if (count.value() != 0)
        return false;
    const QString lb = app.LineBreak;
    app.ui.show({u"Da dieser Beleg leer ist," + lb + u"wird nun automatisch ein Datensatz aus Ihren Schuldaten erzeugt."
                     + lb + u"Sie können die Angaben jederzeit anpassen.",
                 QStringLiteral("Hinweis!"), platform::ui::Icon::Information});
    platform::db::Database* directory = app.db.SchoolDirectoryDb.get();
    if (!directory)
        return false;
    auto rs = directory->openRecordset(QStringLiteral("Select PLZ, Ort, Strasse, Regschl From DBS Where Schulnr = ?"),
                                       {school});
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    if (r.eof())
        return false;
    const StreetParts street = SplitStreet(toText(r.value(QStringLiteral("Strasse"))));
    // With a six-character Regschl the prefix gives eight characters, the length that
    // AddressCellListOf requires before it narrows the streets by the key.
    const QString regionalKey = u"05" + toText(r.value(QStringLiteral("Regschl")));
    // The order has to follow the question marks of the insert below, not its column list, since
    // the key 'A', the site '01' and the origin 0 stand in the statement as fixed values. Origin 0
    // makes the row an own address, so every cell of it can be changed.
    const QVariantList values = {school,
                                 toText(r.value(QStringLiteral("PLZ"))),
                                 toText(r.value(QStringLiteral("Ort"))),
                                 street.street,
                                 street.houseNumber,
                                 regionalKey,
                                 SurveyYear(app)};
    // The row and its totals row come together or not at all.
    platform::db::Transaction tx(*survey);
    if (!tx.started().ok())
        return tx.started().error();
    if (auto done = survey->execute(
            QStringLiteral("Insert Into Satz02 (zSNR, B02MERKMAL, B02STA, B02PLZ, B02ORT, B02STR, B02HNR, B02RS, "
                           "B02DAT, B02VOR) Values (?, 'A', '01', ?, ?, ?, ?, ?, ?, 0)"),
            values);
        !done.ok())
        return done.error();
    // Runs inside the transaction and before the commit. If it fails, the function returns without
    // committing, so no address is left behind without its totals row.
    if (platform::Status s = core::Satz88Erzeugen(app, QStringLiteral("A")); !s.ok())
        return s.error();
    if (platform::Status s = tx.commit(); !s.ok())
        return s.error();
    return true;
}

AddressQuery AddressListQuery(const core::App& app)
{
    return {u"Select zSNR, B02MERKMAL, B02RS, B02PLZ, B02ORT, B02STR, B02HNR, B02ART, B02SITZ, B02STA, B02DAT, "
            u"B02QUAL, B02KoRe, B02KoHo, B02VOR, B02VORDAT, HFehler, MFehler, Hinweis, geprüft, erstellt, geändert "
            u"From Satz02 Where zSNR = ? And "
                + QString::fromUtf16(kNotSupersededCondition) + u" ORDER BY B02Merkmal",
            {app.school.CurrentSchoolNumber}};
}

// The table is built on the first call and shared by reference afterwards. Each column that
// AddressListQuery selects appears here once, either among the hidden names or among the shown
// columns, so a change to the query needs a matching change here.
const surveys::common::ColumnTable& AddressColumnTable()
{
    using surveys::common::ColumnDef;
    using surveys::common::ColumnStyle;
    static const surveys::common::ColumnTable table = [] {
        surveys::common::ColumnTable t;
        t.extraTwips = 380;
        t.hidden = {QStringLiteral("zSNR"),     QStringLiteral("B02RS"),    QStringLiteral("B02DAT"),
                    QStringLiteral("B02QUAL"),  QStringLiteral("B02KoRe"),  QStringLiteral("B02KoHo"),
                    QStringLiteral("B02VOR"),   QStringLiteral("B02VORDAT"), QStringLiteral("HFehler"),
                    QStringLiteral("MFehler"),  QStringLiteral("Hinweis"),  QStringLiteral("geprüft"),
                    QStringLiteral("erstellt"), QStringLiteral("geändert")};
        t.columns = {
            ColumnDef{QStringLiteral("B02MERKMAL"), {QStringLiteral("Adr.-"), QStringLiteral("merk-"), QStringLiteral("mal")}, 500, ColumnStyle::DropDown},
            ColumnDef{QStringLiteral("B02PLZ"), {QStringLiteral("PLZ")}, 1200, ColumnStyle::DropDown},
            ColumnDef{QStringLiteral("B02ORT"), {QStringLiteral("Ort")}, 3000, ColumnStyle::DropDown},
            ColumnDef{QStringLiteral("B02STR"), {QStringLiteral("Straße")}, 3000, ColumnStyle::DropDown},
            ColumnDef{QStringLiteral("B02HNR"), {QStringLiteral("Haus-"), QStringLiteral("nummer")}, 1200},
            ColumnDef{QStringLiteral("B02ART"), {QStringLiteral("Art"), QStringLiteral("der"), QStringLiteral("Adresse")}, 1200, ColumnStyle::DropDown},
            ColumnDef{QStringLiteral("B02SITZ"), {QStringLiteral("Verwaltungs-"), QStringLiteral("sitz")}, 1200, ColumnStyle::DropDown},
            ColumnDef{QStringLiteral("B02STA"), {QStringLiteral("Stand-"), QStringLiteral("ort-"), QStringLiteral("zuord-"), QStringLiteral("nung")}, 600},
        };
        t.errorColumn = true;
        return t;
    }();
    return table;
}

bool SingleAddressMarked(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return false;
    const auto v = survey->scalar(QStringLiteral("Select B01WADR From Satz01 Where zSNR = ?"),
                                  {app.school.CurrentSchoolNumber});
    if (!v.ok())
        return false;
    // The value is turned into text and trimmed before it is read as a number, so that "1" and " 1
    // " both count as marked. Null, other text and other numbers mean not marked.
    const auto n = platform::db::toNumber(QVariant(toText(v.value()).trimmed()));
    return n && *n == 1;
}

platform::Status MarkSingleAddress(core::App& app, bool single)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return notOpen(u"KVQPC.MDB");
    auto done = survey->execute(QStringLiteral("Update Satz01 Set B01WADR = ? Where zSNR = ?"),
                                {single ? QStringLiteral("1") : QStringLiteral("0"), app.school.CurrentSchoolNumber});
    if (!done.ok())
        return done.error();
    // Reached only after the update succeeded, so a failed write leaves the state of the total
    // check as it was.
    plausi::InvalidateTotalCheck(app);
    return {};
}

// The most serious finding decides: with hard 1 and hints 3 the row gets the colour for hard
// findings. A predefined row shows its own colour only when it has no findings. The switch for red
// weakness replaces the red and leaves the other colours alone.
quint32 AddressSelectionColour(int hard, int must, int hints, bool predefined, bool redWeaknessColours)
{
    if (hard > 0)
        return redWeaknessColours ? surveys::common::kPinkColour : surveys::common::kRedColour;
    if (must > 0)
        return surveys::common::kOrangeColour;
    if (hints > 0)
        return surveys::common::kYellowColour;
    return predefined ? kPredefinedColour : surveys::common::kNoFindingsColour;
}

AddressRowLook AddressRowColours(int hard, int must, int hints, bool predefined, bool redWeaknessColours)
{
    AddressRowLook look;
    look.picture = surveys::common::ErrorPicture(hard, must, hints);
    if (hard != 0 || must != 0 || hints != 0) {
        look.colour = surveys::common::FindingsRowColour(hard, must, hints, redWeaknessColours);
    } else if (predefined) {
        look.colour = kPredefinedColour;
        // Set only for a predefined row without findings. It singles out the kind and seat cells,
        // the two that AddressCellMayChange leaves open in such a row.
        look.kindAndSeatPlain = true;
    }
    return look;
}

platform::Status CloseAddressForm(core::App& app, bool singleAddress)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return notOpen(u"KVQPC.MDB");
    const QString school = app.school.CurrentSchoolNumber;
    if (auto done = survey->execute(QStringLiteral("Update Satz01 Set B01Wadr = ? Where zSNR = ?"),
                                    {singleAddress ? QStringLiteral("1") : QStringLiteral("0"), school});
        !done.ok())
        return done.error();

    // The towns of the addresses without a regional key, then one look-up of
    // their keys in the key tables.
    auto towns = survey->firstColumn(
        QStringLiteral("Select Distinct B02ORT From Satz02 Where zSNR = ? And (Isnull(B02RS) Or Trim(B02RS) = '')"),
        {school});
    // Each town comes once, however many addresses share it, so its key is looked up once and then
    // written to all of them in one statement.
    if (!towns.ok())
        return towns.error();
    if (towns.value().isEmpty())
        return {};
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    for (const QVariant& town : towns.value()) {
        QString key;
        if (keys && !town.isNull()) {
            const auto found = keys->scalar(QStringLiteral("Select REGSCHL From zlt_plz_ort Where ORT = ?"), {town});
            key = found.ok() ? toText(found.value()) : QString();
        }
        // Applies to a town that is Null or not in the table, to a failed look-up and to closed
        // key tables. The row then no longer has a blank key, so the next closing of the form does
        // not pick it up again.
        if (key.isEmpty())
            key = QString::fromUtf16(kUnknownRegionalKey);
        // A comparison with Null is never true in SQL, so addresses without a town need IsNull and
        // take no third value. The repeated test for a blank B02RS keeps addresses of the same
        // town that already have a key from being overwritten.
        QString where = town.isNull() ? QStringLiteral("IsNull(B02ORT)") : QStringLiteral("B02ORT = ?");
        QVariantList params = {key, school};
        if (!town.isNull())
            params.append(town);
        if (auto done = survey->execute(u"Update Satz02 Set B02RS = ? Where zSNR = ? And (Isnull(B02RS) Or "
                                        u"Trim(B02RS) = '') And " + where,
                                        params);
            !done.ok())
            return done.error();
    }
    return {};
}

// A closed database and a failed count both answer false, so the caller cannot tell them from a
// form without such findings.
bool HasWholeFormFindings(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return false;
    const auto n = admin->countRows(QStringLiteral("Select * FROM PlausiTabelle WHERE zSNR = ? And Id = ?"),
                                    {app.school.CurrentSchoolNumber, QString::fromUtf16(kAddressWholeFormId)});
    return n.ok() && n.value() > 0;
}

}  // namespace school
