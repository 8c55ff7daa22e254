// The teacher's legal relationship and kind of employment together (BW
// against the office's pairs, BW13 for "WV", DIA for "X"), the teaching due
// against the teaching given (CA), and a teacher of legal relationship "W"
// at a larger school (BVI, whole form).
#include "core/App.h"
#include "plausi/PlausiState.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

#include <cmath>

namespace surveys::lid::checks {

// The pair of L61RV and L61BA must be a row of RV_BA; an empty table allows
// no pair.
void BW(TeacherCheck& c, const QString& L61BA, const QString& L61RV)
{
    const plausi::RuleRows& rows = plausi::State(c.app()).rules.rows(QStringLiteral("RV_BA"));
    const int rv = rows.fieldIndex(QStringLiteral("RV"));
    const int ba = rows.fieldIndex(QStringLiteral("BA"));
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, rv) == L61RV && rows.text(i, ba) == L61BA)
            return;
    c.fail();
}

void BW13(TeacherCheck& c, const QString& L61BA, const QString& L61AND, double L61PS)
{
    if (L61BA == u"WV" && IsBlank(L61AND) && L61PS != 0 && L61PS != 9.0 * c.app().school.UnitsPerLessonHour)
        c.fail();
}

void CA(TeacherCheck& c, const QString&, double L61EUNT, double L61EUVD)
{
    const bool differ = c.app().school.UnitsPerLessonHour == 1 ? Currency(L61EUVD) != Currency(L61EUNT)
                                                               : Currency(std::abs(L61EUNT - L61EUVD)) > Currency(0.99);
    if (differ)
        c.fail();
}

void DIA(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61EUVD)
{
    if (L61BA == u"X" && L61EUVD == u"0")
        c.fail();
}

// Whole form: more than 14 teachers and none of legal relationship "W". A
// count that fails decides nothing.
void BVI(TeacherCheck& c)
{
    if (SchoolRowCount(c, QStringLiteral("Satz61")) <= 14)
        return;
    for (const TeacherRecord& r : c.run.records())
        if (r.teacher.L61RV == u"W")
            return;
    c.fail();
}

QList<TeacherCheckFunction> TeacherStatusChecks()
{
    return {
        {"BW", BW},   {"BW13", BW13}, {"CA", CA},
        {"DIA", DIA}, {"BVI", BVI},
    };
}

}  // namespace surveys::lid::checks
