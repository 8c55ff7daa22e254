/*
 * Creates the caption and the three value labels for the rows of a record-count overview and hands
 * them out again by row. place() fills two lists indexed by the numeric value of the row, and
 * caption() and cell() read from them. The labels are created on the given frame; the lists hold
 * plain pointers.
 */
#include "errors/ui/OverviewRowLabels.h"

#include "core/ui/TwipsLabels.h"

#include <QFont>
#include <QLabel>

namespace errors::ui {

void UseOverviewFont(QWidget* window)
{
    QFont small = window->font();
    small.setPointSizeF(8);
    window->setFont(small);
}

void OverviewRowLabels::place(QWidget* frame, const RecordCountTable& table, std::span<const OverviewRowPlace> rows,
                              const Columns& columns)
{
    // Sized for all rows, not just the placed ones, so the row number is the index; a row left out
    // keeps a null caption.
    m_captions.resize(kOverviewRows);
    m_cells.resize(kOverviewRows);
    for (const OverviewRowPlace& place : rows) {
        const OverviewLine& line = table.row(place.row);
        const int i = static_cast<int>(place.row);
        m_captions[i] =
            core::ui::TwipsLabel(frame, line.caption, columns.captionLeft, place.top, columns.captionWidth, 255);
        if (columns.captionFollowsEnabled)
            m_captions[i]->setEnabled(line.enabled);
        for (int c = 0; c < 3; ++c) {
            const auto [left, width] = columns.cell(place.row, c);
            // Cells are appended, so place() is meant to run once per object; column c is then
            // found at index c.
            m_cells[i] << core::ui::TwipsLabel(frame, line.cells[c], left, place.top, width, 255, kOverviewRight,
                                              kOverviewBlue);
        }
        m_captions[i]->setVisible(line.visible);
        for (QLabel* cell : m_cells[i])
            cell->setVisible(line.visible);
    }
}

QLabel* OverviewRowLabels::caption(OverviewRow row) const
{
    return m_captions.value(static_cast<int>(row));
}

QLabel* OverviewRowLabels::cell(OverviewRow row, int column) const
{
    // value() yields an empty list or a null pointer for a row or column without a label, so
    // callers have to expect null.
    return m_cells.value(static_cast<int>(row)).value(column);
}

}  // namespace errors::ui
