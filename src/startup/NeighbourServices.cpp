/*
 * Runs fixed update statements that recode values in the survey database's tables Satz61, Satz64
 * and Satz65; without an open survey database it does nothing.
 */
#include "startup/NeighbourServices.h"

#include "core/App.h"
#include "platform/db/Database.h"

namespace startup {

void RecodeTeacherCodes(core::App& app)
{
    if (!app.db.SurveyDb)
        return;
    const char16_t* statements[] = {
        u"Update Satz64 Set L64LB = 'IL' Where Trim(L64LB) = 'IS'",
        u"Update Satz65 Set L65EG = '590' Where Trim(L65EG) = '980'",
        u"Update Satz65 Set L65EG = '930' Where Trim(L65EG) = '920'",
        u"Update Satz61 Set L61JJ = L61JJJJ Where len(Trim(L61JJ)) = 2",
    };
    // The first statement that fails ends the run without a message; updates made before it stay.
    for (const char16_t* statement : statements)
        if (!app.db.SurveyDb->execute(QString::fromUtf16(statement)).ok())
            return;
}

void RecodeClassCodes(core::App&) {}

void RecodeCourseOfEducation(core::App&, const QString&) {}

}  // namespace startup
