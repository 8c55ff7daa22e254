#pragma once

#include "surveys/sheets/ui/SheetWindow.h"

// The training-place sheet window of vocational colleges (Beleg 15): Grid2
// holds the places of training of the class (Satz96), Grid3 with its own
// toolbar the class's one row of pupils trained in a company or at a
// provider (Satz85). The two grids' inserts exclude each other.
namespace surveys::sheets::ui {

class frmKLD323BK_AUSB : public SheetWindow {
    Q_OBJECT
public:
    frmKLD323BK_AUSB(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323BK_AUSB() override;

    common::ui::SurveyToolbar* countToolbar() const { return m_roCoolbar3; }
    bool insertPending() const { return m_insertPending; }
    bool countRowInsertPending() const { return m_countRowInsertPending; }
    // A key of the counts' toolbar ("Einfügen", "Löschen", "Kopieren").
    void pressCountKey(const QString& key);

    void showFooterSums() override;
    bool commitGrids() override;

protected:
    std::optional<platform::ui::Message> validateSheetCell(const QString& column, const QString& text) override;
    void sheetCellList(int row, const QString& column, platform::grid::qt::DropDownList& list) override;
    void completeSheetRow(bool adding, QHash<QString, QVariant>& values) override;
    common::ColumnTable sheetColumns() const override;
    void sheetRowBegun() override;
    void classShown(const QVariant& classId) override;
    void closingSteps() override;

private:
    void setUpCountGrid();
    void updateToolbars();

    common::ui::SurveyToolbar* m_roCoolbar3 = nullptr;
    bool m_insertPending = false;
    bool m_countRowInsertPending = false;
};

}  // namespace surveys::sheets::ui
