#include "shell/ui/MenuCommands.h"

#include "shell/CheckDispatch.h"
#include "shell/CheckMenu.h"
#include "shell/ExtrasOptions.h"
#include "shell/HelpMenu.h"
#include "shell/MenuLevels.h"
#include "shell/StartLevel.h"
#include "shell/SurveyWindowsMenu.h"
#include "shell/modMenue.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmHMenue.h"
#include "surveys/lid/ControlListing.h"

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

void referenceDates(frmHMenue& w)
{
    surveys::lid::ShowReferenceDates(w.context().app);
}

// Belege: every item opens its survey window by the item's name.
template <const char16_t* Item>
void surveyWindow(frmHMenue& w)
{
    OpenSurveyWindowItem(w.context(), QString::fromUtf16(Item));
}

constexpr char16_t kBelegAdressen[] = u"mnuBelegAdressen";
constexpr char16_t kBelegLID[] = u"mnuBelegLID";
constexpr char16_t kBelegKLD[] = u"mnuBelegKLD";
constexpr char16_t kBelegUVD[] = u"mnuBelegUVD";
constexpr char16_t kBelegSCD012[] = u"mnuBelegSCD012";
constexpr char16_t kBelegReligion[] = u"mnuBelegSCD011Religion";
constexpr char16_t kBelegDeferrals[] = u"mnuBelegSCD011Zurückstellungen";
constexpr char16_t kBelegAbi[] = u"mnuBelegWeitereAbi";
constexpr char16_t kBelegMigration[] = u"mnuBelegWeitereMigration";
constexpr char16_t kBelegInternat[] = u"mnuBelegWeitereInternat";
constexpr char16_t kBelegResidence[] = u"mnuBelegWeitereSonderKLD";
constexpr char16_t kBelegAge[] = u"mnuBelegWeitereAlter";
constexpr char16_t kBelegTraining[] = u"mnuBelegWeitereAusbildungsort";
constexpr char16_t kBelegSupport[] = u"mnuBelegWeitereFördergruppe";
constexpr char16_t kBelegElectives[] = u"mnuBelegWeitereWahlpflicht";
constexpr char16_t kBelegComment[] = u"mnuBelegKommentar";

void totalCheck(frmHMenue& w)
{
    TotalCheckCommand(w.context());
}

void checkRecord(frmHMenue& w)
{
    CheckRecordCommand(w.context());
}

void checkBeleg(frmHMenue& w)
{
    CheckBelegCommand(w.context());
}

void errorsOfCurrentRecord(frmHMenue& w)
{
    ShowErrorsOfCurrentRecord(w.context().app, w.context().windows);
}

void reportWithDescription(frmHMenue& w)
{
    CheckReportCommand(w.context(), true);
}

void reportWithoutDescription(frmHMenue& w)
{
    CheckReportCommand(w.context(), false);
}

void reconcileClasses(frmHMenue& w)
{
    ReconcileClassesWithTeaching(w.context());
}

void reconcileTeaching(frmHMenue& w)
{
    ReconcileTeachingWithClasses(w.context());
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
    {u"mnuStichtag", referenceDates},
    {kBelegAdressen, surveyWindow<kBelegAdressen>},
    {kBelegLID, surveyWindow<kBelegLID>},
    {kBelegKLD, surveyWindow<kBelegKLD>},
    {kBelegUVD, surveyWindow<kBelegUVD>},
    {kBelegSCD012, surveyWindow<kBelegSCD012>},
    {kBelegReligion, surveyWindow<kBelegReligion>},
    {kBelegDeferrals, surveyWindow<kBelegDeferrals>},
    {kBelegAbi, surveyWindow<kBelegAbi>},
    {kBelegMigration, surveyWindow<kBelegMigration>},
    {kBelegInternat, surveyWindow<kBelegInternat>},
    {kBelegResidence, surveyWindow<kBelegResidence>},
    {kBelegAge, surveyWindow<kBelegAge>},
    {kBelegTraining, surveyWindow<kBelegTraining>},
    {kBelegSupport, surveyWindow<kBelegSupport>},
    {kBelegElectives, surveyWindow<kBelegElectives>},
    {kBelegComment, surveyWindow<kBelegComment>},
    {u"mnuPruefungGesamt", totalCheck},
    {u"mnuPruefungSatz", checkRecord},
    {u"mnuPruefungBeleg", checkBeleg},
    {u"mnuPruefungFehleraktuell", errorsOfCurrentRecord},
    {u"mnuPruefungBerichtmit", reportWithDescription},
    {u"mnuPruefungBerichtohne", reportWithoutDescription},
    {u"mnuAbglKLD", reconcileClasses},
    {u"mnuAbglUVD", reconcileTeaching},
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
