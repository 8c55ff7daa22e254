// The teaching of Waldorf schools by education level (Satz68: level
// L68STUFE, hours L68ESTD): known levels, hours in range and paired with a
// level, enough minutes, no level twice (BVD1 to BVD5), and the sum of the
// teacher's rows against the teaching due (CB, where other schools check
// CA).
#include "core/App.h"
#include "plausi/PlausiState.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

#include <cmath>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz68CheckRow;

QString LevelText(const Satz68CheckRow& r)
{
    return u"Bildungsstufe " + r.L68STUFE;
}

bool HourModel(const TeacherCheck& c)
{
    return c.app().school.UnitsPerLessonHour == 1;
}

}  // namespace

// Levels missing from the table Bildungsstufe, in row order with repeats.
void BVD1(TeacherCheck& c, const QString&)
{
    const plausi::RuleRows& known = plausi::State(c.app()).rules.rows(QStringLiteral("Bildungsstufe"));
    const int column = known.fieldIndex(QStringLiteral("Bildungsstufe"));
    QStringList unknown;
    for (const Satz68CheckRow& r : c.children().satz68) {
        bool found = false;
        for (int i = 0; i < known.count() && !found; ++i)
            found = known.text(i, column) == r.L68STUFE;
        if (!found)
            unknown.append(r.L68STUFE);
    }
    if (unknown.isEmpty())
        return;
    c.setInfo(u"Bildungsstufe: " + unknown.join(u", "));
    c.fail();
}

// Hours below 1 or above 39 lesson hours, in the hour model also a
// fraction: one finding per row.
void BVD2(TeacherCheck& c, const QString&)
{
    const bool hourModel = HourModel(c);
    const double most = 39.0 * c.app().school.UnitsPerLessonHour;
    for (const Satz68CheckRow& r : c.children().satz68) {
        const double h = r.L68ESTD;
        if (h < 1 || h > most || (hourModel && h - std::trunc(h) > 0)) {
            c.setInfo(LevelText(r));
            c.recordRow(QStringLiteral("BVD2"));
        }
    }
}

// A level without hours, or hours without a level.
void BVD3(TeacherCheck& c, const QString&)
{
    for (const Satz68CheckRow& r : c.children().satz68) {
        const bool blank = IsBlank(r.L68STUFE);
        if ((blank && r.L68ESTD > 0) || (!blank && r.L68ESTD == 0)) {
            c.setInfo(LevelText(r));
            c.recordRow(QStringLiteral("BVD3"));
        }
    }
}

// In the minute model fewer than 10 minutes in a row.
void BVD4(TeacherCheck& c, const QString&)
{
    if (HourModel(c))
        return;
    for (const Satz68CheckRow& r : c.children().satz68)
        if (r.L68ESTD < 10) {
            c.setInfo(LevelText(r));
            c.recordRow(QStringLiteral("BVD4"));
        }
}

void BVD5(TeacherCheck& c, const QString&)
{
    const QVector<Satz68CheckRow>& rows = c.children().satz68;
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (rows[i].L68STUFE == rows[j].L68STUFE) {
                c.fail();
                return;
            }
}

// Every stored row of the teacher counts, inactive ones too; a sum that
// cannot be taken decides nothing.
void CB(TeacherCheck& c, const QString& L61LEHK, double L61EUNT)
{
    const double sum = SchoolRowSum(c, QStringLiteral("L68ESTD"), QStringLiteral("Satz68"), QStringLiteral("L68LEHK = ?"),
                                     {L61LEHK});
    // Hours are currency values: compared in four decimals.
    const auto currency = [](double value) { return std::llround(value * 10000.0); };
    const bool differ = HourModel(c) ? currency(sum) != currency(L61EUNT)
                                     : currency(std::abs(L61EUNT - sum)) > currency(0.99);
    if (differ)
        c.fail();
}

QList<TeacherCheckFunction> TeacherWaldorfLevelChecks()
{
    return {
        {"BVD1", BVD1}, {"BVD2", BVD2},
        {"BVD3", BVD3}, {"BVD4", BVD4},
        {"BVD5", BVD5}, {"CB", CB},
    };
}

}  // namespace surveys::lid::checks
