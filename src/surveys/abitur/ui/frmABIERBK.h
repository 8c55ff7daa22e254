#pragma once

#include "surveys/abitur/ui/ExaminationWindow.h"

#include <QColor>
#include <QStringList>

class QPushButton;

// The examination results window of vocational colleges (frmABIERBK): one
// row per candidate of the school in Grid1 over Satz93 with the school
// structure, subject class and leaving kind, numbered 1 to n at every
// opening, coloured by the candidate's findings.
namespace surveys::abitur::ui {

class frmABIERBK : public ExaminationWindow {
    Q_OBJECT
public:
    frmABIERBK(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmABIERBK() override;

    // The structure a cell's lists and the subject class are narrowed to.
    QString structureOf(int row) const;
    // The highlight of the current row, as its findings give it.
    QColor highlightColour() const { return m_highlight; }

protected:
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpGrid1();
    // The current row's highlight from its findings; with several rows
    // selected the plain highlight unless the current row itself changed.
    void setExamHighlightColour(bool despiteSelection);

    QString m_rememberedStructure;
    QColor m_highlight;
};

}  // namespace surveys::abitur::ui
