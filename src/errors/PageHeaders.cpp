/*
 * Prints what stands at the top of a page and leaves the document in the type and table style the
 * body rows need. PageStart is the entry: it picks the header by list code and then, until the
 * form's table has ended, lets formPart replace it by form code. The form parts search constant
 * tables by school form, school number and time model, where the first fitting row wins. Results
 * are handed on through shared state: BodyRowFormat and PageLineCount in the print window,
 * ListTableFormat and ListTableHeader in the print request. BodyRowFormat must be set before
 * headerBlock is called, which reads it.
 */
#include "errors/PageHeaders.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "errors/ErrorsHelpers.h"
#include "plausi/SchoolFormContext.h"
#include "platform/report/Document.h"

namespace errors {

namespace {

// The column layouts of the code tables.
constexpr ListLayout kK1{u"<1500|<8000~", u"Schlüssel|Klartext~"};
constexpr ListLayout kK2{u"<1400|<8000~", u"Schlüssel|Klartext~"};
// A list layout ends its rows with ~, where the form parts use a semicolon. This header has four
// rows of three cells; the empty cells keep each word over its column.
constexpr ListLayout kK3{u"<1200|<1200|<7500~",
                         u"1. Teil-|2. Teil-|~schlüssel|schlüssel|~SGL|Fach-|Beschreibung~|klassen|~"};
constexpr ListLayout kK4{u"<1000|<1000|<1000|<8000~",
                         u"1. Schlüssel|2. Schlüssel|3. Schlüssel|Klartext~SGL|JG|Abgangs-art|"};
constexpr ListLayout kK5{u"<1400|<1400|<8000~", u"1. Schlüssel|2. Schlüssel|Klartext~Jahrgang|Abgangsart|~"};

// Layout choices that depend on the school.
enum class LayoutRule { Fixed, ClassKind, LeavingKind, None };

// The layout is null in two cases: the rule picks it by school in CodeTableHeadingOf, or the table
// has none at all (None) and the print request's list format is left as it is.
struct CodeTableRow {
    int code;
    const char16_t* title;
    const ListLayout* layout;
    LayoutRule rule = LayoutRule::Fixed;
};

// Codes 11 to 69 belong to the code tables. PageStart asks this table before the others, so a new
// code must not be one of the error-list codes or 91, 200 or 201, or it would hide that list.
constexpr CodeTableRow kCodeTables[] = {
    {11, u"Fachklassen", &kK3},
    {12, u"Förderschwerpunkt 1", &kK1},
    {13, u"Schulgliederung", &kK1},
    {14, u"Staatsangehörigkeit", &kK1},
    {15, u"Förderschwerpunkt 2", &kK1},
    {21, u"Beschäftigungsarten", &kK1},
    {22, u"Einsatzstatus", &kK1},
    {23, u"Nichtunterrichtl. Tätigkeiten", &kK1},
    {24, u"Fachrichtung", &kK1},
    {25, u"Lehramt", &kK1},
    {26, u"Aus-/Fortbildungsfach", &kK1},
    {27, u"Rechtsverhältnis", &kK1},
    {28, u"Mehr-/Minderleistung", nullptr, LayoutRule::None},
    {29, u"Bildungsstufen", &kK1},
    {31, u"Herkunftsart", &kK2},
    {32, u"Herkunftsschulform", &kK2},
    {33, u"Klassenart", nullptr, LayoutRule::ClassKind},
    {34, u"Organisationsform", &kK2},
    {35, u"Zulässige Jahrgänge", &kK2},
    {37, u"Reformpädagogik", &kK1},
    {38, u"Grundschulempfehlung", &kK2},
    {41, u"Art der Gruppe", &kK2},
    {42, u"Fächer", &kK2},
    {43, u"Bilingual", &kK1},
    {51, u"Abgangsart", nullptr, LayoutRule::LeavingKind},
    {61, u"Abiturfächer", &kK1},
    {64, u"Religionen", &kK1},
    {65, u"Art der Adresse", &kK1},
    {67, u"Qualifikation", &kK1},
    {68, u"Wahlpflichtunterricht Fach 1", &kK1},
    {69, u"Wahlpflichtunterricht Fach 2", &kK1},
};

struct ErrorListTitle {
    int code;
    const char16_t* title;
};

// The titles begin with two blanks because PageStart appends them directly to the school label, as
// in "Schulnummer: 123456  Prüfung der Wohnorte".
constexpr ErrorListTitle kErrorListTitles[] = {
    {100, u"  Gesamtprüfung der Daten"},
    {111, u"  Prüfung der SCD011-Daten"},
    {112, u"  Prüfung der SCD012-Daten"},
    {113, u"  Prüfung der LID123-Daten"},
    {114, u"  Prüfung der UVD223-Daten"},
    {115, u"  Prüfung der KLD323-Daten"},
    {116, u"  Prüfung der Wohnorte"},
    {117, u"  Prüfung der Altersstruktur"},
    {118, u"  Prüfung der Ausbildungsorte"},
    {121, u"  Prüfung der Abiturprüfungsergebnisse"},
    {122, u"  Prüfung der SCD032-Daten"},
    {123, u"  Prüfung der Regionalen Herkunft"},
    {124, u"  Prüfung der Sprachstandsfeststellung"},
    {125, u"  Prüfung der Zuwanderungsgeschichte"},
    {126, u"  Prüfung der Internatsplätze"},
    {128, u"  Prüfung der Teilstandortadressen"},
    {129, u"  Prüfung der Teilnehmer/-innen an Deutschförderkursen"},
    {130, u"  Prüfung der Angebote an Wahlpflichtunterricht"},
};

constexpr ListLayout kRecordCheckList{u"<1000|<6000|<1000|1500~",
                                      u"Fehler-|Fehlerbeschreibung|Fehler-|Detail-~code||art|tabelle~"};
constexpr ListLayout kTeacherIdentNumbers{u"^2500|^2500|^800|^800|^800|^800|^2400|^1000~",
                                          u"Nachname|Vorname|Tag|Monat|Jahr|Geschl.|Ident-Nr.~"};

// --- The form parts -----------------------------------------------------------

// A column header of a form part: its format row and header rows, as one
// table string (";" ends a row in the survey-form printouts).
struct FormHeader {
    // The two strings are joined without anything between them before they reach the document, so
    // the format has to bring its own closing semicolon.
    const char16_t* format;
    const char16_t* rows;
};

// The migration history's four header tables.
constexpr FormHeader kMigrationHeaders[] = {
    {u"^8000;", u"Schülerinnen und Schüler mit Zuwanderungsgeschichte;"},
    {u"^2000|^6000;", u"|darunter;"},
    {u"^1000|^1000|^2000|^2000|^2000;",
     u"||nicht in Deutschland|mit mindestens einem|mit;||geboren|nicht in Deutschland|nichtdeutscher;"
     u"||mit Zuzug|geborenen Elternteil|Verkehrssprache;||||in der Familie;"},
    {u"<1000|<1000|<2000|^2000|^2000;", u"||||;Klassen||||;kurzbe-|zusammen|||;zeichnung||||;||||;"},
};

constexpr FormHeader kElectivesHeader{u"^6000|^1000|^1000;", u"Bezeichnung des Angebots|1. Fach|2. Fach;"};

constexpr FormHeader kAbiturVocational{
    u"^700|^600|^600|^600|^700|^700|^700|^1400|^600|<2450;",
    u"Lfd.|Schul|Fach-|Abg.-|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
    u"Nr.|gl.|kl.|art|jahr|schl.|sang.|status||bei Ausnahmegenehmigung;"};
// The Waldorf header is the general one below without the four subject columns of 700 each: 7400
// wide instead of 10200.
constexpr FormHeader kAbiturWaldorf{
    u"^650|^550|^600|^550|^600|^1400|^600|<2450;",
    u"Lfd.|Bild.|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
    u"Nr.|gang|jahr|schl.|sang.|status||bei Ausnahmegenehmigung;"};
constexpr FormHeader kAbiturOther{
    u"^650|^550|^600|^550|^600|^700|^700|^700|^700|^1400|^600|<2450;",
    u"Lfd.|Bild.|Geb.-|Ge-|Staat|Fach 1|Fach 2|Fach 3|Fach 4|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
    u"Nr.|gang|jahr|schl.|sang.|LK1|LK2|GKS|GKM|status||bei Ausnahmegenehmigung;"};

// The teaching distribution by school-form group; the minutes and the hours
// variant differ in the word of one row.
struct TeachingHeader {
    // School forms separated by blanks, compared as whole words by holds. No form stands in two
    // rows of the table, so the order of the rows does not matter here.
    const char16_t* schoolForms;
    const char16_t* format;
    const char16_t* rowsMinutes;
    const char16_t* rowsHours;
    // Added to the page's line count by formPart when this row is chosen.
    int extraLines = 0;
};

constexpr TeachingHeader kTeachingHeaders[] = {
    // "PS" prints the twelve columns of this group (no bilingual column), so
    // its continuation pages get this group's header over them.
    {u"V S SR SG PS", u"<800|<800|<850|<800|<800|<800|<800|>850|<800|<850|>750|>750;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|Insg.|Weibl.;|Nr.|Schulen|||gang|||||||;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|stunden||kurzbez.|Insg.|Weibl.;|Nr.|Schulen|||gang|||||||;"},
    {u"H R GE GY SK G GM", u"<800|<800|<850|<800|<800|<800|<800|<850|<800|<850|<750|<750|<800;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.|Biling.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|zus.|weibl.|Unt.;|Nr.|Schulen|||gang|||||||;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.|Biling.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|stunden||kurzbez.|zus.|weibl.|Unt.;|Nr.|Schulen|||gang|||||||;",
     4},
    {u"BK", u"<800|<800|<900|<800|<800|<900|<800|<900|<800|<800;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.|Biling.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|minuten||kurzbez.|zus.|Unt.;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.|Biling.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|stunden||kurzbez.|zus.|Unt.;"},
    {u"SB", u"<800|<800|<900|<800|<800|<900|<800|<900|<800;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|minuten||kurzbez.|zus.;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|stunden||kurzbez.|zus.;"},
    {u"KL AR AG WB", u"<900|<900|<800|<1200|<1200|<1000|<1100|<900|<1000|<1200;",
     u"Zeilen-|Unt.-|Stud.|Semester-|Bild.gang-|Art der|Wochen-|Fach|Lehrer-|Studierende;"
     u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|minuten||kurzbez.|zus.;||Schulen|||||||;",
     u"Zeilen-|Unt.-|Stud.|Semester-|Bild.gang-|Art der|Wochen-|Fach|Lehrer-|Studierende;"
     u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|stunden||kurzbez.|zus.;||Schulen|||||||;"},
    {u"FW", u"<1000|<1000|<1000|<1000|<1000|<1000|<1000;",
     u"Unt.-|Jahrgang|Bildungs-|Art der|Fach|Teiln.|Teiln.;Einh.-Nr.||bereich|Gruppe||zus.|weibl.;",
     u"Unt.-|Jahrgang|Bildungs-|Art der|Fach|Teiln.|Teiln.;Einh.-Nr.||bereich|Gruppe||zus.|weibl.;"},
};
// Printed above the column header for FW; its 7000 spans the seven columns of 1000 in that group's
// format.
constexpr FormHeader kTeachingWaldorfGroup{u"<7000;", u"Fremdsprachlicher Unterricht der Schüler;"};

// The teacher data: by Waldorf or other school, time model and extent
// (TeacherPrintExtent: 0 all data, 1 basic data only). The printout prints
// the same heading on its first page.
struct TeacherHeader {
    bool waldorf;
    bool minutes;
    int extent;
    const char16_t* format;
    const char16_t* rows;
};

// All eight combinations of Waldorf or not, minutes or hours, and extent 0 or 1 are present, so
// TeacherHeadingOf finds a row for any arguments. Removing one would leave that case without a
// column header.
constexpr TeacherHeader kTeacherHeaders[] = {
    {true, true, 1, u"<990|<700|<700|<700|<700|<600|<600|<600|>750;",
     u"Abk.|Monat|Jahr|Ge-||Nat.|BA|ES|Pfl.std. ;|||schl.|||||soll;||||||||in Min.;"},
    {true, true, 0, u"<990|<700|<700|<700|<700|<500|<500|<500|>750|>800|>800|>1200|>1200|>1200|>1000;",
     u"Abk.|Monat|Jahr|Ge-||Nat.|BA|ES|Pfl.std.|Ert.Unt.|Ert.Unt.|n. unterr.|Mehr-|Minder-|Unt. nach ;"
     u"|||schl.|||||soll|lt.LID|insg.|Tätigk.|leistung|leistung|Bild.stufen;"
     u"||||||||in Min.|in Min.|in Min.|Min./  Grd.|Min./  Grd.|Min./  Grd.|Min./ Stufe;"},
    {true, false, 1, u"<990|<700|<700|<700|<700|<600|<600|<600|>600;",
     u"Abk.|Monat|Jahr|Ge-||Nat.|BA|ES|Pfl. ;|||schl.|||||std.;||||||||soll;"},
    {true, false, 0, u"<990|<700|<700|<700|<700|<500|<500|<500|>700|>700|>700|>1200|>1200|>1200|>1000;",
     u"Abk.|Monat|Jahr|Ge-||Nat.|BA|ES|Pfl.|Ert.|Ert.|n. unterr.|Mehr-|Minder-|Unt. nach ;"
     u"|||schl.|||||std.|Unt.lt.|Unt.|Tätigk.|leistung|leistung|Bild.stufen;"
     u"||||||||soll|LID|insg.|Std./  Grd.|Std./  Grd.|Std./  Grd.|Std./ Stufe;"},
    {false, true, 1, u"<990|<2500|<500|<500|<600|<500|<600|<600|<600|<600|>1100;",
     u"Abk.|Name, Vorname|Tag|Mon|Jahr|M/W|Nat.|RV|BA|ES|Pflicht-;||||||||||std.soll;||||||||||in Min.;"},
    {false, false, 1, u"<990|<2500|<500|<500|<600|<500|<600|<600|<600|<600|>1100;",
     u"Abk.|Name, Vorname|Tag|Mon|Jahr|M/W|Nat.|RV|BA|ES|Pflicht- ;||||||||||stunden-;||||||||||soll;"},
    {false, true, 0,
     u"<990|<2500|<400|<400|<600|<300|<500|<400|<400|<400|<575|<575|<750|>750|>750|>750|>1000|>1000|>1000;",
     u"Abk.|Name, Vorname|T|M|J|M|Nat.|RV|BA|ES|Lehr-|Fach|Aus-/|Pfl.std.|Ert.Unt.|Ert.Unt.|n. unterr.|Mehr-|Minder-;"
     u"|||||W|||||amt|rich-tung|Fortb. fach|soll|lt.LID|lt.UVD|Tätigk.|leistung|leistung;"},
    {false, false, 0,
     u"<990|<2500|<400|<400|<600|<300|<500|<400|<400|<400|<575|<575|<750|>750|>750|>750|>1025|>1050|>1050;",
     u"Abk.|Name, Vorname|T|M|J|M|Nat.|RV|BA|ES|Lehr-|Fach|Aus-/|Pfl.|Ert.|Ert.|n. unterr.|Mehr-|Minder- ;"
     u"|||||W|||||amt|rich-|Fortb.|std.|Unt.lt.|Unt.lt.|Tätigk.|Leistung|Leistung;"
     u"|||||||||||tung|fach|soll|LID|UVD| Std./Grd.| Std./Grd.| Std./Grd.;"},
};

// The class data: the column header of a section by school-form group. A
// row with special schools applies to those school numbers only; prison
// schools are the vocational colleges marked so.
enum class SchoolRule { Any, Prison, NotPrison, OwnRulesCollege, NotOwnRulesCollege, OwnRulesWaldorf, NotOwnRulesWaldorf };

// A row applies when its section, its rule and its school forms all fit the section being printed.
// The extra lines go into the page's line count.
struct ClassHeader {
    int section;
    const char16_t* schoolForms;  // empty: any other school form
    SchoolRule rule;
    const char16_t* format;
    const char16_t* rows;
    int extraLines;
};

// The order matters in section 2: the row with empty school forms takes every form, so it has to
// stand after the rows for particular forms. Rows for the same forms with opposite rules, such as
// Prison and NotPrison, exclude each other, and their order is free.
constexpr ClassHeader kClassHeaders[] = {
    // "GM" and "PS" get the header of their group.
    {1, u"G H V S R GE GY SR SG SK GM PS", SchoolRule::Any,
     u"<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<300|>800|>700;",
     u"Adr|Jg|P|TKM|Schul|Kl.-|Org.-|Jg|FSP1|FSP2|Intensivpäd.|Ref.-|Lehrer-||Schüler|Ausl.-;"
     u"||||glied.|art|form|(TK)|||Förd. SBH|päd-|kurzb.||insg.|zahl;",
     1},
    {1, u"BK", SchoolRule::Prison,
     u"<430|>500|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700|>600;",
     u"Adr|JVA|Kurz-|TKM|Schul-|Fach-|Org.-|Jahr-|FSP1|FSP2|Intensivpäd.|Lehrer-||Schüler|Ausl.-|Verk.;"
     u"||bez.||glied.|klasse|form|gang|||Förd. SBH|kurzb.||insg.|zahl|halbj.;",
     1},
    {1, u"BK", SchoolRule::NotPrison, u"<430|<800|<600|<700|<700|<600|<600|<600|<600|<1150|<800|^300|>800|>700|>600;",
     u"Adr|Kurz-|TKM|Schul-|Fach-|Org.-|Jahr-|FSP1|FSP2|Intensivpäd.|Lehrer-||Schüler|Ausl.-|Verk.;"
     u"|bez.||glied.|klasse|form|gang|||Förd. SBH|kurzb.||insg.|zahl|halbj.;",
     1},
    {1, u"SB", SchoolRule::Prison, u"<430|>500|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700;",
     u"Adr|JVA|Kurz-|TKM|Schul-|Fach-|Org.-|Jahr-|FSP1|FSP2|Intensivpäd.|Lehrer-||Schüler|Ausl.-;"
     u"||bez.||glied.|klasse|form|gang|||Förd. SBH|kurzb.||insg.|zahl;",
     1},
    {1, u"SB", SchoolRule::NotPrison, u"<430|<800|<600|<700|<700|<600|<600|<600|<600|<1150|<800|^300|>800|>700;",
     u"Adr|Kurz-|TKM|Schul-|Fach-|Org.-|Jahr-|FSP1|FSP2|Intensivpäd.|Lehrer-||Schüler|Ausl.-;"
     u"|bez.||glied.|klasse|form|gang|||Förd. SBH|kurzb.||insg.|zahl;",
     1},
    {1, u"KL AR AG WB", SchoolRule::NotOwnRulesCollege, u"<430|<1500|<1700|<600|<1000|<300|>1200|>1200;",
     u"Adr|Semester-|Bild.gang-|TKM|Org.-||Studierende|Studierende;|nummer|kennzeichen||form||insgesamt|Ausländer;",
     1},
    {1, u"KL AR AG WB", SchoolRule::OwnRulesCollege, u"<430|<1500|<1700|<600|<1300|<1000|<300|>1200|>1200;",
     u"Adr|Semester-|Bild.gang-|TKM|Fachklasse|Org.-||Studierende|Studierende;"
     u"|nummer|kennzeichen|||form||insgesamt|Ausländer;",
     1},
    {1, u"FW", SchoolRule::NotOwnRulesWaldorf, u"<430|<750|<750|<750|<850|<750|<750|>750|>750|<300|>800|>750;",
     u"Adr|Jg|Par.|TKM|Klassen-|Org.-|Jg|FSP|SBH||Schüler|Ausl.-;||||art|form|(TK)||||insg.|zahl;", 1},
    {1, u"FW", SchoolRule::OwnRulesWaldorf,
     u"<430|<750|<750|<750|<750|<750|<850|<750|<750|>750|>750|>750|<300|>800|>750;",
     u"Adr|Jg|Par.|TKM|Schul-|Fach-|Klassen-|Org.-|Jg|Förd.-|Förd.-|SBH||Schüler|Ausl.-;"
     u"||||glied.|klasse|art|form|(TK)|SP1|SP2|||insg.|zahl;",
     1},
    {2, u"BK SB", SchoolRule::Any, u">850|>650|>500|^300|<1100|^875|^875|^875|^875|<750|^300|>850;",
     u"Schul-|Schul-|Art||Schülerzahl|OHNE|Mit 6M|Mit 12M|Mit 18M|Staats-||Schüler-;"
     u"nummer|form|||insg.   Ausl.|Anrech.|Anrech.|Anrech.|Anrech.|angeh.||zahl;",
     2},
    {2, u"KL AR AG WB", SchoolRule::Any, u">650|>500|>300|<1100|300|>750|>300|>850;",
     u"Schul-|Art||Studierende||Staats-||;form|||insg.   Ausl.||angeh.||Anzahl;", 2},
    {2, u"G S", SchoolRule::Any, u">850|>650|>500|>350|<1100|850|1050|>750|>350|>850;",
     u"Schul-|Schul-|Art||Schülerzahl|Art|Teilnehmer|Staats-||Schüler-;"
     u"nummer|form|||insg.   Ausl.||zusammen|angeh.||zahl;",
     2},
    {2, u"FW", SchoolRule::Any, u">850|>650|>500|>850|>350|<1100|900|1000|>750^|>350|>850;",
     u"Schul-|Schul-|Art|Gschul.-||Schülerzahl|Art|Teilnahme|Staats-||Schüler-;"
     u"nummer|form||empfehl.||insg.   Ausl.||zusammen|angeh.||zahl;",
     2},
    {2, u"", SchoolRule::Any, u">850|>650|>500|>850|>350|<1100|850|1050|>750^|>350|>850;",
     u"Schul-|Schul-|Art|Gschul.-||Schülerzahl|Art|Teilnehmer|Staats-||Schüler-;"
     u"nummer|form||empfehl.||insg.   Ausl.||zusammen|angeh.||zahl;",
     2},
    {3, u"", SchoolRule::Any, u">1100|2850|>1100;", u"Postleitzahl|Wohnort|Schülerzahl;", 1},
    {4, u"", SchoolRule::Any, u">800|>800|>900|>900;", u"Geb.|Staats-|Schüler-|Schüler-;Jahr|ang.|insg|weibl.;", 2},
    {5, u"", SchoolRule::Any, u"^2100|^850|^1475|^1475;",
     u"Ausbildungsort|Schüler-|Schüler mit Ausb.|Schüler mit Ausb.;|zahl|im Betrieb|bei Träger;", 3},
};

// Compares whole words, so "S" is not found in "SR SG" and "G" not in "GE GY". Empty parts are
// skipped, hence an empty school form matches no list.
bool holds(const char16_t* forms, const QString& schoolForm)
{
    for (QStringView f : QStringView(forms).split(u' ', Qt::SkipEmptyParts))
        if (f == schoolForm)
            return true;
    return false;
}

QString formHeaderText(PrintContext& c, const QString& shortName)
{
    // The bars divide the header into three parts: the form's name, the school with its number,
    // and the date, as in "KLD323|Name   123456|vom ...".
    return shortName + u'|' + c.window.SchoolShortName + u"   " + c.app.school.CurrentSchoolNumber + u"|vom "
           + c.window.PrintDate;
}

// The header block of a form part: header and footer, a blank line, the
// form's header text, then the column header (BodyRowFormat and the rows).
void headerBlock(PrintContext& c, const QString& shortName, const QString& headerRows,
                 const QList<FormHeader>& before = {})
{
    // The line count is not touched here. Each caller adds the blank line and the header rows
    // itself, so a change to what this block prints has to be followed in the callers' counts.
    platform::report::Document& d = c.doc;
    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.Paragraph(QString());
    d.TableStyle(9);
    d.FontBold(true);
    d.PageHeader(formHeaderText(c, shortName));
    // These tables carry their own formats and are printed whether or not there is a body format.
    // The migration history relies on that and uses them alone.
    for (const FormHeader& h : before)
        d.AddTable(str(h.format) + str(h.rows));
    // An empty body format suppresses the column header even if header rows were passed. Clearing
    // it is how callers ask for a page without one.
    if (!c.window.BodyRowFormat.isEmpty())
        d.AddTable(c.window.BodyRowFormat + headerRows);
}

bool ruleHolds(SchoolRule rule, const core::App& app)
{
    const QString number = plausi::LookupSchoolNumber(app);  // "8..." counts as "1..."
    const bool ownCollege = core::IsCollegeWithOwnRules(number);
    const bool ownWaldorf = core::IsWaldorfSchoolWithOwnRules(number);
    // Each of the three pairs tests one condition and its negation, so exactly one row of a pair
    // holds for a given school. All enumerators are handled in the switch; the return after it is
    // not reached for them.
    switch (rule) {
    case SchoolRule::Any: return true;
    case SchoolRule::Prison: return app.school.IsPrisonSchool;
    case SchoolRule::NotPrison: return !app.school.IsPrisonSchool;
    case SchoolRule::OwnRulesCollege: return ownCollege;
    case SchoolRule::NotOwnRulesCollege: return !ownCollege;
    case SchoolRule::OwnRulesWaldorf: return ownWaldorf;
    case SchoolRule::NotOwnRulesWaldorf: return !ownWaldorf;
    }
    return false;
}

// The class data: the column header of the section being printed.
QString classPart(PrintContext& c, const QString& form)
{
    const QString shortName = QStringLiteral("KLD323");
    const core::PrintRequest& request = c.app.print;
    PrintWindowState& w = c.window;
    // Starts the count anew for each page. A vocational college's section 1 comes to 1 + 1 extra
    // line + 1 blank line = 3, section 5 to 1 + 3 + 1 = 5.
    w.PageLineCount = 1;
    w.PageHasRows = 0;
    // Blank forms leave early and never reach the table of class headers. Only section 6 of survey
    // V10 gets columns; there the first table's 3850 spans the 1200, 1200 and 1450 below it.
    if (request.PrintBlankForm) {
        if (w.ClassPrintSection == 6 && request.PrintSurveyCode == u"V10") {
            w.BodyRowFormat = QStringLiteral("^1200|^1200|^1450;");
            ++w.PageLineCount;
            // The last header row is printed once, by the header block.
            headerBlock(c, shortName, QStringLiteral("monat|jahr|insg;"),
                        {FormHeader{u"^3850;", u"Einschulungsalter der Schüler/-rinnen;"},
                         FormHeader{u"^1200|^1200|^1450;", u"Geb.|Geb.|Schüler-;"}});
        } else {
            // Without a body format the header block prints just the page header, the footer and
            // the blank line.
            w.BodyRowFormat.clear();
            ++w.PageLineCount;
            headerBlock(c, shortName, {});
        }
        return formHeaderText(c, shortName);
    }
    // Sections 2 to 5 have a column header in survey V10 only. In any other survey they are
    // treated like a section without one, while section 1 has its header in every survey.
    const bool surveyOnly = w.ClassPrintSection >= 2 && w.ClassPrintSection <= 5;
    const ClassHeader* chosen = nullptr;
    if (w.ClassPrintSection >= 1 && w.ClassPrintSection <= 5 && (!surveyOnly || request.PrintSurveyCode == u"V10")) {
        // The first row that passes is taken and the search stops. The rule is tested before the
        // school form, and an empty list of forms accepts any form, an empty one included.
        for (const ClassHeader& h : kClassHeaders) {
            if (h.section != w.ClassPrintSection || !ruleHolds(h.rule, c.app))
                continue;
            if (QStringView(h.schoolForms).isEmpty() || holds(h.schoolForms, form)) {
                chosen = &h;
                break;
            }
        }
    }
    if (chosen) {
        // Section 1 gets one more blank line, printed here because the header block's own is the
        // same for all sections.
        if (w.ClassPrintSection == 1)
            c.doc.Paragraph(QString());
        w.PageLineCount += chosen->extraLines;
        w.BodyRowFormat = str(chosen->format);
    } else {
        // Clears the format of the section before; left standing, it would be used for this
        // section's rows and would bring an empty column header.
        w.BodyRowFormat.clear();
    }
    ++w.PageLineCount;  // the header block's blank line
    headerBlock(c, shortName, chosen ? str(chosen->rows) : QString());
    return formHeaderText(c, shortName);
}

// The leavers form: what its page start prints at once, its group header,
// its column header and the format of its body rows.
struct LeaversPart {
    // Tables with their own formats, printed before the two blank lines of the closing block,
    // while the group and the column header come after them.
    QList<FormHeader> atOnce;
    std::optional<FormHeader> group;
    std::optional<FormHeader> column;
    // Kept apart from the column header's format because the two can differ: the sums have > in
    // the body and ^ in the header.
    QString bodyFormat;
    // The lines the part itself takes, without the two blank lines leaversFormPart adds for all.
    int lines = 0;
    bool blankLineFirst = false;
};

// The five rows under the sums of the general and Waldorf leavers forms.
constexpr const char16_t* kLeaversSumRows =
    u"||Von der Schule|Abgänge von|Keine;||gemeldete|der Schule nach|Abgänge;||Schülerzahlen|Erreichen der|in diesem;"
    u"||aus der KLD|Vollzeitschulpfl.|Bildungsgang;||des Vorjahres||(nach Abg.art)|;";
// The same for the other school forms, whose last row has one cell less before the kind of leaving.
constexpr const char16_t* kLeaversSumRowsOther =
    u"||Von der Schule|Abgänge von|Keine;||gemeldete|der Schule nach|Abgänge;||Schülerzahlen|Erreichen der|in diesem;"
    u"||aus der KLD|Vollzeitschulpfl.|Bildungsgang;||des Vorjahres|(nach Abg.art)|;";

// Only decides and prints nothing; leaversFormPart does the drawing. A part returned as it was
// made stands for a page without tables, and the drawing code relies on its empty members to skip
// them.
LeaversPart leaversPart(const PrintContext& c, const QString& form)
{
    LeaversPart part;
    const PrintWindowState& w = c.window;
    const bool ownCollege = core::IsCollegeWithOwnRules(plausi::LookupSchoolNumber(c.app));
    const bool ownWaldorf = core::IsWaldorfSchoolWithOwnRules(plausi::LookupSchoolNumber(c.app));
    // This branch comes before the test for blank forms, so a blank form of these school forms
    // still gets its group and column headers. Section 4 has none.
    if (holds(u"AR AG KL WB", form)) {
        if (w.LeaversPrintSection == 4)
            return part;
        // Each group cell is as wide as the columns under it. With the class column, 3 * 850 =
        // 2550, 2 * 1275 = 2550 and 850 + 1275 + 1275 + 350 + 850 = 4600; without it the first
        // cell is 2 * 850 = 1700. Changing a column means changing its group cell too.
        part.group = FormHeader{ownCollege ? u"^2550|^350|^2550|^4600;" : u"^1700|^350|^2550|^4600;",
                                u"Bildungsgang||Summe der Abg.|Abgänger/innen nach Abgangsarten;"};
        part.column = ownCollege
                          ? FormHeader{u"^850|^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850;",
                                       u"Sem.-|Kenn-|Fach-||Zus.|Ausl.|Abg.-|Geburts-|Staats-||Zus.;"
                                       u"Nr.|zeichen|klasse||||art|jahr|angeh.||;"}
                          : FormHeader{u"^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850;",
                                       u"Sem.-|Kenn-||Zus.|Ausl.|Abg.-|Geburts-|Staats-||Zus.;"
                                       u"Nr.|zeichen||||art|jahr|angeh.||;"};
        part.bodyFormat = str(part.column->format);
        // One row of the group header and two of the column header.
        part.lines = 3;
        return part;
    }
    if (c.app.print.PrintBlankForm)
        return part;
    switch (w.LeaversPrintSection) {
    case 1:
        part.blankLineFirst = true;
        // The blank line, then seven table rows: one title, five rows under the sums and one
        // column header. This holds for all four variants below, so a row added to one of them
        // needs a count of its own.
        part.lines = 1 + 7;
        if (form == u"FW" && !ownWaldorf) {
            part.atOnce = {FormHeader{u"^3500|350|^3190|^1600;", u"Bildungsgang||Summenwerte|;"},
                           FormHeader{u"^3500|350|^1590|^1590|^1600;",
                                      kLeaversSumRows}};
            part.column = FormHeader{u"^400|^600|^600|^1900|350|^795|^795|^795|^795|^1600;",
                                     u"JG|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;"};
            part.bodyFormat = QStringLiteral("^400|^600|^600|^1900|350|>795|>795|>795|>795|^1600;");
        } else if (form == u"FW") {
            // The Waldorf school with its own rules has two more columns, SGL and FK. The title
            // cells span them: 5 * 600 + 1900 = 4900 and 4 * 1050 = 4200.
            part.atOnce = {FormHeader{u"^4900|350|^4200|^1600;", u"Bildungsgang||Summenwerte|;"},
                           FormHeader{u"^4900|350|^2100|^2100|^1600;",
                                      kLeaversSumRows}};
            part.column = FormHeader{u"^600|^600|^600|^600|^600|^1900|350|^1050|^1050|^1050|^1050|^1600;",
                                     u"JG|SGL|FK|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;"};
            part.bodyFormat = QStringLiteral("^600|^600|^600|^600|^600|^1900|350|>1050|>1050|>1050|>1050|^1600;");
        } else if (form == u"BK" || form == u"SB") {
            part.atOnce = {FormHeader{u"^4700|350|^3095;", u"Bildungsgang||Summenwerte;"},
                           FormHeader{u"^4700|350|^1545|^1545;",
                                      u"||Von der Schule|Abgänge;||gemeldete|von der Schule;||Schülerzahlen|bzw. aus dem;"
                                      u"||aus der KLD|Bildungsgang;||des Vorjahres|(nach Abg.art);"}};
            part.column = FormHeader{u"^500|^600|^500|^600|^600|^1900|350|^772|^773|^772|^773;",
                                     u"SGL|FK|JG|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl;"};
            part.bodyFormat = QStringLiteral("^500|^600|^500|^600|^600|^1900|350|>772|>773|>772|>773;");
        } else {
            part.atOnce = {FormHeader{u"^4000|350|^3180|^1600;", u"Bildungsgang||Summenwerte|;"},
                           FormHeader{u"^4000|350|^1590|^1590|^1600;",
                                      kLeaversSumRowsOther}};
            part.column = FormHeader{u"^400|^500|^600|^600|^1900|350|^795|^795|^795|^790|^1600;",
                                     u"JG|SGL|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;"};
            part.bodyFormat = QStringLiteral("^400|^500|^600|^600|^1900|350|>795|>795|>795|>790|^1600;");
        }
        return part;
    case 2:
        // The body format stays empty, and leaversFormPart then clears the one of the section
        // before.
        part.column = FormHeader{u"<850|^850|^850|350|<1100;", u"Art|Geburts-|Staats-||Schüler-;|jahr|angeh.||zahl;"};
        part.lines = 2;
        return part;
    case 3:
        part.blankLineFirst = true;
        part.column = FormHeader{u"^14500;", u"Bemerkung;"};
        part.bodyFormat = QStringLiteral("<10200;");
        part.lines = 1;
        return part;
    // Any other section has no tables, but the page header, footer and blank lines are still
    // printed by the caller.
    default:
        return part;
    }
}

QString leaversFormPart(PrintContext& c, const QString& form)
{
    platform::report::Document& d = c.doc;
    PrintWindowState& w = c.window;
    const QString header = formHeaderText(c, QStringLiteral("SCD012"));
    d.PageHeader(header);
    // The count restarts and grows by the part's lines and the two blank lines: section 1 ends at
    // 8 + 2 = 10, the adult education forms at 3 + 2 = 5.
    w.PageLineCount = 0;
    // For these forms the note that the page has rows is left as it stands, whereas all the others
    // begin the page without rows.
    const bool adultEducation = holds(u"AR AG KL WB", form);
    if (!adultEducation)
        w.PageHasRows = 0;
    const LeaversPart part = leaversPart(c, form);
    if (part.blankLineFirst)
        d.Paragraph(QString());
    for (const FormHeader& t : part.atOnce)
        d.AddTable(str(t.format) + str(t.rows));
    w.PageLineCount += part.lines;

    // The closing block.
    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.Paragraph(QString());
    d.Paragraph(QString());
    w.PageLineCount += 2;
    // The group header is drawn in style 7 and the column header in style 9. The style goes back
    // to 7 afterwards, so that the column header's does not carry over to what follows.
    d.TableStyle(7);
    d.FontBold(true);
    d.PageHeader(header);
    if (part.group)
        d.AddTable(str(part.group->format) + str(part.group->rows));
    d.TableStyle(9);
    if (part.column)
        d.AddTable(str(part.column->format) + str(part.column->rows));
    d.TableStyle(7);
    // The other school forms take over the format even when it is empty, and so lose the previous
    // one. The adult education forms keep the earlier format when the part brings none, as in
    // section 4, so their rows can go on in it.
    if (!adultEducation)
        w.BodyRowFormat = part.bodyFormat;
    else if (!part.bodyFormat.isEmpty())
        w.BodyRowFormat = part.bodyFormat;
    return header;
}

// The form part of the survey-form printouts; returns the header text it set.
QString formPart(PrintContext& c)
{
    const core::PrintRequest& request = c.app.print;
    const core::SchoolContext& school = c.app.school;
    // Trimmed because the lists of school forms are compared word by word, and a padded "FW "
    // would match nothing.
    const QString form = school.SchoolForm.trimmed();
    // Only the value "45" selects the hours variants; an empty or unknown value gives minutes.
    const bool minutes = c.window.B01MODEL != u"45";
    switch (request.PrintFormCode) {
    case 404: {
        QString shortName = QStringLiteral("UVD223");
        for (const TeachingHeader& h : kTeachingHeaders) {
            if (!holds(h.schoolForms, form))
                continue;
            // The count is added to here, not set, so what it held before the page start stays in
            // it.
            c.window.PageLineCount += h.extraLines;
            c.window.BodyRowFormat = str(h.format);
            QList<FormHeader> before;
            // The group line goes in front of the column header through the list of tables to
            // print first; the other school forms pass that list empty.
            if (form == u"FW")
                before.append(kTeachingWaldorfGroup);
            headerBlock(c, shortName, str(minutes ? h.rowsMinutes : h.rowsHours), before);
            return formHeaderText(c, shortName);
        }
        // A school form in none of the groups still gets the page header and footer, but no column
        // header, and the format of an earlier page must not remain.
        c.window.BodyRowFormat.clear();
        headerBlock(c, shortName, {});
        return formHeaderText(c, shortName);
    }
    case 402:
        return leaversFormPart(c, form);
    case 403: {
        const QString shortName = QStringLiteral("LID123");
        // Uses the same lookup that is open to callers outside, so the heading on later pages
        // agrees with one fetched through TeacherHeadingOf for the same arguments.
        const TeacherHeading h = TeacherHeadingOf(form == u"FW", minutes, request.TeacherPrintExtent);
        c.window.BodyRowFormat = h.format;
        headerBlock(c, shortName, h.rows);
        return formHeaderText(c, shortName);
    }
    case 405:
        return classPart(c, form);
    case 406: {
        const QString shortName = QStringLiteral("Abiturpr.ergeb.");
        c.window.PageLineCount = 3;
        // A null header means no column header. The switch that turns it off is asked only after
        // BK and SB, which therefore keep theirs whatever it says.
        const FormHeader* h = nullptr;
        if (form == u"BK" || form == u"SB")
            h = &kAbiturVocational;
        else if (c.window.AbiturTableHeaderOff == 0)
            h = school.IsWaldorfSchool ? &kAbiturWaldorf : &kAbiturOther;
        c.window.BodyRowFormat = h ? str(h->format) : QString();
        headerBlock(c, shortName, h ? str(h->rows) : QString());
        return formHeaderText(c, shortName);
    }
    case 412: {
        const QString shortName = QStringLiteral("Zuwanderungsgesch.");
        // Cleared so that the header block prints the four tables and no column header after them.
        c.window.BodyRowFormat.clear();
        headerBlock(c, shortName, {}, QList<FormHeader>(std::begin(kMigrationHeaders), std::end(kMigrationHeaders)));
        // The rows of the four header tables, 1 + 1 + 4 + 5.
        c.window.PageLineCount = 11;
        return formHeaderText(c, shortName);
    }
    case 418: {
        const QString shortName = QStringLiteral("Wahlpflichtunt.");
        c.window.PageLineCount = 3;
        c.window.BodyRowFormat = str(kElectivesHeader.format);
        headerBlock(c, shortName, str(kElectivesHeader.rows));
        return formHeaderText(c, shortName);
    }
    default:
        // An empty text tells PageStart that the form has no part here, and the header chosen by
        // list code remains.
        return {};
    }
}

}  // namespace

// Hands out copies of the header tables the page start prints, in the same order, so both come
// from one source. Each table is 8000 wide in all, for example 1000 + 1000 + 3 * 2000, which keeps
// their edges in line.
QList<HeadingTable> MigrationHeadingTables()
{
    QList<HeadingTable> tables;
    for (const FormHeader& h : kMigrationHeaders)
        tables.append({str(h.format), str(h.rows)});
    return tables;
}

// No value means the code is no code table, and PageStart goes on to the other lists. A heading
// with a null layout is something else: a table with a title but no columns of its own, such as
// 28.
std::optional<CodeTableHeading> CodeTableHeadingOf(int listCode, const core::SchoolContext& school)
{
    for (const CodeTableRow& row : kCodeTables) {
        if (row.code != listCode)
            continue;
        CodeTableHeading heading{str(row.title), row.layout};
        // The class kind has a two-part key with its longer header at vocational colleges. The
        // leaving kind has three key columns there, one at adult education colleges and two at the
        // remaining schools.
        if (row.rule == LayoutRule::ClassKind)
            heading.layout = school.IsVocationalCollege ? &kK3 : &kK2;
        else if (row.rule == LayoutRule::LeavingKind)
            heading.layout = school.IsVocationalCollege ? &kK4 : school.IsAdultEducationCollege ? &kK2 : &kK5;
        return heading;
    }
    return std::nullopt;
}

TeacherHeading TeacherHeadingOf(bool waldorf, bool minuteModel, int extent)
{
    // Any extent other than 0 counts as basic data only, so an unexpected value still finds a
    // heading.
    const int wanted = extent == 0 ? 0 : 1;
    for (const TeacherHeader& h : kTeacherHeaders) {
        if (h.waldorf == waldorf && h.minutes == minuteModel && h.extent == wanted)
            return {str(h.format), str(h.rows)};
    }
    return {};
}

QString ErrorListTitleOf(int listCode)
{
    for (const ErrorListTitle& row : kErrorListTitles)
        if (row.code == listCode)
            return str(row.title);
    // PageStart takes the empty text as a sign that the code is no error list and tries the next
    // kind.
    return {};
}

void PageStart(PrintContext& c)
{
    platform::report::Document& d = c.doc;
    core::PrintRequest& request = c.app.print;
    PrintWindowState& w = c.window;
    // Page 0 counts as the first page too, in case the number has not yet been raised when the
    // page begins.
    const bool firstPage = d.CurrentPage() <= 1;

    // Form printouts write their own title on page 1.
    if (request.PrintListCode == 0 && firstPage) {
        // On this page nothing else is set, neither header nor footer nor type, so the form's
        // printout has to do that itself. The page is not added to PageCount either.
        w.PageHasRows = 0;
        w.PageLineCount = 0;
        return;
    }
    ++w.PageCount;

    QString header;
    const int list = request.PrintListCode;
    const std::optional<CodeTableHeading> codeTable = CodeTableHeadingOf(list, c.app.school);
    // Code tables and list 91 do not show the school in their header and leave the label
    // unchanged. For the rest it is renewed before the error-list header below is put together
    // from it.
    if (!codeTable && list != 91)
        w.ErrorListSchoolLabel = u"Schulnummer: " + c.app.school.CurrentSchoolNumber;
    if (codeTable) {
        header = u"Schlüsseltabelle " + codeTable->title + u"||" + (list == 13 ? u"vom " : u" ") + w.PrintDate;
        if (codeTable->layout) {
            // Stored in the print request, not just used here, since the first page's column
            // header is left to the printout. A table without a layout leaves the strings of the
            // request as they were.
            request.ListTableFormat = str(codeTable->layout->format);
            request.ListTableHeader = str(codeTable->layout->header);
        }
    } else if (list == 91) {
        // The key to the error kinds stands in the body of every page of this list, above the
        // column header, and takes five lines with its blank ones.
        d.FontBold(true);
        d.FontSize(10);
        d.Paragraph(QStringLiteral("H: Harter Fehler"));
        d.Paragraph(QStringLiteral("M: Muß-Fehler"));
        d.Paragraph(QStringLiteral("K: Hinweis"));
        d.Paragraph(QString());
        d.Paragraph(QString());
        d.FontBold(false);
        d.FontSize(8);
        header = u"Schlüsseltabelle Fehler|| " + w.PrintDate;
    } else if (const QString title = ErrorListTitleOf(list); !title.isEmpty()) {
        // The title's leading blanks part it from the school label. The list format is not set in
        // this branch, so the column header further down uses what the request already holds.
        header = w.ErrorListSchoolLabel + title + u"||vom " + w.PrintDate;
    } else if (list == 200) {
        header = u"Satzprüfung||vom " + w.PrintDate;
        request.ListTableFormat = str(kRecordCheckList.format);
        request.ListTableHeader = str(kRecordCheckList.header);
    } else if (list == 201) {
        header = u"Lehreridentnummern aus Vorgabedaten|" + c.app.school.CurrentSchoolNumber + u'|' + w.PrintDate;
        d.FontBold(true);
        // The first page begins before the document has the list separators.
        const QString separators = d.TableSeparators();
        d.TableSeparators(QStringLiteral("|~"));
        d.TableStyle(9);  // a heading, drawn as the column headers are
        // The two cells span the columns below them: 2500 + 2500 = 5000 for the name, and 4 * 800
        // + 2400 + 1000 = 6600 for the rest.
        d.AddTable(QStringLiteral("^5000|^6600~Lehrername|Identnummer~"));
        d.TableSeparators(separators);
        request.ListTableFormat = str(kTeacherIdentNumbers.format);
        request.ListTableHeader = str(kTeacherIdentNumbers.header);
    }

    // Once the form's table has ended, later pages no longer repeat its column header. Until then
    // the form's text takes the place of any header chosen by list code.
    if (!w.FormTableEnded && request.PrintFormCode > 0) {
        const QString formHeader = formPart(c);
        if (!formHeader.isEmpty()) {
            header = formHeader;
            d.PageHeader(header);
            d.FontBold(false);
            d.FontBold(true);
        }
    }

    // The form parts leave different sizes and styles behind, so all are set again here, and the
    // page header is set last with the final text.
    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.TableStyle(9);
    d.FontBold(true);
    d.PageHeader(header);
    // Page 1 gets its column header from the printout itself.
    if (list > 0 && request.PrintFormCode == 0 && !firstPage && !request.ListTableFormat.isEmpty())
        d.AddTable(request.ListTableFormat + request.ListTableHeader);
    // From here on the settings are for the body rows. They follow the column header, which needs
    // style 9 and bold type; blank forms then go to 9 pt bold.
    d.TableStyle(9);
    d.FontSize(8);
    d.FontBold(false);
    if (request.PrintBlankForm) {
        d.FontSize(9);
        d.FontBold(true);
    }
    // The teacher data keeps style 9 for its rows, except on a blank form; everything else goes on
    // in style 7.
    d.TableStyle(request.PrintFormCode == 403 && !request.PrintBlankForm ? 9 : 7);
    if (w.BlankLinesAfterHeader) {
        d.Paragraph(QString());
        d.Paragraph(QString());
    }
}

// Bold type, 12 pt and the alignment stay set after the message, so a caller that goes on printing
// has to choose its own again.
void PrintNoDataMessage(platform::report::Document& doc, const QString& message)
{
    doc.FontBold(true);
    doc.FontSize(12);
    doc.TextAlign(1);
    doc.Paragraph(QString());
    doc.Paragraph(QString());
    doc.Paragraph(message);
}

}  // namespace errors
