/*
 * Gathers the tables of the check families into one list and indexes that list by check code, so
 * that the run can get from a code in its sequence to the function to call. Both results are built
 * at the first request and then kept for the life of the program, the index being made from the
 * list. References handed out therefore stay valid between runs.
 */
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRun.h"

namespace surveys::lid::checks {

const QList<TeacherCheckFunction>& TeacherCheckRows()
{
    // Each family of checks adds its table here.
    static const QList<TeacherCheckFunction> rows = [] {
        QList<TeacherCheckFunction> all;
        // A family takes part in the run by being named here. If it is left out, its codes are
        // missing from the index, and TeacherCheckRunDefinition passes over their sequence entries
        // without a message.
        const QList<QList<TeacherCheckFunction>> families = {TeacherRowChecks(), TeacherNameChecks(),
                                                                   TeacherMasterDataChecks(), TeacherLicenceChecks(),
                                                                   TeacherQualificationChecks(), TeacherLehramtChecks(),
                                                                   TeacherSubjectAreaChecks(), TeacherCountedLessonChecks(),
                                                                   TeacherEmploymentByLehramtChecks(),
                                                                   TeacherMandatoryHoursChecks(),
                                                                   TeacherQualificationHoursChecks(),
                                                                   TeacherExtraReducedRowChecks(),
                                                                   TeacherActivityChecks(), TeacherHourChecks(),
                                                                   TeacherActivityBalanceChecks(),
                                                                   TeacherExtraReducedHourChecks(),
                                                                   TeacherReasonChecks(),
                                                                   TeacherAgeReductionChecks(),
                                                                   TeacherPartTimeAgeChecks(),
                                                                   TeacherAgeReasonChecks(),
                                                                   TeacherReducedHourEmploymentChecks(),
                                                                   TeacherStatusChecks(),
                                                                   TeacherCrossChecks(),
                                                                   TeacherWholeFormHourChecks(),
                                                                   TeacherWholeFormStaffChecks(),
                                                                   TeacherWaldorfLevelChecks(),
                                                                   TeacherWaldorfClassChecks()};
        for (const QList<TeacherCheckFunction>& family : families)
            all.append(family);
        return all;
    }();
    return rows;
}

const TeacherCheckTable& TeacherCheckFunctions()
{
    static const TeacherCheckTable table = [] {
        // Each row goes in whole, with its arity and value kinds as well as its call, because
        // TakesTheValuesOf compares these with the sequence before the check is bound. The row
        // {"BO4", BO4} is then found under the text BO4.
        TeacherCheckTable t;
        for (const TeacherCheckFunction& f : TeacherCheckRows())
            t.insert(QString::fromLatin1(f.code), f);
        return t;
    }();
    return table;
}

}  // namespace surveys::lid::checks
