/*
 * Gives tests a grid over a recordset and a window without widgets, which reports itself to
 * OpenForms when it is built, unloaded and destroyed.
 */
#include "support/FakeForms.h"

#include "platform/db/Recordset.h"

namespace testing_support {

std::optional<QString> FakeTeachingGrid::cellText(int r, const QString& column) const
{
    // Rows count from 1 and record positions from 0, so r = 1 asks for position 0; the call moves
    // the recordset's cursor.
    if (!rows || !rows->hasField(column) || !rows->setAbsolutePosition(r - 1).ok())
        return std::nullopt;
    const QVariant value = rows->value(column);
    return value.isNull() ? QString() : value.toString();
}

int FakeTeachingGrid::recordCount() const
{
    return rows ? rows->recordCount() : 0;
}

void FakeTeachingGrid::setRows(std::unique_ptr<platform::db::Recordset> newRows)
{
    rows = std::move(newRows);
    ++rowsSet;
}

FakeWindow::FakeWindow(core::OpenForms& forms, const QString& name, core::WindowPlacement placement)
    : forms(forms), name(name), place(placement)
{
    forms.opened(this);
}

FakeWindow::~FakeWindow()
{
    forms.closed(this);
}

void FakeWindow::unload()
{
    loaded = false;
    // The destructor calls closed() again for a window unloaded before.
    forms.closed(this);
}

}  // namespace testing_support
