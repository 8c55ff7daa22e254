#pragma once

#include "surveys/abitur/ExaminationEntry.h"
#include "surveys/abitur/ui/ExaminationWindow.h"

#include <QStringList>

class QPushButton;

// The examination results window of general schools (frmABIERGA): one row
// per candidate of the school in Grid1 over Satz93, numbered 1 to n at every
// opening, coloured by the candidate's findings; the filter row and header
// sort, the sums and reconciliation dialogs and the renumbering.
namespace surveys::abitur::ui {

class frmABIERGA : public ExaminationWindow {
    Q_OBJECT
public:
    frmABIERGA(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmABIERGA() override;

    int helpContext() const;
    bool deleteDeclined() const { return m_deleteDeclined; }
    // The highlight of the current row, as its findings give it.
    QColor highlightColour() const { return m_highlight; }

    // "Neu nummerieren": every candidate of the school numbered anew, their
    // findings with them, then the whole form checked.
    void renumberAndCheck();
    // Shows the error list of a row with findings (the "Fehler" cell, a
    // double click); false for a row without.
    bool showRowErrors(int row);

protected:
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpGrid1();
    void setUpEntryRules();
    void setExamHighlightColour();

    bool m_deleteDeclined = false;
    QColor m_highlight;
    RememberedExamTexts m_remembered;
};

}  // namespace surveys::abitur::ui
