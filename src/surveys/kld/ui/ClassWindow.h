#pragma once

#include "platform/grid/GridFilter.h"
#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/kld/ClassWindowHooks.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/ui/ClassChildGrid.h"

#include <QStringList>
#include <QVector>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QPlainTextEdit;

// The class-data window: the classes of the school (Grid1) and, below, the
// child rows of the class under the cursor (origin, nationalities, care
// groups). General schools and vocational colleges see two variants of it,
// frmKLD323 and frmKLD323BK; what they share lives here, what differs is
// the variant's row below and the variant's own class.
namespace surveys::kld::ui {

class ClassOriginGrid;

// What differs between the two variants of the class window.
struct ClassWindowVariant {
    const char16_t* formName;
    bool vocational;
    // The command buttons roCommand1.. (the totals button first).
    int commandButtons;
    // The class list of the school, its columns and its filtered list.
    BoundQuery (*classList)(const core::App& app);
    common::ColumnTable (*classColumns)(const core::SchoolContext& school);
    BoundQuery (*classFilter)(const core::App& app, const platform::grid::FilterClause& clause);
    // The order in which a pending new row of a child grid claims the toolbar.
    QStringList childOrder;
    // Esc gives "Einfügen" back to this many child toolbars (from the first).
    int toolbarsFreedByEscape;
    // A new class row, not stored yet, is no current class.
    bool newRowIsNoClass;
};

// The two variants, side by side in ClassWindow.cpp.
extern const ClassWindowVariant kGeneralClassVariant;
extern const ClassWindowVariant kVocationalClassVariant;

class ClassWindow : public common::ui::SurveyWindow, public ClassWindowHooks {
    Q_OBJECT
public:
    ~ClassWindow() override;

    QPushButton* roCommand(int n) const;
    QLabel* classLabel() const { return m_lblKlasse; }
    // The filter texts last applied, one per column of the class grid.
    const QStringList& classFilterTexts() const { return m_classFilterTexts; }
    // The toolbar of a child grid (2 to 4).
    common::ui::SurveyToolbar* childToolbar(int grid) const;
    // The origin grid's own rules (its lists, the kind pair).
    ClassOriginGrid* originGrid() const { return m_origin; }
    // The window became the active one: the class grid gets the focus and
    // the highlight of its current class, the totals button its colour.
    void activated();
    // The footer sums of a grid (1 to 4).
    virtual void showGridFooterSums(int grid) = 0;

    // --- ClassWindowHooks ---
    quint32 totalErrorButtonColour() const override { return wholeFormButtonColour(); }
    void setTotalsButtonColour(quint32 colour) override;
    quint32 totalsButtonColour() const { return m_totalsColour; }
    void requeryClassGridAtFirstRow() override;
    // The class building replaces the school's classes and their child rows
    // as one unit of the database files: the grids let go of their tables
    // meanwhile and read them again after, the first class current.
    void whileGridsReleased(const std::function<void()>& work) override;

protected:
    ClassWindow(core::App& app, common::SurveyShell shell, const ClassWindowVariant& variant, QWidget* parent);

    const ClassWindowVariant& variant() const { return m_variant; }
    bool windowCommand(const QString& key) override;
    // A grid read again from its list shows the sums of the rows it now has.
    void refreshGrid(const QString& grid) override;
    platform::Status reopenMainList() override;
    void windowActivated() override { activated(); }
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // What the variant does once the window has been closed.
    virtual void afterClosed() {}

    // The class grid bound to the school's classes, its columns dressed and
    // its filter row composing the variant's filtered list.
    void bindClassGrid();
    // The class grid's header sort (from the school's classes without an
    // order; the parallel sorts shorter values first; "Fehler" cannot be
    // sorted) and its header, filter and findings tips.
    void setUpClassSortAndTips();
    // The field name of a class grid column; empty outside the columns.
    QString classColumnName(int column) const;
    // Whether a class row carries findings of the check.
    bool classRowHasFindings(int row) const;
    // The row below the class grid: the record status, the filter label,
    // the whole-form button and the totals button.
    QHBoxLayout* classStatusRow();
    // The frame with the label of the current class above the child grids.
    QFrame* classLabelFrame();
    // The first steps of loading: the entry state and the toolbar's keys.
    void beginLoad();
    // The last steps of loading: no filter texts yet, the first class
    // current, and "Satz prüfen" and "Beleg prüfen" reaching the class
    // check run registered with the total check.
    void startAtFirstClass();
    // The child grids 2 to lastGrid with their toolbars; `window` says how
    // they find the current class, `refreshSums` what follows their edits.
    void addChildGrids(ClassChildGrid::Window window, int lastGrid, const std::function<void(int)>& refreshSums);
    // A class was copied beside the one in `row`: the list read again with
    // that row current.
    void showCopiedClass(int row);

    // Classes were deleted: the list read again with the row `keep` (or
    // the last) current, and what follows from it.
    void showClassesAfterDeletion(int keep);
    // The question before `count` classes are deleted: true when answered
    // with Yes.
    bool confirmClassDeletion(int count);
    // The class grid's deletion, current row and filter: the window deletes
    // the selected classes itself, the child grids follow the current
    // class, and an applied filter keeps its texts and shows the sums
    // before the variant's own step `afterFilter`.
    void connectClassGridRows(std::function<void()> afterFilter);

    void onClassRowChanged(int row);
    QVariant currentClassId() const;
    // Deletes the selected classes with their child rows and findings;
    // false always, for the grid deletes nothing itself.
    virtual bool deleteSelectedClasses(int count) = 0;
    virtual void bindChildGrids() = 0;
    virtual void copyClass() = 0;
    // The label above the child grids for a class row.
    virtual QString classLabelText(int row) const = 0;

    QLabel* m_lblKlasse;
    QPlainTextEdit* m_text6;
    QVector<QPushButton*> m_roCommand;
    common::ui::SurveyToolbar* m_childBars[3] = {};
    // A child grid refused an entry: the next edit start in any grid is refused once.
    bool m_skipNextCellEdit = false;
    bool m_classRowAdding = false;
    QStringList m_classFilterTexts;
    platform::grid::FilterClause m_clause;
    QVector<ClassChildGrid*> m_children;
    ClassOriginGrid* m_origin = nullptr;

private:
    const ClassWindowVariant& m_variant;
    quint32 m_totalsColour = 0;
    bool m_closed = false;
};

}  // namespace surveys::kld::ui
