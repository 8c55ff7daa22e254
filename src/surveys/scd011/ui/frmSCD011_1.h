#pragma once

#include "surveys/common/ui/SurveyWindow.h"

class QLabel;

namespace surveys::scd011::ui {
class GroupCaptionBar;
}

// The religion affiliation window: the school's religion rows in three
// grids side by side (Grid1 the denominations and totals, Grid2 the
// opt-outs, Grid3 at vocational colleges the organisational absences).
// Row n is the same Satz42 row in each; the grids keep their current row
// and selection in step. The rules behind it live in surveys/scd011.
namespace surveys::scd011::ui {

class frmSCD011_1 : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmSCD011_1(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmSCD011_1() override;

    int helpContext() const;
    // "Grid1", "Grid2" or "Grid3": the grid that last had the focus.
    const QString& activeGridName() const { return m_activeGrid; }
    bool entryRejected() const { return m_entryRejected; }
    QLabel* grid3Legend() const { return m_legend; }

    // Recalculates the school's rows (sumSchueler), reporting a failure.
    void recalculate();
    // Opens the rows anew in the standard order in all three grids, keeping
    // the current row number.
    void reloadAllGrids();
    // The row selection of the named grid copied to the other two.
    void syncSelection(const QString& gridName);
    // The grid that last had the focus.
    void setActiveGridName(const QString& name);

    bool commitGrids() override;

    // The captions over the column groups of grid 1, 2 or 3.
    GroupCaptionBar* captionBar(int grid) const { return grid >= 1 && grid <= 3 ? m_captions[grid - 1] : nullptr; }
    // Points the user to the header row, where a click sorts.
    void HInfo();
    bool listFilterMode() const { return m_listFilterMode; }

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void bindGrids();
    void setUpGrid1();
    void setUpLowerGrids();
    void refuseUnreadableCounts(platform::grid::qt::DataGrid& g);
    void followRow(const QString& from, int row);
    void cellPressed(const QString& gridName, int row, int column);
    void showRowErrors(int row);
    void afterCountsStored();
    void afterRowsDeleted();
    void setUpSortAndFilter();
    // The rows of the school with the filter in force, without an order.
    platform::grid::qt::GridQuery filteredQuery() const;
    // The other grids bound to the query the named grid was bound to.
    void followQuery(const QString& from);
    void bindAllGrids(const platform::grid::qt::GridQuery& query);
    void filterOff();

    QLabel* m_legend;
    GroupCaptionBar* m_captions[3] = {};
    QLabel* m_mennoniteTitle;
    QLabel* m_mennoniteText;
    QString m_activeGrid = QStringLiteral("Grid1");
    bool m_entryRejected = false;
    bool m_following = false;
    bool m_binding = false;
    bool m_listFilterMode = false;
    // The condition each grid's filter row gave when it was last applied.
    platform::grid::FilterClause m_filterClauses[3];
};

}  // namespace surveys::scd011::ui
