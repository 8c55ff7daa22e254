/*
 * Decides which record types go into the file and in what order, and runs their writers one after
 * the other. Two step tables hold the order; a step's condition is tested first, then its
 * preparing work runs, then its records are written. The preparing work and the writers share the
 * run: either can set RecordFileBroken, and a failed read sets RowsUnread. Once one of the two is
 * set, no further writer starts and the sequence ends after the current step.
 */
#include "transfer/RecordOrder.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/forms/TeachingLines.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassNumbering.h"
#include "transfer/AbiturGrades.h"
#include "transfer/RecordWriter.h"
#include "transfer/records/RecordWriters.h"


namespace transfer {

namespace {

// Trimmed because the stored form may carry blanks: "G " counts as G and leaves out records 51 and
// 54 in both orders.
bool NotFormG(const core::App& app)
{
    return app.school.SchoolForm.trimmed() != u"G";
}

bool NotSchoolAuthorityFile(const core::App& app)
{
    return !app.SchoolAuthorityExport;
}

// Only the school authority's file of a school that is not private goes without the teacher
// records 61 to 68.
bool TeachersInFile(const core::App& app)
{
    return !app.SchoolAuthorityExport || app.school.IsPrivateSchool;
}

bool VocationalCollege(const core::App& app)
{
    return app.school.IsVocationalCollege;
}

bool NotAdultEducationCollege(const core::App& app)
{
    return !app.school.IsAdultEducationCollege;
}

bool ResidenceSheet(const core::App& app)
{
    return app.options.ResidenceSheetOption;
}

bool AgeStructureSheet(const core::App& app)
{
    return app.options.AgeStructureOption;
}

void RenumberTeachingLines(RecordFileRun& run)
{
    core::RenumberUvdFollowLines(run.app);
}

// The class records and their child rows are keyed by these numbers: a file
// written after a failure would carry keys that no longer fit the classes,
// so the failure is shown once and the file is dropped.
void RunningClassNumbers(RecordFileRun& run)
{
    // A numbering function set in the run's services takes the place of the built-in one.
    const platform::Status numbered = run.services.GenerateRunningNumbers
                                          ? run.services.GenerateRunningNumbers(run.app)
                                          : surveys::kld::GenerateRunningNumbers(run.app);
    // Setting the flag is enough to end the sequence: this step has no records of its own, so the
    // loop stops right after it and no class record is written.
    if (!core::ShowFailureOf(run.app, QStringLiteral("Die laufenden Nummern der Klassen konnten nicht vergeben "
                                                     "werden. Die Datei wird nicht erstellt."),
                             numbered))
        run.RecordFileBroken = true;
}

// Training rows without trainees or contracts are not delivered.
void DeleteEmptyTrainingRows(RecordFileRun& run)
{
    // This deletes from the survey table itself, so the rows are gone after the export too. Both
    // numbers must be 0: a row with K85BET = 0 and K85TR = 2 stays, and so does one where either
    // is Null, as Null = 0 is not true in SQL. The result is not looked at, so the sequence goes
    // on after a failure.
    if (run.app.db.SurveyDb)
        (void)run.app.db.SurveyDb->execute(
            QStringLiteral("Delete * From Satz85 WHERE zSNR = ? and K85BET = 0 and K85TR = 0;"),
            {run.app.school.CurrentSchoolNumber});
}

void NormaliseGrades(RecordFileRun& run)
{
    const platform::Status normalised = run.services.NormaliseAbiturGrades
                                            ? run.services.NormaliseAbiturGrades(run.app)
                                            : NormaliseAbiturGrades(run.app);
    if (!core::ShowFailureOf(run.app, QStringLiteral("Die Abiturnoten konnten nicht vereinheitlicht werden. "
                                                     "Die Datei wird nicht erstellt."),
                             normalised))
        run.RecordFileBroken = true;
}

QStringList Types(std::initializer_list<const char*> types)
{
    QStringList list;
    for (const char* t : types)
        list.append(QLatin1String(t));
    return list;
}

void Busy(core::App& app)
{
    core::BeginBusy(app.ui);
}

}  // namespace

const QVector<SequenceStep>& PartialRecordOrder()
{
    // Built on the first call and kept, so the returned reference stays valid. A row without
    // types, condition or work, like the first, serves only to refresh the busy state.
    static const QVector<SequenceStep> steps = {
        {{}, nullptr, nullptr, true},
        {Types({"01", "03", "04", "05", "20"})},
        {Types({"51", "54"}), NotFormG},
        {Types({"93"})},
    };
    return steps;
}

const QVector<SequenceStep>& FullRecordOrder()
{
    // The place of the rows matters: teaching lines are renumbered before 71, classes are numbered
    // before 81 to 89, empty training rows are deleted before 85 is read, and grades are
    // normalised before 93. A type moved above its preparing row would be written from data not
    // yet prepared.
    static const QVector<SequenceStep> steps = {
        {Types({"01", "02", "03", "04"})},
        {Types({"05"}), NotSchoolAuthorityFile},
        {Types({"20", "42", "43"})},
        {{}, nullptr, nullptr, true},
        {Types({"51", "54"}), NotFormG},
        {Types({"61", "62", "63", "64", "65", "66", "67", "68"}), TeachersInFile},
        {{}, nullptr, RenumberTeachingLines, true},
        {Types({"71"})},
        {{}, VocationalCollege, RunningClassNumbers},
        {{}, nullptr, nullptr, true},
        {{}, VocationalCollege, DeleteEmptyTrainingRows},
        {Types({"81", "82", "83", "84", "85", "86", "87", "88", "89"})},
        {Types({"90"}), NotAdultEducationCollege},
        {{}, nullptr, NormaliseGrades, true},
        {Types({"93"})},
        {Types({"94"}), ResidenceSheet},
        {Types({"95"}), AgeStructureSheet},
        {Types({"96", "97", "98"})},
    };
    return steps;
}

// Tests the same conditions as WriteRecordSequence but runs none of the preparing work, so it
// changes no data. For a school of form G the partial order gives 01, 03, 04, 05, 20, 93.
QStringList RecordTypesInOrder(const core::App& app, bool partial)
{
    QStringList types;
    for (const SequenceStep& step : partial ? PartialRecordOrder() : FullRecordOrder())
        if (!step.condition || step.condition(app))
            types += step.recordTypes;
    return types;
}

const RecordWriterDef* FindRecordWriter(const QString& recordType)
{
    // The pointer returned leads into the writers' own tables, not to the local span. If two
    // writers had the same type, the first in this order would win.
    for (const std::span<const RecordWriterDef> writers :
         {SchoolRecordWriters(), SchoolDataRecordWriters(), LeaverRecordWriters(), TeacherRecordWriters(),
          ClassRecordWriters(), FurtherRecordWriters(), SheetRecordWriters()})
        for (const RecordWriterDef& writer : writers)
            if (writer.layout->recordType() == recordType)
                return &writer;
    return nullptr;
}

void ShowRecordFileFailure(core::App& app, const QString& path, int number)
{
    platform::ui::Message message;
    message.text = u"Fehler beim Erstellen der Datei " + path + u"\r\n Code: " + QString::number(number);
    message.title = QStringLiteral("Kritischer Fehler");
    message.icon = platform::ui::Icon::Critical;
    app.ui.show(message);
}

void WriteRecordSequence(RecordFileRun& run, int partial)
{
    core::App& app = run.app;
    Busy(app);
    // The listing is opened before any data is touched, so a failure here leaves the database as
    // it was. This early return skips the end of the function and must reset the cursor itself;
    // the listing's name in FailedRecordTypes marks the run as failed.
    if (app.DepartmentMode) {
        const QString listing = platform::files::joinPath(app.paths.DefaultDataDir, QStringLiteral("EXPORT.TXT"));
        const platform::Status opened = run.OpenListing(listing);
        if (!opened.ok()) {
            ShowRecordFileFailure(app, run.RecordFilePath, opened.error().number);
            run.FailedRecordTypes.append(QStringLiteral("EXPORT.TXT"));
            app.ui.setBusyCursor(false);
            return;
        }
    }
    core::ReorganiseData(app, 0);
    // The school's attached forms decide what its records say: without
    // them the file would lack rows, and is dropped after one message.
    if (!core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app)))
        run.RowsUnread = true;

    // Only the value 1 selects the partial order; 0 or any other number gives the full one.
    for (const SequenceStep& step : partial == 1 ? PartialRecordOrder() : FullRecordOrder()) {
        if (step.condition && !step.condition(app))
            continue;
        // Comes after the condition, so a skipped step does not run its preparing work either.
        if (step.preStep)
            step.preStep(run);
        if (step.busy)
            Busy(app);
        // A file that cannot be written, or that lacks rows that could not
        // be read, takes no more lines: the writer that met it has said so
        // once, and the file is dropped.
        const auto ended = [&run] { return run.RecordFileBroken || run.RowsUnread; };
        // The flags are read again before each type, so a failure in 61 keeps 62 to 68 from
        // starting. The writer's result can be ignored: WriteRecords has noted the type in
        // FailedRecordTypes, and an error that sets neither flag does not stop the others. A type
        // without a writer is passed over.
        for (const QString& type : step.recordTypes)
            if (const RecordWriterDef* writer = FindRecordWriter(type); writer && !ended())
                (void)WriteRecords(run, *writer);
        // Leaving here also spares the later preparing work: after a failure in 71, no classes are
        // numbered and no training rows deleted.
        if (ended())
            break;
    }

    // Reached after a full run and after a break alike; closing does nothing when no listing was
    // opened.
    app.ui.setBusyCursor(false);
    run.CloseListing();
}

}  // namespace transfer
