/*
 * Turns the staged pupils of SIM with Status 2 into the school's class records. The staging codes
 * are recoded first, then the grouping settings are decided from them, and only then does the unit
 * of work start. Inside it the pupils are read and grouped into ClassAccumulator objects, the
 * school's old rows are deleted, and each class is written to Satz81 with its child rows in six
 * further tables. Closing steps then bring dependent data into line. The steps share one
 * ClassBuildSteps object, so an Abort at any point rolls the unit back.
 */
#include "imports/ClassBuilder.h"

#include "imports/ClassBuildSteps.h"
#include "imports/ClassRecordRows.h"
#include "imports/ImportHelpers.h"
#include "imports/PartClassMarkers.h"
#include "imports/PupilGrouping.h"
#include "imports/PupilImportRecoding.h"
#include "imports/PupilTallies.h"
#include "imports/PupilTallyLookups.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/MunicipalityCodes.h"
#include "core/housekeeping/Relinking.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/MigrationClassRows.h"
#include "transfer/TrackForSchoolFormMarker.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace imports {

namespace {

using platform::Status;
using platform::db::Database;

// The building order of the pupil rows; the texts sort as the database
// compares them, so 5a and 5A stand together.
const QString kPupilsInBuildingOrder = QStringLiteral(
    "Select * From SIM Where Status = 2 Order by Klasse, Gliederung, Klassenart, OrgForm, AktJahrgang, "
    "Foerderschwerp, Foerderschwerp2, Schwerstbeh, Reformpdg, adressmerkmal, Staatsang;");

// DCount works on the file named in app.db.CurrentDomainDbPath, which is shared state. The path is
// therefore set before each count and is left standing afterwards.
int domainCount(core::App& app, const QString& path, const QString& expression, const QString& domain,
                const QString& criteria = {}, const QVariantList& params = {})
{
    app.db.CurrentDomainDbPath = path;
    return core::DCount(app, expression, domain, criteria, params);
}

// The SIM rows ready for building, each read into a plain record.
platform::Result<QList<PupilRecord>> readPupils(Database& admin)
{
    // The callback moves each record into the list. A read that fails part way returns the error
    // and drops the rows gathered so far, so no class is built from half the pupils.
    QList<PupilRecord> pupils;
    const Status read = ReadPupilRows(admin, kPupilsInBuildingOrder,
                                      [&pupils](PupilRecord&& p, const platform::db::Recordset&) {
                                          pupils.append(std::move(p));
                                      });
    if (!read.ok())
        return read.error();
    return pupils;
}

// The run's writing of class records: the class id and origin id counters
// and the tables' column sizes.
class ClassWriter : ClassRowWriter {
public:
    // The table list names the seven tables that write() fills. The two last ids are where the
    // counters start: the first class gets lastClassId + 1.
    ClassWriter(core::App& app, ClassBuildSteps& steps, bool singleAddressMarker, qint64 lastClassId,
                qint64 lastOriginId)
        : ClassRowWriter(app, steps, singleAddressMarker, lastClassId, lastOriginId,
                         {"Satz81", "Satz82", "Satz83", "Satz98", "Satz94", "Satz95", "Satz87"})
    {
    }

    // Writes one class and its child rows; false once the user aborted.
    bool write(const ClassAccumulator& cls)
    {
        // Taken once per class and put into every child row as the link to it. With a last id of
        // 120 the first class and all its children carry 121.
        const qint64 id = ++m_lastClassId;
        const QString& school = m_app.school.CurrentSchoolNumber;
        // Child rows carry this key, while the Satz81 row carries classKey(); the two come from
        // different methods and must not be swapped.
        const QString childKey = cls.childKey();
        if (!insert(QStringLiteral("Satz81"), {classRow(cls, id)}))
            return false;

        QList<ColumnValues> origins;
        // The origin id runs on across classes: after a last id of 300, a class with two origins
        // uses 301 and 302, and the next class starts at 303.
        for (const OriginEntry& o : cls.origins)
            origins.append({{u"K82SATZ81ID"_s, id},
                            {u"zSNR"_s, school},
                            {u"K82KLAKX"_s, childKey},
                            {u"K82SNR"_s, o.schoolNumber},
                            {u"K82SF"_s, o.originForm},
                            {u"K82KART"_s, o.kind},
                            {u"K82GSEM"_s, o.recommendation},
                            {u"K82S"_s, o.pupils},
                            {u"K82SW"_s, o.femalePupils},
                            {u"K82AL"_s, o.foreignPupils},
                            {u"K82ALW"_s, o.foreignFemalePupils},
                            {u"K82SATZID"_s, ++m_lastOriginId}});
        QList<ColumnValues> nationalities;
        for (const NationalityEntry& n : cls.nationalities)
            nationalities.append({{u"K83SATZ81ID"_s, id},
                                  {u"zSNR"_s, school},
                                  {u"K83KLAKX"_s, childKey},
                                  {u"K83NAT"_s, n.code},
                                  {u"K83AL"_s, n.foreignPupils},
                                  {u"K83ALW"_s, n.foreignFemalePupils}});
        const MigrationCounts& m = cls.migration;
        // Each class gets exactly one Satz98 row, also when its migration counts are all zero,
        // unlike the lists, which give one row per entry.
        ColumnValues migrationRow{{u"X98Satz81ID"_s, id}, {u"zSNR"_s, school}, {u"X98KLAKX"_s, childKey}};
        migrationRow.append(MigrationCountColumns(m));
        const QList<ColumnValues> migration{migrationRow};
        // Stays empty when the residence sheet is off, so no residence row is written.
        QList<ColumnValues> residences;
        if (m_app.options.ResidenceSheetOption)
            for (const ResidenceEntry& r : cls.residences)
                residences.append({{u"X94Satz81ID"_s, id},
                                   {u"zSNR"_s, school},
                                   {u"X94KLAKX"_s, childKey},
                                   {u"X94GMKZ"_s, r.municipalityKey},
                                   {u"X94PLZ"_s, r.postcode},
                                   {u"X94WO"_s, r.place},
                                   {u"X94KoHo"_s, r.northing},
                                   {u"X94KoRe"_s, r.easting},
                                   {u"X94S"_s, r.pupils}});
        QList<ColumnValues> ages;
        if (m_app.options.AgeStructureOption)
            for (const AgeEntry& a : cls.ages) {
                // An empty code and "000" both mean German and are stored as an empty text.
                const bool german = a.nationalityCode.isEmpty() || a.nationalityCode == u"000";
                ages.append({{u"X95Satz81ID"_s, id},
                             {u"zSNR"_s, school},
                             {u"X95KLAKX"_s, childKey},
                             {u"X95JAHR"_s, a.birthYear},
                             {u"X95NAT"_s, german ? QString() : a.nationalityCode},
                             {u"X95S"_s, a.pupils},
                             {u"X95SW"_s, a.femalePupils}});
            }
        QList<ColumnValues> care;
        for (const CareEntry& c : cls.care)
            care.append(
                {{u"K87SATZ81ID"_s, id}, {u"zSNR"_s, school}, {u"K87KLAKX"_s, childKey}, {u"K87OF"_s, c.code},
                 {u"K87BS"_s, c.pupils}});
        // The chain stops at the first insert that returns false, so after an Abort the remaining
        // tables are not tried.
        return insert(QStringLiteral("Satz82"), origins) && insert(QStringLiteral("Satz83"), nationalities)
               && insert(QStringLiteral("Satz98"), migration) && insert(QStringLiteral("Satz94"), residences)
               && insert(QStringLiteral("Satz95"), ages) && insert(QStringLiteral("Satz87"), care);
    }

private:
    ColumnValues classRow(const ClassAccumulator& cls, qint64 id)
    {
        // At adult-education colleges the parallel part is the school-form
        // marker, which names the class's track.
        QString track = cls.track;
        // The answer is kept per marker, so many classes with the same marker cause one lookup. An
        // empty answer is kept as well and not asked for again.
        if (m_app.school.IsAdultEducationCollege) {
            auto known = m_trackOfMarker.constFind(cls.parallelPart);
            if (known == m_trackOfMarker.cend())
                known = m_trackOfMarker.insert(cls.parallelPart,
                                               transfer::TrackForSchoolFormMarker(m_app, cls.parallelPart));
            track = *known;
        }
        ColumnValues row{{u"K81SatzID"_s, id},
                         {u"zSNR"_s, m_app.school.CurrentSchoolNumber},
                         {u"K81KLAK"_s, cls.classKey()}};
        // Without a single address marker the column is left out of the row altogether instead of
        // being written empty.
        if (m_singleAddressMarker)
            row.append({u"K81ADKZ"_s, cls.addressMarker});
        // Adult-education colleges get an empty K81JGT and K81FSP2. K81SBH is a yes/no column, so
        // any severeDisability other than 0 becomes true.
        row.append({{u"K81JG"_s, cls.gradePart},
                    {u"K81P"_s, cls.parallelPart},
                    {u"K81TK"_s, cls.partNumber},
                    {u"K81SGL"_s, track},
                    {u"K81JGT"_s, m_app.school.IsAdultEducationCollege ? QString() : cls.grade},
                    {u"K81FK"_s, cls.subjectClass},
                    {u"K81KART"_s, cls.courseKind},
                    {u"K81OF"_s, cls.organisationForm},
                    {u"K81FSP"_s, cls.supportFocus},
                    {u"K81FSP2"_s, m_app.school.IsAdultEducationCollege ? QString() : cls.secondSupportFocus},
                    {u"K81SBH"_s, cls.severeDisability != 0},
                    {u"K81JVA"_s, false},
                    {u"K81RPG"_s, cls.reformPedagogy},
                    {u"K81LEHK"_s, cls.teacherCode},
                    {u"K81S"_s, cls.pupils},
                    {u"K81SW"_s, cls.femalePupils},
                    {u"K81AL"_s, cls.foreignPupils},
                    {u"K81ALW"_s, cls.foreignFemalePupils},
                    {u"geprüft"_s, kNotYetChecked}});
        return row;
    }

    // Filled by classRow() at adult-education colleges only. It lives as long as the writer, which
    // is one attempt of the unit.
    QHash<QString, QString> m_trackOfMarker;
};

// The part of a run inside the unit of work on both files.
class BuildingUnit {
public:
    BuildingUnit(core::App& app, ClassBuildSteps& steps, const GroupingSettings& grouping)
        : m_app(app), m_steps(steps), m_grouping(grouping), m_origins(OriginSchoolOf(app, grouping)), m_lookups(app)
    {
        // The callback that GroupPupils gets for adding a pupil to a class. It captures this, so
        // the object must stay where it was built: a copy would still tally through the members of
        // the first one.
        m_tally = [this](ClassAccumulator& cls, const PupilRecord& pupil) {
            TallyPupil(cls, pupil, m_origins, m_lookups);
        };
    }

    // What run() reached, read by the caller after the call. run() only ever changes it to
    // NothingToImport, so the caller must set it back to Built before each attempt.
    ClassBuildOutcome outcome = ClassBuildOutcome::Built;

    // Gives an error only as abortError(), after a step helper reported an Abort; other failures
    // are settled with the user inside the steps. An empty status lets the surrounding
    // transactions commit.
    Status run()
    {
        // Dereferenced without a test: BuildClassesFromPupils has made sure that both databases
        // are open.
        Database& survey = *m_app.db.SurveyDb;
        Database& admin = *m_app.db.AdminDb;
        const QString& school = m_app.school.CurrentSchoolNumber;

        QList<PupilRecord> pupils;
        if (!ReadAsStep(m_steps, pupils, [&] { return readPupils(admin); }))
            return m_steps.abortError();
        // Also reached when the user ignored a failed read, because the list is then still empty.
        // It comes before the deletion, so the school's existing class records stay.
        if (pupils.isEmpty()) {
            ShowNothingToImport(m_app);
            outcome = ClassBuildOutcome::NothingToImport;
            return {};
        }
        core::SetStatusText(m_app.ui, QStringLiteral("Bilden der Klassen"), true);

        // The school's class records go before the new ones are written. The
        // residence and birth-year rows go also when their sheet is off;
        // they then stay empty.
        if (!DeleteSchoolRowsAsSteps(m_steps, survey,
                                     {u"Satz81", u"Satz82", u"Satz83", u"Satz98", u"Satz94", u"Satz95", u"Satz87"},
                                     school))
            return m_steps.abortError();

        // Read after the deletion, so the counters go by what the tables hold at that point. As
        // this is done within run(), a Retry of the unit reads them afresh after the rollback.
        const std::optional<LastClassIds> ids = ReadLastClassIds(m_steps, survey, school);
        if (!ids)
            return m_steps.abortError();

        ClassWriter writer(m_app, m_steps, m_grouping.singleAddressMarker, ids->classId, ids->originId);
        // The classes are written one after the other, each with its children, so an Abort ends
        // the loop between two tables and the rollback removes what was written.
        for (const ClassAccumulator& cls : GroupPupils(pupils, m_grouping, m_tally))
            if (!writer.write(cls))
                return m_steps.abortError();

        // The result is kept until the status text has been set again. The abort flag is tested
        // too, so an Abort during the marking ends the unit whatever was returned.
        const bool marked = AssignPartClassMarkers(m_app, m_steps);
        core::SetStatusText(m_app.ui, QStringLiteral("Bilden der Klassen"), true);
        if (!marked || m_steps.aborted())
            return m_steps.abortError();

        // These steps work on the class rows written and marked above, so they come last and run
        // in the order of the array.
        const std::function<Status()> closing[] = {
            [&] { return asStatus(survey.execute(QStringLiteral("Delete * From Satz84 Where zSNR = ?;"), {school})); },
            [&] { return surveys::kld::InitSchoolTotalsFromImport(m_app); },
            [&] { return core::FillResidenceMunicipalityCodes(m_app); },
            [&] { return surveys::kld::DeriveClassCategory(m_app); },
            [&] { return core::RelinkClassChildRecords(m_app); },
            // The findings that no longer fit the new records: class data,
            // places of residence, migration history, age structure and
            // school-entry age.
            [&] { return DeleteSchoolFindings(admin, school, {8, 16, 19, 20, 21}); },
            [&] { return surveys::kld::FoldMigrationDetails(m_app); },
        };
        // The savepoint of each step is on the survey database. The deletion of findings works on
        // the admin database and is covered by the unit's outer transaction. An ignored step does
        // not keep the later ones from running.
        if (!m_steps.runAll(closing, &survey))
            return m_steps.abortError();
        return {};
    }

private:
    core::App& m_app;
    ClassBuildSteps& m_steps;
    GroupingSettings m_grouping;
    OriginSchool m_origins;
    // The key-table and directory answers of the run, each asked once.
    DatabasePupilTallyLookups m_lookups;
    PupilTally m_tally;
};

}  // namespace

// One row with a letter code is enough for false, however many are numeric. With 30 numeric rows,
// no letters and no short code, the answer is true for an adult-education college and false for
// other schools.
bool PromotionCodesAreNumeric(const PromotionCodeCounts& counts, bool adultEducationCollege)
{
    if (counts.numeric < 1 || counts.letters != 0)
        return false;
    return adultEducationCollege || counts.shortCodes >= 1;
}

namespace {

// Counts rows, not codes: a row with a number in one column and a letter in the other is in both
// numeric and letters. With wb set, an empty text counts as a letter code, since only Null is
// exempt; without it, empty texts are exempt too.
PromotionCodeCounts countPromotionCodes(core::App& app, bool wb)
{
    const QString& admin = app.paths.AdminDbPath;
    PromotionCodeCounts counts;
    counts.numeric = domainCount(app, admin, QStringLiteral("*"), QStringLiteral("sim"),
                                 QStringLiteral("status = 2 and (isnumeric(versetzung) or isnumeric(lsversetz))"));
    counts.letters = domainCount(
        app, admin, QStringLiteral("*"), QStringLiteral("sim"),
        wb ? QStringLiteral("status = 2 and ((not isnull(versetzung) and not isnumeric(versetzung)) or (not "
                            "isnull(lsversetz) and not isnumeric(lsversetz)))")
           : QStringLiteral("status = 2 and ((Not isnull(lsversetz) And Not lsversetz = '' And Not "
                            "isnumeric(lsversetz)) Or (Not isnull(Versetzung) And Not Versetzung = '' And Not "
                            "isnumeric(Versetzung)))"));
    // Asked only while it can still change the decision: without numeric codes, or with letter
    // codes, the answer is false anyway. In those cases and with wb set, shortCodes keeps its
    // initial value.
    if (!wb && counts.numeric >= 1 && counts.letters == 0)
        counts.shortCodes = domainCount(app, admin, QStringLiteral("*"), QStringLiteral("sim"),
                                        QStringLiteral("status = 2 and (len(LSVersetz) = 1 Or Len(Versetzung) = 1)"));
    return counts;
}

}  // namespace

PromotionCodeCounts CountPromotionCodes(core::App& app)
{
    return countPromotionCodes(app, app.school.IsAdultEducationCollege);
}

// Uses the adult-education conditions whatever the school is. The result must be judged with
// adultEducationCollege true, because shortCodes is not counted here.
PromotionCodeCounts CountPromotionCodesWithoutShortCodes(core::App& app)
{
    return countPromotionCodes(app, true);
}

// The same school flag steers the counting and the judgement, so short codes are demanded exactly
// where they were looked for.
bool DecidePromotionCodesNumeric(core::App& app)
{
    return PromotionCodesAreNumeric(CountPromotionCodes(app), app.school.IsAdultEducationCollege);
}

bool IsSingleAddressMarker(const AddressMarkerCounts& counts)
{
    return counts.previousYearAddresses >= 1 && counts.mainAddresses == 1 && counts.distinctMarkers == 1;
}

// Applies the rule of IsSingleAddressMarker, but stops at the first count that already rules it
// out, which spares the remaining queries without changing the answer.
bool DecideSingleAddressMarker(core::App& app)
{
    const QString& school = app.school.CurrentSchoolNumber;
    // The school year's first four characters less one: a text starting with "2024" gives 2023,
    // which is bound as the text "2023".
    const int previousYear = app.SchoolYearText.left(4).toInt() - 1;
    AddressMarkerCounts counts;
    counts.previousYearAddresses = domainCount(app, app.paths.SurveyDbPath, QStringLiteral("*"), QStringLiteral("Satz02"),
                                               QStringLiteral("B02VORDAT = ? And zSNR = ?"),
                                               {QString::number(previousYear), school});
    if (counts.previousYearAddresses < 1)
        return false;
    // An address whose B02ART is Null, blank or '1' counts as a main address; two of them rule out
    // a single marker just as none does.
    counts.mainAddresses =
        domainCount(app, app.paths.SurveyDbPath, QStringLiteral("*"), QStringLiteral("Satz02"),
                    QStringLiteral("(IsNull(B02ART) Or Trim(B02ART) = '' Or B02ART = '1') And zSNR = ?"), {school});
    if (counts.mainAddresses != 1)
        return false;
    // Looks at all rows of SIM, not only those with Status 2, so a differing marker on any staged
    // pupil counts.
    counts.distinctMarkers =
        domainCount(app, app.paths.AdminDbPath, QStringLiteral("Distinct Adressmerkmal"), QStringLiteral("SIM"));
    return IsSingleAddressMarker(counts);
}

ClassBuildOutcome BuildClassesFromPupils(core::App& app)
{
    // Tested before anything else, as the later code uses both databases without asking again.
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return ClassBuildOutcome::NotStarted;
    // One object for the whole run: it serves the check for staged rows and then the unit.
    ClassBuildSteps steps(app);

    // The staging codes follow the current catalogue before anything is
    // decided on them; codes that could not be recoded build no class (the
    // recoding has told the user), and the school's records stay as they were.
    if (!RecodePupilImportCodes(app).ok())
        return ClassBuildOutcome::NotRecoded;

    GroupingSettings grouping;
    grouping.adultEducationCollege = app.school.IsAdultEducationCollege;
    // Has to follow the recoding, since it counts the codes as they stand in SIM.
    grouping.promotionCodesNumeric = DecidePromotionCodesNumeric(app);

    if (const auto ended = EndWithoutStagedPupils(app, steps, QStringLiteral("Keine Klassen aus SIM eingelesen")))
        return *ended;
    grouping.hospitalSchool = plausi::IsHospitalSchool(app);
    grouping.singleAddressMarker = DecideSingleAddressMarker(app);

    // Copies the settings and derives the origin school from them at once, so every field of
    // grouping must be set before this line.
    BuildingUnit unit(app, steps, grouping);
    return RunClassBuildingUnit(app, steps, [&unit](ClassBuildOutcome& outcome) {
        // A Retry calls this again on the same object, so a NothingToImport from the attempt
        // before must not remain. The lookups' stored answers, by contrast, are kept between
        // attempts.
        unit.outcome = ClassBuildOutcome::Built;
        const Status done = unit.run();
        outcome = unit.outcome;
        return done;
    });
}

}  // namespace imports
