/*
 * Sets which menu items of the main window are visible for each survey window, and takes the
 * program back from a survey window to the survey level. Most of the visibility rules are rows of
 * tables: a public routine turns its kind into a column and applies each row's letter for that
 * column. ShowSurveyWindowMenus looks up the kinds of a window and calls these routines in a fixed
 * order, with the exceptions last. CloseSurveyForm goes the other way, first releasing the window
 * and only then resetting the menus. The state lies in ctx, so the result also depends on what
 * earlier calls left in the menus.
 */
#include "shell/modMenue.h"

#include "core/App.h"
#include "core/forms/ActiveSurveyForm.h"
#include "shell/MenuModel.h"

#include <span>

namespace shell::modMenue {

namespace {

// One row of a kind table: the item and, per column of the table, what the
// routine does with it: 'S' show, 'H' hide, '=' leave it; 'v' show for
// vocational colleges and hide for the others, 'n' the other way round.
struct KindRule {
    const char16_t* item;
    // One letter per column of the table the row stands in. It is indexed without a length check,
    // so a new column needs a letter in every row of that table.
    const char* columns;
};

// The column counts from 0 and is not the kind. In column 1 of kImportRules,
// "mnuDateiBImportExternkurz" has 'n' and "mnuDateiBImportExternlang" has 'v', so the teaching
// window offers exactly one of the two, the long one for vocational colleges.
void apply(ShellContext& ctx, const KindRule& rule, int column)
{
    const QString item = QString::fromUtf16(rule.item);
    const bool vocational = ctx.app.school.IsVocationalCollege;
    switch (rule.columns[column]) {
    case 'S':
        ctx.menu.Show(item);
        break;
    case 'H':
        ctx.menu.Hide(item);
        break;
    case 'v':
        ctx.menu.SetVisible(item, vocational);
        break;
    case 'n':
        ctx.menu.SetVisible(item, !vocational);
        break;
    default:
        break;
    }
}

void applyColumn(ShellContext& ctx, std::span<const KindRule> rules, int column)
{
    for (const KindRule& rule : rules)
        apply(ctx, rule, column);
}

// Columns: kind 1, 2, 2 with the teacher window open, 3, 4, 5, 6, 7, 9.
constexpr KindRule kImportRules[] = {
    {u"mnuDateiBImportLehrer", "SHHHHHHHH"},
    {u"mnuDateiBImportSim", "HHHSSHHHH"},
    {u"mnuDateiBImportUVD", "HSHHHHHHH"},
    {u"mnuStr15", "HSHHHHHHH"},
    {u"mnuDateiBImportExternkurz", "HnHHHHHHH"},
    {u"mnuDateiBImportExternlang", "HvHHHHHHH"},
    {u"mnuStr16", "HHHHHHHHH"},
    {u"mnuDateiBImportAbi", "HHHHHHSHH"},
    {u"mnuStr17", "HSHSSHSHH"},
    {u"mnuDateiBImportIntern", "HSHSSHSHH"},
    {u"mnuStr18", "SHHHSHHHH"},
    {u"mnuDateiBImportVorgabe", "SHHHSHHHS"},
    {u"mnuStr19", "SSSSSHSHS"},
    {u"mnuDateiBImportAbteilung", "SSHSSSSSS"},
    {u"mnuDateiBImport", "S=H======"},
    {u"sepDateiBImport", "S=H=====S"},
};

// Columns: kinds 1 to 9.
constexpr KindRule kCheckRules[] = {
    {u"mnuPruefungGesamt", "SHHHHHHHH"},
    {u"mnuPruefungSatz", "HSSSSSHSS"},
    {u"mnustr5", "H========"},
    {u"mnuPruefungBeleg", "HSSSSSSSS"},
    {u"mnuAbglKLD", "HHSSHHHHH"},
    {u"mnuAbglUVD", "HHSHHHHHH"},
    {u"mnuStr20", "HHSSHHHHH"},
    {u"mnuPruefungBericht", "SSSSSSSSS"},
    {u"mnuStr7", "H========"},
    {u"mnuPruefungFehleraktuell", "HSSSHSHSS"},
    {u"mnustr55", "HHH==S==="},
    {u"mnuStichtag", "HHH==S==="},
};

// Columns: kinds 1, 3, 4.
constexpr KindRule kGeneralEditRules[] = {
    {u"mnuDatensätze", "SSH"},
    {u"mnuStrGy8GY9", "==H"},
    {u"mnuGY8füllen", "==H"},
    {u"mnuGY9füllen", "==H"},
    {u"mnuStrSTNR", "SHH"},
    {u"mnuSTNReinfügen", "SHH"},
    {u"mnuSTNReinfügen2", "SHH"},
    {u"mnuJGKlasse", "SHH"},
    {u"mnuJGKlasseStr", "SHH"},
    {u"mnuStrKommentar", "SSH"},
    {u"mnuKommentar", "==S"},
};

// Same columns as kGeneralEditRules, kinds 1, 3 and 4: ShowEditMenuItems works out one column and
// uses it for whichever of the two tables fits the school.
constexpr KindRule kVocationalEditRules[] = {
    {u"nmuDatensätze2", "SSH"},
    {u"mnuStr31", "SSH"},
    {u"mnuStrSTNRBK", "SHH"},
    {u"mnuSTNReinfügenBK", "SHH"},
    {u"mnuSTNReinfügenBK2", "SHH"},
    {u"mnuKommentarBK", "==S"},
};

// What happens to a whole menu once the kinds have been applied. ByKind marks a menu that
// ShowSumsMenuItems has just shown, Unchanged one that keeps its earlier state; applyMenuRule
// leaves both alone.
enum class MenuRule { ByKind, Unchanged, Hidden, ShownExceptWaldorf };

struct SurveyWindowKinds {
    SurveyWindow window;
    // The next four numbers are the kinds handed to ShowCheckMenuItems, ShowEditMenuItems,
    // ShowImportMenuItems and ShowSumsMenuItems. Each routine numbers its kinds by itself, so
    // equal numbers in a row have nothing in common.
    int check;
    int edit;
    int import;
    int sums;  // 0: the routine is not called
    MenuRule summen;
    MenuRule folgezeilen;
};

// The Teaching row, for example, gives check kind 3, edit kind 3, import kind 2 and sums kind 2,
// and shows "mnoFolgezeilen" unless the school is a Waldorf school. A SurveyWindow value without a
// row here would leave the menus untouched.
constexpr SurveyWindowKinds kSurveyWindowKinds[] = {
    {SurveyWindow::Addresses, 9, 3, 9, 3, MenuRule::ByKind, MenuRule::Unchanged},
    {SurveyWindow::Teachers, 6, 3, 1, 0, MenuRule::Unchanged, MenuRule::Unchanged},
    {SurveyWindow::Classes, 4, 1, 3, 1, MenuRule::ByKind, MenuRule::Unchanged},
    {SurveyWindow::Teaching, 3, 3, 2, 2, MenuRule::ByKind, MenuRule::ShownExceptWaldorf},
    {SurveyWindow::Leavers, 2, 3, 4, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Religion, 5, 3, 3, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Deferrals, 7, 4, 5, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Examination, 2, 3, 6, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Migration, 5, 3, 7, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Boarding, 7, 4, 5, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Sheets, 8, 3, 7, 1, MenuRule::ByKind, MenuRule::Unchanged},
    {SurveyWindow::SupportGroups, 7, 4, 5, 0, MenuRule::Hidden, MenuRule::Hidden},
    {SurveyWindow::Electives, 9, 3, 5, 0, MenuRule::Hidden, MenuRule::Hidden},
};

void applyMenuRule(ShellContext& ctx, const QString& menu, MenuRule rule)
{
    switch (rule) {
    case MenuRule::Hidden:
        ctx.menu.Hide(menu);
        break;
    case MenuRule::ShownExceptWaldorf:
        ctx.menu.SetVisible(menu, !ctx.app.school.IsWaldorfSchool);
        break;
    case MenuRule::ByKind:
    case MenuRule::Unchanged:
        break;
    }
}

// Has to give the name under which the class window is loaded, because the grid that gets the
// focus back is looked up through it. The same holds for residenceFormName.
QString classFormName(const core::SchoolContext& school)
{
    return school.IsVocationalCollege ? QStringLiteral("frmKLD323BK") : QStringLiteral("frmKLD323");
}

QString residenceFormName(const core::SchoolContext& school)
{
    return school.IsVocationalCollege ? QStringLiteral("frmKLD323BK_Sond") : QStringLiteral("frmKLD323_Sond");
}

}  // namespace

void ShowImportMenuItems(ShellContext& ctx, int kind)
{
    MenuModel::Batch batch(ctx.menu);
    const bool overTeacherWindow = kind == 2 && ctx.windows.IsFormLoaded(QStringLiteral("frmLID123"));
    int column = -1;
    // Kind 2 takes columns 1 and 2, so kinds 3 to 7 sit in the column of their own number. As
    // there is no kind 8, kind 9 falls on column 8, the last one.
    switch (kind) {
    case 1: column = 0; break;
    case 2: column = overTeacherWindow ? 2 : 1; break;
    case 3: column = 3; break;
    case 4: column = 4; break;
    case 5: column = 5; break;
    case 6: column = 6; break;
    case 7: column = 7; break;
    case 9: column = 8; break;
    default: break;
    }
    if (column >= 0)
        applyColumn(ctx, kImportRules, column);
    // Matters for a kind without a column, such as 8: the table is skipped, yet this item is still
    // shown. For the other kinds it agrees with the table.
    if (!overTeacherWindow)
        ctx.menu.Show(QStringLiteral("mnuDateiBImportAbteilung"));
}

void ShowCheckMenuItems(ShellContext& ctx, int kind)
{
    if (kind < 1 || kind > 9)
        return;
    MenuModel::Batch batch(ctx.menu);
    // Kind 3 reads column 2, for example, where both "mnuAbglKLD" and "mnuAbglUVD" have 'S'. The
    // range check above keeps the index within the nine letters.
    applyColumn(ctx, kCheckRules, kind - 1);
}

void ShowEditMenuItems(ShellContext& ctx, int kind)
{
    MenuModel::Batch batch(ctx.menu);
    const QString general = QStringLiteral("mnoBearbeiten");
    const QString vocational = QStringLiteral("mnoBearbeitenBK");
    if (kind == 2) {
        ctx.menu.Hide(general);
        ctx.menu.Hide(vocational);
        return;
    }
    int column = -1;
    switch (kind) {
    case 1: column = 0; break;
    case 3: column = 1; break;
    case 4: column = 2; break;
    // An unknown kind leaves both menus as they are, unlike kind 2, which hides them.
    default: return;
    }
    const bool isVocational = ctx.app.school.IsVocationalCollege;
    const QString& shown = isVocational ? vocational : general;
    const QString& other = isVocational ? general : vocational;
    ctx.menu.Show(shown);
    // Kind 4 does not touch the menu of the other school type; kinds 1 and 3 hide it.
    if (kind != 4)
        ctx.menu.Hide(other);
    if (isVocational)
        applyColumn(ctx, kVocationalEditRules, column);
    else
        applyColumn(ctx, kGeneralEditRules, column);
}

// Kinds 1 and 3 have the same effect: "mnuSchüler" is shown and the five teaching items are
// hidden, while kind 2 does the reverse. A kind outside 1 to 3 changes nothing, not even the menu
// itself.
void ShowSumsMenuItems(ShellContext& ctx, int kind)
{
    if (kind < 1 || kind > 3)
        return;
    MenuModel::Batch batch(ctx.menu);
    const bool teaching = kind == 2;
    ctx.menu.Show(QStringLiteral("mnoSummen"));
    ctx.menu.SetVisible(QStringLiteral("mnuSchüler"), !teaching);
    for (const char16_t* item : {u"mnoKlassen", u"mnuStr21", u"mnoFächerStd", u"mnoLehrerStd", u"mnoKlassenStd"})
        ctx.menu.SetVisible(QString::fromUtf16(item), teaching);
}

void ShowSurveyWindowMenus(ShellContext& ctx, SurveyWindow window)
{
    const SurveyWindowKinds* kinds = nullptr;
    for (const SurveyWindowKinds& row : kSurveyWindowKinds) {
        if (row.window == window)
            kinds = &row;
    }
    if (!kinds)
        return;
    MenuModel::Batch batch(ctx.menu);
    ShowCheckMenuItems(ctx, kinds->check);
    ShowEditMenuItems(ctx, kinds->edit);
    ctx.menu.Hide(QStringLiteral("mnoBelege"));
    ctx.menu.Hide(QStringLiteral("mnoDateiGD"));
    ctx.menu.Show(QStringLiteral("mnoDateiB"));
    ShowImportMenuItems(ctx, kinds->import);
    if (kinds->sums != 0)
        ShowSumsMenuItems(ctx, kinds->sums);
    // Has to follow the sums call, which shows "mnoSummen": the rule of the window has the last
    // word on that menu.
    applyMenuRule(ctx, QStringLiteral("mnoSummen"), kinds->summen);
    applyMenuRule(ctx, QStringLiteral("mnoFolgezeilen"), kinds->folgezeilen);
    ctx.menu.Hide(QStringLiteral("mnoExtras"));
    ctx.menu.Hide(QStringLiteral("mnoDrucken"));
    ctx.menu.Show(QStringLiteral("mnoDruckenBeleg"));
    // Has to come after ShowEditMenuItems, since edit kind 3 of this window shows
    // "mnuStrKommentar" or, for vocational colleges, "mnuStr31". Placed earlier, this block would
    // be undone for them.
    if (window == SurveyWindow::Leavers) {
        for (const char16_t* item : {u"mnuKommentar", u"mnuStrKommentar", u"mnuKommentarBK", u"mnuStr31"})
            ctx.menu.Hide(QString::fromUtf16(item));
    }
}

bool ReleaseActiveSurveyForm(ShellContext& ctx)
{
    ctx.windows.SelectActiveSurveyForm(ctx.windows.ActiveSurveyFormName());
    const QString active = ctx.windows.ActiveSurveyForm();
    // No active survey window counts as success, so the caller can go on to reset the menus.
    if (active.isEmpty())
        return true;
    ctx.windows.UnloadForm(active);
    // UnloadForm returns no result, so a refusal shows only in the window still being loaded. The
    // active survey form is then kept.
    if (ctx.windows.IsFormLoaded(active))
        return false;
    ctx.windows.ClearActiveSurveyForm();
    // The error window goes with the last survey window.
    const int survey = ctx.app.SurveyNumber;
    // Counted after the unload, so the window just left is no longer included. With three forms
    // still loaded, or a survey number outside 1 to 4, "frmFehler" stays open.
    if (ctx.windows.LoadedFormCount() <= 2 && survey >= 1 && survey <= 4) {
        const QString errors = QStringLiteral("frmFehler");
        if (ctx.windows.IsFormLoaded(errors))
            ctx.windows.UnloadForm(errors);
    }
    return true;
}

bool CloseSurveyForm(ShellContext& ctx)
{
    MenuModel::Batch batch(ctx.menu);
    const QString importTable = QStringLiteral("frmImportTabelle");
    if (ctx.windows.IsFormLoaded(importTable))
        ctx.windows.UnloadForm(importTable);
    // The menus change only below this point. If the survey window refuses, they still fit it,
    // though the import table has already been dealt with.
    if (!ReleaseActiveSurveyForm(ctx))
        return false;
    ctx.menu.Hide(QStringLiteral("mnoSummen"));
    ctx.menu.Hide(QStringLiteral("mnoFolgezeilen"));
    // Tested after the release: had the teacher window itself been closed, it would no longer be
    // loaded and the survey-level branch would follow.
    if (ctx.windows.IsFormLoaded(QStringLiteral("frmLID123"))) {
        // The teaching window opened over the teacher window closed.
        ctx.menu.Show(QStringLiteral("mnoDateiB"));
        ctx.menu.Hide(QStringLiteral("mnoBelege"));
        ctx.menu.Hide(QStringLiteral("mnoDateiGD"));
        ctx.menu.Hide(QStringLiteral("mnoDateiAD"));
        ctx.menu.Show(QStringLiteral("mnoDruckenBeleg"));
        // Kinds 6 and 3 are those of the Teachers row in kSurveyWindowKinds; a change there has to
        // be made here too.
        ShowCheckMenuItems(ctx, 6);
        ShowEditMenuItems(ctx, 3);
        return true;
    }
    ctx.menu.Show(QStringLiteral("mnoBelege"));
    ctx.menu.Show(QStringLiteral("mnoDateiGD"));
    ctx.menu.Hide(QStringLiteral("mnoDateiB"));
    ctx.menu.Hide(QStringLiteral("mnoDateiAD"));
    ctx.menu.Hide(QStringLiteral("mnoDateiSD"));
    ctx.menu.Show(QStringLiteral("mnoDrucken"));
    ctx.menu.Hide(QStringLiteral("mnoDruckenBeleg"));
    ShowCheckMenuItems(ctx, 1);
    ShowEditMenuItems(ctx, 2);
    return true;
}

// Called with the teacher window open, so import kind 2 uses the column that hides
// "mnuDateiBImport". The "mnoDruckenBeleg" hidden here is shown again by CloseSurveyForm on the
// way back to the teacher window. The inner block ends the menu batch before the form is shown.
void OpenTeachingForm(ShellContext& ctx)
{
    {
        MenuModel::Batch batch(ctx.menu);
        ShowImportMenuItems(ctx, 2);
        ShowSumsMenuItems(ctx, 2);
        ShowCheckMenuItems(ctx, 3);
        ShowEditMenuItems(ctx, 3);
        ctx.menu.Show(QStringLiteral("mnoFolgezeilen"));
        ctx.menu.Hide(QStringLiteral("mnoDruckenBeleg"));
    }
    ctx.windows.ShowForm(core::TeachingFormName(ctx.app.school));
}

void ShowOriginSchoolMenuItems(ShellContext& ctx)
{
    // An unset IsHospitalSchool service counts as no hospital school. The two groups of items
    // below are never shown together, as they take opposite values of the same flag.
    const bool hospital = ctx.services.IsHospitalSchool && ctx.services.IsHospitalSchool();
    const bool excluded = hospital || ctx.app.school.IsAdultEducationCollege;
    MenuModel::Batch batch(ctx.menu);
    for (const char16_t* item : {u"mnuSortGrundschulen", u"mnuHSNRSelektieren", u"mnuStr51"})
        ctx.menu.SetVisible(QString::fromUtf16(item), !excluded);
    for (const char16_t* item : {u"mnuDateiGDExportBeratung", u"mnuStrichBeratung"})
        ctx.menu.SetVisible(QString::fromUtf16(item), excluded);
}

void OpenOriginSchoolFavourites(ShellContext& ctx)
{
    // The modal call comes first, so that the focus is set after the dialog has gone and not taken
    // away by it.
    ctx.windows.ShowFormModal(QStringLiteral("frmFavoriten"));
    ctx.windows.FocusGrid(classFormName(ctx.app.school), QStringLiteral("Grid2"), 1);
}

void OpenOriginSchoolFilter(ShellContext& ctx)
{
    const bool vocational = ctx.app.school.IsVocationalCollege;
    ctx.windows.ShowFormModal(vocational ? QStringLiteral("HerkSuchBK") : QStringLiteral("HerkSuch"));
    ctx.windows.FocusGrid(classFormName(ctx.app.school), QStringLiteral("Grid2"), 1);
}

// Works on the residence window, not the class window, hence the other form name. The residence
// filter below uses one dialog for all schools, where the origin filter has a separate one for
// vocational colleges.
void OpenResidenceFavourites(ShellContext& ctx)
{
    ctx.windows.ShowFormModal(QStringLiteral("frmFavoriten2"));
    ctx.windows.FocusGrid(residenceFormName(ctx.app.school), QStringLiteral("Grid2"), 1);
}

void OpenResidenceFilter(ShellContext& ctx)
{
    ctx.windows.ShowFormModal(QStringLiteral("WohnortSuch"));
    ctx.windows.FocusGrid(residenceFormName(ctx.app.school), QStringLiteral("Grid2"), 1);
}

}  // namespace shell::modMenue
