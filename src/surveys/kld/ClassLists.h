#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace core {
class App;
}

// The drop-down lists of the class grid: the codes a cell offers while it
// is edited, and the lists of the filter cells. The first list column is
// the value taken into the cell.
namespace surveys::kld {

enum class ListSource { KeyTables, Survey, Items };

struct ClassList {
    ListSource source = ListSource::KeyTables;
    QString statement;     // empty: no list
    QStringList items;     // fixed entries (ListSource::Items)
    int listWidthTwips = 0;
    QVector<int> columnWidthsTwips;
    bool isEmpty() const { return statement.isEmpty() && items.isEmpty(); }
};

// The list of a class cell being edited; parallel and section are the
// row's (as they stood when the edit began).
ClassList ClassEditList(core::App& app, const QString& column, const QString& parallel, const QString& section);

// The list of a filter cell of the class grid.
ClassList ClassFilterList(core::App& app, const QString& column, const QString& parallel, const QString& section);

}  // namespace surveys::kld
