#include "maintenance/Backup.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/Integrity.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include "core/setup/DatabaseLocks.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/SetupState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <filesystem>


namespace maintenance {

namespace {

constexpr char kBackupCreatedProperty[] = "SicherungErstellt";
using platform::Error;
using platform::Status;
using platform::db::Database;

bool isSurveyTable(const QString& name)
{
    return name.left(4).toUpper() == u"SATZ";
}

// The tables without keys, indexes, defaults or rules: the fields as they
// are. A table that cannot be read or made fails the backup.
Status copyTableStructuresImpl(Database& source, Database& backup, const QStringList& tables)
{
    for (const QString& table : tables) {
        const auto fields = source.fields(table);
        if (!fields.ok())
            return fields.error();
        platform::db::TableDef def{table, {}, {}};
        for (const platform::db::FieldInfo& f : fields.value())
            def.fields.append(platform::db::FieldDef{f.name, f.type, f.size});
        if (Status s = backup.createTable(def); !s.ok())
            return Error{s.error().number, table + u": " + s.error().description};
    }
    return {};
}

// The school's rows of every table, each value as the survey database holds
// it, in one transaction of the backup.
Status copyTableRows(Database& source, Database& backup, const QStringList& tables, const QString& school,
                     QList<qint64>* copied)
{
    auto done = backup.copyRowsFrom(source.path(), tables, QStringLiteral("zSnr"), school);
    if (!done.ok())
        return done.error();
    *copied = done.value();
    return {};
}

// The backup as it lies on the disk, opened afresh, must hold as many rows
// of each table as the survey database holds of the school.
Status compareRowCounts(core::App& app, Database& source, const QString& path, const QStringList& tables,
                        const QString& school, const QList<qint64>& copied)
{
    const QString password = app.settings.DatabasePassword;
    auto written = Database::open(path, core::DatabaseOptions(app, password.isEmpty() ? QString() : u"; pwd=" + password));
    if (!written.ok())
        return written.error();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QString& table = tables.at(i);
        const QString select = u"Select * From " + table + u" Where zSnr = ?;";
        const auto expected = source.countRows(select, {school});
        if (!expected.ok())
            return expected.error();
        const auto found = written.value()->countRows(select, {school});
        if (!found.ok())
            return found.error();
        if (found.value() != expected.value() || copied.value(i, -1) != expected.value())
            return Error{3021, u"In der Tabelle " + table + u" wurden " + QString::number(found.value()) + u" von "
                                   + QString::number(expected.value()) + u" Zeilen gesichert."};
    }
    return {};
}

// A backup that failed is taken away: a file under a backup's name must be
// a whole backup, and on a full disk its room is given back.
void removeBackupFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

void showBackupFailure(core::App& app, const Error& error)
{
    app.ui.show({u"Fehler beim Sichern der Datenbank: " + error.description, QStringLiteral("Datensicherung"),
                 platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
}

}  // namespace

Status EnsureBackupFolder(core::App& app)
{
    const QString folder = BackupFolder(app);
    if (platform::files::folderExists(folder))
        return {};
    QString reason;
    if (platform::files::makeDataFolder(folder, &reason))
        return {};
    const Error e{75, reason.isEmpty() ? QStringLiteral("Kein Verzeichnis") : reason};
    app.ui.show({u"Verzeichnis '" + folder + u"' konnte nicht angelegt werden. Fehler: " + QString::number(e.number)
                     + u"; " + e.description + u'.',
                 QStringLiteral("Achtung"), platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    return e;
}

namespace {

// The file system of the backup folder must hold a copy of the whole survey
// database. A terminal server's shares are not measured.
Status checkFreeSpace(core::App& app, const QString& folder)
{
    if (app.TerminalServerMode)
        return {};
    const double free = core::FreeDiskSpace(folder, false);
    const double needed = static_cast<double>(QFileInfo(platform::files::resolve(app.paths.SurveyDbPath)).size()) / 1048576.0;
    QString text;
    if (free < 0)
        text = u"Der freie Speicherplatz auf dem Laufwerk " + folder + u" konnte nicht ermittelt werden.";
    else if (needed >= free)
        text = u"Nicht genügend Speicherplatz auf dem Laufwerk " + folder + u'.';
    else
        return {};
    app.ui.show({text + app.LineBreak + u"Sicherung wird abgebrochen.", {}, platform::ui::Icon::None,
                 platform::ui::Buttons::Ok, 0, {}});
    return Error{61, text};
}

}  // namespace

QString BackupFolder(const core::App& app)
{
    return platform::files::joinPath(app.paths.DefaultDataDir, QStringLiteral("sicherungen"));
}

QString BackupFileName(const QDate& day, int sequenceNumber, const QString& kind)
{
    return (day.toString(u"yyyyMMdd") + u'_' + QString::number(sequenceNumber) + u'_' + kind + u"sicherung.mdb")
        .toUpper();
}

namespace {

// The folder and name a manual backup goes to, chosen in the save dialog
// with the day's first free name proposed. Nothing when the user cancels,
// chooses no name or keeps an existing file.
std::optional<QString> chooseManualTarget(core::App& app, const QString& folder, const QString& proposed)
{
    core::FileDialogState& dialog = app.setup.FileDialog;
    dialog.InitDir = folder;
    dialog.DialogTitle = QStringLiteral("Sichern nach...");
    dialog.Filter = QStringLiteral("Alle Dateien|*.*");
    dialog.FilterIndex = 1;
    dialog.FileName = proposed;
    dialog.CancelError = true;
    dialog.Flags = 4;
    const auto chosen = core::ShowSave(app);
    if (!chosen.ok() || chosen.value().isEmpty())
        return std::nullopt;
    const QString path = platform::files::toNativeSeparators(chosen.value());
    if (QFileInfo(path).fileName().isEmpty())
        return std::nullopt;
    if (QFileInfo::exists(path)) {
        const auto answer = app.ui.show({u"Es existiert bereits eine Sicherung mit dem Namen " + QFileInfo(path).fileName()
                                             + u". Soll die Sicherung überschrieben werden?",
                                         QStringLiteral("Daten sichern"), platform::ui::Icon::Question,
                                         platform::ui::Buttons::YesNo, 0, {}});
        if (answer != platform::ui::Answer::Yes)
            return std::nullopt;
    }
    return path;
}

// The file a backup is written to before it is whole: beside its final
// name, under a name no backup has.
constexpr char kPartSuffix[] = ".teil";

QString partFileOf(const QString& path)
{
    const QFileInfo info(path);
    return platform::files::joinPath(info.absolutePath(), u'.' + info.fileName() + QLatin1String(kPartSuffix));
}

// The files of backups killed while they were written in a folder: hidden
// ".<name>.teil" with their journals. A backup that ends, well or not, takes
// its own away; one killed midway leaves them for the next backup in the
// folder or the next start.
void removePartFilesIn(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() > 1 + int(sizeof kPartSuffix) && name.startsWith(u'.')
            && name.endsWith(QLatin1String(kPartSuffix)))
            removeBackupFile(dir.filePath(name));
    }
}

// A backup written outside the backup folder (the manual backup goes where
// the user chooses: a stick, a share) notes its unfinished file in the
// working folder of the data folder before it makes it, and takes the note
// away when it ends, well or not: a backup killed midway leaves the note,
// by which the next start finds and removes the file. One path a line; a
// file in a folder not reachable at a start (a stick taken away) stays
// noted for a later start.
QString partNotePath(const core::App& app)
{
    return platform::files::joinPath(core::WorkingCopiesFolder(app), QStringLiteral("Sicherungen-in-Arbeit.txt"));
}

QStringList notedParts(const core::App& app)
{
    const QString note = partNotePath(app);
    if (!QFileInfo::exists(note))
        return {};
    const auto bytes = platform::files::readFile(note);
    if (!bytes.ok())
        return {};
    return QString::fromUtf8(bytes.value()).split(u'\n', Qt::SkipEmptyParts);
}

Status writeNotedParts(const core::App& app, const QStringList& parts)
{
    const QString note = partNotePath(app);
    if (parts.isEmpty()) {
        if (QFile::exists(note) && !QFile::remove(note))
            return Error{75, u"Die Datei " + note + u" konnte nicht gelöscht werden."};
        return {};
    }
    if (!core::MakeWorkingCopiesFolder(app))
        return Error{75, u"Verzeichnis '" + core::WorkingCopiesFolder(app) + u"' konnte nicht angelegt werden."};
    return platform::files::writeFileAtomic(note, parts.join(u'\n').toUtf8());
}

// Only a backup's unfinished file is ever removed by the note: a hidden
// ".<name>.teil".
bool isPartFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.size() > 1 + int(sizeof kPartSuffix) && name.startsWith(u'.') && name.endsWith(QLatin1String(kPartSuffix));
}

Status notePart(const core::App& app, const QString& part)
{
    QStringList parts = notedParts(app);
    if (!parts.contains(part))
        parts.append(part);
    return writeNotedParts(app, parts);
}

void forgetPart(const core::App& app, const QString& part)
{
    QStringList parts = notedParts(app);
    if (parts.removeAll(part) == 0)
        return;
    // A note that stays names a file no longer there: the next start
    // drops it.
    if (const Status written = writeNotedParts(app, parts); !written.ok())
        qWarning("The backup's note could not be updated: %s", qPrintable(written.error().description));
}

// The noted files of backups killed midway, with their journals; those in
// a folder that cannot be reached now stay noted.
void removeNotedParts(const core::App& app)
{
    QStringList kept;
    for (const QString& part : notedParts(app)) {
        if (!isPartFile(part))
            continue;
        if (!QFileInfo(QFileInfo(part).absolutePath()).isDir()) {
            kept.append(part);
            continue;
        }
        removeBackupFile(part);
    }
    if (const Status written = writeNotedParts(app, kept); !written.ok())
        qWarning("The backups' note could not be updated: %s", qPrintable(written.error().description));
}

}  // namespace

QStringList BackupTableNames(platform::db::Database& source)
{
    QStringList tables;
    for (const QString& table : source.tableNames()) {
        if (isSurveyTable(table))
            tables.append(table);
    }
    return tables;
}

Status CopyBackupTableStructures(platform::db::Database& source, platform::db::Database& backup)
{
    return copyTableStructuresImpl(source, backup, BackupTableNames(source));
}

Status CopyBackupTableRows(platform::db::Database& source, platform::db::Database& backup, const QString& school)
{
    QList<qint64> copied;
    return copyTableRows(source, backup, BackupTableNames(source), school, &copied);
}

namespace {

platform::Result<std::unique_ptr<Database>> openBackupToRead(core::App& app, const QString& path)
{
    const QString password = app.settings.DatabasePassword;
    platform::db::OpenOptions options = core::DatabaseOptions(app, password.isEmpty() ? QString() : u"; pwd=" + password);
    options.readOnly = true;
    return Database::open(path, options);
}

}  // namespace

QStringList OtherSchoolsOfBackup(core::App& app, const QString& path)
{
    auto db = openBackupToRead(app, path);
    if (!db.ok() || !db.value()->tableExists(QStringLiteral("Satz01")))
        return {};
    auto rows = db.value()->openRecordset(QStringLiteral("SELECT DISTINCT zSNR FROM Satz01 ORDER BY zSNR"));
    if (!rows.ok())
        return {};
    QStringList schools;
    for (platform::db::Recordset& rs = *rows.value(); !rs.eof();) {
        const QString school = rs.value(0).toString().trimmed();
        if (school == app.school.CurrentSchoolNumber.trimmed())
            return {};
        if (!school.isEmpty())
            schools.append(school);
        if (!rs.moveNext().ok())
            return {};
    }
    return schools;
}

bool IsRecognisableBackup(core::App& app, const QString& path)
{
    return WhyNoBackupOfTheSchool(app, path).isEmpty();
}

QString WhyNoBackupOfTheSchool(core::App& app, const QString& path)
{
    auto db = openBackupToRead(app, path);
    if (!db.ok())
        return u"Sie lässt sich nicht als Datenbank öffnen: Sie ist keine Datenbank, oder sie ist beschädigt oder "
               u"unvollständig (Fehlercode "
               + QString::number(db.error().number) + u").";
    // A file cut short still opens: its damage shows only where a read
    // reaches the missing pages, so the whole file is checked first.
    if (Status whole = platform::db::checkIntegrity(path); !whole.ok())
        return u"Sie ist beschädigt (" + whole.error().description + u").";
    if (!db.value()->tableExists(QStringLiteral("Satz01")))
        return QStringLiteral("Sie enthält keine Tabelle Satz01 mit den Stammdaten einer Schule.");
    const auto rows = db.value()->countRows(QStringLiteral("Select * From Satz01 Where zSNR = ?;"),
                                            {app.school.CurrentSchoolNumber});
    if (!rows.ok())
        return u"Ihre Stammdaten lassen sich nicht lesen (" + rows.error().description + u").";
    if (rows.value() == 0)
        return u"Sie enthält keine Daten der Schule " + app.school.CurrentSchoolNumber + u'.';
    return {};
}

std::optional<QDateTime> BackupCreationTime(core::App& app, const QString& path)
{
    const QString password = app.settings.DatabasePassword;
    platform::db::OpenOptions options = core::DatabaseOptions(app, password.isEmpty() ? QString() : u"; pwd=" + password);
    options.readOnly = true;
    auto db = Database::open(path, options);
    if (!db.ok())
        return std::nullopt;
    const auto recorded = db.value()->property(QString::fromLatin1(kBackupCreatedProperty));
    if (!recorded)
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(recorded->toString(), Qt::ISODate);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

platform::Result<QString> BackupDatabase(core::App& app, const QString& kind)
{
    if (Status s = EnsureBackupFolder(app); !s.ok())
        return s.error();
    if (!app.db.SurveyDb) {
        const Error e{3420, QStringLiteral("Die Datenbank KVQPC.MDB ist nicht geöffnet.")};
        showBackupFailure(app, e);
        return e;
    }

    QString dir = platform::files::resolve(BackupFolder(app));
    const QDate today = app.today();
    int n = 1;
    while (platform::files::fileExists(platform::files::joinPath(dir, BackupFileName(today, n, kind))))
        ++n;
    QString path = platform::files::joinPath(dir, BackupFileName(today, n, kind));
    const bool manual = kind.isEmpty();
    if (manual) {
        // The user's folder and name keep their case: a folder upper-cased
        // is another folder here.
        const auto chosen = chooseManualTarget(app, dir, BackupFileName(today, n, kind));
        if (!chosen)
            return Error{core::kFileDialogCancelled, QStringLiteral("Abbrechen wurde ausgewählt.")};
        path = *chosen;
        dir = QFileInfo(path).absolutePath();
    }
    if (Status s = checkFreeSpace(app, dir); !s.ok())
        return s.error();

    // The backup holds the school's data: it has the rights of the survey
    // database it copies. It is written beside its name and takes that name
    // only when whole, so that an existing backup stays until then.
    const QString part = partFileOf(path);
    removePartFilesIn(dir);
    // Outside the backup folder, which the start clears, the unfinished
    // file is noted before it is made: without the note a kill would leave
    // a copy of the school's data where nothing finds it.
    const QString backupFolder = QFileInfo(platform::files::resolve(BackupFolder(app))).canonicalFilePath();
    const bool noted = QFileInfo(dir).canonicalFilePath() != backupFolder || backupFolder.isEmpty();
    if (noted) {
        if (const Status s = notePart(app, part); !s.ok()) {
            showBackupFailure(app, s.error());
            return s.error();
        }
    }
    const auto forget = qScopeGuard([&] {
        if (noted)
            forgetPart(app, part);
    });
    platform::db::OpenOptions options = core::DatabaseOptions(app);
    options.newFileRights =
        platform::files::copyPermissions(QFile::permissions(platform::files::resolve(app.paths.SurveyDbPath)));
    auto created = Database::create(part, options);
    if (!created.ok()) {
        removeBackupFile(part);
        showBackupFailure(app, created.error());
        return created.error();
    }
    std::unique_ptr<Database> backup = std::move(created).value();
    const auto fail = [&](const Error& e) -> platform::Result<QString> {
        backup->close();
        removeBackupFile(part);
        showBackupFailure(app, e);
        return e;
    };
    if (!app.settings.DatabasePassword.isEmpty()) {
        if (Status s = backup->setPassword(QString(), app.settings.DatabasePassword); !s.ok())
            return fail(s.error());
    }
    // When the copy was taken, for the restore to compare with the date of
    // the default data; a copied file keeps it, unlike its file time.
    if (Status s = backup->setProperty(QString::fromLatin1(kBackupCreatedProperty),
                                       app.now().toString(Qt::ISODate));
        !s.ok())
        return fail(s.error());

    Database& source = *app.db.SurveyDb;
    const QStringList tables = BackupTableNames(source);
    const QString& school = app.school.CurrentSchoolNumber;
    if (Status s = copyTableStructuresImpl(source, *backup, tables); !s.ok())
        return fail(s.error());
    QList<qint64> copied;
    if (Status s = copyTableRows(source, *backup, tables, school, &copied); !s.ok())
        return fail(s.error());
    backup->close();
    if (Status s = compareRowCounts(app, source, part, tables, school, copied); !s.ok())
        return fail(s.error());
    if (Status s = platform::db::checkIntegrity(part); !s.ok())
        return fail(s.error());
    std::error_code renamed;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()), std::filesystem::path(path.toStdU16String()),
                            renamed);
    if (renamed)
        return fail(Error{75, QString::fromLocal8Bit(renamed.message().c_str())});

    if (manual) {
        if (IsRecognisableBackup(app, path))
            app.ui.show({u"Daten nach " + path + u" gesichert.", QStringLiteral("Daten sichern"),
                         platform::ui::Icon::Information, platform::ui::Buttons::Ok, 0, {}});
        else
            app.ui.show({QStringLiteral("Die Sicherungsdatei ist möglicherweise defekt. Sie enthält keine erkennbaren "
                                        "Daten. Bitte starten Sie die Sicherung erneut."),
                         QStringLiteral("Datensicherung einlesen"), platform::ui::Icon::Critical,
                         platform::ui::Buttons::Ok, 0, {}});
    }
    return path;
}

void RemoveLeftBackupParts(core::App& app)
{
    const QString survey = app.paths.SurveyDbPath;
    if (survey.isEmpty() || !app.setup.Locks || !app.setup.Locks->Holds(survey))
        return;
    removePartFilesIn(platform::files::resolve(BackupFolder(app)));
    removeNotedParts(app);
}

}  // namespace maintenance

namespace maintenance {

QString ImportCancelledText()
{
    return QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert.");
}

QString ImportWithoutBackupText(const QString& reason)
{
    QString text = QStringLiteral("Die Daten konnten nicht gesichert werden; der Import wird nicht ausgeführt.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\nGrund: ") + reason;
    return text;
}

platform::Status BackupBeforeImport(core::App& app, const std::function<platform::Status()>& backup)
{
    if (!app.options.AutoSaveOption)
        return {};
    // No imports without a copy, so Escape or the close button must not
    // stand for it: they end the import before anything is read.
    const platform::ui::Answer answer =
        app.ui.show({.text = QStringLiteral("Sollen Ihre Daten vor dem Import gesichert werden?"),
                     .title = QStringLiteral("Datenimport"),
                     .icon = platform::ui::Icon::Question,
                     .buttons = platform::ui::Buttons::YesNo,
                     .escapeCancels = true});
    if (answer == platform::ui::Answer::Cancel) {
        app.ui.inform(ImportCancelledText(), QStringLiteral("Datenimport"));
        return platform::Error{kImportCancelled, ImportCancelledText()};
    }
    if (answer != platform::ui::Answer::Yes)
        return {};
    platform::Status made;
    if (backup) {
        made = backup();
    } else {
        const auto written = BackupDatabase(app, QStringLiteral("auto"));
        if (!written.ok())
            made = written.error();
    }
    if (made.ok())
        return {};
    // The user asked for a copy first: without it nothing is imported.
    app.ui.inform(ImportWithoutBackupText(made.error().description), QStringLiteral("Datenimport"),
                  platform::ui::Icon::Warning);
    return made;
}

}  // namespace maintenance
