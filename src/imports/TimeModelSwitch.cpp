/*
 * Brings the school's stored time values and the unit a file uses into the same model, 45-minute
 * hours or single minutes. Both units are reduced to 45, 1 or 0 for unknown, ModelSwitchFor picks
 * the direction, and SwitchSchoolTimeModel converts the data and then the app's settings.
 * TakeFileTimeModel joins these steps and falls back to the stored model when the conversion
 * fails.
 */
#include "imports/TimeModelSwitch.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "imports/ImportWindows.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/MinuteConversion.h"

namespace imports {

// Values other than 45 and 1 give 0, just as a missing number does: 60 counts as unknown, not as a
// model of its own.
int MinutesPerUnitOfModel(const QVariant& b01model)
{
    const std::optional<double> value = core::NumericValue(b01model);
    if (!value)
        return 0;
    if (*value == 45.0)
        return 45;
    if (*value == 1.0)
        return 1;
    return 0;
}

int StoredMinutesPerUnit(core::App& app)
{
    if (!app.db.SurveyDb)
        return 0;
    const auto stored = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                                {app.school.CurrentSchoolNumber});
    return stored.ok() ? MinutesPerUnitOfModel(stored.value()) : 0;
}

// The test is not symmetrical: a file unit of 0 counts as minutes against a stored 45, while a
// stored 0 never leads to a switch.
ModelSwitch ModelSwitchFor(int fileMinutesPerUnit, int storedMinutesPerUnit)
{
    if (fileMinutesPerUnit == 45 && storedMinutesPerUnit == 1)
        return ModelSwitch::ToHours;
    if (fileMinutesPerUnit != 45 && storedMinutesPerUnit == 45)
        return ModelSwitch::ToMinutes;
    return ModelSwitch::None;
}

platform::Status SwitchSchoolTimeModel(core::App& app, ModelSwitch change, const QString& scope,
                                       ImportWindows* windows, const QString& named)
{
    if (change == ModelSwitch::None)
        return {};
    const bool toHours = change == ModelSwitch::ToHours;
    // Values and B01MODEL change together. If only the values were stored, the old model would
    // still stand beside them and the next import could convert them again.
    const platform::Status done = core::InSurveyAndAdminTransactions(app, [&]() -> platform::Status {
        if (platform::Status s = toHours ? surveys::lid::ConvertMinutesToHours(app, scope) : surveys::lid::ConvertHoursToMinutes(app, scope);
            !s.ok())
            return s;
        const auto updated = app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01MODEL = ? WHERE zSNR = ?;"),
                                                      {toHours ? QStringLiteral("45") : QStringLiteral("01"),
                                                       app.school.CurrentSchoolNumber});
        return updated.ok() ? platform::Status() : platform::Status(updated.error());
    });
    const QString part = named.isEmpty() ? scope.toUpper() : named;
    if (!done.ok()) {
        app.ui.show({QStringLiteral("Die Zeitwerte in %1 konnten nicht umgerechnet werden.\n%2").arg(part, done.error().description),
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical});
        return done;
    }
    if (windows)
        windows->SetMinuteModelTick(!toHours);
    // Reached only after success, so the settings in memory never run ahead of the database.
    app.options.MinuteModel = !toHours;
    app.school.MinutesPerUnit = toHours ? 45 : 1;
    // Gives 1 for hours (45 / 45) and 45 for minutes (45 / 1).
    app.school.UnitsPerLessonHour = 45 / app.school.MinutesPerUnit;
    app.ui.show({QStringLiteral("Die Zeitwerte in %1 wurden in das %2 umgerechnet.")
                     .arg(part, toHours ? QStringLiteral("Stundenmodell") : QStringLiteral("Minutenmodell")),
                 QStringLiteral("Hinweis"), platform::ui::Icon::None});
    return {};
}

void TakeFileTimeModel(core::App& app, int fileMinutesPerUnit, int storedMinutesPerUnit, const QString& named,
                       ImportWindows* windows)
{
    const ModelSwitch change = ModelSwitchFor(fileMinutesPerUnit, storedMinutesPerUnit);
    // A failure was shown; the school keeps its model, and the file is read
    // into it.
    if (SwitchSchoolTimeModel(app, change, QStringLiteral("gesamt"), windows, named).ok() || storedMinutesPerUnit == 0)
        return;
    // The stored unit is 45 or 1 here, since 0 has returned above; the division depends on that.
    app.school.MinutesPerUnit = storedMinutesPerUnit;
    app.school.UnitsPerLessonHour = 45 / storedMinutesPerUnit;
}

}  // namespace imports
