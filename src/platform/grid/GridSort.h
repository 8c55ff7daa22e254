#pragma once

#include <QString>
#include <QVector>

// The order of a grid sorted by clicks on its column headers: one column,
// or with Ctrl several. The clause lists the sorted columns in column order
// (left to right), not in the order of the clicks.
namespace platform::grid {

enum class SortMark { None = 0, Ascending = 1, Descending = 2 };

struct SortColumn {
    QString field;        // written as [field]
    QString expression;   // SQL of the program used instead of [field]
    bool lengthFirst = false;  // shorter values first: "len([f]) ASC, [f] ASC"
    bool sortable = true;      // false: a click is refused ("Fehler" and the like)
    // A field that follows this column ascending when a plain click (without
    // Ctrl) sorted by it: the lines of one unit stay in their order.
    QString thenAscending;
};

class GridSort {
public:
    void setColumns(const QVector<SortColumn>& columns);
    int columnCount() const { return static_cast<int>(m_columns.size()); }

    // A click on the header of a column: ascending, or descending when the
    // column shows ascending. With addToOthers the other sorted columns keep
    // their directions; without it they are dropped. False (and nothing
    // changes) for a column that cannot be sorted.
    bool click(int column, bool addToOthers);

    // " ORDER BY [a] ASC,[b] DESC"; empty when no column is sorted.
    QString orderBy() const;
    SortMark mark(int column) const;
    QVector<SortMark> marks() const { return m_marks; }
    void clear();

private:
    QVector<SortColumn> m_columns;
    QVector<SortMark> m_marks;
    bool m_addedToOthers = false;
};

}  // namespace platform::grid
