/*
 * Corrects, completes or deletes stored rows when the program starts, mostly for the logged-in
 * school and in some tables for every school in the file. The work is a chain of small steps that
 * share one Repairs object, which holds the school number and picks the database file. A typical
 * step first counts or looks up what needs repair and writes when something is found. The first
 * failing statement ends its group, and its error is handed to the caller. Order matters in group
 * B, where later steps build on rows that earlier ones filled, moved or left unchanged. The date
 * settings and the version number at the end stand apart from the repairs and work on the
 * application's state and settings.
 */
#include "startup/StartupRepairs.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/database/SchemaOperations.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/HousekeepingSupport.h"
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
namespace errors = platform::db::errors;

// Rows can be counted and looked up in all four files, but the class below has write methods for
// Survey and Admin alone.
enum class File { Survey, Admin, KeyTables, SchoolDirectory };

// The school's repairs: the statements and the counts they test, on the
// files the steps name.
class Repairs {
public:
    // The school number is copied here, so an object built before a change of school goes on
    // working for the old one. Build a new object for each run.
    explicit Repairs(core::App& a) : app(a), n(a.school.CurrentSchoolNumber) {}

    core::App& app;
    const QString n;  // the school number

    // School forms are two-character codes, and a one-letter form is padded with a blank: compare
    // with "G ", not with "G".
    const QString& form() const { return app.school.SchoolForm; }
    // The school's rows: the criteria names the school as "?", and the
    // statement or count takes school() as its values.
    static QString ofSchool() { return QStringLiteral("zSNR = ?"); }
    // Holds one value, so it fits statements with exactly one "?". Criteria with further
    // placeholders need their own list, with the values in the order of the question marks.
    QVariantList school() const { return {n}; }

    // DCount on the file that holds the table; -1 after its message. The
    // criteria's "?" take `params` in order.
    int count(File file, const QString& domain, const QString& criteria = {}, const QVariantList& params = {},
              const QString& expression = {})
    {
        // The domain functions take their file from this shared field, and nothing here sets it
        // back. Each count and lookup therefore sets it anew and must not rely on the file of the
        // call before.
        app.db.CurrentDomainDbPath = path(file);
        return core::DCount(app, expression.isEmpty() ? QStringLiteral("*") : expression, domain, criteria, params);
    }
    QVariant lookup(File file, const QString& expression, const QString& domain, const QString& criteria,
                    const QVariantList& params)
    {
        app.db.CurrentDomainDbPath = path(file);
        return core::DLookup(app, expression, domain, criteria, params);
    }
    // The number value of the school's looked-up text, blanks removed; ""
    // counts as 0.
    double schoolNumberOf(File file, const QString& expression, const QString& domain)
    {
        // The number is read from the text, so stored texts such as "25" and " 25 " both give 25
        // and can be compared with a version or a year.
        return platform::db::vbaVal(platform::db::toText(lookup(file, expression, domain, ofSchool(), school())).trimmed());
    }

    // A failed count gives -1 and so reads as "no rows": the step that asks is skipped and the run
    // goes on, whereas a failed write ends it.
    bool schoolHas(const QString& table) { return count(File::Survey, table, ofSchool(), school()) > 0; }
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
    // Every statement of the list takes the same values.
    Status survey(const QStringList& statements, const QVariantList& params = {})
    {
        // Stops at the first failure. No transaction is opened here, so the statements before it
        // stay written, and each statement has to make sense without the later ones.
        for (const QString& s : statements)
            if (Status done = survey(s, params); !done.ok())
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
        // Reached only by a value outside the enumeration. A new file needs its own case above, or
        // its counts would run with an empty path.
        return {};
    }
    static Status run(Database* db, const QString& statement, const QVariantList& params)
    {
        // A database that is not open becomes an ordinary error here, so the steps may call
        // survey() and admin() without testing the pointer first.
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
    // Compares the last two characters of I20IDAT with the preset and, where they are equal,
    // characters 3 and 4 with '05'. With a preset of "24", a text ending in "23" is old, and so is
    // one ending in "24" with "04" in the middle; with "05" there it is kept.
    const QString older = QStringLiteral("(Right(I20IDAT, 2) < ? Or (Right(I20IDAT, 2) = ? And Mid(I20IDAT, 3, 2) < '05'))");
    const QVariant y = core::housekeeping::boundText(r.app.startup.PresetFileSetting);
    // The value of the preset stands twice because the criteria has two question marks for it,
    // after the one for the school. Count and delete use the same criteria and can share the list.
    const QVariantList values{r.n, y, y};
    if (r.count(File::Survey, QStringLiteral("SATZ20"), r.ofSchool() + u" And " + older, values) <= 0)
        return {};
    return r.survey(u"Delete * From Satz20 WHERE zSNR = ? And " + older + u';', values);
}

Status supportGroupRow(Repairs& r)
{
    // This step works on a recordset instead of a statement, so the test for an open database that
    // run() makes elsewhere has to be made here.
    Database* survey = r.app.db.SurveyDb.get();
    if (!survey)
        return errors::make(errors::ObjectInvalid);
    auto opened = survey->openRecordset(QStringLiteral("Select * From Satz90 Where zSNR = ?"), r.school());
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    // One row per school is enough, and an existing row is left as it is, whatever its "aktiv"
    // says.
    if (!rs.eof())
        return {};
    // The new row is only a buffer until update() stores it. When setting a field fails, the early
    // return leaves no half-filled row behind.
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
    // A single row from before the current school year is enough to delete all rows of the school
    // in VorgabeLID, the newer ones included. With a school year text that begins with "2024", a
    // row of 2023 triggers this.
    if (r.count(File::Admin, QStringLiteral("VorgabeLID"), r.ofSchool() + u" And (IsNull(Jahr) Or Jahr < ?)",
                {r.n, core::housekeeping::boundText(r.app.SchoolYearText.left(4))}, QStringLiteral("Jahr"))
        <= 0)
        return {};
    return r.admin(QStringLiteral("Delete * From VorgabeLID Where zSNR = ?"), r.school());
}

// --- group B ----------------------------------------------------------------

// B1
Status authorityShortName(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz01")))
        return {};
    // A short name that is already there is kept, even if the school directory has a different
    // one. Blanks alone count as empty.
    if (!platform::db::toText(
             r.lookup(File::Survey, QStringLiteral("B01TKUR"), QStringLiteral("Satz01"), r.ofSchool(), r.school()))
             .trimmed()
             .isEmpty())
        return {};
    // The name is found in two hops: the school number leads to the authority's number in DBS, and
    // that number is then looked up in Schulträger, where the key column is called Schulnr as
    // well.
    const QString authority = platform::db::toText(r.lookup(File::SchoolDirectory, QStringLiteral("SchulträgerNr"),
                                                            QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"),
                                                            r.school()));
    const QString shortName = platform::db::toText(r.lookup(File::SchoolDirectory, QStringLiteral("KurzBez"),
                                                            QStringLiteral("Schulträger"),
                                                            QStringLiteral("Schulnr = ?"),
                                                            {core::housekeeping::boundText(authority.trimmed())}));
    return r.survey(QStringLiteral("Update Satz01 SET B01TKUR = ? Where zsnr = ?"), {core::housekeeping::boundText(shortName), r.n});
}

// B2
Status rowsWithoutId(Repairs& r)
{
    // These deletes have no school criteria and so reach the rows of every school in the file. A
    // row whose ID is Null is not matched by "= 0" and stays.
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
    // Fills only Null with the text '0'. A mark that was already entered is not touched, so the
    // statement can run at every start.
    return r.survey(QStringLiteral("UPDATE Satz01 SET B01KEINS49 = '0' WHERE zSNR = ? And Isnull(B01KEINS49)"), r.school());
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
    if (r.schoolNumberOf(File::Survey, QStringLiteral("K84VersBuild"), QStringLiteral("Satz84")) == revision)
        return {};
    // The total check is invalidated before the new build number is stored. The other way round, a
    // run that broke off in between would have recorded the build while the outdated check still
    // counted, and the next start would see no difference.
    plausi::InvalidateTotalCheck(r.app);
    return r.survey(QStringLiteral("UPDATE Satz84 Set K84VersBuild = ? Where zSnr = ?"), {QString::number(revision), r.n});
}

// B6
Status programVersionOfClassTotals(Repairs& r)
{
    // Tests for a different version, not for an older one, so going back to a lower version
    // deletes the school's class totals too. The step comes after the build number, because once
    // the rows are gone there is no stored build left to compare.
    const int version = VersionNumber(r.app.version.Major, r.app.version.Minor);
    if (r.schoolNumberOf(File::Survey, QStringLiteral("K84Version"), QStringLiteral("Satz84")) == version)
        return {};
    return r.survey(QStringLiteral("DELETE * From Satz84 WHERE zSNR = ?"), r.school());
}

int surveyYear(const core::App& app)
{
    // A school year text such as "2024/25" gives 25. Two steps compare this number with the year
    // stored in their rows.
    return static_cast<int>(platform::db::vbaVal(app.SchoolYearText.right(2)));
}

// B7
Status surveyYearOfBoardingPlaces(Repairs& r)
{
    // X97Major is compared with the two-digit survey year, not with a program version. Rows from
    // another year are deleted, not converted.
    if (r.schoolNumberOf(File::Survey, QStringLiteral("X97Major"), QStringLiteral("Satz97"))
        == surveyYear(r.app))
        return {};
    return r.survey(QStringLiteral("Delete * From Satz97 Where zSNR = ?"), r.school());
}

// B8
Status entryDeferrals(Repairs& r)
{
    // Concerns one school form only. The code is padded to two characters, and without the blank
    // the comparison would not match.
    if (r.form() != u"G ")
        return {};
    if (r.schoolNumberOf(File::Survey, QStringLiteral("S43Version"), QStringLiteral("Satz43"))
        == surveyYear(r.app))
        return {};
    // Clears the four entries and in the same statement stores the year that the test above reads.
    // With "25" stored, the next start in that year finds 25 equal to 25 and leaves newly entered
    // values alone.
    if (Status s = r.survey(QStringLiteral("Update Satz43 Set S4341 = NULL, S4341W = NULL, S4341A = NULL, "
                                           "S4341AW = NULL, S43Version = ? Where zSNR = ?"),
                            {core::housekeeping::boundText(r.app.SchoolYearText.right(2)), r.n});
        !s.ok())
        return s;
    // The error and hint marks belong to the entries just cleared and would otherwise go on
    // reporting on values that no longer exist.
    if (Status s = r.survey(QStringLiteral("Update Satz43 Set HFehler = 0, MFehler = 0, Hinweis = 0 Where zSNR = ?"),
                            r.school());
        !s.ok())
        return s;
    if (Status s = r.admin(QStringLiteral("Delete * From Plausitabelle Where Id = 'Zurückstellungen'")); !s.ok())
        return s;
    // The total check was made with the entries that are now gone, so its result must not stand.
    plausi::InvalidateTotalCheck(r.app);
    return {};
}

// B9
Status programVersionOfTheSchool(Repairs& r)
{
    const core::ProgramVersion& v = r.app.version;
    // Reset first, because the flag is to speak for this start: it becomes true only if a
    // difference is found or the school had no version row yet.
    r.app.startup.ProgramVersionChanged = false;
    bool majorChange = false;
    if (r.count(File::Admin, QStringLiteral("Programmversion"), r.ofSchool(), r.school()) != 0) {
        // Reads one column of the school's version row as a number, so that it can be compared
        // directly with the running program's numbers.
        const auto stored = [&](const char* column) {
            return r.schoolNumberOf(File::Admin, QLatin1String(column), QStringLiteral("Programmversion"));
        };
        const double major = stored("Major");
        const double minor = stored("Minor");
        const double revision = stored("Revision");
        if (revision != v.Revision || minor != v.Minor || major != v.Major) {
            // Two grades of change: any difference sets ProgramVersionChanged, but only a new
            // major or minor number leads to the resets further down. From 5.2.10 to 5.2.11 the
            // flag is set and the entries stay; from 5.2.10 to 5.3.0 they are reset as well.
            majorChange = minor != v.Minor || major != v.Major;
            r.app.startup.ProgramVersionChanged = true;
            if (Status s = r.admin(
                    QStringLiteral("Update Programmversion Set Major = ?, Minor = ?, Revision = ? Where zSNR = ?"),
                    {v.Major, v.Minor, v.Revision, r.n});
                !s.ok())
                return s;
        }
    } else {
        // The first start for this school counts as a change, but majorChange stays false: there
        // is no earlier version whose entries would have to be cleared.
        r.app.startup.ProgramVersionChanged = true;
        if (Status s = r.admin(
                QStringLiteral("Insert Into Programmversion (zSNR, Major, Minor, Revision) Values (?, ?, ?, ?)"),
                {r.n, v.Major, v.Minor, v.Revision});
            !s.ok())
            return s;
    }
    if (!majorChange)
        return {};
    if (r.schoolHas(QStringLiteral("Satz01"))) {
        if (Status s = r.admin(QStringLiteral("Update Satz01 Set B01bilingual = NULL Where zSNR = ?"), r.school()); !s.ok())
            return s;
        if (Status s = r.admin(QStringLiteral("Update Satz01 Set B01IntKon = NULL Where zSNR = ?"), r.school()); !s.ok())
            return s;
    }
    // The group figures go back to 0 together with the error and hint marks and the check date,
    // since those described the old figures. The row itself stays, so the support group step has
    // nothing to add.
    if (r.schoolHas(QStringLiteral("Satz90")))
        return r.survey(
            QStringLiteral("Update Satz90 Set X90DFKGR = 0, X90DFKTI = 0, X90DFKTNZ = 0, X90DFGGR = 0, X90DFGTI = 0, X90DFGTNZ = 0, "
            u"X90IFKGR = 0, X90IFKTI = 0, X90FFMGR = 0, X90FFMTI = 0, X90FFFGR = 0, X90FFFTI = 0, X90ADSGR = 0, "
            u"X90ADSTI = 0, X90ADSTNZ = 0, X90AAVGR = 0, X90AAVTI = 0, X90AAVTNZ = 0, X90BGR = 0, X90BTI = 0, "
            u"X90BTNZ = 0, X90CGR = 0, X90CTI = 0, X90CTNZ = 0, X90DGR = 0, X90DTI = 0, X90DTNZ = 0, X90EGR = 0, "
            u"X90ETI = 0, X90ETNZ = 0, X90BF = False, HFehler = 0, MFehler = 0, Hinweis = 0, geprüft = '01.01.1950' "
                           "Where zSNR = ?"),
            r.school());
    return {};
}

// B10
Status migrationCounts(Repairs& r)
{
    // Finds rows in which at least one of the two counts is Null. Usually there are none, and then
    // nothing is written.
    if (r.count(File::Survey, QStringLiteral("SATZ98"), r.ofSchool() + u" And (IsNull(X98ZG) Or IsNull(X98SIE))",
                r.school())
        <= 0)
        return {};
    // Two statements, because a row may lack just one of the counts. A single one that set both
    // columns would overwrite the count that is there with 0.
    return r.survey({QStringLiteral("UPDATE Satz98 SET X98ZG = 0 WHERE zSNR = ? And IsNull(X98ZG)"),
                     QStringLiteral("UPDATE Satz98 SET X98SIE = 0 WHERE zSNR = ? And IsNull(X98SIE)")},
                    r.school());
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
    // The second argument goes with the table just counted: 0 after Satz95, 1 after Satz54. The
    // test reads the marks X95AS and V54AS, so this step stands before the reset of these fields
    // in B15.
    if (r.count(File::Survey, QStringLiteral("SATZ95"), QStringLiteral("Not X95AS = 0 And zSNR = ?"), r.school()) > 0)
        if (Status s = core::MergeAsMarkedRows(r.app, 0); !s.ok())
            return s;
    if (r.count(File::Survey, QStringLiteral("SATZ54"), QStringLiteral("Not V54AS = 0 And zSNR = ?"), r.school()) > 0)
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
    // The other school forms are passed over. The form comes from the application's state, not
    // from Satz01, so a change that B22 or B23 writes there does not affect this test.
    if (!IsOneOf(r.form(), {u"GY", u"GE", u"SG", u"PS"}))
        return {};
    return core::NormaliseUpperSchoolClasses(r.app, 0);
}

// B17 to B19
Status catalogueMigrations(Repairs& r)
{
    if (Status s = RecodeTeacherCodes(r.app); !s.ok())
        return s;
    if (Status s = RecodeClassCodes(r.app); !s.ok())
        return s;
    return RecodeCourseOfEducation(r.app, QStringLiteral("Abteilungsdaten"));
}

// B20, B21
Status teachingLineHours(Repairs& r)
{
    // Only the lines whose counted hours differ are written: in the normal
    // state none.
    return r.survey({QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST WHERE U71WST > 0 "
                                    "And (IsNull(U71ZSTD) Or U71ZSTD <> U71WST);"),
                     QStringLiteral("UPDATE Satz71 SET U71TK = '' WHERE Trim(U71TK) = '0';")});
}

// B22, B23
Status schoolsOfAnotherForm(Repairs& r)
{
    // Writes the form code to Satz01 only; the form held in the application's state is not changed
    // here, and the remaining steps of this run go on with it. The first list that contains the
    // school decides.
    if (core::IsSpecialNeedsSchoolAtGymnasiumLevel(r.n))
        return r.survey(QStringLiteral("UPDATE Satz01 SET B01SFKZ = 'SG' WHERE zSNR = ?;"), {r.n});
    if (core::IsSpecialNeedsSchoolAtRealschuleLevel(r.n))
        return r.survey(QStringLiteral("UPDATE Satz01 SET B01SFKZ = 'SR' WHERE zSNR = ?;"), {r.n});
    return {};
}

// B24, B25
Status originRows(Repairs& r)
{
    if (Status s = core::RenumberSatz82Ids(r.app); !s.ok())
        return s;
    // The order of the two tests matters: Satz86 need not exist in every database, and schoolHas()
    // would otherwise count in a missing table.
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
    // One statement per column, so that a Null in one duration does not wipe out the others. It
    // runs after the counts of Satz86 have been moved to Satz82, so gaps in moved rows are filled
    // as well.
    for (const char* column : {"K86OHNE", "K866M", "K8612M", "K8618M", "K86SUM"}) {
        const QString c = QLatin1String(column);
        statements << u"UPDATE Satz82 SET " + c + u" = 0 WHERE zSNR = ? And IsNull(" + c + u");";
    }
    return r.survey(statements, r.school());
}

// B27
Status nationality133(Repairs& r)
{
    // The recoding waits until the key table knows '170'. Without this test, rows could get a key
    // that the installed key table does not contain.
    if (r.count(File::KeyTables, QStringLiteral("Nationalitäten"), QStringLiteral("Schlüssel = '170'")) <= 0)
        return {};
    // No school criteria: the key is replaced for every school in the file. After the first run no
    // '133' is left in these columns, so later runs change nothing.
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
    // The same order groups as the religion window's recalculation.
    if (Status s = r.survey(surveys::scd011::ReligionSortStatements(r.app.school), r.school()); !s.ok())
        return s;
    // Fills gaps column by column, so a row with a single missing value keeps its other three.
    QStringList statements;
    for (const char* column : {"S4239", "S4239W", "S4250", "S4250W"}) {
        const QString c = QLatin1String(column);
        statements << u"UPDATE Satz42 SET " + c + u" = 0 WHERE zSNR = ? And IsNull(" + c + u");";
    }
    return r.survey(statements, r.school());
}

// B29
Status leaverSortKeys(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz51")))
        return {};
    const core::SchoolContext& school = r.app.school;
    const bool generalKind = school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool;
    // Copies V51JG from each leaver row to its detail rows, joined through V54SATZ51ID, and does
    // so for all schools in the file. The three general kinds are left out.
    if (!generalKind)
        if (Status s = r.survey(QStringLiteral("UPDATE Satz51, SATZ54 SET V54JG = V51JG WHERE V54SATZ51ID = V51SATZID;"));
            !s.ok())
            return s;
    // The same order groups as the leavers window's.
    if (generalKind || school.IsAdultEducationCollege)
        return r.survey(surveys::scd012::LeaverSortStatements(school), r.school());
    return {};
}

// B30
Status leaverDetailTracks(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz54")))
        return {};
    return r.survey(surveys::scd012::LeaverKeyCopyStatement(), r.school());
}

// B31
Status leaverStockMark(Repairs& r)
{
    return r.survey(QStringLiteral("UPDATE Satz51 SET V51BEST = '0' WHERE IsNull(V51BEST) AND zSNR = ?"), r.school());
}

// B32
Status originSchoolNumbers(Repairs& r)
{
    if (!r.schoolHas(QStringLiteral("Satz82")))
        return {};
    // Two opposite rules follow. Ordinary schools get their own number entered where no row has
    // one yet; hospital schools and adult education colleges have the column emptied when it is
    // incomplete.
    if (!plausi::IsHospitalSchool(r.app) && !r.app.school.IsAdultEducationCollege) {
        // A single filled number is enough to leave the whole school alone, since the entries may
        // then be deliberate. The update looks for the kinds in their padded form 'V ' and 'W ',
        // so it has to run before the next step trims them.
        if (r.count(File::Survey, QStringLiteral("Satz82"),
                    r.ofSchool() + u" And Not K82SNR = '' AND NOT Isnull(K82SNR)", r.school())
            > 0)
            return {};
        // The school's own number, written as a bare number as it always was.
        return r.survey(
            QStringLiteral("UPDATE Satz82 SET K82SNR = ? WHERE zSNR = ? And (K82KART = 'V ' OR K82KART = 'W ');"),
            {r.n.toLongLong(), r.n});
    }
    // One row without a number is enough for the column to be emptied in all rows of the school.
    // If every row has a number, they all stay. Null and '' are both tested because a comparison
    // with '' does not find Null.
    if (r.count(File::Survey, QStringLiteral("Satz82"), r.ofSchool() + u" And (K82SNR = '' or Isnull(K82SNR))",
                r.school())
        <= 0)
        return {};
    return r.survey(QStringLiteral("UPDATE Satz82 SET K82SNR = '' WHERE zSNR = ?;"), r.school());
}

// B33, B34
Status originKindsAndTrainingRows(Repairs& r)
{
    if (r.schoolHas(QStringLiteral("Satz82")))
        if (Status s = r.survey(QStringLiteral("UPDATE Satz82 SET K82KART = Trim(K82KART) WHERE zSNR = ?;"), r.school()); !s.ok())
            return s;
    // Only rows in which both counts are 0 are deleted. A row with a Null in either column is not
    // matched and stays.
    return r.survey(QStringLiteral("Delete * From Satz85 WHERE zSNR = ? and K85BET = 0 and K85TR = 0;"), r.school());
}

// B35 to B37
Status municipalityKeys(Repairs& r)
{
    // The same call serves Satz96 and Satz94 and takes no table name, so a school with rows in
    // both runs it twice.
    if (r.schoolHas(QStringLiteral("Satz96")))
        if (Status s = maintenance::UpdateMunicipalityKeys(r.app); !s.ok())
            return s;
    if (r.schoolHas(QStringLiteral("Satz94")))
        if (Status s = maintenance::UpdateMunicipalityKeys(r.app); !s.ok())
            return s;
    // Schools that are not vocational colleges lose their rows in Satz96 altogether. Their rows in
    // Satz94 are not affected.
    if (!r.app.school.IsVocationalCollege && r.schoolHas(QStringLiteral("Satz96")))
        return r.survey(QStringLiteral("Delete * From Satz96 WHERE zSNR = ?;"), r.school());
    return {};
}

// B38, B39
Status rowsOfNoSchoolAndOldComments(Repairs& r)
{
    if (r.anyRow(File::Survey, QStringLiteral("Satz98")))
        if (Status s = r.survey(QStringLiteral("Delete * From Satz98 WHERE zSNR = '' OR IsNull(zSNR);")); !s.ok())
            return s;
    // The limit is 1 January of the year in which the school year begins. For "2024/25", a comment
    // last changed on 31 December 2023 is deleted and one of 1 January 2024 stays. The limit is
    // passed as a date value, so the country settings play no part.
    if (r.anyRow(File::Survey, QStringLiteral("Satz03")))
        return r.survey(QStringLiteral("Delete * From Satz03 WHERE zSNR = ? And geändert < ?;"),
                        {r.n, QDate(r.app.SchoolYearText.left(4).toInt(), 1, 1)});
    return {};
}

// B40
Status teacherCodesUpperCase(Repairs& r)
{
    // Table and column carry the same number: 62 gives Satz62 with L62LEHK, and 68 gives Satz68
    // with L68LEHK. Satz67 is included because its rows are moved by B46 only after this step,
    // with their codes already in capitals.
    for (int nn = 62; nn <= 68; ++nn) {
        const QString table = u"Satz" + QString::number(nn);
        if (!r.anyRow(File::Survey, table))
            continue;
        const QString column = u"L" + QString::number(nn) + u"LEHK";
        if (Status s = r.survey(u"UPDATE " + table + u" SET " + column + u" = Ucase(" + column + u") WHERE zSNR = ?;",
                                r.school());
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
    // The table is spelled in two ways here, which Jet treats as one name because it ignores case.
    if (r.anyWithoutSchool(File::Admin, QStringLiteral("GesamtPrüfung")))
        if (Status s = r.admin(QStringLiteral("UPDATE Gesamtprüfung SET zSNR = ? WHERE IsNull(zSNR);"), r.school()); !s.ok())
            return s;
    if (r.anyWithoutSchool(File::Admin, QStringLiteral("PlausiTabelle")))
        if (Status s = r.admin(QStringLiteral("UPDATE PlausiTabelle SET zSNR = ? WHERE IsNull(zSNR);"), r.school()); !s.ok())
            return s;
    // Default data takes six characters of the file name from the third on: a name such as
    // "SC123456.TXT" gives the school "123456". The logged-in school is not used, because the file
    // may belong to another one.
    if (r.anyWithoutSchool(File::Admin, QStringLiteral("Vorgabe")))
        return r.admin(QStringLiteral("UPDATE Vorgabe SET zSNR = mid$(SCDDatei, 3, 6) WHERE IsNull(zSNR);"));
    return {};
}

// B44
Status testDefaultData(Repairs& r)
{
    // With the diagnostic display switched on, test data is kept, so that it can be worked with
    // across restarts.
    if (r.app.startup.ShowDiagnosticErrors)
        return {};
    // Runs after B43, so rows that had no school number are covered as well: "SC123456.TEST" is
    // first given the school 123456 and is then deleted here if that school is logged in.
    const QString criteria = r.ofSchool() + u" And Right(SCDDatei, 4) = 'TEST'";
    if (r.count(File::Admin, QStringLiteral("Vorgabe"), criteria, r.school()) <= 0)
        return {};
    return r.admin(u"Delete * From Vorgabe WHERE " + criteria + u';', r.school());
}

// B46
Status reducedPerformanceRows(Repairs& r)
{
    // Once the school has no rows left in Satz67, this test ends the step at once.
    if (!r.schoolHas(QStringLiteral("Satz67")))
        return {};
    return core::MoveSatz67RowsToSatz65(r.app);
}

// B47
Status approvedSupportFoci(Repairs& r)
{
    const QString reset = QStringLiteral("UPDATE GenehmigteFSP SET Neuerfassung = 0 Where zSNR = ?;");
    // The insert sets the school number only, so the second statement is needed to give
    // Neuerfassung a defined 0. A failed count gives -1, not 0, and therefore does not add a
    // second row.
    if (r.count(File::Admin, QStringLiteral("GenehmigteFSP"), QStringLiteral("zsnr = ?"), r.school()) == 0) {
        if (Status s = r.admin(QStringLiteral("Insert into GenehmigteFSP (zSNR) Values (?)"), r.school()); !s.ok())
            return s;
        return r.admin(reset, r.school());
    }
    // For a closing school the field is set back at every start. Other schools with an existing
    // row keep what is stored.
    if (r.app.school.SchoolIsClosing)
        return r.admin(reset, r.school());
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
    // The empty entries become blank lines. The break is put between the entries only, so the text
    // does not end with one.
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
    // The length of today's date gives away a two-digit year: "25.03.24" has 8 characters,
    // "25.03.2024" has 10. The message only informs; the format stays as it is and the function
    // goes on.
    if (todayText.size() == 8)
        app.ui.show({ShortDateWarning(app.LineBreak), QStringLiteral("Bitte beachten Sie:"),
                     platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});

    // Jet reads a date between # signs as month, day, year, whatever the country settings say. 5
    // March 2024 therefore has to become #03/05/2024#; in German order it would be taken for 3
    // May.
    app.startup.TodaySqlDate = u'#' + today.toString(QStringLiteral("MM/dd/yyyy")) + u'#';
    app.startup.MinBirthDateSql = QStringLiteral("#3/31/1953#");

    // Succeeds only if the user's format reads the German spelling, as dd.MM.yyyy does. The text
    // for display and the SQL value above must name the same day, so change both together.
    const QDate notYetChecked = QDate::fromString(QStringLiteral("31.03.1953"), format);
    if (notYetChecked.isValid()) {
        app.MinBirthDateText = notYetChecked.toString(format);
    } else {
        // Borrows the separator from the third character of today's date: "25/03/2024" gives "/",
        // and the text becomes "31/03/1953". The length test keeps at(2) within the text when the
        // format yields fewer than three characters.
        const QString separator = todayText.size() > 2 ? QString(todayText.at(2)) : QStringLiteral(".");
        app.MinBirthDateText = u"31" + separator + u"03" + separator + u"1953";
    }
}

int VersionNumber(int major, int minor)
{
    // Joins the digits instead of calculating: 5 and 2 give 52, 5 and 12 give 512. Use the result
    // for tests of equality only, because 6.1 gives 61 and would rank below 5.12.
    return QString(QString::number(major) + QString::number(minor)).toInt();
}

// Needs no Repairs object, since its work is done by a single call. For any form but GE the
// condition is decided by its first half, and the school number is not looked at.
Status RunRepairsA1(core::App& app)
{
    // The office's rules leave this one comprehensive school as it is.
    if (app.school.SchoolForm != u"GE"
        || core::IsSchoolWithStructuresOfFlag7(app.school.CurrentSchoolNumber))
        return {};
    return surveys::abitur::GY8GY9setzen(app, QStringLiteral("G9"));
}

// The three steps are independent of each other, but a failure in one keeps the later ones from
// running.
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
    // The first error leaves the loop, and the remaining steps wait for another run. What earlier
    // steps wrote stays, as no transaction is opened here, so a new step must cope with being run
    // again on rows it has already repaired.
    for (RepairStep step : kGroupB)
        if (Status s = step(r); !s.ok())
            return s;
    return {};
}

}  // namespace startup
