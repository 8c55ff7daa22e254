#pragma once

#include "surveys/kld/PartClassLetters.h"
#include "surveys/kld/ui/ClassWindow.h"

// The class-data window of vocational colleges: the classes of the school
// by designation and part-class letter (Grid1) and, below, the origin with
// the vocational transition counts (Grid2) and the nationalities (Grid3) of
// the class under the cursor. The rules behind it live in surveys/kld.
namespace surveys::kld::ui {

class frmKLD323BK : public ClassWindow {
    Q_OBJECT
public:
    frmKLD323BK(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmKLD323BK() override;

    const PartClassLetters& partClassLetters() const { return m_letters; }

    // The footer sums of a grid (1 to 3).
    void showGridFooterSums(int grid) override;
    // The transition counts of the current class and origin row follow the
    // class's section and the row's school form; their sum is written anew.
    void clearTransitionCounts();

    // --- ClassWindowHooks ---
    void releaseRowsForRebuild() override;
    void rereadRowsAfterRebuild() override;

protected:
    void bindChildGrids() override;
    void copyClass() override;
    QString classLabelText(int row) const override;

private:
    void load();
    void arrange();
    void setUpClassGrid();
    void setUpClassGridBehaviour();
    platform::Status keyClassBeforeStore(int row, bool adding, QHash<QString, QVariant>& values);
    void setUpOriginGrid();
    void setUpChildToolbars();
    void setUpOriginRules();
    bool deleteSelectedClasses(int count) override;
    QString currentSection() const;

    QLabel* m_label1;
    PartClassLetters m_letters;
    QStringList m_lostDesignations;
    // What was typed into the key columns during the current edit.
    QString m_typedDesignation, m_typedSection, m_typedSubjectClass, m_typedOrganisation;
    // The designation and letter of the class being edited when its edit began.
    QString m_designationAtEdit, m_letterAtEdit;
    QVariant m_editedId;
    QString m_previousDesignation;
};

}  // namespace surveys::kld::ui
