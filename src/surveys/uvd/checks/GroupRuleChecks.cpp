// Combinations of a line's fields against the office's rule tables and the
// fixed rules of single school forms: the group kind against grade,
// parallel class and course of education (UC), its weekly hours (UD), its
// subjects (UEN); the courses of the upper school (UAD1, UAD2, UAE); one
// subject rule (UAEAL); the grades a school teaches (UAH, UAH1) and the
// class kind behind group kind "55" (UAPK).
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include "platform/db/Database.h"
#include "core/SpecialSchools.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

const QString kUcTable = QStringLiteral("UC_Fehler");
const QString kUdTable = QStringLiteral("UD_Fehler");

// The columns each check compares, the one it looks rows up by first.
const RuleFields kUcFields{u"UC_Fehler",
                           {u"ArtderGruppe", u"JG_Von", u"JG_Bis", u"Parall_Von", u"Parall_Bis", u"BG", u"zähler"}};
const RuleFields kUdFields{u"UD_Fehler", {u"ID_Zähler", u"ErtWoStd_Von", u"ErtWoStd_Bis"}};
const RuleFields kUenGroupFields{u"UE_Fehler1_Neu", {u"Gruppe", u"BG", u"KZ_Fach"}};
const RuleFields kUenSubjectFields{u"UE_Fehler2_Neu", {u"Fach", u"ID_Fach"}};

// The subjects of a course whose number is its last digit "0".
bool IsZeroDigitSubject(const QString& subject)
{
    return IsAny(subject, {"C0", "F0", "G0", "H0", "I0", "K0", "L0", "N0", "O0", "R0", "S0", "T0", "Z0"});
}

bool AtUpperSchoolForms(const TeachingRun& run)
{
    return IsAny(run.app.school.SchoolForm, {"GE", "GM", "GY", "PS"});
}

// --- UC ---------------------------------------------------------------------

// UC: the group kind of a main or pupil line goes with its grade, its
// parallel class and (where the school's table compares it) its course of
// education. A pupil line without group kind takes its main line's.
bool UC(TeachingRun& run, const LessonCheckRow& l)
{
    const bool main = IsMain(l);
    if (!main && !IsPupilLine(l))
        return true;
    QString group = EqualsLatin1(l.U71AG, "  ") ? QString() : l.U71AG;
    if (!main && group.isEmpty())
        group = FindUnitMainLine(run, l.U71UENR).U71AG;
    if (group.isEmpty())
        return true;

    const core::SchoolContext& s = run.app.school;
    const bool general = !s.IsSpecialNeedsSchool && !s.IsAdultEducationCollege && !s.IsWaldorfSchool;
    QString parallel;
    bool comparesTrack = false;
    if (main) {
        parallel = s.IsWaldorfSchool ? l.U71TK : l.U71P;
        comparesTrack = general;
    } else {
        if (!IsTrimmedEmpty(l.U71P))
            parallel = l.U71P.left(1);
        comparesTrack = general || s.IsWaldorfSchool;
    }

    const plausi::RuleRows& rules = RuleTable(run, kUcTable);
    const RuleFieldPlaces f = FieldsOf(run, kUcFields);
    const int fFrom = f[1], fTo = f[2], fPFrom = f[3], fPTo = f[4], fTrack = f[5];
    for (const int i : rules.rowsWith(f[0], group)) {
        if (InTextRange(l.U71JG, rules.text(i, fFrom), rules.text(i, fTo))
            && InTextRange(parallel, rules.text(i, fPFrom), rules.text(i, fPTo))
            && (!comparesTrack || rules.text(i, fTrack) == l.U71BG))
            return true;
    }
    return Fails(run, "UC");
}

// --- UD ---------------------------------------------------------------------

// UD: a course of the group kinds 61 to 64, 71, 72 and 76 to 78 without
// parallel class has the weekly hours its rule rows allow.
bool UD(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(run.app.school.SchoolForm, {"GE", "GY", "H ", "R ", "PS", "S ", "SG", "SR", "SK"}) || !IsMain(l))
        return true;
    const QString& kind = l.U71AG;
    if (!InTextRange(kind, QStringLiteral("61"), QStringLiteral("64"))
        && !InTextRange(kind, QStringLiteral("71"), QStringLiteral("72"))
        && !InTextRange(kind, QStringLiteral("76"), QStringLiteral("78")))
        return true;
    if (!l.U71P.isEmpty())
        return true;

    const plausi::RuleRows& groups = RuleTable(run, kUcTable);
    const RuleFieldPlaces g = FieldsOf(run, kUcFields);
    const int fFrom = g[1], fTo = g[2], fTrack = g[5], fCounter = g[6];
    const plausi::RuleRows& hours = RuleTable(run, kUdTable);
    const RuleFieldPlaces h = FieldsOf(run, kUdFields);
    const int fHFrom = h[1], fHTo = h[2];
    const int minutesPerUnit = run.app.school.MinutesPerUnit;

    bool matched = false;
    for (const int i : groups.rowsWith(g[0], kind)) {
        if (groups.text(i, fTrack) != l.U71BG || !InTextRange(l.U71JG, groups.text(i, fFrom), groups.text(i, fTo)))
            continue;
        matched = true;
        // ID_Zähler is read as a whole number, so its text is the number's.
        const int counter = groups.integer(i, fCounter);
        for (const int r : hours.rowsWith(h[0], QString::number(counter)))
            if (InHourRange(l.U71WST, hours.integer(r, fHFrom), hours.integer(r, fHTo), minutesPerUnit))
                return true;
    }
    return matched ? Fails(run, "UD") : true;
}

// --- UEN --------------------------------------------------------------------

// UEN: a group kind with subject rules admits only their subjects. A pupil
// line takes its main line's group kind and subject where its own are
// blank.
bool UEN(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    const bool main = IsMain(l);
    if (!main && !(IsPupilLine(l) && !s.IsSpecialNeedsSchool))
        return true;
    QString group = l.U71AG;
    QString subject = l.U71FACH;
    if (!main) {
        const UnitMainLine& m = FindUnitMainLine(run, l.U71UENR);
        if (IsTrimmedEmpty(group))
            group = m.U71AG;
        if (IsTrimmedEmpty(subject))
            subject = m.U71FACH;
    }

    const plausi::RuleRows& groups = RuleTable(run, QStringLiteral("UE_Fehler1_Neu"));
    const RuleFieldPlaces g = FieldsOf(run, kUenGroupFields);
    const int fTrack = g[1], fSubjects = g[2];
    const QVector<int> groupRows = groups.rowsWith(g[0], group);
    const bool comparesTrack = IsAny(s.SchoolForm, {"H ", "R ", "SK"});
    bool ruled = false;
    for (qsizetype k = 0; k < groupRows.size() && !ruled; ++k)
        ruled = !comparesTrack || groups.text(groupRows.at(k), fTrack) == l.U71BG;
    if (!ruled)
        return true;

    const plausi::RuleRows& subjects = RuleTable(run, QStringLiteral("UE_Fehler2_Neu"));
    const RuleFieldPlaces f = FieldsOf(run, kUenSubjectFields);
    for (const int j : subjects.rowsWith(f[0], subject)) {
        const int id = subjects.integer(j, f[1]);
        for (const int i : groupRows)
            if (groups.integer(i, fSubjects) == id)
                return true;
    }
    return Fails(run, "UEN");
}

// --- the upper-school courses -----------------------------------------------------

// The school's hour model, read once per run. A value that is no whole
// number is said once per run and check, and the check's lines pass: the
// hours cannot be judged without it.
std::optional<int> HourModel(TeachingRun& run, const char* code)
{
    TeachingRunData::HourModel& model = run.extra().hourModel;
    if (!model.read) {
        model.read = true;
        core::App& app = run.app;
        if (platform::db::Database* db = app.db.SurveyDb.get()) {
            auto v = db->scalar(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                {app.school.CurrentSchoolNumber});
            bool whole = false;
            const int number = v.ok() ? v.value().toString().trimmed().toInt(&whole) : 0;
            if (whole)
                model.value = number;
        }
    }
    if (!model.value) {
        const QString name = QLatin1String(code);
        if (!model.reported.contains(name)) {
            model.reported.append(name);
            plausi::detail::reportFailedCheck(run.app, name);
        }
    }
    return model.value;
}

// The weekly hours of an EF course of group kind 71: 1 to 4 lesson hours,
// or 45 to 195 minutes in the minute model.
bool EfCourseHoursOutOfRange(int weeklyHours, int hourModel)
{
    if (hourModel == 1)
        return weeklyHours < 45 || weeklyHours > 195;
    return weeklyHours < 1 || weeklyHours > 4;
}

bool IsEfCourse(const LessonCheckRow& l)
{
    return IsMain(l) && EqualsLatin1(l.U71JG, "EF") && EqualsLatin1(l.U71AG, "71");
}

// UAD1: an EF course of group kind 71 in a subject of its own has the
// hours of one.
bool UAD1(TeachingRun& run, const LessonCheckRow& l)
{
    const std::optional<int> model = HourModel(run, "UAD1");
    if (!model || !AtUpperSchoolForms(run) || !IsEfCourse(l))
        return true;
    return EfCourseHoursOutOfRange(l.U71WST, *model) && !IsZeroDigitSubject(l.U71FACH) ? Fails(run, "UAD1") : true;
}

// UAD2: likewise in a zero-digit subject.
bool UAD2(TeachingRun& run, const LessonCheckRow& l)
{
    const std::optional<int> model = HourModel(run, "UAD2");
    if (!model || !AtUpperSchoolForms(run) || !IsEfCourse(l))
        return true;
    return EfCourseHoursOutOfRange(l.U71WST, *model) && IsZeroDigitSubject(l.U71FACH) ? Fails(run, "UAD2") : true;
}

// UAE: a course of group kind 72 is in no zero-digit subject.
bool UAE(TeachingRun& run, const LessonCheckRow& l)
{
    if (!HourModel(run, "UAE") || !AtUpperSchoolForms(run) || !IsMain(l) || !EqualsLatin1(l.U71AG, "72"))
        return true;
    return IsZeroDigitSubject(l.U71FACH) ? Fails(run, "UAE") : true;
}

// UAEAL: "AL" in grades 8 to 10 is no course of group kind 10.
bool UAEAL(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(run.app.school.SchoolForm, {"PS", "SK", "GE", "GM"}) || !IsMain(l))
        return true;
    return EqualsLatin1(l.U71FACH, "AL") && IsAny(l.U71JG, {"08", "09", "10"}) && EqualsLatin1(l.U71AG, "10") ? Fails(run, "UAEAL") : true;
}

// --- the grades of a school -----------------------------------------------------


// UAH: the grade of a main or pupil line is one the school form teaches.
bool UAH(TeachingRun& run, const LessonCheckRow& l)
{
    const bool main = IsMain(l);
    if (!main && !IsPupilLine(l))
        return true;
    const core::SchoolContext& s = run.app.school;
    const QString& g = l.U71JG;
    bool allowed = true;
    if (EqualsLatin1(s.SchoolForm, "GE")) {
        allowed = core::IsSecondSchoolWithLbTeachingRules(s.CurrentSchoolNumber)
                      ? IsAny(g, {"03", "04", "05", "06", "07", "08", "09", "10", "EF", "Q1", "Q2", "JU", "98"})
                      : IsAny(g, {"05", "06", "07", "08", "09", "10", "EF", "Q1", "Q2", "JU", "98"});
    } else if (EqualsLatin1(s.SchoolForm, "GY")) {
        allowed = IsAny(g, {"98", "JU"})
                  || TableHolds(run, main ? kMainGrades : kPupilGrades, g);
    } else if (EqualsLatin1(s.SchoolForm, "G ")) {
        allowed = core::IsFirstSchoolWithLbTeachingRules(s.CurrentSchoolNumber)
                      ? IsAny(g, {"03", "04", "05", "98", "E1", "E2", "E3", "1E", "2E", "JU"})
                      : IsAny(g, {"03", "04", "98", "E1", "E2", "E3", "1E", "2E", "JU"});
    }
    return allowed ? true : Fails(run, "UAH");
}

// UAH1: at two schools a grade of their own is taught only in courses with
// pupil lines.
bool UAH1(TeachingRun& run, const LessonCheckRow& l)
{
    const QString& number = run.app.school.CurrentSchoolNumber;
    if (!IsMain(l) || !core::IsSchoolWithLbTeachingRules(number))
        return true;
    const bool ownGrade = core::IsFirstSchoolWithLbTeachingRules(number) ? EqualsLatin1(l.U71JG, "05") : IsAny(l.U71JG, {"03", "04"});
    if (!ownGrade || UnitHasStudentLine(run, l.U71UENR))
        return true;
    return Fails(run, "UAH1");
}

// UAPK: group kind 55 needs a class of kind "PK".
bool UAPK(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(run.app.school.SchoolForm, {"SK", "GE", "GY"}) || (!IsMain(l) && !IsPupilLine(l))
        || !EqualsLatin1(l.U71AG, "55"))
        return true;
    for (const plausi::data::LessonClassRow& c : run.extra().ClassRows)
        if (EqualsLatin1(c.K81KART, "PK"))
            return true;
    return Fails(run, "UAPK");
}

}  // namespace

const TeachingCheckGroup& GroupRuleChecks()
{
    static const TeachingCheckGroup group = {
        {{"UC", UC},
         {"UD", UD},
         {"UEN", UEN},
         {"UAD1", UAD1},
         {"UAD2", UAD2},
         {"UAE", UAE},
         {"UAEAL", UAEAL},
         {"UAH", UAH},
         {"UAH1", UAH1},
         {"UAPK", UAPK}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks
