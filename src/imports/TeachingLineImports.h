#pragma once

#include "core/reading/LineReading.h"
#include "imports/ImportStaging.h"
#include "imports/StagedTeachingLines.h"
#include "platform/base/Result.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/RecordFileText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class App;
class FormWindows;
}

// The imports of teaching lines from school-administration software: the
// UVD file (a ";"-delimited text file with quoted header names, or a record
// file with a record 70) and the fixed-length Extern.dat. The text file and
// Extern.dat are staged in UVD and EXTERN_DAT, from which the teaching-unit
// builders make the teaching distribution (Satz71); the record file is read
// straight into Satz71 by the record reader.
namespace imports {

class ImportWindows;

// What the imports need of the program above them; each part may be empty.
struct TeachingLineImportServices {
    // The menu tick and the survey windows to bring up to date.
    ImportWindows* windows = nullptr;
    // The window listing teaching lines without class data (vocational
    // colleges).
    core::FormWindows* formWindows = nullptr;
    // Services of the record readers.
    transfer::reader::ReadingServices reading;
};

enum class TeachingImportResult {
    Imported,   // read (and, from a text file, built)
    Cancelled,  // the file dialog was cancelled or gave no name
    EndedEarly, // a foreign school number, another file kind, mixed umlauts, no line to take: nothing changed
    Failed,     // the load failed (shown); nothing was built
    // The user ended the import at the question whether the school's lines
    // go (Escape): told that nothing changed; nothing may run after it.
    Declined,
};

// --- pure parts -------------------------------------------------------------

// The record-file version a teaching line's length tells: 98 characters or
// more "V710", 97 "V670", 56 to 96 "V660"; shorter: none (kept as it was).
std::optional<QString> RecordVersionForLineLength(int length);

// The route test of a UVD file: the first line beginning "70" makes it a
// record file, with the time model of characters 9-10 (45 stays 45, any
// other value is the minute model 1) and the version of the line after it.
struct UvdFileRoute {
    bool recordFile = false;
    int fileMinutesPerUnit = 0;
    std::optional<QString> version;
};
UvdFileRoute ScanUvdFileRoute(const QStringList& lines);

// The rewrite of a UVD text file whose weekly hours carry a decimal comma:
// the header line unchanged; in every following line a WoStd field holding
// a comma and not already in double quotes is quoted, and the line is then
// written as its fields each followed by ";". Line endings are kept byte
// for byte. The WoStd column is the first header field that reads WoStd
// (any case, with or without its double quotes); it may be the last field.
// *unchanged is set False when a line was changed.
QByteArray QuoteDecimalHoursText(const QByteArray& bytes, bool* unchanged);

// The two layouts of Extern.dat lines.
enum class ExternDatLayout { Short, Long };

// The layout of a line of that length: 24 or 64 characters short, 27 or 67
// long; none for any other length.
std::optional<ExternDatLayout> ExternDatLayoutOfLength(int length);

// The one layout of an Extern.dat line of that length, which both checks
// the line and cuts its fields: any line longer than 67 characters or of
// another length than 24, 27, 64 or 67 is refused; a line of one of them
// is cut into the columns of EXTERN_DAT (the rules' names) at the places of
// its layout. A line of another length gets no fields.
core::reading::LineLayout ExternDatLineLayout(int length, bool vocational);

// One line cut by its layout into the columns of EXTERN_DAT: Klasse
// trimmed, the others as cut; TKM only in the long layout and, in the short
// one, at vocational colleges (where Klasse is characters 1-3); the sending
// software only in the 64- and 67-character forms. A column the line does
// not carry is Null.
StagedRow CutExternDatLine(const QString& line, ExternDatLayout layout, bool vocational);

// A whole Extern.dat: every line checked and cut by the layout of its
// length (ExternDatLineLayout), empty lines passed over, a line of another
// length refused by its line (the reading goes on); each refused line
// keeps its text for the log. Then the teaching units are checked as those of
// UVD.TXT are (CheckUvdTextLines: counts that are no numbers, a subject
// without a class, a refused line), and a unit with a broken line is left
// out whole. `rows` are the lines taken; `report` counts the lines read and
// names every line not taken.
struct ExternDatFile {
    QList<StagedRow> rows;
    StagingLoadReport report;
};
ExternDatFile ParseExternDat(const QString& text, bool vocational);

// The lines of a UVD text file that are not built, found on its staged
// rows (each row by its file line, as the load reports them) and the lines
// the load refused. A count that is no number (WoStd, SchGes, and at
// general schools SchWeibl), a teacher's code longer than its field, a line
// with a subject but no class, or a line the load refused (too few fields,
// a field too long) refuses the whole teaching unit it stands in: without
// its main line the follow lines would land in the unit before, and a unit
// without one of its lines would be half read. A line with subject and
// teacher opens a unit (so a main line that lost its class is a unit of its
// own); any other line follows the one before. Of a line the load refused,
// what can still be read decides (the report's columns): class, subject
// and teacher as for any line; a line that names its class but ends before
// subject or teacher opens a unit of its own; a line of which nothing can
// be read belongs to the unit before only when follow lines come after it,
// and is otherwise refused alone. Every line not taken gets a note;
// refusedRows are the rows of the broken units, which must not be built.
struct UvdLineCheck {
    QList<core::reading::RefusedLine> notes;
    QList<int> refusedRows;
};
// refusePlaceholderUnits: a unit whose main line carries the placeholder
// subject "XX" is refused too (named, and its rows among refusedRows), so
// that it is neither built nor folded into the staged rows by the
// correction pass.
UvdLineCheck CheckUvdTextLines(const QList<StagedRow>& rows, const StagingLoadReport& file, bool vocational,
                               bool refusePlaceholderUnits = true);

// --- the imports --------------------------------------------------------------

// Keeps the file as "<file>.bak" (an older one replaced) and replaces the
// file, in one rename, by its rewrite (QuoteDecimalHoursText). True when no
// line had to be changed; an error when the file could not be read or
// written (the file is then as it was).
platform::Result<bool> QuoteDecimalHours(const QString& path);

// The UVD file import: the file dialog "UVD.TXT auswählen"; a record file
// is read by ImportUVDRecordFile after the school-number test ("Andere
// Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!"); a text
// file is loaded into UVD (a second time after QuoteDecimalHours rewrote
// it), numbered, and only after a good load built into Satz71 by the
// builder of the school kind, with the teachers' hours recomputed; a text
// file of which no line is taken leaves UVD as it was and ends as
// EndedEarly, after the load's notice, building nothing. After
// both routes and after a cancelled dialog, the school's teaching units in
// the placeholder subject "XX" go (RemovePlaceholderSubjectUnits). Escape
// at the question whether the school's lines go (either route) ends the
// import as Declined, before anything is written, the teachers' hours and
// the "XX" units included. Before the building the broken units of the
// text file, and its units in "XX", leave the staging table
// (CheckUvdTextLines). An import that read the file ends by telling how
// many teaching lines it added to the school (TeachingLinesReadNotice,
// title "Datenimport") and which lines of the file it did not take, with
// their reasons; one that ended with a message of its own names only the
// lines not taken.
TeachingImportResult ImportUVDFile(core::App& app, const TeachingLineImportServices& services);

// "Aus der Datei '<path>' wurden <n> Zeilen der Unterrichtsverteilung
// eingelesen." (one line, and none, in the singular).
QString TeachingLinesReadNotice(const QString& path, qint64 lines);

// The record-file route of the UVD file, its lines as the record files' one
// step opened them (OpenRecordFile): record 71 read into Satz71
// (asked first whether the school's lines go first), the courses of
// education recoded, the teacher data and the school's model brought to the
// file's model, U71ZSTD from U71WST, the teachers' hours recomputed, and the
// open teaching window brought up to date. The file's version and model are
// those ScanUvdFileRoute found, kept in the import state. The question
// comes before anything is touched: Escape at it ends the import there
// ("Der Import wurde abgebrochen. Es wurden keine Daten geändert.") and
// Declined says so; nothing after it runs.
// Each record 71 line is checked against its layout before the question; a
// refused line, and the rest of its unit, never reaches the reader. A file
// that brings no line to take (every one refused, or none) asks nothing,
// changes nothing and ends as EndedEarly, for the caller to name its lines.
// The refused lines are named before the question (the file as shownFile),
// and again in the closing notice. `report`, when given, receives the lines
// of record 71 read and those refused.
TeachingImportResult ImportUVDRecordFile(core::App& app, const transfer::reader::RecordFileText& text,
                                         const QString& shownFile, const TeachingLineImportServices& services,
                                         StagingLoadReport* report = nullptr);

// The message of a file of teaching records without its record 70: "Die
// Datei '<path>' enthält Zeilen der Satzart 71, aber keine Satzart 70 …".
QString NoTimeModelRecordText(const QString& path);

// Removes the school's teaching units in the subject "XX" in one
// transaction (the follow lines alone, a unit whose main line has it whole).
platform::Status RemovePlaceholderSubjectUnits(core::App& app);

// The Extern.dat import: layout 0 the dialog for the short layout, else the
// long one (each line is cut by its own length). The whole file is read and
// checked first (ParseExternDat); a binary file, an empty one or a UTF-8
// one that code page 1252 cannot hold is refused with a message and
// changes nothing. The lines taken go into EXTERN_DAT and on into UVD
// (numbered) in one transaction; the closing notice (title "EXTERN.DAT
// einlesen") counts the lines read, taken and refused and names each
// refused one. A cancel sets UserCancelled; so does a refused file or a
// failed write, and a file of which no line is taken ends early without
// emptying EXTERN_DAT or UVD, with the notice of a file of which nothing was
// read: the caller builds nothing.
TeachingImportResult ImportExternDat(core::App& app, int layout);

// Replaces the rows of UVD by those of EXTERN_DAT.
platform::Status CopyExternDatToUVD(core::App& app);

}  // namespace imports
