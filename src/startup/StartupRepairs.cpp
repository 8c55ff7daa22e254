#include "startup/StartupRepairs.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/database/SchemaOperations.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/Merges.h"
#include "core/housekeeping/Relinking.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "startup/NeighbourServices.h"
#include "surveys/abitur/ExaminationTrack.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/MigrationClassRows.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd012/LeaverTracks.h"
#include "platform/base/Text.h"

#include <QDate>

namespace startup {

namespace {

using platform::Status;
using platform::db::Database;
using platform::db::quoted;
namespace errors = platform::db::errors;

enum class File { Survey, Admin, KeyTables, SchoolDirectory };

// The school's repairs: the statements and the counts they test, on the
// files the steps name.
class Repairs {
public:
    explicit Repairs(core::App& a) : app(a), n(a.school.CurrentSchoolNumber), sn(quoted(n)) {}

    core::App& app;
    const QString n;   // the school number
    const QString sn;  // the school number as a literal of the statements

    const QString& form() const { return app.school.SchoolForm; }
    QString ofSchool() const { return u"zSNR = " + sn; }

    // DCount on the file that holds the table; -1 after its message.
    int count(File file, const QString& domain, const QString& criteria = {}, const QString& expression = {})
    {
        app.db.CurrentDomainDbPath = path(file);
        return core::DCount(app, expression.isEmpty() ? QStringLiteral("*") : expression, domain, criteria);
    }
    QVariant lookup(File file, const QString& expression, const QString& domain, const QString& criteria)
    {
        app.db.CurrentDomainDbPath = path(file);
        return core::DLookup(app, expression, domain, criteria);
    }
    // The number value of a looked-up text, blanks removed; "" counts as 0.
    double lookupNumber(File file, const QString& expression, const QString& domain, const QString& criteria)
    {
        return platform::db::vbaVal(platform::db::toText(lookup(file, expression, domain, criteria)).trimmed());
    }

    bool schoolHas(const QString& table) { return count(File::Survey, table, ofSchool()) > 0; }
    bool anyRow(File file, const QString& table) { return count(file, table) > 0; }
    bool anyWithoutSchool(File file, const QString& table)
    {
        return count(file, table, QStringLiteral("IsNull(zSNR)")) > 0;
    }

    Status survey(const QString& statement, const QVariantList& params = {})
    {
        return run(app.db.SurveyDb.get(), statement, params);
    }
    Status admin(const QString& statement, const QVariantList& params = {})
    {
        return run(app.db.AdminDb.get(), statement, params);
    }
    Status survey(const QStringList& statements)
    {
        for (const QString& s : statements)
            if (Status done = survey(s); !done.ok())
                return done;
        return {};
    }

private:
    QString path(File file) const
    {
        switch (file) {
        case File::Survey: return app.paths.SurveyDbPath;
        case File::Admin: return app.paths.AdminDbPath;
        case File::KeyTables: return app.paths.KeyTablesDbPath;
        case File::SchoolDirectory: return app.paths.SchoolDirectoryDbPath;
        }
        return {};
    }
    static Status run(Database* db, const QString& statement, const QVariantList& params)
    {
        if (!db)
            return errors::make(errors::ObjectInvalid);
        const auto done = db->execute(statement, params);
        return done.ok() ? Status() : Status(done.error());
    }
};

using platform::text::IsOneOf;

// --- group A ----------------------------------------------------------------

Status oldImportLogRows(Repairs& r)
{
    const QString y = quoted(r.app.startup.PresetFileSetting);
    const QString older = u"(Right(I20IDAT, 2) < " + y + u" Or (Right(I20IDAT, 2) = " + y
                          + u" And Mid(I20IDAT, 3, 2) < '05'))";
    if (r.count(File::Survey, QStringLiteral("SATZ20"), r.ofSchool() + u" And " + older) <= 0)
        return {};
    return r.survey(u"Delete * From Satz20 WHERE zSNR = " + r.sn + u" And " + older + u';');
}

Status supportGroupRow(Repairs& r)
{
    Database* survey = r.app.db.SurveyDb.get();
    if (!survey)
        return errors::make(errors::ObjectInvalid);
    auto opened = survey->openRecordset(u"Select * From Satz90 Where zSNR = " + r.sn);
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    if (!rs.eof())
        return {};
    if (Status s = rs.addNew(); !s.ok())
        return s;
    if (Status s = rs.setValue(QStringLiteral("zSNR"), r.n); !s.ok())
        return s;
    // Active like every row of the school: the activation of this start has
    // already run, and the row must not wait for the next start to count.
    if (Status s = rs.setValue(QStringLiteral("aktiv"), true); !s.ok())
        return s;
    return rs.update();
}

Status outdatedTeacherDefaults(Repairs& r)
{
    const QString year = quoted(r.app.SchoolYearText.left(4));
    if (r.count(File::Admin, QStringLiteral("VorgabeLID"), r.ofSchool() + u" And (IsNull(Jahr) Or Jahr < " + year + u')',
                QStringLiteral("Jahr"))
        <= 0)
        return {};
    return r.admin(u"Delete * From VorgabeLID Where zSNR = " + r.sn);
}

// --- group B ----------------------------------------------------------------

// B1
Status authorityShortName(Repairs& r)
{
    if (r.count(File::Survey, QStringLiteral("Satz01"), r.ofSchool()) <= 0)
        return {};
    if (!platform::db::toText(r.lookup(File::Survey, QStringLiteral("B01TKUR"), QStringLiteral("Satz01"), r.ofSchool()))
             .trimmed()
             .isEmpty())
        return {};
    const QString authority = platform::db::toText(
        r.lookup(File::SchoolDirectory, QStringLiteral("SchulträgerNr"), QStringLiteral("DBS"), u"Schulnr = " + r.sn));
    const QString shortName = platform::db::toText(r.lookup(File::SchoolDirectory, QStringLiteral("KurzBez"),
                                                            QStringLiteral("Schulträger"),
                                                            u"Schulnr = " + quoted(authority.trimmed())));
    return r.survey(u"Update Satz01 SET B01TKUR = " + quoted(shortName) + u" Where zsnr = " + r.sn);
}

// B2
Status rowsWithoutId(Repairs& r)
{
    const std::pair<const char16_t*, const char16_t*> tables[] = {
        {u"Satz81", u"K81SatzID"}, {u"Satz61", u"L61SatzID"}, {u"Satz51", u"V51SatzID"}};
    for (const auto& [table, id] : tables) {
        const QString t = QString::fromUtf16(table);
        if (r.anyRow(File::Survey, t))
            if (Status s = r.survey(u"Delete * From " + t + u" Where " + QString::fromUtf16(id) + u" = 0"); !s.ok())
                return s;
    }
    return {};
}

// B4
Status practiceCourseMark(Repairs& r)
{
    return r.survey(u"UPDATE Satz01 SET B01KEINS49 = '0' WHERE zSNR = " + r.sn + u" And Isnull(B01KEINS49)");
}

// B5
Status buildNumber(Repairs& r)
{
    // A school without class totals has no build number to compare: taken
    // as an old build, its total check would be outdated at every start and
    // no delivery could follow a restart.
    if (!r.schoolHas(QStringLiteral("Satz84")))
        return {};
    const int revision = r.app.version.Revision;
    if (r.lookupNumber(File::Survey, QStringLiteral("K84VersBuild"), QStringLiteral("Satz84"), r.ofSchool()) == revision)
        return {};
    plausi::InvalidateTotalCheck(r.app);
    return r.survey(u"UPDATE Satz84 Set K84VersBuild = " + quoted(QString::number(revision)) + u" Where zSnr = " + r.sn);
}

// B6
Status programVersionOfClassTotals(Repairs& r)
{
    const int version = VersionNumber(r.app.version.Major, r.app.version.Minor);
    if (r.lookupNumber(File::Survey, QStringLiteral("K84Version"), QStringLiteral("Satz84"), r.ofSchool()) == version)
        return {};
    return r.survey(u"DELETE * From Satz84 WHERE zSNR = " + r.sn);
}

int surveyYear(const core::App& app)
{
    return static_cast<int>(platform::db::vbaVal(app.SchoolYearText.right(2)));
}

// B7
Status surveyYearOfBoardingPlaces(Repairs& r)
{
    if (r.lookupNumber(File::Survey, QStringLiteral("X97Major"), QStringLiteral("Satz97"), r.ofSchool())
        == surveyYear(r.app))
        return {};
    return r.survey(u"Delete * From Satz97 Where zSNR = " + r.sn);
}

// B8
Status entryDeferrals(Repairs& r)
{
    if (r.form() != u"G ")
        return {};
    if (r.lookupNumber(File::Survey, QStringLiteral("S43Version"), QStringLiteral("Satz43"), r.ofSchool())
        == surveyYear(r.app))
        return {};
    const QString yy = quoted(r.app.SchoolYearText.right(2));
    if (Status s = r.survey({u"Update Satz43 Set S4341 = NULL, S4341W = NULL, S4341A = NULL, S4341AW = NULL, "
                             u"S43Version = " + yy + u" Where zSNR = " + r.sn,
                             u"Update Satz43 Set HFehler = 0, MFehler = 0, Hinweis = 0 Where zSNR = " + r.sn});
        !s.ok())
        return s;
    if (Status s = r.admin(QStringLiteral("Delete * From Plausitabelle Where Id = 'Zurückstellungen'")); !s.ok())
        return s;
    plausi::InvalidateTotalCheck(r.app);
    return {};
}

// B9
Status programVersionOfTheSchool(Repairs& r)
{
    const core::ProgramVersion& v = r.app.version;
    r.app.startup.ProgramVersionChanged = false;
    bool majorChange = false;
    const QString numbers = QString::number(v.Major) + u", " + QString::number(v.Minor) + u", "
                            + QString::number(v.Revision);
    if (r.count(File::Admin, QStringLiteral("Programmversion"), r.ofSchool()) != 0) {
        const auto stored = [&](const char* column) {
            return r.lookupNumber(File::Admin, QLatin1String(column), QStringLiteral("Programmversion"), r.ofSchool());
        };
        const double major = stored("Major");
        const double minor = stored("Minor");
        const double revision = stored("Revision");
        if (revision != v.Revision || minor != v.Minor || major != v.Major) {
            majorChange = minor != v.Minor || major != v.Major;
            r.app.startup.ProgramVersionChanged = true;
            if (Status s = r.admin(u"Update Programmversion Set Major = " + QString::number(v.Major)
                                   + u", Minor = " + QString::number(v.Minor) + u", Revision = "
                                   + QString::number(v.Revision) + u" Where zSNR = " + r.sn);
                !s.ok())
                return s;
        }
    } else {
        r.app.startup.ProgramVersionChanged = true;
        if (Status s = r.admin(u"Insert Into Programmversion (zSNR, Major, Minor, Revision) Values (" + r.sn + u", "
                               + numbers + u')');
            !s.ok())
            return s;
    }
    if (!majorChange)
        return {};
    if (r.schoolHas(QStringLiteral("Satz01"))) {
        if (Status s = r.admin(u"Update Satz01 Set B01bilingual = NULL Where zSNR = " + r.sn); !s.ok())
            return s;
        if (Status s = r.admin(u"Update Satz01 Set B01IntKon = NULL Where zSNR = " + r.sn); !s.ok())
            return s;
    }
    if (r.schoolHas(QStringLiteral("Satz90")))
        return r.survey(
            u"Update Satz90 Set X90DFKGR = 0, X90DFKTI = 0, X90DFKTNZ = 0, X90DFGGR = 0, X90DFGTI = 0, X90DFGTNZ = 0, "
            u"X90IFKGR = 0, X90IFKTI = 0, X90FFMGR = 0, X90FFMTI = 0, X90FFFGR = 0, X90FFFTI = 0, X90ADSGR = 0, "
            u"X90ADSTI = 0, X90ADSTNZ = 0, X90AAVGR = 0, X90AAVTI = 0, X90AAVTNZ = 0, X90BGR = 0, X90BTI = 0, "
            u"X90BTNZ = 0, X90CGR = 0, X90CTI = 0, X90CTNZ = 0, X90DGR = 0, X90DTI = 0, X90DTNZ = 0, X90EGR = 0, "
            u"X90ETI = 0, X90ETNZ = 0, X90BF = False, HFehler = 0, MFehler = 0, Hinweis = 0, geprüft = '01.01.1950' "
            u"Where zSNR = " + r.sn);
    return {};
}

// B10
Status migrationCounts(Repairs& r)
{
    if (r.count(File::Survey, QStringLiteral("SATZ98"), r.ofSchool() + u" And (IsNull(X98ZG) Or IsNull(X98SIE))") <= 0)
        return {};
    return r.survey({u"UPDATE Satz98 SET X98ZG = 0 WHERE zSNR = " + r.sn + u" And IsNull(X98ZG)",
                     u"UPDATE Satz98 SET X98SIE = 0 WHERE zSNR = " + r.sn + u" And IsNull(X98SIE)"});
}

// B12
Status reconciliationRowsWithoutSchool(Repairs& r)
{
    if (!r.anyWithoutSchool(File::Survey, QStringLiteral("AbiPLZwischentabelle")))
        return {};
    return r.survey(QStringLiteral("Delete * from AbiPLZwischentabelle WHERE IsNull(zSNR);"));
}

// B13, B14
Status resettlerRows(Repairs& r)
{
    if (r.count(File::Survey, QStringLiteral("SATZ95"), u"Not X95AS = 0 And zSNR = " + r.sn) > 0)
        if (Status s = core::MergeAsMarkedRows(r.app, 0); !s.ok())
            return s;
    if (r.count(File::Survey, QStringLiteral("SATZ54"), u"Not V54AS = 0 And zSNR = " + r.sn) > 0)
        if (Status s = core::MergeAsMarkedRows(r.app, 1); !s.ok())
            return s;
    return {};
}

// B15
Status resettlerCounts(Repairs& r)
{
    return core::ResetAsCountFields(r.app, QString());
}

// B16
Status upperSchoolClasses(Repairs& r)
{
    if (!IsOneOf(r.form(), {u"GY", u"GE", u"SG", u"PS"}))
        return {};
    return core::NormaliseUpperSchoolClasses(r.app, 0);
}

// B17 to B19
Status catalogueMigrations(Repairs& r)
{
    RecodeTeacherCodes(r.app);
    RecodeClassCodes(r.app);
    RecodeCourseOfEducation(r.app, QStringLiteral("Abteilungsdaten"));
    return {};
}

// B20, B21
Status teachingLineHours(Repairs& r)
{
    return r.survey({QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST WHERE U71WST > 0;"),
                     QStringLiteral("UPDATE Satz71 SET U71TK = '' WHERE Trim(U71TK) = '0';")});
}

// B22, B23
Status schoolsOfAnotherForm(Repairs& r)
{
    if (r.n == core::kSpecialNeedsSchoolAtGymnasiumLevel)
        return r.survey(QStringLiteral("UPDATE Satz01 SET B01SFKZ = 'SG' WHERE zSNR = ?;"), {r.n});
    if (r.n == core::kSpecialNeedsSchoolAtRealschuleLevel)
        return r.survey(QStringLiteral("UPDATE Satz01 SET B01SFKZ = 'SR' WHERE zSNR = ?;"), {r.n});
    return {};
}

// B24, B25
Status originRows(Repairs& r)
{
    core::RenumberSatz82Ids(r.app);
    if (core::TableExists(r.app, QStringLiteral("Satz86"), QStringLiteral("1")) && r.schoolHas(QStringLiteral("Satz86")))
        return core::MoveSatz86CountsToSatz82(r.app);
    return {};
}

// B26
Status originDurations(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz82")))
        return {};
    QStringList statements;
    for (const char* column : {"K86OHNE", "K866M", "K8612M", "K8618M", "K86SUM"}) {
        const QString c = QLatin1String(column);
        statements << u"UPDATE Satz82 SET " + c + u" = 0 WHERE zSNR = " + r.sn + u" And IsNull(" + c + u");";
    }
    return r.survey(statements);
}

// B27
Status nationality133(Repairs& r)
{
    if (r.count(File::KeyTables, QStringLiteral("Nationalitäten"), QStringLiteral("Schlüssel = '170'")) <= 0)
        return {};
    return r.survey({QStringLiteral("UPDATE Satz83 SET K83NAT = '170' WHERE K83NAT = '133';"),
                     QStringLiteral("UPDATE Satz54 SET V54NAT = '170' WHERE V54NAT = '133';"),
                     QStringLiteral("UPDATE Satz61 SET L61NAT = '170' WHERE L61NAT = '133';"),
                     QStringLiteral("UPDATE Satz93 SET X93NAT = '170' WHERE X93NAT = '133';"),
                     QStringLiteral("UPDATE Satz95 SET X95NAT = '170' WHERE X95NAT = '133';")});
}

// B28
Status religionSortKeys(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz42")))
        return {};
    const QString s = r.sn;
    // The same order groups as the religion window's recalculation.
    QStringList statements = surveys::scd011::ReligionSortStatements(r.app.school);
    for (const char* column : {"S4239", "S4239W", "S4250", "S4250W"}) {
        const QString c = QLatin1String(column);
        statements << u"UPDATE Satz42 SET " + c + u" = 0 WHERE zSNR = " + s + u" And IsNull(" + c + u");";
    }
    return r.survey(statements);
}

// B29
Status leaverSortKeys(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz51")))
        return {};
    const core::SchoolContext& school = r.app.school;
    QStringList statements;
    const bool generalKind = school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool;
    if (!generalKind)
        statements << QStringLiteral("UPDATE Satz51, SATZ54 SET V54JG = V51JG WHERE V54SATZ51ID = V51SATZID;");
    // The same order groups as the leavers window's.
    if (generalKind || school.IsAdultEducationCollege)
        statements << surveys::scd012::LeaverSortStatements(school, r.sn);
    return r.survey(statements);
}

// B30
Status leaverDetailTracks(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz54")))
        return {};
    return r.survey(surveys::scd012::LeaverKeyCopyStatements(r.sn));
}

// B31
Status leaverStockMark(Repairs& r)
{
    return r.survey(u"UPDATE Satz51 SET V51BEST = '0' WHERE IsNull(V51BEST) AND zSNR = " + r.sn);
}

// B32
Status originSchoolNumbers(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz82")))
        return {};
    if (!plausi::IsHospitalSchool(r.app) && !r.app.school.IsAdultEducationCollege) {
        if (r.count(File::Survey, QStringLiteral("Satz82"),
                    r.ofSchool() + u" And Not K82SNR = '' AND NOT Isnull(K82SNR)")
            > 0)
            return {};
        // The school's own number, written as a bare number as it always was.
        return r.survey(u"UPDATE Satz82 SET K82SNR = " + QString::number(r.n.toLongLong()) + u" WHERE zSNR = " + r.sn
                        + u" And (K82KART = 'V ' OR K82KART = 'W ');");
    }
    if (r.count(File::Survey, QStringLiteral("Satz82"), r.ofSchool() + u" And (K82SNR = '' or Isnull(K82SNR))") <= 0)
        return {};
    return r.survey(u"UPDATE Satz82 SET K82SNR = '' WHERE zSNR = " + r.sn + u';');
}

// B33, B34
Status originKindsAndTrainingRows(Repairs& r)
{
    if (r.schoolHas(QStringLiteral("Satz82")))
        if (Status s = r.survey(u"UPDATE Satz82 SET K82KART = Trim(K82KART) WHERE zSNR = " + r.sn + u';'); !s.ok())
            return s;
    return r.survey(u"Delete * From Satz85 WHERE zSNR = " + r.sn + u" and K85BET = 0 and K85TR = 0;");
}

// B35 to B37
Status municipalityKeys(Repairs& r)
{
    if (r.schoolHas(QStringLiteral("Satz96")))
        if (Status s = maintenance::UpdateMunicipalityKeys(r.app); !s.ok())
            return s;
    if (r.schoolHas(QStringLiteral("Satz94")))
        if (Status s = maintenance::UpdateMunicipalityKeys(r.app); !s.ok())
            return s;
    if (!r.app.school.IsVocationalCollege && r.schoolHas(QStringLiteral("Satz96")))
        return r.survey(u"Delete * From Satz96 WHERE zSNR = " + r.sn + u';');
    return {};
}

// B38, B39
Status rowsOfNoSchoolAndOldComments(Repairs& r)
{
    if (r.anyRow(File::Survey, QStringLiteral("Satz98")))
        if (Status s = r.survey(QStringLiteral("Delete * From Satz98 WHERE zSNR = '' OR IsNull(zSNR);")); !s.ok())
            return s;
    if (r.anyRow(File::Survey, QStringLiteral("Satz03")))
        return r.survey(u"Delete * From Satz03 WHERE zSNR = " + r.sn + u" And geändert < #01/01/"
                        + r.app.SchoolYearText.left(4) + u"#;");
    return {};
}

// B40
Status teacherCodesUpperCase(Repairs& r)
{
    for (int nn = 62; nn <= 68; ++nn) {
        const QString table = u"Satz" + QString::number(nn);
        if (!r.anyRow(File::Survey, table))
            continue;
        const QString column = u"L" + QString::number(nn) + u"LEHK";
        if (Status s = r.survey(u"UPDATE " + table + u" SET " + column + u" = Ucase(" + column + u") WHERE zSNR = "
                                + r.sn + u';');
            !s.ok())
            return s;
    }
    return {};
}

// B41 to B43. Rows without a school number are given one: the logged-in
// school's, or for default data the school of the file they were read from.
// Only those rows: the rows of the other schools in the file keep theirs.
Status rowsWithoutSchoolNumber(Repairs& r)
{
    if (r.anyWithoutSchool(File::Admin, QStringLiteral("GesamtPrüfung")))
        if (Status s = r.admin(u"UPDATE Gesamtprüfung SET zSNR = " + r.sn + u" WHERE IsNull(zSNR);"); !s.ok())
            return s;
    if (r.anyWithoutSchool(File::Admin, QStringLiteral("PlausiTabelle")))
        if (Status s = r.admin(u"UPDATE PlausiTabelle SET zSNR = " + r.sn + u" WHERE IsNull(zSNR);"); !s.ok())
            return s;
    if (r.anyWithoutSchool(File::Admin, QStringLiteral("Vorgabe")))
        return r.admin(QStringLiteral("UPDATE Vorgabe SET zSNR = mid$(SCDDatei, 3, 6) WHERE IsNull(zSNR);"));
    return {};
}

// B44
Status testDefaultData(Repairs& r)
{
    if (r.app.startup.ShowDiagnosticErrors)
        return {};
    const QString criteria = r.ofSchool() + u" And Right(SCDDatei, 4) = 'TEST'";
    if (r.count(File::Admin, QStringLiteral("Vorgabe"), criteria) <= 0)
        return {};
    return r.admin(u"Delete * From Vorgabe WHERE " + criteria + u';');
}

// B46
Status reducedPerformanceRows(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz67")))
        return {};
    return core::MoveSatz67RowsToSatz65(r.app);
}

// B47
Status approvedSupportFoci(Repairs& r)
{
    const QString reset = u"UPDATE GenehmigteFSP SET Neuerfassung = 0 Where zSNR = " + r.sn + u';';
    if (r.count(File::Admin, QStringLiteral("GenehmigteFSP"), u"zsnr = " + r.sn) == 0) {
        if (Status s = r.admin(u"Insert into GenehmigteFSP (zSNR) Values (" + r.sn + u')'); !s.ok())
            return s;
        return r.admin(reset);
    }
    if (r.app.school.SchoolIsClosing)
        return r.admin(reset);
    return {};
}

using RepairStep = Status (*)(Repairs&);

// The repairs of every start, in their order.
constexpr RepairStep kGroupB[] = {
    authorityShortName,                                            // B1
    rowsWithoutId,                                                 // B2
    [](Repairs& r) { return surveys::kld::ResetOriginDurations(r.app); },  // B3
    practiceCourseMark,                                            // B4
    buildNumber,                                                   // B5
    programVersionOfClassTotals,                                   // B6
    surveyYearOfBoardingPlaces,                                    // B7
    entryDeferrals,                                                // B8
    programVersionOfTheSchool,                                     // B9
    migrationCounts,                                               // B10
    [](Repairs& r) { return surveys::kld::FoldMigrationDetails(r.app); },  // B11
    reconciliationRowsWithoutSchool,                               // B12
    resettlerRows,                                                 // B13, B14
    resettlerCounts,                                               // B15
    upperSchoolClasses,                                            // B16
    catalogueMigrations,                                           // B17 to B19
    teachingLineHours,                                             // B20, B21
    schoolsOfAnotherForm,                                          // B22, B23
    originRows,                                                    // B24, B25
    originDurations,                                               // B26
    nationality133,                                                // B27
    religionSortKeys,                                              // B28
    leaverSortKeys,                                                // B29
    leaverDetailTracks,                                            // B30
    leaverStockMark,                                               // B31
    originSchoolNumbers,                                           // B32
    originKindsAndTrainingRows,                                    // B33, B34
    municipalityKeys,                                              // B35 to B37
    rowsOfNoSchoolAndOldComments,                                  // B38, B39
    teacherCodesUpperCase,                                         // B40
    rowsWithoutSchoolNumber,                                       // B41 to B43
    testDefaultData,                                               // B44
    [](Repairs& r) { return surveys::kld::UpdateSchoolPlaceName(r.app); },  // B45
    reducedPerformanceRows,                                        // B46
    approvedSupportFoci,                                           // B47
};

}  // namespace

QString ShortDateWarning(const QString& lineBreak)
{
    return QStringList{QStringLiteral("In Ihren Ländereinstellungen ist als kurzes Datumsformat"),
                       QString(),
                       QStringLiteral("                      TT.MM.JJ "),
                       QString(),
                       QStringLiteral("eingestellt. "),
                       QString(),
                       QStringLiteral("Bitte ändern Sie dies in TT.MM.JJJJ, indem Sie unter"),
                       QStringLiteral("Arbeitsplatz / Systemsteuerung / Ländereinstellungen / Datum "),
                       QStringLiteral("dieses Format als kurzes Datumsformat eingeben.")}
        .join(lineBreak);
}

void ApplyDateSettings(core::App& app)
{
    const QString format = app.settings.ShortDateFormat;
    const QDate today = app.today();
    const QString todayText = today.toString(format);
    if (todayText.size() == 8)
        app.ui.show({ShortDateWarning(app.LineBreak), QStringLiteral("Bitte beachten Sie:"),
                     platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});

    app.startup.TodaySqlDate = u'#' + today.toString(QStringLiteral("MM/dd/yyyy")) + u'#';
    app.startup.MinBirthDateSql = QStringLiteral("#3/31/1953#");

    const QDate notYetChecked = QDate::fromString(QStringLiteral("31.03.1953"), format);
    if (notYetChecked.isValid()) {
        app.MinBirthDateText = notYetChecked.toString(format);
    } else {
        const QString separator = todayText.size() > 2 ? QString(todayText.at(2)) : QStringLiteral(".");
        app.MinBirthDateText = u"31" + separator + u"03" + separator + u"1953";
    }
}

int VersionNumber(int major, int minor)
{
    return QString(QString::number(major) + QString::number(minor)).toInt();
}

Status RunRepairsA1(core::App& app)
{
    // The office's rules leave this one comprehensive school as it is.
    if (app.school.SchoolForm != u"GE"
        || app.school.CurrentSchoolNumber == QStringView(core::kSchoolWithStructuresOfFlag7))
        return {};
    return surveys::abitur::GY8GY9setzen(app, QStringLiteral("G9"));
}

Status RunRepairsA2ToA4(core::App& app)
{
    Repairs r(app);
    if (Status s = oldImportLogRows(r); !s.ok())
        return s;
    if (Status s = supportGroupRow(r); !s.ok())
        return s;
    return outdatedTeacherDefaults(r);
}

Status RunRepairsB(core::App& app)
{
    Repairs r(app);
    for (RepairStep step : kGroupB)
        if (Status s = step(r); !s.ok())
            return s;
    return {};
}

}  // namespace startup
