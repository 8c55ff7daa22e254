#pragma once

#include "surveys/scd011/ReligionWindowRules.h"

#include <QWidget>

class QLabel;

namespace platform::grid::qt {
class DataGrid;
}

// A row of captions over groups of a grid's columns: each label spans its
// columns and follows them when they are resized, moved or scrolled. The bar
// stands directly above its grid, with the same left edge.
namespace surveys::scd011::ui {

class GroupCaptionBar : public QWidget {
    Q_OBJECT
public:
    GroupCaptionBar(platform::grid::qt::DataGrid* grid, const QVector<ReligionGroupCaption>& captions,
                    QWidget* parent = nullptr);

    QLabel* label(const QString& name) const;
    // Places the labels over their columns again.
    void relayout();
    void widenColumnsToCaptions();

signals:
    // A caption was clicked (by its label's name).
    void captionClicked(const QString& label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        QLabel* label;
        QStringList columns;
    };
    platform::grid::qt::DataGrid* m_grid;
    QVector<Entry> m_entries;
};

}  // namespace surveys::scd011::ui
