/*
 * Sets up and starts the check run over the school's teachers. The hours are first derived again,
 * then the teachers are loaded with their detail rows, and each record is given its padded birth
 * date and its age before its checks see it. The check sequences are matched with the function
 * table into bound calls, which run per teacher or once for the whole form and record a code when
 * a check fails. The bound calls point into a TeacherRunCalls object, so that object has to
 * outlive the definition made from it.
 */
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DomainFunctions.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/lid/ControlListing.h"
#include "surveys/lid/TeacherCode.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/lid/TeacherTables.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckSequence.h"

namespace surveys::lid::checks {

namespace {

using plausi::CheckRunMode;

const QString kTeacherForm = QStringLiteral("frmLID123");

// Hands back a reference into the record instead of a copy, because CallPerTeacher stores the
// address of the text. The plain and the Number form of an argument lead to the same stored text;
// the conversion to a number happens in the caller.
const QString& FieldOf(const TeacherRecord& r, TeacherArg arg)
{
    const plausi::data::TeacherCheckRow& t = r.teacher;
    switch (arg) {
    case TeacherArg::L61LEHK: return t.L61LEHK;
    case TeacherArg::L61LNAM: return t.L61LNAM;
    case TeacherArg::L61TT: return t.L61TT;
    case TeacherArg::L61MM: return t.L61MM;
    case TeacherArg::L61JJ: return t.L61JJ;
    case TeacherArg::L61MW: return t.L61MW;
    case TeacherArg::L61SERN: return t.L61SERN;
    case TeacherArg::L61NAT: return t.L61NAT;
    case TeacherArg::L61RV: return t.L61RV;
    case TeacherArg::L61BA: return t.L61BA;
    case TeacherArg::L61AND: return t.L61AND;
    case TeacherArg::L61PS:
    case TeacherArg::L61PSNumber: return t.L61PS;
    case TeacherArg::L61EUNT:
    case TeacherArg::L61EUNTNumber: return t.L61EUNT;
    case TeacherArg::L61EUVD:
    case TeacherArg::L61EUVDNumber: return t.L61EUVD;
    case TeacherArg::L61VNAM: return t.L61VNAM;
    case TeacherArg::TeacherAgeText: return r.TeacherAgeText;
    }
    // SpareText belongs to the record, so even an argument the switch does not know yields a
    // reference that lives as long as the others.
    return t.SpareText;
}

// One per-teacher call: its values taken from the record; a value that has
// to be a number and is none skips the call for this teacher.
bool CallPerTeacher(TeacherRun& run, const TeacherRecord& record, const void* data)
{
    // data is the address of an element of TeacherRunCalls::perTeacher, bound in
    // TeacherCheckRunDefinition; the cast relies on that pairing of function and list.
    const auto& call = *static_cast<const TeacherRunCalls::PerTeacher*>(data);
    TeacherArgValues values;
    for (qsizetype i = 0; i < call.args.size(); ++i) {
        const QString& text = FieldOf(record, call.args[i]);
        // The text pointer is set for number arguments too; the check's wrapper picks text or
        // number by its parameter type, which TakesTheValuesOf has compared with the sequence
        // beforehand.
        values.text[i] = &text;
        if (IsNumberArg(call.args[i])) {
            const std::optional<double> n = plausi::data::TeacherNumber(text);
            if (!n)
                return true;
            values.number[i] = *n;
        }
    }
    // A new context per call starts as passed and clears the detail text, so nothing of the
    // previous check's finding carries over. However often the check calls fail(), its code is
    // recorded once below. If the check throws, as RequiredHours does, the recording is not
    // reached.
    TeacherCheck check(run, &record);
    call.call(check, values);
    if (!check.passed())
        run.record(call.code);
    return check.passed();
}

bool CallWholeForm(TeacherRun& run, const void* data)
{
    const auto& call = *static_cast<const TeacherRunCalls::WholeForm*>(data);
    if (call.onlyWithTeachers && run.records().isEmpty())
        return true;
    // There is no teacher under check here, so the context holds a null record; a whole-form check
    // must go through the run's records and not call record() or children().
    TeacherCheck check(run, nullptr);
    call.call(check, TeacherArgValues{});
    if (!check.passed())
        run.record(call.code);
    // BVH is singled out because its result decides in afterWholeForm whether the control listing
    // is filled. The flag is written on a pass as well, so it reflects the latest result.
    if (call.code == u"BVH")
        run.extra().BVHFailed = !check.passed();
    return check.passed();
}

// The teachers with their detail rows, after their hours were derived
// again; the derivation is part of the load: a run on hours that could not
// be brought up to date would check stale hours.
platform::Result<QVector<TeacherRecord>> LoadTeachers(core::App& app, CheckRunMode mode)
{
    QVector<TeacherRecord> records;
    platform::FirstFailure load;
    if (mode == CheckRunMode::AllRecords) {
        // Every main and team-teaching line counts its weekly hours again
        // before the teachers' hours are derived from them; a line that
        // counts them already is not written again.
        if (platform::db::Database* db = app.db.SurveyDb.get()) {
            // The two Is Null tests are needed because a comparison with Null is not true in SQL:
            // without them a line with a weekly value but no counted one would be passed over.
            // This has to come before the derivation below, which builds on the counted hours.
            const auto counted = db->execute(
                QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST where zSNR = ? And (U71ZM = 'T' Or U71ZM = 'H') "
                               "And (U71ZSTD Is Null Or U71WST Is Null Or U71ZSTD <> U71WST);"),
                {app.school.CurrentSchoolNumber});
            if (!counted.ok())
                return counted.error();
        }
        if (const platform::Status derived = RecomputeTeacherWeeklyHours(app); !derived.ok())
            return derived.error();
        const QVector<plausi::data::TeacherCheckRow> teachers = load.take(plausi::data::LoadCheckDataSatz61(app));
        // The detail rows are keyed by the teacher's row id, not the code, so teachers who share a
        // code keep their own rows here. A teacher without an entry gets empty rows and is still
        // checked.
        QHash<qint64, plausi::data::TeacherChildRows> children = load.take(plausi::data::LoadChildRowsOfSchool(app));
        records.reserve(teachers.size());
        for (const plausi::data::TeacherCheckRow& t : teachers)
            records.append({t, children.value(t.L61SatzID), 0, QStringLiteral("0")});
        return load.result(std::move(records));
    }
    // Outside AllRecords the lines of Satz71 are not counted again; the teachers' hours are still
    // derived before the form's teacher is read.
    if (const platform::Status derived = RecomputeTeacherWeeklyHours(app); !derived.ok())
        return derived.error();
    const common::FormsSurveyWindows windows(app.forms);
    const QVector<plausi::data::TeacherCheckRow> current =
        load.take(plausi::data::LoadCheckDataSatz61FromForm(app, windows));
    // Here the detail rows are fetched by teacher code. The 0 and "0" at the end are the unknown
    // age, which stands until PrepareTeacherRecord works it out.
    for (const plausi::data::TeacherCheckRow& t : current)
        records.append({t, load.take(plausi::data::LoadTeacherChildRows(app, t.L61LEHK)), 0, QStringLiteral("0")});
    return load.result(std::move(records));
}

QString ProgressText(const core::SchoolContext& school, const TeacherRecord& r)
{
    const QString name = r.teacher.L61LNAM.trimmed();
    return u"Prüfe " + ((school.IsWaldorfSchool || name.isEmpty()) ? r.teacher.L61LEHK : name);
}

// Each teacher's counts go into its own row, found by its id: teachers
// without a code, or sharing one, keep their own counts.
const QString kTeacherCounterStatement = QStringLiteral(
    "UPDATE Satz61 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? WHERE zSNR = ? And L61SatzID = ?");

QVariantList TeacherCounterValues(core::App& app, const QDate& today, const TeacherRecord& r,
                                  const plausi::RecordCounters& c)
{
    // The order has to follow the placeholders of kTeacherCounterStatement: three counts, the
    // date, then school number and row id for the WHERE part. Both the single and the batch store
    // use this list.
    return {c.hard, c.must, c.hints, today, app.school.CurrentSchoolNumber, r.teacher.L61SatzID};
}

platform::Status StoreTeacherCounters(core::App& app, const TeacherRecord& r, const plausi::RecordCounters& c)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto done = db->execute(kTeacherCounterStatement, TeacherCounterValues(app, app.today(), r, c));
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// The counts of every teacher checked, after the teachers, by the same
// statement prepared once.
platform::Status StoreAllTeacherCounters(TeacherRun& run, const QVector<std::pair<qsizetype, plausi::RecordCounters>>& counters)
{
    platform::db::Database* db = run.app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // The date is read once, so that a run passing midnight marks all its teachers with the same
    // day.
    const QDate today = run.app.today();
    QList<QVariantList> rows;
    rows.reserve(counters.size());
    // Each counter is tied to its teacher by position in the run's records, so the records must
    // keep their order until this store is done.
    for (const auto& [index, c] : counters)
        rows.append(TeacherCounterValues(run.app, today, run.records().at(index), c));
    const auto done = db->executeMany(kTeacherCounterStatement, rows);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

void ReleaseAttachedSchoolForms(core::App& app)
{
    app.school.AttachedSchoolForms.clear();
    app.school.AttachedSchoolFormCount = 0;
}

}  // namespace

// Compares a check's parameters with the values the sequence would pass, in number and in kind. A
// mismatch would make the wrapper read an unset text pointer or a number that was not filled in,
// so TeacherCheckRunDefinition leaves such a check out. L61PS fits a text parameter, L61PSNumber a
// double.
bool TakesTheValuesOf(const TeacherCheckFunction& f, const QList<TeacherArg>& args)
{
    if (f.arity < 0)
        return true;
    if (f.arity != args.size())
        return false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const TeacherArgKind wanted = IsNumberArg(args[i]) ? TeacherArgKind::Number : TeacherArgKind::Text;
        if (f.kinds[static_cast<std::size_t>(i)] != wanted)
            return false;
    }
    return true;
}

// Subtracts the dates as plain numbers, which is enough to compare full years. With reference date
// 20241001, a birth on 1969-09-30 gives 550071, an age of 55, while a birth on 1969-10-02 gives
// 549999, still 54. Day and month must already have two digits, or the joined number loses a place
// and the difference means nothing.
qint64 TeacherAgeNumberOf(bool waldorf, qint64 referenceDate, const QString& day, const QString& month,
                          const QString& year)
{
    // Without a reference date the age is unknown, not negative.
    if (referenceDate <= 0)
        return 0;
    // At Waldorf schools the day is replaced by 00, so a missing day does not make the age unknown
    // there.
    if (year.trimmed().isEmpty() || month.trimmed().isEmpty() || (!waldorf && day.trimmed().isEmpty()))
        return 0;
    const QString digits = year + month + (waldorf ? QStringLiteral("00") : day);
    if (!platform::text::AllDigits(digits))
        return 0;
    bool ok = false;
    const qint64 birth = digits.toLongLong(&ok);
    return ok ? referenceDate - birth : 0;
}

// 550071 becomes "55". A birth date after the reference date gives a negative number and so "0",
// the same text as an unknown age.
QString TeacherAgeTextOf(qint64 ageNumber)
{
    return ageNumber < 1 ? QStringLiteral("0") : QString::number(ageNumber).left(2);
}

// Pads before the age is computed, since TeacherAgeNumberOf joins year, month and day as text: "5"
// has to be "05" there. Values of two characters stay as they are, so preparing a record twice
// gives the same result. Waldorf schools use their own reference date.
void PrepareTeacherRecord(const core::SchoolContext& school, const TeacherRunData& data, TeacherRecord& record)
{
    plausi::data::TeacherCheckRow& t = record.teacher;
    if (t.L61MM.size() == 1)
        t.L61MM.prepend(u'0');
    if (t.L61TT.size() == 1)
        t.L61TT.prepend(u'0');
    const bool waldorf = school.IsWaldorfSchool;
    record.TeacherAgeNumber = TeacherAgeNumberOf(waldorf, waldorf ? data.ReferenceDate2 : data.ReferenceDate1, t.L61TT,
                                                 t.L61MM, t.L61JJ);
    record.TeacherAgeText = TeacherAgeTextOf(record.TeacherAgeNumber);
}

TeacherPersonKey PersonKeyOf(const plausi::data::TeacherCheckRow& t)
{
    // The names are trimmed but the date parts are taken as they stand, so day "5" and day "05"
    // give different keys until the record is padded. prepareRecord keeps the counts right across
    // that change.
    return {t.L61JJ, t.L61MM, t.L61TT, t.L61MW, t.L61LNAM.trimmed(), t.L61VNAM.trimmed()};
}

const TeacherTwinCounts& TwinCountsOf(TeacherRun& run)
{
    TeacherTwinCounts& twins = run.extra().twins;
    // The counted flag makes the walk over the teachers happen once per run; later changes come in
    // through prepareRecord. Teachers without a code are counted together under the empty code.
    if (!twins.counted) {
        for (const TeacherRecord& r : run.records()) {
            ++twins.ofCode[r.teacher.L61LEHK];
            ++twins.ofPerson[PersonKeyOf(r.teacher)];
        }
        twins.counted = true;
    }
    return twins;
}

plausi::CheckRunDefinition<TeacherRecord, TeacherRunData> TeacherCheckRunDefinition(core::App& app,
                                                                                      const TeacherCheckTable& functions,
                                                                                      TeacherRunCalls& calls)
{
    // Starts from empty lists, so that a reused object does not bring in calls of an earlier
    // definition.
    calls = {};
    for (const TeacherSequenceEntry& e : PerTeacherSequence(app.school)) {
        const auto f = functions.constFind(e.code);
        if (f == functions.cend() || !f->call || !TakesTheValuesOf(*f, e.args))
            continue;
        // The Latin-1 bytes of the code are stored with the call because the definition takes only
        // a char pointer to them; a temporary would be gone by the time the run reads it.
        calls.perTeacher.append({e.code, e.code.toLatin1(), e.args, f->call});
    }
    for (const WholeFormSequenceEntry& e : WholeFormSequence(app.school)) {
        const auto f = functions.constFind(e.code);
        if (f == functions.cend() || !f->call || !TakesTheValuesOf(*f, {}))
            continue;
        calls.wholeForm.append({e.code, e.code.toLatin1(), e.onlyWithTeachers, f->call});
    }

    plausi::CheckRunDefinition<TeacherRecord, TeacherRunData> def;
    def.beleg = kTeacherBeleg;
    def.wholeFormId = QString::fromUtf16(kTeacherWholeFormId);
    def.checkedFlag = kTeacherBelegFlagCode;
    def.loadingStatus = QStringLiteral("Lese Lehrerdaten ein");
    def.diagnosticTrap = true;
    def.wholeFormButtonInMode0 = true;
    def.loadRuleTables = [](core::App& a) {
        // The attached schools' forms are loaded only after the rule tables succeeded, and the
        // first failure is what the run gets back. The release below clears both.
        platform::Status loaded = plausi::LoadRuleTablesOf(a, plausi::RuleTableRun::Teachers);
        if (loaded.ok())
            loaded = plausi::LoadAttachedSchoolForms(a);
        return loaded;
    };
    def.releaseRuleTables = [](core::App& a) {
        plausi::ReleaseRuleTablesOf(a, plausi::RuleTableRun::Teachers);
        ReleaseAttachedSchoolForms(a);
    };
    def.loadRecords = LoadTeachers;
    def.loadExtra = [](core::App& a, CheckRunMode) {
        TeacherRunData d;
        // The second date is the one for Waldorf schools. Both are kept, and PrepareTeacherRecord
        // chooses by the kind of school.
        d.ReferenceDate1 = ReferenceDateNumber(a, false);
        d.ReferenceDate2 = ReferenceDateNumber(a, true);
        return d;
    };
    def.recordKey = [](const TeacherRecord& r) { return r.teacher.L61LEHK; };
    def.progressText = [&app](const TeacherRecord& r) { return ProgressText(app.school, r); };
    def.storeCounters = StoreTeacherCounters;
    def.storeCountersTogether = true;
    def.storeCountersBatch = StoreAllTeacherCounters;
    def.prepareRecord = [](TeacherRun& run, TeacherRecord& r) {
        // The padding changes the teacher as the others see it.
        TeacherTwinCounts& twins = run.extra().twins;
        // Takes the teacher out under the old key and puts it back under the new one: day "5"
        // loses one, day "05" gains one. Before the first count there is nothing to move. The
        // counts by code need no change, since preparing leaves L61LEHK alone.
        if (twins.counted)
            --twins.ofPerson[PersonKeyOf(r.teacher)];
        PrepareTeacherRecord(run.app.school, run.extra(), r);
        if (twins.counted)
            ++twins.ofPerson[PersonKeyOf(r.teacher)];
        return platform::Status();
    };
    def.afterWholeForm = [](TeacherRun& run) {
        // The listing the finding points to; a listing that cannot be
        // written ends the run as a failed store of its findings does.
        return run.extra().BVHFailed ? FillControlListing(run.app) : platform::Status();
    };
    // The binding waits until both lists are complete, because a further append could move the
    // elements and leave the stored addresses dangling. as_const keeps the loop from detaching the
    // list, which could move them as well.
    for (const TeacherRunCalls::PerTeacher& c : std::as_const(calls.perTeacher))
        def.boundRecordChecks.append({c.codeBytes.constData(), &CallPerTeacher, &c});
    for (const TeacherRunCalls::WholeForm& c : std::as_const(calls.wholeForm))
        def.boundWholeFormChecks.append({c.codeBytes.constData(), &CallWholeForm, &c});
    return def;
}

bool RunTeacherChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view,
                      const TeacherCheckTable& functions)
{
    // Without a view from the caller the open teacher form is looked up; if there is none, or it
    // is no SurveyFormView, view stays null and is passed on like that.
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, kTeacherForm));
    const common::FormsSurveyWindows windows(app.forms);
    // Mode 0 checks the teacher under the cursor of the open window only.
    if (mode == CheckRunMode::CurrentRecord && !windows.isOpen(kTeacherForm))
        return true;
    // Declared before the definition and kept until RunChecks returns, since the definition holds
    // pointers into it.
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(app, functions, calls);
    return plausi::RunChecks(app, def, mode, view);
}

bool RunTeacherChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    return RunTeacherChecks(app, mode, view, TeacherCheckFunctions());
}

void RegisterTeacherCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Teacher, [](core::App& app, plausi::CheckRunMode mode) {
        return RunTeacherChecks(app, mode);
    });
}

platform::Status DeactivateOrphanTeacherRows(core::App& app, const QString& table)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // The table name goes into the statement as text, not as a bound value, so just these two
    // names are let through; another one ends with error 5 before a statement is built.
    QString code;
    if (table.compare(u"Satz66", Qt::CaseInsensitive) == 0)
        code = QStringLiteral("L66LEHK");
    else if (table.compare(u"Satz67", Qt::CaseInsensitive) == 0)
        code = QStringLiteral("L67LEHK");
    else
        return platform::Error{5, u"Keine Tabelle der Mehr- oder Minderstunden: " + table};
    // One statement in place of a count per row. The school's teacher codes
    // are gathered once into a keyed list (NOT IN over an uncorrelated
    // sub-select) instead of searching Satz61 again for every row, which grew
    // with the square of the school. The codes compare as the database compares
    // them, as the count did; a row without a code has no teacher, and a teacher
    // without a code matches no row.
    const QString column = table + u'.' + code;
    // The sub-select has to leave out Null codes: with one Null in the list, NOT IN is true for no
    // row, and a single teacher without a code would keep every orphan active. The school number
    // is bound twice, once for the rows and once for the teachers. Rows that are inactive already
    // are not written again.
    auto done = db->execute(u"UPDATE " + table + u" SET aktiv = False WHERE zSNR = ? AND aktiv <> False AND (" + column
                                + u" IS NULL OR " + column
                                + u" NOT IN (SELECT L61LEHK FROM Satz61 WHERE zSNR = ? AND L61LEHK IS NOT NULL))",
                            {app.school.CurrentSchoolNumber, app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

}  // namespace surveys::lid::checks
