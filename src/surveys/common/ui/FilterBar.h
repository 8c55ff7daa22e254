#pragma once

#include "surveys/common/FilterParameters.h"

#include <QIcon>
#include <QString>

namespace platform::grid::qt {
class DataGrid;
}

namespace surveys::common::ui {

// Sets a grid's filter row and header sort up from the window's row of the
// filter parameters: the filtered list, where a sort starts, Ctrl, the part
// letter, the "Fehler" column (its words, not sortable), the tooltips and
// the picture of a filtered header. The school number is read when a list is
// made, so a window keeps one installation.
void InstallFilterParameters(platform::grid::qt::DataGrid& grid, const FilterParameters& parameters,
                             const QString* schoolNumber, const QIcon& filterPicture);

}  // namespace surveys::common::ui
