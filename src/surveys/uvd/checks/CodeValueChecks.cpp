// The code fields of a line against their allowed values: the grade, the
// parallel class, the course of education, the group kind, the subject and
// the bilingual subject against the office's tables (each code allowed for
// main lines, Flag "1", or for pupil lines, Flag "2"), the weekly hours
// against the office's ranges, the teacher code against its form, and the
// pupil counts against fixed limits.
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

const RuleColumn kMainKinds{u"ZulKuArt", u"Kursart", u"1"};
const RuleColumn kPupilKinds{u"ZulKuArt", u"Kursart", u"2"};
const RuleColumn kMainSubjects{u"ZulFaecher", u"Fach", u"1"};
const RuleColumn kPupilSubjects{u"ZulFaecher", u"Fach", u"2"};
const RuleColumn kTrackMarks{u"SF_Kennzeichen", u"Kennzeichen"};
const RuleColumn kCoursesOfEducation{u"GliederungBildungsgang", u"Bildungsgang"};
const RuleColumn kEducationAreas{u"Bildungsbereich", u"Bildungsbereich"};
const RuleColumn kBilingualSubjects{u"Bilingual", u"Fach"};

bool IsAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool TrackMarkKnown(TeachingRun& run, const QString& mark)
{
    return TableHolds(run, kTrackMarks, mark);
}

bool CourseOfEducationKnown(TeachingRun& run, const QString& code)
{
    return TableHolds(run, kCoursesOfEducation, code);
}

// An empty group kind, or one of two blanks, is no group kind to look up.
bool NoGroupKind(const QString& kind)
{
    return kind.isEmpty() || kind == u"  ";
}

// Whether the weekly hours lie in one of the office's ranges.
const RuleFields kHourRangeFields{u"ErteilteWoStd", {u"ErtWoStd_Von", u"ErtWoStd_Bis"}};

bool HoursInRange(TeachingRun& run, int weeklyHours)
{
    const plausi::RuleRows& ranges = RuleTable(run, QStringLiteral("ErteilteWoStd"));
    const RuleFieldPlaces f = FieldsOf(run, kHourRangeFields);
    const int from = f[0], to = f[1];
    const int minutesPerUnit = run.app.school.MinutesPerUnit;
    for (int i = 0; i < ranges.count(); ++i)
        if (InHourRange(weeklyHours, ranges.integer(i, from), ranges.integer(i, to), minutesPerUnit))
            return true;
    return false;
}

// A teacher code begins with an upper-case letter (Ä, Ö and Ü included)
// and goes on with upper-case letters, digits and "-"; ß is never allowed.
bool IsTeacherCode(const QString& code)
{
    if (code.isEmpty())
        return false;
    const auto letter = [](QChar c) { return IsAsciiUpper(c) || c == u'Ä' || c == u'Ö' || c == u'Ü'; };
    if (!letter(code.at(0)))
        return false;
    for (qsizetype i = 1; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'-')
            return false;
    }
    return true;
}

// The female pupils of a line: counted (0 to 99) only where the school
// form counts them, else none.
bool FemalePupilsAllowed(TeachingRun& run, int female, bool waldorfCounts)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsSpecialNeedsSchool && !EqualsLatin1(s.SchoolForm, "SG"))
        return female == 0;
    if ((waldorfCounts && s.IsWaldorfSchool) || IsAny(s.SchoolForm, {"GE", "GY", "PS", "SG"}))
        return female >= 0 && female <= 99;
    return female == 0;
}

// --- main lines ---------------------------------------------------------------

// UA011: the grade of a main line is one of the school form's.
bool UA011(TeachingRun& run, const LessonCheckRow& l)
{
    if (IsPupilLine(l) || IsTeamLine(l))
        return true;
    return TableHolds(run, kMainGrades, l.U71JG) ? true : Fails(run, "UA011");
}

// UA012: the parallel class is a letter; at adult-education colleges the
// track mark is one of the office's.
bool UA012(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (!IsMain(l) || s.IsWaldorfSchool)
        return true;
    if (s.IsAdultEducationCollege)
        return TrackMarkKnown(run, l.U71P) ? true : Fails(run, "UA012");
    if (IsTrimmedEmpty(l.U71P) || IsAsciiUpper(l.U71P.at(0)))
        return true;
    return Fails(run, "UA012");
}

// UA0120: a parallel class of two characters ends in a letter; an
// adult-education college's track mark has no two characters.
bool UA0120(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (!IsMain(l) || s.IsWaldorfSchool || l.U71P.size() != 2)
        return true;
    if (s.IsAdultEducationCollege)
        return Fails(run, "UA0120");
    return IsAsciiUpper(l.U71P.at(1)) ? true : Fails(run, "UA0120");
}

// UA0121: the education area of a Waldorf school's main line is known.
bool UA0121(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsWaldorfSchool || !IsMain(l))
        return true;
    return TableHolds(run, kEducationAreas, l.U71TK)
               ? true
               : Fails(run, "UA0121");
}

// UA0122: the course of education of a main line is one of the school
// form's; at "GY" an empty one too.
bool UA0122(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    if (!EqualsLatin1(run.app.school.SchoolForm, "GY") && IsTrimmedEmpty(l.U71BG))
        return true;
    return CourseOfEducationKnown(run, l.U71BG) ? true : Fails(run, "UA0122");
}

// UA013: the group kind of a main line is allowed for main lines.
bool UA013(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || NoGroupKind(l.U71AG))
        return true;
    return TableHolds(run, kMainKinds, l.U71AG) ? true : Fails(run, "UA013");
}

// UA021: the weekly hours of a main line lie in the office's ranges.
bool UA021(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !IsMain(l))
        return true;
    return HoursInRange(run, l.U71WST) ? true : Fails(run, "UA021");
}

// UA022: the subject of a main line is allowed for main lines.
bool UA022(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    return TableHolds(run, kMainSubjects, l.U71FACH) ? true : Fails(run, "UA022");
}

// UA03: the teacher code of a main line has the form of one.
bool UA03(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !IsMain(l))
        return true;
    return IsTeacherCode(l.U71LEHK) ? true : Fails(run, "UA03");
}

// UA04: 0 to 150 pupils on a main line.
bool UA04(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    return l.U71S < 0 || l.U71S > 150 ? Fails(run, "UA04") : true;
}

// UA05: female pupils of a main line only where the school form counts
// them (Waldorf schools too).
bool UA05(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsAdultEducationCollege || !IsMain(l))
        return true;
    return FemalePupilsAllowed(run, l.U71SW, true) ? true : Fails(run, "UA05");
}

// UA07: the bilingual subject of a main line, in capitals, is one of the
// school form's.
bool UA07(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    return TableHolds(run, kBilingualSubjects, l.U71BU.toUpper())
               ? true
               : Fails(run, "UA07");
}

// UB001: at a special-needs school of the focus "GB" outside a compound of
// schools a main line has no group kind or one of a few.
bool UB001(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsSpecialNeedsSchool || !EqualsLatin1(s.SchoolFocusCode, "GB") || s.IsCompoundSchool || !IsMain(l))
        return true;
    return IsAny(l.U71AG, {"", "00", "01", "81", "82", "84", "99"}) ? true : Fails(run, "UB001");
}

// --- pupil follow lines ---------------------------------------------------------

// UC011: the grade of a pupil line is allowed for pupil lines.
bool UC011(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsPupilLine(l))
        return true;
    return TableHolds(run, kPupilGrades, l.U71JG) ? true : Fails(run, "UC011");
}

// UC012: an adult-education college's pupil line names a known track mark.
bool UC012(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsAdultEducationCollege || !IsPupilLine(l))
        return true;
    return TrackMarkKnown(run, l.U71P) ? true : Fails(run, "UC012");
}

// UC0120: nor one of two characters.
bool UC0120(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsAdultEducationCollege || !IsPupilLine(l))
        return true;
    return l.U71P.size() == 2 ? Fails(run, "UC0120") : true;
}

// UC0122: a course of education given on a pupil line is one of the school
// form's.
bool UC0122(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsPupilLine(l) || IsTrimmedEmpty(l.U71BG))
        return true;
    return CourseOfEducationKnown(run, l.U71BG) ? true : Fails(run, "UC0122");
}

// UC013: the group kind of a pupil line is allowed for pupil lines.
bool UC013(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsPupilLine(l) || NoGroupKind(l.U71AG))
        return true;
    return TableHolds(run, kPupilKinds, l.U71AG) ? true : Fails(run, "UC013");
}

// UC022: the subject of a pupil line is allowed for pupil lines, at the
// school forms with courses across grades.
bool UC022(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool || !IsPupilLine(l)
        || IsAny(s.SchoolForm, {"G ", "H ", "R ", "SR", "V ", "S "}))
        return true;
    return TableHolds(run, kPupilSubjects, l.U71FACH) ? true : Fails(run, "UC022");
}

// UC04: 1 to 150 pupils on a pupil line.
bool UC04(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !IsPupilLine(l))
        return true;
    return l.U71S < 1 || l.U71S > 150 ? Fails(run, "UC04") : true;
}

// UC05: female pupils of a pupil line only where the school form counts
// them.
bool UC05(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool || !IsPupilLine(l))
        return true;
    return FemalePupilsAllowed(run, l.U71SW, false) ? true : Fails(run, "UC05");
}

// --- team-teaching lines --------------------------------------------------------

// UD021: the weekly hours of a team-teaching line lie in the office's
// ranges.
bool UD021(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !IsTeamLine(l))
        return true;
    return HoursInRange(run, l.U71WST) ? true : Fails(run, "UD021");
}

// UD03: the teacher code of a team-teaching line has the form of one.
bool UD03(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !IsTeamLine(l))
        return true;
    return IsTeacherCode(l.U71LEHK) ? true : Fails(run, "UD03");
}

}  // namespace

const TeachingCheckGroup& CodeValueChecks()
{
    static const TeachingCheckGroup group = {
        {{"UA011", UA011},   {"UA012", UA012}, {"UA0120", UA0120}, {"UA0121", UA0121},
         {"UA0122", UA0122}, {"UA013", UA013}, {"UA021", UA021},   {"UA022", UA022},
         {"UA03", UA03},     {"UA04", UA04},   {"UA05", UA05},     {"UA07", UA07},
         {"UB001", UB001},   {"UC011", UC011}, {"UC012", UC012},   {"UC0120", UC0120},
         {"UC0122", UC0122}, {"UC013", UC013}, {"UC022", UC022},   {"UC04", UC04},
         {"UC05", UC05},     {"UD021", UD021}, {"UD03", UD03}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks
