/*
 * Ties the main window's loading, activation and closing to the menu rules, the options and the
 * evaluation program's guard, all through one ShellContext.
 */
#include "shell/MainWindowRules.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "platform/ui/MessageService.h"
#include "shell/MenuLevels.h"
#include "shell/MenuModel.h"

namespace shell {

void OnMainWindowLoad(ShellContext& ctx)
{
    ShowStartLevelMenus(ctx);
}

void OnMainWindowActivate(ShellContext& ctx)
{
    MenuModel::Batch batch(ctx.menu);
    const core::Options& options = ctx.app.options;
    ctx.menu.SetChecked(QStringLiteral("mnuOptDatenSichern"), options.AutoSaveOption);
    ctx.menu.SetChecked(QStringLiteral("mnuOptFarbe"), options.RedWeaknessColours);
    ctx.menu.SetChecked(QStringLiteral("mnuOptUnterrichtInMin"), options.MinuteModel);
}

bool RefuseWhileEvaluationRuns(ShellContext& ctx)
{
    return core::RefuseWhileEvaluationRuns(ctx.app, ctx.evaluation);
}

bool ProgramBeenden(ShellContext& ctx)
{
    // Asked first, so that a refusal returns before ExitProgram has saved, unloaded or closed
    // anything.
    if (RefuseWhileEvaluationRuns(ctx))
        return false;
    // Without an ExitProgram service nothing is run, and the result is still true.
    if (ctx.services.ExitProgram)
        ctx.services.ExitProgram();
    return true;
}

}  // namespace shell
