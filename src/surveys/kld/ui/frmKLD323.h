#pragma once

#include "platform/grid/GridFilter.h"
#include "surveys/common/ui/SurveyWindow.h"

#include <QSet>

class QLabel;
class QPushButton;
class QPlainTextEdit;

// The class-data window of schools other than vocational colleges: the
// classes of the school (Grid1) and, below, the origin (Grid2), the
// nationalities (Grid3) and the care groups (Grid4) of the class under the
// cursor. The rules behind it live in surveys/kld.
namespace surveys::kld::ui {

class frmKLD323 : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmKLD323(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323() override;

    QPushButton* roCommand(int n) const;
    QLabel* classLabel() const { return m_lblKlasse; }
    QLabel* noteLabel() const { return m_label12; }
    QPlainTextEdit* noteText() const { return m_text6; }
    bool hospitalSchoolView() const { return m_hospitalSchoolView; }
    // The filter texts last applied, one per column of the class grid.
    const QStringList& classFilterTexts() const { return m_classFilterTexts; }
    int helpContext() const { return m_helpContext; }

    // The filter row was changed: the class list under its condition.
    void applyClassFilter();
    // The footer sums of a grid (1 to 4).
    void showGridFooterSums(int grid);

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;

private:
    void load();
    void setUpClassGrid();
    void setUpChildGrids();
    void onClassRowChanged(int row);
    void bindChildGrids();
    void copyClass();
    void deleteClasses();
    QVariant currentClassId() const;

    QLabel* m_lblKlasse;
    QLabel* m_label12;
    QPlainTextEdit* m_text6;
    QPushButton* m_roCommand[4];
    bool m_hospitalSchoolView = false;
    bool m_childEntryRejected = false;
    int m_helpContext = 0;
    QStringList m_classFilterTexts;
    platform::grid::FilterClause m_clause;
    // Columns of the pending class row typed into, for the steps after it is stored.
    QSet<QString> m_editedColumns;
    QVariant m_editedId;
    // The key values typed into a new class row so far.
    QString m_newGrade, m_newParallel, m_newPartClass;
};

}  // namespace surveys::kld::ui
