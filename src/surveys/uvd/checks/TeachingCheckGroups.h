#pragma once

#include "surveys/uvd/checks/TeachingCheckRun.h"

#include <QLatin1String>
#include <QList>

#include <initializer_list>
#include <utility>

// The groups of teaching checks, one file each: a table of the group's
// line checks and whole-survey checks, each row the check's name after
// "Check" and its function.
namespace surveys::uvd::checks {

// Records the code on the line under check; false, so a check can end with
// "return Fails(run, code)".
inline bool Fails(TeachingRun& run, const char* code)
{
    run.record(QLatin1String(code));
    return false;
}

// Whether the text is one of the values, exactly.
inline bool IsAny(const QString& text, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (text == QLatin1String(v))
            return true;
    return false;
}

// Whether the line is the main line of its unit.
inline bool IsMain(const plausi::data::LessonCheckRow& l)
{
    return l.U71ZM == u"H";
}

struct TeachingCheckGroup {
    QList<std::pair<const char*, TeachingCheck>> rows;
    QList<std::pair<const char*, TeachingSurveyCheck>> wholeSurvey;
};

// GG, GA1, GA2, GB1 (the guards), GB2, GB3, GE1, GE2, GJ, GL4, GL5, GL6:
// how a unit of a vocational college is built from its lines.
const TeachingCheckGroup& VocationalStructureChecks();
// TI001 (Waldorf schools), KID, KIM and UKF, which also write the files that
// explain their findings.
const TeachingCheckGroup& ExplanationFileChecks();
// UI2, UKD1 to UKD4: every class and grade of the class data is taught.
const TeachingCheckGroup& ClassCoverageChecks();
// TA001 to TA006, TC, TD, TF: how the main line of a unit is filled at the
// schools that are not vocational colleges.
const TeachingCheckGroup& MainLineChecks();
// TB001, TB003, TB004, TH, TI001, TI002, TJ001 to TJ003: the follow lines of
// a unit against its main line and against each other.
const TeachingCheckGroup& FollowLineChecks();
// HA3, HA4, HA6, HA7, HC, HD, BU, BUG2 and the whole-survey BUG1, BUH: the
// values of a vocational college's lines and its bilingual teaching.
const TeachingCheckGroup& VocationalValueChecks();
// HA8, KA1, KB, KC, KD, KE, KF, KG, KH1, KH2 and the whole-survey KA2: a
// vocational college's lines against its class data.
const TeachingCheckGroup& VocationalClassChecks();
// UA011 to UB001, UC011 to UC05, UD021, UD03: the code fields of a line
// against their allowed values, ranges and form.
const TeachingCheckGroup& CodeValueChecks();
// UC, UD, UEN, UAD1, UAD2, UAE, UAEAL, UAH, UAH1, UAPK: group kind, grade,
// course of education, hours and subject against the office's rules.
const TeachingCheckGroup& GroupRuleChecks();
// UE1 to UE9 and the whole-survey UKF2: the limits of a unit's pupils,
// hours and team teachers.
const TeachingCheckGroup& UnitSizeChecks();
// UFN, UGN, UHN, UG, UH, UF1, ULF, UKL: the subject against the grades,
// classes, branches and group kinds it may be taught in, and its hours.
const TeachingCheckGroup& SubjectRuleChecks();

// The explanation files, beside KVQPC.MDB.
inline constexpr const char16_t* kIdenticalUnitsFileName = u"TI001W.dat";
inline constexpr const char16_t* kGermanParticipantsFileName = u"KID_Erl.dat";
inline constexpr const char16_t* kMathsParticipantsFileName = u"KIM_Erl.dat";
inline constexpr const char16_t* kUpperSchoolFemaleFileName = u"UKF_Erl.dat";

}  // namespace surveys::uvd::checks
