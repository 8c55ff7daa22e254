/*
 * Checks what the user types into a cell of the leavers window's track grid and supplies the pick
 * lists for its cells and column filters, all looked up in the key tables database. CheckTrackCell
 * and TrackCellList choose their rules by window variant and then by column name. Some columns
 * depend on others, so TrackEntryState carries the section, class and year between calls: while a
 * new row is added it holds what earlier checks stored, and for an existing row the dependent
 * columns reload it from the row's cells first. On a new row, the cells depended on must therefore
 * be checked before the dependent ones. TrackFilterList needs neither state nor row.
 */
#include "surveys/scd012/TrackCellEntry.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/base/Text.h"

namespace surveys::scd012 {

namespace {

const QString kEntryTitle = QStringLiteral("Eingabefehler");

// Turns a section key, the joined BKAnlage and BKTyp, into the BKIndex that the Fachklasse queries
// filter on. An empty result covers a missing database, a failed query, no matching row and a Null
// index alike. Callers must test for it before toLongLong, which would turn the empty string into
// index 0.
QString LookupBkIndex(core::App& app, const QString& section)
{
    if (!app.db.KeyTablesDb)
        return {};
    const auto v = app.db.KeyTablesDb->scalar(
        QStringLiteral("SELECT BKIndex FROM Gliederung WHERE (BKAnlage & BKTyp) = ? And SF = ?"),
        {section.trimmed(), app.school.SchoolForm});
    return v.ok() && !v.value().isNull() ? v.value().toString() : QString();
}

// Verdict 2 is the wrong-key answer: the value is not in the key table, and the text sends the
// user to the pick list. A default-constructed verdict is what the checks return when they accept
// a value.
CellVerdict Refuse(const QString& what, bool blankBeforeList = false)
{
    return {2, WrongKeyMessage(what, blankBeforeList), kEntryTitle};
}

// Verdict 1 says the value cannot be judged yet because another cell must be filled first. It
// therefore leaves out the pick list hint that Refuse adds.
CellVerdict Demand(const QString& what)
{
    return {1, what + QStringLiteral("\r\n"), kEntryTitle};
}

using platform::text::IsBlank;

// The section flags of the A window's checks and lists, by school.
QString SectionFlagsA(const QString& school)
{
    // The first match wins, so a school that satisfied more than one of these tests would get the
    // flags of the earliest. Each fragment starts with a blank and And because it is appended
    // straight to a Where condition.
    if (core::IsSchoolWithStructuresOfFlag7(school))
        return QStringLiteral(" And (Flag = '1' Or Flag = '2' Or Flag = '7')");
    if (core::IsSchoolWithStructuresOfFlag8(school))
        return QStringLiteral(" And (Flag = '8')");
    if (core::IsWaldorfSchoolWithOwnRules(school))
        return QStringLiteral(" And (Flag = '9')");
    return QStringLiteral(" And (Flag = '1' Or Flag = '2')");
}

// The list of a section at the A window: flag 7 only in the list of the
// school with flag-7 structures; its check accepts flags 1, 2 and 7.
QString SectionListFlagsA(const QString& school)
{
    if (core::IsSchoolWithStructuresOfFlag7(school))
        return QStringLiteral(" And (Flag = '1' Or Flag = '2' Or Flag = '7')");
    return SectionFlagsA(school);
}

// The support focus (once the window's own preconditions hold) and the second
// support focus are checked alike in the A and the BK window.
CellVerdict SupportFocusVerdict(core::App& app, const QString& sf, const QString& entered)
{
    // The statement binds the entered key before the school form, the reverse of the second
    // support focus query, so the parameter list has to follow the same order.
    if (!Finds(app,
               QStringLiteral("SELECT FSP FROM Förderschwerpunkt WHERE FSP = ? And SF = ? And (Flag = '2' or Flag "
                              "= '4')"),
               {entered, sf}))
        return Refuse(QStringLiteral("Falscher Förderschwerpunkt."), true);
    return {};
}

CellVerdict SecondSupportFocusVerdict(core::App& app, const QString& sf, const QString& entered)
{
    // The second support focus is optional: an empty cell is accepted before any lookup, because
    // Finds would report an empty key as not found.
    if (entered.isEmpty())
        return {};
    if (!Finds(app,
               QStringLiteral("SELECT FSP2 FROM Förderschwerpunkt2 WHERE SF = ? And FSP2 = ? And (Flag = '2' or "
                              "Flag = '4')"),
               {sf, entered}))
        return Refuse(QStringLiteral("Falscher Förderschwerpunkt 2."));
    return {};
}

// Only V51FKNEU, V51FSP and V51SBH depend on other cells here. The V51JG and V51SGL branches write
// the state those three read. A column without a branch is accepted unchecked.
CellVerdict CheckA(core::App& app, TrackEntryState& state, const QString& column, const QString& entered,
                   bool adding, const TrackCells& row)
{
    const QString& sf = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    if (column == u"V51JG") {
        // There is no early exit for an empty year. The query selects the same Jg it compares
        // with, and Finds counts an empty result as no hit, so an empty entry is refused.
        if (!Finds(app, QStringLiteral("SELECT Jg FROM BA40_Fehler WHERE SF = ? And Jg = ?"), {sf, entered}))
            return Refuse(QStringLiteral("Falscher Jahrgang."));
        // The state changes only after the lookup has succeeded, so a refused year never replaces
        // the one the dependent checks use.
        state.JG = adding ? entered : row.value(QStringLiteral("V51JG"));
        return {};
    }
    if (column == u"V51SGL") {
        if (entered.isEmpty())
            return {};
        // The section flags are spliced between the two bound conditions. They contain no
        // placeholders, so the parameters stay school form first, entered key second.
        if (!Finds(app,
                   u"SELECT (BKAnlage & BKTyp) As GL FROM Gliederung WHERE SF = ?" + SectionFlagsA(school)
                       + u" And (BKAnlage & BKTyp) = ?",
                   {sf, entered}))
            return Refuse(QStringLiteral("Falsche Schulgliederung."));
        state.SGL = adding ? entered : row.value(QStringLiteral("V51SGL"));
        return {};
    }
    if (column == u"V51FKNEU") {
        // At other schools this column has no rule in the A window, and whatever was entered is
        // accepted.
        if (!core::IsWaldorfSchoolWithOwnRules(school))
            return {};
        if (!adding)
            state.SGL = row.value(QStringLiteral("V51SGL"));
        // Without a section there is no BKIndex to look under, so the class is accepted here. The
        // BK window refuses it in the same situation.
        if (IsBlank(state.SGL))
            return {};
        const QString index = LookupBkIndex(app, state.SGL);
        // An empty class is valid only if the section has a Fachklasse row without a key. In
        // Access SQL, FKS & AP is Null only when both parts are Null, whereas FKS + AP is Null as
        // soon as one part is. Both queries select BKIndex instead of the key, because Finds would
        // treat the Null key of such a row as not found.
        const bool found =
            !index.isEmpty()
            && (entered.isEmpty()
                    ? Finds(app,
                            QStringLiteral("SELECT (BKIndex) FROM Fachklasse WHERE BKIndex = ? And (Flag = '1' Or "
                                           "Flag = '2') And IsNull(FKS & AP)"),
                            {index.toLongLong()})
                    : Finds(app,
                            QStringLiteral("SELECT (BKIndex) FROM Fachklasse WHERE BKIndex = ? And (Flag = '1' Or "
                                           "Flag = '2') And (FKS + AP) = ?"),
                            {index.toLongLong(), entered}));
        if (!found)
            return Refuse(QStringLiteral("Falsche Fachklasse."));
        return {};
    }
    if (column == u"V51FSP") {
        // Emptying the cell must work even while the year is missing, so this test comes before
        // the demand for V51JG.
        if (entered.isEmpty())
            return {};
        if (!adding)
            state.JG = row.value(QStringLiteral("V51JG"));
        if (IsBlank(state.JG))
            return Demand(QStringLiteral("Bitte zuerst Jahrgang eingeben."));
        return SupportFocusVerdict(app, sf, entered);
    }
    if (column == u"V51FSP2")
        return SecondSupportFocusVerdict(app, sf, entered);
    if (column == u"V51SBH") {
        // Only the presence of the year is tested. The entered V51SBH value itself is not compared
        // with anything.
        if (!adding)
            state.JG = row.value(QStringLiteral("V51JG"));
        if (IsBlank(state.JG))
            return Demand(QStringLiteral("Bitte zuerst Jahrgang eingeben."));
    }
    return {};
}

CellVerdict CheckBK(core::App& app, TrackEntryState& state, const QString& column, const QString& entered,
                    bool adding, const TrackCells& row)
{
    const QString& sf = app.school.SchoolForm;
    // Shared precondition of the support focus and V51SBH columns: both the section and the class
    // must be filled. It yields a verdict only when the caller has to stop, and nullopt means
    // carry on. For an existing row it refreshes both state fields first, so values left over from
    // another row are not used.
    auto sectionAndClassFirst = [&]() -> std::optional<CellVerdict> {
        if (!adding) {
            state.SGL = row.value(QStringLiteral("V51SGL"));
            state.FKNEU = row.value(QStringLiteral("V51FKNEU"));
        }
        if (IsBlank(state.SGL) || IsBlank(state.FKNEU))
            return Demand(QStringLiteral("Bitte zuerst Schulgliederung und Fachklasse eingeben."));
        return std::nullopt;
    };
    if (column == u"V51SGL") {
        // Unlike the A window, this one refuses an empty section. The comparison uses BKAnlage +
        // BKTyp, which is Null in Access SQL if either part is Null, so a section with only one
        // part filled never matches.
        if (entered.isEmpty()
            || !Finds(app,
                      QStringLiteral("SELECT (BKAnlage & BKTyp) As GL FROM Gliederung WHERE SF = ? And (Flag = '1' Or "
                                     "Flag = '2') And (BKAnlage + BKTyp) = ?"),
                      {sf, entered}))
            return Refuse(QStringLiteral("Falsche Schulgliederung."));
        state.SGL = entered;
        return {};
    }
    if (column == u"V51FKNEU") {
        if (!adding)
            state.SGL = row.value(QStringLiteral("V51SGL"));
        // A blank section gives an empty index without a query. The test below then short-circuits
        // to the refusal before Finds runs, so index 0 is never looked up.
        const QString index = IsBlank(state.SGL) ? QString() : LookupBkIndex(app, state.SGL);
        if (index.isEmpty()
            || !Finds(app,
                      QStringLiteral("SELECT (FKS & AP) As FK FROM Fachklasse WHERE BKIndex = ? And (Flag = '1' Or "
                                     "Flag = '2') And (FKS + AP) = ?"),
                      {index.toLongLong(), entered}))
            return Refuse(QStringLiteral("Falsche Fachklasse."));
        state.FKNEU = adding ? entered : row.value(QStringLiteral("V51FKNEU"));
        return {};
    }
    if (column == u"V51JG") {
        // The year is checked against the school form alone. The pick list for this column is
        // narrower, since it also takes the section and class into account.
        if (!Finds(app, QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge WHERE Schulform = ? and Jahrgang = ?"),
                   {sf, entered}))
            return Refuse(QStringLiteral("Falscher Jahrgang der Teilklasse."));
        return {};
    }
    if (column == u"V51FSP") {
        if (entered.isEmpty())
            return {};
        // This runs after the empty test, so a support focus can be cleared while section or class
        // is still missing.
        if (auto demand = sectionAndClassFirst())
            return *demand;
        return SupportFocusVerdict(app, sf, entered);
    }
    if (column == u"V51FSP2")
        return SecondSupportFocusVerdict(app, sf, entered);
    if (column == u"V51SBH") {
        if (auto demand = sectionAndClassFirst())
            return *demand;
    }
    return {};
}

// No column depends on another in this variant, so neither the entry state nor the row's cells are
// passed in.
CellVerdict CheckWB(core::App& app, const QString& column, const QString& entered)
{
    if (column == u"V51JG") {
        if (!Finds(app, QStringLiteral("SELECT Jg FROM BA40_Fehler WHERE SF = ? and Jg = ?"),
                   {app.school.SchoolForm, entered}))
            return Refuse(QStringLiteral("Falsche Semesternummer."), true);
        return {};
    }
    if (column == u"V51SFZ") {
        // Only codes without an SNR are accepted. An empty entry is refused, because the query
        // returns the compared code itself and Finds does not count an empty value as a hit.
        if (!Finds(app, QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE IsNull(SNR) and Kennzeichen = ?"),
                   {entered}))
            return Refuse(QStringLiteral("Falsches Bildungsgangkennzeichen."), true);
    }
    return {};
}

// Builds a list that is filled by a statement. The parameters must be in placeholder order, and
// the widths in the order of the selected columns, one for each.
TrackPickList List(const QString& statement, QVariantList params, int width, QVector<int> widths)
{
    TrackPickList l;
    l.statement = statement;
    l.params = std::move(params);
    l.listWidthTwips = width;
    l.columnWidthsTwips = std::move(widths);
    return l;
}

const QString kInvalidSection = QStringLiteral("Bitte eine gültige Schulgliederung eingeben.");

}  // namespace

// Tells whether the first value of the result is present and not empty. No database, a failed
// query, no row, a Null and an empty string all count as not found, so a check refuses the entry
// when the key tables cannot be read. Statements must select a column that is filled in the rows
// they are meant to find.
bool Finds(core::App& app, const QString& statement, const QVariantList& params)
{
    if (!app.db.KeyTablesDb)
        return false;
    const auto v = app.db.KeyTablesDb->scalar(statement, params);
    return v.ok() && !v.value().isNull() && !v.value().toString().isEmpty();
}

// The blank goes at the start of the last line, after the line break. "Falscher Jahrgang." gives
// three lines ending in "der Auswahlbox."; with blankBeforeList the last line is " der
// Auswahlbox.".
QString WrongKeyMessage(const QString& what, bool blankBeforeList)
{
    return what + QStringLiteral("\r\nBitte wählen Sie den korrekten Schlüssel aus \r\n")
           + (blankBeforeList ? QStringLiteral(" der Auswahlbox.") : QStringLiteral("der Auswahlbox."));
}

CellVerdict CheckTrackCell(core::App& app, LeaverVariant variant, TrackEntryState& state, const QString& column,
                           const QString& entered, bool adding, const TrackCells& rowCells, bool defaultDataTrack)
{
    // An existing default data track is refused before any variant rule runs, so neither the
    // database nor the entry state is touched. A row being added goes on to the normal checks.
    if (!adding && defaultDataTrack)
        return {1, DefaultTrackChangeRefusal(), QStringLiteral("SCD012")};
    switch (variant) {
    case LeaverVariant::A:
        return CheckA(app, state, column, entered, adding, rowCells);
    case LeaverVariant::BK:
        return CheckBK(app, state, column, entered, adding, rowCells);
    case LeaverVariant::WB:
        return CheckWB(app, column, entered);
    }
    return {};
}

// With restricted set, the list is narrowed to the entry matching the current cell; otherwise it
// offers the choices for the column. The result holds a statement, or only a message when the
// section has no index, or nothing for a column without a list. For an existing row, the lists
// that depend on the section overwrite the entry state from the row's cells, just as the checks
// do.
TrackPickList TrackCellList(core::App& app, LeaverVariant variant, TrackEntryState& state, const QString& column,
                            const QString& cell, bool adding, bool restricted, const TrackCells& rowCells)
{
    const QString& sf = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    if (variant == LeaverVariant::WB) {
        if (column == u"V51JG")
            return restricted ? List(QStringLiteral("Select Jg From BA40_Fehler Where SF = ? And jg = ?"), {sf, cell},
                                     400, {400})
                              : List(QStringLiteral("Select Jg From BA40_Fehler Where SF = ? order by Jg"), {sf}, 400,
                                     {400});
        // The zero width belongs to SGL, the middle of the three selected columns. The restricted
        // form looks up the cell's code without the IsNull(SNR) condition of the full list.
        if (column == u"V51SFZ")
            return restricted ? List(QStringLiteral("Select Kennzeichen, SGL, Bemerkung From SF_Kennzeichen Where "
                                                    "Kennzeichen = ?"),
                                     {cell}, 3000, {300, 0, 2500})
                              : List(QStringLiteral("Select Kennzeichen, SGL, Bemerkung From SF_Kennzeichen Where "
                                                    "IsNull(SNR) order by Kennzeichen"),
                                     {}, 3000, {300, 0, 2500});
        return {};
    }
    if (variant == LeaverVariant::A) {
        if (column == u"V51JG")
            return restricted ? List(QStringLiteral("Select Jg From BA40_Fehler Where SF = ? And Jg = ?"), {sf, cell},
                                     400, {400})
                              : List(QStringLiteral("Select Jg From BA40_Fehler Where SF = ? order by Jg"), {sf}, 400,
                                     {400});
        if (column == u"V51SGL") {
            QString s = u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ?"
                        + SectionListFlagsA(school);
            QVariantList p{sf};
            // The cell is appended to the parameters only together with its placeholder, keeping
            // both in step. At the school with flag-7 structures, sections without a key stay in
            // the restricted list beside the one that matches.
            if (restricted) {
                s += core::IsSchoolWithStructuresOfFlag7(school)
                         ? QStringLiteral(" And (Isnull(BKAnlage & BKTyp) Or (BKAnlage & BKTyp) = ?)")
                         : QStringLiteral(" And (BKAnlage & BKTyp) = ?");
                p << cell;
            }
            return List(s, p, 5000, {500, 4500});
        }
        if (column == u"V51FKNEU") {
            if (!core::IsWaldorfSchoolWithOwnRules(school))
                return {};
            if (!adding)
                state.SGL = rowCells.value(QStringLiteral("V51SGL"));
            // An empty cell list is returned while no section is set, whereas a section that is
            // set but has no index gives the message below.
            if (IsBlank(state.SGL))
                return {};
            const QString index = LookupBkIndex(app, state.SGL);
            if (index.isEmpty()) {
                TrackPickList none;
                none.message = kInvalidSection;
                return none;
            }
            return restricted
                       ? List(QStringLiteral("Select (FKS & AP) As FK, Beschreibung From Fachklasse  Where BKIndex = ? "
                                             "And (Flag = '1' Or Flag = '2') and (FKS & AP) = ?"),
                              {index.toLongLong(), cell}, 8500, {1000, 7000})
                       : List(QStringLiteral("Select (FKS & AP) As FK, Beschreibung From Fachklasse  Where BKIndex = ? "
                                             "And (Flag = '1' Or Flag = '2') order by Sortierung, "
                                             "Fachklasse.Beschreibung"),
                              {index.toLongLong()}, 8500, {1000, 7000});
        }
        // This list does not need the year. The demand for V51JG comes only when a value is
        // checked.
        if (column == u"V51FSP")
            return restricted ? List(QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ? and "
                                                    "(flag = '2' or Flag = '4') and FSP = ?"),
                                     {sf, cell}, 4400, {400, 4000})
                              : List(QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ? and "
                                                    "(flag = '2' or Flag = '4') order by FSP"),
                                     {sf}, 4400, {400, 4000});
        if (column == u"V51FSP2")
            return restricted ? List(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? "
                                                    "and (flag = '2' or Flag = '4') and FSP2 = ?"),
                                     {sf, cell}, 6000, {300, 4700})
                              : List(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? "
                                                    "and (flag = '2' or Flag = '4') order by FSP2"),
                                     {sf}, 6000, {300, 4700});
        return {};
    }
    // BK
    if (column == u"V51SGL")
        return restricted ? List(QStringLiteral("Select (BKAnlage & BKTyp),Beschreibung As GL From Gliederung Where "
                                                "SF = ? And (Flag = '1' Or Flag = '2' Or Flag = '3') And BKAnlage = ? "
                                                "And BKTyp = ? order by (BKAnlage & BKTyp)"),
                                 {sf, cell.left(1), cell.right(2)}, 7500, {700, 6300})
                          : List(QStringLiteral("Select (BKAnlage & BKTyp),Beschreibung As GL From Gliederung Where "
                                                "SF = ? And (Flag = '1' Or Flag = '2') order by (BKAnlage & BKTyp)"),
                                 {sf}, 7500, {700, 6300});
    if (column == u"V51FKNEU") {
        if (!adding)
            state.SGL = rowCells.value(QStringLiteral("V51SGL"));
        // A blank section and an unknown one both end in the message here, while the A window
        // answers a blank section with an empty list.
        const QString index = IsBlank(state.SGL) ? QString() : LookupBkIndex(app, state.SGL);
        if (index.isEmpty()) {
            TrackPickList none;
            none.message = kInvalidSection;
            return none;
        }
        // The restricted form splits the cell into its two key parts: "12345" is searched as FKS
        // "123" and AP "45". It also admits flag 3, which the full list leaves out, so a class
        // with that flag can be shown for its cell but not picked from the full list.
        return restricted ? List(QStringLiteral("Select (FKS & AP) As FK, Beschreibung From Fachklasse  Where BKIndex = "
                                                "? And (Flag = '1' Or Flag = '2' Or Flag = '3') And FKS = ? And AP = ? "
                                                "order by Sortierung, Fachklasse.Beschreibung"),
                                 {index.toLongLong(), cell.left(3), cell.right(2)}, 8500, {1000, 7000})
                          : List(QStringLiteral("Select (FKS & AP) As FK, Beschreibung From Fachklasse  Where BKIndex = "
                                                "? And (Flag = '1' Or Flag = '2') order by Sortierung, "
                                                "Fachklasse.Beschreibung"),
                                 {index.toLongLong()}, 8500, {1000, 7000});
    }
    if (column == u"V51JG") {
        if (!adding) {
            state.SGL = rowCells.value(QStringLiteral("V51SGL"));
            state.FKNEU = rowCells.value(QStringLiteral("V51FKNEU"));
        }
        // Years come from the RA4_Fehler ranges that contain both the section and the class: a row
        // counts if SGL_Von <= section <= SGL_Bis, and likewise for FK, and it then yields the
        // years from JGT_Von to JGT_Bis. Several ranges may cover the same year, hence distinct.
        QString s = QStringLiteral("Select distinct Jahrgang, Beschreibung From RA4_Fehler, ZulJahrgänge Where "
                                   "RA4_Fehler.SGL_Von <= ? And RA4_Fehler.SGL_Bis >= ? And FK_Von <= ? And FK_Bis >= ? "
                                   "And Schulform = ? And JGT_Von <= Jahrgang And JGT_Bis >= Jahrgang");
        // Section and class are bound twice each, once for the lower and once for the upper bound
        // of their range, followed by the school form.
        QVariantList p{state.SGL, state.SGL, state.FKNEU, state.FKNEU, sf};
        if (restricted) {
            s += QStringLiteral(" And Jahrgang = ?");
            p << cell;
        }
        // The sort clause is added last because the optional condition on the cell has to come
        // before it.
        return List(s + QStringLiteral(" order by Jahrgang"), p, 5000, {300, 2700});
    }
    if (column == u"V51FSP") {
        QString s = QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ? And (Flag = '2' or "
                                   "Flag = '4')");
        QVariantList p{sf};
        if (restricted) {
            s += QStringLiteral(" And FSP = ?");
            p << cell;
        }
        return List(s + QStringLiteral(" order by FSP"), p, 4900, {400, 3500});
    }
    if (column == u"V51FSP2")
        return restricted ? List(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? And "
                                                "(Flag = '2' or Flag = '4') and FSP2 = ?"),
                                 {sf, cell}, 7000, {300, 4700})
                          : List(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? And "
                                                "(Flag = '2' or Flag = '4') order by FSP2"),
                                 {sf}, 7000, {300, 4700});
    return {};
}

// The choices for filtering a column of the whole grid. No single row is involved, so the lists
// cannot be narrowed by a row's section or class and are often wider than the cell lists.
TrackPickList TrackFilterList(const core::App& app, LeaverVariant variant, const QString& column)
{
    const QString& sf = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    if (column == u"Fehler") {
        TrackPickList l;
        l.items = {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")};
        l.listWidthTwips = 1200;
        return l;
    }
    // These are fixed texts, not key table rows, so the list has items and no statement. In the WB
    // variant the column falls through to the switch and gets an empty list.
    if (column == u"V51SBH" && variant != LeaverVariant::WB) {
        TrackPickList l;
        l.items = {QStringLiteral("ja"), QStringLiteral("nein")};
        l.listWidthTwips = 1200;
        return l;
    }
    // The cell list filters by BKIndex; this one cannot, as a filter has no section to derive it
    // from, so it offers the flag 1 and 2 classes of all sections.
    const QString fachklasse = QStringLiteral("Select (FKS & AP) As FK, Beschreibung From Fachklasse  Where (Flag = "
                                              "'1' Or Flag = '2') order by Sortierung, Fachklasse.Beschreibung");
    switch (variant) {
    case LeaverVariant::WB:
        if (column == u"V51JG")
            return List(QStringLiteral("Select Jg From BA40_Fehler Where SF = ? order by Jg"), {sf}, 400, {400});
        if (column == u"V51SFZ")
            return List(QStringLiteral("Select Kennzeichen, SGL, Bemerkung From SF_Kennzeichen Where IsNull(SNR) "
                                       "order by Kennzeichen"),
                        {}, 3000, {300, 0, 2500});
        return {};
    case LeaverVariant::A:
        if (column == u"V51JG")
            return List(QStringLiteral("Select Jg From BA40_Fehler Where SF = ? order by Jg"), {sf}, 400, {400});
        if (column == u"V51SGL") {
            const QString base =
                QStringLiteral("Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ?");
            // This filter is narrower than the school's cell list, which takes flags 1, 2 and 7.
            // It offers only flag 7 rows that have no key or the key 'Y8 ', whose trailing blank
            // is part of the literal.
            if (core::IsSchoolWithStructuresOfFlag7(school))
                return List(base + QStringLiteral(" And (Flag = '7') And (Isnull(BKAnlage & BKTyp) Or (BKAnlage & "
                                                  "BKTyp) = 'Y8 ')"),
                            {sf}, 4500, {500, 3500});
            return List(base + SectionFlagsA(school), {sf}, 4500, {500, 3500});
        }
        if (column == u"V51FKNEU" && core::IsWaldorfSchoolWithOwnRules(school))
            return List(fachklasse, {}, 8500, {1000, 7000});
        if (column == u"V51FSP")
            return List(QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ? and (flag = '2' "
                                       "or Flag = '4') order by FSP"),
                        {sf}, 4400, {400, 4000});
        if (column == u"V51FSP2")
            return List(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? order by FSP2"),
                        {sf}, 4400, {400, 4000});
        return {};
    case LeaverVariant::BK:
        if (column == u"V51SGL")
            return List(QStringLiteral("Select (BKAnlage & BKTyp),Beschreibung As GL From Gliederung Where SF = ? And "
                                       "(Flag = '1' Or Flag = '2') order by (BKAnlage & BKTyp)"),
                        {sf}, 7500, {700, 6300});
        if (column == u"V51FKNEU")
            return List(fachklasse, {}, 8500, {1000, 7000});
        // No condition links the two tables, so each year of the school form is paired with each
        // RA4_Fehler row. The distinct folds these repeats back into one line per year and
        // description.
        if (column == u"V51JG")
            return List(QStringLiteral("Select distinct Jahrgang, Beschreibung From RA4_Fehler, ZulJahrgänge Where "
                                       "Schulform = ? order by Jahrgang"),
                        {sf}, 4900, {400, 3500});
        if (column == u"V51FSP")
            return List(QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ? And (Flag = '2' "
                                       "or Flag = '4') order by FSP"),
                        {sf}, 4900, {400, 3500});
        // Unlike the cell list, this filter sets no condition on Flag, so second support focuses
        // with other flags are offered too.
        if (column == u"V51FSP2")
            return List(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? order by FSP2"),
                        {sf}, 4900, {400, 3500});
        return {};
    }
    return {};
}

}  // namespace surveys::scd012
