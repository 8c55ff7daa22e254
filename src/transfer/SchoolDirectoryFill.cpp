/*
 * Copies a school's row from the directory table DBS into a new Satz01 row of the survey database.
 * The entry point checks that both databases are there and runs fill, which reads the directory
 * row, looks up the authority's short name and sets the columns from a list of name and value
 * pairs. The current school number selects the directory row and becomes the key of the new one.
 * Steps below the entry point hand failures up as a Status, and the message is shown in one place.
 */
#include "transfer/SchoolDirectoryFill.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace transfer {

namespace {

// The school-form key of the master record by the directory's school-form number.
QString schoolFormKeyOf(const QString& number)
{
    // Keys are two characters wide, one-letter ones padded with a blank: "02" gives "G ", "20"
    // gives "GY". Several numbers may share a key, as 08 and 81 to 84 do with "S ". The match is
    // on the exact text, so "2" finds nothing.
    static const QHash<QString, QString> keys = {
        {QStringLiteral("02"), QStringLiteral("G ")}, {QStringLiteral("04"), QStringLiteral("H ")},
        {QStringLiteral("06"), QStringLiteral("V ")}, {QStringLiteral("08"), QStringLiteral("S ")},
        {QStringLiteral("81"), QStringLiteral("S ")}, {QStringLiteral("82"), QStringLiteral("S ")},
        {QStringLiteral("83"), QStringLiteral("S ")}, {QStringLiteral("84"), QStringLiteral("S ")},
        {QStringLiteral("85"), QStringLiteral("SR")}, {QStringLiteral("87"), QStringLiteral("SG")},
        {QStringLiteral("88"), QStringLiteral("SB")}, {QStringLiteral("10"), QStringLiteral("R ")},
        {QStringLiteral("13"), QStringLiteral("PS")}, {QStringLiteral("14"), QStringLiteral("SK")},
        {QStringLiteral("15"), QStringLiteral("GE")}, {QStringLiteral("16"), QStringLiteral("GM")},
        {QStringLiteral("20"), QStringLiteral("GY")}, {QStringLiteral("25"), QStringLiteral("WB")},
        {QStringLiteral("17"), QStringLiteral("FW")}, {QStringLiteral("18"), QStringLiteral("FW")},
        {QStringLiteral("19"), QStringLiteral("FW")}, {QStringLiteral("30"), QStringLiteral("BK")},
    };
    return keys.value(number);
}

// Null stays Null instead of turning into empty text; other values are cut to fit, so "12345-678"
// with count 5 gives "12345".
QVariant leftOf(const QVariant& value, int count)
{
    return value.isNull() ? value : QVariant(value.toString().left(count));
}

// The result is a text, never Null: exactly "1" gives "1", while Null and other texts give "0".
QString flagOf(const QVariant& value)
{
    return !value.isNull() && value.toString() == u"1" ? QStringLiteral("1") : QStringLiteral("0");
}

platform::Status fill(core::App& app)
{
    const QString& number = app.school.CurrentSchoolNumber;
    auto directory = app.db.SchoolDirectoryDb->openRecordset(QStringLiteral("Select * From DBS where Schulnr = ?;"),
                                                             {number});
    if (!directory.ok())
        return directory.error();
    const platform::db::Recordset& dbs = *directory.value();
    // A school the directory does not know counts as success. This return comes before addNew, so
    // no row is begun and no message appears.
    if (dbs.eof())
        return {};
    auto field = [&dbs](const char16_t* name) { return dbs.value(QString::fromUtf16(name)); };

    // DLookup is handed no database, so the path is set before the call. The previous path is not
    // put back here.
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const QVariant authority =
        core::DLookup(app, QStringLiteral("KurzBez"), QStringLiteral("Schulträger"), QStringLiteral("Schulnr = ?"),
                      QVariantList{field(u"SchulträgerNr").toString().trimmed()});

    // The recordset serves only to add a row; rows it already holds are neither read nor changed
    // here.
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("Select * from Satz01 where zsnr = ?;"), {number});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& row = *opened.value();
    // From here a new row is pending: it must end in update() to be stored or in cancelUpdate() to
    // be dropped.
    if (auto s = row.addNew(); !s.ok())
        return s;

    const QString sf = field(u"SF").isNull() ? QString() : field(u"SF").toString();
    // Names on the left are Satz01 columns, those inside field() are DBS columns. With SF "04",
    // B01SFN takes "04" and B01SFKZ takes "H ".
    const std::pair<const char16_t*, QVariant> values[] = {
        {u"zSNR", number},
        {u"B01SFN", field(u"SF")},
        // An unknown school-form number leaves the key unset.
        {u"B01SFKZ", schoolFormKeyOf(sf).isEmpty() ? QVariant() : QVariant(schoolFormKeyOf(sf))},
        {u"B01RS", field(u"Regschl")},
        {u"B01STAT", field(u"OeffPri")},
        {u"B01GTS", field(u"Ganztagsbetrieb")},
        {u"B01SGL", field(u"Schulgliederung")},
        {u"B01TART", field(u"ArtderTrägerschaft")},
        {u"B01TKUR", authority},
        {u"B01AB1", field(u"ABez1")},
        {u"B01AB2", field(u"ABez2")},
        {u"B01AB3", field(u"ABez3")},
        {u"B01STR", field(u"Strasse")},
        {u"B01PLZ", leftOf(field(u"PLZ"), 5)},
        {u"B01ORT", field(u"Ort")},
        {u"B01TVOR", field(u"TelVorw")},
        {u"B01TNR", field(u"Telefon")},
        {u"B01FVOR", field(u"FaxVorw")},
        {u"B01FNR", field(u"Fax")},
        {u"B01MVOR", field(u"ModemVorw")},
        {u"B01MNR", field(u"Modem")},
        {u"B01EMAIL", field(u"EMail")},
        {u"B01URL", leftOf(field(u"URL"), 80)},
        {u"B01CANZ", 0},
        {u"B01CINT", 0},
        {u"B01MODEL", QStringLiteral("45")},
        {u"B01FSP", field(u"FSP")},
        {u"b01int", field(u"Internat")},
        {u"B01KONKOP", flagOf(field(u"KonKop"))},
        {u"B01TAL", flagOf(field(u"tAL"))},
        {u"B01RPLUSH", flagOf(field(u"rplush"))},
        {u"B01REFPD", field(u"RP")},
    };
    for (const auto& [name, value] : values) {
        if (auto s = row.setValue(QString::fromUtf16(name), value); !s.ok()) {
            // The first column that cannot be set ends the fill, and the pending row is dropped so
            // that no half-filled record is stored.
            row.cancelUpdate();
            return s;
        }
    }
    return row.update();
}

}  // namespace

void FillSchoolDataFromDirectory(core::App& app)
{
    // Without either database the function ends without a message.
    if (!app.db.SchoolDirectoryDb || !app.db.SurveyDb)
        return;
    if (const platform::Status s = fill(app); !s.ok())
        app.ui.inform(s.error().description);
}

}  // namespace transfer
