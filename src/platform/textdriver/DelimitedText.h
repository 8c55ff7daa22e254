#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the ";"-delimited text files that school-administration programs
// export: one line per row, an optional header line of column names, fields
// optionally in double quotes (a doubled quote inside stands for one), lines
// ending in CR LF or LF, code page 1252 or the DOS code page 850.
namespace platform::textdriver {

enum class CharacterSet { Ansi, Oem };

// What a schema.ini section says about one file.
struct TextFormat {
    bool columnNamesInHeader = true;
    CharacterSet characterSet = CharacterSet::Ansi;
    QChar delimiter = u';';
};

// A line that was not taken, with the reason.
struct RejectedLine {
    QString line;
    QString reason;
    int number = 0;  // its line number in the file, from 1
};

struct TextTable {
    QStringList columns;        // header names, unquoted ("F1", "F2", ... without a header)
    QList<QStringList> rows;    // verbatim texts; a short line is filled with empty texts
    QList<RejectedLine> rejected;
    // For each row: its line number in the file (from 1) and how many
    // fields the line held before a short one was filled.
    QList<int> rowLines;
    QList<int> rowFieldCounts;
};

// Code page 850 bytes to text.
QString fromCp850(const QByteArray& bytes);

// Splits one decoded line into its fields. False (with the reason) for a
// quote that is never closed.
bool splitDelimitedLine(const QString& line, QChar delimiter, QStringList* fields, QString* reason);

// A file's header and its data lines, decoded but not split: a reader
// that checks each line against its layout splits it there, once.
struct DelimitedLine {
    int number = 0;  // its line number in the file, from 1
    QString text;
};
struct DelimitedLines {
    QStringList columns;  // header names, unquoted; empty without a header
    QList<DelimitedLine> lines;  // blank lines passed over
};
DelimitedLines readDelimitedLines(const QByteArray& bytes, const TextFormat& format);

// Why a line with more fields than the header has columns is refused.
QString tooManyFieldsReason(int fields, int columns);

// Parses a whole file's bytes.
TextTable parseDelimited(const QByteArray& bytes, const TextFormat& format);

// The section of fileName in a schema.ini ("" or a missing file gives the
// defaults above). Keys: ColNameHeader, CharacterSet (ANSI, OEM), Format
// (Delimited(x), TabDelimited, CSVDelimited).
TextFormat readSchemaSection(const QString& schemaIniPath, const QString& fileName);

// Where the table "<stem>.TXT" of a folder lies (found whatever the case of
// its name) and the format its schema section gives: the folder's own
// schema.ini wins over fallbackSchemaIni. A missing file is an error naming it.
struct TextTableFile {
    QString path;
    TextFormat format;
};
Result<TextTableFile> findTextTable(const QString& folder, const QString& stem, const QString& fallbackSchemaIni);

// Reads the table "<stem>.TXT" of a folder, the file found whatever the case
// of its name. The section of the file in the folder's own schema.ini wins
// over the one in fallbackSchemaIni. An unreadable or missing file is an
// error naming it.
Result<TextTable> readTextTable(const QString& folder, const QString& stem, const QString& fallbackSchemaIni);

}  // namespace platform::textdriver
