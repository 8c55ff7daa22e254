#pragma once

// Individual schools the office's rules treat by their school number. Each
// user of a number says what it changes there.
namespace plausi {

// An adult-education college with rule rows of its own (selected by its
// number, not by school form) and without examination-result checks.
inline constexpr const char16_t* kCollegeWithOwnRules = u"163910";

// A Waldorf school with rule rows of its own, whose leaver tracks are told
// apart by their school structure and subject class as well.
inline constexpr const char16_t* kWaldorfSchoolWithOwnRules = u"164264";

}  // namespace plausi
