#pragma once

#include "surveys/lid/checks/TeacherCheck.h"

#include "core/App.h"

#include <QStringView>

// What many teacher checks ask of the school and of the teacher's detail
// rows.
namespace surveys::lid::checks {

// The units of the school's lesson hour.
inline double Units(const TeacherCheck& c)
{
    return c.app().school.UnitsPerLessonHour;
}

inline bool Waldorf(const TeacherCheck& c)
{
    return c.app().school.IsWaldorfSchool;
}

// Whether an activity row (Satz65), a row of extra hours (Satz66) or of
// reduced hours (Satz67) of the teacher has the reason.
inline bool HasActivity(const TeacherCheck& c, const char16_t* reason)
{
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == QStringView(reason))
            return true;
    return false;
}

inline bool HasExtra(const TeacherCheck& c, const char16_t* reason)
{
    for (const plausi::data::Satz66CheckRow& r : c.children().satz66)
        if (r.L66VG == QStringView(reason))
            return true;
    return false;
}

inline bool HasReduced(const TeacherCheck& c, const char16_t* reason)
{
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == QStringView(reason))
            return true;
    return false;
}

}  // namespace surveys::lid::checks
