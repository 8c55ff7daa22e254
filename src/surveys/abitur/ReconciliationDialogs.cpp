/*
 * Builds the descriptions of two reconciliation dialogs as plain data: a bound query, its columns,
 * the headings of the band above the grid and the picture files. ReconciliationDialogLayout picks
 * one of two builders, which differ in their key columns and share the six count columns, the
 * count headings and the grid caption. Query, columns and headings are tied together only by field
 * names as text, so a renamed field has to change in each of them. The remaining functions give
 * the captions, the form name, the status text and the marking of rows with an error.
 */
#include "surveys/abitur/ReconciliationDialogs.h"

#include "surveys/abitur/AbiReconciliation.h"

#include "core/App.h"
#include "platform/db/JetValues.h"

namespace surveys::abitur {

namespace {

// Widths are in twips, 1440 to the inch, so a key column of 800 is a little over half an inch
// wide.
constexpr int kKeyWidth = 800;
constexpr int kCountWidth = 1000;
constexpr quint32 kRed = 255;
// The lowest byte is the red part: 255 is full red alone, and 16744703 is hexadecimal FF80FF, full
// red and blue with half green.
constexpr quint32 kPink = 16744703;

// A heading's text: an empty first line, then its lines.
QString headingText(const core::App& app, const QStringList& lines)
{
    // The join puts breaks only between the lines, so the leading one has to be added: "Fach-" and
    // "klasse" become break, "Fach-", break, "klasse".
    return app.LineBreak + lines.join(app.LineBreak);
}

// Makes a narrow key column. Flags not named here keep the defaults of the struct, so key columns
// are centred and not locked; a hidden one stays in the list with visible set to false.
ReconciliationColumn key(const QString& field, const QStringList& caption = {}, bool visible = true)
{
    return {.field = field, .widthTwips = kKeyWidth, .caption = caption, .visible = visible};
}

// Three counts from the examination results (X93) come first, then the same three from the leavers
// (V54). countHeadings numbers its labels by walking this list, so a changed order here also
// changes which label stands over which field.
QList<ReconciliationColumn> countColumns()
{
    const QStringList total = {QStringLiteral("zusam-"), QStringLiteral("men")};
    const QStringList male = {QStringLiteral("männ-"), QStringLiteral("lich")};
    const QStringList female = {QStringLiteral("weib-"), QStringLiteral("lich")};
    return {
        {.field = QStringLiteral("X93Zusammen"), .widthTwips = kCountWidth, .caption = total},
        {.field = QStringLiteral("X93Maennlich"), .widthTwips = kCountWidth, .caption = male},
        {.field = QStringLiteral("X93Weiblich"), .widthTwips = kCountWidth, .caption = female},
        {.field = QStringLiteral("V54Zusammen"), .widthTwips = kCountWidth, .caption = total},
        {.field = QStringLiteral("V54Maennlich"), .widthTwips = kCountWidth, .caption = male},
        {.field = QStringLiteral("V54Weiblich"), .widthTwips = kCountWidth, .caption = female},
    };
}

// The headings of the two count groups and of the counts below them, and
// the error column's heading.
QList<ReconciliationHeading> countHeadings(const core::App& app)
{
    using Band = ReconciliationHeading::Band;
    // Each upper heading names all three fields it spans; the names must match those in
    // countColumns.
    QList<ReconciliationHeading> h = {
        {QStringLiteral("Label12"),
         headingText(app, {QStringLiteral("Prüfungsergebnisse"), QStringLiteral("(Prüfungsstatus = 1)")}),
         {QStringLiteral("X93Zusammen"), QStringLiteral("X93Maennlich"), QStringLiteral("X93Weiblich")}, Band::Upper},
        {QStringLiteral("Label13"), headingText(app, {QStringLiteral("SCD012 Abgänge,"), QStringLiteral("lt. Abgangsart")}),
         {QStringLiteral("V54Zusammen"), QStringLiteral("V54Maennlich"), QStringLiteral("V54Weiblich")}, Band::Upper},
    };
    // The six count columns take Label5 to Label10: n starts at 5 for X93Zusammen and ends with
    // Label10 for V54Weiblich. Label11 to Label13 are given out by name in this function, so a
    // seventh count column would collide with Label11.
    int n = 5;
    for (const ReconciliationColumn& c : countColumns())
        h.append({u"Label" + QString::number(n++), headingText(app, c.caption), {c.field}, Band::Lower});
    h.append({QStringLiteral("Label11"), headingText(app, {QStringLiteral("Fehler")}), {QStringLiteral("Fehler")},
              Band::Whole});
    return h;
}

// The two group titles share one string of two lines, and runs of blanks push each title towards
// its group. A changed column width or title length therefore needs new blank counts.
QString gridCaption(const core::App& app)
{
    return QString(83, u' ') + u"Abiturprüfungsergebnisse" + QString(30, u' ') + u"SCD012" + app.LineBreak
           + QString(85, u' ') + u"(Prüfungsstatus = 1)" + QString(23, u' ') + u"Abgänge lt. Abgangsart";
}

ReconciliationLayout layoutA(const core::App& app)
{
    using Band = ReconciliationHeading::Band;
    // The key columns of this layout are track, year of birth and nationality.
    ReconciliationLayout l;
    l.statement = QStringLiteral(
        "Select X93BKZ, X93SGL, GebJg, Staat, X93Zusammen, X93Maennlich, X93Weiblich, V54Zusammen, V54Maennlich, "
        "V54Weiblich, Fehler from AbiPLZwischenTabelle WHERE zSNR = ? ORDER BY X93BKZ, GebJg, Staat;");
    // Fills the single "?" of the statement; a further condition there needs its value added here
    // in the same order.
    l.params = {app.school.CurrentSchoolNumber};
    // The track column of the schools that keep their candidates by track
    // stands where the others see the adult-education track mark.
    const bool track = ReconciliationTrackGrouping(app);
    // Both possible track columns get the same caption, as only one of them is visible at a time.
    const QStringList trackCaption = {QString(), QStringLiteral("Bild."), QStringLiteral("gang")};
    // Exactly one of the first two columns is shown: with track set X93SGL is visible and X93BKZ
    // hidden, otherwise the reverse. The query selects both in either case, so it needs no second
    // form.
    l.columns = {key(QStringLiteral("X93BKZ"), trackCaption, !track), key(QStringLiteral("X93SGL"), trackCaption, track),
                 key(QStringLiteral("GebJg"), {QString(), QStringLiteral("Geb.-"), QStringLiteral("jahr")}),
                 key(QStringLiteral("Staat"), {QStringLiteral("Natio-"), QStringLiteral("nali-"), QStringLiteral("tät")})};
    l.columns += countColumns();
    // No width is given, so this column keeps 0, the grid's default; it is also the one column of
    // this layout that is locked and not centred.
    l.columns.append({.field = QStringLiteral("Fehler"), .centred = false, .buttonFace = true, .locked = true});
    l.gridCaption = gridCaption(app);
    // Label0 has no fields and so belongs to the fixed column. Label1 must name whichever track
    // column is visible, which is why it repeats the choice made by track above.
    l.headings = {
        {QStringLiteral("Label0"), app.LineBreak, {}, Band::Whole},
        {QStringLiteral("Label1"),
         headingText(app, {QStringLiteral("Bildungs-"), QStringLiteral("gangbe-"), QStringLiteral("zeich-"),
                           QStringLiteral("nung")}),
         {track ? QStringLiteral("X93SGL") : QStringLiteral("X93BKZ")}, Band::Whole},
        {QStringLiteral("Label2"), headingText(app, {QStringLiteral("Geburts-"), QStringLiteral("jahr")}),
         {QStringLiteral("GebJg")}, Band::Whole},
        {QStringLiteral("Label3"),
         headingText(app, {QStringLiteral("Natio-"), QStringLiteral("nali-"), QStringLiteral("tät")}),
         {QStringLiteral("Staat")}, Band::Whole},
    };
    l.headings += countHeadings(app);
    // The option swaps only the third picture, so the positions of the others hold with either
    // setting.
    l.pictureFiles = {QStringLiteral("email.ico"), QStringLiteral("info.ico"),
                      app.options.RedWeaknessColours ? QStringLiteral("fehler9.ico") : QStringLiteral("fehler1.ico"),
                      QStringLiteral("achtung.ico"), QStringLiteral("filter.ico"), QStringLiteral("fehler3.ico")};
    return l;
}

// Same build as layoutA with five key columns, all visible: structure, subject class, kind of
// leaving, year of birth and nationality. No choice depends on the school here; only the picture
// follows an option.
ReconciliationLayout layoutB(const core::App& app)
{
    using Band = ReconciliationHeading::Band;
    ReconciliationLayout l;
    l.statement = QStringLiteral(
        "Select X93SGL, X93FKS, X93AArtB, GebJg, Staat, X93Zusammen, X93Maennlich, X93Weiblich, V54Zusammen, "
        "V54Maennlich, V54Weiblich, Fehler from AbiPLZwischenTabelle WHERE zSNR = ? ORDER BY X93SGL, X93FKS, GebJg, "
        "Staat;");
    l.params = {app.school.CurrentSchoolNumber};
    // The first three columns have no caption lines of their own; their wording comes from the
    // headings Label1 to Label3 below.
    l.columns = {key(QStringLiteral("X93SGL")), key(QStringLiteral("X93FKS")), key(QStringLiteral("X93AArtB")),
                 key(QStringLiteral("GebJg"), {QString(), QStringLiteral("Geb."), QStringLiteral("jahr")}),
                 key(QStringLiteral("Staat"), {QStringLiteral("Natio-"), QStringLiteral("nali-"), QStringLiteral("tät")})};
    l.columns += countColumns();
    // Unlike in layoutA, the error column has a set width, stays centred and is not locked.
    l.columns.append({.field = QStringLiteral("Fehler"), .widthTwips = kCountWidth, .buttonFace = true});
    l.gridCaption = gridCaption(app);
    // The fifth key heading is called Label14 because countHeadings already uses Label5 to
    // Label13.
    l.headings = {
        {QStringLiteral("Label0"), app.LineBreak, {}, Band::Whole},
        {QStringLiteral("Label1"), headingText(app, {QStringLiteral("Gliede-"), QStringLiteral("rung")}),
         {QStringLiteral("X93SGL")}, Band::Whole},
        {QStringLiteral("Label2"), headingText(app, {QStringLiteral("Fach-"), QStringLiteral("klasse")}),
         {QStringLiteral("X93FKS")}, Band::Whole},
        {QStringLiteral("Label3"), headingText(app, {QStringLiteral("Abgangs-"), QStringLiteral("art")}),
         {QStringLiteral("X93AArtB")}, Band::Whole},
        {QStringLiteral("Label4"), headingText(app, {QStringLiteral("Geburts-"), QStringLiteral("jahr")}),
         {QStringLiteral("GebJg")}, Band::Whole},
        {QStringLiteral("Label14"),
         headingText(app, {QStringLiteral("Natio"), QStringLiteral("nali-"), QStringLiteral("tät")}),
         {QStringLiteral("Staat")}, Band::Whole},
    };
    l.headings += countHeadings(app);
    l.pictureFiles = {QStringLiteral("email.ico"), QStringLiteral("info.ico"),
                      app.options.RedWeaknessColours ? QStringLiteral("fehler9.ico") : QStringLiteral("fehler1.ico"),
                      QStringLiteral("achtung.ico")};
    return l;
}

}  // namespace

// Any value other than A gets the second layout. The result is built anew on each call, so it
// reflects the current school and options at that moment and does not follow later changes.
ReconciliationLayout ReconciliationDialogLayout(const core::App& app, ReconciliationDialog dialog)
{
    return dialog == ReconciliationDialog::A ? layoutA(app) : layoutB(app);
}

QString ReconciliationDialogCaption()
{
    return QStringLiteral("ABI <-> SCD012");
}

QString ReconciliationFormName(ReconciliationDialog dialog)
{
    return dialog == ReconciliationDialog::A ? QStringLiteral("frmABI_SCD012_Abgleich_A")
                                             : QStringLiteral("frmABI_SCD012_Abgleich_B");
}

// Both numbers are printed as given, without a range check: row 3 of 12 reads "Satz 3 von 12".
QString ReconciliationRecordStatus(int row, int rows)
{
    return u"Satz " + QString::number(row) + u" von " + QString::number(rows);
}

// Null is tested before the value is turned into text; Null and empty text both mean that the row
// stays unpainted.
bool ReconciliationRowMarked(const QVariant& fehler)
{
    return !platform::db::isNull(fehler) && !platform::db::toText(fehler).isEmpty();
}

// Follows the same option that selects the error picture in the layouts, so the colour of the row
// and its icon change together.
quint32 ReconciliationMarkColour(const core::App& app)
{
    return app.options.RedWeaknessColours ? kPink : kRed;
}

}  // namespace surveys::abitur
