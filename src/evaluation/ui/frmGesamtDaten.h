#pragma once

#include "errors/ui/OverviewRowLabels.h"
#include "evaluation/RecordCountOverview.h"

#include <QWidget>

class QLabel;

namespace evaluation::ui {

// The record-count overview "frmGesamtDaten": a frameless child of the main
// window that shows what ComputeRecordCountOverview found when it was made.
class frmGesamtDaten : public QWidget {
    Q_OBJECT
public:
    frmGesamtDaten(const RecordCountOverview& overview, QWidget* parent = nullptr);

    // The shown texts, for tests: a row's caption label and its three cells,
    // the message line, a total and its caption.
    QLabel* rowCaption(OverviewRow row) const { return m_rows.caption(row); }
    QLabel* cell(OverviewRow row, int column) const { return m_rows.cell(row, column); }
    QLabel* messageLine() const { return m_message; }
    QLabel* total(int index) const;

private:
    errors::ui::OverviewRowLabels m_rows;
    QList<QLabel*> m_totals;
    QLabel* m_message = nullptr;
};

}  // namespace evaluation::ui
