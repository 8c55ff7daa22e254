#pragma once

#include "errors/PrintContext.h"
#include "platform/base/Result.h"
#include "platform/report/TableString.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform::db {
class Recordset;
}
namespace platform::report {
class Document;
}

// The pieces every survey-form printout is made of: the opening with its
// page header, the line bookkeeping that decides page breaks, the closing
// signature block, the empty writing rows of blank forms, tables handed over
// as cells and the cell texts of stored values.
namespace print {

using errors::PrintContext;

// The lines a page holds in the bookkeeping of the form printouts.
inline constexpr int kPageLines = 72;
// Above this count the signature block begins a new page.
inline constexpr int kSignatureBreakLine = 55;
// The lines the signature block takes.
inline constexpr int kSignatureBlockLines = 12;

// "title<short name><gap blanks><school number>|vom <date>"; the title ends
// in "|" ("Adressen|").
QString SurveyPageHeader(const QString& title, const QString& shortName, int gapBlanks, const QString& schoolNumber,
                         const QString& date);

// The start of every survey-form printout: header font 8, footer
// "|Seite %d", font 8, the empty paragraphs, the table style, bold, and the
// page header of the title with the school's short name and number.
void PrintoutOpening(PrintContext& c, const QString& title, int gapBlanks, int emptyParagraphs, int tableStyle = 9);

// The two layouts of the place for date, stamp and signature.
enum class SignatureLayout { A, B };

struct SignatureLines {
    QString dateLine;   // "Datum: <date>", blanks, the underline, LF CR
    QString stampLine;  // blanks, "(Schulstempel)", blanks, "Unterschrift der Schulleitung"
};
SignatureLines SignatureLinesOf(SignatureLayout layout, const QString& date);

// The signature block of a filled form: further pages from now on begin
// with two blank lines, then the empty paragraphs and the two lines.
void PrintSignatureBlock(PrintContext& c, SignatureLayout layout, int emptyParagraphs = 10);

// The end of a filled form with a variable number of rows: a new page
// without repeated heading when the page is full beyond line 55, the
// signature block, and its twelve lines counted.
void PrintClosingSignature(PrintContext& c, SignatureLayout layout, int emptyParagraphs = 10);

// The line count after a body of `rows` rows that may run over the page end:
// the rows added while they fit, else the rows that went onto the next page.
int LineCountAfterBody(int pageLineCount, int rows);
void CountBodyRows(errors::PrintWindowState& window, int rows);

// The empty writing rows of a blank form in the column format of the
// heading just printed (BodyRowFormat): BlankFormLines less the reserve per
// copy, a new page before each further copy, at 12 pt.
void PrintBlankRows(PrintContext& c, int reserve, bool bodyStyleFirst);
// 24 rows per copy at 12 pt in the body style; BlankFormLines becomes 30.
void PrintBlankRowsFixed(PrintContext& c);
// One table of 20 rows at 12 pt whatever the copies; the font back at 8.
void PrintBlankRowsSingle(PrintContext& c);

// The heading rows' look: table style 9, bold, 8 pt.
void headingStyle(platform::report::Document& d);

// A table from its format row ("^600|>800;") and its rows as cells: a value
// keeps its cell whatever separators it holds.
platform::report::TableData TableOf(const QString& format, const QList<QStringList>& rows = {});
// `count` rows of `cells` empty cells each.
QList<QStringList> EmptyRows(int count, int cells);

// A text constant of the printouts as a string.
inline QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Cell texts of stored values.
QString TextCell(const QVariant& value);   // Null: ""
QString CountCell(const QVariant& value);  // Null: "0"
QString YesNoCell(const QVariant& value);  // a true Yes/No: "x", else ""

// The whole number a stored count stands for, as a sum adds it: the number
// its text begins with (blanks skipped), rounded half to even; Null, a text
// that does not begin with a number and a value beyond any count give 0.
qint64 WholeNumberOf(const QVariant& value);

// The rows of the current school: the statement's one "?" takes the school
// number.
platform::Result<std::unique_ptr<platform::db::Recordset>> OpenSchoolRows(PrintContext& c, const QString& statement);

// The same into `rows`, for a printout that ends quietly without its table:
// where the table is missing the user is told (ShowMissingTable) and `rows`
// stays empty with no failure.
[[nodiscard]] platform::Status OpenSchoolRowsOrTell(PrintContext& c, const QString& statement,
                                                   std::unique_ptr<platform::db::Recordset>& rows);

// A printout's own message with its OK button.
void ShowPrintMessage(PrintContext& c, const QString& text);

// The table a printout reads does not exist.
bool IsMissingTable(const platform::Error& error);
// "Tabelle konnte nicht gefunden werden." with its OK button.
void ShowMissingTable(PrintContext& c);

}  // namespace print
