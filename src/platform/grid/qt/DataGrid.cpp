/*
 * Joins a table view, a header with a filter row, a footer and the GridModel into one grid widget.
 * Keys pass through handleKey before the view or an open editor acts on them; values go from the
 * editor through GridView::commitEditor into the model's edit buffer, and leaving the row stores
 * it. Filter and sort build a new statement and bind the model again, after the pending row was
 * stored. Handlers and signals count rows from 1 and columns from 0, while the model counts both
 * from 0.
 */
#include "platform/grid/qt/DataGrid.h"

#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace platform::grid::qt {

using platform::ui::twipsToPixels;

// --- the drop-down list -------------------------------------------------------------------

Result<QList<QStringList>> DropDownList::rows() const
{
    QList<QStringList> out;
    // Fixed entries need no database, so this case comes before the check of db. An entry
    // "A<tab>Alpha" becomes the two cells "A" and "Alpha".
    if (statement.isEmpty()) {
        for (const QString& i : items)
            out.append(i.split(u'\t'));  // a tab separates the columns of a fixed entry
        return out;
    }
    if (!db)
        return platform::Error{3420, QStringLiteral("no database")};
    auto rs = db->openRecordset(statement, params);
    if (!rs.ok())
        return rs.error();
    // The reference points into the recordset that rs owns, so rs has to live as long as the loop.
    // Each cell becomes text here, because the list is shown and picked as text.
    for (auto& r = *rs.value(); !r.eof();) {
        QStringList cells;
        for (int i = 0; i < r.fieldCount(); ++i)
            cells.append(platform::db::toText(r.value(i)));
        out.append(cells);
        if (!r.moveNext().ok())
            break;
    }
    return out;
}

// --- the footer ---------------------------------------------------------------------------

// A row of texts under the columns, following their widths and the
// horizontal scrolling; as high as its texts of most lines.
class FooterBar : public QWidget {
public:
    FooterBar(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        // The height of one line with 6 pixels of room, the same sum fitHeight makes for a single
        // line.
        setFixedHeight(fontMetrics().height() + 6);
        // The footer paints at positions it asks of the header, so a resized, moved or scrolled
        // column has to repaint it. With this as the context object the connections end with the
        // footer.
        auto update = [this] { this->update(); };
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, update);
        connect(view->horizontalHeader(), &QHeaderView::sectionMoved, this, update);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, update);
    }
    struct Cell {
        QString text;
        // An invalid colour stands for the palette's button text colour, see paintEvent.
        QColor colour;
        Qt::Alignment alignment;
    };
    QHash<QString, Cell> cells;  // by upper-case column name
    // Has to be set before the first paint, which uses it without a check; the DataGrid
    // constructor does so.
    GridModel* model = nullptr;

    // After a change of the texts: high enough for the text of most lines.
    void fitHeight()
    {
        qsizetype lines = 1;
        // "a\nb" holds one line break and counts as two lines. The maximum is taken anew over the
        // cells each time, so the footer also shrinks when a tall text is replaced.
        for (const Cell& cell : std::as_const(cells))
            lines = std::max(lines, cell.text.count(u'\n') + 1);
        setFixedHeight(int(lines) * fontMetrics().height() + 6);
    }
    std::function<QString(int column)> tip;

    // The column whose footer cell holds x, -1 for none.
    int columnAt(int x) const
    {
        // The footer starts at the left edge of the grid, the column header right of the row
        // header. With a row header 20 pixels wide, x = 70 in the footer is x = 50 in the header.
        const int offset = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        const int c = m_view->horizontalHeader()->logicalIndexAt(x - offset);
        return c >= 0 && !m_view->isColumnHidden(c) ? c : -1;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int c = columnAt(help->pos().x());
            // A column without a tip hides the tooltip still shown for its neighbour. The event is
            // taken in both cases.
            const QString text = c >= 0 && tip ? tip(c) : QString();
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        const int offset = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            // Texts are found by column name and not by index, so they stay with their column when
            // the grid is bound anew; a text whose column is gone is not painted.
            const auto it = cells.constFind(model->column(c).name.toUpper());
            if (it == cells.cend() || m_view->isColumnHidden(c))
                continue;
            // Three pixels stay free on either side: a section at 50, 100 wide, behind a row
            // header of 20 gives a rectangle from 73 with a width of 94.
            const QRect r(offset + m_view->horizontalHeader()->sectionViewportPosition(c) + 3, 0,
                          m_view->horizontalHeader()->sectionSize(c) - 6, height());
            p.setPen(it->colour.isValid() ? it->colour : palette().color(QPalette::ButtonText));
            p.drawText(r, static_cast<int>(it->alignment), it->text);
        }
    }

private:
    QTableView* m_view;
};

// --- the cell editor ----------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid* grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    // Opens the plain editor unless cellList fills in a list; then an editable combo box with a
    // table as its popup is built. A null editor is the refusal, which the view takes as no
    // editing.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every way into a cell editor passes here: a refusal opens none.
        if (m_grid->beforeEdit && !m_grid->beforeEdit(index.row() + 1, index.column()))
            return nullptr;
        DropDownList list;
        if (m_grid->cellList)
            m_grid->cellList(index.row() + 1, index.column(), list);
        if (list.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        // A list that cannot be read still opens the combo box, without entries, so a value can be
        // typed.
        auto rows = list.rows();
        auto* combo = new QComboBox(parent);
        // The text may be one that the list does not hold; NoInsert keeps such a text from being
        // added as an entry.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto* items = new QStandardItemModel(combo);
        if (rows.ok()) {
            for (const QStringList& r : rows.value()) {
                QList<QStandardItem*> cells;
                for (const QString& c : r)
                    cells.append(new QStandardItem(c));
                items->appendRow(cells);
            }
        }
        auto* popup = new QTableView(combo);
        popup->horizontalHeader()->hide();
        popup->verticalHeader()->hide();
        popup->setSelectionBehavior(QAbstractItemView::SelectRows);
        combo->setModel(items);
        combo->setView(popup);
        // The bound column is the one the combo box shows in its edit line, and
        // GridView::commitEditor takes that text. With the cells "A" and "Alpha" and bound column
        // 0, a pick enters "A".
        combo->setModelColumn(list.boundColumn);
        combo->setMaxVisibleItems(list.visibleRows);
        const double dpi = parent->logicalDpiX();
        // The widths are set after the popup has its model, because a header without columns has
        // no sections to resize.
        for (int c = 0; c < list.columnWidthsTwips.size(); ++c)
            popup->setColumnWidth(c, twipsToPixels(list.columnWidthsTwips.at(c), dpi));
        if (list.listWidthTwips > 0)
            popup->setMinimumWidth(twipsToPixels(list.listWidthTwips, dpi));
        {
            // The handler runs after this method has returned, so it captures the grid and copies
            // of row and column, not the index reference.
            DataGrid* grid = m_grid;
            const int row = index.row() + 1, column = index.column();
            QObject::connect(combo, &QComboBox::activated, combo, [grid, items, row, column](int chosen) {
                // The signal carries the cells of the whole entry, hidden columns too, so a
                // receiver can fill other fields from one pick. A cell that a shorter entry lacks
                // is left out.
                QStringList entry;
                for (int c = 0; c < items->columnCount(); ++c)
                    if (const QStandardItem* item = items->item(chosen, c))
                        entry.append(item->text());
                emit grid->cellListPicked(row, column, entry);
            });
        }
        // Picking an entry enters it at once instead of when the editor is left. This connection
        // is made after the one above, so cellListPicked goes out before the value is committed.
        if (m_grid->pickCommits && m_grid->pickCommits(index.row() + 1, index.column())) {
            // createEditor is const, but emitting the delegate's commitData signal needs a
            // non-const object.
            auto* delegate = const_cast<GridDelegate*>(this);
            QObject::connect(combo, &QComboBox::activated, combo, [delegate, combo] { emit delegate->commitData(combo); });
        }
        return combo;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The current cell is drawn in the highlight; where that is the
        // colour its whole row already has (a row coloured by its
        // findings), a frame in the highlighted text's colour shows it.
        const QTableView* view = m_grid->view();
        // State_Selected is asked as well: a current cell that is not selected is not drawn in the
        // highlight, so the frame would mark nothing.
        if (index != view->currentIndex() || !(option.state & QStyle::State_Selected))
            return;
        const QVariant background = index.data(Qt::BackgroundRole);
        // The highlight may differ between an active and an inactive window, so the row colour is
        // compared with the colour the cell was painted in.
        const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        if (!background.isValid() || background.value<QColor>() != option.palette.color(group, QPalette::Highlight))
            return;
        painter->save();
        painter->setPen(QPen(option.palette.color(group, QPalette::HighlightedText), 2));
        painter->setBrush(Qt::NoBrush);
        // One pixel inside the cell, so that the pen of two pixels does not paint over the
        // neighbours.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Sets the text and not an index, so a stored value missing from the list is shown as
            // well.
            combo->setEditText(index.data(Qt::EditRole).toString());
            // As in a plain cell, the first key typed replaces the value.
            if (combo->lineEdit())
                combo->lineEdit()->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The order counts: the window's key handler comes first, then the moves between lines,
        // then a character the handler replaced; what is left goes to Qt's own editor handling.
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            // The handler gets this copy and may change its text, which is compared with the event
            // below. The true says that the key was typed inside an editor.
            GridKey key{ke->key(), ke->text(), ke->modifiers(), true, m_grid->currentColumn()};
            if (m_grid->handleKey(key))
                return true;
            if (movesToAnotherLine(object, ke)) {
                // A cell with a list moves up and down like every other cell
                // while its list is closed: stepping through the entries
                // would change the value of an editor that may have opened
                // by itself (Enter and Tab open the next cell's editor).
                QCoreApplication::sendEvent(m_grid->view(), ke);
                return true;
            }
            if (key.text != ke->text()) {
                // The handler changed the typed character: type that instead.
                if (auto* edit = qobject_cast<QLineEdit*>(object))
                    edit->insert(key.text);
                else if (auto* combo = qobject_cast<QComboBox*>(object); combo && combo->lineEdit())
                    combo->lineEdit()->insert(key.text);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Up, Down, Page Up and Page Down in a list cell whose list is closed;
    // Alt+Down opens the list, Ctrl goes to the typing.
    static bool movesToAnotherLine(QObject* editor, const QKeyEvent* key)
    {
        auto* combo = qobject_cast<QComboBox*>(editor);
        // While the list is open, the arrow keys belong to it.
        if (!combo || (combo->view() && combo->view()->isVisible()))
            return false;
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }

    DataGrid* m_grid;
};

// --- the view -----------------------------------------------------------------------------

// The table view with the grid's rules for editors: a refused value keeps
// the editor open and the current cell where it is.
class GridView : public QTableView {
public:
    GridView(DataGrid* grid, QWidget* parent) : QTableView(parent), m_grid(grid) {}

    QWidget* openEditor() const { return m_editIndex.isValid() ? indexWidgetEditor() : nullptr; }
    // Invalid while no cell is being edited.
    QPersistentModelIndex editIndex() const { return m_editIndex; }

    // Takes the editor's text into the model; false when refused.
    bool commitEditor(QWidget* editor)
    {
        // Without an edited cell there is nothing to refuse, so callers may go on.
        if (!m_editIndex.isValid())
            return true;
        QVariant value;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            value = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            value = edit->text();
        else
            value = editor->property("text");
        // A refused text is held until it changes or the refusal ends. After "abc" was refused,
        // leaving the cell again with "abc" fails silently, while "abd" goes to the model.
        if (m_refused && value == m_refusedValue)
            return false;  // refused already: the message is not shown again
        // The refusal's message box takes the focus from the editor, whose
        // focus-out commits again: that is the same entry, refused once.
        if (m_committing)
            return false;
        // An entry equal to the cell's edit value is not written, so opening and leaving an editor
        // does not start an edit of the row.
        if (value == m_editIndex.data(Qt::EditRole)) {
            endRefusal();  // the cell holds its stored value again
            return true;
        }
        // Up while the model's validator runs, which may open a message box: commitData and
        // closeEditor then arrive from inside setData and have to leave the editor alone.
        m_committing = true;
        const bool refused = !model()->setData(m_editIndex, value, Qt::EditRole);
        m_committing = false;
        if (refused) {
            m_refused = true;
            m_refusedValue = value;
        } else {
            endRefusal();
        }
        return !refused;
    }

    void cancelEditor()
    {
        if (QWidget* editor = openEditor()) {
            endRefusal();
            // Forgotten before it closes: the view takes the focus back from
            // the editor and must not hand it on to the editor (focusInEvent).
            m_editIndex = QPersistentModelIndex();
            // While this is up commitData writes nothing, so the focus the closing editor loses
            // cannot store the text that is being dropped.
            m_cancelling = true;
            QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            m_cancelling = false;
        }
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // Read before the base call, which may itself open the editor.
        const bool hadEditor = openEditor() != nullptr;
        const bool started = QTableView::edit(index, trigger, event);
        if (started && index.isValid()) {
            // A refusal belongs to the editor it was shown in, not to a new one.
            if (!hadEditor)
                endRefusal();
            // openEditor depends on this index: without it an editor on screen would count as
            // closed, and commitEditor would report success without writing.
            m_editIndex = index;
        }
        return started;
    }

    void commitData(QWidget* editor) override
    {
        if (m_cancelling)
            return;
        commitEditor(editor);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The focus went to the message box of the value being taken: the
        // editor stays until the value was taken or refused.
        if (m_committing)
            return;
        if (hint == QAbstractItemDelegate::RevertModelCache && !m_cancelling) {
            // Esc: the cell keeps its stored value, also after a refused entry.
            endRefusal();
        } else if (m_refused && !m_cancelling) {
            // A refused value holds the editor: the attempt to close becomes a return of the
            // focus, until the value is changed, accepted or given up with Esc.
            editor->setFocus();
            return;
        }
        // Forgotten before the base class closes the editor, for the same reason as in
        // cancelEditor: the returning focus must not find it.
        m_editIndex = QPersistentModelIndex();
        QTableView::closeEditor(editor, hint);
    }

    // Lets the cursor move in a fixed order: take the open editor's value, ask beforeCellMove,
    // store the pending row when the row changes, then tell the grid. The first step that fails
    // sets the cursor back and skips the rest, so the window hears of completed moves. The
    // selection model has already moved when this is called, which is why a refusal has to move it
    // back.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // These moves are not checked: the step back made by keep, a first cell without a
        // predecessor, and moves while rows are dropped or deleted (m_quiet). The grid is still
        // told of the last two; of the step back it is not, since for the window the cursor never
        // left.
        if (m_guard || !previous.isValid() || m_grid->m_quiet) {
            QTableView::currentChanged(current, previous);
            if (!m_guard)
                m_grid->onCurrentChanged(current, previous);
            return;
        }
        auto keep = [&] {
            m_guard = true;
            // setCurrentIndex calls this method again, and m_guard sends that call straight to the
            // base class. Without it the step back would be checked as a move of its own. NoUpdate
            // leaves the selection as it is.
            selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
            m_guard = false;
        };
        if (QWidget* editor = openEditor(); editor && !commitEditor(editor))
            return keep();
        // Asked after the editor's value was taken, so the handler can read the new value of the
        // cell being left.
        if (m_grid->beforeCellMove
            && !m_grid->beforeCellMove(previous.row() + 1, previous.column(), current.row() + 1, current.column()))
            return keep();
        GridModel& model = m_grid->model();
        // A move within the row keeps it pending. So does a move onto the pending row itself:
        // beginNewRow puts the cursor on the row it has just started, which must not be stored at
        // once.
        if (current.row() != previous.row() && model.editState() != GridModel::EditState::None
            && model.pendingRow() != current.row()) {
            if (QWidget* editor = openEditor()) {
                // The value is already in the model's buffer, so the editor closes before the row
                // is stored. NoHint keeps Qt from opening the editor of a next cell.
                m_editIndex = QPersistentModelIndex();
                QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            if (!m_grid->commitPendingRow().ok())
                return keep();
        }
        QTableView::currentChanged(current, previous);
        m_grid->onCurrentChanged(current, previous);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // The false says that the key reached the grid outside an editor; keys inside one take the
        // way through GridDelegate::eventFilter.
        GridKey key{event->key(), event->text(), event->modifiers(), false, m_grid->currentColumn()};
        if (m_grid->handleKey(key))
            return;
        if (event->key() == Qt::Key_Escape && !openEditor()) {
            // Esc outside an editor drops the pending row; with nothing
            // pending it is the window's, which a dialog closes on.
            if (m_grid->model().editState() == GridModel::EditState::None) {
                // An ignored key event travels on to the parent widget.
                event->ignore();
                return;
            }
            m_grid->model().cancelPendingRow();
            return;
        }
        // Where deleting is not allowed, the key goes to the table view like any other.
        if (event->key() == Qt::Key_Delete && !openEditor() && m_grid->model().allowDelete) {
            (void)m_grid->deleteSelectedRows();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        // The grid taking the focus (a window coming to the front) while a
        // cell is being edited gives it to the editor: the typing goes on there.
        if (QWidget* editor = openEditor()) {
            editor->setFocus(event->reason());
            return;
        }
        QTableView::focusInEvent(event);
    }

    bool viewportEvent(QEvent* event) override
    {
        // Without a cellTip handler, or while an editor is open, the event takes Qt's usual way. A
        // cell whose tip has no text hides the tooltip of the cell before.
        if (event->type() == QEvent::ToolTip && m_grid->cellTip && !openEditor()) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QModelIndex index = indexAt(help->pos());
            const TipText tip = index.isValid() ? m_grid->cellTip(index.row() + 1, index.column()) : TipText{};
            if (tip.text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), DataGrid::tipHtml(tip), viewport());
            return true;
        }
        return QTableView::viewportEvent(event);
    }

private:
    QWidget* indexWidgetEditor() const
    {
        // The open editor is the delegate's child widget of the viewport.
        for (QObject* child : viewport()->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // A closed editor is hidden first and deleted later, so a hidden one no longer counts
            // as open.
            if (w && !w->isHidden() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
                return w;
        }
        return nullptr;
    }

    DataGrid* m_grid;
    // The cell being edited. It is persistent, so it follows its row when rows are inserted or
    // removed meanwhile.
    QPersistentModelIndex m_editIndex;
    // A refused entry ends: the grid says so once.
    void endRefusal()
    {
        // Called on many paths, also without a refusal; the check keeps refusedEntryWithdrawn to
        // one signal per refusal.
        if (!m_refused)
            return;
        m_refused = false;
        m_refusedValue = QVariant();
        emit m_grid->refusedEntryWithdrawn();
    }

    // Set by a refused commit, cleared by endRefusal; meanwhile closeEditor keeps the editor open.
    bool m_refused = false;
    // The text refused last; the same text is turned down again without asking the model.
    QVariant m_refusedValue;
    // The model is taking a value at this moment, perhaps with a message box open.
    bool m_committing = false;
    // The cursor is being put back after a refused move.
    bool m_guard = false;
    // The editor is being closed without taking its text.
    bool m_cancelling = false;
};

// --- the grid -----------------------------------------------------------------------------

void DataGrid::setWidthToColumns(bool on)
{
    m_widthToColumns = on;
    updateGeometry();
}

QSize DataGrid::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!m_widthToColumns)
        return hint;
    const QHeaderView* rows = m_view->verticalHeader();
    // minimumWidth counts too, because fitRowMarkers reserves the room for the row markers there.
    const int rowHeader = rows->isHidden() ? 0 : std::max(rows->minimumWidth(), rows->sizeHint().width());
    // Room for the scroll bar is added whether it shows or not, so the width does not depend on
    // the number of rows. Columns of 400, a row header of 30, a frame of 1 and a scroll bar of 17
    // pixels give 449.
    const int width = m_header->length() + rowHeader + 2 * m_view->frameWidth()
                    + m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view->verticalScrollBar());
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

DataGrid::DataGrid(platform::ui::MessageService& ui, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_model(new GridModel(this))
{
    m_caption = new QLabel(this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);  // a caption wider than its grid takes two lines
    m_caption->setAutoFillBackground(true);
    m_caption->hide();
    m_view = new GridView(this, this);
    // Focusing the grid focuses its table, which takes the keys.
    setFocusProxy(m_view);
    m_header = new FilterHeader(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this, m_view));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    fitRowMarkers();
    // Created after the filter header was put into the view: the footer connects to the header the
    // view has at that moment.
    m_footer = new FooterBar(m_view, this);
    m_footer->model = m_model;
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->tip = [this](int column) { return footerTip ? tipHtml(footerTip(column)) : QString(); };
    m_footer->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    // The model asks with rows from 0, the window's handlers get them from 1, and unboundValue and
    // validateCell name the column instead of numbering it. The handlers are looked up at each
    // call, so a window may set or replace them after the grid was built.
    m_model->rowDrawn = [this](int row, RowStyle& style) {
        if (rowDrawn)
            rowDrawn(row + 1, style);
    };
    m_model->unboundValue = [this](int row, int column) {
        return unboundValue ? unboundValue(row + 1, m_model->column(column).name) : QVariant();
    };
    m_model->validateCell = [this](int row, int column, QVariant& value) {
        // Without a handler, each value that reaches this point is accepted unchanged.
        return !validateCell || validateCell(row + 1, m_model->column(column).name, value);
    };
    connect(m_model, &GridModel::rowCommitted, this, [this](int row, bool wasNew) { emit rowStored(row + 1, wasNew); });
    connect(m_model, &GridModel::dataError, this, [this](int row, int column, const platform::Error& e) {
        // Cleared before the signal and read after it: when it is raised while the signal is
        // handled, the general message stays away. This relies on receivers running directly
        // inside the emit.
        m_dataErrorTaken = false;
        emit dataError(row + 1, column, e);
        // A text in a number cell: said once, as a refused entry is.
        if (!m_dataErrorTaken && e.number == platform::db::errors::ConversionError)
            m_ui.show({.text = QStringLiteral("Bitte nur numerische Werte eingeben."),
                       .title = QStringLiteral("Eingabefehler"),
                       .icon = platform::ui::Icon::Critical});
    });
    // Reading the rows anew keeps the columns where they were shown: a window
    // may have moved one beside another, or the user dragged one.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_shownOrder = shownOrder(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showInOrder(m_shownOrder); });
    connect(m_model, &GridModel::rebound, this, [this] {
        // The header's filter cells have to match the new columns before the settings are applied.
        m_header->setColumnCount(m_model->columnCount());
        applyColumnSettings();
        // Row numbers now stand for other records. With 0 here a cursor that lands on row 1 again
        // is reported by currentRowChanged, though the number is the same as before.
        m_lastRow = 0;
    });
    // The width the grid asks for follows its columns.
    const auto columnsChanged = [this] {
        if (m_widthToColumns)
            updateGeometry();
    };
    connect(m_header, &QHeaderView::sectionResized, this, columnsChanged);
    connect(m_header, &QHeaderView::sectionCountChanged, this, columnsChanged);
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        const bool ctrl = m_header->lastClickModifiers() & Qt::ControlModifier;
        // Goes out before the sort, so a receiver still sees the rows in their old order.
        emit headerClicked(column, ctrl);
        (void)sortByColumn(column, ctrl);
    });
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row() + 1, i.column()); });
    connect(m_view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row() + 1, i.column()); });
    connect(m_header, &FilterHeader::filterEdited, this, [this](int column, const QString& text) {
        // Typing switches the column's filter on, emptying it switches it off.
        m_header->filterEdit(column)->setProperty("filterOn", !text.isEmpty());
    });
    // While the filter lists are on, a click into a filter cell offers its
    // list, once the click has put the cursor there.
    connect(m_header, &FilterHeader::filterClicked, this, [this](int column) {
        if (m_filterListsOn)
            QTimer::singleShot(0, this, [this, column] { showFilterList(column); });
    });
    connect(m_header, &FilterHeader::filterFinished, this, [this](int column) { onFilterFinished(column); });
    // The filter row is the grid's own: its keys never reach the window's
    // key handler, which is about the cells (and would take a typed letter
    // there for a key typed outside an editor).
    connect(m_header, &FilterHeader::filterKey, this, [this](int column, QKeyEvent* e, bool* swallow) {
        // Answering No to the question swallows Esc, so the text stays in the cell; Yes lets the
        // key through after the texts were put back. F4 and Alt+Down open the filter list.
        if (e->key() == Qt::Key_Escape)
            *swallow = !cancelFilterEdit();
        else if (e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
            showFilterList(column);
            *swallow = true;
        }
    });
    m_header->tooltip = [this](int column, bool filterCell) {
        if (filterCell)
            return filterTip ? tipHtml(filterTip(column)) : QString();
        return headerTip ? tipHtml(headerTip(column)) : QString();
    };
}

DataGrid::~DataGrid() = default;

QTableView* DataGrid::view() const
{
    return m_view;
}

double DataGrid::dpi() const
{
    // Falls back to 96 when the widget reports no resolution, so a width in twips does not turn
    // into 0 pixels.
    return logicalDpiX() > 0 ? logicalDpiX() : 96.0;
}

// Binds the grid to a statement of the window's, which also becomes the base that later filters
// start from. applyFilter and sortByColumn call the model's bind instead, so that a filtered
// statement does not become the base.
Status DataGrid::bind(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    suspendDrawing();
    const Status s = m_model->bind(db, statement, params);
    // Runs before the status is looked at, so a failed bind leaves the drawing switched on as
    // well.
    resumeDrawing();
    if (s.ok()) {
        // Kept without ORDER BY, since a filter condition or another order may have to be put
        // behind it.
        m_filterBase = withoutOrderBy(statement);
        m_filterBaseParams = params;
        // The rows come in the order of the statement given: no column
        // keeps an arrow of an earlier header sort.
        clearSortMarks();
    }
    if (s.ok() && rowCount() > 0)
        setCurrentRow(1);
    return s;
}

void DataGrid::clearSortMarks()
{
    // The marks exist twice, in m_sort for the clause and in the header for the arrows; both are
    // cleared together.
    m_sort.clear();
    for (int i = 0; i < m_header->filterCount(); ++i)
        m_header->setSortMark(i, 0);
}

Status DataGrid::refresh()
{
    const int row = currentRow();
    // The rows read again lose the view's cursor: it comes back in the
    // column it was in, so that what is typed next goes into the field the
    // user was working in, not into the row's first column.
    const int column = currentColumn();
    suspendDrawing();
    const Status s = m_model->refresh();
    resumeDrawing();
    if (s.ok() && rowCount() > 0) {
        // The clamp covers a grid that got shorter: row 12 with 10 rows left becomes 10, and 0 for
        // no current row becomes 1. A column that is gone or hidden leaves the choice to
        // setCurrentRow.
        if (column >= 0 && column < m_model->columnCount() && !m_view->isColumnHidden(column))
            m_view->setCurrentIndex(m_model->index(std::clamp(row, 1, rowCount()) - 1, column));
        else
            setCurrentRow(std::clamp(row, 1, rowCount()));
    }
    return s;
}

int DataGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int DataGrid::currentColumn() const
{
    const QModelIndex i = m_view->currentIndex();
    // Columns count from 0, so "none" is -1 here, while currentRow counts from 1 and uses 0.
    return i.isValid() ? i.column() : -1;
}

// Moves to a row and keeps the column where it can. Rows outside the model are ignored; a pending
// new row lies inside, because the model's rowCount includes it.
void DataGrid::setCurrentRow(int row)
{
    if (row < 1 || row > m_model->rowCount())
        return;
    int column = std::max(0, currentColumn());
    // A hidden column cannot show the cursor, so the next one to the right is tried: with columns
    // 0 and 1 hidden, 0 becomes 2. The search ends at the last column.
    while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    m_view->setCurrentIndex(m_model->index(row - 1, column));
}

void DataGrid::fitRowMarkers()
{
    // The row header grew with the marker of a row in edit or a new row,
    // and every column moved sideways while the row was pending: it has
    // their room from the start, measured as the header measures its
    // sections (in bold, for a highlighted section).
    QHeaderView* rows = m_view->verticalHeader();
    QFont bold = font();
    bold.setBold(true);
    QStyleOptionHeader option;
    option.initFrom(rows);
    option.orientation = Qt::Vertical;
    option.fontMetrics = QFontMetrics(bold);
    const auto widthOf = [&](const QString& text) {
        option.text = text;
        return rows->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), rows).width();
    };
    const int widest = std::max(widthOf(GridModel::kNewRowMarker), widthOf(GridModel::kEditedRowMarker));
    rows->setMinimumWidth(widest);
    // What a marker adds to an empty section: with 22 pixels for the wider marker and 8 for an
    // empty text it is 14.
    m_markerRoom = std::max(0, widest - widthOf(QString()));
}

void DataGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Both change the width of the markers, so the room is measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowMarkers();
}

void DataGrid::moveToFirstColumn()
{
    const int row = currentRow();
    if (row < 1)
        return;
    const QHeaderView* header = m_view->horizontalHeader();
    // Goes through the places on screen and not through the column numbers, since columns may have
    // been moved. Without a visible column the cursor stays.
    for (int place = 0; place < header->count(); ++place) {
        const int column = header->logicalIndex(place);
        if (!m_view->isColumnHidden(column)) {
            m_view->setCurrentIndex(m_model->index(row - 1, column));
            return;
        }
    }
}

QVariant DataGrid::cellValue(int row, const QString& column) const
{
    return m_model->value(row - 1, column);
}

QVariant DataGrid::cellValue(int row, int column) const
{
    return m_model->value(row - 1, column);
}

QString DataGrid::cellText(int row, const QString& column) const
{
    const int c = m_model->columnIndex(column);
    return c < 0 ? QString() : m_model->text(row - 1, c);
}

void DataGrid::setAllowEdit(bool on)
{
    m_model->allowEdit = on;
}

void DataGrid::setAllowAddNew(bool on)
{
    m_model->allowAddNew = on;
}

void DataGrid::setAllowDelete(bool on)
{
    m_model->allowDelete = on;
}

bool DataGrid::isEditorOpen() const
{
    return m_view->openEditor() != nullptr;
}

// Stores the pending row together with a text still open in an editor. The value goes into the
// model first; if it is refused, the row is not stored and rowError is not emitted, since the
// refusal belongs to the cell. A failed store is emitted as rowError and returned.
Status DataGrid::commitPendingRow()
{
    if (QWidget* editor = m_view->openEditor()) {
        if (!m_view->commitEditor(editor))
            return platform::Error{0, QStringLiteral("refused")};
        // The value is in the buffer by now, so closing the editor without taking its text loses
        // nothing.
        m_view->cancelEditor();
    }
    // Read before the store, because it decides whether a failure is reported as adding or as
    // storing.
    const bool adding = m_model->editState() == GridModel::EditState::Adding;
    const Status s = m_model->commitPendingRow();
    if (!s.ok())
        emit rowError(adding ? GridAction::Add : GridAction::Store, s.error());
    return s;
}

bool DataGrid::rowErrorsHandled() const
{
    // Lets a caller find out whether a receiver of rowError is connected.
    return isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowError));
}

void DataGrid::cancelCellEdit()
{
    m_view->cancelEditor();
}

// Starts a new row in three steps: ask beforeInsert, store the row still pending, let the model
// begin. The model has one edit buffer, so a failed store ends the attempt and the old row stays
// pending.
Status DataGrid::beginNewRow()
{
    if (beforeInsert && !beforeInsert())
        return platform::Error{0, QStringLiteral("refused")};
    if (Status s = commitPendingRow(); !s.ok())
        return s;
    const Status s = m_model->beginNewRow();
    if (!s.ok()) {
        emit rowError(GridAction::Add, s.error());
        return s;
    }
    // The new row is the last one. The move there passes currentChanged without storing it,
    // because it is itself the pending row.
    setCurrentRow(m_model->rowCount());
    return s;
}

Status DataGrid::copyCurrentRowToNew()
{
    // Read before the pending row is stored, since the store may move the cursor and another row
    // would be copied.
    const int row = currentRow();
    if (Status s = commitPendingRow(); !s.ok())
        return s;
    const Status s = m_model->copyRowToNew(row - 1);
    if (!s.ok()) {
        emit rowError(GridAction::Copy, s.error());
        return s;
    }
    setCurrentRow(m_model->rowCount());
    return s;
}

// Drops a new row without storing it. The editor closes first, so that its text does not go into a
// row that is about to vanish; afterwards the cursor goes to the same row number or, if that is
// gone, to the last row.
void DataGrid::abandonNewRow()
{
    m_view->cancelEditor();
    const int row = currentRow();
    ++m_quiet;  // the current cell moves off the dropped row: nothing to store
    m_model->cancelPendingRow();
    --m_quiet;
    if (rowCount() > 0)
        setCurrentRow(std::clamp(row, 1, rowCount()));
}

// --- columns ------------------------------------------------------------------------------

namespace {

// Shared by the column setters: finds the column by name, changes it in place and tells the model.
// An unknown name gives false and changes nothing.
template <typename F>
bool changeColumn(GridModel& model, const QString& name, F change)
{
    GridColumn* c = model.column(name);
    if (!c)
        return false;
    change(*c);
    model.columnsChanged();
    return true;
}

}  // namespace

// Brings the view in line with the settings held in the model, after a new binding and after a
// column was added. Widths are set from widthTwips, so a width dragged with the mouse is replaced.
void DataGrid::applyColumnSettings()
{
    const double d = dpi();
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const GridColumn& c = m_model->column(i);
        m_view->setColumnHidden(i, !c.visible);
        m_view->setColumnWidth(i, fittedWidth(i, twipsToPixels(c.widthTwips, d)));
    }
}

int DataGrid::fittedWidth(int column, int pixels) const
{
    // A shown column is at least as wide as its caption's longest line, so
    // that no caption is cut.
    if (pixels <= 0)
        return pixels;
    const QHeaderView* header = m_view->horizontalHeader();
    const QString caption = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    int widest = 0;
    for (const QString& line : caption.split(u'\n'))
        widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
    if (widest == 0)
        return pixels;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A widest caption line of 80 pixels with a header margin of 4 needs 80 + 8 + 2 = 90: a column
    // asked for with 60 gets 90, one asked for with 120 keeps 120.
    return std::max(pixels, widest + margin + 2);
}

void DataGrid::widenColumnToTexts(const QString& name)
{
    const int column = m_model->columnIndex(name);
    if (column < 0)
        return;
    // The item delegate draws a cell's text inside the focus frame's margin
    // and a pixel either side.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 2;
    const QFontMetrics metrics(m_view->font());
    int widest = 0;
    // Asks for the text of each row, so a bound grid reads all its rows here and not just those on
    // screen; on a large table this takes time.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString text = m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // The column grows but does not shrink. widthTwips keeps its value, so the next
    // applyColumnSettings returns the column to its set width.
    if (widest > 0 && widest + margin > m_view->columnWidth(column))
        m_view->setColumnWidth(column, widest + margin);
}

bool DataGrid::setColumnVisible(const QString& name, bool visible)
{
    const bool ok = changeColumn(*m_model, name, [&](GridColumn& c) { c.visible = visible; });
    if (ok)
        m_view->setColumnHidden(m_model->columnIndex(name), !visible);
    return ok;
}

// The setting keeps the width asked for, while the view may show more so that the caption fits.
bool DataGrid::setColumnWidthTwips(const QString& name, int twips)
{
    const bool ok = changeColumn(*m_model, name, [&](GridColumn& c) { c.widthTwips = twips; });
    if (ok) {
        const int column = m_model->columnIndex(name);
        m_view->setColumnWidth(column, fittedWidth(column, twipsToPixels(twips, dpi())));
    }
    return ok;
}

bool DataGrid::setColumnCaption(const QString& name, const QString& caption)
{
    // A caption given is shown as given, an empty one empty: a field's name
    // is no caption a person reads.
    const bool ok = changeColumn(*m_model, name, [&](GridColumn& c) {
        c.caption = caption;
        c.captionAsGiven = true;
    });
    if (ok) {
        const int column = m_model->columnIndex(name);
        // Starts from the width shown now, so a longer caption widens the column and a shorter one
        // leaves it as wide as it is.
        m_view->setColumnWidth(column, fittedWidth(column, m_view->columnWidth(column)));
    }
    return ok;
}

bool DataGrid::setColumnAlignment(const QString& name, Qt::Alignment alignment)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) { c.alignment = alignment; });
}

bool DataGrid::setColumnNumberFormat(const QString& name, const QString& format)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) { c.numberFormat = format; });
}

bool DataGrid::setColumnReadOnly(const QString& name, bool readOnly)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) { c.readOnly = readOnly; });
}

bool DataGrid::setColumnHelpId(const QString& name, const QString& helpId)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) { c.helpId = helpId; });
}

// The expression given here serves the header sort as well: sortColumns hands it on, and the ORDER
// BY then uses it in place of the field.
bool DataGrid::setColumnFilter(const QString& name, FilterKind kind, const QString& expression,
                               const QStringList& findingsColumns)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) {
        c.filterKind = kind;
        c.filterExpression = expression;
        c.findingsColumns = findingsColumns;
    });
}

bool DataGrid::setColumnSort(const QString& name, bool sortable, bool lengthFirst)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) {
        c.sortable = sortable;
        c.sortLengthFirst = lengthFirst;
    });
}

bool DataGrid::setColumnSortThen(const QString& name, const QString& field)
{
    return changeColumn(*m_model, name, [&](GridColumn& c) { c.sortThenAscending = field; });
}

void DataGrid::addUnboundColumn(const QString& name, const QString& caption)
{
    m_model->addUnboundColumn(name, caption);
    // The header gets its cell for the new column before the settings are applied to all columns.
    m_header->setColumnCount(m_model->columnCount());
    applyColumnSettings();
}

QString DataGrid::helpId() const
{
    const int c = currentColumn();
    return c < 0 ? QString() : m_model->column(c).helpId;
}

// --- look ---------------------------------------------------------------------------------

void DataGrid::addTextColumn(const QString& key, const QString& caption, int widthTwips, Qt::Alignment alignment,
                             bool visible)
{
    // Comes first: the setters below find the column by its key and would change nothing without
    // it.
    addUnboundColumn(key, caption);
    // The key names the column for the window; the header shows the caption
    // alone, an empty one as empty.
    changeColumn(*m_model, key, [](GridColumn& c) { c.captionAsGiven = true; });
    setColumnWidthTwips(key, widthTwips);
    setColumnAlignment(key, alignment);
    setColumnVisible(key, visible);
}

QString DataGrid::Caption() const
{
    return m_caption->text();
}

QString DataGrid::ColumnCaption(int col) const
{
    if (col < 1 || col > m_model->columnCount())
        return {};
    // The caption as it was set, not the text of the header: a column without a caption of its own
    // gives an empty text here.
    return m_model->column(col - 1).caption;
}

int DataGrid::ColumnAlign(int col) const
{
    if (col < 1 || col > m_model->columnCount())
        return 0;
    // Translates Qt's flags into the numbers of GridReadout; alignments other than right and
    // centred, justified for instance, count as left.
    const Qt::Alignment a = m_model->column(col - 1).alignment;
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

double DataGrid::ColumnWidth(int col) const
{
    if (col < 1 || col > m_model->columnCount())
        return 0;
    // The width that was set, not the one on screen, which may be larger for the caption or
    // dragged by the user.
    return m_model->column(col - 1).widthTwips;
}

void DataGrid::setCaption(const QString& text)
{
    m_caption->setText(text);
}

void DataGrid::setCaptionVisible(bool visible)
{
    m_caption->setVisible(visible);
}

void DataGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

void DataGrid::setFooterText(const QString& column, const QString& text, const QColor& colour, Qt::Alignment alignment)
{
    // Stored in upper case, as paintEvent and footerText look it up, so the case of the name does
    // not matter. A second text for a column replaces the first.
    m_footer->cells.insert(column.toUpper(), FooterBar::Cell{text, colour, alignment});
    m_footer->fitHeight();
    m_footer->update();
}

QString DataGrid::footerText(const QString& column) const
{
    return m_footer->cells.value(column.toUpper()).text;
}

void DataGrid::setHighlightColours(const QColor& back, const QColor& text)
{
    QPalette p = m_view->palette();
    // Set for both groups, so the current row keeps its colours when the window loses the focus.
    // The delegate compares row colours with this highlight to decide on its frame.
    p.setColor(QPalette::Active, QPalette::Highlight, back);
    p.setColor(QPalette::Inactive, QPalette::Highlight, back);
    p.setColor(QPalette::Active, QPalette::HighlightedText, text);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    m_view->setPalette(p);
}

void DataGrid::setPictures(const QVector<QIcon>& pictures)
{
    m_model->pictures = pictures;
    // The rows read so far are forgotten, so they are built and styled again with the new
    // pictures.
    m_model->invalidateRows();
}

void DataGrid::redrawRow(int row)
{
    m_model->restyleRow(row - 1);
}

void DataGrid::suspendDrawing()
{
    // Calls may nest: applying a filter inside a suspension of the window's makes the counter go
    // 1, 2, 1, 0, and drawing returns with the last step.
    if (m_suspended++ == 0)
        m_view->setUpdatesEnabled(false);
}

void DataGrid::resumeDrawing()
{
    // A resume without a matching suspend is ignored, so the counter cannot become negative.
    if (m_suspended > 0 && --m_suspended == 0) {
        m_view->setUpdatesEnabled(true);
        m_view->viewport()->update();
    }
}

// --- current cell -------------------------------------------------------------------------

void DataGrid::onCurrentChanged(const QModelIndex& target, const QModelIndex&)
{
    // Leaving an edited row stores it, and the store may put the cursor back
    // on the stored row before the move that left it is told: what counts is
    // the cell the cursor is on now, or the next move to the row the move
    // aimed at would pass unnoticed and the window keep naming the other row.
    const QModelIndex current = m_view->currentIndex().isValid() ? m_view->currentIndex() : target;
    const int row = current.isValid() ? current.row() + 1 : 0;
    const int column = current.isValid() ? current.column() : -1;
    // The refusal of typing holds for one cell; in another cell the message may be shown again.
    if (row != m_lastRow || column != m_lastColumn)
        m_typingRefusedAt.reset();
    if (row != m_lastRow) {
        // Noted before the signal, so a receiver that moves the cursor is compared with the new
        // row and not with the old one.
        m_lastRow = row;
        emit currentRowChanged(row);
    }
    if (column != m_lastColumn) {
        m_lastColumn = column;
        emit currentColumnChanged(column);
    }
}

// The one entrance for keys from the view and from an open editor. True means that the key is used
// up; the handler may also change key.text, which the delegate then types instead. Without a
// handler the key goes its usual way.
bool DataGrid::handleKey(GridKey& key)
{
    // A key that types nothing (Esc, Enter, Tab) ends a refused attempt;
    // modifier keys pressed on their own belong to the typing.
    const bool modifierOnly = key.key == Qt::Key_Shift || key.key == Qt::Key_Control || key.key == Qt::Key_Alt
                              || key.key == Qt::Key_AltGr || key.key == Qt::Key_Meta;
    if (!modifierOnly && (key.text.isEmpty() || !key.text.at(0).isPrint()))
        m_typingRefusedAt.reset();
    return keyDown && keyDown(key);
}

// Shows a message for typing that is not allowed, once per attempt and not for each letter: typing
// "abc" into such a cell gives one message. The attempt ends when the cell is left or a key that
// types nothing is pressed. It returns true each time, so a key handler can return the result as
// "key used up".
bool DataGrid::refuseTyping(const platform::ui::Message& message)
{
    const std::pair<int, int> at{currentRow(), currentColumn()};
    if (m_typingRefusedAt == at)
        return true;
    // Noted before the message is shown, so a call for the same cell while it stands open shows no
    // second one.
    m_typingRefusedAt = at;
    m_ui.show(message);
    return true;
}

// --- selection and deletion ---------------------------------------------------------------

QVector<int> DataGrid::selectedRows() const
{
    QVector<int> rows;
    // A row with several selected cells appears once, and the new row is left out because it is
    // not stored yet.
    for (const QModelIndex& i : m_view->selectionModel()->selectedIndexes())
        if (!rows.contains(i.row() + 1) && !m_model->isNewRow(i.row()))
            rows.append(i.row() + 1);
    // With no stored row selected, the current row counts as the selection.
    if (rows.isEmpty() && currentRow() > 0 && !m_model->isNewRow(currentRow() - 1))
        rows.append(currentRow());
    std::sort(rows.begin(), rows.end());
    return rows;
}

Result<int> DataGrid::deleteSelectedRows()
{
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty())
        return 0;
    // A single row is named by its number, several are given as 0 with their count: row 5 alone
    // asks with (5, 1), rows 3, 4 and 7 with (0, 3).
    if (beforeDelete && !beforeDelete(rows.size() == 1 ? rows.first() : 0, static_cast<int>(rows.size())))
        return 0;
    m_view->cancelEditor();
    QVector<int> zeroBased;
    for (int r : rows)
        zeroBased.append(r - 1);
    // After the deletion this number belongs to the row that moved up. Deleting row 5 of 10 leaves
    // the cursor on 5, deleting row 10 puts it on 9.
    const int keep = rows.first();
    // While rows go, Qt moves the cursor; m_quiet keeps that move from taking an editor's value or
    // storing a row.
    ++m_quiet;
    auto removed = m_model->removeRows(zeroBased);
    --m_quiet;
    if (!removed.ok()) {
        emit rowError(GridAction::Delete, removed.error());
        return removed;
    }
    m_view->clearSelection();
    if (rowCount() > 0)
        setCurrentRow(std::clamp(keep, 1, rowCount()));
    emit afterDelete(removed.value());
    return removed;
}

// --- filter row ---------------------------------------------------------------------------

void DataGrid::setFilterRowVisible(bool visible)
{
    m_header->setFilterRowVisible(visible);
}

bool DataGrid::filterRowVisible() const
{
    return m_header->filterRowVisible();
}

void DataGrid::setAllFiltersEnabled(bool enabled)
{
    // Switches the conditions on or off and leaves the texts in place. The rows change when
    // applyFilter runs next.
    for (int i = 0; i < m_header->filterCount(); ++i)
        m_header->filterEdit(i)->setProperty("filterOn", enabled);
}

QString DataGrid::filterText(const QString& column) const
{
    return m_header->filterText(m_model->columnIndex(column));
}

void DataGrid::setFilterText(const QString& column, const QString& text)
{
    const int c = m_model->columnIndex(column);
    m_header->setFilterText(c, text);
    // The property is switched as if the text had been typed. The header has no edit for an
    // unknown column, hence the check. The rows stay as they are until applyFilter runs.
    if (QLineEdit* e = m_header->filterEdit(c))
        e->setProperty("filterOn", !text.isEmpty());
}

// Empties the filter row and its marks but does not read the rows again. With the applied texts
// forgotten, a text entered later counts as new in onFilterFinished.
void DataGrid::clearFilters()
{
    for (int i = 0; i < m_header->filterCount(); ++i) {
        m_header->setFilterText(i, {});
        m_header->filterEdit(i)->setProperty("filterOn", false);
        m_header->setFiltered(i, false);
    }
    m_appliedTexts.clear();
}

QVector<FilterColumn> DataGrid::filterColumns() const
{
    QVector<FilterColumn> out;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const GridColumn& c = m_model->column(i);
        const QLineEdit* e = m_header->filterEdit(i);
        // Text and switch are handed over separately: a switched-off column keeps its text without
        // filtering by it.
        const bool on = e && e->property("filterOn").toBool();
        out.append(FilterColumn{c.name, c.filterExpression, c.filterKind, c.findingsColumns, m_header->filterText(i), on});
    }
    return out;
}

// Builds one condition from the filter row and binds the grid to the statement with it. The
// pending row is stored first, since a new binding drops it. A wrong entry or a refusal by the
// database is shown here and returned, and the grid keeps the rows it had.
Status DataGrid::applyFilter()
{
    // A grid without a database, one of text rows for instance, has nothing to filter; this is not
    // an error.
    if (!m_model->database())
        return {};
    if (Status s = commitPendingRow(); !s.ok())
        return s;
    const QVector<FilterColumn> columns = filterColumns();
    // Noted before the entries are checked: onFilterFinished then does not try the same wrong
    // entry again on leaving the cell, and cancelFilterEdit returns to these texts.
    m_appliedTexts.clear();
    for (const FilterColumn& c : columns)
        m_appliedTexts.append(c.text);
    const FilterResult result = buildFilter(columns, filterSettings.options);
    for (int i = 0; i < result.filtered.size(); ++i)
        m_header->setFiltered(i, result.filtered.at(i));
    if (result.error) {
        m_ui.show(filterErrorMessage(*result.error, filterSettings.errorStyle));
        // A wrong value in a findings column may be passed over: its message is shown, and the
        // filter goes on with the clause built, unless findingsErrorStopsFilter is set. Other
        // errors stop here.
        if (result.error->kind != FilterErrorKind::WrongFindingsValue || filterSettings.findingsErrorStopsFilter)
            return platform::Error{result.error->number, result.error->description};
    }
    GridQuery query;
    if (filterSettings.compose) {
        query = filterSettings.compose(result.clause);
    } else {
        // Starting from the statement the window bound, and not from the current one, makes a new
        // filter replace the last instead of adding to it.
        const bool based = !m_filterBase.isEmpty();
        query.statement = based ? m_filterBase : withoutOrderBy(m_model->statement());
        query.params = based ? m_filterBaseParams : m_model->params();
        if (!result.clause.isEmpty()) {
            // A statement with a WHERE of its own keeps it: the filter is
            // added to it with AND.
            const FilteredStatement filtered = withFilterCondition(query.statement, result.clause.sql);
            query.statement = filtered.statement;
            // The database fills the "?" by position, so the filter's values go where its
            // condition stands. Values [5, 9] with one "?" before the condition and filter values
            // [x, y] become [5, x, y, 9]. The minimum keeps the place inside the list when it
            // holds fewer values.
            const int at = std::min<int>(filtered.parametersBefore, static_cast<int>(query.params.size()));
            for (qsizetype i = 0; i < result.clause.params.size(); ++i)
                query.params.insert(at + i, result.clause.params.at(i));
        }
    }
    const int scroll = m_view->verticalScrollBar()->value();
    suspendDrawing();
    const Status s = m_model->bind(*m_model->database(), query.statement, query.params);
    m_view->verticalScrollBar()->setValue(scroll);
    resumeDrawing();
    if (!s.ok()) {
        m_ui.show(filterDatabaseErrorMessage(s.error(), filterSettings.errorStyle));
        return s;
    }
    // The new statement does not contain the clause of the header sort, so the arrows would be
    // wrong.
    clearSortMarks();
    if (rowCount() > 0)
        setCurrentRow(1);
    emit filterApplied();
    return {};
}

// Asks first, then puts back the texts of the last applied filter. The rows are not read again,
// because they still show that filter. True when the user agreed.
bool DataGrid::cancelFilterEdit()
{
    if (m_ui.show(cancelFilterEditQuestion()) != platform::ui::Answer::Yes)
        return false;
    for (int i = 0; i < m_header->filterCount(); ++i) {
        // Past the end of the list this is an empty text, so without an applied filter all cells
        // are emptied.
        const QString text = m_appliedTexts.value(i);
        m_header->setFilterText(i, text);
        if (text.isEmpty())
            m_header->filterEdit(i)->setProperty("filterOn", false);
    }
    return true;
}

void DataGrid::onFilterFinished(int column)
{
    const QString text = m_header->filterText(column);
    // Checks the one entry just finished, before a query is built; on an error the cursor returns
    // to the cell and the rows stay.
    if (filterSettings.checkDateEntries && column < m_model->columnCount()) {
        if (const auto error = checkFilterEntry(m_model->column(column).filterKind, text)) {
            m_ui.show(filterErrorMessage(*error, filterSettings.errorStyle));
            m_header->filterEdit(column)->setFocus();
            return;
        }
    }
    // applyFilter shows every failure itself (a wrong entry, a failed read;
    // a row that cannot be stored goes to rowError), and the grid keeps its rows.
    if (text != m_appliedTexts.value(column))
        (void)applyFilter();
}

void DataGrid::showFilterList(int column)
{
    if (!m_filterListsOn || !filterList)
        return;
    DropDownList list;
    filterList(column, list);
    const auto rows = list.rows();
    // A list that is empty or cannot be read opens no menu and shows no message.
    if (list.isEmpty() || !rows.ok())
        return;
    QMenu menu(this);
    for (const QStringList& r : rows.value()) {
        // The menu shows all columns of an entry, the action carries the bound one: "A  Alpha"
        // with bound column 0 puts "A" into the filter.
        QAction* a = menu.addAction(r.join(QStringLiteral("  ")));
        a->setData(r.value(list.boundColumn));
    }
    QLineEdit* edit = m_header->filterEdit(column);
    // exec waits for the choice and returns null when the menu is closed without one; text and
    // filter then stay as they were.
    if (QAction* chosen = menu.exec(edit->mapToGlobal(QPoint(0, edit->height())))) {
        setFilterText(m_model->column(column).name, chosen->data().toString());
        (void)applyFilter();  // shows its own failure, as after a typed entry
        emit filterListPicked(column);
    }
}

// --- header sort --------------------------------------------------------------------------

QVector<SortColumn> DataGrid::sortColumns() const
{
    QVector<SortColumn> out;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const GridColumn& c = m_model->column(i);
        // An unbound column has no field in the statement, so it is not sortable whatever its
        // setting says.
        out.append(SortColumn{c.name, c.filterExpression, c.sortLengthFirst, c.sortable && c.bound, c.sortThenAscending});
    }
    return out;
}

// Sorts by a click on a header: the marks change first, then the statement is bound with the new
// ORDER BY, and the arrows follow once that worked. A column that cannot be sorted gives a message
// but no error.
Status DataGrid::sortByColumn(int column, bool ctrl)
{
    if (!m_model->database() || column < 0 || column >= m_model->columnCount())
        return {};
    if (Status s = commitPendingRow(); !s.ok())
        return s;
    // With another number of columns the old marks would point at wrong columns, so they are
    // dropped.
    if (m_sort.columnCount() != m_model->columnCount()) {
        m_sort.setColumns(sortColumns());
    } else {
        // Rules may have changed; the marks stay.
        const auto marks = m_sort.marks();
        m_sort.setColumns(sortColumns());
        for (int i = 0; i < marks.size(); ++i)
            if (marks.at(i) != SortMark::None) {
                // setColumns has cleared the marks, so they are clicked in again: one click gives
                // ascending, a second turns it to descending. Adding keeps the columns already
                // restored.
                m_sort.click(i, true);
                if (marks.at(i) == SortMark::Descending)
                    m_sort.click(i, true);
            }
    }
    // The state to return to when the database refuses the new order; the header's arrows have not
    // been touched by then.
    const GridSort before = m_sort;
    if (!m_sort.click(column, ctrl && sortSettings.ctrlAddsColumn)) {
        m_ui.show(sortSettings.refusedMessage.value_or(notSortableMessage()));
        return {};
    }
    m_ui.processEvents();
    // Starts from the statement in use, which carries the present filter, and just replaces its
    // order; applyFilter in contrast goes back to the base. A window with a start handler gives
    // the statement itself.
    const GridQuery start = sortSettings.start ? sortSettings.start()
                                               : GridQuery{withoutOrderBy(m_model->statement()), m_model->params()};
    suspendDrawing();
    const Status s = m_model->bind(*m_model->database(), start.statement + m_sort.orderBy(), start.params);
    resumeDrawing();
    if (!s.ok()) {
        m_sort = before;
        m_ui.show(filterDatabaseErrorMessage(s.error(), FilterErrorStyle::NumberAndText));
        return s;
    }
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_header->setSortMark(i, static_cast<int>(m_sort.mark(i)));
    if (sortSettings.firstRowAfterSort && rowCount() > 0)
        setCurrentRow(1);
    return {};
}

// --- tooltips -----------------------------------------------------------------------------

QString DataGrid::tipHtml(const TipText& tip)
{
    if (tip.text.isEmpty())
        return {};
    // Escaped before the tags are put in, or the tags would be escaped and shown as text.
    QString text = tip.text.toHtmlEscaped();
    // The pair is replaced before the single line feed; the other way round, a carriage return
    // would be left in front of each <br>.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(u'\n', QStringLiteral("<br>"));
    text.replace(u'\t', QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
    if (tip.title.isEmpty())
        return u"<qt>" + text + u"</qt>";
    return u"<qt><b>" + tip.title.toHtmlEscaped() + u"</b><br>" + text + u"</qt>";
}

// --- layout and export --------------------------------------------------------------------

void DataGrid::saveLayout(QSettings& settings, const QString& key) const
{
    settings.beginGroup(key);
    // Empties the group first, so columns that no longer exist leave no old entries behind.
    settings.remove(QString());
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const QString name = m_model->column(i).name;
        // Saved in twips, so a layout restored on a screen of another resolution keeps its size.
        settings.setValue(name + u"/width", platform::ui::pixelsToTwips(m_view->columnWidth(i), dpi()));
        settings.setValue(name + u"/position", m_header->visualIndex(i));
    }
    settings.endGroup();
}

QStringList DataGrid::shownOrder() const
{
    QStringList names;
    // An empty list says that no column was moved; showInOrder then leaves the header alone.
    if (!m_header->sectionsMoved())
        return names;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (c >= 0 && c < m_model->columnCount())
            names.append(m_model->column(c).name);
    }
    return names;
}

void DataGrid::showInOrder(const QStringList& names)
{
    int position = 0;
    for (const QString& name : names) {
        // Names that are gone after the new binding use up no place. With the columns A, B, C and
        // the names C, A, first C goes to place 0, then A to 1; B, which is not named, ends up
        // behind them.
        const int c = m_model->columnIndex(name);
        if (c < 0 || c >= m_header->count())
            continue;
        if (const int from = m_header->visualIndex(c); from != position)
            m_header->moveSection(from, position);
        ++position;
    }
}

void DataGrid::restoreLayout(QSettings& settings, const QString& key)
{
    settings.beginGroup(key);
    QList<std::pair<int, int>> positions;  // visual position, column
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const QString name = m_model->column(i).name;
        // A column without a saved entry keeps its width and place. The width goes through the
        // setter and so becomes the column's setting as well.
        if (settings.contains(name + u"/width"))
            setColumnWidthTwips(name, settings.value(name + u"/width").toInt());
        if (settings.contains(name + u"/position"))
            positions.append({settings.value(name + u"/position").toInt(), i});
    }
    settings.endGroup();
    // Columns are placed from left to right, so a later move does not shift those already placed.
    // A saved position 7 in a grid that now has 5 columns becomes 4.
    std::sort(positions.begin(), positions.end());
    for (const auto& [position, column] : positions)
        m_header->moveSection(m_header->visualIndex(column), std::min(position, m_model->columnCount() - 1));
}

Result<ExportFiles> DataGrid::exportShownRows(const QString& folder) const
{
    QVector<int> columns;
    // Goes through the header by place, so the export has the columns in the order shown, without
    // the hidden ones.
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (!m_view->isColumnHidden(c))
            columns.append(c);
    }
    return exportRows(*m_model, columns, folder);
}

}  // namespace platform::grid::qt
