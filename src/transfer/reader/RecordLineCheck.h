#pragma once

#include "core/reading/ImportFileText.h"
#include "core/reading/LineReading.h"
#include "transfer/RecordLayout.h"
#include "transfer/reader/ReaderFrame.h"
#include "transfer/reader/RecordFileText.h"

#include <QList>
#include <QString>
#include <QStringList>

// The check of a record file's lines before a reading writes anything: each
// line against its record type's layout, through the one way of reading
// lines (core/reading). A refused line is named by its line, record type,
// field and reason and never reaches a reader.
namespace transfer::reader {

// The layout a line is held to where the file's version is not looked at:
// the current one (the office's default data are always of it).
enum class LayoutCheck {
    // Every line as long as the current layout, its number fields
    // numbers, its keys not empty, a teacher's day of birth a real day.
    Current,
};

// The layout a record type's line is checked against, from the record
// type's one description: the school number (characters 3-8), the fields
// the writer fills as numbers and the key fields. (A teacher's day of birth,
// three fields, CheckRecordLines tests beside it.) Held to the current
// layout, it names every field of the line at its place, tested or not: a
// reader takes the fields of a checked line from it (CheckLine's fields).
core::reading::LineLayout RecordLineLayout(const RecordLayout& layout, LayoutCheck check);

// The layout CheckRecordLines holds the lines of a record type to (the
// teacher list's "LS" too), made once; one without fields for a type it
// does not check.
const core::reading::LineLayout& CheckedLineLayout(const QString& recordType, LayoutCheck check);

// The lines of the record types (all types with a layout, and the teacher
// list's "LS" lines, when types is empty) checked against their layouts; the
// refused ones in file order (line numbers from 1). Lines of other types
// (the header, types no reader takes) are not checked.
QList<core::reading::RefusedLine> CheckRecordLines(const RecordFileText& text, const QString& schoolNumber,
                                                   LayoutCheck check, const QStringList& types = {});

// The layouts a line of a record type is checked against in a file that
// its readers read by `file` (its version, the width of its hour fields):
// for the current version (and the office's default data) the current
// layout (CheckedLineLayout); for an older one every field the type's
// reader takes, where it cuts it for that version and the line's length,
// numbers as numbers and keys not empty. A field is named there only where
// every call of the reader cuts it alike (a reader that picks a variant of
// its layout by its call). More than one layout where the reader picks one
// by the line (CheckLineAsRead); the fields the reader cuts behind the
// current layout (the sending software) are named too, untested, so that a
// reader takes every field it stores from the layout its line was checked
// against. A type no reader cuts by a layout of its own is held to its
// school number and the keys that never moved.
QList<core::reading::LineLayout> LineLayoutsAsRead(const QString& recordType, const RecordFileValues& file,
                                                   const core::App& app, int lineLength);

// A line checked against the layouts of its type (LineLayoutsAsRead): its
// fields by the first layout it passes, or the first layout's refusal.
core::reading::CheckedLine CheckLineAsRead(const QString& line, int lineNumber, const QString& schoolNumber,
                                           const RecordFileValues& file, const core::App& app);

// The lines of the record types checked as their readers read them in a
// file of `file`'s version (LineLayoutsAsRead; every type with a layout and
// the teacher list's "LS" when types is empty); in file order. Beside the
// fields: a teacher's day of birth in a file of the current version; the
// time-model line of a teacher or teaching file (record 60 or 70, when its
// type is among types) as any other line, and when it is refused every
// further line with it; and a line that no reader would read because it
// stands apart from the first run of its record type (a reader reads the
// first run of its type only, except the types of readAnywhere, which
// take every line of their type wherever it stands).
QList<core::reading::RefusedLine> CheckRecordLines(const RecordFileText& text, const QString& schoolNumber,
                                                   const RecordFileValues& file, const core::App& app,
                                                   const QStringList& types = {},
                                                   const QStringList& readAnywhere = {});

// A record file's bytes as code page 1252, through the step every import
// shares (core::reading::AsCp1252Bytes): an empty, binary or UTF-16 file
// refused, a UTF-8 one re-encoded or refused; a character of code 0 or a
// byte 1252 does not define, which a reader would store inside a text and
// the next export write again, refused and named by its line, record type
// and field. dos: whether the reader reads a file in the DOS code page.
platform::Result<QByteArray> AsRecordFileBytes(const QByteArray& bytes, const QString& shownFile,
                                               core::reading::DosCodePage dos = core::reading::DosCodePage::Never);

// A record file read and its bytes tested (AsRecordFileBytes), named by
// shownFile (its path when empty): code page 1252, or the failure to show,
// which names the file. A file refused for its bytes fails as
// core::reading::IsRefusedFile tells; any other failure is a file that could
// not be read.
platform::Result<QByteArray> ReadRecordFileBytes(const QString& path, const QString& shownFile = {},
                                                 core::reading::DosCodePage dos = core::reading::DosCodePage::Never);

// A record file read, its bytes tested and its lines decoded: what
// ReadRecordFileBytes refuses is refused, with its message; a file that
// cannot be read is named by shownFile too.
platform::Result<RecordFileText> OpenRecordFile(const QString& path, const QString& shownFile = {});

// A record file's lines checked before any question is asked: what will be
// refused and what the readers will read, known before a reading deletes
// anything, so that a file (or a group of records) of which nothing would be
// taken deletes nothing.
struct CheckedRecordFile {
    RecordFileText lines;                          // every line of the file
    QList<core::reading::RefusedLine> refused;     // in file order
    RecordFileText kept;                           // without the refused lines: what the readers read
    // The number (from 1) of the first line of that text; 0 for none.
    int lineNumberOf(const QString& line) const { return m_numbers.value(line); }
    // Whether a line of one of the record types would be taken
    // (BringsLinesOf the kept lines).
    bool takes(const QStringList& types) const;
    // A line a reader refused, named by its number and, where the reason
    // begins with a column of the line's layout ("L64LEHK: …"), its field.
    core::reading::RefusedLine readerRefusal(const QString& line, const QString& reason) const;

    QHash<QString, int> m_numbers;
};

// Whether the lines (those a check kept) bring a line of one of the record
// types. The one test every reading asks before it deletes a group of the
// school's rows (a group the file brings no kept line of is left as it is)
// and before it writes anything at all (a file that brings no line to take
// writes nothing).
bool BringsLinesOf(const RecordFileText& kept, const QStringList& types);

// The step every reading that asks runs between its check and its question
// whether the school's rows go first: the lines that will not be taken are
// named in one warning ("Aus der Datei '…' werden diese Zeilen nicht
// übernommen:", under the reading's title), so that the user answers
// knowing them. Nothing is shown when no line was refused. The closing
// notice names them again, as the record of the reading.
void ShowRefusedBeforeTheQuestion(core::App& app, const QString& shownFile,
                                  const QList<core::reading::RefusedLine>& refused, const QString& title);

// The file's lines checked (CheckRecordLines) and split into refused and
// kept.
CheckedRecordFile CheckRecordFile(const RecordFileText& text, const QString& schoolNumber, LayoutCheck check,
                                  const QStringList& types = {});

// The file's lines checked as their readers read them (CheckRecordLines
// with the file's values) and split into refused and kept.
CheckedRecordFile CheckRecordFile(const RecordFileText& text, const QString& schoolNumber,
                                  const RecordFileValues& file, const core::App& app, const QStringList& types = {},
                                  const QStringList& readAnywhere = {});

// The text without the refused lines: what the readers read.
RecordFileText WithoutRefusedLines(const RecordFileText& text, const QList<core::reading::RefusedLine>& refused);

// The lines of the types counted (all lines with a record type of two
// characters but the header when types is empty).
int RecordLinesOf(const RecordFileText& text, const QStringList& types = {});

}  // namespace transfer::reader
