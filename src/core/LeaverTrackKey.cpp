/*
 * Builds the text key of a leaver track from the fields that count for the kind of school, and
 * reads the stored forms of its yes/no field. The first kind that applies decides the fields and
 * their order, so keys compare only within one kind.
 */
#include "core/LeaverTrackKey.h"

#include "core/App.h"
#include "core/SpecialSchools.h"

#include <QStringList>

namespace core {

bool LeaverSbhIsTrue(const QString& text)
{
    const QString t = text.trimmed();
    return t == u"-1" || t == u"1" || t.compare(u"Wahr", Qt::CaseInsensitive) == 0
           || t.compare(u"True", Qt::CaseInsensitive) == 0;
}

QString LeaverTrackKey(const SchoolContext& school, const LeaverTrackFields& t)
{
    const QString sbh = t.SBH ? QStringLiteral("-1") : QStringLiteral("0");
    QStringList parts;
    if (school.IsVocationalCollege) {
        parts = {t.SGL, t.FKNEU, t.JG, t.FSP, t.FSP2, sbh};
    } else if (school.IsAdultEducationCollege) {
        parts = {t.JG, t.SFZ};
        if (LookupNumber(school.CurrentSchoolNumber) == QStringView(kCollegeWithOwnRules))
            parts << t.FKNEU;
    } else if (school.IsWaldorfSchool) {
        if (school.CurrentSchoolNumber == QStringView(kWaldorfSchoolWithOwnRules))
            parts = {t.JG, t.SGL, t.FKNEU, t.FSP, t.FSP2, sbh};
        else
            parts = {t.JG, t.FSP, t.FSP2, sbh};
    } else {
        parts = {t.JG, t.SGL, t.FSP, t.FSP2, sbh};
    }
    // Empty fields keep their place: "10", "", "" and "0" give "10", three spaces, "0".
    for (QString& p : parts)
        p = p.trimmed();
    return parts.join(u' ');
}

}  // namespace core
