#pragma once

#include "surveys/sheets/ui/SheetWindow.h"

// The age-structure sheet window (Beleg 20): frmKLD323_Alter, at vocational
// colleges frmKLD323BK_Alter. Each row of Grid2 counts the pupils of the
// class of one birth year and nationality; Grid3 beside it shows the class's
// nationality rows read-only.
namespace surveys::sheets::ui {

class frmKLD323_Alter : public SheetWindow {
    Q_OBJECT
public:
    frmKLD323_Alter(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323_Alter() override;

    void showFooterSums() override;

protected:
    std::optional<platform::ui::Message> validateSheetCell(const QString& column, const QString& text) override;
    void sheetCellList(int row, const QString& column, platform::grid::qt::DropDownList& list) override;
    void completeSheetRow(bool adding, QHash<QString, QVariant>& values) override;
    common::ColumnTable sheetColumns() const override;
    void classShown(const QVariant& classId) override;
    void closingSteps() override;
};

}  // namespace surveys::sheets::ui
