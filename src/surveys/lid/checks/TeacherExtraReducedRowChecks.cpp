// The hours of a teacher's extra-hours rows (Satz66) and reduced-hours rows
// (Satz67): the range of every stored row's hours, rows without hours for
// the kind of employment "TS", and the upper limit of reason 360.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

namespace surveys::lid::checks {

namespace {

// Every stored row of the table, inactive ones too: hours missing, below
// 0.01 lesson hours (0.45 minutes) or above 41 lesson hours (1845 minutes).
// The teacher code is a bound value, so a code with an apostrophe is
// checked like any other.
void HoursOutOfRange(TeacherCheck& c, StoredTable table, const QString& teacherCode)
{
    const bool hourModel = c.app().school.UnitsPerLessonHour == 1;
    const double low = hourModel ? 0.01 : 0.45;
    const double high = hourModel ? 41 : 1845;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, table, teacherCode)) {
        const QVariant& hours = row.at(0);
        if (hours.isNull() || hours.toDouble() < low || hours.toDouble() > high) {
            c.fail();
            return;
        }
    }
}

bool TSWithoutOtherSchoolOrA(const QString& L61BA, const QString& L61AND)
{
    return L61BA == u"TS" && (L61AND == u"A" || IsBlank(L61AND));
}

}  // namespace

void AD621(TeacherCheck& c, const QString& L61LEHK)
{
    HoursOutOfRange(c, StoredTable::Satz66, L61LEHK);
}

void AD721(TeacherCheck& c, const QString& L61LEHK)
{
    HoursOutOfRange(c, StoredTable::Satz67, L61LEHK);
}

// Kind "TS": extra hours of reason 100 without hours.
void AD622(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND)
{
    if (!TSWithoutOtherSchoolOrA(L61BA, L61AND))
        return;
    for (const plausi::data::Satz66CheckRow& r : c.children().satz66)
        if (r.L66VG == u"100" && r.L66VSTD == 0) {
            c.fail();
            return;
        }
}

// Kind "TS": reduced hours of reason 290 without hours.
void AD722(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND)
{
    if (!TSWithoutOtherSchoolOrA(L61BA, L61AND))
        return;
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == u"290" && r.L67WSTD == 0) {
            c.fail();
            return;
        }
}

// Reason 360 gives at most 6 lesson hours; only the teacher's first row of
// that reason, in the loader's order, is examined.
void BU31(TeacherCheck& c, const QString&)
{
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == u"360") {
            if (r.L67WSTD > 6.0 * c.app().school.UnitsPerLessonHour)
                c.fail();
            return;
        }
}

QList<TeacherCheckFunction> TeacherExtraReducedRowChecks()
{
    return {
        {"AD621", AD621}, {"AD721", AD721},
        {"AD622", AD622}, {"AD722", AD722},
        {"BU31", BU31},
    };
}

}  // namespace surveys::lid::checks
