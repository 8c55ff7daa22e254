#pragma once

#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/small/migration/MigrationForm.h"

#include <QStringList>

class QLabel;
class QPushButton;

// The migration history window (frmMigration): one row per class of the
// school in Grid1 over Satz98, the class's pupils and foreigners of the
// class data beside the four counts typed, the control-sum button and the
// whole-form error button.
namespace surveys::small::migration::ui {

class frmMigration : public common::ui::SurveyWindow, public MigrationWindowHooks {
    Q_OBJECT
public:
    frmMigration(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmMigration() override;

    // --- MigrationWindowHooks ---
    void paintControlSumButton(quint32 colour) override;

    QPushButton* controlSumButton() const { return m_controlSum; }
    quint32 controlSumColour() const { return m_controlSumColour; }
    QLabel* headerLabel(const QString& name) const;
    // Opens the control-sum dialog modally and colours the button after it.
    void openControlSum();
    // The highlight of the current row by its findings.
    quint32 highlightColour() const { return m_highlight; }

    void refreshGrid(const QString& grid) override;

protected:
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildHeader();
    void placeControls();
    void setColumnCaptions();
    void placeGroupCaptions();
    void setUpGrid1();
    void arrangeColumns();
    void loadClassSums();
    void updateFooters();
    void updateHighlight();
    bool deleteRows(int row, int count);
    void showFindingsOfRow(int row, bool testCounts);
    QString keyColumn() const;

    QPushButton* m_controlSum = nullptr;
    quint32 m_controlSumColour = 0;
    quint32 m_highlight = kMigrationHighlight;
    ClassSums m_classSums;
    QVector<QLabel*> m_header;
    QWidget* m_groupBand = nullptr;
};

}  // namespace surveys::small::migration::ui
