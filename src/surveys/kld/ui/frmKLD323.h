#pragma once

#include "platform/grid/GridFilter.h"
#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/kld/ClassWindowHooks.h"
#include "surveys/kld/ClassWindowRules.h"

#include <QSet>

class QLabel;
class QPushButton;
class QPlainTextEdit;

// The class-data window of schools other than vocational colleges: the
// classes of the school (Grid1) and, below, the origin (Grid2), the
// nationalities (Grid3) and the care groups (Grid4) of the class under the
// cursor. The rules behind it live in surveys/kld.
namespace surveys::kld::ui {

class ClassChildGrid;
class ClassOriginGrid;

class frmKLD323 : public common::ui::SurveyWindow, public ClassWindowHooks {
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

    // --- ClassWindowHooks ---
    quint32 totalErrorButtonColour() const override { return wholeFormButtonColour(); }
    void setTotalsButtonColour(quint32 colour) override;
    void requeryClassGridAtFirstRow() override;
    void releaseRowsForRebuild() override;
    void rereadRowsAfterRebuild() override;
    quint32 totalsButtonColour() const { return m_totalsColour; }

    // The origin grid's own rules (its lists, the kind pair).
    ClassOriginGrid* originGrid() const { return m_origin; }
    // The toolbar of a child grid (2 to 4).
    common::ui::SurveyToolbar* childToolbar(int grid) const;
    // A new class row has been begun and is not stored yet.
    bool addingClassRow() const;
    // The window became the active one: the class grid gets the focus and
    // the highlight of its current class, the totals button its colour.
    void activated();
    // The "Fehler" cell of a class row was clicked.
    void errorCellClicked(int row);
    // The origin-school list of column 609 is offered whole again.
    void resetOriginSchoolList();
    // The origin-school filter dialog.
    void chooseOriginSchools();
    // The Id of the findings the error window was last asked to list.
    const QString& findingsIdShown() const { return m_findingsIdShown; }

    // The class building replaces the school's classes and their child rows
    // as one unit of the database files: the grids let go of their tables
    // meanwhile and read them again after, the first class current.
    void whileGridsReleased(const std::function<void()>& work) override;

protected:
    bool windowCommand(const QString& key) override;
    // A grid read again from its list shows the sums of the rows it now has.
    void refreshGrid(const QString& grid) override;
    platform::Status reopenMainList() override;
    void windowActivated() override { activated(); }
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void setUpClassGrid();
    void setUpChildGrids();
    void setUpOriginGrid();
    void onClassRowChanged(int row);
    void bindChildGrids();
    void bindChildGrids(const QVariant& classId);
    void copyClass();
    void deleteClasses();
    bool deleteSelectedClasses(int count);
    void afterClassesDeleted();
    void setUpClassGridBehaviour();
    void setUpChildToolbars();
    void highlightCurrentClass();
    void updateClassHelp(int column, HelpEvent event);
    QVariant currentClassId() const;

    QLabel* m_lblKlasse;
    QLabel* m_label12;
    QPlainTextEdit* m_text6;
    QPushButton* m_roCommand[4];
    bool m_hospitalSchoolView = false;
    // A child grid refused an entry: the next edit start in any grid is refused once.
    bool m_skipNextCellEdit = false;
    int m_helpContext = 0;
    QStringList m_classFilterTexts;
    platform::grid::FilterClause m_clause;
    // Columns of the pending class row typed into, for the steps after it is stored.
    QSet<QString> m_editedColumns;
    QVariant m_editedId;
    // The key values typed into a new class row so far.
    QString m_newGrade, m_newParallel, m_newPartClass;
    quint32 m_totalsColour = 0;
    QString m_findingsIdShown;
    QVector<ClassChildGrid*> m_children;
    ClassOriginGrid* m_origin = nullptr;
    common::ui::SurveyToolbar* m_childBars[3] = {};
    bool m_closed = false;
    bool m_classRowAdding = false;
};

}  // namespace surveys::kld::ui
