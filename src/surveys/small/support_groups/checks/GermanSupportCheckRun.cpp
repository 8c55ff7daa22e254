/*
 * Runs the plausibility checks of the support groups for the current school and writes the
 * resulting counters back. RunGermanSupportChecks builds one definition and hands it to
 * plausi::RunChecks; the definition carries the check list chosen by school type and callbacks
 * that load the row, load the comparison data and store the counters. The comparison data comes
 * from four tables of the survey database, each with its own read flag, so a failed table does not
 * stop the others. Loading and storing both use app.db.SurveyDb and the current school number, and
 * both handle a database that is not open.
 */
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/TotalCheck.h"
#include "plausi/data/CheckDataValues.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/small/support_groups/checks/GermanSupportChecks.h"

namespace surveys::small::support_groups::checks {

namespace {

using platform::db::isNull;
using platform::db::toText;

// The key texts as the database compares them: case and trailing blanks do
// not count.
QString Comparable(const QVariant& v)
{
    QString t = toText(v).toUpper();
    while (t.endsWith(u' '))
        t.chop(1);
    // trimmed() also takes leading whitespace away, so " a12 " and "A12" both give "A12".
    return t.trimmed();
}

// A value without a whole number counts as 0, so it adds nothing to a sum.
int Count(const QVariant& v)
{
    return plausi::data::WholeNumberOf(v).value_or(0);
}

// The nationalities QBU01 and QBU03 count.
const QStringList& ListedNationalities()
{
    // Built on the first call and shared afterwards. The codes are matched as whole texts, not as
    // numbers, so "0121" would not match "121".
    static const QStringList kList = {QStringLiteral("121"), QStringLiteral("125"), QStringLiteral("144"),
                                      QStringLiteral("150"), QStringLiteral("152"), QStringLiteral("154"),
                                      QStringLiteral("166"), QStringLiteral("423"), QStringLiteral("438"),
                                      QStringLiteral("439"), QStringLiteral("475")};
    return kList;
}

// The row itself is not needed: the school number alone selects the Satz90 record. A closed
// database is returned as an error, not passed over.
platform::Status StoreCounters(core::App& app, const plausi::data::SupportGroupCheckRow&,
                               const plausi::RecordCounters& c)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // The values are bound by position, so their order must follow the question marks. The date
    // goes into the same statement as the counters, which keeps the two together.
    auto done = db->execute(
        QStringLiteral("Update Satz90 Set HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? Where zSNR = ?"),
        {c.hard, c.must, c.hints, app.today(), app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

}  // namespace

QList<SupportGroupCheck> GermanSupportCheckOrder(const core::SchoolContext& school)
{
    QList<SupportGroupCheck> order = {{"QAA01", QAA01}};
    if (!school.IsVocationalCollege) {
        // A third member is a guard that decides at run time whether the check applies. The list
        // itself therefore has the same entries for Waldorf and other general schools.
        order += QList<SupportGroupCheck>{
            {"QBA01", QBA01, OnlyWaldorf}, {"QBA02", QBA02}, {"QBB01", QBB01, OnlyWaldorf}, {"QBB02", QBB02},
            {"QBC01", QBC01},  {"QBC02", QBC02},  {"QBD01", QBD01},  {"QBD02", QBD02},
            {"QBE01", QBE01},  {"QBE02", QBE02},  {"QBF01", QBF01},  {"QBF02", QBF02},
            {"QBG01", QBG01},  {"QBG02", QBG02},  {"QBH01", QBH01},  {"QBH02", QBH02},
            {"QBI01", QBI01},  {"QBI02", QBI02},  {"QBJ01", QBJ01},  {"QBK01", QBK01},
            {"QBN01", QBN01, NotWaldorf}, {"QBO01", QBO01, NotWaldorf}, {"QBQ01", QBQ01, NotWaldorf},
            {"QBR01", QBR01, NotWaldorf}, {"QBS01", QBS01, NotWaldorf}, {"QBT01", QBT01, NotWaldorf},
            {"QBU01", QBU01},
        };
        return order;
    }
// Builds the code text and the function name from the same argument, so they cannot drift apart:
// KVQ_SIX(QBA) begins with {"QBA06", QBA06}.
#define KVQ_SIX(f) {#f "06", f##06}, {#f "07", f##07}, {#f "08", f##08}, {#f "09", f##09}, {#f "10", f##10}, {#f "11", f##11}
    // Thirteen families of six give 78 checks, and QBK03, QBP01, QBT03 and QBU03 make 82.
    order += QList<SupportGroupCheck>{
        KVQ_SIX(QBA), KVQ_SIX(QBB), KVQ_SIX(QBC), KVQ_SIX(QBD), KVQ_SIX(QBE),
        KVQ_SIX(QBF), KVQ_SIX(QBG), KVQ_SIX(QBH), KVQ_SIX(QBI), KVQ_SIX(QBJ),
        {"QBK03", QBK03}, KVQ_SIX(QBK), {"QBP01", QBP01}, KVQ_SIX(QBR), KVQ_SIX(QBS),
        {"QBT03", QBT03}, {"QBU03", QBU03},
    };
#undef KVQ_SIX
    return order;
}

// A read flag becomes true only when its query opened and its rows were read through. Rows taken
// before a failure stay in the result, so a check must look at the flag before it uses the data.
SupportGroupRunData LoadSupportGroupRunData(core::App& app)
{
    SupportGroupRunData d;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return d;
    const QVariantList school = {app.school.CurrentSchoolNumber};
    if (auto rs = db->openRecordset(
            QStringLiteral("SELECT K81S, K81AL, K81SGL, K81FK, K81XYKL, K81TK FROM Satz81 WHERE zSNR = ?"), school);
        rs.ok()) {
        // Columns are read by position, so a change to the SELECT list must be followed in the
        // indexes here.
        d.classesRead = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
                ClassTotalsRow c;
                c.pupils = Count(r.value(0));
                c.foreign = Count(r.value(1));
                // Null is kept beside the text because the measures' class filters treat a Null
                // column as matching nothing.
                c.sglNull = isNull(r.value(2));
                c.sgl = Comparable(r.value(2));
                c.fkNull = isNull(r.value(3));
                c.fk = Comparable(r.value(3));
                // "K81XYKL + K81TK": Null when either is Null.
                c.keyNull = isNull(r.value(4)) || isNull(r.value(5));
                // The parts are joined before they are normalised, so blanks at the end of the
                // first part stay inside the key: "AB " and "1" give "AB 1". The migration keys
                // below are built the same way.
                c.key = c.keyNull ? QString() : Comparable(QString(toText(r.value(4)) + toText(r.value(5))));
                d.classes.append(c);
        }).ok();
    }
    if (auto rs = db->openRecordset(QStringLiteral("SELECT K83NAT, K83AL FROM Satz83 WHERE zSNR = ?"), school);
        rs.ok()) {
        d.nationalitiesRead = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
                // Only the total over the listed nationalities is kept, not a number for each.
                if (ListedNationalities().contains(Comparable(r.value(0))))
                    d.listedNationalityForeign += Count(r.value(1));
        }).ok();
    }
    if (auto rs = db->openRecordset(QStringLiteral("SELECT U71AG FROM Satz71 WHERE zSNR = ? And (U71AG = '90' Or "
                                                   "U71AG = '89' Or U71AG = '03')"),
                                    school);
        rs.ok()) {
        d.teachingRead = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
                // Counts rows, not hours or persons. operator[] starts a new kind at 0, and a kind
                // without rows has no entry in the hash.
                ++d.teachingLinesByKind[Comparable(r.value(0))];
        }).ok();
    }
    if (auto rs = db->openRecordset(QStringLiteral("SELECT X98PER, X98ZG, X98XYKL, X98TK FROM Satz98 WHERE zSNR = ?"),
                                    school);
        rs.ok()) {
        d.migrationRead = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
                MigrationTotalsRow m;
                m.persons = Count(r.value(0));
                m.immigrated = Count(r.value(1));
                m.keyNull = isNull(r.value(2)) || isNull(r.value(3));
                m.key = m.keyNull ? QString() : Comparable(QString(toText(r.value(2)) + toText(r.value(3))));
                d.migration.append(m);
        }).ok();
    }
    return d;
}

SupportGroupRunDefinition GermanSupportRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    SupportGroupRunDefinition def;
    def.beleg = kSupportGroupBeleg;
    // One record with a fixed Id: its findings are replaced by that Id,
    // whatever their Beleg, and no other finding of the school is touched.
    def.wholeFormId = kSupportGroupId;
    def.fixedId = kSupportGroupId;
    def.checkedFlag = kSupportGroupBeleg;  // the flag code is the Beleg number
    def.ownIdPrefixes = {kSupportGroupId};
    def.testsCancel = false;
    def.storeCountersInMode0 = true;
    def.loadingStatus = QStringLiteral("Lese Teilnehmer/ -innen an Deutschfördergruppen ein");
    // The lambda holds a reference to windows, so that object must outlive the definition.
    def.loadRecords = [&windows](core::App& a, plausi::CheckRunMode m) {
        return plausi::data::LoadSupportGroupCheckData(a, m, windows);
    };
    def.loadExtra = [](core::App& a, plausi::CheckRunMode) { return LoadSupportGroupRunData(a); };
    // The key ignores the row, which works because the school has a single record here.
    def.recordKey = [](const plausi::data::SupportGroupCheckRow&) { return kSupportGroupId; };
    def.progressText = [](const plausi::data::SupportGroupCheckRow&) {
        return QStringLiteral("Prüfe Deutschfördergruppen");
    };
    def.storeCounters = StoreCounters;
    // The list is fixed when the definition is built, so a definition must not be reused after the
    // current school has changed.
    def.recordChecks = GermanSupportCheckOrder(app.school);
    return def;
}

bool RunGermanSupportChecks(core::App& app, plausi::CheckRunMode mode)
{
    // Declared before def, which refers to it, so that it is destroyed after it.
    const common::FormsSurveyWindows windows(app.forms);
    const SupportGroupRunDefinition def = GermanSupportRunDefinition(app, windows);
    return plausi::RunChecks(app, def, mode);
}

void RegisterGermanSupportCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::GermanSupport, RunGermanSupportChecks);
}

}  // namespace surveys::small::support_groups::checks
