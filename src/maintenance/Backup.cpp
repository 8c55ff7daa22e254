#include "maintenance/Backup.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QFileInfo>


namespace maintenance {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;

bool isSurveyTable(const QString& name)
{
    return name.left(4).toUpper() == u"SATZ";
}

// The tables without keys, indexes, defaults or rules: the fields as they
// are. A table that cannot be read or made fails the backup.
Status copyTableStructures(Database& source, Database& backup, const QStringList& tables)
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

void showFailure(core::App& app, const Error& error)
{
    app.ui.show({u"Fehler beim Sichern der Datenbank: " + error.description, QStringLiteral("Datensicherung"),
                 platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
}

// The backup folder exists or is made; a folder that cannot be made is
// said with the system's reason.
Status ensureBackupFolder(core::App& app, const QString& folder)
{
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

platform::Result<QString> BackupDatabase(core::App& app, const QString& kind)
{
    if (kind.isEmpty())
        return Error{0, QStringLiteral("Die Sicherung mit Auswahl der Zieldatei ist noch nicht verfügbar.")};
    if (!app.db.SurveyDb) {
        const Error e{3420, QStringLiteral("Die Datenbank KVQPC.MDB ist nicht geöffnet.")};
        showFailure(app, e);
        return e;
    }

    const QString folder = BackupFolder(app);
    if (Status s = ensureBackupFolder(app, folder); !s.ok())
        return s.error();
    const QString dir = platform::files::resolve(folder);
    if (Status s = checkFreeSpace(app, dir); !s.ok())
        return s.error();
    const QDate today = app.today();
    int n = 1;
    while (platform::files::fileExists(platform::files::joinPath(dir, BackupFileName(today, n, kind))))
        ++n;
    const QString path = platform::files::joinPath(dir, BackupFileName(today, n, kind));

    // The backup holds the school's data: it has the rights of the survey
    // database it copies.
    platform::db::OpenOptions options = core::DatabaseOptions(app);
    options.newFileRights =
        platform::files::copyPermissions(QFile::permissions(platform::files::resolve(app.paths.SurveyDbPath)));
    auto created = Database::create(path, options);
    if (!created.ok()) {
        showFailure(app, created.error());
        return created.error();
    }
    std::unique_ptr<Database> backup = std::move(created).value();
    const auto fail = [&](const Error& e) -> platform::Result<QString> {
        backup->close();
        removeBackupFile(path);
        showFailure(app, e);
        return e;
    };
    if (!app.settings.DatabasePassword.isEmpty()) {
        if (Status s = backup->setPassword(QString(), app.settings.DatabasePassword); !s.ok())
            return fail(s.error());
    }

    Database& source = *app.db.SurveyDb;
    QStringList tables;
    for (const QString& table : source.tableNames()) {
        if (isSurveyTable(table))
            tables.append(table);
    }
    const QString& school = app.school.CurrentSchoolNumber;
    if (Status s = copyTableStructures(source, *backup, tables); !s.ok())
        return fail(s.error());
    QList<qint64> copied;
    if (Status s = copyTableRows(source, *backup, tables, school, &copied); !s.ok())
        return fail(s.error());
    backup->close();
    if (Status s = compareRowCounts(app, source, path, tables, school, copied); !s.ok())
        return fail(s.error());
    return path;
}

}  // namespace maintenance
