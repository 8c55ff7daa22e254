#pragma once

#include "plausi/data/SurveyWindowReader.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <utility>

class QLineEdit;

namespace platform::grid::qt {
class DataGrid;
}

// The check data's view of a survey window made of the program's widgets:
// its data grids and its text boxes, registered by name when the window
// builds them.
namespace plausi::data::ui {

// The data grid widget as the check data read it.
class DataGridReader : public SurveyGridReader {
public:
    explicit DataGridReader(platform::grid::qt::DataGrid* grid) : m_grid(grid) {}
    int currentRow() const override;
    // The text the grid shows; no value for a column the grid lacks or a
    // row outside it (the row being added counts).
    std::optional<QString> cellText(int row, const QString& column) const override;
    int recordCount() const override;

private:
    QPointer<platform::grid::qt::DataGrid> m_grid;
};

class WidgetWindowReader : public SurveyWindowReader {
public:
    // A grid by the name the check data ask for ("Grid1").
    void addGrid(const QString& name, platform::grid::qt::DataGrid* grid);
    // A text box, by name and item of its control array (-1: a single box).
    void addTextBox(const QString& name, int index, QLineEdit* box);
    // The grid that last had the focus, where one record is shown in
    // several grids.
    void setActiveGrid(const QString& name) { m_activeGrid = name; }

    const SurveyGridReader* grid(const QString& name) const override;
    std::optional<QString> textBox(const QString& name, int index = -1) const override;
    QString activeGrid() const override { return m_activeGrid; }

private:
    std::map<QString, std::unique_ptr<DataGridReader>> m_grids;  // by upper-case name
    QHash<std::pair<QString, int>, QPointer<QLineEdit>> m_boxes;
    QString m_activeGrid;
};

}  // namespace plausi::data::ui
