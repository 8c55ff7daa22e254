#include "surveys/lid/TeacherHours.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/TeacherTables.h"

#include <QHash>

#include <cmath>

namespace surveys::lid {

namespace {

// The key under which a code's rows are summed: the database ignores case
// when it compares texts, and the length must be the same.
QString codeKey(const QVariant& code)
{
    return platform::db::isNull(code) ? QString() : code.toString().toUpper();
}

// Sums of one value column per code key, over one query; a read that fails
// half way is a failure, not a smaller sum.
platform::Result<QHash<QString, Currency>> sumsByCode(platform::db::Database& db, const QString& statement,
                                                      const QVariantList& params)
{
    QHash<QString, Currency> sums;
    // Only read, in one walk, each row where it lies.
    const platform::Status walked = db.forEachRow(statement, params, [&](const platform::db::StatementRow& row) {
        sums[codeKey(row.value(0))] += ToCurrency(row.value(1));
        return true;
    });
    if (!walked.ok())
        return walked.error();
    return sums;
}

// A sum that cannot be read is an error, never 0: it would be written on.
platform::Result<Currency> sumOf(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    auto v = db.scalar(statement, params);
    if (!v.ok())
        return v.error();
    return ToCurrency(v.value());
}

}  // namespace

Currency ToCurrency(const QVariant& value)
{
    if (platform::db::isNull(value))
        return 0;
    // A stored number is taken as it is: its text, read back, is the very
    // same number, and making the text cost more than the rest of a sum.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::LongLong) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::llround(d * 10000.0) : 0;
    }
    bool ok = false;
    const double d = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return std::llround(d * 10000.0);
}

double FromCurrency(Currency value)
{
    return static_cast<double>(value) / 10000.0;
}

platform::Status RecomputeTeacherWeeklyHours(core::App& app)
{
    core::BusyScope busy(app.ui);
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    platform::db::Database& db = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    // Only the fields read and written: a reading calls this twice for
    // every school, and the teacher rows are wide.
    auto teachers = db.openRecordset(
        QStringLiteral("SELECT L61LEHK, L61PS, L61EUVD, L61EUNT FROM Satz61 WHERE zSNR = ?"), {school});
    if (!teachers.ok())
        return teachers.error();
    if (teachers.value()->eof())
        return {};
    core::SetStatusText(app.ui, QStringLiteral("Aktualisiere Lehrerwochenstunden"), true);
    // The status line is "Bereit" again however the work ends.
    struct ReadyAtEnd {
        core::App& app;
        ~ReadyAtEnd() { core::SetStatusText(app.ui, QString()); }
    } ready{app};
    const QVariantList p{school};
    platform::FirstFailure read;
    const QHash<QString, Currency> taught =
        read.take(app.school.IsWaldorfSchool
                      ? sumsByCode(db, QStringLiteral("SELECT L68LEHK, L68ESTD FROM Satz68 WHERE zSNR = ?"), p)
                      : sumsByCode(db,
                                   QStringLiteral("SELECT U71LEHK, U71ZSTD FROM Satz71 WHERE zSNR = ? "
                                                  "And (U71ZM = 'H' Or U71ZM = 'T')"),
                                   p));
    const auto es = read.take(sumsByCode(db, QStringLiteral("SELECT L65LEHK, L65ES FROM Satz65 WHERE zSNR = ?"), p));
    const auto vstd =
        read.take(sumsByCode(db, QStringLiteral("SELECT L66LEHK, L66VSTD FROM Satz66 WHERE zSNR = ?"), p));
    const auto wstd =
        read.take(sumsByCode(db, QStringLiteral("SELECT L67LEHK, L67WSTD FROM Satz67 WHERE zSNR = ?"), p));
    // Hours from sums that could not be read would be wrong hours.
    if (read.failed())
        return read.status();

    // Every teacher's hours or none: a row that cannot be saved rolls the
    // others back, since the callers rely on all of them being current.
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    auto& r = *teachers.value();
    while (!r.eof()) {
        const QString key = codeKey(r.value(QStringLiteral("L61LEHK")));
        const QVariant ps = r.value(QStringLiteral("L61PS"));
        const Currency uvd = taught.value(key);
        const Currency due = ToCurrency(ps) - es.value(key) + vstd.value(key) - wstd.value(key);
        const bool changed = platform::db::isNull(ps) || ToCurrency(r.value(QStringLiteral("L61EUVD"))) != uvd
                             || platform::db::isNull(r.value(QStringLiteral("L61EUVD")))
                             || ToCurrency(r.value(QStringLiteral("L61EUNT"))) != due
                             || platform::db::isNull(r.value(QStringLiteral("L61EUNT")));
        if (changed) {
            platform::Status stored = r.edit();
            if (stored.ok() && platform::db::isNull(ps))
                stored = r.setValue(QStringLiteral("L61PS"), 0.0);
            if (stored.ok())
                stored = r.setValue(QStringLiteral("L61EUVD"), FromCurrency(uvd));
            if (stored.ok())
                stored = r.setValue(QStringLiteral("L61EUNT"), FromCurrency(due));
            if (stored.ok())
                stored = r.update();
            if (!stored.ok()) {
                r.cancelUpdate();
                return stored;
            }
        }
        if (const platform::Status moved = r.moveNext(); !moved.ok())
            return moved;
    }
    return tx.commit();
}

bool UpdateTeacherWeeklyHours(core::App& app)
{
    return core::ShowFailureOf(app, QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"),
                               RecomputeTeacherWeeklyHours(app));
}

platform::Result<double> WstLtUVD(core::App& app, const QString& code)
{
    if (!app.db.SurveyDb)
        return 0.0;
    platform::db::Database& db = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const auto sum = sumOf(db,
                           QStringLiteral("SELECT Sum(L68ESTD) FROM Satz68 WHERE zSNR = ? AND L68LEHK = ? "
                                          "AND Len(L68LEHK) = Len(?)"),
                           {school, code, code});
    if (!sum.ok())
        return sum.error();
    const double hours = FromCurrency(sum.value());
    const auto stored = db.execute(QStringLiteral("UPDATE Satz61 SET L61EUVD = ? WHERE zSNR = ? AND L61LEHK = ? "
                                                  "AND Len(L61LEHK) = Len(?)"),
                                   {hours, school, code, code});
    if (!stored.ok())
        return stored.error();
    return hours;
}

platform::Result<double> TaughtHoursOfCode(core::App& app, const QString& code)
{
    if (!app.db.SurveyDb)
        return 0.0;
    const auto sum = sumOf(*app.db.SurveyDb,
                           QStringLiteral("SELECT Sum(U71ZSTD) FROM Satz71 WHERE zSNR = ? AND U71LEHK = ? "
                                          "AND Len(U71LEHK) = Len(?)"),
                           {app.school.CurrentSchoolNumber, code, code});
    if (!sum.ok())
        return sum.error();
    return FromCurrency(sum.value());
}

platform::Result<TeacherHourSums> HourSumsOfCode(core::App& app, const QString& code)
{
    TeacherHourSums sums;
    if (!app.db.SurveyDb)
        return sums;
    platform::db::Database& db = *app.db.SurveyDb;
    const QVariantList p{app.school.CurrentSchoolNumber, code};
    const std::pair<Currency*, QString> parts[] = {
        {&sums.nonTeaching, QStringLiteral("SELECT Sum(L65ES) FROM Satz65 WHERE zSNR = ? AND L65LEHK = ?")},
        {&sums.extra, QStringLiteral("SELECT Sum(L66VSTD) FROM Satz66 WHERE zSNR = ? AND L66LEHK = ?")},
        {&sums.reduced, QStringLiteral("SELECT Sum(L67WSTD) FROM Satz67 WHERE zSNR = ? AND L67LEHK = ?")},
    };
    for (const auto& [target, statement] : parts) {
        const auto sum = sumOf(db, statement, p);
        if (!sum.ok())
            return sum.error();
        *target = sum.value();
    }
    return sums;
}

platform::Result<Currency> ChildHoursOfTeacher(core::App& app, int table, qint64 teacherId)
{
    const TeacherChildTable* t = TeacherChildTableOf(table);
    if (!app.db.SurveyDb || !t || t->hours.isEmpty())
        return Currency(0);
    return sumOf(*app.db.SurveyDb, u"SELECT Sum(" + t->hours + u") FROM " + t->table + u" WHERE " + t->link + u" = ?",
                 {teacherId});
}

Currency DueHours(const QVariant& ps, const TeacherHourSums& sums)
{
    return ToCurrency(ps) + sums.extra - sums.reduced - sums.nonTeaching;
}

}  // namespace surveys::lid
