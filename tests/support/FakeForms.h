#pragma once

#include "core/forms/OpenForms.h"

#include <QStringList>

#include <memory>

namespace testing_support {

// The grid of a teaching window, over the rows it was given.
class FakeTeachingGrid : public core::TeachingGrid {
public:
    int currentRow() const override { return row; }
    void setCurrentRow(int r) override { row = r; }
    std::optional<QString> cellText(int r, const QString& column) const override;
    int recordCount() const override;
    void setRows(std::unique_ptr<platform::db::Recordset> newRows) override;
    void cancelEdit() override { ++editsCancelled; }

    std::unique_ptr<platform::db::Recordset> rows;
    int row = 1;  // counted from 1
    int rowsSet = 0;
    int editsCancelled = 0;
};

// A loaded window: registers with the program's open windows while it lives.
class FakeWindow : public core::FormWindow {
public:
    FakeWindow(core::OpenForms& forms, const QString& name, core::WindowPlacement placement = {});
    ~FakeWindow() override;

    QString formName() const override { return name; }
    core::WindowPlacement placement() const override { return place; }
    void unload() override;
    core::TeachingGrid* teachingGrid() override { return grid.get(); }

    core::OpenForms& forms;
    QString name;
    core::WindowPlacement place;
    bool loaded = true;
    std::unique_ptr<FakeTeachingGrid> grid;  // set for a teaching window
};

}  // namespace testing_support
