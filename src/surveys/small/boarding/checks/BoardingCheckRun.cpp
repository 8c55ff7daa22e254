/*
 * Sets up the check of the school's boarding places for the general check run.
 * RegisterBoardingCheckRun makes RunBoardingChecks known; that function builds a definition and
 * passes it to plausi::RunChecks. The definition supplies the loaders for the row and the
 * comparison data, the ordered checks and the function that writes the counts back.
 */
#include "surveys/small/boarding/checks/BoardingCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::small::boarding::checks {

namespace {

// The record is not needed, since the school number alone finds the row. Unlike StoreBoardingRow,
// an update that hits no row counts as success here.
platform::Status StoreCounters(core::App& app, const plausi::data::BoardingCheckRow&, const plausi::RecordCounters& c)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto done = db->execute(
        QStringLiteral("UPDATE Satz97 SET HFehler = ?, MFehler = ?,Hinweis = ?, geprüft = ? WHERE zSNR = ?;"),
        {c.hard, c.must, c.hints, app.today(), app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

}  // namespace

// A failed read ends the loading with its error, whereas a database that is not open or a missing
// row in the two queries below only leaves the fields at their defaults.
platform::Result<BoardingRunData> LoadBoardingRunData(core::App& app)
{
    BoardingRunData d;
    auto totals = plausi::data::LoadSatz84Row(app);
    if (!totals.ok())
        return totals.error();
    d.totals = totals.value();
    d.boardingCode = app.school.BoardingCode;
    d.vocational = app.school.IsVocationalCollege;
    // A school year beginning with "2023" gives "20230801". M69 compares it as text, which orders
    // dates correctly as long as both are written year, month, day.
    d.closingLimit = app.SchoolYearText.left(4) + u"0801";
    const QString number = app.school.CurrentSchoolNumber;
    // M34 compares with K84S as the stored row holds it: without a row or
    // with an empty value it cannot judge.
    if (platform::db::Database* survey = app.db.SurveyDb.get()) {
        auto rs = survey->openRecordset(QStringLiteral("SELECT K84S FROM Satz84 WHERE zSNR = ?"), {number});
        if (!rs.ok())
            return rs.error();
        if (!rs.value()->eof() && !platform::db::isNull(rs.value()->value(0))) {
            // An unreadable number leaves storedPupils empty, so M34 passes. Taking it as 0 would
            // make M34 report any offered place of kind 3.
            bool ok = false;
            const int n = rs.value()->value(0).toInt(&ok);
            if (ok)
                d.storedPupils = n;
        }
    }
    // The directory's closing date and boarding places: a missing school
    // leaves both Null.
    if (platform::db::Database* admin = app.db.AdminDb.get()) {
        auto rs = admin->openRecordset(
            QStringLiteral("SELECT SchBetrSchlDatum, InternatPlaetze FROM DBS WHERE Schulnr = ?"), {number});
        if (!rs.ok())
            return rs.error();
        if (!rs.value()->eof()) {
            d.closingDate = rs.value()->value(0);
            d.directoryPlaces = rs.value()->value(1);
        }
    }
    return d;
}

BoardingRunDefinition BoardingRunDefinitionFor(const plausi::data::OpenSurveyWindows& windows)
{
    BoardingRunDefinition def;
    def.beleg = kBoardingBeleg;
    // One record with a fixed Id: its findings are replaced by that Id,
    // whatever their Beleg, and no other finding of the school is touched.
    def.wholeFormId = kBoardingId;
    def.fixedId = kBoardingId;
    def.checkedFlag = kBoardingBeleg;  // the flag code is the Beleg number
    // ResetBoardingChecks deletes by the literal 'Internat', so a change of kBoardingId must be
    // made there too.
    def.ownIdPrefixes = {kBoardingId};
    def.testsCancel = false;
    def.storeCountersInMode0 = true;
    def.silentCheckFailures = true;
    def.loadingStatus = QStringLiteral("Lese Internatsplätze ein");
    // The loader keeps a reference to windows, not a copy. The caller's object must outlive the
    // definition and every run that uses it.
    def.loadRecords = [&windows](core::App& a, plausi::CheckRunMode m) {
        return plausi::data::LoadBoardingCheckData(a, m, windows);
    };
    def.loadExtra = [](core::App& a, plausi::CheckRunMode) { return LoadBoardingRunData(a); };
    def.recordKey = [](const plausi::data::BoardingCheckRow&) { return kBoardingId; };
    def.progressText = [](const plausi::data::BoardingCheckRow&) { return QStringLiteral("Prüfe Internatsplätze"); };
    def.storeCounters = StoreCounters;
    def.recordChecks = BoardingCheckOrder();
    return def;
}

bool RunBoardingChecks(core::App& app, plausi::CheckRunMode mode)
{
    // Declared before the definition and alive until RunChecks has returned, as the captured
    // reference requires.
    const common::FormsSurveyWindows windows(app.forms);
    const BoardingRunDefinition def = BoardingRunDefinitionFor(windows);
    return plausi::RunChecks(app, def, mode);
}

void RegisterBoardingCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Boarding, RunBoardingChecks);
}

}  // namespace surveys::small::boarding::checks
