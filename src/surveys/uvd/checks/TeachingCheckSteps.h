#pragma once

#include <QList>

namespace core {
struct SchoolContext;
}

// The fixed order of the teaching checks: one table of steps per school
// kind, each step naming its function in the groups' tables.
namespace surveys::uvd::checks {

// When a step runs, besides the school kind of its table.
enum class StepWhen {
    Always,
    // Vocational colleges
    Guard,              // GG, GA1, GA2, GB1: the first that fails ends the line
    LoadTeamTeaching,   // mode 0: the unit's other team teachers, before GE2
    MinuteOptionOff,    // HA4
    // Other schools
    NotAdultEducation,
    SecondaryForms,      // SchoolForm "H ", "R ", "GE", "GM", "GY" or "SK"
    NotWaldorfNorAdultEducation,
    Ua07Schools,
    PupilLine,                             // U71ZM "F"
    PupilLineNotWaldorfNorAdultEducation,  // UC0122
    TeamLine,                              // U71ZM "T"
    SpecialNeeds,
    Ua013Passed,
    AdultEducation,
    NotWaldorf,
    WaldorfAndUkaPassed,
};

struct TeachingStep {
    const char* code;      // the code it records
    const char* function;  // the check's function name
    StepWhen when;
};

// The line checks of vocational colleges, and of every other school.
const QList<TeachingStep>& VocationalLineSteps();
const QList<TeachingStep>& OtherLineSteps();

// The whole-survey checks of the school's kind, in order.
QList<TeachingStep> WholeSurveySteps(const core::SchoolContext& school);

}  // namespace surveys::uvd::checks
