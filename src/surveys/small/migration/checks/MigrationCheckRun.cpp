/*
 * Supplies the generic check runner with what is special to Satz98: how rows are loaded, which
 * class data the checks look things up in, how a row is named and how its counters are written
 * back. LoadMigrationRunData gathers maps and sums in one pass, and the checks reach them through
 * run.extra() instead of querying again. RunMigrationChecks builds the definition and passes it to
 * plausi::RunChecks, and RegisterMigrationCheckRun offers the same entry by survey and mode.
 */
#include "surveys/small/migration/checks/MigrationCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/DomainQuestions.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::small::migration::checks {

namespace {

const QString kMigrationForm = QStringLiteral("frmMigration");

// A stored count as the checks read it: Null and what is no number are 0.
qint64 StoredNumber(const QVariant& v)
{
    if (platform::db::isNull(v))
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The cast cuts off a fraction, so a stored 2.9 counts as 2.
    return ok ? static_cast<qint64>(d) : 0;
}

// The counts and check date of the rows checked, written together after the
// rows in one transaction (the frame's): each of the school's rows takes the
// counts of the last checked record of its class code, as one UPDATE per
// record by the code would leave it, in one walk over the rows.
platform::Status StoreCountersBatch(MigrationRun& run,
                                    const QVector<std::pair<qsizetype, plausi::RecordCounters>>& counters)
{
    // The map points into counters and copies nothing, so counters must stay unchanged until the
    // walk is over. insert replaces an earlier entry, which is how the last of several records
    // with one code wins.
    QHash<QString, const plausi::RecordCounters*> byCode;
    for (const auto& [index, c] : counters)
        byCode.insert(platform::db::jetTextKey(run.records().at(index).X98KLAKX), &c);
    if (byCode.isEmpty())
        return {};
    return plausi::StoreCountersInOneWalk(
        run.app, QStringLiteral("SELECT X98KLAKX, HFehler, MFehler, Hinweis, geprüft FROM Satz98 WHERE zsnr = ?"),
        {run.app.school.CurrentSchoolNumber},
        {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis"), QStringLiteral("geprüft")},
        [&](const platform::db::Recordset& row) -> const plausi::RecordCounters* {
            const QVariant code = row.value(QStringLiteral("X98KLAKX"));
            if (platform::db::isNull(code))
                return nullptr;
            // Both sides have to go through jetTextKey; with the raw text, codes that differ just
            // in what this key evens out would miss each other.
            return byCode.value(platform::db::jetTextKey(platform::db::toText(code)), nullptr);
        });
}

}  // namespace

// For a row to find its class, this must give exactly the text stored in X98KLAKX. Outside
// vocational colleges K81JG "05", K81P "A" and K81TK "01" give "05A01".
QString MigrationClassKey(const plausi::data::ClassCheckRow& c, bool vocational)
{
    return vocational ? c.K81KLAK + c.K81TK : GeneralKey(c);
}

// Works in stages and returns the first error it meets: the class data, the stored rows, then, for
// a run over all records, the values of the whole-form checks.
platform::Result<MigrationRunData> LoadMigrationRunData(core::App& app, plausi::CheckRunMode mode)
{
    MigrationRunData d;
    const QString number = app.school.CurrentSchoolNumber;
    d.vocational = app.school.IsVocationalCollege;
    d.schoolForm = app.school.SchoolForm;
    auto classes = plausi::data::LoadCheckDataSatz81(app);
    if (!classes.ok())
        return classes.error();
    d.classes = std::move(classes).value();
    for (qsizetype i = 0; i < d.classes.size(); ++i) {
        const plausi::data::ClassCheckRow& c = d.classes.at(i);
        // The first class of a key counts, as a look-up finds it.
        if (!d.classByKey.contains(MigrationClassKey(c, d.vocational)))
            d.classByKey.insert(MigrationClassKey(c, d.vocational), i);
        if (!d.classByGeneralKey.contains(GeneralKey(c)))
            d.classByGeneralKey.insert(GeneralKey(c), i);
        // The sums take in each class row, even one whose key was already in the maps. With 12
        // pupils in "05A01" and 13 in "05A02", both the grade "05" and the class "05A" come to 25.
        d.pupilsOfGrade[c.K81JG] += c.K81S;
        d.pupilsOfClass[c.K81JG + c.K81P] += c.K81S;
        d.foreignersOfClass[c.K81JG + c.K81P] += c.K81AL;
        d.schoolPupils += c.K81S;
        d.schoolForeigners += c.K81AL;
    }

    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto rs = survey->openRecordset(QStringLiteral("SELECT X98KLAKX, X98PER FROM Satz98 WHERE zSNR = ?"), {number});
    if (!rs.ok())
        return rs.error();
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        const QString key = platform::db::toText(r.value(0));
        const qint64 persons = StoredNumber(r.value(1));
        d.storedPersons += persons;
        d.storedKeys.insert(key);
        // Cutting two characters turns "05A01" into "05A", the K81JG & K81P key under which N92
        // asks for a class split into parts. A shorter key still counts in the total but enters no
        // class sum.
        if (key.size() >= 2)
            d.storedPersonsOfClass[key.left(key.size() - 2)] += persons;
        if (const platform::Status moved = r.moveNext(); !moved.ok())
            return moved.error();
    }
    // In other modes the fields below keep their defaults: control number 0, not confirmed, no
    // regional key and no participants. A per-class check must therefore not rely on them.
    if (mode != plausi::CheckRunMode::AllRecords)
        return d;

    plausi::DomainQuestions ask;
    const QString school = QStringLiteral("zSNR = ?");
    d.controlNumber = ask.sum(app, survey, QStringLiteral("K84ZUW"), QStringLiteral("Satz84"), school, {number});
    const QString confirmed =
        ask.lookup(app, survey, QStringLiteral("K84ZUW_JN"), QStringLiteral("Satz84"), school, {number}).trimmed();
    // The flag arrives as text, so the spellings of a true value are listed, -1 being the one Jet
    // stores. Anything else, an empty text included, counts as not confirmed.
    d.controlConfirmed = confirmed == u"-1" || confirmed == u"1" || confirmed.compare(u"true", Qt::CaseInsensitive) == 0
                         || confirmed.compare(u"wahr", Qt::CaseInsensitive) == 0;
    platform::db::Database* directory =
        app.db.SchoolDirectoryDb ? app.db.SchoolDirectoryDb.get() : app.db.AdminDb.get();
    d.regionalKey = ask.lookup(app, directory, QStringLiteral("Regschl"), QStringLiteral("DBS"),
                               QStringLiteral("Schulnr = ?"), {number});
    // N81 expects exactly nine texts at vocational colleges and two elsewhere. A column added or
    // dropped here needs the same change there, or N81 takes the counts for unreadable.
    const QString columns = d.vocational
                                ? QStringLiteral("X90IFKTI, X90FFMTI, X90FFFTI, X90ADSTI, X90AAVTI, X90BTI, X90CTI, "
                                                 "X90DTI, X90ETI")
                                : QStringLiteral("X90DFKTI, X90DFGTI");
    d.supportGroupParticipants = ask.row(app, survey, columns, QStringLiteral("Satz90"), school, {number});
    return d;
}

MigrationRunDefinition MigrationRunDefinitionFor(const plausi::data::OpenSurveyWindows& windows)
{
    MigrationRunDefinition def;
    def.beleg = kMigrationBeleg;
    def.wholeFormId = kMigrationWholeFormId;
    def.checkedFlag = kMigrationCheckedFlag;
    def.loadingStatus = QStringLiteral("Lese Daten für Zuwanderungsgeschichte ein");
    // A failing check shows "<description> Migr_<code>Fehler" only in the
    // department mode and records nothing unless it had found its condition.
    def.diagnosticTrap = true;
    // The names come from the check lists themselves, so a new check is entered here without
    // further work.
    for (const MigrationCheck& c : MigrationRecordChecks())
        def.failureNames.insert(QLatin1String(c.code), u"Migr_" + QLatin1String(c.code));
    for (const MigrationFormCheck& c : MigrationFormChecks())
        def.failureNames.insert(QLatin1String(c.first), u"Migr_" + QLatin1String(c.first));
    def.wholeFormButtonInMode0 = true;
    def.storeCountersTogether = true;
    // The lambda keeps a reference to windows, so the caller's object must outlive the definition
    // and each run made with it.
    def.loadRecords = [&windows](core::App& a, plausi::CheckRunMode m) -> platform::Result<QVector<Row>> {
        auto loaded = plausi::data::LoadMigrationCheckData(a, m, windows);
        if (!loaded.ok())
            return loaded;
        QVector<Row> rows = std::move(loaded).value();
        // An empty window has no row to check: nothing is recorded or written.
        if (m == plausi::CheckRunMode::CurrentRecord && !rows.isEmpty() && rows.first().X98KLAKX.isEmpty())
            rows.clear();
        return rows;
    };
    def.loadExtra = LoadMigrationRunData;
    def.recordKey = [](const Row& r) { return r.X98KLAKX; };
    def.progressText = [](const Row&) { return QStringLiteral("Prüfe Zuwanderungsgeschichte"); };
    // Writes the same four fields as StoreCountersBatch, for one class code of the current school.
    // A field added to one of them belongs in the other too.
    def.storeCounters = [](core::App& a, const Row& r, const plausi::RecordCounters& c) -> platform::Status {
        platform::db::Database* db = a.db.SurveyDb.get();
        if (!db)
            return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
        auto done = db->execute(QStringLiteral("UPDATE Satz98 SET HFehler = ?, MFehler = ?,Hinweis = ?, geprüft = ? "
                                               "WHERE zsnr = ? And X98KLAKX = ?;"),
                                {c.hard, c.must, c.hints, a.today(), a.school.CurrentSchoolNumber, r.X98KLAKX});
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };
    def.storeCountersBatch = StoreCountersBatch;
    def.recordChecks = MigrationRecordChecks();
    def.wholeFormChecks = MigrationFormChecks();
    return def;
}

bool RunMigrationChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    // Both kinds of school leave before a window is looked up or data is read, and the caller gets
    // true.
    if (app.school.IsWaldorfSchool || app.school.IsAdultEducationCollege)
        return true;
    // The cast gives null when the form found is no SurveyFormView, so RunChecks can be handed a
    // null view.
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, kMigrationForm));
    // Declared before def because def refers to it; locals are destroyed in reverse order, so the
    // definition goes first.
    const common::FormsSurveyWindows windows(app.forms);
    const MigrationRunDefinition def = MigrationRunDefinitionFor(windows);
    return plausi::RunChecks(app, def, mode, view);
}

void RegisterMigrationCheckRun()
{
    // Leaving out the view makes each registered run look up the open window afresh.
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Migration, [](core::App& app, plausi::CheckRunMode mode) {
        return RunMigrationChecks(app, mode);
    });
}

}  // namespace surveys::small::migration::checks
