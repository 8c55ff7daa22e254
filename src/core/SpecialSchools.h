#pragma once

#include <QString>
#include <QStringView>

// Individual schools the office's rules treat by their school number, each
// asked about by a predicate named for its rule. Each caller passes the
// number it means: the school number itself or the lookup number
// (LookupSchoolNumber: a number beginning with "8" is looked up as "1"
// followed by its last five digits).
namespace core {

// The number under which a school is looked up: a number beginning with "8"
// as "1" followed by its last five digits, any other as it is.
inline QString LookupNumber(const QString& number)
{
    return number.startsWith(u'8') ? u'1' + number.right(5) : number;
}

// The numbers themselves. Outside this header a school is asked about with
// the predicates below, named for the rule that treats it apart.
namespace detail {

// An adult-education college with rule rows of its own (selected by its
// number, not by school form) and without examination-result checks.
inline constexpr const char16_t* kCollegeWithOwnRules = u"163910";

// A Waldorf school with rule rows of its own, whose leaver tracks are told
// apart by their school structure and subject class as well. Its course
// structures are those of flag 9 of Gliederung.
inline constexpr const char16_t* kWaldorfSchoolWithOwnRules = u"164264";

// A vocational college whose tracks of subject classes 801 to 900 need no
// support focus (leaver check AO), by the school number itself, and whose
// classes of a training occupation need none either (class check TE1).
inline constexpr const char16_t* kCollegeWithoutFocusOfSpecialClasses = u"199140";

// A school whose course structures are those of flag 8 of Gliederung
// instead of its school form's. Its track "GY" of the lower grades is
// migrated to "GY9" (maintenance/CatalogueMigrations.h).
inline constexpr const char16_t* kSchoolWithStructuresOfFlag8 = u"190354";

// A school whose course structures are those of flag 7 of Gliederung
// instead of its school form's.
inline constexpr const char16_t* kSchoolWithStructuresOfFlag7 = u"164197";

// A school whose examination results carry the Gymnasium's tracks "G8" and
// "G9" (column X93SGL and the two fill items), whatever its school form;
// its leaver track "Y8" marks G8, and its candidates are grouped and matched
// by track in the reconciliation with the leavers.
inline constexpr const char16_t* kSchoolWithExaminationTracks = u"164197";

// A special-needs school whose approved support foci are shown beside its
// school structures, as for schools with tracks.
inline constexpr const char16_t* kSpecialNeedsSchoolWithTracks = u"158331";

// Two schools whose teaching rules are the rows marked "LB" and whose
// admissible grades of the teaching distribution are rows of their own.
inline constexpr const char16_t* kSchoolWithLbTeachingRules = u"190860";
inline constexpr const char16_t* kSecondSchoolWithLbTeachingRules = u"184883";

// Two schools whose teaching lines take the kinds of group and subjects of
// their attached school form as a compound school does.
inline constexpr const char16_t* kSchoolTeachingAsCompoundA = u"196927";
inline constexpr const char16_t* kSchoolTeachingAsCompoundB = u"196873";

// A school whose lesson-group rules are the rows marked "OB" and whose
// examination subjects come from a table of its own (Abiturfächer184871).
inline constexpr const char16_t* kSchoolWithOwnExaminationSubjects = u"184871";

// Three grammar schools whose religion rows may not hold grade 10 (check
// DJ42 of the school-data survey), and which keep tracks of both the eight-
// and the nine-year grammar course (leaver checks CA41G8, CA41G9).
inline constexpr const char16_t* kGrammarSchoolWithoutGrade10A = u"165566";
inline constexpr const char16_t* kGrammarSchoolWithoutGrade10B = u"168579";
inline constexpr const char16_t* kGrammarSchoolWithoutGrade10C = u"195285";

// School authorities (SchulträgerNr of the school directory) whose schools
// the religion checks treat apart: the schools of the first teach the pupils
// of the Mennonite Brethren congregations (checks DL42, DM42), neither's
// schools need Protestant or Catholic pupils (check DF1).
inline constexpr const char16_t* kMennoniteSchoolAuthority = u"81905";
inline constexpr const char16_t* kSecondDenominationalSchoolAuthority = u"79741";

// Two special-needs schools that the evaluation program names by their
// level instead of their school form.
inline constexpr const char16_t* kSpecialNeedsSchoolAtRealschuleLevel = u"162917";
inline constexpr const char16_t* kSpecialNeedsSchoolAtGymnasiumLevel = u"184305";

// Two grammar schools of the "G8A" structure whose "EF" classes are not
// held to the rules of the other such schools (class checks BZBG2, BZBG4).
inline constexpr const char16_t* kG8GrammarSchoolWithEntryPhaseA = u"167204";
inline constexpr const char16_t* kG8GrammarSchoolWithEntryPhaseB = u"191140";

// The special-needs vocational college that may keep classes of track "E02",
// by its lookup number (class check TG).
inline constexpr const char16_t* kSpecialCollegeWithTrackE02 = u"186788";

// The special-needs vocational college whose classes may carry the focus
// "SB" (class check TK).
inline constexpr const char16_t* kSpecialCollegeWithFocusSB = u"177672";

}  // namespace detail

// Each predicate takes the number its caller compares: the school number
// itself or the lookup number (LookupNumber). Only those ending in
// "ByEitherNumber" look the number up themselves.

inline bool IsCollegeWithOwnRules(QStringView number)
{
    return number == QStringView(detail::kCollegeWithOwnRules);
}
inline bool IsWaldorfSchoolWithOwnRules(QStringView number)
{
    return number == QStringView(detail::kWaldorfSchoolWithOwnRules);
}

// The college with rules of its own or the Waldorf school with rules of its
// own, by either of its numbers (the second begins with "8").
inline bool IsCollegeWithOwnRulesByEitherNumber(const QString& number)
{
    return IsCollegeWithOwnRules(LookupNumber(number));
}
inline bool IsWaldorfSchoolWithOwnRulesByEitherNumber(const QString& number)
{
    return IsWaldorfSchoolWithOwnRules(LookupNumber(number));
}

// The two numbers as values, for statements that select the school's own
// rows by a bound number.
inline QString CollegeWithOwnRulesNumber()
{
    return QString::fromUtf16(detail::kCollegeWithOwnRules);
}
inline QString WaldorfSchoolWithOwnRulesNumber()
{
    return QString::fromUtf16(detail::kWaldorfSchoolWithOwnRules);
}

inline bool IsCollegeWithoutFocusOfSpecialClasses(QStringView number)
{
    return number == QStringView(detail::kCollegeWithoutFocusOfSpecialClasses);
}

inline bool IsSchoolWithStructuresOfFlag8(QStringView number)
{
    return number == QStringView(detail::kSchoolWithStructuresOfFlag8);
}
inline bool IsSchoolWithStructuresOfFlag7(QStringView number)
{
    return number == QStringView(detail::kSchoolWithStructuresOfFlag7);
}

inline bool IsSchoolWithExaminationTracks(QStringView number)
{
    return number == QStringView(detail::kSchoolWithExaminationTracks);
}

inline bool IsSpecialNeedsSchoolWithTracks(QStringView number)
{
    return number == QStringView(detail::kSpecialNeedsSchoolWithTracks);
}

// Either school with the "LB" teaching rules; the first and the second apart
// where their admissible grades differ.
inline bool IsFirstSchoolWithLbTeachingRules(QStringView number)
{
    return number == QStringView(detail::kSchoolWithLbTeachingRules);
}
inline bool IsSecondSchoolWithLbTeachingRules(QStringView number)
{
    return number == QStringView(detail::kSecondSchoolWithLbTeachingRules);
}
inline bool IsSchoolWithLbTeachingRules(QStringView number)
{
    return IsFirstSchoolWithLbTeachingRules(number) || IsSecondSchoolWithLbTeachingRules(number);
}

inline bool IsSchoolTeachingAsCompound(QStringView number)
{
    return number == QStringView(detail::kSchoolTeachingAsCompoundA)
           || number == QStringView(detail::kSchoolTeachingAsCompoundB);
}

inline bool IsSchoolWithOwnExaminationSubjects(QStringView number)
{
    return number == QStringView(detail::kSchoolWithOwnExaminationSubjects);
}

inline bool IsGrammarSchoolWithoutGrade10(QStringView number)
{
    return number == QStringView(detail::kGrammarSchoolWithoutGrade10A)
           || number == QStringView(detail::kGrammarSchoolWithoutGrade10B)
           || number == QStringView(detail::kGrammarSchoolWithoutGrade10C);
}

// A grammar school that may keep classes of track "GY8" in the grades 5 to
// 9 and "EF" without the further structure "GY8", and whose "EF" classes of
// a "G8A" school need no track "GY9" (class checks BZ726, BZBG3): the first
// of the grammar schools without grade 10.
inline bool IsGrammarSchoolKeepingG8Classes(QStringView number)
{
    return number == QStringView(detail::kGrammarSchoolWithoutGrade10A);
}

// The school authority's number as the school directory gives it.
inline bool IsMennoniteSchoolAuthority(QStringView authority)
{
    return authority == QStringView(detail::kMennoniteSchoolAuthority);
}
inline bool IsSecondDenominationalSchoolAuthority(QStringView authority)
{
    return authority == QStringView(detail::kSecondDenominationalSchoolAuthority);
}

inline bool IsSpecialNeedsSchoolAtRealschuleLevel(QStringView number)
{
    return number == QStringView(detail::kSpecialNeedsSchoolAtRealschuleLevel);
}
inline bool IsSpecialNeedsSchoolAtGymnasiumLevel(QStringView number)
{
    return number == QStringView(detail::kSpecialNeedsSchoolAtGymnasiumLevel);
}

// The two special-needs schools taught at the level of a Realschule or of a
// Gymnasium, whose lessons need no class of the special-needs branch or
// focus (teaching checks UKI3, UKJ5).
inline bool IsSpecialNeedsSchoolWithoutBranchClasses(QStringView number)
{
    return IsSpecialNeedsSchoolAtRealschuleLevel(number) || IsSpecialNeedsSchoolAtGymnasiumLevel(number);
}

inline bool IsG8GrammarSchoolWithEntryPhase(QStringView number)
{
    return number == QStringView(detail::kG8GrammarSchoolWithEntryPhaseA)
           || number == QStringView(detail::kG8GrammarSchoolWithEntryPhaseB);
}

inline bool IsSpecialCollegeWithTrackE02(QStringView number)
{
    return number == QStringView(detail::kSpecialCollegeWithTrackE02);
}

inline bool IsSpecialCollegeWithFocusSB(QStringView number)
{
    return number == QStringView(detail::kSpecialCollegeWithFocusSB);
}

}  // namespace core
