/*
 * Describes the leavers window for the school's kind as data: the columns of both grids, the
 * statements that fill them, widths, help numbers, menu items and the key columns passed from
 * track to leaver rows. LeaverWindowLayoutOf first settles the variant, fills what the variants
 * share and then completes the rest in one switch branch. Statements, column lists and key copies
 * name the same database fields, so a field added or removed in one of them has to be followed up
 * in the others. No database is touched here; the statements are only handed out as text.
 */
#include "surveys/scd012/LeaverWindowLayout.h"

#include "core/App.h"
#include "core/SpecialSchools.h"

namespace surveys::scd012 {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

namespace {

// Without a style the column is plain text. Whether it is hidden is not set here, so a column that
// depends on the school sets it after the call, as V51FKNEU does.
ColumnDef Col(const char* field, QStringList caption, int twips, ColumnStyle style = ColumnStyle::Text)
{
    ColumnDef c;
    c.field = QLatin1String(field);
    c.caption = std::move(caption);
    c.twips = twips;
    c.style = style;
    return c;
}

QStringList Fields(std::initializer_list<const char*> names)
{
    QStringList l;
    for (const char* n : names)
        l << QLatin1String(n);
    return l;
}

ColumnTable LeaverRowColumns(LeaverVariant variant)
{
    ColumnTable t;
    t.caption = variant == LeaverVariant::WB ? QStringLiteral("Abgänger/innen nach Abgangsarten")
                                             : QStringLiteral("Abgänger/-innen nach Abgangsarten");
    // The empty caption entry holds the second place, so that the number stays third as in the
    // columns with two words.
    t.columns = {Col("V54AART", {QStringLiteral("Art"), QString(), QStringLiteral("61A")}, 600, ColumnStyle::DropDown),
                 Col("V54JAHRG", {QStringLiteral("Geburts-"), QStringLiteral("jahr"), QStringLiteral("61B")}, 800),
                 Col("V54NAT", {QStringLiteral("Staats-"), QStringLiteral("angeh."), QStringLiteral("61C")}, 800,
                     ColumnStyle::DropDown),
                 Col("V5462", {QStringLiteral("Zus."), QString(), QStringLiteral("62")}, 600, ColumnStyle::Integer),
                 Col("V5462W", {QStringLiteral("Weibl."), QString(), QStringLiteral("62W")}, 600,
                     ColumnStyle::Integer)};
    // Together with the shown columns these lists name the fields the leaver-rows statement
    // selects; a field added to rowsHead or to a variant's keys needs an entry here as well.
    t.hidden = Fields({"V54Satz51ID", "V54SatzID", "zSNR", "V54AS"});
    // WB leaver rows carry V54SFZ in place of V54FSP, V54FSP2 and V54SBH.
    if (variant == LeaverVariant::WB)
        t.hidden << Fields({"V54SGL", "V54JG", "V54FKNEU", "V54SFZ"});
    else
        t.hidden << Fields({"V54SGL", "V54JG", "V54FKNEU", "V54FSP", "V54FSP2", "V54SBH"});
    return t;
}

}  // namespace

QStringList LeaverCommentItems()
{
    // The union of the commentItems set below: the first two belong to A and WB, the last two to
    // BK. An item added to a variant belongs here too.
    return {QStringLiteral("mnuKommentar"), QStringLiteral("mnuStrKommentar"), QStringLiteral("mnuKommentarBK"),
            QStringLiteral("mnuStr31")};
}

LeaverWindowLayout LeaverWindowLayoutOf(const core::SchoolContext& school)
{
    LeaverWindowLayout l;
    // The variant has to be settled first, as the form name and the leaver columns follow from it.
    l.variant = LeaverVariantOf(school);
    l.formName = LeaverFormName(l.variant);
    l.leaverColumns = LeaverRowColumns(l.variant);
    l.leaverGridCaption = l.leaverColumns.caption;
    // Ends in a comma and a blank because each variant appends its own key columns directly, then
    // the From part and keyTail.
    const QString rowsHead = QStringLiteral("Select V54Satz51ID, zSNR, V54AART, V54JAHRG, V54NAT, V54AS, V5462, V5462W, "
                                            "V54SatzID, ");
    const QString keyTail = QStringLiteral(" ORDER BY V54AART, V54JAHRG, V54NAT, V54AS");
    // A reference into the result: what the branches put into t lands in l.trackColumns.
    ColumnTable& t = l.trackColumns;
    t.caption = QStringLiteral("Bildungsgang");
    t.errorColumn = true;
    // This column and the two after it are shared by A and BK; WB shows none of them.
    const ColumnDef sbh = Col("V51SBH", {QStringLiteral("Intensiv-"), QStringLiteral("päd. Förd."),
                                         QStringLiteral("SBH"), QStringLiteral("44C")},
                              810, ColumnStyle::YesNo);
    const ColumnDef fsp = Col("V51FSP", {QStringLiteral("Förder-"), QStringLiteral("schwerp.1"), QStringLiteral("44A")},
                              900, ColumnStyle::DropDown);
    const ColumnDef fsp2 = Col("V51FSP2",
                               {QStringLiteral("Förder-"), QStringLiteral("schwerp.2"), QStringLiteral("44B")}, 900,
                               ColumnStyle::DropDown);
    switch (l.variant) {
    case LeaverVariant::A: {
        // V51Sort leads the order, so the groups of SetLeaverSortGroups come before the grade: a
        // track in group -1 stands above one in group 0 whatever their grades. The filter query
        // reuses the text up to " From Satz51", so that wording has to stay in each variant's
        // statement.
        l.trackStatement = QStringLiteral(
            "Select V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191, V5191W, V5192, V5192W, "
            "V5193, V5193W, V5194, V5194W, V51VORGABE, V51MEMO, HFehler, MFehler, Hinweis, geprüft, geaendert, "
            "V51BEST From Satz51 WHERE zSNR = ? order by V51Sort, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH");
        const QString keys = QStringLiteral("V54SGL, V54JG, V54FKNEU, V54FSP, V54FSP2, V54SBH");
        // The school number is bound first, the track number second.
        l.leaverRowsStatement = rowsHead + keys + u" From Satz54 WHERE zSNR = ? AND V54Satz51ID = ?" + keyTail;
        const bool ownRules = core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber);
        ColumnDef fk = Col("V51FKNEU", {QStringLiteral("Fach-"), QStringLiteral("klasse"), QStringLiteral("42")}, 1000,
                           ColumnStyle::DropDown);
        // Shown only at the Waldorf school with rules of its own, the one case in A where
        // CopyTrackKeyToLeaverRows copies the field. Elsewhere the column stays in the list but
        // hidden.
        fk.hidden = !(school.IsWaldorfSchool && ownRules);
        t.columns = {Col("V51JG", {QStringLiteral("Jahr-"), QStringLiteral("gang"), QStringLiteral("40")}, 600,
                         ColumnStyle::DropDown),
                     Col("V51SGL", {QStringLiteral("Schul-"), QStringLiteral("glied."), QStringLiteral("41")}, 800,
                         ColumnStyle::DropDown),
                     fk, fsp, fsp2, sbh};
        t.hidden = Fields({"V51SatzID", "zSNR", "V51VORGABE", "V5191", "V5191W", "V5192", "V5192W", "V5193", "V5193W",
                           "V5194", "V5194W", "V51MEMO", "HFehler", "MFehler", "Hinweis", "geprüft", "geaendert",
                           "V51BEST"});
        // The 1000 twips between the two widths are the width of the V51FKNEU column.
        l.trackGridTwips = ownRules && !school.IsGeneralSchool ? 6450 : 5450;
        l.leaverGridHelpId = 12000191;
        // V51BEST belongs to this variant alone: no other track statement selects it, and
        // CompleteNewTrack presets it only for A.
        l.hasConfirmation = true;
        l.digitBoxes = true;
        // Each pair names the leaver-row column first and the track column it comes from second.
        // The first names are the fields in keys above.
        l.keyCopies = {{QStringLiteral("V54SGL"), QStringLiteral("V51SGL")},
                       {QStringLiteral("V54JG"), QStringLiteral("V51JG")},
                       {QStringLiteral("V54FKNEU"), QStringLiteral("V51FKNEU")},
                       {QStringLiteral("V54FSP"), QStringLiteral("V51FSP")},
                       {QStringLiteral("V54FSP2"), QStringLiteral("V51FSP2")},
                       {QStringLiteral("V54SBH"), QStringLiteral("V51SBH")}};
        l.freedRuleTables = Fields({"Nationalitaeten", "BA40_Fehler", "FoerderschwerpunktFlag24", "Foerderschwerpunkt2Flag24",
                                    "CA41_Fehler", "CB42_Fehler", "CD44A_Fehler", "CE44A_Fehler", "BF61A_Fehler",
                                    "CG61A_Fehler", "CH61A_Fehler", "CK61B_Fehler", "FC61A_Fehler"});
        l.commentItems = {QStringLiteral("mnuKommentar"), QStringLiteral("mnuStrKommentar")};
        break;
    }
    case LeaverVariant::BK: {
        // V51Sort is absent from the order because LeaverSortStatements has no statements for
        // vocational colleges, so their groups are not maintained.
        l.trackStatement = QStringLiteral(
            "Select V51SatzID, zSNR, V51SGL, V51FKNEU, V51JG, V51FSP, V51FSP2, V51SBH, V5191, V5191W, V5192, V5192W, "
            "V5193, V5193W, V5194, V5194W, V51VORGABE, V51MEMO, HFehler, MFehler, Hinweis, geprüft, geaendert From "
            "Satz51 WHERE zSNR = ? order by V51SGL, V51FKNEU, V51JG, V51FSP, V51FSP2, V51SBH");
        const QString keys = QStringLiteral("V54SGL, V54FKNEU, V54JG, V54FSP, V54FSP2, V54SBH");
        l.leaverRowsStatement = rowsHead + keys + u" From Satz54 WHERE zSNR = ? AND V54Satz51ID = ?" + keyTail;
        t.columns = {Col("V51SGL", {QStringLiteral("Schul-"), QStringLiteral("glied."), QStringLiteral("41")}, 800,
                         ColumnStyle::DropDown),
                     Col("V51FKNEU", {QStringLiteral("Fach-"), QStringLiteral("klasse"), QStringLiteral("42")}, 1000,
                         ColumnStyle::DropDown),
                     Col("V51JG", {QStringLiteral("Jahr-"), QStringLiteral("gang"), QStringLiteral("40")}, 600,
                         ColumnStyle::DropDown),
                     fsp, fsp2, sbh};
        t.hidden = Fields({"V51SatzID", "zSNR", "V51VORGABE", "V5191", "V5191W", "V5192", "V5192W", "V5193", "V5193W",
                           "V5194", "V5194W", "V51MEMO", "HFehler", "MFehler", "Hinweis", "geprüft", "geaendert"});
        // The shown columns take 800 + 1000 + 600 + 900 + 900 + 810 = 5010 twips, which leaves
        // 1640 beside them; a wider column uses up that rest unless this number grows with it.
        l.trackGridTwips = 6650;
        l.leaverGridHelpId = 12000151;
        l.keyCopies = {{QStringLiteral("V54SGL"), QStringLiteral("V51SGL")},
                       {QStringLiteral("V54FKNEU"), QStringLiteral("V51FKNEU")},
                       {QStringLiteral("V54JG"), QStringLiteral("V51JG")},
                       {QStringLiteral("V54FSP"), QStringLiteral("V51FSP")},
                       {QStringLiteral("V54FSP2"), QStringLiteral("V51FSP2")},
                       {QStringLiteral("V54SBH"), QStringLiteral("V51SBH")}};
        l.freedRuleTables = Fields({"Nationalitaeten", "FoerderschwerpunktFlag24", "Foerderschwerpunkt2Flag24", "Abgangsart",
                                    "AbgangsartBereiche"});
        l.commentItems = {QStringLiteral("mnuKommentarBK"), QStringLiteral("mnuStr31")};
        break;
    }
    case LeaverVariant::WB: {
        // V51SGL is selected though the grid does not show it, because CopyTrackKeyToLeaverRows
        // takes the section from that cell when the mark has not changed.
        l.trackStatement = QStringLiteral(
            "Select V51SatzID, zSNR, V51SGL, V51JG, V51SFZ, V51FKNEU, V5191, V5191W, V5192, V5192W, V5192AS, "
            "V5192ASW, V51VORGABE, V51MEMO, HFehler, MFehler, Hinweis, geprüft From Satz51 WHERE zSNR = ? order by "
            "V51JG, V51SFZ, V51FKNEU");
        const QString keys = QStringLiteral("V54SGL, V54JG, V54FKNEU, V54SFZ");
        l.leaverRowsStatement = rowsHead + keys + u" From Satz54 WHERE zSNR = ? AND V54Satz51ID = ?" + keyTail;
        t.columns = {Col("V51JG", {QStringLiteral("Sem."), QStringLiteral("Nr."), QStringLiteral("40")}, 600,
                         ColumnStyle::DropDown),
                     Col("V51SFZ", {QStringLiteral("Bildungs-"), QStringLiteral("gangkennz."), QStringLiteral("401")},
                         1000, ColumnStyle::DropDown)};
        t.hidden = Fields({"V51SatzID", "zSNR", "V51SGL", "V51VORGABE", "V51FKNEU", "V5191", "V5191W", "V5192",
                           "V5192W", "V5192AS", "V5192ASW", "V51MEMO", "HFehler", "MFehler", "Hinweis", "geprüft"});
        // The two shown columns take 600 + 1000 = 1600 twips, leaving 1450 beside them.
        l.trackGridTwips = 3050;
        l.leaverGridHelpId = 12000191;
        l.hasPreviousYearBoxes = false;
        l.closeCancelsNewTrack = true;
        // V54SGL and V54FKNEU are filled from track columns that stay hidden in this variant, so
        // both must remain in the track statement.
        l.keyCopies = {{QStringLiteral("V54SGL"), QStringLiteral("V51SGL")},
                       {QStringLiteral("V54JG"), QStringLiteral("V51JG")},
                       {QStringLiteral("V54FKNEU"), QStringLiteral("V51FKNEU")},
                       {QStringLiteral("V54SFZ"), QStringLiteral("V51SFZ")}};
        l.freedRuleTables = Fields({"Nationalitaeten", "BA40_Fehler", "BF61A_Fehler", "CA41_Fehler", "CI61A_Fehler",
                                    "CK61B_Fehler", "FC61A_Fehler"});
        l.commentItems = {QStringLiteral("mnuKommentar"), QStringLiteral("mnuStrKommentar")};
        break;
    }
    }
    return l;
}

}  // namespace surveys::scd012
