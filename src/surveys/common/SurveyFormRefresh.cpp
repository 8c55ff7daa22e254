/*
 * Reloads the named grids and then the boxes, and selects row 1 of the first grid last, once its
 * new rows are read.
 */
#include "surveys/common/SurveyFormRefresh.h"

#include "core/App.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::common {

bool RefreshOpenSurveyForm(core::App& app, const QString& formName, const QStringList& grids)
{
    surveys::common::SurveyForm* form = surveys::common::FindSurveyForm(app.forms, formName);
    if (!form)
        return false;
    for (const QString& grid : grids)
        form->refreshGrid(grid);
    form->refreshWindow();
    // Calling first() on an empty list is undefined, hence the test.
    if (!grids.isEmpty())
        form->setGridRow(grids.first(), 1);
    return true;
}

}  // namespace surveys::common
