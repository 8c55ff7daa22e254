#include "surveys/lid/MinuteConversion.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"

#include <cmath>
#include <optional>
#include <span>

namespace surveys::lid {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;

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
Status convertInUnit(core::App& app, bool teachers, bool lessons, Towards towards, bool withDefaults)
{
    Database& survey = *app.db.SurveyDb;
    Database& admin = *app.db.AdminDb;
    const QString school = app.school.CurrentSchoolNumber;
    platform::db::Transaction savepoint(survey);
    if (!savepoint.started().ok())
        return savepoint.started();
    if (teachers) {
        for (const TeacherTable& t : kTeacherTables) {
            if (t.file == File::Admin && !withDefaults)
                continue;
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

Status convert(core::App& app, const QString& scope, Towards towards, bool withDefaults = true)
{
    const bool teachers = scope == u"lid" || scope == u"gesamt";
    const bool lessons = scope == u"uvd" || scope == u"gesamt";
    if (!teachers && !lessons)
        return {};
    if (!app.db.SurveyDb || !app.db.SurveyDb->isOpen() || (teachers && withDefaults && (!app.db.AdminDb || !app.db.AdminDb->isOpen())))
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    // Called inside a unit of both files, the conversion is part of it;
    // called on its own, it is a unit of its own.
    if (app.db.SurveyDb->transactionDepth() > 0)
        return convertInUnit(app, teachers, lessons, towards, withDefaults);
    return core::InSurveyAndAdminTransactions(app, [&] { return convertInUnit(app, teachers, lessons, towards, withDefaults); });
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

Status ConvertImportedTeacherHoursToMinutes(core::App& app)
{
    return convert(app, QStringLiteral("lid"), Towards::Minutes, false);
}

}  // namespace surveys::lid
