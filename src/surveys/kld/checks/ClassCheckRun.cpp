#include "surveys/kld/checks/ClassCheckRun.h"

#include "surveys/kld/checks/ClassChecks.h"
#include "surveys/kld/checks/WholeFormChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/SurveyForm.h"

#include <algorithm>

namespace surveys::kld::checks {

using plausi::CheckRunMode;
using plausi::data::ClassCheckRow;
using plausi::data::kAllClasses;

namespace {

const QString kGeneralWindow = QStringLiteral("frmKLD323");
const QString kVocationalWindow = QStringLiteral("frmKLD323BK");

bool InMainSurvey(const core::App& app)
{
    return app.SurveyNumber == 4;
}

// Whether the open class window shows no class at all; mode 0 has nothing
// to check then.
bool ClassWindowEmpty(const core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    const QString form = app.school.IsVocationalCollege ? kVocationalWindow : kGeneralWindow;
    const plausi::data::SurveyWindowReader* window = windows.window(form);
    if (!window)
        return true;
    const plausi::data::SurveyGridReader* grid = window->grid(QStringLiteral("Grid1"));
    return grid && grid->recordCount() == 0;
}

// The data every run reads before its classes: the other surveys' rows in
// both modes, the whole school's child rows and totals in mode 1.
platform::Result<ClassRunData> LoadRunData(core::App& app, CheckRunMode mode)
{
    ClassRunData d;
    platform::FirstFailure load;
    const core::SchoolContext& s = app.school;
    d.lookupSchoolNumber = plausi::LookupSchoolNumber(app);
    if (!s.IsVocationalCollege)
        d.hospitalSchool = plausi::IsHospitalSchool(app);
    d.teacherCodes = load.take(plausi::data::LoadSatz61TeacherCodes(app));
    d.lessonClasses = load.take(plausi::data::LoadSatz71Classes(app));
    d.addresses = load.take(plausi::data::LoadAddressesForCheck(app));
    d.addressCount = static_cast<int>(d.addresses.size());
    if (mode != CheckRunMode::AllRecords || load.failed())
        return load.result(std::move(d));
    if (InMainSurvey(app))
        d.originRows = load.take(plausi::data::LoadSatz82Rows(app, kAllClasses));
    if (!s.IsVocationalCollege) {
        d.nationalityRows = load.take(plausi::data::LoadSatz83Rows(app, kAllClasses));
        d.careRows = load.take(plausi::data::LoadSatz87Rows(app, kAllClasses));
        d.residenceRows = load.take(plausi::data::LoadSatz94Rows(app, kAllClasses));
    } else if (InMainSurvey(app)) {
        d.nationalityRows = load.take(plausi::data::LoadSatz83Rows(app, kAllClasses));
        d.vocationalOriginRows = load.take(plausi::data::LoadSatz82VocationalRows(app, kAllClasses));
    }
    d.schoolTotals = load.take(plausi::data::LoadSatz84Row(app));
    d.addressTotals = load.take(plausi::data::LoadCheckDataSatz88(app));
    d.hospitalTotals = load.take(plausi::data::LoadCheckDataSatz89(app));
    d.classTotals = load.take(ComputeClassTotals(app));
    return load.result(std::move(d));
}

bool SameText(const QString& a, const QString& b)
{
    return platform::db::compareJetText(a, b) == 0;
}

// The stored classes of a group (K81JG & K81P, or K81XYKL) among all
// classes of the school, in their order.
QVector<ClassCheckRow> GroupOf(const QVector<ClassCheckRow>& classes, const QString& group, bool vocational)
{
    QVector<ClassCheckRow> rows;
    for (const ClassCheckRow& c : classes)
        if (SameText(vocational ? c.K81XYKL : c.K81JG + c.K81P, group))
            rows.append(c);
    return rows;
}

// The origin rows of a group among all origin rows of the school: those of
// the full key of one of the group's classes; at vocational colleges those
// of the class's own key.
QVector<plausi::data::OriginCheckRow> GroupOriginsOf(const QVector<plausi::data::OriginCheckRow>& origins,
                                                     const QVector<ClassCheckRow>& groupRows, const QString& key,
                                                     bool vocational)
{
    QStringList keys;
    if (vocational) {
        keys.append(key);
    } else {
        for (const ClassCheckRow& c : groupRows)
            keys.append(c.K81JG + c.K81P + c.K81TK);
    }
    QVector<plausi::data::OriginCheckRow> rows;
    for (const plausi::data::OriginCheckRow& o : origins) {
        const QString originKey = vocational ? o.K82XYKL + o.K82TK : o.K82KLAKX;
        if (std::any_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return SameText(originKey, k); }))
            rows.append(o);
    }
    return rows;
}

// The child rows of the class under check, by mode and school kind.
platform::Status PrepareClass(ClassRun& run, const ClassCheckRow& c)
{
    core::App& app = run.app;
    ClassRunData& d = run.extra();
    const bool vocational = app.school.IsVocationalCollege;
    const bool mainSurvey = InMainSurvey(app);
    const QString group = vocational ? c.K81XYKL : QString(c.K81JG + c.K81P);
    const QString key = vocational ? QString(c.K81XYKL + c.K81TK) : QString(c.K81JG + c.K81P + c.K81TK);
    const QString originGroup = vocational ? key : group;
    if (run.mode == CheckRunMode::AllRecords) {
        // Every class and every origin row of the school is loaded already:
        // the group is taken from them, as its loaders would read it.
        if (mainSurvey) {
            d.classGroupRows = GroupOf(run.records(), group, vocational);
            d.classGroupOriginRows = GroupOriginsOf(d.originRows, d.classGroupRows, originGroup, vocational);
        }
        return {};
    }
    platform::FirstFailure load;
    if (vocational) {
        if (!mainSurvey)
            return {};
        d.classGroupRows = load.take(plausi::data::LoadSatz81Rows(app, group));
        d.originRows = load.take(plausi::data::LoadSatz82Rows(app, key));
        d.classGroupOriginRows = load.take(plausi::data::LoadSatz82GroupRows(app, key));
        d.nationalityRows = load.take(plausi::data::LoadSatz83Rows(app, key));
        d.vocationalOriginRows = load.take(plausi::data::LoadSatz82VocationalRows(app, key));
        return load.status();
    }
    if (mainSurvey) {
        d.classGroupRows = load.take(plausi::data::LoadSatz81Rows(app, group));
        d.originRows = load.take(plausi::data::LoadSatz82Rows(app, key));
        d.classGroupOriginRows = load.take(plausi::data::LoadSatz82GroupRows(app, group));
    }
    d.nationalityRows = load.take(plausi::data::LoadSatz83Rows(app, key));
    d.careRows = load.take(plausi::data::LoadSatz87Rows(app, key));
    d.residenceRows = load.take(plausi::data::LoadSatz94Rows(app, key));
    return load.status();
}

// Mode 1: the class's counts and check date, by its key; the values bound.
platform::Status StoreClassCounters(core::App& app, const ClassCheckRow& c, const plausi::RecordCounters& n)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    QString statement = QStringLiteral(
        "UPDATE Satz81 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? Where zSNR = ? And");
    QVariantList params{n.hard, n.must, n.hints, app.today(), app.school.CurrentSchoolNumber};
    if (app.school.IsVocationalCollege) {
        statement += QStringLiteral(" K81XYKL = ?");
        params.append(c.K81XYKL);
    } else {
        statement += QStringLiteral(" K81JG = ?");
        params.append(c.K81JG);
        if (!c.K81P.isEmpty() && c.K81P != u" ") {
            statement += QStringLiteral(" And K81P = ?");
            params.append(c.K81P);
        } else {
            statement += QStringLiteral(" And (IsNull(K81P) Or K81P = '')");
        }
    }
    if (!c.K81TK.isEmpty()) {
        statement += QStringLiteral(" And K81TK = ?");
        params.append(c.K81TK);
    } else {
        statement += QStringLiteral(" And (IsNull(K81TK) Or K81TK = '')");
    }
    const auto done = db->execute(statement, params);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

void ReleaseRunRuleTables(core::App& app)
{
    plausi::ReleaseRuleTablesOf(app, plausi::RuleTableRun::Classes);
    if (!app.school.IsVocationalCollege) {
        app.school.AttachedSchoolForms.clear();
        app.school.AttachedSchoolFormCount = 0;
    }
}

void LoadRunRuleTables(core::App& app)
{
    plausi::LoadAttachedSchoolForms(app);
    plausi::LoadRuleTablesOf(app, plausi::RuleTableRun::Classes);
    // The count is the table's own business; the checks read the rows.
    if (!app.school.IsVocationalCollege)
        plausi::data::LoadNeighbourMunicipalities(app);
}

}  // namespace

const QList<ClassCheck>& GeneralClassChecks()
{
    static const QList<ClassCheck> checks = [] {
        QList<ClassCheck> all = MandatoryEntryChecks() + EntryCombinationChecks();
        // A class that lacks a mandatory entry goes through no further check.
        all.append({"AA-Gate", nullptr, MandatoryEntryGateOpen});
        all += PartClassStructureChecks();
        all += MixedGradeChecks();
        all += ClassCodeChecks();
        all += SchoolStructureChecks();
        all += TrackChecks();
        all += CodeCombinationChecks();
        all += OriginNumberChecks();
        all += OriginFormChecks();
        all += OriginCountChecks();
        all += OriginTotalChecks();
        all += OriginShareChecks();
        all += NationalityCareChecks();
        return all;
    }();
    return checks;
}

const QList<ClassCheck>& VocationalClassChecks()
{
    static const QList<ClassCheck> checks = VocationalEntryChecks() + VocationalRuleChecks()
                                            + VocationalOccupationChecks();
    return checks;
}

const QList<ClassFormCheck>& ClassWholeFormChecks()
{
    static const QList<ClassFormCheck> checks = [] {
        QList<ClassFormCheck> calls;
        for (const ClassFormStep& step : ClassWholeFormSequence())
            calls.append({step.code, step.call});
        return calls;
    }();
    return checks;
}

QString ClassId(const core::App& app, const ClassCheckRow& row)
{
    if (app.school.IsVocationalCollege)
        return row.K81XYKL + row.K81TK;
    return row.K81JG + row.K81P + row.K81TK;
}

ClassRunDefinition ClassCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    ClassRunDefinition def;
    def.beleg = kClassBeleg;
    def.wholeFormId = kClassWholeFormId;
    def.checkedFlag = kClassCheckedFlag;
    def.loadingStatus = QStringLiteral("Lese Klassendaten ein");
    def.loadRuleTables = LoadRunRuleTables;
    def.releaseRuleTables = ReleaseRunRuleTables;
    // The run's data are read before the classes, in the order the checks
    // have always seen them; the frame takes them over after the classes.
    auto staged = std::make_shared<ClassRunData>();
    def.loadRecords = [&windows, staged](core::App& a, CheckRunMode mode) -> platform::Result<QVector<ClassCheckRow>> {
        auto data = LoadRunData(a, mode);
        if (!data.ok())
            return data.error();
        *staged = std::move(data).value();
        if (mode == CheckRunMode::AllRecords)
            return plausi::data::LoadCheckDataSatz81(a);
        if (ClassWindowEmpty(a, windows))
            return QVector<ClassCheckRow>{};
        return plausi::data::LoadCheckDataSatz81FromForm(a, windows);
    };
    def.loadExtra = [staged](core::App&, CheckRunMode) { return std::move(*staged); };
    // The further part classes of the class in mode 0 are there to be read.
    def.mode0ChecksFirstRecordOnly = true;
    def.recordKey = [&app](const ClassCheckRow& c) { return ClassId(app, c); };
    def.progressText = [&app](const ClassCheckRow& c) -> QString {
        if (app.school.IsVocationalCollege)
            return u"Prüfe Klasse " + c.K81XYKL + u' ' + c.K81TK;
        return u"Prüfe Klasse " + c.K81JG + u' ' + c.K81P + u' ' + c.K81TK;
    };
    def.prepareRecord = PrepareClass;
    def.storeCounters = StoreClassCounters;
    def.recordChecks = app.school.IsVocationalCollege ? VocationalClassChecks() : GeneralClassChecks();
    def.wholeFormChecks = ClassWholeFormChecks();
    if (app.school.IsVocationalCollege)
        def.failureNames = VocationalFailureNames();
    return def;
}

bool RunClassChecks(core::App& app, CheckRunMode mode, plausi::SurveyFormView* view)
{
    const common::FormsSurveyWindows windows(app.forms);
    const QString form = app.school.IsVocationalCollege ? kVocationalWindow : kGeneralWindow;
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, form));
    const ClassRunDefinition def = ClassCheckRunDefinition(app, windows);
    return plausi::RunChecks(app, def, mode, view);
}

void RegisterClassCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Class,
                                   [](core::App& app, CheckRunMode mode) { return RunClassChecks(app, mode); });
}

}  // namespace surveys::kld::checks
