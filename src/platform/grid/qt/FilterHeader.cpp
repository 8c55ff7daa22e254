/*
 * A horizontal table header that lays a row of line edits for filter texts under the captions and
 * paints sort arrows and filter pictures into the captions. Edits, sort marks and filter flags are
 * held side by side by logical column number, so setColumnCount has to run before texts or marks
 * are set; for a column beyond that count the setters do nothing. When sections or the header's
 * geometry change, placeEdits lays the edits out again. Typing, keys and clicks in the cells leave
 * as signals carrying the column, while tooltips come from a callback.
 */
#include "platform/grid/qt/FilterHeader.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace platform::grid::qt {

FilterHeader::FilterHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // The edits are widgets of their own, which the base class doesn't move along with its
    // sections.
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEdits(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEdits(); });
}

int FilterHeader::captionHeight() const
{
    // Asks the base class, not the override below, so the filter row is never counted in. Placing,
    // hit testing and painting all take this height as the border between captions and cells.
    return QHeaderView::sizeHint().height();
}

QSize FilterHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The first edit stands for the height of all: a caption of 24 and an edit of 22 pixels give
    // 24 + 22 + 2 = 48.
    if (m_filterVisible && !m_edits.isEmpty())
        s.setHeight(s.height() + m_edits.first()->sizeHint().height() + 2);
    return s;
}

void FilterHeader::setFilterRowVisible(bool visible)
{
    m_filterVisible = visible;
    // Showing also brings up the edits of hidden columns, which placeEdits then hides again.
    // Hiding has to happen here, because placeEdits returns early once the row is off.
    for (QLineEdit* e : std::as_const(m_edits))
        e->setVisible(visible);
    updateGeometry();
    // The view places its rows below the header only when told that the
    // header's height changed; else the row shows after the next resize.
    emit geometriesChanged();
    placeEdits();
    viewport()->update();
}

void FilterHeader::setColumnCount(int count)
{
    // The cells stay when the grid is bound anew: the user may be typing in one.
    while (m_edits.size() > count)
        m_edits.takeLast()->deleteLater();
    // Cells are added and removed only at the end, so the column number each lambda captures stays
    // right for the life of its edit.
    for (int i = static_cast<int>(m_edits.size()); i < count; ++i) {
        // On the viewport, the cells move with the captions when the grid
        // scrolls sideways.
        auto* e = new QLineEdit(viewport());
        e->setVisible(m_filterVisible);
        e->installEventFilter(this);
        // textEdited reports only the user's typing; setFilterText therefore raises no
        // filterEdited.
        connect(e, &QLineEdit::textEdited, this, [this, i](const QString& t) { emit filterEdited(i, t); });
        connect(e, &QLineEdit::editingFinished, this, [this, i] { emit filterFinished(i); });
        m_edits.append(e);
    }
    m_sortMarks.resize(count);
    m_filtered.resize(count);
    updateGeometry();
    placeEdits();
}

QString FilterHeader::filterText(int column) const
{
    return m_edits.value(column) ? m_edits.at(column)->text() : QString();
}

void FilterHeader::setFilterText(int column, const QString& text)
{
    if (QLineEdit* e = m_edits.value(column))
        e->setText(text);
}

void FilterHeader::setSortMark(int column, int mark)
{
    if (column < 0 || column >= m_sortMarks.size())
        return;
    m_sortMarks[column] = mark;
    viewport()->update();
}

void FilterHeader::setFiltered(int column, bool filtered)
{
    if (column < 0 || column >= m_filtered.size())
        return;
    m_filtered[column] = filtered;
    viewport()->update();
}

bool FilterHeader::inFilterRow(const QPoint& pos) const
{
    // With a caption height of 24, y = 23 is still the caption and y = 24 the filter row.
    return m_filterVisible && pos.y() >= captionHeight();
}

void FilterHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    placeEdits();
}

void FilterHeader::placeEdits()
{
    if (!m_filterVisible)
        return;
    const int top = captionHeight();
    for (int i = 0; i < m_edits.size(); ++i) {
        QLineEdit* e = m_edits.at(i);
        if (isSectionHidden(i)) {
            e->hide();
            continue;
        }
        // The position follows both sideways scrolling and moved columns, though i is the logical
        // number.
        e->setGeometry(sectionViewportPosition(i), top, sectionSize(i), e->sizeHint().height());
        e->show();
    }
}

void FilterHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The caption part only; the filter cells lie below it.
    QRect caption = rect;
    // Given the full height, the base class would centre the caption text over both parts and
    // partly under the edits.
    caption.setHeight(captionHeight());
    painter->save();
    QHeaderView::paintSection(painter, caption, logicalIndex);
    painter->restore();
    if (m_filtered.value(logicalIndex)) {
        const QRect box(caption.left() + 2, caption.top() + 2, 12, 12);
        if (!m_filterPicture.isNull()) {
            m_filterPicture.paint(painter, box);
        } else {
            // A funnel.
            QPainterPath funnel;
            funnel.moveTo(box.left(), box.top());
            funnel.lineTo(box.right(), box.top());
            funnel.lineTo(box.center().x() + 1, box.center().y());
            funnel.lineTo(box.center().x() + 1, box.bottom());
            funnel.lineTo(box.center().x() - 1, box.bottom() - 2);
            funnel.lineTo(box.center().x() - 1, box.center().y());
            funnel.closeSubpath();
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(funnel, palette().color(QPalette::Highlight));
            painter->restore();
        }
    }
    if (const int mark = m_sortMarks.value(logicalIndex); mark != 0) {
        // The arrow is 8 pixels wide and ends 2 short of the edge: with right = 99 it runs from 89
        // to 97, its tip at 93.
        const int x = caption.right() - 10;
        const int y = caption.center().y();
        QPolygon arrow;
        // Mark 1 points up; any other mark but 0 points down.
        if (mark == 1)
            arrow << QPoint(x, y + 3) << QPoint(x + 8, y + 3) << QPoint(x + 4, y - 3);
        else
            arrow << QPoint(x, y - 3) << QPoint(x + 8, y - 3) << QPoint(x + 4, y + 3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(arrow);
        painter->restore();
    }
}

void FilterHeader::mousePressEvent(QMouseEvent* event)
{
    // Kept because the base class's click signals carry only the column, not the keys held down.
    m_clickModifiers = event->modifiers();
    // The base class doesn't see this press, so it starts no click, resize or move of a section.
    if (inFilterRow(event->position().toPoint()))
        return;
    QHeaderView::mousePressEvent(event);
}

bool FilterHeader::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && tooltip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Beyond the last section this is -1, which leaves the tip empty and hides one still
        // showing.
        const int column = logicalIndexAt(help->pos());
        const QString tip = column >= 0 ? tooltip(column, inFilterRow(help->pos())) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QHeaderView::event(event);
}

bool FilterHeader::eventFilter(QObject* watched, QEvent* event)
{
    // An object that isn't one of the current edits, such as one removed and awaiting deletion,
    // gives -1 and goes to the base class.
    const int column = static_cast<int>(m_edits.indexOf(qobject_cast<QLineEdit*>(watched)));
    if (column >= 0) {
        if (event->type() == QEvent::KeyPress) {
            bool swallow = false;
            // The flag is read right after the emit, so a receiver must be connected directly to
            // swallow the key before the edit gets it.
            emit filterKey(column, static_cast<QKeyEvent*>(event), &swallow);
            if (swallow)
                return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            // The press isn't consumed: the edit still takes it and places its cursor.
            emit filterClicked(column);
        } else if (event->type() == QEvent::ToolTip && tooltip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = tooltip(column, true);
            if (!tip.isEmpty())
                QToolTip::showText(help->globalPos(), tip, m_edits.at(column));
            return true;
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

}  // namespace platform::grid::qt
