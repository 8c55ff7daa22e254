/*
 * Builds one encrypted archive for the adviser out of the settings file, copies of the two
 * databases and files the user picks. MakeSupportPackage drives it: it asks first, lets
 * databaseCopy write the copies into a temporary folder, gathers paths and entry names in a list,
 * zips the list there and hands the plain zip to the caller's encryption with a target in the
 * outbox. Once the user has answered, the first failing step ends the making with one message from
 * showPackageFailure. The temporary folder has to live until the zip is written, because the
 * entries name the copies by path.
 */
#include "maintenance/SupportPackage.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "platform/base/Text.h"
#include "platform/crypto/Crypto.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace maintenance {

namespace {

// The prefix of a support package's work folder in the temporary folder.
const QString kPackageWorkFolder = QStringLiteral("kvq-beratung");

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

const QString kTitle = QStringLiteral("Beratungspaket");
const QString kAnotherFile = QStringLiteral("Möchten Sie eine weitere Datei hinzufügen?");
constexpr int kCompressionLevel = 6;

// An empty part becomes a blank line, which the messages use to set paragraphs apart.
QString lines(const QStringList& parts)
{
    return parts.join(platform::text::CrLf);
}

void showPackageFailure(core::App& app, const platform::Error& e)
{
    platform::ui::Message m;
    m.text = lines({QStringLiteral("Fehler beim Erstellen des Beratungspakets."), u"Fehler = " + e.description,
                    u"Fehlercode = " + QString::number(e.number)});
    m.title = QStringLiteral("Achtung");
    m.icon = Icon::Critical;
    (void)app.ui.show(m);
}

// Tries without a password first and adds the configured one only when the engine reports a wrong
// password. Other errors come back from the first attempt unchanged, so a second attempt can't
// hide their cause.
platform::Result<std::unique_ptr<platform::db::Database>> openCopy(core::App& app, const QString& path)
{
    using platform::db::Database;
    auto db = Database::open(path, core::DatabaseOptions(app));
    if (!db.ok() && db.error().number == platform::db::errors::InvalidPassword)
        db = Database::open(path, core::DatabaseOptions(app, u"; pwd=" + app.settings.DatabasePassword));
    return db;
}

// A consistent copy of a database file in the folder, under the file's own
// name. The survey database's copy holds no private key of any school: the
// key is cleared in a first copy, which is then compacted again so that no
// page of the file keeps the old value.
platform::Result<QString> databaseCopy(core::App& app, const QString& source, const QDir& folder, bool withoutKeys)
{
    const QString name = QFileInfo(source).fileName();
    const QString target = folder.filePath(name);
    if (!withoutKeys) {
        if (platform::Status s = platform::db::compactDatabase(source, target); !s.ok())
            return s.error();
        return target;
    }
    // The draft needs a name of its own, as the second compaction reads it while writing the
    // target: KVQPC.MDB goes through ~KVQPC.MDB.
    const QString draft = folder.filePath(u"~" + name);
    if (platform::Status s = platform::db::compactDatabase(source, draft); !s.ok())
        return s.error();
    {
        // The inner block closes this connection at its end, before the draft is compacted, since
        // compacting needs the file to itself.
        auto db = openCopy(app, draft);
        if (!db.ok())
            return db.error();
        // A database without the table has no key to clear and goes on. The update has no
        // condition, so it covers the rows of all schools in the file.
        if (db.value()->tableExists(QStringLiteral("SCHLUESSEL"))) {
            auto cleared = db.value()->execute(QStringLiteral("UPDATE SCHLUESSEL SET schule_sec_key = Null"));
            if (!cleared.ok())
                return cleared.error();
        }
    }
    const platform::Status compacted = platform::db::compactDatabase(draft, target);
    // The outcome is looked at only after this removal, so the draft goes whether or not the
    // second compaction worked.
    QFile::remove(draft);
    if (!compacted.ok())
        return compacted.error();
    return target;
}

// The file's name in the archive; a name already taken gets " (2)", " (3)"
// ... before its extension, so that no chosen file replaces another.
QString entryNameFor(const QString& path, QSet<QString>& taken)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    // Names are compared in lower case, as Windows treats Liste.txt and LISTE.TXT as one file.
    // Each round starts again from the original name, so the numbers don't pile up: a second
    // Liste.tar.gz becomes "Liste (2).tar.gz", a third "Liste (3).tar.gz".
    for (int n = 2; taken.contains(name.toLower()); ++n) {
        const QString suffix = info.completeSuffix();
        name = info.baseName() + u" (" + QString::number(n) + u')' + (suffix.isEmpty() ? QString() : u'.' + suffix);
    }
    taken.insert(name.toLower());
    return name;
}

}  // namespace

QString SupportPackagePath(const core::App& app)
{
    return platform::files::joinPath(app.paths.OutboxDir,
                                     u"Beratungspaket_" + app.school.CurrentSchoolNumber + u".zipx");
}

// Finds the folders by the same prefix that MakeSupportPackage gives its work folder; the two must
// stay the same constant.
void RemoveLeftSupportPackageFolders()
{
    platform::files::removeLeftWorkFolders(kPackageWorkFolder);
}

void MakeSupportPackage(core::App& app, core::EvaluationProgramCheck& evaluation, const OfficeEncryption& encrypt)
{
    if (core::RefuseWhileEvaluationRuns(app, evaluation))
        return;
    const QString encrypted = SupportPackagePath(app);
    // Only the last suffix is dropped, so Beratungspaket_123456.zipx gives
    // Beratungspaket_123456.zip.
    const QString plainName = QFileInfo(encrypted).completeBaseName() + QStringLiteral(".zip");

    platform::ui::Message question;
    question.text = lines({QStringLiteral("Das Beratungspaket enthält folgende Dateien: "), QStringLiteral("KVQPC32.INI"),
                           QStringLiteral("KVQPC.MDB"), QStringLiteral("KVQVW.MDB"), QString(), kAnotherFile});
    question.title = kTitle;
    question.buttons = Buttons::YesNoCancel;
    // Yes leads on to the file dialog, No builds the package from the three listed files alone,
    // Cancel ends without a package.
    const Answer first = app.ui.show(question);

    // A plain package of an earlier version never stays in the outbox.
    const QString stalePlain = platform::files::joinPath(app.paths.OutboxDir, plainName);
    if (QFileInfo::exists(stalePlain))
        QFile::remove(stalePlain);
    // Stands after the removal above, so that a cancel too clears a plain package out of the
    // outbox.
    if (first == Answer::Cancel)
        return;

    // Everything plain lives here and goes with it (0700, removed on return).
    QTemporaryDir work(platform::files::workFolderTemplate(kPackageWorkFolder));
    if (!work.isValid()) {
        showPackageFailure(app, {75, work.errorString()});
        return;
    }
    const QDir folder(work.path());

    QList<platform::zip::Entry> entries;
    QSet<QString> taken;
    entries.append({app.paths.MainIniPath, QStringLiteral("KVQPC32.ini")});
    taken.insert(QStringLiteral("kvqpc32.ini"));
    // The lambda bounds the busy display: it has ended before a failure is shown or the file
    // dialog opens.
    const platform::Status copied = [&]() -> platform::Status {
        core::BusyScope busy(app.ui);
        // Only the survey database has its keys cleared; the administration database is copied as
        // it is.
        for (const auto& [source, withoutKeys] :
             {std::pair{app.paths.SurveyDbPath, true}, std::pair{app.paths.AdminDbPath, false}}) {
            auto copy = databaseCopy(app, source, folder, withoutKeys);
            if (!copy.ok())
                return copy.error();
            entries.append({copy.value(), entryNameFor(copy.value(), taken)});
        }
        return {};
    }();
    if (!copied.ok()) {
        showPackageFailure(app, copied.error());
        return;
    }

    if (first == Answer::Yes) {
        while (true) {
            platform::ui::FileDialogRequest request;
            request.mode = platform::ui::FileDialogMode::Open;
            request.title = QStringLiteral("Datei auswählen");
            request.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
            request.filterIndex = 1;
            request.initDir = app.paths.DefaultDataDir;
            const std::optional<QString> chosen = app.ui.chooseFile(request);
            // Cancel ends the choosing; the files chosen so far stay in.
            if (!chosen || chosen->isEmpty())
                break;
            // A chosen file is not copied: the entry holds its own path, and it is read when the
            // archive is written. The same file chosen twice goes in twice, the second time with a
            // number.
            entries.append({*chosen, entryNameFor(*chosen, taken)});
            if (!app.ui.askYesNo(kAnotherFile, kTitle, Icon::None))
                break;
        }
    }

    const QString archive = folder.filePath(plainName);
    const platform::Status made = [&]() -> platform::Status {
        core::BusyScope busy(app.ui);
        if (platform::Status written = platform::zip::writeArchive(archive, entries, kCompressionLevel);
            !written.ok())
            return written;
        // An empty function can't be called, so a caller without encryption gets an ordinary
        // failure message instead of an exception, and the plain zip is still removed below.
        if (!encrypt)
            return platform::Error{platform::crypto::kCipherFailure, QStringLiteral("Keine Verschlüsselung verfügbar")};
        return encrypt(archive, encrypted);
    }();
    // Removed before the outcome is shown, so the plain zip doesn't lie in the folder while a
    // message waits for the user.
    QFile::remove(archive);
    if (!made.ok()) {
        showPackageFailure(app, made.error());
        return;
    }

    app.ui.inform(lines({QStringLiteral("Das Beratungspaket wurde unter"), encrypted, QStringLiteral("erstellt."),
                         QString(),
                         u"Das Beratungspaket fügen Sie bitte an eine EMail an und senden diese Email "
                         u"(unter Nennung Ihrer Schulnummer und evtl. mit einer kurzen Problembeschreibung) "
                         u"an das Postfach Ihres zuständigen Beraters von Orvando oder an "
                             + app.settings.OfficeSupportMailbox}),
                  kTitle, Icon::Information);
}

}  // namespace maintenance
