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
    if (!ctx.evaluation.IsEvaluationProgramRunning())
        return false;
    ctx.app.ui.show({QStringLiteral("Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses "
                                    "Programm zuerst!"),
                     QStringLiteral("Wiltrava Auswertung läuft!"), platform::ui::Icon::Critical,
                     platform::ui::Buttons::Ok, 0, {}});
    return true;
}

bool ProgramBeenden(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return false;
    if (ctx.services.ExitProgram)
        ctx.services.ExitProgram();
    return true;
}

}  // namespace shell
