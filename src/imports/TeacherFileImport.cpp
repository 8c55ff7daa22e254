#include "imports/TeacherFileImport.h"

#include "core/App.h"
#include "core/reading/ImportFileText.h"
#include "core/reading/LineReading.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/housekeeping/Merges.h"
#include "imports/ImportContext.h"
#include "imports/ImportStaging.h"
#include "imports/ImportWindows.h"
#include "imports/TimeModelSwitch.h"
#include "maintenance/Backup.h"
#include "maintenance/CatalogueMigrations.h"
#include "maintenance/DataFollowUpSteps.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/TeacherHours.h"
#include "transfer/DefaultDataImport.h"
#include "transfer/reader/ProtokollLog.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/ReadingUnit.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/TeacherRecordReaders.h"

#include <algorithm>
#include <optional>

namespace imports {

using platform::ui::Icon;
using transfer::reader::ReaderCall;

namespace {

const QString kTeacherWindow = QStringLiteral("frmLID123");

// The consistency repairs after a teacher import, then the teachers' hours.
// A repair whose rows cannot be counted is not run, and that is said.
void RepairTeacherRows(core::App& app)
{
    transfer::MoveReductionRowsOrTell(app);
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Umschlüsseln der Lehrerdaten"),
                        maintenance::RecodeTeacherCodesWhenNeeded(app));
    surveys::lid::UpdateTeacherWeeklyHours(app);
}

void SetTimeCaptions(core::App& app, ImportWindows& windows, bool hours)
{
    const QString grid = QStringLiteral("Grid1");
    const QString unit = hours ? QStringLiteral("in Std.") : QStringLiteral("in Min.");
    const auto lines = [](const QStringList& parts) { return parts.join(platform::text::CrLf); };
    windows.SetGridCaption(kTeacherWindow, grid,
                           hours ? QStringLiteral("LID123 - Angaben in Unterrichtseinheiten zu 45 Minuten")
                                 : QStringLiteral("LID123 - Angaben in Minuten"));
    windows.SetColumnCaption(kTeacherWindow, grid, QStringLiteral("L61PS"),
                             lines({QStringLiteral("Pfl.-"), QStringLiteral("std.-"), QStringLiteral("soll"), unit}));
    windows.SetColumnCaption(kTeacherWindow, grid, QStringLiteral("L61EUNT"),
                             lines({QStringLiteral("Zu"), QStringLiteral("ert."), QStringLiteral("Unt."), unit}));
    windows.SetColumnCaption(kTeacherWindow, grid, QStringLiteral("L61EUVD"),
                             lines({QStringLiteral("Ert."), QStringLiteral("Unt."),
                                    app.school.IsWaldorfSchool ? QStringLiteral("insg.") : QStringLiteral("lt. UVD"), unit}));
    const QString shortUnit = hours ? QStringLiteral("Std.") : QStringLiteral("Min.");
    windows.SetColumnCaption(kTeacherWindow, QStringLiteral("Grid5"), QStringLiteral("L65ES"), shortUnit);
    windows.SetColumnCaption(kTeacherWindow, QStringLiteral("Grid6"), QStringLiteral("L66VSTD"), shortUnit);
    windows.SetColumnCaption(kTeacherWindow, QStringLiteral("Grid7"), QStringLiteral("L67WSTD"), shortUnit);
}

// The teacher window's grids read again, "Löschen" by whether it has
// teachers.
void RefreshTeacherWindow(core::App& app, ImportWindows& windows, bool withFirstGrid)
{
    const int last = app.school.IsWaldorfSchool ? 8 : 7;
    for (int n = withFirstGrid ? 1 : 2; n <= last; ++n)
        windows.BindGrid(kTeacherWindow, QStringLiteral("Grid%1").arg(n), QString(), {});
    const auto teachers = maintenance::SchoolRows(app, QStringLiteral("Satz61"));
    core::ShowReadFailureOf(app, teachers);
    windows.SetDeleteButtonVisible(kTeacherWindow, teachers.ok() && teachers.value() > 0);
}

}  // namespace

TeacherFileShape ScanTeacherFileShape(const QStringList& lines)
{
    TeacherFileShape shape;
    for (const QString& line : lines) {
        if (line.startsWith(u"00"))
            shape.version = transfer::reader::CutText(line, 15, 4);
        if (line.startsWith(u"60")) {
            shape.recordFile = true;
            shape.fileMinutesPerUnit =
                platform::db::vbaVal(transfer::reader::CutText(line, 9, 2)) == 45.0 ? 45 : 1;
            break;
        }
    }
    return shape;
}

TeacherImportResult ImportTeacherFile(core::App& app, ImportWindows* windows,
                                      const transfer::reader::ReadingServices& reading)
{
    ImportContext& context = ImportContextOf(app);
    context.ImportTableKind = 2;
    const QString path = ChooseImportFile(app, 26);
    const auto ready = [&](TeacherImportResult result) {
        core::SetStatusText(app.ui, QString());
        return result;
    };
    if (path.isEmpty())
        return ready(TeacherImportResult::Cancelled);

    core::BusyScope busy(app.ui);
    // The file's bytes tested first, so that a binary file is named as such
    // before its first line is taken for that of a file of another kind: a
    // UTF-8 file is read as UTF-8, never as code page 1252; a binary or
    // UTF-16 file, or one with a character of code 0, is refused. A file of
    // nothing but blanks is one of another kind, which the first line's test
    // ends without a word.
    const auto bytes = transfer::reader::RecordFileText::readBytes(path);
    const auto asText = !bytes.ok()                       ? platform::Result<QByteArray>(bytes.error())
                        : bytes.value().trimmed().isEmpty() ? platform::Result<QByteArray>(bytes.value())
                                                            : transfer::reader::AsRecordFileBytes(bytes.value(), path);
    if (!asText.ok()) {
        const bool refused = core::reading::IsRefusedFile(asText.error());
        if (refused)
            app.ui.show({asText.error().description, QStringLiteral("Achtung"), Icon::Warning});
        else
            app.ui.show({asText.error().description, QStringLiteral("Fehler"), Icon::Critical});
        return ready(refused ? TeacherImportResult::EndedEarly : TeacherImportResult::Failed);
    }
    // The file is read once: its header and school number are those of the
    // bytes in hand, not of the file on the disk, which may have changed
    // since.
    if (!transfer::reader::CheckImportContentHeader(1, asText.value()))
        return ready(TeacherImportResult::EndedEarly);
    if (!transfer::reader::ContentMatchesSchoolNumber(app, asText.value())) {
        app.ui.setBusyCursor(false);
        app.ui.show({QStringLiteral("Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!"),
                     QStringLiteral("Achtung"), Icon::Critical});
        return ready(TeacherImportResult::EndedEarly);
    }
    const platform::Result<transfer::reader::RecordFileText> text = transfer::reader::RecordFileText::decode(asText.value());

    transfer::reader::RecordFileValues& values = context.RecordFile;
    const TeacherFileShape shape = ScanTeacherFileShape(text.value().lines());
    if (shape.version)
        values.FileVersionCode = *shape.version;
    const QString school = app.school.CurrentSchoolNumber;
    // Every line against its layout before anything is asked or written: a
    // refused line is logged, named in the closing notice and never read.
    const QStringList types = shape.recordFile
                                  ? QStringList{QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62"),
                                                QStringLiteral("63"), QStringLiteral("64"), QStringLiteral("65"),
                                                QStringLiteral("66"), QStringLiteral("67")}
                                  : QStringList{QStringLiteral("LS"), QStringLiteral("65"), QStringLiteral("66"),
                                                QStringLiteral("67"), QStringLiteral("68")};
    // The lines as the readers will cut them: a record file's hour fields
    // seven wide, a teacher list's five; the list's lines and the further
    // lines 65 to 68 are read wherever they stand.
    transfer::reader::RecordFileValues asRead = values;
    asRead.FileHourFieldWidth = shape.recordFile ? 7 : 5;
    asRead.ReadingDefaultData = false;
    const transfer::reader::CheckedRecordFile checked = transfer::reader::CheckRecordFile(
        text.value(), school, asRead, app, types,
        {QStringLiteral("LS"), QStringLiteral("65"), QStringLiteral("66"), QStringLiteral("67"), QStringLiteral("68")});
    QList<core::reading::RefusedLine> refused = checked.refused;
    const transfer::reader::RejectedLineSink callersSink = values.Protokoll;
    // The rejected lines of this reading, the check's first.
    transfer::reader::ProtokollLog log(app);
    // A file of which nothing would be taken asks nothing and deletes
    // nothing: its refused lines are named and logged, and the import ends.
    // (The time-model line alone is nothing to take.)
    if (!refused.isEmpty() && !checked.takes(shape.recordFile ? types.mid(1) : types)) {
        log.beginTellingFailures(refused, callersSink);
        core::EndBusy(app.ui);
        app.ui.show({core::reading::ClosingNoticeOfTaken(path, 0, QString(), refused),
                     QStringLiteral("Lehrerdaten"), Icon::Warning});
        return ready(TeacherImportResult::EndedEarly);
    }
    // A record file's teachers replace the school's or join them; either
    // answer changes them, so the question comes once the file is checked and
    // before anything is touched, and Escape ends the import there.
    // A file without a teacher's own line to take replaces none: its
    // further lines join the school's teachers, unasked.
    bool deleteFirst = checked.takes({QStringLiteral("61")});
    // Teachers that cannot be counted are not taken for none: that would
    // replace them without the question.
    const auto storedTeachers =
        shape.recordFile ? maintenance::SchoolRows(app, QStringLiteral("Satz61")) : platform::Result<qint64>(qint64(0));
    if (!core::ShowReadFailureOf(app, storedTeachers))
        return ready(TeacherImportResult::Failed);
    if (storedTeachers.value() > 0 && deleteFirst) {
        // What will be refused is known before the question is answered.
        if (!refused.isEmpty())
            app.ui.show({transfer::reader::RefusedBeforeQuestionsText(path, refused), QStringLiteral("Lehrerdaten"),
                         Icon::Warning});
        const std::optional<bool> answer =
            transfer::reader::AskDeleteFirst(app, QStringLiteral("Sollen bereits vorhandene LID-Daten gelöscht werden?"));
        if (!answer) {
            app.ui.inform(maintenance::ImportCancelledText(), QStringLiteral("Datenimport"));
            return ready(TeacherImportResult::Cancelled);
        }
        deleteFirst = *answer;
    }
    const int stored = StoredMinutesPerUnit(app);
    context.StoredTimeModel = stored;
    if (shape.recordFile) {
        // The file's lines are read in the file's model.
        values.FileMinutesPerUnit = shape.fileMinutesPerUnit;
        app.school.MinutesPerUnit = shape.fileMinutesPerUnit;
    }
    ShowImportingStatus(app, path);

    const bool windowOpen = windows && app.forms.isLoaded(kTeacherWindow);
    ImportWindows* window = windowOpen ? windows : nullptr;

    log.beginTellingFailures(refused, callersSink);
    const transfer::reader::RecordFileText& lines = checked.kept;

    // The readers' writes are one unit: the teachers are replaced wholly or
    // not at all, and a reading killed midway leaves them as they were.
    transfer::reader::ReadingUnit unit(app.db.SurveyDb.get(), [&](const QString& line, const QString& reason) {
        log.add(line, reason);
        if (callersSink)
            callersSink(line, reason);
        refused.append(checked.readerRefusal(line, reason));
    });
    values.unit = &unit;
    values.Protokoll = [&unit](const QString& line, const QString& reason) { unit.reject(line, reason); };
    context.ImportSource = 1;
    values.ImportSource = 1;
    ReaderCall call{app, lines, values, &reading};
    // Told once the unit has ended: no box waits on an open transaction.
    std::optional<platform::Error> logNotEmptied;

    if (shape.recordFile) {
        if (window)
            window->SetColumnVisible(kTeacherWindow, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), false);
        values.FileHourFieldWidth = 7;
        values.ReadingTeacherFile = false;
        // The teaching data follow the teacher data's model before the
        // teachers come in; when they cannot, the teachers are read into
        // the school's.
        TakeFileTimeModel(app, shape.fileMinutesPerUnit, stored, QStringLiteral("UVD"), windows);
        if (deleteFirst && app.db.SurveyDb && unit.enter().ok()) {
            const auto done = app.db.SurveyDb->execute(
                QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"), {school});
            if (!done.ok())
                logNotEmptied = done.error();
        }
        for (void (*reader)(ReaderCall&, bool) :
             {transfer::reader::ReadSatz61, transfer::reader::ReadSatz62, transfer::reader::ReadSatz63,
              transfer::reader::ReadSatz64, transfer::reader::ReadSatz65, transfer::reader::ReadSatz66,
              transfer::reader::ReadSatz67})
            reader(call, deleteFirst);
        const bool kept = unit.commit();

        const bool hours = app.school.MinutesPerUnit == 45;
        if (window) {
            window->BindGrid(kTeacherWindow, QStringLiteral("Grid1"), QString(), {});
            window->SetColumnVisible(kTeacherWindow, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), true);
            SetTimeCaptions(app, *window, hours);
        }
        if (kept)
            RepairTeacherRows(app);
        if (window)
            RefreshTeacherWindow(app, *window, false);
    } else {
        // A teacher list carries no model: its times are the school's own.
        const int own = stored != 0 ? stored : std::max(1, app.school.MinutesPerUnit);
        values.FileMinutesPerUnit = own;
        app.school.MinutesPerUnit = own;
        values.ReadingTeacherFile = true;
        transfer::reader::ReadTeacherListRecords(call, false);
        values.FileHourFieldWidth = 5;
        for (void (*reader)(ReaderCall&, bool) : {transfer::reader::ReadSatz65, transfer::reader::ReadSatz66,
                                                  transfer::reader::ReadSatz67, transfer::reader::ReadSatz68})
            reader(call, false);
        if (unit.commit())
            RepairTeacherRows(app);
        if (window)
            RefreshTeacherWindow(app, *window, true);
    }
    values.unit = nullptr;
    values.Protokoll = callersSink;
    // One notice closes the reading: the lines read, taken and refused;
    // what a reader had to tell while the unit was open comes first.
    core::EndBusy(app.ui);
    for (const platform::ui::Message& m : unit.takeHeld())
        app.ui.show(m);
    if (logNotEmptied)
        core::ShowFailureOf(app, QStringLiteral("Die Einträge der Lehrerdaten im Importprotokoll (Satz20) konnten nicht "
                                                "gelöscht werden."),
                            platform::Status(*logNotEmptied));
    if (unit.failure())
        app.ui.show({QStringLiteral("Die eingelesenen Lehrerdaten konnten nicht gespeichert werden:") + app.LineBreak
                         + unit.failure()->description,
                     QStringLiteral("Fehler"), Icon::Critical});
    else
        app.ui.show({core::reading::ClosingNoticeOfTaken(path, unit.taken(), QString(), refused),
                     QStringLiteral("Lehrerdaten"), refused.isEmpty() ? Icon::Information : Icon::Warning});
    values.Protokoll = callersSink;
    app.ui.processEvents();
    return ready(TeacherImportResult::Imported);
}

}  // namespace imports
