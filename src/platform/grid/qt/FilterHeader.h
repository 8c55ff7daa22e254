#pragma once

#include <QHeaderView>
#include <QIcon>
#include <QVector>

#include <functional>

class QLineEdit;

// The column header of the data grid: captions, sort marks on any number of
// columns, a picture on filtered columns and, below the captions, the filter
// row with one cell per column.
namespace platform::grid::qt {

class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget* parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const { return m_filterVisible; }
    // Makes one filter cell per column (after a new binding).
    void setColumnCount(int count);
    int filterCount() const { return static_cast<int>(m_edits.size()); }
    QLineEdit* filterEdit(int column) const { return m_edits.value(column); }
    QString filterText(int column) const;
    void setFilterText(int column, const QString& text);

    // 0 none, 1 ascending, 2 descending.
    void setSortMark(int column, int mark);
    int sortMark(int column) const { return m_sortMarks.value(column); }
    void setFiltered(int column, bool filtered);
    bool isFiltered(int column) const { return m_filtered.value(column); }
    void setFilterPicture(const QIcon& icon) { m_filterPicture = icon; }

    // The modifiers of the last click on a caption (Ctrl adds a column to the sort).
    Qt::KeyboardModifiers lastClickModifiers() const { return m_clickModifiers; }

    // Whether a point of the header lies in the filter row.
    bool inFilterRow(const QPoint& pos) const;

    QSize sizeHint() const override;

    // Asked for tooltips: column and whether the filter cell is meant.
    std::function<QString(int column, bool filterCell)> tooltip;

signals:
    void filterEdited(int column, const QString& text);
    void filterFinished(int column);
    void filterKey(int column, QKeyEvent* event, bool* swallow);
    void filterClicked(int column);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;

private:
    void placeEdits();
    int captionHeight() const;

    bool m_filterVisible = false;
    QVector<QLineEdit*> m_edits;
    QVector<int> m_sortMarks;
    QVector<bool> m_filtered;
    QIcon m_filterPicture;
    Qt::KeyboardModifiers m_clickModifiers;
};

}  // namespace platform::grid::qt
