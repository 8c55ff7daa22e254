#include "maintenance/DatabaseReorganisation.h"

#include "core/App.h"
#include "core/InstallationFiles.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/Links.h"
#include "core/database/SchemaOperations.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/ReaderCache.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QFileInfo>


namespace maintenance {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;

const QString kFilter = QStringLiteral("ACCESS-Datenbank (*.mdb)|*.mdb");

// The same file on disk, whatever the spelling of its path.
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(platform::files::resolve(a));
    const QFileInfo fb(platform::files::resolve(b));
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// One of the program's own databases that this command may close.
struct ProgramDatabase {
    std::unique_ptr<Database>* handle;
    QString path;
    bool closed = false;
};

}  // namespace

void ReorganiseDatabases(core::App& app, core::FormWindows& windows)
{
    const QString overview = QStringLiteral("frmGesamtDaten");
    const QString schoolData = QStringLiteral("frmSchuldaten");
    const bool overviewWasLoaded = windows.IsFormLoaded(overview);
    if (overviewWasLoaded)
        windows.UnloadForm(overview);
    const bool schoolDataWasLoaded = windows.IsFormLoaded(schoolData);
    if (schoolDataWasLoaded)
        windows.UnloadForm(schoolData);

    ProgramDatabase programDatabases[] = {
        {&app.db.SurveyDb, app.paths.SurveyDbPath},
        {&app.db.AdminDb, app.paths.AdminDbPath},
    };
    const auto finish = [&] {
        for (ProgramDatabase& d : programDatabases) {
            if (!d.closed)
                continue;
            auto reopened = Database::open(d.path, core::DatabaseOptions(app));
            if (reopened.ok())
                *d.handle = std::move(reopened).value();
            if (reopened.ok() && d.handle == &app.db.SurveyDb)
                core::SetNullBehaviourProperty(app);
        }
        // Links of the other file read the replaced one from now on.
        for (auto* db : {&app.db.SurveyDb, &app.db.AdminDb}) {
            if (*db && (*db)->isOpen())
                (void)(*db)->reattachLinks();
        }
        if (overviewWasLoaded)
            windows.ShowForm(overview);
        if (schoolDataWasLoaded)
            windows.ShowForm(schoolData);
        core::SetStatusText(app.ui, QString());
        core::EndBusy(app.ui);
    };

    platform::ui::FileDialogRequest open;
    open.mode = platform::ui::FileDialogMode::Open;
    open.title = QStringLiteral("Zu komprimierende Access-Datenbank auswählen");
    open.filter = kFilter;
    open.filterIndex = 1;
    open.initDir = app.paths.SurveyDbDir;
    const std::optional<QString> chosen = app.ui.chooseFile(open);
    if (!chosen || chosen->isEmpty()) {
        finish();
        return;
    }
    const QString source = platform::files::resolve(platform::files::toNativeSeparators(*chosen));

    // The key tables and the school directory stay open the whole run: they
    // cannot be compacted from here.
    if (sameFile(source, app.paths.KeyTablesDbPath) || sameFile(source, app.paths.SchoolDirectoryDbPath)) {
        finish();
        return;
    }

    platform::ui::FileDialogRequest save;
    save.mode = platform::ui::FileDialogMode::Save;
    save.title = QStringLiteral("Bitte wählen Sie, wohin komprimiert werden soll...");
    save.filter = kFilter;
    save.filterIndex = 1;
    save.initDir = app.paths.SurveyDbDir;
    save.confirmOverwrite = true;
    const std::optional<QString> target = app.ui.chooseFile(save);
    if (!target || target->isEmpty()) {
        finish();
        return;
    }

    // A database of the program is compacted only onto itself: another
    // file never takes the place of a file of the installation.
    if (!sameFile(source, *target) && !core::RefuseInstallationFileAsTarget(app, *target).ok()) {
        finish();
        return;
    }

    // Whatever holds the chosen file lets go of it: the program's
    // connection, the read connections of the domain functions and the
    // links of the other file.
    for (ProgramDatabase& d : programDatabases) {
        if (!sameFile(source, d.path))
            continue;
        if (*d.handle && (*d.handle)->isOpen()) {
            (*d.handle)->close();
            d.closed = true;
        }
    }
    app.db.readers.reset();
    for (auto* db : {&app.db.SurveyDb, &app.db.AdminDb}) {
        if (*db && (*db)->isOpen())
            (*db)->detachLinks();
    }

    core::BeginBusy(app.ui);
    core::SetStatusText(app.ui, u"Komprimieren von " + source + u" zu " + *target, true);
    const Status compacted = core::CompactDatabaseFile(source, *target);
    finish();
    if (compacted.ok()) {
        app.ui.show({u"Die Datenbank " + source + u" wurde komprimiert.", {}, platform::ui::Icon::None,
                     platform::ui::Buttons::Ok, 0, {}});
        return;
    }
    // The file is as it was; the user learns why nothing happened.
    app.ui.show({u"Die Datenbank " + source + u" konnte nicht komprimiert werden." + platform::text::CrLf
                     + u"Fehler = " + compacted.error().description,
                 {}, platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
}

}  // namespace maintenance
