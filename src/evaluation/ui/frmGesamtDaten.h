#pragma once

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
    QLabel* rowCaption(OverviewRow row) const;
    QLabel* cell(OverviewRow row, int column) const;
    QLabel* messageLine() const { return m_message; }
    QLabel* total(int index) const;

private:
    QList<QLabel*> m_captions;
    QList<QList<QLabel*>> m_cells;
    QList<QLabel*> m_totals;
    QLabel* m_message = nullptr;
};

}  // namespace evaluation::ui
