#pragma once

#include "platform/grid/GridFilter.h"
#include "surveys/kld/ClassWindowLoad.h"

#include <QVector>

namespace core {
class App;
}

// The filter row of the class grid and the footer sums of the class
// window's grids. The filter texts become one condition with bound values
// (platform::grid::buildFilter); the school number is bound as well.
namespace surveys::kld {

// The filter row's condition from its cells.
platform::grid::FilterResult ApplyClassFilter(const QVector<platform::grid::FilterColumn>& columns);

// The class list under a condition (no ORDER BY), or all classes of the
// school when the condition is empty.
BoundQuery ClassFilterQuery(const core::App& app, const platform::grid::FilterClause& clause);

// The footer sums of a grid of the class window (1 classes, 2 origin,
// 3 nationalities, 4 care), in the order of their columns: the classes
// under the filter condition, or the child rows of the class under the
// cursor (of the school's rows when the class list is empty).
struct FooterSums {
    QString labelColumn;    // where "Summen" stands
    QStringList columns;    // the summed columns
    QVector<qint64> sums;   // a Null sum is 0
};
FooterSums GridFooterSums(core::App& app, int grid, const QVariant& classId, bool classListHasRows,
                          const platform::grid::FilterClause& clause = {});

}  // namespace surveys::kld
