#include "shell/MinuteModel.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "maintenance/Backup.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"
#include "shell/MenuModel.h"

#include <cmath>
#include <optional>
#include <span>

namespace shell {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;
using platform::ui::Buttons;
using platform::ui::Icon;

const QString kMinuteItem = QStringLiteral("mnuOptUnterrichtInMin");

enum class Towards { Minutes, Hours };

enum class File { Survey, Admin };

constexpr const char16_t* kSatz61Columns[] = {u"L61PS", u"L61EUNT", u"L61EUVD"};
constexpr const char16_t* kSatz65Columns[] = {u"L65ES"};
constexpr const char16_t* kSatz66Columns[] = {u"L66VSTD"};
constexpr const char16_t* kSatz67Columns[] = {u"L67WSTD"};
constexpr const char16_t* kSatz68Columns[] = {u"L68ESTD"};
constexpr const char16_t* kVorgabeLidColumns[] = {u"L61PS", u"L61ELID", u"L61EUVD"};

struct TeacherTable {
    File file;
    const char16_t* table;
    std::span<const char16_t* const> columns;
};

// The teacher values in the order they are converted.
const TeacherTable kTeacherTables[] = {
    {File::Survey, u"Satz61", kSatz61Columns},
    {File::Survey, u"Satz65", kSatz65Columns},
    {File::Survey, u"Satz66", kSatz66Columns},
    {File::Survey, u"Satz67", kSatz67Columns},
    {File::Survey, u"Satz68", kSatz68Columns},
    {File::Admin, u"VorgabeLID", kVorgabeLidColumns},
};

// A value that is neither Null nor a number cannot be converted: the whole
// conversion stops rather than leave it in the other model.
Error notANumber(const QString& table, const QString& column)
{
    using namespace platform::db::errors;
    return Error{TypeMismatch, text(TypeMismatch) + u" (" + table + u'.' + column + u')'};
}

using Conversion = std::optional<QVariant> (*)(const QVariant&);

constexpr const char16_t* kLessonColumns[] = {u"U71WST", u"U71ZSTD"};

// Converts the columns of the school's rows of a table. With a key column,
// a row whose key column is Null is left as it is, whatever else it holds.
Status convertRows(Database& db, const QString& table, const QString& school,
                   std::span<const char16_t* const> columns, Conversion conversion, const char16_t* keyColumn = nullptr)
{
    auto opened = db.openRecordset(u"Select * From " + table + u" WHERE zSNR = ?", {school});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rows = *opened.value();
    while (!rows.eof()) {
        if (!keyColumn || !rows.value(QString::fromUtf16(keyColumn)).isNull()) {
            if (Status s = rows.edit(); !s.ok())
                return s;
            for (const char16_t* c : columns) {
                const QString column = QString::fromUtf16(c);
                const std::optional<QVariant> converted = conversion(rows.value(column));
                if (!converted)
                    return notANumber(table, column);
                if (Status s = rows.setValue(column, *converted); !s.ok())
                    return s;
            }
            if (Status s = rows.update(); !s.ok())
                return s;
        }
        if (Status s = rows.moveNext(); !s.ok())
            return s;
    }
    return {};
}

Status convertTeacherTable(Database& db, const TeacherTable& t, const QString& school, Towards towards)
{
    return convertRows(db, QString::fromUtf16(t.table), school, t.columns,
                       towards == Towards::Minutes ? TeacherValueToMinutes : TeacherValueToHours);
}

// A teaching line without weekly hours is left as it is.
Status convertLessons(Database& db, const QString& school, Towards towards)
{
    return convertRows(db, QStringLiteral("Satz71"), school, kLessonColumns,
                       towards == Towards::Minutes ? LessonValueToMinutes : LessonValueToHours, u"U71WST");
}

// The conversion itself, inside the unit of both files (or a savepoint of
// it): the first failure ends it and the unit undoes what was done.
Status convertInUnit(core::App& app, bool teachers, bool lessons, Towards towards)
{
    Database& survey = *app.db.SurveyDb;
    Database& admin = *app.db.AdminDb;
    const QString school = app.school.CurrentSchoolNumber;
    platform::db::Transaction savepoint(survey);
    if (!savepoint.started().ok())
        return savepoint.started();
    if (teachers) {
        for (const TeacherTable& t : kTeacherTables) {
            Database& db = t.file == File::Survey ? survey : admin;
            if (Status s = convertTeacherTable(db, t, school, towards); !s.ok())
                return s;
        }
    }
    if (lessons) {
        if (Status s = convertLessons(survey, school, towards); !s.ok())
            return s;
    }
    return savepoint.commit();
}

Status convert(core::App& app, const QString& scope, Towards towards)
{
    const bool teachers = scope == u"lid" || scope == u"gesamt";
    const bool lessons = scope == u"uvd" || scope == u"gesamt";
    if (!teachers && !lessons)
        return {};
    if (!app.db.SurveyDb || !app.db.SurveyDb->isOpen() || (teachers && (!app.db.AdminDb || !app.db.AdminDb->isOpen())))
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    // Called inside a unit of both files, the conversion is part of it;
    // called on its own, it is a unit of its own.
    if (app.db.SurveyDb->transactionDepth() > 0)
        return convertInUnit(app, teachers, lessons, towards);
    return core::InSurveyAndAdminTransactions(app, [&] { return convertInUnit(app, teachers, lessons, towards); });
}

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

QString modelText(Towards towards)
{
    return towards == Towards::Hours ? QStringLiteral("45") : QStringLiteral("01");
}

// Whether the school's master record holds the model already: "01" is the
// minute model, anything else (also no value) the hour model.
platform::Result<bool> holdsModel(core::App& app, Towards towards)
{
    auto stored = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                          {app.school.CurrentSchoolNumber});
    if (!stored.ok())
        return stored.error();
    const std::optional<double> minutes = core::NumericValue(stored.value());
    const bool inMinutes = minutes && *minutes == 1.0;
    return inMinutes == (towards == Towards::Minutes);
}

// The values and the school's model in one unit of both files: one commit
// changes both or neither. A file whose master record holds the target
// model already is not converted again (its values are in that model).
// True when the values were converted.
platform::Result<bool> convertAndRecordModel(core::App& app, Towards towards)
{
    bool converted = false;
    const Status done = core::InSurveyAndAdminTransactions(app, [&]() -> Status {
        const auto already = holdsModel(app, towards);
        if (!already.ok())
            return already.error();
        if (already.value())
            return {};
        const QString scope = QStringLiteral("gesamt");
        if (Status s = towards == Towards::Hours ? ConvertMinutesToHours(app, scope) : ConvertHoursToMinutes(app, scope);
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

void writeMinuteSetting(ShellContext& ctx)
{
    // A setting that cannot be written is not reported: the tick and the
    // option keep their state for the rest of the run.
    (void)platform::ini::writePrivateProfile(ctx.app.paths.MainIniPath, QStringLiteral("KVQPC"),
                                             QStringLiteral("Minuten"),
                                             ctx.menu.IsChecked(kMinuteItem) ? QStringLiteral("-1")
                                                                              : QStringLiteral("0"));
}

}  // namespace

std::optional<QVariant> TeacherValueToMinutes(const QVariant& hours)
{
    if (hours.isNull())
        return QVariant(0.0);
    const auto v = core::NumericValue(hours);
    if (!v)
        return std::nullopt;
    return QVariant(*v * 45.0);
}

std::optional<QVariant> TeacherValueToHours(const QVariant& minutes)
{
    if (minutes.isNull())
        return QVariant();
    const auto v = core::NumericValue(minutes);
    if (!v)
        return std::nullopt;
    // The quotient is taken in single precision, as the values always were.
    const float quotient = static_cast<float>(*v / 45.0);
    return QVariant(core::RoundHalfUp(static_cast<double>(quotient), 2));
}

std::optional<QVariant> LessonValueToMinutes(const QVariant& hours)
{
    if (hours.isNull())
        return QVariant();
    const auto v = core::NumericValue(hours);
    if (!v)
        return std::nullopt;
    return QVariant(*v * 45.0);
}

std::optional<QVariant> LessonValueToHours(const QVariant& minutes)
{
    if (minutes.isNull())
        return QVariant();
    const auto v = core::NumericValue(minutes);
    if (!v)
        return std::nullopt;
    // Rounded to the even neighbour first (the default rounding mode), then
    // divided without the rest.
    const auto whole = static_cast<qint64>(std::nearbyint(*v));
    return QVariant(static_cast<double>(whole / 45));
}

Status ConvertHoursToMinutes(core::App& app, const QString& scope)
{
    return convert(app, scope, Towards::Minutes);
}

Status ConvertMinutesToHours(core::App& app, const QString& scope)
{
    return convert(app, scope, Towards::Hours);
}

void SwitchMinuteModel(ShellContext& ctx)
{
    core::App& app = ctx.app;
    MenuModel& menu = ctx.menu;
    const bool wasMinutes = menu.IsChecked(kMinuteItem);
    const Towards towards = wasMinutes ? Towards::Hours : Towards::Minutes;
    const platform::ui::Answer answer =
        app.ui.show({towards == Towards::Hours ? towardsHoursQuestion() : towardsMinutesQuestion(),
                     QStringLiteral("Achtung"), Icon::Warning, Buttons::YesNo, 1, {}});
    if (answer != platform::ui::Answer::Yes) {
        writeMinuteSetting(ctx);
        return;
    }

    menu.SetChecked(kMinuteItem, !wasMinutes);
    app.options.MinuteModel = !wasMinutes;
    const auto restore = [&] {
        menu.SetChecked(kMinuteItem, wasMinutes);
        app.options.MinuteModel = wasMinutes;
        writeMinuteSetting(ctx);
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
    app.school.MinutesPerUnit = towards == Towards::Hours ? 45 : 1;
    app.school.UnitsPerLessonHour = 45 / app.school.MinutesPerUnit;

    const QString crlf = platform::text::CrLf;
    if (!converted.value()) {
        // The data were in the chosen model already (another program or an
        // earlier run switched them): the tick follows them, nothing is
        // converted a second time.
        app.ui.show({(towards == Towards::Hours
                          ? QStringLiteral("Die Zeitwerte in UVD und LID sind bereits im Stundenmodell gespeichert.")
                          : QStringLiteral("Die Zeitwerte in UVD und LID sind bereits im Minutenmodell gespeichert."))
                         + crlf + u"Es wurde nichts umgerechnet.",
                     QStringLiteral("Hinweis"), Icon::None, Buttons::Ok, 0, {}});
        writeMinuteSetting(ctx);
        return;
    }
    app.ui.show({(towards == Towards::Hours
                      ? QStringLiteral("Die Zeitwerte in UVD und LID wurden in das Stundenmodell umgerechnet.")
                      : QStringLiteral("Die Zeitwerte in UVD und LID wurden in das Minutenmodell umgerechnet."))
                     + crlf + crlf + u"Ihre Daten wurden vorher gesichert nach " + backup.value(),
                 QStringLiteral("Hinweis"), Icon::None, Buttons::Ok, 0, {}});
    writeMinuteSetting(ctx);
}

}  // namespace shell
