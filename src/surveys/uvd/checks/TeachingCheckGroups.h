#pragma once

#include "surveys/uvd/checks/TeachingCheckRun.h"

#include "core/App.h"

#include <QLatin1String>
#include <QList>

#include <initializer_list>
#include <utility>

// The groups of teaching checks, one file each: a table of the group's
// line checks and whole-survey checks, each row the check's name (its
// code) and its function.
namespace surveys::uvd::checks {

// Records the code on the line under check; false, so a check can end with
// "return Fails(run, code)". The code's text is made once per run, not for
// each of its findings.
inline bool Fails(TeachingRun& run, const char* code)
{
    QString& text = run.extra().codeTexts[code];
    if (text.isNull())
        text = QString::fromLatin1(code);
    run.record(text);
    return false;
}

// Whether the text is the Latin-1 value, exactly (case and blanks count):
// compared unit by unit in place, since the checks ask this of every line
// many times over and the values are a few characters long.
inline bool EqualsLatin1(const QString& text, const char* value)
{
    const qsizetype n = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i)
        if (value[i] == '\0' || units[i] != static_cast<unsigned char>(value[i]))
            return false;
    return value[n] == '\0';
}

// Whether the text is one of the values, exactly.
inline bool IsAny(const QString& text, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (EqualsLatin1(text, v))
            return true;
    return false;
}

// Whether the line's kind (U71ZM) is the one letter, exactly: asked of
// every line by most checks, so kept small enough to be inlined.
inline bool LineKindIs(const plausi::data::LessonCheckRow& l, char16_t kind)
{
    return l.U71ZM.size() == 1 && l.U71ZM.constData()->unicode() == kind;
}

// Whether the line is the main line of its unit.
inline bool IsMain(const plausi::data::LessonCheckRow& l)
{
    return LineKindIs(l, u'H');
}

// The other kinds of line: a pupils' line ("F"), a team line ("T").
inline bool IsPupilLine(const plausi::data::LessonCheckRow& l)
{
    return LineKindIs(l, u'F');
}

inline bool IsTeamLine(const plausi::data::LessonCheckRow& l)
{
    return LineKindIs(l, u'T');
}

inline bool MainOrPupilLine(const plausi::data::LessonCheckRow& l)
{
    return IsMain(l) || IsPupilLine(l);
}

inline bool UpperSchoolGrade(const QString& grade)
{
    return IsAny(grade, {"EF", "Q1", "Q2"});
}

inline bool FormIs(const TeachingRun& run, std::initializer_list<const char*> forms)
{
    return IsAny(run.app.school.SchoolForm, forms);
}

inline bool GeneralOrSpecialNeeds(const TeachingRun& run)
{
    return run.app.school.IsGeneralSchool || run.app.school.IsSpecialNeedsSchool;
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
// UKA, UKB, UKB1, UKH1 to UKH4, UKI1 to UKI3, UKJ4, UKJ5, UKK2, UKK7: the
// class data hold a class that fits the line.
const TeachingCheckGroup& ClassDataChecks();
// UJ001 to UJ004, UK, UKE, UKC, UKK5, UKK6, UKK8, UKK9: the female pupils
// and the subjects "S3" and "S4".
const TeachingCheckGroup& FemalePupilChecks();
// UKT0 to UKT15, UKT98 and the Waldorf UKT1W to UKT8W: a whole-grade line
// has no more pupils than the classes it stands for.
const TeachingCheckGroup& PupilCountChecks();
// UKR1 to UKR12, UKR98, UKS and the Waldorf UKR1W to UKR4W: a whole-grade
// line has a class of its grade and branch.
const TeachingCheckGroup& WholeGradeClassChecks();
// UKN1 to UKN3, UKO1 to UKO4, UKQ, UM, UN, UO, UP: the courses, group kinds
// and weekly units of an adult-education college's lines.
const TeachingCheckGroup& AdultEducationChecks();
// ULA, ULD, ULE: the teacher of a line is the school's and holds the entry
// of the religion subject he teaches.
const TeachingCheckGroup& TeacherChecks();
// UKU3, UKR, UKY3, UKY4, UU1, UU2, UV2, UV321, UV34 and the whole-survey
// UKVD1 to UKVD3, UKVM1 to UKVM3: courses, groups and the upper school.
const TeachingCheckGroup& UpperSchoolChecks();
// UKZ2, UKZ4, UUKK1 and the whole-survey UKZ1, UKZ3, UUKK2, UUEN1, UUKN1:
// the lines against the school's answers on bilingual teaching and on
// denominational-cooperative religious education.
const TeachingCheckGroup& BilingualCooperationChecks();
// USE1, USE2, USE4, USEAL, USTAL, US, USF1, USF3: group kinds and branches
// against the school's further branches, master record and classes.
const TeachingCheckGroup& BranchChecks();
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

// Every group, in the order TeachingChecks() joins them. The run finds a
// check by its name, so a name may stand in one row only.
QList<const TeachingCheckGroup*> TeachingCheckGroupList();

// The explanation files, beside KVQPC.MDB.
inline constexpr const char16_t* kIdenticalUnitsFileName = u"TI001W.dat";
inline constexpr const char16_t* kGermanParticipantsFileName = u"KID_Erl.dat";
inline constexpr const char16_t* kMathsParticipantsFileName = u"KIM_Erl.dat";
inline constexpr const char16_t* kUpperSchoolFemaleFileName = u"UKF_Erl.dat";

}  // namespace surveys::uvd::checks
