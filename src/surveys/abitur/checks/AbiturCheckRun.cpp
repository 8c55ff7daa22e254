/*
 * Prepares and starts the check run over the examination candidates of a school. RunAbiturChecks
 * first decides whether there is anything to do, then has AbiturCheckRunDefinition bundle the
 * loader, the lists of checks and the storing of counts as callbacks, and hands the bundle to
 * plausi::RunChecks. Which checks take part depends on the school form at the moment the bundle is
 * built. The helpers in between read numbers and school data for the checks; they differ in how
 * they treat text that is no number, so they are not interchangeable.
 */
#include "surveys/abitur/checks/AbiturCheckRun.h"

#include "surveys/abitur/checks/AbiturChecks.h"

#include "core/App.h"
#include "core/database/Databases.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/common/SurveyForm.h"

#include <QLocale>

#include <cmath>

namespace surveys::abitur::checks {

using plausi::CheckRunMode;

namespace {

// Mode 1: the counts and check date go to every row of the school whose
// number has the candidate's value ("12", "0012" and "00012" alike).
platform::Status StoreCandidateCounters(core::App& app, const Candidate& c, const plausi::RecordCounters& n)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    bool numeric = false;
    const qlonglong value = c.X93SLN.trimmed().toLongLong(&numeric);
    // A number that is not whole, such as "12a" or an empty one, matches no row by value; the
    // candidate is passed over and this counts as success.
    if (!numeric)
        return {};
    // The row is found by the value of its number, so the new values must come first and the two
    // search values last, in the order of the question marks.
    const auto done = db->execute(QStringLiteral("UPDATE Satz93 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? "
                                                 "WHERE zSNR = ? AND val(X93SLN) = ?"),
                                  {n.hard, n.must, n.hints, app.today(), app.school.CurrentSchoolNumber, value});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// Mode 1, every candidate of the run at once: the school's rows are walked
// once, and each row whose number has a candidate's value gets that
// candidate's counts and the check date, as StoreCandidateCounters gives
// them one candidate after the other (of candidates with the same value,
// the last one's counts stay). One search per candidate through all of the
// school's rows made the run grow with the square of its candidates.
platform::Status StoreAllCandidateCounters(AbiturRun& run,
                                           const QVector<std::pair<qsizetype, plausi::RecordCounters>>& pending)
{
    core::App& app = run.app;
    QHash<qlonglong, plausi::RecordCounters> byValue;
    // The index points into the records of this run, so the records must not be reordered between
    // the checks and this call.
    for (const auto& [index, n] : pending) {
        bool numeric = false;
        const qlonglong value = run.records().at(index).X93SLN.trimmed().toLongLong(&numeric);
        if (numeric)
            byValue.insert(value, n);
    }
    // Without a usable number no row could match, so the walk through the school's rows is saved.
    if (byValue.isEmpty())
        return {};
    // The select has to contain the number, which the lookup reads, and the four fields to be
    // written. The lookup answers with a pointer into byValue, or nullptr for a row to leave
    // alone; the hash is not changed during the walk, so these pointers stay valid.
    return plausi::StoreCountersInOneWalk(
        app, QStringLiteral("SELECT X93SLN, HFehler, MFehler, Hinweis, geprüft FROM Satz93 WHERE zSNR = ?"),
        {app.school.CurrentSchoolNumber},
        {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis"), QStringLiteral("geprüft")},
        [&](const platform::db::Recordset& row) -> const plausi::RecordCounters* {
            const QVariant number = row.value(QStringLiteral("X93SLN"));
            if (number.isNull())
                return nullptr;
            // The number's value as the engine's Val reads it; only a whole
            // value can equal a candidate's.
            const double value = platform::db::vbaVal(number.toString());
            // "12.5" is dropped because of its fraction. Up to 9.0e15, below 2 to the power of 53,
            // a double holds each whole number exactly, and the cast to qlonglong cannot overflow.
            if (value != std::trunc(value) || std::abs(value) > 9.0e15)
                return nullptr;
            const auto it = byValue.constFind(static_cast<qlonglong>(value));
            return it == byValue.cend() ? nullptr : &*it;
        });
}

}  // namespace

// True if the school's form equals one of the given codes. The comparison is exact, so the codes
// must be in capitals as stored, and an empty list gives false.
bool Form(const core::App& app, std::initializer_list<const char*> forms)
{
    for (const char* f : forms)
        if (app.school.SchoolForm == QLatin1String(f))
            return true;
    return false;
}

bool AbiturRunAccepts(const QString& schoolForm)
{
    // The gate of RunAbiturChecks. A form added here also needs a look at the conditions in
    // AbiturWholeFormChecks, which exclude forms by name and would otherwise take it in.
    static const QStringList forms = {QStringLiteral("GY"), QStringLiteral("GE"), QStringLiteral("SG"),
                                      QStringLiteral("FW"), QStringLiteral("BK"), QStringLiteral("SB"),
                                      QStringLiteral("WB")};
    return forms.contains(schoolForm);
}

// --- helpers ---------------------------------------------------------------------

std::optional<double> GermanNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Text with a point is refused and not interpreted, as "1.234" could mean a thousand or a
    // fraction. Empty text is no number either, and not zero.
    if (t.isEmpty() || t.contains(u'.'))
        return std::nullopt;
    QString c = t;
    // Every comma is replaced, so "2,5" reads as 2.5 while "1,2,3" turns into "1.2.3" and fails
    // the conversion.
    c.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    // The conversion also accepts words such as "inf" and "nan", which the finite test keeps out.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool IsGermanNumber(const QString& text)
{
    return GermanNumber(text).has_value();
}

// For checks that cannot go on without a number: text that GermanNumber rejects ends the check
// with an exception. Where a cell may hold other text, ask IsGermanNumber first.
double AsGermanNumber(const QString& text)
{
    const std::optional<double> v = GermanNumber(text);
    if (!v)
        throw CheckError("Typen unverträglich");
    return *v;
}

// Reads as much of the start as forms a number and never fails: " 12abc" gives 12, "-3.5x" gives
// -3.5, and "abc" or a lone sign gives 0. The decimal sign is the point, so "2,5" gives 2, unlike
// in GermanNumber.
double LeadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    QString digits;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        digits += text.at(i++);
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // isDigit alone also accepts digits of other scripts, so the range test limits it to 0 to
        // 9. The first character that does not fit, a second point included, ends the number.
        if (ch.unicode() < 128 && ch.isDigit())
            digits += ch;
        else if (ch == u'.' && !point) {
            point = true;
            digits += ch;
        } else
            break;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(digits, &ok);
    return ok ? v : 0;
}

// Keeps the first 255 characters; the end of a longer text is lost.
void SetInfo(AbiturRun& run, const QString& text)
{
    run.setInfo(text.left(255));
}

bool IsForm(const AbiturRun& run, std::initializer_list<const char*> forms)
{
    return Form(run.app, forms);
}

// Returns a reference into the app and not a copy, so it shows the school that is current when it
// is read.
const QString& SchoolNumber(const AbiturRun& run)
{
    return run.app.school.CurrentSchoolNumber;
}

// Looks the school up in the directory database. Empty or non-numeric text gives no value, which
// callers must keep apart from a stored 0.
std::optional<int> SportInAbitur(AbiturRun& run)
{
    const QString v = run.extra().domain.lookup(run.app, run.app.db.SchoolDirectoryDb.get(),
                                                QStringLiteral("SportImAbi"), QStringLiteral("DBS"),
                                                QStringLiteral("Schulnr = ?"), {SchoolNumber(run)});
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// --- the run ---------------------------------------------------------------------

QList<AbiturCheck> AbiturCandidateChecks(const core::App& app)
{
    QList<AbiturCheck> checks;
    // Keeps the order of the table. An entry without a runsFor condition takes part for every
    // school; the null test has to come first, as the condition is then not callable.
    for (const CandidateCheckEntry& e : CandidateCheckEntries())
        if (!e.runsFor || e.runsFor(app))
            checks.append({e.code, e.check, nullptr});
    return checks;
}

QList<AbiturWholeFormCheck> AbiturWholeFormChecks(const core::App& app)
{
    // G03 and H33 run for every school; the other groups depend on the form. "WB" gets F16 and J11
    // to J22 but not J31 to J42, while "FW" gets J31 to J42 but not J11 to J22. "BK" and "SB" get
    // neither J group.
    QList<AbiturWholeFormCheck> checks;
    if (Form(app, {"GE", "GY", "SG", "WB"}))
        checks.append({"F16", &F16});
    checks.append({"G03", &G03});
    if (!app.school.IsVocationalCollege)
        checks.append({{"H11", &H11}, {"H12", &H12}, {"H21", &H21}, {"H22", &H22}});
    checks.append({"H33", &H33});
    if (!Form(app, {"BK", "SB", "FW"}))
        checks.append({{"J11", &J11}, {"J12", &J12}, {"J21", &J21}, {"J22", &J22}});
    if (!Form(app, {"WB", "BK", "SB"}))
        checks.append({{"J31", &J31}, {"J32", &J32}, {"J41", &J41}, {"J42", &J42}});
    return checks;
}

AbiturRunDefinition AbiturCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    AbiturRunDefinition def;
    def.beleg = kAbiturCheckBeleg;
    def.wholeFormId = kWholeFormId;
    def.checkedFlag = kAbiturCheckedFlag;
    def.loadingStatus = QStringLiteral("Lese Abiturprüfungsergebnisse ein");
    def.loadRuleTables = plausi::RuleTableLoading(plausi::RuleTableRun::Abitur);
    def.releaseRuleTables = plausi::RuleTableRelease(plausi::RuleTableRun::Abitur);
    // The lambda holds windows by reference, so that object must live as long as the definition;
    // RunAbiturChecks keeps both as locals and creates windows first.
    def.loadRecords = [&windows](core::App& a, CheckRunMode mode) {
        return plausi::data::LoadAbiturCheckData(a, mode, windows);
    };
    def.recordKey = [](const Candidate& c) { return c.X93SLN; };
    def.progressText = [](const Candidate& c) { return u"Prüfe Abiturprüfungsergebnisse Lfd. Nr. " + c.X93SLN; };
    // Both ways of storing are supplied, one candidate at a time and all together. They must give
    // the same result, so a change to the matching of numbers belongs in both functions.
    def.storeCounters = StoreCandidateCounters;
    def.storeCountersTogether = true;
    def.storeCountersBatch = StoreAllCandidateCounters;
    def.recordChecks = AbiturCandidateChecks(app);
    def.wholeFormChecks = AbiturWholeFormChecks(app);
    // The reconciliation with the leavers survey follows the whole form.
    def.afterWholeForm = [](AbiturRun& run) { return RunReconciliationStage(run); };
    // The whole-form button follows the stored "Abi gesamt" findings after
    // a check of one candidate too.
    def.wholeFormButtonInMode0 = true;
    // A check that fails inside shows its description only while the
    // diagnostic option is set, followed by " ABI_<code>Fehler".
    def.diagnosticTrap = true;
    // Names are entered for the whole table, also for checks that do not run for this school: the
    // code "X" gets the name "ABI_X".
    for (const CandidateCheckEntry& e : CandidateCheckEntries())
        def.failureNames.insert(QLatin1String(e.code), u"ABI_" + QLatin1String(e.code));
    // insert replaces an existing entry, so this line must stay after the loop for the special
    // name to win.
    def.failureNames.insert(QStringLiteral("C05"), QStringLiteral("ABI_C05_BK"));
    // The whole-form checks are named regardless of the school form. The four K codes are not in
    // the list of AbiturWholeFormChecks but get their names here too.
    for (const char* code : {"F16", "G03", "H11", "H12", "H21", "H22", "H33", "J11", "J12", "J21", "J22", "J31",
                             "J32", "J41", "J42", "K11", "K12", "K21", "K22"})
        def.failureNames.insert(QLatin1String(code), u"ABI_" + QLatin1String(code));
    return def;
}

bool RunAbiturChecks(core::App& app, CheckRunMode mode, plausi::SurveyFormView* view)
{
    // Outside the seven school forms nothing is deleted, written or shown.
    if (!AbiturRunAccepts(app.school.SchoolForm))
        return true;
    // The window's name depends on the school, so it is asked for and then used both for the open
    // test and for finding the view.
    const QString form = plausi::data::AbiturWindowName(app);
    const common::FormsSurveyWindows windows(app.forms);
    // A check of the current record needs the window that shows it. Without one there is nothing
    // to do, which is reported as true, like a school form that is not accepted.
    if (mode == CheckRunMode::CurrentRecord && !windows.isOpen(form))
        return true;
    // A view passed in takes precedence. If the form is not found or is of another type, the cast
    // gives nullptr and the run is started without a view.
    if (!view)
        view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, form));
    const AbiturRunDefinition def = AbiturCheckRunDefinition(app, windows);
    return plausi::RunChecks(app, def, mode, view);
}

// Until this has been called, the run is not registered under SurveyCheck::Abitur. The lambda
// passes no view, so a run started through the registration looks for the open window itself.
void RegisterAbiturCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Abitur,
                                   [](core::App& app, CheckRunMode mode) { return RunAbiturChecks(app, mode); });
}

}  // namespace surveys::abitur::checks
