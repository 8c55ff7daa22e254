#pragma once

#include "platform/grid/PickList.h"
#include "surveys/common/ListSource.h"
#include "surveys/uvd/TeachingVariants.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace core {
class App;
}

// The lists of allowed values the teaching grid offers in its cells and in
// its filter cells, per column and variant: the statement (values bound),
// the database it runs on and its layout, or fixed entries. A column the
// row's kind gives no list gets none.
namespace surveys::uvd {

using common::ListSource;

struct TeachingList : platform::grid::PickList {
    ListSource source = ListSource::KeyTables;
};

// What a list depends on besides the column.
struct TeachingListContext {
    TeachingVariant variant = TeachingVariant::General;
    QString kind;              // CurrentLineKind: the new row's typed kind, else the row's
    bool gridHasRows = false;  // the grid's recordset holds at least one row
    // The teacher window's teacher while it is loaded.
    std::optional<QString> teacherCode;
    // BK: the class and part class of the row (typed into a new row).
    QString classCode;
    QString partClass;
};

TeachingList TeachingCellList(core::App& app, const TeachingListContext& context, const QString& column);
TeachingList TeachingFilterList(core::App& app, const TeachingListContext& context, const QString& column);

}  // namespace surveys::uvd
