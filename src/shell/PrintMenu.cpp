/*
 * Turns the name of a print menu item into a filled print request and an open window. A table
 * holds one row per item; RunPrintItem looks the row up, runs its check, copies its settings into
 * app.print and then opens the window the row names. PrintOpenSurveyForm takes the same path, but
 * picks the item from the windows that are loaded. The request in app.print is shared and outlives
 * a call, so whatever a row leaves unset keeps the value it had before.
 */
#include "shell/PrintMenu.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/ui/MessageService.h"

#include <initializer_list>
#include <optional>

namespace shell {

namespace {

// What has to hold before an item may print; passes() evaluates it. AllForms has a second effect:
// RunPrintItem opens that item's window modally although it is the preview.
enum class Check { None, AllForms, Addresses, Examination, Comments, SchoolEntryAge };

// One print item: what it sets of the print request and what it opens.
struct PrintItem {
    // Matched exactly, including case: "mnuhauptzuw" and "mnuHauptint" have to stay spelled as
    // they are.
    const char16_t* item;
    const char16_t* suffix;  // null: not set
    // Decides which half of the row counts. With 0, setRequest takes listCode and ignores the
    // other settings; with any other value listCode is ignored.
    int formCode;            // 0: the list code below
    bool blank;
    bool schoolAuthority;
    // The preview opens modeless, except for AllForms; any other window opens modally.
    const char16_t* opens;
    // From here on the members have defaults, so a row can stop at the last one it needs. The rows
    // are filled by position: "-1, -1, -1, 0" at the end of mnuHauptUVD223STBelege skips
    // blankLines, blankCopies and teacherExtent and sets teachingSort to 0. A new member belongs
    // at the end, or the values of existing rows shift.
    Check check = Check::None;
    int listCode = 0;
    const char16_t* surveyCode = nullptr;
    int blankLines = -1;  // -1: not set; -2: 35 at adult-education colleges, else 50
    // As in the members below, -1 means "leave the request alone", because 0 is a real value that
    // some rows set.
    int blankCopies = -1;
    int teacherExtent = -1;
    int teachingSort = -1;
    int classExtent = -1;
    int classSort = -1;
};

// Also compared with in RunPrintItem to tell the modeless preview from the dialogs.
constexpr const char16_t* kPreview = u"frmDrucken";
constexpr const char16_t* kSort = u"Sortierauswahl";

// clang-format off
const PrintItem kPrintItems[] = {
    {u"mnuHauptAlle", nullptr, 999, false, false, kPreview, Check::AllForms, 0, u"V10"},
    {u"mnuHauptAdressen", u"Adressen", 415, false, false, kPreview, Check::Addresses},
    {u"mnuHauptSCD011", u"SCD011", 401, false, false, kPreview},
    {u"mnuHauptSCD012", u"SCD012", 402, false, false, kPreview},
    {u"mnuHauptLID123", u"LID123", 403, false, false, u"LID123Auswahl", Check::None, 0, nullptr, -1, -1, 1},
    {u"mnuHauptUVD223", u"UVD223", 404, false, false, u"UVD223Auswahl"},
    {u"mnuHauptKLD323", u"KLD323", 405, false, false, u"KLD323Auswahl", Check::None, 0, u"V10"},
    {u"mnuHauptAbi", u"AbiPruefungErgeb", 406, false, false, kPreview, Check::Examination},
    {u"mnuHauptint", u"Internatsplätze", 410, false, true, kPreview},
    {u"mnuhauptzuw", u"Zuwanderungsgeschichte", 412, false, false, kPreview},
    {u"mnuHauptFördergruppen", u"Deutschfördergruppen", 417, false, false, kPreview},
    {u"mnuHauptWahlpflicht", u"Wahlpflichtunterricht", 418, false, false, kPreview},
    {u"mnuHauptSCD011STBelege", u"SCD011_ST", 401, false, true, kPreview},
    {u"mnuHauptSCD012STBelege", u"SCD012_ST", 402, false, true, kPreview},
    {u"mnuHauptUVD223STBelege", u"UVD223_ST", 404, false, true, kPreview, Check::None, 0, nullptr, -1, -1, -1, 0},
    {u"mnuHauptKLD323STBelege", u"KLD323_ST", 405, false, true, kPreview, Check::None, 0, u"V10", -1, -1, -1, -1, 0, 0},
    {u"mnuKommentare", u"Kommentare", 416, false, false, kPreview, Check::Comments},
    {u"mnuHauptAdressenLeer", u"Adressen", 415, true, false, kPreview},
    {u"mnuHauptSCD011Leer", u"SCD011Leer", 401, true, false, kPreview},
    {u"mnuHauptSCD012Leer", u"SCD012Leer", 402, true, false, kPreview, Check::None, 0, nullptr, -2, 1},
    {u"mnuHauptLID123Leer", u"LID123Leer", 403, true, false, u"LID123Auswahl"},
    {u"mnuHauptUVD223Leer", u"UVD223Leer", 404, true, false, kPreview, Check::None, 0, nullptr, 50, 1},
    {u"mnuHauptKLD323Leer", u"KLD323Leer", 405, true, false, u"KLD323Auswahl", Check::None, 0, u"V10"},
    {u"mnuHauptAbiLeer", u"AbiPruefungErgebLeer", 406, true, false, kPreview, Check::None, 0, nullptr, 50, 1},
    {u"mnuHauptintleer", u"InternatsplätzeLeer", 410, true, true, kPreview},
    {u"mnuhauptzuwleer", u"ZuwanderungsgeschichteLeer", 412, true, false, kPreview},
    {u"mnuHauptFördergruppenLeer", u"Deutschfördergruppen", 417, true, false, kPreview},
    {u"mnuHauptWahlpflichtLeer", u"WahlpflichtLeer", 418, true, false, kPreview},
    {kTravellingChildrenPrint, u"KinderberuflichReisender", 413, false, true, kPreview},
    {kSchoolEntryAgePrint, u"Einschulungsalter", 414, false, false, kPreview, Check::SchoolEntryAge},
    // The code tables: the list code, then the sort dialog or the preview at once.
    {u"mnufachkl", nullptr, 0, false, false, kSort, Check::None, 11},
    {u"mnuförderschw", nullptr, 0, false, false, kSort, Check::None, 12},
    {u"mnuschulgl", nullptr, 0, false, false, kSort, Check::None, 13},
    {u"mnustaatsang", nullptr, 0, false, false, kSort, Check::None, 14},
    {u"mnuförderschw2", nullptr, 0, false, false, kSort, Check::None, 15},
    {u"mnureligion", nullptr, 0, false, false, kSort, Check::None, 64},
    {u"mnuArtderAdresse", nullptr, 0, false, false, kSort, Check::None, 65},
    {u"mnubeschäftigung", nullptr, 0, false, false, kSort, Check::None, 21},
    {u"mnueinsatzstat", nullptr, 0, false, false, kSort, Check::None, 22},
    {u"mnuermäßigung", nullptr, 0, false, false, kSort, Check::None, 23},
    {u"mnufachr", nullptr, 0, false, false, kSort, Check::None, 24},
    {u"mnulehramt", nullptr, 0, false, false, kSort, Check::None, 25},
    {u"mnulehrbefähigung", nullptr, 0, false, false, kSort, Check::None, 26},
    {u"mnurechtsverh", nullptr, 0, false, false, kPreview, Check::None, 27},
    {u"mnuzuvzuw", nullptr, 0, false, false, kPreview, Check::None, 28},
    {u"mnubildungst", nullptr, 0, false, false, kSort, Check::None, 29},
    {u"mnuqualifikation", nullptr, 0, false, false, kSort, Check::None, 67},
    {u"mnuherkunftart", nullptr, 0, false, false, kSort, Check::None, 31},
    {u"mnuherkunftsf", nullptr, 0, false, false, kSort, Check::None, 32},
    {u"mnuklassenart", nullptr, 0, false, false, kSort, Check::None, 33},
    {u"mnuorg", nullptr, 0, false, false, kPreview, Check::None, 34},
    {u"mnuzuljahrg", nullptr, 0, false, false, kSort, Check::None, 35},
    {u"mnureformpäd", nullptr, 0, false, false, kSort, Check::None, 37},
    {u"mnugschulempf", nullptr, 0, false, false, kSort, Check::None, 38},
    {u"mnuartgr", nullptr, 0, false, false, kPreview, Check::None, 41},
    {u"mnufächertab", nullptr, 0, false, false, kSort, Check::None, 42},
    {u"mnubiling", nullptr, 0, false, false, kSort, Check::None, 43},
    {u"mnufach1", nullptr, 0, false, false, kSort, Check::None, 68},
    {u"mnufach2", nullptr, 0, false, false, kSort, Check::None, 69},
    {u"mnuabgang", nullptr, 0, false, false, kSort, Check::None, 51},
    {u"mnuabifach", nullptr, 0, false, false, kSort, Check::None, 61},
    {u"mnufehlerbeschreibung", nullptr, 0, false, false, kPreview, Check::None, 91},
};
// clang-format on

const PrintItem* findPrintItem(const QString& name)
{
    // The first match wins, so a second row with the same name would never be reached. The pointer
    // refers to the constant table and stays valid for the whole run.
    for (const PrintItem& i : kPrintItems)
        if (name == QString::fromUtf16(i.item))
            return &i;
    // Null tells RunPrintItem that the name is no print item at all, which is different from an
    // item that is refused.
    return nullptr;
}

// Counts the current school's rows in a table of the survey file, narrowed by extra if given.
int schoolCountWhere(core::App& app, const QString& table, const QString& extra = {})
{
    core::BoundCriteria criteria = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    // The condition is appended as plain text after "And", which binds tighter than "Or". A
    // condition containing "Or" therefore needs its own parentheses, as the callers write them;
    // otherwise its later alternatives would match rows of other schools.
    if (!extra.isEmpty())
        criteria.criteria += u" And " + extra;
    return core::DCount(app, QStringLiteral("*"), table, criteria.criteria, criteria.values, app.paths.SurveyDbPath);
}

void inform(core::App& app, const QString& text)
{
    app.ui.show({.text = text});
}

// The item's preconditions and questions; false when it is refused.
bool passes(core::App& app, Check check)
{
    switch (check) {
    case Check::None:
        return true;
    case Check::AllForms: {
        const QString& br = app.LineBreak;
        const QString text = u"Hinweis: Es werden sämtliche Belege gedruckt!" + br +
                             u"Bitte sorgen Sie dafür, daß Ihr Drucker genügend Papier hat!" + br + br +
                             u"Möchten Sie jetzt drucken?";
        // Any answer other than Yes refuses the item, and the request stays untouched.
        return app.ui.show({.text = text,
                            .title = QStringLiteral("KVQPC-Druck"),
                            .icon = platform::ui::Icon::Warning,
                            .buttons = platform::ui::Buttons::YesNo}) == platform::ui::Answer::Yes;
    }
    case Check::Addresses:
        if (schoolCountWhere(app, QStringLiteral("Satz02")) > 0)
            return true;
        inform(app, QStringLiteral("Keine Daten im Adressenbeleg vorhanden!"));
        return false;
    case Check::Examination:
        if (schoolCountWhere(app, QStringLiteral("Satz93")) > 0)
            return true;
        inform(app, QStringLiteral("Keine Daten über Abiturfachkombinationen vorhanden!"));
        return false;
    case Check::Comments:
        // One of the two sources is enough: a row in Satz03, or a Satz05 row with at least one of
        // the three contact fields filled. The second count runs only when the first finds
        // nothing. A Null field does not satisfy <> '', so it counts as empty.
        if (schoolCountWhere(app, QStringLiteral("Satz03")) > 0 ||
            schoolCountWhere(app, QStringLiteral("Satz05"),
                        QStringLiteral("(N05ANAME <> '' Or N05ATNR <> '' Or N05AEMAIL <> '')")) > 0)
            return true;
        inform(app, QStringLiteral("Keine Kommentare und keine Kontaktperson eingetragen!"));
        return false;
    case Check::SchoolEntryAge:
        // Missing school starters are only pointed out; the printout goes on.
        if (schoolCountWhere(app, QStringLiteral("Satz82"),
                        QStringLiteral("(K82KART = '51' Or K82kart = '52' Or K82kart = '53')")) <= 0)
            app.ui.show({.text = QStringLiteral("In der KLD sind derzeit Einschulungen nicht gemeldet.Bitte ggf. "
                                                "nachtragen."),
                         .title = QStringLiteral("Hinweis"),
                         .icon = platform::ui::Icon::Warning});
        // This count alone decides. With no 51, 52 or 53 rows in Satz82 but three rows here, the
        // user sees the warning and the printout still goes ahead; with both empty, two messages
        // appear and the item is refused.
        if (schoolCountWhere(app, QStringLiteral("Satz91A")) > 0)
            return true;
        inform(app, QStringLiteral("Keine Daten über Einschulungsalter vorhanden!"));
        return false;
    }
    // Each case above returns, so only a value outside the enumerators would get here.
    return true;
}

// Copies a row into the shared request. Called only after the check has passed, and before the
// window opens.
void setRequest(core::App& app, const PrintItem& i)
{
    core::PrintRequest& p = app.print;
    // A code table changes the list code and nothing else; the form settings of an earlier item
    // stay in the request.
    if (i.formCode == 0) {
        p.PrintListCode = i.listCode;
        return;
    }
    if (i.suffix)
        p.PrintFileSuffix = QString::fromUtf16(i.suffix);
    // These three are written for every form row, so a blank printout does not carry over into the
    // next filled one.
    p.PrintFormCode = i.formCode;
    p.PrintBlankForm = i.blank;
    p.PrintForSchoolAuthority = i.schoolAuthority;
    if (i.surveyCode)
        p.PrintSurveyCode = QString::fromUtf16(i.surveyCode);
    // The number depends on the school loaded at the moment, so the table can only hold the marker
    // -2. mnuHauptSCD012Leer uses it and gets 35 or 50 lines; mnuHauptUVD223Leer states its 50
    // directly.
    if (i.blankLines == -2)
        p.BlankFormLines = app.school.IsAdultEducationCollege ? 35 : 50;
    else if (i.blankLines >= 0)
        p.BlankFormLines = i.blankLines;
    if (i.blankCopies >= 0)
        p.BlankFormCopies = i.blankCopies;
    if (i.teacherExtent >= 0)
        p.TeacherPrintExtent = i.teacherExtent;
    if (i.teachingSort >= 0)
        p.TeachingPrintSortOrder = i.teachingSort;
    if (i.classExtent >= 0)
        p.ClassPrintExtent = i.classExtent;
    if (i.classSort >= 0)
        p.ClassPrintSortOrder = i.classSort;
}

// True as soon as one of the windows is loaded. The names are read as UTF-8 because some contain
// umlauts, such as "frmFördergruppen".
bool anyWindowLoaded(core::App& app, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (app.forms.isLoaded(QString::fromUtf8(n)))
            return true;
    return false;
}

}  // namespace

// Returns whether the name belongs to a print item, not whether anything was printed: a refused
// item also gives true, and only an unknown name gives false.
bool RunPrintItem(ShellContext& ctx, const QString& name)
{
    const PrintItem* i = findPrintItem(name);
    if (!i)
        return false;
    core::App& app = ctx.app;
    app.ui.setBusyCursor(true);
    const bool go = passes(app, i->check);
    // Filled only after the check, so a refused item leaves the previous request as it was.
    if (go)
        setRequest(app, *i);
    app.ui.setBusyCursor(false);
    if (!go)
        return true;
    const QString window = QString::fromUtf16(i->opens);
    // Has to be tested before the preview: mnuHauptAlle also opens kPreview and would otherwise be
    // shown modeless.
    if (i->check == Check::AllForms)
        ctx.windows.ShowFormModal(window);
    else if (window == QString::fromUtf16(kPreview))
        ctx.windows.ShowForm(window);
    else
        ctx.windows.ShowFormModal(window);
    return true;
}

// Prints the form whose window is loaded. The tests run in order and the first hit wins: with
// frmLID123 and frmKLD323 both loaded, mnuHauptLID123 is chosen. Only the filled forms can be
// chosen, not the blank or "STBelege" items.
QString PrintOpenSurveyForm(ShellContext& ctx)
{
    core::App& app = ctx.app;
    QString item;
    if (anyWindowLoaded(app, {"frmLID123"}))
        item = QStringLiteral("mnuHauptLID123");
    else if (anyWindowLoaded(app, {"frmUVD223", "frmUVD223BK", "frmUVD223WB", "frmUVD223FW"}))
        item = QStringLiteral("mnuHauptUVD223");
    else if (anyWindowLoaded(app, {"frmSCD012A", "frmSCD012BK", "frmSCD012WB"}))
        item = QStringLiteral("mnuHauptSCD012");
    else if (anyWindowLoaded(app, {"frmSCD011_1", "frmSCD011_2", "frmSCD011_3", "frmSCD011_5", "frmSCD011_6", "frmSCD011_7"}))
        item = QStringLiteral("mnuHauptSCD011");
    else if (anyWindowLoaded(app, {"frmKLD323", "frmKLD323BK", "frmKLD323_Alter", "frmKLD323BK_Alter", "frmKLD323_Sond",
                             "frmKLD323BK_Sond", "frmKLD323BK_AUSB"}))
        item = QStringLiteral("mnuHauptKLD323");
    else if (anyWindowLoaded(app, {"frmABIERGA", "frmABIERBK"}))
        item = QStringLiteral("mnuHauptAbi");
    else if (anyWindowLoaded(app, {"frmInternat"}))
        item = QStringLiteral("mnuHauptint");
    else if (anyWindowLoaded(app, {"frmMigration"}))
        item = QStringLiteral("mnuhauptzuw");
    else if (anyWindowLoaded(app, {"frmFakir"}))
        item = QString::fromUtf16(kTravellingChildrenPrint);
    else if (anyWindowLoaded(app, {"frmKLD323_Eingang"}))
        item = QString::fromUtf16(kSchoolEntryAgePrint);
    else if (anyWindowLoaded(app, {"frmDependancen"}))
        item = QStringLiteral("mnuHauptAdressen");
    // The comments printout belongs to the comment window: it is the one
    // survey-form printout whose window is not a survey window, so it is
    // chosen while that window is loaded.
    else if (ctx.windows.IsFormLoaded(QStringLiteral("frmKommentar")))
        item = QStringLiteral("mnuKommentare");
    else if (anyWindowLoaded(app, {"frmFördergruppen", "frmFördgrBK", "frmFördgrFW"}))
        item = QStringLiteral("mnuHauptFördergruppen");
    else if (anyWindowLoaded(app, {"frmWahlpflicht"}))
        item = QStringLiteral("mnuHauptWahlpflicht");
    if (!item.isEmpty())
        RunPrintItem(ctx, item);
    // The name of the chosen item, even when its check refused the printout; empty when none of
    // the windows is loaded.
    return item;
}

}  // namespace shell
