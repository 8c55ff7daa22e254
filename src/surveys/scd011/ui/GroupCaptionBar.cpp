/*
 * Draws coloured captions over groups of grid columns and places them anew whenever the header or
 * the view changes. The constructor makes one framed label per caption, ties the header's and the
 * scroll bar's signals to relayout, widens columns that are too narrow and then places the labels
 * for the first time. Columns are looked up by field name at each placement, so the order in the
 * header may change freely. A mouse button released over a label reaches the event filter, which
 * reports the label's object name through captionClicked.
 */
#include "surveys/scd011/ui/GroupCaptionBar.h"

#include "platform/grid/qt/DataGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace surveys::scd011::ui {

GroupCaptionBar::GroupCaptionBar(platform::grid::qt::DataGrid* grid, const QVector<ReligionGroupCaption>& captions,
                                 QWidget* parent)
    : QWidget(parent), m_grid(grid)
{
    int lines = 1;
    for (const ReligionGroupCaption& c : captions) {
        auto* label = new QLabel(c.text, this);
        label->setObjectName(c.label);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor(216, 228, 248));
        label->setPalette(p);
        label->setFrameShape(QFrame::Box);
        label->installEventFilter(this);
        m_entries.append({label, c.columns});
        lines = std::max(lines, static_cast<int>(c.text.count(u'\n')) + 1);
    }
    // The caption with the most lines sets the height for the whole bar: a two-line caption gives
    // twice the line spacing plus 8 pixels.
    setFixedHeight(fontMetrics().lineSpacing() * lines + 8);
    QTableView* view = grid->view();
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &GroupCaptionBar::relayout);
    connect(header, &QHeaderView::sectionMoved, this, &GroupCaptionBar::relayout);
    connect(header, &QHeaderView::geometriesChanged, this, &GroupCaptionBar::relayout);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GroupCaptionBar::relayout);
    // Widening comes first, so that the labels are placed over the final widths. The explicit
    // relayout is still needed for the case where no column had to grow and no signal came.
    widenColumnsToCaptions();
    relayout();
}

void GroupCaptionBar::widenColumnsToCaptions()
{
    // A group's columns together are at least as wide as its caption, so
    // that no caption is cut.
    QHeaderView* header = m_grid->view()->horizontalHeader();
    for (const Entry& e : std::as_const(m_entries)) {
        QList<int> shown;
        int total = 0;
        for (const QString& field : e.columns) {
            const int column = m_grid->model().columnIndex(field);
            // An unknown field, a hidden column and one of width 0 take no room on screen, so they
            // neither add to the width nor get a share of the widening.
            if (column < 0 || header->isSectionHidden(column) || header->sectionSize(column) == 0)
                continue;
            shown.append(column);
            total += header->sectionSize(column);
        }
        int widest = 0;
        for (const QString& line : e.label->text().split(u'\n'))
            widest = std::max(widest, e.label->fontMetrics().horizontalAdvance(line));
        const int needed = widest + 2 * e.label->frameWidth() + 6;
        if (shown.isEmpty() || total >= needed)
            continue;
        // The missing width is shared equally and rounded up, so the sum does not fall short. With
        // 200 needed, 150 present and 3 columns, each gets (50 + 2) / 3 = 17 pixels, which makes
        // 201.
        const int more = (needed - total + int(shown.size()) - 1) / int(shown.size());
        for (int column : shown)
            header->resizeSection(column, header->sectionSize(column) + more);
    }
}

// Returns null for a name no caption carries; of equal names the first is taken.
QLabel* GroupCaptionBar::label(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.label->objectName() == name)
            return e.label;
    return nullptr;
}

void GroupCaptionBar::relayout()
{
    QTableView* view = m_grid->view();
    QHeaderView* header = view->horizontalHeader();
    const platform::grid::GridModel& model = m_grid->model();
    // Where the columns start, seen from the bar (which shares the grid's left edge).
    const int origin = view->viewport()->mapTo(m_grid, QPoint(0, 0)).x();
    for (const Entry& e : m_entries) {
        int left = -1, right = -1;
        for (const QString& field : e.columns) {
            const int column = model.columnIndex(field);
            if (column < 0 || header->isSectionHidden(column) || header->sectionSize(column) == 0)
                continue;
            const int x = header->sectionViewportPosition(column);
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x + header->sectionSize(column));
        }
        // Only the part over the grid's shown columns: a caption of columns
        // scrolled out of sight goes with them.
        const int shownWidth = view->viewport()->width();
        left = left < 0 ? -1 : std::max(left, 0);
        right = std::min(right, shownWidth);
        e.label->setVisible(left >= 0 && right > left);
        // Header positions count from the viewport and label positions from the bar, hence the
        // origin: with origin 30 and columns from 100 to 260 the label starts at 130 and is 160
        // wide.
        if (left >= 0 && right > left)
            e.label->setGeometry(origin + left, 0, right - left, height());
    }
}

bool GroupCaptionBar::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button counts, and only its release.
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* label = qobject_cast<QLabel*>(watched))
            emit captionClicked(label->objectName());
    return QWidget::eventFilter(watched, event);
}

void GroupCaptionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void GroupCaptionBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

}  // namespace surveys::scd011::ui
