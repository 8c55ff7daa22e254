#pragma once

#include "errors/RecordCountOverview.h"

#include <QColor>
#include <QList>

#include <functional>
#include <span>

class QLabel;
class QWidget;

namespace errors::ui {

// The look both record-count overview windows share: laid out for the small
// dialog font, numbers right-aligned, values in blue and hints in red.
inline const QColor kOverviewBlue{0, 0, 255};
inline const QColor kOverviewRed{255, 0, 0};
inline constexpr Qt::Alignment kOverviewRight = Qt::AlignRight | Qt::AlignVCenter;
void UseOverviewFont(QWidget* window);

// Where a row of a record-count overview stands: its top in twips inside
// the window's frame.
struct OverviewRowPlace {
    OverviewRow row;
    int top;
};

// The labels of a record-count overview's rows: a caption and three cells
// (records, checked, free of findings) a row, found by the row.
class OverviewRowLabels {
public:
    // Where the caption and the cells of a row stand across, in twips. A
    // cell's left and width may depend on its row.
    struct Columns {
        int captionLeft = 0;
        int captionWidth = 0;
        std::function<std::pair<int, int>(OverviewRow row, int column)> cell;
        // The caption is greyed where the overview marks the row disabled.
        bool captionFollowsEnabled = false;
    };

    // Lays the rows out in `frame`, top to bottom as given; a row the
    // overview hides is created hidden.
    void place(QWidget* frame, const RecordCountTable& table, std::span<const OverviewRowPlace> rows,
               const Columns& columns);

    QLabel* caption(OverviewRow row) const;
    QLabel* cell(OverviewRow row, int column) const;

private:
    QList<QLabel*> m_captions;
    QList<QList<QLabel*>> m_cells;
};

}  // namespace errors::ui
