#pragma once

#include "platform/grid/GridFilter.h"
#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/kld/ClassWindowHooks.h"
#include "surveys/kld/PartClassLetters.h"

#include <QSet>

class QLabel;
class QPushButton;
class QPlainTextEdit;

// The class-data window of vocational colleges: the classes of the school
// by designation and part-class letter (Grid1) and, below, the origin with
// the vocational transition counts (Grid2) and the nationalities (Grid3) of
// the class under the cursor. The rules behind it live in surveys/kld.
namespace surveys::kld::ui {

class ClassChildGrid;
class ClassOriginGrid;

class frmKLD323BK : public common::ui::SurveyWindow, public ClassWindowHooks {
    Q_OBJECT
public:
    frmKLD323BK(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323BK() override;

    QPushButton* roCommand(int n) const;
    QLabel* classLabel() const { return m_lblKlasse; }
    const PartClassLetters& partClassLetters() const { return m_letters; }
    // The filter texts last applied, one per column of the class grid.
    const QStringList& classFilterTexts() const { return m_classFilterTexts; }
    common::ui::SurveyToolbar* childToolbar(int grid) const;
    // The origin grid's own rules (its lists, the kind pair, the durations).
    ClassOriginGrid* originGrid() const { return m_origin; }

    // The window became the active one: the class grid gets the focus and
    // the highlight of its current class, the totals button its colour.
    void activated();

    // The footer sums of a grid (1 to 3).
    void showGridFooterSums(int grid);
    // The transition counts of the current class and origin row follow the
    // class's section and the row's school form; their sum is written anew.
    void clearTransitionCounts();

    // --- ClassWindowHooks ---
    quint32 totalErrorButtonColour() const override { return wholeFormButtonColour(); }
    void setTotalsButtonColour(quint32 colour) override;
    quint32 totalsButtonColour() const { return m_totalsColour; }
    void requeryClassGridAtFirstRow() override;
    void releaseRowsForRebuild() override;
    void rereadRowsAfterRebuild() override;
    void whileGridsReleased(const std::function<void()>& work) override;

protected:
    bool windowCommand(const QString& key) override;
    // A grid read again from its list shows the sums of the rows it now has.
    void refreshGrid(const QString& grid) override;
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;
    void windowActivated() override { activated(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void arrange();
    void setUpClassGrid();
    void setUpClassGridBehaviour();
    void setUpOriginGrid();
    void setUpChildToolbars();
    void onClassRowChanged(int row);
    void bindChildGrids();
    void setUpOriginRules();
    void copyClass();
    bool deleteSelectedClasses(int count);
    QVariant currentClassId() const;
    QString currentSection() const;

    QLabel* m_lblKlasse;
    QLabel* m_label1;
    QPlainTextEdit* m_text6;
    QPushButton* m_roCommand[3];
    PartClassLetters m_letters;
    QStringList m_lostDesignations;
    QStringList m_classFilterTexts;
    platform::grid::FilterClause m_clause;
    // What was typed into the key columns during the current edit.
    QString m_typedDesignation, m_typedSection, m_typedSubjectClass, m_typedOrganisation;
    // The designation and letter of the class being edited when its edit began.
    QString m_designationAtEdit, m_letterAtEdit;
    QVariant m_editedId;
    QString m_previousDesignation;
    bool m_skipNextCellEdit = false;
    bool m_classRowAdding = false;
    bool m_closed = false;
    quint32 m_totalsColour = 0;
    QVector<ClassChildGrid*> m_children;
    ClassOriginGrid* m_origin = nullptr;
    common::ui::SurveyToolbar* m_childBars[3] = {};
};

}  // namespace surveys::kld::ui
