/*
 * Turns findings about single lines of an import file into German text for the user, and works out
 * which lines of a delimited file become rows. LineNote joins the two halves: RowsOfTextFile makes
 * such notes from the reader's refusals, and the text functions count, sort and join them.
 * FormatOfImportFile looks up the kind of format RowsOfTextFile has to be given. Nothing is kept
 * between calls.
 */
#include "imports/FileLineNotes.h"

#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

#include <QSet>

#include <algorithm>

namespace imports {

QString LineNoteText(const LineNote& note)
{
    QString text = u"Zeile " + QString::number(note.line);
    if (!note.field.isEmpty())
        text += u", Feld " + note.field;
    return text + u": " + note.reason + (note.reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

int NamedLineCount(const QList<LineNote>& notes)
{
    QSet<int> lines;
    for (const LineNote& note : notes)
        lines.insert(note.line);
    return static_cast<int>(lines.size());
}

QString LineNotesText(QList<LineNote> notes, int shown)
{
    // Stable, so that notes on the same line keep the order they were added in; the list is a
    // copy, so the caller's stays unsorted.
    std::stable_sort(notes.begin(), notes.end(), [](const LineNote& a, const LineNote& b) { return a.line < b.line; });
    QStringList lines;
    for (qsizetype i = 0; i < notes.size() && i < shown; ++i)
        lines.append(LineNoteText(notes.at(i)));
    // 32 notes with 30 shown give "2 weitere Angaben": notes are counted here, not lines.
    if (notes.size() > shown)
        lines.append(QStringLiteral("… und %1 weitere Angaben zu späteren Zeilen.").arg(notes.size() - shown));
    return lines.join(u'\n');
}

QString LinesNotTakenText(const QList<LineNote>& notes)
{
    if (notes.isEmpty())
        return {};
    const int lines = NamedLineCount(notes);
    const QString count = lines == 1 ? QStringLiteral("1 Zeile der Datei wurde")
                                     : QString::number(lines) + QStringLiteral(" Zeilen der Datei wurden");
    return count + QStringLiteral(" nicht übernommen:\n") + LineNotesText(notes);
}

QString NotANumberReason(const QString& value)
{
    return u"„" + value + u"“ ist keine Zahl";
}

TextFileRows RowsOfTextFile(const QByteArray& bytes, const platform::textdriver::TextFormat& format)
{
    TextFileRows out;
    const QList<QByteArray> lines = platform::text::splitLines(bytes);
    if (lines.isEmpty())
        return out;
    // Each line is read by the reader itself beside the header, so that its
    // rule for what makes a row and what it refuses holds here too.
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const platform::textdriver::TextTable one =
            platform::textdriver::parseDelimited(lines.first() + "\r\n" + lines.at(n), format);
        const int line = static_cast<int>(n) + 1;
        if (!one.rows.isEmpty())
            out.rowLines.append(line);
        for (const auto& refused : one.rejected)
            out.refused.append({line, QString(), refused.reason});
    }
    return out;
}

platform::textdriver::TextFormat FormatOfImportFile(const QString& path, const QString& programSchemaIni)
{
    const QFileInfo info(platform::files::resolve(path));
    const QString own =
        platform::files::findCaseInsensitive(platform::files::joinPath(info.path(), QStringLiteral("schema.ini")));
    // The section bears the file's name; a schema.ini that describes only other files gives no
    // Format here and leaves the choice to the program's own.
    if (!own.isEmpty() && !platform::ini::readPrivateProfile(own, info.fileName(), QStringLiteral("Format")).isEmpty())
        return platform::textdriver::readSchemaSection(own, info.fileName());
    return platform::textdriver::readSchemaSection(programSchemaIni, info.fileName());
}

}  // namespace imports
