/*
 * Decides whether the key tables and a school's copy of the school directory are up to date, by
 * comparing dates. Both checks point the domain functions at a database by setting
 * CurrentDomainDbPath before a lookup, and leave it changed when they return. The directory check
 * first opens the copy directly to see which tables it has, and drops the cached readers before it
 * overwrites the file. Findings and failures go to the user as messages, so the caller simply goes
 * on.
 */
#include "core/setup/KeyTableVersions.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "core/setup/FolderAccess.h"
#include "core/setup/FolderNames.h"
#include "core/setup/IniSettings.h"
#include "core/setup/ProgramPaths.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/ReaderCache.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFileInfo>

namespace core {

// The host is ours to choose; the path is the one the office announces.
const QString kUpdaterDownloadPage = QStringLiteral("https://www.kvqpc.example.org/schulen/download.htm#D91");

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

void reportSchoolDirectoryError(App& app, const platform::Error& error)
{
    app.ui.show({QStringLiteral("Fehler bei der Versionsprüfung der Datenbank Schulver.mdb!") + platform::text::CrLf
                     + u"Fehlercode:" + QString::number(error.number) + u", " + error.description,
                 QStringLiteral("Fehler"), Icon::Critical, Buttons::Ok, 0, {}});
}

}  // namespace

// A date gives its year padded to four digits, so that years compare correctly as text; year 987
// becomes "0987". A value that cannot be read as a date comes back as its whole text.
QString YearOf(const QVariant& value)
{
    if (platform::db::isNull(value))
        return {};
    if (const auto date = platform::db::toDateTime(value))
        return QString::number(date->date().year()).rightJustified(4, u'0');
    return platform::db::toText(value);
}

void CheckKeyTablesVersion(App& app)
{
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    const QString year = YearOf(DLookup(app, QStringLiteral("Datum"), QStringLiteral("LetzteÄnderung")));
    // Compared as text: "2023" lies before "2024" and warns, "2024" against "2024" does not. An
    // empty year sorts before any other text, so a missing date warns too.
    if (!(year < app.SchoolYearText.left(4)))
        return;
    const QStringList lines = {
        QStringLiteral("Die Datei"),
        ReadIni(app, QStringLiteral("KVQPC"), QStringLiteral("Pfad3"), {}) + u"KVQTABS",
        QStringLiteral("wurde beim letzten Update nicht aktualisiert."),
        QString(),
        QStringLiteral("Dies kann daran liegen, dass Sie noch nicht die neue Aktualisierung.exe für KVQPC-Updates "
                       "benutzen."),
        QStringLiteral("Bitte laden Sie sich die aktuelle Aktualisierung.exe von der Internetseite:"),
        kUpdaterDownloadPage,
        QStringLiteral("herunter und kopieren diese in den Ordner 'Update' der KVQPC-Installation."),
        QString(),
        QStringLiteral("Bei Fragen und Problemen setzen Sie sich bitte mit der Service-Stelle des Orvando in "
                       "Verbindung."),
    };
    app.ui.show({lines.join(platform::text::CrLf), QStringLiteral("Ihre Schlüsseltabellen sind nicht aktuell!"),
                 Icon::Critical, Buttons::Ok, 0, {}});
}

void CheckSchoolDirectoryVersion(App& app)
{
    const Paths& p = app.paths;
    // WorkDir must already be the data folder, since DataFolderBase only cuts its last four
    // characters: "/s/KVQPC32/KVQ/" gives "/s/KVQPC32/".
    const QString copy =
        platform::files::resolve(DataFolderBase(p.WorkDir) + QStringLiteral("KEYTABS/schulver.mdb"));
    const QString master = sameFolder(p.ProgramDir, p.ShareDir)
                               ? DataFolderBase(platform::files::withTrailingSlash(p.ShareDir)) + u"KEYTABS/schulver.mdb"
                               : platform::files::joinPath(p.ShareDir, QStringLiteral("schulver.mdb"));

    bool hasVersionTable = false;
    {
        // The block ends the life of this connection before the copy is looked up and possibly
        // replaced below.
        auto opened = platform::db::Database::open(copy);
        if (!opened.ok())
            return reportSchoolDirectoryError(app, opened.error());
        hasVersionTable = opened.value()->tableNames().contains(QStringLiteral("Version_2018"), Qt::CaseSensitive);
    }

    const QString masterFile = platform::files::findCaseInsensitive(master);
    if (masterFile.isEmpty())
        return reportSchoolDirectoryError(app, {53, u"Datei nicht gefunden: " + master});

    // Stays true for a copy without the version table, whatever the master's date.
    bool replace = true;
    if (hasVersionTable) {
        // Only days are compared: a master changed on the evening of the version day leaves the
        // copy alone, one changed the next day replaces it.
        const QDate masterDay = QFileInfo(masterFile).lastModified().date();
        app.db.CurrentDomainDbPath = copy;
        const auto version =
            platform::db::toDateTime(DLookup(app, QStringLiteral("Version_Schulver"), QStringLiteral("Version_2018")));
        // A version date that cannot be read counts as outdated, as a copy
        // without the version table does.
        replace = !version || masterDay > version->date();
    }
    if (!replace)
        return;
    // The domain functions' connection to the copy must not go on reading
    // the replaced file.
    if (app.db.readers)
        app.db.readers->clear();
    if (const platform::Status copied = CopyFileKeepingAccess(masterFile, copy); !copied.ok())
        reportSchoolDirectoryError(app, copied.error());
}

}  // namespace core
