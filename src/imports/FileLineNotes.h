#pragma once

#include "platform/textdriver/DelimitedText.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What an import tells about the lines of its file that it refused or did
// not take as they stand: each line by its number, the field and the
// reason, so that the user can find it in the file and mend it.
namespace imports {

struct LineNote {
    int line = 0;    // the line of the file, counted from 1 (the header is line 1)
    QString field;   // the column; empty when the whole line is meant
    QString reason;
};

// "Zeile 5, Feld WoStd: „x“ ist keine Zahl." or "Zeile 6: <reason>".
QString LineNoteText(const LineNote& note);

// The number of different lines the notes name.
int NamedLineCount(const QList<LineNote>& notes);

// The notes one a line, in line order; beyond `shown` of them a last line
// counts the others, so that the box stays on the screen.
QString LineNotesText(QList<LineNote> notes, int shown = 30);

// The closing notice's part on the lines not taken: "2 Zeilen der Datei
// wurden nicht übernommen:" and the notes, one a line; "" without notes.
QString LinesNotTakenText(const QList<LineNote>& notes);

// "„<value>“ ist keine Zahl"
QString NotANumberReason(const QString& value);

// The rows the text reader takes from a delimited file with a header line,
// each by its line in the file, and the lines it refuses, with its reason.
struct TextFileRows {
    QList<int> rowLines;       // the file line of each row, in row order
    QList<LineNote> refused;   // lines the reader does not take
};
TextFileRows RowsOfTextFile(const QByteArray& bytes, const platform::textdriver::TextFormat& format);

// The format the text reader reads the import file in: the file's section
// of a schema.ini in its own folder when that names a format, else its
// section of the program's schema file.
platform::textdriver::TextFormat FormatOfImportFile(const QString& path, const QString& programSchemaIni);

}  // namespace imports
