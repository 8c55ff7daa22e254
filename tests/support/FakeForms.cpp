#include "support/FakeForms.h"

#include "platform/db/Recordset.h"

namespace testing_support {

QString FakeTeachingGrid::cellText(const QString& column, int r) const
{
    if (!rows || !rows->setAbsolutePosition(r).ok())
        return {};
    const QVariant value = rows->value(column);
    return value.isNull() ? QString() : value.toString();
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
    forms.closed(this);
}

}  // namespace testing_support
