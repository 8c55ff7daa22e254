// A teacher's teaching licences (Satz62) and training subjects (Satz64),
// alone and against the teacher's own row.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSurveyYearBounds.h"

namespace surveys::lid::checks {

namespace {

bool HasLicence(const TeacherCheck& c, const char16_t* code)
{
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62)
        if (r.L62LA == QStringView(code))
            return true;
    return false;
}

}  // namespace

// Licence "98" and the legal relationship "W" belong together.
void BK1(TeacherCheck& c, const QString&, const QString& L61RV)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    const QVector<plausi::data::Satz62CheckRow>& rows = c.children().satz62;
    for (const plausi::data::Satz62CheckRow& r : rows) {
        if (r.L62LA == u"98") {
            if (L61RV != u"W")
                c.fail();
            return;
        }
    }
    if (L61RV == u"W" && !rows.isEmpty())
        c.fail();
}

// A teacher born too late for one of the older licence codes.
void BK6(TeacherCheck& c, const QString&, const QString& L61JJ)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    if (L61JJ < QLatin1StringView(year_bounds::kYoungTeacher_First)
        || L61JJ > QLatin1StringView(year_bounds::kYoungTeacher_Last))
        return;
    static const QStringList older = {
        QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
        QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("19"),
        QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("27"),
        QStringLiteral("29"), QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("35"),
        QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("53"),
        QStringLiteral("54"), QStringLiteral("55"), QStringLiteral("96")};
    QStringList found;
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62)
        if (older.contains(r.L62LA))
            found.append(r.L62LA);
    if (found.isEmpty())
        return;
    c.setInfo(u"Lehramt: " + found.join(QStringLiteral(", ")));
    c.fail();
}

// Licence "65" only as a civil servant in part time.
void BK7(TeacherCheck& c, const QString&, const QString& L61RV, const QString& L61BA)
{
    if (HasLicence(c, u"65") && (L61RV != u"B" || L61BA.trimmed() != u"T"))
        c.fail();
}

// Licence "65" with more than 30 mandatory lesson hours.
void BK8(TeacherCheck& c, const QString&, const QString& L61PS)
{
    if (!HasLicence(c, u"65"))
        return;
    // A text that is no number ends the check without a finding.
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    if (!hours)
        throw std::invalid_argument("Typen unverträglich");
    if (*hours > 30.0 * c.app().school.UnitsPerLessonHour)
        c.fail();
}

// A qualification without its subject.
void BL1(TeacherCheck& c, const QString&)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    for (const plausi::data::Satz64CheckRow& r : c.children().satz64)
        if (IsBlank(r.L64LB) && !IsBlank(r.L64LBQ)) {
            c.fail();
            return;
        }
}

// A subject given twice.
void BL2(TeacherCheck& c, const QString&)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    const QVector<plausi::data::Satz64CheckRow>& rows = c.children().satz64;
    QSet<QString> seen;
    for (const plausi::data::Satz64CheckRow& r : rows) {
        if (seen.contains(r.L64LB)) {
            c.fail();
            return;
        }
        seen.insert(r.L64LB);
    }
}

QList<TeacherCheckFunction> TeacherLicenceChecks()
{
    return {
        {"BK1", BK1}, {"BK6", BK6}, {"BK7", BK7},
        {"BK8", BK8}, {"BL1", BL1}, {"BL2", BL2},
    };
}

}  // namespace surveys::lid::checks
