#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace core {
struct SchoolContext;
}

// The fixed order of the teacher checks: which check comes when, which
// teacher values it is given, and under which condition of the school it is
// called at all. The order decides the order of the findings.
namespace surveys::lid::checks {

// A value passed to a check after its context.
enum class TeacherArg {
    L61LEHK,
    L61LNAM,
    L61TT,
    L61MM,
    L61JJ,
    L61MW,
    L61SERN,
    L61NAT,
    L61RV,
    L61BA,
    L61AND,
    L61PS,
    L61EUNT,
    L61EUVD,
    L61VNAM,
    L61PSNumber,    // L61PS as a number; the call is skipped when it is none
    L61EUNTNumber,  // likewise
    L61EUVDNumber,  // likewise
    TeacherAgeText,
};

// The school condition of a per-teacher check; every other condition on
// school forms lies inside the checks.
enum class TeacherSchoolCondition { Always, WaldorfOnly, NotWaldorf, VocationalCollege };

struct TeacherSequenceEntry {
    QString code;
    QList<TeacherArg> args;
    TeacherSchoolCondition condition = TeacherSchoolCondition::Always;
};

struct WholeFormSequenceEntry {
    QString code;
    bool onlyWithTeachers = false;  // called only when the school has a Satz61 row
};

// The whole per-teacher table, 290 entries.
const QList<TeacherSequenceEntry>& TeacherSequenceTable();

// The entries called at the school.
QList<TeacherSequenceEntry> PerTeacherSequence(const core::SchoolContext& school);
QList<WholeFormSequenceEntry> WholeFormSequence(const core::SchoolContext& school);

// A value's name ("L61PS", "L61PS as number", "TeacherAgeText").
QString TeacherArgName(TeacherArg arg);
bool IsNumberArg(TeacherArg arg);

}  // namespace surveys::lid::checks
