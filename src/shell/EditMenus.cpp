/*
 * Serves the edit and sums commands of the survey windows, working on whichever survey form is
 * active. For comments, a table turns the form's name into a code and a label, which are left in
 * the shared plausibility state before the comment window opens. The sums commands choose a form
 * name and show it modally. The two commands that change rows share one order: find the window,
 * require records in Grid1, store a row still being edited, then call the rule that writes.
 */
#include "shell/EditMenus.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/forms/TeachingLines.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/kld/ClassRenameTool.h"
#include "surveys/kld/ClassWindowLoad.h"

#include <initializer_list>

namespace shell {

CommentContext CommentContextOf(const QString& form)
{
    struct Row {
        const char16_t* code;
        const char16_t* name;
        std::initializer_list<const char*> forms;
    };
    // Row has to stay an aggregate: braces then keep each list of form names alive as long as this
    // static table. With a constructor taking the list, the names would be gone once the table is
    // built.
    static const Row kRows[] = {
        {u"L61", u"LID123", {"frmLID123"}},
        {u"U71", u"UVD223", {"frmUVD223", "frmUVD223BK", "frmUVD223FW", "frmUVD223WB"}},
        {u"K81", u"KLD323", {"frmKLD323", "frmKLD323BK"}},
        {u"S42", u"SCD011", {"frmSCD011_1"}},
        {u"S43", u"SCD011", {"frmSCD011_3"}},
        {u"S49", u"SCD011", {"frmSCD011_7"}},
        {u"X94", u"Wohnorte", {"frmKLD323_Sond", "frmKLD323BK_Sond"}},
        {u"X95", u"Altersstruktur", {"frmKLD323_Alter", "frmKLD323BK_Alter"}},
        {u"K85", u"Ausbildungsorte", {"frmKLD323BK_AUSB"}},
        {u"V51", u"SCD012", {"frmSCD012A", "frmSCD012BK", "frmSCD012WB"}},
        {u"X93", u"Abiturergebnisse", {"frmABIERBK", "frmABIERGA"}},
        {u"X97", u"Internat", {"frmInternat"}},
        {u"X98", u"Zuwanderungsgeschichte", {"frmMigration"}},
        {u"B02", u"Adressen", {"frmDependancen"}},
        {u"X90", u"Deutschfördergruppen", {"frmFördergruppen", "frmFördgrBK", "frmFördgrFW"}},
        {u"U72", u"Wahlpflichtunterricht", {"frmWahlpflicht"}},
    };
    // The whole name is compared, ignoring case, and the first hit wins. "frmkld323bk" gives K81
    // and KLD323, while "frmKLD323BK_Sond" passes that row by and gives X94 and Wohnorte.
    for (const Row& r : kRows)
        for (const char* f : r.forms)
            if (form.compare(QString::fromUtf8(f), Qt::CaseInsensitive) == 0)
                return {QString::fromUtf16(r.code), QString::fromUtf16(r.name)};
    // An unlisted or empty form name gives two empty strings.
    return {};
}

void SetCommentContext(ShellContext& ctx)
{
    // Both fields are written even when the result is empty, so the code of a window opened
    // earlier never lingers.
    const CommentContext c = CommentContextOf(ctx.windows.ActiveSurveyFormName());
    plausi::State(ctx.app).CommentBelegCode = c.code;
    plausi::State(ctx.app).CommentBelegName = c.name;
}

void OpenCommentWindowOfSurveyForm(ShellContext& ctx)
{
    // The context comes first because the next call opens a modal window.
    SetCommentContext(ctx);
    ctx.windows.ShowFormModal(QStringLiteral("frmKommentar"));
}

QString StudentTotalsForm(const core::SchoolContext& school)
{
    return surveys::kld::TotalsSheetForm(school);
}

void ShowStudentTotals(ShellContext& ctx)
{
    const QString form = StudentTotalsForm(ctx.app.school);
    // An empty form name means there is no totals sheet to open.
    if (!form.isEmpty())
        ctx.windows.ShowFormModal(form);
}

void ShowSumsWindow(ShellContext& ctx, const QString& form, bool refusedAtWaldorfSchools)
{
    if (refusedAtWaldorfSchools && ctx.app.school.IsWaldorfSchool) {
        ctx.app.ui.show({.text = u"Diese Funktion ist für Freie Waldorfschulen" + ctx.app.LineBreak +
                                 u"nicht verfügbar",
                         .title = QStringLiteral("Bitte beachten"),
                         .icon = platform::ui::Icon::Critical});
        return;
    }
    ctx.windows.ShowFormModal(form);
}

void AddFollowLineCommand(ShellContext& ctx, const QString& kind)
{
    const QString grid = QStringLiteral("Grid1");
    surveys::common::SurveyForm* w =
        surveys::common::FindSurveyForm(ctx.app.forms, ctx.windows.ActiveSurveyFormName());
    // A missing window, a missing grid and an empty grid all end the command silently.
    const plausi::data::SurveyGridReader* g = w ? w->windowReader().grid(grid) : nullptr;
    if (!g || g->recordCount() <= 0)
        return;
    // The edited row is stored before the follow line is added; if commitGrid refuses, nothing is
    // added.
    if (w->gridEditing(grid) && !w->commitGrid(grid))
        return;
    if (const platform::Status added = core::AddFollowLine(ctx.app, kind); !added.ok())
        ctx.app.ui.show(core::GridRowFailureMessage(QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile"),
                                                    added.error(), ctx.app.LineBreak));
}

void RenameClassCommand(ShellContext& ctx)
{
    const QString grid = QStringLiteral("Grid1");
    const QString form = ctx.windows.ActiveSurveyFormName();
    surveys::common::SurveyForm* w = surveys::common::FindSurveyForm(ctx.app.forms, form);
    const plausi::data::SurveyGridReader* g = w ? w->windowReader().grid(grid) : nullptr;
    // Past this check w cannot be null, since g is only looked up through it.
    if (!g || g->recordCount() <= 0)
        return;
    // Without an edit in progress commitGrid is not called; a failed store leaves the class name
    // untouched.
    if (w->gridEditing(grid) && !w->commitGrid(grid))
        return;
    const platform::Status done = surveys::kld::RenameClass(ctx.app, form);
    if (!done.ok())
        ctx.app.ui.show({.text = u"Die Klasse konnte nicht umbenannt werden." + ctx.app.LineBreak
                                 + done.error().description,
                         .title = QStringLiteral("Umbenennen"),
                         .icon = platform::ui::Icon::Critical});
}

}  // namespace shell
