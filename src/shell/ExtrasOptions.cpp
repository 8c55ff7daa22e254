/*
 * Carries out the maintenance and option commands, each of which first asks
 * RefuseWhileEvaluationRuns and returns if that refuses. For the options the menu tick is the
 * leading state: it is turned over first, then the INI key and the field in ctx.app.options are
 * set from it. The minute model differs in that its own switch decides what the tick becomes.
 */
#include "shell/ExtrasOptions.h"

#include "core/App.h"
#include "core/setup/IniSettings.h"
#include "maintenance/DatabaseReorganisation.h"
#include "shell/MainWindowRules.h"
#include "shell/MenuModel.h"
#include "surveys/lid/MinuteModel.h"

namespace shell {

namespace {

// Writes an option's tick to section KVQPC of KVQPC32.INI. A setting that
// cannot be written is shown; the option keeps its new state for the rest
// of the run.
void writeTick(ShellContext& ctx, const QString& key, bool ticked)
{
    (void)core::WriteIniKeys(ctx.app, QStringLiteral("KVQPC"), {{key, ticked ? QStringLiteral("-1") : QStringLiteral("0")}});
}

// Starts from the menu's tick, not from the option field. An unticked item becomes ticked, "-1" is
// written, and true goes back for the caller to store.
bool toggle(ShellContext& ctx, const QString& item, const QString& key)
{
    const bool ticked = !ctx.menu.IsChecked(item);
    ctx.menu.SetChecked(item, ticked);
    writeTick(ctx, key, ticked);
    return ticked;
}

}  // namespace

void ReorganiseDatabasesCommand(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
}

void KeyManagementCommand(ShellContext& ctx, const QString& mode)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    // Where no key management service is set, the command does nothing.
    if (ctx.services.KeyManagement)
        ctx.services.KeyManagement(mode);
}

void FoldersCommand(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    // Set before the dialog opens, because the modal call comes last.
    ctx.app.setup.DirectoryDialogFromMenu = 1;
    ctx.windows.ShowFormModal(QStringLiteral("frmVerz"));
}

void ToggleAutoSaveOption(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    ctx.app.options.AutoSaveOption =
        toggle(ctx, QStringLiteral("mnuOptDatenSichern"), QStringLiteral("AutoSave"));
}

void ToggleRedWeaknessColours(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    ctx.app.options.RedWeaknessColours = toggle(ctx, QStringLiteral("mnuOptFarbe"), QStringLiteral("AutoFarbe"));
}

void SwitchMinuteModel(ShellContext& ctx)
{
    const QString item = QStringLiteral("mnuOptUnterrichtInMin");
    // Both callbacks capture the local item by reference, so they may only be called while
    // SwitchMinuteModel runs.
    surveys::lid::SwitchMinuteModel(ctx.app, {[&] { return ctx.menu.IsChecked(item); },
                                              [&](bool checked) { ctx.menu.SetChecked(item, checked); }});
}

void MinuteModelCommand(ShellContext& ctx)
{
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    // The switch writes the tick to the settings itself, in every case.
    SwitchMinuteModel(ctx);
    // The tick is read back instead of being assumed to have turned over.
    ctx.app.options.MinuteModel = ctx.menu.IsChecked(QStringLiteral("mnuOptUnterrichtInMin"));
}

}  // namespace shell
