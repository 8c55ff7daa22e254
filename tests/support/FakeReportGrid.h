#pragma once

#include "platform/grid/GridReadout.h"

#include <QList>
#include <QStringList>

namespace testing_support {

// A report grid given as plain texts: columns with caption, alignment and
// width, rows of cells; it records every change of its current row.
class FakeReportGrid : public platform::grid::GridReadout {
public:
    struct Column {
        QString caption;
        int align = 0;
        double width = 1000;
    };

    QString caption;
    QList<Column> columns;
    QList<QStringList> rows;
    int row = 1;
    QList<int> rowChanges;

    QString Caption() const override { return caption; }
    int Cols() const override { return static_cast<int>(columns.size()); }
    int Rows() const override { return static_cast<int>(rows.size()); }
    QString ColumnCaption(int col) const override { return columns.at(col - 1).caption; }
    int ColumnAlign(int col) const override { return columns.at(col - 1).align; }
    double ColumnWidth(int col) const override { return columns.at(col - 1).width; }
    QString Text(int r, int c) const override { return rows.at(r - 1).value(c - 1); }
    int Row() const override { return row; }
    void SetRow(int r) override
    {
        row = r;
        rowChanges.append(r);
    }
};

}  // namespace testing_support
