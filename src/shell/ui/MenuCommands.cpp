/*
 * Connects the names of menu items with the functions that carry them out. A handler takes the
 * main window, and most handlers just pass its context to a command defined elsewhere; the address
 * key and select-all handlers do their work here. Where several items differ by a fixed value, one
 * template serves them and the value is its argument. The table kCommands pairs names with
 * handlers, FindMenuCommand looks a name up in it and MenuCommands hands out the whole table.
 * Failures are told to the user by the commands or handlers, since a handler returns nothing.
 */
#include "shell/ui/MenuCommands.h"

#include "imports/DefaultDataSurveyImport.h"
#include "shell/CheckDispatch.h"
#include "shell/CheckMenu.h"
#include "shell/EditMenus.h"
#include "shell/PrintMenu.h"
#include "shell/ExtrasOptions.h"
#include "shell/DataImportMenus.h"
#include "shell/ImportMenuCommands.h"
#include "shell/FileMenuCommands.h"
#include "shell/HelpMenu.h"
#include "shell/MenuLevels.h"
#include "shell/StartLevel.h"
#include "shell/SurveyWindowsMenu.h"
#include "shell/modMenue.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmHMenue.h"
#include "errors/ui/ExportGateLists.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "maintenance/SupportPackage.h"
#include "transfer/crypto/Encryption.h"
#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/abitur/ExaminationTrack.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/lid/ControlListing.h"
#include "core/ui/WindowHelpers.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include <initializer_list>

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/forms/TeachingLines.h"
#include "platform/ui/MessageService.h"

namespace shell::ui {

namespace {

// Like the other handlers a plain function with this one signature, so that its address can stand
// in the constexpr table. A lambda with captures or a std::function would not fit there.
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
    // Asks for the form by name, and its row in FormTable.cpp then supplies the callback that
    // hides and restores the main menus. Opening it another way would lose that.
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

void backupDatabaseByHand(frmHMenue& w)
{
    // Every outcome is shown by the backup itself.
    (void)maintenance::BackupDatabase(w.context().app, QString());
}

void restoreBackup(frmHMenue& w)
{
    // The choice, the refusal of a foreign backup and every outcome of the
    // restore are shown by the restore itself; the rows are brought in line
    // with the current survey whatever it did, and a step of that which
    // fails is shown by AfterRestore.
    w.context().windows.UnloadForm(QStringLiteral("frmKommentar"));
    // The restore decides on the backup and calls back with its path. The window is then opened
    // from a row built for that path, because frmMSicherung has no entry in the fixed form table.
    // The call here is modal, so the restore goes on after the window is closed.
    maintenance::RestoreBackupDatabase(w.context().app,
                                       [&w](const QString& backup) { w.forms().ShowFormModal(RestoreWindowForm(backup)); });
    // Runs without looking at a result, so it also follows a restore that was cancelled or
    // refused. It must come last, since it works on the rows the restore has left behind.
    AfterRestore(w.context());
}

void supportPackage(frmHMenue& w)
{
    // Refused while the evaluation program runs; every outcome is shown by
    // the package itself.
    core::App& app = w.context().app;
    // The encryption is passed in as a function, which keeps the package code free of the key
    // handling. Its result goes straight back, so the package learns of a failed encryption and
    // can tell the user.
    maintenance::MakeSupportPackage(app, w.context().evaluation, [&app](const QString& source, const QString& target) {
        return transfer::EncryptForOffice(app, source, target);
    });
}

void exportDepartmentData(frmHMenue& w)
{
    ExportDepartmentDataCommand(w.context());
}

void exportSchoolAuthorityData(frmHMenue& w)
{
    ExportSchoolAuthorityDataCommand(w.context());
}

void exportDelivery(frmHMenue& w)
{
    // The command asks its questions through this object and never opens the dialogs by itself.
    // The object lives on the stack and is gone when the command returns, so nothing may hold on
    // to it.
    errors::ui::ExportGateDialogs gate;
    ExportDeliveryCommand(w.context(), gate);
}

void deleteData(frmHMenue& w)
{
    DeleteDataCommand(w.context());
}

void closeSurveyWindow(frmHMenue& w)
{
    CloseSurveyWindowCommand(w.context());
}

void initialisation(frmHMenue& w)
{
    InitialisationCommand(w.context());
}

void deliveryFileWindow(frmHMenue& w)
{
    DeliveryFileWindowCommand(w.context());
}

void importDepartmentData(frmHMenue& w)
{
    DepartmentDataImportCommand(w.context());
}

void importDepartmentDataIntoSurveyWindow(frmHMenue& w)
{
    SurveyWindowDepartmentImportCommand(w.context());
}

void importDefaultDataIntoSurveyWindow(frmHMenue& w)
{
    // The services are put together anew for each import, from the application as it is at that
    // moment.
    SurveyWindowDefaultDataImportCommand(w.context(), imports::ProgramDefaultDataSurveyImportServices(w.context().app));
}

void importTeacherFileSurveyLevel(frmHMenue& w)
{
    // The flag tells the shared command where it was started: true from the menu of the survey
    // level, false from that of an open survey window. Teaching files are split the same way,
    // while pupil files have two separate commands.
    TeacherFileImportCommand(w.context(), true);
}

void importTeacherFileIntoSurveyWindow(frmHMenue& w)
{
    TeacherFileImportCommand(w.context(), false);
}

void importPupilFileSurveyLevel(frmHMenue& w)
{
    SurveyLevelPupilFileImportCommand(w.context());
}

void importPupilFileIntoSurveyWindow(frmHMenue& w)
{
    SurveyWindowPupilFileImportCommand(w.context());
}

void importTeachingFileSurveyLevel(frmHMenue& w)
{
    TeachingFileImportCommand(w.context(), true);
}

void importTeachingFileIntoSurveyWindow(frmHMenue& w)
{
    TeachingFileImportCommand(w.context(), false);
}

// One function per layout, because a table entry can carry no argument. Layout 0 belongs to the
// item mnuDateiBImportExternkurz and 1 to mnuDateiBImportExternlang; the number goes to the import
// command unchanged.
template <int Layout>
void importExternDat(frmHMenue& w)
{
    ExternDatImportCommand(w.context(), Layout);
}

void importAbiturFile(frmHMenue& w)
{
    AbiturFileImportCommand(w.context());
}

void internalImportTable(frmHMenue& w)
{
    InternalImportTableCommand(w.context());
}

void reorganiseDatabases(frmHMenue& w)
{
    ReorganiseDatabasesCommand(w.context());
}

// The mode is a template argument, so each item gets a function of its own that already knows its
// mode. A string literal cannot be used as such an argument; it takes a named array with static
// storage, which is why the constants below exist.
template <const char16_t* Mode>
void keyManagement(frmHMenue& w)
{
    KeyManagementCommand(w.context(), QString::fromUtf16(Mode));
}

// These words reach the key management as written, so their spelling is part of the agreement with
// it. Take care with the similar ones: "export" is used for the public key alone, "exportpaar" for
// the pair, and this first word differs from the "entschlüsseln" with which survey windows read
// default data.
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

// Each of these constants is used twice in the table, as the item's name and as the template
// argument of its handler. That way the name looked up and the name handed to OpenSurveyWindowItem
// cannot drift apart, provided both places in a row use the same constant.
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
// Not to be confused with mnuKommentar and mnuKommentarBK, which run commentWindow and do not pass
// through surveyWindow.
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
    // The two report items run one command; the flag decides whether the descriptions are
    // included.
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

// The print menus: every item sets the print request by its row of the
// print table and opens what it names.
template <const char16_t* Item>
void printItem(frmHMenue& w)
{
    RunPrintItem(w.context(), QString::fromUtf16(Item));
}

// The numbers in these constant names only keep them apart and are not passed on. RunPrintItem
// receives the text, so a name has to agree with the print table letter by letter.
constexpr char16_t kPrint0[] = u"mnuHauptAlle";
constexpr char16_t kPrint1[] = u"mnuHauptAdressen";
constexpr char16_t kPrint2[] = u"mnuHauptSCD011";
constexpr char16_t kPrint3[] = u"mnuHauptSCD012";
constexpr char16_t kPrint4[] = u"mnuHauptLID123";
constexpr char16_t kPrint5[] = u"mnuHauptUVD223";
constexpr char16_t kPrint6[] = u"mnuHauptKLD323";
constexpr char16_t kPrint7[] = u"mnuHauptAbi";
constexpr char16_t kPrint8[] = u"mnuHauptint";
// Written in small letters, unlike most of its neighbours. The lookup distinguishes case, so it
// must not be adjusted to match them: "mnuHauptzuw" would find no handler.
constexpr char16_t kPrint9[] = u"mnuhauptzuw";
constexpr char16_t kPrint10[] = u"mnuHauptFördergruppen";
constexpr char16_t kPrint11[] = u"mnuHauptWahlpflicht";
constexpr char16_t kPrint12[] = u"mnuHauptSCD011STBelege";
constexpr char16_t kPrint13[] = u"mnuHauptSCD012STBelege";
constexpr char16_t kPrint14[] = u"mnuHauptUVD223STBelege";
constexpr char16_t kPrint15[] = u"mnuHauptKLD323STBelege";
constexpr char16_t kPrint16[] = u"mnuKommentare";
constexpr char16_t kPrint17[] = u"mnuHauptAdressenLeer";
constexpr char16_t kPrint18[] = u"mnuHauptSCD011Leer";
constexpr char16_t kPrint19[] = u"mnuHauptSCD012Leer";
constexpr char16_t kPrint20[] = u"mnuHauptLID123Leer";
constexpr char16_t kPrint21[] = u"mnuHauptUVD223Leer";
constexpr char16_t kPrint22[] = u"mnuHauptKLD323Leer";
constexpr char16_t kPrint23[] = u"mnuHauptAbiLeer";
constexpr char16_t kPrint24[] = u"mnuHauptintleer";
constexpr char16_t kPrint25[] = u"mnuhauptzuwleer";
constexpr char16_t kPrint26[] = u"mnuHauptFördergruppenLeer";
constexpr char16_t kPrint27[] = u"mnuHauptWahlpflichtLeer";
constexpr char16_t kPrint28[] = u"mnufachkl";
constexpr char16_t kPrint29[] = u"mnuförderschw";
constexpr char16_t kPrint30[] = u"mnuschulgl";
constexpr char16_t kPrint31[] = u"mnustaatsang";
constexpr char16_t kPrint32[] = u"mnuförderschw2";
constexpr char16_t kPrint33[] = u"mnureligion";
constexpr char16_t kPrint34[] = u"mnuArtderAdresse";
constexpr char16_t kPrint35[] = u"mnubeschäftigung";
constexpr char16_t kPrint36[] = u"mnueinsatzstat";
constexpr char16_t kPrint37[] = u"mnuermäßigung";
constexpr char16_t kPrint38[] = u"mnufachr";
constexpr char16_t kPrint39[] = u"mnulehramt";
constexpr char16_t kPrint40[] = u"mnulehrbefähigung";
constexpr char16_t kPrint41[] = u"mnurechtsverh";
constexpr char16_t kPrint42[] = u"mnuzuvzuw";
constexpr char16_t kPrint43[] = u"mnubildungst";
constexpr char16_t kPrint44[] = u"mnuqualifikation";
constexpr char16_t kPrint45[] = u"mnuherkunftart";
constexpr char16_t kPrint46[] = u"mnuherkunftsf";
constexpr char16_t kPrint47[] = u"mnuklassenart";
constexpr char16_t kPrint48[] = u"mnuorg";
constexpr char16_t kPrint49[] = u"mnuzuljahrg";
constexpr char16_t kPrint50[] = u"mnureformpäd";
constexpr char16_t kPrint51[] = u"mnugschulempf";
constexpr char16_t kPrint52[] = u"mnuartgr";
constexpr char16_t kPrint53[] = u"mnufächertab";
constexpr char16_t kPrint54[] = u"mnubiling";
constexpr char16_t kPrint55[] = u"mnufach1";
constexpr char16_t kPrint56[] = u"mnufach2";
constexpr char16_t kPrint57[] = u"mnuabgang";
constexpr char16_t kPrint58[] = u"mnuabifach";
constexpr char16_t kPrint59[] = u"mnufehlerbeschreibung";

// "Beleg drucken": the printout of the open survey window. The survey
// windows' print buttons reach it through the main window.
void printOpenSurveyForm(frmHMenue& w)
{
    PrintOpenSurveyForm(w.context());
}

void commentWindow(frmHMenue& w)
{
    // Bound to two items, mnuKommentar and mnuKommentarBK. The handler is not told which one was
    // chosen.
    OpenCommentWindowOfSurveyForm(w.context());
}

void studentTotals(frmHMenue& w)
{
    ShowStudentTotals(w.context());
}

// The flag says whether the window is refused at Waldorf schools. The table sets it for the hours
// by subject and by teacher, and leaves it off for the class sums and the hours by class.
template <const char16_t* Form, bool RefusedAtWaldorfSchools>
void sumsWindow(frmHMenue& w)
{
    ShowSumsWindow(w.context(), QString::fromUtf16(Form), RefusedAtWaldorfSchools);
}

// These four names must match rows of the form table in FormTable.cpp, where the factories for the
// sums windows are found.
constexpr char16_t kClassSums[] = u"frmKlassenSummen";
constexpr char16_t kSubjectHours[] = u"frmStundensummeFächer";
constexpr char16_t kTeacherHours[] = u"frmStundensummeLehrer";
constexpr char16_t kClassHours[] = u"frmStundensummeKlassen";

void pupilFollowLine(frmHMenue& w)
{
    // Differs from teamFollowLine only in the letter it hands on: "F" for the item mnoFolge, "T"
    // for mnoTeam. The command tells the two kinds of line apart by nothing else.
    AddFollowLineCommand(w.context(), QStringLiteral("F"));
}

void teamFollowLine(frmHMenue& w)
{
    AddFollowLineCommand(w.context(), QStringLiteral("T"));
}

// "Bildungsgang mit G8/G9 füllen": the track of every examination row of
// the school; the examination window, when loaded, shows it at once.
template <const char16_t* Track>
void examinationTrack(frmHMenue& w)
{
    // The track from the template argument, "G8" or "G9", is passed on as it stands. There is no
    // question beforehand, so choosing the item writes at once.
    const platform::Status done = surveys::abitur::GY8GY9setzen(w.context().app, QString::fromUtf16(Track));
    // Success is silent. On failure the message gives a fixed sentence and, on a new line, the
    // description that came with the error, so the cause is not lost.
    if (!done.ok())
        w.context().app.ui.show({.text = u"Der Bildungsgang konnte nicht eingetragen werden." + w.context().app.LineBreak
                                         + done.error().description,
                                 .title = QStringLiteral("Fehler"),
                                 .icon = platform::ui::Icon::Critical});
}

constexpr char16_t kTrackG8[] = u"G8";
constexpr char16_t kTrackG9[] = u"G9";

void renameClass(frmHMenue& w)
{
    RenameClassCommand(w.context());
}

void addressKeyForAllClasses(frmHMenue& w)
{
    // The tool tells a refused answer itself; a failed write is told here.
    core::App& app = w.context().app;
    // The assignment runs first, as an argument, and its status then goes to ShowFailureOf
    // together with the text and title for a message. The write is therefore finished before
    // anything can be shown here.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Einfügen des Adressmerkmals in die Klassen"),
                        surveys::kld::AssignAddressKeyToAllClasses(app), QStringLiteral("Adressmerkmal einfügen"));
}

// The address key for the classes marked in the class window: a pending new
// row is dropped and an edit cancelled (the dialog works on stored classes),
// then the dialog, then the class list read again from its first row.
void addressKeyForMarkedClasses(frmHMenue& w, const QString& form, bool onlyWhenLoaded)
{
    // The cast gives null both when the form is not open and when the widget found is not a survey
    // window, so the two cases are treated alike from here on.
    auto* classes = dynamic_cast<surveys::common::ui::SurveyWindow*>(core::ui::FindForm(form));
    // The flag makes the difference between the two callers. The general item does nothing without
    // its class window, while the vocational one opens the dialog anyway, which then may start
    // with an empty list of classes.
    if (!classes && onlyWhenLoaded)
        return;
    if (classes) {
        if (platform::grid::qt::DataGrid* g = classes->grid(QStringLiteral("Grid1"))) {
            // Runs only while something is being edited, so a grid at rest is left as it is. The
            // cell goes first and the new row after it: with a half-typed cell in a new row, the
            // typed text is dropped, then the row itself. For an edit in a stored row both calls
            // are made too.
            if (g->editState() != platform::grid::GridModel::EditState::None) {
                g->cancelCellEdit();
                g->abandonNewRow();
            }
        }
    }
    // Blocks until the dialog is closed. Its factory reads the marked classes from the open class
    // window, so the selection must still be in place at this point, and refreshing the grid has
    // to wait until afterwards.
    w.context().windows.ShowFormModal(QStringLiteral("frmAdrvergeben"));
    // Looked up a second time because the class window may have been closed while the dialog was
    // running, and the earlier pointer would then dangle. If it is gone, there is no list left to
    // bring up to date.
    classes = dynamic_cast<surveys::common::ui::SurveyWindow*>(core::ui::FindForm(form));
    if (!classes)
        return;
    if (platform::grid::qt::DataGrid* g = classes->grid(QStringLiteral("Grid1"))) {
        // A failed read is reported but does not end the function, so the first row is made
        // current in either case. Rows count from 1 here.
        core::ShowReadFailureOf(w.context().app, g->refresh());
        g->setCurrentRow(1);
    }
}

void addressKeyForMarkedClassesGeneral(frmHMenue& w)
{
    addressKeyForMarkedClasses(w, QStringLiteral("frmKLD323"), true);
}

void addressKeyForMarkedClassesVocational(frmHMenue& w)
{
    // The class window is chosen by the school, not by the menu item: a vocational college works
    // on frmKLD323BK, any other school on frmKLD323, even though the item is the vocational one.
    // The general handler above is fixed to frmKLD323.
    const bool vocational = w.context().app.school.IsVocationalCollege;
    addressKeyForMarkedClasses(w, vocational ? QStringLiteral("frmKLD323BK") : QStringLiteral("frmKLD323"), false);
}

// "Alle Datensätze markieren": each rule whose windows are open selects its
// grids of the window that is active on the screen.
struct SelectRule {
    // One loaded form out of this list is enough for the rule to apply. The lists refer to arrays
    // that exist only during the call to selectAll, so a rule must not be stored for later use.
    std::initializer_list<const char*> open;
    // Looked up in the active window, not in the form that made the rule apply. A name the active
    // window does not have is passed over.
    std::initializer_list<const char*> grids;
    // Whether the grid gets the highlight colours before it is selected. When false, it keeps the
    // colours it has.
    bool colour;
};

// Finds the survey window the user is working in. The active MDI child comes first; if there is
// none, or it is not a survey window, the form that the main window's context names as active is
// tried. The result may be null.
surveys::common::ui::SurveyWindow* activeSurveyWindow(frmHMenue& w)
{
    if (QMdiSubWindow* sub = w.mdiArea()->activeSubWindow())
        if (auto* survey = dynamic_cast<surveys::common::ui::SurveyWindow*>(sub->widget()))
            return survey;
    return dynamic_cast<surveys::common::ui::SurveyWindow*>(
        core::ui::FindForm(w.context().windows.ActiveSurveyFormName()));
}

// All rules are tried; a match does not end the search. Take a vocational college with frmSCD011_1
// open and active: one rule selects Grid1 and Grid2, the next adds Grid3, and the rest are
// skipped. If frmLID123 is loaded in the background as well, the first rule also applies and
// selects Grid1 of the active window again, which changes nothing.
void selectAll(frmHMenue& w, std::initializer_list<SelectRule> rules)
{
    surveys::common::ui::SurveyWindow* active = activeSurveyWindow(w);
    if (!active)
        return;
    const core::OpenForms& forms = w.context().app.forms;
    for (const SelectRule& rule : rules) {
        bool open = false;
        for (const char* f : rule.open)
            open = open || forms.isLoaded(QString::fromUtf8(f));
        // An unmet rule only skips itself. The window may be covered by a later one.
        if (!open)
            continue;
        for (const char* name : rule.grids) {
            platform::grid::qt::DataGrid* g = active->grid(QString::fromUtf8(name));
            if (!g)
                continue;
            // The colours are set before the selection so that the selected rows appear in them at
            // once. They remain on the grid afterwards, as nothing here takes them back.
            if (rule.colour)
                g->setHighlightColours(platform::ui::colorFromWindows(12640511), platform::ui::colorFromWindows(0));
            g->view()->selectAll();
        }
    }
}

// Grid3 of frmSCD011_1 is named only at vocational colleges. Elsewhere that rule has an empty grid
// list and does nothing, even with the form open. This set also covers frmKLD323_Eingang,
// frmSCD011_6 and frmWahlpflicht, which the vocational set leaves out.
void selectAllGeneral(frmHMenue& w)
{
    const bool vocational = w.context().app.school.IsVocationalCollege;
    selectAll(w, {
                     {{"frmLID123", "frmUVD223", "frmUVD223BK", "frmUVD223WB", "frmUVD223FW", "frmKLD323",
                       "frmKLD323BK", "frmSCD012A", "frmSCD012BK", "frmSCD012WB", "frmKLD323_Eingang"},
                      {"Grid1"},
                      true},
                     {{"frmKLD323_Sond", "frmKLD323BK_Sond", "frmKLD323_Alter", "frmKLD323BK_Alter"}, {"Grid2"}, true},
                     {{"frmSCD011_1"}, {"Grid1", "Grid2"}, true},
                     {{"frmSCD011_1"}, vocational ? std::initializer_list<const char*>{"Grid3"}
                                                  : std::initializer_list<const char*>{},
                      true},
                     {{"frmSCD011_6"}, {"grdJahrgang"}, true},
                     {{"frmABIERGA", "frmABIERBK", "frmMigration", "frmDependancen", "frmWahlpflicht"}, {"Grid1"}, true},
                 });
}

// A list of its own and not a variation of the general one, so a new survey window may have to be
// entered in both. Here the Grid2 rule includes frmKLD323BK_AUSB and leaves the colours alone:
// with frmKLD323BK_Alter active, its Grid2 is selected in the colours it already has, where the
// general item would set the highlight colours first. The school type is asked again for Grid3,
// since the menu item does not settle it.
void selectAllVocational(frmHMenue& w)
{
    const bool vocational = w.context().app.school.IsVocationalCollege;
    selectAll(w, {
                     {{"frmLID123", "frmUVD223", "frmUVD223BK", "frmUVD223WB", "frmUVD223FW", "frmKLD323",
                       "frmKLD323BK", "frmSCD012A", "frmSCD012BK", "frmSCD012WB"},
                      {"Grid1"},
                      true},
                     {{"frmKLD323_Sond", "frmKLD323BK_Sond", "frmKLD323_Alter", "frmKLD323BK_Alter",
                       "frmKLD323BK_AUSB"},
                      {"Grid2"},
                      false},
                     {{"frmSCD011_1"}, {"Grid1", "Grid2"}, true},
                     {{"frmSCD011_1"}, vocational ? std::initializer_list<const char*>{"Grid3"}
                                                  : std::initializer_list<const char*>{},
                      true},
                     {{"frmSCD011_7"}, {"grdJahrgang"}, true},
                     {{"frmABIERGA", "frmABIERBK", "frmMigration", "frmDependancen"}, {"Grid1"}, true},
                 });
}

// Datei > Import > "Vorgabedaten" of the survey level: the dialog runs
// the import.
void importDefaultData(frmHMenue& w)
{
    // The similar item of an open survey window, mnuDateiBImportVorgabe, does not come here but
    // runs importDefaultDataIntoSurveyWindow without this dialog being opened first.
    w.context().windows.ShowFormModal(QStringLiteral("frmVorgabedaten"));
}

// The names are compared exactly, so unusual spellings such as "nmuDatensätze2" or
// "mnuExtrasSchlüsseEinlesen" must stay as the menu has them. The order of the rows matters only
// for a name entered twice, where the first row would win. Two names may share a handler, as the
// two items for the address key of all classes do.
constexpr MenuCommand kCommands[] = {
    {u"mnuDateiGDImportVorgabe", importDefaultData},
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
    {u"mnuDBSichernNeu", backupDatabaseByHand},
    {u"mnuDBEinlesenNeu", restoreBackup},
    {u"mnuDateiGDExportBeratung", supportPackage},
    {u"mnuDateiGDExportAbteilung", exportDepartmentData},
    {u"mnuDateiGDExportPRQ", exportDelivery},
    {u"mnuDateiGDExportSchulträger", exportSchoolAuthorityData},
    {u"mnuDateiGDDatenlöschen", deleteData},
    {u"mnuDateiBSchließen", closeSurveyWindow},
    {u"mnuInitialisierung", initialisation},
    {u"mnuLieferdatei", deliveryFileWindow},
    {u"mnuDateiGDImportAbteilung", importDepartmentData},
    {u"mnuDateiBImportAbteilung", importDepartmentDataIntoSurveyWindow},
    {u"mnuDateiBImportVorgabe", importDefaultDataIntoSurveyWindow},
    {u"mnuDateiGDImportLehrertxt", importTeacherFileSurveyLevel},
    {u"mnuDateiGDImportSchülerSIM", importPupilFileSurveyLevel},
    {u"mnuDateiGDImportUVDtxt", importTeachingFileSurveyLevel},
    {u"mnuDateiBImportLehrer", importTeacherFileIntoSurveyWindow},
    {u"mnuDateiBImportSim", importPupilFileIntoSurveyWindow},
    {u"mnuDateiBImportUVD", importTeachingFileIntoSurveyWindow},
    {u"mnuDateiBImportExternkurz", importExternDat<0>},
    {u"mnuDateiBImportExternlang", importExternDat<1>},
    {u"mnuDateiBImportAbi", importAbiturFile},
    {u"mnuDateiBImportIntern", internalImportTable},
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
    {u"mnuHauptBelegDrucken", printOpenSurveyForm},
    {u"mnuKommentar", commentWindow},
    {u"mnuKommentarBK", commentWindow},
    {u"mnuSchüler", studentTotals},
    {u"mnoKlassen", sumsWindow<kClassSums, false>},
    {u"mnoFächerStd", sumsWindow<kSubjectHours, true>},
    {u"mnoLehrerStd", sumsWindow<kTeacherHours, true>},
    {u"mnoKlassenStd", sumsWindow<kClassHours, false>},
    {u"mnoFolge", pupilFollowLine},
    {u"mnoTeam", teamFollowLine},
    {u"mnuSTNReinfügen", addressKeyForAllClasses},
    {u"mnuSTNReinfügenBK", addressKeyForAllClasses},
    {u"mnuSTNReinfügen2", addressKeyForMarkedClassesGeneral},
    {u"mnuSTNReinfügenBK2", addressKeyForMarkedClassesVocational},
    {u"mnuDatensätze", selectAllGeneral},
    {u"mnuGY8füllen", examinationTrack<kTrackG8>},
    {u"mnuGY9füllen", examinationTrack<kTrackG9>},
    {u"mnuJGKlasse", renameClass},
    {u"nmuDatensätze2", selectAllVocational},
    {kPrint0, printItem<kPrint0>},
    {kPrint1, printItem<kPrint1>},
    {kPrint2, printItem<kPrint2>},
    {kPrint3, printItem<kPrint3>},
    {kPrint4, printItem<kPrint4>},
    {kPrint5, printItem<kPrint5>},
    {kPrint6, printItem<kPrint6>},
    {kPrint7, printItem<kPrint7>},
    {kPrint8, printItem<kPrint8>},
    {kPrint9, printItem<kPrint9>},
    {kPrint10, printItem<kPrint10>},
    {kPrint11, printItem<kPrint11>},
    {kPrint12, printItem<kPrint12>},
    {kPrint13, printItem<kPrint13>},
    {kPrint14, printItem<kPrint14>},
    {kPrint15, printItem<kPrint15>},
    {kPrint16, printItem<kPrint16>},
    {kPrint17, printItem<kPrint17>},
    {kPrint18, printItem<kPrint18>},
    {kPrint19, printItem<kPrint19>},
    {kPrint20, printItem<kPrint20>},
    {kPrint21, printItem<kPrint21>},
    {kPrint22, printItem<kPrint22>},
    {kPrint23, printItem<kPrint23>},
    {kPrint24, printItem<kPrint24>},
    {kPrint25, printItem<kPrint25>},
    {kPrint26, printItem<kPrint26>},
    {kPrint27, printItem<kPrint27>},
    {kPrint28, printItem<kPrint28>},
    {kPrint29, printItem<kPrint29>},
    {kPrint30, printItem<kPrint30>},
    {kPrint31, printItem<kPrint31>},
    {kPrint32, printItem<kPrint32>},
    {kPrint33, printItem<kPrint33>},
    {kPrint34, printItem<kPrint34>},
    {kPrint35, printItem<kPrint35>},
    {kPrint36, printItem<kPrint36>},
    {kPrint37, printItem<kPrint37>},
    {kPrint38, printItem<kPrint38>},
    {kPrint39, printItem<kPrint39>},
    {kPrint40, printItem<kPrint40>},
    {kPrint41, printItem<kPrint41>},
    {kPrint42, printItem<kPrint42>},
    {kPrint43, printItem<kPrint43>},
    {kPrint44, printItem<kPrint44>},
    {kPrint45, printItem<kPrint45>},
    {kPrint46, printItem<kPrint46>},
    {kPrint47, printItem<kPrint47>},
    {kPrint48, printItem<kPrint48>},
    {kPrint49, printItem<kPrint49>},
    {kPrint50, printItem<kPrint50>},
    {kPrint51, printItem<kPrint51>},
    {kPrint52, printItem<kPrint52>},
    {kPrint53, printItem<kPrint53>},
    {kPrint54, printItem<kPrint54>},
    {kPrint55, printItem<kPrint55>},
    {kPrint56, printItem<kPrint56>},
    {kPrint57, printItem<kPrint57>},
    {kPrint58, printItem<kPrint58>},
    {kPrint59, printItem<kPrint59>},
};

}  // namespace

// Refers to the static table itself, so the view stays valid for the whole run and nothing is
// copied.
std::span<const MenuCommand> MenuCommands()
{
    return kCommands;
}

// Goes through the table from the top and returns the handler of the first row with this name. An
// unknown or empty name gives null, so the result has to be tested before it is called.
MenuHandler FindMenuCommand(const QString& item)
{
    for (const MenuCommand& c : kCommands) {
        // The table holds UTF-16 text, which keeps umlauts intact whatever the source encoding of
        // narrow strings. The comparison is case-sensitive: "mnuhauptzuw" is found, "mnuHauptZuw"
        // is not.
        if (item == QString::fromUtf16(c.item))
            return c.handler;
    }
    return nullptr;
}

}  // namespace shell::ui
