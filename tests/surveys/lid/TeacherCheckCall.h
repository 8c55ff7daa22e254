#pragma once

// One teacher check called as the run calls it, outside a whole run: the
// table holds only that check, and its findings are read back.
#include "TeacherFixture.h"
#include "plausi/CheckRun.h"
#include "surveys/lid/checks/TeacherCheckRun.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace lid_testing {

// The findings one check records for the teacher; a check that ends on its
// error trap records nothing here.
inline QList<plausi::Finding> Findings(core::App& app, const QString& code,
                                       const surveys::lid::checks::TeacherRecord& record)
{
    using namespace surveys::lid::checks;
    TeacherCheckTable only;
    only.insert(code, TeacherCheckFunctions().value(code));
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(app, only, calls);
    TeacherRun run(app, def, plausi::CheckRunMode::AllRecords);
    for (const auto& b : def.boundRecordChecks) {
        try {
            (void)b.check(run, record, b.data);
        } catch (const std::exception&) {
        }
    }
    return run.findings();
}

// "code|info" of every finding.
inline QStringList Recorded(core::App& app, const QString& code, const surveys::lid::checks::TeacherRecord& record)
{
    QStringList found;
    for (const plausi::Finding& f : Findings(app, code, record))
        found.append(f.Symbol.trimmed() + u'|' + f.Info);
    return found;
}

// The demo general school with the given form, counting in lesson hours
// (1 unit) or minutes.
inline void SetSchool(core::App& app, const char* form, int units)
{
    SetSchoolKind(app, QStringLiteral("100001"), QString::fromLatin1(form));
    app.school.UnitsPerLessonHour = units;
    app.school.MinutesPerUnit = units == 1 ? 45 : 1;
}

}  // namespace lid_testing
