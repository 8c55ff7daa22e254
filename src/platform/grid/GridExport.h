#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVector>

// The export of a grid's shown rows into three files of one folder:
// export.txt (each cell trimmed and followed by ";", code page 1252, CR LF,
// no header line), export.xml (rows and fields by name) and export.xls (a
// spreadsheet in the XML format of spreadsheet programs, captions in the
// first row). Existing files are replaced.
namespace platform::grid {

class GridModel;

struct ExportFiles {
    QString text;
    QString xml;
    QString sheet;
};

// One line of export.txt: each cell with its blanks at both ends removed and
// followed by ";", in code page 1252, ended by CR LF. Cells are not quoted,
// so a ";" inside a cell adds a field.
QByteArray textExportLine(const QStringList& cells);

// columns: the shown columns in shown order. Rows in the grid's order; a new
// row that is not stored yet is left out.
Result<ExportFiles> exportRows(const GridModel& model, const QVector<int>& columns, const QString& folder);

}  // namespace platform::grid
