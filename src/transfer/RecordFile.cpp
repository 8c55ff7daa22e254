#include "transfer/RecordFile.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/IniSettings.h"
#include "core/setup/ProgramPaths.h"
#include "core/setup/UserSettings.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "transfer/RecordOrder.h"

#include <QFile>
#include <QFileInfo>

namespace transfer {

namespace {

using R = FieldRule;

const RecordLayout kRecord00(QStringLiteral("00"), 42, {
    {1, 2, u"", R::Constant, u"00"},
    {3, 6, u"", R::SchoolNumber},
    {9, 10, u"", R::Constant, u"160616V730"},  // version stamp of the format
    {19, 3, u"", R::Computed},                 // survey code
    {22, 10, u"", R::Computed},                // written at, "ddMMyyhhmm"
    {32, 2, u"", R::Computed},                 // school form
    {34, 9, u"", R::Computed},                 // school year of the school-authority file
});

QString ProgramVersionText(const core::App& app)
{
    return QStringLiteral("KVQPC V%1.%2.%3").arg(app.version.Major).arg(app.version.Minor).arg(app.version.Revision);
}

// Creates the file anew with the header line. A write-protected earlier file
// is made writable and the creation tried once more.
platform::Status CreateWithHeader(RecordFileRun& run, const QString& header)
{
    const QByteArray bytes = platform::text::toCp1252(header) + "\r\n";
    // A new file holds the school's data with a data file's rights from its
    // first moment; an earlier file keeps its own.
    if (const platform::Status made = platform::files::ensureDataFile(run.RecordFilePath); !made.ok())
        return made;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QFile file(run.RecordFilePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const bool written = file.write(bytes) == bytes.size();
            // The line is buffered: a full disk often shows only on closing.
            file.close();
            if (!written || file.error() != QFileDevice::NoError)
                return platform::Error{61, file.errorString()};
            run.WrittenLineCount = 1;
            return {};
        }
        const QFileInfo info(run.RecordFilePath);
        if (attempt > 0 || !info.exists() || info.isWritable())
            return platform::Error{75, file.errorString()};
        core::ClearReadOnlyAttribute(run.app, run.RecordFilePath);
    }
    return platform::Error{75, run.RecordFilePath};
}

// A record file that could not be made or written whole, or whose rows
// could not all be read, is no record file: what it holds goes, so that no
// half file lies where the finished one would. A device named as the target
// (it is no file) is left alone.
void DropBrokenFile(const QString& path)
{
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        qWarning("The broken record file %s could not be removed", qUtf8Printable(path));
}

// A control file that cannot be written is shown: without it the file's
// count is not there for whoever takes the file on.
bool WriteControlFile(core::App& app, int lineCount)
{
    const QString path = platform::files::joinPath(app.paths.DefaultDataDir, QStringLiteral("Satz"));
    const platform::Status written =
        platform::files::writeFileAtomic(path, " " + QByteArray::number(lineCount) + " \r\n");
    if (!written.ok())
        ShowRecordFileFailure(app, path, written.error().number);
    return written.ok();
}

void ShowWhereTheFileWent(core::App& app, const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString directory = path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    platform::ui::Message message;
    message.text = u"Datei '" + name + u"' wurde erstellt im Pfad" + u'\n' + directory + u"\r\r\n" + u"Achtung:"
                   + u"\r\n" + u"Diese Datei  n i c h t  zur Datenübertragung an das Orvando verwenden.";
    message.title = QStringLiteral("Hinweis");
    message.icon = platform::ui::Icon::Warning;
    app.ui.show(message);
}

}  // namespace

QString BuildRecord00Line(const core::App& app)
{
    RecordBuffer header(kRecord00);
    header.ClearAll();
    header.Set(3, app.school.CurrentSchoolNumber);
    // The main survey is the only one the menus select.
    header.Set(19, QStringLiteral("V10"));
    header.Set(22, app.now().toString(QStringLiteral("ddMMyyhhmm")));
    header.Set(32, app.school.SchoolForm);
    if (app.SchoolAuthorityExport)
        header.Set(34, app.SchoolYearText);
    return header.BuildLine() + ProgramVersionText(app);
}

QString DeliveryFilePath(const core::App& app)
{
    return platform::files::joinPath(app.paths.DefaultDataDir,
                                     u"V4" + app.school.CurrentSchoolNumber + u'.' + app.SchoolYearText.mid(2, 2) + u'0');
}

bool WriteRecordFile(core::App& app, RecordFileMenus& menus, int mode, RecordSequenceServices services)
{
    app.startup.PresetFileSetting =
        plausi::ReadCheckIni(app, QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei")).toUpper();

    RecordFileRun run(app, menus, std::move(services));
    const QString header = BuildRecord00Line(app);

    if (mode == DeliveryFile) {
        run.RecordFilePath = DeliveryFilePath(app);
        // A failure to delete is met when the file is made.
        if (QFileInfo::exists(run.RecordFilePath))
            (void)QFile::remove(run.RecordFilePath);
    } else {
        app.import.FileKindCode = mode == DepartmentDataFile ? 15 : 17;
        core::PrepareFileDialog(app);
        const platform::Result<QString> chosen = core::ShowSave(app);
        if (!chosen.ok()) {
            if (chosen.error().number == core::kFileDialogCancelled)
                return false;
            platform::ui::Message message;
            message.text = u"Fehler beim Erstellen der Datei: " + run.RecordFilePath;
            message.title = QStringLiteral("Kritischer Fehler");
            message.icon = platform::ui::Icon::Critical;
            app.ui.show(message);
            return false;
        }
        if (chosen.value().isEmpty())
            return false;
        // The name as chosen: on this system the case of a name is part of it.
        run.RecordFilePath = chosen.value();
    }
    // The file's path kept for the next time; one that cannot be kept is
    // shown, and the record file is written all the same.
    if (const platform::Status kept =
            core::SaveUserSetting(app, QStringLiteral("KVQPC"), QStringLiteral("ExportData"), run.RecordFilePath);
        !kept.ok())
        core::ShowSettingsWriteFailure(app, core::UserSettingsPath(app), kept.error());

    if (const platform::Status created = CreateWithHeader(run, header); created.ok()) {
        WriteRecordSequence(run, app.school.SchoolIsClosing ? 1 : 0);
    } else {
        // Without its header there is no file for the writers to add to:
        // one message instead of one from each writer.
        run.RecordFileBroken = true;
        ShowRecordFileFailure(app, run.RecordFilePath, created.error().number);
    }

    if (run.RecordFileBroken || run.RowsUnread) {
        DropBrokenFile(run.RecordFilePath);
        core::SetStatusText(app.ui, QStringLiteral("Bereit"));
        return false;
    }
    if (!QFileInfo(run.RecordFilePath).isFile()) {
        core::SetStatusText(app.ui, QStringLiteral("Bereit"));
        return false;
    }
    // The control file counts the lines the file holds, also when a writer
    // could not add its own (it has said so). The count first: a file whose
    // control file could not be written is not reported as made.
    const bool counted = WriteControlFile(app, run.WrittenLineCount);
    // A file without the header or with a writer's lines missing is not
    // complete: it stays for the user to look into, but is not reported as
    // made.
    const bool complete = run.FailedRecordTypes.isEmpty() && run.WrittenLineCount > 0;
    if (counted && complete && (app.DepartmentDataMode || app.SchoolAuthorityExport))
        ShowWhereTheFileWent(app, run.RecordFilePath);
    core::SetStatusText(app.ui, QStringLiteral("Bereit"));
    return counted && complete;
}

}  // namespace transfer
