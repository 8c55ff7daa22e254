#include "evaluation/FoldersDialog.h"

#include "core/App.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/IniSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationPaths.h"
#include "evaluation/EvaluationServices.h"

namespace evaluation {

namespace {

bool endsWithSeparator(const QString& folder)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\');
}

}  // namespace

FoldersDialogState LoadFoldersDialog(Evaluation& ev)
{
    FoldersDialogState state;
    // A stored survey folder too short to name the documents folder beside
    // it is shown with the folders, for the user to choose another.
    if (const platform::Status read = ReadDataPaths(ev); !read.ok())
        state.message = read.error().description;
    const core::Paths& p = ev.app.paths;
    state.folders = {p.SurveyDbDir, p.AdminDbDir, p.KeyTablesDir};
    state.browseVisible = ev.Branch == IniBranch::Local;
    return state;
}

bool BrowseForFolder(Evaluation& ev, FoldersDialogState& state, int row)
{
    if (row < 0 || row > 2)
        return false;
    ev.app.import.FileKindCode = 30 + row;
    PrepareFileDialog(ev);
    const auto chosen = core::ShowOpen(ev.app);
    if (!chosen.ok() || chosen.value().isEmpty())
        return false;
    const QString& file = chosen.value();
    const qsizetype cut = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    state.message.clear();
    state.folders[row] = file.left(cut + 1);
    return true;
}

bool AcceptFolders(Evaluation& ev, FoldersDialogState& state)
{
    core::App& app = ev.app;
    for (QString& folder : state.folders)
        if (!folder.isEmpty() && !endsWithSeparator(folder))
            folder += u'/';
    const QString survey = state.folders[0].toUpper();
    const QString admin = state.folders[1].toUpper();
    const QString keyTables = state.folders[2].toUpper();
    if (!CheckDatabaseFilesExist(ev, survey, admin, keyTables)) {
        state.message = app.setup.MissingDatabaseMessage;
        return false;
    }
    // The documents folder is named from the survey folder's name less its
    // last four characters: a shorter name is refused before anything is
    // stored, as the start refuses it.
    if (survey.size() < 4) {
        state.message = u"Der Ordner \"" + state.folders[0] + u"\" kann nicht als Datenordner dienen.";
        return false;
    }
    const QString section = QStringLiteral("KVQPC");
    for (const auto& [key, value] : {std::pair{QStringLiteral("Pfad1"), survey},
                                     std::pair{QStringLiteral("Pfad2"), admin},
                                     std::pair{QStringLiteral("Pfad3"), keyTables}}) {
        if (!core::WriteIni(app, section, key, value).ok())
            return false;  // the failed write was shown; the dialog stays open
    }
    app.paths.SurveyDbDir = survey;
    app.paths.AdminDbDir = admin;
    app.paths.KeyTablesDir = keyTables;
    if (const platform::Status read = ReadDataPaths(ev); !read.ok()) {
        state.message = read.error().description;
        return false;
    }
    state.message.clear();
    if (app.setup.DirectoryDialogFromMenu == 1)
        BuildDatabasePaths(ev);
    return true;
}

void CloseFoldersDialog(Evaluation& ev)
{
    ev.app.setup.MissingDatabaseMessage.clear();
}

}  // namespace evaluation
