#pragma once

#include "surveys/common/ui/SurveyWindow.h"

#include <QStringList>

class QPushButton;

// The examination results window of vocational colleges (frmABIERBK): one
// row per candidate of the school in Grid1 over Satz93 with the school
// structure, subject class and leaving kind, numbered 1 to n at every
// opening, coloured by the candidate's findings.
namespace surveys::abitur::ui {

class frmABIERBK : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmABIERBK(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmABIERBK() override;

    QPushButton* commandButton(int number) const;
    bool insertPending() const { return m_insertPending; }
    // The structure a cell's lists and the subject class are narrowed to.
    QString structureOf(int row) const;

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void placeControls();
    void setUpGrid1();
    void renumber();
    void showGridError(const platform::Error& error);

    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    bool m_insertPending = false;
    bool m_toolbarInsert = false;
    bool m_renumberAfterDelete = false;
    QStringList m_deleting;
    QString m_rememberedStructure;
};

}  // namespace surveys::abitur::ui
