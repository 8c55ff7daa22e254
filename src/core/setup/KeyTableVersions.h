#pragma once

#include <QString>
#include <QVariant>

// The two version checks of the login: the office's key tables on a single
// PC, the school directory on a terminal server. Neither stops the login.
namespace core {

class App;

// The maker's page from which the current updater is downloaded.
extern const QString kUpdaterDownloadPage;

// Warns ("Ihre Schlüsseltabellen sind nicht aktuell!") when the last change
// recorded in LetzteÄnderung of KVQTABS.MDB lies in a year before the survey
// year (the first four characters of SchoolYearText), or is missing.
void CheckKeyTablesVersion(App& app);

// The school's copy of SCHULVER.MDB ("<school>/KVQPC32/KEYTABS/") is
// replaced by the share's master copy when its table Version_2018 is
// missing, its version date cannot be read, or the master was modified on
// a later day than that version date.
void CheckSchoolDirectoryVersion(App& app);

// The year of a stored date value as four digits ("" when there is none).
QString YearOf(const QVariant& value);

}  // namespace core
