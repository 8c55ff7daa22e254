#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {

class App;

// Creates a complete data folder below base as the program expects it in
// local mode: PRQPL32.INI beside the program (base), KVQPC32/KVQ with
// KVQPC.MDB, KVQVW.MDB and KVQPC32.INI, KVQPC32/KEYTABS with KVQTABS.MDB and SCHULVER.MDB (holding
// sample office tables, marked as sample data), the data folders, and the
// links between the files. Existing databases are never overwritten: the
// installation then fails before anything is written. The program context's
// paths are set to the new installation.
platform::Status CreateInstallation(App& app, const QString& base);

// The school numbers of the sample school directory, with their school forms.
QList<std::pair<QString, QString>> SampleSchools();

// The property that marks a database file holding sample data.
inline constexpr char16_t kSampleDataProperty[] = u"Beispieldaten";

// Whether the program runs on a demo installation: its school directory is
// the sample one that CreateInstallation made (marked as sample data). The
// office's own school directory carries no such mark.
bool IsDemoInstallation(App& app);

}  // namespace core
