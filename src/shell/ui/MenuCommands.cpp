#include "shell/ui/MenuCommands.h"

#include "shell/ExtrasOptions.h"
#include "shell/HelpMenu.h"
#include "shell/MenuLevels.h"
#include "shell/StartLevel.h"
#include "shell/modMenue.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmHMenue.h"
#include "surveys/lid/ControlListing.h"
#include "surveys/scd012/LeaverTracks.h"
#include "transfer/KeysAndDefaultData.h"

#include "core/App.h"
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

// Belege > SCD011 > Zurückstellungen (shown to primary schools only).
void deferralForm(frmHMenue& w)
{
    ShellContext& ctx = w.context();
    if (w.forms().IsFormLoaded(QStringLiteral("frmGesamtDaten")))
        w.forms().UnloadForm(QStringLiteral("frmGesamtDaten"));
    modMenue::ShowSurveyWindowMenus(ctx, modMenue::SurveyWindow::Deferrals);
    w.forms().ShowForm(QStringLiteral("frmSCD011_3"));
}

// Belege > SCD012 - Abgänge: the leavers window of the school's kind, after
// the default-data test; the default tracks are brought in step first.
void leaversForm(frmHMenue& w)
{
    ShellContext& ctx = w.context();
    core::App& app = ctx.app;
    const bool defaultsRead = transfer::VorgabeOk(app, QStringLiteral("SCD012"));
    if (!defaultsRead && app.setup.PresetDataRequired) {
        app.ui.show({.text = QStringLiteral(
                         "Sie haben noch keine Vorgaben für SCD012 eingelesen - Wenn Sie die Vorgabedaten für die "
                         "SCD012 nicht einlesen, können Sie die Daten nicht für den Versand bereitstellen! Bitte lesen "
                         "Sie die Vorgabedaten für die SCD012 (über Menü Datei, Import) ein, bevor Sie Daten in die "
                         "SCD012 eingeben, da ansonsten nicht sichergestellt ist, daß die Daten, die Sie vor dem "
                         "Einlesen der Vorgabedaten in die SCD012 eingegeben haben, unverändert bleiben!!!"),
                     .title = QStringLiteral("Achtung"),
                     .icon = platform::ui::Icon::Warning});
        if (!app.startup.ShowDiagnosticErrors) {
            w.forms().ShowForm(QStringLiteral("frmGesamtDaten"));
            return;
        }
        app.ui.show({.text = QStringLiteral(
                         "Hinweis: In der Finalversion wird hier abgebrochen. Formular erscheint nur zu Testzwecken!")});
    }
    if (w.forms().IsFormLoaded(QStringLiteral("frmGesamtDaten")))
        w.forms().UnloadForm(QStringLiteral("frmGesamtDaten"));
    modMenue::ShowSurveyWindowMenus(ctx, modMenue::SurveyWindow::Leavers);
    if (defaultsRead)
        transfer::SyncSCD012Defaults(app);
    w.forms().ShowForm(surveys::scd012::LeaverFormName(surveys::scd012::LeaverVariantOf(app.school)));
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
    {u"mnuBelegSCD012", leaversForm},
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
