#include "transfer/DeliveryReadiness.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"

#include <QList>

#include <utility>

namespace transfer {

using core::App;
using core::DCount;
using core::DeliveryReadiness;
using core::DLookup;
using core::FileExists;

namespace {


// A survey form as the readiness test examines it.
struct FormRow {
    const char16_t* table;
    const char16_t* presence;  // criteria after the school's
    bool currentWhenClosing;   // a closing school need not check it again
    const char16_t* text;      // its entry in the list of unchecked forms
    bool DeliveryReadiness::*flag;
    bool (*applies)(const App&);
};

bool Always(const App&)
{
    return true;
}

bool NotAtAdultEducationColleges(const App& app)
{
    return !app.school.IsAdultEducationCollege;
}

// Primary schools have no leavers: their menus offer no leaver form and
// their checks pass it over, so leaver rows left from an earlier school form
// (a delivery file that changed it) must not hold the delivery.
bool WithLeavers(const App& app)
{
    return app.school.SchoolForm.trimmed() != u"G";
}

// Only primary schools record deferred school entrants: elsewhere the menus
// offer no deferral form, the total check does not check the row and the
// delivery file leaves it out, so counts left in it (from an earlier school
// form, a file read in) would hold the delivery with no way to mend them.
bool WithDeferrals(const App& app)
{
    return app.school.SchoolForm.trimmed() == u"G";
}

bool WithRemainingPupils(const App& app)
{
    return WithLeavers(app) && NotAtAdultEducationColleges(app);
}

bool WithExaminationCombinations(const App& app)
{
    static const QStringList kForms = {QStringLiteral("GY"), QStringLiteral("GE"), QStringLiteral("SG"),
                                       QStringLiteral("BK")};
    return kForms.contains(app.school.SchoolForm);
}

bool WithMigrationSheet(const App& app)
{
    return !app.school.IsAdultEducationCollege && !app.school.IsWaldorfSchool;
}

const QList<FormRow>& ClassSurveyForms()
{
    static const QList<FormRow> rows = {
        {u"Satz81", u"", false, u"KLD323 - Klassendaten", &DeliveryReadiness::HasKld323Data, Always},
    };
    return rows;
}

const QList<FormRow>& MainSurveyForms()
{
    static const QList<FormRow> rows = {
        {u"Satz42", u"AND Trim(S42SL) <> ''", true, u"SCD011 - Religionszugehörigkeiten", nullptr, Always},
        {u"Satz43", u"AND (S4341 > 0 OR S4341W > 0 OR S4341A > 0 OR S4341AW > 0)", true,
         u"SCD011 - Zurückstellungen", nullptr, WithDeferrals},
        {u"Satz02", u"", true, u"Adressen", nullptr, Always},
        {u"Satz51", u"", false, u"SCD012 - Abgängerdaten", &DeliveryReadiness::HasScd012Data, WithLeavers},
        {u"Satz51", u"", false, u"SCD012 - Verbleiberdaten", &DeliveryReadiness::HasScd012Data,
         WithRemainingPupils},
        {u"Satz61", u"", true, u"LID123 - Lehrerdaten", &DeliveryReadiness::HasLid123Data, Always},
        {u"Satz71", u"", true, u"UVD223 - Unterrichtsdaten", &DeliveryReadiness::HasUvd223Data, Always},
        {u"Satz81", u"", true, u"KLD323 - Klassendaten", &DeliveryReadiness::HasKld323Data, Always},
        {u"Satz93", u"", false, u"Abiturfachkombinationen", &DeliveryReadiness::HasAbiturData,
         WithExaminationCombinations},
    };
    return rows;
}

const QList<FormRow>& FormsOfEverySurvey()
{
    static const QList<FormRow> rows = {
        {u"Satz98", u"", true, u"Zuwanderungsgeschichte", nullptr, WithMigrationSheet},
        {u"Satz97", u"AND X97INT < '4'", true, u"Internat", nullptr, Always},
    };
    return rows;
}

int CountRows(App& app, const QString& table, const QString& presence = {})
{
    core::BoundCriteria criteria = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    if (!presence.isEmpty())
        criteria.criteria += u' ' + presence;
    return DCount(app, QStringLiteral("*"), table, criteria.criteria, criteria.values, app.paths.SurveyDbPath);
}

}  // namespace

int TableCheckState(App& app, const QString& table)
{
    core::BoundCriteria where = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    QString& criteria = where.criteria;
    // Addresses read from the default data and not edited since do not count.
    if (table.compare(u"Satz02", Qt::CaseInsensitive) == 0)
        criteria += QStringLiteral(" And Not(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = '5' Or B02ART = '6' "
                                   "Or B02ART = '7'))");
    criteria += QStringLiteral(" AND aktiv = true");

    // Both ends of the check dates from one read of the rows.
    const core::SmallestAndLargest checked =
        core::DMinAndMax(app, QStringLiteral("geprüft"), table, criteria, where.values, app.paths.SurveyDbPath);
    const QVariant& earliest = checked.smallest;
    if (platform::db::isNull(earliest))
        return 2;
    const auto earliestDate = platform::db::toDateTime(earliest);
    // The not-yet-checked date of imported and reset rows, 31.03.1953.
    if (earliestDate && platform::db::germanText(*earliestDate).contains(u"53"))
        return 2;
    const QDateTime& lastTotalCheck = app.delivery.LastTotalCheckDate;
    // No active row (0), or no comparable date: another day.
    if (!earliestDate || earliest == QVariant(0) || !lastTotalCheck.isValid()
        || earliestDate->date() != lastTotalCheck.date())
        return 1;
    // Calendar values, whatever time zone each one was read with.
    if (std::pair(earliestDate->date(), earliestDate->time()) > std::pair(lastTotalCheck.date(), lastTotalCheck.time()))
        return 2;
    return platform::db::isNull(checked.largest) ? 2 : 0;
}

bool IsTotalCheckCurrent(App& app)
{
    DeliveryReadiness& d = app.delivery;
    d.UncheckedBelegeList = QStringList(12);
    d.TotalCheckState = 0;
    d.NoTeacherDataFound = false;
    d.HasScd012Data = d.HasLid123Data = d.HasUvd223Data = d.HasKld323Data = d.HasAbiturData = false;

    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    const QString plDatum = platform::db::toText(
        DLookup(app, QStringLiteral("PlDatum"), QStringLiteral("GesamtPrüfung"),
                QString(u"Erhebung = " + QString::number(app.SurveyNumber) + u" And " + school.criteria), school.values,
                app.paths.AdminDbPath));
    int nextEntry = 1;
    bool listing = true;
    if (plDatum == QLatin1String(plausi::kTotalCheckOutdated)) {
        d.UncheckedBelegeList[nextEntry++] = QStringLiteral("Bitte neue Gesamtprüfung machen.");
        listing = false;
    }
    if (plDatum.trimmed().isEmpty()) {
        d.TotalCheckState = 99;
        return false;
    }
    if (const auto date = platform::db::toDateTime(plDatum)) {
        d.LastTotalCheckDate = *date;
    } else if (const auto start = platform::db::toDateTime(plDatum.left(19)); plDatum.size() > 19 && start) {
        d.LastTotalCheckDate = *start;
    } else {
        app.ui.inform(u"Bitte prüfen Sie Ihre Datums-/Uhrzeiteinstellung. Datum der letzten Prüfung: '" + plDatum
                          + u'\'',
                      QStringLiteral("Achtung"));
    }

    bool current = true;
    auto examine = [&](const QList<FormRow>& rows) {
        for (const FormRow& row : rows) {
            if (!row.applies(app))
                continue;
            const QString table = QString::fromUtf16(row.table);
            if (CountRows(app, table, QString::fromUtf16(row.presence)) == 0) {
                if (row.flag)
                    d.*row.flag = false;
                // Without teacher data nothing else is examined.
                if (table == u"Satz61") {
                    d.HasLid123Data = app.school.SchoolIsClosing;
                    d.NoTeacherDataFound = !app.school.SchoolIsClosing;
                    if (d.NoTeacherDataFound)
                        current = false;
                    return false;
                }
                continue;
            }
            if (row.flag)
                d.*row.flag = true;
            const int state =
                row.currentWhenClosing && app.school.SchoolIsClosing ? 0 : TableCheckState(app, table);
            if (state == 1 || state == 2) {
                current = false;
                if (listing && nextEntry < d.UncheckedBelegeList.size())
                    d.UncheckedBelegeList[nextEntry++] = QString::fromUtf16(row.text);
            }
        }
        return true;
    };
    if (app.SurveyNumber == 1 || app.SurveyNumber == 2) {
        examine(ClassSurveyForms());
    } else if (app.SurveyNumber == 4) {
        if (!examine(MainSurveyForms()))
            return current;
    }
    examine(FormsOfEverySurvey());
    return current;
}

bool ExaminationResultsExpected(const App& app)
{
    static const QStringList kForms = {QStringLiteral("GY"), QStringLiteral("GE"), QStringLiteral("SG")};
    return kForms.contains(app.school.SchoolForm);
}

bool CheckSurveyDataPresence(App& app)
{
    DeliveryReadiness& d = app.delivery;
    d.HasScd012Data = CountRows(app, QStringLiteral("Satz51")) != 0;
    d.HasLid123Data = CountRows(app, QStringLiteral("Satz61")) != 0;
    d.HasUvd223Data = CountRows(app, QStringLiteral("Satz71")) != 0;
    d.HasKld323Data = CountRows(app, QStringLiteral("Satz81")) != 0;
    d.HasAbiturData = !ExaminationResultsExpected(app) || CountRows(app, QStringLiteral("Satz93")) != 0;
    switch (app.SurveyNumber) {
    case 1:
    case 2:
        return d.HasKld323Data;
    case 4:
        return d.HasScd012Data && d.HasLid123Data && d.HasUvd223Data && d.HasKld323Data && d.HasAbiturData;
    default:
        return true;
    }
}

bool IsPresetYearCurrent(App& app)
{
    const QString folder = app.TerminalServerMode ? app.paths.WorkDir : app.paths.ProgramDir;
    if (!FileExists(folder + u"PRQPL32.INI"))
        return false;
    const QString year = plausi::ReadCheckIni(app, QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei")).toUpper();
    return year == app.ProgramDate.right(2);
}

}  // namespace transfer
