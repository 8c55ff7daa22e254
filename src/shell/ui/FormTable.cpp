#include "shell/ui/FormHost.h"

#include "shell/ui/frmAbbruch.h"

namespace shell::ui {

namespace {

const FormRow kForms[] = {
    {u"frmAbbruch", FormPlacement::FramelessMdiChild,
     [](core::App& app, QWidget*) -> QWidget* { return new frmAbbruch(app); }},
};

}  // namespace

std::span<const FormRow> ShellForms()
{
    return kForms;
}

}  // namespace shell::ui
