/*
 * Keeps the load-order list that ActiveSurveyFormName searches from its end; the pointers are not
 * owned, so a window must pass through closed before it is destroyed.
 */
#include "core/forms/OpenForms.h"

namespace core {

void OpenForms::opened(FormWindow* window)
{
    if (!window)
        return;
    m_windows.removeAll(window);
    m_windows.append(window);
}

void OpenForms::closed(FormWindow* window)
{
    m_windows.removeAll(window);
    if (ActiveSurveyForm == window)
        ActiveSurveyForm = nullptr;
}

FormWindow* OpenForms::find(const QString& name) const
{
    // Without this, an empty request would match a window whose formName is empty.
    if (name.isEmpty())
        return nullptr;
    for (FormWindow* window : m_windows) {
        if (window->formName().compare(name, Qt::CaseInsensitive) == 0)
            return window;
    }
    return nullptr;
}

}  // namespace core
