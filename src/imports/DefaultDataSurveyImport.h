#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <functional>

namespace core {
class App;
class FormWindows;
}
namespace transfer::defaults {
struct DefaultDataCommand;
}

namespace imports {

// The item "Vorgabedaten" of a survey window's import menu: the part of
// the office's default data that belongs to the active window (teachers,
// leavers or addresses) decrypted, read and shown.
struct DefaultDataSurveyImportServices {
    // The automatic backup (BackupDatabase "auto"); a failure stops the
    // import.
    std::function<platform::Status()> backupDatabase;
    // Decrypts the school's default-data file and reads the kinds the
    // command names (KeyManagement "entschlüsseln").
    std::function<void(transfer::defaults::DefaultDataCommand&)> decryptAndRead;
};

// The program's own services: the backup of src/maintenance and the key
// management of src/transfer with the record readers of the program.
DefaultDataSurveyImportServices ProgramDefaultDataSurveyImportServices(core::App& app);

// The default-data year that belongs to the program's school year: its
// first four characters followed by its last four ("2023 2024" gives
// "20232024").
QString DefaultDataSchoolYear(const QString& schoolYearText);

// The default data of the active survey window (active: its form name)
// imported: the kinds that window stands for decrypted and read, and the
// window shown again.
void ImportDefaultDataOfSurveyWindow(core::App& app, core::FormWindows& windows, const QString& active,
                                     const DefaultDataSurveyImportServices& services);

}  // namespace imports
