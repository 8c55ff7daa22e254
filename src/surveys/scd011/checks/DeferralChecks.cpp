/*
 * Checks the deferral counts of a primary school and records a code for each rule broken.
 * DeferralRecordChecks hands out the table of checks; each returns true when it passes or does not
 * apply. F43 reads the stored row from Satz43 itself, while the others judge the DeferralRecord
 * they are given, through Checked and Fails.
 */
#include "surveys/scd011/checks/DeferralChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/data/CheckDataValues.h"
#include "surveys/scd011/checks/ReligionChecks.h"

#include <stdexcept>

namespace surveys::scd011::checks {

namespace {

using Rec = DeferralRecord;

// The checks look at primary schools' rows only.
bool Checked(DeferralRun& run, const Rec& r)
{
    return run.app.school.SchoolForm == u"G " && r.present;
}

// F43 judges the stored row, also in mode 0: every count must be entered.
bool F43(DeferralRun& run, const Rec&)
{
    if (run.app.school.SchoolForm != u"G ")
        return true;
    platform::db::Database* db = run.app.db.SurveyDb.get();
    // A missing database or failed query throws, so that unreadable data is not recorded as
    // missing counts.
    if (!db)
        throw std::runtime_error("KVQPC.MDB");
    auto rs = db->openRecordset(QStringLiteral("SELECT S4341, S4341W, S4341A, S4341AW FROM Satz43 WHERE zSNR = ?"),
                                {run.app.school.CurrentSchoolNumber});
    if (!rs.ok())
        throw std::runtime_error(rs.error().description.toStdString());
    const platform::db::Recordset& r = *rs.value();
    // A school without a row counts as blank too.
    bool blank = r.eof();
    for (int i = 0; !blank && i < 4; ++i)
        blank = platform::db::toText(r.value(i)).trimmed().isEmpty();
    if (!blank)
        return true;
    run.record(QStringLiteral("F43"));
    return false;
}

bool Fails(DeferralRun& run, bool failed, const char* code)
{
    // The result is inverted against the name: true means passed.
    if (!failed)
        return true;
    run.record(QLatin1String(code));
    return false;
}

bool FAZ(DeferralRun& run, const Rec& r)
{
    return !Checked(run, r) || Fails(run, Count(r.row.S4341W) > Count(r.row.S4341), "FAZ");
}

bool FAA(DeferralRun& run, const Rec& r)
{
    return !Checked(run, r) || Fails(run, Count(r.row.S4341AW) > Count(r.row.S4341A), "FAA");
}

bool FBZ(DeferralRun& run, const Rec& r)
{
    return !Checked(run, r) || Fails(run, Count(r.row.S4341A) > Count(r.row.S4341), "FBZ");
}

bool FBW(DeferralRun& run, const Rec& r)
{
    return !Checked(run, r) || Fails(run, Count(r.row.S4341AW) > Count(r.row.S4341W), "FBW");
}

// More foreign boys than boys.
bool FC(DeferralRun& run, const Rec& r)
{
    // Catches what FBZ and FBW let through: 10 pupils with 6 girls, 7 foreign with 2 girls, gives
    // 5 foreign boys but 4 boys.
    const int foreignBoys = Count(r.row.S4341A) - Count(r.row.S4341AW);
    const int boys = Count(r.row.S4341) - Count(r.row.S4341W);
    return !Checked(run, r) || Fails(run, foreignBoys > boys, "FC");
}

bool FD(DeferralRun& run, const Rec& r)
{
    // 20 still passes, 21 is recorded.
    return !Checked(run, r) || Fails(run, Count(r.row.S4341) > 20, "FD");
}

}  // namespace

const QList<plausi::RecordCheck<DeferralRecord>>& DeferralRecordChecks()
{
    static const QList<plausi::RecordCheck<DeferralRecord>> checks = {
        {"F43", F43}, {"FAZ", FAZ}, {"FAA", FAA}, {"FBZ", FBZ},
        {"FBW", FBW}, {"FC", FC},   {"FD", FD},
    };
    return checks;
}

}  // namespace surveys::scd011::checks
