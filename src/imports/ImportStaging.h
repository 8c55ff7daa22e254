#pragma once

#include "core/reading/LineReading.h"
#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {
class App;
}

// What the loaders of school-administration export files share: the header
// test, the character-set decision, the column list taken over from a file,
// the load of a staging table through its intermediate table and the
// numbering of the staged rows.
namespace imports {

// The header test kinds.
enum HeaderKind {
    kPupilFileHeader = 0,
    kRecordFileHeader = 1,
    kUvdTextHeader = 2,
    kAbiturHeader = 3,
    kExternDatHeader = 4,
    kTeacherFileHeader = 5,
    kAddressFileHeader = 7,
};

// The column-list kinds, each with its header table.
enum ColumnListKind {
    kUvdColumns = 2,      // UKOPF
    kAbiturColumns = 3,   // AKOPF
    kPupilColumns = 7,    // SIMKOPF
    kAddressColumns = 10, // ADRKOPF
};

// "Keine relevanten Daten gefunden, oder Headerzeile nicht verwertbar "
extern const QString kNoRelevantData;

// Whether the first line of the file is of the kind (see HeaderKind). A file
// that cannot be read gives an empty line.
bool CheckImportFileHeader(int kind, const QString& path);

// The header table of a column-list kind; "" for other kinds.
QString HeaderTableOfKind(int kind);

// The names of the kind's header table found in the first line of the file
// (in the table's order, spelt as in the table): quoted names ("NAME") for
// UKOPF, AKOPF and ADRKOPF, bare text anywhere in the line for SIMKOPF.
platform::Result<QStringList> ImportColumnNames(core::App& app, int kind, const QString& path);

// The same joined with ", " ("" when none is found or the kind has none).
QString BuildImportColumnList(core::App& app, int kind, const QString& path);

// The file dialog of the kind (FileKindCode); "" after a cancel, which sets
// UserCancelled, or for an empty name (UserCancelled stays False).
QString ChooseImportFile(core::App& app, int kind);

// "Importieren von '<path>'" in the status line, busy.
void ShowImportingStatus(core::App& app, const QString& path);

// The section of an import file in the program's schema file:
// "ColNameHeader" (True for a file with a header line), "CharacterSet"
// "ANSI", "Format" "Delimited(;)". The import file's folder is never
// written to. The text reader follows this section, so a section that
// could not be written (shown once, by the first key that failed) could
// leave an earlier file's settings in force: the caller ends the import.
platform::Status WriteSchemaSection(core::App& app, const QString& fileName, bool columnNamesInHeader);

// Numbers the rows of a staging table 1, 2, 3 ... in table order (SatzNr).
platform::Status NumberStagingRows(core::App& app, const QString& table);

// The file name after the last separator, cut before its first dot.
QString FileStem(const QString& path);

// Rewrites the DOS umlauts of the file's first line (up to the first CR) as
// their ANSI characters; the rest stays byte for byte. The new text is
// written to a copy that then takes the file's name, so a failure leaves
// the file as it was.
platform::Status ConvertHeaderLineToAnsi(const QString& path);

// Whether the file is refused before its header is looked at: a binary
// file, or a UTF-8 file holding a character code page 1252 cannot hold; the
// message names the file (title "Datenimport"). An empty file is not
// refused here: its header test fails and the import ends without a word,
// as an import of a file of another kind does.
bool RefuseUnreadableImportFile(core::App& app, const QString& path);

enum class CharsetDecision { Ansi, Oem, Mixed, Unreadable };

// The character-set decision on the file's first line: records
// "CharacterSet" in the text reader's settings; with mixed umlauts shows the
// message and converts the header line. convertOemHeader: a DOS-only header
// is converted too (the pupil file's working copy). A UTF-8 file is
// decided "Ansi": the load re-encodes it, so its bytes are never read as
// DOS umlauts.
CharsetDecision DecideCharacterSet(core::App& app, const QString& path, bool convertOemHeader);

// What a load read: the data lines of the file (the header not counted,
// blank lines passed over), the file line of each row it stored (in row
// order) and the lines it did not store, each with its number, field and
// reason.
struct StagingLoadReport {
    int linesRead = 0;
    QList<int> rowLines;
    QStringList rowTexts;  // the line of each row as it stands in the file
    QList<core::reading::RefusedLine> refused;
    // The columns of the file's header and its delimiter: what can still be
    // read of a refused line (where it stands among the lines around it).
    QStringList columns;
    QChar delimiter = u';';
    // Why the refused lines could not be written to Protokoll; empty when
    // they were (or there were none). The closing notice tells it.
    QString logFailure;
};

// One load of a text file into a staging table.
struct StagingLoad {
    QString folder;         // folder of the file read
    QString stem;           // the table name is stem + ".TXT"
    QString shownPath;      // the file as the user chose it (messages)
    QString intermediate;   // IMPSCHUELER, IMPADRESSEN, ...
    QString staging;        // SIM, ADRESSEN, ...
    QStringList alsoEmptied;  // further tables emptied with the staging table
    int columnKind = 0;     // ColumnListKind
    QString columnSource;   // the file whose first line gives the column list
    // The loader's layout of a line: its rules by column name (the file's
    // header gives the columns). The load adds the staging table's own
    // rules for the columns it takes over: a text no longer than its
    // column, a number where the column holds numbers.
    core::reading::LineLayout layout;
    // A rule across fields (a pupil of Status 2 has a class): the refusal
    // of a line that passed the layout, its line number filled in.
    std::function<std::optional<core::reading::RefusedLine>(const QStringList& columns, const QStringList& fields)>
        checkLine;
    // When given, receives what the load read, stored and refused.
    StagingLoadReport* report = nullptr;
};

// The load of the file the user chose, read where it lies: its folder, its
// stem, the file named in messages and giving the column list; the tables
// and the column kind as named.
StagingLoad StagingLoadOfFile(const QString& path, const QString& intermediate, const QString& staging, int columnKind);

// What a load did with the staging table.
enum class StagingLoaded {
    Rows,          // it holds the rows of the file's lines taken
    NothingTaken,  // the file brought no line to take: the table is as it was, and that was said
};

// Loads the file: its bytes taken as code page 1252 (a UTF-8 file read as
// UTF-8, or refused when it holds a character 1252 cannot hold; a binary or
// empty file refused), every line checked against the layout, then the
// intermediate table built anew from the file's header and the lines
// taken, the staging table emptied and filled with the listed columns, all
// in one transaction. A refused line is never stored; the refused lines go
// to Protokoll. A file of which no line is taken (its head alone, every
// line refused) empties nothing and fills nothing: the load ends with the
// closing notice of a file of which nothing was read
// (core::reading::NothingTakenNotice) and NothingTaken, on which the caller
// builds nothing. With no listed column the message kNoRelevantData is shown
// and the staging table is left empty. A failure (file unreadable or
// refused as a whole, rows not written) is shown naming the file; the
// staging table is then empty and the result is the error.
platform::Result<StagingLoaded> LoadStagingTable(core::App& app, const StagingLoad& load);

}  // namespace imports
