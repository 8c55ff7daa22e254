/*
 * Loads pupil and address files into staging tables and carries the result into the survey
 * database. Both imports take the same path: choose a file, check that it can be read and has the
 * right header, write its schema section, settle the character set, then load. Each step can end
 * the import, and the LoadOutcome together with app.UserCancelled tells the caller how it ended.
 * Addresses are taken into the survey records at once, whereas the pupil import stops at staging
 * and its log is written by a separate call. That call depends on the staged pupils and on the
 * ImportSource set in the import context.
 */
#include "imports/StagingLoaders.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/StatusLine.h"
#include "core/housekeeping/MunicipalityCodes.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/IniSettings.h"
#include "imports/ImportHelpers.h"
#include "imports/ImportStaging.h"
#include "imports/ImportContext.h"
#include "imports/PupilValueRules.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyForm.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace imports {

namespace {

// The prefix of a pupil import's work folder in the temporary folder.
const QString kImportWorkFolder = QStringLiteral("kvqimport");

// Keeps only the folder of the chosen file, with a trailing slash.
void RememberFolder(core::App& app, const QString& path)
{
    app.import.ImportFolder = platform::files::withTrailingSlash(core::DirectoryOfPath(path));
}

// The pupils and classes the staged rows hold: "Davon <n> Schüler des
// laufenden Schuljahres in <k> Klassen."; empty when SIM cannot be read.
QString StagedPupilsAndClasses(platform::db::Database& db)
{
    // Only rows with Status 2 are counted here and in the class count, which is why the notice
    // speaks of the current school year.
    auto pupils = db.scalar(QStringLiteral("SELECT Count(*) FROM SIM WHERE Status = 2"));
    // Jet SQL has no COUNT(DISTINCT ...), so the distinct classes are formed in a subquery and its
    // rows are counted.
    auto classes = db.scalar(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT Klasse FROM SIM WHERE Status = 2)"));
    if (!pupils.ok() || !classes.ok())
        return {};
    const qint64 classCount = classes.value().toLongLong();
    // Only the word for the classes follows the number: "in 1 Klasse", "in 2 Klassen".
    return QStringLiteral("Davon %1 Schüler des laufenden Schuljahres in %2 %3.")
        .arg(pupils.value().toLongLong())
        .arg(classCount)
        .arg(classCount == 1 ? QStringLiteral("Klasse") : QStringLiteral("Klassen"));
}

}  // namespace

// Names the forms whose log rows a pupil import renews. For other sources the list is empty, and
// WritePupilImportLog then commits without having changed a row.
QStringList FormsServedByPupilImport(int importSource)
{
    switch (importSource) {
    case 0:
        return {QStringLiteral("KLD"), QStringLiteral("SCD012"), QStringLiteral("SCD011")};
    case 2:
        return {QStringLiteral("KLD")};
    case 4:
        return {QStringLiteral("SCD012")};
    case 5:
        return {QStringLiteral("SCD011")};
    default:
        return {};
    }
}

// Starts from kUnknownSoftware with an empty version and replaces them only by what SIM holds. A
// closed database, a failed query, no rows or a blank name leave the default in place, so the
// caller gets a usable name without having to handle an error.
SendingSoftware SendingSoftwareOfPupils(core::App& app)
{
    SendingSoftware software{kUnknownSoftware, QString()};
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return software;
    auto names = db->firstColumn(QStringLiteral(
        "SELECT DISTINCT Produktname FROM SIM WHERE Produktname IS NOT NULL ORDER BY Produktname"));
    if (!names.ok() || names.value().isEmpty())
        return software;
    // If the staged rows name several products, the first in sort order is taken.
    const QString name = platform::db::toText(names.value().first());
    if (name.trimmed().isEmpty())
        return software;
    software.name = name;
    auto versions = db->firstColumn(QStringLiteral(
        "SELECT DISTINCT Produktversion FROM SIM WHERE Produktname IS NOT NULL ORDER BY Produktversion"));
    if (versions.ok() && !versions.value().isEmpty())
        software.version = platform::db::toText(versions.value().first());
    return software;
}

// Replaces the school's log rows form by form inside one transaction, so a failure halfway leaves
// the earlier log as it was. The old row is deleted before the new one is inserted, which keeps a
// repeated import from adding a second row for the same form.
platform::Status WritePupilImportLog(core::App& app, const SendingSoftware& software)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Erhebungsdatenbank ist nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    // The import log's stamps: "ddmmyy" and "hhnn" from one reading of the clock.
    const QDateTime now = app.now();
    // In Qt's formats "MM" is the month and "mm" the minute, so the case of the letters matters.
    // Five past nine in the morning gives the time "0905".
    const QString date = now.toString(QStringLiteral("ddMMyy"));
    const QString time = now.toString(QStringLiteral("HHmm"));
    if (platform::Status s = db->beginTransaction(); !s.ok())
        return s;
    for (const QString& form : FormsServedByPupilImport(ImportContextOf(app).ImportSource)) {
        // Skipped before the delete, so a row that is already there for this form stays untouched.
        // The check for SCD012 further down comes after the delete and lets the old row go.
        if (form == u"SCD011" && app.school.IsAdultEducationCollege)
            continue;
        auto deleted = db->execute(QStringLiteral("DELETE FROM Satz20 WHERE zSNR = ? AND I20BELEG = ?"), {school, form});
        // The result of the rollback is dropped on purpose here, so that the caller gets the error
        // that caused it.
        if (!deleted.ok()) {
            (void)db->rollback();
            return deleted.error();
        }
        // Primary schools have no leavers form: its log row goes, none comes.
        if (form == u"SCD012" && app.school.SchoolFormNumber == u"02")
            continue;
        // Product name and version come from the imported file, so they are bound as parameters
        // and a quotation mark in them cannot break the statement.
        auto inserted = db->execute(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS, I20SVSVR, I20IDAT, "
                                                   "I20IUHR) VALUES (?, ?, ?, ?, ?, ?)"),
                                    {school, form, software.name, software.version, date, time});
        if (!inserted.ok()) {
            (void)db->rollback();
            return inserted.error();
        }
    }
    return db->commit();
}

core::reading::LineLayout PupilLineLayout()
{
    using core::reading::FieldKind;
    using core::reading::FieldRule;
    // A grade that begins with a digit is two digits: "0x" would be grouped
    // as a grade of its own and split its class.
    const auto grade = [](const QString& value) -> std::optional<QString> {
        // "05" and "10" pass; "5", "5A" and "101" are refused. A value that begins with a letter,
        // such as "EF", is not checked further. The value must not be empty, because at(0) reads
        // its first character.
        if (value.at(0).isDigit() && (value.size() != 2 || !value.at(1).isDigit()))
            return u"„" + value + u"“ ist kein Jahrgang";
        return std::nullopt;
    };
    core::reading::LineLayout layout;
    // Klasse has no rule here, because whether it may be empty depends on Status. A rule for one
    // field cannot see that, so CheckPupilClass looks at the whole line.
    layout.fields = {
        FieldRule{QStringLiteral("Status"), FieldKind::Number, true},
        FieldRule{QStringLiteral("GebDat"), FieldKind::Date},
        FieldRule{QStringLiteral("Aufnahmedatum"), FieldKind::Date},
        FieldRule{QStringLiteral("Entldatum"), FieldKind::Date},
        FieldRule{QStringLiteral("JahrEinschulung"), FieldKind::Number},
        FieldRule{QStringLiteral("JahrWechselSekI"), FieldKind::Number},
        FieldRule{QStringLiteral("JahrZuzug"), FieldKind::Number},
        FieldRule{QStringLiteral("BezugsJahr"), FieldKind::Number},
        FieldRule{QStringLiteral("AktJahrgang"), FieldKind::Text, false, 0, 0, {}, grade},
        // A pupil without a sex would count in its class and in no sex.
        FieldRule{QStringLiteral("Geschlecht"), FieldKind::Text, true, 0, 0, {}, PupilSexFault},
    };
    return layout;
}

// Checks what takes two fields of a line at once: with Status "2" an empty or blank Klasse gets
// the line refused. Lines with another status may have no class.
std::optional<core::reading::RefusedLine> CheckPupilClass(const QStringList& columns, const QStringList& fields)
{
    // Finds a field by its column name, whatever the case or position of the column. The loop ends
    // with the shorter list, so a line with too few fields gives no value instead of reading past
    // the end; a missing Klasse field is then not refused here.
    const auto value = [&](const QString& name) -> std::optional<QString> {
        for (qsizetype i = 0; i < columns.size() && i < fields.size(); ++i)
            if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return fields.at(i).trimmed();
        return std::nullopt;
    };
    // A pupil of the current school year belongs to a class.
    if (value(QStringLiteral("Status")) == u"2")
        if (const auto klasse = value(QStringLiteral("Klasse")); klasse && klasse->isEmpty())
            return core::reading::RefusedLine{0, {}, QStringLiteral("Klasse"),
                                              QStringLiteral("fehlt bei einem Schüler mit Status 2"), {}};
    return std::nullopt;
}

// The rules for one line of the address file. Adressmerkmal matters most, as
// BuildAddressRecordsFromImport writes it to both Satz02 and Satz88 as the mark of the site.
core::reading::LineLayout AddressLineLayout()
{
    using core::reading::FieldKind;
    using core::reading::FieldRule;
    core::reading::LineLayout layout;
    layout.fields = {
        FieldRule{QStringLiteral("Adressmerkmal"), FieldKind::Text, true},
        FieldRule{QStringLiteral("PLZ"), FieldKind::Number},
        FieldRule{QStringLiteral("keinSchulbetrieb"), FieldKind::Number},
    };
    return layout;
}

// Takes the software from SIM, so it has to run while the imported pupils are still staged there,
// and with the ImportSource of that import still set. ImportPupilFile does not call it.
platform::Status LogPupilImport(core::App& app)
{
    return WritePupilImportLog(app, SendingSoftwareOfPupils(app));
}

// An import's QTemporaryDir deletes its folder when it goes out of scope. This clears folders that
// stayed behind because a run ended before that, and finds them by the prefix the import uses.
void RemoveLeftImportFolders()
{
    platform::files::removeLeftWorkFolders(kImportWorkFolder);
}

// Fills SIM from a chosen pupil file. Cancelled means the user left the dialog, NotLoaded that no
// file was chosen or its content was turned down, Failed that a technical step went wrong.
// UserCancelled is also set on Failed and when no line was taken, so callers that look only at the
// flag stop as well.
LoadOutcome ImportPupilFile(core::App& app, bool rememberFolder)
{
    ImportContextOf(app).ImportTableKind = 0;
    const QString path = ChooseImportFile(app, 19);
    if (app.UserCancelled)
        return LoadOutcome::Cancelled;
    if (path.isEmpty())
        return LoadOutcome::NotLoaded;

    // Begins after the file dialog, so the program does not show as busy while the user is
    // choosing.
    core::BusyScope busy(app.ui);
    if (rememberFolder)
        RememberFolder(app, path);

    // The reader works on a copy "xyz.txt" in a folder of its own, so the
    // file may have any name and the chosen file is never changed.
    QTemporaryDir work(platform::files::workFolderTemplate(kImportWorkFolder));
    // An empty name stands for a work folder that could not be created, so that case and a failed
    // copy share the message below. The folder lasts as long as the local variable work, which
    // covers the whole load.
    const QString copy = work.isValid() ? platform::files::joinPath(work.path(), QStringLiteral("xyz.txt")) : QString();
    if (copy.isEmpty() || !QFile::copy(platform::files::resolve(path), copy)) {
        app.ui.inform(QStringLiteral("Die Datei '%1' konnte nicht gelesen werden.").arg(QDir::toNativeSeparators(path)),
                      QStringLiteral("Datenimport"), platform::ui::Icon::Critical);
        app.UserCancelled = true;
        Ready(app);
        return LoadOutcome::Failed;
    }
    // This check gets the chosen path, while the header check after it reads the copy.
    if (RefuseUnreadableImportFile(app, path)) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }
    if (!CheckImportFileHeader(kPupilFileHeader, copy)) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }
    // The section name, the name of the copy and load.stem must agree on "xyz"; if one is renamed,
    // the others have to follow.
    if (!WriteSchemaSection(app, QStringLiteral("xyz.txt"), true).ok()) {
        app.UserCancelled = true;
        Ready(app);
        return LoadOutcome::Failed;
    }
    ShowImportingStatus(app, path);
    // Has to be settled before the load reads the copy. A file with mixed character sets ends the
    // import with SIM not yet touched.
    if (DecideCharacterSet(app, copy, true) == CharsetDecision::Mixed) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }

    StagingLoad load;
    load.folder = work.path();
    load.stem = QStringLiteral("xyz");
    // The load reads the copy, but the user knows the file by its own path.
    load.shownPath = path;
    load.intermediate = QStringLiteral("IMPSCHUELER");
    load.staging = QStringLiteral("SIM");
    load.alsoEmptied = {QStringLiteral("SCHUELER")};
    load.columnKind = kPupilColumns;
    load.columnSource = copy;
    load.layout = PupilLineLayout();
    load.checkLine = CheckPupilClass;
    StagingLoadReport report;
    // The report is a local that the load fills through this pointer; it has to outlive the call,
    // and the closing notice reads it.
    load.report = &report;
    const auto loaded = LoadStagingTable(app, load);
    if (!loaded.ok()) {
        app.UserCancelled = true;
        Ready(app);
        return LoadOutcome::Failed;
    }
    // Nothing taken, which the load said: nothing is built on the pupils
    // staged before.
    if (loaded.value() == StagingLoaded::NothingTaken) {
        app.UserCancelled = true;
        Ready(app);
        return LoadOutcome::NotLoaded;
    }
    (void)NumberStagingRows(app, QStringLiteral("SIM"));
    // The counts are queried after the load, so they describe what is now in SIM. If they cannot
    // be read, that sentence is empty and the notice still appears. Refused lines turn the icon
    // from information into a warning.
    app.ui.inform(core::reading::ClosingNotice(path, report.linesRead, StagedPupilsAndClasses(*app.db.AdminDb), report.refused,
                                               report.logFailure),
                  QStringLiteral("Datenimport"),
                  report.refused.isEmpty() ? platform::ui::Icon::Information : platform::ui::Icon::Warning);
    Ready(app);
    return LoadOutcome::Loaded;
}

// Reads the staged addresses from the admin database, looks up place keys in the key tables and
// writes the school's records in the survey database. Reading and lookups are finished before the
// transaction begins, so it holds nothing but the writes.
platform::Status BuildAddressRecordsFromImport(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    platform::db::Database* survey = app.db.SurveyDb.get();
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    if (!admin || !survey || !keys)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    auto rs = admin->openRecordset(QStringLiteral("SELECT Adressmerkmal, PLZ, Ort, Strasse, Hausnummer FROM ADRESSEN"));
    if (!rs.ok())
        return rs.error();
    struct Site {
        QVariant marker, postcode, place, street, number;
    };
    QList<Site> sites;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        sites.append({r.value(QStringLiteral("Adressmerkmal")), r.value(QStringLiteral("PLZ")),
                      r.value(QStringLiteral("Ort")), r.value(QStringLiteral("Strasse")),
                      r.value(QStringLiteral("Hausnummer"))});
    }); !walked.ok())
        return walked;
    // No staged address counts as success and leaves the school's existing records alone; going on
    // would delete them and put nothing in their place.
    if (sites.isEmpty()) {
        Ready(app);
        return {};
    }

    core::BusyScope busy(app.ui);
    // The places' keys, each place looked up once, its name bound.
    QHash<QString, QString> keyOfPlace;
    // Three sites in two places cause two lookups. The key is the place as toText gives it, and
    // the insert below must use the same form to find its entry.
    for (const Site& site : sites) {
        const QString place = platform::db::toText(site.place);
        if (keyOfPlace.contains(place))
            continue;
        // A place that cannot be looked up counts as unknown: the sites
        // are still taken over.
        auto found = core::MunicipalityKeyOfPlace(*keys, place);
        keyOfPlace.insert(place, found.ok() ? found.value() : QString::fromUtf16(core::kUnknownPlaceKey));
    }

    const QString school = app.school.CurrentSchoolNumber;
    if (platform::Status s = survey->beginTransaction(); !s.ok())
        return s;
    // Gathers the steps that can fail, so that commit or rollback is decided in one place
    // afterwards. The school's old rows in both tables go first, then each site adds one row to
    // Satz02 and one to Satz88 under the same marker.
    auto work = [&]() -> platform::Status {
        for (const char* table : {"Satz02", "Satz88"}) {
            auto d = survey->execute(QStringLiteral("DELETE FROM %1 WHERE zSNR = ?").arg(QLatin1String(table)), {school});
            if (!d.ok())
                return d.error();
        }
        for (const Site& site : sites) {
            auto a = survey->execute(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02PLZ, B02ORT, B02STR, "
                                                    "B02HNR, B02RS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                     {school, site.marker, site.postcode, site.place, site.street, site.number,
                                      keyOfPlace.value(platform::db::toText(site.place))});
            if (!a.ok())
                return a.error();
            auto b = survey->execute(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, ?, 0)"),
                                     {school, site.marker});
            if (!b.ok())
                return b.error();
        }
        return {};
    };
    // Commits only when all deletes and inserts succeeded. Otherwise the rollback brings the
    // school's earlier addresses back and the first error is returned.
    platform::Status s = work();
    if (s.ok())
        s = survey->commit();
    else
        (void)survey->rollback();
    Ready(app);
    return s;
}

// Goes the way of ImportPupilFile, but reads the chosen file itself instead of a copy and then
// takes the staged addresses over into the survey records.
LoadOutcome ImportAddressFile(core::App& app, bool rememberFolder)
{
    const QString path = ChooseImportFile(app, 41);
    if (app.UserCancelled)
        return LoadOutcome::Cancelled;
    if (path.isEmpty())
        return LoadOutcome::NotLoaded;

    core::BusyScope busy(app.ui);
    if (RefuseUnreadableImportFile(app, path)) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }
    if (!CheckImportFileHeader(kAddressFileHeader, path)) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }
    // Remembered only after the header check, so a file of the wrong kind does not change the
    // import folder.
    if (rememberFolder)
        RememberFolder(app, path);
    // The schema section carries the file's own name, as no copy with a fixed name is made here.
    const QString fileName = core::FileNameOfPath(path);
    if (!WriteSchemaSection(app, fileName, true).ok()) {
        app.UserCancelled = true;
        Ready(app);
        return LoadOutcome::Failed;
    }
    ShowImportingStatus(app, path);
    if (DecideCharacterSet(app, path, false) == CharsetDecision::Mixed) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }

    StagingLoad load = StagingLoadOfFile(path, QStringLiteral("IMPADRESSEN"), QStringLiteral("ADRESSEN"), kAddressColumns);
    load.layout = AddressLineLayout();
    StagingLoadReport report;
    load.report = &report;
    const auto loaded = LoadStagingTable(app, load);
    if (!loaded.ok()) {
        app.UserCancelled = true;
        Ready(app);
        return LoadOutcome::Failed;
    }
    // Nothing taken, which the load said: the school's addresses stay, and
    // the addresses staged before are not taken over in their place.
    if (loaded.value() == StagingLoaded::NothingTaken) {
        Ready(app);
        return LoadOutcome::NotLoaded;
    }
    // If the takeover fails, the user gets a message; the outcome is still Loaded, which here
    // refers to the staging table.
    if (platform::Status s = BuildAddressRecordsFromImport(app); !s.ok()) {
        app.ui.inform(QStringLiteral("Die Adressen konnten nicht übernommen werden.\n%1").arg(s.error().description),
                      QStringLiteral("Datenimport"), platform::ui::Icon::Critical);
    } else {
        // Twelve lines read and two refused make ten addresses taken; exactly one gets the
        // singular sentence.
        const int taken = report.linesRead - core::reading::RefusedLineCount(report.refused);
        app.ui.inform(core::reading::ClosingNotice(path, report.linesRead,
                                                   taken == 1 ? QStringLiteral("1 Adresse der Schule übernommen.")
                                                              : QStringLiteral("%1 Adressen der Schule übernommen.").arg(taken),
                                                   report.refused, report.logFailure),
                      QStringLiteral("Datenimport"),
                      report.refused.isEmpty() ? platform::ui::Icon::Information : platform::ui::Icon::Warning);
    }
    // The window may not be open, in which case there is nothing to refresh.
    if (surveys::common::SurveyForm* window = surveys::common::FindSurveyForm(app.forms, QStringLiteral("frmDependancen")))
        window->refreshGrid(QStringLiteral("Grid1"));
    Ready(app);
    return LoadOutcome::Loaded;
}

// ImportSource is set before the backup and keeps its value even if the backup fails. Without a
// successful backup the file dialog does not open. For this source FormsServedByPupilImport gives
// no forms, so no pupil log row belongs to it.
LoadOutcome RunAddressImportCommand(core::App& app)
{
    ImportContextOf(app).ImportSource = 22;
    if (!maintenance::BackupBeforeImport(app).ok())
        return LoadOutcome::NotLoaded;
    return ImportAddressFile(app, true);
}

}  // namespace imports
