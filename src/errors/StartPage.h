#pragma once

#include "platform/base/Result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace core {
class App;
}

// The start page (frmHinweise) without its widgets: its labels and the
// check for a newer program on the maker's download page.
namespace errors {

struct StartPageLabels {
    QString programName;    // "KVQPC", or "KVQPC Testversion" in department mode
    QString version;        // "Version 4.1.0"
    QString programDate;    // "Stand 02.05.2023"
    QString keyTablesDate;  // "Stand der Schlüsseltabellen " and the date KVQTABS.MDB was changed
    QString directoryDate;  // "Stand der Schuldatei " and the school directory's version date
    bool checklistVisible = true;  // not for a closing school
};

StartPageLabels LoadStartPageLabels(core::App& app);

// The maker's pages, on the server of the settings.
QString DownloadPageUrl(const core::App& app);        // ".../schulen/download.htm"
QString UpdateLinkUrl(const core::App& app);          // the same with "#D91"
QString ChecklistDocumentUrl(const core::App& app);   // ".../schulen/KVQPC32 To Do-Liste.pdf"

// What the download page names: the version and the date of the newest
// program, behind the marker "KVQPC - Update</A>&nbsp;Programmversion "
// (found whatever its case). No value without the marker or without a
// readable date.
struct PublishedVersion {
    QString version;
    QDate date;
};
std::optional<PublishedVersion> ParseDownloadPage(const QString& page);

// How the update check reaches the outside: the connection state and the
// page text, fetched within a time limit (a timeout is an error).
struct UpdateCheckServices {
    std::function<int()> internetConnected;
    std::function<platform::Result<QString>(const QString& url, int timeoutMs)> fetchPage;
};

inline constexpr int kDownloadPageTimeoutMs = 10000;

struct UpdateNotice {
    bool UpdateAvailable = false;
    QString lblUpdate;
    QString lblUpdate2;
};

// The update check of the start page: nothing in terminal-server mode;
// otherwise sets InternetAvailable and, with a connection, reads the
// download page. A notice only for a program date later than the program's
// own; any failure ends it without one. The status line ends at "Bereit".
UpdateNotice RunUpdateCheck(core::App& app, const UpdateCheckServices& services);

}  // namespace errors
