/*
 * Supplies the main window's content and decisions without widgets: the menu tree, the texts and
 * states shown on opening, and the report behind each menu item. LoadMainWindow reads the school's
 * row from the survey database and stores the time model, school number and school form in the
 * shared state. For a report, the clicked item's name goes through FindReportItem, and
 * ChooseReport then records the file stem and returns the window to open. Lookups go to the
 * database named in CurrentDomainDbPath, so the methods set it before they query.
 */
#include "evaluation/MainWindowRules.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationText.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "platform/db/JetFunctions.h"
#include "platform/ui/MessageService.h"

namespace evaluation {

namespace {

using platform::ui::MenuNodeDef;
using platform::ui::MenuNodeKind;

constexpr MenuNodeKind M = MenuNodeKind::Menu;
constexpr MenuNodeKind C = MenuNodeKind::Command;
constexpr MenuNodeKind S = MenuNodeKind::Separator;

// The first value is the depth, and the order of rows makes the nesting: mnuLehrer1_1 at depth 3
// belongs to mnuLehrer1 at depth 2 above it. The names of report items must match those in
// kReports, or FindReportItem does not find them.
constexpr MenuNodeDef kTree[] = {
    {0, M, u"mnuDatei1", u"Datei"},
    {1, C, u"mnuSchuldaten", u"Schuldaten", "Ctrl+S"},
    {1, S, u"mnuDatei1_Trenner1", u"-"},
    {1, C, u"mnuEnde", u"Zurück zu KVQPC", "Ctrl+Z"},
    {0, M, u"mnuAuswertungen", u"Auswertungen"},
    {1, M, u"mnuLehrer", u"Lehrerdaten"},
    {2, C, u"mnuBlatt", u"Lehrerstammblatt"},
    {2, M, u"mnuLehrer1", u"Lehrerstunden "},
    {3, C, u"mnuLehrer1_1", u"gesamt"},
    {3, C, u"mnuLehrer1_2", u"im Fach"},
    {2, S, u"mnuLehrer_Trenner1", u"-"},
    {2, M, u"mnuLehrer2", u"nichtunterrichtliche Tätigkeiten"},
    {3, C, u"mnuLehrer2_1", u"je Lehrer"},
    {3, C, u"mnuLehrer2_2", u"nach Grund"},
    {2, S, u"mnuLehrer_Trenner2", u"-"},
    {2, C, u"mnuZuviel", u"Mehrleistung je Lehrer"},
    {2, C, u"mnuZuwenig", u"Minderleistung je Lehrer"},
    {0, M, u"mnuOptionen", u"Optionen"},
    {1, C, u"mnuOptionen1", u"Verzeichnisse", "Ctrl+V"},
};

// Two items share frmLehrerErm; the last value tells them apart, 0 for each teacher and 1 for each
// reason. The -1 marks reports without this choice.
constexpr ReportItem kReports[] = {
    {u"mnuLehrer1_1", u"Lehrergesamt_", u"frmLehrerGesamt", -1},
    {u"mnuLehrer1_2", u"LehrerstdjeFach_", u"frmStdjeFachuJahrg", -1},
    {u"mnuLehrer2_1", u"LehrerErm_", u"frmLehrerErm", 0},
    {u"mnuLehrer2_2", u"LehrerErmGrund_", u"frmLehrerErm", 1},
    {u"mnuZuviel", u"Mehrleistung_", u"frmLehrerZuv", -1},
    {u"mnuZuwenig", u"Minderleistung_", u"frmLehrerZuwenig", -1},
};

// A two-character key, left-aligned and padded with a blank.
QString twoCharacters(const QString& value)
{
    // The final true also cuts longer values: "G" becomes "G ", "GES" becomes "GE", and an empty
    // value becomes two blanks.
    return value.leftJustified(2, u' ', true);
}

}  // namespace

std::span<const MenuNodeDef> EvaluationMenuTree()
{
    return kTree;
}

QString SchoolFormText(const QString& schoolForm, const QString& schoolNumber)
{
    static const std::pair<const char16_t*, const char16_t*> texts[] = {
        {u"G", u"Grundschule"},
        {u"H", u"Hauptschule"},
        {u"V", u"nicht umorganisierte Volkschule"},
        {u"R", u"Realschule"},
        {u"GE", u"Gesamtschule"},
        {u"GY", u"Gymnasium"},
        {u"S", u"Förderschule im Bereich G/H"},
        {u"BK", u"Berufskolleg"},
        {u"WB", u"Weiterbildungskolleg"},
        {u"GM", u"Gemeinschaftsschule"},
        {u"FW", u"Freie Waldorfschule"},
        {u"SB", u"Förderschule im Bereich Berufskolleg"},
    };
    QString result;
    // Codes arrive padded to two characters, so "G " must lose its blank to match "G". The match
    // is exact and case-sensitive, and an unknown code leaves the text empty.
    const QString key = QString(schoolForm).remove(u' ');
    for (const auto& [code, name] : texts)
        if (key == QStringView(code))
            result = QString::fromUtf16(name);
    // These three checks go by the school number and override the text found by code. If more than
    // one applied, the last would win, so their order matters.
    if (core::IsWaldorfSchoolWithOwnRules(schoolNumber))
        result = QStringLiteral("Morvania");
    if (core::IsSpecialNeedsSchoolAtRealschuleLevel(schoolNumber))
        result = QStringLiteral("Förderschule im Bereich Realschule");
    if (core::IsSpecialNeedsSchoolAtGymnasiumLevel(schoolNumber))
        result = QStringLiteral("Förderschule im Bereich Gymnasium");
    return result;
}

QString HoursMenuCaption(const QString& timeModelCode)
{
    // Val reads the leading number, so the padded "1 " counts as 1 and gives minutes; two blanks
    // read as 0 and give hours.
    return platform::db::vbaVal(timeModelCode) == 1 ? QStringLiteral("&Lehrerminuten")
                                                    : QStringLiteral("&Lehrerstunden");
}

MainWindowState LoadMainWindow(Evaluation& ev)
{
    core::App& app = ev.app;
    MainWindowState state;
    const core::BoundCriteria where = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    // Each call is a lookup of its own in Satz01, made when the lambda is called, hence after the
    // database path is set below. A Null comes back as "".
    const auto row = [&](const QString& column) {
        return text(core::DLookup(app, column, QStringLiteral("Satz01"), where.criteria, where.values));
    };
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    const QString form = row(QStringLiteral("B01SFKZ"));
    // A school without rows in Satz61 gets its teacher menu disabled.
    state.teacherMenuEnabled =
        core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz61"), where.criteria, where.values) != 0;
    ev.TimeModelCode = twoCharacters(row(QStringLiteral("B01MODEL")));
    ev.StoredSchoolNumber = row(QStringLiteral("zSNR"));
    app.school.SchoolForm = twoCharacters(form);
    // A completion of the school's record that could not be written is
    // shown once; the window opens with the record as it is.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Ergänzen der Schuldaten"), RefreshSchoolData(ev));
    // The number shown is the one stored in the database, while the school form is judged by the
    // number from the command line.
    state.caption = QStringLiteral("Wiltrava Auswertungen ") + u" vom " + ev.ProgramDate + u" - Schule " + ev.StoredSchoolNumber
                    + u" - " + SchoolFormText(app.school.SchoolForm, app.school.CurrentSchoolNumber);
    state.hoursMenuCaption = HoursMenuCaption(ev.TimeModelCode);
    // Set again after the refresh, so that later lookups start from the survey database whatever
    // ran in between.
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    return state;
}

const ReportItem* FindReportItem(const QString& menuItem)
{
    // The pointer goes into the static table: it stays valid and must not be deleted. Commands
    // without a report, such as mnuBlatt or mnuEnde, give nullptr, so callers must test for it.
    for (const ReportItem& item : kReports)
        if (menuItem == QStringView(item.menuItem))
            return &item;
    return nullptr;
}

QString ChooseReport(Evaluation& ev, const ReportItem& item)
{
    // The stem is the report word plus the last four characters of ProgramDate, which therefore
    // has to end in the part wanted in the file name.
    ev.ReportFileStem = QString::fromUtf16(item.reportWord) + ev.ProgramDate.right(4);
    // A value of -1 leaves the earlier choice untouched; 0 stores false and 1 stores true. It is
    // set before the window name is returned, so the shared window finds it ready.
    if (item.reductionsByReason >= 0)
        ev.ReductionsByReason = item.reductionsByReason == 1;
    return QString::fromUtf16(item.window);
}

bool SchoolDataAvailable(Evaluation& ev)
{
    core::App& app = ev.app;
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    const QString number =
        text(core::DLookup(app, QStringLiteral("zSNR"), QStringLiteral("Satz01"), school.criteria, school.values));
    // A missing row gives Null and so "", which is treated like a row whose number is only blanks:
    // both lead to the notice and false.
    if (!number.trimmed().isEmpty())
        return true;
    app.ui.show({QStringLiteral("Bitte geben Sie Ihre Schuldaten in KVQPC ein."), QStringLiteral("Hinweis"),
                 platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    return false;
}

}  // namespace evaluation
