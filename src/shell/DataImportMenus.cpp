#include "shell/DataImportMenus.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "imports/ImportChain.h"
#include "imports/ImportTable.h"
#include "imports/TeachingUnitBuilder.h"
#include "plausi/data/SurveyWindowReader.h"
#include "shell/ImportMenuCommands.h"
#include "shell/MenuLevels.h"
#include "shell/MenuModel.h"
#include "surveys/common/SurveyForm.h"

namespace shell {

void DepartmentDataImportCommand(ShellContext& ctx, const imports::DepartmentImportServices& services)
{
    // The master data are read again only when a file replaced them: a
    // reading that was cancelled or refused has changed nothing, and the
    // load would write the directory's values over the school's row.
    const bool read = imports::ImportDepartmentData(ctx.app, services);
    MenueSteuerung(ctx, read ? 1 : kSurveyMenusOnly);
    core::EndBusy(ctx.app.ui);
}

void SurveyWindowDepartmentImportCommand(ShellContext& ctx, const imports::DepartmentImportServices& services)
{
    const QString active = ctx.windows.ActiveSurveyFormName();
    if (!imports::ImportDepartmentDataOfSurveyWindows(ctx.app, active, services))
        return;
    // The addresses' own window decides whether there is a record to check.
    if (imports::DepartmentImportSource(active) == 22)
        OfferRecordCheckByAddresses(ctx);
}

void SurveyWindowDefaultDataImportCommand(ShellContext& ctx, const imports::DefaultDataSurveyImportServices& services)
{
    imports::ImportDefaultDataOfSurveyWindow(ctx.app, ctx.windows, ctx.windows.ActiveSurveyFormName(), services);
}

imports::ImportTakeOverServices ProgramTakeOverServices(ShellContext& ctx)
{
    imports::ImportTakeOverServices services;
    // A teaching build that ended by its own message stops the take-over;
    // one cancelled at its question stops it without a second word.
    const auto teaching = [](const imports::TeachingImportOutcome& outcome) -> platform::Status {
        return imports::TeachingBuildStatus(outcome);
    };
    services.BuildUVDFromUVDFile = [&ctx, teaching](core::App& app) {
        return teaching(imports::BuildUVDFromUVDFile(app, TeachingServices(ctx)));
    };
    services.BuildUVDFromUVDFileVocational = [&ctx, teaching](core::App& app) {
        return teaching(imports::BuildUVDFromUVDFileVocational(app, TeachingServices(ctx)));
    };
    services.ShowRecordCheckByAddresses = [&ctx](core::App&) {
        OfferRecordCheckByAddresses(ctx);
        return platform::Status();
    };
    return services;
}

platform::Status TakeOverImportedRows(ShellContext& ctx)
{
    return imports::TakeOverImportedRows(ctx.app, ctx.windows, ProgramTakeOverServices(ctx));
}

void CloseImportTable(ShellContext& ctx)
{
    ctx.windows.UnloadForm(QString::fromUtf16(kImportTableForm));
    const QString active = ctx.windows.ActiveSurveyFormName();
    if (active == u"frmKLD323BK" && ctx.app.school.IsVocationalCollege)
        ctx.windows.ShowForm(active);
    else if (active == u"frmKLD323")
        ctx.windows.ShowForm(active);
}

void OfferRecordCheckByAddresses(ShellContext& ctx)
{
    const surveys::common::SurveyForm* addresses =
        surveys::common::FindSurveyForm(ctx.app.forms, QStringLiteral("frmDependancen"));
    const plausi::data::SurveyGridReader* grid =
        addresses ? addresses->windowReader().grid(QStringLiteral("Grid1")) : nullptr;
    ctx.menu.SetVisible(QStringLiteral("mnuPruefungSatz"), grid && grid->recordCount() > 0);
}

}  // namespace shell
