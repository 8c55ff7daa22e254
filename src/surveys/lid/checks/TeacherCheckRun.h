#pragma once

#include "plausi/CheckRun.h"
#include "surveys/lid/checks/TeacherCheck.h"
#include "surveys/lid/checks/TeacherCheckSequence.h"

#include <QHash>
#include <QList>
#include <QString>

namespace core {
class App;
struct SchoolContext;
}

// The check run of the teacher data (LID123, Beleg 6): in mode 0 the
// teacher under the cursor of frmLID123, in mode 1 every teacher of the
// school, then the whole form. The checks are called in the fixed order of
// the check sequence; each family of checks hands its functions to the run
// in a table of its own.
namespace surveys::lid::checks {

// The check functions by code. A code of the sequence without a function is
// not called.
using TeacherCheckTable = QHash<QString, TeacherCheckFunction>;

// The functions of every family of teacher checks.
const TeacherCheckTable& TeacherCheckFunctions();

// Whether a function takes the values an entry of the sequence passes it:
// as many, each text or number as the entry gives it; a whole-form entry
// passes none. The run leaves out a call whose function does not.
bool TakesTheValuesOf(const TeacherCheckFunction& f, const QList<TeacherArg>& args);

// The values the run derives from a teacher before its checks, in the
// loaded record: L61MM, then L61TT, padded with "0" to two characters when
// they are one character long, then TeacherAgeNumber and TeacherAgeText.
void PrepareTeacherRecord(const core::SchoolContext& school, const TeacherRunData& data, TeacherRecord& record);

// The age values of a birth date at a reference date (see TeacherRecord).
qint64 TeacherAgeNumberOf(bool waldorf, qint64 referenceDate, const QString& day, const QString& month,
                          const QString& year);
QString TeacherAgeTextOf(qint64 ageNumber);

// The run's description with the given functions; the definition refers to
// calls, which must outlive it.
struct TeacherRunCalls;
plausi::CheckRunDefinition<TeacherRecord, TeacherRunData> TeacherCheckRunDefinition(core::App& app,
                                                                                      const TeacherCheckTable& functions,
                                                                                      TeacherRunCalls& calls);

// Runs the checks with the families' functions (or the given ones). The
// open teacher window, when there is one and no view is given, is the
// run's view; mode 0 does nothing without it.
bool RunTeacherChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);
bool RunTeacherChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view,
                      const TeacherCheckTable& functions);

// Makes the run known to the total check and to the check commands.
void RegisterTeacherCheckRun();

// Deactivates the school's rows of Satz66 or Satz67 whose teacher code
// names no teacher of the school; rows of existing teachers stay as they
// are, and no row is set active again.
platform::Status DeactivateOrphanTeacherRows(core::App& app, const QString& table);

// What the run calls, resolved once per run.
struct TeacherRunCalls {
    struct PerTeacher {
        QString code;
        QByteArray codeBytes;
        QList<TeacherArg> args;
        TeacherCheckCall call = nullptr;
    };
    struct WholeForm {
        QString code;
        QByteArray codeBytes;
        bool onlyWithTeachers = false;
        TeacherCheckCall call = nullptr;
    };
    QList<PerTeacher> perTeacher;
    QList<WholeForm> wholeForm;
};

}  // namespace surveys::lid::checks
