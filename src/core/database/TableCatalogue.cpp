/*
 * Holds the column layouts of tables that an upgrade may have to create, and finds one of them by
 * name. The list is built from F calls, one per column, and each entry also records whether the
 * table belongs to the survey or the admin file. EnsureTable in SchemaOperations.cpp asks
 * CatalogueEntry for a table its probe did not find and passes the entry's fields unchanged to
 * createTable. The layouts therefore take effect only when a table is created; a table that exists
 * is not compared with them.
 */
#include "core/database/TableCatalogue.h"

namespace core {

namespace {

using platform::db::FieldDef;
using platform::db::FieldType;
using DbFile = CatalogueTable::File;

// Builds one column of the list below. The arguments stand in the same order in each row: name,
// type, size, counter, default. All five are required, so a row shows plainly that a column has no
// size (0), is no counter (false) or has no default (empty text). For example, the row for zSNR in
// Satz90 gives a text column of 6 characters without a default, and the row for HFehler gives a
// Byte column that starts at 0.
FieldDef F(const char16_t* name, FieldType type, int size, bool counter, const char16_t* defaultValue)
{
    // The members are set by name, so their order in FieldDef does not matter here. A member that
    // is not set below keeps the initial value FieldDef gives it, for every column of the
    // catalogue alike.
    FieldDef f;
    // The UTF-16 literals carry umlauts as in geprüft and geändert directly, independent of the
    // local 8-bit encoding. The text is read up to its terminating zero, so a name cannot contain
    // one.
    f.name = QString::fromUtf16(name);
    f.type = type;
    // Text columns state their length, from 1 up to the 255 of B03KOMMENTAR and Bezeichnung;
    // columns of the other types pass 0. The value is stored without a check, unlike in fieldDef
    // of SchemaOperations.cpp, which skips sizes that are not positive. A new text row therefore
    // needs its length written out.
    f.size = size;
    // S49SatzID in Satz49 is the one column with true here, a Long without a default. The Long
    // columns X91Satz81ID, X94Satz81ID and X95Satz81ID pass false: they are ordinary numbers, and
    // whoever adds a row has to supply the value.
    f.autoIncrement = counter;
    // The default is stored exactly as the row spells it, because these fields do not pass through
    // defaultText of SchemaOperations.cpp, which would add quotes for a text type. A text default
    // must bring its own quotes, as B02SITZ in Satz02 does with '0' inside the literal. Numbers
    // stand bare as 0, and Now is written as an expression without quotes, since with quotes it
    // would be a text rather than the time a row is added.
    f.defaultValue = QString::fromUtf16(defaultValue);
    return f;
}

}  // namespace

// The list is built on the first call and kept until the program ends; the language guarantees
// that this happens once, even with several threads. Fields stand in the order in which
// createTable receives them. Adding a column to a row block changes only tables created from then
// on; files that already have the table need a separate AddField call for it. Changing a type, a
// length or a default here likewise leaves existing tables as they are. Satz49 spells its column
// for changes geaendert, the other tables that have one spell it geändert, so queries must use the
// spelling of the table at hand.
const QList<CatalogueTable>& TableCatalogue()
{
    // Check bookkeeping columns end most survey tables: HFehler, MFehler,
    // Hinweis (Byte, 0), geprüft, erstellt (the time a row is added),
    // geändert, aktiv (No).
    static const QList<CatalogueTable> tables = {
    // the German-language support groups sheet, one row per school
    {QStringLiteral("Satz90"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"X90DFKGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90DFKTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90DFKTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90DFGGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90DFGTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90DFGTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90IFKGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90IFKTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90FFMGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90FFMTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90FFFGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90FFFTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90ADSGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90ADSTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90ADSTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90AAVGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90AAVTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90AAVTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90BGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90BTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90BTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90CGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90CTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90CTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90DGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90DTI", FieldType::Integer, 0, false, u"0"),
        F(u"X90DTNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90EGR", FieldType::Integer, 0, false, u"0"),
        F(u"X90ETI", FieldType::Integer, 0, false, u"0"),
        F(u"X90ETNZ", FieldType::Integer, 0, false, u"0"),
        F(u"X90BF", FieldType::Boolean, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // the program version recorded per school (`Major`, `Minor`, `Revision`; kept current by the start-up's version bookkeeping)
    {QStringLiteral("Programmversion"), DbFile::Admin, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"Major", FieldType::Integer, 0, false, u""),
        F(u"Minor", FieldType::Integer, 0, false, u""),
        F(u"Revision", FieldType::Integer, 0, false, u""),
    }},
    // the statistical office's default teacher data for the school
    {QStringLiteral("VorgabeLID"), DbFile::Admin, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"L61LEHK", FieldType::Text, 4, false, u""),
        F(u"L61LNNAM", FieldType::Text, 25, false, u""),
        F(u"L61LVNAM", FieldType::Text, 30, false, u""),
        F(u"L61TT", FieldType::Text, 2, false, u""),
        F(u"L61MM", FieldType::Text, 2, false, u""),
        F(u"L61JJ", FieldType::Text, 4, false, u""),
        F(u"L61MW", FieldType::Text, 1, false, u""),
        F(u"L61SERN", FieldType::Text, 5, false, u""),
        F(u"L61NAT", FieldType::Text, 3, false, u""),
        F(u"L61RV", FieldType::Text, 1, false, u""),
        F(u"L61BA", FieldType::Text, 2, false, u""),
        F(u"L61AND", FieldType::Text, 1, false, u""),
        F(u"L61PS", FieldType::Single, 0, false, u""),
        F(u"L61ELID", FieldType::Single, 0, false, u""),
        F(u"L61EUVD", FieldType::Single, 0, false, u""),
        F(u"L61JAHR", FieldType::Text, 4, false, u""),
        F(u"Jahr", FieldType::Text, 4, false, u""),
        F(u"L61LIDNR", FieldType::Text, 11, false, u""),
    }},
    // the year-9 elective courses
    {QStringLiteral("Satz72"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"U72WPUAB", FieldType::Text, 80, false, u""),
        F(u"U72WPUF1", FieldType::Text, 2, false, u""),
        F(u"U72WPUF2", FieldType::Text, 2, false, u""),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // the school's contact person
    {QStringLiteral("Satz05"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"N05ANAME", FieldType::Text, 55, false, u""),
        F(u"N05ATNR", FieldType::Text, 25, false, u""),
        F(u"N05AEMAIL", FieldType::Text, 80, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
    }},
    // the school's further school sections
    {QStringLiteral("Satz04"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"B04GL", FieldType::Text, 3, false, u""),
        F(u"B04FSP", FieldType::Text, 2, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
    }},
    // the school's approved special-needs foci
    {QStringLiteral("GenehmigteFSP"), DbFile::Admin, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"Neuerfassung", FieldType::Boolean, 0, false, u""),
    }},
    // comments on the survey forms
    {QStringLiteral("Satz03"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"B03LfdNr", FieldType::Text, 4, false, u""),
        F(u"B03BELEG", FieldType::Text, 3, false, u""),
        F(u"B03BELEGNAME", FieldType::Text, 30, false, u""),
        F(u"B03KOMMENTAR", FieldType::Text, 255, false, u""),
    }},
    // the statistical office's default address data
    {QStringLiteral("VorgabeADR"), DbFile::Admin, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"B02MERKMAL", FieldType::Text, 1, false, u""),
        F(u"B02RS", FieldType::Text, 8, false, u""),
        F(u"B02STR", FieldType::Text, 40, false, u""),
        F(u"B02HNR", FieldType::Text, 10, false, u""),
        F(u"B02PLZ", FieldType::Text, 5, false, u""),
        F(u"B02ORT", FieldType::Text, 35, false, u""),
        F(u"B02SITZ", FieldType::Text, 1, false, u""),
        F(u"B02STA", FieldType::Text, 2, false, u""),
        F(u"B02ART", FieldType::Text, 1, false, u""),
        F(u"B02AKTIV", FieldType::Boolean, 0, false, u"0"),
        F(u"B02DAT", FieldType::Text, 4, false, u""),
        F(u"B02QUAL", FieldType::Text, 1, false, u""),
        F(u"B02KoRe", FieldType::Text, 6, false, u""),
        F(u"B02KoHo", FieldType::Text, 7, false, u""),
        F(u"B02VOR", FieldType::Integer, 0, false, u"0"),
        F(u"B02VORDAT", FieldType::Text, 4, false, u""),
    }},
    // the school's addresses
    {QStringLiteral("Satz02"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"B02MERKMAL", FieldType::Text, 1, false, u""),
        F(u"B02RS", FieldType::Text, 8, false, u""),
        F(u"B02STR", FieldType::Text, 40, false, u""),
        F(u"B02HNR", FieldType::Text, 10, false, u""),
        F(u"B02PLZ", FieldType::Text, 5, false, u""),
        F(u"B02ORT", FieldType::Text, 35, false, u""),
        F(u"B02SITZ", FieldType::Text, 1, false, u"'0'"),
        F(u"B02STA", FieldType::Text, 2, false, u""),
        F(u"B02AKTIV", FieldType::Boolean, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // staging rows of an imported address file
    {QStringLiteral("ADRESSEN"), DbFile::Admin, {
        F(u"Adressmerkmal", FieldType::Text, 1, false, u""),
        F(u"PLZ", FieldType::Text, 5, false, u""),
        F(u"Ort", FieldType::Text, 35, false, u""),
        F(u"Strasse", FieldType::Text, 40, false, u""),
        F(u"Hausnummer", FieldType::Text, 10, false, u""),
        F(u"keinSchulbetrieb", FieldType::Text, 1, false, u""),
    }},
    // pupils per address key
    {QStringLiteral("Satz88"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"K88ADKZ", FieldType::Text, 1, false, u""),
        F(u"K88S", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // the hospital-school supplementary sheet
    {QStringLiteral("Satz89"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"K89AS", FieldType::Single, 0, false, u"0"),
        F(u"K89ASSBH", FieldType::Single, 0, false, u"0"),
        F(u"K89BTS", FieldType::Single, 0, false, u"0"),
        F(u"K89BTSSBH", FieldType::Single, 0, false, u"0"),
        F(u"K89BVS", FieldType::Single, 0, false, u"0"),
        F(u"K89BVSSBH", FieldType::Single, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // the statistical office's default data of the leavers survey
    {QStringLiteral("VorgabeSCD"), DbFile::Admin, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"V51JG", FieldType::Text, 2, false, u""),
        F(u"V51SGL", FieldType::Text, 3, false, u""),
        F(u"V51FK", FieldType::Text, 2, false, u""),
        F(u"V51FKNEU", FieldType::Text, 5, false, u""),
        F(u"V51SFZ", FieldType::Text, 1, false, u""),
        F(u"V51FSP", FieldType::Text, 2, false, u""),
        F(u"V51FSP2", FieldType::Text, 2, false, u""),
        F(u"V51SBH", FieldType::Boolean, 0, false, u"0"),
        F(u"V5193", FieldType::Integer, 0, false, u"0"),
        F(u"V5193W", FieldType::Integer, 0, false, u"0"),
        F(u"V5194", FieldType::Integer, 0, false, u"0"),
        F(u"V5194W", FieldType::Integer, 0, false, u"0"),
        F(u"V5194AS", FieldType::Integer, 0, false, u"0"),
        F(u"V5194ASW", FieldType::Integer, 0, false, u"0"),
        F(u"V51SP", FieldType::Text, 1, false, u""),
        F(u"V51BG", FieldType::Text, 2, false, u""),
        F(u"V51JAHR", FieldType::Text, 4, false, u""),
    }},
    // the import log, one row per import or record file read
    {QStringLiteral("Satz20"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"I20Beleg", FieldType::Text, 6, false, u""),
        F(u"I20SVS", FieldType::Text, 20, false, u""),
        F(u"I20SVSVR", FieldType::Text, 20, false, u""),
        F(u"I20IDAT", FieldType::Text, 6, false, u""),
        F(u"I20IUHR", FieldType::Text, 4, false, u""),
    }},
    // the practice courses of the school-data survey
    {QStringLiteral("Satz49"), DbFile::Survey, {
        F(u"S49SatzID", FieldType::Long, 0, true, u""),
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"S49JG", FieldType::Text, 2, false, u""),
        F(u"S49AS", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geaendert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // training-place counts per class of a vocational college
    {QStringLiteral("Satz85"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"K85KLAKX", FieldType::Text, 6, false, u""),
        F(u"K85BET", FieldType::Integer, 0, false, u"0"),
        F(u"K85TR", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
        F(u"K85XYKL", FieldType::Text, 6, false, u""),
        F(u"K85TK", FieldType::Text, 2, false, u""),
    }},
    // care forms per class
    {QStringLiteral("Satz87"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"K87KLAKX", FieldType::Text, 6, false, u""),
        F(u"K87OF", FieldType::Text, 1, false, u""),
        F(u"K87BS", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
        F(u"K87XYKL", FieldType::Text, 6, false, u""),
        F(u"K87TK", FieldType::Text, 2, false, u""),
    }},
    // the children of travelling families, one row per school
    {QStringLiteral("Satz92"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"X92KS", FieldType::Integer, 0, false, u"0"),
        F(u"X92KC", FieldType::Integer, 0, false, u"0"),
        F(u"X92KB", FieldType::Integer, 0, false, u"0"),
        F(u"X92KA", FieldType::Integer, 0, false, u"0"),
        F(u"X92KU", FieldType::Integer, 0, false, u"0"),
        F(u"X92FEHL", FieldType::Boolean, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    // pupils' places of residence per class
    {QStringLiteral("Satz94"), DbFile::Survey, {
        F(u"X94Satz81ID", FieldType::Long, 0, false, u""),
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"X94KLAKX", FieldType::Text, 6, false, u""),
        F(u"X94BB", FieldType::Text, 6, false, u""),
        F(u"X94PLZ", FieldType::Text, 5, false, u""),
        F(u"X94S", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
        F(u"X94TK", FieldType::Text, 2, false, u""),
        F(u"X94XYKL", FieldType::Text, 6, false, u""),
        F(u"X94GMKZ", FieldType::Text, 8, false, u""),
        F(u"X94WO", FieldType::Text, 100, false, u""),
        F(u"X94KoHo", FieldType::Long, 0, false, u"0"),
        F(u"X94KoRe", FieldType::Long, 0, false, u"0"),
    }},
    // the favourites list of municipalities
    {QStringLiteral("Gemeinden_Sort"), DbFile::Admin, {
        F(u"GemKZ", FieldType::Text, 8, false, u""),
        F(u"Sortierung", FieldType::Integer, 0, false, u""),
        // as long as the places of the key tables it names
        F(u"Bezeichnung", FieldType::Text, 255, false, u""),
        F(u"Auswahl", FieldType::Boolean, 0, false, u"0"),
    }},
    // the age structure per class
    {QStringLiteral("Satz95"), DbFile::Survey, {
        F(u"X95Satz81ID", FieldType::Long, 0, false, u""),
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"X95KLAKX", FieldType::Text, 6, false, u""),
        F(u"X95BB", FieldType::Text, 6, false, u""),
        F(u"X95JAHR", FieldType::Text, 4, false, u""),
        F(u"X95S", FieldType::Integer, 0, false, u"0"),
        F(u"X95SW", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
        F(u"X95XYKL", FieldType::Text, 6, false, u""),
        F(u"X95TK", FieldType::Text, 2, false, u""),
        F(u"X95NAT", FieldType::Text, 3, false, u""),
        F(u"X95AS", FieldType::Boolean, 0, false, u"0"),
    }},
    // the school-entry age per class (older layout)
    {QStringLiteral("Satz91"), DbFile::Survey, {
        F(u"X91Satz81ID", FieldType::Long, 0, false, u""),
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"X91KLAKX", FieldType::Text, 6, false, u""),
        F(u"X91BB", FieldType::Text, 6, false, u""),
        F(u"X91MONAT", FieldType::Text, 2, false, u""),
        F(u"X91JAHR", FieldType::Text, 4, false, u""),
        F(u"X91S", FieldType::Integer, 0, false, u"0"),
        F(u"X91SW", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
        F(u"X91XYKL", FieldType::Text, 6, false, u""),
        F(u"X91TK", FieldType::Text, 2, false, u""),
        F(u"X91NAT", FieldType::Text, 3, false, u""),
        F(u"X91AS", FieldType::Boolean, 0, false, u"0"),
    }},
    // the school-entry-age sheet
    {QStringLiteral("Satz91A"), DbFile::Survey, {
        F(u"zSNR", FieldType::Text, 6, false, u""),
        F(u"X91MONAT", FieldType::Text, 2, false, u""),
        F(u"X91JAHR", FieldType::Text, 4, false, u""),
        F(u"X91S", FieldType::Integer, 0, false, u"0"),
        F(u"HFehler", FieldType::Byte, 0, false, u"0"),
        F(u"MFehler", FieldType::Byte, 0, false, u"0"),
        F(u"Hinweis", FieldType::Byte, 0, false, u"0"),
        F(u"geprüft", FieldType::Date, 0, false, u""),
        F(u"erstellt", FieldType::Date, 0, false, u"Now"),
        F(u"geändert", FieldType::Date, 0, false, u""),
        F(u"aktiv", FieldType::Boolean, 0, false, u"0"),
    }},
    };
    // A reference to the static list is returned, so no call copies the entries, and pointers to
    // them stay valid for as long as the list lives. The list is const, which keeps callers from
    // adding entries and thereby moving those that CatalogueEntry has handed out.
    return tables;
}

// Finds the layout for a requested table name, or gives a null pointer when the catalogue has
// none. The result points into the static list: the caller does not own it and must not delete it.
// The entry's name is the catalogue's spelling and may differ in case from the request. A request
// for satz90 finds the entry Satz90, and EnsureTable then creates the table as satz90, because it
// passes on its own argument.
const CatalogueTable* CatalogueEntry(const QString& requested)
{
    // The entries are tried in list order and the first match wins. Two names that differ only in
    // case would hide the later one, so a new entry needs a name that is distinct without regard
    // to case. Whole names are compared: Satz91 and Satz91A do not get in each other's way.
    for (const CatalogueTable& t : TableCatalogue()) {
        // The flag depends on the entry being tried, not on the request. A request for
        // gemeinden_sort fails the exact comparison with Gemeinden_Sort and matches no other entry
        // either, so the result is null and EnsureTable reports that there are no field
        // definitions. Renaming this entry means changing the literal here too, or the name would
        // silently fall under the comparison without case.
        const bool exactOnly = t.name == u"Gemeinden_Sort";
        // Both sides are put in upper case, so PROGRAMMVERSION and programmversion both find
        // Programmversion. Blanks or brackets around the requested name are not removed and would
        // prevent a match.
        if (exactOnly ? requested == t.name : requested.toUpper() == t.name.toUpper())
            return &t;
    }
    // Null is an ordinary answer for a table without a layout here, so callers must test it before
    // they read the fields. An empty request ends here as well, since each entry has a name.
    return nullptr;
}

}  // namespace core
