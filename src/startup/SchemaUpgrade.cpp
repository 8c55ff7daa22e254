/*
 * Brings an installation's survey and admin databases up to the current table layout. The work is
 * laid down as data in kSteps, and Upgrade::run carries out one step at a time, through core's
 * schema operations by file path or directly on the open database. RunSchemaUpgrade asks
 * SchemaUpgradeDue first, warns the user, runs the steps in order, reorganises the data and
 * removes the marker files last. A reported failure returns before that removal, so a marker
 * starts the whole list again at the next call; steps must therefore bear being repeated.
 */
#include "startup/SchemaUpgrade.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "core/database/InstallationSchema.h"
#include "core/database/Links.h"
#include "core/database/SchemaOperations.h"
#include "core/housekeeping/Merges.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QFile>

#include <algorithm>

namespace startup {

namespace {

using platform::Status;
namespace errors = platform::db::errors;

// run() takes no result from core for the field, table and link kinds, so these can't stop the
// upgrade. The header kinds, Sql, DropOldSatz90, FillFirstNames and RenewIndexes return a status,
// and a failure there ends it.
enum class Op : unsigned char {
    AddField,         // core::AddField for each field
    AddIndexedField,  // core::AddIndexedField
    DropField,
    FieldProperty,    // core::SetFieldProperty for each field
    EnsureTable,
    DropTable,
    LinkTable,        // a link in KVQVW.MDB to the table of KVQTABS.MDB
    AddHeader,        // core::AddImportHeaderField for each name
    DeleteHeader,
    Sql,              // a statement on the open database, when its table exists there
    DropOldSatz90,    // "Drop Table Satz90" when Satz90 still has X90G100P
    FillFirstNames,   // FillTeacherFirstNames when no teacher of the school has a first name
    RenewIndexes,     // the index named in items dropped, the installation's indexes of the table made
};

// The value selects the file path, the open database and the "1" or "2" that core::TableExists
// takes, so all three must agree for a step.
enum class Db : unsigned char { Survey, Admin };  // KVQPC.MDB, KVQVW.MDB

// Holds only numbers and pointers to literals, which lets the whole step list be constexpr. Which
// members count depends on op: type, size and defaultValue are read for AddField and
// AddIndexedField alone.
struct Step {
    Op op;
    Db db;
    const char16_t* table;
    const char16_t* items;  // fields or header names (comma-separated), or the statement
    int type;               // the field type code (1 Yes/No, 3 Integer, 4 Long, 6 Single, 8 Date, 10 Text)
    int size;               // text length; 0: none passed
    const char16_t* defaultValue;  // null: none
};

constexpr Db PC = Db::Survey;
constexpr Db VW = Db::Admin;
constexpr int YesNo = 1, Integer = 3, Long = 4, Single = 6, Date = 8, Text = 10;
// A null pointer, which defaultOf turns into an empty string; it differs from zero, which gives
// the text "0" as a default.
constexpr const char16_t* none = nullptr;
constexpr const char16_t* zero = u"0";
// The default of a date field added today: that day, fixed in the definition.
constexpr const char16_t* today = u"<today>";

// The fields of one step share type, size and default. F(PC, u"Satz84", u"K84DIV,K84OAGR",
// Integer, 0, zero) leads to two AddField calls; a field that differs in any of these needs a step
// of its own.
constexpr Step F(Db db, const char16_t* table, const char16_t* fields, int type, int size, const char16_t* dflt)
{
    return {Op::AddField, db, table, fields, type, size, dflt};
}
// The type is fixed to Long and the default to 0, so a field of another type can't use this
// helper.
constexpr Step X(Db db, const char16_t* table, const char16_t* field)
{
    return {Op::AddIndexedField, db, table, field, Long, 0, zero};
}
constexpr Step P(Db db, const char16_t* table, const char16_t* fields)
{
    return {Op::FieldProperty, db, table, fields, 0, 0, none};
}
constexpr Step E(Db db, const char16_t* table)
{
    return {Op::EnsureTable, db, table, u"", 0, 0, none};
}
// The table must be the one the statement alters: run() tests that name and skips the statement
// when the table does not exist.
constexpr Step Q(Db db, const char16_t* table, const char16_t* statement)
{
    return {Op::Sql, db, table, statement, 0, 0, none};
}
constexpr Step DropF(Db db, const char16_t* table, const char16_t* fields)
{
    return {Op::DropField, db, table, fields, 0, 0, none};
}
// Fixed to the admin database. The list uses it for header tables that are then linked under the
// same name, which has to be free first.
constexpr Step DropT(const char16_t* table)
{
    return {Op::DropTable, VW, table, u"", 0, 0, none};
}
// The link is made in the admin database; run() takes the source path from KeyTablesDbPath and not
// from the step's db.
constexpr Step Link(const char16_t* table)
{
    return {Op::LinkTable, VW, table, u"", 0, 0, none};
}
constexpr Step H(const char16_t* table, const char16_t* names)
{
    return {Op::AddHeader, VW, table, names, 0, 0, none};
}
constexpr Step DropH(const char16_t* table, const char16_t* names)
{
    return {Op::DeleteHeader, VW, table, names, 0, 0, none};
}

// items carries a single index name here, not a comma-separated list.
constexpr Step Reindex(Db db, const char16_t* table, const char16_t* replacedIndex)
{
    return {Op::RenewIndexes, db, table, replacedIndex, 0, 0, none};
}

// The upgrade's steps in their order; the comments count them, so that a
// step can be found by its number.
constexpr Step kSteps[] = {
    {Op::DropOldSatz90, PC, u"Satz90", u"", 0, 0, none},  // 1
    E(PC, u"Satz90"),
    F(PC, u"Satz02", u"B02SITZ", Text, 1, zero),
    F(VW, u"VorgabeADR", u"B02SITZ", Text, 1, zero),
    Q(PC, u"Satz61", u"Alter TABLE Satz61 ALTER COLUMN L61JJ TEXT(4)"),  // 5
    Q(VW, u"VorgabeLID", u"Alter TABLE VorgabeLID ALTER COLUMN L61JJ TEXT(4)"),
    F(PC, u"Satz61", u"L61LIDNR", Text, 11, none),
    F(VW, u"VorgabeLID", u"L61LIDNR", Text, 11, none),
    Q(PC, u"Satz71", u"Alter TABLE Satz71 ALTER COLUMN U71KOPN TEXT(3)"),
    P(VW, u"SIM", u"Foerderschwerp,VOfoerderschwerp,Foerderschwerp2,VOfoerderschwerp2,Reformpdg,LSReformpdg,"  // 10
                  u"VOReformpdg,Betreuung,Relianmeldung,Reliabmeldung"),
    F(PC, u"Satz84", u"K84DIV,K84OAGR", Integer, 0, zero),
    F(PC, u"Satz84", u"K84DIV_SIM", Text, 4, none),
    P(PC, u"Satz84", u"K84DIV_SIM"),
    F(PC, u"Satz84", u"K84OAGR_SIM", Text, 4, none),
    P(PC, u"Satz84", u"K84OAGR_SIM"),  // 15
    F(PC, u"Satz01", u"B01REFPD", Text, 1, none),
    P(PC, u"Satz01", u"B01REFPD"),
    F(PC, u"Satz01", u"B01BAKVQPC", Text, 11, none),
    P(PC, u"Satz01", u"B01BAKVQPC"),
    E(VW, u"Programmversion"),  // 20
    Q(VW, u"UVD", u"Alter TABLE UVD ALTER COLUMN Bildungsgang TEXT(3)"),  // 21
    P(VW, u"UVD", u"USprache"),
    F(PC, u"Satz01", u"B01TAL", Text, 1, none),
    P(PC, u"Satz01", u"B01TAL"),
    E(VW, u"VorgabeLID"),
    F(VW, u"VorgabeLID", u"Jahr", Text, 4, none),  // 25
    Q(VW, u"EXTERN_DAT", u"Alter TABLE EXTERN_DAT ALTER COLUMN Bildungsgang TEXT(3)"),
    F(VW, u"PLTabelle", u"Wahlpflicht", YesNo, 1, zero),
    E(PC, u"Satz72"),
    P(PC, u"Satz72", u"U72WPUAB,U72WPUF1,U72WPUF2"),
    E(PC, u"Satz05"),  // 30
    F(PC, u"Satz01", u"B01KONKOP", Text, 1, zero),
    F(PC, u"Satz51", u"V51BEST", Text, 1, zero),
    F(PC, u"Satz01", u"B01INTKON", Text, 1, none),
    F(PC, u"Satz43", u"S43Version", Text, 5, none),
    E(PC, u"Satz04"),  // 35
    E(VW, u"GenehmigteFSP"),
    Q(PC, u"Satz71", u"Alter TABLE Satz71 ALTER COLUMN U71P TEXT(2)"),  // 37
    Q(PC, u"Satz71D", u"Alter TABLE Satz71D ALTER COLUMN U71P TEXT(2)"),
    Q(PC, u"Satz81", u"Alter TABLE Satz81 ALTER COLUMN K81P TEXT(2)"),
    Q(PC, u"Satz81", u"Alter TABLE Satz81 ALTER COLUMN K81KLAK TEXT(4)"),
    Q(PC, u"Satz82", u"Alter TABLE Satz82 ALTER COLUMN K82KLAKX TEXT(6)"),
    Q(PC, u"Satz83", u"Alter TABLE Satz83 ALTER COLUMN K83KLAKX TEXT(6)"),
    Q(PC, u"Satz85", u"Alter TABLE Satz85 ALTER COLUMN K85KLAKX TEXT(6)"),
    Q(PC, u"Satz87", u"Alter TABLE Satz87 ALTER COLUMN K87KLAKX TEXT(6)"),
    Q(PC, u"Satz91", u"Alter TABLE Satz91 ALTER COLUMN X91KLAKX TEXT(6)"),
    Q(PC, u"Satz94", u"Alter TABLE Satz94 ALTER COLUMN X94KLAKX TEXT(6)"),
    Q(PC, u"Satz95", u"Alter TABLE Satz95 ALTER COLUMN X95KLAKX TEXT(6)"),
    Q(PC, u"Satz96", u"Alter TABLE Satz96 ALTER COLUMN X96KLAKX TEXT(6)"),
    Q(PC, u"Satz98", u"Alter TABLE Satz98 ALTER COLUMN X98KLAKX TEXT(6)"),
    F(PC, u"Satz42", u"S4250,S4250W", Integer, 0, zero),
    DropF(VW, u"SIM", u"VerpflichtungSprache,TeilnahmeSprache"),
    F(PC, u"Satz84", u"K84VersBuild", Text, 5, none),  // 40
    F(PC, u"Satz97", u"X97Major", Text, 5, none),
    F(VW, u"PLTabelle", u"Fördergruppen", YesNo, 1, zero),
    F(PC, u"Satz84", u"K84X105,K84X105W,K84X106,K84X106W,K84X107,K84X107W,K84X108,K84X108W,K84X109,K84X109W,K84X110,"
                     u"K84X110W",
      Integer, 0, zero),
    DropT(u"SIMKOPF"),
    Link(u"SIMKOPF"),  // 45
    DropT(u"AKOPF"),
    Link(u"AKOPF"),
    DropT(u"ADRKOPF"),
    Link(u"ADRKOPF"),
    H(u"SIMKOPF", u"zugezogen,Elternteilzugezogen"),  // 50
    F(VW, u"SIM", u"zugezogen,Elternteilzugezogen", YesNo, 1, zero),
    F(PC, u"Satz98", u"X98ZG,X98SIE", Integer, 0, zero),
    F(PC, u"Satz81", u"K81VERHJ", YesNo, 1, zero),
    F(PC, u"Satz01", u"B01RPlusH,B01KEINS49", Text, 1, zero),
    E(PC, u"Satz03"),  // 55
    P(PC, u"Satz03", u"B03KOMMENTAR"),
    F(PC, u"Satz03", u"geändert", Date, 0, today),
    E(VW, u"VorgabeADR"),
    P(VW, u"VorgabeADR", u"B02MERKMAL,B02RS,B02STR,B02HNR,B02PLZ,B02ORT,B02STA,B02ART,B02DAT,B02QUAL,B02KoRe,"
                         u"B02KoHo,B02VORDAT"),
    E(PC, u"Satz02"),  // 60
    F(PC, u"Satz02", u"B02ART", Text, 1, none),
    F(PC, u"Satz02", u"B02DAT", Text, 4, none),
    F(PC, u"Satz02", u"B02QUAL", Text, 1, none),
    F(PC, u"Satz02", u"B02KoRe", Text, 6, none),
    F(PC, u"Satz02", u"B02KoHo", Text, 7, none),  // 65
    F(PC, u"Satz02", u"B02VOR", Integer, 0, zero),
    F(PC, u"Satz02", u"B02VORDAT", Text, 4, none),
    P(PC, u"Satz02", u"B02MERKMAL,B02RS,B02STR,B02HNR,B02PLZ,B02ORT,B02STA,B02ART,B02DAT,B02QUAL,B02KoRe,B02KoHo,"
                     u"B02VORDAT"),
    F(PC, u"Satz61", u"L61VNAM", Text, 30, none),
    {Op::FillFirstNames, PC, u"Satz61", u"", 0, 0, none},  // 70
    F(VW, u"SIM", u"KoopKlasse", YesNo, 1, zero),
    F(VW, u"Vorgabe", u"Adressen", YesNo, 1, none),
    F(VW, u"Vorgabe", u"AdressenDatei", Text, 50, none),
    F(PC, u"Satz81", u"K81KK", YesNo, 1, zero),
    F(PC, u"Satz84", u"K84Version", Text, 5, none),  // 75
    Link(u"zlt_plz_ort"),
    Link(u"Bundesländer"),
    E(VW, u"ADRESSEN"),
    H(u"ADRKOPF", u"Adressmerkmal,PLZ,Ort,Strasse,Hausnummer,keinSchulbetrieb"),
    H(u"SIMKOPF", u"Adressmerkmal"),  // 80
    F(VW, u"SIM", u"Adressmerkmal,Internat", Text, 1, none),
    E(PC, u"Satz88"),
    P(PC, u"Satz88", u"K88ADKZ"),
    F(PC, u"Satz88", u"K88NSichtbar", Text, 1, zero),
    E(PC, u"Satz89"),  // 85
    F(VW, u"PLTabelle", u"Standorte", YesNo, 1, zero),
    F(PC, u"Satz01", u"B01Bilingual", Text, 1, none),
    F(PC, u"Satz01", u"B01Wadr", Text, 1, zero),
    F(PC, u"Satz81", u"K81ADKZ", Text, 1, none),
    P(PC, u"Satz81", u"K81ADKZ"),  // 90
    F(PC, u"Satz51", u"V51JAHR", Text, 4, none),
    P(PC, u"Satz51", u"V51JAHR"),
    E(VW, u"VorgabeSCD"),
    P(VW, u"VorgabeSCD", u"V51JG,V51SGL,V51FK,V51FKNEU,V51SFZ,V51FSP,V51FSP2,V51SP,V51BG,V51JAHR"),
    F(VW, u"ABI", u"Produktname", Text, 50, none),  // 95
    F(VW, u"ABI", u"Produktversion", Text, 15, none),
    H(u"UKOPF", u"Produktname"),
    F(VW, u"UVD", u"Produktname", Text, 20, none),
    H(u"UKOPF", u"Produktversion"),
    F(VW, u"UVD", u"Produktversion", Text, 20, none),  // 100
    F(VW, u"SIM", u"Produktname,Produktversion", Text, 20, none),
    F(VW, u"EXTERN_DAT", u"Produktname,Produktversion", Text, 20, none),
    F(PC, u"Satz01", u"B01Betreuung", Text, 1, none),
    F(PC, u"Satz51", u"V51FSP2", Text, 2, none),
    F(PC, u"Satz54", u"V54FSP2", Text, 2, none),  // 105
    F(PC, u"Satz84", u"K84X98KRK2", Single, 0, zero),
    F(PC, u"Satz84", u"TK84X98KRK2", Text, 5, none),
    E(PC, u"Satz20"),
    P(PC, u"Satz54", u"V54FSP2"),
    P(PC, u"Satz51", u"V51FSP2"),  // 110
    P(PC, u"Satz20", u"I20SVS,I20SVSVR"),
    P(VW, u"EXTERN_DAT", u"Produktname,Produktversion"),
    P(VW, u"UVD", u"Produktname,Produktversion"),
    P(VW, u"SIM", u"Produktname,Produktversion"),
    P(VW, u"ABI", u"Produktname,Produktversion"),  // 115
    P(VW, u"SIM", u"Adressmerkmal"),
    F(PC, u"Satz84", u"K84ZUW", Integer, 0, zero),
    F(PC, u"Satz84", u"K84ZUW_JN", YesNo, 1, zero),
    E(PC, u"Satz49"),
    F(PC, u"Satz49", u"S49ART", Text, 2, none),  // 120
    X(PC, u"Satz82", u"K82SatzID"),
    E(PC, u"Satz85"),
    X(PC, u"Satz85", u"K85Satz81ID"),
    F(PC, u"Satz81", u"K81FSP2", Text, 2, none),
    F(PC, u"Satz82", u"K86OHNE,K866M,K8612M,K8618M,K86SUM", Integer, 0, zero),  // 125
    E(PC, u"Satz87"),
    X(PC, u"Satz87", u"K87Satz81ID"),
    E(PC, u"Satz92"),
    E(PC, u"Satz94"),
    E(VW, u"Gemeinden_Sort"),  // 130
    E(PC, u"Satz95"),
    F(VW, u"PLTabelle", u"KLD323_Alter,KLD323_Ausbildung,Fakir,Eingang", YesNo, 1, zero),
    F(PC, u"Satz68", u"zSNR", Text, 6, none),
    F(VW, u"PlausiTabelle", u"zSNR", Text, 6, none),
    F(VW, u"GesamtPrüfung", u"zSNR", Text, 6, none),  // 135
    F(VW, u"Vorgabe", u"zSNR", Text, 6, none),
    F(VW, u"Vorgabe", u"vDatum", Date, 0, none),
    F(PC, u"AbiPLZwischenTabelle", u"zSNR", Text, 6, none),
    F(PC, u"Satz42", u"S42SORT", Integer, 0, none),
    F(PC, u"Satz42", u"S4239,S4239W", Integer, 0, zero),  // 140
    F(PC, u"Satz51", u"V51SORT", Integer, 0, none),
    F(PC, u"Satz51", u"V51VORGABE", YesNo, 1, zero),
    F(PC, u"Satz82", u"K82GSEM", Text, 4, none),
    F(PC, u"Satz81", u"HFehlerS2,MFehlerS2,HinweisS2", Integer, 0, zero),
    F(PC, u"Satz81", u"geprüftS2", Date, 0, zero),  // 145
    F(PC, u"Satz81", u"HFehlerS3,MFehlerS3,HinweisS3", Integer, 0, zero),
    F(PC, u"Satz81", u"geprüftS3", Date, 0, zero),
    F(PC, u"Satz87", u"HFehler,MFehler,Hinweis", Integer, 0, zero),
    F(PC, u"Satz98", u"X98SORT", Integer, 0, none),
    F(VW, u"UVD", u"Bildungsgang", Text, 3, none),  // 150
    F(PC, u"Satz71D", u"U71BG", Text, 3, none),
    F(VW, u"IMPUVD", u"Fremde", Text, 1, none),
    F(VW, u"EXTERN_DAT", u"Bildungsgang", Text, 3, none),
    H(u"UKOPF", u"Bildungsgang"),
    DropH(u"SIMKOPF", u"JahrWechelSekI"),  // 155
    H(u"SIMKOPF", u"JahrWechselSekI,Einschulungsart"),
    F(VW, u"SIM", u"Einschulungsart", Text, 2, none),
    H(u"SIMKOPF", u"Grundschulempfehlung"),
    F(VW, u"SIM", u"Grundschulempfehlung", Text, 4, none),
    H(u"SIMKOPF", u"Massnahmentraeger"),  // 160
    F(VW, u"SIM", u"Massnahmentraeger", Integer, 0, none),
    H(u"SIMKOPF", u"Betreuung"),
    F(VW, u"SIM", u"Betreuung", Text, 1, none),
    H(u"SIMKOPF", u"BKAZVO"),
    F(VW, u"SIM", u"BKAZVO", Text, 2, none),  // 165
    H(u"SIMKOPF", u"Foerderschwerp2"),
    F(VW, u"SIM", u"Foerderschwerp2", Text, 2, none),
    H(u"SIMKOPF", u"VOfoerderschwerp2"),
    F(VW, u"SIM", u"VOfoerderschwerp2", Text, 2, none),
    H(u"SIMKOPF", u"Berufsabschluss"),  // 170
    F(VW, u"SIM", u"Berufsabschluss", Text, 1, none),
    H(u"AKOPF", u"Bildungsgang,Gliederung,Fachklasse,Foerderschwerp,Schwerstbeh,Zeugnis"),
    F(VW, u"ABI", u"Bildungsgang", Text, 1, none),
    F(VW, u"ABI", u"Gliederung", Text, 3, none),
    F(VW, u"ABI", u"Fachklasse", Text, 5, none),  // 175
    F(VW, u"ABI", u"Foerderschwerp", Text, 2, none),
    F(VW, u"ABI", u"Schwerstbeh", YesNo, 1, zero),
    F(VW, u"ABI", u"Zeugnis", Text, 2, none),
    F(PC, u"Satz81", u"K81JVA", YesNo, 1, zero),
    F(PC, u"Satz01", u"B01JVA", YesNo, 1, zero),  // 180
    F(PC, u"Satz42", u"S42SGL", Text, 3, none),
    Q(PC, u"Satz81", u"Alter TABLE Satz81 ALTER COLUMN K81TK TEXT(2)"),  // 182
    Q(PC, u"Satz71", u"Alter TABLE Satz71 ALTER COLUMN U71TK TEXT(2)"),
    Q(PC, u"Satz71D", u"Alter TABLE Satz71D ALTER COLUMN U71TK TEXT(2)"),
    Q(PC, u"Satz82", u"Alter TABLE Satz82 ALTER COLUMN K82TK TEXT(2)"),
    Q(PC, u"Satz83", u"Alter TABLE Satz83 ALTER COLUMN K83TK TEXT(2)"),
    Q(PC, u"Satz85", u"Alter TABLE Satz85 ALTER COLUMN K85TK TEXT(2)"),
    Q(PC, u"Satz86", u"Alter TABLE Satz86 ALTER COLUMN K86TK TEXT(2)"),
    Q(PC, u"Satz86", u"Alter TABLE Satz86 ALTER COLUMN K86KLAKX TEXT(5)"),
    Q(PC, u"Satz87", u"Alter TABLE Satz87 ALTER COLUMN K87TK TEXT(2)"),
    Q(PC, u"Satz94", u"Alter TABLE Satz94 ALTER COLUMN X94TK TEXT(2)"),
    Q(PC, u"Satz95", u"Alter TABLE Satz95 ALTER COLUMN X95TK TEXT(2)"),
    Q(PC, u"Satz96", u"Alter TABLE Satz96 ALTER COLUMN X96TK TEXT(2)"),
    Q(PC, u"Satz98", u"Alter TABLE Satz98 ALTER COLUMN X98TK TEXT(2)"),
    F(PC, u"Satz81", u"HFehlerS4,MFehlerS4,HinweisS4", Integer, 0, zero),
    F(PC, u"Satz81", u"geprüftS4", Date, 0, zero),
    E(PC, u"Satz91"),  // 185
    X(PC, u"Satz91", u"X91Satz81ID"),
    E(PC, u"Satz91A"),
    // A rejected record-file line is kept whole, also record 01's 600 characters.
    Q(VW, u"Protokoll", u"Alter TABLE Protokoll ALTER COLUMN satz MEMO"),
    // A place's Gauss-Krüger coordinates run into the millions: a 16-bit
    // column refused every new residence row of a place that has them.
    Q(PC, u"Satz94", u"Alter TABLE Satz94 ALTER COLUMN X94KoHo LONG"),
    Q(PC, u"Satz94", u"Alter TABLE Satz94 ALTER COLUMN X94KoRe LONG"),
    // A favourite place is named as the key tables name it, up to 255
    // characters: a longer name than 50 could not become a favourite.
    Q(VW, u"Gemeinden_Sort", u"Alter TABLE Gemeinden_Sort ALTER COLUMN Bezeichnung TEXT(255)"),
    // The school's teaching lines by unit and position within the school:
    // the check run reads them in that order without sorting them, and the
    // one index serves every reader by school number as the old one did.
    Reindex(PC, u"Satz71", u"zSNR"),
    // The findings by school and form and by school and Id: a check run
    // finds its form's findings and those of its whole-form Id without
    // walking every finding of the school; readers by school number search
    // the new indexes as they did the old.
    Reindex(VW, u"PlausiTabelle", u"zSNR"),
};

// Splits at commas without trimming, so a name must have no blanks around it. Where a list in
// kSteps is broken over two literals, the comma has to stand at the break, or two names would run
// into one. An empty string gives an empty list and the loops over it do nothing.
QStringList itemsOf(const Step& step)
{
    return QString::fromUtf16(step.items).split(u',', Qt::SkipEmptyParts);
}

// Carries out steps one by one and keeps nothing between them but the app reference, so the result
// of a step lives only in the databases.
class Upgrade {
public:
    explicit Upgrade(core::App& a) : app(a) {}

    // Turns the step's literals into strings and picks the means by its kind: core's operations
    // get the file path, while statements and index changes go to the database that is already
    // open. An empty Status means done or nothing to do.
    Status run(const Step& step)
    {
        const QString table = QString::fromUtf16(step.table);
        const QString path = step.db == Db::Survey ? app.paths.SurveyDbPath : app.paths.AdminDbPath;
        switch (step.op) {
        // The step goes on to the next field whatever becomes of one, since no result is taken.
        case Op::AddField:
            for (const QString& field : itemsOf(step))
                core::AddField(app, path, table, field, step.type, sizeOf(step), defaultOf(step));
            return {};
        case Op::AddIndexedField:
            for (const QString& field : itemsOf(step))
                core::AddIndexedField(app, path, table, field, step.type, 0, sizeOf(step), defaultOf(step));
            return {};
        case Op::DropField:
            for (const QString& field : itemsOf(step))
                core::DropField(app, path, table, field);
            return {};
        case Op::FieldProperty:
            for (const QString& field : itemsOf(step))
                core::SetFieldProperty(app, path, table, field);
            return {};
        case Op::EnsureTable:
            core::EnsureTable(app, path, table);
            return {};
        case Op::DropTable:
            core::DropTable(app, path, table);
            return {};
        // The path given is that of the key tables, the source of the link; the path worked out
        // above is not used for this kind.
        case Op::LinkTable:
            core::LinkTable(app, app.paths.KeyTablesDbPath, table);
            return {};
        case Op::AddHeader:
            // The first name that fails ends the step; names added before it stay.
            for (const QString& name : itemsOf(step))
                if (platform::Status s = core::AddImportHeaderField(app, table, name); !s.ok())
                    return s;
            return {};
        case Op::DeleteHeader:
            for (const QString& name : itemsOf(step))
                if (platform::Status s = core::DeleteImportHeaderField(app, table, name); !s.ok())
                    return s;
            return {};
        case Op::Sql:
            // A table that does not exist counts as success. A database without Satz85, for
            // example, passes over the ALTER of K85KLAKX in the group at step 37 and gets the
            // table from EnsureTable at step 122.
            if (!core::TableExists(app, table, step.db == Db::Survey ? QStringLiteral("1") : QStringLiteral("2")))
                return {};
            return execute(step.db, QString::fromUtf16(step.items));
        case Op::DropOldSatz90:
            return dropOldSupportGroupTable();
        case Op::FillFirstNames:
            return fillFirstNames();
        case Op::RenewIndexes:
            // The text of items is passed whole, as the name of the index to be replaced.
            return renewIndexes(step.db, table, QString::fromUtf16(step.items));
        }
        // Every Op has a case that returns. A new one added without its case would arrive here and
        // count as done.
        return {};
    }

private:
    // Size 0 becomes an empty string and not the number 0, which tells core that no length was
    // given; a text field of size 4 passes the number 4.
    QVariant sizeOf(const Step& step) const { return step.size > 0 ? QVariant(step.size) : QVariant(QString()); }

    // Three cases: no default gives an empty string, the today mark gives the current date in ISO
    // form, and other texts are passed as they stand, so zero arrives as "0".
    QVariant defaultOf(const Step& step) const
    {
        if (!step.defaultValue)
            return QString();
        // Compares the characters; == on the bare pointers would compare addresses.
        if (QStringView(step.defaultValue) == QStringView(today))
            return app.today().toString(Qt::ISODate);
        return QString::fromUtf16(step.defaultValue);
    }

    // Runs a statement on the open database. A database that is not open gives ObjectInvalid,
    // which ends the upgrade instead of passing the step over.
    Status execute(Db db, const QString& statement)
    {
        platform::db::Database* target = db == Db::Survey ? app.db.SurveyDb.get() : app.db.AdminDb.get();
        if (!target)
            return errors::make(errors::ObjectInvalid);
        const auto done = target->execute(statement);
        // Only the outcome matters here, so a successful result is reduced to an empty Status and
        // an error is passed on.
        return done.ok() ? Status() : Status(done.error());
    }

    // The index replaced goes and the indexes the installation gives the
    // table come in its place, in one transaction: a failure on the way
    // leaves the table with the indexes it had. A table that has them all
    // already is left alone.
    Status renewIndexes(Db db, const QString& table, const QString& replaced)
    {
        platform::db::Database* target = db == Db::Survey ? app.db.SurveyDb.get() : app.db.AdminDb.get();
        if (!target)
            return errors::make(errors::ObjectInvalid);
        // As with Sql steps, a table that does not exist is nothing to do and not a failure.
        if (!target->tableExists(table))
            return {};
        // The wanted indexes come from the installation's own definition, so this step and a new
        // installation can't drift apart.
        const auto schema =
            core::InstallationSchema(db == Db::Survey ? QStringLiteral("KVQPC") : QStringLiteral("KVQVW"));
        if (!schema.ok())
            return schema.error();
        QList<platform::db::IndexDef> wanted;
        // Table and index names are compared without regard to case here and below, as the
        // database does with its names.
        for (const platform::db::TableDef& t : schema.value())
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                wanted = t.indexes;
        const QStringList present = target->indexNames(table);
        const auto isWanted = [&](const QString& name) {
            return std::any_of(wanted.cbegin(), wanted.cend(), [&](const platform::db::IndexDef& index) {
                return index.name.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        // The old index goes only if it is there and the installation does not itself define one
        // of that name; otherwise it would be dropped here and be lacking afterwards.
        const bool dropReplaced = present.contains(replaced, Qt::CaseInsensitive) && !isWanted(replaced);
        QList<platform::db::IndexDef> missing;
        // Presence is judged by name alone: an index of the right name but with other columns
        // counts as there and is not rebuilt.
        for (const platform::db::IndexDef& index : std::as_const(wanted))
            if (!present.contains(index.name, Qt::CaseInsensitive))
                missing.append(index);
        // This makes the step repeatable. With zSNR present and two new indexes wanted, the first
        // run drops one and makes two; the next finds both, no zSNR, and leaves before a
        // transaction is opened.
        if (!dropReplaced && missing.isEmpty())
            return {};
        // The returns below leave without commit(), so tx must live until the end of the function
        // and cover the drop and all creations together.
        platform::db::Transaction tx(*target);
        if (!tx.started().ok())
            return tx.started();
        if (dropReplaced)
            if (Status s = target->dropIndex(table, replaced); !s.ok())
                return s;
        for (const platform::db::IndexDef& index : std::as_const(missing))
            if (Status s = target->createIndex(table, index); !s.ok())
                return s;
        // The commit can fail as well, so its status is the step's result.
        return tx.commit();
    }

    // The German support groups of an older version had the column X90G100P;
    // that table goes and EnsureTable makes it in its current form.
    Status dropOldSupportGroupTable()
    {
        // Without the table there is nothing to drop; the next step in the list creates it.
        if (!core::TableExists(app, QStringLiteral("Satz90"), QStringLiteral("1")))
            return {};
        const auto has = core::ColumnExists(app, app.paths.SurveyDbPath, QStringLiteral("Satz90"),
                                            QStringLiteral("X90G100P"));
        if (!has.ok())
            return has.error();
        // A table without the old column is kept with its rows. This is what protects the data
        // when the upgrade runs again.
        if (!has.value())
            return {};
        return execute(Db::Survey, QStringLiteral("Drop Table Satz90"));
    }

    // When no teacher of the school has a first name (a school without
    // teachers included), the first names are split off the names. The two
    // counts are compared as the program always compared them, as 16-bit
    // numbers.
    Status fillFirstNames()
    {
        // Both counts use the same criteria and bound values, so they cover the same school; the
        // second only adds the condition on the first name.
        const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
        // The domain path is set anew before each count, so that neither count depends on what an
        // earlier call left there.
        app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
        const int teachers = core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz61"), school.criteria, school.values);
        app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
        // Null and the empty text both count as no first name.
        const int withoutFirstName =
            core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz61"),
                         school.criteria + u" And (IsNull(L61VNAM) Or L61VNAM = '')", school.values);
        // Equal counts mean that nobody has a first name: 40 and 40 go on to the filling, 40 and
        // 39 stop here, so one first name entered by hand is enough to leave all rows alone. In 16
        // bits, counts that differ by a multiple of 65536 are equal too.
        if (static_cast<qint16>(teachers) != static_cast<qint16>(withoutFirstName))
            return {};
        return core::FillTeacherFirstNames(app);
    }

    core::App& app;
};

// Gives the marker's path, or an empty string when there is none; both callers test for that.
QString markerIn(const QString& folder)
{
    // A folder that is not set counts as one without a marker, and no search is made.
    if (folder.isEmpty())
        return {};
    // The search ignores case, so vneu.txt counts as well on a file system that tells the two
    // apart.
    return platform::files::findCaseInsensitive(platform::files::joinPath(folder, QStringLiteral("VNEU.TXT")));
}

// Does nothing without a marker. The result of the removal is not looked at: a marker that can't
// be deleted stays and makes the upgrade due again.
void removeMarker(const QString& folder)
{
    if (const QString marker = markerIn(folder); !marker.isEmpty())
        QFile::remove(marker);
}

// The caller chooses the line break; the empty second entry becomes a blank line below the
// heading.
QString warningText(const QString& lineBreak)
{
    return QStringList{QStringLiteral("  Bitte beachten Sie!"),
                       QString(),
                       QStringLiteral("  Wenn Sie die Statistik mit Hilfe "),
                       QStringLiteral("  einer Schulverwaltungssoftware anfertigen, "),
                       QStringLiteral("  stellen Sie bitte sicher, "),
                       QStringLiteral("  dass Sie auch dort mit der aktuellen Version arbeiten.")}
        .join(lineBreak);
}

}  // namespace

// One of three signs is enough: Satz94 is not in the survey database, or a marker lies in the data
// folder or in the program folder. Step 129 creates Satz94, so from then on only a marker can ask
// for the upgrade.
bool SchemaUpgradeDue(core::App& app)
{
    return !core::TableDefExists(app, app.paths.SurveyDbPath, QStringLiteral("Satz94"))
           || !markerIn(app.paths.DefaultDataDir).isEmpty() || !markerIn(app.paths.ProgramDir).isEmpty();
}

// Runs kSteps from first to last and stops at the first reported failure. The order carries
// meaning: the old Satz90 is dropped before EnsureTable makes the new one, and SIMKOPF is dropped
// before it is linked. No transaction spans the steps, so those before a failure stay done.
Status RunSchemaUpgradeSteps(core::App& app)
{
    Upgrade upgrade(app);
    for (const Step& step : kSteps)
        if (Status s = upgrade.run(step); !s.ok())
            return s;
    return {};
}

// Returns success at once when nothing is due, so it can be called without asking first. A failure
// is handed to the caller with the markers still in place.
Status RunSchemaUpgrade(core::App& app, const ShowUpgradeNotice& showNotice)
{
    if (!SchemaUpgradeDue(app))
        return {};
    // The warning waits for the user's OK before any table is touched; on a terminal server it is
    // left out.
    if (!app.TerminalServerMode)
        app.ui.show({warningText(app.LineBreak), QStringLiteral("Achtung"), platform::ui::Icon::Warning,
                     platform::ui::Buttons::Ok, 0, {}});
    // An empty function means no notice. The notice lives until this function returns, on a
    // failure as well, so it needs no closing of its own.
    std::unique_ptr<UpgradeNotice> notice = showNotice ? showNotice() : nullptr;
    // Lets the notice be painted now, because the steps that follow do not return to the event
    // loop here.
    app.ui.processEvents();

    // Leaving here skips both the reorganisation and the removal of the markers, which must only
    // follow a complete run of the steps.
    if (Status s = RunSchemaUpgradeSteps(app); !s.ok())
        return s;
    // Comes after the steps because it is meant to work on tables and fields in their new form.
    core::ReorganiseData(app, 1);

    // The marker has done its work; on a terminal server the one in the
    // shared program folder belongs to every school and stays.
    removeMarker(app.paths.DefaultDataDir);
    // For a single installation both markers have to go: either one left behind would make the
    // upgrade due again at the next call.
    if (!app.TerminalServerMode)
        removeMarker(app.paths.ProgramDir);
    return {};
}

}  // namespace startup
