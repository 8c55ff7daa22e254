#pragma once

#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/ui/ClassWindow.h"

#include <QSet>

// The class-data window of schools other than vocational colleges: the
// classes of the school (Grid1) and, below, the origin (Grid2), the
// nationalities (Grid3) and the care groups (Grid4) of the class under the
// cursor. The rules behind it live in surveys/kld.
namespace surveys::kld::ui {

class frmKLD323 : public ClassWindow {
    Q_OBJECT
public:
    frmKLD323(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323() override;

    QLabel* noteLabel() const { return m_label12; }
    QPlainTextEdit* noteText() const { return m_text6; }
    bool hospitalSchoolView() const { return m_hospitalSchoolView; }
    int helpContext() const { return m_helpContext; }

    // The filter row was changed: the class list under its condition. A
    // failure has been shown by the grid and is returned.
    platform::Status applyClassFilter();
    // The footer sums of a grid (1 to 4).
    void showGridFooterSums(int grid) override;

    // --- ClassWindowHooks ---
    void releaseRowsForRebuild() override;
    void rereadRowsAfterRebuild() override;

    // A new class row has been begun and is not stored yet.
    bool addingClassRow() const;
    // The "Fehler" cell of a class row was clicked.
    void errorCellClicked(int row);
    // The origin-school list of column 609 is offered whole again.
    void resetOriginSchoolList();
    // The origin-school filter dialog.
    void chooseOriginSchools();
    // The Id of the findings the error window was last asked to list.
    const QString& findingsIdShown() const { return m_findingsIdShown; }

protected:
    void afterClosed() override;
    void bindChildGrids() override;
    void copyClass() override;
    QString classLabelText(int row) const override;

private:
    void load();
    void setUpClassGrid();
    void setUpChildGrids();
    void setUpOriginGrid();
    void bindChildGrids(const QVariant& classId);
    bool deleteSelectedClasses(int count) override;
    void setUpClassGridBehaviour();
    void setUpChildToolbars();
    void updateClassHelp(int column, HelpEvent event);

    QLabel* m_label12;
    bool m_hospitalSchoolView = false;
    int m_helpContext = 0;
    // Columns of the pending class row typed into, for the steps after it is stored.
    QSet<QString> m_editedColumns;
    QVariant m_editedId;
    // The key values typed into a new class row so far.
    QString m_newGrade, m_newParallel, m_newPartClass;
    QString m_findingsIdShown;
};

}  // namespace surveys::kld::ui
