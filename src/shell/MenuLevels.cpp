/*
 * Sets the main menu for the start, school-data and survey levels and opens or unloads the form
 * that belongs to a change of the survey level. The public functions share the state held in
 * ctx.menu: most entries are switched only where a level differs from the one before, so what a
 * function leaves untouched carries over. Going up, ShowSurveyEntryMenus prepares the menus that
 * MenueSteuerung completes; going back, CloseSurveyLevel and ReturnToStartLevelMenus undo the
 * changes. Within the survey level, setSurveyFormItems narrows the menus to the school's form,
 * using the school flags, the options and the school directory.
 */
#include "shell/MenuLevels.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/JetTranslator.h"
#include "shell/MenuModel.h"
#include "shell/modMenue.h"

#include <initializer_list>

namespace shell {

namespace {

void show(MenuModel& menu, std::initializer_list<const char16_t*> items)
{
    // fromUtf16 gets no length and reads up to the terminating zero, so the lists must hold
    // zero-terminated names, as the u literals are.
    for (const char16_t* item : items)
        menu.Show(QString::fromUtf16(item));
}

void hide(MenuModel& menu, std::initializer_list<const char16_t*> items)
{
    for (const char16_t* item : items)
        menu.Hide(QString::fromUtf16(item));
}

void setVisible(MenuModel& menu, std::initializer_list<const char16_t*> items, bool visible)
{
    for (const char16_t* item : items)
        menu.SetVisible(QString::fromUtf16(item), visible);
}

// Enabling is separate from visibility: a disabled entry stays in sight, and an enabled one may
// still be hidden. Rules that need both call setVisible or hide as well.
void setEnabled(MenuModel& menu, std::initializer_list<const char16_t*> items, bool enabled)
{
    for (const char16_t* item : items)
        menu.SetEnabled(QString::fromUtf16(item), enabled);
}

// "Update ausführen" is offered unless the program runs on a terminal
// server, where the office updates it.
void showUpdateItem(ShellContext& ctx)
{
    // On a terminal server this leaves both entries as they are and does not hide them;
    // ShowStartLevelMenus is the one that hides them there.
    if (!ctx.app.TerminalServerMode)
        show(ctx.menu, {u"mnuHilfeUpdate", u"mnuStr521"});
}

// A value of the school's row in the school directory; "" when the lookup
// fails (DLookup reports it).
QString directoryValue(ShellContext& ctx, const QString& column)
{
    core::App& app = ctx.app;
    // The lookup is pointed at the school directory through this shared path, so it must be set
    // before DLookup runs. It stays set after the return.
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("Schulnr"));
    return core::DLookup(app, column, QStringLiteral("DBS"), school.criteria, school.values).toString();
}

// The survey forms of the Belege menu, its printouts and code tables, as
// the school's form has them.
void setSurveyFormItems(ShellContext& ctx)
{
    MenuModel& menu = ctx.menu;
    const core::SchoolContext& school = ctx.app.school;
    const core::Options& options = ctx.app.options;
    const QString form = school.SchoolForm;
    // The one-letter forms are compared trimmed, so "G " counts as "G". The two-letter forms below
    // are compared as stored.
    const QString trimmedForm = form.trimmed();
    const bool primary = trimmedForm == u"G";
    const QString sf = directoryValue(ctx, QStringLiteral("SF"));

    // Primary schools defer school entrants and have no leavers.
    menu.SetVisible(QStringLiteral("mnuBelegSCD011Zurückstellungen"), primary);
    setVisible(menu, {u"mnuBelegSCD012", u"mnuHauptSCD012", u"mnuHauptSCD012STBelege", u"mnuHauptSCD012Leer",
                      u"mnuscd012"},
               !primary);

    // Adult-education colleges record no religion; with both items gone the
    // SCD011 submenu goes as well.
    menu.SetVisible(QStringLiteral("mnuBelegSCD011Religion"), !school.IsAdultEducationCollege);

    menu.SetVisible(QStringLiteral("mnuBelegWeitereMigration"),
                    !school.IsAdultEducationCollege && !school.IsWaldorfSchool && options.MigrationSheetOption);
    menu.SetVisible(QStringLiteral("mnuBelegWeitereAusbildungsort"), school.IsVocationalCollege);
    menu.SetVisible(QStringLiteral("mnuBelegWeitereSonderKLD"), options.ResidenceSheetOption);
    menu.SetVisible(QStringLiteral("mnuBelegWeitereAlter"), options.AgeStructureOption);
    // One match out of seven is enough. The directory's SF value can decide alone: "85" or "87"
    // shows the item whatever the school form is.
    menu.SetVisible(QStringLiteral("mnuBelegWeitereInternat"),
                    trimmedForm == u"S" || school.IsGeneralSchool || form == u"FW" || school.IsVocationalCollege ||
                        school.IsAdultEducationCollege || sf == u"85" || sf == u"87");
    // Hidden for every school; the elective printouts further down read this state and go with it.
    menu.Hide(QStringLiteral("mnuBelegWeitereWahlpflicht"));

    // Examination results: the Belege item and the code tables of the
    // subject combinations.
    bool examination = false;
    // Kept apart from examination because a vocational college has the results but not the code
    // tables: form "BK" with IsVocationalCollege gives true and false, form "GY" gives true for
    // both, and form "G" without a matching SF leaves both false.
    bool examinationCodes = false;
    if (school.IsAdultEducationCollege) {
        // An empty Schulart, as after a failed lookup, is not "R", so the school number alone then
        // decides.
        examination = directoryValue(ctx, QStringLiteral("Schulart")) != u"R" &&
                      !core::IsCollegeWithOwnRules(school.CurrentSchoolNumber);
        examinationCodes = examination;
        menu.Hide(QStringLiteral("mnuBelegWeitereFördergruppe"));
    } else if (school.IsWaldorfSchool) {
        examination = directoryValue(ctx, QStringLiteral("Schulart")) != u"S";
        examinationCodes = examination;
    } else if (form == u"GE" || form == u"GY" || form == u"BK" || sf == u"88" || sf == u"87") {
        examination = true;
        examinationCodes = !school.IsVocationalCollege;
    }
    menu.SetVisible(QStringLiteral("mnuBelegWeitereAbi"), examination);
    menu.SetVisible(QStringLiteral("mnuabifachkombi"), examinationCodes);
    // Needed only when the parent menu is visible; under a hidden mnuabifachkombi the item is out
    // of reach anyway.
    if (examinationCodes)
        menu.Show(QStringLiteral("mnuabifach"));

    menu.SetVisible(QStringLiteral("mnugschulempf"), !primary && !school.IsSpecialNeedsSchool &&
                                                         !school.IsAdultEducationCollege &&
                                                         !school.IsVocationalCollege);

    // Enabled state outlives a call, so these are switched on first and the block for a closing
    // school takes some of them away again.
    setEnabled(menu, {u"mnuHauptKLD323", u"mnuHauptLID123", u"mnuHauptUVD223", u"mnuHauptSCD011", u"mnuHauptSCD012",
                      u"mnuHauptSCD012Leer", u"mnuHauptSCD011STBelege", u"mnuHauptSCD012STBelege",
                      u"mnuHauptUVD223STBelege", u"mnuHauptKLD323STBelege", u"mnuHauptint", u"mnuHauptintleer"},
               true);

    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsVocationalCollege) {
        setEnabled(menu, {u"mnuhauptzuw", u"mnuhauptzuwleer"}, true);
    } else {
        setEnabled(menu, {u"mnuhauptzuw", u"mnuhauptzuwleer"}, false);
        hide(menu, {u"mnuhauptzuw", u"mnuhauptzuwleer"});
    }

    // The printouts follow the Belege items.
    const bool electives = menu.IsVisible(QStringLiteral("mnuBelegWeitereWahlpflicht"));
    // Read back from the Belege item instead of repeating its condition, so that sheet and
    // printout cannot drift apart. This works only after the Belege items have been set above.
    setEnabled(menu, {u"mnuHauptWahlpflicht", u"mnuHauptWahlpflichtLeer"}, electives);
    setVisible(menu, {u"mnuHauptWahlpflicht", u"mnuHauptWahlpflichtLeer"}, electives);
    menu.Hide(QStringLiteral("mnuwpu"));
    setEnabled(menu, {u"mnuHauptFördergruppen", u"mnuHauptFördergruppenLeer"},
               menu.IsVisible(QStringLiteral("mnuBelegWeitereFördergruppe")));
    const bool examinationPrint = menu.IsVisible(QStringLiteral("mnuBelegWeitereAbi"));
    setEnabled(menu, {u"mnuHauptAbi", u"mnuHauptAbiLeer"}, examinationPrint);
    setVisible(menu, {u"mnuHauptAbi", u"mnuHauptAbiLeer"}, examinationPrint);

    // A school being dissolved keeps only its leavers, its examination
    // results and its comments.
    if (school.SchoolIsClosing) {
        // Must stay last: the setEnabled calls above would otherwise switch entries such as
        // mnuHauptKLD323 on again. The entries are disabled, not hidden.
        setEnabled(menu,
                   {u"mnuBelegAdressen", u"mnuBelegKLD", u"mnuBelegLID", u"mnuBelegUVD", u"mnuBelegSCD011Religion",
                    u"mnuBelegSCD011Zurückstellungen", u"mnuBelegWeitereMigration", u"mnuBelegWeitereInternat",
                    u"mnuBelegWeitereSonderKLD", u"mnuBelegWeitereAlter", u"mnuBelegWeitereAusbildungsort",
                    u"mnuBelegWeitereFördergruppe", u"mnuBelegWeitereWahlpflicht", u"mnuHauptSCD011STBelege",
                    u"mnuHauptUVD223STBelege", u"mnuHauptKLD323STBelege", u"mnuDateiGDImportLehrer",
                    u"mnuDateiGDImportUVD", u"mnuHauptAdressen", u"mnuHauptSCD011", u"mnuHauptKLD323",
                    u"mnuHauptLID123", u"mnuHauptUVD223", u"mnuhauptzuw", u"mnuHauptint", u"mnuHauptFördergruppen",
                    u"mnuHauptWahlpflicht", u"mnuHauptAdressenLeer", u"mnuHauptSCD011Leer", u"mnuHauptKLD323Leer",
                    u"mnuHauptLID123Leer", u"mnuHauptUVD223Leer", u"mnuhauptzuwleer", u"mnuHauptintleer",
                    u"mnuHauptFördergruppenLeer", u"mnuHauptWahlpflichtLeer", u"mnuKommentar", u"mnuKommentarBK"},
                   false);
    }
}

}  // namespace

void ShowStartLevelMenus(ShellContext& ctx)
{
    MenuModel& menu = ctx.menu;
    MenuModel::Batch batch(menu);
    hide(menu, {u"mnoExtras", u"mnoOptionen", u"mnoBelege", u"mnoDateiGD", u"mnoDateiAD", u"mnoDateiB",
                u"mnoPruefen", u"mnoSummen", u"mnoFolgezeilen", u"mnuHilfeSchluesselDruck", u"mnustr50",
                u"mnoDrucken", u"mnoDruckenBeleg", u"mnuErhHaupterhebung"});
    show(menu, {u"mnoDateiSD", u"mnuHilfeSchulverzeichnis", u"mnuStr52"});
    // Sets both directions, unlike showUpdateItem, so the terminal server case is settled here.
    setVisible(menu, {u"mnuHilfeUpdate", u"mnuStr521"}, !ctx.app.TerminalServerMode);
    menu.SetVisible(QStringLiteral("mnuHilfeEintragunsghilfen"), ctx.app.InternetAvailable > 0);
    menu.SetVisible(QStringLiteral("mnoFachabteilung"), ctx.app.DepartmentMode);
    modMenue::ShowEditMenuItems(ctx, 2);
    // Comes after ShowEditMenuItems, so these three end up hidden whatever that call did with
    // them.
    hide(menu, {u"mnuStrGy8GY9", u"mnuGY8füllen", u"mnuGY9füllen"});
}

void ShowSchoolDataLevelMenus(ShellContext& ctx)
{
    MenuModel& menu = ctx.menu;
    MenuModel::Batch batch(menu);
    menu.Hide(QStringLiteral("mnoFachabteilung"));
    menu.Show(QStringLiteral("mnuErhHaupterhebung"));
    hide(menu, {u"telvan", u"mnuKVQPC"});
    menu.Show(QStringLiteral("mnoDateiAD"));
    menu.Hide(QStringLiteral("mnoDateiSD"));
    show(menu, {u"mnoExtras", u"mnoOptionen"});
    // With telvan and mnuKVQPC hidden, mnuErhHaupterhebung is the one item left in this menu, and
    // the caption changes to suit. ReturnToStartLevelMenus puts items and caption back.
    menu.SetCaption(QStringLiteral("mnoErhebung"), QStringLiteral("Erhebung"));
    showUpdateItem(ctx);
    menu.SetVisible(QStringLiteral("mnuHilfeEintragunsghilfen"), ctx.app.InternetAvailable > 0);
}

void ShowSurveyEntryMenus(ShellContext& ctx, bool testBuild)
{
    MenuModel& menu = ctx.menu;
    MenuModel::Batch batch(menu);
    setVisible(menu, {u"mnuHauptSCD011", u"mnuHauptSCD011Leer"}, !ctx.app.school.IsAdultEducationCollege);
    hide(menu, {u"mnuStr521", u"mnuHilfeUpdate", u"mnoDateiAD"});
    // Only a passing state: MenueSteuerung hides mnoDateiSD again and shows mnoDateiGD in its
    // place.
    menu.Show(QStringLiteral("mnoDateiSD"));
    setEnabled(menu, {u"mnuDateiGDExportPRQ", u"mnuDateiGDExportSchulträger"}, !testBuild);
}

void MenueSteuerung(ShellContext& ctx, int modus)
{
    MenuModel& menu = ctx.menu;
    MenuModel::Batch batch(menu);
    hide(menu, {u"mnoOptionen", u"mnuHilfeUpdate", u"mnuStr521", u"mnoErhebung", u"mnoDateiSD", u"mnoDateiB",
                u"mnoSummen", u"mnoFolgezeilen"});
    show(menu, {u"mnoBelege", u"mnoDateiGD", u"mnoPruefen"});
    modMenue::ShowCheckMenuItems(ctx, 1);
    modMenue::ShowEditMenuItems(ctx, 2);

    ctx.app.SurveyNumber = 4;
    hide(menu, {u"mnuHilfeSchulverzeichnis", u"mnuStr52"});
    show(menu, {u"mnuHilfeSchluesselDruck", u"mnustr50"});

    // Modus 0 leaves the school form behind, 1 reads the school again, and any other value does
    // neither. The result of the reading is dropped, so the menus are set even when it fails.
    if (modus == 0) {
        ctx.windows.UnloadForm(QStringLiteral("frmSchuldaten"));
    } else if (modus == 1) {
        // Department data replaced the school's data: the school form and
        // its flags are read again before the menus are set for them.
        if (ctx.services.LoadSchoolMasterData)
            (void)ctx.services.LoadSchoolMasterData();
    }
    ctx.windows.ShowForm(QStringLiteral("frmGesamtDaten"));

    // Shown for every school first, then narrowed by the next call. A "GY" school loses
    // mnuBelegSCD011Zurückstellungen there and, unless it is an adult-education college, keeps the
    // religion item. The submenu itself is not shown by that call, so it has to be shown here.
    show(menu, {u"mnoDrucken", u"mnuBelegSCD011", u"mnuBelegSCD011Religion", u"mnuBelegSCD011Zurückstellungen"});
    setSurveyFormItems(ctx);
}

void CloseSurveyLevel(ShellContext& ctx)
{
    MenuModel& menu = ctx.menu;
    {
        // The batch lives only inside this block, so it has ended before frmSchuldaten is opened
        // below.
        MenuModel::Batch batch(menu);
        ctx.windows.UnloadForm(QStringLiteral("frmGesamtDaten"));
        show(menu, {u"mnoDateiAD", u"mnoOptionen", u"mnoErhebung"});
        hide(menu, {u"mnoDateiSD", u"mnoDateiGD", u"mnoDateiB"});
        showUpdateItem(ctx);
        hide(menu, {u"mnoFachabteilung", u"mnoBelege", u"mnoPruefen", u"mnoSummen", u"mnoFolgezeilen",
                    u"mnuHilfeSchluesselDruck", u"mnustr50", u"mnoDrucken"});
    }
    ctx.windows.ShowForm(QStringLiteral("frmSchuldaten"));
}

void ReturnToStartLevelMenus(ShellContext& ctx)
{
    MenuModel& menu = ctx.menu;
    MenuModel::Batch batch(menu);
    menu.SetVisible(QStringLiteral("mnoFachabteilung"), ctx.app.DepartmentMode);
    show(menu, {u"telvan", u"mnuKVQPC"});
    hide(menu, {u"mnoDateiAD", u"mnoExtras", u"mnoOptionen", u"mnoDateiGD", u"mnoDateiB"});
    menu.Show(QStringLiteral("mnoDateiSD"));
    menu.Show(QStringLiteral("mnoErhebung"));
    // Must match the caption in kTree, which is what the start level shows before the first change
    // of level.
    menu.SetCaption(QStringLiteral("mnoErhebung"), QStringLiteral("Anwendung starten"));
    showUpdateItem(ctx);
    hide(menu, {u"mnoBelege", u"mnoPruefen", u"mnoSummen", u"mnoFolgezeilen", u"mnoDrucken",
                u"mnuHilfeSchluesselDruck", u"mnustr50"});
    hide(menu, {u"mnoDateiAD", u"mnuErhHaupterhebung"});
}

}  // namespace shell
