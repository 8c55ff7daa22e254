#pragma once

#include "surveys/sheets/ResidenceSheet.h"
#include "surveys/sheets/ui/SheetWindow.h"

class QPushButton;

// The residence sheet window (Beleg 16): frmKLD323_Sond, at vocational
// colleges frmKLD323BK_Sond. Each row of Grid2 is a place of residence of
// the class with its postcode and pupils; the municipality key and the
// coordinates follow from the place.
namespace surveys::sheets::ui {

class frmKLD323_Sond : public SheetWindow {
    Q_OBJECT
public:
    frmKLD323_Sond(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323_Sond() override;

    QPushButton* chooseButton() const { return m_roCommand2; }
    QPushButton* resetButton() const { return m_roCommand3; }
    const QString& typedPostcode() const { return m_typedPostcode; }

protected:
    std::optional<platform::ui::Message> validateSheetCell(const QString& column, const QString& text) override;
    void sheetCellList(int row, const QString& column, platform::grid::qt::DropDownList& list) override;
    void completeSheetRow(bool adding, QHash<QString, QVariant>& values) override;
    common::ColumnTable sheetColumns() const override;
    void sheetRowBegun() override { m_typedPostcode.clear(); }
    void closingSteps() override;

private:
    QPushButton* m_roCommand2;
    QPushButton* m_roCommand3;
    QString m_typedPostcode;
};

}  // namespace surveys::sheets::ui
