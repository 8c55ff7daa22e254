/*
 * Moves the main window between its start, school-data and survey levels, with the checks first
 * and the visible changes after. Entering the survey is refused while the evaluation program runs,
 * then asks about blank school data, and only then reconciles the attached school forms and
 * switches the menus. State travels through ctx.app: look-ups here use the database path set just
 * before them, and the pending master-data flag lets whichever entry command comes first do the
 * load.
 */
#include "shell/StartLevel.h"

#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/EvaluationProgram.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"
#include "school/SchoolMasterData.h"
#include "shell/MainWindowRules.h"
#include "shell/MenuLevels.h"
#include "shell/MenuModel.h"

#include <span>

namespace shell {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

// School forms are two characters, so one-letter codes carry a trailing blank; the comparison in
// isAsked is exact, and "G" without the blank would match nothing.
constexpr const char16_t* kBilingualForms[] = {u"G ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SR", u"SG"};
constexpr const char16_t* kOpenAllDayCareForms[] = {u"G ", u"S ", u"FW", u"V ", u"PS"};

// One question of the school data and the school forms that are asked it
// (empty: every school form).
struct SchoolDataQuestion {
    const char16_t* column;
    const char16_t* text;
    std::span<const char16_t* const> forms;
};

// The order here is the order in the box. Numbers go to the blank answers only, so with just
// B01Betreuung blank it is listed as 1).
const SchoolDataQuestion kQuestions[] = {
    {u"B01INTKON", u"pflegt Ihre Schule internationale Kontakte", {}},
    {u"B01Bilingual", u"bilingualer Unterricht an Ihrer Schule", kBilingualForms},
    {u"B01Betreuung", u"Betreuung im offenen Ganztag", kOpenAllDayCareForms},
    {u"B01konkop", u"Konfessionelle Kooperation im Religionsunterricht", {}},
};

bool isAsked(const SchoolDataQuestion& question, const QString& schoolForm)
{
    if (question.forms.empty())
        return true;
    for (const char16_t* form : question.forms) {
        if (schoolForm == QStringView(form))
            return true;
    }
    return false;
}

// The master data the start-up could not read yet: read once, by whichever
// command enters the survey first.
void loadMasterDataWhenPending(ShellContext& ctx)
{
    core::App& app = ctx.app;
    if (!app.startup.MasterDataLoadPending)
        return;
    // A loader set in the services takes precedence over the built-in one. The result of either is
    // dropped and the flag cleared, so later commands do not load again.
    if (ctx.services.LoadSchoolMasterData)
        (void)ctx.services.LoadSchoolMasterData();
    else
        (void)school::LoadSchoolMasterData(app);
    app.startup.MasterDataLoadPending = false;
}

// Waldorf schools keep their previous year's pupils with their addresses.
void setWaldorfAddressItems(ShellContext& ctx)
{
    if (!ctx.app.school.IsWaldorfSchool)
        return;
    ctx.menu.Hide(QStringLiteral("mnuHauptAdressenLeer"));
    ctx.menu.SetCaption(QStringLiteral("mnuBelegAdressen"), QStringLiteral("Adressen und Vorjahresschüler"));
}

// The code table of the origin school forms, for the schools that take
// pupils from other schools: Waldorf and special-needs schools and the
// general schools above the primary level.
void setOriginCodeTableItem(ShellContext& ctx)
{
    const core::SchoolContext& school = ctx.app.school;
    // With IsGeneralSchool set, "GY" shows the item while "G " and "V " hide it, unless the
    // Waldorf or special-needs flag is set, which is enough by itself.
    const bool origins = school.IsWaldorfSchool || school.IsSpecialNeedsSchool ||
                         (school.IsGeneralSchool && school.SchoolForm != u"G " && school.SchoolForm != u"V ");
    ctx.menu.SetVisible(QStringLiteral("mnuherkunftsf"), origins);
}

// A Waldorf school with a support focus of its own in the school directory
// counts as a special-needs school kind ("S" at the end of its kind code).
void markWaldorfSupportFocus(ShellContext& ctx)
{
    core::App& app = ctx.app;
    core::SchoolContext& school = app.school;
    if (!school.IsWaldorfSchool)
        return;
    const core::BoundCriteria further = core::CurrentSchoolCriteria(app, QStringLiteral("SNR"));
    // The DCount below passes no database path and so relies on this one; a path left by an
    // earlier look-up would send it to the wrong file.
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const int focuses = core::DCount(app, QStringLiteral("*"), QStringLiteral("WeitereSF"),
                                     further.criteria + u" And Not IsNull(FSP) And Not Trim(FSP) = ''", further.values);
    // The endsWith test keeps a second entry into the survey from adding another S. Trimming puts
    // the letter right after the code: "X " becomes "XS". A failed count of -1 adds nothing.
    if (focuses > 0 && !school.SchoolKindCode.endsWith(u'S'))
        school.SchoolKindCode = school.SchoolKindCode.trimmed() + u'S';
}

void showClosingNotice(ShellContext& ctx)
{
    core::App& app = ctx.app;
    if (!app.school.SchoolIsClosing)
        return;
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("Schulnr"));
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const QString date =
        core::DLookup(app, QStringLiteral("SchBetrSchlDatum"), QStringLiteral("DBS"), school.criteria, school.values)
            .toString();
    app.ui.show({ClosingSchoolNoticeText(date, app.SchoolYearText, app.LineBreak), QStringLiteral("Bitte beachten"),
                 Icon::Warning, Buttons::Ok, 0, {}});
}

void reconcileAttachedSchoolForms(ShellContext& ctx)
{
    if (ctx.services.AbgleichSatz04WeitereSF)
        ctx.services.AbgleichSatz04WeitereSF();
}

bool databasesOpen(const core::App& app)
{
    // A connection that was never created counts as closed, and a single closed one makes the
    // whole answer false.
    for (const auto* db : {&app.db.SurveyDb, &app.db.AdminDb, &app.db.KeyTablesDb, &app.db.SchoolDirectoryDb}) {
        if (!*db || !(*db)->isOpen())
            return false;
    }
    return true;
}

}  // namespace

bool CheckMissingSchoolDataAnswers(ShellContext& ctx)
{
    core::App& app = ctx.app;
    const core::SchoolContext& school = app.school;
    if (school.SchoolIsClosing)
        return true;

    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    const core::BoundCriteria row = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    QStringList missing;
    for (const SchoolDataQuestion& question : kQuestions) {
        if (!isAsked(question, school.SchoolForm))
            continue;
        const QString answer =
            core::DLookup(app, QString::fromUtf16(question.column), QStringLiteral("Satz01"), row.criteria, row.values)
                .toString();
        // Blanks alone count as no answer, and so does an empty result of the look-up.
        if (answer.trimmed().isEmpty())
            missing.append(QString::fromUtf16(question.text));
    }
    if (missing.isEmpty())
        return true;

    const QString crlf = platform::text::CrLf;
    QString list;
    for (int i = 0; i < missing.size(); ++i)
        list += crlf + QString::number(i + 1) + u") " + missing.at(i);
    const QString text = u"Achtung," + crlf + u"zu folgenden Sachverhalten haben Sie keine Angaben gemacht!" + crlf
                         + list + crlf + crlf + u"Möchten Sie trotzdem fortfahren?";
    // Has to precede show, as it sets the captions for the box that follows: Yes then reads
    // "Fortfahren" and No "Schuldaten".
    app.ui.armButtonCaptions();  // "Fortfahren" and "Schuldaten"
    const platform::ui::Answer answer =
        app.ui.show({text, QStringLiteral("Fehlende Angaben im Schuldatenbildschirm"), Icon::None, Buttons::YesNo, 0, {}});
    return answer == platform::ui::Answer::Yes;
}

QString ClosingSchoolNoticeText(const QString& closingDate, const QString& schoolYearText, const QString& lineBreak)
{
    // The year is the closing date's own: a school closed in the next
    // calendar year must not be told the survey's year.
    const QString ownYear = closingDate.left(4);
    bool numeric = false;
    (void)ownYear.toInt(&numeric);
    // "20240731" keeps 2024 and gives 31.07.2024. With four blanks in place of the year the number
    // test fails, and "2023/24" as schoolYearText supplies 2023, giving 31.07.2023.
    const QString year = ownYear.size() == 4 && numeric ? ownYear : schoolYearText.left(4);
    const QString shown = closingDate.mid(6, 2) + u'.' + closingDate.mid(4, 2) + u'.' + year;
    return u"Ihre BR hat für Ihre Schule gemeldet, daß Sie bis zum " + shown + lineBreak
           + u"aufgelöst wird. Es ist somit für Sie nicht mehr erforderlich," + lineBreak
           + u"alle Belege in der Erhebung auszufüllen. Daher sind die nicht" + lineBreak
           + u"relevanten Belege in der Anwendung gesperrt." + lineBreak;
}

void StartSurveyApplication(ShellContext& ctx)
{
    // Comes before the evaluation check, so the item stays hidden even when the command is
    // refused.
    ctx.menu.Hide(QStringLiteral("mnoFachabteilung"));
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    ctx.windows.UnloadForm(QStringLiteral("frmHinweise"));
    {
        // The braces end the batch before the master data is read and the window opens. The
        // Waldorf changes follow the level's own menus, which could otherwise overwrite them.
        MenuModel::Batch batch(ctx.menu);
        ShowSchoolDataLevelMenus(ctx);
        setWaldorfAddressItems(ctx);
    }
    loadMasterDataWhenPending(ctx);
    ctx.windows.ShowForm(QStringLiteral("frmSchuldaten"));
}

void EnterMainSurvey(ShellContext& ctx)
{
    core::App& app = ctx.app;
    // Set first because the closing notice further down ends its lines with app.LineBreak.
    app.LineBreak = platform::text::CrLf;
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    // Answering "Schuldaten" leaves the command here, before the attached forms, the menus or the
    // master data are touched.
    if (!CheckMissingSchoolDataAnswers(ctx))
        return;
    reconcileAttachedSchoolForms(ctx);
    {
        MenuModel::Batch batch(ctx.menu);
        setOriginCodeTableItem(ctx);
        ShowSurveyEntryMenus(ctx);
    }
    loadMasterDataWhenPending(ctx);
    // Reads IsWaldorfSchool and extends SchoolKindCode, so it has to follow the load, which may
    // set both afresh.
    markWaldorfSupportFocus(ctx);
    showClosingNotice(ctx);
    MenueSteuerung(ctx, 0);
}

void CloseSchoolDataLevel(ShellContext& ctx)
{
    // A "Schuldaten" answer ends here with the school data window still loaded, so the blanks can
    // be filled in.
    if (!CheckMissingSchoolDataAnswers(ctx))
        return;
    reconcileAttachedSchoolForms(ctx);
    ctx.windows.ShowForm(QStringLiteral("frmHinweise"));
    ReturnToStartLevelMenus(ctx);
    ctx.windows.UnloadForm(QStringLiteral("frmSchuldaten"));
}

void StartEvaluation(ShellContext& ctx)
{
    core::App& app = ctx.app;
    if (ctx.evaluation.IsEvaluationProgramRunning()) {
        app.ui.show({QStringLiteral("Die 'Dovizezaz Auswertungen' sind bereits gestartet!"), {}, Icon::None,
                     Buttons::Ok, 0, {}});
        return;
    }
    (void)core::StartEvaluationProgram(app);
    // The outcome is read from the connections, not from the returned value: a start closes them,
    // so finding them all open means that no program was started.
    if (databasesOpen(app))
        return;  // nothing was started: the databases stayed open
    // Both programs work on the files from here on, each with its own
    // connections.
    const platform::Status reopened = core::OpenDatabases(app);
    app.db.DatabasesOpen = reopened.ok();
    if (!reopened.ok()) {
        app.ui.show({u"Fehler beim Öffnen der Datenbanken" + app.LineBreak + u"Fehlercode = "
                         + QString::number(reopened.error().number) + app.LineBreak + u"Fehler = "
                         + reopened.error().description,
                     QStringLiteral("Fehler"), Icon::Critical, Buttons::Ok, 0, {}});
    }
}

}  // namespace shell
