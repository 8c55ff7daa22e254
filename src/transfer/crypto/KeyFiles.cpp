/*
 * Moves a school's key pair between the key table and files on disk. Export and backup both read
 * the current school's row, build the file names from its datum and uhrzeit, bring the texts into
 * the key-file form and write them through one private-file helper. Restoring goes the other way
 * and takes school, date and time out of the chosen file's name, so the names are data and must
 * keep the pattern the backup writes. The file and folder last used stay in app.keys, where
 * callers read them to word their messages.
 */
#include "transfer/crypto/KeyFiles.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "transfer/crypto/CryptoHelpers.h"
#include "transfer/crypto/Encryption.h"
#include "transfer/crypto/KeyTable.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace transfer {

namespace {

using platform::Error;
using platform::Status;
using platform::text::CrLf;

const QString kTitle = QStringLiteral("Schlüsselverwaltung");

QString keyFolder(core::App& app)
{
    // The trailing slash is part of the result: callers append a file name or subfolder directly.
    return platform::files::joinPath(app.paths.DefaultDataDir, QStringLiteral("SCHLUESSEL")) + u'/';
}

QString automaticBackupFolder(core::App& app)
{
    return keyFolder(app) + u"AUTOM_SICHERUNG/";
}

// A folder of key files: its user's alone, whatever the file-creation mask
// and the folder above. An existing folder keeps its rights.
bool makePrivateFolder(const QString& folder)
{
    // Only the last folder of the path is created, so its parent must exist already. The loop
    // drops trailing slashes but stops at one character, which keeps the root "/" intact.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (QFileInfo(path).isDir())
        return true;
    const QByteArray name = QFile::encodeName(path);
    // When mkdir fails, the folder may have been made by someone else since the check above; it
    // then counts as present, with the rights it has.
    if (::mkdir(name.constData(), 0700) != 0)
        return QFileInfo(path).isDir();
    // mkdir's mode is reduced by the process's file-creation mask; chmod is not, so the folder
    // ends up with exactly 0700.
    return ::chmod(name.constData(), 0700) == 0;
}

// A text as the key files hold it: code page 1252, CR LF between lines,
// none after the last.
QByteArray fileText(const QString& text)
{
    QString t = text;
    // Line ends are first brought to a bare LF so that the last replace cannot turn an existing CR
    // LF into CR CR LF. For example "a\r\nb\r\n" becomes "a\nb\n", then "a\nb", and finally
    // "a\r\nb".
    t.replace(CrLf, QStringLiteral("\n"));
    while (t.endsWith(u'\n'))
        t.chop(1);
    t.replace(u'\n', CrLf);
    return platform::text::toCp1252(t);
}

Status writeText(const QString& path, const QString& text)
{
    return platform::crypto::writePrivateFile(path, fileText(text));
}

QString publicKeyName(const KeyRow& row, const QString& snr, const QString& ext)
{
    // School 123456 with datum 20090210 and uhrzeit 103045 gives S123456_20090210_103045.pub for
    // the extension "pub".
    return u'S' + snr + u'_' + row.datum + u'_' + row.uhrzeit + u'.' + ext;
}

QString backupName(const KeyRow& row, const QString& snr, const QString& ext)
{
    // IsKeyBackupFileName and RestoreKeyPair read this name by fixed positions. With 6, 8 and 6
    // digits and a three-letter extension it is 37 characters long; a change here must be made
    // there too.
    return u"Schluessel_" + snr + u'_' + row.datum + u'_' + row.uhrzeit + u'.' + ext;
}

std::optional<KeyRow> schoolRow(core::App& app)
{
    // An empty result has two causes: the read failed, which is shown here, or the school has no
    // row, which stays silent for the caller to handle.
    auto row = ReadKeyRow(app, app.school.CurrentSchoolNumber);
    if (!row.ok()) {
        showRuntimeFailure(app, row.error());
        return std::nullopt;
    }
    return row.value();
}

// The name without its extension.
QString stem(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

}  // namespace

bool EnsureKeyFolders(core::App& app)
{
    // The order matters: the backup folder lies inside the key folder, and makePrivateFolder
    // creates one level only.
    return makePrivateFolder(keyFolder(app)) && makePrivateFolder(automaticBackupFolder(app));
}

QString PublicKeyFileName(core::App& app, const QString& ext)
{
    // Only datum and uhrzeit enter the name, so the other three fields of the row stay empty.
    return publicKeyName(KeyRow{{}, {}, {}, ReadKeyDate(app), ReadKeyTime(app)}, app.school.CurrentSchoolNumber, ext);
}

QString KeyBackupFileName(core::App& app, const QString& ext)
{
    return backupName(KeyRow{{}, {}, {}, ReadKeyDate(app), ReadKeyTime(app)}, app.school.CurrentSchoolNumber, ext);
}

bool ExportPublicKey(core::App& app)
{
    // The row is read before anything is written, so without a stored key neither a file nor the
    // help text is made.
    const std::optional<KeyRow> row = schoolRow(app);
    if (!row)
        return false;
    const QString snr = app.school.CurrentSchoolNumber;
    const QString folder = keyFolder(app);
    const QString name = publicKeyName(*row, snr, QStringLiteral("pub"));
    // Set before the write, so after a failed export the field names a file that may not exist;
    // use it only when this function returned true.
    app.keys.LastPublicKeyFile = folder + name;
    (void)EnsureKeyFolders(app);
    const QString help = QStringList{QStringLiteral("Die Datei "),
                                     QString(),
                                     name,
                                     QString(),
                                     QStringLiteral("unter "),
                                     QString(),
                                     folder,
                                     QString(),
                                     u"fügen Sie bitte an eine EMail an und senden diese Email an das Postfach "
                                         + app.settings.OfficeKeyMailbox}
                             .join(u'\n');
    // The help text is written only after the key file succeeded, so written holds the first
    // failure and one message is enough.
    Status written = writeText(app.keys.LastPublicKeyFile, row->publicKey);
    if (written.ok())
        written = writeText(folder + u"Hilfe_zum_Versand.txt", help);
    if (!written.ok()) {
        showRuntimeFailure(app, written.error());
        return false;
    }
    return QFileInfo(app.keys.LastPublicKeyFile).isFile();
}

bool BackupKeyPair(core::App& app, int mode)
{
    // Mode 1 asks for the folder; any other value takes the automatic one without a dialog.
    if (mode == 1) {
        // The dialog opens where the school's keys lie, not in whatever
        // folder the program was started from.
        app.keys.KeyBackupFolder =
            ChooseFolder(app, QStringLiteral("Bitte wählen Sie einen Speicherort aus:"), keyFolder(app));
        // The empty KeyBackupFolder is how the caller tells a cancel from a failed backup, so it
        // must stay empty here.
        if (app.keys.KeyBackupFolder.isEmpty())
            return false;
        if (!app.keys.KeyBackupFolder.endsWith(u'/'))
            app.keys.KeyBackupFolder += u'/';
    } else {
        app.keys.KeyBackupFolder = automaticBackupFolder(app);
        (void)EnsureKeyFolders(app);
    }
    const std::optional<KeyRow> row = schoolRow(app);
    if (!row)
        return false;
    const QString snr = app.school.CurrentSchoolNumber;
    const QString folder = app.keys.KeyBackupFolder;
    const QString pubName = backupName(*row, snr, QStringLiteral("pub"));
    const QString secName = backupName(*row, snr, QStringLiteral("sec"));
    const QString notes = QStringList{QStringLiteral("Die Dateien bzw. Schlüssel "),
                                      QString(),
                                      pubName,
                                      QString(),
                                      secName,
                                      QString(),
                                      QStringLiteral("bitte aufbewahren."),
                                      QString(),
                                      QStringLiteral("Sie können die beiden Schlüssel in KVQPC einlesen falls Sie eine "
                                                     "Neuinstallation durchgeführt haben."),
                                      QString(),
                                      QStringLiteral("WICHTIG:"),
                                      QStringLiteral("Sie dürfen die zwei Schlüsseldateien nicht umbenennen."),
                                      QStringLiteral("Wenn Sie die Dateien umbenennen, können diese nicht korrekt "
                                                     "eingelesen werden!!!")}
                              .join(u'\n');
    // From here on the field names the backup's .pub file, no longer the one an earlier export
    // wrote.
    app.keys.LastPublicKeyFile = folder + pubName;
    // Public key, private key and notes are written in turn, each only if the one before
    // succeeded, so the first error is the one shown.
    Status written = writeText(folder + pubName, row->publicKey);
    if (written.ok())
        written = writeText(folder + secName, row->privateKey);
    if (written.ok())
        written = writeText(folder + u"Schlüsselpaar Informationen.txt", notes);
    if (!written.ok()) {
        showRuntimeFailure(app, written.error());
        return false;
    }
    if (!QFileInfo(folder + pubName).isFile() || !QFileInfo(folder + secName).isFile())
        return false;
    if (mode == 1)
        app.ui.inform(QStringList{QStringLiteral("Im Ordner "), QString(), folder, QString(),
                                  QStringLiteral("sind die Dateien"), QString(), pubName + u" und ", secName, QString(),
                                  QStringLiteral("gespeichert worden"), QString(),
                                  QStringLiteral("WICHTIG: Sie dürfen die zwei Schlüsseldateien nicht umbennenen. Wenn "
                                                 "Sie die Dateien umbenennen, können diese nicht korrekt eingelesen "
                                                 "werden!!!")}
                          .join(CrLf));
    return true;
}

KeyPairReading RestoreKeyPair(core::App& app)
{
    // One check for both dialogs: a cancel, something that is not a file and a name outside the
    // backup pattern all end the same way, before any content is read.
    const auto chooseKeyFile = [&](int kind) -> std::optional<QString> {
        const QString path = ChooseCryptoFile(app, kind);
        if (path.isEmpty() || !QFileInfo(path).isFile() || !IsKeyBackupFileName(path))
            return std::nullopt;
        return path;
    };
    const std::optional<QString> pubPath = chooseKeyFile(4);
    if (!pubPath)
        return KeyPairReading::NotRead;
    // The two halves of a saved pair lie side by side: the dialog for the
    // private key starts where the public one was found.
    app.keys.CryptoDialogInitDir = QFileInfo(*pubPath).absolutePath();
    const std::optional<QString> secPath = chooseKeyFile(5);
    if (!secPath)
        return KeyPairReading::NotRead;
    const auto pubBytes = platform::files::readFile(*pubPath);
    const auto secBytes = platform::files::readFile(*secPath);
    if (!pubBytes.ok() || !secBytes.ok())
        return KeyPairReading::NotRead;
    const QString pubText = platform::text::fromCp1252(pubBytes.value());
    const QString secText = platform::text::fromCp1252(secBytes.value());
    if (pubText.trimmed().isEmpty() || secText.trimmed().isEmpty())
        return KeyPairReading::NotRead;
    // The two names must agree apart from the extension. This ties both files to the same school,
    // date and time, so reading these from one name below is enough.
    if (stem(*pubPath) != stem(*secPath))
        return KeyPairReading::NotRead;
    // Only a pair this program can use is stored, in the form it writes.
    if (!platform::crypto::checkKeyPair(pubText, secText).ok())
        return KeyPairReading::NotRead;
    // The keys are stored in the form these two calls return, not as the raw file text, so
    // differences in how a file was saved do not reach the table.
    const auto pubKey = platform::crypto::publicKeyPem(pubText.toLatin1());
    const auto secKey = platform::crypto::canonicalPrivateKey(secText);
    if (!pubKey.ok() || !secKey.ok())
        return KeyPairReading::NotRead;

    // Cuts the fixed-width backup name apart: Schluessel_123456_20090210_103045.sec gives the
    // school 123456 at 11, the date 20090210 at 18 and the time 103045 at 27. The pattern was
    // checked when the file was chosen, so these positions exist.
    const QString name = secPath->right(37);
    const QString school = name.mid(11, 6);
    const QString snr = app.school.CurrentSchoolNumber;
    // A pair of another school is stored under that school's number, not the current one, hence
    // the question with No preselected.
    if (school != snr) {
        const platform::ui::Message question{
            u"Die ausgewählten Schlüssel werden für die Schule (" + school + u") importiert, nicht für die aktuelle "
                u"Schule (" + snr + u")." + CrLf + CrLf + u"Möchten Sie die Schlüssel für die Schule (" + school
                + u") importieren? ",
            kTitle, platform::ui::Icon::None, platform::ui::Buttons::YesNo, 1, {}};
        // A No is the user's choice, not a failure: what came of it is said.
        if (app.ui.show(question) != platform::ui::Answer::Yes) {
            app.ui.inform(u"Die Schlüssel für die Schule mit der Schulnummer " + school + u" wurden nicht eingelesen.",
                          kTitle);
            return KeyPairReading::Declined;
        }
    }
    // Date and time come from the file name, not from the moment of reading, so the restored row
    // yields the same file names as the original pair.
    if (!StoreKeyRow(app, KeyRow{school, pubKey.value(), secKey.value(), name.mid(18, 8), name.mid(27, 6)}).ok())
        return KeyPairReading::NotRead;
    app.ui.inform(u"Schlüssel für die Schule mit der Schulnummer " + school + u" erfolgreich eingelesen!", kTitle);
    return KeyPairReading::Read;
}

bool IsKeyBackupFileName(const QString& path)
{
    // right() returns a shorter text unchanged, and at(17) and at(26) below need those positions
    // to exist.
    if (path.size() < 37)
        return false;
    const QString n = path.right(37);
    const QString ext = n.mid(34, 3);
    // The comparison is case-sensitive, so an extension "PUB" is refused. The character at 33,
    // where the backup writes a dot, is not tested.
    return n.left(11) == u"Schluessel_" && platform::text::AllDigits(n.mid(11, 6)) && n.at(17) == u'_' && platform::text::AllDigits(n.mid(18, 8))
           && n.at(26) == u'_' && platform::text::AllDigits(n.mid(27, 6)) && (ext == u"pub" || ext == u"sec");
}

QString ChooseFolder(core::App& app, const QString& title, const QString& startFolder)
{
    // A cancelled dialog becomes an empty text, which callers test with isEmpty().
    return app.ui.chooseFolder(title, startFolder).value_or(QString());
}

}  // namespace transfer
