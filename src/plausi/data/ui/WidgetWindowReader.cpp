/*
 * Answers the check data's questions about a survey window from its live widgets. Registration and
 * lookup both upper-case the name, so "grid1" and "Grid1" reach the same entry. Widgets are held
 * through QPointer, so one destroyed after registration reads as absent instead of being touched.
 */
#include "plausi/data/ui/WidgetWindowReader.h"

#include "platform/grid/qt/DataGrid.h"

#include <QLineEdit>

namespace plausi::data::ui {

int DataGridReader::currentRow() const
{
    return m_grid ? m_grid->currentRow() : 0;
}

std::optional<QString> DataGridReader::cellText(int row, const QString& column) const
{
    if (!m_grid || m_grid->model().columnIndex(column) < 0)
        return std::nullopt;
    // Rows count from 1, so the 0 that currentRow gives without a grid yields no value here.
    if (row < 1 || row > m_grid->model().rowCount())
        return std::nullopt;
    return m_grid->cellText(row, column);
}

int DataGridReader::recordCount() const
{
    return m_grid ? m_grid->rowCount() : 0;
}

void WidgetWindowReader::addGrid(const QString& name, platform::grid::qt::DataGrid* grid)
{
    // Registering a name again destroys its earlier reader, and pointers obtained from grid() for
    // it end with it.
    m_grids[name.toUpper()] = std::make_unique<DataGridReader>(grid);
}

void WidgetWindowReader::addTextBox(const QString& name, int index, QLineEdit* box)
{
    m_boxes.insert({name.toUpper(), index}, box);
}

const SurveyGridReader* WidgetWindowReader::grid(const QString& name) const
{
    const auto it = m_grids.find(name.toUpper());
    return it == m_grids.end() ? nullptr : it->second.get();
}

std::optional<QString> WidgetWindowReader::textBox(const QString& name, int index) const
{
    const QPointer<QLineEdit> box = m_boxes.value({name.toUpper(), index});
    if (!box)
        return std::nullopt;
    return box->text();
}

}  // namespace plausi::data::ui
