#pragma once

#include "platform/base/Result.h"
#include "transfer/RecordLayout.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace core {
class App;
}

namespace platform::db {
class StatementRow;
}

// The frame every record writer follows: status text, the file opened for
// appending, the school's rows selected, the form-offered test, the listing
// header, one line per row, and one of three ways to meet a failure.
namespace transfer {

class RecordFileMenus;
struct RecordWriterDef;

// Work that the record sequence runs before some record types; an empty
// function runs the program's own (the running class numbers of the class
// data, the normalised examination grades). Running numbers that could not
// be given end the file: the class records would carry stale keys; grades
// that could not be normalised end it too: a grade would go out Null or
// unrounded.
struct RecordSequenceServices {
    std::function<platform::Status(core::App&)> GenerateRunningNumbers;
    std::function<platform::Status(core::App&)> NormaliseAbiturGrades;
};

// One record file being written: the state the writers share.
class RecordFileRun {
public:
    RecordFileRun(core::App& app, RecordFileMenus& menus, RecordSequenceServices services = {});
    ~RecordFileRun();
    RecordFileRun(const RecordFileRun&) = delete;
    RecordFileRun& operator=(const RecordFileRun&) = delete;

    core::App& app;
    RecordFileMenus& menus;
    RecordSequenceServices services;

    QString RecordFilePath;
    // Lines in the record file, the header included.
    int WrittenLineCount = 0;
    // Record types whose writer met an error: the file lacks some of its lines.
    QStringList FailedRecordTypes;
    // Set when the record file itself could not be made or written to (a
    // full disk, a folder that cannot be written): whatever it holds is not
    // the file, and no writer after goes on with it.
    bool RecordFileBroken = false;
    // Set when a writer's rows could not be read (the selection, or a row on
    // the way through it): the file lacks rows it should hold, and no writer
    // after goes on with it.
    bool RowsUnread = false;
    // What the running writer's prepare step found for its rows.
    QVariant WriterState;

    // The listing EXPORT.TXT, open while the record sequence runs in the
    // department mode.
    platform::Status OpenListing(const QString& path);
    void CloseListing();
    bool ListingOpen() const;
    platform::Status WriteListingLines(const QStringList& lines);

private:
    std::unique_ptr<QFile> m_listing;
};

// How a writer meets a failure.
enum class FailurePolicy {
    // Ends at the first error with "Fehler beim Schreiben der ..." and the
    // error's description (title "Fehler", warning icon); the result is False.
    StopAtFirstError,
    // Passes over failing fields and goes on; after the line the last error
    // is shown with the writer's text; the result is True.
    ReportAndGoOn,
    // Passes over failing steps without a message; the result is True.
    SkipSilently,
    // Shows each failing step at once with the writer's text and goes on
    // with the next; the result is True.
    ReportEachStep,
    // A field that cannot be read keeps its reset value without a message;
    // a selection that cannot be opened or a line that cannot be written
    // ends the writer as StopAtFirstError does, so no short file goes out
    // without a word.
    SkipFailingFields,
};

// A row of the selection while its line is filled.
class RecordRow {
public:
    // layoutColumns: the column of the rows each field of the buffer's
    // layout reads, in the layout's order (LayoutColumns); without it a
    // field's column is found by its name.
    RecordRow(RecordFileRun& run, const platform::db::StatementRow& row, RecordBuffer& buffer,
              const QVector<int>* layoutColumns = nullptr);

    RecordFileRun& run;
    RecordBuffer& buffer;

    // The column's value of the row; Null, with the error noted, when the
    // column cannot be read.
    QVariant value(const QString& column);
    // The same for a name of fixed text that stays while the program runs,
    // as the layouts and the writers' tables hold them: found again by its
    // address, row after row.
    QVariant value(const char16_t* column);
    // The value of the column that the layout's field at `fieldIndex` reads,
    // as value() gives it for the field's source.
    QVariant layoutFieldValue(qsizetype fieldIndex);
    // The last error noted for this row, if any. A writer that reports each
    // step shows it at once.
    const std::optional<platform::Error>& error() const { return m_error; }
    void noteError(const platform::Error& error);

    // The writer whose line is filled; set by WriteRecords.
    const RecordWriterDef* writer = nullptr;

private:
    const platform::db::StatementRow& m_row;
    const QVector<int>* m_layoutColumns = nullptr;
    std::optional<platform::Error> m_error;
};

// The column of the rows each field of the layout reads, found once for a
// writer's rows instead of by name for every row; -1 where a field reads
// none or the rows lack its column (value() then notes the error by name).
QVector<int> LayoutColumns(const RecordLayout& layout, const platform::db::StatementRow& row);

struct RecordWriterDef {
    const RecordLayout* layout = nullptr;
    const char16_t* statusText = u"";
    // The selection; "?" takes the school number.
    const char16_t* selection = u"";
    // Written only while this menu item is visible and enabled; empty: always.
    const char16_t* offeredMenuItem = u"";
    // Writes the two listing header lines in the department mode.
    bool listingHeader = false;
    const char16_t* errorText = u"";
    FailurePolicy policy = FailurePolicy::StopAtFirstError;
    // At most this many rows are written; 0 for all.
    int maxRows = 0;
    // A selection other than the fixed one, chosen by the school (optional).
    QString (*chooseSelection)(const core::App&) = nullptr;
    // Fills what the layout's rules cannot; False skips the row.
    bool (*fillRow)(RecordRow&) = nullptr;
    // The listing lines of a written row in the department mode (an empty
    // line follows them); nullptr: none.
    QStringList (*listRow)(const RecordBuffer&) = nullptr;
    // Runs before the selection; False writes nothing (the result is True).
    // What it finds for the rows it may keep in the run's WriterState.
    bool (*prepare)(RecordFileRun&) = nullptr;
    // The status text is shown only when the writer has rows to write.
    bool statusOnlyWithRows = false;
    // The lines of rows that agree in the columns `groupedBy` (comma-
    // separated; the selection orders by them) go out in the order of the
    // column `orderInGroup` as the database orders texts, Null first and
    // equal ones in the selection's order. The selection then needs no sort
    // of its own where an index gives the groups' order. Empty: the lines go
    // out in the selection's order.
    const char16_t* groupedBy = u"";
    const char16_t* orderInGroup = u"";
};

// A listing line of one or two items ("LABEL = " and the field's value);
// the second item starts at a fixed column.
QString ListingLine(const QString& first, const QString& second = {});

// Fills the fields of the layout whose rule reads a column of the row.
void FillStandardFields(RecordRow& row);

// Writes the record type's lines for the school's rows; the result as the
// writer's policy gives it.
bool WriteRecords(RecordFileRun& run, const RecordWriterDef& writer);


}  // namespace transfer
