#include "transfer/DeliveryFileReading.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/setup/ProgramPaths.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace transfer {

using platform::ui::Icon;
using platform::ui::Message;

QString DeliveryFileName(const core::App& app)
{
    return u"V4" + app.school.CurrentSchoolNumber + u'.' + app.startup.PresetFileSetting + u'0';
}

QString DeliveryArchiveSetting(const core::App& app)
{
    const QString folder = app.TerminalServerMode ? app.paths.WorkDir : app.paths.ProgramDir;
    const QString settings =
        platform::files::findCaseInsensitive(platform::files::joinPath(folder, QStringLiteral("PRQPL32.INI")));
    if (settings.isEmpty())
        return {};
    return platform::ini::readPrivateProfile(settings, QStringLiteral("Orvando"), QStringLiteral("LieferArchiv"));
}

QString DeliveryArchiveFolder(const core::App& app)
{
    QString folder = DeliveryArchiveSetting(app);
    if (folder.isEmpty())
        return {};
    folder.replace(QStringLiteral("//"), u"/#Erhebung_" + app.SchoolYearText.left(4) + u'/');
    return folder;
}

int LieferdateiFindFiles(const QString& folder, const QString& pattern, QStringList& entries)
{
    const QString base = platform::files::withTrailingSlash(folder);
    QDir dir(base);
    if (folder.isEmpty() || !dir.exists() || !dir.isReadable())
        return 0;
    int added = 0;
    // Sub-folders are searched where they stand in the listing, as a walk
    // through the folder meets them.
    const QFileInfoList found = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                  QDir::Name);
    for (const QFileInfo& entry : found) {
        if (entry.isDir()) {
            added += LieferdateiFindFiles(base + entry.fileName(), pattern, entries);
            continue;
        }
        const QString name = entry.fileName();
        if (pattern == u"*" || name.toUpper().endsWith(pattern)) {
            entries.append(u"    " + base + name);
            ++added;
        }
    }
    return added;
}

QStringList DeliveryFileEntries(const core::App& app)
{
    QStringList entries;
    (void)LieferdateiFindFiles(DeliveryArchiveFolder(app), DeliveryFileName(app).toUpper(), entries);
    return entries;
}

QString NoDeliveryFileText(const QString& fileName)
{
    return u"Es wurde keine Lieferdatei " + fileName + u" gefunden!";
}

QString NoDeliveryFileChosenText()
{
    return QStringLiteral("Sie haben keine Lieferdatei ausgewählt!");
}

QString DeliveryFileNotReadText()
{
    return QStringLiteral("Die Lieferdatei wurde nicht eingelesen!");
}

QString DeliveryFileReadText(const QString& file, int taken, const QList<core::reading::RefusedLine>& refused)
{
    // The closing text of the office's reading as the office knows it, the
    // count after it.
    const QString heading = taken > 0 ? QStringLiteral("Die Lieferdatei der Schule wurde eingelesen!")
                                      : DeliveryFileNotReadText();
    return heading + QStringLiteral("\r\n")
           + core::reading::ClosingNoticeOfTaken(file, taken, QString(), refused);
}

QString DeliveryInboxPath(const core::App& app)
{
    QString inbox = app.paths.InboxDir;
    if (inbox.isEmpty())
        inbox = core::DataFolderBase(app.paths.WorkDir) + u"Eingang";
    return platform::files::joinPath(inbox, DeliveryFileName(app));
}

DeliveryFileOutcome ReadChosenDeliveryFile(core::App& app, const QString& entry,
                                           const reader::ReadingServices& services)
{
    core::BeginBusy(app.ui);
    const QString source = entry.trimmed();
    if (source.isEmpty()) {
        core::EndBusy(app.ui);
        return DeliveryFileOutcome::NothingChosen;
    }
    const QString target = DeliveryInboxPath(app);
    // A failure shows when the copy is made.
    platform::files::makeDataFolder(QFileInfo(target).absolutePath());
    // An older copy of the same name is replaced, never read in its place.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        core::EndBusy(app.ui);
        app.ui.show(Message{u"Die Datei " + target + u" kann nicht ersetzt werden.", QStringLiteral("Fehler"),
                            Icon::Critical});
        return DeliveryFileOutcome::NotRead;
    }
    // The copy holds the school's data: a data file's rights, whatever the
    // archive's file has.
    const auto bytes = platform::files::readFile(source);
    if (!bytes.ok()
        || !platform::files::writeNewFileWithRights(target, platform::files::dataFilePermissionsIn(
                                                                QFileInfo(target).absolutePath()),
                                                    bytes.value())
                .ok()) {
        core::EndBusy(app.ui);
        app.ui.show(Message{u"Die Lieferdatei " + source + u" kann nicht nach " + target + u" kopiert werden.",
                            QStringLiteral("Fehler"), Icon::Critical});
        return DeliveryFileOutcome::NotRead;
    }

    reader::RecordFileValues values;
    values.ImportSource = 0;
    values.CallerShowsNotice = true;
    // The reading reads the copy in the inbox; its messages name the file
    // the user chose.
    values.ShownFile = source;
    values.FollowUpsAfterReading.of = reader::FollowUpsOf::DeliveryFile;
    const reader::ReadingResult result = reader::ReadDepartmentData(app, values, target, services);
    if (result != reader::ReadingResult::Read) {
        core::EndBusy(app.ui);
        // A file of which nothing would be taken (its lines refused, or a
        // header alone) was refused before any question: it is said here
        // that it was not read, its refused lines named, as for a file read.
        // A model the school cannot take has said so itself.
        if (result == reader::ReadingResult::Refused && !values.ReadingRefused)
            app.ui.show(Message{DeliveryFileReadText(source, 0, values.RefusedLines), QStringLiteral("Achtung"), Icon::Warning});
        return DeliveryFileOutcome::NotRead;
    }
    if (services.UpdateTeacherWeeklyHours)
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"),
                            services.UpdateTeacherWeeklyHours(app));
    // The pass ran: a kill before leaves the mark, and the next start runs
    // this pass again, as the office's reading's own.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Abschluss der Einlesung"),
                        reader::MarkDepartmentFollowUpsDone(app));
    core::EndBusy(app.ui);
    // "eingelesen" only for what was taken: a file whose lines were all
    // refused was not read.
    const QString notice = DeliveryFileReadText(source, values.LinesTaken, values.RefusedLines);
    if (values.LinesTaken == 0) {
        app.ui.show(Message{notice, QStringLiteral("Achtung"), Icon::Warning});
        return DeliveryFileOutcome::NotRead;
    }
    app.ui.show(Message{notice, {}, values.RefusedLines.isEmpty() ? Icon::None : Icon::Warning});
    return DeliveryFileOutcome::Read;
}

}  // namespace transfer
