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

// How strictly a line is held to the current layout.
enum class LayoutCheck {
    // A file of the version the program writes (and the office's default
    // data): every line as long as the current layout, its number fields
    // numbers, its keys not empty, a teacher's day of birth a real day.
    Current,
    // A file of an older version, whose fields stood elsewhere: the school
    // number, the line's length at most, and the keys that never moved.
    Older,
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

// The layout a line of a file of an older version is checked against where
// its reader knows where that version's fields stood: what LayoutCheck::Older
// holds it to (the school number, the length at most, the keys that never
// moved), and the fields the writer fills as numbers at the places and
// widths the reader cuts them for the file's version and the line's length,
// so that what the reader reads as a number is checked as one.
core::reading::LineLayout RecordLineLayoutAsRead(const RecordLayout& record, const ReaderLayout& reader,
                                                 const CutContext& context);

// The lines of the reader's record type in a file of an older version
// checked against RecordLineLayoutAsRead (the layout fitted to each line's
// length) (a NUL byte never gets here: AsRecordFileBytes refuses its
// file), the rest of a refused teaching line's unit refused with it as
// CheckRecordLines does; in file order.
QList<core::reading::RefusedLine> CheckRecordLinesAsRead(const RecordFileText& text, const QString& schoolNumber,
                                                         const ReaderLayout& reader, const RecordFileValues& file,
                                                         const core::App& app);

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

// The lines the check refused, shown before a reading's first question.
QString RefusedBeforeQuestionsText(const QString& shownFile, const QList<core::reading::RefusedLine>& refused);

// The file's lines checked (CheckRecordLines) and split into refused and
// kept.
CheckedRecordFile CheckRecordFile(const RecordFileText& text, const QString& schoolNumber, LayoutCheck check,
                                  const QStringList& types = {});

// The lines of the reader's record type in a file of an older version
// checked as they are read (CheckRecordLinesAsRead) and split into refused
// and kept.
CheckedRecordFile CheckRecordFileAsRead(const RecordFileText& text, const QString& schoolNumber,
                                        const ReaderLayout& reader, const RecordFileValues& file, const core::App& app);

// The text without the refused lines: what the readers read.
RecordFileText WithoutRefusedLines(const RecordFileText& text, const QList<core::reading::RefusedLine>& refused);

// The lines of the types counted (all lines with a record type of two
// characters but the header when types is empty).
int RecordLinesOf(const RecordFileText& text, const QStringList& types = {});

}  // namespace transfer::reader
