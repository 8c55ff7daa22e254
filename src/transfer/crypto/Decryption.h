#pragma once

#include <QString>

#include <functional>

namespace core {
class App;
}

// The files the statistical office encrypts for the school with its public
// key: default data (mode 1, LV<snr>_<key time stamp>.<yy>X, exactly 28
// characters) and official documents (mode 4, <name>_<key time stamp>.PDFX
// or .CSVX). The key time stamp in the name must be the stored key's.
namespace transfer {

// Decrypts an office file with the school's private key. sourcePath: the
// file, or empty to let the user choose (the chosen file is written back);
// targetPath: mode 1 the decrypted file, mode 4 the folder to propose,
// replaced by the path the user chose to save to (also DecryptedFilePath).
// Result: > 0 decrypted, 2 an already decrypted file was copied, 99 the
// chosen file is the target itself, 0 after a failure, a refusal or a
// cancel (a negative value is the refusal of the cryptography). The target
// is written, whole and for its user only, only after the file was
// verified; a default-data file whose first line is not the school's gives
// 0 (the file stays). A refused file leaves its reason in
// app.keys.DecryptionRefusal (the cryptography's: damaged or cut, made for
// another key; or that the default data are another school's).
// keyReady, when given, is asked once the chosen file proves to be
// encrypted, before the key is read: false ends with 0 (it has said why).
int DecryptOfficeFile(core::App& app, int mode, QString& sourcePath, QString& targetPath,
                      const std::function<bool()>& keyReady = {});

// Whether the file's first line exists, its first 8 characters are digits
// and characters 3 to 8 are the school number.
bool FileStartsWithSchoolNumber(const QString& path, const QString& schoolNumber);

// The number of characters from the last ch to the end of text, ch
// included; -1 when text holds no ch.
int TailLengthFrom(const QString& text, QChar ch);

}  // namespace transfer
