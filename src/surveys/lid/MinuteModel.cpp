#include "surveys/lid/MinuteModel.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "maintenance/Backup.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "core/setup/IniSettings.h"
#include "platform/ui/MessageService.h"

#include <cmath>
#include <optional>
#include <span>

namespace surveys::lid {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;
using platform::ui::Buttons;
using platform::ui::Icon;

enum class TargetModel { Minutes, Hours };

QString towardsMinutesQuestion()
{
    const QString crlf = platform::text::CrLf;
    return u"Durch die Auswahl des Minutenmodells werden alle Zeitwerte in der UVD und in der LID "
           u"mit 45 multipliziert." + crlf + crlf
           + u"Bei künftigen Importen von Vorgabedaten, UVD.TXT, EXTERN.DAT und LEHRER.TXT "
             u"werden die importierten Zeitwerte mit 45 multipliziert." + crlf + crlf
           + u"Beim Einlesen von Abteilungsdaten oder Sicherungen, die mit dem Stundenmodell "
             u"erzeugt wurden, können Umrechnungsprobleme entstehen." + crlf + u"Wenn später auf das "
             u"Stundenmodell zurückgeschaltet werden sollte, kann es zu Rundungsverlusten kommen." + crlf + crlf
           + u"Trotzdem fortfahren?";
}

QString towardsHoursQuestion()
{
    const QString crlf = platform::text::CrLf;
    return u"Durch die Auswahl des Stundenmodells werden alle Zeitwerte in der UVD und in der LID "
           u"durch 45 dividiert." + crlf + crlf
           + u"In der UVD werden dabei die Nachkommastellen abgeschnitten und in der LID wird nach zwei "
             u"Nachkommastellen abgeschnitten." + crlf + crlf + u"Durch die Division kann es zu Datenverlusten kommen!"
           + crlf + crlf
           + u"Beim Einlesen von Abteilungsdaten oder Sicherungen, die mit dem Minutenmodell erzeugt "
             u"wurden, können Umrechnungsprobleme entstehen." + crlf + crlf + u"Trotzdem fortfahren?";
}

QString modelText(TargetModel towards)
{
    return towards == TargetModel::Hours ? QStringLiteral("45") : QStringLiteral("01");
}

// Whether the school's master record holds the model already: "01" is the
// minute model, anything else (also no value) the hour model.
platform::Result<bool> holdsModel(core::App& app, TargetModel towards)
{
    auto stored = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                          {app.school.CurrentSchoolNumber});
    if (!stored.ok())
        return stored.error();
    const std::optional<double> minutes = core::NumericValue(stored.value());
    const bool inMinutes = minutes && *minutes == 1.0;
    return inMinutes == (towards == TargetModel::Minutes);
}

// The values and the school's model in one unit of both files: one commit
// changes both or neither. A file whose master record holds the target
// model already is not converted again (its values are in that model).
// True when the values were converted.
platform::Result<bool> convertAndRecordModel(core::App& app, TargetModel towards)
{
    bool converted = false;
    const Status done = core::InSurveyAndAdminTransactions(app, [&]() -> Status {
        const auto already = holdsModel(app, towards);
        if (!already.ok())
            return already.error();
        if (already.value())
            return {};
        const QString scope = QStringLiteral("gesamt");
        if (Status s = towards == TargetModel::Hours ? ConvertMinutesToHours(app, scope) : ConvertHoursToMinutes(app, scope);
            !s.ok())
            return s;
        auto updated = app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01MODEL = ? WHERE zSNR = ?;"),
                                                {modelText(towards), app.school.CurrentSchoolNumber});
        if (!updated.ok())
            return updated.error();
        converted = true;
        return {};
    });
    if (!done.ok())
        return done.error();
    return converted;
}

void writeMinuteSetting(core::App& app, const MinuteModelTick& tick)
{
    // A setting that cannot be written is shown; the tick and the option
    // keep their state for the rest of the run.
    (void)core::WriteIniKeys(app, QStringLiteral("KVQPC"),
                       {{QStringLiteral("Minuten"),
                         tick.isChecked() ? QStringLiteral("-1") : QStringLiteral("0")}});
}

}  // namespace

void SwitchMinuteModel(core::App& app, const MinuteModelTick& tick)
{
    const bool wasMinutes = tick.isChecked();
    const TargetModel towards = wasMinutes ? TargetModel::Hours : TargetModel::Minutes;
    const platform::ui::Answer answer =
        app.ui.show({towards == TargetModel::Hours ? towardsHoursQuestion() : towardsMinutesQuestion(),
                     QStringLiteral("Achtung"), Icon::Warning, Buttons::YesNo, 1, {}});
    if (answer != platform::ui::Answer::Yes) {
        writeMinuteSetting(app, tick);
        return;
    }

    tick.setChecked(!wasMinutes);
    app.options.MinuteModel = !wasMinutes;
    const auto restore = [&] {
        tick.setChecked(wasMinutes);
        app.options.MinuteModel = wasMinutes;
        writeMinuteSetting(app, tick);
    };

    // Converting to hours loses precision; without a backup there would be
    // no way back, so a failed backup (already reported) stops the switch.
    const auto backup = maintenance::BackupDatabase(app, QStringLiteral("auto"));
    if (!backup.ok()) {
        restore();
        return;
    }

    // Both files are one unit: a failure, even of the commit, leaves both as
    // they were, so the message can say that nothing was changed.
    const auto converted = convertAndRecordModel(app, towards);
    if (!converted.ok()) {
        restore();
        app.ui.show({u"Die Zeitwerte konnten nicht umgerechnet werden, es wurde nichts geändert."
                         + platform::text::CrLf + u"Fehlercode = " + QString::number(converted.error().number)
                         + platform::text::CrLf + u"Fehler = " + converted.error().description,
                     QStringLiteral("Fehler"), Icon::Critical, Buttons::Ok, 0, {}});
        return;
    }
    app.school.MinutesPerUnit = towards == TargetModel::Hours ? 45 : 1;
    app.school.UnitsPerLessonHour = 45 / app.school.MinutesPerUnit;

    const QString crlf = platform::text::CrLf;
    if (!converted.value()) {
        // The data were in the chosen model already (another program or an
        // earlier run switched them): the tick follows them, nothing is
        // converted a second time.
        app.ui.show({(towards == TargetModel::Hours
                          ? QStringLiteral("Die Zeitwerte in UVD und LID sind bereits im Stundenmodell gespeichert.")
                          : QStringLiteral("Die Zeitwerte in UVD und LID sind bereits im Minutenmodell gespeichert."))
                         + crlf + u"Es wurde nichts umgerechnet.",
                     QStringLiteral("Hinweis"), Icon::None, Buttons::Ok, 0, {}});
        writeMinuteSetting(app, tick);
        return;
    }
    app.ui.show({(towards == TargetModel::Hours
                      ? QStringLiteral("Die Zeitwerte in UVD und LID wurden in das Stundenmodell umgerechnet.")
                      : QStringLiteral("Die Zeitwerte in UVD und LID wurden in das Minutenmodell umgerechnet."))
                     + crlf + crlf + u"Ihre Daten wurden vorher gesichert nach " + backup.value(),
                 QStringLiteral("Hinweis"), Icon::None, Buttons::Ok, 0, {}});
    writeMinuteSetting(app, tick);
}

}  // namespace surveys::lid
