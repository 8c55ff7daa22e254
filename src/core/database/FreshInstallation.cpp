#include "core/database/FreshInstallation.h"

#include "core/App.h"
#include "core/database/InstallationSchema.h"
#include "core/database/Links.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

namespace core {

namespace {

using platform::db::Database;

platform::Status createDatabase(const QString& path, const QString& file)
{
    auto schema = InstallationSchema(file);
    if (!schema.ok())
        return schema.error();
    auto created = Database::create(path);
    if (!created.ok())
        return created.error();
    Database& db = *created.value();
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    for (const platform::db::TableDef& table : schema.value())
        if (platform::Status s = db.createTable(table); !s.ok())
            return platform::Error{s.error().number, table.name + u": " + s.error().description};

    auto samples = SampleData(file);
    if (!samples.ok())
        return samples.error();
    for (const SampleTable& t : samples.value())
        if (platform::Status s = InsertSampleRows(db, t); !s.ok())
            return s;
    if (!samples.value().isEmpty())
        if (platform::Status s = db.setProperty(QString::fromUtf16(kSampleDataProperty), true); !s.ok())
            return s;
    return tx.commit();
}

platform::Status writeIni(const QString& path, const QList<std::array<QString, 3>>& keys)
{
    for (const auto& [section, key, value] : keys)
        if (platform::Status s = platform::ini::writePrivateProfile(path, section, key, value); !s.ok())
            return s;
    return {};
}

// The sample files a fresh installation finds in its folders: in the inbox
// the plain default data of the demo schools, which the default-data import
// takes as already decrypted; beside the survey database explanation files
// of the teaching checks (marked as sample data), which the error window
// shows until a check run of the school writes or deletes them.
platform::Status copySampleFiles(const QString& resourceFolder, const QString& target)
{
    const QDir samples(u":/sample/" + resourceFolder);
    for (const QString& name : samples.entryList(QDir::Files)) {
        QFile f(samples.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return platform::Error{75, u"Die Beispieldatei " + name + u" kann nicht gelesen werden."};
        if (platform::Status s = platform::files::writeFileAtomic(target + name, f.readAll()); !s.ok())
            return s;
    }
    return {};
}

// The office's key and mailboxes of a demo installation ([Orvando]): a
// development key whose private half only the tests hold, and example
// mailboxes. A deployment puts the office's own in PRQPL32.INI.
platform::Status appendOfficeSettings(QList<std::array<QString, 3>>& keys)
{
    QFile f(QStringLiteral(":/office/Orvando.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return platform::Error{53, QStringLiteral("Datei nicht gefunden: :/office/Orvando.tsv")};
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0)
            keys.append({QStringLiteral("Orvando"), line.left(tab), line.mid(tab + 1).trimmed()});
    }
    return {};
}

}  // namespace

bool IsDemoInstallation(App& app)
{
    Database* directory = app.db.SchoolDirectoryDb.get();
    if (!directory || !directory->isOpen())
        return false;
    const std::optional<QVariant> mark = directory->property(QString::fromUtf16(kSampleDataProperty));
    return mark && mark->toBool();
}

QList<std::pair<QString, QString>> SampleSchools()
{
    return {
        {QStringLiteral("100001"), QStringLiteral("G ")}, {QStringLiteral("100002"), QStringLiteral("GY")},
        {QStringLiteral("100003"), QStringLiteral("GE")}, {QStringLiteral("100004"), QStringLiteral("S ")},
        {QStringLiteral("100005"), QStringLiteral("BK")}, {QStringLiteral("100006"), QStringLiteral("WB")},
        {QStringLiteral("100007"), QStringLiteral("FW")},
    };
}

platform::Status CreateInstallation(App& app, const QString& base)
{
    const QString root = platform::files::withTrailingSlash(QDir(base).absolutePath()) + u"KVQPC32/";
    const QString work = root + u"KVQ/";
    const QString keyTables = root + u"KEYTABS/";
    Paths& p = app.paths;
    p.ProgramDir = platform::files::withTrailingSlash(QDir(base).absolutePath());
    p.WorkDir = work;
    p.DefaultDataDir = work;
    p.SurveyDbDir = work;
    p.AdminDbDir = work;
    p.KeyTablesDir = keyTables;
    p.SurveyDbPath = work + u"KVQPC.MDB";
    p.AdminDbPath = work + u"KVQVW.MDB";
    p.KeyTablesDbPath = keyTables + u"KVQTABS.MDB";
    p.SchoolDirectoryDbPath = keyTables + u"SCHULVER.MDB";
    p.MainIniPath = work + u"KVQPC32.INI";

    const QList<std::pair<QString, QString>> files = {
        {p.SurveyDbPath, QStringLiteral("KVQPC")},
        {p.AdminDbPath, QStringLiteral("KVQVW")},
        {p.KeyTablesDbPath, QStringLiteral("KVQTABS")},
        {p.SchoolDirectoryDbPath, QStringLiteral("SCHULVER")},
    };
    for (const auto& [path, file] : files)
        if (platform::files::fileExists(path))
            return platform::db::errors::make(platform::db::errors::DatabaseExists, path);

    // The folders and files hold the school's data: its user's alone (or
    // its group's, in a group share), whatever the file-creation mask.
    for (const char* folder : {"KVQ", "KEYTABS", "RUNTIME", "EINGANG", "AUSGANG", "DOKUMENTE", "UPDATE"})
        if (!platform::files::makeDataFolder(root + QLatin1String(folder)))
            return platform::Error{75, u"Der Ordner " + root + QLatin1String(folder) + u" kann nicht angelegt werden."};

    for (const auto& [path, file] : files)
        if (platform::Status s = createDatabase(path, file); !s.ok())
            return s;
    RelinkTables(app);
    if (platform::Status s = copySampleFiles(QStringLiteral("EINGANG"), root + u"EINGANG/"); !s.ok())
        return s;
    if (platform::Status s = copySampleFiles(QStringLiteral("KVQ"), work); !s.ok())
        return s;

    const QList<std::array<QString, 3>> mainIni = {
        {QStringLiteral("KVQPC"), QStringLiteral("Pfad1"), work},
        {QStringLiteral("KVQPC"), QStringLiteral("Pfad2"), work},
        {QStringLiteral("KVQPC"), QStringLiteral("Pfad3"), keyTables},
        {QStringLiteral("KVQPC"), QStringLiteral("DatabaseName"), p.SurveyDbPath},
        {QStringLiteral("KVQPC"), QStringLiteral("VwDatabaseName"), p.AdminDbPath},
        {QStringLiteral("KVQPC"), QStringLiteral("WindowState"), QStringLiteral("2")},
        {QStringLiteral("KVQPC"), QStringLiteral("AutoSave"), QStringLiteral("0")},
        {QStringLiteral("KVQPC"), QStringLiteral("Minuten"), QStringLiteral("0")},
        {QStringLiteral("KVQPC"), QStringLiteral("Wohnorte"), QStringLiteral("-1")},
        {QStringLiteral("KVQPC"), QStringLiteral("Altersstruktur"), QStringLiteral("-1")},
        {QStringLiteral("KVQPC"), QStringLiteral("Zuwanderung"), QStringLiteral("-1")},
        {QStringLiteral("Options"), QStringLiteral("SystemDB"), QString()},
    };
    if (platform::Status s = writeIni(p.MainIniPath, mainIni); !s.ok())
        return s;
    // The office's survey settings: one file, beside the program, where the
    // program reads them in local mode (on a terminal server it copies them
    // into each school's data folder).
    const QList<std::array<QString, 3>> surveyIni = {
        {QStringLiteral("Erhebung"), QStringLiteral("Erhebungsjahr"), QStringLiteral("23")},
        {QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei"), QStringLiteral("23")},
        {QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1"), QStringLiteral("20230801")},
        {QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum2"), QStringLiteral("20230801")},
    };
    QList<std::array<QString, 3>> officeIni = surveyIni;
    if (platform::Status s = appendOfficeSettings(officeIni); !s.ok())
        return s;
    return writeIni(p.ProgramDir + u"PRQPL32.INI", officeIni);
}

}  // namespace core
