#pragma once

#include "core/SpecialSchools.h"

// The names under which the class checks' rules know schools of
// core/SpecialSchools.h (by the school's own number, not the lookup number).
namespace plausi {

// A grammar school that may keep classes of track "GY8" in the grades 5 to
// 9 and "EF" without the further structure "GY8", and whose "EF" classes
// of a "G8A" school need no track "GY9" (checks BZ726, BZBG3). The same
// school as core::kGrammarSchoolWithoutGrade10A.
inline constexpr const char16_t* kGrammarSchoolKeepingG8Classes = core::kGrammarSchoolWithoutGrade10A;

// Two grammar schools of the "G8A" structure whose "EF" classes are not
// held to the rules of the other such schools (checks BZBG2, BZBG4).
inline constexpr const char16_t* kG8GrammarSchoolWithEntryPhaseA = core::kG8GrammarSchoolWithEntryPhaseA;
inline constexpr const char16_t* kG8GrammarSchoolWithEntryPhaseB = core::kG8GrammarSchoolWithEntryPhaseB;

// The two special-needs schools taught at the level of a Realschule and of a
// Gymnasium, whose lessons need no class of the special-needs branch or
// focus (teaching checks UKI3, UKJ5). The same schools as
// core::kSpecialNeedsSchoolAtRealschuleLevel and ...AtGymnasiumLevel.
inline constexpr const char16_t* kSpecialNeedsSchoolWithoutBranchClassesA = core::kSpecialNeedsSchoolAtRealschuleLevel;
inline constexpr const char16_t* kSpecialNeedsSchoolWithoutBranchClassesB = core::kSpecialNeedsSchoolAtGymnasiumLevel;

// A vocational college whose classes of a training occupation need no
// support focus (check TE1).
inline constexpr const char16_t* kCollegeWithoutOccupationFocus = core::kCollegeWithoutFocusOfSpecialClasses;
// The special-needs vocational college that may keep classes of track "E02",
// by its lookup number (check TG).
inline constexpr const char16_t* kSpecialCollegeWithTrackE02 = core::kSpecialCollegeWithTrackE02;
// The special-needs vocational college whose classes may carry the focus
// "SB" (check TK).
inline constexpr const char16_t* kSpecialCollegeWithFocusSB = core::kSpecialCollegeWithFocusSB;

}  // namespace plausi
