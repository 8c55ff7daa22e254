/*
 * Ties the names of the program's windows to the code that builds them. A row holds a name, a
 * placement and a factory, which receives the application and the main window and returns a new
 * widget. Factories that need the main window cast it to frmHMenue; where the cast succeeds, the
 * form gets callbacks into that window's context and menus, and where it fails, empty callbacks,
 * null pointers or windows that do nothing. Survey windows get their callbacks from SurveyShellOf,
 * which guards them against a main window being destroyed. ShellForms hands out the fixed table;
 * RestoreWindowForm builds one more row on demand, since that window needs a backup path.
 */
#include "shell/ui/FormHost.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "errors/DatabasePrintEnvironment.h"
#include "errors/ErrorWindow.h"
#include "errors/ui/Sortierauswahl.h"
#include "errors/ui/frmDrucken.h"
#include "errors/ui/frmErlaeuterungen.h"
#include "errors/ui/frmFehler.h"
#include "errors/ui/frmGesamtDaten.h"
#include "errors/ui/frmHinweise.h"
#include "errors/ui/frmKommentar.h"
#include "errors/ui/frmLoeschen.h"
#include "imports/DepartmentDataImport.h"
#include "plausi/report/ui/frmFachabteilung.h"
#include "print/ui/KLD323Auswahl.h"
#include "print/ui/LID123Auswahl.h"
#include "print/ui/UVD223Auswahl.h"
#include "school/OriginFilters.h"
#include "school/ui/FilterHelpWindow.h"
#include "school/ui/WohnortSuch.h"
#include "school/ui/frmAdrvergeben.h"
#include "school/ui/frmDependancen.h"
#include "school/ui/frmHerkSuch.h"
#include "school/ui/frmSchulVerz.h"
#include "school/ui/frmSchuldaten.h"
#include "school/ui/frmVerz.h"
#include "shell/DataImportMenus.h"
#include "shell/HiddenMainMenus.h"
#include "shell/MenuModel.h"
#include "shell/modMenue.h"
#include "shell/ui/frmAbbruch.h"
#include "shell/ui/frmFavoriten.h"
#include "shell/ui/frmHMenue.h"
#include "shell/CheckMenu.h"
#include "shell/ui/frmInfo.h"
#include "shell/ui/frmKMInfo.h"
#include "shell/StartLevel.h"
#include "shell/CheckDispatch.h"
#include "surveys/abitur/ui/frmABIERBK.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/abitur/ui/frmABIKOMBI_SU.h"
#include "surveys/abitur/ui/frmABI_SCD012_Abgleich.h"
#include "surveys/abitur/ui/frmABIERGA.h"
#include "surveys/kld/ui/frmKLD323.h"
#include "surveys/kld/ui/frmKLD323BK.h"
#include "surveys/kld/ui/frmKLD323KR_SU.h"
#include "surveys/kld/ui/frmKLD323_SU.h"
#include "surveys/lid/ui/frmLID123.h"
#include "surveys/lid/ui/frmLIDVorschauVorgabedaten.h"
#include "surveys/scd011/ui/frmSCD011_1.h"
#include "surveys/scd011/ui/frmSCD011_3.h"
#include "surveys/scd012/ui/frmSCD012.h"
#include "surveys/sheets/ui/frmKLD323_Alter.h"
#include "surveys/sheets/ui/frmKLD323BK_AUSB.h"
#include "surveys/sheets/ui/frmKLD323_Sond.h"
#include "surveys/small/boarding/ui/frmInternat.h"
#include "surveys/small/migration/ui/frmMigration.h"
#include "surveys/small/migration/ui/frmZuwanderung_Summe.h"
#include "surveys/small/support_groups/ui/frmFoerdergruppen.h"
#include "surveys/uvd/ui/frmUVD223.h"
#include "surveys/uvd/ui/TeachingSideWindows.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "imports/ClassBuilder.h"
#include "imports/ui/frmImportTabelle.h"
#include "shell/ui/ReleasedGrids.h"
#include "maintenance/ui/frmMSicherung.h"
#include "school/SchoolMasterData.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataReading.h"
#include "transfer/ui/Lieferdatei.h"
#include "transfer/ui/frmVorgabedaten.h"

#include <memory>

namespace shell::ui {

namespace {

// The school data window reaches the main window's menus through its menu
// model.
class SchoolDataMenusOfMainWindow : public school::SchoolDataMenus {
public:
    // Keeps a reference and copies nothing, so the menu model has to outlive this object. The
    // school data form owns the object through a unique_ptr, while the model stays with the main
    // window.
    explicit SchoolDataMenusOfMainWindow(MenuModel& menu) : m_menu(menu) {}
    void SetMenuVisible(const QString& item, bool visible) override { m_menu.SetVisible(item, visible); }
    void SetMenuEnabled(const QString& item, bool enabled) override { m_menu.SetEnabled(item, enabled); }

private:
    MenuModel& m_menu;
};

// What the readings of the office's files call above the reader: every
// reading of default data, from whichever window it starts, computes the
// teachers' derived hours and numbers their rows as the department reading
// does. One set for the program's lifetime, since the commands keep its
// address.
const transfer::reader::ReadingServices& ReadingServicesOfTheProgram()
{
    // Built on the first call and then kept, so the address taken by the default data commands
    // below stays valid after the call that took it. A plain local would leave those commands with
    // a dangling pointer.
    static const transfer::reader::ReadingServices services = imports::ProgramReadingServices();
    return services;
}

// A service that does nothing once the main window is being destroyed: a
// survey window still open then goes with it and must not reach the menus
// and the context that are already gone.
template <typename... Args>
void UnlessGoing(std::function<void(Args...)>& service, const std::shared_ptr<const bool>& going)
{
    // An empty service is left empty. Wrapping it would make it look set to a caller that tests
    // it, and the wrapper would then call an empty std::function, which throws. Only services that
    // return void fit this template, because a call that is swallowed has no result to give back.
    if (service)
        service = [going, inner = std::move(service)](Args... args) {
            // The flag is read at each call, not when the wrapper is made, so a shell handed out
            // long ago still notices the change. The shared pointer is captured by value and keeps
            // the flag readable even after the main window itself is gone.
            if (!*going)
                inner(args...);
        };
}

// What a survey window asks of the main window, from its rules.
surveys::common::SurveyShell SurveyShellOf(QWidget* main)
{
    // Without a frmHMenue behind the pointer, also when it is null, the shell goes back as
    // constructed, with none of the services below set. A survey window must therefore be able to
    // live with services that are missing.
    surveys::common::SurveyShell shell;
    auto* window = qobject_cast<frmHMenue*>(main);
    if (!window)
        return shell;
    // The lambdas below hold this plain pointer, or the window pointer, and own neither. Both are
    // good only while the main window lives, which is why the services are wrapped at the end.
    ShellContext* ctx = &window->context();
    // The window itself tells a refused close by staying loaded.
    shell.closeSurveyForm = [ctx] { (void)modMenue::CloseSurveyForm(*ctx); };
    // Runs the print command by its menu item name instead of calling it directly. The command
    // table in MenuCommands.cpp binds this name to printOpenSurveyForm, so a renamed item has to
    // be changed here too.
    shell.printActiveForm = [window] { window->RunMenuCommand(QStringLiteral("mnuHauptBelegDrucken")); };
    shell.showForm = [ctx](const QString& form) { ctx->windows.ShowForm(form); };
    shell.showFormModal = [ctx](const QString& form) { ctx->windows.ShowFormModal(form); };
    shell.showOriginSchoolMenuItems = [ctx] { modMenue::ShowOriginSchoolMenuItems(*ctx); };
    shell.setMenuItemVisible = [ctx](const QString& item, bool visible) { ctx->menu.SetVisible(item, visible); };
    shell.setMenuItemCaption = [ctx](const QString& item, const QString& caption) {
        ctx->menu.SetCaption(item, caption);
    };
    // ShowErrorWindow knows nothing of the main window's forms. It gets the way to open one as a
    // second callback, which shows the named form modally.
    shell.showErrorWindow = [ctx](int beleg, const QString& id) {
        errors::ShowErrorWindow(ctx->app, beleg, id, [ctx](const QString& form) { ctx->windows.ShowFormModal(form); });
    };
    shell.openTeachingForm = [ctx] { modMenue::OpenTeachingForm(*ctx); };
    shell.showImportMenuItems = [ctx](int kind) { modMenue::ShowImportMenuItems(*ctx, kind); };
    shell.resetOriginSchoolList = [ctx](bool vocational) {
        school::ResetOriginListOfClassWindow(ctx->app, vocational);
    };
    shell.checkSelectedBeleg = [ctx] { CheckSelectedBeleg(ctx->app, ctx->windows); };
    // The command object lives on the stack of this call and is passed by address, so it is gone
    // once KeyManagement has returned. The reading services it points to are the program-wide set
    // and stay. The mode word is not the one the menu uses for documents, which is
    // "entschlüsseln_pdf".
    shell.readDefaultDataUnapplied = [ctx] {
        transfer::defaults::DefaultDataCommand command{ctx->app, ctx->windows, &ReadingServicesOfTheProgram()};
        transfer::KeyManagement(ctx->app, QStringLiteral("entschlüsseln"), &command);
    };
    shell.buildClassesFromPupils = [ctx] {
        // Vocational colleges name and split their classes their own way.
        // The run shows every way it ends itself; the class window reads
        // its rows again whatever the outcome.
        if (ctx->app.school.IsVocationalCollege)
            imports::BuildClassesFromPupilsVocational(ctx->app);
        else
            imports::BuildClassesFromPupils(ctx->app);
    };
    // The wrappers share one flag and are put on after all fourteen services are set, because
    // UnlessGoing replaces the function it finds. A service assigned after its wrapping would run
    // unguarded, and one wrapped while still empty would stay bare. A new service above therefore
    // needs its own line below.
    const std::shared_ptr<const bool> going = window->goingFlag();
    UnlessGoing(shell.closeSurveyForm, going);
    UnlessGoing(shell.printActiveForm, going);
    UnlessGoing(shell.showForm, going);
    UnlessGoing(shell.showFormModal, going);
    UnlessGoing(shell.showOriginSchoolMenuItems, going);
    UnlessGoing(shell.setMenuItemVisible, going);
    UnlessGoing(shell.setMenuItemCaption, going);
    UnlessGoing(shell.showErrorWindow, going);
    UnlessGoing(shell.openTeachingForm, going);
    UnlessGoing(shell.showImportMenuItems, going);
    UnlessGoing(shell.resetOriginSchoolList, going);
    UnlessGoing(shell.checkSelectedBeleg, going);
    UnlessGoing(shell.readDefaultDataUnapplied, going);
    UnlessGoing(shell.buildClassesFromPupils, going);
    return shell;
}

// The print preview's questions, answered from the databases and the main
// window's menus.
std::shared_ptr<errors::PrintEnvironment> PrintEnvironmentOf(core::App& app, QWidget* main)
{
    // The two menu questions are answered from the main window only when there is one; otherwise
    // the environment keeps the answers it was constructed with. The lambdas hold a plain pointer
    // to the menu model, so they may be asked only while the main window lives. Each call builds a
    // new environment, shared by whoever holds the returned pointer.
    auto env = std::make_shared<errors::DatabasePrintEnvironment>(app);
    if (auto* window = qobject_cast<frmHMenue*>(main)) {
        MenuModel* menu = &window->menu();
        env->menuItemVisible = [menu](const QString& item) { return menu->IsVisible(item); };
        env->menuItemEnabled = [menu](const QString& item) { return menu->IsEnabled(item); };
    }
    return env;
}

// What a print selection dialog calls on OK: the preview, shown beside the
// main window without blocking it. Nothing without a main window.
std::function<void()> PreviewBesideTheMainWindow(QWidget* main)
{
    auto* window = qobject_cast<frmHMenue*>(main);
    if (!window)
        return {};
    ShellContext* ctx = &window->context();
    // Asks for the preview by the name of its row in kForms, so the window is built by that
    // factory with its own print environment. The dialog that receives this callback passes
    // nothing along.
    return [ctx] { ctx->windows.ShowForm(QStringLiteral("frmDrucken")); };
}

// The classes selected in the open class window, for the address dialog.
QVector<school::SelectedClass> SelectedClassesOfClassWindow()
{
    // The first of the two windows that is found decides. With both open, the selection in
    // frmKLD323 is returned and frmKLD323BK is not looked at; with neither open the list is empty,
    // and the address dialog has to cope with that.
    for (const QString& form : {QStringLiteral("frmKLD323"), QStringLiteral("frmKLD323BK")})
        if (QWidget* window = core::ui::FindForm(form))
            return school::ui::SelectedClassesOf(window);
    return {};
}

// The windows as a dialog sees them when no main window hosts it.
class NoFormWindows : public core::FormWindows {
public:
    // Reports each form as not loaded and turns showing and unloading into silent no-ops, so a
    // dialog can call its windows without testing for a main window first. It has no state, so one
    // static object can serve several dialogs.
    bool IsFormLoaded(const QString&) override { return false; }
    void ShowForm(const QString&) override {}
    void ShowFormModal(const QString&) override {}
    void UnloadForm(const QString&) override {}
};

// The name is the key by which a form is asked for, umlauts included, so it must match the
// callers' spelling exactly. Rows with an MDI placement build the form without handing it the main
// window as an argument of its own; the Window rows pass main to the constructor, except
// frmFachabteilung. Several names may lead to one class, told apart by a constructor argument or
// not at all.
const FormRow kForms[] = {
    {u"frmAbbruch", FormPlacement::FramelessMdiChild,
     [](core::App& app, QWidget*) -> QWidget* { return new frmAbbruch(app); }},
    {u"frmFehler", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Stays empty without a main window; the form is still built, but cannot open other forms
         // this way. The print environment is handed over as a shared pointer, so here, unlike in
         // the next row, the form can keep it alive itself.
         std::function<void(const QString&)> showFormModal;
         if (auto* window = qobject_cast<frmHMenue*>(main)) {
             ShellContext* ctx = &window->context();
             showFormModal = [ctx](const QString& form) { ctx->windows.ShowFormModal(form); };
         }
         return new errors::ui::frmFehler(app, std::move(showFormModal), PrintEnvironmentOf(app, main), main);
     }},
    {u"frmDrucken", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // The preview asks its environment while it lives.
         std::shared_ptr<errors::PrintEnvironment> env = PrintEnvironmentOf(app, main);
         // The preview takes the environment by reference and does not own it. Something else has
         // to hold the shared pointer until the preview is gone, or the reference would dangle as
         // soon as this factory returns.
         auto* preview = new errors::ui::frmDrucken(app, *env, main);
         // The slot does no work; its capture is what counts. Qt keeps the lambda, and with it the
         // environment, as long as the connection exists. The destroyed signal is sent from the
         // QObject destructor, which runs after the preview's own destructor, so even that one
         // still finds the environment.
         QObject::connect(preview, &QObject::destroyed, [env] {});
         // Closing must delete the preview and not merely hide it. Otherwise each opened preview
         // would stay in memory with its environment until the main window goes.
         preview->setAttribute(Qt::WA_DeleteOnClose);
         preview->Load();
         return preview;
     }},
    {u"frmErläuterungen", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Works from the application's list of open forms and not from the main window, so this
         // row needs no cast and behaves the same with or without one.
         return new errors::ui::frmErlaeuterungen(
             app, std::make_shared<surveys::common::FormsSurveyWindows>(app.forms), main);
     }},
    {u"frmKMInfo", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         std::function<void()> showReport;
         // The notice gets a way to the check report only when a main window with a context
         // exists. Otherwise the function passed on is empty and the notice has to test it.
         if (auto* window = qobject_cast<frmHMenue*>(main)) {
             ShellContext* ctx = &window->context();
             showReport = [ctx] { CheckReportFromNotice(*ctx); };
         }
         return new frmKMInfo(app, std::move(showReport), main);
     }},
    {u"frmGesamtDaten", FormPlacement::FramelessMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         errors::ui::OverviewShell shell;
         // Both callbacks work on the main window: one shows a menu, the other unloads the comment
         // window by the name of its row below. Without a main window the shell is passed on with
         // neither set.
         if (auto* window = qobject_cast<frmHMenue*>(main)) {
             ShellContext* ctx = &window->context();
             shell.showExtrasMenu = [ctx] { ctx->menu.Show(QStringLiteral("mnoExtras")); };
             shell.closeCommentWindow = [ctx] { ctx->windows.UnloadForm(QStringLiteral("frmKommentar")); };
         }
         return new errors::ui::frmGesamtDaten(app, std::move(shell));
     }},
    {u"frmKommentar", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new errors::ui::frmKommentar(app, main); }},
    {u"frmLöschen", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new errors::ui::frmLoeschen(app, main); }},
    {u"frmHinweise", FormPlacement::FramelessMdiChild,
     [](core::App& app, QWidget*) -> QWidget* { return new errors::ui::frmHinweise(app); }},
    {u"Sortierauswahl", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // The callback captures the shared pointer by value, so the environment lives as long as
         // the dialog keeps the callback, and no extra connection is needed as for frmDrucken.
         // This way the preview runs modally, whereas the three selection dialogs below open it
         // beside the main window.
         std::shared_ptr<errors::PrintEnvironment> env = PrintEnvironmentOf(app, main);
         core::App* program = &app;
         return new errors::ui::Sortierauswahl(
             app, [program, env, main] { errors::ui::frmDrucken::ShowModal(*program, *env, main); }, main);
     }},
    {u"KLD323Auswahl", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new print::ui::KLD323Auswahl(app, PreviewBesideTheMainWindow(main), main);
     }},
    {u"LID123Auswahl", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new print::ui::LID123Auswahl(app, PreviewBesideTheMainWindow(main), main);
     }},
    {u"UVD223Auswahl", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new print::ui::UVD223Auswahl(app, PreviewBesideTheMainWindow(main), main);
     }},
    {u"frmAdrvergeben", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // The marked classes are read once, while the dialog is being built. The class window
         // therefore has to hold the wanted selection before this form is asked for; marking other
         // rows later does not change the list already handed over.
         return new school::ui::frmAdrvergeben(app, SelectedClassesOfClassWindow(), main);
     }},
    {u"frmDependancen", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* { return new school::ui::frmDependancen(app, SurveyShellOf(main)); }},
    {u"frmFachabteilung", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         std::function<void(bool)> hideMainMenus;
         if (auto* window = qobject_cast<frmHMenue*>(main)) {
             // Hiding and restoring go to the same object, so that restore can work from what hide
             // left in it. It is held by a shared pointer because a std::function may be copied,
             // and the copies must not each have a state of their own. Each window opened gets a
             // new one.
             auto hidden = std::make_shared<HiddenMainMenus>();
             MenuModel* menu = &window->menu();
             hideMainMenus = [hidden, menu](bool hide) { hide ? hidden->hide(*menu) : hidden->restore(*menu); };
         }
         auto* form = new plausi::report::ui::frmFachabteilung(app, std::move(hideMainMenus));
         form->setAttribute(Qt::WA_DeleteOnClose);  // closing it unloads it
         return form;
     }},
    {u"frmFavoriten", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // The two favourites windows are one class; the kind decides which list is meant. A
         // change to frmFavoriten therefore touches both origin schools and residences.
         return new frmFavoriten(app, school::FavouritesKind::OriginSchools, main);
     }},
    {u"frmFavoriten2", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new frmFavoriten(app, school::FavouritesKind::Residences, main);
     }},
    {u"frmHSNRHelp", FormPlacement::Window,
     [](core::App&, QWidget* main) -> QWidget* {
         return new school::ui::FilterHelpWindow(school::ui::FilterHelpWindow::Topic::OriginSchools, main);
     }},
    {u"frmInfo", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new frmInfo(app, main); }},
    {u"frmKLD323", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323(app, SurveyShellOf(main));
     }},
    {u"frmKLD323_Alter", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::sheets::ui::frmKLD323_Alter(app, SurveyShellOf(main));
     }},
    {u"frmKLD323BK_AUSB", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::sheets::ui::frmKLD323BK_AUSB(app, SurveyShellOf(main));
     }},
    {u"frmKLD323BK_Alter", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Builds the same class with the same arguments as frmKLD323_Alter, so nothing in this
         // call tells the form under which name it was opened. The same holds for the two Sond
         // rows and for the three frmSCD012 rows.
         return new surveys::sheets::ui::frmKLD323_Alter(app, SurveyShellOf(main));
     }},
    {u"frmKLD323_Sond", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::sheets::ui::frmKLD323_Sond(app, SurveyShellOf(main));
     }},
    {u"frmKLD323BK_Sond", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::sheets::ui::frmKLD323_Sond(app, SurveyShellOf(main));
     }},
    {u"frmKLD323_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Six rows share this class and tell it by the second argument which one it is. The
         // string has to repeat the name of its own row: a copied row with the old string would
         // open under one name and act as another.
         return new surveys::kld::ui::frmKLD323_SU(app, QStringLiteral("frmKLD323_SU"), main);
     }},
    {u"frmKLD323S_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323_SU(app, QStringLiteral("frmKLD323S_SU"), main);
     }},
    {u"frmKLD323_85_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323_SU(app, QStringLiteral("frmKLD323_85_SU"), main);
     }},
    {u"frmKLD323W_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323_SU(app, QStringLiteral("frmKLD323W_SU"), main);
     }},
    {u"frmKLD323WBK_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323_SU(app, QStringLiteral("frmKLD323WBK_SU"), main);
     }},
    {u"frmKLD323B_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323_SU(app, QStringLiteral("frmKLD323B_SU"), main);
     }},
    {u"frmKLD323KR_SU", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::kld::ui::frmKLD323KR_SU(app, main); }},
    {u"frmKLD323BK", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323BK(app, SurveyShellOf(main));
     }},
    {u"frmORTHelp", FormPlacement::Window,
     [](core::App&, QWidget* main) -> QWidget* {
         return new school::ui::FilterHelpWindow(school::ui::FilterHelpWindow::Topic::Residences, main);
     }},
    {u"frmSchulVerz", FormPlacement::MdiChild,
     [](core::App& app, QWidget*) -> QWidget* { return new school::ui::frmSchulVerz(app); }},
    {u"frmLID123", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::lid::ui::frmLID123(app, SurveyShellOf(main));
     }},
    {u"frmSCD011_1", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd011::ui::frmSCD011_1(app, SurveyShellOf(main));
     }},
    {u"frmSCD011_3", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd011::ui::frmSCD011_3(app, SurveyShellOf(main));
     }},
    {u"frmABIERGA", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::abitur::ui::frmABIERGA(app, SurveyShellOf(main));
     }},
    {u"frmABIERBK", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::abitur::ui::frmABIERBK(app, SurveyShellOf(main));
     }},
    {u"frmABIKOMBI_SU_A", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::abitur::ui::frmABIKOMBI_SU_A(app, main); }},
    {u"frmABIKOMBI_SU_B", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::abitur::ui::frmABIKOMBI_SU_B(app, main); }},
    {u"frmABI_SCD012_Abgleich_A", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Builds a whole survey shell but takes just one service from it. The function still
         // carries its guard against a main window being destroyed, and it is empty when there is
         // no main window.
         return new surveys::abitur::ui::frmABI_SCD012_Abgleich_A(app, SurveyShellOf(main).showFormModal, main);
     }},
    {u"frmABI_SCD012_Abgleich_B", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::abitur::ui::frmABI_SCD012_Abgleich_B(app, SurveyShellOf(main).showFormModal, main);
     }},
    {u"frmFördergruppen", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         // The three support group rows differ in nothing but the variant. The row name is not
         // passed on, so the variant alone tells the form which kind of school it serves.
         return new surveys::small::support_groups::ui::frmFoerdergruppen(
             app, SurveyShellOf(main), surveys::small::support_groups::SupportGroupVariant::General);
     }},
    {u"frmFördgrBK", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::small::support_groups::ui::frmFoerdergruppen(
             app, SurveyShellOf(main), surveys::small::support_groups::SupportGroupVariant::Vocational);
     }},
    {u"frmFördgrFW", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::small::support_groups::ui::frmFoerdergruppen(
             app, SurveyShellOf(main), surveys::small::support_groups::SupportGroupVariant::Waldorf);
     }},
    {u"frmImportTabelle", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         imports::ui::ImportTableShell shell;
         if (auto* window = qobject_cast<frmHMenue*>(main)) {
             ShellContext* ctx = &window->context();
             // The table does not simply close itself: its close request goes to CloseImportTable,
             // which gets the whole context. Without a main window neither this nor the take-over
             // is set.
             shell.close = [ctx] { CloseImportTable(*ctx); };
             shell.takeOver = [ctx, main, appOf = &app] {
                 // Has to be a named local declared before the take-over. It then lives until the
                 // lambda ends, on success as on failure, and its destructor runs after the rows
                 // were written. An unnamed temporary would be destroyed before the take-over even
                 // began.
                 const ReleasedGrids released(*appOf, main);
                 // A take-over that stopped has told the user once; the
                 // grids are read again either way.
                 if (!TakeOverImportedRows(*ctx).ok())
                     return;
             };
         }
         return new imports::ui::frmImportTabelle(app, std::move(shell));
     }},
    {u"frmMigration", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::small::migration::ui::frmMigration(app, SurveyShellOf(main));
     }},
    {u"frmZuwanderung_Summe", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::small::migration::ui::frmZuwanderung_Summe(app, main);
     }},
    {u"frmInternat", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::small::boarding::ui::frmInternat(app, SurveyShellOf(main));
     }},
    {u"frmSCD012A", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd012::ui::frmSCD012(app, SurveyShellOf(main));
     }},
    {u"frmSCD012BK", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd012::ui::frmSCD012(app, SurveyShellOf(main));
     }},
    {u"frmSCD012WB", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd012::ui::frmSCD012(app, SurveyShellOf(main));
     }},
    {u"frmUVD223", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         // The four teaching windows are one class, with the variant passed explicitly. For
         // example, the name frmUVD223FW leads to the Waldorf variant.
         return new surveys::uvd::ui::frmUVD223(app, SurveyShellOf(main), surveys::uvd::TeachingVariant::General);
     }},
    {u"frmUVD223BK", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::uvd::ui::frmUVD223(app, SurveyShellOf(main), surveys::uvd::TeachingVariant::Vocational);
     }},
    {u"frmUVD223WB", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::uvd::ui::frmUVD223(app, SurveyShellOf(main), surveys::uvd::TeachingVariant::AdultEducation);
     }},
    {u"frmUVD223FW", FormPlacement::MaximisedMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::uvd::ui::frmUVD223(app, SurveyShellOf(main), surveys::uvd::TeachingVariant::Waldorf);
     }},
    {u"frmAbgleichKLDUVD", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::uvd::ui::frmAbgleichKLDUVD(app, main); }},
    {u"frmAbgleichUVDKLD", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::uvd::ui::frmAbgleichUVDKLD(app, main); }},
    {u"frmStundensummeKlassen", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // One class serves the three hour sums, and the kind selects whose hours are added up.
         // The names of these rows are also held as constants in MenuCommands.cpp, where the sums
         // items ask for them.
         return new surveys::uvd::ui::frmStundensumme(app, surveys::uvd::HourSumKind::Classes, main);
     }},
    {u"frmStundensummeLehrer", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::uvd::ui::frmStundensumme(app, surveys::uvd::HourSumKind::Teachers, main);
     }},
    {u"frmStundensummeFächer", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::uvd::ui::frmStundensumme(app, surveys::uvd::HourSumKind::Subjects, main);
     }},
    {u"frmKlassenSummen", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::uvd::ui::frmKlassenSummen(app, main); }},
    {u"frmFehlerhafteUVD", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new surveys::uvd::ui::frmFehlerhafteUVD(app, main); }},
    {u"frmSchuldaten", FormPlacement::CentredMdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Without a main window the form is built with null for both the evaluation and the
         // menus, so it may use neither unchecked. With one, it borrows the evaluation, which
         // stays with the context, but owns the menu adapter.
         auto* window = qobject_cast<frmHMenue*>(main);
         if (!window)
             return new school::ui::frmSchuldaten(app, nullptr, nullptr);
         auto* form = new school::ui::frmSchuldaten(app, &window->context().evaluation,
                                                    std::make_unique<SchoolDataMenusOfMainWindow>(window->menu()));
         // Closed with its title bar, the window goes as Datei > "Schließen"
         // of its level takes it: back to the start page and its menus.
         ShellContext* ctx = &window->context();
         // Ends in the same function as the menu item mnuDateiADSchließen, so both ways out leave
         // the menus in the same state. A plain close would remove the window but skip that step.
         core::ui::LeaveByOwnWayOnTitleBarClose(form, [ctx] { CloseSchoolDataLevel(*ctx); });
         return form;
     }},
    {u"frmLIDVorschauVorgabedaten", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::lid::ui::frmLIDVorschauVorgabedaten(app, SurveyShellOf(main).showForm, main);
     }},
    {u"frmVorgabedaten", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Outside the main window no other window is open.
         static NoFormWindows none;
         // Both branches are cast to the common base, because the conditional operator finds no
         // common type for two different window classes. The substitute is static so that it still
         // exists after this factory has returned and the dialog goes on using it.
         auto* window = qobject_cast<frmHMenue*>(main);
         transfer::DefaultDataImportServices services{window ? static_cast<core::FormWindows&>(window->context().windows)
                                                             : static_cast<core::FormWindows&>(none),
                                                      &ReadingServicesOfTheProgram()};
         return new transfer::ui::frmVorgabedaten(app, std::move(services), main);
     }},
    {u"Lieferdatei", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         // Receives a set of reading services of its own by value, where the default data dialog
         // above gets the address of the shared one.
         return new transfer::ui::Lieferdatei(app, imports::ProgramReadingServices(), main);
     }},
    {u"frmVerz", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new school::ui::frmVerz(app, main); }},
    {u"HerkSuch", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new school::ui::frmHerkSuch(app, false, main); }},
    {u"HerkSuchBK", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new school::ui::frmHerkSuch(app, true, main); }},
    {u"WohnortSuch", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new school::ui::WohnortSuch(app, main); }},
};

}  // namespace

// A view of the static table, without a copy. It stays valid for the whole run, and the rows
// cannot be changed through it.
std::span<const FormRow> ShellForms()
{
    return kForms;
}

// A row of its own for each call, because the factory must carry the path of the chosen backup and
// the fixed table has no place for it. The path is captured by value, so the row may outlive the
// caller's string. The form's name does not occur in kForms, so it can be opened only through a
// row made here.
FormRow RestoreWindowForm(const QString& backupPath)
{
    return {u"frmMSicherung", FormPlacement::Window, [backupPath](core::App& app, QWidget* main) -> QWidget* {
                static NoFormWindows none;
                auto* window = qobject_cast<frmHMenue*>(main);
                maintenance::RestoreServices services{window ? static_cast<core::FormWindows&>(window->context().windows)
                                                             : static_cast<core::FormWindows&>(none)};
                // The three functions are only stored here and run when the restore calls them.
                // They refer to the application by reference, which therefore has to outlive the
                // window, and their results go back to the caller unchanged.
                services.defaultDataOk = [&app](const QString& kind) { return transfer::VorgabeOk(app, kind); };
                services.resetOriginDurations = [&app] { return surveys::kld::ResetOriginDurations(app); };
                services.loadSchoolMasterData = [&app] { return school::LoadSchoolMasterData(app); };
                return new maintenance::ui::frmMSicherung(app, std::move(services), backupPath, main);
            }};
}

}  // namespace shell::ui
