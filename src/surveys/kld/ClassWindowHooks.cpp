/*
 * Looks a form up by name; a form without these hooks also yields null.
 */
#include "surveys/kld/ClassWindowHooks.h"

#include "core/App.h"
#include "core/forms/OpenForms.h"

namespace surveys::kld {

ClassWindowHooks* OpenClassWindow(core::App& app, const QString& formName)
{
    return dynamic_cast<ClassWindowHooks*>(app.forms.find(formName));
}

}  // namespace surveys::kld
