/*
 * Supplies the texts and web addresses of the start page and looks for a newer program. Every
 * address is built on the server from the settings. RunUpdateCheck fetches the download page
 * through functions handed in by the caller, ParseDownloadPage cuts version and date out of it,
 * and the date alone decides whether a notice appears. Steps that find nothing leave a label
 * without its date or the notice empty.
 */
#include "errors/StartPage.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/files/Files.h"

#include <QFileInfo>

namespace errors {

namespace {

// Must match the page's HTML character for character apart from case. Its length also fixes where
// the version begins.
const QString& marker()
{
    static const QString text = QStringLiteral("KVQPC - Update</A>&nbsp;Programmversion ");
    return text;
}

// Trailing slashes are removed because the paths appended later begin with one; otherwise the
// address would contain a double slash.
QString server(const core::App& app)
{
    QString host = app.settings.EntryHelpServer;
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

// Gives an empty text when there is no date, so the label ends after its introductory words.
QString dateText(const QVariant& value)
{
    const std::optional<QDateTime> date = platform::db::toDateTime(value);
    return date ? date->date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace

StartPageLabels LoadStartPageLabels(core::App& app)
{
    StartPageLabels labels;
    labels.programName = app.startup.ShowDiagnosticErrors ? QStringLiteral("KVQPC Testversion") : QStringLiteral("KVQPC");
    labels.version = u"Version " + QString::number(app.version.Major) + u'.' + QString::number(app.version.Minor) + u'.'
                     + QString::number(app.version.Revision);
    labels.programDate = u"Stand " + app.ProgramDate;
    // The date shown is that of the file itself, not a value stored inside it. A missing file
    // leaves the date out.
    const QFileInfo keyTables(platform::files::resolve(app.paths.KeyTablesDbPath));
    labels.keyTablesDate = u"Stand der Schlüsseltabellen "
                           + (keyTables.exists() ? keyTables.lastModified().date().toString(u"dd.MM.yyyy") : QString());
    // A school directory without its version table has no date to show (as
    // the key-table check treats it); the look-up reports other failures.
    labels.directoryDate = QStringLiteral("Stand der Schuldatei ");
    if (app.db.SchoolDirectoryDb
        && app.db.SchoolDirectoryDb->tableNames().contains(QStringLiteral("Version_2018"), Qt::CaseInsensitive)) {
        app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
        labels.directoryDate +=
            dateText(core::DLookup(app, QStringLiteral("Version_Schulver"), QStringLiteral("Version_2018")));
    }
    labels.checklistVisible = !app.school.SchoolIsClosing;
    return labels;
}

QString DownloadPageUrl(const core::App& app)
{
    return server(app) + u"/schulen/download.htm";
}

QString UpdateLinkUrl(const core::App& app)
{
    return DownloadPageUrl(app) + u"#D91";
}

QString ChecklistDocumentUrl(const core::App& app)
{
    return server(app) + u"/schulen/KVQPC32 To Do-Liste.pdf";
}

// Reads fixed positions after the marker. If the marker ends just before position 500, the version
// is taken from 500 to 505 and the date from 513 to 522. A shorter version is padded by what
// follows and trimmed.
std::optional<PublishedVersion> ParseDownloadPage(const QString& page)
{
    const qsizetype at = page.indexOf(marker(), 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const qsizetype versionStart = at + marker().size();
    PublishedVersion found;
    found.version = page.mid(versionStart, 6).trimmed();
    // The date begins 7 characters after the end of the six version characters.
    const QString date = page.mid(versionStart + 6 + 7, 10);
    // Also detects a changed page layout: if the ten characters are shifted or cut off, they do
    // not form a date and no version is reported.
    found.date = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    if (!found.date.isValid())
        return std::nullopt;
    return found;
}

// Terminal-server mode returns before the status line or InternetAvailable is touched. A function
// that was not supplied is treated like a missing connection, since calling an empty std::function
// would throw.
UpdateNotice RunUpdateCheck(core::App& app, const UpdateCheckServices& services)
{
    UpdateNotice notice;
    if (app.TerminalServerMode)
        return notice;
    core::SetStatusText(app.ui, QStringLiteral("Checke Updates..."));
    app.InternetAvailable = services.internetConnected ? services.internetConnected() : 0;
    if (app.InternetAvailable > 0 && services.fetchPage) {
        const platform::Result<QString> page = services.fetchPage(DownloadPageUrl(app), kDownloadPageTimeoutMs);
        const std::optional<PublishedVersion> published =
            page.ok() ? ParseDownloadPage(page.value()) : std::nullopt;
        const QDate programDate = QDate::fromString(app.ProgramDate, QStringLiteral("dd.MM.yyyy"));
        // Only the dates are compared, never the version numbers. A published date one day later
        // gives a notice, the same date does not, and an unreadable program date suppresses it.
        if (published && programDate.isValid() && published->date > programDate) {
            notice.UpdateAvailable = true;
            notice.lblUpdate = QStringLiteral("Im Internet ist eine neue Programmversion verfügbar!");
            // A label breaks its lines at LF.
            notice.lblUpdate2 = QStringLiteral(" Bitte klicken Sie hier\n  und folgen Sie den Anweisungen \n  für das Update.");
        }
    }
    core::SetStatusText(app.ui, QStringLiteral("Bereit"));
    return notice;
}

}  // namespace errors
