#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <functional>

namespace core {
class App;
class EvaluationProgramCheck;
}  // namespace core

// The support package ("Beratungspaket") a school sends its adviser at the
// statistical office: the settings file, both databases and any files the
// user adds, in one zip archive encrypted with the office's public key.
namespace maintenance {

// Where the encrypted package goes: OutboxDir/Beratungspaket_<school
// number>.zipx. The plain name without the "x" is never left there.
QString SupportPackagePath(const core::App& app);

// Asks which files go in, builds the package and tells where it is.
// Refused while the evaluation program runs. The databases go in as
// consistent copies taken at that moment, KVQPC.MDB without the school's
// private key; the plain archive is made only in a private temporary
// folder, which is removed whatever happens. A plain package an earlier
// version left in the outbox is removed. Cancel in the file dialog keeps the
// files chosen before it. A failure, of the encryption too, is shown as
// "Fehler beim Erstellen des Beratungspakets." with its text and number, and
// no package is made.
//
// The encryption for the office lives above maintenance: the caller passes
// it (transfer::EncryptForOffice), sourcePath into targetPath, the outcome
// returned and not shown.
using OfficeEncryption = std::function<platform::Status(const QString& sourcePath, const QString& targetPath)>;
void MakeSupportPackage(core::App& app, core::EvaluationProgramCheck& evaluation, const OfficeEncryption& encrypt);

// Removes the work folders of support packages whose making was killed
// midway (one being made stays).
void RemoveLeftSupportPackageFolders();

}  // namespace maintenance
