/*
 * Holds the main window's whole menu bar as one constant table and hands it out as a read-only
 * span. Small constexpr helpers turn each line of the table into a MenuNodeDef and fix the fields
 * that its sort of entry does not vary, so a line shows only what matters for it. Nesting is
 * carried by the order of the lines and their depth alone. The level rules in MenuLevels.cpp and
 * OnMainWindowActivate change visibility, enabled state, captions and check marks through
 * MenuModel, and they address the entries by the names given here.
 */
#include "shell/MainMenuTree.h"

namespace shell {

namespace {

// Opens a top-level menu at depth 0 and a submenu at any greater depth; the lines that follow with
// a greater depth are its contents. The helper offers neither a shortcut nor a switch mark. Every
// Menu line in the table leaves hidden at its default of false: which menus a level shows is
// decided by the rules, as with the four menus captioned Datei.
constexpr MenuNodeDef Menu(int depth, const char16_t* name, const char16_t* caption, bool hidden = false)
{
    // The fields are filled by position, and the two at the end are both bool: first hidden, then
    // the switch mark. Swapping them would still compile and turn a hidden entry into a visible
    // switch.
    return {depth, MenuNodeKind::Menu, name, caption, "", hidden, false};
}

// Builds an entry that stands for a command. The shortcut is plain text such as Ctrl+E and stays
// empty where there is none. It comes before hidden in the parameters, so a hidden item has to
// pass a shortcut too; Hidden does that. Each shortcut occurs once in the table: of the two
// Bearbeiten menus only the one for general schools has Ctrl+A on marking all records.
constexpr MenuNodeDef Item(int depth, const char16_t* name, const char16_t* caption, const char* shortcut = "",
                           bool hidden = false)
{
    // The last false keeps the entry an ordinary command; Switch builds the same kind with true in
    // that place.
    return {depth, MenuNodeKind::Command, name, caption, shortcut, hidden, false};
}

// Builds a command that is marked hidden. It still takes its place in the table, so its position
// among its neighbours is fixed while it is out of sight. The lists in MenuLevels.cpp name none of
// the entries built here, so a change of level does not show one through them.
constexpr MenuNodeDef Hidden(int depth, const char16_t* name, const char16_t* caption)
{
    // The empty shortcut only fills the place before hidden; the true is what sets this apart from
    // a plain Item call.
    return Item(depth, name, caption, "", true);
}

// Builds an on/off option entry. Its kind is still Command; the last flag alone marks it as a
// switch. The check state is not part of the table: OnMainWindowActivate sets it from the options
// for mnuOptDatenSichern, mnuOptFarbe and mnuOptUnterrichtInMin, the three entries built here. A
// further switch needs its own line there, or it would not follow its option when the window is
// activated.
constexpr MenuNodeDef Switch(int depth, const char16_t* name, const char16_t* caption)
{
    // Shortcut and hidden are fixed here, so a switch that is to have either needs a further
    // parameter.
    return {depth, MenuNodeKind::Command, name, caption, "", false, true};
}

// Builds a dividing line. It is named so that a rule can switch it together with the items it sets
// apart, as mnuStr521 goes with mnuHilfeUpdate and mnustr50 with mnuHilfeSchluesselDruck. A
// separator in front of hidden items is hidden too: if mnuStrSTNR were visible, it would stand
// directly above mnuStrKommentar with nothing between them.
constexpr MenuNodeDef Sep(int depth, const char16_t* name, bool hidden = false)
{
    // The caption is empty because a line has no text, so the name is the only thing that tells
    // one separator from another.
    return {depth, MenuNodeKind::Separator, name, u"", "", hidden, false};
}

// The menu bar in reading order: an entry belongs to the nearest line above it whose depth is one
// less. For example, mnuHauptAbi at depth 4 lies in mnuHauptWeitere (3), mnuDruckenBelege (2),
// mnoDrucken (1) and mnoDateiGD (0); the next line at depth 3, mnuHauptSchulträger, ends that
// submenu. A Menu line must therefore move together with its deeper lines, or they fall to the
// menu above. Captions repeat, as the two Extern.dat items show, so code must go by name, and a
// renamed entry must be renamed in the rules as well.
constexpr MenuNodeDef kTree[] = {
    // The start level's Datei menu.
    Menu(0, u"mnoDateiSD", u"Datei"),
    Item(1, u"mnuDateiSDProgrammBeenden", u"Programm beenden", "Ctrl+E"),

    // The school-data level's Datei menu.
    Menu(0, u"mnoDateiAD", u"Datei"),
    Item(1, u"mnuDateiADSchließen", u"Schließen"),

    // The survey level's Datei menu.
    Menu(0, u"mnoDateiGD", u"Datei"),
    Menu(1, u"mnuDateiGDImport", u"Import"),
    Item(2, u"mnuDateiGDImportVorgabe", u"Vorgabedaten"),
    Menu(2, u"mnuDateiGDImportLehrer", u"Lehrerdaten"),
    Item(3, u"mnuDateiGDImportLehrertxt", u"lehrer.txt"),
    Menu(2, u"mnuDateiGDImportSchüler", u"Schülerdaten"),
    Item(3, u"mnuDateiGDImportSchülerSIM", u"SIM.TXT"),
    Menu(2, u"mnuDateiGDImportUVD", u"Unterrichtsdaten"),
    Item(3, u"mnuDateiGDImportUVDtxt", u"UVD.txt"),
    Item(2, u"mnuDateiGDImportAbteilung", u"Abteilungsdaten"),
    Menu(1, u"mnuDateiGDExport", u"Export"),
    Item(2, u"mnuDateiGDExportAbteilung", u"Abteilungsdaten"),
    Item(2, u"mnuDateiGDExportPRQ", u"Daten für Orvando"),
    Item(2, u"mnuDateiGDExportSchulträger", u"Daten für Schulträger"),
    Menu(1, u"mnoDrucken", u"Drucken"),
    Menu(2, u"mnuDruckenBelege", u"Belege"),
    Item(3, u"mnuHauptAlle", u"Alle Belege (inkl. Weitere Belege)"),
    Item(3, u"mnuHauptAdressen", u"Adressen/Standorte"),
    Item(3, u"mnuHauptSCD011", u"SCD011"),
    Item(3, u"mnuHauptSCD012", u"SCD012 - Abgänge"),
    Item(3, u"mnuHauptLID123", u"LID123 - Lehrerdaten"),
    Item(3, u"mnuHauptUVD223", u"UVD223 - Unterrichtsverteilung"),
    Item(3, u"mnuHauptKLD323", u"KLD323 - Klassendaten"),
    Menu(3, u"mnuHauptWeitere", u"Weitere Belege"),
    Item(4, u"mnuHauptAbi", u"Abiturprüfungsergebnisse"),
    Item(4, u"mnuHauptint", u"Internatsplätze"),
    Item(4, u"mnuhauptzuw", u"Zuwanderungsgeschichte"),
    Item(4, u"mnuHauptFördergruppen", u"Deutschfördergruppen"),
    Item(4, u"mnuHauptWahlpflicht", u"Wahlpflichtkurse der Klasse 9"),
    Menu(3, u"mnuHauptSchulträger", u"Belege für Schulträger"),
    Item(4, u"mnuHauptSCD011STBelege", u"SCD011 (Schulträger)"),
    Item(4, u"mnuHauptSCD012STBelege", u"SCD012 (Schulträger)"),
    Item(4, u"mnuHauptUVD223STBelege", u"UVD223 (Schulträger)"),
    Item(4, u"mnuHauptKLD323STBelege", u"KLD323 (Schulträger)"),
    Item(3, u"mnuKommentare", u"Kommentare/Kontaktperson"),
    Menu(2, u"mnuDruckenLeerBelege", u"Leerbelege"),
    Item(3, u"mnuHauptAdressenLeer", u"Adressen/Standorte"),
    Item(3, u"mnuHauptSCD011Leer", u"SCD011"),
    Item(3, u"mnuHauptSCD012Leer", u"SCD012 - Abgänge"),
    Item(3, u"mnuHauptLID123Leer", u"LID123 - Lehrerdaten"),
    Item(3, u"mnuHauptUVD223Leer", u"UVD223 - Unterrichtsverteilung"),
    Item(3, u"mnuHauptKLD323Leer", u"KLD323 - Klassendaten"),
    Menu(3, u"mnuHauptWeitereLeer", u"Weitere Belege"),
    Item(4, u"mnuHauptAbiLeer", u"Abiturprüfungsergebnisse"),
    Item(4, u"mnuHauptintleer", u"Internatsplätze"),
    Item(4, u"mnuhauptzuwleer", u"Zuwanderungsgeschichte"),
    Item(4, u"mnuHauptFördergruppenLeer", u"Deutschfördergruppen"),
    Item(4, u"mnuHauptWahlpflichtLeer", u"Wahlpflichtkurse der Klasse 9"),
    Sep(2, u"mnustr50"),
    Menu(2, u"mnuHilfeSchluesselDruck", u"Schlüsseltabellen drucken"),
    Menu(3, u"mnuallgemein", u"Allgemeines"),
    Item(4, u"mnufachkl", u"Fachklassen"),
    Item(4, u"mnuförderschw", u"Förderschwerpunkt 1"),
    Item(4, u"mnuförderschw2", u"Förderschwerpunkt 2"),
    Item(4, u"mnureligion", u"Religionen"),
    Item(4, u"mnuschulgl", u"Schulgliederung"),
    Item(4, u"mnustaatsang", u"Staatsangehörigkeit"),
    Menu(3, u"mnuAdressen", u"Adressen"),
    Item(4, u"mnuArtderAdresse", u"Art der Adresse"),
    Menu(3, u"mnulid", u"LID123"),
    Item(4, u"mnubeschäftigung", u"Beschäftigungsart"),
    Item(4, u"mnubildungst", u"Bildungsstufen"),
    Item(4, u"mnueinsatzstat", u"Einsatzstatus"),
    Item(4, u"mnuermäßigung", u"Nichtunterrichtl. Tätigkeiten"),
    Item(4, u"mnufachr", u"Fachrichtung"),
    Item(4, u"mnulehramt", u"Lehramt"),
    Item(4, u"mnulehrbefähigung", u"Aus-/Fortbildungsfach"),
    Item(4, u"mnuqualifikation", u"Qualifikation"),
    Item(4, u"mnurechtsverh", u"Rechtsverhältnis"),
    Item(4, u"mnuzuvzuw", u"Mehr-/Minderleistung"),
    Menu(3, u"mnukld323", u"KLD323"),
    Item(4, u"mnuherkunftart", u"Herkunftsart"),
    Item(4, u"mnuherkunftsf", u"Herkunftsschulform"),
    Item(4, u"mnugschulempf", u"Grundschulempfehlung"),
    Item(4, u"mnuklassenart", u"Klassenart"),
    Item(4, u"mnuorg", u"Organisationsform"),
    Item(4, u"mnureformpäd", u"Reformpädagogik"),
    Item(4, u"mnuzuljahrg", u"Zulässige Jahrgänge"),
    Menu(3, u"mnuuvd223", u"UVD223"),
    Item(4, u"mnuartgr", u"Art der Gruppe"),
    Item(4, u"mnubiling", u"Bilingual"),
    Item(4, u"mnufächertab", u"Fächertabelle"),
    Menu(3, u"mnuwpu", u"Wahlpflichtkurse der Klasse 9"),
    Item(4, u"mnufach1", u"Fach 1"),
    Item(4, u"mnufach2", u"Fach 2"),
    Menu(3, u"mnuscd012", u"SCD012"),
    Item(4, u"mnuabgang", u"Abgangsart"),
    Menu(3, u"mnuabifachkombi", u"Abiturfachkombinationen"),
    Item(4, u"mnuabifach", u"Abiturfächer"),
    Menu(3, u"mnuprüf", u"Prüfung"),
    Item(4, u"mnufehlerbeschreibung", u"Fehlerbeschreibung"),
    Item(1, u"mnuDateiGDDatenlöschen", u"Daten löschen"),
    Menu(1, u"mnuDateiGDSicherung", u"Sicherung"),
    Item(2, u"mnuDBSichernNeu", u"Datenbank sichern"),
    Item(2, u"mnuDBEinlesenNeu", u"gesicherte Daten aus Datenbank einlesen"),
    Item(1, u"mnuDateiGDSchließen", u"Schließen"),

    // The survey-window level's Datei menu.
    Menu(0, u"mnoDateiB", u"Datei"),
    Menu(1, u"mnuDateiBImport", u"Import"),
    Item(2, u"mnuDateiBImportLehrer", u"lehrer.txt"),
    Item(2, u"mnuDateiBImportSim", u"SIM.TXT"),
    Item(2, u"mnuDateiBImportUVD", u"UVD.txt"),
    Sep(2, u"mnuStr15"),
    Item(2, u"mnuDateiBImportExternkurz", u"Extern.dat"),
    Item(2, u"mnuDateiBImportExternlang", u"Extern.dat"),
    Sep(2, u"mnuStr16"),
    Item(2, u"mnuDateiBImportAbi", u"Abi.txt"),
    Sep(2, u"mnuStr17"),
    Item(2, u"mnuDateiBImportIntern", u"Interne Importtabelle"),
    Sep(2, u"mnuStr18"),
    Item(2, u"mnuDateiBImportVorgabe", u"Vorgabedaten"),
    Sep(2, u"mnuStr19"),
    Item(2, u"mnuDateiBImportAbteilung", u"Abteilungsdaten"),
    Sep(1, u"sepDateiBImport"),
    Menu(1, u"mnoDruckenBeleg", u"Drucken"),
    Item(2, u"mnuHauptBelegDrucken", u"Beleg drucken", "Ctrl+D"),
    Sep(1, u"sepDateiBSchliessen"),
    Item(1, u"mnuDateiBSchließen", u"Schließen"),

    // "Anwendung starten", captioned "Erhebung" at the school-data level.
    Menu(0, u"mnoErhebung", u"Anwendung starten"),
    Item(1, u"mnuKVQPC", u"Erhebung Ferlunko (KVQPC)", "Ctrl+P"),
    Item(1, u"mnuErhHaupterhebung", u"Haupterhebung 2023", "Ctrl+H"),
    Item(1, u"telvan", u"Wiltrava Auswertungen", "Ctrl+U"),

    Menu(0, u"mnoFachabteilung", u"Fachabteilung"),
    Item(1, u"mnuÜbersichtPL", u"Gesamtfehleranzeige"),
    Item(1, u"mnuInitialisierung", u"Programm-Initialisierung"),
    Item(1, u"mnuLieferdatei", u"Lieferdatei einlesen"),

    Menu(0, u"mnoBelege", u"Belege"),
    Item(1, u"mnuBelegAdressen", u"Adressen/Standorte"),
    Item(1, u"mnuBelegLID", u"LID123 - Lehrerdaten"),
    Item(1, u"mnuBelegKLD", u"KLD323 - Klassendaten"),
    Item(1, u"mnuBelegUVD", u"UVD223 - Unterrichtsverteilung"),
    Item(1, u"mnuBelegSCD012", u"SCD012 - Abgänge"),
    Menu(1, u"mnuBelegSCD011", u"SCD011"),
    Item(2, u"mnuBelegSCD011Religion", u"Religionszugehörigkeiten"),
    Item(2, u"mnuBelegSCD011Zurückstellungen", u"Zurückstellungen"),
    Menu(1, u"mnuBelegWeitereBelege", u"Weitere Belege"),
    Item(2, u"mnuBelegWeitereAbi", u"Abiturprüfungsergebnisse"),
    Item(2, u"mnuBelegWeitereMigration", u"Zuwanderungsgeschichte"),
    Item(2, u"mnuBelegWeitereInternat", u"Internatsplätze"),
    Item(2, u"mnuBelegWeitereSonderKLD", u"Wohnorte"),
    Item(2, u"mnuBelegWeitereAlter", u"Altersstrukur"),
    Item(2, u"mnuBelegWeitereAusbildungsort", u"Ausbildungsort/Ausbild. der Berufsschüler"),
    Item(2, u"mnuBelegWeitereFördergruppe", u"Deutschfördergruppen"),
    Item(2, u"mnuBelegWeitereWahlpflicht", u"Wahlpflichtkurse der Klasse 9"),
    Item(1, u"mnuBelegKommentar", u"Kommentarfenster/Kontaktperson"),

    Menu(0, u"mnoExtras", u"Extras"),
    Item(1, u"mnuExtrasDBReorg", u"KVQPC-Datenbanken reorganisieren"),
    Item(1, u"mnuPDFDateiEntschluessel", u"dienstliche Dokumente bzw. Dateien entschlüsseln"),
    Menu(1, u"mnuExtrasSchlüssel", u"Schlüsselverwaltung"),
    Item(2, u"mnuExtrasSchlüsselErz", u"Erzeugen"),
    Item(2, u"mnuExtrasSchlüsselsicher", u"Schlüssel speichern"),
    Item(2, u"mnuExtrasSchlüsseEinlesen", u"gespeicherte Schlüssel einlesen"),
    Item(2, u"mnuExtrasExpSchl", u"Schlüssel zum Orvando exportieren"),
    Item(2, u"mnuExtrasSchlüsselInfo", u"Informationen"),

    Menu(0, u"mnoOptionen", u"Optionen"),
    Item(1, u"mnuOptVerzeichnisse", u"Verzeichnisse", "Ctrl+V"),
    Switch(1, u"mnuOptDatenSichern", u"Daten bei Programmstart sichern"),
    Switch(1, u"mnuOptUnterrichtInMin", u"Unterrichtseinheiten in Minuten"),
    Switch(1, u"mnuOptFarbe", u"Farbeinstellung (Rotschwäche)"),

    // Bearbeiten of general schools.
    Menu(0, u"mnoBearbeiten", u"Bearbeiten"),
    Item(1, u"mnuDatensätze", u"Alle Datensätze markieren", "Ctrl+A"),
    Sep(1, u"mnuStrGy8GY9"),
    Item(1, u"mnuGY8füllen", u"Bildungsgang mit G8 füllen"),
    Item(1, u"mnuGY9füllen", u"Bildungsgang mit G9 füllen"),
    Sep(1, u"mnuStrSTNR", true),
    Hidden(1, u"mnuSTNReinfügen", u"Adressmerkmal vergeben (gesamte KLD)"),
    Hidden(1, u"mnuSTNReinfügen2", u"Adressmerkmal vergeben (markierte Klassen)"),
    Sep(1, u"mnuStrKommentar"),
    Item(1, u"mnuJGKlasse", u"Klasse umbenennen"),
    Sep(1, u"mnuJGKlasseStr"),
    Item(1, u"mnuKommentar", u"Kommentarfenster/Kontaktperson"),

    // Bearbeiten of vocational colleges.
    Menu(0, u"mnoBearbeitenBK", u"Bearbeiten"),
    Item(1, u"nmuDatensätze2", u"Alle Datensätze markieren"),
    Sep(1, u"mnuStrSTNRBK", true),
    Hidden(1, u"mnuSTNReinfügenBK", u"Adressmerkmal vergeben (gesamte KLD)"),
    Hidden(1, u"mnuSTNReinfügenBK2", u"Adressmerkmal vergeben (markierte Klassen)"),
    Sep(1, u"mnuStr31"),
    Item(1, u"mnuKommentarBK", u"Kommentarfenster/Kontaktperson"),

    Menu(0, u"mnoPruefen", u"Prüfen"),
    Item(1, u"mnuPruefungGesamt", u"Gesamtprüfung", "Ctrl+G"),
    Item(1, u"mnuPruefungSatz", u"Satz prüfen", "Ctrl+S"),
    Sep(1, u"mnustr5"),
    Item(1, u"mnuPruefungBeleg", u"Beleg prüfen", "Ctrl+B"),
    Sep(1, u"sepPruefenAbgleich"),
    Item(1, u"mnuAbglKLD", u"Abgleich KLD -> UVD"),
    Item(1, u"mnuAbglUVD", u"Abgleich UVD -> KLD"),
    Sep(1, u"mnuStr20"),
    Menu(1, u"mnuPruefungBericht", u"Prüfbericht (Harte-Fehler, Muss-Fehler und Hinweise)"),
    Item(2, u"mnuPruefungBerichtmit", u"mit Fehlerbeschreibung"),
    Item(2, u"mnuPruefungBerichtohne", u"ohne Fehlerbeschreibung"),
    Sep(1, u"mnuStr7"),
    Item(1, u"mnuPruefungFehleraktuell", u"Fehler des aktuellen Satzes"),
    Sep(1, u"mnustr55", true),
    Hidden(1, u"mnuStichtag", u"Stichtag"),

    Menu(0, u"mnoSummen", u"Summen"),
    Item(1, u"mnuSchüler", u"Schülersummen"),
    Item(1, u"mnoKlassen", u"Klassensummen"),
    Sep(1, u"mnuStr21"),
    Item(1, u"mnoFächerStd", u"Stundensumme Fächer"),
    Item(1, u"mnoLehrerStd", u"Stundensumme Lehrer"),
    Item(1, u"mnoKlassenStd", u"Stundensumme Klasssen"),

    Menu(0, u"mnoFolgezeilen", u"Folgezeilen"),
    Item(1, u"mnoFolge", u"Schüler-Folgezeile"),
    Item(1, u"mnoTeam", u"Team-Teaching-Folgezeile"),

    Menu(0, u"mnoHilfe", u"Hilfe"),
    Item(1, u"mnuHilfeInhalt", u"Inhalt..."),
    Item(1, u"mnuHilfeSuchen", u"Suchen in Hilfe"),
    Item(1, u"mnuHilfeEintragunsghilfen", u"Eintragungshilfen/Schlüsseltabellen"),
    Sep(1, u"mnuStr521"),
    Item(1, u"mnuHilfeUpdate", u"Update ausführen"),
    Sep(1, u"mnuStr52"),
    Item(1, u"mnuHilfeSchulverzeichnis", u"Schulverzeichnis", "Ctrl+Z"),
    Sep(1, u"sepHilfeBeratung"),
    Item(1, u"mnuDateiGDExportBeratung", u"Beratungspaket für Orvando"),
    Sep(1, u"mnuStrichBeratung"),
    Hidden(1, u"mnuSortGrundschulen", u"Häufig verwendete Herkunftsschulnummern festlegen"),
    Hidden(1, u"mnuHSNRSelektieren", u"Herkunftsschulen selektieren"),
    Sep(1, u"mnuStr51", true),
    Hidden(1, u"mnuSortGemeinden", u"Häufig verwendete Wohnorte festlegen"),
    Hidden(1, u"mnuOrtSelektieren", u"Wohnort selektieren"),
    Sep(1, u"mnuStr51a", true),
    Item(1, u"mnuHilfeInfo", u"Info...", "Ctrl+I"),
};

}  // namespace

// Gives a view of the table, not a copy. The array has static storage, so the span and its entries
// stay valid for the whole run and a caller may keep them. The elements are const: changes at run
// time go through MenuModel and leave this table as it is.
std::span<const MenuNodeDef> MainMenuTree()
{
    // The span takes its length from the array type, so adding or removing a line in kTree needs
    // no count changed elsewhere.
    return kTree;
}

}  // namespace shell
