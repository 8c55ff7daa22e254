#include "surveys/kld/checks/ClassCheckRun.h"

#include "surveys/kld/checks/ClassChecks.h"
#include "surveys/kld/checks/WholeFormChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "plausi/rules/ClassRuleTables.h"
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

// The stored classes of a group (K81JG & K81P, or K81XYKL) among all
// classes of the school, in their order, the texts compared as the
// database compares them; found by key.
QVector<ClassCheckRow> GroupOf(ClassRunData& d, const QVector<ClassCheckRow>& classes, const QString& group,
                               bool vocational)
{
    QVector<ClassCheckRow> rows;
    for (const qsizetype i : d.classesByGroup.find(classes, platform::db::jetTextKey(group),
                                                   [vocational](const ClassCheckRow& c) {
                                                       return platform::db::jetTextKey(
                                                           vocational ? c.K81XYKL : QString(c.K81JG + c.K81P));
                                                   }))
        rows.append(classes.at(i));
    return rows;
}

// The origin rows of a group among all origin rows of the school: those of
// the full key of one of the group's classes; at vocational colleges those
// of the class's own key. Each row once, in their order.
QVector<plausi::data::OriginCheckRow> GroupOriginsOf(ClassRunData& d,
                                                     const QVector<plausi::data::OriginCheckRow>& origins,
                                                     const QVector<ClassCheckRow>& groupRows, const QString& key,
                                                     bool vocational)
{
    QSet<QString> keys;
    if (vocational) {
        keys.insert(platform::db::jetTextKey(key));
    } else {
        for (const ClassCheckRow& c : groupRows)
            keys.insert(platform::db::jetTextKey(QString(c.K81JG + c.K81P + c.K81TK)));
    }
    QVector<qsizetype> places;
    for (const QString& k : std::as_const(keys))
        places += d.originsByGroupKey.find(origins, k, [vocational](const plausi::data::OriginCheckRow& o) {
            return platform::db::jetTextKey(vocational ? QString(o.K82XYKL + o.K82TK) : o.K82KLAKX);
        });
    std::sort(places.begin(), places.end());
    QVector<plausi::data::OriginCheckRow> rows;
    rows.reserve(places.size());
    for (const qsizetype i : std::as_const(places))
        rows.append(origins.at(i));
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
            d.classGroupRows = GroupOf(d, run.records(), group, vocational);
            d.classGroupOriginRows = GroupOriginsOf(d, d.originRows, d.classGroupRows, originGroup, vocational);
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

// A class row's key fields as the count update's condition finds them: a
// Null field apart from every text, a text by its key under the database's
// comparison. One text of the fields, each with its length before it.
QString ClassFieldsKey(const QVector<std::optional<QString>>& fields)
{
    QString key;
    for (const std::optional<QString>& f : fields) {
        if (!f) {
            key += u'N';
            continue;
        }
        const QString k = platform::db::jetTextKey(*f);
        key += u'T' + QString::number(k.size()) + u':' + k;
    }
    return key;
}

// Mode 1, after the classes: the counts and check date of every class by its
// key, as StoreClassCounters writes them class by class (a row that matches
// the keys of several classes keeps the counts of the last), each row then
// written by its id with one statement prepared once.
platform::Status StoreAllClassCounters(ClassRun& run, const QVector<std::pair<qsizetype, plausi::RecordCounters>>& counters)
{
    core::App& app = run.app;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const bool vocational = app.school.IsVocationalCollege;
    const auto fallBack = [&] {
        for (const auto& [index, n] : counters)
            if (platform::Status one = StoreClassCounters(app, run.records().at(index), n); !one.ok())
                return one;
        return platform::Status();
    };
    auto stored = db->openRecordset(
        QStringLiteral("SELECT K81SatzID, K81JG, K81P, K81XYKL, K81TK FROM Satz81 WHERE zSNR = ?"),
        {app.school.CurrentSchoolNumber});
    if (!stored.ok())
        return fallBack();
    const auto field = [](const platform::db::Recordset& r, int i) -> std::optional<QString> {
        const QVariant v = r.value(i);
        if (platform::db::isNull(v))
            return std::nullopt;
        return platform::db::toText(v);
    };
    QHash<QString, QVector<qint64>> rowsByKey;
    if (platform::Status walked = platform::db::ForEachRow(*stored.value(), [&](platform::db::Recordset& r) {
        const QVector<std::optional<QString>> key =
            vocational ? QVector<std::optional<QString>>{field(r, 3), field(r, 4)}
                       : QVector<std::optional<QString>>{field(r, 1), field(r, 2), field(r, 4)};
        rowsByKey[ClassFieldsKey(key)].append(r.value(0).toLongLong());
    }); !walked.ok())
        return fallBack();
    // The values a field of the condition takes: the text given, or for an
    // empty one Null and the empty text.
    using Choices = QVector<std::optional<QString>>;
    const auto equalTo = [](const QString& text) { return Choices{text}; };
    const Choices nullOrEmpty{std::nullopt, std::optional<QString>(QString())};
    QHash<qint64, plausi::RecordCounters> countsOfRow;
    QVector<qint64> order;
    for (const auto& [index, n] : counters) {
        const ClassCheckRow& c = run.records().at(index);
        const Choices partClass = c.K81TK.isEmpty() ? nullOrEmpty : equalTo(c.K81TK);
        QVector<Choices> condition;
        if (vocational)
            condition = {equalTo(c.K81XYKL), partClass};
        else
            condition = {equalTo(c.K81JG), !c.K81P.isEmpty() && c.K81P != u" " ? equalTo(c.K81P) : nullOrEmpty,
                         partClass};
        // Every combination of the fields' values.
        QVector<QVector<std::optional<QString>>> keys{{}};
        for (const Choices& choices : std::as_const(condition)) {
            QVector<QVector<std::optional<QString>>> longer;
            for (const auto& k : std::as_const(keys))
                for (const std::optional<QString>& v : choices)
                    longer.append(k + QVector<std::optional<QString>>{v});
            keys = longer;
        }
        for (const auto& k : std::as_const(keys))
            for (const qint64 id : rowsByKey.value(ClassFieldsKey(k))) {
                if (!countsOfRow.contains(id))
                    order.append(id);
                countsOfRow.insert(id, n);
            }
    }
    const QDate today = app.today();
    QList<QVariantList> rows;
    rows.reserve(order.size());
    for (const qint64 id : std::as_const(order)) {
        const plausi::RecordCounters& n = countsOfRow[id];
        rows.append({n.hard, n.must, n.hints, today, id});
    }
    const auto done = db->executeMany(
        QStringLiteral("UPDATE Satz81 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? Where K81SatzID = ?"),
        rows);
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

platform::Status LoadRunRuleTables(core::App& app)
{
    // Without its attached forms the run would judge the school by forms it
    // does not have: it ends with the failure and marks nothing checked.
    if (platform::Status loaded = plausi::LoadAttachedSchoolForms(app); !loaded.ok())
        return loaded;
    if (platform::Status loaded = plausi::LoadRuleTablesOf(app, plausi::RuleTableRun::Classes); !loaded.ok())
        return loaded;
    // The admissible grades are read at start-up; one that could not read
    // them leaves them to the run.
    if (plausi::State(app).rules.count(QStringLiteral("ZulJahrgaenge_Kurzbez")) == 0)
        if (platform::Status loaded = plausi::LoadRuleTableZulJahrgaenge_Kurzbez(app, QStringLiteral("KLD"));
            !loaded.ok())
            return loaded;
    // The count is the table's own business; the checks read the rows.
    if (!app.school.IsVocationalCollege)
        if (auto neighbours = plausi::data::LoadNeighbourMunicipalities(app); !neighbours.ok())
            return neighbours.error();
    return {};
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
    def.storeCountersTogether = true;
    def.storeCountersBatch = StoreAllClassCounters;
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
