#include "shell/ui/MenuCommands.h"

#include "shell/ExtrasOptions.h"
#include "shell/HelpMenu.h"
#include "shell/MenuLevels.h"
#include "shell/StartLevel.h"
#include "shell/modMenue.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmHMenue.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/lid/ControlListing.h"
#include "surveys/uvd/TeachingVariants.h"

#include "core/App.h"
#include "core/forms/TeachingLines.h"
#include "platform/ui/MessageService.h"

namespace shell::ui {

namespace {

void programmBeenden(frmHMenue& w)
{
    // Closing the window runs the exit, with its refusal while the
    // evaluation program runs.
    w.close();
}

void closeSurveyLevel(frmHMenue& w)
{
    CloseSurveyLevel(w.context());
}

void originSchoolFavourites(frmHMenue& w)
{
    modMenue::OpenOriginSchoolFavourites(w.context());
}

void originSchoolFilter(frmHMenue& w)
{
    modMenue::OpenOriginSchoolFilter(w.context());
}

void residenceFavourites(frmHMenue& w)
{
    modMenue::OpenResidenceFavourites(w.context());
}

void residenceFilter(frmHMenue& w)
{
    modMenue::OpenResidenceFilter(w.context());
}

void departmentErrorOverview(frmHMenue& w)
{
    w.forms().ShowForm(QStringLiteral("frmFachabteilung"));
}

void startSurveyApplication(frmHMenue& w)
{
    StartSurveyApplication(w.context());
}

void enterMainSurvey(frmHMenue& w)
{
    EnterMainSurvey(w.context());
}

void closeSchoolDataLevel(frmHMenue& w)
{
    CloseSchoolDataLevel(w.context());
}

void startEvaluation(frmHMenue& w)
{
    StartEvaluation(w.context());
}

void reorganiseDatabases(frmHMenue& w)
{
    ReorganiseDatabasesCommand(w.context());
}

template <const char16_t* Mode>
void keyManagement(frmHMenue& w)
{
    KeyManagementCommand(w.context(), QString::fromUtf16(Mode));
}

constexpr char16_t kDecryptDocuments[] = u"entschlüsseln_pdf";
constexpr char16_t kKeyGeneration[] = u"keygen";
constexpr char16_t kKeyPairExport[] = u"exportpaar";
constexpr char16_t kKeyPairImport[] = u"importpaar";
constexpr char16_t kPublicKeyExport[] = u"export";
constexpr char16_t kKeyInformation[] = u"info";

void folders(frmHMenue& w)
{
    FoldersCommand(w.context());
}

void autoSaveOption(frmHMenue& w)
{
    ToggleAutoSaveOption(w.context());
}

void minuteModel(frmHMenue& w)
{
    MinuteModelCommand(w.context());
}

void redWeaknessColours(frmHMenue& w)
{
    ToggleRedWeaknessColours(w.context());
}

void helpContents(frmHMenue& w)
{
    ShowHelpContents(w.context());
}

void helpSearch(frmHMenue& w)
{
    SearchHelp(w.context());
}

void entryHelp(frmHMenue& w)
{
    OpenEntryHelp(w.context());
}

void programUpdate(frmHMenue& w)
{
    RunProgramUpdate(w.context());
}

void schoolDirectory(frmHMenue& w)
{
    ShowSchoolDirectory(w.context());
}

void info(frmHMenue& w)
{
    ShowInfo(w.context());
}

void teacherData(frmHMenue& w)
{
    modMenue::ShowSurveyWindowMenus(w.context(), modMenue::SurveyWindow::Teachers);
    w.forms().ShowForm(QStringLiteral("frmLID123"));
}

void referenceDates(frmHMenue& w)
{
    surveys::lid::ShowReferenceDates(w.context().app);
}

// Belege > SCD011 > Religionszugehörigkeiten: not at adult-education colleges.
void religionForm(frmHMenue& w)
{
    ShellContext& ctx = w.context();
    if (ctx.app.school.IsAdultEducationCollege) {
        ctx.app.ui.show({.text = QStringLiteral("Keine Eingabe für Weiterbildungskollegs"),
                         .title = QStringLiteral("Bitte beachten"),
                         .icon = platform::ui::Icon::Information});
        return;
    }
    if (w.forms().IsFormLoaded(QStringLiteral("frmGesamtDaten")))
        w.forms().UnloadForm(QStringLiteral("frmGesamtDaten"));
    modMenue::ShowSurveyWindowMenus(ctx, modMenue::SurveyWindow::Religion);
    w.forms().ShowForm(QStringLiteral("frmSCD011_1"));
}

// Belege > UVD223: the teaching window of the school form.
void teachingForm(frmHMenue& w)
{
    ShellContext& ctx = w.context();
    if (w.forms().IsFormLoaded(QStringLiteral("frmGesamtDaten")))
        w.forms().UnloadForm(QStringLiteral("frmGesamtDaten"));
    modMenue::ShowSurveyWindowMenus(ctx, modMenue::SurveyWindow::Teaching);
    w.forms().ShowForm(surveys::uvd::TeachingFormNameOf(surveys::uvd::TeachingVariantBySchoolForm(ctx.app.school.SchoolForm)));
}

// Folgezeilen > Schüler-Folgezeile / Team-Teaching-Folgezeile: a follow line
// for the unit under the cursor of the open teaching window.
template <const char16_t* Kind>
void followLine(frmHMenue& w)
{
    core::App& app = w.context().app;
    const platform::Status done = core::AddFollowLine(app, QString::fromUtf16(Kind));
    if (!done.ok())
        app.ui.show(surveys::common::ErrorMessage(done.error().description, QStringLiteral("Fehler")));
}
constexpr char16_t kPupilFollowLine[] = u"F";
constexpr char16_t kTeamFollowLine[] = u"T";

// Belege > SCD011 > Zurückstellungen (shown to primary schools only).
void deferralForm(frmHMenue& w)
{
    ShellContext& ctx = w.context();
    if (w.forms().IsFormLoaded(QStringLiteral("frmGesamtDaten")))
        w.forms().UnloadForm(QStringLiteral("frmGesamtDaten"));
    modMenue::ShowSurveyWindowMenus(ctx, modMenue::SurveyWindow::Deferrals);
    w.forms().ShowForm(QStringLiteral("frmSCD011_3"));
}

constexpr MenuCommand kCommands[] = {
    {u"mnuDateiSDProgrammBeenden", programmBeenden},
    {u"mnuDateiGDSchließen", closeSurveyLevel},
    {u"mnuSortGrundschulen", originSchoolFavourites},
    {u"mnuHSNRSelektieren", originSchoolFilter},
    {u"mnuSortGemeinden", residenceFavourites},
    {u"mnuOrtSelektieren", residenceFilter},
    {u"mnuÜbersichtPL", departmentErrorOverview},
    {u"mnuKVQPC", startSurveyApplication},
    {u"mnuErhHaupterhebung", enterMainSurvey},
    {u"mnuDateiADSchließen", closeSchoolDataLevel},
    {u"telvan", startEvaluation},
    {u"mnuExtrasDBReorg", reorganiseDatabases},
    {u"mnuPDFDateiEntschluessel", keyManagement<kDecryptDocuments>},
    {u"mnuExtrasSchlüsselErz", keyManagement<kKeyGeneration>},
    {u"mnuExtrasSchlüsselsicher", keyManagement<kKeyPairExport>},
    {u"mnuExtrasSchlüsseEinlesen", keyManagement<kKeyPairImport>},
    {u"mnuExtrasExpSchl", keyManagement<kPublicKeyExport>},
    {u"mnuExtrasSchlüsselInfo", keyManagement<kKeyInformation>},
    {u"mnuOptVerzeichnisse", folders},
    {u"mnuOptDatenSichern", autoSaveOption},
    {u"mnuOptUnterrichtInMin", minuteModel},
    {u"mnuOptFarbe", redWeaknessColours},
    {u"mnuHilfeInhalt", helpContents},
    {u"mnuHilfeSuchen", helpSearch},
    {u"mnuHilfeEintragunsghilfen", entryHelp},
    {u"mnuHilfeUpdate", programUpdate},
    {u"mnuHilfeSchulverzeichnis", schoolDirectory},
    {u"mnuHilfeInfo", info},
    {u"mnuBelegLID", teacherData},
    {u"mnuStichtag", referenceDates},
    {u"mnuBelegSCD011Religion", religionForm},
    {u"mnuBelegSCD011Zurückstellungen", deferralForm},
    {u"mnuBelegUVD", teachingForm},
    {u"mnoFolge", followLine<kPupilFollowLine>},
    {u"mnoTeam", followLine<kTeamFollowLine>},
};

}  // namespace

std::span<const MenuCommand> MenuCommands()
{
    return kCommands;
}

MenuHandler FindMenuCommand(const QString& item)
{
    for (const MenuCommand& c : kCommands) {
        if (item == QString::fromUtf16(c.item))
            return c.handler;
    }
    return nullptr;
}

}  // namespace shell::ui
