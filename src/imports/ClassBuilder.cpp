#include "imports/ClassBuilder.h"

#include "imports/ClassBuildSteps.h"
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

// The check date of rows whose checks have not run yet.
const QDate kNotYetChecked(1953, 3, 31);

// The building order of the pupil rows; the texts sort as the database
// compares them, so 5a and 5A stand together.
const QString kPupilsInBuildingOrder = QStringLiteral(
    "Select * From SIM Where Status = 2 Order by Klasse, Gliederung, Klassenart, OrgForm, AktJahrgang, "
    "Foerderschwerp, Foerderschwerp2, Schwerstbeh, Reformpdg, adressmerkmal, Staatsang;");

int domainCount(core::App& app, const QString& path, const QString& expression, const QString& domain,
                const QString& criteria = {})
{
    app.db.CurrentDomainDbPath = path;
    return core::DCount(app, expression, domain, criteria.isEmpty() ? QVariant() : QVariant(criteria));
}

// The SIM rows ready for building, each read into a plain record. A column
// the table lacks reads as empty, as the policy passes over a missing
// column.
platform::Result<QList<PupilRecord>> readPupils(Database& admin)
{
    auto rs = admin.openRecordset(kPupilsInBuildingOrder);
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    struct Column {
        const char16_t* name;
        QString PupilRecord::* text;
    };
    static const Column kColumns[] = {
        {u"Klasse", &PupilRecord::klasse},
        {u"Gliederung", &PupilRecord::gliederung},
        {u"Klassenart", &PupilRecord::klassenart},
        {u"Fachklasse", &PupilRecord::fachklasse},
        {u"OrgForm", &PupilRecord::orgForm},
        {u"AktJahrgang", &PupilRecord::aktJahrgang},
        {u"VOJahrgang", &PupilRecord::voJahrgang},
        {u"VOGliederung", &PupilRecord::voGliederung},
        {u"VOFachklasse", &PupilRecord::voFachklasse},
        {u"Foerderschwerp", &PupilRecord::foerderschwerp},
        {u"Foerderschwerp2", &PupilRecord::foerderschwerp2},
        {u"Schwerstbeh", &PupilRecord::schwerstbeh},
        {u"Reformpdg", &PupilRecord::reformpdg},
        {u"Adressmerkmal", &PupilRecord::adressmerkmal},
        {u"LAbk", &PupilRecord::lAbk},
        {u"Staatsang", &PupilRecord::staatsang},
        {u"Geschlecht", &PupilRecord::geschlecht},
        {u"Betreuung", &PupilRecord::betreuung},
        {u"PLZ", &PupilRecord::plz},
        {u"Wohnort", &PupilRecord::wohnort},
        {u"GebDat", &PupilRecord::gebDat},
        {u"JahrZuzug", &PupilRecord::jahrZuzug},
        {u"JahrEinschulung", &PupilRecord::jahrEinschulung},
        {u"JahrWechselSekI", &PupilRecord::jahrWechselSekI},
        {u"GeburtslandMutter", &PupilRecord::geburtslandMutter},
        {u"GeburtslandVater", &PupilRecord::geburtslandVater},
        {u"Verkehrssprache", &PupilRecord::verkehrssprache},
        {u"Versetzung", &PupilRecord::versetzung},
        {u"LsSchulnummer", &PupilRecord::lsSchulnummer},
        {u"LSSchulform", &PupilRecord::lsSchulform},
        {u"LSGliederung", &PupilRecord::lsGliederung},
        {u"LSFachklasse", &PupilRecord::lsFachklasse},
        {u"LSJahrgang", &PupilRecord::lsJahrgang},
        {u"LSVersetz", &PupilRecord::lsVersetz},
        {u"LSQual", &PupilRecord::lsQual},
        {u"Zeugnis", &PupilRecord::zeugnis},
        {u"Berufsabschluss", &PupilRecord::berufsabschluss},
        {u"einschulungsart", &PupilRecord::einschulungsart},
        {u"Grundschulempfehlung", &PupilRecord::grundschulempfehlung},
    };
    QList<std::pair<int, QString PupilRecord::*>> present;
    for (const Column& c : kColumns)
        if (const int index = r.fieldIndex(QString::fromUtf16(c.name)); index >= 0)
            present.append({index, c.text});
    const int moved = r.fieldIndex(QStringLiteral("zugezogen"));
    const int parentMoved = r.fieldIndex(QStringLiteral("Elternteilzugezogen"));

    QList<PupilRecord> pupils;
    for (; !r.eof(); (void)r.moveNext()) {
        PupilRecord p;
        for (const auto& [index, text] : present)
            p.*text = platform::db::toText(r.value(index));
        if (moved >= 0)
            p.zugezogen = platform::db::toBool(r.value(moved));
        if (parentMoved >= 0)
            p.elternteilzugezogen = platform::db::toBool(r.value(parentMoved));
        pupils.append(std::move(p));
    }
    return pupils;
}

// The text sizes of a table's columns, to leave a value that is too long
// for its column unset rather than refuse the whole row.
QHash<QString, int> textSizesOf(Database& db, const QString& table)
{
    QHash<QString, int> sizes;
    if (auto fields = db.fields(table); fields.ok())
        for (const platform::db::FieldInfo& f : fields.value())
            if (f.type == platform::db::FieldType::Text && f.size > 0)
                sizes.insert(f.name.toUpper(), f.size);
    return sizes;
}

using ColumnValues = QList<std::pair<QString, QVariant>>;

// One row of a table with the given columns, the values bound. A text longer
// than its column leaves that column unset, as the builders' policy passes
// over a value too long for its column.
Status insertRow(Database& db, const QString& table, const QHash<QString, int>& textSizes, const ColumnValues& values)
{
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto& [name, value] : values) {
        const int size = textSizes.value(name.toUpper(), 0);
        if (size > 0 && value.typeId() == QMetaType::QString && value.toString().size() > size)
            continue;
        names << name;
        marks << QStringLiteral("?");
        bound << value;
    }
    const auto done = db.execute(u"INSERT INTO " + table + u" (" + names.join(u", ") + u") VALUES ("
                                     + marks.join(u", ") + u");",
                                 bound);
    return done.ok() ? Status{} : Status{done.error()};
}

// The run's writing of class records: the class id and origin id counters
// and the tables' column sizes.
class ClassWriter {
public:
    ClassWriter(core::App& app, ClassBuildSteps& steps, bool singleAddressMarker, qint64 lastClassId,
                qint64 lastOriginId)
        : m_app(app),
          m_db(*app.db.SurveyDb),
          m_steps(steps),
          m_singleAddressMarker(singleAddressMarker),
          m_lastClassId(lastClassId),
          m_lastOriginId(lastOriginId)
    {
        for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz98", "Satz94", "Satz95", "Satz87"})
            m_sizes.insert(QLatin1String(table), textSizesOf(m_db, QLatin1String(table)));
    }

    // Writes one class and its child rows; false once the user aborted.
    bool write(const ClassAccumulator& cls)
    {
        const qint64 id = ++m_lastClassId;
        const QString& school = m_app.school.CurrentSchoolNumber;
        const QString childKey = cls.childKey();
        if (!insert(QStringLiteral("Satz81"), {classRow(cls, id)}))
            return false;

        QList<ColumnValues> origins;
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
        const QList<ColumnValues> migration{{{u"X98Satz81ID"_s, id},
                                             {u"zSNR"_s, school},
                                             {u"X98KLAKX"_s, childKey},
                                             {u"X98PER"_s, m.per},
                                             {u"X98ZVG"_s, m.zvg},
                                             {u"X98ZWG"_s, m.zwg},
                                             {u"X98ZNG"_s, m.zng},
                                             {u"X98SI1E"_s, m.si1e},
                                             {u"X98SI2E"_s, m.si2e},
                                             {u"X98NDVS"_s, m.ndvs},
                                             {u"X98ZG"_s, m.zg},
                                             {u"X98SIE"_s, m.sie}}};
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
        if (m_singleAddressMarker)
            row.append({u"K81ADKZ"_s, cls.addressMarker});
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

    bool insert(const QString& table, const QList<ColumnValues>& rows)
    {
        if (rows.isEmpty())
            return true;
        const QHash<QString, int>& sizes = m_sizes[table];
        return m_steps.run(
            [&]() -> Status {
                for (const ColumnValues& row : rows)
                    if (Status s = insertRow(m_db, table, sizes, row); !s.ok())
                        return s;
                return {};
            },
            &m_db);
    }

    core::App& m_app;
    Database& m_db;
    ClassBuildSteps& m_steps;
    bool m_singleAddressMarker;
    qint64 m_lastClassId;
    qint64 m_lastOriginId;
    QHash<QString, QHash<QString, int>> m_sizes;
    QHash<QString, QString> m_trackOfMarker;
};

void showMessage(core::App& app, const QString& text, const QString& title, platform::ui::Icon icon)
{
    platform::ui::Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    app.ui.show(m);
}

Status asStatus(const platform::Result<int>& done)
{
    return done.ok() ? Status{} : Status{done.error()};
}

// The deletions of the school's class records before the new ones are
// written. The residence and birth-year rows go also when their sheet is
// off; they then stay empty.
const char16_t* const kReplacedTables[] = {u"Satz81", u"Satz82", u"Satz83", u"Satz98",
                                           u"Satz94", u"Satz95", u"Satz87"};

// The findings that no longer fit the new records: class data, places of
// residence, migration history, age structure and school-entry age.
const int kReplacedFindings[] = {8, 16, 19, 20, 21};

// Steps 7 to 18 of a run: inside the unit of work on both files.
class BuildingUnit {
public:
    BuildingUnit(core::App& app, ClassBuildSteps& steps, const GroupingSettings& grouping)
        : m_app(app), m_steps(steps), m_grouping(grouping), m_origins(OriginSchoolOf(app, grouping)), m_lookups(app)
    {
        m_tally = [this](ClassAccumulator& cls, const PupilRecord& pupil) {
            TallyPupil(cls, pupil, m_origins, m_lookups);
        };
    }

    ClassBuildOutcome outcome = ClassBuildOutcome::Built;

    Status run()
    {
        Database& survey = *m_app.db.SurveyDb;
        Database& admin = *m_app.db.AdminDb;
        const QString& school = m_app.school.CurrentSchoolNumber;

        QList<PupilRecord> pupils;
        if (!m_steps.run([&]() -> Status {
                auto read = readPupils(admin);
                if (!read.ok())
                    return read.error();
                pupils = std::move(read.value());
                return {};
            }))
            return m_steps.abortError();
        if (pupils.isEmpty()) {
            showMessage(m_app, QStringLiteral("Keine Klassen zum Importieren vorhanden"), QStringLiteral("Import"),
                        platform::ui::Icon::Critical);
            outcome = ClassBuildOutcome::NothingToImport;
            return {};
        }
        core::SetStatusText(m_app.ui, QStringLiteral("Bilden der Klassen"), true);

        for (const char16_t* table : kReplacedTables)
            if (!m_steps.run([&] {
                    return asStatus(survey.execute(u"Delete * From " + QString::fromUtf16(table) + u" Where zSNR = ?;",
                                                   {school}));
                },
                             &survey))
                return m_steps.abortError();

        // The class ids follow the largest of every school, the origin ids
        // the school's own, which the deletion has just removed.
        qint64 lastClassId = 0;
        qint64 lastOriginId = 0;
        if (!m_steps.run([&]() -> Status {
                auto max = survey.scalar(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81;"));
                if (!max.ok())
                    return max.error();
                lastClassId = platform::db::toLong(max.value());
                return {};
            }))
            return m_steps.abortError();
        if (!m_steps.run([&]() -> Status {
                auto max = survey.scalar(QStringLiteral("SELECT Max(K82SatzID) FROM Satz82 WHERE zSNR = ?;"), {school});
                if (!max.ok())
                    return max.error();
                lastOriginId = platform::db::toLong(max.value());
                return {};
            }))
            return m_steps.abortError();

        ClassWriter writer(m_app, m_steps, m_grouping.singleAddressMarker, lastClassId, lastOriginId);
        for (const ClassAccumulator& cls : GroupPupils(pupils, m_grouping, m_tally))
            if (!writer.write(cls))
                return m_steps.abortError();

        AssignPartClassMarkers(m_app, m_steps);
        core::SetStatusText(m_app.ui, QStringLiteral("Bilden der Klassen"), true);
        if (m_steps.aborted())
            return m_steps.abortError();

        const std::function<Status()> closing[] = {
            [&] { return asStatus(survey.execute(QStringLiteral("Delete * From Satz84 Where zSNR = ?;"), {school})); },
            [&] { return surveys::kld::InitSchoolTotalsFromImport(m_app); },
            [&] { return core::FillResidenceMunicipalityCodes(m_app); },
            [&] { return surveys::kld::DeriveClassCategory(m_app); },
            [&] {
                core::RelinkClassChildRecords(m_app);
                return Status{};
            },
            [&] {
                // Only the school's own findings go: those of other schools
                // in the same file still fit their records.
                QList<QVariantList> rows;
                for (int beleg : kReplacedFindings)
                    rows.append({school, beleg});
                return asStatus(
                    admin.executeMany(QStringLiteral("Delete * From PlausiTabelle Where zSNR = ? And Beleg = ?;"), rows));
            },
            [&] { return surveys::kld::FoldMigrationDetails(m_app); },
        };
        for (const auto& step : closing)
            if (!m_steps.run(step, &survey))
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

bool PromotionCodesAreNumeric(const PromotionCodeCounts& counts, bool adultEducationCollege)
{
    if (counts.numeric < 1 || counts.letters != 0)
        return false;
    return adultEducationCollege || counts.shortCodes >= 1;
}

PromotionCodeCounts CountPromotionCodes(core::App& app)
{
    const QString& admin = app.paths.AdminDbPath;
    const bool wb = app.school.IsAdultEducationCollege;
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
    if (!wb && counts.numeric >= 1 && counts.letters == 0)
        counts.shortCodes = domainCount(app, admin, QStringLiteral("*"), QStringLiteral("sim"),
                                        QStringLiteral("status = 2 and (len(LSVersetz) = 1 Or Len(Versetzung) = 1)"));
    return counts;
}

bool DecidePromotionCodesNumeric(core::App& app)
{
    return PromotionCodesAreNumeric(CountPromotionCodes(app), app.school.IsAdultEducationCollege);
}

bool IsSingleAddressMarker(const AddressMarkerCounts& counts)
{
    return counts.previousYearAddresses >= 1 && counts.mainAddresses == 1 && counts.distinctMarkers == 1;
}

bool DecideSingleAddressMarker(core::App& app)
{
    const QString school = platform::db::quoted(app.school.CurrentSchoolNumber);
    const int previousYear = app.SchoolYearText.left(4).toInt() - 1;
    AddressMarkerCounts counts;
    counts.previousYearAddresses =
        domainCount(app, app.paths.SurveyDbPath, QStringLiteral("*"), QStringLiteral("Satz02"),
                    u"B02VORDAT = " + platform::db::quoted(QString::number(previousYear)) + u" And zSNR = " + school);
    if (counts.previousYearAddresses < 1)
        return false;
    counts.mainAddresses =
        domainCount(app, app.paths.SurveyDbPath, QStringLiteral("*"), QStringLiteral("Satz02"),
                    u"(IsNull(B02ART) Or Trim(B02ART) = '' Or B02ART = '1') And zSNR = " + school);
    if (counts.mainAddresses != 1)
        return false;
    counts.distinctMarkers =
        domainCount(app, app.paths.AdminDbPath, QStringLiteral("Distinct Adressmerkmal"), QStringLiteral("SIM"));
    return IsSingleAddressMarker(counts);
}

ClassBuildOutcome BuildClassesFromPupils(core::App& app)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return ClassBuildOutcome::NotStarted;
    ClassBuildSteps steps(app);
    const auto aborted = [&app] {
        app.UserCancelled = true;
        core::SetStatusText(app.ui, QString());
        return ClassBuildOutcome::Aborted;
    };

    // The staging codes follow the current catalogue before anything is
    // decided on them; the recoding reports its own failure.
    (void)RecodePupilImportCodes(app);

    GroupingSettings grouping;
    grouping.adultEducationCollege = app.school.IsAdultEducationCollege;
    grouping.promotionCodesNumeric = DecidePromotionCodesNumeric(app);

    qint64 stagedRows = 0;
    if (!steps.run([&]() -> Status {
            auto count = app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM SIM;"));
            if (!count.ok())
                return count.error();
            stagedRows = count.value();
            return {};
        }))
        return aborted();
    if (stagedRows == 0) {
        showMessage(app, QStringLiteral("Keine Klassen aus SIM eingelesen"), QStringLiteral("Bitte beachten"),
                    platform::ui::Icon::Warning);
        core::SetStatusText(app.ui, QString());
        return ClassBuildOutcome::NoPupilRows;
    }
    grouping.hospitalSchool = plausi::IsHospitalSchool(app);
    grouping.singleAddressMarker = DecideSingleAddressMarker(app);

    BuildingUnit unit(app, steps, grouping);
    // A unit that cannot begin or commit is a failed step of its own: Retry
    // runs the whole unit again from the state before it.
    bool unitDone = false;
    (void)steps.run([&]() -> Status {
        unit.outcome = ClassBuildOutcome::Built;
        const Status done = core::InSurveyAndAdminTransactions(app, [&] { return unit.run(); });
        unitDone = done.ok();
        return steps.aborted() ? Status{} : done;
    });
    if (steps.aborted())
        return aborted();

    // The guard of the school years' rise goes once the unit has changed the
    // files (or found nothing to import); a unit passed over changed nothing.
    if (unitDone)
        (void)steps.run([&] {
            return asStatus(app.db.AdminDb->execute(QStringLiteral("Delete * From ProtokollJahrgängeErhöht;")));
        });
    if (steps.aborted())
        return aborted();
    core::SetStatusText(app.ui, QString());
    return unitDone ? unit.outcome : ClassBuildOutcome::Skipped;
}

}  // namespace imports
