/*
 * Sets up and starts the check run over a school's leaver tracks. The school decides the variant,
 * and the variant the order of codes, which ComposeChecks joins with the check functions of the
 * families. LeaverCheckRunDefinition hands the shared run its steps: load the tracks, load the
 * leaver rows, prepare each track, build its key and store its counts. In a full run the leaver
 * rows of all tracks are read at once and handed out track by track; for a single track they are
 * read on demand. The checks rely on PrepareTrack having trimmed the fields and filled the rows
 * first.
 */
#include "surveys/scd012/checks/LeaverCheckRun.h"

#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/TotalCheck.h"
#include "plausi/data/LoaderFrame.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/scd012/LeaverTrackKey.h"
#include "surveys/scd012/LeaverTracks.h"

namespace surveys::scd012::checks {

using plausi::CheckRunMode;

namespace {

// The codes of each variant in the order they run. A code whose check is
// not among the families is passed over.
const QStringList& OrderOf(LeaverCheckVariant variant)
{
    // The lists are static, so the reference returned stays valid. A new check has to be entered
    // here as well as in its family, or it never runs.
    static const QStringList vocational = {
        QStringLiteral("AA41"),  QStringLiteral("AA40"), QStringLiteral("AA421"), QStringLiteral("AA422"),
        QStringLiteral("AA44A"), QStringLiteral("AA44B"), QStringLiteral("AC"),   QStringLiteral("AD3"),
        QStringLiteral("AE"),    QStringLiteral("AF"),   QStringLiteral("AG"),    QStringLiteral("AJ2"),
        QStringLiteral("AK3"),   QStringLiteral("AN"),   QStringLiteral("AO"),    QStringLiteral("AP"),
        QStringLiteral("AR"),    QStringLiteral("AT"),   QStringLiteral("BA1"),   QStringLiteral("BA2"),
        QStringLiteral("BA3"),   QStringLiteral("BA4"),  QStringLiteral("BA6"),   QStringLiteral("BB"),
        QStringLiteral("BC2"),   QStringLiteral("BD"),   QStringLiteral("BF"),    QStringLiteral("BH1"),
        QStringLiteral("BH2"),   QStringLiteral("BH3"),  QStringLiteral("BH4"),   QStringLiteral("BI"),
        QStringLiteral("DA2"),   QStringLiteral("DA5"),  QStringLiteral("DA6"),   QStringLiteral("DA7"),
        QStringLiteral("DE"),    QStringLiteral("DF"),   QStringLiteral("DG"),    QStringLiteral("DH"),
        QStringLiteral("DG1"),   QStringLiteral("DK"),   QStringLiteral("DH20"),
    };
    // AG51 first: a duplicate track goes through no further check.
    static const QStringList adultEducation = {
        QStringLiteral("AG51"),  QStringLiteral("AA4"),   QStringLiteral("AD51"),  QStringLiteral("BA40"),
        QStringLiteral("BA401"), QStringLiteral("BF61A"), QStringLiteral("BG61B"), QStringLiteral("BG61BA"),
        QStringLiteral("BH61C"), QStringLiteral("BH61CA"), QStringLiteral("CA41"), QStringLiteral("CI61A"),
        QStringLiteral("CK61B"), QStringLiteral("CL61A"), QStringLiteral("CM61A"), QStringLiteral("CN61A"),
        QStringLiteral("EA62"),  QStringLiteral("FB54A"), QStringLiteral("FB54B"), QStringLiteral("FC61A"),
        QStringLiteral("FE54"),
    };
    // AG51 need not come first here: it is a gate code only in the adult-education definition, so
    // the general checks go on after it.
    static const QStringList general = {
        QStringLiteral("AD51"),   QStringLiteral("AA4"),    QStringLiteral("AG51"),   QStringLiteral("AH51"),
        QStringLiteral("BA40"),   QStringLiteral("BB41A"),  QStringLiteral("BB41B"),  QStringLiteral("BB41GM"),
        QStringLiteral("BB41G2"), QStringLiteral("BB41HR"), QStringLiteral("BB41H2"), QStringLiteral("BB41SK"),
        QStringLiteral("BB41S2"), QStringLiteral("BC42"),   QStringLiteral("BD44"),   QStringLiteral("BD44A"),
        QStringLiteral("BD44B"),  QStringLiteral("BF61A"),  QStringLiteral("BG61B"),  QStringLiteral("BG61BA"),
        QStringLiteral("BH61C"),  QStringLiteral("BH61CA"), QStringLiteral("CA41"),   QStringLiteral("CA41G8"),
        QStringLiteral("CA41G9"), QStringLiteral("CA41SI"), QStringLiteral("CA41SK"), QStringLiteral("CB42"),
        QStringLiteral("CD44A"),  QStringLiteral("CE44A"),  QStringLiteral("CE44B"),  QStringLiteral("CF44B"),
        QStringLiteral("CF44BF"), QStringLiteral("CF44C"),  QStringLiteral("CG61A"),  QStringLiteral("CH61A"),
        QStringLiteral("CK61B"),  QStringLiteral("CM61A"),  QStringLiteral("CM61B"),  QStringLiteral("CN61A"),
        QStringLiteral("CN61B"),  QStringLiteral("CO61A"),  QStringLiteral("CP61A"),  QStringLiteral("CQG61A"),
        QStringLiteral("CQL61A"), QStringLiteral("CU61A"),  QStringLiteral("CU61B"),  QStringLiteral("CX61A"),
        QStringLiteral("CY61A"),  QStringLiteral("CZ61A"),  QStringLiteral("DJ1"),    QStringLiteral("DJ2"),
        QStringLiteral("DJAB"),   QStringLiteral("DJGB"),   QStringLiteral("DM"),     QStringLiteral("DN"),
        QStringLiteral("EA62"),   QStringLiteral("FB54A"),  QStringLiteral("FB54B"),  QStringLiteral("FC61A"),
        QStringLiteral("FE54"),
    };
    // General leaves the switch and is returned below, which gives the function a result on every
    // path.
    switch (variant) {
    case LeaverCheckVariant::Vocational:
        return vocational;
    case LeaverCheckVariant::AdultEducation:
        return adultEducation;
    case LeaverCheckVariant::General:
        break;
    }
    return general;
}

// Turns the ordered codes of a variant into runnable checks.
QList<LeaverCheck> ComposeChecks(LeaverCheckVariant variant)
{
    // Indexed by code so that the families may list their checks in any order. If two families
    // used the same code, the later one would replace the earlier. The pointers lead into the
    // families' own lists and are used only within this function.
    QHash<QString, const LeaverCheckEntry*> byCode;
    for (const QList<LeaverCheckEntry>* family : {&TrackKeyChecks(), &TrackCountChecks(), &LeaverRowChecks(),
                                                   &CertificateMixChecks(), &SchoolDirectoryChecks(), &PhasingOutChecks(),
                                                   &GradeFocusChecks(), &RowRuleChecks(), &LeavingKindChecks(),
                                                   &LeaverCountRowChecks(), &PreviousYearChecks()})
        for (const LeaverCheckEntry& e : *family)
            byCode.insert(QString::fromLatin1(e.code), &e);
    QList<LeaverCheck> checks;
    for (const QString& code : OrderOf(variant)) {
        const LeaverCheckEntry* e = byCode.value(code);
        if (!e)
            continue;
        // A null guard means that no condition is attached; BB41A is the one code that gets a
        // guard.
        LeaverCheck::Check guard = nullptr;
        // The sections of a school form "G " are no codes of the form.
        if (code == u"BB41A")
            guard = [](LeaverRun& run, const LeaverTrack&) { return run.app.school.SchoolForm.trimmed() != u"G"; };
        checks.append({e->code, e->check, guard});
    }
    return checks;
}

// The form is compared with its trailing blank, as the school data hold it. For this form no
// leaver rows are read, neither in advance by loadExtra nor by PrepareTrack.
bool IsFormG(const core::SchoolContext& school)
{
    return school.SchoolForm == u"G ";
}

// The track's leaver rows, its subject-class parts and track code, before
// its key is taken and its checks run.
platform::Status PrepareTrack(LeaverRun& run, LeaverTrack& track)
{
    LeaverRunData& d = run.extra();
    const core::SchoolContext& school = run.app.school;
    // The extra data are shared by all tracks of the run. Without this the previous track's rows
    // would remain, above all for form G, which loads none.
    d.detailRows.clear();
    if (!IsFormG(school)) {
        d.detailCount = 0;
        // In a full run the rows were read beforehand; take moves them out, so they are held only
        // once and memory shrinks as the run proceeds. A track without leavers gets an empty list.
        if (run.mode == CheckRunMode::AllRecords) {
            d.detailRows = d.rowsByTrack.take(track.V51SatzID.trimmed());
        } else {
            // An empty id would make this read the whole school, but loadRecords drops a current
            // track without an id.
            auto rows = LoadLeaverDetailRows(run.app, track.V51SatzID.trimmed());
            if (!rows.ok())
                return rows.error();
            d.detailRows = rows.value().value(track.V51SatzID.trimmed());
        }
        d.detailCount = static_cast<int>(d.detailRows.size());
    }
    // Has to come before the parts below are cut: a trailing blank in V51FKNEU would shift the
    // last two characters.
    NormaliseLeaverRows(school, track, d.detailRows);
    if (school.IsVocationalCollege) {
        // With section A01, grade 02 and subject class 12345 the parts are 123 and 45, and the
        // track code is A010212345.
        d.fachklasseFks = track.V51FKNEU.left(3);
        d.fachklasseAp = track.V51FKNEU.right(2);
        d.trackCode = track.V51SGL + track.V51JG + track.V51FKNEU;
    }
    return {};
}

// Mode 1: the track's counts and check date.
const QString kTrackCounterStatement = QStringLiteral(
    "UPDATE Satz51 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? WHERE zSNR = ? And V51SatzID = ?");

// The values stand in the order of the placeholders in kTrackCounterStatement; change both
// together. The id is passed as a number although the track holds it as text.
QVariantList TrackCounterValues(core::App& app, const QDate& today, const LeaverTrack& track,
                                const plausi::RecordCounters& n)
{
    return {n.hard, n.must, n.hints, today, app.school.CurrentSchoolNumber, track.V51SatzID.trimmed().toLongLong()};
}

// Stores the counts of one track. A survey database that is not open is returned as an error and
// not passed over.
platform::Status StoreTrackCounters(core::App& app, const LeaverTrack& track, const plausi::RecordCounters& n)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const auto done = db->execute(kTrackCounterStatement, TrackCounterValues(app, app.today(), track, n));
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// The counts of every track checked, after the tracks, by the same
// statement prepared once.
platform::Status StoreAllTrackCounters(LeaverRun& run, const QVector<std::pair<qsizetype, plausi::RecordCounters>>& counters)
{
    platform::db::Database* db = run.app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // Read once, so that all tracks of the run get the same check date even past midnight.
    const QDate today = run.app.today();
    // Each entry pairs a track's index in the run's records with its counts. The track is looked
    // up by that index and not by i, as the two need not agree.
    const auto done = db->executeMany(kTrackCounterStatement, counters.size(), [&](qsizetype i, QVariantList& values) {
        values = TrackCounterValues(run.app, today, run.records().at(counters.at(i).first), counters.at(i).second);
    });
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

}  // namespace

// --- the run's parts -----------------------------------------------------------

LeaverCheckVariant LeaverCheckVariantOf(const core::SchoolContext& school)
{
    // Vocational is tested first and would win if both flags were set. Schools with neither flag,
    // Waldorf schools among them, are checked as General.
    if (school.IsVocationalCollege)
        return LeaverCheckVariant::Vocational;
    if (school.IsAdultEducationCollege)
        return LeaverCheckVariant::AdultEducation;
    return LeaverCheckVariant::General;
}

// Reads the leaver rows of one track, or of all the school's tracks when trackId is empty, grouped
// by track id in both cases.
platform::Result<QHash<QString, QVector<LeaverDetailRow>>> LoadLeaverDetailRows(core::App& app, const QString& trackId)
{
    QHash<QString, QVector<LeaverDetailRow>> rows;
    QString statement;
    QVariantList params;
    if (trackId.isEmpty()) {
        // Within a track both statements sort by kind, year and nationality, so the checks meet
        // the rows in the same order in a full run and in a single one, and findings come out in
        // the same sequence.
        statement = QStringLiteral("SELECT * FROM Satz54 WHERE V54Satz51ID IN (SELECT V51SatzID FROM Satz51 WHERE "
                                   "zSNR = ?) ORDER BY V54Satz51ID, V54AART, V54JAHRG, V54NAT");
        params = {app.school.CurrentSchoolNumber};
    } else {
        statement = QStringLiteral("SELECT * FROM Satz54 WHERE V54Satz51ID = ? ORDER BY V54AART, V54JAHRG, V54NAT");
        params = {trackId.toLongLong()};
    }
    // A failed reading is kept in the status and passed on with the rows at the end.
    const platform::Status read =
        plausi::data::detail::ForEachStoredRow(app, statement, params, [&](const plausi::data::detail::StoredRow& r) {
            LeaverDetailRow row;
            row.zSNR = r.text("zSNR");
            row.V54Satz51ID = r.text("V54Satz51ID");
            row.V54SatzID = r.text("V54SatzID");
            row.V54SGL = r.text("V54SGL");
            row.V54FKNEU = r.text("V54FKNEU");
            row.V54JG = r.text("V54JG");
            row.V54SFZ = r.text("V54SFZ");
            row.V54FSP = r.text("V54FSP");
            row.V54FSP2 = r.text("V54FSP2");
            // Written as "-1" or "0", the same text form in which the checks read the track's
            // V51SBH.
            row.V54SBH = r.truth("V54SBH") != 0 ? QStringLiteral("-1") : QStringLiteral("0");
            row.V54AART = r.text("V54AART");
            row.V54JAHRG = r.text("V54JAHRG");
            row.V54NAT = r.text("V54NAT");
            row.V5462 = r.integer("V5462");
            row.V5462W = r.integer("V5462W");
            row.V54AS = r.truth("V54AS") != 0;
            // The first row of a track creates its list; appending keeps the order of the query.
            rows[row.V54Satz51ID].append(row);
        });
    return plausi::data::detail::Loaded(read, std::move(rows));
}

// Trims in place, so that the checks can compare codes with plain equality. Both the track and the
// rows passed in are changed.
void NormaliseLeaverRows(const core::SchoolContext& school, LeaverTrack& track, QVector<LeaverDetailRow>& rows)
{
    for (QString* f : {&track.V51SGL, &track.V51JG, &track.V51FKNEU, &track.V51FSP, &track.V51FSP2, &track.V51SBH,
                       &track.V51SFZ})
        *f = f->trimmed();
    // The track's own fields are trimmed for form G too, since its key and checks need them; only
    // the rows are left out.
    if (IsFormG(school))
        return;
    // V54JG and V54SFZ are not in this list and keep their stored form, so a comparison with the
    // track's trimmed fields has to allow for that.
    for (LeaverDetailRow& r : rows)
        for (QString* f : {&r.V54SGL, &r.V54FKNEU, &r.V54FSP, &r.V54FSP2, &r.V54SBH, &r.V54AART, &r.V54JAHRG,
                           &r.V54NAT})
            *f = f->trimmed();
}

// The key under which a track's findings are filed. It expects the trimmed fields, so it has to be
// built after PrepareTrack.
QString LeaverFindingId(const core::SchoolContext& school, const LeaverTrack& track)
{
    LeaverTrackFields f;
    f.JG = track.V51JG;
    f.SGL = track.V51SGL;
    f.FKNEU = track.V51FKNEU;
    f.FSP = track.V51FSP;
    f.FSP2 = track.V51FSP2;
    f.SFZ = track.V51SFZ;
    // Converted to a truth value, so that the key does not depend on how the text is written.
    f.SBH = LeaverSbhIsTrue(track.V51SBH);
    return LeaverTrackKey(school, f);
}

// Takes the same whole-form id as the run definition; if the two differed, findings on the form as
// a whole would not be matched.
plausi::report::RecordKeysOfForm LeaverFindingKeys()
{
    return {11, QString::fromUtf16(kLeaverWholeFormId), LeaverTrackIds};
}

// The forms differ in blanks and full stops, and these are part of the text. For kind 3A and year
// 2004, form 2 gives "Abg.art: 3A  Gebj: 2004" and form 3 "Abg.art: 3A Gebj.: 2004", each followed
// by the nationality. Form 4 leaves out the year; any other number, such as the 1 of BH1, gets the
// default.
QString LeaverRowInfo(int form, const LeaverDetailRow& row)
{
    const QString kind = u"Abg.art: " + row.V54AART;
    const QString nationality = u"  Staatsang.: " + row.V54NAT;
    switch (form) {
    case 2:
        return kind + u"  Gebj: " + row.V54JAHRG + nationality;
    case 3:
        return kind + u" Gebj.: " + row.V54JAHRG + nationality;
    case 4:
        return kind + nationality;
    default:
        return kind + u"  Gebj.: " + row.V54JAHRG + nationality;
    }
}

// Shows the fields that identify a track for the kind of school, in their usual order there:
// section first at vocational colleges, otherwise the grade.
QString LeaverProgressText(const core::SchoolContext& school, const LeaverTrack& t)
{
    QStringList parts;
    if (school.IsVocationalCollege)
        parts = {t.V51SGL, t.V51FKNEU, t.V51JG, t.V51FSP, t.V51FSP2};
    else if (school.IsAdultEducationCollege)
        parts = {t.V51JG, t.V51SFZ, t.V51FKNEU};
    else if (school.IsWaldorfSchool)
        parts = {t.V51JG, t.V51SGL, t.V51FKNEU, t.V51FSP, t.V51FSP2};
    else
        parts = {t.V51JG, t.V51SGL, t.V51FSP, t.V51FSP2};
    // Empty parts stay in the list and leave their blank: grade 10 without a section and with
    // focus LB gives "10  LB", with two blanks between.
    for (QString& p : parts)
        p = p.trimmed();
    return u"Prüfe Bildungsgang " + parts.join(u' ');
}

// All three lists are composed on the first call and then kept, so a run costs no further lookup
// by code. The variant merely selects one.
const QList<LeaverCheck>& LeaverChecksOf(LeaverCheckVariant variant)
{
    static const QList<LeaverCheck> vocational = ComposeChecks(LeaverCheckVariant::Vocational);
    static const QList<LeaverCheck> adultEducation = ComposeChecks(LeaverCheckVariant::AdultEducation);
    static const QList<LeaverCheck> general = ComposeChecks(LeaverCheckVariant::General);
    switch (variant) {
    case LeaverCheckVariant::Vocational:
        return vocational;
    case LeaverCheckVariant::AdultEducation:
        return adultEducation;
    case LeaverCheckVariant::General:
        break;
    }
    return general;
}

// Checks that judge the form as a whole and not a single track. Only the vocational variant has
// one, AA1.
QList<plausi::WholeFormCheck<LeaverTrack, LeaverRunData>> LeaverWholeFormChecksOf(LeaverCheckVariant variant)
{
    if (variant == LeaverCheckVariant::Vocational)
        return {{"AA1", &AA1}};
    return {};
}

// The definition keeps references to app and windows in its functions, so both must live until the
// run has ended.
LeaverRunDefinition LeaverCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    // Fixed here for the whole definition: the record checks, the whole-form checks and the gate
    // code all follow this one variant.
    const LeaverCheckVariant variant = LeaverCheckVariantOf(app.school);
    LeaverRunDefinition def;
    def.beleg = kLeaverCheckBeleg;
    def.wholeFormId = QString::fromUtf16(kLeaverWholeFormId);
    def.checkedFlag = kLeaverCheckedFlag;
    def.loadingStatus = QStringLiteral("Lese SCD012-Daten ein");
    def.loadRuleTables = plausi::RuleTableLoading(plausi::RuleTableRun::Leavers);
    def.releaseRuleTables = plausi::RuleTableRelease(plausi::RuleTableRun::Leavers);
    // Loads the tracks through the open windows, since the current track of mode 0 is the one in
    // the window.
    def.loadRecords = [&windows](core::App& a, CheckRunMode mode) -> platform::Result<QVector<LeaverTrack>> {
        auto loaded = plausi::data::LoadLeaverCheckData(a, mode, windows);
        if (!loaded.ok())
            return loaded;
        QVector<LeaverTrack> tracks = std::move(loaded).value();
        // A window without a current track has nothing to check.
        if (mode == CheckRunMode::CurrentRecord && !tracks.isEmpty() && tracks.first().V51SatzID.trimmed().isEmpty())
            tracks.clear();
        return tracks;
    };
    def.loadExtra = [](core::App& a, CheckRunMode mode) -> platform::Result<LeaverRunData> {
        LeaverRunData d;
        // Set in both modes, before the rows are considered.
        d.lookupSchoolNumber = plausi::LookupSchoolNumber(a);
        // Every track's rows in one query; mode 0 reads its one track's.
        if (mode == CheckRunMode::AllRecords && !IsFormG(a.school)) {
            // Called without a track id, which means all tracks of the school. A failure here ends
            // the loading and leaves no track to be checked as if it had no leavers.
            auto rows = LoadLeaverDetailRows(a);
            if (!rows.ok())
                return rows.error();
            d.rowsByTrack = std::move(rows).value();
        }
        return d;
    };
    // Fills the extra data from the step above into each track's turn; the key and the checks
    // build on it.
    def.prepareRecord = PrepareTrack;
    def.recordKey = [&app](const LeaverTrack& t) { return LeaverFindingId(app.school, t); };
    def.progressText = [&app](const LeaverTrack& t) { return LeaverProgressText(app.school, t); };
    def.storeCounters = StoreTrackCounters;
    // Has the counts written in one batch after the tracks; the single-track function above
    // remains for storing one alone.
    def.storeCountersTogether = true;
    def.storeCountersBatch = StoreAllTrackCounters;
    def.recordChecks = LeaverChecksOf(variant);
    def.wholeFormChecks = LeaverWholeFormChecksOf(variant);
    if (variant == LeaverCheckVariant::AdultEducation)
        def.gateCodes = {QStringLiteral("AG51")};
    def.failureNames = {{QStringLiteral("AG"), QStringLiteral("AG SCD012")},
                        {QStringLiteral("AH51"), QStringLiteral("AH51 SCD012")}};
    return def;
}

// Runs the checks for all tracks or for the current one, with the result of RunChecks as its
// answer.
bool RunLeaverChecks(core::App& app, CheckRunMode mode, plausi::SurveyFormView* view)
{
    const QString form = LeaverFormName(LeaverVariantOf(app.school));
    // Has to stay alive until RunChecks returns, as the definition's loadRecords refers to it.
    const common::FormsSurveyWindows windows(app.forms);
    // Mode 0 checks the track under the cursor of the open window only.
    if (mode == CheckRunMode::CurrentRecord && !windows.isOpen(form))
        return true;
    // A caller may pass its own view; otherwise the open form is looked up. If there is none, or
    // it does not offer this interface, the run gets a null view.
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, form));
    const LeaverRunDefinition def = LeaverCheckRunDefinition(app, windows);
    return plausi::RunChecks(app, def, mode, view);
}

// Makes the leaver checks available to the general check start. It has to be called before such a
// start; the registered function passes no view, so RunLeaverChecks looks for the window itself
// each time.
void RegisterLeaverCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Leaver,
                                   [](core::App& app, CheckRunMode mode) { return RunLeaverChecks(app, mode); });
}

}  // namespace surveys::scd012::checks
