#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::db {
class Database;
}

// The one way every import reads the lines of a text or record file: each
// reader describes its lines as a layout (data, not code), each line is
// checked against it before anything is written, a refused line is never
// stored and is named to the user by its line, record type, field and
// reason, and one closing notice per import counts what was read, taken and
// refused.
namespace core::reading {

// What a field must hold. An empty field passes every kind; a field that
// must not be empty says so by `key`.
enum class FieldKind {
    Text,          // anything
    Number,        // digits, a minus in front allowed (blanks around them too)
    Decimal,       // digits with at most one decimal point or comma
    Date,          // a real day in `format` ("dd.MM.yyyy" unless set)
    SchoolNumber,  // the number of the school the import runs for
};

struct FieldRule {
    QString name;                 // the column or field as the notice names it
    FieldKind kind = FieldKind::Text;
    bool key = false;             // must not be empty (blanks alone count as empty)
    // Fixed-length layouts: the field's first character (from 1) and width.
    // Delimited layouts without column names: the field's place (from 1);
    // with column names the field is found by `name` and a column the file
    // does not carry is passed over. There `width` is the most characters
    // the field may hold (0: any).
    int position = 0;
    int width = 0;
    QString format;               // Date: the form of the day, "dd.MM.yyyy" when empty
    // A reader's own rule for the value (a grade, a code): the reason it is
    // refused, or nothing. Asked only for a non-empty value.
    std::function<std::optional<QString>(const QString& value)> test;
};

struct LineLayout {
    enum class Shape { Delimited, Fixed };
    Shape shape = Shape::Delimited;
    QString recordType;           // named in a refusal; "" where the file has none
    QChar delimiter = u';';
    // Delimited: the file's column names (from its header line), by place;
    // a line with fewer fields than names is refused, and so is one with
    // more (empty fields at its end aside). Without names,
    // `minFields` says how many fields a line needs.
    QStringList columns;
    int minFields = 0;
    // Fixed: the line lengths the layout allows; without any, `minLength`.
    QList<int> lengths;
    int minLength = 0;
    // A longer line is refused by its line, whatever its fields.
    int maxLength = 1000;
    QList<FieldRule> fields;
};

// A line not taken: its number in the file (from 1), its record type where
// the file has them, the field at fault (empty for the line as a whole) and
// why. `text` is the line as read, for the log.
struct RefusedLine {
    int line = 0;
    QString recordType;
    QString field;
    QString reason;
    QString text;
};

// "Zeile 4, Satzart 71, Feld WoStd: „00x0.00“ ist keine Zahl." The parts
// that are empty are left out.
QString RefusedLineText(const RefusedLine& refused);

// The verdict on one line: its fields, or why it is refused.
struct CheckedLine {
    // Delimited: the line's fields in their places, a short line filled with
    // empty texts. Fixed: the fields of the layout's rules, cut as they stand.
    // A reader stores these fields: what it checked is what it keeps.
    QStringList fields;
    std::optional<RefusedLine> refused;
    bool ok() const { return !refused; }
};

// Checks a line against its layout (length, field count, then each rule).
// schoolNumber: what a SchoolNumber field must hold.
CheckedLine CheckLine(const LineLayout& layout, int lineNumber, const QString& line,
                      const QString& schoolNumber = {});

// The same for a line already split into its fields (by the text reader):
// fieldsFound is how many the line held before a short one was filled.
std::optional<RefusedLine> CheckFields(const LineLayout& layout, int lineNumber, const QStringList& fields,
                                       int fieldsFound, const QString& schoolNumber = {});

// The reasons the frame gives, for readers' own rules to speak alike.
QString NotANumberReason(const QString& value);
QString MissingReason();
QString TooLongReason(const QString& value, int width);

// The refused lines, one a line in line order (each line counted once
// however many notes it has); past `shown` of them a last line counts the
// rest, so that the box stays on the screen.
QString RefusedLinesText(QList<RefusedLine> refused, int shown = 30);

// How many different lines the refusals name.
int RefusedLineCount(const QList<RefusedLine>& refused);

// The closing notice of an import: "Aus der Datei '<file>' wurden <n>
// Zeilen gelesen: <m> übernommen, <k> abgelehnt." then `taken` (what the
// taken lines hold; may be empty) and the refused lines under "Abgelehnte
// Zeilen (nicht übernommen):"; a log of the refused lines that could not be
// written (LogRefusedLines' failure, when not empty) is told last.
QString ClosingNotice(const QString& shownFile, int linesRead, const QString& taken,
                      const QList<RefusedLine>& refused, const QString& logFailure = {});

// The same for a reading that counts each line it took (a record file's
// reading unit counts the lines it stored) beside the lines it refused:
// every line it reads is one or the other, so the lines read are their sum.
QString ClosingNoticeOfTaken(const QString& shownFile, int linesTaken, const QString& taken,
                             const QList<RefusedLine>& refused);

// The closing notice of an import of which nothing is taken (a file of its
// head alone, or of refused lines only): the counts, "Es wurde nichts
// eingelesen." and the refused lines, so that the user learns why the
// school's data are as they were.
QString NothingTakenNotice(const QString& shownFile, int linesRead, const QList<RefusedLine>& refused,
                           const QString& logFailure = {});

// One row of the table Protokoll of the administration database: the line
// and why it was not taken.
struct ProtokollRow {
    QString satz;
    QString grund;
};

// The one writer of Protokoll's rows, for every reading that logs refused
// lines: `satz` whole (a memo: a record 01 line has some 600 characters,
// and the log is where the user finds the line as read), `Grund` cut to the
// 255 characters its field holds. No transaction of its own: the caller's,
// if any, holds the rows.
platform::Status WriteProtokollRows(platform::db::Database& admin, const QList<ProtokollRow>& rows);

// Empties Protokoll for a new reading, the one place that does. Mostly the
// last reading rejected nothing: a look for a row costs less than the
// DELETE, which takes the file's write lock even when it finds nothing; a
// look that fails leaves the answer to the DELETE.
platform::Status EmptyProtokoll(platform::db::Database& admin);

// The refused lines into Protokoll (satz: the line as read, else its
// number; Grund: the refusal's text), in one transaction; `replace` empties
// the table first, as a record-file reading does; other readings add
// theirs, so that the last record-file reading's log stays.
platform::Status LogRefusedLines(platform::db::Database& admin, const QList<RefusedLine>& refused, bool replace);

}  // namespace core::reading
