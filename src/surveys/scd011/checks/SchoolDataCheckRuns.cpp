/*
 * Sets up and starts the check runs for religion and deferrals. Each run function fills a
 * definition with callbacks for loading, checking and storing counters and hands it to
 * plausi::RunChecks, which drives them. RunSchoolDataChecks is the way in for religion, because it
 * first fills the class sums the row checks compare with. Those sums and the attached school forms
 * live in shared application state and are cleared when the religion run releases its tables.
 */
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/data/CheckDataValues.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/checks/DeferralChecks.h"
#include "surveys/scd011/checks/ReligionChecks.h"

namespace surveys::scd011::checks {

namespace {

// Goes through text so that a stored count is read by the same leading-digits rule as the counts
// of a record.
qint64 StoredCount(const QVariant& v)
{
    return plausi::data::LeadingWholeNumber(platform::db::toText(v));
}

// The stored rows' keys and sums, the classes' levels and the school's
// directory entry: one query each. A query that fails ends the load.
platform::Result<ReligionExtra> LoadReligionExtra(core::App& app)
{
    ReligionExtra x;
    const core::SchoolContext& s = app.school;
    const QString number = s.CurrentSchoolNumber;
    if (platform::db::Database* db = app.db.SurveyDb.get()) {
        auto rows = db->openRecordset(
            QStringLiteral("SELECT S42SL, S42FSP, S42SGL, S4222, S4223, S4228, S4229, S4231, S4250 FROM Satz42 "
                           "WHERE zSNR = ?"),
            {number});
        if (!rows.ok())
            return rows.error();
        // The loop has no step of its own: moveNext at its end advances it, and a failed move
        // leaves the function instead of reading the same row again.
        for (platform::db::Recordset& r = *rows.value(); !r.eof();) {
            x.hasRows = true;
            const QString key = StoredKey(s, platform::db::toText(r.value(0)), platform::db::toText(r.value(1)),
                                          platform::db::toText(r.value(2)))
                                    .toUpper();
            // The first sight of a key creates it with 0, so the value ends as the number of
            // stored rows. BA42 reports keys that reach 2.
            ++x.storedKeys[key];
            x.sums.S4222 += StoredCount(r.value(3));
            x.sums.S4223 += StoredCount(r.value(4));
            x.sums.S4228 += StoredCount(r.value(5));
            x.sums.S4229 += StoredCount(r.value(6));
            x.sums.S4231 += StoredCount(r.value(7));
            x.sums.S4250 += StoredCount(r.value(8));
            if (const platform::Status moved = r.moveNext(); !moved.ok())
                return moved.error();
        }
        if (s.IsVocationalCollege) {
            // Read for vocational colleges only, since CC1 is the only check that uses the set.
            auto classes = db->openRecordset(QStringLiteral("SELECT K81SGL, K81FSP FROM Satz81 WHERE zSNR = ?"), {number});
            if (!classes.ok())
                return classes.error();
            for (platform::db::Recordset& r = *classes.value(); !r.eof();) {
                // CC1 normalises the record's level and focus in the same way; a change here must
                // be made there too.
                QString levelFocus = (platform::db::toText(r.value(0)) + platform::db::toText(r.value(1))).toUpper();
                while (levelFocus.endsWith(u' '))
                    levelFocus.chop(1);
                x.classLevelFocus.insert(levelFocus);
                if (const platform::Status moved = r.moveNext(); !moved.ok())
                    return moved.error();
            }
        }
    }
    // If this database is not open, the authority stays without a value, and DF1Total, DL42 and
    // DM42 pass.
    if (platform::db::Database* admin = app.db.AdminDb.get()) {
        auto dbs = admin->openRecordset(QStringLiteral("SELECT SchulträgerNr, Verbund FROM DBS WHERE Schulnr = ?"),
                                        {number});
        if (!dbs.ok())
            return dbs.error();
        const platform::db::Recordset& r = *dbs.value();
        // A school that is not in the directory gets an empty text, not a missing value, so checks
        // can tell it from a directory that was not open.
        x.schoolAuthority = r.eof() ? QString() : platform::db::toText(r.value(0));
        x.compoundCode = r.eof() ? QString() : platform::db::toText(r.value(1)).trimmed();
    }
    return x;
}

// The row name on the status line, untrimmed.
QString ReligionProgress(const core::SchoolContext& s, const ReligionCheckRow& r)
{
    // The parts shown follow the kind of school, in the same order of cases as
    // CountUpdateCriterion.
    QString name;
    if (s.IsVocationalCollege)
        name = r.S42SL + r.S42FSP;
    else if (s.IsSpecialNeedsSchool || s.IsWaldorfSchool)
        name = r.S42FSP;
    else if (IsCompoundPrimary(s))
        name = r.S42SL + r.S42SGL;
    else
        name = r.S42SL;
    return u"Prüfe " + name;
}

// Writes the record's counters and the check date to its stored rows. A closed database is
// returned as an error, so the loss of the counters does not go unnoticed.
platform::Status StoreReligionCounters(core::App& app, const ReligionCheckRow& r, const plausi::RecordCounters& c)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const RowCriterion criterion = CountUpdateCriterion(app.school, r);
    // The order must match the question marks: four values to set, the school number, then those
    // of the criterion.
    QVariantList params = {c.hard, c.must, c.hints, app.today(), app.school.CurrentSchoolNumber};
    params += criterion.params;
    // One statement reaches every stored row of the key.
    auto done = db->execute(
        u"UPDATE Satz42 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? WHERE zSNR = ?" + criterion.sql, params);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// The record itself is not needed, because the school number alone selects the row. This also
// works when the record is marked as not present.
platform::Status StoreDeferralCounters(core::App& app, const DeferralRecord&, const plausi::RecordCounters& c)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto done = db->execute(QStringLiteral("UPDATE Satz43 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? "
                                           "WHERE zSNR = ?"),
                            {c.hard, c.must, c.hints, app.today(), app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// List and count are separate fields and must be reset together, or the count would describe forms
// that are gone.
void ClearAttachedSchoolForms(core::App& app)
{
    app.school.AttachedSchoolForms.clear();
    app.school.AttachedSchoolFormCount = 0;
}

}  // namespace

bool RunReligionChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    // The loading callback holds this by reference, so it must live until RunChecks returns.
    const common::FormsSurveyWindows windows(app.forms);
    plausi::CheckRunDefinition<ReligionCheckRow, ReligionExtra> def;
    def.beleg = kSchoolDataBeleg;
    def.wholeFormId = kReligionWholeFormId;
    def.checkedFlag = kSchoolDataCheckedFlag;
    def.ownIdPrefixes = {QStringLiteral("Religion")};
    def.testsCancel = false;
    def.storeCountersInMode0 = true;
    def.loadingStatus = QStringLiteral("Lese Religionszugehörigkeiten ein");
    def.loadRecords = [&windows](core::App& a, plausi::CheckRunMode m) {
        return plausi::data::LoadReligionCheckData(a, m, windows);
    };
    def.loadExtra = [](core::App& a, plausi::CheckRunMode) { return LoadReligionExtra(a); };
    def.recordKey = [&app](const ReligionCheckRow& r) { return RecordId(app.school, r); };
    def.progressText = [&app](const ReligionCheckRow& r) { return ReligionProgress(app.school, r); };
    def.storeCounters = StoreReligionCounters;
    def.loadRuleTables = [](core::App& a) {
        platform::Status loaded = plausi::LoadRuleTablesOf(a, plausi::RuleTableRun::Religion);
        // The attached forms are loaded only after the rule tables succeeded, so the first failure
        // is the one returned.
        if (loaded.ok() && !a.school.IsVocationalCollege && !IsCompoundPrimary(a.school))
            loaded = plausi::LoadAttachedSchoolForms(a);
        return loaded;
    };
    // Also drops the class sums, so each later run has to fill them again, as RunSchoolDataChecks
    // does.
    def.releaseRuleTables = [](core::App& a) {
        plausi::ReleaseRuleTablesOf(a, plausi::RuleTableRun::Religion);
        ClearAttachedSchoolForms(a);
        plausi::State(a).ClassPupilSums.clear();
    };
    def.recordChecks = ReligionRowChecks();
    def.wholeFormChecks = ReligionWholeFormChecks();
    // Must be the name under which the check stands in ReligionRowChecks, not the code CD it may
    // record.
    def.gateCodes = {QStringLiteral("BA42")};
    return plausi::RunChecks(app, def, mode, view);
}

// A total check compares the survey with the classes first and sums the pupils only if that
// succeeded; other modes just refill the sums. Either failure ends the call before any religion
// check runs.
bool RunSchoolDataChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    if (app.school.IsAdultEducationCollege)
        return true;
    // The class data the religion checks compare with are part of the run's
    // data: a run without them would find differences that are none.
    if (mode == plausi::CheckRunMode::AllRecords) {
        // Both show their failure.
        if (!CheckSCD011AgainstClasses(app).ok() || !SumPupilsForSCD011(app).ok())
            return false;
    } else if (const platform::Status summed = FillClassPupilSums(app); !summed.ok()) {
        // After a total check the sums are gone: without them every row with
        // pupils would differ from the class data.
        plausi::detail::reportFailedLoad(app, summed.error());
        return false;
    }
    return RunReligionChecks(app, mode, view);
}

bool RunDeferralChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    const QString& form = app.school.SchoolForm;
    // Deferrals concern the forms "G " and "V " only, blank included. Other schools pass without a
    // run.
    if (form != u"G " && form != u"V ") {
        // As no run starts for these schools, a total check empties the catalogue here.
        if (mode == plausi::CheckRunMode::AllRecords)
            plausi::State(app).catalogue.clear();
        return true;
    }
    const common::FormsSurveyWindows windows(app.forms);
    plausi::CheckRunDefinition<DeferralRecord> def;
    def.beleg = kSchoolDataBeleg;
    def.wholeFormId = kDeferralId;
    def.fixedId = kDeferralId;
    def.ownIdPrefixes = {kDeferralId};
    def.testsCancel = false;
    def.storeCountersInMode0 = true;
    def.loadingStatus = QStringLiteral("Lese Zurückstellungen ein");
    def.loadRecords = [&windows](core::App& a, plausi::CheckRunMode m) -> platform::Result<QVector<DeferralRecord>> {
        auto loaded = plausi::data::LoadDeferralCheckData(a, m, windows);
        if (!loaded.ok())
            return loaded.error();
        const QVector<plausi::data::DeferralCheckRow>& rows = loaded.value();
        // Without an active row the record is missing, but F43 and the
        // counts still have their say.
        if (rows.isEmpty())
            return QVector<DeferralRecord>{DeferralRecord{{}, false}};
        // Only the first row is judged. Together with the placeholder above, the run gets exactly
        // one record whenever loading succeeds.
        return QVector<DeferralRecord>{DeferralRecord{rows.first(), true}};
    };
    // With a single record per school a fixed Id is enough; it equals the whole-form Id and the
    // own-Id prefix.
    def.recordKey = [](const DeferralRecord&) { return kDeferralId; };
    def.progressText = [](const DeferralRecord&) { return QStringLiteral("Prüfe Zurückstellungen"); };
    def.storeCounters = StoreDeferralCounters;
    def.recordChecks = DeferralRecordChecks();
    return plausi::RunChecks(app, def, mode, view);
}

// Makes both runs known to the plausi module by survey check. The wrappers pass no view, so runs
// started this way use the default argument.
void RegisterSchoolDataCheckRuns()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::SchoolData, [](core::App& app, plausi::CheckRunMode mode) {
        return RunSchoolDataChecks(app, mode);
    });
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Deferral, [](core::App& app, plausi::CheckRunMode mode) {
        return RunDeferralChecks(app, mode);
    });
}

}  // namespace surveys::scd011::checks
