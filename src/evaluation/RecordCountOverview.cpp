#include "evaluation/RecordCountOverview.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/TextHelpers.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/JetTranslator.h"

namespace evaluation {

namespace criteria {

namespace {
const QString kNotChecked = QStringLiteral("#3/31/1953#");
}

QString Checked(const QString& suffix)
{
    return u" AND geprüft" + suffix + u" > " + kNotChecked;
}

QString ErrorFree(const QString& suffix)
{
    return u" AND (Not IsNull(geprüft" + suffix + u") AND geprüft" + suffix + u" > " + kNotChecked + u") AND HFehler"
           + suffix + u" = 0 AND MFehler" + suffix + u" = 0";
}

QString ErrorFreeFlat()
{
    return u" AND Not IsNull(geprüft) AND geprüft > " + kNotChecked + u" AND HFehler = 0 AND MFehler = 0";
}

QString Addresses()
{
    return QStringLiteral(" And (Not(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = '5' Or B02ART = '6' Or "
                          "B02ART = '7')) Or IsNull(B02VOR) Or IsNull(B02DAT) Or IsNull(B02VORDAT) Or "
                          "IsNull(B02ART))");
}

QString SchoolDataPart1()
{
    return QStringLiteral(" AND (S4222 > 0 OR S4223 > 0 OR S4224 > 0 OR S4225 > 0 OR S4226 > 0 OR S4227 > 0 OR "
                          "S4228 > 0 OR S4229 > 0 OR S4231 > 0 OR S4235 > 0 OR S4236 > 0 OR S4237 > 0 OR S4238 > 0 "
                          "OR S42KLDZ > 0)");
}

QString SchoolDataPart2()
{
    return QStringLiteral(" AND (S4341 > 0 OR S4341W > 0 OR S4341A > 0 OR S4341AW > 0)");
}

QString ClassSheets()
{
    return QStringLiteral(" And (K81SGL <> 'Z01' or isnull(K81SGL) or K81SGL = '')");
}

}  // namespace criteria

QString OverviewNumber(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    const auto n = platform::db::toNumber(value);
    if (!n)
        return value.toString();
    if (*n == static_cast<double>(static_cast<qlonglong>(*n)))
        return QString::number(static_cast<qlonglong>(*n));
    return QString::number(*n, 'g', 15).replace(u'.', u',');
}

namespace {

using namespace criteria;

class Queries {
public:
    explicit Queries(Evaluation& ev)
        : m_app(ev.app), m_school(u"zSNR = " + platform::db::quoted(ev.app.school.CurrentSchoolNumber))
    {
    }

    int count(const QString& table, const QString& rest = {}) { return countIn(m_app.paths.SurveyDbPath, table, rest); }
    int findings(const QString& rest) { return countIn(m_app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), rest); }
    QVariant sum(const QString& column, const QString& table, const QString& rest = {})
    {
        m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
        return core::DSum(m_app, column, table, QString(m_school + rest));
    }
    QString directory(const QString& column)
    {
        m_app.db.CurrentDomainDbPath = m_app.paths.SchoolDirectoryDbPath;
        const QVariant v = core::DLookup(m_app, column, QStringLiteral("DBS"),
                                         QString(u"Schulnr = " + platform::db::quoted(m_app.school.CurrentSchoolNumber)));
        m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
        return v.isNull() ? QString() : v.toString();
    }
    QString lookup(const QString& column, const QString& table)
    {
        m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
        const QVariant v = core::DLookup(m_app, column, table, m_school);
        return v.isNull() ? QString() : v.toString();
    }

    // Checked and error-free cells of a row: the error-free count only when
    // something was checked (and, for a class sheet, no school-wide finding
    // of the sheet blocks it).
    void checkedCells(OverviewLine& line, const QString& table, const QString& filter, const QString& suffix = {},
                      const QString& wholeSheetId = {})
    {
        const int checked = count(table, filter + Checked(suffix));
        line.cells[1] = QString::number(checked);
        line.cells[2] = QStringLiteral("0");
        if (checked <= 0)
            return;
        if (!wholeSheetId.isEmpty() && findings(u" And Id = " + platform::db::quoted(wholeSheetId)) > 0)
            return;
        line.cells[2] = QString::number(count(table, filter + ErrorFree(suffix)));
    }

private:
    int countIn(const QString& path, const QString& table, const QString& rest)
    {
        m_app.db.CurrentDomainDbPath = path;
        const int n = core::DCount(m_app, QStringLiteral("*"), table, QString(m_school + rest));
        m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
        return n;
    }

    core::App& m_app;
    QString m_school;
};

const char16_t* const kCaptions[kOverviewRows] = {
    u"Adressen Ihrer Schule",
    u"Lehrerdaten LID 123",
    u"Unterrichtsverteilung UVD 223",
    u"Klassendaten KLD 323",
    u"Grunddaten SCD 011",
    u"Abgänge SCD 012",
    u"Abiturprüfungsergebnisse",
    u"Internatsplätze",
    u"Zuwanderungsgeschichte",
    u"Ausbildungsort/Ausbild. der Berufsschüler",
    u"Wohnorte",
    u"Altersstruktur",
    u"Deutschfördergruppen",
};

// The class data's supplementary sheet of a row: option, suffix, the Id of
// its school-wide finding.
void classSheet(Queries& q, OverviewLine& line, bool shown, const QString& suffix, const QString& wholeSheetId)
{
    line.visible = shown;
    if (!shown)
        return;
    line.cells[0] = QString::number(q.count(QStringLiteral("Satz81"), ClassSheets()));
    q.checkedCells(line, QStringLiteral("Satz81"), ClassSheets(), suffix, wholeSheetId);
}

bool examinationRowShown(const Evaluation& ev, Queries& q, const QString& directoryForm)
{
    const core::SchoolContext& s = ev.app.school;
    const QString& form = ev.SchoolFormCode;
    if (s.IsAdultEducationCollege)
        return q.directory(QStringLiteral("Schulart")) != u"R"
               && s.CurrentSchoolNumber != QStringView(core::kCollegeWithOwnRules);
    if (s.IsWaldorfSchool)
        return q.directory(QStringLiteral("Schulart")) != u"S";
    return form == u"GE" || form == u"GY" || form == u"BK" || form == u"GM" || directoryForm == u"88"
           || directoryForm == u"87";
}

}  // namespace

RecordCountOverview ComputeRecordCountOverview(Evaluation& ev)
{
    core::App& app = ev.app;
    const core::SchoolContext& s = app.school;
    const bool primary = ev.SchoolFormCode.trimmed() == u"G";
    Queries q(ev);
    RecordCountOverview o;
    for (int i = 0; i < kOverviewRows; ++i)
        o.rows[i].caption = QString::fromUtf16(kCaptions[i]);
    const auto row = [&o](OverviewRow r) -> OverviewLine& { return o.row(r); };
    const auto number = [](int n) { return QString::number(n); };

    const QString directoryForm = q.directory(QStringLiteral("SF"));

    // Record counts.
    row(OverviewRow::Addresses).cells[0] = number(q.count(QStringLiteral("Satz02"), Addresses()));
    row(OverviewRow::Teachers).cells[0] = number(q.count(QStringLiteral("Satz61")));
    row(OverviewRow::Teaching).cells[0] = number(q.count(QStringLiteral("Satz71")));
    row(OverviewRow::Classes).cells[0] = number(q.count(QStringLiteral("Satz81")));

    // School data: the religion rows and the deferral row with entries.
    OverviewLine& schoolData = row(OverviewRow::SchoolData);
    schoolData.visible = !s.IsAdultEducationCollege;
    if (schoolData.visible) {
        schoolData.cells[0] = number(q.count(QStringLiteral("Satz42"), SchoolDataPart1())
                                     + q.count(QStringLiteral("Satz43"), SchoolDataPart2()));
    }
    OverviewLine& leavers = row(OverviewRow::Leavers);
    leavers.visible = !primary;
    if (leavers.visible)
        leavers.cells[0] = number(q.count(QStringLiteral("Satz51")));
    OverviewLine& examination = row(OverviewRow::Examination);
    examination.cells[0] = number(q.count(QStringLiteral("Satz93")));

    q.checkedCells(row(OverviewRow::Addresses), QStringLiteral("Satz02"), Addresses());
    q.checkedCells(row(OverviewRow::Teachers), QStringLiteral("Satz61"), {});
    q.checkedCells(row(OverviewRow::Teaching), QStringLiteral("Satz71"), {});
    q.checkedCells(row(OverviewRow::Classes), QStringLiteral("Satz81"), {});

    classSheet(q, row(OverviewRow::Residence), app.options.ResidenceSheetOption, QStringLiteral("S"),
               QStringLiteral("SOND-Gesamtfehler"));
    classSheet(q, row(OverviewRow::AgeStructure), app.options.AgeStructureOption, QStringLiteral("S2"),
               QStringLiteral("ALTER-Gesamtfehler"));

    if (schoolData.visible) {
        const int checked = q.count(QStringLiteral("Satz42"), SchoolDataPart1() + Checked())
                            + q.count(QStringLiteral("Satz43"), SchoolDataPart2() + Checked());
        schoolData.cells[1] = number(checked);
        if (checked > 0)
            schoolData.cells[2] = number(q.count(QStringLiteral("Satz42"), SchoolDataPart1() + ErrorFree())
                                         + q.count(QStringLiteral("Satz43"), SchoolDataPart2() + ErrorFree()));
    }
    if (leavers.visible) {
        const int checked = q.count(QStringLiteral("Satz51"), Checked());
        leavers.cells[1] = number(checked);
        if (checked > 0)
            leavers.cells[2] = number(q.count(QStringLiteral("Satz51"), ErrorFreeFlat()));
    }

    // Migration history.
    OverviewLine& migration = row(OverviewRow::Migration);
    migration.visible = !s.IsAdultEducationCollege && !s.IsWaldorfSchool;
    if (!migration.visible) {
        migration.cells[0].clear();
    } else if (const int m = q.count(QStringLiteral("Satz98")); m == 0) {
        migration.cells = {QStringLiteral("keine Angaben"), QStringLiteral(" - "), QStringLiteral(" - ")};
    } else {
        migration.cells[0] = number(m);
        migration.cells[1] = number(q.count(QStringLiteral("Satz98"), Checked()));
        migration.cells[2] = number(q.count(QStringLiteral("Satz98"), ErrorFree()));
    }

    // Boarding places.
    OverviewLine& boarding = row(OverviewRow::Boarding);
    boarding.cells[2].clear();
    if (const QString x = q.lookup(QStringLiteral("X97INT"), QStringLiteral("Satz97")); !x.isEmpty()) {
        const double code = platform::db::vbaVal(x);
        boarding.cells[0] = code == 0                             ? QStringLiteral("kein Internat")
                            : (code == 1 || code == 2 || code == 3) ? QStringLiteral("Internat")
                                                                    : QStringLiteral("keine Angabe");
        boarding.cells[1] = number(q.count(QStringLiteral("Satz97"), Checked()));
        boarding.cells[2] = number(q.count(QStringLiteral("Satz97"), ErrorFreeFlat()));
    } else {
        boarding.cells = {QStringLiteral("keine Angabe"), QStringLiteral("   "), QStringLiteral("   ")};
    }

    // German support groups.
    OverviewLine& support = row(OverviewRow::GermanSupport);
    support.visible = !s.IsAdultEducationCollege;
    if (support.visible) {
        if (maintenance::HasGermanSupportGroupData(app)) {
            support.cells[0] = QStringLiteral("           1");
            support.cells[1] = number(q.count(QStringLiteral("Satz90"), Checked()));
            support.cells[2] = number(q.count(QStringLiteral("Satz90"), ErrorFreeFlat()));
        } else {
            support.cells = {QStringLiteral("keine Angabe"), QStringLiteral("   "), QStringLiteral("   ")};
        }
    }

    classSheet(q, row(OverviewRow::Training), s.IsVocationalCollege, QStringLiteral("S3"),
               QStringLiteral("AUSB-Gesamtfehler"));

    // The examination row: its checked rows are counted whenever it is shown.
    examination.visible = examinationRowShown(ev, q, directoryForm);
    if (examination.visible) {
        q.checkedCells(examination, QStringLiteral("Satz93"), {});
        if (q.findings(QStringLiteral(" And Id = 'Abi gesamt' AND (art = '1' OR art = '2')")) > 0)
            o.message = QStringLiteral("Bitte die Schülersummen in den Abiturprüfungsergebnissen prüfen");
    }

    // Totals.
    o.totals.fill(QStringLiteral("0"));
    o.totals[0] = number(q.count(QStringLiteral("Satz61")));
    o.totals[1] = OverviewNumber(core::RoundHalfUp(q.sum(QStringLiteral("L61EUNT"), QStringLiteral("Satz61")), 2));
    o.totals[2] = OverviewNumber(q.sum(QStringLiteral("L65ES"), QStringLiteral("Satz65")));
    o.totals[8] = OverviewNumber(q.sum(QStringLiteral("K81S"), QStringLiteral("Satz81")));
    o.totals[7] = OverviewNumber(q.sum(QStringLiteral("K81SW"), QStringLiteral("Satz81")));
    o.totals[6] = OverviewNumber(q.sum(QStringLiteral("K81AL"), QStringLiteral("Satz81")));
    o.totals[9] = OverviewNumber(q.sum(QStringLiteral("K81ALW"), QStringLiteral("Satz81")));
    o.showInclusion = s.IsGeneralSchool;
    if (o.showInclusion)
        o.totals[10] = OverviewNumber(q.sum(QStringLiteral("K81S"), QStringLiteral("Satz81"),
                                            QStringLiteral(" And Not IsNull(K81FSP) And Not Trim(K81FSP) = ''")));
    o.showCare = s.IsGeneralSchool || s.IsSpecialNeedsSchool;
    if (o.showCare)
        o.totals[11] = OverviewNumber(q.sum(QStringLiteral("K87BS"), QStringLiteral("Satz87"),
                                            QStringLiteral(" And Not K87OF = '0'")));
    const bool minutes = platform::db::vbaVal(ev.TimeModelCode) == 1;
    o.teachingTimeCaption = minutes ? QStringLiteral("Minuten Unterricht") : QStringLiteral("Stunden Unterricht");
    o.nonTeachingTimeCaption = minutes ? QStringLiteral("Nicht unterrichtliche Tätigkeiten (Min.)")
                                       : QStringLiteral("Nicht unterrichtliche Tätigkeiten (Std.)");
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    return o;
}

}  // namespace evaluation
