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
#include <vector>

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

namespace {

const QString kTitle = QStringLiteral("Lehrerdaten");

// How the import goes on after one of its steps: with the step's value, or
// ended with `result`, which the step has said where there is anything to
// say.
template <typename T>
struct StepOutcome {
    std::optional<T> value;
    TeacherImportResult result = TeacherImportResult::Imported;

    static StepOutcome go(T v) { return {std::move(v), TeacherImportResult::Imported}; }
    static StepOutcome end(TeacherImportResult r) { return {std::nullopt, r}; }
};

// The file's bytes, read once and tested as every record file's are: an
// empty, binary or UTF-16 file, or one with a character of code 0 or one
// code page 1252 does not define, is refused and named; a UTF-8 file is
// read as UTF-8, never as code page 1252. Everything after reads these
// bytes, never the file on the disk, which may have changed since. A file
// refused or not readable is said here.
StepOutcome<QByteArray> ReadTheBytesOnce(core::App& app, const QString& path)
{
    platform::Result<QByteArray> bytes = transfer::reader::ReadRecordFileBytes(path);
    if (bytes.ok())
        return StepOutcome<QByteArray>::go(std::move(bytes.value()));
    const bool refused = core::reading::IsRefusedFile(bytes.error());
    app.ui.setBusyCursor(false);
    app.ui.show({bytes.error().description, refused ? QStringLiteral("Achtung") : QStringLiteral("Fehler"),
                 refused ? Icon::Warning : Icon::Critical});
    return StepOutcome<QByteArray>::end(refused ? TeacherImportResult::EndedEarly : TeacherImportResult::Failed);
}

// A teacher list's line: "LS", the school number, the teacher.
bool IsTeacherListLine(QByteArrayView bytes)
{
    return bytes.startsWith("LS");
}

// The whole file refused for its first line: a file of another kind (no
// number in characters 3 to 8 of its first line) ends without a word; a
// file of another school is refused with the words every record reader
// says. A teacher list's first line is one of its lines: a broken one is
// refused and named by its line as every other, not taken for a file of
// another kind. None: the file is read.
std::optional<TeacherImportResult> RefuseTheWholeFile(core::App& app, const QByteArray& bytes)
{
    const bool numbered = transfer::reader::CheckImportContentHeader(1, bytes);
    if (!numbered && !IsTeacherListLine(bytes))
        return TeacherImportResult::EndedEarly;
    if (numbered && !transfer::reader::ContentMatchesSchoolNumber(app, bytes)) {
        app.ui.setBusyCursor(false);
        transfer::reader::TellAnotherSchoolsFile(app);
        return TeacherImportResult::EndedEarly;
    }
    return std::nullopt;
}

// A teacher file's lines, checked before anything is asked or written.
struct TeacherFile {
    QString path;
    TeacherFileShape shape;
    // The record types the check holds the lines to: a record file's time
    // model and teachers, a teacher list's lines and their further lines.
    QStringList types;
    transfer::reader::CheckedRecordFile checked;

    // The types of the lines the readers take (the time model's line is
    // nothing to take).
    QStringList typesTaken() const { return shape.recordFile ? types.mid(1) : types; }
    // Whether the school's teachers are replaced: only by a file that
    // brings a teacher's own line to take.
    bool bringsTeachers() const { return shape.recordFile && checked.takes({QStringLiteral("61")}); }
};

// The file's lines, each against its layout as its readers cut it: a
// refused line is named and never read. The version and the shape are
// those of the lines.
TeacherFile CheckTheLines(core::App& app, const QString& path, const QByteArray& bytes,
                          transfer::reader::RecordFileValues& values)
{
    TeacherFile file;
    file.path = path;
    const transfer::reader::RecordFileText text = transfer::reader::RecordFileText::decode(bytes);
    file.shape = ScanTeacherFileShape(text.lines());
    if (file.shape.version)
        values.FileVersionCode = *file.shape.version;
    // The list's lines and the further lines 65 to 68 are read wherever
    // they stand.
    const QStringList anywhere{QStringLiteral("LS"), QStringLiteral("65"), QStringLiteral("66"), QStringLiteral("67"),
                               QStringLiteral("68")};
    file.types = file.shape.recordFile
                     ? QStringList{QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("63"),
                                   QStringLiteral("64"), QStringLiteral("65"), QStringLiteral("66"), QStringLiteral("67")}
                     : anywhere;
    // The lines as the readers will cut them: a record file's hour fields
    // seven wide, a teacher list's five.
    transfer::reader::RecordFileValues asRead = values;
    asRead.FileHourFieldWidth = file.shape.recordFile ? 7 : 5;
    asRead.ReadingDefaultData = false;
    file.checked =
        transfer::reader::CheckRecordFile(text, app.school.CurrentSchoolNumber, asRead, app, file.types, anywhere);
    return file;
}

// A file of which nothing would be taken (every line refused, or none
// beside its head) asks nothing, deletes and writes nothing: its refused
// lines are logged, and the closing notice names them.
TeacherImportResult EndWithNothingTaken(core::App& app, const TeacherFile& file, transfer::reader::ProtokollLog& log,
                                        const transfer::reader::RejectedLineSink& callersSink)
{
    const QList<core::reading::RefusedLine>& refused = file.checked.refused;
    log.beginTellingFailures(refused, callersSink);
    core::EndBusy(app.ui);
    app.ui.show({core::reading::ClosingNoticeOfTaken(file.path, 0, QString(), refused),
                 kTitle, refused.isEmpty() ? Icon::Information : Icon::Warning});
    return TeacherImportResult::EndedEarly;
}

// Whether the school's teachers go before the file's are read: asked when
// the file brings teachers and the school has some, after the lines that
// will be refused are shown, before anything is touched. Escape ends the
// import there, having changed nothing. Teachers that cannot be counted are
// not taken for none: that would replace them without the question.
StepOutcome<bool> AskWhetherTeachersGoFirst(core::App& app, const TeacherFile& file)
{
    if (!file.bringsTeachers())
        return StepOutcome<bool>::go(false);
    const auto storedTeachers = maintenance::SchoolRows(app, QStringLiteral("Satz61"));
    if (!core::ShowReadFailureOf(app, storedTeachers))
        return StepOutcome<bool>::end(TeacherImportResult::Failed);
    if (storedTeachers.value() == 0)
        return StepOutcome<bool>::go(true);
    transfer::reader::ShowRefusedBeforeTheQuestion(app, file.path, file.checked.refused, kTitle);
    const std::optional<bool> answer =
        transfer::reader::AskDeleteFirst(app, QStringLiteral("Sollen bereits vorhandene LID-Daten gelöscht werden?"));
    if (!answer) {
        app.ui.inform(maintenance::ImportCancelledText(), QStringLiteral("Datenimport"));
        return StepOutcome<bool>::end(TeacherImportResult::Cancelled);
    }
    return StepOutcome<bool>::go(*answer);
}

// The windows, when the teacher window is open: the one the reading
// brings up to date.
ImportWindows* OpenTeacherWindow(core::App& app, ImportWindows* windows)
{
    return windows && app.forms.isLoaded(kTeacherWindow) ? windows : nullptr;
}

// What a reading's unit leaves to be said once it has ended.
struct UnitEnd {
    std::vector<platform::ui::Message> held;  // what the readers had to tell
    std::optional<platform::Error> logNotEmptied;  // the teachers' import log
    std::optional<platform::Error> failure;  // the unit's writes lost
    int taken = 0;
};

// A record file's teachers (records 61 to 67; 68 is not read in this shape):
// the teaching data follow the file's model before the teachers come in
// (when they cannot, the teachers are read into the school's); replacing
// teachers takes their import log with them.
void ReadTheRecordFile(core::App& app, transfer::reader::ReaderCall& call, transfer::reader::ReadingUnit& unit,
                       ImportWindows* windows, int stored, bool deleteFirst, UnitEnd& end)
{
    transfer::reader::RecordFileValues& values = call.values;
    ImportWindows* window = OpenTeacherWindow(app, windows);
    if (window)
        window->SetColumnVisible(kTeacherWindow, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), false);
    values.FileHourFieldWidth = 7;
    values.ReadingTeacherFile = false;
    TakeFileTimeModel(app, values.FileMinutesPerUnit, stored, QStringLiteral("UVD"), windows);
    if (deleteFirst && app.db.SurveyDb && unit.enter().ok()) {
        const auto done = app.db.SurveyDb->execute(
            QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"), {app.school.CurrentSchoolNumber});
        if (!done.ok())
            end.logNotEmptied = done.error();
    }
    for (void (*reader)(transfer::reader::ReaderCall&, bool) :
         {transfer::reader::ReadSatz61, transfer::reader::ReadSatz62, transfer::reader::ReadSatz63,
          transfer::reader::ReadSatz64, transfer::reader::ReadSatz65, transfer::reader::ReadSatz66,
          transfer::reader::ReadSatz67})
        reader(call, deleteFirst);
    const bool kept = unit.commit();

    if (window) {
        window->BindGrid(kTeacherWindow, QStringLiteral("Grid1"), QString(), {});
        window->SetColumnVisible(kTeacherWindow, QStringLiteral("Grid1"), QStringLiteral("FEHLER"), true);
        SetTimeCaptions(app, *window, app.school.MinutesPerUnit == 45);
    }
    if (kept)
        RepairTeacherRows(app);
    if (window)
        RefreshTeacherWindow(app, *window, false);
}

// A teacher list carries no model: its times are the school's own. Its
// lines and the further lines 65 to 68 join the school's teachers.
void ReadTheTeacherList(core::App& app, transfer::reader::ReaderCall& call, transfer::reader::ReadingUnit& unit,
                        ImportWindows* windows, int stored)
{
    transfer::reader::RecordFileValues& values = call.values;
    ImportWindows* window = OpenTeacherWindow(app, windows);
    const int own = stored != 0 ? stored : std::max(1, app.school.MinutesPerUnit);
    values.FileMinutesPerUnit = own;
    app.school.MinutesPerUnit = own;
    values.ReadingTeacherFile = true;
    transfer::reader::ReadTeacherListRecords(call, false);
    values.FileHourFieldWidth = 5;
    for (void (*reader)(transfer::reader::ReaderCall&, bool) : {transfer::reader::ReadSatz65, transfer::reader::ReadSatz66,
                                                               transfer::reader::ReadSatz67, transfer::reader::ReadSatz68})
        reader(call, false);
    if (unit.commit())
        RepairTeacherRows(app);
    if (window)
        RefreshTeacherWindow(app, *window, true);
}

// The readers' writes as one unit: the teachers are replaced wholly or not
// at all, and a reading killed midway leaves them as they were. A line a
// reader refuses is logged, passed to the caller's sink and named beside
// the check's refusals.
UnitEnd ReadInOneUnit(core::App& app, ImportWindows* windows, const TeacherFile& file, bool deleteFirst,
                      const transfer::reader::ReadingServices& reading, transfer::reader::ProtokollLog& log,
                      const transfer::reader::RejectedLineSink& callersSink, QList<core::reading::RefusedLine>& refused)
{
    ImportContext& context = ImportContextOf(app);
    transfer::reader::RecordFileValues& values = context.RecordFile;
    const int stored = StoredMinutesPerUnit(app);
    context.StoredTimeModel = stored;
    if (file.shape.recordFile) {
        // The file's lines are read in the file's model.
        values.FileMinutesPerUnit = file.shape.fileMinutesPerUnit;
        app.school.MinutesPerUnit = file.shape.fileMinutesPerUnit;
    }
    ShowImportingStatus(app, file.path);
    log.beginTellingFailures(refused, callersSink);

    UnitEnd end;
    transfer::reader::ReadingUnit unit(app.db.SurveyDb.get(), [&](const QString& line, const QString& reason) {
        log.add(line, reason);
        if (callersSink)
            callersSink(line, reason);
        refused.append(file.checked.readerRefusal(line, reason));
    });
    values.unit = &unit;
    values.Protokoll = [&unit](const QString& line, const QString& reason) { unit.reject(line, reason); };
    context.ImportSource = 1;
    values.ImportSource = 1;
    transfer::reader::ReaderCall call{app, file.checked.kept, values, &reading};
    if (file.shape.recordFile)
        ReadTheRecordFile(app, call, unit, windows, stored, deleteFirst, end);
    else
        ReadTheTeacherList(app, call, unit, windows, stored);
    values.unit = nullptr;
    values.Protokoll = callersSink;
    end.held = unit.takeHeld();
    end.failure = unit.failure();
    end.taken = unit.taken();
    return end;
}

// One notice closes the reading: the lines read, taken and refused; what a
// reader had to tell while the unit was open comes first.
void ShowClosingNotice(core::App& app, const QString& path, const UnitEnd& end,
                       const QList<core::reading::RefusedLine>& refused)
{
    core::EndBusy(app.ui);
    for (const platform::ui::Message& m : end.held)
        app.ui.show(m);
    if (end.logNotEmptied)
        core::ShowFailureOf(app, QStringLiteral("Die Einträge der Lehrerdaten im Importprotokoll (Satz20) konnten nicht "
                                                "gelöscht werden."),
                            platform::Status(*end.logNotEmptied));
    if (end.failure)
        app.ui.show({QStringLiteral("Die eingelesenen Lehrerdaten konnten nicht gespeichert werden:") + app.LineBreak
                         + end.failure->description,
                     QStringLiteral("Fehler"), Icon::Critical});
    else
        app.ui.show({core::reading::ClosingNoticeOfTaken(path, end.taken, QString(), refused),
                     kTitle, refused.isEmpty() ? Icon::Information : Icon::Warning});
    app.ui.processEvents();
}

}  // namespace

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
    const StepOutcome<QByteArray> bytes = ReadTheBytesOnce(app, path);
    if (!bytes.value)
        return ready(bytes.result);
    if (const std::optional<TeacherImportResult> refused = RefuseTheWholeFile(app, *bytes.value))
        return ready(*refused);
    const TeacherFile file = CheckTheLines(app, path, *bytes.value, context.RecordFile);

    // The rejected lines of this reading, the check's first.
    const transfer::reader::RejectedLineSink callersSink = context.RecordFile.Protokoll;
    transfer::reader::ProtokollLog log(app);
    if (!file.checked.takes(file.typesTaken()))
        return ready(EndWithNothingTaken(app, file, log, callersSink));
    const StepOutcome<bool> deleteFirst = AskWhetherTeachersGoFirst(app, file);
    if (!deleteFirst.value)
        return ready(deleteFirst.result);

    QList<core::reading::RefusedLine> refused = file.checked.refused;
    const UnitEnd end = ReadInOneUnit(app, windows, file, *deleteFirst.value, reading, log, callersSink, refused);
    ShowClosingNotice(app, path, end, refused);
    return ready(TeacherImportResult::Imported);
}

}  // namespace imports
