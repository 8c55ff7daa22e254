#include "transfer/defaults/TeacherDefaults.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/reader/RecordFileText.h"

#include <algorithm>

namespace transfer::defaults {

namespace db = platform::db;

platform::Status FillTeacherIdentityDefaults(core::App& app, const QString& path)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    auto file = reader::RecordFileText::load(path);
    if (!file.ok())
        return file.error();
    const QString school = app.school.CurrentSchoolNumber;
    const QString year = app.SchoolYearText.left(4);
    const int minutesPerUnit = std::max(1, app.school.MinutesPerUnit);
    const DefaultParseContext context{app.SchoolYearText, app.school.IsVocationalCollege};
    const QStringList& lines = file.value().lines();
    const reader::RecordFileText::Run run = file.value().firstRun(QStringLiteral("61"));

    db::Database& admin = *app.db.AdminDb;
    db::Transaction transaction(admin);
    if (!transaction.started().ok())
        return transaction.started();
    if (const auto done = admin.execute(QStringLiteral("Delete * From VorgabeLID Where zSNR = ?"), {school}); !done.ok())
        return done.error();
    const QString insert = QStringLiteral(
        "INSERT INTO VorgabeLID (zSNR, L61LEHK, L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, "
        "L61AND, L61PS, L61ELID, L61EUVD, L61LIDNR, Jahr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = run.first; i < run.first + run.count; ++i) {
        const DefaultRecord line = ParseDefaultLine(lines[i], context);
        QVariantList values{school};
        for (const char* column : {"L61LEHK", "L61LNAM", "L61VNAM", "L61TT", "L61MM", "L61JJ", "L61MW", "L61NAT", "L61RV",
                                   "L61BA", "L61AND"})
            values << line.rawText(QLatin1String(column));
        for (const char* column : {"L61PS", "L61EUNT", "L61EUVD"})
            values << core::RoundHalfUp(line.number(QLatin1String(column)) * 45 / minutesPerUnit, 2);
        values << line.rawText(QStringLiteral("L61LIDNR")) << year;
        if (const auto done = admin.execute(insert, values); !done.ok())
            return done.error();
    }
    return transaction.commit();
}

}  // namespace transfer::defaults
