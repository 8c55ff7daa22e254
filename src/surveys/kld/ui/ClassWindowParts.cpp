#include "surveys/kld/ui/ClassWindowParts.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/kld/ClassLists.h"
#include "surveys/kld/ClassWindowRules.h"

namespace surveys::kld::ui {

using platform::grid::qt::DataGrid;

void FillClassList(core::App& app, const ClassList& from, platform::grid::qt::DropDownList& list)
{
    if (from.isEmpty())
        return;
    list.db = from.source == ListSource::Survey ? app.db.SurveyDb.get() : app.db.KeyTablesDb.get();
    list.statement = from.statement;
    list.items = from.items;
    list.listWidthTwips = from.listWidthTwips;
    list.columnWidthsTwips = from.columnWidthsTwips;
    list.visibleRows = 10;
}

void InstallFindingsRowColours(core::App& app, DataGrid& classGrid)
{
    DataGrid* g = &classGrid;
    g->rowDrawn = [&app, g, frameStyle = g->rowDrawn](int row, platform::grid::RowStyle& style) {
        if (frameStyle)
            frameStyle(row, style);
        if (row < 1 || row > g->rowCount())
            return;
        const int hard = g->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g->cellValue(row, QStringLiteral("Hinweis")).toInt();
        if (hard == 0 && must == 0 && hints == 0)
            return;
        const QColor colour =
            platform::ui::colorFromWindows(common::FindingsRowColour(hard, must, hints, app.options.RedWeaknessColours));
        for (QColor& c : style.background)
            c = colour;
    };
}

void HighlightCurrentClass(core::App& app, DataGrid& classGrid)
{
    const int row = classGrid.currentRow();
    if (row < 1 || row > classGrid.rowCount())
        return;
    const quint32 colour = ClassHighlightColour(classGrid.cellValue(row, QStringLiteral("HFehler")).toInt(),
                                                classGrid.cellValue(row, QStringLiteral("MFehler")).toInt(),
                                                classGrid.cellValue(row, QStringLiteral("Hinweis")).toInt(),
                                                app.options.RedWeaknessColours,
                                                static_cast<int>(classGrid.selectedRows().size()));
    classGrid.setHighlightColours(platform::ui::colorFromWindows(colour), Qt::black);
}

}  // namespace surveys::kld::ui
