/*
 * Describes the residence, age structure and training-place windows as data and builds their
 * queries, column tables and filter settings from it. A caller first gets a SheetWindowParameters
 * value for the school and then passes it to the builders, whose branches depend on its kind and
 * vocational members. The residence parameters are the base that the other two kinds copy and
 * overwrite. Statements are put together from fixed table and column names, while school numbers
 * and class ids travel beside them as bound values. Further functions sum the sheet rows of a
 * class, check typed cells and supply the messages.
 */
#include "surveys/sheets/SheetWindowRules.h"

#include "core/App.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Recordset.h"
#include "core/SpecialSchools.h"

namespace surveys::sheets {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

namespace {

// Sorting by the length of K81P before its text puts "b" before "aa" and "9" before "10". The
// leading blank is needed because the text is appended directly after a placeholder.
const QString kGeneralLoadOrder = QStringLiteral(" order by K81SORT, K81JG, len(K81P), K81P, K81TK");
// The trailing blank separates this condition from kVocationalOrder, which starts without one. The
// condition begins with AND, so it can only follow an existing Where clause.
const QString kVocationalCondition = QStringLiteral("AND Not K81SGL = 'Z01' ");
const QString kVocationalOrder = QStringLiteral("Order by K81XYKL, K81TK");

// Each caption entry is one header line, and empty entries hold a line open: {"TKM", "", "",
// "413"} keeps the number on the fourth line, level with its neighbours. Field names are read as
// Latin-1 and captions as UTF-8, so umlauts belong in captions only.
ColumnDef col(const char* field, std::initializer_list<const char*> caption, int twips)
{
    ColumnDef c;
    c.field = QString::fromLatin1(field);
    for (const char* line : caption)
        c.caption.append(QString::fromUtf8(line));
    c.twips = twips;
    c.greyReadOnly = false;
    return c;
}

}  // namespace

// The age and training-place builders start from this result, so a value changed or added here
// reaches those windows too unless they overwrite it.
SheetWindowParameters ResidenceWindowParameters(const core::SchoolContext& school)
{
    SheetWindowParameters p;
    p.vocational = school.IsVocationalCollege;
    p.formName = p.vocational ? QStringLiteral("frmKLD323BK_Sond") : QStringLiteral("frmKLD323_Sond");
    const bool adult = school.IsAdultEducationCollege;
    p.caption = adult ? QStringLiteral("KLD323 - Wohnorte der Studierenden")
                      : QStringLiteral("KLD323 - Wohnorte der Schüler/-innen");
    p.helpContext = p.vocational ? 323100000 : 323043195;
    p.beleg = 16;
    p.checkedFlag = 9;
    p.wholeFormId = QStringLiteral("SOND-Gesamtfehler");
    p.hColumn = QStringLiteral("HFehlerS");
    p.mColumn = QStringLiteral("MFehlerS");
    p.kColumn = QStringLiteral("HinweisS");
    p.dateColumn = QStringLiteral("geprüftS");
    p.sheetTable = QStringLiteral("Satz94");
    p.classKeyColumn = QStringLiteral("X94Satz81ID");
    p.pupilColumn = QStringLiteral("X94S");
    p.footerLabelColumn = QStringLiteral("X94PLZ");
    p.sheetOrder = QStringLiteral("order by X94WO");
    // SheetRowsQuery pastes this list straight after Select. The two variants differ in how a row
    // names its class: X94XYKL and X94TK for a vocational college, the joined X94KLAKX otherwise.
    // NewResidenceRowValues fills the same fields, so change both together.
    p.sheetColumns = p.vocational
                         ? QStringLiteral("X94Satz81ID, zSNR, X94XYKL, X94TK, X94GMKZ, X94PLZ, X94WO, X94S, X94KoHo, X94KoRe")
                         : QStringLiteral("X94Satz81ID, zSNR, X94KLAKX, X94GMKZ, X94PLZ, X94WO, X94S, X94KoHo, X94KoRe");
    p.sheetCaption = adult ? QStringLiteral("Wohnorte aller Studierenden") : QStringLiteral("Wohnorte aller Schüler/-innen");
    p.exitTip = QStringLiteral("Wohnorte schließen");
    p.copyTip = QStringLiteral("Wohnortedatensatz kopieren");
    p.menuItems = {QStringLiteral("mnuSortGemeinden"), QStringLiteral("mnuOrtSelektieren"), QStringLiteral("mnuStr51a")};
    p.totalsButtonCaption = adult ? QStringLiteral("Studierende") : QStringLiteral("Schülersummen");
    // Read only by the non-vocational branches of ClassListFilterParameters. Unlike
    // kGeneralLoadOrder it uses neither K81SORT nor the length of K81P, so a filtered residence
    // list can come in another sequence than the loaded one.
    p.filterOrder = QStringLiteral("  order by K81JG, K81P, K81TK");
    return p;
}

SheetWindowParameters AgeStructureWindowParameters(const core::SchoolContext& school)
{
    // What is not assigned below, such as vocational and totalsButtonCaption, keeps its residence
    // value.
    SheetWindowParameters p = ResidenceWindowParameters(school);
    p.kind = SheetKind::AgeStructure;
    const bool adult = school.IsAdultEducationCollege;
    p.formName = p.vocational ? QStringLiteral("frmKLD323BK_Alter") : QStringLiteral("frmKLD323_Alter");
    p.caption = adult ? QStringLiteral("KLD323 - Altersstruktur der Studierenden")
                      : QStringLiteral("KLD323 - Altersstruktur der Schüler/-innen");
    p.helpContext = p.vocational ? 323100000 : 323043196;
    p.beleg = 20;
    p.checkedFlag = 10;
    p.wholeFormId = p.vocational ? QStringLiteral("ALTER-Gesamtfehler") : QStringLiteral("Alter-Gesamtfehler");
    p.hColumn = QStringLiteral("HFehlerS2");
    p.mColumn = QStringLiteral("MFehlerS2");
    p.kColumn = QStringLiteral("HinweisS2");
    p.dateColumn = QStringLiteral("geprüftS2");
    p.sheetTable = QStringLiteral("Satz95");
    p.classKeyColumn = QStringLiteral("X95Satz81ID");
    p.pupilColumn = QStringLiteral("X95S");
    p.footerLabelColumn = QStringLiteral("X95JAHR");
    // Outside vocational colleges the rows of one year are also ordered by nationality.
    p.sheetOrder = p.vocational ? QStringLiteral("order by X95JAHR") : QStringLiteral("order by X95JAHR, X95NAT");
    p.sheetColumns = p.vocational ? QStringLiteral("X95Satz81ID, zSNR, X95XYKL, X95TK, X95JAHR, X95NAT, X95AS, X95S, X95SW")
                                  : QStringLiteral("X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95NAT, X95AS, X95S, X95SW");
    p.sheetCaption = adult ? QStringLiteral("Altersstruktur aller Studierenden")
                           : QStringLiteral("Altersstruktur aller Schüler/-innen");
    p.exitTip = QStringLiteral("Altersstruktur schließen");
    p.copyTip = QStringLiteral("Altersstrukturdatensatz kopieren");
    // The inherited menu entries belong to the residence window and would otherwise appear here
    // too.
    p.menuItems.clear();
    // Names the same sort columns as kGeneralLoadOrder, so filtering the age window's class list
    // keeps the sequence in which it was loaded.
    p.filterOrder = QStringLiteral("  order by K81SORT, K81JG, len(K81P), K81P, K81TK");
    return p;
}

SheetWindowParameters TrainingPlaceWindowParameters(const core::SchoolContext& school)
{
    SheetWindowParameters p = ResidenceWindowParameters(school);
    p.kind = SheetKind::TrainingPlace;
    // Set whatever the school's own type is, so the builders below take their vocational branches
    // for this window. The base has already chosen formName, helpContext and sheetColumns by the
    // school's type, which is why these three must be assigned again here.
    p.vocational = true;
    p.formName = QStringLiteral("frmKLD323BK_AUSB");
    p.caption = QStringLiteral("KLD323 - Ausbildungsort der Berufsschüler/-innen");
    p.helpContext = 323018102;
    p.beleg = 15;
    p.checkedFlag = 15;
    p.wholeFormId = QStringLiteral("AUSB-Gesamtfehler");
    p.hColumn = QStringLiteral("HFehlerS3");
    p.mColumn = QStringLiteral("MFehlerS3");
    p.kColumn = QStringLiteral("HinweisS3");
    p.dateColumn = QStringLiteral("geprüftS3");
    p.sheetTable = QStringLiteral("Satz96");
    p.classKeyColumn = QStringLiteral("X96Satz81ID");
    p.pupilColumn = QStringLiteral("X96S");
    p.footerLabelColumn = QStringLiteral("X96AO");
    p.sheetOrder = QStringLiteral("ORDER BY X96AO");
    p.sheetColumns = QStringLiteral("X96Satz81ID, zSNR, X96XYKL, X96TK, X96GMKZ, X96AO, X96S");
    p.sheetCaption = QStringLiteral("Ausb.-Ort d. BS-Schüler/-innen");
    p.exitTip = QStringLiteral("Ausbildungsorte schließen");
    p.copyTip = QStringLiteral("Satz kopieren");
    p.menuItems.clear();
    p.totalsButtonCaption = QStringLiteral("Schülersummen");
    return p;
}

// Returns the statement only up to the table name, without a condition or a trailing blank, so
// whatever a caller appends has to start with a blank. Loading and filtering both build on it and
// therefore deliver the same columns.
QString ClassListSelect(const SheetWindowParameters& p)
{
    // The training-place test has to come before the vocational one, because that window is
    // vocational as well. Its findings columns are written out here and must stay equal to
    // hColumn, mColumn, kColumn and dateColumn in TrainingPlaceWindowParameters, which the filter
    // settings use. The same holds for the age selects below.
    if (p.kind == SheetKind::TrainingPlace)
        return QStringLiteral("Select K81SatzID, zSNR, K81ADKZ, K81KLAK, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, "
                              "K81FSP, K81FSP2, K81SBH, K81LEHK, K81S, K81VERHJ, HFehlerS3, MFehlerS3, HinweisS3, "
                              "geprüftS3, geaendert From Satz81");
    if (p.kind == SheetKind::AgeStructure) {
        if (p.vocational)
            return QStringLiteral("Select K81SatzID, zSNR, K81ADKZ, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, K81FSP, "
                                  "K81FSP2, K81SBH, K81S, K81SW, K81AS, K81ASW, K81AL, K81ALW, K81VERHJ, HFehlerS2, "
                                  "MFehlerS2, HinweisS2, geprüftS2, geaendert From Satz81");
        return QStringLiteral("Select  K81SatzID, zSNR, K81ADKZ, K81KLAK, K81JG, K81P, K81TK, K81MK, K81SGL, K81FK, "
                              "K81KART, K81KK, K81OF, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG, K81S, K81SW, K81AS, "
                              "K81ASW, K81AL, K81ALW, HFehlerS2, MFehlerS2, HinweisS2, geaendert, geprüftS2 From Satz81");
    }
    // Only the residence window gets this far, and it takes the names of its findings columns from
    // the parameters.
    if (p.vocational)
        return u"Select K81SatzID, zSNR, K81ADKZ, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, K81FSP, K81FSP2, "
               u"K81SBH, K81S, K81VERHJ, "
               + p.hColumn + u", " + p.mColumn + u", " + p.kColumn + u", " + p.dateColumn + u", geaendert From Satz81";
    return u"Select  K81SatzID, zSNR, K81ADKZ, K81KLAK, K81JG, K81P, K81TK, K81MK, K81SGL, K81FK, K81KART, K81KK, "
           u"K81OF, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG, K81S, "
           + p.hColumn + u", " + p.mColumn + u", " + p.kColumn + u", geaendert, " + p.dateColumn + u" From Satz81";
}

SheetQuery ClassListQuery(const SheetWindowParameters& p, const QString& schoolNumber)
{
    // The pieces join to "... From Satz81 Where zSNR = ? AND Not K81SGL = 'Z01' Order by K81XYKL,
    // K81TK", so classes with the key Z01 stay out of the vocational lists.
    if (p.vocational)
        return {ClassListSelect(p) + u" Where zSNR = ? " + kVocationalCondition + kVocationalOrder, {schoolNumber}};
    return {ClassListSelect(p) + u" WHERE zSNR = ?" + kGeneralLoadOrder, {schoolNumber}};
}

// Builds the columns in three steps: the basic set for the school type, then additions and new
// captions for the window kind, then visibility and number style. Later steps find columns by
// field name or by distance from the end, so the order of the steps and of the columns matters.
ColumnTable ClassListColumns(const SheetWindowParameters& p, const core::SchoolContext& school)
{
    ColumnTable t;
    t.errorColumn = true;
    t.extraTwips = p.vocational ? 480 : 400;
    if (p.vocational) {
        t.columns = {
            col("K81ADKZ", {"Adress-", "merk-", "mal"}, 800),
            col("K81XYKL", {"Kurz-", "bezeich.", "", "410"}, 1200),
            col("K81TK", {"TKM", "", "", "413"}, 450),
            col("K81SGL", {"Schul-", "gliede-", "rung", "420"}, 800),
            col("K81FK", {"Fach-", "klasse", "", "430"}, 1000),
            col("K81OF", {"Orga-", "nisat.-", "form", "435"}, 800),
            col("K81JGT", {"Jahr-", "gang", "", "440"}, 800),
            col("K81FSP", {"Förd.-", "schw.-", "pkt.1", "441A"}, 800),
            col("K81FSP2", {"Förd.-", "schw.-", "pkt.2", "441B"}, 800),
            col("K81SBH", {"Intensiv-", "päd. Förd.", "SBH", "442"}, 960),
            col("K81S", {"Schül.", "Zus.", "", "510"}, 800),
            col("K81VERHJ", {"Verk.", "halbj.", "", "880"}, 950),
        };
        if (p.kind == SheetKind::AgeStructure) {
            // Each insert goes in front of the last column, so the three end up in the order
            // written here: K81S, K81SW, K81AL, K81ALW, K81VERHJ. K81VERHJ has to stay last,
            // because the hiding step after these branches addresses it by position.
            t.columns.insert(t.columns.size() - 1, col("K81SW", {"Schül.", "weibl.", "", "510W"}, 800));
            t.columns.insert(t.columns.size() - 1, col("K81AL", {"Aus-", "länd.", "zus.", "870"}, 600));
            t.columns.insert(t.columns.size() - 1, col("K81ALW", {"Aus-", "länd.", "weibl.", "870W"}, 600));
        }
        if (p.kind == SheetKind::TrainingPlace) {
            for (ColumnDef& c : t.columns) {
                if (c.field == u"K81FSP")
                    c.caption[2] = QStringLiteral("pkt.");
                else if (c.field == u"K81SBH") {
                    c.caption = {QStringLiteral("Schwerst-"), QStringLiteral("behin-"), QStringLiteral("derung"),
                                 QStringLiteral("442")};
                    c.twips = 950;
                }
            }
            // Two places from the end is the position of K81S: with twelve columns the insert
            // index is 10, which puts the teacher between K81SBH and K81S.
            t.columns.insert(t.columns.size() - 2, col("K81LEHK", {"Lehrer-", "kurzb.", "", "450"}, 900));
        }
        // The last column is K81VERHJ for each window kind, since the inserts above go in front of
        // it. It is shown only when the school form is BK. A column appended at the end would be
        // hidden in its place.
        t.columns.last().hidden = school.SchoolForm != u"BK";
    } else {
        // An adult education college uses the same fields under other captions: K81JG is headed as
        // a semester number and K81P as an educational programme code, both with wider columns.
        const bool adult = school.IsAdultEducationCollege;
        t.columns = {
            col("K81ADKZ", {"Adress-", "merk-", "mal"}, 800),
            adult ? col("K81JG", {"Sem.-", "Nr.", "", "410"}, 660) : col("K81JG", {"Jg", "", "", "410"}, 660),
            adult ? col("K81P", {"Bild.-", "gang-", "Kennz.", "411"}, 800) : col("K81P", {"P", "", "", "411"}, 450),
            col("K81TK", {"TKM", "", "", "413"}, 450),
            col("K81SGL", {"Schul-", "gliede-", "rung", "420"}, 800),
            col("K81FK", {"Fach-", "klasse", "", "430"}, 800),
            col("K81KART", {"Klas-", "sen-", "art", "431"}, 800),
            col("K81OF", {"Orga-", "nisat.-", "form", "435"}, 800),
            col("K81JGT", {"Jg", "der", "TK", "440"}, 800),
            col("K81FSP", {"Förd.-", "schw.-", "pkt.1", "441A"}, 800),
            col("K81FSP2", {"Förd.-", "schw.-", "pkt.2", "441B"}, 800),
            col("K81SBH", {"Intensiv-", "päd. Förd.", "SBH", "442"}, 960),
            col("K81RPG", {"Ref.-", "päd.", "", "443"}, 600),
            col("K81S", {"Zus.", "", "", "510"}, 600),
        };
        if (p.kind == SheetKind::AgeStructure) {
            // The age window's own header lines of four class columns.
            for (ColumnDef& c : t.columns) {
                if (c.field == u"K81KART")
                    c.caption = {QStringLiteral("Klas-"), QStringLiteral("senart"), QString(), QStringLiteral("431")};
                else if (c.field == u"K81JGT")
                    c.caption = {QStringLiteral("Jg. der"), QStringLiteral("Teilkl."), QString(), QStringLiteral("440")};
                else if (c.field == u"K81FSP")
                    c.caption.last() = QStringLiteral("4411");
                else if (c.field == u"K81FSP2")
                    c.caption.last() = QStringLiteral("4412");
            }
            t.columns.append(col("K81SW", {"Weibl.", "", "", "510W"}, 650));
            t.columns.append(col("K81AL", {"Aus-", "länd.", "zus.", "870"}, 600));
            t.columns.append(col("K81ALW", {"Aus-", "länd.", "weibl.", "870W"}, 600));
        }
        // Used by the age window only. There K81FK appears just for the schools these two checks
        // accept, while the residence window shows it for any school with IsWaldorfSchool set.
        const bool ownSubjectClasses = core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber)
                                       || core::IsCollegeWithOwnRules(school.CurrentSchoolNumber);
        for (ColumnDef& c : t.columns) {
            if (p.kind == SheetKind::AgeStructure) {
                const bool notForAdults = c.field == u"K81SGL" || c.field == u"K81KART" || c.field == u"K81JGT"
                                          || c.field == u"K81FSP" || c.field == u"K81FSP2" || c.field == u"K81SBH"
                                          || c.field == u"K81RPG";
                // A column is hidden as soon as one of the three reasons applies. An adult
                // education college loses the seven columns listed above, and K81FK as well unless
                // ownSubjectClasses is true. Hiding K81RPG for a Waldorf school is special to this
                // window.
                c.hidden = (adult && notForAdults) || (c.field == u"K81FK" && !ownSubjectClasses)
                           || (c.field == u"K81RPG" && school.IsWaldorfSchool);
                continue;
            }
            const bool notForAdults = c.field == u"K81SGL" || c.field == u"K81KART" || c.field == u"K81JGT"
                                      || c.field == u"K81FSP" || c.field == u"K81FSP2" || c.field == u"K81SBH"
                                      || c.field == u"K81RPG";
            c.hidden = (adult && notForAdults) || (c.field == u"K81FK" && !school.IsWaldorfSchool);
        }
    }
    // Runs after both branches because each of them has a K81S column. The other count columns,
    // such as K81SW and K81AL, are not given the integer style.
    for (ColumnDef& c : t.columns) {
        if (c.field == u"K81S") {
            c.style = ColumnStyle::Integer;
        }
    }
    return t;
}

// Picks the drop-down source for the filter cell of one class column. Non-vocational windows and
// several vocational columns use the list shared through kld::ClassFilterList; the remaining
// vocational columns have statements of their own. A column without a branch gets a
// default-constructed ClassList.
kld::ClassList SheetClassFilterList(core::App& app, const SheetWindowParameters& p, const QString& column)
{
    using kld::ClassList;
    using kld::ListSource;
    if (!p.vocational)
        return column == u"K81LEHK" ? ClassList{} : kld::ClassFilterList(app, column, QString(), QString());
    const QVariantList sf{app.school.SchoolForm};
    // Shortens the entries that read from the key tables. The values must match the placeholders
    // of the statement in number and order; a statement without placeholders leaves them out.
    const auto keys = [](const QString& statement, int width, QVector<int> columns, const QVariantList& values = {}) {
        return ClassList{ListSource::KeyTables, statement, {}, width, std::move(columns), values};
    };
    if (column == u"K81SGL" || column == u"K81OF" || column == u"K81ADKZ" || column == u"K81FSP2"
        || column == u"Fehler")
        return kld::ClassFilterList(app, column, QString(), QString());
    // FKS and AP are joined into one key. The status is added to the description only when there
    // is one, so a row without a status does not end in a dangling " - ".
    if (column == u"K81FK")
        return keys(QStringLiteral("Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung & ' - ' & Status), "
                                   "Beschreibung)) From Fachklasse Where Flag = '1' order by Sortierung, "
                                   "Fachklasse.Beschreibung"),
                    5500, {700, 3000});
    if (column == u"K81JGT")
        return keys(QStringLiteral("Select Jahrgang, Beschreibung From ZulJahrgänge where Schulform = ? order by Jahrgang"),
                    5000, {300, 2700}, sf);
    if (column == u"K81FSP")
        return keys(QStringLiteral("SELECT FSP, Beschreibung FROM Förderschwerpunkt Where SF = ? And Not Flag = '3' "
                                   "And not Flag = '4' ORDER BY FSP"),
                    5000, {300, 2700}, sf);
    // A fixed pair of items that needs no query, so the statement stays empty.
    if (column == u"K81SBH" || column == u"K81VERHJ")
        return {ListSource::Items, {}, {QStringLiteral("ja"), QStringLiteral("nein")}, 1000, {}};
    // The training-place window lists the class teachers: the school's own,
    // not every school's in the file.
    if (column == u"K81LEHK" && p.kind == SheetKind::TrainingPlace)
        return {ListSource::Survey,
                QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                {},
                5000,
                {600, 2700},
                {app.school.CurrentSchoolNumber}};
    return {};
}

// Describes how the class list is filtered and sorted. The general settings come first, and the
// branches then replace those that differ by school type and window kind, so a general value must
// not be set after them.
common::FilterParameters ClassListFilterParameters(const SheetWindowParameters& p)
{
    common::FilterParameters f;
    f.baseQuery = ClassListSelect(p);
    f.schoolCondition = QStringLiteral(" WHERE zSNR = ? ");
    f.criteriaFirst = true;
    // These three columns hold the check results, and the tip text below tells the user that they
    // cannot be sorted by.
    f.findingsColumns = {p.hColumn, p.mColumn, p.kColumn};
    // Ctrl adds a column to the order in every sheet window, as the header
    // tooltip promises.
    f.ctrlAddsColumn = true;
    f.tabAfterPick = true;
    f.headerTipTitle = QStringLiteral("Info zur Sortierungs-Funktion");
    f.headerTipText = QStringLiteral(
        "Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des KLD-Beleges nach dieser Spalte zu sortieren.\r\n"
        "Drücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen Sortierfolge hinzuzufügen.");
    f.findingsHeaderTipText = QStringLiteral("Nach dieser Spalte kann nicht sortiert werden.");
    f.checkboxLineInFilterTip = false;
    if (p.vocational) {
        f.extraCondition = kVocationalCondition;
        f.filterOrder = QStringLiteral(" order by K81XYKL, K81TK");
        // Carries the condition as well as the order. It begins with AND, so it is usable only
        // behind a Where clause.
        f.resetOrder = kVocationalCondition + kVocationalOrder;
        f.sortStart = common::SortStart::ShownList;
        if (p.kind == SheetKind::AgeStructure || p.kind == SheetKind::TrainingPlace) {
            // These windows sort from their load query: a filter is dropped.
            f.schoolCondition = u" WHERE zSNR = ? " + kVocationalCondition;
            f.sortStart = common::SortStart::SchoolList;
        }
    } else if (p.kind == SheetKind::AgeStructure) {
        f.criteriaFirst = false;
        f.filterOrder = p.filterOrder;
        f.resetOrder = kGeneralLoadOrder;
        f.sortStart = common::SortStart::SchoolList;
        // K81P is selected only in the non-vocational class lists, so the vocational branch leaves
        // this field alone.
        f.partLetterField = QStringLiteral("K81P");
    } else {
        f.filterOrder = p.filterOrder;
        // Resetting returns to the load order with K81SORT and the length of K81P, whereas
        // filterOrder sorts by K81P directly. The rows may therefore change their sequence on a
        // reset even if the same classes are listed.
        f.resetOrder = kGeneralLoadOrder;
        f.sortStart = common::SortStart::SchoolList;
        f.partLetterField = QStringLiteral("K81P");
    }
    return f;
}

// Without a class id, whether the variant is invalid or Null, the result covers the sheet rows of
// the whole school; with one it covers that class only. The blank before sheetOrder is added here
// because the parameter texts start without it.
SheetQuery SheetRowsQuery(const SheetWindowParameters& p, const QVariant& classId, const QString& schoolNumber)
{
    const QString select = u"Select " + p.sheetColumns + u" From " + p.sheetTable;
    if (!classId.isValid() || classId.isNull())
        return {select + u" WHERE zSnr = ? " + p.sheetOrder, {schoolNumber}};
    return {select + u" WHERE " + p.classKeyColumn + u" = ? " + p.sheetOrder, {classId}};
}

platform::Result<qint64> SheetPupilSum(core::App& app, const SheetWindowParameters& p, const QVariant& classId)
{
    // No class means 0, not the sum of the school, although SheetRowsQuery lists all its rows in
    // that case. The test comes before the one for the database, so this answer needs no open
    // survey file.
    if (!classId.isValid() || classId.isNull())
        return qint64(0);
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // Column and table names come from the window parameters, since names cannot be bound as
    // values; the class id is bound.
    auto rs = db->openRecordset(
        u"SELECT SUM(" + p.pupilColumn + u") FROM " + p.sheetTable + u" WHERE " + p.classKeyColumn + u" = ?",
        {classId});
    if (!rs.ok())
        return rs.error();
    // A class without rows sums to Null, shown as 0.
    if (rs.value()->eof())
        return qint64(0);
    return qint64(rs.value()->value(0).toLongLong());
}

// The parts are joined without a separator. K81XYKL "AB" and K81TK "01" give "AB01", while
// ClassLabelText shows "Klasse AB 01", so the label cannot stand in for the id.
QString ClassFindingsId(const SheetClass& cls, bool vocational)
{
    if (vocational)
        return cls.K81XYKL + cls.K81TK;
    return cls.K81JG + cls.K81P + cls.K81TK;
}

QString ClassLabelText(const SheetClass& cls, bool vocational)
{
    if (vocational)
        return u"Klasse " + cls.K81XYKL + u' ' + cls.K81TK;
    return u"Klasse " + cls.K81JG + cls.K81P + cls.K81TK;
}

// Falls back to the general totals form when TotalsSheetForm names none for the school, so the
// result is never empty.
QString TotalsWindowName(const core::SchoolContext& school)
{
    const QString form = kld::TotalsSheetForm(school);
    return form.isEmpty() ? QStringLiteral("frmKLD323_SU") : form;
}

// Gets the four footer sums with one query, so they describe the same state of the rows. Without a
// class it returns early, before the database is looked at.
platform::Result<AgeFooterSums> AgeSheetSums(core::App& app, const QVariant& classId)
{
    AgeFooterSums s;
    if (!classId.isValid() || classId.isNull())
        return s;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // A row without a nationality adds 0 to the last two sums. With 10 pupils in a row where
    // X95NAT is Null and 3 in a row where it is set, the pupils come to 13 and the foreign pupils
    // to 3.
    auto rs = db->openRecordset(
        QStringLiteral("SELECT SUM(X95S), SUM(X95SW), SUM(IIf(IsNull(X95NAT), 0, X95S)), SUM(IIf(IsNull(X95NAT), 0, "
                       "X95SW)) FROM Satz95 WHERE X95Satz81ID = ?"),
        {classId});
    if (!rs.ok())
        return rs.error();
    if (rs.value()->eof())
        return s;
    const platform::db::Recordset& r = *rs.value();
    // The positions follow the order of the SUM expressions in the statement, so both must be
    // changed together. A sum that is Null because the class has no rows becomes 0 here.
    s.pupils = r.value(0).toLongLong();
    s.girls = r.value(1).toLongLong();
    s.foreignPupils = r.value(2).toLongLong();
    s.foreignGirls = r.value(3).toLongLong();
    return s;
}

std::optional<platform::ui::Message> ValidateAgeCell(const QString& column, const QString& text)
{
    if (column.compare(u"X95JAHR", Qt::CaseInsensitive) == 0) {
        // Only the success flag matters; the converted number is dropped. Empty text does not
        // convert and is therefore refused.
        bool ok = false;
        (void)text.trimmed().toDouble(&ok);
        if (!ok)
            return platform::ui::Message{.text = QStringLiteral("Falsches Geburtsjahr!\r\nBitte geben Sie eine gültige "
                                                                "Jahreszahl ein!"),
                                         .title = QStringLiteral("Eingabefehler"),
                                         .icon = platform::ui::Icon::Critical};
    } else if (column.compare(u"X95S", Qt::CaseInsensitive) == 0 || column.compare(u"X95SW", Qt::CaseInsensitive) == 0) {
        // The total and the female count share one rule and one message with the pupil count of
        // the residence sheet.
        if (!IsPupilCount(text))
            return PupilCountRefused();
    }
    return std::nullopt;
}

QString NationalityListSql()
{
    return QStringLiteral("SELECT Schlüssel, Klartext FROM Nationalitäten ORDER BY Klartext");
}

platform::ui::Message NoClassesForSheetRow()
{
    return {.text = QStringLiteral("Satz kann nicht eingefügt werden, keine Klassen vorhanden"),
            .title = QStringLiteral("Achtung"),
            .icon = platform::ui::Icon::Critical};
}

platform::ui::Message ClassDataReadOnly()
{
    return {.text = QStringLiteral("Die Klassendatendaten können hier nicht geändert werden"),
            .title = QStringLiteral("Bitte beachten"),
            .icon = platform::ui::Icon::Information};
}

// Used by both cell checks, for residences and for ages. The range is spelled out in the text, so
// it has to change together with IsPupilCount, which makes the decision.
platform::ui::Message PupilCountRefused()
{
    return {.text = QStringLiteral("Bitte geben Sie die Schülerzahl als ganze Zahl von 0 bis 32767 ein."),
            .title = QStringLiteral("Eingabefehler"),
            .icon = platform::ui::Icon::Critical};
}

// Only builds the question; deleting is up to the caller once the user has answered. A count of 1
// or less gives the short wording, while 3 gives a warning with "Es sind 3 Datensätze selektiert."
// and asks about all selected rows.
platform::ui::Message DeleteSheetRowsQuestion(int count, const QString& lineBreak)
{
    const QString text = count <= 1 ? QStringLiteral("Datensatz löschen?")
                                    : u"Achtung!" + lineBreak + u"Es sind " + QString::number(count)
                                          + u" Datensätze selektiert." + lineBreak + lineBreak
                                          + u"Alle selektierten Datenzeilen löschen?";
    return {.text = text,
            .title = QStringLiteral("Herkunftsdaten löschen"),
            .icon = platform::ui::Icon::Question,
            .buttons = platform::ui::Buttons::YesNo};
}

}  // namespace surveys::sheets
