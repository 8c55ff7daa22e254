#pragma once

#include <QString>

// What a printout or an export reads of a grid whose rows are texts: its
// caption, its columns (caption, alignment, width) and its cell texts, and
// the current row, which an export notes and sets back. Rows and columns
// count from 1. The grid widget implements it; a test gives a fake.
namespace platform::grid {

class GridReadout {
public:
    virtual ~GridReadout() = default;

    virtual QString Caption() const = 0;
    virtual int Cols() const = 0;
    virtual int Rows() const = 0;
    virtual QString ColumnCaption(int col) const = 0;
    // 0 left, 1 right, 2 centred; a grid may hold other values.
    virtual int ColumnAlign(int col) const = 0;
    // Twips.
    virtual double ColumnWidth(int col) const = 0;
    virtual QString Text(int row, int col) const = 0;
    // 0 when there is none.
    virtual int Row() const = 0;
    virtual void SetRow(int row) = 0;
};

}  // namespace platform::grid
