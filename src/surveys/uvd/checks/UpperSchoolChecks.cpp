// The upper school's German and mathematics reach every pupil of a grade;
// a school whose pupils are all female has no male participants; a lesson
// with pupils of other schools has a pupil line of its own pupils; and the
// rules on group kinds, subjects and sizes: the group kind of a branch
// follow line, at most 45 pupils, language subjects that start in a later
// grade, forbidden pairs of group kind and subject, a subject reserved to
// one adult-education college.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

// The main subject of a line: its own on a main line, else its unit's main
// line's ("" without one).
QString MainSubject(TeachingRun& run, const LessonCheckRow& l)
{
    return IsMain(l) ? l.U71FACH : FindUnitMainLine(run, l.U71UENR).U71FACH;
}

// --- whole survey: German and mathematics in the upper school ----------------------

// The pupils of the grade's German (or mathematics) lessons, without
// pupils of other schools, against the pupils of the grade's classes.
bool CoversGrade(TeachingRun& run, const char* code, const char* grade, const char* subject)
{
    if (!FormIs(run, {"GE", "GM", "GY", "SG", "PS"}))
        return true;
    const QString g = QLatin1String(grade);
    const QString s = QLatin1String(subject);
    int lessons = 0;
    for (const LessonCheckRow& l : run.records()) {
        if (l.U71JG != g || l.U71FREMD != 0)
            continue;
        if (IsMain(l) && TrimBlanks(l.U71FACH) == s)
            lessons += l.U71S;
        else if (EqualsLatin1(l.U71ZM, "F") && TrimBlanks(FindUnitMainLine(run, l.U71UENR).U71FACH) == s)
            lessons += l.U71S;
    }
    int pupils = 0;
    for (const LessonClassRow& c : run.extra().ClassRows)
        if (c.K81JG == g)
            pupils += c.K81S;
    return lessons < pupils ? Fails(run, code) : true;
}

bool UKVD1(TeachingRun& run) { return CoversGrade(run, "UKVD1", "EF", "D"); }
bool UKVD2(TeachingRun& run) { return CoversGrade(run, "UKVD2", "Q1", "D"); }
bool UKVD3(TeachingRun& run) { return CoversGrade(run, "UKVD3", "Q2", "D"); }
bool UKVM1(TeachingRun& run) { return CoversGrade(run, "UKVM1", "EF", "M"); }
bool UKVM2(TeachingRun& run) { return CoversGrade(run, "UKVM2", "Q1", "M"); }
bool UKVM3(TeachingRun& run) { return CoversGrade(run, "UKVM3", "Q2", "M"); }

// --- lines ------------------------------------------------------------------------

// UKU3: a pupil line of a branch (its own, else its main line's) names its
// group kind.
bool UKU3(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"GE", "GM", "H ", "R ", "SK"}) || !EqualsLatin1(l.U71ZM, "F"))
        return true;
    const QString branch = HoldsOnlyBlanks(l.U71BG) ? FindUnitMainLine(run, l.U71UENR).U71BG : l.U71BG;
    return !HoldsOnlyBlanks(branch) && HoldsOnlyBlanks(l.U71AG) ? Fails(run, "UKU3") : true;
}

// UKR: the subject "GO" belongs to one adult-education college.
bool UKR(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(run.app.school.SchoolForm, "WB") || !EqualsLatin1(l.U71FACH, "GO")
        || core::IsSchoolWithOwnExaminationSubjects(run.app.school.CurrentSchoolNumber))
        return true;
    return Fails(run, "UKR");
}

// Whether the school's pupil totals give both counts and count girls only;
// read once per run (nothing changes them while it runs), the school bound.
bool GirlsOnlyTotals(TeachingRun& run)
{
    std::optional<bool>& answer = run.extra().girlsOnlyTotals;
    if (answer)
        return *answer;
    answer = false;
    core::App& app = run.app;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db) {
        run.extra().domain.report(app, QStringLiteral("Die Datenbank ist nicht geöffnet."));
        return false;
    }
    const QVariantList school{app.school.CurrentSchoolNumber};
    const auto pupils = db->scalar(QStringLiteral("SELECT K84S FROM Satz84 WHERE zSNR = ?"), school);
    const auto girls = db->scalar(QStringLiteral("SELECT K84SW FROM Satz84 WHERE zSNR = ?"), school);
    if (!pupils.ok() || !girls.ok()) {
        run.extra().domain.report(app, (pupils.ok() ? girls.error() : pupils.error()).description);
        return false;
    }
    if (pupils.value().toString().isEmpty() || girls.value().toString().isEmpty())
        return false;
    const int same = run.extra().domain.count(app, db, QStringLiteral("SELECT * FROM Satz84 WHERE zSNR = ? AND K84S = K84SW"),
                                              school);
    answer = same > 0;
    return *answer;
}

// UKY3: boys in the upper school of a school whose pupils are all female.
bool UKY3(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"GE", "GM", "GY", "PS"}) || !UpperSchoolGrade(l.U71JG) || l.U71FREMD != 0 || l.U71S == l.U71SW)
        return true;
    return GirlsOnlyTotals(run) ? Fails(run, "UKY3") : true;
}

// UKY4: "VF" is no subject of the group kinds 71, 72 and 76 to 78.
bool UKY4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"GE", "GM", "GY", "PS", "SG"}) || !IsMain(l) || !EqualsLatin1(l.U71FACH, "VF")
        || !IsAny(l.U71AG, {"71", "72", "76", "77", "78"}))
        return true;
    return Fails(run, "UKY4");
}

// UU1, UU2: more than 45 pupils, in religion (UU2) or any other subject.
bool MoreThan45(TeachingRun& run, const LessonCheckRow& l, bool religion)
{
    if (run.app.school.IsWaldorfSchool || EqualsLatin1(l.U71ZM, "T") || EqualsLatin1(l.U71JG, "98") || l.U71S <= 45)
        return true;
    const bool isReligion = IsAny(MainSubject(run, l), {"ER", "KR", "KN", "EN"});
    if (isReligion != religion)
        return true;
    return Fails(run, religion ? "UU2" : "UU1");
}

bool UU1(TeachingRun& run, const LessonCheckRow& l) { return MoreThan45(run, l, false); }
bool UU2(TeachingRun& run, const LessonCheckRow& l) { return MoreThan45(run, l, true); }

// UV2: an upper-school lesson with pupils of other schools has a pupil line
// of the school's own pupils (or one without pupils).
bool UV2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"GE", "GM", "GY", "SG", "PS"}) || !IsMain(l) || !UpperSchoolGrade(l.U71JG) || l.U71S <= 0
        || l.U71FREMD == 0)
        return true;
    for (const qsizetype i : UnitOf(run, l.U71UENR).otherLines) {
        const LessonCheckRow& other = run.records().at(i);
        if (EqualsLatin1(other.U71ZM, "F") && (other.U71S <= 0 || other.U71FREMD == 0))
            return true;
    }
    return Fails(run, "UV2");
}

// UV321: a language subject whose last character names the first grade it
// may be taught in ("0": the upper school; "6" to "9": that grade).
bool UV321(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"R ", "PS", "SK", "GE", "GM", "GY", "SG", "SR"}))
        return true;
    if (!(EqualsLatin1(l.U71ZM, "F") || (IsMain(l) && UnitHasStudentLine(run, l.U71UENR))))
        return true;
    if (l.U71FACH.isEmpty() || !QStringLiteral("CFGHIKLNORSTZ").contains(l.U71FACH.front()))
        return true;
    bool early = false;
    switch (l.U71FACH.back().unicode()) {
    case u'0': early = IsAny(l.U71JG, {"05", "06", "07", "08", "09", "10"}); break;
    case u'6': early = EqualsLatin1(l.U71JG, "05"); break;
    case u'7': early = IsAny(l.U71JG, {"05", "06"}); break;
    case u'8': early = IsAny(l.U71JG, {"05", "06", "07"}); break;
    case u'9': early = IsAny(l.U71JG, {"05", "06", "07", "08"}); break;
    default: break;
    }
    return early ? Fails(run, "UV321") : true;
}

// UV34: the later foreign languages are no subject of group kind 72.
bool UV34(TeachingRun& run, const LessonCheckRow& l)
{
    if (!FormIs(run, {"GE", "GM", "GY", "SG", "PS"}) || !IsMain(l) || !EqualsLatin1(l.U71AG, "72")
        || !IsAny(l.U71FACH, {"C0", "C1", "C5", "C6", "C7", "C8", "C9"}))
        return true;
    return Fails(run, "UV34");
}

}  // namespace

const TeachingCheckGroup& UpperSchoolChecks()
{
    static const TeachingCheckGroup group{
        {
            {"UKU3", UKU3},   {"UKR", UKR},   {"UKY3", UKY3}, {"UKY4", UKY4},
            {"UU1", UU1},     {"UU2", UU2},   {"UV2", UV2},   {"UV321", UV321},
            {"UV34", UV34},
        },
        {
            {"UKVD1", UKVD1}, {"UKVD2", UKVD2}, {"UKVD3", UKVD3},
            {"UKVM1", UKVM1}, {"UKVM2", UKVM2}, {"UKVM3", UKVM3},
        },
    };
    return group;
}

}  // namespace surveys::uvd::checks
