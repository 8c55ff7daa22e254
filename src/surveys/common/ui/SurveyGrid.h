#pragma once

#include "surveys/common/SurveyColumns.h"

#include <QIcon>
#include <QStringList>
#include <QVector>

namespace platform::grid::qt {
class DataGrid;
}

// A data grid set up from its column table: captions, widths, alignment,
// read-only grey columns, hidden columns, the error column and the look
// every survey grid shares (alternate rows, the blue footer sums).
namespace core {
class App;
}

namespace surveys::common::ui {

// The error column's pictures: from the program folder when it holds the
// file, else the program's own.
QVector<QIcon> ErrorPictures(const QString& programDir, bool redWeaknessColours);
// Pictures by file name, each from the program folder when it holds the
// file, else the program's own (a window with a picture list of its own).
QVector<QIcon> PictureIcons(const QString& programDir, const QStringList& files);

// Applies the table to the grid's columns. A bound column the table does not
// describe is hidden; a hidden column gets width 0. With withErrorColumn the
// unbound column "Fehler" (locked, grey) follows the data columns.
void ApplyColumnTable(platform::grid::qt::DataGrid& grid, const ColumnTable& columnTable, double dpi);

// Rows, colours and pictures every survey grid draws: alternate rows,
// grey read-only columns and, when the grid has the error column and the
// three count fields, its picture and the row's findings colour.
void InstallRowStyles(platform::grid::qt::DataGrid& grid, const ColumnTable& columnTable, const bool* redWeaknessColours);

// "Summen" in the footer of a column, blue.
void SetFooterLabel(platform::grid::qt::DataGrid& grid, const QString& column);
// A footer sum, "##0", blue, right-aligned.
void SetFooterSum(platform::grid::qt::DataGrid& grid, const QString& column, qint64 sum);

// The row keys of a grid with a toolbar of its own, once the caller's own
// conditions are met: "Einfügen" begins a new row (storing the pending one
// first; a failure begins none) with the focus in the grid, "Löschen"
// deletes the selected rows, "Kopieren" copies the current row into a new
// one. A failure is told once, by the grid's handler or with the grid's
// message. Other keys do nothing.
void PressGridRowKey(core::App& app, platform::grid::qt::DataGrid& grid, const QString& key);

}  // namespace surveys::common::ui
