/*
 * Names the survey windows and decides which one counts as open. ActiveSurveyFormNameOf walks the
 * list of SurveyFormNames against the loaded windows, while a teaching window filtered by teacher
 * is resolved from the school kind through TeachingFormName.
 */
#include "shell/SurveyForms.h"

#include "core/App.h"

namespace shell {

// Built on the first call and returned by reference for the life of the program. The order is a
// priority: moving an entry can change which window is reported when several are loaded.
const QStringList& SurveyFormNames()
{
    static const QStringList names = {
        QStringLiteral("frmLID123"),
        QStringLiteral("frmUVD223"),
        QStringLiteral("frmUVD223BK"),
        QStringLiteral("frmUVD223WB"),
        QStringLiteral("frmUVD223FW"),
        QStringLiteral("frmKLD323"),
        QStringLiteral("frmKLD323BK"),
        QStringLiteral("frmKLD323_Sond"),
        QStringLiteral("frmKLD323BK_Sond"),
        QStringLiteral("frmKLD323_Alter"),
        QStringLiteral("frmKLD323BK_Alter"),
        QStringLiteral("frmKLD323BK_AUSB"),
        QStringLiteral("frmKLD323_Eingang"),
        QStringLiteral("frmSCD011_1"),
        QStringLiteral("frmSCD011_2"),
        QStringLiteral("frmSCD011_3"),
        QStringLiteral("frmSCD011_5"),
        QStringLiteral("frmSCD011_6"),
        QStringLiteral("frmSCD011_7"),
        QStringLiteral("frmSCD012A"),
        QStringLiteral("frmSCD012BK"),
        QStringLiteral("frmSCD012WB"),
        QStringLiteral("frmABIERGA"),
        QStringLiteral("frmABIERBK"),
        QStringLiteral("frmDependancen"),
        QStringLiteral("frmFördergruppen"),
        QStringLiteral("frmFördgrBK"),
        QStringLiteral("frmFördgrFW"),
        QStringLiteral("frmInternat"),
        QStringLiteral("frmMigration"),
        QStringLiteral("frmWahlpflicht"),
        QStringLiteral("frmFakir"),
        QStringLiteral("frmX99SPRACHE"),
        QStringLiteral("frmGesamtDaten"),
        QStringLiteral("frmImportTabelle"),
        QStringLiteral("frmSchuldaten"),
    };
    return names;
}

// The tests run from top to bottom, so if more than one flag is set the earlier one wins; a school
// with none of them gets frmUVD223.
QString TeachingFormName(const core::SchoolContext& school)
{
    if (school.IsAdultEducationCollege)
        return QStringLiteral("frmUVD223WB");
    if (school.IsVocationalCollege)
        return QStringLiteral("frmUVD223BK");
    if (school.IsWaldorfSchool)
        return QStringLiteral("frmUVD223FW");
    return QStringLiteral("frmUVD223");
}

QString ActiveSurveyFormNameOf(const QStringList& loadedForms, bool teachingFilteredByTeacher,
                               const core::SchoolContext& school)
{
    // The Waldorf variant counts as well: the teaching window opened over the
    // teacher window of a Waldorf school is frmUVD223FW, and it must be the
    // one that closes.
    if (teachingFilteredByTeacher)
        return TeachingFormName(school);
    // The list is walked, not loadedForms, so the result has the list's order and spelling: with
    // "frmSchuldaten" and "frmkld323" loaded it is "frmKLD323".
    for (const QString& name : SurveyFormNames()) {
        if (loadedForms.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

}  // namespace shell
