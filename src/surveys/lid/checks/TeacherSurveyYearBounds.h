#pragma once

// Birth-year bounds the office sets anew for every survey year. They are
// kept here, together, so that the next survey year changes this one place;
// the values below are those of the survey year the rules were written for.
namespace surveys::lid::checks::year_bounds {

// Birth years a teacher may have at all (AD343, BB for other relationships).
inline constexpr int kBirthYearFirst = 1943;
inline constexpr int kBirthYearLast = 2005;

// Birth years by legal relationship (BB).
inline constexpr const char* kRelationshipL_First = "1957";
inline constexpr const char* kRelationshipL_Last = "1996";
inline constexpr const char* kRelationshipP_First = "1968";
inline constexpr const char* kRelationshipP_Last = "2003";
inline constexpr const char* kRelationshipW_First = "1973";
inline constexpr const char* kRelationshipW_Last = "2005";
inline constexpr const char* kOtherRelationship_First = "1943";
inline constexpr const char* kOtherRelationship_Last = "2005";

// Birth years of teachers too young for the older licence codes (BK6).
inline constexpr const char* kYoungTeacher_First = "2001";
inline constexpr const char* kYoungTeacher_Last = "2004";

}  // namespace surveys::lid::checks::year_bounds
