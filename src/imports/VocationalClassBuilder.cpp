/*
 * Rebuilds a school's vocational class records in the survey file from the staged pupil rows in
 * SIM. The entry function recodes the staged codes, settles the run's settings and makes an open
 * class window let go of its rows, then has RunClassBuildingUnit carry out the unit. The unit
 * reads the pupils into memory, deletes the school's old records and lets GroupVocationalPupils
 * drive two callbacks: one tallies a pupil with the help of the lookups, the other writes a
 * finished class. The closing steps come last because they work on the new records. A step that
 * gives up travels back as false or an empty result and ends the unit with abortError().
 */
#include "imports/ClassBuilder.h"

#include "imports/ClassBuildSteps.h"
#include "imports/ClassImportLookups.h"
#include "imports/ClassRecordRows.h"
#include "imports/ImportHelpers.h"
#include "imports/PupilImportRecoding.h"
#include "imports/PupilTallyLookups.h"
#include "imports/VocationalClassDetails.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/housekeeping/MunicipalityCodes.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassWindowHooks.h"
#include "surveys/kld/MigrationClassRows.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace imports {

namespace {

using platform::Status;
using platform::db::Database;

// The building order of the pupil rows. The prison flag JVA is part of the
// grouping key but not of the order, so rows of one class that alternate
// in it give a record per change.
const QString kVocationalPupilsInBuildingOrder = QStringLiteral(
    "Select * From SIM Where Status = 2 Order by Klasse, Gliederung, Fachklasse, OrgForm, AktJahrgang, "
    "Foerderschwerp, Foerderschwerp2, Schwerstbeh, adressmerkmal, Staatsang;");

// The SIM rows ready for building, with the columns only vocational
// colleges fill and the Nulls the rules tell apart from empty texts. A
// column the table lacks reads as Null.
platform::Result<QList<VocationalPupil>> readVocationalPupils(Database& admin)
{
    using C = VocationalPupil;
    // Pairs a column name with the member that takes its text, so that a further text column needs
    // one more table entry and no new code.
    struct Extra {
        const char16_t* name;
        QString VocationalPupil::* text;
    };
    static const Extra kExtras[] = {
        {u"JVA", &VocationalPupil::jva},
        {u"Massnahmentraeger", &VocationalPupil::massnahmentraeger},
        {u"Betriebsort", &VocationalPupil::betriebsort},
        {u"Ausbildort", &VocationalPupil::ausbildort},
        {u"BKAZVO", &VocationalPupil::bkazvo},
    };
    // Each name stands beside the bit that isNull() tests. A column missing from this table would
    // read as not Null in every row, whatever SIM holds, so a rule that asks isNull() needs its
    // entry here.
    static const std::pair<const char16_t*, C::Column> kNullable[] = {
        {u"Klasse", C::Klasse},
        {u"Gliederung", C::Gliederung},
        {u"Fachklasse", C::Fachklasse},
        {u"OrgForm", C::OrgForm},
        {u"AktJahrgang", C::AktJahrgang},
        {u"Foerderschwerp", C::Foerderschwerp},
        {u"Foerderschwerp2", C::Foerderschwerp2},
        {u"Schwerstbeh", C::Schwerstbeh},
        {u"JVA", C::JVA},
        {u"LAbk", C::LAbk},
        {u"Adressmerkmal", C::Adressmerkmal},
        {u"Versetzung", C::Versetzung},
        {u"LSGliederung", C::LSGliederung},
        {u"LSSchulform", C::LSSchulform},
        {u"LSVersetz", C::LSVersetz},
        {u"Massnahmentraeger", C::Massnahmentraeger},
        {u"Betriebsort", C::Betriebsort},
        {u"BKAZVO", C::BKAZVO},
    };
    // These variables outlive the single callback call: the column positions and the mask of
    // absent columns are found at the first row and reused for the later ones. Without any row the
    // callback does not run and the list stays empty, which run() treats as nothing to import.
    QList<VocationalPupil> pupils;
    bool indexed = false;
    QList<std::pair<int, QString VocationalPupil::*>> extras;
    QList<std::pair<int, C::Column>> nullable;
    quint32 absent = 0;
    const Status read = ReadPupilRows(
        admin, kVocationalPupilsInBuildingOrder, [&](PupilRecord&& p, const platform::db::Recordset& r) {
            if (!indexed) {
                indexed = true;
                // An extra column the table lacks gets no position, so its member keeps the empty
                // text it was created with.
                for (const Extra& e : kExtras)
                    if (const int index = r.fieldIndex(QString::fromUtf16(e.name)); index >= 0)
                        extras.append({index, e.text});
                // A lacking column is noted as a bit in absent instead. Without JVA (256) and
                // BKAZVO (131072), for example, absent becomes 131328, and both columns then read
                // as Null in every row.
                for (const auto& [name, column] : kNullable) {
                    if (const int index = r.fieldIndex(QString::fromUtf16(name)); index >= 0)
                        nullable.append({index, column});
                    else
                        absent |= column;
                }
            }
            VocationalPupil v;
            v.row = std::move(p);
            for (const auto& [index, text] : std::as_const(extras))
                v.*text = platform::db::toText(r.value(index));
            // The mask starts from the absent columns and gains the bits of the columns that are
            // Null in this row. Starting from 0 would make a lacking column look like an empty
            // text.
            v.nulls = absent;
            for (const auto& [index, column] : std::as_const(nullable))
                if (platform::db::isNull(r.value(index)))
                    v.nulls |= column;
            pupils.append(std::move(v));
        });
    // After a failed read the rows gathered so far are dropped, so no class is built from part of
    // the pupils.
    if (!read.ok())
        return read.error();
    return pupils;
}

// The office's tables as the run reads them: each question asked once per
// run, the values bound.
class RunLookups : public VocationalLookups {
public:
    // Holds the app by reference, and so must not outlive it; run() creates one object per run,
    // which also limits how long the remembered ranks live.
    explicit RunLookups(core::App& app) : m_app(app), m_tables(app) {}

    QString municipalityKey(const QString& place, const QString& postcode) override
    {
        return m_tables.municipalityKey(place, postcode);
    }
    MunicipalityCoordinates coordinates(const QString& municipalityKey) override
    {
        return m_tables.coordinates(municipalityKey);
    }
    QString directoryFormNumber(const QString& schoolNumber) override
    {
        return m_tables.directoryFormNumber(schoolNumber);
    }
    // Answers from m_ranks where it can and asks CertificateIndex only for a new combination of
    // kind and last character.
    int certificateRank(const QString& code, const QString& kind) override
    {
        // The rank depends on the kind and the code's last character only.
        const QString key = kind.toUpper() + u'\n' + code.right(1);
        // The line break keeps the two parts of the key apart. Codes "12" and "42" of one kind
        // share an entry, since both end in "2"; the same ending under another kind gets its own.
        if (auto known = m_ranks.constFind(key); known != m_ranks.cend())
            return *known;
        const int rank = CertificateIndex(m_app, code, kind);
        m_ranks.insert(key, rank);
        return rank;
    }

private:
    core::App& m_app;
    DatabasePupilTallyLookups m_tables;
    QHash<QString, int> m_ranks;
};

// The run's writing of class records: the class id and origin id counters
// and the tables' column sizes.
class VocationalClassWriter : ClassRowWriter {
public:
    // Both counters start at the last ids in use, and the table names are those write() inserts
    // into. The date is parsed here once and then put into every class row.
    VocationalClassWriter(core::App& app, ClassBuildSteps& steps, bool singleAddressMarker, qint64 lastClassId,
                          qint64 lastOriginId)
        : ClassRowWriter(app, steps, singleAddressMarker, lastClassId, lastOriginId,
                         {"Satz81", "Satz82", "Satz83", "Satz96", "Satz85", "Satz94", "Satz95", "Satz98"}),
          m_notYetChecked(QDate::fromString(app.MinBirthDateText, QStringLiteral("dd.MM.yyyy")))
    {
    }

    // Writes one class and its child rows, in the order of the survey's
    // forms; false once the user aborted.
    bool write(const VocationalClassAccumulator& cls)
    {
        // Raised before use, so a last id of 200 gives the first class 201. The class row is
        // inserted first, because the child rows carry this id as their link to it.
        const qint64 id = ++m_lastClassId;
        if (!insert(QStringLiteral("Satz81"), {classRow(cls, id)}))
            return false;
        // Builds the four columns that begin each child row: parent id, school number, class name
        // and letter. The column names differ per table, hence the parameters; name and letter are
        // written even when empty.
        const auto head = [&](const char16_t* parent, const char16_t* name, const char16_t* letter) {
            return ColumnValues{{QString::fromUtf16(parent), id},
                                {u"zSNR"_s, m_app.school.CurrentSchoolNumber},
                                {QString::fromUtf16(name), cls.name},
                                {QString::fromUtf16(letter), cls.letter}};
        };

        // The child rows are collected in lists first and inserted together at the end, one insert
        // call per table.
        QList<ColumnValues> origins;
        for (qsizetype i = 0; i < cls.origins.size(); ++i) {
            const OriginEntry& o = cls.origins.at(i);
            ColumnValues row = head(u"K82SATZ81ID", u"K82XYKL", u"K82TK");
            // An empty text is left out of the row rather than written as an empty value; the four
            // counts after it are written even when they are 0.
            for (const auto& [column, value] : {std::pair{u"K82SNR"_s, o.schoolNumber}, std::pair{u"K82SF"_s, o.originForm},
                                                std::pair{u"K82KART"_s, o.kind}})
                if (!value.isEmpty())
                    row.append({column, value});
            row.append({{u"K82S"_s, o.pupils},
                        {u"K82SW"_s, o.femalePupils},
                        {u"K82AL"_s, o.foreignPupils},
                        {u"K82ALW"_s, o.foreignFemalePupils}});
            // originDurations is read at the same index as origins, so whoever adds an origin to
            // such a class must add its durations too. The sum is stored beside its parts: 2, 1, 0
            // and 1 give a K86SUM of 4.
            if (cls.trainsInCompanies()) {
                const OriginDurations& d = cls.originDurations.at(i);
                row.append({{u"K86OHNE"_s, d.withoutReduction},
                            {u"K866M"_s, d.sixMonths},
                            {u"K8612M"_s, d.twelveMonths},
                            {u"K8618M"_s, d.eighteenMonths},
                            {u"K86SUM"_s, d.sum()}});
            }
            // The origin counter runs on across the classes of the run, so a class with three
            // origins moves the next class's first id on by three.
            row.append({u"K82SATZID"_s, ++m_lastOriginId});
            origins.append(row);
        }

        QList<ColumnValues> nationalities;
        for (const NationalityEntry& n : cls.nationalities) {
            ColumnValues row = head(u"K83SATZ81ID", u"K83XYKL", u"K83TK");
            // A nationality entry without a code still becomes a row, just without K83NAT, so its
            // pupils are not lost from the counts.
            if (!n.code.isEmpty())
                row.append({u"K83NAT"_s, n.code});
            row.append({{u"K83AL"_s, n.foreignPupils}, {u"K83ALW"_s, n.foreignFemalePupils}});
            nationalities.append(row);
        }

        QList<ColumnValues> trainingPlaces;
        for (const TrainingPlaceEntry& t : cls.trainingPlaces) {
            ColumnValues row = head(u"X96Satz81ID", u"X96XYKL", u"X96TK");
            row.append({{u"X96GMKZ"_s, t.municipalityKey}, {u"X96AO"_s, t.place}, {u"X96S"_s, t.pupils}});
            trainingPlaces.append(row);
        }

        QList<ColumnValues> measureCarriers;
        // At most one row per class. Counts that are present but both 0 still give a row, which
        // happens when the pupils of such a class all have a Null Massnahmentraeger.
        if (cls.trainsInCompanies() && cls.measureCarriers) {
            ColumnValues row = head(u"K85SATZ81ID", u"K85XYKL", u"K85TK");
            row.append({{u"K85BET"_s, cls.measureCarriers->companies},
                        {u"K85TR"_s, cls.measureCarriers->measureCarriers}});
            measureCarriers.append(row);
        }

        QList<ColumnValues> residences;
        QList<ColumnValues> ages;
        QList<ColumnValues> migration;
        // For a class of "Z01" the three lists stay empty. For other classes the first two depend
        // on the school's options, while the migration row is built in any case, even with counts
        // of 0.
        if (!cls.isZ01()) {
            if (m_app.options.ResidenceSheetOption)
                for (const ResidenceEntry& r : cls.residences) {
                    ColumnValues row = head(u"X94Satz81ID", u"X94XYKL", u"X94TK");
                    row.append({{u"X94GMKZ"_s, r.municipalityKey},
                                {u"X94PLZ"_s, r.postcode},
                                {u"X94WO"_s, r.place},
                                {u"X94KoHo"_s, r.northing},
                                {u"X94KoRe"_s, r.easting},
                                {u"X94S"_s, r.pupils}});
                    residences.append(row);
                }
            if (m_app.options.AgeStructureOption)
                for (const AgeEntry& a : cls.ages) {
                    ColumnValues row = head(u"X95Satz81ID", u"X95XYKL", u"X95TK");
                    row.append({u"X95JAHR"_s, a.birthYear});
                    // A missing code and "000" are treated alike: the row leaves X95NAT out and
                    // keeps birth year and counts.
                    if (!a.nationalityCode.isEmpty() && a.nationalityCode != u"000")
                        row.append({u"X95NAT"_s, a.nationalityCode});
                    row.append({{u"X95S"_s, a.pupils}, {u"X95SW"_s, a.femalePupils}});
                    ages.append(row);
                }
            const MigrationCounts& m = cls.migration;
            ColumnValues row = head(u"X98Satz81ID", u"X98XYKL", u"X98TK");
            row.append(MigrationCountColumns(m));
            migration.append(row);
        }

        // The chain stops at the first insert that returns false, so nothing more is tried after
        // an abort, and the caller gets that false.
        return insert(QStringLiteral("Satz82"), origins) && insert(QStringLiteral("Satz83"), nationalities)
               && insert(QStringLiteral("Satz96"), trainingPlaces) && insert(QStringLiteral("Satz85"), measureCarriers)
               && insert(QStringLiteral("Satz94"), residences) && insert(QStringLiteral("Satz95"), ages)
               && insert(QStringLiteral("Satz98"), migration);
    }

private:
    // Builds the Satz81 row without writing it or touching the counters; the id comes from
    // write(), which needs the same one for the child rows.
    ColumnValues classRow(const VocationalClassAccumulator& cls, qint64 id) const
    {
        ColumnValues row{{u"K81SatzID"_s, id}, {u"zSNR"_s, m_app.school.CurrentSchoolNumber}};
        // K81ADKZ is named only when the run settled on a single address marker, the same setting
        // that lets CollectClassFields fill the field.
        if (m_singleAddressMarker)
            row.append({u"K81ADKZ"_s, cls.addressMarker});
        row.append({{u"K81XYKL"_s, cls.name}, {u"K81TK"_s, cls.letter}});
        // A field the rows left empty keeps the column's default.
        for (const auto& [column, value] :
             {std::pair{u"K81SGL"_s, cls.track}, std::pair{u"K81FK"_s, cls.subjectClass},
              std::pair{u"K81OF"_s, cls.organisationForm}, std::pair{u"K81JGT"_s, cls.grade},
              std::pair{u"K81FSP"_s, cls.supportFocus}, std::pair{u"K81FSP2"_s, cls.secondSupportFocus}})
            if (!value.isEmpty())
                row.append({column, value});
        // The class holds the flag as -1 or 0; the comparison turns it into the yes/no value of
        // the column.
        row.append({u"K81SBH"_s, cls.severeDisability != 0});
        // Classes of "Z01" have no class teacher.
        if (!cls.teacherCode.isEmpty())
            row.append({u"K81LEHK"_s, cls.isZ01() ? u""_s : cls.teacherCode});
        // The prison flag needs both sides: a prisonClass of -1 gives true at a prison school and
        // false at any other.
        row.append({{u"K81JVA"_s, m_app.school.IsPrisonSchool && cls.prisonClass != 0},
                    {u"K81S"_s, cls.pupils},
                    {u"K81SW"_s, cls.femalePupils},
                    {u"K81AL"_s, cls.foreignPupils},
                    {u"K81ALW"_s, cls.foreignFemalePupils},
                    {u"geprüft"_s, m_notYetChecked}});
        return row;
    }

    QDate m_notYetChecked;
};

// The unit of work of a run: inside one transaction of both files.
class VocationalBuildingUnit {
public:
    VocationalBuildingUnit(core::App& app, ClassBuildSteps& steps, bool promotionCodesNumeric,
                           bool singleAddressMarker)
        : m_app(app), m_steps(steps), m_promotionCodesNumeric(promotionCodesNumeric),
          m_singleAddressMarker(singleAddressMarker)
    {
    }

    // Carries out the whole run and returns an error as soon as a step gives up. It sets outcome
    // only for the case without pupils; otherwise the caller's value stands.
    Status run(ClassBuildOutcome& outcome)
    {
        // Both pointers are used without a check here, because BuildClassesFromPupilsVocational
        // has already turned back when one is missing.
        Database& survey = *m_app.db.SurveyDb;
        Database& admin = *m_app.db.AdminDb;
        const QString& school = m_app.school.CurrentSchoolNumber;

        QList<VocationalPupil> pupils;
        // The rows are read completely before anything is deleted, so a failed read ends the run
        // with the old class records still in place.
        if (!ReadAsStep(m_steps, pupils, [&] { return readVocationalPupils(admin); }))
            return m_steps.abortError();
        // Rows whose class name is empty are not imported; when no other
        // row is left there is nothing to import either, and nothing is
        // deleted.
        if (FirstNamedPupil(pupils) == pupils.size()) {
            // Returns success, not an error: the case is told apart by outcome, and the deletion
            // below has not yet begun.
            ShowNothingToImport(m_app);
            outcome = ClassBuildOutcome::NothingToImport;
            return {};
        }
        core::SetStatusText(m_app.ui, QStringLiteral("Bilden der Klassen"), true);

        // The school's class records go before the new ones are written:
        // the origin rows first, then the rest. The residence and
        // birth-year rows go also when their sheet is off; they then stay
        // empty.
        if (!DeleteSchoolRowsAsSteps(
                m_steps, survey,
                {u"Satz82", u"Satz81", u"Satz83", u"Satz85", u"Satz96", u"Satz94", u"Satz95", u"Satz98"}, school))
            return m_steps.abortError();

        // The ids are read once, before the first insert; from then on the writer counts by itself
        // and does not ask the tables again.
        const std::optional<LastClassIds> ids = ReadLastClassIds(m_steps, survey, school);
        if (!ids)
            return m_steps.abortError();

        VocationalGroupingSettings grouping;
        grouping.singleAddressMarker = m_singleAddressMarker;
        // Blanks around the form are ignored but case is not: " SB " turns the rule on, "sb" does
        // not.
        grouping.supportFocusRequired = m_app.school.SchoolForm.trimmed() == u"SB";
        VocationalTallySettings tallies;
        tallies.schoolNumber = school;
        tallies.promotionCodesNumeric = m_promotionCodesNumeric;
        // Lookups and writer are shared by all classes of the run, which is what keeps the
        // remembered ranks and the running ids from one class to the next.
        RunLookups lookups(m_app);
        VocationalClassWriter writer(m_app, m_steps, m_singleAddressMarker, ids->classId, ids->originId);
        // A class is written as soon as its last pupil is tallied, so one accumulator at a time is
        // held. A false from write() ends the grouping, and no later class is started.
        if (!GroupVocationalPupils(
                pupils, grouping,
                [&](VocationalClassAccumulator& cls, const VocationalPupil& p) {
                    TallyVocationalPupil(cls, p, tallies, lookups);
                },
                [&](VocationalClassAccumulator& cls) { return writer.write(cls); }))
            return m_steps.abortError();

        core::SetStatusText(m_app.ui, QStringLiteral("Gesamtschülerzahlen übernehmen"), true);
        // The entries refer to the local variables of this method, so they must run before it
        // returns. The order counts: Satz84 is cleared before InitSchoolTotalsFromImport sets up
        // the totals.
        const std::function<Status()> closing[] = {
            [&] { return asStatus(survey.execute(QStringLiteral("Delete * From Satz84 Where zSNR = ?"), {school})); },
            [&] { return surveys::kld::InitSchoolTotalsFromImport(m_app); },
            [&] { return core::FillTrainingPlaceMunicipalityCodes(m_app); },
            [&] { return core::FillResidenceMunicipalityCodes(m_app); },
            // The findings that no longer fit the new records: class data,
            // training places, places of residence, migration history and
            // age structure.
            [&] { return DeleteSchoolFindings(admin, school, {8, 15, 16, 19, 20}); },
            [&] { return surveys::kld::FoldMigrationDetails(m_app); },
        };
        if (!m_steps.runAll(closing, &survey))
            return m_steps.abortError();
        return {};
    }

private:
    core::App& m_app;
    ClassBuildSteps& m_steps;
    bool m_promotionCodesNumeric;
    bool m_singleAddressMarker;
};

}  // namespace

ClassBuildOutcome BuildClassesFromPupilsVocational(core::App& app)
{
    // Checked before the recoding, so without both databases nothing is changed at all.
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return ClassBuildOutcome::NotStarted;
    ClassBuildSteps steps(app);

    // The staging codes follow the current catalogue before anything is
    // decided on them; codes that could not be recoded build no class (the
    // recoding has told the user), and the school's records stay as they were.
    if (!RecodePupilImportCodes(app).ok())
        return ClassBuildOutcome::NotRecoded;
    // The promotion codes are counted after the recoding, so the decision rests on the codes the
    // run will read.
    const bool promotionCodesNumeric = PromotionCodesAreNumeric(CountPromotionCodesWithoutShortCodes(app), true);
    // A value here means the run is over; it is returned before the class window is touched.
    if (const auto ended = EndWithoutStagedPupils(app, steps, QStringLiteral("Keine KLD aus SIM eingelesen")))
        return *ended;
    const bool singleAddressMarker = DecideSingleAddressMarker(app);

    // The open class window lets go of its rows, which the run replaces, and
    // reads them again afterwards, however the run ended. Its grids pass
    // over their events meanwhile.
    surveys::kld::ClassWindowHooks* window =
        surveys::kld::OpenClassWindow(app, QString::fromUtf16(surveys::kld::kVocationalClassWindow));
    // The window is null when it is not open, and the run then goes on without it.
    if (window) {
        app.startup.SuppressGridEvents = true;
        window->releaseRowsForRebuild();
    }
    app.startup.SuppressGridEvents = false;

    VocationalBuildingUnit unit(app, steps, promotionCodesNumeric, singleAddressMarker);
    // The unit keeps references to app and steps and is itself captured by reference, so all three
    // must live until this call returns.
    const ClassBuildOutcome outcome =
        RunClassBuildingUnit(app, steps, [&unit](ClassBuildOutcome& reached) { return unit.run(reached); });
    // The returns above all lie before releaseRowsForRebuild(), so each released window gets here.
    // An early return added in between would leave the window without its rows.
    if (window)
        window->rereadRowsAfterRebuild();
    return outcome;
}

}  // namespace imports
