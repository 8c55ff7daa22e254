/*
 * Opens the survey window behind a Belege menu item. A table row gives the item its window group
 * and the condition that must hold. OpenSurveyWindowItem checks that condition, has
 * SurveyWindowOfItem turn the group into a form name for the school, and only then unloads the
 * overview, switches the menus, synchronises imported default data and shows the form. A refusal,
 * or a form the program lacks, stops before the menus change. The comment item has no row and
 * takes a path of its own.
 */
#include "shell/SurveyWindowsMenu.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "core/forms/ActiveSurveyForm.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "shell/CheckDispatch.h"
#include "shell/modMenue.h"
#include "surveys/uvd/TeachingVariants.h"
#include "transfer/KeysAndDefaultData.h"

#include <optional>

namespace shell {

namespace {

using modMenue::SurveyWindow;

const QString kOverview = QStringLiteral("frmGesamtDaten");

// Checked in preconditionHolds, which also shows the message for a refusal; a new value needs a
// case there, or it falls through to true.
enum class Precondition { None, AddressDefaults, LeaverDefaults, NotAdultEducation, HasClasses };

// One row per item. Items may share a window group, as the Sheets rows do; their forms are then
// told apart by the item name.
struct BelegItem {
    const char16_t* item;
    SurveyWindow window;
    Precondition precondition;
};

constexpr BelegItem kItems[] = {
    {u"mnuBelegAdressen", SurveyWindow::Addresses, Precondition::AddressDefaults},
    {u"mnuBelegLID", SurveyWindow::Teachers, Precondition::None},
    {u"mnuBelegKLD", SurveyWindow::Classes, Precondition::None},
    {u"mnuBelegUVD", SurveyWindow::Teaching, Precondition::None},
    {u"mnuBelegSCD012", SurveyWindow::Leavers, Precondition::LeaverDefaults},
    {u"mnuBelegSCD011Religion", SurveyWindow::Religion, Precondition::NotAdultEducation},
    {u"mnuBelegSCD011Zurückstellungen", SurveyWindow::Deferrals, Precondition::None},
    {u"mnuBelegWeitereAbi", SurveyWindow::Examination, Precondition::None},
    {u"mnuBelegWeitereMigration", SurveyWindow::Migration, Precondition::None},
    {u"mnuBelegWeitereInternat", SurveyWindow::Boarding, Precondition::None},
    {u"mnuBelegWeitereSonderKLD", SurveyWindow::Sheets, Precondition::HasClasses},
    {u"mnuBelegWeitereAlter", SurveyWindow::Sheets, Precondition::HasClasses},
    {u"mnuBelegWeitereAusbildungsort", SurveyWindow::Sheets, Precondition::HasClasses},
    {u"mnuBelegWeitereFördergruppe", SurveyWindow::SupportGroups, Precondition::None},
    {u"mnuBelegWeitereWahlpflicht", SurveyWindow::Electives, Precondition::None},
};

// The pointer leads into the constant table, so it stays valid and must not be freed; nullptr
// marks a name that is not in the table.
const BelegItem* findItem(const QString& item)
{
    for (const BelegItem& i : kItems)
        if (item == QString::fromUtf16(i.item))
            return &i;
    return nullptr;
}

// The default-data warning: without the department's test mode the command
// stops and the record-count overview comes back; with it a notice follows
// and the window opens anyway.
bool passDefaultDataWarning(ShellContext& ctx, const QString& warning)
{
    platform::ui::MessageService& ui = ctx.app.ui;
    ui.show({.text = warning, .title = QStringLiteral("Achtung"), .icon = platform::ui::Icon::Warning});
    // ShowDiagnosticErrors is what stands for the test mode here. Without it the false returned
    // below ends the command before any menu is switched.
    if (!ctx.app.startup.ShowDiagnosticErrors) {
        ctx.windows.ShowForm(kOverview);
        ui.setBusyCursor(false);
        return false;
    }
    ui.show({.text = QStringLiteral("Hinweis: In der Finalversion wird hier abgebrochen. Formular erscheint nur zu "
                                    "Testzwecken!")});
    return true;
}

// True means go on, which includes the case where a warning was shown but the test mode lets the
// window open.
bool preconditionHolds(ShellContext& ctx, Precondition p)
{
    core::App& app = ctx.app;
    switch (p) {
    case Precondition::None:
        return true;
    case Precondition::AddressDefaults:
        // The warning needs all of this at once: defaults for Adressen not read in,
        // PresetDataExpected set, and a school that is not closing.
        if (transfer::VorgabeOk(app, QStringLiteral("Adressen")) || !app.school.PresetDataExpected ||
            app.school.SchoolIsClosing)
            return true;
        return passDefaultDataWarning(
            ctx, QStringLiteral(
                     "Sie haben noch keine Vorgaben für Adressen eingelesen - Wenn Sie die Vorgabedaten für die "
                     "Adressen nicht einlesen, können Sie die Daten nicht für den Versand bereitstellen! Bitte lesen "
                     "Sie die Vorgabedaten für die Adressen (über Menü Datei, Import) ein."));
    case Precondition::LeaverDefaults:
        // Unlike the address case, this one asks setup.PresetDataRequired and makes no exception
        // for a closing school.
        if (transfer::VorgabeOk(app, QStringLiteral("SCD012")) || !app.setup.PresetDataRequired)
            return true;
        return passDefaultDataWarning(
            ctx, QStringLiteral(
                     "Sie haben noch keine Vorgaben für SCD012 eingelesen - Wenn Sie die Vorgabedaten für die SCD012 "
                     "nicht einlesen, können Sie die Daten nicht für den Versand bereitstellen! Bitte lesen Sie die "
                     "Vorgabedaten für die SCD012 (über Menü Datei, Import) ein, bevor Sie Daten in die SCD012 "
                     "eingeben, da ansonsten nicht sichergestellt ist, daß die Daten, die Sie vor dem Einlesen der "
                     "Vorgabedaten in die SCD012 eingegeben haben, unverändert bleiben!!!"));
    case Precondition::NotAdultEducation:
        if (!app.school.IsAdultEducationCollege)
            return true;
        app.ui.show({.text = QStringLiteral("Keine Eingabe für Weiterbildungskollegs"),
                     .title = QStringLiteral("Bitte beachten"),
                     .icon = platform::ui::Icon::Information});
        return false;
    case Precondition::HasClasses: {
        // A failed count (-1) does not refuse.
        const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
        const int classes = core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz81"), school.criteria,
                                         school.values, app.paths.SurveyDbPath);
        // Counts the school's rows in Satz81: 0 refuses, 1 or more passes.
        if (classes != 0)
            return true;
        app.ui.show({.text = QStringLiteral("Bitte geben Sie zuerst KLD-Daten ein!"),
                     .title = QStringLiteral("Hinweis"),
                     .icon = platform::ui::Icon::Warning});
        return false;
    }
    }
    return true;
}

void openCommentWindow(ShellContext& ctx)
{
    // Code and name are set before the form is shown, so that they are in place when it opens.
    // They are set even when the window turns out to be unavailable.
    plausi::State(ctx.app).CommentBelegCode = QStringLiteral("N03");
    plausi::State(ctx.app).CommentBelegName = QStringLiteral("Gesamtdaten");
    const QString form = QStringLiteral("frmKommentar");
    if (!ctx.windows.HasForm(form)) {
        ctx.app.ui.show({.text = WindowNotAvailableText(), .title = QStringLiteral("Bitte beachten"),
                         .icon = platform::ui::Icon::Information});
        return;
    }
    ctx.windows.ShowForm(form);
}

}  // namespace

QString WindowNotAvailableText()
{
    return QStringLiteral("Dieses Fenster gibt es in dieser Programmversion noch nicht.");
}

// Works from the school and the item alone and opens nothing, so it can be asked at any time. An
// empty result can mean an unknown item or an examination item for a school form without such a
// window.
QString SurveyWindowOfItem(const core::SchoolContext& s, const QString& item)
{
    const BelegItem* i = findItem(item);
    if (!i)
        return {};
    switch (i->window) {
    case SurveyWindow::Addresses:
        return QStringLiteral("frmDependancen");
    case SurveyWindow::Teachers:
        return QStringLiteral("frmLID123");
    case SurveyWindow::Classes:
        return ClassFormName(s);
    // TeachingFormName in SurveyForms.cpp goes by the kind flags instead, so the two can differ
    // when flags and school form do not match.
    case SurveyWindow::Teaching:
        // By the school form's text, not by the school kind.
        return surveys::uvd::TeachingFormNameOf(surveys::uvd::TeachingVariantBySchoolForm(s.SchoolForm));
    case SurveyWindow::Leavers:
        return LeaverFormName(s);
    case SurveyWindow::Religion:
        return QStringLiteral("frmSCD011_1");
    case SurveyWindow::Deferrals:
        return QStringLiteral("frmSCD011_3");
    case SurveyWindow::Examination: {
        // "BK" gives frmABIERBK and "GY" gives frmABIERGA. "R " gives an empty name unless the
        // Waldorf or adult-education flag is set.
        if (s.SchoolForm == u"BK" || s.SchoolForm == u"SB")
            return QStringLiteral("frmABIERBK");
        const bool general = s.IsWaldorfSchool || s.IsAdultEducationCollege || s.SchoolForm == u"GE" ||
                             s.SchoolForm == u"GY" || s.SchoolForm == u"SG" || s.SchoolForm == u"GM";
        return general ? QStringLiteral("frmABIERGA") : QString();
    }
    case SurveyWindow::Migration:
        return QStringLiteral("frmMigration");
    case SurveyWindow::Boarding:
        return QStringLiteral("frmInternat");
    case SurveyWindow::Sheets:
        // This item has one form whatever the school; the other Sheets items have a vocational
        // variant, and the last return serves mnuBelegWeitereAlter.
        if (item == u"mnuBelegWeitereAusbildungsort")
            return QStringLiteral("frmKLD323BK_AUSB");
        if (item == u"mnuBelegWeitereSonderKLD")
            return s.IsVocationalCollege ? QStringLiteral("frmKLD323BK_Sond") : QStringLiteral("frmKLD323_Sond");
        return s.IsVocationalCollege ? QStringLiteral("frmKLD323BK_Alter") : QStringLiteral("frmKLD323_Alter");
    case SurveyWindow::SupportGroups:
        if (s.IsVocationalCollege)
            return QStringLiteral("frmFördgrBK");
        return s.IsWaldorfSchool ? QStringLiteral("frmFördgrFW") : QStringLiteral("frmFördergruppen");
    case SurveyWindow::Electives:
        return QStringLiteral("frmWahlpflicht");
    }
    return {};
}

// The result says whether the item belongs here, not whether a window opened: a refused condition
// or an unavailable window also gives true, and only an unknown name gives false.
bool OpenSurveyWindowItem(ShellContext& ctx, const QString& item)
{
    if (item == u"mnuBelegKommentar") {
        openCommentWindow(ctx);
        return true;
    }
    const BelegItem* i = findItem(item);
    if (!i)
        return false;
    core::App& app = ctx.app;
    if (!preconditionHolds(ctx, i->precondition))
        return true;
    const QString form = SurveyWindowOfItem(app.school, item);
    // A window the program does not have yet leaves the survey level as it
    // is, so that nobody is left in a survey window's menus without a window.
    if (!form.isEmpty() && !ctx.windows.HasForm(form)) {
        app.ui.show({.text = WindowNotAvailableText(), .title = QStringLiteral("Bitte beachten"),
                     .icon = platform::ui::Icon::Information});
        return true;
    }
    // The checks are over, so state may change from here on. Unloading earlier would take the
    // overview away from a user whose command is then refused.
    if (ctx.windows.IsFormLoaded(kOverview))
        ctx.windows.UnloadForm(kOverview);
    modMenue::ShowSurveyWindowMenus(ctx, i->window);
    // The import is asked again because the condition can pass without it, for a closing school or
    // in test mode. The sync comes before ShowForm so that the window opens after the data is up
    // to date.
    if (i->window == SurveyWindow::Addresses && transfer::VorgabeOk(app, QStringLiteral("Adressen")))
        transfer::SyncAddressDefaults(app);
    // The same order holds for the leavers: their condition also passes when PresetDataRequired is
    // false, so it does not prove that SCD012 was read in.
    if (i->window == SurveyWindow::Leavers && transfer::VorgabeOk(app, QStringLiteral("SCD012")))
        transfer::SyncSCD012Defaults(app);
    if (!form.isEmpty())
        ctx.windows.ShowForm(form);
    if (i->window == SurveyWindow::Teachers)
        app.ui.setBusyCursor(false);
    return true;
}

}  // namespace shell
