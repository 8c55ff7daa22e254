#pragma once

#include "platform/report/ReportTypes.h"

#include <QChar>

namespace platform::report {

struct TableColumn {
    CellAlign align = CellAlign::Default;
    int width = 0;  // twips; a format cell without a number gives 0 (not drawn)

    bool operator==(const TableColumn&) const = default;
};

// A table as the printouts hand it over: the columns of its format row and
// the rows of cells.
struct TableData {
    QList<TableColumn> columns;
    QList<QStringList> rows;
    // The first rows are the table's heading: when the table runs over a page
    // they stand again at the top of the next one before its further rows.
    int headingRows = 0;

    // The format row written back ("<1500|>800|^300"), without row end.
    QString formatRow() const;
};

// Reads a table string: the format row, then the rows, each ended by the row
// separator and split into cells at the cell separator. A final row without
// its separator still counts; a row that is only the separator is one empty
// cell. A format cell is an optional sign ("<" left, ">" right, "^" centred),
// an optional "+" and a width in twips; anything after the digits is ignored.
TableData ParseTableString(const QString& text, QChar cellSeparator, QChar rowSeparator);

// A table given in parts: the format row, the heading (rows split as in a
// table string, empty for none) and the body. A row of heading or body that
// ends in the cell separator has one cell less: the closing separator adds
// no empty cell.
TableData ParseTableParts(const QString& format, const QString& heading, const QString& body, QChar cellSeparator,
                          QChar rowSeparator);

}  // namespace platform::report
