#pragma once

#include "errors/ExplanationQueries.h"
#include "platform/base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace core {
struct SchoolContext;
}
namespace platform::report {
class Document;
}

// The explanation window (frmErläuterungen) without its widgets: the grid's
// caption, its columns and their widths, the window's size, the message for
// an empty result and the printed list with its page header.
namespace errors {

inline constexpr const char16_t* kExplanationDesignCaption = u"Mögliche Kombinationen";

// The grid caption for a result with rows; storedCode is the code as the
// error list stores it, code the same trimmed.
QString ExplanationGridCaption(ExplanationContext context, const QString& code, const QString& storedCode,
                               const core::SchoolContext& school);

struct ExplanationColumn {
    QString field;
    QString caption;
    int widthTwips = 0;
    QString numberFormat;  // "#0.00" or empty
};

// The columns of a result and what the printout takes of them: the widths
// W the window is sized by, the format row and the titles of the printed
// table ("1100|8000;", "A|Beschreibung;").
struct ExplanationLayout {
    QList<ExplanationColumn> columns;
    int totalWidth = 0;
    QString printFormat;
    QString printTitles;
};
ExplanationLayout ExplanationColumns(ExplanationContext context, const QString& code, const QStringList& fields,
                                     const core::SchoolContext& school);

// Window and grid size in twips.
struct ExplanationSize {
    int windowWidth = 0;
    int windowHeight = 0;
    int gridWidth = 0;
    int gridHeight = 0;
};
// For a result of rowCount rows (at most 15 are shown at once; one row
// counts as two) whose columns are totalWidth wide.
ExplanationSize ExplanationWindowSize(int totalWidth, int rowCount);
// Without rows: the window only shows its label.
inline constexpr ExplanationSize kExplanationNoRowsSize{3500, 1600, 0, 0};

// The message for an empty result: shown in the label (with a line break
// before "für ") and printed as one line.
struct ExplanationEmptyText {
    QString message;
    QString label;
};
ExplanationEmptyText ExplanationEmptyMessage(const QString& code);

// The column titles and format of the printed table where the code has its
// own; none where the columns' own apply.
struct ExplanationPrintHeader {
    QString titles;
    QString format;
};
std::optional<ExplanationPrintHeader> ExplanationPageHeader(const QString& code, const core::SchoolContext& school);

// What the printout of the list takes from the window.
struct ExplanationPrintout {
    QString caption;  // the grid caption: the page header
    QString code;     // trimmed
    ExplanationLayout layout;
    QList<QStringList> rows;  // the cell texts of the grid's rows
    QString emptyMessage;
};

// Rows on one page before the list breaks to the next.
inline constexpr int kExplanationRowsPerPage = 56;

// Builds and ends the document of the list on doc (its preview and print
// output as the caller set them): the column titles at the top of each
// page, the rows in pages of 56, page numbers in the footer; without rows
// only the message in 12 pt. An error when the document could not start
// (doc.Error() says so) or when the print output did not print it (no
// printer, a cancelled print; doc.Error() is PrintFailed then, and the
// document stays whole, to be saved as a PDF file).
platform::Status PrintExplanation(platform::report::Document& doc, const ExplanationPrintout& printout,
                      const core::SchoolContext& school);

// The statement of the drop-down list of a task-field cell of the
// examination-results case: the subjects of the task field in the cell.
inline constexpr const char16_t* kExaminationSubjectsOfField = u"Select Fach From Abiturfächer Where Aufgabenfeld = ?";
// Whether a column of that name gets the list.
bool IsExaminationFieldColumn(const QString& column);

// The message of a failed load.
QString ExplanationLoadErrorText(int number, const QString& description, const QString& lineBreak);

}  // namespace errors
