/*
 * Fills the number cells of the two candidate sums dialogs by counting rows of Satz93 and summing
 * columns of Satz54, Satz81 and Satz82 for the current school. Both entry functions build one Sums
 * object, which carries the school number into each statement, and pass its results to
 * PutCandidates or Put as cell texts. Satz93 is counted separately by sex, while the other tables
 * give a total and a female part to subtract. Conditions are pieced together as text, so their
 * spaces and the order of bound values matter.
 */
#include "surveys/abitur/CandidateSums.h"

#include "core/App.h"
#include "core/database/Databases.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/DomainQuestions.h"
#include "core/SpecialSchools.h"

#include <array>

namespace surveys::abitur {

namespace {

// The school whose final grade is semester 06 of its track K02.

class Sums {
public:
    explicit Sums(core::App& app) : m_app(app), m_school(app.school.CurrentSchoolNumber) {}

    int count(const QString& suffix)
    {
        return m_domain.count(m_app, m_app.db.SurveyDb.get(), QStringLiteral("Satz93"), u"zSNR = ?" + suffix,
                              {m_school});
    }
    // The school number is bound first because its placeholder stands before those of the suffix;
    // "more" holds the suffix's values in the order of their placeholders.
    double sum(const char* column, const QString& table, const QString& suffix, const QVariantList& more = {})
    {
        return m_domain.sum(m_app, m_app.db.SurveyDb.get(), QLatin1String(column), table, u"zSNR = ?" + suffix,
                            QVariantList{m_school} + more);
    }
    // A column of Satz82 over the classes that match the condition, every
    // class counted.
    double classSum(const char* column, const QString& condition, const QVariantList& params)
    {
        platform::db::Database* db = m_app.db.SurveyDb.get();
        if (!db)
            return 0;
        // The school number is bound twice ahead of params, once for each joined table. GROUP BY
        // is appended without a space, so the condition has to end in one.
        const QString statement = u"SELECT SUM(Satz82." + QLatin1String(column)
                                  + u") AS zwert, Satz81.K81KLAK, Satz81.K81TK, Satz82.K82KLAKX, Satz82.K82KART "
                                    u"FROM Satz81, Satz82 WHERE Satz81.zSNR = ? AND Satz82.zSNR = ? AND "
                                  + condition
                                  + u"GROUP BY Satz81.K81KLAK, Satz81.K81TK, Satz82.K82KLAKX, Satz82.K82KART;";
        auto rs = db->openRecordset(statement, QVariantList{m_school, m_school} + params);
        if (!rs.ok())
            return 0;
        double total = 0;
        // Adds up one sum per group. A walk that breaks off gives 0 and not the part added so far.
        if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            total += r.value(0).toDouble();
        }); !walked.ok())
            return 0;
        return total;
    }

private:
    core::App& m_app;
    QString m_school;
    plausi::DomainQuestions m_domain;
};

QString Text(double v)
{
    return QString::number(static_cast<qlonglong>(v));
}

// A total and its female part: "m" is the total less the female part when
// the total is above 0, else 0; "w" the female part.
void Put(CandidateSums& s, std::initializer_list<int> male, std::initializer_list<int> female, double total,
         double women)
{
    // A total of 25 with 11 women gives "14" here and "11" below; a total of 0 gives "0" here
    // whatever the female part is.
    for (int cell : male)
        s.values[cell] = Text(total > 0 ? total - women : 0);
    for (int cell : female)
        s.values[cell] = Text(women);
}

// The brackets hold the Or terms together; without them AND would bind first, and '5' or '6' would
// match rows of other schools too.
const QString kNotFemale = QStringLiteral(" AND (X93MW = '3' Or X93MW = '5' Or X93MW = '6')");
const QString kFemale = QStringLiteral(" AND X93MW = '4'");
const QString kForeign = QStringLiteral(" AND X93NAT <> '' AND X93NAT <> '000'");

// Cells come in the order not female, female, foreign not female, foreign female. The foreign
// counts are contained in the first two, and a row whose X93MW is none of '3' to '6' is in no
// cell.
void PutCandidates(CandidateSums& s, Sums& q, const QString& status, const std::array<int, 4>& cells)
{
    const QString st = u" AND X93STAT = '" + status + u'\'';
    s.values[cells[0]] = QString::number(q.count(st + kNotFemale));
    s.values[cells[1]] = QString::number(q.count(st + kFemale));
    s.values[cells[2]] = QString::number(q.count(st + kNotFemale + kForeign));
    s.values[cells[3]] = QString::number(q.count(st + kFemale + kForeign));
}

}  // namespace

CandidateSums GeneralCandidateSums(core::App& app)
{
    CandidateSums s;
    Sums q(app);
    const core::SchoolContext& school = app.school;
    const bool k02 = core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber);
    const bool upperGrades = school.SchoolForm == u"GY" || school.SchoolForm == u"GE" || school.SchoolForm == u"SG";

    // The final grade.
    QString grade;
    QString secondGrade;
    if (!school.IsAdultEducationCollege && !k02) {
        grade = upperGrades ? QStringLiteral("Q2") : QStringLiteral("13");
        // For these forms the leavers without the Abitur are summed over Q2 and 13 together; the
        // pupil and class figures further down use Q2 alone.
        if (upperGrades)
            secondGrade = QStringLiteral("13");
        s.captions[130] = u"KLD323\r\n(JG " + grade + u')';
    } else {
        grade = QStringLiteral("06");
        s.captions[130] = QStringLiteral("KLD323\r\n(Sem. 06)");
        s.captions[120] = QStringLiteral("Gleiches Semester");
        s.captions[137] = QStringLiteral("Wiederholer");
    }

    // Candidates by status.
    PutCandidates(s, q, QStringLiteral("1"), {12, 13, 16, 17});
    PutCandidates(s, q, QStringLiteral("2"), {34, 35, 38, 39});
    PutCandidates(s, q, QStringLiteral("3"), {56, 57, 60, 61});
    PutCandidates(s, q, QStringLiteral("4"), {78, 79, 82, 83});

    // Leavers with the Abitur.
    const QString table54 = QStringLiteral("Satz54");
    const QString withAbitur = QStringLiteral(" AND RIGHT(V54AART,1) = 'K' ");
    const QString foreignLeavers = QStringLiteral(" AND (V54NAT <> '' And V54NAT <> '   ')");
    // Each figure goes to two cells: with a total of 40 and 22 women, cells 162 and 14 get 18,
    // cells 161 and 15 get 22.
    Put(s, {162, 14}, {161, 15}, q.sum("V5462", table54, withAbitur), q.sum("V5462W", table54, withAbitur));
    Put(s, {160, 18}, {159, 19}, q.sum("V5462", table54, foreignLeavers + withAbitur),
        q.sum("V5462W", table54, foreignLeavers + withAbitur));

    // Leavers of the final grade without the Abitur.
    const QString withoutAbitur = QStringLiteral(" AND RIGHT(V54AART,1) <> 'K' ");
    const QString ofTrack = k02 ? QStringLiteral(" AND V54SGL = 'K02'") : QString();
    double total = 0, women = 0, foreignTotal = 0, foreignWomen = 0;
    // Both grades are added up before the split into cells, so that Put subtracts from the joint
    // total.
    for (const QString& g : QStringList{grade, secondGrade}) {
        if (g.isEmpty())
            continue;
        const QString own = QStringLiteral(" AND V54JG = ?") + (g == grade ? ofTrack : QString());
        total += q.sum("V5462", table54, own + withoutAbitur, {g});
        women += q.sum("V5462W", table54, own + withoutAbitur, {g});
        foreignTotal += q.sum("V5462", table54, own + foreignLeavers + withoutAbitur, {g});
        foreignWomen += q.sum("V5462W", table54, own + foreignLeavers + withoutAbitur, {g});
    }
    Put(s, {96}, {95}, total, women);
    Put(s, {94}, {93}, foreignTotal, foreignWomen);

    // Pupils of the final grade.
    const QString table81 = QStringLiteral("Satz81");
    const QString ofGrade = QStringLiteral(" AND K81JG = ?") + (k02 ? QStringLiteral(" AND K81SGL = 'K02'") : QString());
    Put(s, {44}, {41}, q.sum("K81S", table81, ofGrade, {grade}), q.sum("K81SW", table81, ofGrade, {grade}));
    Put(s, {40}, {37}, q.sum("K81AL", table81, ofGrade, {grade}), q.sum("K81ALW", table81, ofGrade, {grade}));

    // Not promoted, repeaters: every class of the grade counts.
    const QString joined = QStringLiteral("(Satz81.K81KLAK & Satz81.K81TK) = Satz82.K82KLAKX ");
    const QString track = k02 ? QStringLiteral("AND K81SGL = 'K02' ") : QString();
    // A class is matched by its two key parts joined as text, such as K81KLAK "13" and K81TK "A"
    // to K82KLAKX "13A".
    const QString notPromoted = u"K81JG = ? AND " + joined + track + u"AND Satz82.K82KART = '00' ";
    Put(s, {67}, {66}, q.classSum("K82S", notPromoted, {grade}), q.classSum("K82SW", notPromoted, {grade}));
    Put(s, {63}, {62}, q.classSum("K82AL", notPromoted, {grade}), q.classSum("K82ALW", notPromoted, {grade}));
    QList<std::pair<QString, QVariantList>> repeaters;
    // Adult education colleges are asked once for each of two K81P values, with kind 'W' for
    // repeaters; the other schools use '03' and their final grade.
    if (school.IsAdultEducationCollege)
        for (const char* t : {"G", "K"})
            repeaters.append({u"K81JG = '06' AND K81P = ?  AND " + joined + u"AND Satz82.K82KART = 'W' ",
                              {QString::fromLatin1(t)}});
    else
        repeaters.append({u"K81JG = ? AND " + joined + track + u"AND Satz82.K82KART = '03' ", {grade}});
    // Total, female, foreign total, foreign female; both college passes add to the same four sums.
    double r[4] = {0, 0, 0, 0};
    for (const auto& [condition, params] : repeaters) {
        r[0] += q.classSum("K82S", condition, params);
        r[1] += q.classSum("K82SW", condition, params);
        r[2] += q.classSum("K82AL", condition, params);
        r[3] += q.classSum("K82ALW", condition, params);
    }
    Put(s, {84}, {81}, r[0], r[1]);
    Put(s, {80}, {59}, r[2], r[3]);
    return s;
}

CandidateSums VocationalCandidateSums(core::App& app)
{
    CandidateSums s;
    Sums q(app);
    PutCandidates(s, q, QStringLiteral("1"), {12, 13, 16, 17});
    // One bracket stays open at the end, so each use has to close it before adding a further
    // condition such as the nationality. The accepted V54AART depends on the track: '4K' counts
    // for D02 but not for D01.
    const QString kinds = QStringLiteral(
        " AND (((V54SGL = 'D01' And (V54AART = '0K'  Or V54AART = '5K')) Or "
        "(V54SGL = 'D02' And (V54AART = '0K' Or V54AART = '4K')) Or"
        "((V54SGL = 'D05' Or V54SGL = 'D06') And (V54AART = '8Q' Or V54AART = '8K')))");
    const QString table54 = QStringLiteral("Satz54");
    Put(s, {162}, {161}, q.sum("V5462", table54, kinds + u')'), q.sum("V5462W", table54, kinds + u')'));
    Put(s, {160}, {159}, q.sum("V5462", table54, kinds + u") And V54NAT <> ''"),
        q.sum("V5462W", table54, kinds + u") And V54NAT <> ''"));
    return s;
}

}  // namespace surveys::abitur
