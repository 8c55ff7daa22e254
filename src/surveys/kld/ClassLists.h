#pragma once

#include "platform/grid/PickList.h"
#include "surveys/common/ListSource.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace core {
class App;
}

// The drop-down lists of the class grid: the codes a cell offers while it
// is edited, and the lists of the filter cells. The first list column is
// the value taken into the cell.
namespace surveys::kld {

using common::ListSource;

struct ClassList : platform::grid::PickList {
    ListSource source = ListSource::KeyTables;

    ClassList() = default;
    // The statement's "?" take `params`.
    ClassList(ListSource from, const QString& statement, const QStringList& fixedItems, int width,
              QVector<int> columns, const QVariantList& values = {})
        : source(from)
    {
        this->statement = statement;
        items = fixedItems;
        params = values;
        listWidthTwips = width;
        columnWidthsTwips = std::move(columns);
    }
};

// The list of a class cell being edited; parallel and section are the
// row's (as they stood when the edit began).
ClassList ClassEditList(core::App& app, const QString& column, const QString& parallel, const QString& section);

// The list of a filter cell of the class grid.
ClassList ClassFilterList(core::App& app, const QString& column, const QString& parallel, const QString& section);

}  // namespace surveys::kld
