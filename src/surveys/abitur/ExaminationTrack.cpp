/*
 * Writes one track into all Satz93 rows of the current school, then rereads the grid of a loaded
 * examination window. Without a window, a grid reader or rows, the work ends after the write.
 */
#include "surveys/abitur/ExaminationTrack.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "plausi/data/SurveyWindowReader.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::abitur {

platform::Status GY8GY9setzen(core::App& app, const QString& track)
{
    namespace errors = platform::db::errors;
    if (!app.db.SurveyDb)
        return errors::make(errors::ObjectInvalid);
    const auto done = app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz93 SET X93SGL = ? WHERE zSNR = ?"),
                                               {track, app.school.CurrentSchoolNumber});
    if (!done.ok())
        return done.error();

    common::SurveyForm* window = common::FindSurveyForm(app.forms, QString::fromUtf16(kExaminationWindow));
    const QString grid = QStringLiteral("Grid1");
    const plausi::data::SurveyGridReader* rows = window ? window->windowReader().grid(grid) : nullptr;
    if (rows && rows->recordCount() > 0) {
        // The position is taken before the refresh, because rereading may lose it; a position of 0
        // or less is not restored.
        const int current = rows->currentRow();
        window->refreshGrid(grid);
        if (current > 0)
            window->setGridRow(grid, current);
    }
    return {};
}

}  // namespace surveys::abitur
