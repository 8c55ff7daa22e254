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

#include <filesystem>
#include <system_error>

namespace maintenance {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;

bool isSurveyTable(const QString& name)
{
    return name.left(4).toUpper() == u"SATZ";
}

// The tables without keys, indexes, defaults or rules: the fields as they are.
void copyTableStructures(Database& source, Database& backup, const QStringList& tables)
{
    for (const QString& table : tables) {
        const auto fields = source.fields(table);
        if (!fields.ok())
            continue;  // a table that cannot be read is passed over
        platform::db::TableDef def{table, {}, {}};
        for (const platform::db::FieldInfo& f : fields.value())
            def.fields.append(platform::db::FieldDef{f.name, f.type, f.size});
        (void)backup.createTable(def);
    }
}

Status copyRows(Database& source, Database& backup, const QString& table, const QString& school)
{
    const QString select = u"Select * From " + table + u" Where zSnr = ?;";
    auto from = source.openRecordset(select, {school});
    if (!from.ok())
        return from.error();
    auto to = backup.openRecordset(select, {school});
    if (!to.ok())
        return to.error();
    platform::db::Recordset& in = *from.value();
    platform::db::Recordset& out = *to.value();
    while (!in.eof()) {
        if (Status s = out.addNew(); !s.ok())
            return s;
        for (int i = 0; i < in.fieldCount(); ++i) {
            if (Status s = out.setValue(in.fieldName(i), in.value(i)); !s.ok())
                return s;
        }
        if (Status s = out.update(); !s.ok())
            return s;
        if (Status s = in.moveNext(); !s.ok())
            return s;
    }
    return {};
}

void copyTableRows(Database& source, Database& backup, const QStringList& tables, const QString& school)
{
    platform::db::Transaction transaction(backup);
    for (const QString& table : tables)
        (void)copyRows(source, backup, table, school);  // a table that fails keeps what it has
    (void)transaction.commit();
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
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(platform::files::resolve(folder)).toStdString(), ec);
    if (!ec && platform::files::folderExists(folder))
        return {};
    const Error e{75, ec ? QString::fromLocal8Bit(ec.message()) : QStringLiteral("Kein Verzeichnis")};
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

    auto created = Database::create(path, core::DatabaseOptions(app));
    if (!created.ok()) {
        showFailure(app, created.error());
        return created.error();
    }
    Database& backup = *created.value();
    if (!app.settings.DatabasePassword.isEmpty()) {
        if (Status s = backup.setPassword(QString(), app.settings.DatabasePassword); !s.ok()) {
            showFailure(app, s.error());
            return s.error();
        }
    }

    Database& source = *app.db.SurveyDb;
    QStringList tables;
    for (const QString& table : source.tableNames()) {
        if (isSurveyTable(table))
            tables.append(table);
    }
    copyTableStructures(source, backup, tables);
    copyTableRows(source, backup, tables, app.school.CurrentSchoolNumber);
    backup.close();
    return path;
}

}  // namespace maintenance
