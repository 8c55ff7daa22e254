#include "surveys/uvd/checks/TeachingCheckRun.h"

#include "surveys/uvd/checks/TeachingCheckGroups.h"
#include "surveys/uvd/checks/TeachingCheckSteps.h"

#include "core/App.h"
#include "core/forms/ActiveSurveyForm.h"
#include "platform/db/Database.h"
#include "platform/db/RowsUpdater.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/lid/TeacherColumns.h"
#include "surveys/uvd/TeachingVariants.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace surveys::uvd::checks {

namespace {

using plausi::CheckRunMode;
using plausi::data::LessonCheckRow;
using Guard = bool (*)(TeachingRun&, const LessonCheckRow&);

// --- when a step runs --------------------------------------------------------------

// The part of a step's condition that the school decides: asked once, when
// the run is described. A step the school never runs is left out of the run
// (a step left out counts as passed, as one whose guard said no); one it
// always runs goes without a guard.
bool SchoolRunsStep(const core::SchoolContext& s, StepWhen when)
{
    switch (when) {
    case StepWhen::NotAdultEducation: return !s.IsAdultEducationCollege;
    case StepWhen::SecondaryForms: return IsAny(s.SchoolForm, {"H ", "R ", "GE", "GM", "GY", "SK"});
    case StepWhen::NotWaldorfNorAdultEducation:
    case StepWhen::PupilLineNotWaldorfNorAdultEducation: return !s.IsWaldorfSchool && !s.IsAdultEducationCollege;
    case StepWhen::Ua07Schools:
        if (s.IsAdultEducationCollege)
            return false;
        return (!IsAny(s.SchoolForm, {"H ", "V "}) && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool)
               || (IsAny(s.SchoolForm, {"SR", "SG"}) && s.IsSpecialNeedsSchool);
    case StepWhen::SpecialNeeds: return s.IsSpecialNeedsSchool;
    case StepWhen::AdultEducation: return s.IsAdultEducationCollege;
    case StepWhen::NotWaldorf: return !s.IsWaldorfSchool;
    case StepWhen::WaldorfAndUkaPassed: return s.IsWaldorfSchool;
    case StepWhen::Always:
    case StepWhen::Guard:
    case StepWhen::LoadTeamTeaching:
    case StepWhen::MinuteOptionOff:
    case StepWhen::PupilLine:
    case StepWhen::TeamLine:
    case StepWhen::Ua013Passed: return true;
    }
    return true;
}

// The part that the line, the run's data or an earlier check's outcome
// decides: asked line by line.
bool MinuteOptionOff(TeachingRun& run, const LessonCheckRow&)
{
    return !run.extra().minuteOption;
}
bool PupilLine(TeachingRun&, const LessonCheckRow& line)
{
    return IsPupilLine(line);
}
bool TeamLine(TeachingRun&, const LessonCheckRow& line)
{
    return IsTeamLine(line);
}
bool Ua013Passed(TeachingRun& run, const LessonCheckRow&)
{
    return !run.failed(QStringLiteral("UA013"));
}
bool UkaPassed(TeachingRun& run, const LessonCheckRow&)
{
    return !run.failed(QStringLiteral("UKA"));
}
bool Never(TeachingRun&, const LessonCheckRow&)
{
    return false;
}

// Not a condition but a step of the order: in mode 0 GE2 compares the line
// with the unit's other team-teaching lines, read from the table here. It
// never ends the line's checks.
bool LoadTeamTeaching(TeachingRun& run, const LessonCheckRow& line)
{
    if (run.mode == CheckRunMode::CurrentRecord)
        run.extra().TeamTeachingTeachers =
            run.loadedOrNoted(plausi::data::LoadTeamTeachingRows(run.app, line.U71UENR, line.U71SatzID));
    return true;
}

Guard LineGuardOf(StepWhen when)
{
    switch (when) {
    case StepWhen::LoadTeamTeaching: return LoadTeamTeaching;
    case StepWhen::MinuteOptionOff: return MinuteOptionOff;
    case StepWhen::PupilLine:
    case StepWhen::PupilLineNotWaldorfNorAdultEducation: return PupilLine;
    case StepWhen::TeamLine: return TeamLine;
    case StepWhen::Ua013Passed: return Ua013Passed;
    case StepWhen::WaldorfAndUkaPassed: return UkaPassed;
    case StepWhen::Always:
    case StepWhen::Guard:
    case StepWhen::NotAdultEducation:
    case StepWhen::SecondaryForms:
    case StepWhen::NotWaldorfNorAdultEducation:
    case StepWhen::Ua07Schools:
    case StepWhen::SpecialNeeds:
    case StepWhen::AdultEducation:
    case StepWhen::NotWaldorf: return nullptr;
    }
    return nullptr;
}

// --- the run's frame ------------------------------------------------------------

const QHash<QString, TeachingRunData::Unit>& UnitsOf(TeachingRun& run)
{
    std::optional<QHash<QString, TeachingRunData::Unit>>& units = run.extra().units;
    if (!units) {
        units.emplace();
        const QVector<LessonCheckRow>& lines = run.records();
        units->reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const LessonCheckRow& l = lines.at(i);
            TeachingRunData::Unit& u = (*units)[l.U71UENR];
            u.weeklyHours += l.U71WST;
            u.participants += l.U71S;
            if (EqualsLatin1(l.U71ZM, "H")) {
                u.lastMainLine = i;
                u.mainLines.append(i);
                u.mainLine = {l.U71JG, l.U71P, l.U71AG, l.U71WST, l.U71FACH, l.U71LEHK, l.U71BU, l.U71BG, l.U71FREMD};
            } else if (EqualsLatin1(l.U71ZM, "T")) {
                u.teamLine = true;
                u.teamLines.append(i);
            } else {
                u.pupilLine = u.pupilLine || EqualsLatin1(l.U71ZM, "F");
                u.otherLines.append(i);
            }
        }
    }
    return *units;
}

// The counts of a line and its check date, the line found by its record
// id, the table's key; the values bound.
platform::Status StoreLineCounters(core::App& app, const LessonCheckRow& line, const plausi::RecordCounters& n)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const auto done = db->execute(QStringLiteral("UPDATE Satz71 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? "
                                                 "WHERE zSNR = ? AND U71SatzID = ?;"),
                                  {n.hard, n.must, n.hints, app.today(), app.school.CurrentSchoolNumber,
                                   line.U71SatzID.toLongLong()});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// Every line the run checked gets its counts and the check date (a run that
// was not cancelled checked every line of the school): the lines of the same
// counts together, a group of lines found by their ids at a time. A
// statement per line cost several times what writing the line itself costs,
// and writing every line twice (first no findings, then the findings) as
// much again.
platform::Status StoreAllLineCounters(TeachingRun& run,
                                      const QVector<std::pair<qsizetype, plausi::RecordCounters>>& counters)
{
    core::App& app = run.app;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    std::map<std::tuple<int, int, int>, QVector<qlonglong>> linesByCounts;
    for (const auto& [index, n] : counters)
        linesByCounts[{n.hard, n.must, n.hints}].append(run.records().at(index).U71SatzID.toLongLong());
    const QVariant today(app.today());
    const QVariant school(app.school.CurrentSchoolNumber);
    // Where two thirds of the lines or more share their counts (mostly none),
    // one statement over the school's lines gives them all those counts,
    // cheaper per line than lines found by their ids, and only the lines
    // with other counts are written again by their ids.
    if (counters.size() == run.records().size()) {
        const auto most = std::max_element(linesByCounts.cbegin(), linesByCounts.cend(),
                                           [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
        if (most != linesByCounts.cend() && most->second.size() * 3 >= counters.size() * 2) {
            const auto& [hard, must, hints] = most->first;
            // Only the lines that do not hold these counts and today's date
            // already: a run over unchanged lines on the same day writes
            // none of them.
            if (auto done = db->execute(
                    QStringLiteral("UPDATE Satz71 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? WHERE zSNR = ? "
                                   "And (HFehler Is Null Or HFehler <> ? Or MFehler Is Null Or MFehler <> ? "
                                   "Or Hinweis Is Null Or Hinweis <> ? Or geprüft Is Null Or geprüft <> ?);"),
                    {hard, must, hints, today, school, hard, must, hints, today});
                !done.ok())
                return done.error();
            linesByCounts.erase(most);
        }
    }
    if (linesByCounts.empty())
        return {};
    auto opened = platform::db::RowsUpdater::open(
        *db, QStringLiteral("Satz71"),
        {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis"), QStringLiteral("geprüft")},
        QStringLiteral("U71SatzID"), QStringLiteral("zSNR"), school);
    if (!opened.ok())
        return opened.error();
    platform::db::RowsUpdater& lines = *opened.value();
    for (const auto& [n, ids] : linesByCounts) {
        platform::Status set = lines.setValues({std::get<0>(n), std::get<1>(n), std::get<2>(n), today});
        for (qsizetype i = 0; set.ok() && i < ids.size(); ++i)
            set = lines.addRow(ids.at(i));
        if (!set.ok())
            return set;
    }
    if (auto done = lines.finish(); !done.ok())
        return done.error();
    return {};
}

platform::Status LoadRunRuleTables(core::App& app)
{
    // The attached school forms are read again at every run, but at
    // vocational colleges.
    if (!app.school.IsVocationalCollege)
        if (platform::Status loaded = plausi::LoadAttachedSchoolForms(app); !loaded.ok())
            return loaded;
    return plausi::LoadRuleTablesOf(app, plausi::RuleTableRun::Teaching);
}

void ReleaseRunRuleTables(core::App& app)
{
    plausi::ReleaseRuleTablesOf(app, plausi::RuleTableRun::Teaching);
    app.school.AttachedSchoolForms.clear();
    app.school.AttachedSchoolFormCount = 0;
}

// Bildungsbereich is read again by every run.
void ReleaseEducationAreas(core::App& app)
{
    for (const plausi::RunRuleTable& t : plausi::RuleTablesOfRun(app, plausi::RuleTableRun::Teaching))
        if (EqualsLatin1(t.loader, "Bildungsbereich"))
            plausi::State(app).rules.release(t.rows);
}

}  // namespace

int TeachingDomainQuestions::count(core::App& app, platform::db::Database* db, const QString& statement,
                                   const QVariantList& params)
{
    QString reason;
    if (db) {
        auto n = db->countRows(statement, params);
        if (n.ok())
            return static_cast<int>(n.value());
        reason = n.error().description;
    } else {
        reason = QStringLiteral("Die Datenbank ist nicht geöffnet.");
    }
    report(app, reason);
    return -1;
}

void TeachingDomainQuestions::report(core::App& app, const QString& reason)
{
    if (m_reported)
        return;
    m_reported = true;
    app.ui.show({.text = u"Fehler bei DCount: " + reason});
}

const TeachingRunData::Unit& UnitOf(TeachingRun& run, const QString& unitNumber)
{
    static const TeachingRunData::Unit none;
    const auto& units = UnitsOf(run);
    // The checks of a line ask for its own unit again and again.
    TeachingRunData& d = run.extra();
    if (d.lastUnit && d.lastUnitNumber == unitNumber)
        return *d.lastUnit;
    const auto it = units.constFind(unitNumber);
    d.lastUnitNumber = unitNumber;
    d.lastUnit = it == units.cend() ? &none : &*it;
    return *d.lastUnit;
}

bool UnitHasStudentLine(TeachingRun& run, const QString& unitNumber)
{
    return UnitOf(run, unitNumber).pupilLine;
}

bool UnitHasTeamTeachingLine(TeachingRun& run, const QString& unitNumber)
{
    return UnitOf(run, unitNumber).teamLine;
}

const UnitMainLine& FindUnitMainLine(TeachingRun& run, const QString& unitNumber)
{
    return UnitOf(run, unitNumber).mainLine;
}

const QVector<qsizetype>& ClassesNamingGrade(TeachingRun& run, const QString& grade)
{
    static const QVector<qsizetype> none;
    TeachingRunData& d = run.extra();
    if (!d.classesByGrade) {
        d.classesByGrade.emplace();
        for (qsizetype i = 0; i < d.ClassRows.size(); ++i) {
            const plausi::data::LessonClassRow& c = d.ClassRows.at(i);
            (*d.classesByGrade)[c.K81JG].append(i);
            if (c.K81JGT != c.K81JG)
                (*d.classesByGrade)[c.K81JGT].append(i);
        }
    }
    const auto it = d.classesByGrade->constFind(grade);
    return it == d.classesByGrade->cend() ? none : *it;
}

const QVector<qsizetype>& ClassesOfGradeAndParallel(TeachingRun& run, const QString& grade, const QString& parallel)
{
    static const QVector<qsizetype> none;
    TeachingRunData& d = run.extra();
    if (!d.classesByGradeAndClass) {
        d.classesByGradeAndClass.emplace();
        for (qsizetype i = 0; i < d.ClassRows.size(); ++i)
            (*d.classesByGradeAndClass)[{d.ClassRows.at(i).K81JG, d.ClassRows.at(i).K81P}].append(i);
    }
    const auto it = d.classesByGradeAndClass->constFind({grade, parallel});
    return it == d.classesByGradeAndClass->cend() ? none : *it;
}

QString TeachingRecordKey(const LessonCheckRow& line)
{
    return line.U71UENR + line.U71SatzID;
}

QList<const TeachingCheckGroup*> TeachingCheckGroupList()
{
    return {&VocationalStructureChecks(), &ExplanationFileChecks(), &ClassCoverageChecks(), &MainLineChecks(),
            &FollowLineChecks(), &VocationalValueChecks(),
            &VocationalClassChecks(), &ClassDataChecks(), &FemalePupilChecks(), &PupilCountChecks(),
            &WholeGradeClassChecks(), &AdultEducationChecks(),
            &TeacherChecks(), &UpperSchoolChecks(),
            &BilingualCooperationChecks(), &BranchChecks(), &CodeValueChecks(), &GroupRuleChecks(),
            &UnitSizeChecks(), &SubjectRuleChecks()};
}

const TeachingCheckFunctions& TeachingChecks()
{
    static const TeachingCheckFunctions functions = [] {
        TeachingCheckFunctions f;
        for (const TeachingCheckGroup* group : TeachingCheckGroupList()) {
            for (const auto& [name, check] : group->rows)
                f.rows.insert(QLatin1String(name), check);
            for (const auto& [name, check] : group->wholeSurvey)
                f.wholeSurvey.insert(QLatin1String(name), check);
        }
        return f;
    }();
    return functions;
}

TeachingRunDefinition TeachingCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows,
                                                 const TeachingCheckFunctions& functions)
{
    TeachingRunDefinition def;
    def.beleg = kTeachingBeleg;
    def.wholeFormId = kTeachingWholeSurveyId;
    def.checkedFlag = kTeachingBelegFlagCode;
    def.loadingStatus = QStringLiteral("Lese Unterrichtsdaten ein");
    def.loadRuleTables = LoadRunRuleTables;
    def.releaseRuleTables = ReleaseRunRuleTables;
    def.releaseAfterEveryRun = ReleaseEducationAreas;
    def.loadRecords = [&windows](core::App& a, CheckRunMode mode) {
        return plausi::data::LoadLessonCheckData(a, mode, windows);
    };
    def.loadExtra = [](core::App& a, CheckRunMode) {
        TeachingRunData d;
        platform::FirstFailure load;
        d.TeacherStatusRows = load.take(plausi::data::LoadTeacherStatus(a));
        d.TeacherQualificationRows = load.take(plausi::data::LoadTeacherQualifications(a));
        d.ClassRows = load.take(plausi::data::LoadClassRows(a));
        d.minuteOption = lid::MinuteCaptions(a);
        return load.result(std::move(d));
    };
    // Mode 0 checks the line under the cursor; the lines of its unit loaded
    // after it are there to be read.
    def.mode0ChecksFirstRecordOnly = true;
    def.recordKey = TeachingRecordKey;
    def.progressText = [](const LessonCheckRow& l) { return u"Prüfe UENR " + l.U71UENR; };
    def.storeCounters = StoreLineCounters;
    def.storeCountersTogether = true;
    def.storeCountersBatch = StoreAllLineCounters;

    const bool vocational = app.school.IsVocationalCollege;
    for (const TeachingStep& step : vocational ? VocationalLineSteps() : OtherLineSteps()) {
        const bool schoolRuns = SchoolRunsStep(app.school, step.when);
        if (!step.function) {
            def.recordChecks.append({step.code, nullptr, schoolRuns ? LineGuardOf(step.when) : Never});
            continue;
        }
        const TeachingCheck check = functions.rows.value(QLatin1String(step.function));
        if (!check || !schoolRuns)
            continue;
        def.recordChecks.append({step.code, check, LineGuardOf(step.when)});
        if (step.when == StepWhen::Guard)
            def.gateCodes.append(QLatin1String(step.code));
    }
    for (const TeachingStep& step : WholeSurveySteps(app.school)) {
        if (const TeachingSurveyCheck check = functions.wholeSurvey.value(QLatin1String(step.function)))
            def.wholeFormChecks.append({step.code, check});
    }
    return def;
}

bool RunTeachingChecks(core::App& app, CheckRunMode mode, plausi::SurveyFormView* view,
                       const TeachingCheckFunctions& functions)
{
    const QString form = core::TeachingFormName(app.school);
    const common::FormsSurveyWindows windows(app.forms);
    // Mode 0 checks the line under the cursor of the open window only.
    if (mode == CheckRunMode::CurrentRecord && !windows.window(form))
        return true;
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, form));
    const TeachingRunDefinition def = TeachingCheckRunDefinition(app, windows, functions);
    return plausi::RunChecks(app, def, mode, view);
}

bool RunTeachingChecks(core::App& app, CheckRunMode mode, plausi::SurveyFormView* view)
{
    return RunTeachingChecks(app, mode, view, TeachingChecks());
}

void RegisterTeachingCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Teaching,
                                   [](core::App& app, CheckRunMode mode) { return RunTeachingChecks(app, mode); });
}

}  // namespace surveys::uvd::checks
