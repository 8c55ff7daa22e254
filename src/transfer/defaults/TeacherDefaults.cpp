/*
 * Takes teacher and address lines from a delivered record file into the school's databases. Three
 * entry points work independently: one writes record-61 identities straight into VorgabeLID in
 * AdminDb, the other two drive the shared record readers with the settings held in DefaultReading.
 * The overloads taking a path only open the file and hand its lines on. In the reader-driven
 * paths, refused lines come back through a callback, wait in a list and go to the log after the
 * readers are done.
 */
#include "transfer/defaults/TeacherDefaults.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/reader/AddressRecordReader.h"
#include "transfer/reader/ProtokollLog.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/TeacherRecordReaders.h"

#include <algorithm>

namespace transfer::defaults {

namespace db = platform::db;

platform::Status FillTeacherIdentityDefaults(core::App& app, const reader::RecordFileText& file)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    const QString year = app.SchoolYearText.left(4);
    // The lower bound of 1 keeps a zero or negative setting from dividing the hour values by zero
    // further down.
    const int minutesPerUnit = std::max(1, app.school.MinutesPerUnit);
    const DefaultParseContext context{app.SchoolYearText, app.school.IsVocationalCollege};
    const QStringList& lines = file.lines();
    const reader::RecordFileText::Run run = file.firstRun(QStringLiteral("61"));

    db::Database& admin = *app.db.AdminDb;
    db::Transaction transaction(admin);
    if (!transaction.started().ok())
        return transaction.started();
    // The delete shares the transaction with the inserts, so an early return below leaves it
    // uncommitted. When the run has no lines, the commit still removes the school's rows.
    if (const auto done = admin.execute(QStringLiteral("Delete * From VorgabeLID Where zSNR = ?"), {school}); !done.ok())
        return done.error();
    const QString insert = QStringLiteral(
        "INSERT INTO VorgabeLID (zSNR, L61LEHK, L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, "
        "L61AND, L61PS, L61ELID, L61EUVD, L61LIDNR, Jahr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = run.first; i < run.first + run.count; ++i) {
        // Values are bound by position, so their order must follow the column list of the insert.
        // Some field names differ from the table's: L61LNAM fills L61LNNAM, L61VNAM fills L61LVNAM
        // and L61EUNT fills L61ELID.
        const DefaultRecord line = ParseDefaultLine(lines[i], context);
        QVariantList values{school};
        for (const char* column : {"L61LEHK", "L61LNAM", "L61VNAM", "L61TT", "L61MM", "L61JJ", "L61MW", "L61NAT", "L61RV",
                                   "L61BA", "L61AND"})
            values << line.rawText(QLatin1String(column));
        // With 60 minutes per unit, 25 delivered hours become 25 * 45 / 60 = 18.75; with 45 they
        // stay 25.
        for (const char* column : {"L61PS", "L61EUNT", "L61EUVD"})
            values << core::RoundHalfUp(line.number(QLatin1String(column)) * 45 / minutesPerUnit, 2);
        values << line.rawText(QStringLiteral("L61LIDNR")) << year;
        if (const auto done = admin.execute(insert, values); !done.ok())
            return done.error();
    }
    return transaction.commit();
}

platform::Status FillTeacherIdentityDefaults(core::App& app, const QString& path)
{
    const auto file = reader::OpenRecordFile(path);
    if (!file.ok())
        return file.error();
    return FillTeacherIdentityDefaults(app, file.value());
}

namespace {

// The reading state of default data. Rejected lines are kept until the
// readers' transaction has ended, then logged in Protokoll (KVQVW.MDB, which
// takes no write while the survey file's transaction is open).
struct DefaultReading {
    explicit DefaultReading(core::App& app) : log(app)
    {
        values.ReadingDefaultData = true;
        values.FileHourFieldWidth = 7;
        // The callback holds this object's address, so a DefaultReading must stay where it was
        // built and outlive the readers that use its values.
        values.Protokoll = [this](const QString& line, const QString& reason) { rejected.append({line, reason}); };
    }
    void logRejected()
    {
        for (const auto& [line, reason] : rejected)
            log.add(line, reason);
    }
    reader::ProtokollLog log;
    reader::RecordFileValues values;
    QList<std::pair<QString, QString>> rejected;
};

}  // namespace

int ReadTeacherDefaults(core::App& app, const reader::RecordFileText& file, const reader::ReadingServices* services)
{
    if (!app.db.SurveyDb)
        return kTeacherReadersFailed;
    DefaultReading reading(app);
    // The file counts in the school's own model: its hours pass as they are.
    const auto model = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                               {app.school.CurrentSchoolNumber});
    // A failed query, a null or any model other than 45 falls back to 1.
    reading.values.FileMinutesPerUnit =
        model.ok() && !model.value().isNull() && model.value().toString().trimmed() == u"45" ? 45 : 1;
    // Gives 1 for the 45 model and 45 for the fallback, so both settings always multiply to 45.
    reading.values.FileUnitsPerLessonHour = 45 / reading.values.FileMinutesPerUnit;
    // Declared outside the block because the transaction must be gone before logRejected runs,
    // while the result is still needed after it.
    bool read = false;
    {
        db::Transaction transaction(*app.db.SurveyDb);
        if (!transaction.started().ok())
            return kTeacherReadersFailed;
        reader::ReaderCall call{app, file, reading.values, services};
        // The readers return nothing, so a refused line shows only in the rejected list. All seven
        // run even if an early one refuses a line, which lets the log name the later ones too.
        for (void (*reader)(reader::ReaderCall&, bool) : {reader::ReadSatz61, reader::ReadSatz62, reader::ReadSatz63,
                                                          reader::ReadSatz64, reader::ReadSatz65, reader::ReadSatz66,
                                                          reader::ReadSatz67})
            reader(call, true);
        // A rejected line leaves the transaction to roll back.
        read = reading.rejected.isEmpty() && transaction.commit().ok();
    }
    reading.logRejected();
    return read ? kTeachersRead : kTeacherReadersFailed;
}

int ReadTeacherDefaults(core::App& app, const QString& path, const reader::ReadingServices* services)
{
    const auto file = reader::OpenRecordFile(path);
    return file.ok() ? ReadTeacherDefaults(app, file.value(), services) : kTeacherReadersFailed;
}

int ReadAddressDefaults(core::App& app, const reader::RecordFileText& file)
{
    DefaultReading reading(app);
    reader::ReaderCall call{app, file, reading.values, nullptr};
    const int result = reader::ReadDefaultAddresses(call);
    reading.logRejected();
    // Addresses of another year are refused by the reader with its message;
    // they were not read, so their bookkeeping must not say so.
    const reader::RecordFileText::Run run = file.firstRun(QStringLiteral("02"));
    // The year check comes before the reader's result and overrides it, even a 1. The count test
    // protects the index when the file has no 02 line; then the reader's result alone decides.
    if (run.count > 0 && !AddressDefaultsYearOk(file.lines()[run.first], app.SchoolYearText))
        return kAddressesOfAnotherYear;
    return result == 1 ? kAddressesRead : kAddressReaderFailed;
}

int ReadAddressDefaults(core::App& app, const QString& path)
{
    const auto file = reader::OpenRecordFile(path);
    return file.ok() ? ReadAddressDefaults(app, file.value()) : kAddressReaderFailed;
}

}  // namespace transfer::defaults
