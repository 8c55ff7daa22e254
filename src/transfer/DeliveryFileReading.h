#pragma once

#include "core/reading/LineReading.h"

#include "transfer/reader/DepartmentDataReading.h"

#include <QString>
#include <QStringList>

namespace core {
class App;
}

// The office side of a delivery: in department mode the office finds a
// school's delivery file in its archive of decrypted deliveries, copies it
// into the folder "Eingang" and reads it into the survey tables, so that it
// sees the school's data as delivered.
namespace transfer {

// The name of the school's delivery file of the main survey: "V4", the
// school number, "." and the office's default-data setting followed by "0"
// (V4123456.230 with the setting "23").
QString DeliveryFileName(const core::App& app);

// The office's archive of decrypted delivery files: "LieferArchiv" of the
// section [Orvando] of the office's settings file PRQPL32.INI (beside the
// program, on a terminal server in the work folder). A "//" in it marks
// where the survey year's folder stands. Empty without one.
QString DeliveryArchiveSetting(const core::App& app);

// The archive folder of the survey year: the setting with its "//" replaced
// by "/#Erhebung_" + the first four characters of the school-year text +
// "/". Names are kept as they are spelt: folders on this system are
// case-sensitive. Empty when the installation names no archive.
QString DeliveryArchiveFolder(const core::App& app);

// Walks the folder and all its sub-folders, depth first in name order, and
// appends four blanks and the full path of every file whose name ends, in
// capitals, with the pattern (given in capitals; "*" takes every file). A
// folder that cannot be read adds nothing. Returns the number added.
int LieferdateiFindFiles(const QString& folder, const QString& pattern, QStringList& entries);

// The list of the dialog: the entries of the archive for the school's file.
QStringList DeliveryFileEntries(const core::App& app);

// The label of the dialog when no file was found.
QString NoDeliveryFileText(const QString& fileName);

// Where the chosen file is copied before it is read: the folder "Eingang"
// beside the work folder, and the delivery file's name.
QString DeliveryInboxPath(const core::App& app);

enum class DeliveryFileOutcome {
    NothingChosen,  // no entry selected: the dialog asks for one and stays
    NotRead,        // the copy or the reading failed; its message was shown
    Read,           // read; the success message was shown
};

// The dialog's OK for the chosen entry (blanks around it are dropped): the
// copy into "Eingang" (an older copy is replaced), the reading of all record
// groups, the teachers' weekly hours and the success message. Success is
// reported only for a reading that ran through; a failed copy is reported
// here, a failed reading by the reader.
DeliveryFileOutcome ReadChosenDeliveryFile(core::App& app, const QString& entry,
                                           const reader::ReadingServices& services = {});

// The texts of the dialog's label after OK.
QString NoDeliveryFileChosenText();
QString DeliveryFileNotReadText();
// The closing notice of a reading of the file: whether it was read (lines
// taken), the lines taken and every line refused.
QString DeliveryFileReadText(const QString& file, int taken, const QList<core::reading::RefusedLine>& refused);

}  // namespace transfer
