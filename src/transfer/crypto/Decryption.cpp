/*
 * Turns an encrypted file from the office into a plain one, using the private key stored for the
 * school. DecryptOfficeFile settles the source, copies a file that is plain already, compares the
 * time stamp in the name with that of the stored key, and only then decrypts into memory and
 * writes the target. The outcome travels back in the returned number, in the two path arguments
 * and in app.keys.DecryptionRefusal, which is cleared at the start. The dialog settings in
 * app.keys must be set before each call of ChooseCryptoFile.
 */
#include "transfer/crypto/Decryption.h"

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

namespace transfer {

namespace {

// yyyymmdd_hhnnss as dd.mm.yyyy hh:nn:ss.
QString stampText(const QString& stamp)
{
    // Position 8, the underscore, is skipped: 20240315_142530 becomes 15.03.2024 14:25:30.
    return stamp.mid(6, 2) + u'.' + stamp.mid(4, 2) + u'.' + stamp.left(4) + u' ' + stamp.mid(9, 2) + u':'
           + stamp.mid(11, 2) + u':' + stamp.mid(13, 2);
}

// The same file, as far as the disk can tell (a target not yet there by its
// absolute name).
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // canonicalFilePath resolves links but is empty for a missing file, hence the absolute path in
    // that case. Two missing files would otherwise compare as equal.
    const QString ca = fa.exists() ? fa.canonicalFilePath() : fa.absoluteFilePath();
    const QString cb = fb.exists() ? fb.canonicalFilePath() : fb.absoluteFilePath();
    return ca == cb;
}

QString fileNameOf(const QString& path)
{
    const int tail = TailLengthFrom(path, u'/');
    // The tail counts the slash itself, so one is taken off: "in/a.pdfx" has a tail of 7 and gives
    // the last 6 characters, "a.pdfx".
    return tail < 0 ? path : path.right(tail - 1);
}

}  // namespace

int DecryptOfficeFile(core::App& app, int mode, QString& sourcePath, QString& targetPath,
                      const std::function<bool()>& keyReady)
{
    using platform::text::CrLf;
    app.keys.CryptoDialogInitDir = app.paths.InboxDir;
    app.keys.CryptoDialogDefaultExt.clear();
    app.keys.DecryptionRefusal.clear();
    // Kind 6 filters the dialog to the school's LV files, kind 8 shows all files.
    const int kind = mode == 1 ? 6 : 8;

    int copyMarker = 0;
    if (!isExistingFile(sourcePath)) {
        const QString chosen = ChooseCryptoFile(app, kind);
        if (!isExistingFile(chosen))
            return 0;
        // The caller's path is replaced only once the chosen file is known to exist; a cancel
        // leaves it as it was.
        sourcePath = chosen;
        // A name ending in 0, such as one with .240, is the plain form and gives 2. The marker is
        // returned only by the copy branch below.
        copyMarker = chosen.endsWith(u'0') ? 2 : 1;
    }
    app.keys.ChosenCryptoFile.clear();

    // The user picked a file that is decrypted already.
    if (targetPath.right(3) == sourcePath.right(3)) {
        // Tested before the copy, so a file chosen as its own target is not rewritten.
        if (sameFile(sourcePath, targetPath))
            return 99;
        const auto bytes = platform::files::readFile(sourcePath);
        const platform::Status copied =
            bytes.ok() ? platform::crypto::writePrivateFile(targetPath, bytes.value()) : platform::Status(bytes.error());
        if (!copied.ok()) {
            showRuntimeFailure(app, copied.error());
            return 0;
        }
        return copyMarker;
    }

    if (keyReady && !keyReady())
        return 0;
    const QString name = fileNameOf(sourcePath);
    const QString upperName = name.toUpper();
    // 28 is LV, six digits, an underscore, the 15 characters of the stamp, a dot and three
    // characters. In mode 4 the stamp and ".PDFX" alone take 20, hence more than 19.
    const bool nameFits = name.size() == 28
                          || (mode == 4 && name.size() > 19
                              && (upperName.endsWith(u"PDFX") || upperName.endsWith(u"CSVX")));
    if (!nameFits) {
        app.ui.inform(u"Der Name der Datei (" + sourcePath + u") ist falsch!" + CrLf
                      + u"Der Dateiname der bereitgestellten Datei darf nicht verändert werden.");
        return 0;
    }

    const QString keyStamp = ReadKeyTimestamp(app);
    const qsizetype n = sourcePath.size();
    // The stamp is cut by counting from the end: 15 + 4 characters for an ending like ".24X", 15 +
    // 5 for ".PDFX". Paths too short for the cut give an empty string.
    const QString beforeLast4 = n >= 19 ? sourcePath.mid(n - 19, 15) : QString();
    const QString beforeLast5 = n >= 20 ? sourcePath.mid(n - 20, 15) : QString();
    // The length test keeps an empty key stamp from matching the empty cut of a short path.
    const bool fits = keyStamp.size() == 15 && (keyStamp == beforeLast4 || (mode == 4 && keyStamp == beforeLast5));
    if (!fits) {
        const QString fileStamp = mode == 4 ? beforeLast5 : beforeLast4;
        // Only a name with digits in all six date and time groups can be shown as a date;
        // otherwise the message says that the stamp is absent.
        const bool stamped = platform::text::AllDigits(fileStamp.mid(0, 4)) && platform::text::AllDigits(fileStamp.mid(4, 2))
                             && platform::text::AllDigits(fileStamp.mid(6, 2)) && platform::text::AllDigits(fileStamp.mid(9, 2))
                             && platform::text::AllDigits(fileStamp.mid(11, 2)) && platform::text::AllDigits(fileStamp.mid(13, 2));
        if (stamped)
            app.ui.inform(QStringList{QStringLiteral("Ihr Schlüssel aus der Datenbank ist am "), stampText(keyStamp),
                                      QStringLiteral("erstellt worden."),
                                      QStringLiteral("Die Datei wurde mit dem Schlüssel vom "), stampText(fileStamp),
                                      QStringLiteral("verschlüsselt."),
                                      QStringLiteral("Die Entschlüsselung funktioniert nur wenn diese Versionen (die "
                                                     "Version ist das Datum) übereinstimmen.")}
                              .join(CrLf));
        else
            app.ui.inform(u"Der Name der Datei (" + sourcePath + u") ist falsch!" + CrLf
                          + u"Der Dateiname der bereitgestellten Datei darf nicht verändert werden. Ihre Datei "
                            u"enthält keinen Zeitstempel.");
        return 0;
    }

    auto plain = CryptoProvider(app).decryptToBytes(sourcePath, ReadPrivateKey(app));
    int status = 1;
    if (!plain.ok()) {
        // Failures that are no refusal are shown and end with 0. A refusal is not shown here: its
        // negated number becomes the status, so 7 gives -7, and its text is kept for the caller.
        if (!platform::crypto::isRefusal(plain.error())) {
            showRuntimeFailure(app, plain.error());
            return 0;
        }
        status = -plain.error().number;
        app.keys.DecryptionRefusal = plain.error().description;
    }

    if (mode == 4) {
        // The name the office gave, its extension without the final "X".
        QString proposed = name;
        const int ext = TailLengthFrom(name, u'.');
        // The length of 5 includes the dot: "report.PDFX" is proposed as "report.PDF", while a
        // name ending in ".24X" has a tail of 4 and stays whole.
        if (ext == 5 && name.right(1).toUpper() == u"X")
            proposed.chop(1);
        app.keys.CryptoDialogInitDir = app.paths.DocumentsDir;
        const QString chosen = ChooseCryptoFile(app, 9, proposed);
        if (chosen.isEmpty())
            return 0;
        targetPath = chosen;
        app.keys.DecryptedFilePath = chosen;
    }

    // This return must stay ahead of the write, because plain holds bytes only after a successful
    // decryption.
    if (status <= 0)
        return status;
    if (platform::Status written = platform::crypto::writePrivateFile(targetPath, plain.value()); !written.ok()) {
        showRuntimeFailure(app, written.error());
        return 0;
    }
    // The check reads the target from disk, so it has to follow the write. A mismatch shows no
    // message here but leaves its reason in DecryptionRefusal.
    if (mode == 1 && !FileStartsWithSchoolNumber(targetPath, app.school.CurrentSchoolNumber)) {
        app.keys.DecryptionRefusal =
            u"Die entschlüsselte Datei enthält keine Vorgabedaten der Schule " + app.school.CurrentSchoolNumber + u'.';
        return 0;
    }
    return status;
}

bool FileStartsWithSchoolNumber(const QString& path, const QString& schoolNumber)
{
    QFile f(path);
    // An empty file is at its end at once and counts as no match.
    if (!f.open(QIODevice::ReadOnly) || f.atEnd())
        return false;
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString first = platform::text::fromCp1252(line);
    // The school number sits behind two leading digits: a line starting with 05123456 matches
    // school 123456.
    return first.size() >= 8 && platform::text::AllDigits(first.left(8)) && first.mid(2, 6) == schoolNumber;
}

int TailLengthFrom(const QString& text, QChar ch)
{
    // Searches from the back: "a.b.pdf" with a dot gives 4, and a text ending in ch gives 1.
    const qsizetype at = text.lastIndexOf(ch);
    return at < 0 ? -1 : static_cast<int>(text.size() - at);
}

}  // namespace transfer
