#include "print/ExaminationSummary.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/ui/MessageService.h"
#include "print/PrintoutBlocks.h"
#include "core/SpecialSchools.h"

#include <cmath>

namespace print {

namespace {

using platform::report::Document;

// The school whose final grade is semester 06 of its track K02.

qint64 whole(double value)
{
    return std::isfinite(value) ? static_cast<qint64>(std::llround(value)) : 0;
}

QString num(qint64 value)
{
    return QString::number(value);
}

// A column's total and female sum as the tables show them: the male figure
// derived, then the female one.
struct Pair {
    qint64 total = 0;
    qint64 female = 0;
    QString male() const { return num(MaleFigure(total, female)); }
    QString women() const { return num(female); }
};

// The figures of the summary, every value of a criterion bound. A question
// that fails is reported once ("Fehler bei DCount: ...", "Fehler bei DSum:
// ...") and its cells show what a failed domain function gives: -1 for a
// count, 0 for a sum.
class Figures {
public:
    explicit Figures(core::App& app) : m_app(app), m_school(app.school.CurrentSchoolNumber) {}

    // Candidates of a status ("1" to "4"), counted directly (not derived):
    // male are the sex codes 3, 5 and 6, female 4; foreign have a
    // nationality. The candidates are read once for every count.
    QString candidates(const QString& status, bool female, bool foreign)
    {
        if (!m_candidatesRead)
            readCandidates();
        if (!m_candidatesOk)
            return QStringLiteral("-1");
        const int s = status.toInt() - 1;
        if (s < 0 || s > 3)
            return QStringLiteral("0");
        return num(m_candidateCounts[s][female ? 1 : 0][foreign ? 1 : 0]);
    }

    // The total and female column summed over the same rows of a table, in
    // one question.
    Pair sums(const QString& domain, const char* totalColumn, const char* femaleColumn, const QString& criteria,
              const QVariantList& params)
    {
        platform::db::Database* db = m_app.db.SurveyDb.get();
        if (!db) {
            report("DSum", QStringLiteral("Die Datenbank ist nicht geöffnet."));
            return {};
        }
        const QString columns =
            u"SUM(" + QLatin1String(totalColumn) + u"), SUM(" + QLatin1String(femaleColumn) + u')';
        auto rs = db->openRecordset(u"SELECT " + columns + u" FROM " + domain + u" WHERE " + criteria,
                                    QVariantList{m_school} + params);
        if (!rs.ok()) {
            report("DSum", rs.error().description);
            return {};
        }
        const platform::db::Recordset& r = *rs.value();
        if (r.eof())
            return {};
        return {whole(platform::db::toNumber(r.value(0)).value_or(0)),
                whole(platform::db::toNumber(r.value(1)).value_or(0))};
    }

    // The non-promoted ("00") and repeating ("03") pupils of the final
    // grade's classes. Every class of the grade counts: a grade of several
    // classes sums them all.
    struct ClassKinds {
        Pair notPromoted, notPromotedForeign, repeaters, repeatersForeign;
    };
    ClassKinds classKinds(const QString& grade, bool semesterTrack)
    {
        ClassKinds k;
        platform::db::Database* db = m_app.db.SurveyDb.get();
        if (!db) {
            report("DSum", QStringLiteral("Die Datenbank ist nicht geöffnet."));
            return k;
        }
        const QString statement =
            u"SELECT Satz82.K82KART, SUM(Satz82.K82S), SUM(Satz82.K82AL), SUM(Satz82.K82SW), SUM(Satz82.K82ALW) "
            u"FROM Satz81, Satz82 WHERE Satz81.zSNR = ? AND Satz82.zSNR = ? And K81JG = ? "
            u"AND (Satz81.K81KLAK & Satz81.K81TK) = Satz82.K82KLAKX "
            u"AND (Satz82.K82KART = '00' Or Satz82.K82KART = '03') "
            + (semesterTrack ? QStringLiteral("AND K81SGL = 'K02' ") : QString())
            + u"GROUP BY Satz82.K82KART;";
        // Read once, as the rows come: a kind's row that cannot be read is
        // a failure of the walk.
        auto rs = db->openForwardSnapshot(statement, {m_school, m_school, grade});
        if (!rs.ok()) {
            report("DSum", rs.error().description);
            return k;
        }
        for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
            auto at = [&r](int column) { return whole(platform::db::toNumber(r.value(column)).value_or(0)); };
            const bool repeaters = platform::db::toText(r.value(0)) == u"03";
            Pair& all = repeaters ? k.repeaters : k.notPromoted;
            Pair& foreign = repeaters ? k.repeatersForeign : k.notPromotedForeign;
            all = {at(1), at(3)};
            foreign = {at(2), at(4)};
            // A kind read only in part is no figure: the cells show what a
            // failed sum gives, and the failure is reported.
            if (platform::Status moved = r.moveNext(); !moved.ok()) {
                report("DSum", moved.error().description);
                return {};
            }
        }
        return k;
    }

private:
    // Stored codes compare as the database compares texts: trailing blanks
    // do not count.
    static QString code(const QVariant& value)
    {
        QString text = platform::db::toText(value);
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    }

    void readCandidates()
    {
        m_candidatesRead = true;
        platform::db::Database* db = m_app.db.SurveyDb.get();
        if (!db) {
            report("DCount", QStringLiteral("Die Datenbank ist nicht geöffnet."));
            return;
        }
        auto rs = db->openRecordset(QStringLiteral("SELECT X93STAT, X93MW, X93NAT FROM Satz93 WHERE zSNR = ?"),
                                    {m_school});
        if (!rs.ok()) {
            report("DCount", rs.error().description);
            return;
        }
        for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
            const QString status = code(r.value(0));
            const QString sex = code(r.value(1));
            const int s = status.size() == 1 ? status.at(0).unicode() - u'1' : -1;
            const bool male = sex == u"3" || sex == u"5" || sex == u"6";
            const bool female = sex == u"4";
            // A Null nationality is no foreign one.
            const bool foreign = !r.value(2).isNull() && !code(r.value(2)).isEmpty();
            if (s >= 0 && s <= 3 && (male || female)) {
                ++m_candidateCounts[s][female ? 1 : 0][0];
                if (foreign)
                    ++m_candidateCounts[s][female ? 1 : 0][1];
            }
            if (platform::Status moved = r.moveNext(); !moved.ok()) {
                report("DCount", moved.error().description);
                return;
            }
        }
        m_candidatesOk = true;
    }

    void report(const char* function, const QString& text)
    {
        if (m_reported)
            return;
        m_reported = true;
        m_app.ui.show({.text = u"Fehler bei " + QLatin1String(function) + u": " + text});
    }

    core::App& m_app;
    QString m_school;
    bool m_reported = false;
    bool m_candidatesRead = false;
    bool m_candidatesOk = false;
    // By status, female, foreign.
    qint64 m_candidateCounts[4][2][2] = {};
};

void heading(Document& d, const QString& tableString)
{
    d.AddTable(tableString);
}

// The leavers of the SCD012 form who left without the Abitur from a grade.
const QString kWithoutAbitur = QStringLiteral(" AND RIGHT(V54AART,1) <> 'K' ");
const QString kForeignLeaver = QStringLiteral(" AND (V54NAT <> '' And V54NAT <> '   ')");

}  // namespace

qint64 MaleFigure(qint64 total, qint64 female)
{
    return total > 0 ? total - female : total;
}

QString ExaminationFinalGrade(const QString& schoolForm, const QString& schoolFormNumber,
                              const QString& schoolNumber)
{
    if (schoolForm.trimmed() == u"WB" || core::IsWaldorfSchoolWithOwnRules(schoolNumber))
        return QStringLiteral("06");
    bool isNumber = false;
    const int number = schoolFormNumber.trimmed().toInt(&isNumber);
    if (isNumber && number != 20 && number != 15 && number != 87)
        return QStringLiteral("13");
    return QStringLiteral("Q2");
}

void HauptAbiSumme(errors::PrintContext& c)
{
    Document& d = c.doc;
    const core::SchoolContext& school = c.app.school;
    const QString form = school.SchoolForm.trimmed();
    const bool semesterSchool = core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber);
    const QString grade = ExaminationFinalGrade(form, school.SchoolFormNumber, school.CurrentSchoolNumber);
    Figures q(c.app);

    // Headings.
    d.TableStyle(9);
    d.FontBold(true);
    d.FontSize(8);
    heading(d, QStringLiteral("^1400|^350|^2100|^2100|^2100|^2100;"
                              "||Bestanden|Nicht bestanden|Nicht zugelassen|Freiwillig zurückgetreten;"));
    heading(d, QStringLiteral("^1400|^350|^1050|^1050|^1050|^1050|^1050|^1050|^1050|^1050;"
                              "||Insg.|Ausl.|Insg.|Ausl.|Insg.|Ausl.|Insg.|Ausl.;"));
    c.window.PageLineCount = 3;
    d.FontBold(false);
    d.TableStyle(7);

    // The candidates by status.
    const QString label = form == u"WB" ? QStringLiteral("Studierende") : QStringLiteral("Schüler");
    QStringList male{label, QStringLiteral("m")};
    QStringList female{QStringLiteral("lt. Beleg"), QStringLiteral("w")};
    for (const char* status : {"1", "2", "3", "4"}) {
        const QString s = QLatin1String(status);
        male << q.candidates(s, false, false) << q.candidates(s, false, true);
        female << q.candidates(s, true, false) << q.candidates(s, true, true);
    }
    d.AddTable(TableOf(QStringLiteral("^1400|^350|^1050|^1050|^1050|^1050|^1050|^1050|^1050|^1050;"),
                       {male, female}));

    // The leavers with the Abitur: kinds ending in K or L.
    const QString table54 = QStringLiteral("Satz54");
    const QString abiturKinds = QStringLiteral(" AND (RIGHT(V54AART,1) = 'K' OR RIGHT(V54AART,1) = 'L')");
    const Pair a = q.sums(table54, "V5462", "V5462W", u"zSNR = ?" + abiturKinds, {});
    const Pair af = q.sums(table54, "V5462", "V5462W",
                           u"zSNR = ? And V54NAT <> '' AND V54NAT <> '000'" + abiturKinds, {});
    d.AddTable(TableOf(QStringLiteral("^1400|^350|^1050|^1050;"),
                       {{label, QStringLiteral("m"), a.male(), af.male()},
                        {QStringLiteral("lt. SCD012"), QStringLiteral("w"), a.women(), af.women()}}));

    // The leavers of the final grade without it; the upper grades of
    // Gesamtschule and Gymnasium add those of grade 13.
    const QString track = semesterSchool ? QStringLiteral(" AND V54SGL = 'K02'") : QString();
    Pair o = q.sums(table54, "V5462", "V5462W", u"zSNR = ? AND V54JG = ?" + track + kWithoutAbitur, {grade});
    Pair of = q.sums(table54, "V5462", "V5462W", u"zSNR = ? AND V54JG = ?" + track + kForeignLeaver + kWithoutAbitur,
                     {grade});
    // A final grade of 13 holds those leavers already.
    if ((form == u"GE" || form == u"SG" || form == u"GY") && grade != u"13") {
        const QString thirteen = QStringLiteral("13");
        const Pair o13 = q.sums(table54, "V5462", "V5462W", u"zSNR = ? AND V54JG = ?" + kWithoutAbitur, {thirteen});
        const Pair of13 =
            q.sums(table54, "V5462", "V5462W", u"zSNR = ? AND V54JG = ?" + kForeignLeaver + kWithoutAbitur, {thirteen});
        o = {o.total + o13.total, o.female + o13.female};
        of = {of.total + of13.total, of.female + of13.female};
    }

    // Both beside each other.
    d.Paragraph(QString());
    d.FontBold(true);
    d.TableStyle(9);
    d.Paragraph(QStringLiteral("nachrichtlich:"));
    heading(d, QStringLiteral("^1400|^350|^2100|^2100;Abgänge lt.||Abitur|ohne Abitur;SCD012|||;"));
    heading(d, QStringLiteral("^1400|^350|^1050|^1050|^1050|^1050;||Insg.|Ausl.|Insg.|Ausl.;"));
    d.FontBold(false);
    d.TableStyle(7);
    d.AddTable(TableOf(QStringLiteral("^1400|^350|^1050|^1050|^1050|^1050;"),
                       {{QString(), QStringLiteral("m"), a.male(), af.male(), o.male(), of.male()},
                        {QString(), QStringLiteral("w"), a.women(), af.women(), o.women(), of.women()}}));

    // The class data of the final grade.
    const QString table81 = QStringLiteral("Satz81");
    const QString ofGrade =
        QStringLiteral("zSNR = ? And K81JG = ?") + (semesterSchool ? QStringLiteral(" And K81SGL = 'K02'") : QString());
    const Pair s = q.sums(table81, "K81S", "K81SW", ofGrade, {grade});
    const Pair sf = q.sums(table81, "K81AL", "K81ALW", ofGrade, {grade});
    const Figures::ClassKinds k = q.classKinds(grade, semesterSchool);

    // Its headings.
    const bool adultEducation = form == u"WB";
    d.Paragraph(QString());
    d.FontBold(true);
    d.TableStyle(9);
    QString second;
    if (adultEducation || semesterSchool)
        second = QStringLiteral("KLD323(Sem 06)|||Semester|;");
    else if (grade == u"13")
        second = QStringLiteral("KLD323(JG 13)||||;");
    else
        second = QStringLiteral("KLD323(JG Q2)||||;");
    heading(d, u"^1500|^350|^1400|^1400|^1400;"
                   + (adultEducation ? QStringLiteral("Klassendaten||Schülerbestand|Gleiches |Wiederholer;")
                                     : QStringLiteral("Klassendaten||Schülerbestand|nicht versetzt|Wiederholer;"))
                   + second);
    // Its row has no end mark in the table string; the table is the same.
    heading(d, QStringLiteral("^1500|^350|^700|^700|^700|^700|^700|^700;||Insg.|Ausl.|Insg.|Ausl.|Insg.|Ausl.;"));
    d.FontBold(false);
    d.TableStyle(7);

    // Its rows.
    d.AddTable(TableOf(QStringLiteral("^1500|^350|^700|^700|^700|^700|^700|^700;"),
                       {{QString(), QStringLiteral("m"), s.male(), sf.male(), k.notPromoted.male(),
                         k.notPromotedForeign.male(), k.repeaters.male(), k.repeatersForeign.male()},
                        {QString(), QStringLiteral("w"), s.women(), sf.women(), k.notPromoted.women(),
                         k.notPromotedForeign.women(), k.repeaters.women(), k.repeatersForeign.women()}}));
}

void HauptAbiSummeBK(errors::PrintContext& c)
{
    Document& d = c.doc;
    Figures q(c.app);

    d.Paragraph(QString());
    d.Paragraph(QString());
    d.TableStyle(9);
    d.FontBold(true);
    d.FontSize(8);
    heading(d, QStringLiteral("^2100|^350|^2100;||Bestanden;"));
    heading(d, QStringLiteral("^2100|^350|^1050|^1050;||Insg.|Ausl.;"));
    c.window.PageLineCount = 3;
    d.FontBold(false);
    d.TableStyle(7);

    // The leavers with the Abitur of the tracks that lead to it.
    const QString kinds = QStringLiteral(
        "zSNR = ? AND (((V54SGL = 'D01' And (V54AART = '0K'  Or V54AART = '5K')) Or "
        "(V54SGL = 'D02' And (V54AART = '0K' Or V54AART = '4K')) Or"
        "((V54SGL = 'D05' Or V54SGL = 'D06') And (V54AART = '8Q' Or V54AART = '8K')))");
    const QString table54 = QStringLiteral("Satz54");
    const Pair b = q.sums(table54, "V5462", "V5462W", kinds + u')', {});
    const Pair bf = q.sums(table54, "V5462", "V5462W", kinds + u") And V54NAT <> ''", {});

    const QString status = QStringLiteral("1");
    d.AddTable(TableOf(QStringLiteral("^2100|^350|^1050|^1050;"),
                       {{QStringLiteral("Schüler"), QStringLiteral("m"), q.candidates(status, false, false),
                         q.candidates(status, false, true)},
                        {QStringLiteral("lt. Beleg"), QStringLiteral("w"), q.candidates(status, true, false),
                         q.candidates(status, true, true)},
                        {QStringLiteral("Abgänge mit Abitur"), QStringLiteral("m"), b.male(), bf.male()},
                        {QStringLiteral("lt. SCD012"), QStringLiteral("w"), b.women(), bf.women()}}));
}

}  // namespace print
