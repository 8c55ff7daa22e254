/*
 * Finds a record file's version code and settles which time model the file declares before its
 * data is taken over. The check makes one pass over the lines: record 00 gives the version code,
 * which is kept in the shared RecordFileValues, record 01 the declared model, and the 61 lines an
 * average obligation to compare it with. If the two contradict each other and the user agrees, the
 * file is backed up and rewritten with the other code. Record 00 has to stand before the 01 and 61
 * lines, because their field positions are looked up with the values it has set.
 */
#include "transfer/reader/HeaderRecord.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/base/Text.h"
#include "platform/base/TextLines.h"
#include "platform/db/JetFunctions.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "transfer/reader/SchoolRecordReader.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace transfer::reader {

using platform::Error;
using platform::Status;
using namespace platform::ui;

void ReadHeaderRecord(ReaderCall& call)
{
    // A file without a record 00 ends with an empty code, not with the one of the file read
    // before. Of several such records the last one counts.
    call.values.FileVersionCode.clear();
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("00"));
    if (run.count > 0) {
        core::SetStatusText(call.app.ui, ReadingStatusText(QStringLiteral("00")), true);
        for (int i = 0; i < run.count; ++i)
            call.values.FileVersionCode = CutText(call.file.lines()[run.first + i], 15, 4);
    }
    core::SetStatusText(call.app.ui, QString());
}

int DeclaredModelPosition(const core::App& app, const RecordFileValues& file, int lineLength)
{
    return Record01ModelPosition(app, file, lineLength);
}

// The position depends on the version in file, so that must be set first. In an older file a line
// of 81 characters is read at 57 to 63, a longer one at 87 to 93.
double TeacherObligation(const RecordFileValues& file, const QString& line)
{
    // Files after V700 carry it at 84; older ones at 87, or at 57 in the
    // short layout with one name field.
    int position = 84;
    if (!file.newerThan(u"V700"))
        position = line.size() <= 81 ? 57 : 87;
    return platform::db::vbaVal(CutText(line, position, 7));
}

namespace {

// Without a record 01 declared stays empty, matches neither model and lets the check pass.
struct ModelFindings {
    QString declared;
    double obligationSum = 0;
    int teacherLines = 0;
    int teachingLines = 0;
};

// Only the lines of the types looked at are decoded; a type is two ASCII
// characters, the same as bytes as decoded.
ModelFindings ExamineFile(const core::App& app, RecordFileValues& file, const QList<QByteArrayView>& lines)
{
    ModelFindings found;
    for (const QByteArrayView bytes : lines) {
        // Teaching lines are only counted, so they need no decoding.
        if (bytes.startsWith("71")) {
            ++found.teachingLines;
            continue;
        }
        if (!bytes.startsWith("00") && !bytes.startsWith("01") && !bytes.startsWith("61"))
            continue;
        const QString line = platform::text::decodeCp1252(bytes);
        const QStringView type = QStringView(line).left(2);
        if (type == u"00") {
            file.FileVersionCode = CutText(line, 15, 4);
        } else if (type == u"01") {
            found.declared = CutText(line, DeclaredModelPosition(app, file, line.size()), 2);
        } else if (type == u"61") {
            // The sum is kept whole after every addition, halves to the even number.
            found.obligationSum = std::nearbyint(found.obligationSum + TeacherObligation(file, line));
            // Two teachers with 25.5 each give 26, then 51.5 and so 52: the average is 26.
            ++found.teacherLines;
        }
    }
    return found;
}

// The rewrite of a file whose bytes are given; written: the file's new
// bytes once it is replaced.
Status RewriteModel(core::App& app, const QString& code, const QString& path, const QByteArray& bytes,
                    QByteArray* written)
{
    // Each failure of the backup returns before the file itself is opened for writing, so the file
    // keeps its content.
    const QString backup = path + QStringLiteral(".bak");
    if (QFile::exists(backup) && !QFile::remove(backup))
        return Error{75, QStringLiteral("Die Sicherungskopie ") + backup + QStringLiteral(" kann nicht ersetzt werden.")};
    // The copy holds the school's data: a data file's rights, whatever the
    // file's own.
    if (!platform::files::writeFileAtomic(backup, bytes).ok())
        return Error{75, QStringLiteral("Die Sicherungskopie ") + backup + QStringLiteral(" kann nicht angelegt werden.")};

    // Values of its own, filled from this file's record 00, leave the caller's untouched.
    RecordFileValues file;
    const QByteArray codeBytes = platform::text::toCp1252(code);
    QByteArray out;
    // Two bytes more, for the line end the last line may lack.
    out.reserve(bytes.size() + 2);
    for (const QByteArrayView view : platform::text::lineViews(bytes)) {
        QByteArray line = view.toByteArray();
        // Positions are characters, and code page 1252 has one byte per character.
        if (line.startsWith("00")) {
            // Index 14 counted from 0 is position 15 of the other reads.
            file.FileVersionCode = QString::fromLatin1(line.mid(14, 4));
        } else if (line.startsWith("01")) {
            const int position = DeclaredModelPosition(app, file, line.size());
            // Both characters must lie within the line; a shorter line is kept as it is. The code
            // must have two characters itself, or the fields behind it would shift.
            if (position > 0 && position + 1 <= line.size())
                line.replace(position - 1, 2, codeBytes);
        }
        out.append(line);
        out.append("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit, which also
    // reports an earlier failed write.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return Error{75, target.errorString()};
    target.write(out);
    if (!target.commit())
        return Error{75, target.errorString()};
    // bytes may be the very array written points to, so this assignment has to come after the last
    // use of bytes.
    if (written)
        *written = std::move(out);
    return {};
}

}  // namespace

bool CheckRecordFileTimeModel(core::App& app, RecordFileValues& file, const QString& path)
{
    auto bytes = RecordFileText::readBytes(path);
    if (!bytes.ok()) {
        app.ui.show(Message{bytes.error().description, QStringLiteral("Achtung!"), Icon::Critical});
        return false;
    }
    QByteArray content = std::move(bytes).value();
    return CheckRecordFileTimeModel(app, file, path, content);
}

bool CheckRecordFileTimeModel(core::App& app, RecordFileValues& file, const QString& path, QByteArray& content)
{
    QList<QByteArrayView> lines = platform::text::lineViews(content);
    return CheckRecordFileTimeModel(app, file, path, content, lines);
}

// lines must be views into content, and they are so again on every return. True means that the
// reading may go on, with the file unchanged or rewritten.
bool CheckRecordFileTimeModel(core::App& app, RecordFileValues& file, const QString& path, QByteArray& content,
                              QList<QByteArrayView>& lines)
{
    const ModelFindings found = ExamineFile(app, file, lines);
    if (found.teacherLines == 0 && found.teachingLines == 0)
        return true;
    const QString br = app.LineBreak;
    // This exit also keeps the division below from a count of zero.
    if (found.teacherLines == 0) {
        app.ui.show(Message{
            QStringLiteral("Achtung!") + br + br
                + QStringLiteral("Es wurden keine Lehrerdaten zum Ermitteln des Stunden-/Minutenmodells gefunden,") + br
                + QStringLiteral("das Einlesen der Abteilungsdaten wird an dieser Stelle abgebrochen."),
            QStringLiteral("Achtung!"), Icon::Critical});
        return false;
    }
    const double average = std::nearbyint(found.obligationSum / found.teacherLines);
    QString correction;
    // A declared 45 with an average of 1530 becomes 01, and 01 with an average of 26 becomes 45.
    // An average of exactly 100 contradicts neither.
    if (found.declared == u"45" && average > 100)
        correction = QStringLiteral("01");
    else if (found.declared == u"01" && average < 100)
        correction = QStringLiteral("45");
    else
        return true;

    const Answer answer = app.ui.show(
        Message{QStringLiteral("In der Datei wurden widersprüchliche Angaben zum Format der Unterrichtseinheiten "
                               "gefunden. ")
                    + br + br + QStringLiteral("Soll versucht werden, die Datei entsprechend zu ändern?"),
                QStringLiteral("Daten einlesen"), Icon::Warning, Buttons::YesNo});
    if (answer != Answer::Yes) {
        app.ui.show(Message{QStringLiteral("Einlesen abgebrochen..."), QString(), Icon::None});
        return false;
    }
    // The views look into the bytes replaced below: none may outlive them.
    lines.clear();
    const Status rewritten = RewriteModel(app, correction, path, content, &content);
    // Done before the status is looked at: after a failure content still holds the old bytes, and
    // the caller's views must be valid then too.
    lines = platform::text::lineViews(content);
    if (!rewritten.ok()) {
        app.ui.show(Message{QStringLiteral("Die Datei ") + path + QStringLiteral(" konnte nicht geändert werden:") + br
                                + rewritten.error().description + br + QStringLiteral("Das Einlesen wird abgebrochen."),
                            QStringLiteral("Fehler"), Icon::Critical});
        return false;
    }
    return true;
}

// Sets the code without comparing or asking; messages are left to the caller.
Status RewriteRecordFileModel(core::App& app, const QString& code, const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return Error{53, QStringLiteral("Die Datei kann nicht gelesen werden.")};
    const QByteArray bytes = source.readAll();
    // Windows does not replace a file that is still open here.
    source.close();
    return RewriteModel(app, code, path, bytes, nullptr);
}

}  // namespace transfer::reader
