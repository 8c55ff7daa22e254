#pragma once

#include "core/App.h"
#include "support/QtPrinters.h"
#include "platform/ui/ScriptedMessageService.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace testing_support {

// A program context on a fresh temporary folder, with the scripted message
// service and "today" fixed to 2 May 2023.
class TestApp {
public:
    TestApp();

    // Path below the temporary folder.
    QString path(const QString& relative) const;

    // Writes bytes to a file below the temporary folder (folders are made)
    // and returns its path.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& path) const;

    // Creates the four database files, empty, in the data folder (KVQPC.MDB,
    // KVQVW.MDB) and the key-table folder (KVQTABS.MDB, SCHULVER.MDB), and
    // sets the folders and paths of the program context to them.
    void createDatabaseFiles();

    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};

    // What the program started or opened: nothing is really started.
    struct StartedProgram {
        QString program;
        QStringList arguments;
    };
    QList<StartedProgram> startedPrograms;
    QStringList openedDocuments;
    // Whether the desktop has a viewer for what the program opens.
    bool documentViewerAvailable = true;
};

}  // namespace testing_support
