#include "transfer/reader/DepartmentDataReading.h"

#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/FailureMessage.h"
#include "core/FileHelpers.h"
#include "core/StatusLine.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "core/database/DatabaseConnections.h"
#include "core/housekeeping/Relinking.h"
#include "core/reading/ImportFileText.h"
#include "maintenance/Backup.h"
#include "maintenance/CodeRemapping.h"
#include "platform/base/TextLines.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/ProtokollLog.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/ReadingUnit.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/RecordReaders.h"
#include "transfer/reader/SchoolPartsReaders.h"
#include "transfer/reader/SchoolRecordReader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace transfer::reader {

using platform::Status;
using namespace platform::ui;

namespace {

// One reading's state while the record groups are read.
struct SequenceRun {
    core::App& app;
    RecordFileValues& values;
    const RecordFileText& text;
    const ReadingServices& services;
    ReadingUnit& unit;
    bool teacherDeleteFirst = true;
    // The "geprüft" flags of the groups read, set once the unit has ended.
    QList<int> flagCodes;

    int source() const { return values.ImportSource; }
    bool formOpen(const char* name) const { return app.forms.isLoaded(QString::fromLatin1(name)); }
    // A step's failure, told once the reading's unit has ended: no box
    // waits while it is open.
    void hold(const QString& action, const Status& s)
    {
        if (!s.ok())
            unit.hold(core::FailureMessage(app, action, s.error()));
    }
    Status execute(const QString& statement, const QVariantList& params)
    {
        const auto done = app.db.SurveyDb->execute(statement, params);
        return done.ok() ? Status() : Status(done.error());
    }
};

using Condition = bool (*)(SequenceRun&);
using Service = void (*)(SequenceRun&);

enum DeleteFirst { False = 0, True = 1, TeacherAnswer = 2 };

// One operation of a record group: a reader or a service, and whether the
// reading ends after it when the user cancelled meanwhile.
struct GroupOp {
    const char16_t* recordType = nullptr;  // a reader; null for a service
    int deleteFirst = False;
    Service service = nullptr;
    bool stop = false;
    Condition when = nullptr;  // null: always
    // The reader of the record type, found once with the table; null for a
    // type without a reader.
    const RecordReaderDef* reader = nullptr;
};

struct GroupRow {
    const char* step;
    std::vector<GroupOp> ops;
    Condition condition;
    int flagCode = 0;  // SetBelegCheckedFlag mode 0 afterwards; 0 none
};

GroupOp R(const char16_t* type, int deleteFirst = False, bool stop = false, Condition when = nullptr)
{
    return GroupOp{type, deleteFirst, nullptr, stop, when, FindRecordReader(QString::fromUtf16(type))};
}
GroupOp S(Service service, bool stop = false)
{
    return GroupOp{nullptr, False, service, stop, nullptr, nullptr};
}

bool V730OrDepartment(SequenceRun& r)
{
    return r.app.DepartmentMode || r.values.isVersion(kVersion730);
}

// --- services of the groups -------------------------------------------------

void Busy(SequenceRun& r)
{
    core::BeginBusy(r.app.ui);
}

void CleanOldComments(SequenceRun& r)
{
    // Whether the file holds a comment at all: the first row found answers,
    // the rows of every school are not counted.
    const QString action = QStringLiteral("Fehler beim Löschen der alten Kommentare der Schule (Satz03)");
    const auto any = r.app.db.SurveyDb->firstColumn(QStringLiteral("SELECT TOP 1 zSNR FROM Satz03"));
    if (!any.ok())
        r.hold(action, any.error());
    if (!any.ok() || any.value().isEmpty())
        return;
    // Comments older than the survey's school year go.
    r.hold(action, r.execute(QStringLiteral("DELETE * FROM Satz03 WHERE zSNR = ? AND geändert < #01/01/")
                         + r.app.SchoolYearText.left(4) + u'#',
                     {r.app.school.CurrentSchoolNumber}));
}

// The school directory's sections copied into Satz04 inside the unit, with
// those record 04 noted to be added to the directory once the unit has
// committed.
void RebuildSchoolSections(SequenceRun& r)
{
    if (!r.services.AbgleichSatz04WeitereSF)
        return;
    const QString action = QStringLiteral("Fehler beim Übernehmen der Schulformen der Schule (Satz04)");
    const Status copied = r.services.AbgleichSatz04WeitereSF(r.app);
    r.hold(action, copied);
    const auto pending = PendingSchoolSections(r.app);
    if (!copied.ok() || !pending.ok()) {
        r.hold(action, pending.ok() ? Status() : Status(pending.error()));
        return;
    }
    const QString& school = r.app.school.CurrentSchoolNumber;
    for (const PendingSchoolSection& section : pending.value()) {
        const auto found = r.app.db.SurveyDb->countRows(
            QStringLiteral("SELECT zSNR FROM Satz04 WHERE zSNR = ? AND B04GL = ? AND B04FSP = ?"),
            {school, section.track, section.focus});
        if (!found.ok() || found.value() > 0) {
            r.hold(action, found.ok() ? Status() : Status(found.error()));
            continue;
        }
        r.hold(action, r.execute(QStringLiteral("INSERT INTO Satz04 (zSNR, B04GL, B04FSP) VALUES (?, ?, ?)"),
                                 {school, section.track, section.focus}));
    }
}

void DeriveCategories(SequenceRun& r)
{
    r.hold(QStringLiteral("Fehler beim Ableiten der Klassenkategorien (Satz81)"), surveys::kld::DeriveClassCategory(r.app));
}

void RenumberOrigins(SequenceRun& r)
{
    r.hold(QStringLiteral("Fehler beim Nummerieren der Herkunftsdaten (Satz82)"), core::RenumberSatz82Ids(r.app));
}

// The origin rows of pupils moved up within the school carry the school's
// own number when the file gave no origin school at all.
void FillOriginSchool(SequenceRun& r)
{
    if (r.app.school.IsAdultEducationCollege)
        return;
    const QString school = r.app.school.CurrentSchoolNumber;
    // One question of the school's origin rows: whether one names an origin
    // school (1), and whether one is of a pupil moved up within the school
    // (2). Without the latter there is nothing to fill, and the look into
    // the school directory for a hospital school is spared.
    const auto found = r.app.db.SurveyDb->firstColumn(
        QStringLiteral("SELECT IIf(Count(*) > 0, 1, 0) FROM Satz82 WHERE zSNR = ? AND Not K82SNR = '' AND NOT "
                       "IsNull(K82SNR) UNION ALL SELECT IIf(Count(*) > 0, 2, 0) FROM Satz82 WHERE zSNR = ? AND "
                       "(K82KART = 'V ' OR K82KART = 'W ')"),
        {school, school});
    const QString action = QStringLiteral("Fehler beim Eintragen der eigenen Schulnummer in die Herkunftsdaten (Satz82)");
    if (!found.ok())
        r.hold(action, found.error());
    const auto answered = [&found](int k) {
        return found.ok() && std::any_of(found.value().cbegin(), found.value().cend(),
                                         [k](const QVariant& v) { return v.toInt() == k; });
    };
    if (answered(1) || (found.ok() && !answered(2)) || plausi::IsHospitalSchool(r.app))
        return;
    r.hold(action, r.execute(QStringLiteral("UPDATE Satz82 SET K82SNR = ? WHERE zSNR = ? AND (K82KART = 'V ' OR K82KART = 'W ')"),
                     {school, school}));
}

// The teachers are replaced or merged as the reading's question before its
// first write was answered; the log rows of replaced teachers go with them.
void TeacherReplace(SequenceRun& r)
{
    // Unasked (the school has no teachers), the teachers' rows are
    // replaced only by a file that brings a teacher's own line.
    r.teacherDeleteFirst = r.values.TeacherDeleteAnswer.value_or(BringsLinesOf(r.text, {QStringLiteral("61")}));
    if (r.values.TeacherDeleteAnswer.value_or(false))
        r.hold(QStringLiteral("Fehler beim Löschen des Importprotokolls der Lehrerdaten (Satz20)"),
               r.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"),
                         {r.app.school.CurrentSchoolNumber}));
}

void TeacherWeeklyHours(SequenceRun& r)
{
    if (r.services.UpdateTeacherWeeklyHours)
        r.hold(QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"), r.services.UpdateTeacherWeeklyHours(r.app));
}

// The counted hours of the main and team lines are their weekly hours. The
// lines just read carry them already: only rows whose counted hours differ
// (rows kept from before the reading) are written.
void CountedHoursOfFollowLines(SequenceRun& r)
{
    r.hold(QStringLiteral("Fehler beim Setzen der gezählten Stunden der Unterrichtsdaten (Satz71)"),
           r.execute(QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST WHERE zSNR = ? AND (U71ZM = 'T' Or U71ZM = 'H') "
                                    "AND (U71ZSTD <> U71WST Or IsNull(U71ZSTD) <> IsNull(U71WST))"),
                     {r.app.school.CurrentSchoolNumber}));
}

// The grades read are brought into the record file's form; a row that
// cannot be is told (it would go into the next delivery file as it is).
void AbiturGrades(SequenceRun& r)
{
    if (r.services.NormaliseAbiturGrades)
        r.hold(QStringLiteral("Die Abiturnoten konnten nicht vereinheitlicht werden."), r.services.NormaliseAbiturGrades(r.app));
}

// The import log rows of a form.
template <const char16_t* Form>
void ImportLog(SequenceRun& r)
{
    ReaderCall call{r.app, r.text, r.values, &r.services};
    ReadSatz20(call, QString::fromUtf16(Form));
}
constexpr char16_t kKld[] = u"KLD";
constexpr char16_t kScd011[] = u"SCD011";
constexpr char16_t kScd012[] = u"SCD012";
constexpr char16_t kLid[] = u"LID";
constexpr char16_t kUvd[] = u"UVD";

void MunicipalityKeys(SequenceRun& r)
{
    r.hold(QStringLiteral("Fehler beim Aktualisieren der Gemeindeschlüssel"), maintenance::UpdateMunicipalityKeys(r.app));
}

// --- the record groups in their order ----------------------------------------

bool ClassGroup(SequenceRun& r)
{
    return r.source() == 0 || (r.source() == 2 && !r.formOpen("frmKLD323BK_AUSB"));
}

const std::vector<GroupRow>& Groups()
{
    static const std::vector<GroupRow> rows{
        {"15.1", {R(u"02", False, true)}, [](SequenceRun& r) { return r.source() == 0 || r.source() == 22; }, 22},
        {"15.2", {R(u"03"), S(CleanOldComments, true)},
         [](SequenceRun& r) { return r.source() == 0 && V730OrDepartment(r); }, 0},
        {"15.3", {R(u"04"), S(RebuildSchoolSections, true)}, [](SequenceRun& r) { return r.source() == 0; }, 0},
        {"15.4", {R(u"05", False, true)}, [](SequenceRun& r) { return r.source() == 0; }, 0},
        {"15.5",
         {S(ImportLog<kKld>), R(u"81"), S(DeriveCategories, true), R(u"82"), S(RenumberOrigins, true), R(u"83", False, true),
          R(u"86", False, true, [](SequenceRun& r) { return r.app.school.IsVocationalCollege; }),
          R(u"87", False, true), S(FillOriginSchool)},
         ClassGroup, 3},
        {"15.6",
         {R(u"84"), R(u"88", False, true, [](SequenceRun& r) { return r.source() == 0; }), R(u"89", False, true)},
         ClassGroup, 0},
        {"15.7", {R(u"42", True, true), R(u"43", False, true), S(ImportLog<kScd011>)}, [](SequenceRun& r) { return r.source() == 0; }, 4},
        {"15.8",
         {R(u"42", True, true, [](SequenceRun& r) { return r.formOpen("frmSCD011_1"); }),
          R(u"43", False, true, [](SequenceRun& r) { return r.formOpen("frmSCD011_3"); }),
          R(u"45", False, true, [](SequenceRun& r) { return r.formOpen("frmSCD011_2"); }),
          R(u"46", False, true, [](SequenceRun& r) { return r.formOpen("frmSCD011_2"); }),
          R(u"47", False, true, [](SequenceRun& r) { return r.formOpen("frmSCD011_5"); }),
          R(u"48", False, true, [](SequenceRun& r) { return r.formOpen("frmSCD011_6"); }), S(ImportLog<kScd011>)},
         [](SequenceRun& r) { return r.source() == 5; }, 4},
        {"15.9", {S(ImportLog<kScd012>), R(u"51", False, true), R(u"54", False, true)},
         [](SequenceRun& r) {
             return (r.source() == 0 || r.source() == 4) && r.app.school.SchoolForm.trimmed() != u"G"
                    && V730OrDepartment(r);
         },
         5},
        {"15.10",
         {S(TeacherReplace), R(u"61", TeacherAnswer, true), R(u"62", TeacherAnswer, true),
          R(u"63", TeacherAnswer, true), R(u"64", TeacherAnswer, true), R(u"65", TeacherAnswer, true),
          R(u"66", TeacherAnswer, true), R(u"67", TeacherAnswer, true), R(u"68", TeacherAnswer, true),
          S(ImportLog<kLid>), S(TeacherWeeklyHours)},
         [](SequenceRun& r) { return r.source() == 0 || r.source() == 1; }, 1},
        {"15.11", {R(u"71"), S(ImportLog<kUvd>), S(CountedHoursOfFollowLines), S(TeacherWeeklyHours, true)},
         [](SequenceRun& r) { return r.source() == 0 || r.source() == 3; }, 2},
        {"15.12", {S(Busy), R(u"93", False, true), S(AbiturGrades)},
         [](SequenceRun& r) { return r.source() == 0 || r.source() == 7; }, 7},
        {"15.13", {R(u"94"), S(MunicipalityKeys, true)},
         [](SequenceRun& r) {
             return r.app.options.ResidenceSheetOption && !r.formOpen("frmKLD323_Sond")
                    && !r.formOpen("frmKLD323BK_Sond") && (r.source() == 0 || r.source() == 2);
         },
         0},
        {"15.14", {R(u"95", False, true)},
         [](SequenceRun& r) {
             return r.app.options.AgeStructureOption && !r.formOpen("frmKLD323_Alter")
                    && !r.formOpen("frmKLD323BK_Alter") && (r.source() == 0 || r.source() == 2);
         },
         0},
        {"15.15", {R(u"96"), S(MunicipalityKeys, true), R(u"85", False, true)},
         [](SequenceRun& r) { return r.source() == 0 || r.source() == 2; }, 15},
        {"15.16", {R(u"98", False, true)}, [](SequenceRun& r) { return r.source() == 0 || r.source() == 8; }, 19},
        {"15.17", {R(u"97", False, true)}, [](SequenceRun& r) { return r.source() == 0 || r.source() == 9; }, 17},
        {"15.18", {R(u"90", False, true)},
         [](SequenceRun& r) {
             return (r.source() == 0 || r.source() == 24) && !r.app.school.IsAdultEducationCollege;
         },
         24},
    };
    return rows;
}

// A group runs only when one of its readers is built: the services of a
// group (the teacher question above all) belong to the records it reads.
bool HasBuiltReader(const GroupRow& row)
{
    for (const GroupOp& op : row.ops)
        if (op.reader)
            return true;
    return false;
}

// The questions "… zuvor gelöscht werden?" of the teachers and the teaching
// lines, asked once the file is checked and before the reading writes
// anything, so that at each of them the school is wholly as before the
// reading: a reading killed while one waits leaves it so. Each is asked when
// its group will be read and the school has rows of its table. Either
// answer changes the school's rows: Escape (or the title bar's close) ends
// the reading there, and False says so.
//
// A group of which the file brings no line to take (none at all, or every
// one refused) deletes nothing: its question is not asked and its readers
// merge. What the check refused is shown before the first question, so that
// the user knows, say, which teacher will not come back before answering.
bool AskQuestionsFirst(core::App& app, RecordFileValues& values, const CheckedRecordFile& file, const QString& shownFile)
{
    values.TeacherDeleteAnswer.reset();
    values.TeachingDeleteAnswer.reset();
    const int source = values.ImportSource;
    const QString school = app.school.CurrentSchoolNumber;
    const auto has = [&](const QString& table) {
        const auto n = app.db.SurveyDb->countRows(u"SELECT zSNR FROM " + table + u" WHERE zSNR = ?", {school});
        return n.ok() && n.value() > 0;
    };
    const bool teachers = (source == 0 || source == 1) && has(QStringLiteral("Satz61"));
    const bool teaching = (source == 0 || source == 3) && has(QStringLiteral("Satz71"));
    // The teachers are replaced only by teachers: a file without a teacher's
    // own line to take merges its further lines unasked.
    const bool teachersTaken = file.takes({QStringLiteral("61")});
    const bool teachingTaken = file.takes({QStringLiteral("71")});
    if (teachers && !teachersTaken)
        values.TeacherDeleteAnswer = false;
    if (teaching && !teachingTaken)
        values.TeachingDeleteAnswer = false;
    const bool asking = (teachers && teachersTaken) || (teaching && teachingTaken);
    if (asking)
        ShowRefusedBeforeTheQuestion(app, shownFile, file.refused, QStringLiteral("Abteilungsdaten"));
    if (teachers && teachersTaken) {
        values.TeacherDeleteAnswer = AskDeleteFirst(app, QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
        if (!values.TeacherDeleteAnswer)
            return false;
    }
    if (teaching && teachingTaken) {
        values.TeachingDeleteAnswer = AskDeleteFirst(app, QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
        if (!values.TeachingDeleteAnswer)
            return false;
    }
    return true;
}

// The record types a group's readers read in this reading.
QStringList GroupTypes(SequenceRun& r, const GroupRow& row)
{
    QStringList types;
    for (const GroupOp& op : row.ops)
        if (op.reader && (!op.when || op.when(r)))
            types.append(QString::fromUtf16(op.recordType));
    return types;
}

// The record types the groups of this reading read (record 01 with the
// teaching data): a file with no line of them left after the check has
// nothing to take.
QStringList TypesRead(core::App& app, RecordFileValues& values, const RecordFileText& text,
                      const ReadingServices& services, bool withTeachingData)
{
    ReadingUnit none(nullptr, {});
    SequenceRun run{app, values, text, services, none};
    QStringList types;
    if (withTeachingData)
        types.append(QStringLiteral("01"));
    for (const GroupRow& row : Groups())
        if (row.condition(run) && HasBuiltReader(row))
            types += GroupTypes(run, row);
    return types;
}

// Whether the step reads the file's import log lines (record 20).
bool ReadsImportLog(const GroupOp& op)
{
    return op.service == ImportLog<kKld> || op.service == ImportLog<kScd011> || op.service == ImportLog<kScd012>
           || op.service == ImportLog<kLid> || op.service == ImportLog<kUvd>;
}

// The record types whose lines the reading checks, counts and may refuse:
// those it reads (TypesRead), and record 20 where a group it reads logs
// from it. The lines of groups it does not read (a survey window reads its
// own) it passes over: they are neither checked nor counted, and never
// called refused.
QStringList TypesChecked(core::App& app, RecordFileValues& values, const RecordFileText& text,
                         const ReadingServices& services, bool withTeachingData)
{
    QStringList types = TypesRead(app, values, text, services, withTeachingData);
    ReadingUnit none(nullptr, {});
    SequenceRun run{app, values, text, services, none};
    for (const GroupRow& row : Groups())
        if (row.condition(run) && HasBuiltReader(row)
            && std::any_of(row.ops.cbegin(), row.ops.cend(), [](const GroupOp& op) { return ReadsImportLog(op); })) {
            types.append(QStringLiteral("20"));
            break;
        }
    return types;
}

// Reads the record groups; False when the user cancelled at a stop point
// or the unit's writes were lost.
bool ReadGroups(SequenceRun& r)
{
    for (const GroupRow& row : Groups()) {
        if (!row.condition(r) || !HasBuiltReader(row))
            continue;
        core::BeginBusy(r.app.ui);
        for (const GroupOp& op : row.ops) {
            if (op.when && !op.when(r))
                continue;
            if (op.recordType) {
                const RecordReaderDef* reader = op.reader;
                if (!reader)
                    continue;
                // A reader that replaces its rows does so only when the
                // file brings a kept line of them: a file without record 42
                // leaves the school's religion rows as they are.
                const QString type = QString::fromUtf16(op.recordType);
                const bool deleteFirst = op.deleteFirst == TeacherAnswer ? r.teacherDeleteFirst
                                                                         : op.deleteFirst == True && BringsLinesOf(r.text, {type});
                ReaderCall call{r.app, r.text, r.values, &r.services};
                reader->read(call, deleteFirst);
            } else {
                // A service's statements join the unit.
                if (!r.unit.enter().ok())
                    return false;
                op.service(r);
            }
            if (r.unit.failure())
                return false;
            if (op.stop && r.app.UserCancelled)
                return false;
        }
        // The flag lies in the administration file: it is set once the
        // groups are read, in the same unit. A form of which the file
        // brought no kept line keeps its check.
        if (row.flagCode != 0 && BringsLinesOf(r.text, GroupTypes(r, row)))
            r.flagCodes.push_back(row.flagCode);
    }
    return true;
}

// The copies are the reading's scratch files, removed again after it: they
// are not forced onto the disk as a copy of data to keep would be (the
// source stays untouched whatever happens). They hold the school's data, so
// they have the rights of a data file in their folder from the first
// moment, whatever rights the source has.
bool WriteScratchCopy(const QByteArray& bytes, const QString& to)
{
    // Made and written through one descriptor; a copy an earlier reading
    // left behind is replaced.
    const QFileDevice::Permissions rights = platform::files::dataFilePermissionsIn(QFileInfo(to).absolutePath());
    platform::Status made = platform::files::writeNewFileWithRights(to, rights, bytes);
    if (!made.ok() && made.error().number == 58 && QFile::remove(to))
        made = platform::files::writeNewFileWithRights(to, rights, bytes);
    return made.ok();
}

bool CopyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    return WriteScratchCopy(bytes, to);
}

}  // namespace

namespace {

// Whether a working copy of that name would be the chosen file itself (a
// file named as its own working copy, "abt.AB$").
bool IsTheChosenFile(const QString& copy, const QString& source)
{
    const QFileInfo copyInfo(copy);
    const QFileInfo sourceInfo(source);
    if (copyInfo.absoluteFilePath() == sourceInfo.absoluteFilePath())
        return true;
    return copyInfo.exists() && copyInfo.canonicalFilePath() == sourceInfo.canonicalFilePath();
}

}  // namespace

namespace {

// A property of KVQPC.MDB per school, the file the rows are read into (the
// unit's first file, which may hold properties while the unit is open):
// "<kind>\t<form>\t<windows>\t<stored>", or empty.
const QString kFollowUpsProperty = QStringLiteral("AbteilungsdatenFolgeschritteOffen_");
// The one mark of all schools earlier versions kept: "<school>\t<stored>",
// a survey-level reading. Read for its school until that school completes it.
const QString kSharedFollowUpsProperty = QStringLiteral("AbteilungsdatenFolgeschritteOffen");

QString followUpsProperty(const core::App& app)
{
    return kFollowUpsProperty + app.school.CurrentSchoolNumber;
}

QString storedText(const std::optional<QVariant>& stored)
{
    return stored ? stored->toString() : QString();
}

// The shared mark's time when it names the logged-in school.
platform::Result<std::optional<QString>> sharedMarkOfSchool(core::App& app)
{
    const QString stored = storedText(app.db.SurveyDb->property(kSharedFollowUpsProperty));
    if (stored.isEmpty())
        return std::optional<QString>();
    const QStringList fields = stored.split(u'\t');
    if (fields.size() != 2)
        return platform::Error{3021, u"Unlesbare Markierung einer Einlesung von Abteilungsdaten: " + stored};
    if (fields.at(0) != app.school.CurrentSchoolNumber)
        return std::optional<QString>();
    return std::optional<QString>(fields.at(1));
}

}  // namespace

Status MarkDepartmentFollowUpsOpen(core::App& app, const FollowUps& followUps)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const QString mark = QStringList{QString::number(static_cast<int>(followUps.of)), followUps.form,
                                     followUps.windows.join(u','),
                                     app.now().toString(QStringLiteral("dd.MM.yyyy hh:mm"))}
                             .join(u'\t');
    return app.db.SurveyDb->setProperty(followUpsProperty(app), mark);
}

Status MarkDepartmentFollowUpsDone(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    if (!storedText(app.db.SurveyDb->property(followUpsProperty(app))).isEmpty())
        if (Status s = app.db.SurveyDb->setProperty(followUpsProperty(app), QString()); !s.ok())
            return s;
    // The shared mark goes only with the school it names.
    const auto shared = sharedMarkOfSchool(app);
    if (!shared.ok() || !shared.value())
        return shared.ok() ? Status() : Status(shared.error());
    return app.db.SurveyDb->setProperty(kSharedFollowUpsProperty, QString());
}

platform::Result<std::optional<OpenFollowUps>> DepartmentFollowUpsOpen(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const QString stored = storedText(app.db.SurveyDb->property(followUpsProperty(app)));
    if (stored.isEmpty()) {
        const auto shared = sharedMarkOfSchool(app);
        if (!shared.ok())
            return shared.error();
        if (!shared.value())
            return std::optional<OpenFollowUps>();
        return std::optional<OpenFollowUps>(OpenFollowUps{{FollowUpsOf::SurveyLevel, {}, {}}, *shared.value()});
    }
    const QStringList fields = stored.split(u'\t');
    bool kindOk = false;
    const int kind = fields.size() == 4 ? fields.at(0).toInt(&kindOk) : -1;
    if (!kindOk || kind <= static_cast<int>(FollowUpsOf::None) || kind > static_cast<int>(FollowUpsOf::DeliveryFile))
        return platform::Error{3021, u"Unlesbare Markierung einer Einlesung von Abteilungsdaten: " + stored};
    FollowUps followUps{static_cast<FollowUpsOf>(kind), fields.at(1),
                        fields.at(2).isEmpty() ? QStringList() : fields.at(2).split(u',')};
    return std::optional<OpenFollowUps>(OpenFollowUps{std::move(followUps), fields.at(3)});
}

QString DepartmentFollowUpsOpenText(const OpenFollowUps& open)
{
    const QString cut = u" vom " + open.stored + u" wurde nach dem Speichern der Daten abgebrochen, bevor ";
    const QString after = QStringLiteral(" Der Abgleich wird jetzt nachgeholt.");
    switch (open.followUps.of) {
    case FollowUpsOf::DeliveryFile:
        return u"Die Einlesung der Lieferdatei" + cut + u"die Lehrerwochenstunden abgeglichen waren." + after;
    case FollowUpsOf::SurveyWindow:
        return u"Die Einlesung der Abteilungsdaten im Fenster " + open.followUps.form + cut
               + u"die Daten der Schule abgeglichen waren (Umschlüsselungen der geöffneten Fenster)." + after;
    case FollowUpsOf::None:
    case FollowUpsOf::SurveyLevel:
        break;
    }
    return u"Die Einlesung der Abteilungsdaten" + cut
           + u"die Daten der Schule abgeglichen waren (Lehrerwochenstunden, Summen der Abgänger, Umschlüsselungen)."
           + after;
}

QString WorkingCopyPath(const core::App& app, const QString& source, const QString& suffix)
{
    // Named from the file name alone: a dot in a folder's name never cuts.
    // The copy holds the school's data: it goes into the working folder,
    // never beside the chosen file (on a stick or a share a copy left by a
    // killed reading would stay where nothing clears it). A folder that
    // cannot be made fails the copy's write, which is told.
    core::MakeWorkingCopiesFolder(app);
    return platform::files::joinPath(core::WorkingCopiesFolder(app), core::FileNameOfPath(core::BesideWithSuffix(source, suffix)));
}

QString SchoolFormChangedText(const QString& schoolNumber, const QString& formBefore, const QString& nameBefore,
                              const QString& formAfter, const QString& nameAfter, const QString& lineBreak)
{
    const auto named = [](const QString& form, const QString& name) -> QString {
        if (name.trimmed().isEmpty())
            return u'"' + form.trimmed() + u'"';
        return u'"' + form.trimmed() + u"\" (" + name.trimmed() + u')';
    };
    return u"Die Lieferdatei hat die Schulform der Schule " + schoolNumber + u" geändert:" + lineBreak + u"bisher "
           + named(formBefore, nameBefore) + u", jetzt " + named(formAfter, nameAfter) + u'.' + lineBreak + lineBreak
           + u"Belege, Prüfungen und Lieferung richten sich ab jetzt nach der neuen Schulform.";
}

namespace {

// A department-data reading's first pass: the time model of a file with teaching
// data and the header. False, after its message, when the reading ends.
bool TimeModelAndHeaderPass(core::App& app, RecordFileValues& values, const QString& source,
                            platform::Result<QByteArray>& content, QList<QByteArrayView>& lines, bool withTeachingData)
{
    if (withTeachingData) {
        if (!content.ok()) {
            app.ui.show(Message{content.error().description, QStringLiteral("Achtung!"), Icon::Critical});
            return false;
        }
        if (!CheckRecordFileTimeModel(app, values, source, content.value(), lines))
            return false;
    }
    // The header's test and the school number's read the bytes in hand.
    if (!(content.ok() ? CheckImportContentHeader(1, content.value()) : CheckImportFileHeader(1, source))) {
        core::EndBusy(app.ui);
        core::SetStatusText(app.ui, QString());
        app.ui.show(Message{QStringLiteral("Sie versuchen, eine falsche Datei einzulesen,") + app.LineBreak
                                + QStringLiteral("der Einlesevorgang wird abgebrochen."),
                            QStringLiteral("Achtung!"), Icon::Information});
        return false;
    }
    return true;
}

// The working copy, converted from the DOS code page where needed; empty
// when it could not be made. copyOfContent tells whether it holds the bytes
// read as they are.
QString MakeWorkingCopy(core::App& app, const QString& source, const platform::Result<QByteArray>& content,
                        bool& copyOfContent)
{
    const auto dos = content.ok() ? core::DetectDosCharsetOf(app, content.value()) : core::DetectDosCharset(app, source);
    if (dos.ok() && dos.value()) {
        // A file named as its converted copy is read as it is: the
        // conversion would write over the user's file.
        if (IsTheChosenFile(core::AnsiCopyPath(app, source), source))
            return source;
        return core::ConvertAsciiFileToAnsi(app, source);
    }
    const QString workingCopy = WorkingCopyPath(app, source, QStringLiteral(".AB$"));
    copyOfContent = content.ok();
    // A file named as its own working copy is its own copy: the reading
    // works on it, and neither writes over it nor removes it.
    if (IsTheChosenFile(workingCopy, source))
        return source;
    const bool copied = copyOfContent ? WriteScratchCopy(content.value(), workingCopy) : CopyReplacing(source, workingCopy);
    return copied ? workingCopy : QString();
}

// The version gate, its refusal: a version the reading does not take
// outside the department. False when the reading ends.
bool VersionTaken(core::App& app, const RecordFileValues& values)
{
    if (values.isVersion(kVersion720))
        return true;
    if (!app.DepartmentMode && !values.isVersion(kVersion730) && !values.isVersion(kVersion551)
        && !values.isVersion(kVersionA000)) {
        app.ui.show(Message{QStringLiteral("Die gewünschten Abteilungsdaten haben ein altes Format. Funktion wird beendet."),
                            QStringLiteral("Achtung"), Icon::Warning});
        return false;
    }
    return true;
}

// The version gate, its question for a file of the version before: asked
// once nothing else refuses the file. False when the reading ends.
bool OldVersionAgreed(core::App& app, const RecordFileValues& values)
{
    if (!values.isVersion(kVersion720))
        return true;
    const QString br = app.LineBreak;
    const Message question{
        QStringLiteral("Sie haben Abteilungsdaten ausgewählt, die mit einer veralteten KVQPC-Version erzeugt "
                       "worden sind. Es handelt sich vermutlich um einen alten Datenbestand.")
            + br + br + QStringLiteral("Wollen Sie diese Daten dennoch einlesen?"),
        QStringLiteral("Abteilungsdaten einlesen"), Icon::Question, Buttons::YesNo};
    return app.ui.show(question) == Answer::Yes;
}

// Record 01 and the file's model. False when the school's hour model could
// not be read after it (told once the unit has ended). The master data are
// read again inside the unit: the domain functions read through the unit's
// own connection while it is open, so they see record 01 as read.
bool ReadSchoolRecordAndModel(ReaderCall& call, const ReadingServices& services, ReadingUnit& unit)
{
    core::App& app = call.app;
    RecordFileValues& values = call.values;
    values.FileUnitsPerLessonHour = 0;
    values.FileHourFieldWidth = 0;
    values.FileMinutesPerUnit = 0;
    if (app.DepartmentMode) {
        const QString formBefore = app.school.SchoolForm;
        const QString nameBefore = app.school.SchoolFormName;
        ReadSatz01(call, true);
        if (!unit.enter().ok())
            return false;
        if (services.LoadSchoolMasterData)
            services.LoadSchoolMasterData(app);
        // The school's forms, checks and delivery follow its school form:
        // a file that changes it must not do so unseen.
        if (!formBefore.trimmed().isEmpty() && app.school.SchoolForm.trimmed() != formBefore.trimmed())
            unit.hold(Message{SchoolFormChangedText(app.school.CurrentSchoolNumber, formBefore, nameBefore,
                                                    app.school.SchoolForm, app.school.SchoolFormName, app.LineBreak),
                              QStringLiteral("Hinweis"), Icon::Information});
        // The file's hours are read by the model: without it the reading ends.
        if (!values.ReadingRefused && services.LoadMinuteModel) {
            if (const Status model = services.LoadMinuteModel(app); !model.ok()) {
                unit.hold(core::FailureMessage(
                    app, QStringLiteral("Das Stundenmodell der Schule konnte nicht gelesen werden. Das Einlesen wird beendet."),
                    model.error()));
                return false;
            }
        }
    } else {
        ReadSatz01(call, false);
    }
    if (values.FileUnitsPerLessonHour == 0)
        values.FileUnitsPerLessonHour = app.school.UnitsPerLessonHour;
    if (values.FileHourFieldWidth == 0)
        values.FileHourFieldWidth = 7;
    if (values.FileMinutesPerUnit == 0)
        values.FileMinutesPerUnit = app.school.MinutesPerUnit;
    return true;
}

// The clean-up of orphaned child rows by the reading's import source: the scope it
// looks at; a source missing here cleans up nothing.
const QHash<int, int>& CleanupScopes()
{
    static const QHash<int, int> scopes{{0, 0}, {1, 1}, {2, 2}, {4, 3}};
    return scopes;
}

// One department-data reading from its file's test to its end: what its
// steps share (the file's bytes, the copies, the rejected lines' log and
// the unit of its writes) and the ways it ends. The steps run in the order
// of their numbers; a step that ends the reading returns how.
//
// The file is checked and every question asked before the first write;
// then the whole reading is one unit of both database files (the school's
// rows in KVQPC.MDB, the log of refused lines and the forms' checked marks
// in KVQVW.MDB): it stores all it read with one commit, or, after a
// failure, a cancel or a kill, nothing.
struct DepartmentReading {
    DepartmentReading(core::App& a, RecordFileValues& v, const ReadingServices& s, const QString& file)
        : app(a), values(v), services(s), source(file), callersSink(v.Protokoll)
    {
    }
    DepartmentReading(const DepartmentReading&) = delete;
    DepartmentReading& operator=(const DepartmentReading&) = delete;

    // How the unit's work ended when it stored nothing.
    enum class Stop { None, Cancelled, Refused, Failed };

    core::App& app;
    RecordFileValues& values;
    const ReadingServices& services;
    const QString source;
    bool showOverviewAgain = false;
    int importSource = 0;
    bool withTeachingData = false;
    // The file, read once at the start: the time-model check, the working copy
    // and the decoded text share its bytes.
    platform::Result<QByteArray> content{QByteArray()};
    // The file's lines as views into content, cut once for the time-model
    // check and the decoding; empty when content could not be read.
    QList<QByteArrayView> contentLines;
    // Whether the working copy holds the bytes read as they are.
    bool copyOfContent = false;
    QString workingCopy;
    QString secondCopy;
    // The sink the caller gave, if any: it has every rejected line too.
    const RejectedLineSink callersSink;
    // The lines refused, by the check of the file's lines before anything
    // is written or by a reader's failed write; the file's lines by their
    // text, to name a line a reader refused by its number.
    QList<core::reading::RefusedLine> refusedLines;
    CheckedRecordFile checkedFile;
    // Made inside the unit; the unit hands its rejected lines to the log,
    // so it goes first.
    std::optional<ProtokollLog> log;
    std::optional<ReadingUnit> unit;
    // The messages of the steps inside the unit, shown once it has ended.
    std::vector<Message> held;

    // --- the ways a reading ends ---------------------------------------------

    ReadingResult finish(ReadingResult result)
    {
        core::EndBusy(app.ui);
        core::SetStatusText(app.ui, QString());
        if (showOverviewAgain && app.forms.showForm)
            app.forms.showForm(QStringLiteral("frmGesamtDaten"));
        return result;
    }

    // stored: the reading's unit committed; only then are refused lines
    // named in a closing notice (a reading that stored nothing has said so).
    ReadingResult end(ReadingResult result, bool stored = false)
    {
        values.RefusedLines = refusedLines;
        values.TeacherDeleteAnswer.reset();
        values.TeachingDeleteAnswer.reset();
        values.ModelCompared = false;
        values.unit = nullptr;
        values.Protokoll = callersSink;
        // The copies go however the reading ended, refused or failed too;
        // the chosen file is never one of them.
        if (!workingCopy.isEmpty() && !IsTheChosenFile(workingCopy, source))
            QFile::remove(workingCopy);
        if (!secondCopy.isEmpty() && !IsTheChosenFile(secondCopy, source))
            QFile::remove(secondCopy);
        core::EndBusy(app.ui);
        for (const Message& m : std::exchange(held, {}))
            app.ui.show(m);
        // A reading that refused lines names them; a clean one ends without
        // a word, unless its caller closes it with a notice of its own.
        if (stored && !refusedLines.isEmpty() && !values.CallerShowsNotice)
            app.ui.show(Message{core::reading::ClosingNoticeOfTaken(source, values.LinesTaken, QString(), refusedLines),
                                QStringLiteral("Abteilungsdaten"), Icon::Warning});
        return finish(result);
    }

    // Nothing of the reading stayed: the program's view of the school goes
    // back to what the files hold again, and the user is told why.
    ReadingResult endUnstored(Stop stop, const core::SchoolContext& schoolBefore, const platform::Error& error)
    {
        values.LinesTaken = 0;
        const bool formChanged = app.school.SchoolForm != schoolBefore.SchoolForm;
        app.school = schoolBefore;
        app.options.MinuteModel = schoolBefore.MinutesPerUnit == 1;
        if (app.setMinuteModelTick)
            app.setMinuteModelTick(app.options.MinuteModel);
        if (formChanged)
            core::SetMainCaption(app);
        // A notice of what the unit did, such as a changed school form, is
        // no longer true; the failures that ended it are.
        held.erase(std::remove_if(held.begin(), held.end(), [](const Message& m) { return m.icon == Icon::Information; }),
                   held.end());
        if (stop == Stop::Cancelled) {
            held.push_back(Message{maintenance::ImportCancelledText(), QStringLiteral("Abteilungsdaten"), Icon::Information});
        } else if (stop == Stop::Failed && !error.description.isEmpty()) {
            // (A step that ended the unit without an error of the unit has
            // told its failure in a held message.)
            held.push_back(Message{QStringLiteral("Die eingelesenen Daten konnten nicht gespeichert werden:") + app.LineBreak
                                       + error.description + app.LineBreak + QStringLiteral("Es wurden keine Daten geändert."),
                                   QStringLiteral("Fehler"), Icon::Critical});
        }
        return end(stop == Stop::Refused ? ReadingResult::Refused : ReadingResult::EndedEarly);
    }

    // --- the steps -----------------------------------------------------------

    // The overview of record counts shows the counts after the reading.
    void closeOverview()
    {
        if (core::FormWindow* overview = app.forms.find(QStringLiteral("frmGesamtDaten"))) {
            overview->unload();
            showOverviewAgain = true;
        }
    }

    // The time model, the header, the working copy and the school
    // number.
    std::optional<ReadingResult> checkAndCopyFile()
    {
        // The time model and the header.
        core::BeginBusy(app.ui);
        core::SetStatusText(app.ui, QStringLiteral("Prüfe Datei ") + source, true);
        importSource = values.ImportSource;
        withTeachingData = importSource == 0 || importSource == 1 || importSource == 3;
        // An empty, binary or UTF-16 file and one with a character of code
        // 0 are refused as such; a UTF-8 file is read as UTF-8, never
        // as code page 1252. A file that cannot be read is told by the
        // header's test.
        // A file whose first line marks the DOS code page is converted
        // from it below.
        content = ReadRecordFileBytes(source, values.ShownFile, core::reading::DosCodePage::ByFirstLine);
        if (!content.ok() && core::reading::IsRefusedFile(content.error())) {
            core::EndBusy(app.ui);
            app.ui.show(Message{content.error().description, QStringLiteral("Achtung"), Icon::Warning});
            return finish(ReadingResult::EndedEarly);
        }
        if (content.ok())
            contentLines = platform::text::lineViews(content.value());
        if (!TimeModelAndHeaderPass(app, values, source, content, contentLines, withTeachingData))
            return finish(ReadingResult::EndedEarly);

        // The working copy, converted from the DOS code page where needed.
        // It lies in the working folder: what a reading killed midway left
        // there the next start clears.
        workingCopy = MakeWorkingCopy(app, source, content, copyOfContent);
        if (workingCopy.isEmpty()) {
            core::EndBusy(app.ui);
            app.ui.show(Message{QStringLiteral("Fehler beim Erstellen der Datei ")
                                    + WorkingCopyPath(app, source, QStringLiteral(".AB$")),
                                QStringLiteral("Fehler"), Icon::Critical});
            return end(ReadingResult::EndedEarly);
        }

        // The file is the logged-in school's.
        if (!(copyOfContent ? ContentMatchesSchoolNumber(app, content.value()) : FileMatchesSchoolNumber(app, workingCopy))) {
            core::EndBusy(app.ui);
            TellAnotherSchoolsFile(app);
            return end(ReadingResult::EndedEarly);
        }
        return std::nullopt;
    }

    // A file of which nothing is taken: its refused lines are this
    // reading's log, though no unit opens.
    void logRefusedFile() { ProtokollLog(app).beginTellingFailures(checkedFile.refused, callersSink); }

    // The log of this reading's rejected lines and the unit of its writes,
    // inside the unit of both files: the log emptied and the lines the check
    // refused logged there.
    Status openUnit(const QList<core::reading::RefusedLine>& checked)
    {
        log.emplace(app);
        if (const Status started = log->beginWith(checked, callersSink); !started.ok())
            return started;
        if (log->failed() > 0)
            return platform::Error{0, log->lastError()};
        // Rejected lines go to Protokoll, and on to the caller's sink, if
        // any, once the reader call that read them has ended.
        unit.emplace(app.db.SurveyDb.get(), [this, sink = callersSink](const QString& line, const QString& reason) {
            log->add(line, reason);
            if (sink)
                sink(line, reason);
            refusedLines.append(checkedFile.readerRefusal(line, reason));
        });
        values.Protokoll = [this](const QString& line, const QString& reason) { unit->reject(line, reason); };
        values.unit = &*unit;
        return {};
    }

    // The working copy, decoded once for every reader; a plain copy from
    // the bytes already in hand.
    platform::Result<RecordFileText> decode()
    {
        auto decoded = copyOfContent ? platform::Result<RecordFileText>(RecordFileText::decode(contentLines))
                                     : RecordFileText::load(workingCopy);
        if (!decoded.ok())
            app.ui.show(Message{decoded.error().description, QStringLiteral("Fehler"), Icon::Critical});
        return decoded;
    }

    // Record 01 and the file's model, and whether the reading goes on
    // after it.
    Stop readSchoolRecord(ReaderCall& call)
    {
        if (withTeachingData && !ReadSchoolRecordAndModel(call, services, *unit))
            return Stop::Failed;
        if (values.ReadingRefused)
            return Stop::Refused;
        if (app.UserCancelled)
            return Stop::Cancelled;
        return Stop::None;
    }

    // A vocational college's second copy.
    void makeSecondCopy()
    {
        if (!app.school.IsVocationalCollege)
            return;
        secondCopy = WorkingCopyPath(app, source, QStringLiteral(".AB1"));
        // A file named as its second copy already is that copy.
        if (IsTheChosenFile(secondCopy, source))
            return;
        // A plain copy's second copy is made from the bytes in hand, as the
        // first: the same bytes as a copy of the first would have. No reader
        // reads it, so a copy not made changes nothing of the reading; what
        // was written of it goes at the end with the first.
        if (copyOfContent)
            WriteScratchCopy(content.value(), secondCopy);
        else
            CopyReplacing(workingCopy, secondCopy);
    }

    // The unit's work: record 01, the record groups and the forms' checked
    // marks. Stop::None when it ran through; then it is to be committed.
    Stop readInUnit(const RecordFileText& text, const QList<core::reading::RefusedLine>& checked, platform::Error& error)
    {
        if (const Status opened = openUnit(checked); !opened.ok()) {
            error = opened.error();
            return Stop::Failed;
        }
        ReaderCall call{app, text, values};
        Stop stop = readSchoolRecord(call);
        QList<int> flagCodes;
        if (stop == Stop::None) {
            makeSecondCopy();
            SequenceRun run{app, values, text, services, *unit};
            const bool completed = ReadGroups(run);
            flagCodes = run.flagCodes;
            if (!completed)
                stop = unit->failure() ? Stop::Failed : Stop::Cancelled;
        }
        // The last reader call's savepoint ends; its rejected lines reach
        // the log.
        if (stop == Stop::None && !unit->commit())
            stop = Stop::Failed;
        if (stop == Stop::Failed && unit->failure())
            error = *unit->failure();
        if (stop != Stop::None)
            return stop;
        // The forms read are no longer checked.
        if (const Status flagged = plausi::SetBelegCheckedFlags(app, 0, flagCodes); !flagged.ok()) {
            error = flagged.error();
            return Stop::Failed;
        }
        // The caller's passes over the rows read are open until it has run
        // them: committed with the rows, a kill between is told.
        if (values.FollowUpsAfterReading.of != FollowUpsOf::None)
            if (const Status marked = MarkDepartmentFollowUpsOpen(app, values.FollowUpsAfterReading); !marked.ok()) {
                error = marked.error();
                return Stop::Failed;
            }
        values.LinesTaken = unit->taken();
        return Stop::None;
    }

    // The file read into the school's tables as one unit.
    ReadingResult readFile(std::optional<core::SchoolOrphanCleanup>& cleanup)
    {
        const auto decoded = decode();
        if (!decoded.ok())
            return end(ReadingResult::EndedEarly);
        const RecordFileText& file = decoded.value();
        ReaderCall header{app, file, values};
        ReadHeaderRecord(header);

        // A version the reading does not take.
        if (!VersionTaken(app, values))
            return end(ReadingResult::EndedEarly);

        // Every line against its layout before anything is asked or
        // written: a refused line never reaches a reader, and is logged and
        // named.
        // Its fields where its version puts them, its hour fields as wide as
        // its record 01 declares them, whatever an earlier reading left.
        // Only the lines of the record types the reading reads: a survey
        // window's reading passes over the other groups' lines.
        RecordFileValues asRead = values;
        asRead.FileHourFieldWidth = 0;
        checkedFile = CheckRecordFile(file, app.school.CurrentSchoolNumber, asRead, app,
                                      TypesChecked(app, values, file, services, withTeachingData));
        const QList<core::reading::RefusedLine>& checked = checkedFile.refused;
        refusedLines = checked;
        const RecordFileText& text = checkedFile.kept;
        values.ImportTableKind = 9;
        app.UserCancelled = false;

        // Whatever can refuse the file comes before the first question:
        // record 01's model, then a file of which nothing would be taken. A
        // refusal or a cancel here has changed nothing.
        const core::SchoolContext schoolBefore = app.school;
        if (withTeachingData) {
            values.FileUnitsPerLessonHour = 0;
            values.FileHourFieldWidth = 0;
            values.FileMinutesPerUnit = 0;
            ReaderCall modelCall{app, text, values};
            CompareRecord01Model(modelCall);
            if (values.ReadingRefused) {
                refusedLines.clear();
                return endUnstored(Stop::Refused, schoolBefore, {});
            }
        }
        // A file that brings no line to take (every line refused, or a
        // header alone) writes nothing, not even the passes of its groups.
        if (!checkedFile.takes(TypesRead(app, values, text, services, withTeachingData))) {
            if (!checked.isEmpty())
                logRefusedFile();
            if (!values.CallerShowsNotice)
                held.push_back(Message{core::reading::ClosingNoticeOfTaken(source, 0, QString(), checked),
                                       QStringLiteral("Abteilungsdaten"), Icon::Warning});
            return endUnstored(Stop::Refused, schoolBefore, {});
        }
        // The questions: an old version's, then the delete questions.
        if (!OldVersionAgreed(app, values)) {
            refusedLines.clear();
            return endUnstored(Stop::Failed, schoolBefore, {});
        }
        if (!AskQuestionsFirst(app, values, checkedFile, values.ShownFile.isEmpty() ? source : values.ShownFile)) {
            refusedLines.clear();
            return endUnstored(Stop::Cancelled, schoolBefore, {});
        }

        core::BeginBusy(app.ui);
        Stop stop = Stop::None;
        platform::Error error;
        const Status done = core::InSurveyAndAdminTransactions(app, [&]() -> Status {
            stop = readInUnit(text, checked, error);
            // The unit's savepoint ends here, before the unit of both files
            // commits or rolls back.
            values.unit = nullptr;
            held = unit ? unit->takeHeld() : std::vector<Message>{};
            unit.reset();
            if (stop == Stop::None)
                return {};
            return platform::Error{error.number, error.description.isEmpty() ? QStringLiteral("abgebrochen") : error.description};
        });
        if (!done.ok()) {
            // A unit refused before its work, or a commit that failed.
            if (stop == Stop::None) {
                stop = Stop::Failed;
                error = done.error();
            }
            refusedLines.clear();
            return endUnstored(stop, schoolBefore, error);
        }

        // The sections record 04 noted go into the school directory now that
        // the school's tables hold them; a failure leaves them noted for the
        // next start.
        if (const Status sections = WritePendingSchoolSections(app); !sections.ok())
            held.push_back(core::FailureMessage(app, QStringLiteral("Fehler beim Übernehmen der Schulformen der Schule"),
                                                sections.error()));

        // Child rows left without their parent go. The clean-up is a
        // transaction of its own after the unit: it reports a failure in a
        // message box, and only a clean-up of its own notes what it cleaned,
        // so that the next reading's clean-up may look at its school's rows
        // alone. Should the program end between the two, the orphans stay
        // until the next clean-up, which then looks at every school.
        if (CleanupScopes().contains(importSource) && cleanup)
            cleanup->run(CleanupScopes().value(importSource));
        // The main window's caption names the school's form.
        if (app.school.SchoolForm != schoolBefore.SchoolForm)
            core::SetMainCaption(app);
        return end(ReadingResult::Read, true);
    }
};

}  // namespace

ReadingResult ReadDepartmentData(core::App& app, RecordFileValues& values, const QString& path,
                                 const ReadingServices& services)
{
    // The file.
    struct ImportActive {
        RecordFileValues& values;
        explicit ImportActive(RecordFileValues& v) : values(v) { values.RecordFileImportActive = true; }
        ~ImportActive() { values.RecordFileImportActive = false; }
    } importActive(values);
    values.ReadingRefused = false;
    values.ModelCompared = false;
    values.FileHourFieldWidth = 7;
    values.ReadingTeacherFile = false;
    values.LinesTaken = 0;
    values.RefusedLines.clear();
    const QString source = path.trimmed();
    if (source.size() < 4 || !core::FileExists(source))
        return ReadingResult::EndedEarly;

    // The clean-up of orphaned child rows takes note of the file before anything of the
    // school is written.
    std::optional<core::SchoolOrphanCleanup> cleanup;
    if (CleanupScopes().contains(values.ImportSource))
        cleanup.emplace(app);

    DepartmentReading reading(app, values, services, source);
    reading.closeOverview();
    if (const auto ended = reading.checkAndCopyFile())
        return *ended;
    return reading.readFile(cleanup);
}

}  // namespace transfer::reader
