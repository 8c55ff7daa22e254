/*
 * Turns a school-form key into one kind and that kind into five exclusive flags of the school
 * context, and tests whether a date lies in a survey year's closing window. SetSchoolKindFlags
 * builds on SchoolKindOfKey, whose table needs the key unpadded, so callers trim first.
 */
#include "school/SchoolKinds.h"

#include "core/App.h"

#include <QHash>

namespace school {

SchoolKind SchoolKindOfKey(const QString& key)
{
    static const QHash<QString, SchoolKind> kinds = {
        {QStringLiteral("G"), SchoolKind::General},          {QStringLiteral("H"), SchoolKind::General},
        {QStringLiteral("V"), SchoolKind::General},          {QStringLiteral("R"), SchoolKind::General},
        {QStringLiteral("GE"), SchoolKind::General},         {QStringLiteral("GY"), SchoolKind::General},
        {QStringLiteral("GM"), SchoolKind::General},         {QStringLiteral("SK"), SchoolKind::General},
        {QStringLiteral("PS"), SchoolKind::General},         {QStringLiteral("SB"), SchoolKind::Vocational},
        {QStringLiteral("BK"), SchoolKind::Vocational},      {QStringLiteral("WB"), SchoolKind::AdultEducation},
        {QStringLiteral("S"), SchoolKind::SpecialNeeds},     {QStringLiteral("SG"), SchoolKind::SpecialNeeds},
        {QStringLiteral("SR"), SchoolKind::SpecialNeeds},    {QStringLiteral("FW"), SchoolKind::Waldorf},
    };
    return kinds.value(key, SchoolKind::None);
}

bool SetSchoolKindFlags(core::SchoolContext& school, const QString& key)
{
    const SchoolKind kind = SchoolKindOfKey(key);
    if (kind == SchoolKind::None)
        return false;
    // One kind is compared with five constants, so exactly one flag ends up true.
    school.IsGeneralSchool = kind == SchoolKind::General;
    school.IsVocationalCollege = kind == SchoolKind::Vocational;
    school.IsAdultEducationCollege = kind == SchoolKind::AdultEducation;
    school.IsSpecialNeedsSchool = kind == SchoolKind::SpecialNeeds;
    school.IsWaldorfSchool = kind == SchoolKind::Waldorf;
    return true;
}

bool IsInClosingWindow(const QString& schoolYearText, const QString& date)
{
    // For "2024/25" the window runs from "20230801" to "20240731". Text order equals date order
    // because both sides are "yyyymmdd"; an empty date sorts before the start and is therefore
    // outside.
    const QString year = schoolYearText.left(4);
    const QString from = QString::number(year.toInt() - 1) + u"0801";
    const QString to = year + u"0731";
    return date >= from && date <= to;
}

}  // namespace school
