#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace platform::grid {

// What a drop-down cell offers, as the rules describe it: the rows of a
// statement (several columns shown, one taken into the cell) or fixed
// entries whose columns a tab separates. Which database the statement reads
// is the window's choice.
struct PickList {
    QString statement;     // empty: the fixed entries
    QVariantList params;   // values bound to the statement's "?"
    int boundColumn = 0;   // the column (from 0) whose value goes into the cell
    int listWidthTwips = 0;
    QVector<int> columnWidthsTwips;  // 0: the column is hidden
    QStringList items;
    int visibleRows = 10;
    bool isEmpty() const { return statement.isEmpty() && items.isEmpty(); }
};

}  // namespace platform::grid
