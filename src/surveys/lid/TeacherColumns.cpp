/*
 * Builds the descriptions of the teacher window's grid columns: field, caption lines, width, style
 * and visibility. Two inputs steer the result, the kind of school and whether times are shown in
 * minutes; the caller passes both in, and MinuteCaptions supplies the second from the menu or the
 * options. Each call returns a fresh table by value, so a caller may change its copy. The detail
 * grids take their hidden link and code fields from TeacherChildTableOf, while their visible
 * fields are spelled out here.
 */
#include "surveys/lid/TeacherColumns.h"

#include "core/App.h"
#include "surveys/lid/TeacherTables.h"

namespace surveys::lid {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

namespace {

// Covers the fields that the columns have in common; alignment, grey read-only state and
// visibility keep their defaults until the caller sets them on the returned copy.
ColumnDef column(const char16_t* field, QStringList caption, int twips, ColumnStyle style = ColumnStyle::Text)
{
    ColumnDef c;
    c.field = QString::fromUtf16(field);
    c.caption = std::move(caption);
    c.twips = twips;
    c.style = style;
    return c;
}

QString unitCaption(bool minutes)
{
    return minutes ? QStringLiteral("Min.") : QStringLiteral("Std.");
}

}  // namespace

bool MinuteCaptions(const core::App& app)
{
    // While a main window exists, the tick of its menu item decides, even if the stored option
    // differs. The option counts only without a window.
    if (app.setup.MainWindow)
        return app.setup.MainWindow->IsMenuChecked(QStringLiteral("mnuOptUnterrichtInMin"));
    return app.options.MinuteModel;
}

ColumnTable TeacherColumnTable(const core::SchoolContext& school, bool minutes)
{
    const bool waldorf = school.IsWaldorfSchool;
    ColumnTable t;
    t.hidden = {QStringLiteral("L61SatzID"), QStringLiteral("zSNR"),    QStringLiteral("L61SERN"),
                QStringLiteral("HFehler"),   QStringLiteral("MFehler"), QStringLiteral("Hinweis"),
                QStringLiteral("geprüft"),   QStringLiteral("geaendert"), QStringLiteral("L61ROW")};
    t.errorColumn = true;
    const QString inMinutes = QStringLiteral("in Min.");
    // Time columns are right-aligned, and in the minute model they get "in Min." as one more
    // caption line: "Pfl.-", "std.-", "soll" becomes a caption of four lines. With locked set, the
    // column is shown grey and read-only, as for the two columns of taught hours.
    auto hours = [&](const char16_t* field, QStringList caption, bool locked) {
        if (minutes)
            caption << inMinutes;
        ColumnDef c = column(field, std::move(caption), 860, ColumnStyle::Text);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.greyReadOnly = locked;
        return c;
    };
    t.columns = {
        column(u"L61LEHK", {QStringLiteral("Abk.")}, 640),
        column(u"L61LNAM", {QStringLiteral("Nachname")}, 2400),
        column(u"L61VNAM", {QStringLiteral("Vorname")}, 2400),
        column(u"L61TT", {QStringLiteral("Tag")}, 440),
        column(u"L61MM", {QStringLiteral("Mo-"), QStringLiteral("nat")}, 440),
        column(u"L61JJ", {QStringLiteral("Jahr")}, 680),
        column(u"L61MW", {QStringLiteral("Ge-"), QStringLiteral("schl.")}, 490, ColumnStyle::DropDown),
        column(u"L61NAT", {QStringLiteral("Staats-"), QStringLiteral("ang.")}, 750, ColumnStyle::DropDown),
        column(u"L61RV", {QStringLiteral("Rechts-"), QStringLiteral("ver-"), QStringLiteral("hältnis")}, 850,
               ColumnStyle::DropDown),
        column(u"L61BA", {QStringLiteral("Be-"), QStringLiteral("schäft.-"), QStringLiteral("art")}, 900,
               ColumnStyle::DropDown),
        column(u"L61AND", {QStringLiteral("Ein-"), QStringLiteral("satz-"), QStringLiteral("status")}, 700,
               ColumnStyle::DropDown),
        hours(u"L61PS", {QStringLiteral("Pfl.-"), QStringLiteral("std.-"), QStringLiteral("soll")}, false),
        hours(u"L61EUNT", {QStringLiteral("Zu"), QStringLiteral("ert."), QStringLiteral("Unt.")}, true),
        hours(u"L61EUVD",
              {QStringLiteral("Ert."), QStringLiteral("Unt."), waldorf ? QStringLiteral("insg.") : QStringLiteral("lt. UVD")},
              true),
    };
    // The columns are built for both kinds of school and only then hidden, so their order and
    // number do not depend on the school. The pointer from column() is used unchecked: a field
    // named in this list must also stand in t.columns above.
    for (const char16_t* field : {u"L61LNAM", u"L61VNAM", u"L61TT", u"L61RV"})
        t.column(QString::fromUtf16(field))->hidden = waldorf;
    return t;
}

QVector<ColumnDef> TeacherAddedColumns(const core::SchoolContext& school)
{
    QVector<ColumnDef> added;
    // Waldorf schools get the age column alone, so the position of "Alter" in this list is 1 for
    // other schools and 0 for them. Look it up by kAgeColumn rather than by index.
    if (!school.IsWaldorfSchool) {
        ColumnDef uvd = column(kTaughtColumn, {QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("D")}, 300);
        uvd.greyReadOnly = true;
        added.append(uvd);
    }
    ColumnDef age = column(kAgeColumn,
                           {QStringLiteral("Alter"), QStringLiteral("zum"), QStringLiteral("Stichtag"),
                            QStringLiteral("01.08.")},
                           850);
    age.greyReadOnly = true;
    age.alignment = Qt::AlignRight | Qt::AlignVCenter;
    added.append(age);
    return added;
}

ColumnTable TeacherChildColumnTable(int table, bool minutes)
{
    ColumnTable t;
    const TeacherChildTable* child = TeacherChildTableOf(table);
    // An unknown table number gives an empty table with no caption and no columns.
    if (!child)
        return t;
    // These fields tie the row to its teacher and school; they stay in the table but are not
    // shown.
    t.hidden = {child->link, child->code, QStringLiteral("zSNR")};
    const QString unit = unitCaption(minutes);
    // Here the unit is the whole caption, "Min." or "Std.", since the grid's title already says
    // what the time is for.
    auto hours = [&](const QString& field) {
        ColumnDef c;
        c.field = field;
        c.caption = {unit};
        c.twips = 800;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    // Every code column of the detail grids is a drop-down; its entries come from a separate list,
    // so field names here must match those used for the lists.
    auto code = [&](const QString& field, QStringList caption, int twips) {
        ColumnDef c;
        c.field = field;
        c.caption = std::move(caption);
        c.twips = twips;
        c.style = ColumnStyle::DropDown;
        return c;
    };
    // A code column whose grid title names it has a blank caption.
    switch (table) {
    case 62:
        t.caption = QStringLiteral("Lehramt");
        t.columns = {code(QStringLiteral("L62LA"), {QStringLiteral(" ")}, 600)};
        break;
    case 63:
        t.caption = QStringLiteral("Fachrichtung");
        t.columns = {code(QStringLiteral("L63FR"), {QStringLiteral(" ")}, 650),
                     code(QStringLiteral("L63FRQ"), {QStringLiteral("Qual.-"), QStringLiteral("art")}, 650)};
        break;
    case 64:
        t.caption = QStringLiteral("Aus-/\nFortbildungsfach");
        t.columns = {code(QStringLiteral("L64LB"), {QStringLiteral(" ")}, 650),
                     code(QStringLiteral("L64LBQ"), {QStringLiteral("Qual.-"), QStringLiteral("art")}, 650)};
        break;
    case 65:
        t.caption = QStringLiteral("Nichtunterrichtl.\nTätigkeiten");
        // Tables 65 to 68 share one layout: the time first, then the code that explains or
        // classifies it.
        t.columns = {hours(QStringLiteral("L65ES")), code(QStringLiteral("L65EG"), {QStringLiteral("Grund")}, 700)};
        break;
    case 66:
        t.caption = QStringLiteral("Mehrleistung");
        t.columns = {hours(QStringLiteral("L66VSTD")), code(QStringLiteral("L66VG"), {QStringLiteral("Grund")}, 700)};
        break;
    case 67:
        t.caption = QStringLiteral("Minderleistung");
        t.columns = {hours(QStringLiteral("L67WSTD")), code(QStringLiteral("L67WG"), {QStringLiteral("Grund")}, 700)};
        break;
    case 68:
        t.caption = QStringLiteral("Unterricht nach\nBildungsstufen");
        t.columns = {hours(QStringLiteral("L68ESTD")), code(QStringLiteral("L68STUFE"), {QStringLiteral("Stufe")}, 700)};
        break;
    default: break;
    }
    return t;
}

QString TeacherBandCaption(bool minutes)
{
    // Only the wording changes with the model; no value is converted here.
    return minutes ? QStringLiteral("LID123 - Angaben in Minuten")
                   : QStringLiteral("LID123 - Angaben in Unterrichtseinheiten zu 45 Minuten");
}

}  // namespace surveys::lid
