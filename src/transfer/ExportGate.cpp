/*
 * Decides whether a school's delivery file may be written and then has WriteRecordFile make it,
 * and starts the department and school-authority exports, which skip these tests. PrepareDelivery
 * resets the flags of the run and calls Gate, which tests for empty forms, a current total check,
 * hard errors and default data in that order and stops at the first one that holds the delivery.
 * The tests hand their findings on through app.delivery, so their order matters. Hard errors are
 * counted per form in the administration database, and the same result drives both the decision
 * and the text shown with the error list.
 */
#include "transfer/ExportGate.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "transfer/DeliveryReadiness.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/RecordFile.h"

namespace transfer {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

void warn(core::App& app, const QString& text, const QString& title)
{
    app.ui.show({text, title, Icon::Warning, Buttons::Ok, 0, {}});
}

// The school is held only by hard errors of the leavers (12) and
// examination (11) forms while it closes.
QString hardErrorStatement(bool closing)
{
    // A finding is one line of the error list, however many catalogue rows
    // or recorded copies stand behind it.
    QString sql = QStringLiteral(
        "SELECT DISTINCT PlausiTabelle.Beleg, PlausiTabelle.Symbol, PlausiTabelle.Id, PlausiTabelle.Info "
        "FROM PlausiTabelle INNER JOIN (Satz01 INNER JOIN Fehlertabelle_2014 ON Satz01.B01SFKZ = "
        "Fehlertabelle_2014.SF) ON (PlausiTabelle.Symbol = Fehlertabelle_2014.FC AND PlausiTabelle.Beleg = "
        "Fehlertabelle_2014.BC AND PlausiTabelle.zSNR = ?) ");
    // An Art '1' finding on Beleg 8 therefore holds an open school but not a closing one.
    // HardErrorsByForm wraps this text in brackets as a subquery and binds one value, so it must
    // keep exactly one placeholder and take no closing semicolon.
    sql += closing ? QStringLiteral("WHERE ((Plausitabelle.Art ='1' And (Plausitabelle.Beleg = 12 or "
                                    "Plausitabelle.Beleg = 11)))")
                   : QStringLiteral("WHERE ((Plausitabelle.Art ='1'))");
    return sql;
}

// The forms by their Beleg numbers, named as the Belege menu names them.
QString formOfBeleg(int beleg)
{
    struct Row {
        int beleg;
        const char16_t* name;
    };
    static constexpr Row kForms[] = {
        {6, u"LID123 - Lehrerdaten"},
        {7, u"UVD223 - Unterrichtsverteilung"},
        {8, u"KLD323 - Klassendaten"},
        {9, u"SCD011"},
        {11, u"SCD012 - Abgänge"},
        {12, u"Abiturprüfungsergebnisse"},
        {15, u"Ausbildungsorte"},
        {16, u"Wohnorte"},
        {17, u"Internatsplätze"},
        {18, u"Sprachstandsfeststellung"},
        {19, u"Zuwanderungsgeschichte"},
        {20, u"Altersstruktur"},
        {22, u"Adressen/Standorte"},
        {24, u"Deutschfördergruppen"},
        {25, u"Wahlpflichtunterricht"},
    };
    // A number without a row still gets a readable name: 21 becomes "Beleg 21", so a finding on an
    // unlisted form is counted and shown rather than dropped.
    for (const Row& r : kForms)
        if (r.beleg == beleg)
            return QString::fromUtf16(r.name);
    return u"Beleg " + QString::number(beleg);
}

// The emergency exit's access code, asked masked. Cancel or an empty entry
// refuses without a word; a wrong code says so. Without a code in the
// installation's secrets no entry opens the exit.
bool EmergencyCodeAccepted(core::App& app)
{
    platform::ui::TextQuestion question;
    question.prompt = QStringLiteral("Bitte das Notausgangs-Passwort eingeben");
    question.title = QStringLiteral("Notausgang");
    question.masked = true;
    const std::optional<QString> entry = app.ui.askText(question);
    // Cancel gives no value and OK on an empty field gives an empty one; both end here before the
    // code is looked at.
    if (!entry || entry->isEmpty())
        return false;
    const QString& code = app.settings.EmergencyExitCode;
    // The entry is compared exactly as typed: blanks are not trimmed and capitals count. A missing
    // code ends in the same message as a wrong entry.
    if (code.isEmpty() || *entry != code) {
        warn(app, QStringLiteral("Falsche Eingabe"), QStringLiteral("Notausgang"));
        return false;
    }
    return true;
}

// The default data the office requires for the main survey. True: go on.
bool DefaultDataRead(core::App& app)
{
    const bool expected = app.school.PresetDataExpected;
    const bool required = app.setup.PresetDataRequired;
    // Surveys other than 4 pass at once, as does a school for which neither flag is set.
    if (app.SurveyNumber != 4 || (!expected && !required))
        return true;
    // The two flags are tested separately: required asks for the SCD012 data, also from a closing
    // school, while expected asks for the addresses and lets a closing school off. With both set,
    // missing SCD012 data is reported first and the addresses are not looked at.
    if (required && !VorgabeOk(app, QStringLiteral("SCD012"))) {
        warn(app,
             QStringLiteral("Sie haben keine aktuellen SCD012-Vorgabedaten eingelesen. Bitte nachholen. Abbruch der "
                            "Funktion"),
             QStringLiteral("Achtung"));
        return false;
    }
    if (expected && !app.school.SchoolIsClosing && !VorgabeOk(app, QStringLiteral("Adressen"))) {
        warn(app,
             QStringLiteral("Sie haben keine aktuellen Adressen-Vorgabedaten eingelesen. Bitte nachholen. Abbruch "
                            "der Funktion"),
             QStringLiteral("Achtung"));
        return false;
    }
    return true;
}

bool Gate(core::App& app, RecordFileMenus& menus, ExportGateWindows& windows, RecordSequenceServices services)
{
    // Empty forms.
    const bool allFormsHoldData = CheckSurveyDataPresence(app);
    // Presence in survey 4 includes leaver rows, which primary schools (form "G") do not have, so
    // without this exception they would be asked at every delivery. The question must come before
    // IsTotalCheckCurrent, which clears the Has...Data flags and fills them again by its own
    // rules.
    if (app.school.SchoolForm.trimmed() != u"G" && app.DeliveryExport && !allFormsHoldData
        && !app.school.SchoolIsClosing) {
        const QString question = EmptyFormsQuestion(app);
        if (!question.isEmpty()
            && app.ui.show({question, QStringLiteral("Achtung"), Icon::Warning, Buttons::YesNo, 1, {}})
                   != platform::ui::Answer::Yes)
            return false;
    }

    // Total check.
    if (!IsTotalCheckCurrent(app)) {
        app.ui.beep();
        // The cases exclude each other. State 99 means that no date of a total check was found,
        // and IsTotalCheckCurrent then returns before examining any form; without teacher data it
        // stops at that form, so the list of unchecked forms would be incomplete. Otherwise the
        // window can show the list.
        if (app.delivery.NoTeacherDataFound)
            warn(app, QStringLiteral("Es wurden keine LID123-Daten gefunden!"), QStringLiteral("Bitte prüfen"));
        else if (app.delivery.TotalCheckState == 99)
            warn(app, QStringLiteral("Bitte machen Sie zuerst eine Gesamtprüfung."), QStringLiteral("Bitte beachten"));
        else
            windows.ShowUncheckedForms(app);
        return false;
    }

    // Hard errors.
    if (!app.HardErrorGateBypass) {
        const auto held = HardErrorsByForm(app);
        // A failed count is treated like hard errors found: the window opens with the failure text
        // and the delivery is held.
        if (!held.ok() || !held.value().isEmpty()) {
            app.ui.beep();
            windows.ShowHardErrors(app, HardErrorCountText(held));
            // Hard errors hold the delivery however the list was left: only
            // the armed emergency exit with its code lets it pass.
            if (!app.EmergencyExitArmed || !EmergencyCodeAccepted(app))
                return false;
            // Tested again because a cancel may have been set while the window or the code
            // question was open; an accepted code does not override it.
            if (app.UserCancelled)
                return false;
        }
    }

    // Default data; the emergency exit passes them over.
    if (!app.EmergencyExitArmed && !DefaultDataRead(app))
        return false;

    if (app.UserCancelled)
        return false;
    // A file that lacks lines or was not made at all is not a delivery.
    return WriteRecordFile(app, menus, DeliveryFile, std::move(services));
}

}  // namespace

QString EmptyFormsQuestion(const core::App& app)
{
    const core::DeliveryReadiness& d = app.delivery;
    // The last entry repeats the test of the school form because HasAbiturData may be false for a
    // school that delivers no examination results, as after IsTotalCheckCurrent; such a school
    // must not see that line.
    const std::pair<bool, const char16_t*> forms[] = {
        {d.HasScd012Data, u"SCD012"},
        {d.HasLid123Data, u"LID123"},
        {d.HasUvd223Data, u"UVD223"},
        {d.HasKld323Data, u"KLD323"},
        {d.HasAbiturData || !ExaminationResultsExpected(app), u"Abiturprüfungsergebnisse"},
    };
    const QString crlf = platform::text::CrLf;
    QString lines;
    for (const auto& [hasData, name] : forms)
        if (!hasData)
            lines += u'\t' + QString::fromUtf16(name) + crlf;
    // An empty text means there is nothing to ask, and Gate goes on without a question.
    if (lines.isEmpty())
        return {};
    return u"In den Belegen: " + crlf + crlf + lines + crlf + u"sind keine Daten vorhanden." + crlf
           + u"Trotzdem bereitstellen?";
}

platform::Result<QList<HardErrorsOfForm>> HardErrorsByForm(core::App& app)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    // Grouping yields a row only for forms with at least one finding, so an empty list means no
    // hard errors and no entry has the count 0.
    auto opened = app.db.AdminDb->openRecordset(
        u"SELECT Beleg, Count(*) FROM (" + hardErrorStatement(app.school.SchoolIsClosing)
            + u") GROUP BY Beleg ORDER BY Beleg",
        {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    QList<HardErrorsOfForm> forms;
    for (platform::db::Recordset& rows = *opened.value(); !rows.eof();) {
        const int beleg = rows.value(0).toInt();
        forms.append({beleg, formOfBeleg(beleg), rows.value(1).toInt()});
        // A failure while moving on gives up the forms read so far: a partial list would show too
        // small a total.
        if (platform::Status next = rows.moveNext(); !next.ok())
            return next.error();
    }
    return forms;
}

QString HardErrorCountText(const platform::Result<QList<HardErrorsOfForm>>& forms)
{
    if (!forms.ok())
        return u"Die harten Fehler konnten nicht gezählt werden: " + forms.error().description;
    // Counts of 3 and 2 give the heading "Es sind noch 5 harte Fehler vorhanden:" and one line per
    // form below it. The heading is put in front last because it needs the total.
    int total = 0;
    QStringList lines;
    for (const HardErrorsOfForm& f : forms.value()) {
        total += f.count;
        lines.append(f.form + u": " + QString::number(f.count));
    }
    lines.prepend(total == 1 ? QStringLiteral("Es ist noch 1 harter Fehler vorhanden:")
                             : u"Es sind noch " + QString::number(total) + u" harte Fehler vorhanden:");
    return lines.join(platform::text::CrLf);
}

bool HardErrorsRemain(core::App& app)
{
    // A count that cannot be read counts as hard errors.
    const auto forms = HardErrorsByForm(app);
    // Callers get true for a failed count too, so true does not prove that a finding exists.
    return !forms.ok() || !forms.value().isEmpty();
}

bool PrepareDelivery(core::App& app, RecordFileMenus& menus, ExportGateWindows& windows,
                     RecordSequenceServices services)
{
    // A cancel left by an earlier action (a PDF save, a check run) must not
    // refuse this delivery without a word.
    app.UserCancelled = false;
    // Cleared before and after Gate, so that an exit armed earlier does not count and one armed
    // during this run does not carry over to the next. It has to be armed while Gate is running,
    // before the test that follows the hard-error window.
    app.EmergencyExitArmed = false;
    const bool written = Gate(app, menus, windows, std::move(services));
    app.EmergencyExitArmed = false;
    return written;
}

bool ExportDepartmentData(core::App& app, RecordFileMenus& menus, RecordSequenceServices services)
{
    const QString text = u"Bitte beachten Sie:" + platform::text::CrLf
                         + u" Die Klassenbezeichnungen der einzelnen Abteilungen müssen eindeutig sein";
    // Closing the notice with anything but OK writes nothing. Uniqueness of the class names is
    // only pointed out here, not tested.
    if (app.ui.show({text, QStringLiteral("Hinweis"), Icon::Warning, Buttons::OkCancel, 0, {}})
        != platform::ui::Answer::Ok)
        return false;
    return WriteRecordFile(app, menus, DepartmentDataFile, std::move(services));
}

bool ExportSchoolAuthorityData(core::App& app, RecordFileMenus& menus, RecordSequenceServices services)
{
    app.SchoolAuthorityExport = true;
    // Only private schools are asked for consent; for others the file is written without a
    // question.
    if (app.school.IsPrivateSchool) {
        app.ui.beep();
        const QString crlf = platform::text::CrLf;
        const QString text = u"Es werden personenbezogene Daten in eine lesbare Textdatei geschrieben." + crlf + crlf
                             + u"Beachten Sie bitte die Datenschutzrichtlinien und -gesetze beim Umgang " + crlf
                             + u"mit dieser Datei." + crlf + crlf + u"Daten entladen?";
        if (app.ui.show({text, QStringLiteral("Achtung"), Icon::Warning, Buttons::YesNo, 1, {}})
            != platform::ui::Answer::Yes)
            return false;
    }
    return WriteRecordFile(app, menus, SchoolAuthorityFile, std::move(services));
}

}  // namespace transfer
